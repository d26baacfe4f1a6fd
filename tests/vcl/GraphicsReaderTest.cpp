// Graphics objects read from a stored form: colour and character-set names, sets, and binary
// Data of pictures and bitmaps, filled in place.
#include "GraphicsFixture.h"
#include "imaging/Bmp.h"
#include "imaging/Jpeg.h"
#include "vcl/Jpeg.h"

namespace graphicstest {
namespace {

// A component with one property of each kind needed here. It owns the font, picture and bitmap for
// its whole life and offers no setters for them, so a reader can only fill the existing objects,
// and pointers from the accessors stay valid as long as the holder does.
class TGraphicsHolder : public TComponent {
  ZEST_CLASSINFO(TGraphicsHolder)
 public:
  explicit TGraphicsHolder(TComponent* AOwner) : TComponent(AOwner) {}

  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  TFont* Font() const { return FFont.get(); }
  TPicture* Picture() const { return FPicture.get(); }
  TBitmap* Bitmap() const { return FBitmap.get(); }

 private:
  // The class info below names the same value as the default of Color, so the two must be changed
  // together.
  TColor FColor = clWindow;
  std::unique_ptr<TFont> FFont = std::make_unique<TFont>();
  std::unique_ptr<TPicture> FPicture = std::make_unique<TPicture>();
  std::unique_ptr<TBitmap> FBitmap = std::make_unique<TBitmap>();
};

// The class info is built on the first call and then shared by all holders. Color is registered
// with a getter and a setter, the objects with a getter only.
const TClassInfo& TGraphicsHolder::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TGraphicsHolder, TComponent>("TGraphicsHolder")
          .Int("Color", &TGraphicsHolder::Color, &TGraphicsHolder::SetColor, clWindow, "TColor")
          .Object("Font", &TGraphicsHolder::Font)
          .Object("Picture", &TGraphicsHolder::Picture)
          .Object("Bitmap", &TGraphicsHolder::Bitmap);
  return info;
}

// Binary data as a stored form writes it: hex in braces, 32 bytes a line.
std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out = "{";
  // A new line starts before bytes 0, 32, 64 and so on. The high half of a byte comes first, so
  // 0x4D becomes 4D, and an empty vector gives just the two braces.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 32 == 0) out += "\n      ";
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out + "}";
}

using GraphicsReader = GraphicsTest;

TEST_F(GraphicsReader, FontAndColourPropertiesByName) {
  TGraphicsHolder holder(nullptr);
  // The pointer is taken before the read so that a replaced font object would be noticed
  // afterwards.
  TFont* font = holder.Font();
  ReadComponentText(&holder, R"(object Holder: TGraphicsHolder
  Color = clBtnFace
  Font.Charset = RUSSIAN_CHARSET
  Font.Color = 5518358
  Font.Height = -13
  Font.Name = 'Segoe UI'
  Font.Style = [fsBold, fsUnderline]
  Font.Pitch = fpVariable
end)");
  EXPECT_EQ(holder.Color(), clBtnFace);
  EXPECT_EQ(holder.Font(), font) << "filled in place";
  EXPECT_EQ(font->Charset(), RUSSIAN_CHARSET);
  // The text gives this colour in decimal: 0x54 * 65536 + 0x34 * 256 + 0x16 = 5518358.
  EXPECT_EQ(font->Color(), 0x00543416);
  EXPECT_EQ(font->Height(), -13);
  EXPECT_EQ(font->Name(), "Segoe UI");
  EXPECT_EQ(font->Style(), (TFontStyles{fsBold, fsUnderline}));
  EXPECT_EQ(font->Pitch(), fpVariable);

  TGraphicsHolder other(nullptr);
  ReadComponentText(&other,
                    "object Holder: TGraphicsHolder\n  Color = $00FFEEDD\n  Font.Size = 10\nend");
  EXPECT_EQ(other.Color(), 0x00FFEEDD);
  // Size is in points and Height in pixels, with a minus sign for the character height. At 96
  // pixels an inch, 10 * 96 / 72 = 13.3, which becomes -13.
  EXPECT_EQ(other.Font()->Height(), -13);
  TGraphicsHolder system(nullptr);
  // The top bit marks a system colour and the low byte is its index, here 10 for the active
  // border. The number is larger than a signed 32-bit integer can hold, so the reader must keep
  // its bit pattern.
  ReadComponentText(&system, "object Holder: TGraphicsHolder\n  Color = $8000000A\nend");
  EXPECT_EQ(system.Color(), clActiveBorder);
}

