// TBitmap: size writers, its canvas, shared images, drawing, BMP files and stored Data.
#include "GraphicsFixture.h"
#include "imaging/Bmp.h"

namespace graphicstest {
namespace {

using GraphicsBitmap = GraphicsTest;

// TColor keeps red in the low byte, so red is 0x0000FF and blue 0xFF0000. Pixels written through
// ScanLine use the opposite order, 0x00RRGGBB, so the two kinds of value must not be mixed.
constexpr TColor kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kWhite = 0xFFFFFF;

TEST_F(GraphicsBitmap, StartsEmptyAndItsCanvasDrawsNothing) {
  TBitmap bitmap;
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_EQ(bitmap.Width(), 0);
  EXPECT_EQ(bitmap.Height(), 0);
  EXPECT_EQ(bitmap.Handle(), nullptr);
  TCanvas* canvas = bitmap.Canvas();
  HDC dc = canvas->Handle();
  EXPECT_NE(dc, nullptr);
  // An empty bitmap still hands out a working DC, but its empty clip makes the fill and the text
  // below draw nowhere instead of raising.
  EXPECT_EQ(canvas->ClipRect(), Rect(0, 0, 0, 0));
  canvas->Brush()->SetColor(kRed);
  canvas->FillRect(Rect(-10, -10, 10, 10));
  canvas->TextOut(0, 0, "text");
  SelectClipRgn(dc, nullptr);  // even without the clip the DC holds no shared bitmap
  canvas->FillRect(Rect(0, 0, 10, 10));
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_THROW(bitmap.ScanLine(0), EInvalidGraphic);
}

TEST_F(GraphicsBitmap, SizeWritersMakeANewBitmapAndDc) {
  TBitmap bitmap;
  int changes = 0;
  bitmap.SetOnChange([&](TObject*) { ++changes; });
  // Each size writer counts as a change by itself: 5 x 0 reports once and 5 x 4 once more,
  // although pixels exist only after the second call.
  bitmap.SetWidth(5);
  EXPECT_TRUE(bitmap.Empty()) << "5 x 0 holds no bitmap";
  bitmap.SetHeight(4);
  EXPECT_FALSE(bitmap.Empty());
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(bitmap.Modified());
  bitmap.SetModified(false);
  bitmap.Canvas()->Pixels(0, 0);
  EXPECT_FALSE(bitmap.Modified()) << "reading is no change";
  // Drawing on the canvas reaches the bitmap's own OnChange and Modified, which makes this fill
  // the third change.
  bitmap.Canvas()->FillRect(Rect(0, 0, 1, 1));
  EXPECT_TRUE(bitmap.Modified());
  EXPECT_EQ(changes, 3);
  HBITMAP first = bitmap.Handle();
  HDC firstDC = bitmap.Canvas()->Handle();
  SetBkMode(firstDC, TRANSPARENT);
  // HALFTONE differs from the BLACKONWHITE of a new DC, so a DC carried over the resize would give
  // itself away below.
  SetStretchBltMode(firstDC, HALFTONE);

  bitmap.SetWidth(6);
  EXPECT_NE(bitmap.Handle(), first);
  // GetObjectType returns 0 for a value that no longer names an object. Code that keeps a handle
  // or DC across a resize therefore holds a dead one and has to ask again.
  EXPECT_EQ(GetObjectType(first), 0u) << "the old bitmap is deleted";
  EXPECT_EQ(GetObjectType(firstDC), 0u) << "and so is the old DC";
  HDC secondDC = bitmap.Canvas()->Handle();
  EXPECT_EQ(GetStretchBltMode(secondDC), BLACKONWHITE) << "a new DC keeps no setting";

  bitmap.SetWidth(6);  // unchanged: nothing happens
  EXPECT_EQ(bitmap.Canvas()->Handle(), secondDC);
  // The step from 5 to 6 was the fourth change, and the repeated 6 adds none.
  EXPECT_EQ(changes, 4);

  bitmap.SetWidth(0);
  bitmap.SetHeight(0);
  EXPECT_TRUE(bitmap.Empty());
  // Negative sizes are taken as 0 and raise nothing.
  bitmap.SetSize(-3, -3);
  EXPECT_EQ(bitmap.Width(), 0);
  // The product is 10^16 pixels, far beyond what 32 bits can count, so the request has to fail
  // cleanly and leave the bitmap as empty as it was.
  EXPECT_THROW(bitmap.SetSize(100000000, 100000000), EOutOfResources);
  EXPECT_TRUE(bitmap.Empty());
}

TEST_F(GraphicsBitmap, ResizingKeepsThePictureAtTheTopLeft) {
  TBitmap bitmap;
  Fill(bitmap, 2, 2, kRed);
  bitmap.SetSize(3, 3);
  EXPECT_EQ(PixelOf(bitmap, 1, 1), kRed);
  // The brush is still red from Fill, so white here shows that new area is not painted with the
  // canvas's brush.
  EXPECT_EQ(PixelOf(bitmap, 2, 1), kWhite);
  EXPECT_EQ(PixelOf(bitmap, 0, 2), kWhite);
  // One call shrinks the width and keeps the height: column 0 survives with its red pixel on top
  // and the white one gained by the earlier growth below.
  bitmap.SetSize(1, 3);
  EXPECT_EQ(PixelOf(bitmap, 0, 0), kRed);
  EXPECT_EQ(PixelOf(bitmap, 0, 2), kWhite);
}

TEST_F(GraphicsBitmap, AssignSharesUntilEitherChanges) {
  TBitmap a;
  Fill(a, 2, 2, kRed);
  TBitmap b;
  b.Assign(&a);
  EXPECT_EQ(b.Width(), 2);
  EXPECT_EQ(PixelOf(b, 1, 1), kRed);

  a.Canvas()->Brush()->SetColor(kBlue);
  // Both bitmaps show one image until this fill, which has to give a its own copy first, or b
  // would turn blue too.
  a.Canvas()->FillRect(Rect(0, 0, 1, 1));
  EXPECT_EQ(PixelOf(a, 0, 0), kBlue);
  EXPECT_EQ(PixelOf(b, 0, 0), kRed);

  TBitmap c;
  c.Assign(&b);
  // ScanLine returns memory the caller may write to, so the image must be separated from b before
  // the pointer is handed out; a later write through it cannot be noticed. Index 1 in row 1 is the
  // pixel at (1, 1).
  static_cast<std::uint32_t*>(c.ScanLine(1))[1] = 0x00FF00;  // green, 0x00RRGGBB
  EXPECT_EQ(PixelOf(c, 1, 1), kGreen);
  EXPECT_EQ(PixelOf(b, 1, 1), kRed);

  TBitmap d;
  d.Assign(&b);
  // A resize replaces the image of d alone, so b keeps both its width and its handle.
  d.SetWidth(1);
  EXPECT_EQ(b.Width(), 2);
  EXPECT_NE(d.Handle(), b.Handle());

  // Assigning null empties b without touching d, which took its image from b earlier.
  b.Assign(nullptr);
  EXPECT_TRUE(b.Empty());
  EXPECT_FALSE(d.Empty());
}

// A bitmap whose canvas holds a DC can still be copied and both drawn.
TEST_F(GraphicsBitmap, AssignFromABitmapWithALiveCanvas) {
  TBitmap a;
  Fill(a, 2, 2, kRed);
  TCanvas* canvas = a.Canvas();
  // Asking for the handle makes sure the DC exists before the copy. GDI lets a bitmap be selected
  // into one DC at a time, so an image shared with b while a's DC is alive is the hard case.
  canvas->Handle();
  TBitmap b;
  b.Assign(&a);
  TBitmap target;
  Fill(target, 4, 2, kWhite);
  target.Canvas()->Draw(0, 0, &a);
  target.Canvas()->Draw(2, 0, &b);
  EXPECT_EQ(PixelOf(target, 1, 1), kRed);
  EXPECT_EQ(PixelOf(target, 3, 1), kRed);
  canvas->FillRect(Rect(0, 0, 2, 2));  // the canvas pointer stays usable
  EXPECT_EQ(PixelOf(b, 0, 0), kRed);
}

// A white 6 x 5 target and a small source whose pixels differ by row and column, so a shifted,
// mirrored or flipped drawing changes the text that Rows returns.
class GraphicsBitmapDraw : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    Fill(target, 6, 5, kWhite);
    // source: red green / blue red
    Fill(source, 2, 2, kRed);
    // Fill has already sized the source and made it red, so two pixels are enough to finish the
    // pattern.
    source.Canvas()->SetPixels(1, 0, kGreen);
    source.Canvas()->SetPixels(0, 1, kBlue);
  }

