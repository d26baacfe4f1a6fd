// TJPEGImage: the frame size from the file, decoding on first use, stored Data, conversions.
#include "GraphicsFixture.h"
#include "imaging/Jpeg.h"
#include "vcl/Jpeg.h"

namespace graphicstest {
namespace {

using GraphicsJpeg = GraphicsTest;

constexpr TColor kWhite = 0xFFFFFF;
// The same colour as 0xFFC86432 in OrangeJpeg: 0xC8 is 200, 0x64 is 100 and 0x32 is 50. JPEG
// compression is lossy, so the tests compare against it with a small tolerance.
const TColor kOrange = RGB(200, 100, 50);

std::vector<std::uint8_t> OrangeJpeg(int width, int height) {
  return imaging::WriteJpeg(Solid(width, height, 0xFFC86432), 95, false);
}

std::unique_ptr<TJPEGImage> LoadJpeg(const std::vector<std::uint8_t>& file) {
  auto jpeg = std::make_unique<TJPEGImage>();
  jpeg->LoadFromStream(StreamOf(file).get());
  return jpeg;
}

TEST_F(GraphicsJpeg, SizeFromTheFrameHeader) {
  auto jpeg = LoadJpeg(OrangeJpeg(52, 40));
  EXPECT_FALSE(jpeg->Empty());
  EXPECT_EQ(jpeg->Width(), 52);
  EXPECT_EQ(jpeg->Height(), 40);
  // Unlike TIcon, which throws when its size would change, the JPEG image ignores the new width
  // without an exception.
  jpeg->SetWidth(10);  // a JPEG's size is its file's
  EXPECT_EQ(jpeg->Width(), 52);
  // A progressive file marks its frame header with a different code than a baseline one, so the
  // size must be found for both kinds.
  auto progressive = LoadJpeg(imaging::WriteJpeg(Solid(9, 7, 0xFF000000), {.progressive = true}));
  EXPECT_EQ(progressive->Width(), 9);
  EXPECT_EQ(progressive->Height(), 7);
}

TEST_F(GraphicsJpeg, DrawsThroughItsDecodedBitmap) {
  auto jpeg = LoadJpeg(OrangeJpeg(8, 8));
  TBitmap target;
  Fill(target, 12, 12, kWhite);
  target.Canvas()->Draw(2, 3, jpeg.get());
  // The 8 x 8 image at (2, 3) covers x 2 to 9 and y 3 to 10. These points are its two opposite
  // corners and one inside, and the next loop takes a point just past the left, top, right and
  // bottom edges.
  for (auto [x, y] : {std::pair{2, 3}, {9, 10}, {5, 6}})
    EXPECT_LE(ChannelDistance(PixelOf(target, x, y), kOrange), 4) << x << "," << y;
  for (auto [x, y] : {std::pair{1, 3}, {2, 2}, {10, 10}, {9, 11}})
    EXPECT_EQ(PixelOf(target, x, y), kWhite) << x << "," << y;

  // Pixel (1, 1) was still white after the first draw, which began at (2, 3), so finding orange
  // there proves that this call drew it.
  target.Canvas()->StretchDraw(Rect(0, 0, 2, 2), jpeg.get());
  EXPECT_LE(ChannelDistance(PixelOf(target, 1, 1), kOrange), 4);
}

TEST_F(GraphicsJpeg, StoredDataIsLengthThenFile) {
  const std::vector<std::uint8_t> file = OrangeJpeg(52, 52);
  const std::vector<std::uint8_t> data = Concat({LengthPrefix(file.size()), file});
  TJPEGImage jpeg;
  jpeg.ReadData(StreamOf(data).get());
  EXPECT_EQ(jpeg.Width(), 52);
  auto written = std::make_unique<TMemoryStream>();
  jpeg.WriteData(written.get());
  EXPECT_EQ(BytesOf(*written), data);
  // SaveToStream writes the plain file, so the length prefix belongs to the stored Data only.
  auto saved = std::make_unique<TMemoryStream>();
  jpeg.SaveToStream(saved.get());
  EXPECT_EQ(BytesOf(*saved), file);

  TJPEGImage empty;
  auto nothing = std::make_unique<TMemoryStream>();
  empty.WriteData(nothing.get());
  EXPECT_EQ(BytesOf(*nothing), LengthPrefix(0));
  // A stored length of 0 is valid and clears the image that was loaded before.
  jpeg.ReadData(StreamOf(LengthPrefix(0)).get());
  EXPECT_TRUE(jpeg.Empty());
}

// Returns the offset of the 0xFF that starts the first FF DA pair, the start-of-scan marker. The
// search begins at 2, after the start-of-image marker. If there is no such pair, it ends at the
// last byte, so the result is only useful for a file that has a scan.
std::size_t ScanHeaderAt(const std::vector<std::uint8_t>& file) {
  std::size_t scan = 2;
  while (scan + 1 < file.size() && !(file[scan] == 0xFF && file[scan + 1] == 0xDA)) ++scan;
  return scan;
}

// Everything up to a decodable scan header, the size limits and the end marker are checked at
// load; the message keeps the class library's words and adds the reader's reason.
TEST_F(GraphicsJpeg, FilesThatCannotBeDecodedAreRefusedAtLoad) {
  const std::vector<std::uint8_t> file = OrangeJpeg(4, 4);
  std::vector<std::uint8_t> zeroHeight = file, huge = file;
  // From the 0xFF of a baseline frame header there are 2 marker bytes, 2 length bytes and 1
  // precision byte, then the height at +5 and +6 and the width at +7 and +8, high byte first. The
  // loop bound keeps all these offsets inside the file.
  for (std::size_t i = 2; i + 8 < file.size(); ++i)
    if (file[i] == 0xFF && file[i + 1] == 0xC0) {
      zeroHeight[i + 5] = zeroHeight[i + 6] = 0;
      huge[i + 5] = huge[i + 7] = 0x40;  // 16384 x 16384
      huge[i + 6] = huge[i + 8] = 0;
      break;
    }
  const std::size_t scan = ScanHeaderAt(file);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> data;
    const char* reason;
  };
  // The cuts are placed to stop at different stages: in the headers, just before the scan header,
  // and inside the scan. Removing the last 4 bytes takes away the 2-byte end marker and the last 2
  // bytes before it.
  const std::vector<Case> cases = {
      {"nothing", {}, "Empty input file"},
      {"start and application markers", {file.begin(), file.begin() + 20}, "Premature end"},
      {"frame without a scan",
       {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x01, 0x00, 0x01, 0x01, 0x01, 0x11, 0x00,
        0xFF, 0xD9},
       "Invalid JPEG file structure: missing SOS marker"},
      {"cut after the frame header", {file.begin(), file.begin() + scan}, "Premature end"},
      {"cut in the scan", {file.begin(), file.end() - 4}, "no end of image"},
      {"zero height", zeroHeight, "Empty JPEG image"},
      {"16384 x 16384", huge, "image too large: 16384 x 16384"},
      {"a BMP", {'B', 'M', 0, 0, 0, 0}, "Not a JPEG file"},
  };
  auto jpeg = LoadJpeg(OrangeJpeg(6, 5));
  for (const auto& c : cases) {
    // Each file goes through both entries: as a plain file, and as stored Data with a correct
    // length in front.
    for (const bool stored : {false, true}) {
      try {
        if (stored)
          jpeg->ReadData(StreamOf(Concat({LengthPrefix(c.data.size()), c.data})).get());
        else
          jpeg->LoadFromStream(StreamOf(c.data).get());
        // A length of 0 is an empty stored image, and only that.
        if (!(stored && c.data.empty())) ADD_FAILURE() << c.name << ": no exception";
      } catch (const EInvalidGraphic& e) {
        // Calling rfind with position 0 tests whether the message starts with this text, so the
        // reader may add details after the reason.
        EXPECT_EQ(e.Message().rfind(std::string(SInvalidJpeg) + " (JPEG: " + c.reason, 0), 0u)
            << c.name << ": " << e.Message();
      }
      if (!(stored && c.data.empty())) {
        EXPECT_EQ(jpeg->Width(), 6) << c.name;
      }
      // The empty stored image is accepted and clears the object, so a fresh 6 x 5 image is loaded
      // for the next round.
      jpeg = LoadJpeg(OrangeJpeg(6, 5));
    }
  }
  // In the loop the prefix and the data agree. Here the length is a fixed 100, whatever the real
  // size of the file.
  EXPECT_THROW(jpeg->ReadData(StreamOf(Concat({LengthPrefix(100), file})).get()), EInvalidGraphic);
}

// The entropy-coded data is only decoded when the picture is needed.
TEST_F(GraphicsJpeg, CorruptScanDataFailsWhenDrawn) {
  std::vector<std::uint8_t> file = OrangeJpeg(16, 16);
  // Everything between the 3-component scan header and the end marker.
  const std::size_t data = ScanHeaderAt(file) + 14;
  // The last 2 bytes stay because a missing end marker would already be refused at load. The
  // filler is not 0xFF, so no new marker appears in the scan.
  std::fill(file.begin() + static_cast<std::ptrdiff_t>(data), file.end() - 2, 0xFE);
  auto jpeg = LoadJpeg(file);
  EXPECT_EQ(jpeg->Width(), 16);
  TBitmap target;
  Fill(target, 4, 4, kWhite);
  // The second attempt must fail like the first: a failed decode may not leave something behind
  // that later passes for the decoded picture.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      target.Canvas()->Draw(0, 0, jpeg.get());
      ADD_FAILURE() << "no exception";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message().rfind(std::string(SInvalidJpeg) + " (JPEG: Corrupt JPEG data", 0), 0u)
          << e.Message();
    }
  }
  EXPECT_EQ(PixelOf(target, 0, 0), kWhite);
  TBitmap bitmap;
  // Conversion needs the pixels as well, so the error comes up here too.
  EXPECT_THROW(bitmap.Assign(jpeg.get()), EInvalidGraphic);
}

