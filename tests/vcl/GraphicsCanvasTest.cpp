// TCanvas: borrowing a DC, selecting its objects lazily, and the drawing operations' pixels.
#include "GraphicsFixture.h"

namespace graphicstest {
namespace {

// A memory DC on a white W x H bitmap, which the canvas under test borrows.
class GraphicsCanvas : public GraphicsTest {
 protected:
  // Small enough that a test can spell out the whole bitmap as six strings of eight characters.
  static constexpr int kW = 8, kH = 6;

  void SetUp() override {
    GraphicsTest::SetUp();
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(nullptr, kW, kH);
    SelectObject(dc, bitmap);
    RECT all{0, 0, kW, kH};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  // The order matters: the canvas first gives the DC its own objects back, while the DC still
  // exists. The DC goes before the bitmap, because GDI does not delete a bitmap that is still
  // selected.
  void TearDown() override {
    canvas.SetHandle(nullptr);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }

  // Reads from the DC directly and not through the canvas, so a check does not depend on the code
  // it is checking.
  COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
  // The rows as text: '.' white, '#' `ink`, '?' anything else.
  std::vector<std::string> Rows(COLORREF ink) const {
    std::vector<std::string> rows;
    for (int y = 0; y < kH; ++y) {
      std::string row;
      for (int x = 0; x < kW; ++x)
        row += At(x, y) == RGB(255, 255, 255) ? '.' : At(x, y) == ink ? '#' : '?';
      rows.push_back(row);
    }
    return rows;
  }

  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  // Starts without a handle; a test that wants to draw attaches dc itself.
  TCanvas canvas;
};

TEST_F(GraphicsCanvas, WithoutHandleDrawingRaises) {
  EXPECT_FALSE(canvas.HandleAllocated());
  try {
    canvas.FillRect(Rect(0, 0, 1, 1));
    ADD_FAILURE() << "no exception";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), SNoCanvasHandle);
  }
  // Asking for the handle raises as well, so a caller gets an exception and not a null DC.
  EXPECT_THROW(canvas.Handle(), EInvalidOperation);
}

TEST_F(GraphicsCanvas, AttachSelectsLazilyAndDetachRestoresTheDc) {
  // The objects the DC came with are remembered here, because detaching has to put exactly these
  // back.
  HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
  HGDIOBJ brush = GetCurrentObject(dc, OBJ_BRUSH);
  HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN);
  canvas.SetHandle(dc);
  // No font, pen or brush flag is set yet: attaching records the DC and selects nothing.
  EXPECT_EQ(canvas.State(), TCanvasState{csHandleValid});
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush) << "nothing selected before it is needed";

  canvas.FillRect(Rect(0, 0, 1, 1));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), canvas.Brush()->Handle());
  // Filling needs the brush alone, so the font is still the DC's own.
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);

  EXPECT_EQ(canvas.Handle(), dc);  // the handle comes with everything selected
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), canvas.Font()->Handle());
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), canvas.Pen()->Handle());

  canvas.SetHandle(nullptr);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
  EXPECT_EQ(GetObjectType(dc), OBJ_MEMDC) << "a borrowed DC is not deleted";
  EXPECT_TRUE(canvas.State().Empty());
}

TEST_F(GraphicsCanvas, ChangedObjectsAreReselectedAndTheOldOnesDeleted) {
  canvas.SetHandle(dc);
  // Selects the font into the DC, so the change below hits a font that is in use.
  canvas.Handle();
  HFONT oldFont = canvas.Font()->Handle();
  canvas.Font()->SetHeight(-20);
  EXPECT_EQ(GetObjectType(oldFont), 0u);
  // Changing the font deletes the old handle and clears the flag at once, but the new font enters
  // the DC only with the next Handle call.
  EXPECT_FALSE(canvas.State().Contains(csFontValid));
  canvas.Handle();
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), canvas.Font()->Handle());

  TFont source;
  source.SetColor(clRed);
  canvas.SetFont(&source);  // copies; the canvas keeps its own font object
  EXPECT_NE(canvas.Font(), &source);
  canvas.Handle();
  // The text colour is no part of a GDI font, so it is set on the DC when the font is selected.
  EXPECT_EQ(GetTextColor(dc), RGB(255, 0, 0));
}

TEST_F(GraphicsCanvas, BrushSetsTheBackground) {
  canvas.SetHandle(dc);
  canvas.Brush()->SetColor(clBtnFace);
  canvas.Handle();
  // The DC receives the resolved system colour, not the clBtnFace value itself.
  EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  canvas.Brush()->SetStyle(bsClear);
  canvas.Handle();
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  // A mode set on the handle stays until the brush is selected again.
  SetBkMode(canvas.Handle(), OPAQUE);
  // A font change makes only the font invalid. The brush stays selected, so its transparent
  // background mode is not applied again and the OPAQUE set by hand survives.
  canvas.Font()->SetColor(clBlue);
  canvas.Handle();
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
}

TEST_F(GraphicsCanvas, FillRectExcludesRightAndBottomEdges) {
  canvas.SetHandle(dc);
  canvas.Brush()->SetColor(clRed);
  // Columns 1 to 3 and rows 1 to 2 are filled; column 4 and row 3 stay white.
  canvas.FillRect(Rect(1, 1, 4, 3));
  EXPECT_EQ(Rows(RGB(255, 0, 0)), (std::vector<std::string>{"........", ".###....", ".###....",
                                                            "........", "........", "........"}));
  canvas.Brush()->SetStyle(bsClear);
  canvas.FillRect(Rect(0, 0, kW, kH));
  EXPECT_EQ(At(0, 0), RGB(255, 255, 255)) << "a clear brush fills nothing";
}