  // Turns the target into one string per row, top row first, to compare a whole drawing at once. A
  // colour outside the four known ones becomes '?', so a blended pixel fails the comparison and
  // shows where it is.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (int y = 0; y < target.Height(); ++y) {
      std::string row;
      for (int x = 0; x < target.Width(); ++x) {
        switch (PixelOf(target, x, y)) {
          case kWhite:
            row += '.';
            break;
          case kRed:
            row += 'r';
            break;
          case kGreen:
            row += 'g';
            break;
          case kBlue:
            row += 'b';
            break;
          default:
            row += '?';
        }
      }
      rows.push_back(row);
    }
    return rows;
  }

  // Members of the derived class are built after the base's context_ and destroyed before it, so
  // both bitmaps live entirely within that object table.
  TBitmap target;
  TBitmap source;
};

TEST_F(GraphicsBitmapDraw, DrawAtAPositionIsOpaque) {
  // The source covers columns 3 and 4 of rows 2 and 3, and all four of its pixels are copied, blue
  // included.
  target.Canvas()->Draw(3, 2, &source);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"......", "......", "...rg.", "...br.", "......"}));
  // Only the source's top left pixel, the red one, still lies inside the 6 x 5 target.
  target.Canvas()->Draw(5, 4, &source);  // cut off at the edge
  EXPECT_EQ(Rows()[4], ".....r");
  TBitmap empty;
  target.Canvas()->Draw(0, 0, &empty);
  target.Canvas()->Draw(0, 0, nullptr);
  // Adding the source's width to the largest int would overflow, so the position must be clipped
  // without that sum. The smallest int is written as a subtraction because 2147483648 does not fit
  // an int literal.
  target.Canvas()->Draw(2147483647, -2147483647 - 1, &source);
  EXPECT_EQ(Rows()[0], "......");
}

