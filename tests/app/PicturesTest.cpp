// The demonstration's pictures and the picture blocks of its stored form, read through the class
// library as the program reads them.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "imaging/Ico.h"
#include "vcl/Classes.h"
#include "vcl/FormParser.h"
#include "vcl/Graphics.h"
#include "vcl/Jpeg.h"
#include "win32/Win32.h"
#include "win32/gdi/GdiContext.h"
#include "win32/gdi/GdiObjects.h"

#ifndef ZEST_APP_DIR
#error "ZEST_APP_DIR must name the app/ folder"
#endif

namespace {

// Binary mode keeps line-end bytes as they are. A file that cannot be opened fails the test but
// does not stop it: the function returns a value, which rules out ASSERT, and the caller goes on
// with an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot open " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string PictureFile(const std::string& name) {
  return ReadFile(std::string(ZEST_APP_DIR) + "/pictures/" + name);
}

std::unique_ptr<TMemoryStream> StreamOf(const std::string& bytes) {
  auto stream = std::make_unique<TMemoryStream>();
  if (!bytes.empty()) stream->WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  // Writing leaves the position at the end; without the rewind a reader would find nothing left.
  stream->SetPosition(0);
  return stream;
}

std::unique_ptr<TGraphic> LoadGraphic(const std::string& name) {
  // The extension is passed with its dot, such as ".ico". The name must contain a dot, or substr
  // throws.
  TGraphicClass graphicClass = TPicture::GraphicClassOfExtension(name.substr(name.rfind('.')));
  if (!graphicClass) return nullptr;
  std::unique_ptr<TGraphic> graphic(graphicClass->Create());
  // The stream is a temporary that lives until this statement ends, so the graphic must have taken
  // what it needs by then.
  graphic->LoadFromStream(StreamOf(PictureFile(name)).get());
  return graphic;
}

// A pixel of a bitmap as 0xRRGGBB.
std::uint32_t PixelAt(TBitmap& bitmap, int x, int y) {
  // Reads four bytes a pixel, so it suits only bitmaps whose scan lines are stored that way. The
  // mask drops the top byte, which is not part of the colour.
  return static_cast<const std::uint32_t*>(bitmap.ScanLine(y))[x] & 0xFFFFFF;
}

struct PictureCase {
  const char* file;
  const char* graphicClass;
  int width;
  int height;
};

// StoredFormBlocksReadAsTheirPictures picks the first six entries by index, so their order
// matters; a new picture belongs at the end.
constexpr PictureCase kPictures[] = {
    {"computer64.ico", "TIcon", 64, 64},    {"documents32.ico", "TIcon", 32, 32},
    {"blocks16.ico", "TIcon", 16, 16},      {"blocks48.ico", "TIcon", 48, 48},
    {"window46x36.bmp", "TBitmap", 46, 36}, {"people52.jpg", "TJPEGImage", 52, 52},
    {"skin.bmp", "TBitmap", 17, 20},        {"mainicon.ico", "TIcon", 32, 32},
};

class AppPictures : public ::testing::Test {
 protected:
  win32::gdi::GdiContext context_;  // a fresh object table
};

TEST_F(AppPictures, EachFileLoadsAsItsGraphicAtItsSize) {
  for (const PictureCase& c : kPictures) {
    SCOPED_TRACE(c.file);
    std::unique_ptr<TGraphic> graphic = LoadGraphic(c.file);
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->ClassName(), c.graphicClass);
    EXPECT_EQ(graphic->Width(), c.width);
    EXPECT_EQ(graphic->Height(), c.height);
    if (std::string(c.graphicClass) == "TJPEGImage") {
      // Decoding waits until the image is needed: converting it to a bitmap forces it.
      TBitmap decoded;
      decoded.Assign(graphic.get());
      EXPECT_EQ(decoded.Width(), c.width);
    }
  }
}