TEST_F(GraphicsJpeg, ConvertsToAndFromBitmaps) {
  auto jpeg = LoadJpeg(OrangeJpeg(5, 3));
  TBitmap bitmap;
  bitmap.Assign(jpeg.get());
  EXPECT_EQ(bitmap.Width(), 5);
  EXPECT_EQ(bitmap.Height(), 3);
  EXPECT_EQ(bitmap.PixelFormat(), pf24bit);
  EXPECT_LE(ChannelDistance(PixelOf(bitmap, 4, 2), kOrange), 4);

  TBitmap source;
  Fill(source, 7, 6, RGB(10, 200, 90));
  TJPEGImage compressed;
  // Values above the range are clamped, so 250 reads back as 100.
  compressed.SetCompressionQuality(250);
  EXPECT_EQ(compressed.CompressionQuality(), 100);
  compressed.Assign(&source);
  EXPECT_EQ(compressed.Width(), 7);
  EXPECT_EQ(compressed.Height(), 6);
  TBitmap back;
  back.Assign(&compressed);
  EXPECT_LE(ChannelDistance(PixelOf(back, 3, 3), RGB(10, 200, 90)), 4);

  TJPEGImage shared;
  shared.Assign(&compressed);
  auto a = std::make_unique<TMemoryStream>(), b = std::make_unique<TMemoryStream>();
  // Assigning one JPEG image to another passes on the compressed file as it is. Compressing again
  // could change the bytes and lose quality.
  shared.SaveToStream(a.get());
  compressed.SaveToStream(b.get());
  EXPECT_EQ(BytesOf(*a), BytesOf(*b));

  // Emptiness passes through both conversions without an exception. The bitmap named back still
  // holds the 7 x 6 picture at this point, so the last check shows that it was cleared.
  TBitmap empty;
  compressed.Assign(&empty);
  EXPECT_TRUE(compressed.Empty());
  back.Assign(&compressed);
  EXPECT_TRUE(back.Empty());
}

// Extensions are found with or without the leading dot and in upper or lower case.
TEST_F(GraphicsJpeg, RegisteredWithPicturesByTheClassLibrary) {
  EXPECT_EQ(TPicture::GraphicClassOfExtension("jpg"), GraphicClassOf<TJPEGImage>());
  EXPECT_EQ(TPicture::GraphicClassOfExtension(".JPEG"), GraphicClassOf<TJPEGImage>());
  EXPECT_EQ(TPicture::FindGraphicClass("TJPEGImage"), GraphicClassOf<TJPEGImage>());
}

}  // namespace
}  // namespace graphicstest
