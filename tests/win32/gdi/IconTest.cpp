// Icons: alpha icons blend, mask-and-image icons AND then XOR, monochrome icons keep both images
// in the mask; sizes, the flicker-free brush and the icon handle rules.
#include <climits>

#include "GdiFixture.h"

using namespace gditest;

namespace {

// The fixture makes icons from plain pixel arrays and a list of transparent flags, so a test can
// state its expected colours by hand. MakeIcon packs the flags into a 1-bit mask with MaskBits,
// joins mask and colour in an ICONINFO and leaves the caller with the icon alone. ClassicIcon
// feeds MakeIcon the four mask-and-image combinations, and the tests then draw onto a canvas and
// read single pixels back. Drawing changes the canvas, so a test that needs a known background
// fills it again before the next draw.
class IconTest : public GdiTest {
 protected:
  // A colour icon from 32-bit pixels (top byte = straight alpha) and a mask (true = transparent).
  HICON MakeIcon(int w, int h, const std::vector<std::uint32_t>& pixels,
                 const std::vector<bool>& transparent) {
    HBITMAP color = CreateBitmap(w, h, 1, 32, pixels.data());
    // The temporary vector lives until the end of this full expression, so its pointer is still
    // valid while CreateBitmap runs.
    HBITMAP mask = CreateBitmap(w, h, 1, 1, MaskBits(w, h, transparent).data());
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(color);  // the icon keeps copies
    DeleteObject(mask);
    return icon;
  }

  // 1-bit rows padded to 16 bits, as CreateBitmap takes them.
  static std::vector<BYTE> MaskBits(int w, int h, const std::vector<bool>& set) {
    // Rounds up to whole 16-bit words, in bytes: w = 2 gives 17 / 16 * 2 = 2, w = 17 gives 32 / 16
    // * 2 = 4.
    const int stride = (w + 15) / 16 * 2;
    std::vector<BYTE> bits(static_cast<std::size_t>(stride * h), 0);
    // The leftmost pixel is the top bit of its byte. ClassicIcon's flags {false, true, true,
    // false} become 0x40 in row 0 and 0x80 in row 1, each followed by a zero padding byte.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (set[static_cast<std::size_t>(y * w + x)])
          bits[static_cast<std::size_t>(y * stride + x / 8)] |= static_cast<BYTE>(0x80 >> (x % 8));
    return bits;
  }