// Drawn over a plain background, an icon leaves its corners alone and covers its middle.
TEST_F(AppPictures, IconsAreTransparentAtTheCornersAndOpaqueInside) {
  constexpr TColor kBackground = RGB(255, 0, 255);
  for (const PictureCase& c : kPictures) {
    if (std::string(c.graphicClass) != "TIcon") continue;
    SCOPED_TRACE(c.file);
    const std::string bytes = PictureFile(c.file);
    auto images =
        imaging::ReadIco({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    ASSERT_TRUE(images) << images.error;
    // With one image in the file, the image inspected here must be the one the class library draws
    // below.
    ASSERT_EQ(images->size(), 1u);
    const imaging::IconImage& image = images->front();
    // The mask has one entry for each pixel. The first must be 1, which leaves the background
    // alone, and the first pixel must have an alpha of 0 in its top byte.
    ASSERT_EQ(image.andMask.size(), image.image.pixels.size());
    EXPECT_EQ(image.andMask.front(), 1);
    EXPECT_EQ(image.image.At(0, 0) >> 24, 0u);

    std::unique_ptr<TGraphic> icon = LoadGraphic(c.file);
    TBitmap target;
    target.SetSize(c.width, c.height);
    // The brush colour has to be set before FillRect, which paints with it. The corners are then
    // compared with this exact colour, and the middle must differ from it.
    target.Canvas()->Brush()->SetColor(kBackground);
    target.Canvas()->FillRect(Rect(0, 0, c.width, c.height));
    target.Canvas()->Draw(0, 0, icon.get());
    const int right = c.width - 1, bottom = c.height - 1;
    for (TPoint corner : {Point(0, 0), Point(right, 0), Point(0, bottom), Point(right, bottom)})
      EXPECT_EQ(target.Canvas()->Pixels(corner.X, corner.Y), kBackground)
          << corner.X << "," << corner.Y;
    EXPECT_NE(target.Canvas()->Pixels(c.width / 2, c.height / 2), kBackground);
  }
}

TEST_F(AppPictures, ProgramIconUsesTheStandardSixteenColours) {
  const std::string bytes = PictureFile("mainicon.ico");
  // The first 22 bytes are the 6-byte icon header and one 16-byte directory entry. The image takes
  // 744: a 40-byte header, 16 palette entries of 4 bytes, 32 * 32 / 2 = 512 bytes of pixels and 32
  // rows of 4 mask bytes.
  EXPECT_EQ(bytes.size(), 22u + 744u);
  auto images =
      imaging::ReadIco({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  ASSERT_TRUE(images) << images.error;
  const imaging::IconImage& image = images->front();
  EXPECT_EQ(image.bitCount, 4);
  EXPECT_FALSE(image.hasAlpha);
  const auto standard = imaging::StandardPalette16();
  // Compares the order as well as the colours, since pixels refer to the palette by index.
  EXPECT_EQ(image.palette, std::vector<std::uint32_t>(standard.begin(), standard.end()));
}

// The selected row's background: stretched by a nine-slice, so its outline, highlight and the
// split between its two halves must sit where the slices expect them.
TEST_F(AppPictures, SkinIsSymmetricWithItsOutlineAndGlossySplit) {
  TBitmap skin;
  skin.LoadFromStream(StreamOf(PictureFile("skin.bmp")).get());
  ASSERT_EQ(skin.Width(), 17);
  ASSERT_EQ(skin.Height(), 20);
  // Columns 0 to 7 are compared with 16 down to 9; column 8 is the axis and has no partner.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(PixelAt(skin, x, y), PixelAt(skin, 16 - x, y)) << x << "," << y;

  struct Point3 {
    int x, y;
    std::uint32_t rgb;
  };
  const Point3 expected[] = {
      {0, 0, 0xD6E5F2},  {0, 19, 0xD6E5F2},  // pale corners
      {8, 0, 0xB6CAD5},  {0, 4, 0xB6CAD5},   // top and upper sides
      {0, 15, 0x758F9B}, {8, 19, 0x9BACB6},  // lower sides and bottom
      {8, 2, 0xE5ECF2},  {8, 9, 0x85B5E4},   // first row of each half
      {8, 18, 0xDEECF9},                     // light band above the bottom
  };
  for (const Point3& p : expected) EXPECT_EQ(PixelAt(skin, p.x, p.y), p.rgb) << p.x << "," << p.y;
  // The low byte of 0xRRGGBB is blue, so this tests the blue channel alone.
  EXPECT_GT(PixelAt(skin, 8, 1) & 0xFF, 0xF0u);  // near-white highlight under the top
}

// Gives the first property whose full dotted path matches, or null. The pointer leads into the
// caller's vector and is good only as long as that vector is.
const TFormProperty* FindProperty(const std::vector<TFormProperty>& properties,
                                  const std::string& path) {
  for (const TFormProperty& p : properties)
    if (p.Path == path) return &p;
  return nullptr;
}

// Every picture block of the stored form reads back, through the class that reads it in the
// program, as the picture file it was made from.
TEST_F(AppPictures, StoredFormBlocksReadAsTheirPictures) {
  // Held in a local for the whole test, because listBox and the properties found below point into
  // it. Only direct children of the form are searched for the list box.
  const TFormObject form = ParseFormText(ReadFile(std::string(ZEST_APP_DIR) + "/Unit1.dfm"));
  const TFormObject* listBox = nullptr;
  for (const TFormObject& child : form.Children)
    if (child.Name == "ZestListBox1") listBox = &child;
  ASSERT_NE(listBox, nullptr);

  const TFormProperty* skinData = FindProperty(listBox->Properties, "ItemBitmap.Data");
  ASSERT_NE(skinData, nullptr);
  // The value's text is used as raw bytes below, which makes sense only for a binary value.
  ASSERT_EQ(skinData->Value.Kind, TFormValueKind::Binary);
  TBitmap skin;
  skin.ReadData(StreamOf(skinData->Value.Text).get());
  EXPECT_EQ(skin.Width(), 17);
  EXPECT_EQ(skin.Height(), 20);

  const TFormProperty* items = FindProperty(listBox->Properties, "ZestItems");
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->Value.Items.size(), 5u);
  struct BlockCase {
    std::size_t item;
    const char* property;
    PictureCase picture;
  };
  // Six blocks for five items: item 2, the row that expands, has an ExPicture besides its Picture.
  const BlockCase blocks[] = {
      {0, "Picture.Data", kPictures[0]}, {1, "Picture.Data", kPictures[1]},
      {2, "Picture.Data", kPictures[2]}, {2, "ExPicture.Data", kPictures[3]},
      {3, "Picture.Data", kPictures[4]}, {4, "Picture.Data", kPictures[5]},
  };
  for (const BlockCase& b : blocks) {
    SCOPED_TRACE(std::string(b.picture.file) + " in item " + std::to_string(b.item));
    const TFormProperty* data = FindProperty(items->Value.Items[b.item].Properties, b.property);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->Value.Kind, TFormValueKind::Binary);
    // A new picture for each block, so the class checked below can come only from the block's
    // bytes and not from the case before.
    TPicture picture;
    picture.ReadData(StreamOf(data->Value.Text).get());
    ASSERT_NE(picture.Graphic(), nullptr);
    EXPECT_EQ(picture.Graphic()->ClassName(), b.picture.graphicClass);
    EXPECT_EQ(picture.Width(), b.picture.width);
    EXPECT_EQ(picture.Height(), b.picture.height);
    // Saving the graphic must give as many bytes as the picture file has. Only the length is
    // compared, so a change that keeps the size would pass here.
    TMemoryStream saved;
    picture.Graphic()->SaveToStream(&saved);
    EXPECT_EQ(saved.Size(), static_cast<std::int64_t>(PictureFile(b.picture.file).size()));
  }
}

}  // namespace