TEST_F(GraphicsBitmapDraw, StretchDrawSamplesNearest) {
  SetStretchBltMode(target.Canvas()->Handle(), BLACKONWHITE);
  // Doubling 2 x 2 to 4 x 4 turns each source pixel into a 2 x 2 block. Averaging neighbours would
  // give mixed colours, which Rows shows as '?'.
  target.Canvas()->StretchDraw(Rect(0, 0, 4, 4), &source);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"rrgg..", "rrgg..", "bbrr..", "bbrr..", "......"}));
  EXPECT_EQ(GetStretchBltMode(target.Canvas()->Handle()), BLACKONWHITE) << "the mode is put back";
}

TEST_F(GraphicsBitmapDraw, CopyModeApplies) {
  // The copy mode belongs to the canvas drawn on, not to the source.
  target.Canvas()->SetCopyMode(cmSrcAnd);
  Fill(source, 1, 1, kRed);
  target.Canvas()->Brush()->SetColor(kBlue | kGreen);
  target.Canvas()->FillRect(Rect(0, 0, 1, 1));
  // Blue with green is 0xFFFF00 and red is 0x0000FF; they share no bit, so the AND gives 0, black.
  target.Canvas()->Draw(0, 0, &source);
  EXPECT_EQ(PixelOf(target, 0, 0), 0) << "red AND cyan";
}

TEST_F(GraphicsBitmapDraw, TransparentLeavesOutTheBottomLeftColour) {
  source.SetTransparent(true);
  EXPECT_EQ(source.TransparentMode(), tmAuto);
  // In automatic mode the colour comes from the bottom left pixel, here the blue one at (0, 1).
  EXPECT_EQ(source.TransparentColor(), kBlue);
  target.Canvas()->Draw(1, 1, &source);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"......", ".rg...", "..r...", "......", "......"}));

  // Naming a colour also switches the mode to tmFixed. With red left out, the drawing at (3, 1)
  // adds just green at (4, 1) and blue at (3, 2), and the pixels from the first drawing stay.
  source.SetTransparentColor(kRed);
  EXPECT_EQ(source.TransparentMode(), tmFixed);
  target.Canvas()->Draw(3, 1, &source);
  EXPECT_EQ(Rows()[1], ".rg.g.");
  EXPECT_EQ(Rows()[2], "..rb..");

  // The source is doubled in width but not in height, so row 3 shows its top row: two red pixels
  // left out, then two green ones.
  target.Canvas()->StretchDraw(Rect(0, 3, 4, 5), &source);  // stretched as well
  EXPECT_EQ(Rows()[3], "..gg..");
  // Going back to tmAuto drops the fixed red and takes the colour from the bitmap's corner again.
  source.SetTransparentMode(tmAuto);
  EXPECT_EQ(source.TransparentColor(), kBlue);
}

