// Shared by the GDI tests: a fresh object table per test, memory DCs with their own bitmaps, and
// pixel access that reads the surface directly.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "win32/Win32.h"
#include "win32/gdi/GdiContext.h"
#include "win32/gdi/GdiObjects.h"

namespace gditest {

constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000, kGreen = 0x00FF00,
                        kBlue = 0x0000FF;

enum class BitmapKind { Compatible, DibSection, Monochrome };

// A memory DC with its own bitmap selected.
struct Canvas {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  win32::gdi::Surface* surface = nullptr;

  std::uint32_t& At(int x, int y) { return surface->Row(y)[x]; }
  void Fill(std::uint32_t pixel) { surface->pixels.assign(surface->pixels.size(), pixel); }
  std::vector<std::uint32_t> Pixels() const { return surface->pixels; }
};

inline Canvas MakeCanvas(int w, int h, std::uint32_t fill = kWhite,
                         BitmapKind kind = BitmapKind::Compatible) {
  Canvas c;
  c.dc = CreateCompatibleDC(nullptr);
  switch (kind) {
    case BitmapKind::Compatible:
      c.bitmap = CreateCompatibleBitmap(nullptr, w, h);
      break;
    case BitmapKind::Monochrome:
      c.bitmap = CreateBitmap(w, h, 1, 1, nullptr);
      break;
    case BitmapKind::DibSection: {
      BITMAPINFO info{};
      info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
      void* bits = nullptr;
      c.bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
      break;
    }
  }
  EXPECT_NE(c.bitmap, nullptr);
  EXPECT_NE(SelectObject(c.dc, c.bitmap), nullptr);
  c.surface = win32::gdi::Objects().Get<win32::gdi::BitmapObject>(c.bitmap)->surface.get();
  c.Fill(fill);
  return c;
}

// The surface as text, one string per row, one character per pixel; pixels missing from the
// legend print as '?'.
inline std::vector<std::string> Render(const win32::gdi::Surface& s,
                                       const std::map<std::uint32_t, char>& legend) {
  std::vector<std::string> rows;
  for (int y = 0; y < s.height; ++y) {
    std::string row;
    for (int x = 0; x < s.width; ++x) {
      auto it = legend.find(s.Row(y)[x]);
      row += it == legend.end() ? '?' : it->second;
    }
    rows.push_back(row);
  }
  return rows;
}

// Every test starts with an empty object table and a W x H white canvas.
class GdiTest : public ::testing::Test {
 protected:
  static constexpr int kW = 12, kH = 8;

  void SetUp() override { canvas = MakeCanvas(kW, kH); }

  std::vector<std::string> Picture(const std::map<std::uint32_t, char>& legend = {
                                       {kWhite, '.'}, {kBlack, '#'}}) const {
    return Render(*canvas.surface, legend);
  }

  HDC dc() const { return canvas.dc; }

  win32::gdi::GdiContext context;  // before the canvas, whose handles live in it
  Canvas canvas;
};

}  // namespace gditest
