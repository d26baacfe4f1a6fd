// List box messages and their documented answers: a table of calls on one box, item heights
// (measuring, LB_SETITEMHEIGHT and its 255 limit), row rectangles and LB_ITEMFROMPOINT, and the
// selection messages of multiple-selection boxes.
#include <array>
#include <cstring>
#include <string>

#include "ControlFixture.h"

using namespace controltest;

namespace {

using ListBoxMessagesTest = ControlTest;

LPARAM Text(const char* s) {
  return reinterpret_cast<LPARAM>(s);
}

TEST_F(ListBoxMessagesTest, MessageTable) {
  const HWND lb =
      Create(WC_LISTBOXA, LBS_NOTIFY | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, {10, 10, 150, 110});
  for (const char* s : {"apple", "Banana", "cherry", "date"}) Add(lb, s);
  struct Call {
    UINT msg;
    WPARAM w;
    LPARAM l;
    LRESULT expected;
  };
  const WPARAM minusOne = static_cast<WPARAM>(-1);
  const Call calls[] = {
      {LB_GETCOUNT, 0, 0, 4},
      {LB_GETTEXTLEN, 1, 0, 6},
      {LB_GETTEXTLEN, 4, 0, LB_ERR},
      {LB_GETTEXTLEN, minusOne, 0, LB_ERR},
      {LB_GETTEXT, 1, 0, LB_ERR},  // no buffer
      {LB_GETCURSEL, 0, 0, LB_ERR},
      {LB_SETCURSEL, 2, 0, 2},
      {LB_GETCURSEL, 0, 0, 2},
      {LB_SETCURSEL, 4, 0, LB_ERR},  // out of range: the selection stays
      {LB_GETCURSEL, 0, 0, 2},
      {LB_GETSEL, 2, 0, 1},
      {LB_GETSEL, 1, 0, 0},
      {LB_GETSEL, 9, 0, LB_ERR},
      {LB_SETCARETINDEX, 1, 0, LB_ERR},  // single selection with an item selected
      {LB_GETCARETINDEX, 0, 0, 2},
      {LB_SETCURSEL, minusOne, 0, LB_ERR},  // clears, and still answers LB_ERR
      {LB_GETCURSEL, 0, 0, LB_ERR},
      {LB_SETCARETINDEX, 1, 0, LB_OKAY},
      {LB_GETCARETINDEX, 0, 0, 1},
      {LB_SETSEL, TRUE, 1, LB_ERR},  // multiple-selection boxes only
      {LB_GETSELCOUNT, 0, 0, LB_ERR},
      {LB_GETSELITEMS, 4, 0, LB_ERR},
      {LB_FINDSTRING, minusOne, Text("b"), 1},
      {LB_FINDSTRING, 1, Text("b"), 1},  // wraps around to the start item
      {LB_FINDSTRING, minusOne, Text("x"), LB_ERR},
      {LB_FINDSTRING, minusOne, 0, LB_ERR},
      {LB_FINDSTRINGEXACT, minusOne, Text("BANANA"), 1},
      {LB_FINDSTRINGEXACT, minusOne, Text("ban"), LB_ERR},
      {LB_SELECTSTRING, minusOne, Text("CH"), 2},
      {LB_GETCURSEL, 0, 0, 2},
      {LB_INSERTSTRING, 5, Text("x"), LB_ERR},
      {LB_INSERTSTRING, static_cast<WPARAM>(-2), Text("x"), LB_ERR},
      {LB_INSERTSTRING, minusOne, Text("elder"), 4},  // -1 appends
      {LB_INSERTSTRING, 0, Text("aardvark"), 0},      // never sorts
      {LB_GETCURSEL, 0, 0, 3},                        // the selected item moved down with its row
      {LB_DELETESTRING, 6, 0, LB_ERR},
      {LB_DELETESTRING, 5, 0, 5},  // answers the count left
      {LB_DELETESTRING, 3, 0, 4},  // the selected item
      {LB_GETCURSEL, 0, 0, LB_ERR},
      {LB_SETITEMDATA, 2, 1234, LB_OKAY},
      {LB_GETITEMDATA, 2, 0, 1234},
      {LB_SETITEMDATA, 4, 1, LB_ERR},
      {LB_GETITEMDATA, 4, 0, LB_ERR},
      {LB_SETANCHORINDEX, 3, 0, LB_OKAY},
      {LB_GETANCHORINDEX, 0, 0, 3},
      {LB_SETANCHORINDEX, 4, 0, LB_ERR},
      {LB_SETTOPINDEX, 4, 0, LB_ERR},
      {LB_SETTOPINDEX, minusOne, 0, LB_ERR},
      {LB_SETTOPINDEX, 3, 0, LB_OKAY},
      {LB_GETTOPINDEX, 0, 0, 0},  // everything fits: the top cannot move
      {LB_SETITEMHEIGHT, 0, 255, LB_OKAY},
      {LB_GETITEMHEIGHT, 3, 0, 255},  // one height for every row of a standard box
      {LB_SETITEMHEIGHT, 0, 256, LB_ERR},
      {LB_SETITEMHEIGHT, 0, 0, LB_ERR},
      {LB_GETITEMHEIGHT, 0, 0, 255},
      {LB_SETITEMHEIGHT, 0, MAKELPARAM(20, 7), LB_OKAY},  // the height is the low word
      {LB_GETITEMHEIGHT, 0, 0, 20},
      {LB_GETITEMRECT, 0, 0, LB_ERR},  // no RECT
      {LB_RESETCONTENT, 0, 0, LB_OKAY},
      {LB_GETCOUNT, 0, 0, 0},
      {LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 5), LB_ERR},
      {LB_ADDSTRING, 0, 0, 0},  // a null string adds an empty item
      {LB_GETTEXTLEN, 0, 0, 0},
  };
  int step = 0;
  for (const Call& c : calls) {
    EXPECT_EQ(Send(lb, c.msg, c.w, c.l), c.expected)
        << "step " << step << " msg 0x" << std::hex << c.msg;
    ++step;
  }
}

