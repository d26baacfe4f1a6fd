#include <gtest/gtest.h>

#include <vector>

#include "host/sdl/PixelRatio.h"
#include "host/sdl/Presenter.h"
#include "host/sdl/SdlHost.h"
#include "win32/gdi/GdiObjects.h"

namespace win32::sdl {
namespace {

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A window of 100 x 80 pixels showing the client area (offset 4, 30) of its 108 x 114 surface,
// with a popup of 40 x 30 drawn at (70, 60): partly past the window's right and bottom edges.
TEST(PresenterTest, PiecesClipEachLayerAndKeepTheOrder) {
  const gdi::Surface owner(108, 114), popup(40, 30);
  const std::vector<Layer> layers{{&owner, {4, 30, 104, 110}, {0, 0}},
                                  {&popup, {0, 0, 40, 30}, {70, 60}}};
  const SIZE window{100, 80};
  struct Case {
    const char* name;
    RECT rect;
    std::vector<Piece> pieces;
  };
  // clang-format off
  const Case cases[] = {
      {"away from the popup: the owner's client area only", {0, 0, 10, 10},
       {{0, {4, 30, 14, 40}, {0, 0, 10, 10}}}},
      {"over the popup: the owner first, the popup on top, cut at the window's edge",
       {60, 50, 100, 80},
       {{0, {64, 80, 104, 110}, {60, 50, 100, 80}}, {1, {0, 0, 30, 20}, {70, 60, 100, 80}}}},
      {"a rectangle past the window is cut to it", {90, 70, 200, 200},
       {{0, {94, 100, 104, 110}, {90, 70, 100, 80}}, {1, {20, 10, 30, 20}, {90, 70, 100, 80}}}},
      {"nothing outside the window", {100, 0, 120, 10}, {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    const std::vector<Piece> got = PiecesOf(layers, c.rect, window);
    ASSERT_EQ(got.size(), c.pieces.size()) << c.name;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].layer, c.pieces[i].layer) << c.name;
      EXPECT_TRUE(Same(got[i].from, c.pieces[i].from)) << c.name << ", piece " << i;
      EXPECT_TRUE(Same(got[i].to, c.pieces[i].to)) << c.name << ", piece " << i;
    }
  }
}

// A part larger than its surface (a window just grown, not yet repainted) copies only what the
// surface has; a layer without a surface copies nothing.
TEST(PresenterTest, PiecesStayInsideTheSurface) {
  const gdi::Surface small(20, 10);
  const std::vector<Layer> layers{{&small, {0, 0, 50, 50}, {5, 5}}, {nullptr, {0, 0, 50, 50}, {}}};
  const std::vector<Piece> got = PiecesOf(layers, {0, 0, 50, 50}, {50, 50});
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(Same(got[0].from, {0, 0, 20, 10}));
  EXPECT_TRUE(Same(got[0].to, {5, 5, 25, 15}));
}

TEST(PresenterTest, DriverAndPresentationFollowTheEnvironment) {
  struct Case {
    const char* sdlVideoDriver;
    const char* display;
    const char* wayland;
    const char* driver;  // null: SDL's own choice
    Presentation presentation;
  };
  // clang-format off
  const Case cases[] = {
      {nullptr, ":0", "wayland-0", "x11", Presentation::WindowSurface},
      {nullptr, "", "wayland-0", "wayland", Presentation::StreamingTexture},
      {"wayland", ":0", nullptr, "wayland", Presentation::StreamingTexture},
      {"offscreen", nullptr, nullptr, "offscreen", Presentation::WindowSurface},
      {"", nullptr, nullptr, nullptr, Presentation::WindowSurface},
  };
  // clang-format on
  for (const Case& c : cases) {
    const char* driver = VideoDriverToTry(c.sdlVideoDriver, c.display, c.wayland);
    EXPECT_STREQ(driver, c.driver);
    EXPECT_EQ(PresentationFor(driver), c.presentation) << (driver ? driver : "(SDL's choice)");
  }
}

TEST(PresenterTest, PixelsAndUnitsConvertAtTheRatio) {
  EXPECT_EQ(ToUnits(441, 1), 441);
  EXPECT_EQ(ToUnits(882, 2), 441);
  EXPECT_EQ(ToUnits(881, 2), 441);  // rounded to the nearest unit
  EXPECT_EQ(ToUnits(-30, 2), -15);
  EXPECT_EQ(ToUnits(300, 1.5), 200);
  EXPECT_EQ(ToPixels(441, 2), 882);
  EXPECT_EQ(ToPixels(201, 1.5), 302);
  EXPECT_EQ(ToPixels(-15, 2), -30);
}

}  // namespace
}  // namespace win32::sdl
