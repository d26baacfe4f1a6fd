// TIcon: loading icon files, choosing the image, drawing with alpha or mask, stored Data.
#include "GraphicsFixture.h"
#include "imaging/Ico.h"

namespace graphicstest {
namespace {

using GraphicsIcon = GraphicsTest;

// White has the same value whichever byte holds red. The other colours need care: a TColor keeps
// red in its lowest byte, while the 32-bit pixel values given to Solid and ImageOf keep blue there
// and alpha on top.
constexpr TColor kWhite = 0xFFFFFF;

// One colour fills the whole square, so a single pixel is enough to tell which image was drawn.
// Alpha is the top byte of argb, so an opaque icon needs 0xFF there.
imaging::IconImage AlphaIcon(int size, std::uint32_t argb) {
  imaging::IconImage icon;
  icon.image = Solid(size, size, argb);
  icon.bitCount = 32;
  icon.hasAlpha = true;
  return icon;
}

std::unique_ptr<TIcon> LoadIcon(const std::vector<std::uint8_t>& file) {
  auto icon = std::make_unique<TIcon>();
  // The stream is a temporary that is destroyed at the end of this statement, so the icon has to
  // take all it needs from it during the load.
  icon->LoadFromStream(StreamOf(file).get());
  return icon;
}

TEST_F(GraphicsIcon, AlphaIconBlendsOverTheBackground) {
  // Row 0: opaque red, half-transparent blue, fully transparent green.
  imaging::IconImage image;
  image.image = ImageOf(3, 1, {0xFFFF0000, 0x800000FF, 0x0000FF00});
  image.hasAlpha = true;
  auto icon = LoadIcon(imaging::WriteIco({image}));
  EXPECT_EQ(icon->Width(), 3);
  EXPECT_EQ(icon->Height(), 1);
  EXPECT_TRUE(icon->Transparent());

  TBitmap target;
  // The 3 x 1 icon drawn at (1, 1) covers x 1 to 3 in row 1. The target is one pixel wider on both
  // sides and has a row above, so spilled pixels would show at (1, 0) and (4, 1).
  Fill(target, 5, 2, kWhite);
  target.Canvas()->Draw(1, 1, icon.get());
  EXPECT_EQ(PixelOf(target, 1, 1), RGB(255, 0, 0));
  // Alpha 0x80 is 128 of 255. Over white, red and green keep 255 * 127 / 255 = 127 and blue stays
  // at 255. The tolerance of 1 allows for rounding in the blend.
  EXPECT_LE(ChannelDistance(PixelOf(target, 2, 1), RGB(127, 127, 255)), 1);
  EXPECT_EQ(PixelOf(target, 3, 1), kWhite);
  EXPECT_EQ(PixelOf(target, 1, 0), kWhite);
  EXPECT_EQ(PixelOf(target, 4, 1), kWhite);
}

TEST_F(GraphicsIcon, MaskIconKeepsTheBackgroundWhereMasked) {
  imaging::IconImage image;
  image.image = ImageOf(2, 1, {0xFF00FF00, 0xFF000000});
  // The mask has one entry per pixel, and 1 keeps the background. The masked pixel is also black,
  // the colour that leaves the background as it is when the image is combined with it by XOR.
  image.andMask = {0, 1};
  image.bitCount = 24;
  image.hasAlpha = false;
  auto icon = LoadIcon(imaging::WriteIco({image}));
  TBitmap target;
  // As a TColor this is red, so the masked pixel is expected to come out as RGB(255, 0, 0).
  Fill(target, 2, 1, 0x0000FF);
  target.Canvas()->Draw(0, 0, icon.get());
  EXPECT_EQ(PixelOf(target, 0, 0), RGB(0, 255, 0));
  EXPECT_EQ(PixelOf(target, 1, 0), RGB(255, 0, 0));
}

TEST_F(GraphicsIcon, StretchDrawScalesTheIcon) {
  auto icon = LoadIcon(imaging::WriteIco({AlphaIcon(2, 0xFF0000FF)}));
  TBitmap target;
  Fill(target, 6, 6, kWhite);
  // The right and bottom edges of a Rect are exclusive. The 2 x 2 icon grows to 4 x 4 and covers 1
  // to 4 both ways, which makes (4, 4) its last pixel and (5, 5) the first one outside.
  target.Canvas()->StretchDraw(Rect(1, 1, 5, 5), icon.get());
  EXPECT_EQ(PixelOf(target, 1, 1), RGB(0, 0, 255));
  EXPECT_EQ(PixelOf(target, 4, 4), RGB(0, 0, 255));
  EXPECT_EQ(PixelOf(target, 5, 5), kWhite);
}

TEST_F(GraphicsIcon, ChoosesTheSystemSizeElseTheLargest) {
  // The expected values take 32 as the system icon size. {48, 32, 16} gives 32 although 48 is
  // larger and comes first, while {16, 48} has no 32 and falls back to 48. The order in the file
  // does not matter.
  struct Case {
    std::vector<int> sizes;
    int chosen;
  } cases[] = {
      {{16}, 16}, {{16, 48}, 48}, {{48, 32, 16}, 32}, {{64, 16, 32, 48}, 32}, {{16, 24}, 24}};
  for (const Case& c : cases) {
    std::vector<imaging::IconImage> images;
    for (int size : c.sizes) images.push_back(AlphaIcon(size, 0xFF808080));
    auto icon = LoadIcon(imaging::WriteIco(images));
    EXPECT_EQ(icon->Width(), c.chosen);
    EXPECT_EQ(icon->Height(), c.chosen);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon->Handle(), &info));
    BITMAP bm{};
    GetObjectA(info.hbmColor, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, c.chosen) << "the handle is made from the chosen image";
    // GetIconInfo creates both bitmaps for the caller, who must delete them, or each case would
    // leak two GDI objects.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }
}

TEST_F(GraphicsIcon, DrawnAtAnotherSizeTheNearestImageIsUsed) {
  // One colour per image, so the pixels tell which image was drawn. Ties go to the larger image.
  auto icon = LoadIcon(imaging::WriteIco(
      {AlphaIcon(16, 0xFFFF0000), AlphaIcon(32, 0xFF00FF00), AlphaIcon(64, 0xFF0000FF)}));
  ASSERT_EQ(icon->Width(), 32);
  // The image with the smallest difference in size wins: 20 is 4 away from 16 but 12 away from 32.
  // 48 is 16 away from both 32 and 64, so it shows the tie rule, and 128 lies beyond all the
  // images and takes the largest.
  struct Case {
    int size;
    COLORREF drawn;
  } cases[] = {{16, RGB(255, 0, 0)}, {20, RGB(255, 0, 0)}, {32, RGB(0, 255, 0)},
               {48, RGB(0, 0, 255)}, {64, RGB(0, 0, 255)}, {128, RGB(0, 0, 255)}};
  for (const Case& c : cases) {
    TBitmap target;
    Fill(target, c.size, c.size, kWhite);
    target.Canvas()->StretchDraw(Rect(0, 0, c.size, c.size), icon.get());
    EXPECT_EQ(PixelOf(target, c.size / 2, c.size / 2), c.drawn) << c.size;
  }
  EXPECT_EQ(icon->Width(), 32) << "drawing chooses nothing for good";
}

TEST_F(GraphicsIcon, StoredDataIsTheIconFileUnchanged) {
  const std::vector<std::uint8_t> file =
      imaging::WriteIco({AlphaIcon(16, 0xFF112233), AlphaIcon(32, 0x80445566)});
  TIcon icon;
  // Icon Data is the bare file. It has no length in front, unlike the Data of bitmaps and JPEG
  // images.
  icon.ReadData(StreamOf(file).get());
  EXPECT_EQ(icon.Width(), 32);
  auto data = std::make_unique<TMemoryStream>();
  icon.WriteData(data.get());
  EXPECT_EQ(BytesOf(*data), file) << "both images are kept";

  TIcon copy;
  copy.Assign(&icon);
  EXPECT_EQ(copy.Handle(), icon.Handle()) << "assigned icons share their image";
  auto saved = std::make_unique<TMemoryStream>();
  copy.SaveToStream(saved.get());
  EXPECT_EQ(BytesOf(*saved), file);

  // Emptying the copy must release only its own share of the image. The original still has to hold
  // it, which the check on icon.Empty() below confirms.
  copy.Assign(nullptr);
  EXPECT_TRUE(copy.Empty());
  EXPECT_EQ(copy.Width(), 0);
  EXPECT_EQ(copy.Handle(), nullptr);
  EXPECT_FALSE(icon.Empty());
  TIcon empty;
  empty.ReadData(StreamOf({}).get());
  EXPECT_TRUE(empty.Empty());
}

TEST_F(GraphicsIcon, InvalidDataLeavesTheIconAlone) {
  std::vector<std::uint8_t> file = imaging::WriteIco({AlphaIcon(16, 0xFF112233)});
  // Cutting the end leaves the header and the directory whole, so it is the image size recorded
  // there that no longer fits the file.
  std::vector<std::uint8_t> truncated(file.begin(), file.end() - 10);
  std::vector<std::uint8_t> wrongType = file;
  // Bytes 2 and 3 of an icon file hold its type, low byte first, and 1 means icon. The next array
  // has a correct type but an image count of 0.
  wrongType[2] = 7;
  std::vector<std::uint8_t> noImages = {0, 0, 1, 0, 0, 0};
  auto icon = LoadIcon(file);
  const std::pair<std::vector<std::uint8_t>, const char*> cases[] = {
      {truncated, "Icon image is not valid (ICO: image sizes add up to more than the file)"},
      {wrongType, "Icon image is not valid (ICO: not an icon file: reserved 0, type 7)"},
      {noImages, "Icon image is not valid (ICO: no images)"},
      {{1, 2, 3}, "Icon image is not valid (ICO: truncated header)"},
      // An empty stream is no icon file either; only stored Data uses it for an empty icon.
      {{}, "Icon image is not valid (ICO: truncated header)"},
  };
  // One icon goes through all the cases, so its width of 16 must survive each failed load and also
  // the failures before it.
  for (const auto& [data, message] : cases) {
    try {
      icon->LoadFromStream(StreamOf(data).get());
      ADD_FAILURE() << "no exception";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), message);
    }
    EXPECT_EQ(icon->Width(), 16);
    // The empty stream is left out here because ReadData accepts it and would empty the icon,
    // which would break the width check that follows.
    if (!data.empty()) {
      EXPECT_THROW(icon->ReadData(StreamOf(data).get()), EInvalidGraphic);
    }
    EXPECT_EQ(icon->Width(), 16);
  }
}

TEST_F(GraphicsIcon, SizeComesFromTheFile) {
  auto icon = LoadIcon(imaging::WriteIco({AlphaIcon(16, 0xFF112233)}));
  icon->SetWidth(16);  // unchanged: fine
  try {
    icon->SetHeight(32);
    ADD_FAILURE() << "no exception";
  } catch (const EInvalidGraphicOperation& e) {
    EXPECT_EQ(e.Message(), "Cannot change the size of an icon");
  }
  TBitmap bitmap;
  // An icon cannot be converted to a bitmap by Assign. The bitmap refuses it with a conversion
  // error.
  EXPECT_THROW(bitmap.Assign(icon.get()), EConvertError);
}

}  // namespace
}  // namespace graphicstest