// LB_INITSTORAGE makes room ahead and answers how many items fit without more; an amount that
// cannot be held is refused with LB_ERRSPACE and changes nothing.
TEST_F(ListBoxMessagesTest, InitStorageReservesOrRefuses) {
  const HWND lb = Create(WC_LISTBOXA, LBS_NOTIFY | WS_VSCROLL, {10, 10, 150, 110});
  Add(lb, "apple");
  EXPECT_EQ(SendMessageA(lb, LB_INITSTORAGE, 1000, 20000), 1001);
  EXPECT_EQ(SendMessageA(lb, LB_INITSTORAGE, static_cast<WPARAM>(1) << 40, 0), LB_ERRSPACE);
  EXPECT_EQ(SendMessageA(lb, LB_INITSTORAGE, 10, -1), LB_ERRSPACE);
  Add(lb, "banana");
  EXPECT_EQ(SendMessageA(lb, LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageA(lb, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), Text("apple")), 0);
}

// A box emptied and filled again holds only the new items, with their own texts and heights,
// whether the storage it had is filled again (LB_INITSTORAGE right after LB_RESETCONTENT) or was
// given back first (another message in between); more than one block of rows, so that the
// sums of the row heights are rebuilt too.
TEST_F(ListBoxMessagesTest, RefillAfterResetHoldsOnlyTheNewItems) {
  const HWND lb = Create(WC_LISTBOXA, LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                         {10, 10, 150, 110});
  for (int i = 0; i < 300; ++i) Add(lb, "old");
  for (const bool initStorage : {true, false}) {
    RECT old{};  // the old rows' sums are worked out before they go
    ASSERT_EQ(Send(lb, LB_GETITEMRECT, Send(lb, LB_GETCOUNT) - 1, reinterpret_cast<LPARAM>(&old)),
              LB_OKAY);
    Send(lb, LB_RESETCONTENT);
    if (initStorage)
      EXPECT_EQ(Send(lb, LB_INITSTORAGE, 150, 150 * 4), 150);
    else
      EXPECT_EQ(Send(lb, LB_GETCOUNT), 0);
    rec_.measure = [](UINT item) { return 1 + item % 7; };
    for (int i = 0; i < 150; ++i) Add(lb, std::to_string(i).c_str());
    ASSERT_EQ(Send(lb, LB_GETCOUNT), 150) << initStorage;
    std::array<char, 16> buffer{};
    EXPECT_EQ(Send(lb, LB_GETTEXT, 149, reinterpret_cast<LPARAM>(buffer.data())), 3);
    EXPECT_STREQ(buffer.data(), "149");
    int above = 0;
    for (UINT i = 0; i < 149; ++i) above += static_cast<int>(1 + i % 7);
    RECT last{};
    ASSERT_EQ(Send(lb, LB_GETITEMRECT, 149, reinterpret_cast<LPARAM>(&last)), LB_OKAY);
    EXPECT_EQ(last.top, above) << initStorage;
    EXPECT_EQ(last.bottom - last.top, 1 + 149 % 7) << initStorage;
    rec_.measure = nullptr;
  }
}