TEST_F(GraphicsReader, UnknownColourNameIsAnInvalidValue) {
  TGraphicsHolder holder(nullptr);
  try {
    ReadComponentText(&holder, "object Holder: TGraphicsHolder\n  Color = clNoSuchColour\nend");
    ADD_FAILURE() << "no exception";
  } catch (const EReadError& e) {
    // The holder got no name in the code. The message takes Holder from the object line of the
    // text, which is read before the property.
    EXPECT_EQ(e.Message(), "Error reading Holder.Color: Invalid property value");
  }
}

TEST_F(GraphicsReader, PictureAndBitmapDataFilledInPlace) {
  // A width of 17 gives 51 bytes of pixels a row, so each BMP row needs one byte of padding, and a
  // reader that ignored it would skew the picture.
  const std::vector<std::uint8_t> skin = imaging::WriteBmp24(Solid(17, 20, 0xFFC7DAE9));
  const std::vector<std::uint8_t> jpeg = imaging::WriteJpeg(Solid(52, 52, 0xFF336699), 90, false);
  TGraphicsHolder holder(nullptr);
  const std::string text = "object Holder: TGraphicsHolder\n  Bitmap.Data = " +
                           Hex(Concat({LengthPrefix(skin.size()), skin})) + "\n  Picture.Data = " +
                           Hex(Concat({Name("TJPEGImage"), LengthPrefix(jpeg.size()), jpeg})) +
                           "\nend";
  // Only the bitmap object must stay the same here. The graphic inside the picture does not exist
  // yet and is created from the class name in the Data.
  TBitmap* bitmap = holder.Bitmap();
  ReadComponentText(&holder, text);
  EXPECT_EQ(holder.Bitmap(), bitmap);
  EXPECT_EQ(bitmap->Width(), 17);
  EXPECT_EQ(bitmap->Height(), 20);
  EXPECT_EQ(PixelOf(*bitmap, 0, 0), RGB(0xC7, 0xDA, 0xE9));
  ASSERT_NE(holder.Picture()->Graphic(), nullptr);
  EXPECT_EQ(holder.Picture()->Graphic()->ClassName(), "TJPEGImage");
  EXPECT_EQ(holder.Picture()->Width(), 52);
}

// The message names the property, then gives the class library's words and the reader's reason.
TEST_F(GraphicsReader, InvalidPictureDataNamesThePropertyAndTheReason) {
  // Start of image, a 1 x 1 frame header, end of image: no scan to decode.
  const std::vector<std::uint8_t> frameOnly = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x01,
                                               0x00, 0x01, 0x01, 0x01, 0x11, 0x00, 0xFF, 0xD9};
  // The first four bytes of the bitmap Data are the length 4, low byte first. The four bytes after
  // it begin with the letters BM but are far short of a 14-byte file header.
  const std::pair<std::string, std::string> cases[] = {
      {"Bitmap.Data = {04000000424D0000}",
       "Error reading Holder.Bitmap.Data: Bitmap image is not valid (BMP: truncated file header)"},
      {"Picture.Data = " +
           Hex(Concat({Name("TJPEGImage"), LengthPrefix(frameOnly.size()), frameOnly})),
       "Error reading Holder.Picture.Data: JPEG image is not valid (JPEG: Invalid JPEG file "
       "structure: missing SOS marker)"},
  };
  for (const auto& [line, message] : cases) {
    // Each case gets a new holder, so the checks after the failure show that the rejected Data
    // left nothing in the bitmap or the picture.
    TGraphicsHolder holder(nullptr);
    try {
      ReadComponentText(&holder, "object Holder: TGraphicsHolder\n  " + line + "\nend");
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), message);
    }
    EXPECT_TRUE(holder.Bitmap()->Empty());
    EXPECT_EQ(holder.Picture()->Graphic(), nullptr);
  }
}

}  // namespace
}  // namespace graphicstest