TEST_F(GraphicsBitmapDraw, AlphaIsBlendedOnlyWhenDefined) {
  TBitmap half;
  half.SetSize(1, 1);
  *static_cast<std::uint32_t*>(half.ScanLine(0)) = 0x80000000;  // black at alpha 128
  target.Canvas()->Draw(0, 0, &half);
  EXPECT_EQ(PixelOf(target, 0, 0), 0) << "afIgnored: opaque";
  half.SetAlphaFormat(afDefined);
  target.Canvas()->Draw(1, 0, &half);
  // Black at alpha 128 leaves 127/255 of the white, which is 0x7F in each channel. The distance of
  // 1 allows for rounding.
  EXPECT_LE(ChannelDistance(PixelOf(target, 1, 0), 0x7F7F7F), 1);
  *static_cast<std::uint32_t*>(half.ScanLine(0)) = 0x80400000;  // premultiplied dark red
  half.SetAlphaFormat(afPremultiplied);
  target.Canvas()->Draw(2, 0, &half);
  // Premultiplied colour is added as it stands: red becomes 0x40 + 0x7F = 0xBF, the other channels
  // 0x7F. Under afDefined the 0x40 would first be scaled down by alpha.
  EXPECT_LE(ChannelDistance(PixelOf(target, 2, 0), RGB(0x40 + 0x7F, 0x7F, 0x7F)), 1);
}

TEST_F(GraphicsBitmap, LoadsBmpFilesOfEachDepth) {
  // The second pixel's alpha of 0x80 tells the depths apart: a 24-bit file has no room for it and
  // reads back 0x00, a 32-bit file keeps it.
  const imaging::Image image = ImageOf(2, 1, {0xFF112233, 0x80445566});
  struct Case {
    std::vector<std::uint8_t> file;
    TPixelFormat format;
    std::uint32_t secondPixel;
  } cases[] = {{imaging::WriteBmp24(image), pf24bit, 0x00445566},
               {imaging::WriteBmp32(image), pf32bit, 0x80445566}};
  for (const Case& c : cases) {
    TBitmap bitmap;
    // The temporary stream is destroyed at the end of this statement, so the bitmap has to have
    // read everything by then.
    bitmap.LoadFromStream(StreamOf(c.file).get());
    EXPECT_EQ(bitmap.Width(), 2);
    EXPECT_EQ(bitmap.Height(), 1);
    EXPECT_EQ(bitmap.PixelFormat(), c.format);
    // A row is read as 32-bit pixels for pf24bit too; the format describes the file's depth, not
    // the layout behind ScanLine.
    EXPECT_EQ(static_cast<std::uint32_t*>(bitmap.ScanLine(0))[1], c.secondPixel);
    EXPECT_EQ(PixelOf(bitmap, 0, 0), RGB(0x11, 0x22, 0x33));

    auto saved = std::make_unique<TMemoryStream>();
    bitmap.SaveToStream(saved.get());
    // Saving picks the depth from PixelFormat, so each file comes back byte for byte.
    EXPECT_EQ(BytesOf(*saved), c.file);
  }
}

TEST_F(GraphicsBitmap, StoredDataIsLengthThenBmpFile) {
  TBitmap bitmap;
  Fill(bitmap, 17, 20, 0x00E9DAC7);
  // The format is set after Fill and decides the depth that WriteData stores.
  bitmap.SetPixelFormat(pf24bit);
  auto data = std::make_unique<TMemoryStream>();
  bitmap.WriteData(data.get());
  const std::vector<std::uint8_t> bytes = BytesOf(*data);
  // A row of 17 pixels takes 51 bytes and is padded to 52, a multiple of 4. That makes 20 * 52 =
  // 1040 bytes of pixels, 1094 with the headers, and 4 more for the length.
  ASSERT_EQ(bytes.size(), 4u + 1094u) << "54 bytes of headers, 20 rows of 52 bytes";
  // 1094 is 0x0446, stored low byte first, and the BMP file follows directly.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 6),
            (std::vector<std::uint8_t>{0x46, 0x04, 0, 0, 'B', 'M'}));

  TBitmap copy;
  data->SetPosition(0);
  copy.ReadData(data.get());
  EXPECT_EQ(copy.Width(), 17);
  EXPECT_EQ(copy.Height(), 20);
  EXPECT_EQ(PixelOf(copy, 16, 19), 0x00E9DAC7);
  // Reading stops exactly where the stored data ends, so whatever follows in a stream can be read
  // next.
  EXPECT_EQ(data->Position(), data->Size());

  TBitmap empty;
  auto nothing = std::make_unique<TMemoryStream>();
  // An empty bitmap is stored as a zero length with no file behind it, and reading that back
  // clears a bitmap that held a picture.
  empty.WriteData(nothing.get());
  EXPECT_EQ(BytesOf(*nothing), LengthPrefix(0));
  nothing->SetPosition(0);
  copy.ReadData(nothing.get());
  EXPECT_TRUE(copy.Empty());
}