TEST_F(ListBoxMessagesTest, TextAndSortedInsertion) {
  const HWND lb = Create(WC_LISTBOXA, LBS_SORT, {10, 10, 150, 110});
  EXPECT_EQ(Add(lb, "pear"), 0);
  EXPECT_EQ(Add(lb, "Apple"), 0);
  EXPECT_EQ(Add(lb, "banana"), 1);
  EXPECT_EQ(Add(lb, "apple"), 1);  // after the equal item
  std::array<char, 16> buffer{};
  EXPECT_EQ(Send(lb, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(buffer.data())), 6);
  EXPECT_STREQ(buffer.data(), "banana");
  EXPECT_EQ(Send(lb, LB_INSERTSTRING, 0, Text("zebra")), 0);  // LB_INSERTSTRING ignores sorting
}

// Without strings the owner orders a sorted box: each new item is compared (as item 1, not yet
// in the box) with items already there, and goes after those it sorts alike with. LB_FINDSTRING
// asks the owner too.
TEST_F(ListBoxMessagesTest, SortedBoxWithoutStringsAsksTheOwner) {
  HWND lb = nullptr;
  int mismatches = 0;  // itemData2 other than the data of item itemID2 at the time of asking
  rec_.compare = [&](const COMPAREITEMSTRUCT& c) {
    mismatches += static_cast<LRESULT>(c.itemData2) != Send(lb, LB_GETITEMDATA, c.itemID2);
    return c.itemData1 / 10 < c.itemData2 / 10 ? -1 : (c.itemData1 / 10 > c.itemData2 / 10 ? 1 : 0);
  };
  lb = Create(WC_LISTBOXA, LBS_OWNERDRAWFIXED | LBS_SORT | LBS_NOINTEGRALHEIGHT, {10, 10, 150, 110},
              7);
  struct Step {
    LPARAM data;
    LRESULT index;
  };
  const Step steps[] = {{50, 0}, {20, 0}, {90, 2}, {51, 2}, {10, 0}, {55, 4}, {99, 6}};
  for (const Step& s : steps) {
    rec_.compares.clear();
    EXPECT_EQ(Send(lb, LB_ADDSTRING, 0, s.data), s.index) << s.data;
    for (const COMPAREITEMSTRUCT& c : rec_.compares) {
      EXPECT_EQ(c.CtlType, static_cast<UINT>(ODT_LISTBOX));
      EXPECT_EQ(c.CtlID, 7u);
      EXPECT_EQ(c.hwndItem, lb);
      EXPECT_EQ(c.itemID1, static_cast<UINT>(-1));
      EXPECT_EQ(c.itemData1, static_cast<ULONG_PTR>(s.data));
    }
  }
  EXPECT_EQ(mismatches, 0);
  std::vector<LRESULT> order;
  for (int i = 0; i < Send(lb, LB_GETCOUNT); ++i) order.push_back(Send(lb, LB_GETITEMDATA, i));
  EXPECT_EQ(order, (std::vector<LRESULT>{10, 20, 50, 51, 55, 90, 99}));
  // A binary search: never more than about log2(count) + 1 questions for one item.
  rec_.compares.clear();
  Send(lb, LB_ADDSTRING, 0, 30);
  EXPECT_LE(rec_.compares.size(), 4u);
  EXPECT_EQ(Send(lb, LB_FINDSTRING, static_cast<WPARAM>(-1), 57), 3);  // the first of the 50s
  EXPECT_EQ(Send(lb, LB_FINDSTRING, 3, 57), 4);                        // after the start item
  EXPECT_EQ(Send(lb, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), 41), LB_ERR);
  // An owner that destroys the box while it answers gets LB_ERR, not a crash.
  rec_.compare = [lb](const COMPAREITEMSTRUCT&) {
    DestroyWindow(lb);
    return 1;
  };
  EXPECT_EQ(Send(lb, LB_ADDSTRING, 0, 60), LB_ERR);
  EXPECT_FALSE(IsWindow(lb));
}

