// The header band in the window frame and the background below the rows: the band reserved only
// on calculations with the valid-rectangles flag, painted before the frame's own painting,
// changed at once without a new window; the background filled only below the last row, with
// the double-buffered rule.
#include <functional>
#include <limits>
#include <vector>

#include "ZestFixture.h"

namespace {

using zesttest::RowSpec;
using zesttest::ZestTest;

constexpr TColor kBand = 0x00E9DAC7;
constexpr TColor kBandText = 0x00543416;

class HeaderBandTest : public ZestTest {
 protected:
  TZestListBox* MakeHeaded() {
    TZestListBox* list = MakeList();
    list->SetHeaderColor(kBand);
    auto font = std::make_unique<TFont>();
    font->SetColor(kBandText);
    list->SetHeaderFont(font.get());
    return list;
  }

  static RECT ClientRect(TZestListBox* list) {
    RECT r{};
    GetClientRect(list->Handle(), &r);
    return r;
  }

  // Columns of the band (window coordinates) holding text pixels.
  std::pair<int, int> BandTextColumns(TZestListBox* list) {
    int first = -1, last = -1;
    for (int x = 0; x < list->Width(); ++x)
      for (int y = 2; y < 2 + list->HeaderHeight(); ++y) {
        const TColor c = Window(list, x, y);
        if (GetBValue(c) < 150 && GetRValue(c) < 100) {
          if (first < 0) first = x;
          last = x;
        }
      }
    return {first, last};
  }
};

TEST_F(HeaderBandTest, BandTakesTheTopOfTheClientAreaOnlyWhenShown) {
  struct Case {
    bool show;
    int height;
    int clientHeight;
    bool bandPainted;
  };
  // 200 high less the 2-pixel client edge on both sides: 196.
  const Case cases[] = {
      {true, 18, 178, true}, {false, 18, 196, false}, {true, 0, 196, false}, {true, 30, 166, true}};
  TZestListBox* list = MakeHeaded();
  AddRows(list, {{"a"}, {"b"}});
  const HWND window = list->Handle();
  for (const Case& c : cases) {
    list->SetShowHeader(c.show);
    list->SetHeaderHeight(c.height);
    Pump();
    EXPECT_EQ(ClientRect(list).bottom, c.clientHeight) << c.show << " " << c.height;
    EXPECT_EQ(Window(list, 50, 3) == kBand, c.bandPainted) << c.show << " " << c.height;
    // The first row starts right under the band, its colour in the first client row.
    EXPECT_EQ(Client(list, 150, 0), kColor1);
  }
  EXPECT_EQ(list->Handle(), window) << "never a new window";
}

// HeaderHeight goes to the frame calculation unchecked; the window layer keeps the client area
// inside the window whatever it is given.
TEST_F(HeaderBandTest, ExtremeHeaderHeightsLeaveAUsableWindow) {
  TZestListBox* list = MakeHeaded();
  AddRows(list, {{"a"}, {"b"}});
  for (int height :
       {1000, -50, std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 18}) {
    list->SetHeaderHeight(height);
    list->Invalidate();
    Pump();
    const RECT client = ClientRect(list);
    EXPECT_GE(client.bottom, 0) << height;
    EXPECT_LE(client.bottom, 200) << height;
  }
  EXPECT_EQ(ClientRect(list).bottom, 178);
  EXPECT_EQ(Client(list, 150, 0), kColor1);
}

TEST_F(HeaderBandTest, ShowingAndHidingKeepsRowsAndSelection) {
  TZestListBox* list = MakeHeaded();
  AddRows(list, {{"a"}, {"b"}, {"c"}});
  list->SetItemIndex(2);
  vcltest::MessageRecorder recorder(list);
  list->SetShowHeader(false);
  list->SetShowHeader(true);
  EXPECT_EQ(recorder.Count(WM_NCCALCSIZE), 2);
  EXPECT_EQ(recorder.Count(WM_CREATE), 0);
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_EQ(Strings(list), (std::vector<std::string>{"a", "b", "c"}));
}

// A list box whose default procedure (the built-in list box's, which paints the frame) reports
// when it is asked to paint the frame.
class FrameWatchedList : public TZestListBox {
 public:
  using TZestListBox::TZestListBox;
  static inline std::function<void()> OnFramePaint;

 protected:
  void CreateParams(TCreateParams& Params) override {
    TZestListBox::CreateParams(Params);
    FrameProc() = Params.WindowClass.lpfnWndProc;
    Params.WindowClass.lpfnWndProc = Watch;
    Params.WinClassName = "FrameWatchedList";
  }