TEST_F(GraphicsCanvas, FramesRectanglesAndLines) {
  canvas.SetHandle(dc);
  canvas.Brush()->SetColor(clBlack);
  // The frame is one pixel wide and drawn with the brush, not the pen, which is why the brush is
  // made black first.
  canvas.FrameRect(Rect(0, 0, 4, 3));
  EXPECT_EQ(Rows(0), (std::vector<std::string>{"####....", "#..#....", "####....", "........",
                                               "........", "........"}));
  canvas.Brush()->SetColor(clWhite);
  canvas.FillRect(Rect(0, 0, kW, kH));
  canvas.MoveTo(1, 4);
  // The end point is not drawn: columns 1 to 5 turn black, while the pen position moves on to 6.
  canvas.LineTo(6, 4);
  EXPECT_EQ(canvas.PenPos(), Point(6, 4));
  EXPECT_EQ(Rows(0)[4], ".#####..");
  canvas.Pen()->SetColor(clRed);
  canvas.Brush()->SetColor(clBlue);
  // The pen draws the outline and the brush fills the inside, which for this 3 x 3 rectangle is
  // the single pixel (6, 1).
  canvas.Rectangle(Rect(5, 0, 8, 3));
  EXPECT_EQ(At(5, 0), RGB(255, 0, 0));
  EXPECT_EQ(At(6, 1), RGB(0, 0, 255));
}

TEST_F(GraphicsCanvas, PixelsAndClipRect) {
  canvas.SetHandle(dc);
  canvas.SetPixels(2, 3, clHighlight);
  // A system colour is resolved when it is written, so the pixel reads back as plain RGB.
  EXPECT_EQ(canvas.Pixels(2, 3), static_cast<TColor>(GetSysColor(COLOR_HIGHLIGHT)));
  // kW is the first column past the edge. GetPixel's CLR_INVALID, all bits set, is -1 as a TColor.
  EXPECT_EQ(canvas.Pixels(kW, 0), -1) << "outside the bitmap";
  EXPECT_EQ(canvas.ClipRect(), Rect(0, 0, kW, kH));
  // The clip is changed behind the canvas's back, so ClipRect has to ask the DC each time and may
  // not remember an answer.
  IntersectClipRect(dc, 1, 1, 3, 3);
  EXPECT_EQ(canvas.ClipRect(), Rect(1, 1, 3, 3));
  canvas.SetPixels(-100000000, 2000000000, clRed);  // far out: nothing happens
}

TEST_F(GraphicsCanvas, TextUsesTheFontAndMovesThePen) {
  canvas.SetHandle(dc);
  canvas.Font()->SetColor(clRed);
  const TSize extent = canvas.TextExtent("Wg");
  EXPECT_GT(extent.cx, 0);
  EXPECT_GT(extent.cy, 0);
  EXPECT_EQ(canvas.TextWidth("Wg"), extent.cx);
  EXPECT_EQ(canvas.TextHeight("Wg"), extent.cy);
  EXPECT_EQ(canvas.TextWidth(""), 0);
  canvas.TextOut(1, 0, "W");
  // The pen ends at the right of the text, start plus width, with y unchanged.
  EXPECT_EQ(canvas.PenPos(), Point(1 + canvas.TextWidth("W"), 0));
  // Counts every pixel that is not white, so the test does not depend on the exact shape or shade
  // of the glyph.
  int red = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) red += At(x, y) != RGB(255, 255, 255);
  EXPECT_GT(red, 0);

  // TextRect paints the solid background of the rectangle and clips the text to it.
  canvas.Brush()->SetColor(clWhite);
  canvas.FillRect(Rect(0, 0, kW, kH));
  canvas.Brush()->SetColor(clBlue);
  canvas.TextRect(Rect(0, 0, 3, 2), 0, 0, "WWWW");
  // Four letters would run past x = 3, so white at (5, 1) shows the clipping. Pixel (2, 1) is
  // inside and may be blue ground or red glyph, hence the check for not white.
  EXPECT_EQ(At(5, 1), RGB(255, 255, 255));
  EXPECT_NE(At(2, 1), RGB(255, 255, 255));
}

TEST_F(GraphicsCanvas, ChangeEventsBracketDrawing) {
  canvas.SetHandle(dc);
  std::vector<std::string> events;
  canvas.SetOnChanging([&](TObject*) { events.push_back("changing"); });
  canvas.SetOnChange([&](TObject*) { events.push_back("change"); });
  canvas.FillRect(Rect(0, 0, 1, 1));
  // One drawing call gives one pair of events, in this order, so a handler can act before the
  // pixels change.
  EXPECT_EQ(events, (std::vector<std::string>{"changing", "change"}));
  events.clear();
  canvas.Pixels(0, 0);
  canvas.TextExtent("a");
  EXPECT_TRUE(events.empty()) << "reading draws nothing";
}

TEST_F(GraphicsCanvas, CopyRectStretchesFromAnotherCanvas) {
  TBitmap source;
  Fill(source, 2, 1, clRed);
  source.Canvas()->SetPixels(1, 0, clBlue);
  canvas.SetHandle(dc);
  canvas.CopyRect(Rect(0, 0, 4, 2), source.Canvas(), Rect(0, 0, 2, 1));
  // Each source pixel becomes a 2 x 2 block. Red is the ink here, so the blue block shows as '?',
  // and its colour is checked on its own below.
  EXPECT_EQ(Rows(RGB(255, 0, 0))[0], "##??....");
  EXPECT_EQ(At(3, 1), RGB(0, 0, 255));
  canvas.CopyRect(Rect(0, 0, 1, 1), nullptr, Rect(0, 0, 1, 1));  // no source: nothing
}

}  // namespace
}  // namespace graphicstest