TEST_F(ListBoxMessagesTest, OwnerDrawWithoutStringsKeepsItemData) {
  const HWND lb =
      Create(WC_LISTBOXA, LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT, {10, 10, 150, 110});
  EXPECT_EQ(Send(lb, LB_ADDSTRING, 0, 0x1234), 0);
  EXPECT_EQ(Send(lb, LB_ADDSTRING, 0, 0x5678), 1);
  EXPECT_EQ(Send(lb, LB_GETITEMDATA, 1), 0x5678);
  EXPECT_EQ(Send(lb, LB_GETTEXTLEN, 0), static_cast<LRESULT>(sizeof(ULONG_PTR)));
  ULONG_PTR data = 0;
  EXPECT_EQ(Send(lb, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(&data)),
            static_cast<LRESULT>(sizeof data));
  EXPECT_EQ(data, 0x1234u);
  EXPECT_EQ(Send(lb, LB_FINDSTRING, static_cast<WPARAM>(-1), 0x5678), 1);
  EXPECT_EQ(Send(lb, LB_FINDSTRING, static_cast<WPARAM>(-1), 0x9999), LB_ERR);
}

// What a window heard in WM_MEASUREITEM: the receiver, the identifier, the item and the width.
struct HeardMeasure {
  HWND owner;
  UINT ctlId, item, width;
  bool operator==(const HeardMeasure&) const = default;
};
std::vector<HeardMeasure> heardMeasures;

LRESULT MeasureListeningProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_MEASUREITEM) {
    const auto* mis = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
    heardMeasures.push_back({hwnd, mis->CtlID, mis->itemID, mis->itemWidth});
  }
  return RecordingParentProc(hwnd, msg, wParam, lParam);
}

// Every WM_MEASUREITEM describes the box as it is when the item is added: its identifier, its
// client width and its owner (the parent of a child box, the owner of a popup one, which has no
// identifier) are read again for each item, so changes between items show at once.
TEST_F(ListBoxMessagesTest, MeasureItemDescribesTheBoxAsItIsNow) {
  heardMeasures.clear();
  SetWindowLongPtrA(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MeasureListeningProc));
  const HWND otherParent =
      CreateWindowExA(0, "RecordingParent", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300,
                      200, nullptr, nullptr, nullptr, nullptr);
  SetWindowLongPtrA(otherParent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MeasureListeningProc));
  const HWND lb = Create(WC_LISTBOXA, LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                         {10, 10, 150, 110}, 5);
  RECT client{};
  GetClientRect(lb, &client);
  Add(lb, "a");
  SetWindowLongPtrA(lb, GWLP_ID, 9);
  Add(lb, "b");
  SetParent(lb, otherParent);
  Add(lb, "c");
  const HWND popup =
      CreateWindowExA(0, WC_LISTBOXA, "", WS_POPUP | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, 20, 20,
                      90, 80, otherParent, nullptr, nullptr, nullptr);
  ASSERT_NE(popup, nullptr);
  RECT popupClient{};
  GetClientRect(popup, &popupClient);
  Add(popup, "d");

  const auto width = static_cast<UINT>(client.right);
  const auto popupWidth = static_cast<UINT>(popupClient.right);
  EXPECT_EQ(heardMeasures, (std::vector<HeardMeasure>{{parent_, 5, 0, width},
                                                      {parent_, 9, 1, width},
                                                      {otherParent, 9, 2, width},
                                                      {otherParent, 0, 0, popupWidth}}));
  DestroyWindow(popup);
  DestroyWindow(otherParent);
}

