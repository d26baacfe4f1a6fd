#include <gtest/gtest.h>

#include <vector>

#include "host/sdl/IconPixels.h"
#include "win32/WinGdi.h"
#include "win32/gdi/GdiContext.h"
#include "win32/gdi/GdiObjects.h"

namespace win32::sdl {
namespace {

constexpr std::uint32_t kWhite = 0x00FFFFFF, kBlack = 0;

class IconPixelsTest : public ::testing::Test {
 protected:
  gdi::GdiContext context_;  // a fresh object table

  // Both images 2 × 1; the caller's bitmaps are copied by CreateIconIndirect.
  HICON MakeIcon(const std::vector<std::uint32_t>& mask, const std::vector<std::uint32_t>* color,
                 int height = 1) {
    HBITMAP maskBitmap = CreateBitmap(2, height, 1, 32, mask.data());
    HBITMAP colorBitmap = color ? CreateBitmap(2, height, 1, 32, color->data()) : nullptr;
    ICONINFO info{TRUE, 0, 0, maskBitmap, colorBitmap};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(maskBitmap);
    if (colorBitmap) DeleteObject(colorBitmap);
    return icon;
  }
};

TEST_F(IconPixelsTest, AlphaIconKeepsItsAlpha) {
  const std::vector<std::uint32_t> color{0x80FF0000, 0xFF00FF00};
  HICON icon = MakeIcon({kBlack, kBlack}, &color);
  ASSERT_NE(icon, nullptr);
  const IconPixels p = IconToArgb(icon);
  EXPECT_EQ(p.width, 2);
  EXPECT_EQ(p.height, 1);
  EXPECT_EQ(p.argb, color);
}

TEST_F(IconPixelsTest, MaskDecidesWhereAnIconWithoutAlphaIsOpaque) {
  const std::vector<std::uint32_t> color{0x000000FF, 0x00123456};
  HICON icon = MakeIcon({kBlack, kWhite}, &color);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(IconToArgb(icon).argb, (std::vector<std::uint32_t>{0xFF0000FF, 0}));
}

// The AND image (top row) above the XOR image (bottom row): opaque black and opaque white where
// the AND bit is clear; clear where it is set (screen kept, or inverted).
TEST_F(IconPixelsTest, MonochromeIconUsesItsTwoHalves) {
  HICON icon = MakeIcon({kBlack, kWhite, kWhite, kBlack}, nullptr, 2);
  ASSERT_NE(icon, nullptr);
  const IconPixels p = IconToArgb(icon);
  EXPECT_EQ(p.height, 1);
  EXPECT_EQ(p.argb, (std::vector<std::uint32_t>{0xFFFFFFFF, 0}));
}

TEST_F(IconPixelsTest, BadHandlesGiveNothing) {
  HICON icon = MakeIcon({kBlack, kBlack, kWhite, kWhite}, nullptr, 2);
  ASSERT_TRUE(DestroyIcon(icon));
  EXPECT_TRUE(IconToArgb(icon).Empty());
  EXPECT_TRUE(IconToArgb(nullptr).Empty());
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  EXPECT_TRUE(IconToArgb(reinterpret_cast<HICON>(brush)).Empty());
}

}  // namespace
}  // namespace win32::sdl