 private:
  static WNDPROC& FrameProc() {
    static WNDPROC proc = nullptr;
    return proc;
  }
  static LRESULT CALLBACK Watch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCPAINT && OnFramePaint) OnFramePaint();
    return CallWindowProcA(FrameProc(), hwnd, msg, wParam, lParam);
  }
};

// The band is painted first and the frame after it, so the frame has the last word where they
// would meet.
TEST_F(HeaderBandTest, BandIsPaintedBeforeTheFrame) {
  auto* list = new FrameWatchedList(Form());
  list->SetBoundsRect(Rect(10, 10, 210, 210));
  list->SetParent(Form());
  list->SetHeaderColor(kBand);
  Pump();
  Smear(list);
  std::vector<TColor> bandSeenByTheFrame;
  FrameWatchedList::OnFramePaint = [&] { bandSeenByTheFrame.push_back(Window(list, 50, 3)); };
  RedrawWindow(list->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  FrameWatchedList::OnFramePaint = nullptr;
  EXPECT_EQ(bandSeenByTheFrame, std::vector<TColor>{kBand});
}

TEST_F(HeaderBandTest, FrameCalculationReservesOnlyWithTheValidRectanglesFlag) {
  TZestListBox* list = MakeHeaded();
  NCCALCSIZE_PARAMS params{};
  params.rgrc[0] = {0, 0, 200, 200};
  EXPECT_EQ(list->Perform(WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params)), 0);
  EXPECT_EQ(params.rgrc[0].top, 2 + 18);
  EXPECT_EQ(params.rgrc[0].left, 2);

  RECT single{0, 0, 200, 200};
  EXPECT_EQ(list->Perform(WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&single)), 0);
  EXPECT_EQ(single.top, 2) << "without the flag nothing is reserved";

  list->SetShowHeader(false);
  params.rgrc[0] = {0, 0, 200, 200};
  list->Perform(WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
  EXPECT_EQ(params.rgrc[0].top, 2);
}

// The band's text is drawn in the header font: 30-pixel capitals stand far taller than the
// 13-pixel font a window starts with.
TEST_F(HeaderBandTest, BandTextIsDrawnInTheHeaderFont) {
  TZestListBox* list = MakeHeaded();
  list->SetHeaderHeight(40);
  auto font = std::make_unique<TFont>();
  font->SetColor(kBandText);
  font->SetHeight(-30);
  list->SetHeaderFont(font.get());
  list->SetHeader("HHH");
  Pump();
  int top = -1, bottom = -1;
  for (int y = 2; y < 42; ++y)
    for (int x = 0; x < list->Width(); ++x) {
      const TColor c = Window(list, x, y);
      if (GetBValue(c) < 150 && GetRValue(c) < 100) {
        if (top < 0) top = y;
        bottom = y;
      }
    }
  ASSERT_GE(top, 0) << "no text";
  EXPECT_GT(bottom - top, 15);
}

TEST_F(HeaderBandTest, BandTextIsAlignedAndClippedToItsRectangle) {
  TZestListBox* list = MakeHeaded();
  list->SetHeader("Header");
  Pump();
  struct Case {
    TAlignment alignment;
    int minFirst, maxFirst, minLast, maxLast;
  };
  const Case cases[] = {{taLeftJustify, 4, 6, 30, 80},
                        {taRightJustify, 120, 170, 193, 196},
                        {taCenter, 60, 95, 105, 140},
                        {static_cast<TAlignment>(255), 4, 6, 30, 80}};
  for (const Case& c : cases) {
    list->SetHeaderAlignment(c.alignment);
    const auto [first, last] = BandTextColumns(list);
    EXPECT_GE(first, c.minFirst) << int(c.alignment);
    EXPECT_LE(first, c.maxFirst) << int(c.alignment);
    EXPECT_GE(last, c.minLast) << int(c.alignment);
    EXPECT_LE(last, c.maxLast) << int(c.alignment);
  }
  // A long text with a line break: one line, cut inside the text rectangle (4 ... Width - 4).
  for (TAlignment a : {taLeftJustify, taRightJustify, taCenter}) {
    list->SetHeaderAlignment(a);
    list->SetHeader(std::string(60, 'W') + "\r\nsecond line");
    Smear(list);
    list->WMNCPaint();
    const auto [first, last] = BandTextColumns(list);
    EXPECT_GE(first, 4);
    EXPECT_LT(last, list->Width() - 4);
    for (int y = 2; y < 20; ++y) {
      EXPECT_EQ(Window(list, 2, y), kBand);
      EXPECT_EQ(Window(list, list->Width() - 3, y), kBand);
    }
    EXPECT_EQ(Window(list, 50, 20), static_cast<TColor>(kSmear)) << "the band ends at 2 + 18";
  }
  list->SetHeader("");
  Smear(list);
  list->WMNCPaint();
  EXPECT_EQ(BandTextColumns(list).first, -1);
  EXPECT_EQ(Window(list, 100, 10), kBand);
}