TEST_F(ListBoxMessagesTest, VariableBoxMeasuresEachNewItemFixedBoxOnce) {
  rec_.measure = [](UINT item) { return 20 + 10 * item; };
  const HWND fixed = Create(WC_LISTBOXA, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                            {10, 10, 150, 110}, 1);
  ASSERT_EQ(rec_.measures.size(), 1u);  // at creation
  for (const char* s : {"a", "b", "c"}) Add(fixed, s);
  EXPECT_EQ(rec_.measures.size(), 1u);
  EXPECT_EQ(Send(fixed, LB_GETITEMHEIGHT, 2), 20);

  rec_.Clear();
  const HWND variable =
      Create(WC_LISTBOXA, LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, {160, 10, 300, 110}, 2);
  EXPECT_TRUE(rec_.measures.empty());
  const LRESULT preset = Send(variable, LB_GETITEMHEIGHT, 0);  // empty box: the preset
  EXPECT_GT(preset, 0);
  Add(variable, "a");
  Add(variable, "b");
  Send(variable, LB_INSERTSTRING, 1, Text("c"));
  ASSERT_EQ(rec_.measures.size(), 3u);
  EXPECT_EQ(rec_.measures[0].item, 0u);
  EXPECT_EQ(rec_.measures[1].item, 1u);
  EXPECT_EQ(rec_.measures[2].item, 1u);  // the new item's index
  EXPECT_EQ(rec_.measures[2].presetHeight, static_cast<UINT>(preset));
  EXPECT_EQ(Send(variable, LB_GETITEMHEIGHT, 0), 20);
  EXPECT_EQ(Send(variable, LB_GETITEMHEIGHT, 1), 30);
  EXPECT_EQ(Send(variable, LB_GETITEMHEIGHT, 2), 30);
  EXPECT_EQ(Send(variable, LB_GETITEMHEIGHT, 3), LB_ERR);

  // Answers outside 1..255 are clamped.
  rec_.measure = [](UINT item) { return item == 3 ? 0u : 300u; };
  Add(variable, "d");
  Add(variable, "e");
  EXPECT_EQ(Send(variable, LB_GETITEMHEIGHT, 3), 1);
  EXPECT_EQ(Send(variable, LB_GETITEMHEIGHT, 4), 255);
}

TEST_F(ListBoxMessagesTest, EmptyVariableBoxTakesThePresetHeight) {
  const HWND lb = Create(WC_LISTBOXA, LBS_OWNERDRAWVARIABLE, {10, 10, 150, 110});
  EXPECT_EQ(Send(lb, LB_SETITEMHEIGHT, 0, 33), LB_OKAY);
  EXPECT_EQ(Send(lb, LB_GETITEMHEIGHT, 0), 33);
  EXPECT_EQ(Send(lb, LB_SETITEMHEIGHT, 1, 33), LB_ERR);
  Send(lb, LB_ADDSTRING, 0, 1);
  ASSERT_EQ(rec_.measures.size(), 1u);
  EXPECT_EQ(rec_.measures[0].presetHeight, 33u);
  EXPECT_EQ(Send(lb, LB_GETITEMHEIGHT, 0), 33);  // the parent left the preset
}

