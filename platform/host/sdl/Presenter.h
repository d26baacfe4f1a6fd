// How the pixels of top-level windows reach an SDL window. Two ways, one per kind of display:
//   - the window surface: SDL's own framebuffer of the window, offered by the X11 driver;
//   - a streaming texture drawn through SDL's renderer, where the driver offers no framebuffer
//     of its own (Wayland). The texture is the window's size in pixels, so that what the window
//     layer drew at a high density is shown one to one, not scaled by the compositor.
// An SDL window may show several layers: its own window and, on Wayland, the drop-down lists
// and menus it owns, drawn into it (host/sdl/SdlHost.cpp says why).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "win32/WinDef.h"

struct SDL_Window;

namespace win32::gdi {
struct Surface;
}

namespace win32::sdl {

enum class Presentation : std::uint8_t { WindowSurface, StreamingTexture };

// The presentation SDL's video driver `driver` (SDL_GetCurrentVideoDriver) is drawn with.
Presentation PresentationFor(const char* driver);

// What one window-layer surface puts into an SDL window.
struct Layer {
  const gdi::Surface* surface = nullptr;
  RECT part{};  // the shown part, surface coordinates
  POINT at{};   // where the part's top-left corner lands, SDL window pixels
};

// One copy: `from` (surface coordinates of layers[layer]) to `to` (SDL window pixels).
struct Piece {
  std::size_t layer = 0;
  RECT from{};
  RECT to{};
};

// The copies that fill `rect` (SDL window pixels) of a window `size` large from `layers`, bottom
// layer first, each clipped to its part, its surface, the window and `rect`. Where a later layer
// covers an earlier one both are copied, in order, so the later one ends on top.
std::vector<Piece> PiecesOf(std::span<const Layer> layers, const RECT& rect, SIZE size);

class Presenter {
 public:
  // Null, with SDL's reason in `error`, when SDL cannot draw into `window` that way.
  static std::unique_ptr<Presenter> Create(Presentation how, SDL_Window* window,
                                           std::string* error);
  virtual ~Presenter() = default;
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // Copies `rects` (SDL window pixels) from `layers` and shows them. False, with SDL's reason in
  // `error`, when the window cannot be drawn into.
  virtual bool Present(std::span<const Layer> layers, std::span<const RECT> rects,
                       std::string* error) = 0;
  // The SDL window's size in pixels, as the presenter draws it.
  virtual SIZE PixelSize() const = 0;

 protected:
  Presenter() = default;
};

}  // namespace win32::sdl