TEST_F(HeaderBandTest, WritersRepaintTheBandOnlyWhileItIsShown) {
  TZestListBox* list = MakeHeaded();
  AddRows(list, {{"a"}});
  Pump();
  list->SetShowHeader(false);
  Pump();
  Smear(list);
  list->SetHeaderColor(0x000000FF);
  list->SetHeader("hidden");
  list->SetHeaderAlignment(taCenter);
  EXPECT_EQ(Window(list, 50, 3), static_cast<TColor>(kSmear));
  list->SetShowHeader(true);
  Pump();
  EXPECT_EQ(Window(list, 50, 3), 0x000000FF) << "the frame repaint shows the new colour";
  EXPECT_NE(BandTextColumns(list).first, -1);
}

TEST_F(HeaderBandTest, BackgroundIsFilledOnlyBelowTheLastRow) {
  TZestListBox* list = MakeHeaded();
  AddRows(list, {{"a", 30}, {"b", 40}, {"c", 25}});
  const RECT client = ClientRect(list);
  // A bitmap the size of the client area, painted magenta, erased by the control.
  auto bitmap = SolidBitmap(client.right, client.bottom, static_cast<TColor>(kSmear));
  const HDC dc = bitmap->Canvas()->Handle();
  const auto erase = [&](LPARAM lParam) {
    bitmap->Canvas()->Brush()->SetColor(static_cast<TColor>(kSmear));
    bitmap->Canvas()->FillRect(Rect(0, 0, client.right, client.bottom));
    return list->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), lParam);
  };
  EXPECT_EQ(erase(0), 1);
  EXPECT_EQ(GetPixel(dc, 10, 94), kSmear) << "rows are left to their own painting";
  EXPECT_EQ(static_cast<TColor>(GetPixel(dc, 10, 95)), kBack);

  // Scrolled to row 2 of five (30, 40, 25, 60, 60): 145 pixels of rows from the top row on.
  AddRows(list, {{"d", 60}, {"e", 60}});
  list->SetTopIndex(2);
  ASSERT_EQ(list->TopIndex(), 2);
  erase(0);
  EXPECT_EQ(GetPixel(dc, 10, 144), kSmear);
  EXPECT_EQ(static_cast<TColor>(GetPixel(dc, 10, 145)), kBack) << "from the top row on";
  list->SetTopIndex(0);

  list->SetDoubleBuffered(true);
  EXPECT_EQ(erase(0), 1);
  list->ZestItems()->Delete(4);
  list->ZestItems()->Delete(3);
  EXPECT_EQ(GetPixel(dc, 10, 150), kSmear) << "the system's request fills nothing";
  EXPECT_EQ(erase(reinterpret_cast<LPARAM>(dc)), 1);
  EXPECT_EQ(static_cast<TColor>(GetPixel(dc, 10, 150)), kBack) << "the off-screen bitmap's erase";

  list->SetDoubleBuffered(false);
  list->ZestItems()->Clear();
  erase(0);
  EXPECT_EQ(static_cast<TColor>(GetPixel(dc, 0, 0)), kBack) << "an empty list: all of it";

  // Rows reaching past the bottom: nothing visible is filled.
  AddRows(list, {{"x", 200}});
  erase(0);
  EXPECT_EQ(GetPixel(dc, 10, client.bottom - 1), kSmear);
}

TEST_F(HeaderBandTest, RealPaintShowsBandRowsAndBackgroundTogether) {
  TZestListBox* list = MakeHeaded();
  list->SetHeader("Header");
  AddRows(list, {{"a", 30}, {"b", 40}});
  list->Invalidate();
  Pump();
  EXPECT_EQ(Window(list, 3, 3), kBand);
  EXPECT_EQ(Window(list, 0, 0), static_cast<TColor>(GetSysColor(COLOR_BTNSHADOW)))
      << "the client edge, painted after the band";
  EXPECT_EQ(Client(list, 150, 5), kColor1);
  EXPECT_EQ(Client(list, 150, 35), kColor2);
  EXPECT_EQ(Client(list, 150, 75), kBack);
}

}  // namespace