TEST_F(ListBoxMessagesTest, ChangingARowHeightMovesTheRowsBelow) {
  rec_.measure = [](UINT item) { return 20 + 10 * item; };
  const HWND lb = Create(WC_LISTBOXA, LBS_OWNERDRAWVARIABLE, {10, 10, 150, 210});
  for (int i = 0; i < 3; ++i) Send(lb, LB_ADDSTRING, 0, i);
  Run();
  RECT client{};
  GetClientRect(lb, &client);

  EXPECT_EQ(Send(lb, LB_SETITEMHEIGHT, 1, 255), LB_OKAY);
  EXPECT_EQ(Send(lb, LB_SETITEMHEIGHT, 1, 256), LB_ERR);
  EXPECT_EQ(Send(lb, LB_SETITEMHEIGHT, 3, 50), LB_ERR);
  EXPECT_EQ(Send(lb, LB_GETITEMHEIGHT, 1), 255);
  rec_.Clear();
  EXPECT_EQ(Send(lb, LB_SETITEMHEIGHT, 1, 50), LB_OKAY);
  const RECT expected[] = {
      {0, 0, client.right, 20}, {0, 20, client.right, 70}, {0, 70, client.right, 110}};
  for (int i = 0; i < 3; ++i) {
    RECT rc{};
    ASSERT_EQ(Send(lb, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rc)),
              LB_OKAY);
    EXPECT_TRUE(EqualRect(&rc, &expected[i])) << i << ": " << Str(rc);
  }
  // Only the changed row and the rows below it are painted again.
  Run();
  std::vector<UINT> painted;
  for (const DrawRecord& d : rec_.draws) painted.push_back(d.item);
  EXPECT_EQ(painted, (std::vector<UINT>{1, 2}));
}

TEST_F(ListBoxMessagesTest, RectanglesAndPointsFollowTheTopRow) {
  const HWND lb = Create(WC_LISTBOXA, LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT, {10, 10, 110, 60});
  EXPECT_EQ(Send(lb, LB_SETITEMHEIGHT, 0, 10), LB_OKAY);
  RECT rc{};
  // An empty box still has the rectangle its focus shows in.
  ASSERT_EQ(Send(lb, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rc)), LB_OKAY);
  EXPECT_EQ(rc.bottom, 10);
  for (int i = 0; i < 20; ++i) Send(lb, LB_ADDSTRING, 0, i);
  ASSERT_EQ(Send(lb, LB_SETTOPINDEX, 5), LB_OKAY);
  ASSERT_EQ(Send(lb, LB_GETTOPINDEX), 5);
  ASSERT_EQ(Send(lb, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rc)), LB_OKAY);
  EXPECT_EQ(rc.top, -30);  // above the top row: negative, as documented
  EXPECT_EQ(rc.bottom, -20);
  ASSERT_EQ(Send(lb, LB_GETITEMRECT, 7, reinterpret_cast<LPARAM>(&rc)), LB_OKAY);
  EXPECT_EQ(rc.top, 20);
  EXPECT_EQ(Send(lb, LB_GETITEMRECT, 20, reinterpret_cast<LPARAM>(&rc)), LB_ERR);

  GetClientRect(lb, &rc);
  struct Case {
    int x, y;
    WORD item, outside;
  };
  const Case cases[] = {
      {5, 0, 5, 0}, {5, 25, 7, 0}, {5, -5, 5, 1}, {5, 500, 9, 1}, {rc.right + 3, 25, 7, 1},
  };
  for (const Case& c : cases) {
    const LRESULT r =
        Send(lb, LB_ITEMFROMPOINT, 0, MAKELPARAM(static_cast<WORD>(c.x), static_cast<WORD>(c.y)));
    EXPECT_EQ(LOWORD(static_cast<DWORD_PTR>(r)), c.item) << c.x << "," << c.y;
    EXPECT_EQ(HIWORD(static_cast<DWORD_PTR>(r)), c.outside) << c.x << "," << c.y;
  }
}

