// TPicture: the graphic it owns, change notices, stored Data with the class name, and the
// registry of graphic classes.
#include <functional>

#include "GraphicsFixture.h"
#include "imaging/Bmp.h"
#include "imaging/Ico.h"
#include "imaging/Jpeg.h"
#include "vcl/Jpeg.h"

namespace graphicstest {
namespace {

using GraphicsPicture = GraphicsTest;

// Each call builds the same 16 x 16 icon file, so two loads give equal bytes but separate images,
// which the SameImage test relies on.
std::vector<std::uint8_t> IconFile() {
  imaging::IconImage image;
  image.image = Solid(16, 16, 0xFF336699);
  return imaging::WriteIco({image});
}

std::vector<std::uint8_t> DataOf(TPicture& picture) {
  auto stream = std::make_unique<TMemoryStream>();
  picture.WriteData(stream.get());
  return BytesOf(*stream);
}

TEST_F(GraphicsPicture, StartsEmpty) {
  TPicture picture;
  EXPECT_EQ(picture.Graphic(), nullptr);
  EXPECT_EQ(picture.Width(), 0);
  EXPECT_EQ(picture.Height(), 0);
  // Data starts with the class name, and the name starts with one length byte. A picture without a
  // graphic is therefore the single byte 0, a name of length 0.
  EXPECT_EQ(DataOf(picture), std::vector<std::uint8_t>{0});
}

// Each kind of graphic: what Data holds after the name, and that reading it back gives the same.
TEST_F(GraphicsPicture, DataRoundTrips) {
  const std::vector<std::uint8_t> bmp = imaging::WriteBmp24(Solid(46, 36, 0xFFE0EBF3));
  const std::vector<std::uint8_t> ico = IconFile();
  const std::vector<std::uint8_t> jpeg = imaging::WriteJpeg(Solid(52, 52, 0xFF808080), 90, false);
  // After the name comes whatever the graphic writes as its own Data: a length and the file for
  // bitmaps and JPEG images, the bare file for icons.
  struct Case {
    const char* className;
    std::vector<std::uint8_t> graphicData;
    int width;
  } cases[] = {
      {"TBitmap", Concat({LengthPrefix(bmp.size()), bmp}), 46},
      {"TIcon", ico, 16},
      {"TJPEGImage", Concat({LengthPrefix(jpeg.size()), jpeg}), 52},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    const std::vector<std::uint8_t> data = Concat({Name(c.className), c.graphicData});
    TPicture picture;
    picture.ReadData(StreamOf(data).get());
    ASSERT_NE(picture.Graphic(), nullptr);
    EXPECT_EQ(picture.Graphic()->ClassName(), c.className);
    EXPECT_EQ(picture.Width(), c.width);
    EXPECT_EQ(DataOf(picture), data);
  }
}

TEST_F(GraphicsPicture, EmptyOrUnknownClassNamesLeaveThePictureEmpty) {
  // None of these is an error. The bytes left after the unknown name are not interpreted, and
  // TComponent shows that a class that exists but is no graphic counts as unknown.
  struct Case {
    const char* what;
    std::vector<std::uint8_t> data;
  } cases[] = {
      {"empty name", {0}},
      {"unknown class", Concat({Name("TPngImage"), {1, 2, 3, 4}})},
      {"component class", Concat({Name("TComponent"), {}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPicture picture;
    // The picture starts with a bitmap so that clearing it can be seen. The handler is set only
    // afterwards, so this resize is not counted and the read accounts for the single change.
    picture.Bitmap()->SetSize(3, 3);
    int changes = 0;
    picture.SetOnChange([&](TObject*) { ++changes; });
    picture.ReadData(StreamOf(c.data).get());
    EXPECT_EQ(picture.Graphic(), nullptr);
    EXPECT_EQ(picture.Width(), 0);
    EXPECT_EQ(changes, 1);
  }
}

TEST_F(GraphicsPicture, BadDataLeavesThePictureAsItWas) {
  TPicture picture;
  picture.Bitmap()->SetSize(3, 2);
  // The pointer is kept to show that a failed read leaves the very same object in place, even when
  // the bad Data names the class the picture already holds.
  TGraphic* before = picture.Graphic();
  // The sizes fall just short of what each reader needs: 10 bytes for a BMP file header of 14, and
  // 5 bytes for an icon header of 6. The name that promises 7 letters has only 3. The empty stream
  // lacks even the length byte, so it is an error, while a single 0 is an empty picture.
  struct Case {
    std::vector<std::uint8_t> data;
    const char* message;
  } cases[] = {
      {Concat({Name("TBitmap"), LengthPrefix(10), {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8}}),
       "Bitmap image is not valid (BMP: truncated file header)"},
      {Concat({Name("TIcon"), {0, 0, 1, 0, 5}}), "Icon image is not valid (ICO: truncated header)"},
      {Concat({Name("TJPEGImage"), LengthPrefix(3), {1, 2, 3}}),
       "JPEG image is not valid (JPEG: Not a JPEG file: starts with 0x01 0x02)"},
      {{7, 'T', 'B', 'i'}, "Stream read error"},  // the name runs past the end
      {{}, "Stream read error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      picture.ReadData(StreamOf(c.data).get());
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_EQ(picture.Graphic(), before);
    EXPECT_EQ(picture.Width(), 3);
  }
}

TEST_F(GraphicsPicture, SetGraphicCopiesIntoItsOwnGraphic) {
  TBitmap bitmap;
  Fill(bitmap, 4, 2, 0x0000FF);
  TPicture picture;
  int changes = 0;
  picture.SetOnChange([&](TObject* sender) {
    // The sender is the picture, also when the change comes from the graphic inside it.
    EXPECT_EQ(sender, &picture);
    ++changes;
  });
  picture.SetGraphic(&bitmap);
  EXPECT_EQ(changes, 1);
  ASSERT_NE(picture.Graphic(), nullptr);
  EXPECT_NE(picture.Graphic(), &bitmap);
  EXPECT_EQ(picture.Width(), 4);
  EXPECT_EQ(picture.Height(), 2);

  bitmap.SetWidth(9);  // the caller's graphic stays the caller's
  EXPECT_EQ(picture.Width(), 4);

  picture.Bitmap()->SetWidth(5);  // the picture's own graphic reports its changes
  EXPECT_EQ(changes, 2);
  // The argument is the graphic the picture already owns, so it must be copied before the old one
  // is released. The width of 5 shows that its content survived.
  picture.SetGraphic(picture.Graphic());
  EXPECT_EQ(picture.Width(), 5);
  picture.SetGraphic(nullptr);
  EXPECT_EQ(picture.Graphic(), nullptr);
  // The two calls since the last count, setting the picture's own graphic and clearing it, each
  // reported one change: 2 + 1 + 1 = 4.
  EXPECT_EQ(changes, 4);
}

TEST_F(GraphicsPicture, TypedAccessorsReplaceOtherKinds) {
  TPicture picture;
  // Asking for the bitmap of an empty picture creates an empty one, so this accessor can change
  // the picture.
  TBitmap* bitmap = picture.Bitmap();
  ASSERT_NE(bitmap, nullptr);
  EXPECT_TRUE(bitmap->Empty());
  EXPECT_EQ(picture.Bitmap(), bitmap) << "a bitmap stays";
  // The picture holds one graphic at a time. Asking for the icon replaces the bitmap, so the
  // earlier bitmap pointer must not be used from here on.
  TIcon* icon = picture.Icon();
  EXPECT_EQ(picture.Graphic(), icon);
  icon->LoadFromStream(StreamOf(IconFile()).get());
  EXPECT_EQ(picture.Width(), 16);
  // Setting a null bitmap clears the picture even though it holds an icon at this point.
  picture.SetBitmap(nullptr);
  EXPECT_EQ(picture.Graphic(), nullptr);
}

TEST_F(GraphicsPicture, AssignFromPictureGraphicOrNull) {
  TPicture source;
  source.Icon()->LoadFromStream(StreamOf(IconFile()).get());
  TPicture picture;
  // Assigning a picture copies its graphic into an object of the target's own, with the same class
  // and size but a different address.
  picture.Assign(&source);
  ASSERT_NE(picture.Graphic(), nullptr);
  EXPECT_NE(picture.Graphic(), source.Graphic());
  EXPECT_EQ(picture.Graphic()->ClassName(), "TIcon");
  EXPECT_EQ(picture.Width(), 16);

  TJPEGImage jpeg;
  jpeg.LoadFromStream(StreamOf(imaging::WriteJpeg(Solid(5, 4, 0xFF000000), 90, false)).get());
  // A graphic can be assigned directly too. The picture held an icon before, so it has to switch
  // to the class of the new graphic.
  picture.Assign(&jpeg);
  EXPECT_EQ(picture.Graphic()->ClassName(), "TJPEGImage");
  EXPECT_EQ(picture.Height(), 4);

  picture.Assign(nullptr);
  EXPECT_EQ(picture.Graphic(), nullptr);
  TFont font;
  try {
    // A font is neither a picture nor a graphic, so no conversion exists, and the message names
    // both classes.
    picture.Assign(&font);
    ADD_FAILURE() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TFont to a TPicture");
  }
}

TEST_F(GraphicsPicture, DrawingAPictureGraphic) {
  TPicture picture;
  Fill(*picture.Bitmap(), 2, 2, 0x00FF00);
  TBitmap target;
  Fill(target, 4, 4, 0xFFFFFF);
  // The 2 x 2 bitmap at (1, 1) covers 1 to 2 both ways, so (2, 2) is its last pixel and (3, 3) is
  // untouched background.
  target.Canvas()->Draw(1, 1, picture.Graphic());
  EXPECT_EQ(PixelOf(target, 2, 2), 0x00FF00);
  EXPECT_EQ(PixelOf(target, 3, 3), 0xFFFFFF);
}

// SameImage lets holders of many copies keep one: it must say "same" for a copy nobody changed
// and "not same" as soon as either side could draw or store differently.
TEST_F(GraphicsPicture, SameImageHoldsForUnchangedCopiesOnly) {
  // The change runs after the copy was made and gets both bitmaps, so a case can alter either
  // side.
  struct Case {
    const char* what;
    std::function<void(TBitmap& source, TBitmap& copy)> change;
    bool same;
  };
  // Settings count as well as pixels: transparency, alpha format and pixel format all end the
  // sameness. Asking for a ScanLine is enough by itself, since the caller could write through the
  // returned row without the bitmap noticing.
  const Case cases[] = {
      {"unchanged copy", [](TBitmap&, TBitmap&) {}, true},
      {"source drawn on", [](TBitmap& s, TBitmap&) { s.Canvas()->SetPixels(0, 0, clRed); }, false},
      {"source written by row", [](TBitmap& s, TBitmap&) { s.ScanLine(1); }, false},
      {"copy resized", [](TBitmap&, TBitmap& c) { c.SetWidth(3); }, false},
      {"copy transparent", [](TBitmap&, TBitmap& c) { c.SetTransparent(true); }, false},
      {"transparent colour", [](TBitmap& s, TBitmap&) { s.SetTransparentColor(clLime); }, false},
      {"alpha format", [](TBitmap&, TBitmap& c) { c.SetAlphaFormat(afDefined); }, false},
      {"pixel format", [](TBitmap& s, TBitmap&) { s.SetPixelFormat(pf32bit); }, false},
  };
  for (const Case& c : cases) {
    TBitmap source;
    Fill(source, 4, 2, 0x0000FF);
    TBitmap copy;
    copy.Assign(&source);
    c.change(source, copy);
    // The answer must not depend on which side is asked, so every case is checked both ways.
    EXPECT_EQ(copy.SameImage(source), c.same) << c.what;
    EXPECT_EQ(source.SameImage(copy), c.same) << c.what;
  }

  // Equal drawings made separately count as different. The test can miss a match, which only costs
  // a holder the chance to keep one copy.
  TBitmap drawnAlike, drawnApart;
  Fill(drawnAlike, 4, 2, 0x0000FF);
  Fill(drawnApart, 4, 2, 0x0000FF);
  EXPECT_FALSE(drawnAlike.SameImage(drawnApart)) << "pixels are not compared";

  TIcon icon, iconCopy, iconApart;
  icon.LoadFromStream(StreamOf(IconFile()).get());
  iconCopy.Assign(&icon);
  // The same bytes loaded a second time form an image of their own, so only the assigned copy
  // counts as the same.
  iconApart.LoadFromStream(StreamOf(IconFile()).get());
  EXPECT_TRUE(iconCopy.SameImage(icon));
  EXPECT_FALSE(iconApart.SameImage(icon));
  // Graphics of different classes are never the same, whichever of them is asked.
  EXPECT_FALSE(icon.SameImage(drawnAlike));
  EXPECT_FALSE(drawnAlike.SameImage(icon));

  TJPEGImage jpeg, jpegCopy;
  jpeg.LoadFromStream(StreamOf(imaging::WriteJpeg(Solid(5, 4, 0xFF000000), 90, false)).get());
  jpegCopy.Assign(&jpeg);
  EXPECT_TRUE(jpegCopy.SameImage(jpeg));
  jpegCopy.SetCompressionQuality(50);
  EXPECT_FALSE(jpegCopy.SameImage(jpeg));
  // Assigning again undoes the quality change, so the last check depends on the reload alone. The
  // reload uses equal bytes and still ends the sameness.
  jpegCopy.Assign(&jpeg);
  jpeg.LoadFromStream(StreamOf(imaging::WriteJpeg(Solid(5, 4, 0xFF000000), 90, false)).get());
  EXPECT_FALSE(jpegCopy.SameImage(jpeg)) << "reloaded";
}

TEST_F(GraphicsPicture, RegistryOfGraphicClasses) {
  EXPECT_EQ(TPicture::GraphicClassOfExtension("BMP"), GraphicClassOf<TBitmap>());
  EXPECT_EQ(TPicture::GraphicClassOfExtension("ico"), GraphicClassOf<TIcon>());
  EXPECT_EQ(TPicture::GraphicClassOfExtension("png"), nullptr);
  // Class names are found without regard to case.
  EXPECT_EQ(TPicture::FindGraphicClass("tbitmap"), GraphicClassOf<TBitmap>());

  // Without the JPEG class registered, stored JPEG pictures stay empty.
  TPicture::UnregisterGraphicClass(GraphicClassOf<TJPEGImage>());
  EXPECT_EQ(TPicture::GraphicClassOfExtension("jpg"), nullptr);
  const std::vector<std::uint8_t> jpeg = imaging::WriteJpeg(Solid(4, 4, 0xFF000000), 90, false);
  TPicture picture;
  // This Data is valid and only its class is missing from the registry. The read must end with an
  // empty picture and no exception.
  picture.ReadData(StreamOf(Concat({Name("TJPEGImage"), LengthPrefix(jpeg.size()), jpeg})).get());
  EXPECT_EQ(picture.Graphic(), nullptr);
  InitializeJpegUnit();
  EXPECT_EQ(TPicture::FindGraphicClass("TJPEGImage"), GraphicClassOf<TJPEGImage>());

  // Registering an extension again replaces its class.
  TPicture::RegisterFileFormat("JPG", "not really", GraphicClassOf<TBitmap>());
  EXPECT_EQ(TPicture::GraphicClassOfExtension("jpg"), GraphicClassOf<TBitmap>());
  // Registering the unit again takes the extension back from TBitmap, which leaves jpg with its
  // usual class for later tests.
  InitializeJpegUnit();
  EXPECT_EQ(TPicture::GraphicClassOfExtension("jpg"), GraphicClassOf<TJPEGImage>());
}

}  // namespace
}  // namespace graphicstest
