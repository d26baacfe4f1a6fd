// Handle rules across the drawing calls: stale handles fail everywhere, selected objects cannot
// be deleted, stock objects survive DeleteObject, a new object table invalidates old handles.
#include <functional>

#include "GdiFixture.h"

using namespace gditest;

namespace {

using HandlesTest = GdiTest;

// Every call taking a DC, fed a DC handle that no longer exists; each must report failure.
TEST_F(HandlesTest, StaleDcIsRejectedByEveryDrawingCall) {
  Canvas other = MakeCanvas(4, 4);
  // Creating and deleting a DC gives a handle that was once valid, which a check for null alone
  // would let through.
  HDC stale = CreateCompatibleDC(nullptr);
  ASSERT_TRUE(DeleteDC(stale));
  // With no colour bitmap, the mask holds the AND half above the XOR half, so a mask 2 wide and 4
  // high makes a 2 by 2 icon.
  HICON icon = [] {
    HBITMAP mask = CreateBitmap(2, 4, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, nullptr};
    return CreateIconIndirect(&info);
  }();
  RECT rc{0, 0, 2, 2};
  const POINT pts[] = {{0, 0}, {2, 2}};
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, 0};
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, 4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::uint32_t bits[16];
  // Each entry returns true when its call reports failure, since the failure value differs between
  // calls: 0, FALSE, CLR_INVALID or a null handle. Calls with two DCs appear once per side, with
  // the live canvas on the other side, so that the stale handle is the reason for the failure.
  const std::pair<const char*, std::function<bool()>> calls[] = {
      {"FillRect", [&] { return FillRect(stale, &rc, black) == 0; }},
      {"FrameRect", [&] { return FrameRect(stale, &rc, black) == 0; }},
      {"InvertRect", [&] { return !InvertRect(stale, &rc); }},
      {"Rectangle", [&] { return !Rectangle(stale, 0, 0, 2, 2); }},
      {"PatBlt", [&] { return !PatBlt(stale, 0, 0, 2, 2, PATCOPY); }},
      {"MoveToEx", [&] { return !MoveToEx(stale, 0, 0, nullptr); }},
      {"LineTo", [&] { return !LineTo(stale, 2, 2); }},
      {"Polyline", [&] { return !Polyline(stale, pts, 2); }},
      {"DrawFocusRect", [&] { return !DrawFocusRect(stale, &rc); }},
      {"DrawEdge", [&] { return !DrawEdge(stale, &rc, EDGE_SUNKEN, BF_RECT); }},
      {"BitBlt destination", [&] { return !BitBlt(stale, 0, 0, 2, 2, other.dc, 0, 0, SRCCOPY); }},
      {"BitBlt source", [&] { return !BitBlt(other.dc, 0, 0, 2, 2, stale, 0, 0, SRCCOPY); }},
      {"StretchBlt destination",
       [&] { return !StretchBlt(stale, 0, 0, 2, 2, other.dc, 0, 0, 1, 1, SRCCOPY); }},
      {"StretchBlt source",
       [&] { return !StretchBlt(other.dc, 0, 0, 2, 2, stale, 0, 0, 1, 1, SRCCOPY); }},
      {"AlphaBlend destination",
       [&] { return !AlphaBlend(stale, 0, 0, 2, 2, other.dc, 0, 0, 2, 2, blend); }},
      {"AlphaBlend source",
       [&] { return !AlphaBlend(other.dc, 0, 0, 2, 2, stale, 0, 0, 2, 2, blend); }},
      {"DrawIconEx", [&] { return !DrawIconEx(stale, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL); }},
      {"DrawIcon", [&] { return !DrawIcon(stale, 0, 0, icon); }},
      {"GetPixel", [&] { return GetPixel(stale, 0, 0) == CLR_INVALID; }},
      {"SetPixel", [&] { return SetPixel(stale, 0, 0, 0) == static_cast<COLORREF>(-1); }},
      {"GetDIBits",
       [&] { return GetDIBits(stale, other.bitmap, 0, 4, bits, &info, DIB_RGB_COLORS) == 0; }},
      {"SetDIBits",
       [&] { return SetDIBits(stale, other.bitmap, 0, 4, bits, &info, DIB_RGB_COLORS) == 0; }},
      {"CreateCompatibleBitmap", [&] { return CreateCompatibleBitmap(stale, 2, 2) == nullptr; }},
  };
  for (const auto& [name, failed] : calls) EXPECT_TRUE(failed()) << name;
  // The live canvas served as destination, source and SetDIBits target, so its 4 by 4 pixels show
  // whether a call wrote before it failed.
  EXPECT_EQ(other.Pixels(), std::vector<std::uint32_t>(16, kWhite));
}

