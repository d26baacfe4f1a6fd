// List box behaviour that programs written against the documented API rely on beyond drawing
// and input: what the owner hears when items go, positions carried by WM_VSCROLL, range
// selection, the font a box uses when it was given none, and type-ahead by sent characters.
// One row per documented behaviour; each acts on a fresh box and reports what it saw as text.
#include <functional>
#include <string>

#include "ControlFixture.h"

using namespace controltest;

namespace {

// A behaviour as data: `act` drives a box built from `style` and `items` and returns text, which
// has to equal `expected` exactly.
struct Row {
  const char* behaviour;
  DWORD style;
  int items;  // added as item data 10, 20, ... (owner-drawn) or strings "a0", "a1", ...
  std::function<std::string(HWND lb)> act;
  std::string expected;
};

class ListBoxDocumentedTest : public ControlTest {
 protected:
  // The box lasts until its row, or the end of the test, destroys it, so boxes of several rows can
  // exist at once and `id` has to differ for each.
  HWND Make(const Row& row, int id) {
    const HWND lb = Create(WC_LISTBOXA, row.style | LBS_NOINTEGRALHEIGHT, {10, 10, 150, 110}, id);
    // Decides how the box reads LB_ADDSTRING's lParam: as a string pointer, or as the item data
    // itself when owner-drawn without LBS_HASSTRINGS. Passing 10 to a box with strings would make
    // it read address 10.
    const bool strings =
        !(row.style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (row.style & LBS_HASSTRINGS);
    for (int i = 0; i < row.items; ++i) {
      // Appended rather than joined to a literal: GCC 12's -O3 reports a false overlap there.
      std::string text = "a";
      text += std::to_string(i);
      Send(lb, LB_ADDSTRING, 0,
           strings ? reinterpret_cast<LPARAM>(text.c_str()) : static_cast<LPARAM>(10 * (i + 1)));
    }
    Run();
    // Drops what was recorded while the box was made and filled, so a row sees only what its own
    // action caused.
    rec_.Clear();
    return lb;
  }

  // "item:data" of each WM_DELETEITEM from `lb`, with its control type checked.
  std::string Deletes(HWND lb) const {
    std::string s;
    for (const DeleteRecord& d : rec_.deletes) {
      // All rows record into the same `rec_`, and another box may report too. The handle is only
      // compared, so this still works once `lb` is destroyed.
      if (d.control != lb) continue;
      if (!s.empty()) s += ' ';
      s += std::to_string(d.item) + ":" + std::to_string(d.data);
      // A wrong control type is added to the text, so the comparison fails and the message shows
      // the type.
      if (d.ctlType != ODT_LISTBOX) s += "(type " + std::to_string(d.ctlType) + ")";
    }
    return s;
  }

  static std::string Marks(HWND lb) {
    std::string s;
    const auto n = static_cast<int>(Send(lb, LB_GETCOUNT));
    // LB_GETSEL gives a positive value for a selected item; both 0 and LB_ERR come out as '.'.
    for (int i = 0; i < n; ++i) s += Send(lb, LB_GETSEL, static_cast<WPARAM>(i)) > 0 ? '#' : '.';
    return s;
  }

  // The box's default font is the system font: a line sideways is one of its average characters.
  static int AverageCharWidth() {
    const HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    DeleteDC(dc);
    return tm.tmAveCharWidth;
  }

  // Compared with LB_GETITEMHEIGHT and with the preset of WM_MEASUREITEM, so the expected values
  // hold whatever size the system font has.
  static int SystemFontHeight() {
    const HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    DeleteDC(dc);
    return tm.tmHeight;
  }

  // Sends each byte of `text` straight to the box as WM_CHAR, with no key press or focus involved,
  // and returns the selected index. A '|' is not sent: it moves the test clock on instead.
  std::string TypeSent(HWND lb, const char* text) {
    for (const char* c = text; *c; ++c) {
      if (*c == '|') {
        Host().AdvanceClock(1500);  // longer than the type-ahead interval
        continue;
      }
      // Without the cast, a byte above 0x7F would be sign-extended into a huge WPARAM where char
      // is signed.
      Send(lb, WM_CHAR, static_cast<unsigned char>(*c));
    }
    return std::to_string(Send(lb, LB_GETCURSEL));
  }
};

TEST_F(ListBoxDocumentedTest, Behaviours) {
  const DWORD fixed = LBS_OWNERDRAWFIXED;
  const WPARAM thumbAt40 = MAKEWPARAM(SB_THUMBPOSITION, 40);
  const Row rows[] = {
      {"WM_DELETEITEM for LB_DELETESTRING, after the item is gone", fixed, 3,
       [&](HWND lb) {
         // Kept in a variable because the operands of + may be evaluated in either order, and
         // Deletes must run after the message. Two items are left, and the deleted one is reported
         // with its old index 1 and data 20.
         const LRESULT left = Send(lb, LB_DELETESTRING, 1);
         return std::to_string(left) + " " + Deletes(lb);
       },
       "2 1:20"},
      {"WM_DELETEITEM for the last item", fixed, 3,
       [&](HWND lb) {
         Send(lb, LB_DELETESTRING, 2);
         return Deletes(lb);
       },
       "2:30"},
      {"WM_DELETEITEM for each item on LB_RESETCONTENT", fixed, 3,
       [&](HWND lb) {
         Send(lb, LB_RESETCONTENT);
         return Deletes(lb);
       },
       "0:10 1:20 2:30"},
      {"WM_DELETEITEM carries LB_SETITEMDATA's data with LBS_HASSTRINGS",
       LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, 2,
       [&](HWND lb) {
         // Items added as strings start with data 0, so only item 1 reports 77.
         Send(lb, LB_SETITEMDATA, 1, 77);
         Send(lb, LB_RESETCONTENT);
         return Deletes(lb);
       },
       "0:0 1:77"},
      {"WM_DELETEITEM for each item on LB_RESETCONTENT when no item has data",
       LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, 2,
       [&](HWND lb) {
         Send(lb, LB_RESETCONTENT);
         return Deletes(lb);
       },
       "0:0 1:0"},
      {"WM_DELETEITEM for each item when the box is destroyed", fixed, 2,
       [&](HWND lb) {
         DestroyWindow(lb);
         return Deletes(lb);
       },
       "0:10 1:20"},
      {"no WM_DELETEITEM from an empty box", fixed, 0,
       [&](HWND lb) {
         // The reset and the destruction are both tried, and neither may report an item.
         Send(lb, LB_RESETCONTENT);
         DestroyWindow(lb);
         return Deletes(lb);
       },
       ""},
      {"no WM_DELETEITEM from a box that is not owner-drawn", 0, 2,
       [&](HWND lb) {
         Send(lb, LB_DELETESTRING, 0);
         Send(lb, LB_RESETCONTENT);
         return Deletes(lb);
       },
       ""},
      {"SB_THUMBPOSITION scrolls to the position in the high word", WS_VSCROLL, 100,
       [&](HWND lb) {
         Send(lb, WM_VSCROLL, thumbAt40);
         return std::to_string(Send(lb, LB_GETTOPINDEX));
       },
       "40"},
      {"SB_THUMBTRACK scrolls to the position in the high word", WS_VSCROLL, 100,
       [&](HWND lb) {
         Send(lb, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 7));
         return std::to_string(Send(lb, LB_GETTOPINDEX));
       },
       "7"},
      {"SB_THUMBPOSITION past the end stops at the last page", WS_VSCROLL, 10,
       [&](HWND lb) {
         Send(lb, WM_VSCROLL, thumbAt40);
         RECT client{};
         GetClientRect(lb, &client);
         // The page is counted in whole rows and only the comparison is reported, so the result
         // does not depend on the font. With rows of 16 pixels in a client area 100 high, a page
         // is 6 and the top index stops at 4.
         const auto page = static_cast<int>(client.bottom / Send(lb, LB_GETITEMHEIGHT, 0));
         return std::to_string(Send(lb, LB_GETTOPINDEX) == 10 - page);
       },
       "1"},
      {"a horizontal extent wider than the box shows the horizontal bar", WS_HSCROLL, 2,
       [&](HWND lb) {
         const auto shown = [lb] {
           return (GetWindowLongA(lb, GWL_STYLE) & WS_HSCROLL) ? "1" : "0";
         };
         // Read three times: no extent yet (0), 400 wider than the box (1), 20 narrower (0). The
         // last number shows that the small extent is still stored.
         std::string s = shown();
         Send(lb, LB_SETHORIZONTALEXTENT, 400);
         s += shown();
         Send(lb, LB_SETHORIZONTALEXTENT, 20);
         return s + shown() + " " + std::to_string(Send(lb, LB_GETHORIZONTALEXTENT));
       },
       "010 20"},
      {"WM_HSCROLL moves the rows sideways, from 0 to the extent less the width", WS_HSCROLL, 2,
       [&](HWND lb) {
         Send(lb, LB_SETHORIZONTALEXTENT, 400);
         RECT client{};
         GetClientRect(lb, &client);
         std::string s;
         // The client area is 140 wide, so the furthest position is 400 - 140 = 260. The steps go
         // to 100, one character further, 260, a page back to 260 - 140 = 120, then 0.
         for (const WPARAM request : {MAKEWPARAM(SB_THUMBPOSITION, 100), WPARAM{SB_LINERIGHT},
                                      WPARAM{SB_RIGHT}, WPARAM{SB_PAGELEFT}, WPARAM{SB_LEFT}}) {
           Send(lb, WM_HSCROLL, request);
           RECT rc{};
           Send(lb, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rc));
           const int pos = GetScrollPos(lb, SB_HORZ);
           // The bar's position and the item's rectangle must agree: at 100 the row starts at -100
           // and is still 400 wide. Any mismatch is written as -1.
           s += std::to_string(pos == -rc.left && rc.right - rc.left == 400 ? pos : -1) + " ";
         }
         return s + std::to_string(400 - client.right);
       },
       "100 " + std::to_string(100 + AverageCharWidth()) + " 260 120 0 260"},
      {"without WS_HSCROLL the extent is kept and rows stay put", 0, 2,
       [&](HWND lb) {
         Send(lb, LB_SETHORIZONTALEXTENT, 400);
         // SB_RIGHT asks for the far end, so a box that did scroll would show a negative left edge
         // here.
         Send(lb, WM_HSCROLL, SB_RIGHT);
         RECT rc{};
         Send(lb, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rc));
         return std::to_string(Send(lb, LB_GETHORIZONTALEXTENT)) + " " + std::to_string(rc.left);
       },
       "400 0"},
      {"LB_SELITEMRANGE selects first to last", LBS_MULTIPLESEL, 6,
       [&](HWND lb) {
         const LRESULT r = Send(lb, LB_SELITEMRANGE, TRUE, MAKELPARAM(1, 3));
         return std::to_string(r) + " " + Marks(lb);
       },
       "0 .###.."},
      {"LB_SELITEMRANGE with FALSE deselects, last item included", LBS_EXTENDEDSEL, 6,
       [&](HWND lb) {
         // An lParam of -1 selects every item, so the range 4 to 5 is cleared from a full
         // selection and the last item's mark shows whether the end is included.
         Send(lb, LB_SETSEL, TRUE, -1);
         Send(lb, LB_SELITEMRANGE, FALSE, MAKELPARAM(4, 5));
         return Marks(lb);
       },
       "####.."},
      {"LB_SELITEMRANGE fails on a single-selection box", 0, 3,
       [&](HWND lb) {
         return std::to_string(Send(lb, LB_SELITEMRANGE, TRUE, MAKELPARAM(0, 1))) + " " + Marks(lb);
       },
       "-1 ..."},
      {"without WM_SETFONT a box measures rows with the system font", 0, 1,
       [&](HWND lb) {
         // WM_GETFONT still answers 0, since no font was set, even though the rows are measured
         // with the system font.
         return std::to_string(Send(lb, WM_GETFONT)) + " " +
                std::to_string(Send(lb, LB_GETITEMHEIGHT, 0) == SystemFontHeight());
       },
       "0 1"},
      {"type-ahead by sent WM_CHAR accumulates a prefix", LBS_SORT, 0,
       [&](HWND lb) {
         for (const char* s : {"apple", "banana", "blueberry"}) Add(lb, s);
         // "b" alone stops at banana (1); only the joined prefix "bl" reaches blueberry (2).
         return TypeSent(lb, "bl");
       },
       "2"},
      {"type-ahead by sent WM_CHAR starts again after the interval", LBS_SORT, 0,
       [&](HWND lb) {
         for (const char* s : {"apple", "banana", "blueberry", "lime"}) Add(lb, s);
         // After the pause "l" stands alone and finds lime (3). Had the prefix been kept, "bl"
         // would have given blueberry (2).
         return TypeSent(lb, "b|l");
       },
       "3"},
      // Last: it takes the owner away.
      {"WM_DELETEITEM when the owner is destroyed with the box", fixed, 2,
       [&](HWND lb) {
         DestroyWindow(parent_);
         // The handle is dead after DestroyWindow, so the fixture must not go on holding it.
         parent_ = nullptr;
         return Deletes(lb);
       },
       "0:10 1:20"},
  };
  int id = 100;
  for (const Row& row : rows) {
    const HWND lb = Make(row, ++id);
    // EXPECT rather than ASSERT, so one failing row does not keep the others from running.
    EXPECT_EQ(row.act(lb), row.expected) << row.behaviour;
  }
}

// The preset height is given at creation, before any row of the table could look at it.
TEST_F(ListBoxDocumentedTest, MeasureItemPresetIsTheSystemFontHeight) {
  // Created directly because Make clears `rec_`, which would lose the WM_MEASUREITEM sent during
  // creation.
  Create(WC_LISTBOXA, LBS_OWNERDRAWFIXED, {10, 10, 150, 110});
  // ASSERT stops the test here if nothing was recorded, before the next line indexes the first
  // record.
  ASSERT_EQ(rec_.measures.size(), 1u);
  EXPECT_EQ(static_cast<int>(rec_.measures[0].presetHeight), SystemFontHeight());
}

}  // namespace