// Overwrites four bytes in place, low byte first: 60000 is 0xEA60 and becomes 60 EA 00 00. The
// vector must already reach to at + 4, since nothing here grows it.
void PutLE32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

TEST_F(GraphicsBitmap, InvalidDataLeavesTheBitmapAlone) {
  const std::vector<std::uint8_t> good = imaging::WriteBmp24(Solid(3, 3, 0xFF0000FF));
  // The headers still promise three full rows, so the loss shows only when the pixels are read.
  std::vector<std::uint8_t> truncated(good.begin(), good.end() - 5);
  std::vector<std::uint8_t> notBmp = good;
  // The reason quotes the first two bytes: 0x58 is this 'X', and 0x4d is the 'M' left in place.
  notBmp[0] = 'X';
  std::vector<std::uint8_t> huge = good, rle = good;
  PutLE32(huge, 18, 60000);  // width and height of the info header
  PutLE32(huge, 22, 60000);
  PutLE32(rle, 30, 1);  // BI_RLE8
  // Prefixes a damaged file with its true length, so the failure comes from the BMP reader and not
  // from the length check.
  const auto stored = [](const std::vector<std::uint8_t>& file) {
    return Concat({LengthPrefix(file.size()), file});
  };
  // The last four cases break the length itself: one byte more than the stream holds, a value
  // above 2 GB, two of its four bytes, and none at all.
  struct Case {
    const char* what;
    std::vector<std::uint8_t> data;
    const char* reason;
  } cases[] = {
      {"truncated file", stored(truncated), "BMP: truncated pixel data"},
      {"not a BMP", stored(notBmp), "BMP: not a BMP file: starts with 0x58 0x4d"},
      {"too large", stored(huge), "BMP: image too large: 60000 x 60000"},
      {"compressed", stored(rle), "BMP: unsupported compression 1"},
      {"length past the end", Concat({LengthPrefix(good.size() + 1), good}),
       "data runs past the end of the stream"},
      {"huge length", Concat({{0xFF, 0xFF, 0xFF, 0xFF}, good}), "more than 2 GB of data"},
      {"short length", {0x10, 0x00}, "no length"},
      {"no length", {}, "no length"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TBitmap bitmap;
    Fill(bitmap, 2, 2, kRed);
    int changes = 0;
    // The handler is set after Fill, so a count above 0 can come only from the failed read.
    bitmap.SetOnChange([&](TObject*) { ++changes; });
    try {
      bitmap.ReadData(StreamOf(c.data).get());
      ADD_FAILURE() << "no exception";
    } catch (const EInvalidGraphic& e) {
      // The class library's words, then the reason.
      EXPECT_EQ(e.Message().rfind(std::string("Bitmap image is not valid (") + c.reason, 0), 0u)
          << e.Message();
    }
    // Size, pixels and change count are all as before, so the data has to be checked completely
    // before the old picture is given up.
    EXPECT_EQ(bitmap.Width(), 2);
    EXPECT_EQ(PixelOf(bitmap, 1, 1), kRed);
    EXPECT_EQ(changes, 0);
  }
  TBitmap bitmap;
  // LoadFromStream expects a file without a length, so an empty stream is an error here, whereas a
  // stored length of 0 means an empty bitmap.
  EXPECT_THROW(bitmap.LoadFromStream(StreamOf({}).get()), EInvalidGraphic);
}

}  // namespace
}  // namespace graphicstest