TEST_F(ListBoxMessagesTest, MultipleSelectionMessages) {
  const HWND lb = Create(WC_LISTBOXA, LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT, {10, 10, 150, 110});
  for (const char* s : {"a", "b", "c", "d", "e"}) Add(lb, s);
  EXPECT_EQ(Send(lb, LB_SETCURSEL, 1), LB_ERR);  // single-selection boxes only
  EXPECT_EQ(Send(lb, LB_GETCURSEL), 0);          // the caret
  EXPECT_EQ(Send(lb, LB_SETSEL, TRUE, 3), LB_OKAY);
  EXPECT_EQ(Send(lb, LB_GETCARETINDEX), 3);  // LB_SETSEL moves the caret
  EXPECT_EQ(Send(lb, LB_GETCURSEL), 3);
  EXPECT_EQ(Send(lb, LB_SETSEL, TRUE, 1), LB_OKAY);
  EXPECT_EQ(Send(lb, LB_SETSEL, TRUE, 5), LB_ERR);
  EXPECT_EQ(Send(lb, LB_GETSELCOUNT), 2);
  std::array<int, 4> items{-1, -1, -1, -1};
  EXPECT_EQ(Send(lb, LB_GETSELITEMS, 1, reinterpret_cast<LPARAM>(items.data())), 1);
  EXPECT_EQ(items[0], 1);
  EXPECT_EQ(Send(lb, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(items.data())), 2);
  EXPECT_EQ(items[1], 3);
  EXPECT_EQ(Send(lb, LB_SETSEL, TRUE, static_cast<LPARAM>(-1)), LB_OKAY);  // all
  EXPECT_EQ(Send(lb, LB_GETSELCOUNT), 5);
  EXPECT_EQ(Send(lb, LB_SELITEMRANGEEX, 3, 1), LB_OKAY);  // reversed: deselects 1..3
  EXPECT_EQ(Send(lb, LB_GETSELCOUNT), 2);
  EXPECT_EQ(Send(lb, LB_GETSEL, 2), 0);
  EXPECT_EQ(Send(lb, LB_SETSEL, FALSE, static_cast<LPARAM>(-1)), LB_OKAY);
  EXPECT_EQ(Send(lb, LB_GETSELCOUNT), 0);
  EXPECT_EQ(Send(lb, LB_SELECTSTRING, static_cast<WPARAM>(-1), Text("c")), LB_ERR);
  EXPECT_EQ(Send(lb, LB_SETCARETINDEX, 4), LB_OKAY);
  EXPECT_EQ(Send(lb, LB_GETCARETINDEX), 4);
}

TEST_F(ListBoxMessagesTest, FontSetsTheRowHeightOfStandardBoxes) {
  const HWND lb = Create(WC_LISTBOXA, LBS_NOINTEGRALHEIGHT, {10, 10, 150, 110});
  EXPECT_EQ(Send(lb, WM_GETFONT), 0);
  const HFONT big =
      CreateFontA(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  Send(lb, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
  EXPECT_EQ(Send(lb, WM_GETFONT), reinterpret_cast<LRESULT>(big));
  HDC dc = GetDC(lb);
  SelectObject(dc, big);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  ReleaseDC(lb, dc);
  EXPECT_EQ(Send(lb, LB_GETITEMHEIGHT, 0), tm.tmHeight);
  Send(lb, WM_SETFONT, 0, FALSE);
  DeleteObject(big);
}

TEST_F(ListBoxMessagesTest, IntegralHeightSnapsToWholeRows) {
  const HWND snapped = Create(WC_LISTBOXA, WS_BORDER, {10, 10, 150, 107}, 1);
  const HWND exact = Create(WC_LISTBOXA, WS_BORDER | LBS_NOINTEGRALHEIGHT, {160, 10, 300, 107}, 2);
  const LRESULT row = Send(snapped, LB_GETITEMHEIGHT, 0);
  RECT rc{};
  GetClientRect(snapped, &rc);
  EXPECT_EQ(rc.bottom % row, 0) << rc.bottom << " / " << row;
  EXPECT_GT(rc.bottom, 95 - row);
  GetClientRect(exact, &rc);
  EXPECT_EQ(rc.bottom, 95);
  SetWindowPos(snapped, nullptr, 0, 0, 140, 200, SWP_NOMOVE | SWP_NOZORDER);
  GetClientRect(snapped, &rc);
  EXPECT_EQ(rc.bottom % row, 0);
}

}  // namespace
