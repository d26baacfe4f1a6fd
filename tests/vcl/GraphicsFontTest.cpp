// TFont, TBrush and TPen: defaults, size arithmetic, handles made lazily and remade on change.
#include <cstring>

#include "GraphicsFixture.h"

namespace graphicstest {
namespace {

using GraphicsFont = GraphicsTest;

// Reads a font back from GDI, so tests see what was really created. A full-size result shows that
// the handle names a font. EXPECT is used because ASSERT cannot return from a function with a
// result; on failure the caller gets the zeroed structure.
LOGFONTA LogFontOf(HFONT font) {
  LOGFONTA lf{};
  EXPECT_EQ(GetObjectA(font, sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
  return lf;
}

TEST_F(GraphicsFont, Defaults) {
  TFont font;
  EXPECT_EQ(font.Name(), "MS Sans Serif");
  EXPECT_EQ(font.Height(), -11);
  // The size is worked out from the height: 11 * 72 / 96 = 8.25, which rounds to 8.
  EXPECT_EQ(font.Size(), 8);
  EXPECT_EQ(font.Color(), clWindowText);
  EXPECT_EQ(font.Charset(), DEFAULT_CHARSET);
  EXPECT_TRUE(font.Style().Empty());
  EXPECT_EQ(font.Pitch(), fpDefault);
  // Reading the attributes has made no GDI font; that waits for the first Handle call.
  EXPECT_FALSE(font.HandleAllocated());
}

TEST_F(GraphicsFont, SizeAndHeightConvertAt96Dpi) {
  // The height is -size * 96 / 72, rounded: 8 gives 10.67 and so -11, 10 gives 13.33 and so -13.
  // The sign flips both ways, so a size of -12 gives a height of 16.
  struct Case {
    int size;
    int height;
  } cases[] = {{8, -11}, {9, -12}, {10, -13}, {12, -16}, {1, -1}, {0, 0}, {-12, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    TFont font;
    font.SetSize(c.size);
    EXPECT_EQ(font.Height(), c.height);
    EXPECT_EQ(font.Size(), c.size);
  }
  // Heights that are no whole point size round to the nearest.
  TFont font;
  // The way back is -height * 72 / 96: 14 gives 10.5, which rounds away from zero to 11, while 15
  // gives 11.25 and also 11. Different heights can therefore share a size.
  for (auto [height, size] : {std::pair{-12, 9}, {-14, 11}, {-15, 11}, {-17, 13}, {13, -10}}) {
    font.SetHeight(height);
    EXPECT_EQ(font.Size(), size) << height;
  }
  // The result would not fit an int, so MulDiv returns -1, and the change of sign makes that 1.
  font.SetSize(2147483647);  // no overflow; MulDiv's failure value comes through
  EXPECT_EQ(font.Height(), 1);
}

TEST_F(GraphicsFont, HandleDescribesTheFont) {
  TFont font;
  font.SetName("Segoe UI");
  font.SetHeight(-13);
  font.SetCharset(RUSSIAN_CHARSET);
  font.SetStyle({fsBold, fsUnderline});
  font.SetPitch(fpFixed);
  const LOGFONTA lf = LogFontOf(font.Handle());
  EXPECT_STREQ(lf.lfFaceName, "Segoe UI");
  EXPECT_EQ(lf.lfHeight, -13);
  EXPECT_EQ(lf.lfCharSet, RUSSIAN_CHARSET);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(lf.lfUnderline, 1);
  EXPECT_EQ(lf.lfItalic, 0);
  EXPECT_EQ(lf.lfStrikeOut, 0);
  // The low two bits hold the pitch; the bits above them describe the font family and are masked
  // off.
  EXPECT_EQ(lf.lfPitchAndFamily & 3, FIXED_PITCH);

  // The face name field holds LF_FACESIZE characters including the closing zero, so 31 of the 40
  // remain and the name stays terminated.
  font.SetName(AnsiString(40, 'x'));  // longer than a face name can be
  EXPECT_EQ(std::strlen(LogFontOf(font.Handle()).lfFaceName),
            static_cast<std::size_t>(LF_FACESIZE - 1));
}

TEST_F(GraphicsFont, HandleIsRemadeOnlyWhenTheLogicalFontChanges) {
  TFont font;
  int changes = 0;
  font.SetOnChange([&](TObject* sender) {
    EXPECT_EQ(sender, &font);
    ++changes;
  });
  HFONT first = font.Handle();
  EXPECT_EQ(font.Handle(), first);

  // A colour change is reported to the owner but keeps the handle, since a GDI font has no colour.
  font.SetColor(clRed);  // the colour belongs to the canvas, not to the GDI font
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(font.Handle(), first);

  font.SetHeight(-11);  // unchanged value: nothing happens
  EXPECT_EQ(changes, 1);

  font.SetHeight(-20);
  EXPECT_EQ(changes, 2);
  // The old handle dies with the change itself, not with the next Handle call, so a handle kept
  // from before a setter must not be used again.
  EXPECT_EQ(GetObjectType(first), 0u) << "the old font is deleted";
  HFONT second = font.Handle();
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(LogFontOf(second).lfHeight, -20);

  // Counted while the second font exists. The first setter below deletes it and none of the four
  // makes a new one, so the count drops by exactly one.
  const std::size_t live = win32::gdi::Objects().LiveCount();
  font.SetStyle({fsItalic});
  font.SetName("Tahoma");
  font.SetCharset(ANSI_CHARSET);
  font.SetPitch(fpVariable);
  EXPECT_EQ(changes, 6);
  EXPECT_EQ(win32::gdi::Objects().LiveCount(), live - 1) << "no handle until asked for";
}

TEST_F(GraphicsFont, AssignCopiesEveryAttribute) {
  TFont source;
  source.SetName("Segoe UI");
  source.SetHeight(-12);
  source.SetColor(0x00543416);
  source.SetCharset(RUSSIAN_CHARSET);
  source.SetStyle({fsStrikeOut});
  source.SetPitch(fpVariable);
  TFont font;
  int changes = 0;
  font.SetOnChange([&](TObject*) { ++changes; });
  font.Assign(&source);
  // Six attributes differ, yet one Assign is reported once, so a listener does not see a
  // half-copied font.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(font.Name(), "Segoe UI");
  EXPECT_EQ(font.Height(), -12);
  EXPECT_EQ(font.Color(), 0x00543416);
  EXPECT_EQ(font.Charset(), RUSSIAN_CHARSET);
  EXPECT_EQ(font.Style(), TFontStyles{fsStrikeOut});
  EXPECT_EQ(font.Pitch(), fpVariable);
  // An equal source reports nothing, just like a setter given the value already held.
  font.Assign(&source);  // nothing differs
  EXPECT_EQ(changes, 1);
}

TEST_F(GraphicsFont, AssignRefusesOtherSources) {
  TFont font;
  TBrush brush;
  // Null and a persistent of another class are refused with the same exception; the message names
  // the source's class, or nil.
  struct Case {
    TPersistent* source;
    const char* message;
  } cases[] = {{nullptr, "Cannot assign a nil to a TFont"},
               {&brush, "Cannot assign a TBrush to a TFont"}};
  for (const Case& c : cases) {
    try {
      font.Assign(c.source);
      ADD_FAILURE() << "no exception";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  // A refused Assign leaves the font with its former name.
  EXPECT_EQ(font.Name(), "MS Sans Serif");
}

TEST_F(GraphicsFont, BrushAndPenHandles) {
  TBrush brush;
  EXPECT_EQ(brush.Color(), clWhite);
  EXPECT_EQ(brush.Style(), bsSolid);
  brush.SetColor(clBtnFace);
  LOGBRUSH lb{};
  ASSERT_NE(GetObjectA(brush.Handle(), sizeof(lb), &lb), 0);
  EXPECT_EQ(lb.lbStyle, BS_SOLID);
  // GDI receives the resolved colour, while the brush itself keeps the system value.
  EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_BTNFACE));
  HBRUSH solid = brush.Handle();
  brush.SetStyle(bsClear);
  EXPECT_EQ(GetObjectType(solid), 0u);
  // A clear brush uses GDI's stock object, which is shared and not the brush's own, unlike the
  // solid one deleted just before.
  EXPECT_EQ(brush.Handle(), GetStockObject(NULL_BRUSH));

  TPen pen;
  EXPECT_EQ(pen.Color(), clBlack);
  EXPECT_EQ(pen.Width(), 1);
  // A width of 0 leaves the pen at 1.
  pen.SetWidth(0);
  EXPECT_EQ(pen.Width(), 1);
  pen.SetWidth(3);
  pen.SetStyle(psDot);
  pen.SetColor(static_cast<TColor>(0xFF000008));  // a system colour in the other spelling
  LOGPEN lp{};
  ASSERT_NE(GetObjectA(pen.Handle(), sizeof(lp), &lp), 0);
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DOT));
  // LOGPEN stores the width as a point, of which x alone counts.
  EXPECT_EQ(lp.lopnWidth.x, 3);
  EXPECT_EQ(lp.lopnColor, GetSysColor(COLOR_WINDOWTEXT));
  // A clear pen still has a real GDI pen behind its handle, one with the style PS_NULL, so it can
  // be selected like the others.
  pen.SetStyle(psClear);
  ASSERT_NE(GetObjectA(pen.Handle(), sizeof(lp), &lp), 0);
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_NULL));
}

TEST_F(GraphicsFont, PublishedProperties) {
  const TClassInfo& info = TFont::StaticClassInfo();
  for (const char* name : {"Charset", "Color", "Height", "Name", "Pitch", "Size", "Style"})
    EXPECT_NE(info.FindProperty(name), nullptr) << name;
  // These kinds are the names under which colour and character-set identifiers are registered; a
  // different spelling would leave stored names such as clRed unresolved.
  EXPECT_EQ(info.FindProperty("Color")->IdentKind, "TColor");
  EXPECT_EQ(info.FindProperty("Charset")->IdentKind, "TFontCharset");
  EXPECT_EQ(info.FindProperty("Color")->Default, clWindowText);

  TFont font;
  // A set travels as a bit mask in the order of its elements: bits 0 and 2 stand for fsBold and
  // fsUnderline.
  info.FindProperty("Style")->SetValue(&font, std::int64_t{0b101});
  EXPECT_EQ(font.Style(), (TFontStyles{fsBold, fsUnderline}));
  // Setting the size as a property goes through the same conversion as SetSize, so 10 becomes a
  // height of -13.
  info.FindProperty("Size")->SetValue(&font, std::int64_t{10});
  EXPECT_EQ(font.Height(), -13);
  // 256 is one more than a byte can hold, so it is refused and not cut down to 0, which would mean
  // ANSI_CHARSET.
  EXPECT_THROW(info.FindProperty("Charset")->SetValue(&font, std::int64_t{256}), EPropertyError);
  EXPECT_NE(TBrush::StaticClassInfo().FindProperty("Style"), nullptr);
  EXPECT_NE(TPen::StaticClassInfo().FindProperty("Width"), nullptr);
}

}  // namespace
}  // namespace graphicstest