  // Red, transparent, inverting, blue: the four cases of AND mask then XOR image.
  HICON ClassicIcon() {
    // Pixels and flags run row by row. White under a set mask bit inverts because the AND keeps
    // the background and the XOR with white flips it; black there leaves it alone.
    return MakeIcon(2, 2, {kRed, kBlack, kWhite, kBlue}, {false, true, true, false});
  }
};

TEST_F(IconTest, AlphaIconBlendsOverBackground) {
  canvas.Fill(kGreen);
  HICON icon = MakeIcon(2, 1, {0xFF0000FF, 0x80FF0000}, {true, true});  // the mask is ignored
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(DrawIconEx(dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(canvas.At(0, 0), kBlue);
  // Alpha 0x80 is 128 of 255: red becomes 128 (0x80) and the green below keeps 255 * 127 / 255 =
  // 127 (0x7F).
  EXPECT_EQ(canvas.At(1, 0), 0x807F00u);  // half red over green
  EXPECT_EQ(canvas.At(2, 0), kGreen);

  // Partly off the surface: the pixels that land are the ones under them.
  canvas.Fill(kGreen);
  // Icon column 0 falls at x = -1 and column 1 at x = 0, so the half red pixel must show at (0,
  // 1). Blue there would mean that clipping moved the target without moving the source.
  EXPECT_TRUE(DrawIconEx(dc(), -1, 1, icon, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(canvas.At(0, 1), 0x807F00u);
  EXPECT_EQ(canvas.At(1, 1), kGreen);
  EXPECT_EQ(canvas.At(0, 0), kGreen);
}

TEST_F(IconTest, MaskThenImageForIconsWithoutAlpha) {
  canvas.Fill(0x123456);
  HICON icon = ClassicIcon();
  struct Case {
    // DI_MASK and DI_IMAGE alone replace the background instead of combining with it: the mask's
    // set bits come out white, not 0x123456.
    UINT flags;
    std::vector<std::uint32_t> expected;  // (0,0) (1,0) (0,1) (1,1)
  } cases[] = {
      {DI_NORMAL, {kRed, 0x123456, 0xEDCBA9, kBlue}},
      {DI_MASK, {kBlack, kWhite, kWhite, kBlack}},
      {DI_IMAGE, {kRed, kBlack, kWhite, kBlue}},
  };
  for (const Case& c : cases) {
    // The background differs from its inverse in every byte (0x12 and 0xED, 0x34 and 0xCB, 0x56
    // and 0xA9), so kept and inverted pixels cannot be confused.
    canvas.Fill(0x123456);
    EXPECT_TRUE(DrawIconEx(dc(), 0, 0, icon, 0, 0, 0, nullptr, c.flags));
    EXPECT_EQ((std::vector<std::uint32_t>{canvas.At(0, 0), canvas.At(1, 0), canvas.At(0, 1),
                                          canvas.At(1, 1)}),
              c.expected)
        << "flags " << c.flags;
    EXPECT_EQ(canvas.At(2, 0), 0x123456u);
  }
}

TEST_F(IconTest, MonochromeIconKeepsBothImagesInTheMask) {
  // AND image on top (rows 0-1), XOR image below (rows 2-3).
  const std::vector<bool> bits = {false, true,  true, true,    // AND
                                  true,  false, true, false};  // XOR
  // Without a colour bitmap the mask is twice the icon's height, so four rows make a 2 by 2 icon.
  HBITMAP mask = CreateBitmap(2, 4, 1, 1, MaskBits(2, 4, bits).data());
  ICONINFO info{TRUE, 0, 0, mask, nullptr};
  HICON icon = CreateIconIndirect(&info);
  ASSERT_NE(icon, nullptr);
  canvas.Fill(0x123456);
  EXPECT_TRUE(DrawIconEx(dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
  // Pixel (0, 0) has AND 0 and XOR 1, which gives white whatever was below. Pixel (0, 1) has 1 and
  // 1, which inverts.
  EXPECT_EQ(canvas.At(0, 0), kWhite);     // cleared, then set
  EXPECT_EQ(canvas.At(1, 0), 0x123456u);  // kept
  EXPECT_EQ(canvas.At(0, 1), 0xEDCBA9u);  // inverted
  EXPECT_EQ(canvas.At(1, 1), 0x123456u);
  EXPECT_EQ(canvas.At(0, 2), 0x123456u);  // the icon is two rows high

  ICONINFO back{};
  ASSERT_TRUE(GetIconInfo(icon, &back));
  EXPECT_EQ(back.hbmColor, nullptr);
  BITMAP bm{};
  ASSERT_NE(GetObject(back.hbmMask, sizeof(bm), &bm), 0);
  EXPECT_EQ(bm.bmHeight, 4);
  // The icon was created with hot spot (0, 0), but icons report their centre: 2 / 2 = 1 on both
  // axes.
  EXPECT_EQ(back.xHotspot, 1u);
  EXPECT_EQ(back.yHotspot, 1u);

  // One row cannot be split into an AND half and an XOR half.
  HBITMAP oneRow = CreateBitmap(2, 1, 1, 1, nullptr);
  ICONINFO tooShort{TRUE, 0, 0, oneRow, nullptr};
  EXPECT_EQ(CreateIconIndirect(&tooShort), nullptr);
}

TEST_F(IconTest, SizeZeroMeansOwnSizeOrDefaultSize) {
  // Large enough for a 32 pixel icon drawn at (1, 1) with a white margin left beyond it.
  Canvas big = MakeCanvas(40, 40, kWhite);
  HICON icon = MakeIcon(2, 2, std::vector<std::uint32_t>(4, kBlack), std::vector<bool>(4, false));
  EXPECT_TRUE(DrawIconEx(big.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(big.At(1, 1), kBlack);
  EXPECT_EQ(big.At(2, 2), kWhite);
  // No refill is needed, since the 32 by 32 square covers the 2 by 2 one drawn before it.
  EXPECT_TRUE(DrawIconEx(big.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE));
  EXPECT_EQ(big.At(31, 31), kBlack);
  EXPECT_EQ(big.At(32, 31), kWhite);
  big.Fill(kWhite);
  EXPECT_TRUE(DrawIcon(big.dc, 1, 1, icon));  // the system icon size
  // Starting at 1, 32 pixels end at 32, so 33 is the first white one.
  EXPECT_EQ(big.At(32, 32), kBlack);
  EXPECT_EQ(big.At(33, 33), kWhite);
  big.Fill(kWhite);
  // The width is 5 as given, while the zero height falls back to the icon's own 2 rows.
  EXPECT_TRUE(DrawIconEx(big.dc, 0, 0, icon, 5, 0, 0, nullptr, DI_NORMAL));  // only cy defaults
  EXPECT_EQ(big.At(4, 1), kBlack);
  EXPECT_EQ(big.At(4, 2), kWhite);
}

TEST_F(IconTest, ScalingMaskIconsSamplesNearest) {
  HICON icon = ClassicIcon();
  canvas.Fill(0x123456);
  EXPECT_TRUE(DrawIconEx(dc(), 0, 0, icon, 4, 4, 0, nullptr, DI_NORMAL));
  // Each icon pixel becomes a 2 by 2 block. Blended samples would be wrong here, because mask bits
  // and XOR colours select an operation and have no meaningful average.
  EXPECT_EQ(canvas.At(1, 1), kRed);
  EXPECT_EQ(canvas.At(3, 0), 0x123456u);
  EXPECT_EQ(canvas.At(0, 3), 0xEDCBA9u);
  EXPECT_EQ(canvas.At(2, 2), kBlue);
  EXPECT_EQ(canvas.At(4, 4), 0x123456u);
}

TEST_F(IconTest, ScalingAlphaIconsInterpolatesPremultiplied) {
  HICON icon = MakeIcon(2, 1, {0xFF0000FF, 0x00FF0000}, {false, true});  // clear red must not tint
  EXPECT_TRUE(DrawIconEx(dc(), 0, 0, icon, 4, 1, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(canvas.At(0, 0), kBlue);
  // The sample is three quarters blue and one quarter clear: alpha and premultiplied blue are
  // about 191, and white adds 64 (0x40) to each channel. The next pixel has the weights swapped,
  // so white adds 191 (0xBF).
  EXPECT_EQ(canvas.At(1, 0), 0x4040FFu);
  EXPECT_EQ(canvas.At(2, 0), 0xBFBFFFu);
  EXPECT_EQ(canvas.At(3, 0), kWhite);
}

TEST_F(IconTest, FlickerFreeBrushFillsBehindTheIcon) {
  HICON icon = ClassicIcon();
  EXPECT_TRUE(DrawIconEx(dc(), 1, 1, icon, 0, 0, 0,
                         static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), DI_NORMAL));
  EXPECT_EQ(canvas.At(1, 1), kRed);
  EXPECT_EQ(canvas.At(2, 1), kBlack);  // transparent: the brush, not the canvas
  EXPECT_EQ(canvas.At(1, 2), kWhite);  // inverted brush
  // The brush fills only the icon's own rectangle, here (1, 1) to (2, 2).
  EXPECT_EQ(canvas.At(0, 0), kWhite);
  EXPECT_EQ(canvas.At(3, 1), kWhite);
  HBRUSH stale = CreateSolidBrush(0);
  // The handle is now non-null but dead, and the draw has to fail instead of going on as if no
  // brush were given.
  DeleteObject(stale);
  EXPECT_FALSE(DrawIconEx(dc(), 1, 1, icon, 0, 0, 0, stale, DI_NORMAL));
}

TEST_F(IconTest, BadArgumentsFail) {
  HICON icon = ClassicIcon();
  // Unlike zero, which selects a default, a negative size is an error.
  EXPECT_FALSE(DrawIconEx(dc(), 0, 0, icon, -1, 2, 0, nullptr, DI_NORMAL));
  EXPECT_FALSE(DrawIconEx(dc(), 0, 0, icon, 2, -1, 0, nullptr, DI_NORMAL));
  EXPECT_FALSE(
      DrawIconEx(dc(), 0, 0, icon, 2, 2, 0, nullptr, DI_COMPAT));  // neither image nor mask
  EXPECT_FALSE(DrawIconEx(dc(), 0, 0, nullptr, 2, 2, 0, nullptr, DI_NORMAL));
  EXPECT_FALSE(DrawIconEx(nullptr, 0, 0, icon, 2, 2, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(CreateIconIndirect(nullptr), nullptr);
  // A colour bitmap alone is not enough; the mask is required even when the colours could carry
  // alpha.
  ICONINFO noMask{TRUE, 0, 0, nullptr, CreateBitmap(2, 2, 1, 32, nullptr)};
  EXPECT_EQ(CreateIconIndirect(&noMask), nullptr);
  EXPECT_EQ(canvas.Pixels(), std::vector<std::uint32_t>(kW * kH, kWhite));
}

TEST_F(IconTest, ExtremePlacementsStayInBounds) {
  HICON icon =
      MakeIcon(2, 2, {0xFF000000, 0x80000000, 0xFF000000, 0x80000000}, std::vector<bool>(4, false));
  HICON classic = ClassicIcon();
  // Ends of the int range, where position plus size no longer fits an int.
  const int values[] = {INT_MIN, -1, 0, 3, INT_MAX};
  for (int a : values) {
    for (int b : values) {
      // Negative values become 0, since negative sizes fail. Width comes from b and height from a,
      // so a = INT_MAX with b = 3 puts the right edge at INT_MAX + 3.
      EXPECT_TRUE(
          DrawIconEx(dc(), a, b, icon, b > 0 ? b : 0, a > 0 ? a : 0, 0, nullptr, DI_NORMAL));
      // Almost all of the stretched icon lies off the canvas here, and the brush has to be clipped
      // along with it.
      EXPECT_TRUE(DrawIconEx(dc(), -1, -1, classic, a > 0 ? a : 0, b > 0 ? b : 0, 0,
                             static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)), DI_NORMAL));
    }
  }
}

TEST_F(IconTest, HandleRules) {
  HICON icon = ClassicIcon();
  HICON copy = CopyIcon(icon);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, icon);
  EXPECT_FALSE(DeleteObject(icon));  // icons are destroyed with DestroyIcon
  EXPECT_EQ(SelectObject(dc(), icon), nullptr);
  EXPECT_EQ(GetObjectType(icon), 0u);
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DestroyIcon(icon));
  EXPECT_FALSE(DrawIconEx(dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(CopyIcon(icon), nullptr);
  ICONINFO info{};
  EXPECT_FALSE(GetIconInfo(icon, &info));
  // A live handle of another kind must be refused too, not only a dead one.
  EXPECT_FALSE(DestroyIcon(static_cast<HICON>(static_cast<void*>(canvas.bitmap))));

  // The copy outlives the original and draws the same.
  canvas.Fill(0x123456);
  EXPECT_TRUE(DrawIconEx(dc(), 0, 0, copy, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(canvas.At(0, 0), kRed);
  EXPECT_EQ(canvas.At(1, 0), 0x123456u);
}

TEST_F(IconTest, GetIconInfoHandsOutNewBitmaps) {
  HICON icon = MakeIcon(2, 1, {0x80FF0000, 0x00000000}, {false, true});
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  EXPECT_TRUE(info.fIcon);
  ASSERT_NE(info.hbmColor, nullptr);
  ASSERT_NE(info.hbmMask, nullptr);
  auto& t = win32::gdi::Objects();
  // Reads the stored surface through the object table. The colour comes back with straight alpha;
  // premultiplied it would be 0x80800000.
  EXPECT_EQ(t.Get<win32::gdi::BitmapObject>(info.hbmColor)->surface->pixels,
            (std::vector<std::uint32_t>{0x80FF0000, 0x00000000}));
  EXPECT_EQ(t.Get<win32::gdi::BitmapObject>(info.hbmMask)->surface->pixels,
            (std::vector<std::uint32_t>{kBlack, kWhite}));
  // The caller owns both bitmaps, and deleting them must leave the icon drawable.
  EXPECT_TRUE(DeleteObject(info.hbmColor));
  EXPECT_TRUE(DeleteObject(info.hbmMask));
  EXPECT_TRUE(DrawIconEx(dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));  // unaffected

  // Cursors keep their hot spot.
  HBITMAP mask = CreateBitmap(4, 4, 1, 1, nullptr), color = CreateBitmap(4, 4, 1, 32, nullptr);
  // With fIcon FALSE the given hot spot (3, 1) is kept; the centre of this 4 by 4 image would be
  // (2, 2).
  ICONINFO cursorInfo{FALSE, 3, 1, mask, color};
  HICON cursor = CreateIconIndirect(&cursorInfo);
  ASSERT_TRUE(GetIconInfo(cursor, &info));
  EXPECT_FALSE(info.fIcon);
  EXPECT_EQ(info.xHotspot, 3u);
  EXPECT_EQ(info.yHotspot, 1u);
}

}  // namespace