TEST_F(HandlesTest, DeletedObjectsAreRejected) {
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  HBITMAP bmp = CreateBitmap(2, 2, 1, 32, nullptr);
  // None of the three is selected into a DC, so deletion succeeds here. The handle values are kept
  // and used again below.
  for (HGDIOBJ o :
       {static_cast<HGDIOBJ>(brush), static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(bmp)})
    ASSERT_TRUE(DeleteObject(o));
  const RECT rc{0, 0, 4, 4};
  EXPECT_EQ(FillRect(dc(), &rc, brush), 0);
  EXPECT_EQ(FrameRect(dc(), &rc, brush), 0);
  for (HGDIOBJ o :
       {static_cast<HGDIOBJ>(brush), static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(bmp)}) {
    EXPECT_EQ(SelectObject(dc(), o), nullptr);
    // A second delete must fail too: the first one has ended the handle's life, and it does not
    // become valid again by being passed back in.
    EXPECT_FALSE(DeleteObject(o));
    EXPECT_EQ(GetObjectType(o), 0u);
  }
  ICONINFO info{TRUE, 0, 0, bmp, nullptr};
  EXPECT_EQ(CreateIconIndirect(&info), nullptr);
  // With a null buffer and a zero bit count GetDIBits is only asked to fill in the header. Even
  // that query has to fail, because it needs the bitmap.
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  EXPECT_EQ(GetDIBits(dc(), bmp, 0, 1, nullptr, &bi, DIB_RGB_COLORS), 0);
  EXPECT_EQ(canvas.Pixels(), std::vector<std::uint32_t>(kW * kH, kWhite));
}

TEST_F(HandlesTest, SelectedObjectsCannotBeDeleted) {
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  // SelectObject hands back the object it replaces. Keeping both old handles is what lets the new
  // brush and pen be taken out of the DC later.
  HGDIOBJ oldBrush = SelectObject(dc(), brush);
  HGDIOBJ oldPen = SelectObject(dc(), pen);
  EXPECT_FALSE(DeleteObject(brush));
  EXPECT_FALSE(DeleteObject(pen));
  // MakeCanvas selected this bitmap into the fixture's DC, so it is refused just like the brush
  // and the pen.
  EXPECT_FALSE(DeleteObject(canvas.bitmap));
  // A bitmap lives in one DC at a time.
  HDC second = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SelectObject(second, canvas.bitmap), nullptr);
  SelectObject(dc(), oldBrush);
  SelectObject(dc(), oldPen);
  // Putting the old objects back ends the selection, and the very calls refused above now succeed.
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(DeleteObject(pen));
}

// DeleteObject reports success on shared brushes but leaves them alive. Callers may delete
// whatever brush they hold, so each handle must still have its type and still paint afterwards.
TEST_F(HandlesTest, StockAndSystemColourBrushesSurviveDeleteObject) {
  HGDIOBJ stock = GetStockObject(BLACK_BRUSH);
  HBRUSH sys = GetSysColorBrush(COLOR_HIGHLIGHT);
  EXPECT_TRUE(DeleteObject(stock));  // harmless
  EXPECT_TRUE(DeleteObject(sys));
  EXPECT_EQ(GetObjectType(stock), OBJ_BRUSH);
  EXPECT_EQ(GetObjectType(sys), OBJ_BRUSH);
  const RECT rc{0, 0, 1, 1};
  EXPECT_NE(FillRect(dc(), &rc, sys), 0);
  EXPECT_EQ(canvas.At(0, 0), 0x0078D7u);
  EXPECT_EQ(GetSysColorBrush(COLOR_HIGHLIGHT), sys);  // the same brush every time
}

// A new context starts with no objects and knows none of the last one's handles; when it ends,
// the context before it is current again with its handles as they were.
TEST_F(HandlesTest, AContextHasItsOwnObjects) {
  HBRUSH brush = CreateSolidBrush(0);
  HDC old = dc();
  const RECT rc{0, 0, 1, 1};
  {
    // Construction makes this context current and the end of the block brings the fixture's back.
    // Contexts therefore have to nest, which the local scope ensures.
    const win32::gdi::GdiContext inner;
    EXPECT_EQ(win32::gdi::CurrentContext(), &inner);
    // The stock brush is fetched from the inner context and is valid there, so only the outer
    // context's DC can cause the failure.
    EXPECT_EQ(FillRect(old, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
    EXPECT_FALSE(DeleteObject(brush));
    // The stock brush fetched two lines up does not raise the count, so stock objects are not
    // counted as live ones.
    EXPECT_EQ(win32::gdi::Objects().LiveCount(), 0u);
    // Objects made in the new table take the same slots; the old handles still must not match.
    HBRUSH fresh = CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_NE(fresh, brush);
    EXPECT_EQ(GetObjectType(brush), 0u);
    EXPECT_EQ(GetObjectType(fresh), static_cast<DWORD>(OBJ_BRUSH));
  }
  EXPECT_EQ(win32::gdi::CurrentContext(), &context);
  // The outer DC and brush work again although the inner context refused both. Its failed
  // DeleteObject did not touch the outer brush, which can still be deleted once.
  EXPECT_NE(FillRect(old, &rc, brush), 0);
  EXPECT_TRUE(DeleteObject(brush));
}

TEST_F(HandlesTest, DrawingCreatesNoObjects) {
  // The count is taken before the source canvas is made, so its DC and bitmap are the only
  // increase allowed. An object left behind by the scaled copy, the edge or the focus frame would
  // push the total past that.
  const std::size_t before = win32::gdi::Objects().LiveCount();
  Canvas src = MakeCanvas(4, 4);
  RECT rc{0, 0, 4, 4};
  BitBlt(dc(), 0, 0, 4, 4, src.dc, 0, 0, SRCCOPY);
  StretchBlt(dc(), 0, 0, 8, 8, src.dc, 0, 0, 4, 4, SRCCOPY);
  DrawEdge(dc(), &rc, EDGE_SUNKEN, BF_RECT);
  DrawFocusRect(dc(), &rc);
  EXPECT_EQ(win32::gdi::Objects().LiveCount(), before + 2);  // the source canvas' DC and bitmap
}

}  // namespace
