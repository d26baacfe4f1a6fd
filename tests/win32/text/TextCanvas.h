// A memory DC on a white bitmap for text tests, with helpers that read its pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "win32/Win32.h"
#include "win32/gdi/GdiContext.h"
#include "win32/gdi/GdiObjects.h"

namespace win32::text::testing {

constexpr std::uint32_t kWhite = 0xFFFFFF;

struct FontSpec {
  LONG height = -11;
  LONG weight = FW_NORMAL;
  const char* face = "MS Shell Dlg";
  BYTE charset = DEFAULT_CHARSET;
  BYTE italic = 0;
  BYTE underline = 0;
  BYTE strikeOut = 0;
};

inline LOGFONTA ToLogFont(const FontSpec& spec) {
  LOGFONTA lf{};
  lf.lfHeight = spec.height;
  lf.lfWeight = spec.weight;
  lf.lfCharSet = spec.charset;
  lf.lfItalic = spec.italic;
  lf.lfUnderline = spec.underline;
  lf.lfStrikeOut = spec.strikeOut;
  std::strncpy(lf.lfFaceName, spec.face, LF_FACESIZE - 1);
  return lf;
}

inline HFONT MakeFont(const FontSpec& spec) {
  return CreateFontA(spec.height, 0, 0, 0, spec.weight, spec.italic, spec.underline, spec.strikeOut,
                     spec.charset, 0, 0, 0, 0, spec.face);
}

// Every text test starts from a fresh GDI object table.
class TextTest : public ::testing::Test {
 protected:
  gdi::GdiContext context_;
};

class TextCanvas {
 public:
  explicit TextCanvas(int width = 200, int height = 60)
      : surface_(std::make_shared<gdi::Surface>(width, height, kWhite)) {
    dc = CreateCompatibleDC(nullptr);
    bitmap_ = gdi::Objects().Add(gdi::BitmapObject{surface_});
    SelectObject(dc, bitmap_);
  }
  ~TextCanvas() {
    DeleteDC(dc);
    DeleteObject(bitmap_);
    if (font_) DeleteObject(font_);
  }
  TextCanvas(const TextCanvas&) = delete;
  TextCanvas& operator=(const TextCanvas&) = delete;

  // Selects a font made from `spec` in place of the last one this canvas made.
  void Use(const FontSpec& spec) {
    HFONT font = MakeFont(spec);
    SelectObject(dc, font);
    if (font_) DeleteObject(font_);
    font_ = font;
  }

  void Clear() { std::fill(surface_->pixels.begin(), surface_->pixels.end(), kWhite); }
  std::uint32_t Pixel(int x, int y) const { return surface_->Row(y)[x]; }
  int Width() const { return surface_->width; }
  int Height() const { return surface_->height; }
  const gdi::Surface& Surface() const { return *surface_; }

  // Pixels that differ from `background` inside `area` (the whole surface by default).
  int InkCount(RECT area = {0, 0, 1 << 20, 1 << 20}, std::uint32_t background = kWhite) const {
    int n = 0;
    ForEach(area, [&](int, int, std::uint32_t p) { n += p != background; });
    return n;
  }
  int CountOf(std::uint32_t pixel, RECT area = {0, 0, 1 << 20, 1 << 20}) const {
    int n = 0;
    ForEach(area, [&](int, int, std::uint32_t p) { n += p == pixel; });
    return n;
  }
  // Bounding box of the pixels that differ from `background`; empty if none.
  RECT InkBox(std::uint32_t background = kWhite) const {
    RECT box{1 << 20, 1 << 20, -1, -1};
    ForEach({0, 0, 1 << 20, 1 << 20}, [&](int x, int y, std::uint32_t p) {
      if (p == background) return;
      box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
             std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
    });
    if (box.right < 0) return {0, 0, 0, 0};
    return box;
  }
  // The first column of row y that differs from white; -1 if none.
  int LeftmostInk(int y) const {
    for (int x = 0; x < surface_->width; ++x)
      if (surface_->Row(y)[x] != kWhite) return x;
    return -1;
  }
  bool SameAs(const TextCanvas& other) const { return surface_->pixels == other.surface_->pixels; }

  HDC dc = nullptr;

 private:
  template <class F>
  void ForEach(RECT area, F&& fn) const {
    const LONG right = std::min<LONG>(area.right, surface_->width);
    const LONG bottom = std::min<LONG>(area.bottom, surface_->height);
    for (LONG y = std::max<LONG>(area.top, 0); y < bottom; ++y)
      for (LONG x = std::max<LONG>(area.left, 0); x < right; ++x) fn(x, y, surface_->Row(y)[x]);
  }

  std::shared_ptr<gdi::Surface> surface_;
  HGDIOBJ bitmap_ = nullptr;
  HFONT font_ = nullptr;
};

}  // namespace win32::text::testing
