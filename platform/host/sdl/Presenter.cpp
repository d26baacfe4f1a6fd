#include "host/sdl/Presenter.h"

#include <SDL.h>

#include <cstring>
#include <string_view>

#include "win32/gdi/GdiObjects.h"
#include "win32/user/Region.h"

namespace win32::sdl {

using user::IntersectRects;
using user::IsEmptyRect;
using user::OffsetRectBy;

namespace {

LONG Width(const RECT& r) {
  return r.right - r.left;
}
LONG Height(const RECT& r) {
  return r.bottom - r.top;
}

void Fail(std::string* error) {
  if (error) *error = SDL_GetError();
}

// Copies the pieces of `rect` into pixels of `format` whose (rect.left, rect.top) is at `dst`.
void Compose(std::span<const Layer> layers, const RECT& rect, SIZE size, void* dst, int pitch,
             Uint32 format) {
  const int bytes = SDL_BYTESPERPIXEL(format);
  for (const Piece& piece : PiecesOf(layers, rect, size)) {
    const gdi::Surface& source = *layers[piece.layer].surface;
    auto* to = static_cast<Uint8*>(dst) +
               static_cast<std::ptrdiff_t>(piece.to.top - rect.top) * pitch +
               static_cast<std::ptrdiff_t>(piece.to.left - rect.left) * bytes;
    SDL_ConvertPixels(Width(piece.to), Height(piece.to), SDL_PIXELFORMAT_XRGB8888,
                      source.Row(piece.from.top) + piece.from.left, source.width * 4, format, to,
                      pitch);
  }
}

// SDL's framebuffer of the window: what the X11 driver offers.
class WindowSurfacePresenter final : public Presenter {
 public:
  explicit WindowSurfacePresenter(SDL_Window* window) : window_(window) {}

  bool Present(std::span<const Layer> layers, std::span<const RECT> rects,
               std::string* error) override {
    // Asked for anew each time: SDL makes a new one when the window's size changed.
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) {
      Fail(error);
      return false;
    }
    size_ = {target->w, target->h};
    std::vector<SDL_Rect> shown;
    const bool locked = SDL_MUSTLOCK(target) && SDL_LockSurface(target) == 0;
    for (const RECT& rect : rects) {
      const RECT r = IntersectRects(rect, RECT{0, 0, size_.cx, size_.cy});
      if (IsEmptyRect(r)) continue;
      auto* dst = static_cast<Uint8*>(target->pixels) +
                  static_cast<std::ptrdiff_t>(r.top) * target->pitch +
                  static_cast<std::ptrdiff_t>(r.left) * target->format->BytesPerPixel;
      Compose(layers, r, size_, dst, target->pitch, target->format->format);
      shown.push_back({r.left, r.top, Width(r), Height(r)});
    }
    if (locked) SDL_UnlockSurface(target);
    if (!shown.empty() &&
        SDL_UpdateWindowSurfaceRects(window_, shown.data(), static_cast<int>(shown.size())) != 0) {
      Fail(error);
      return false;
    }
    return true;
  }

  SIZE PixelSize() const override { return size_; }

 private:
  SDL_Window* window_;
  SIZE size_{};
};

// A texture of the window's pixel size, updated where it changed and drawn whole each time: the
// renderer's back buffer is not kept between frames.
class TexturePresenter final : public Presenter {
 public:
  explicit TexturePresenter(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~TexturePresenter() override {
    if (texture_) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
  }

  bool Present(std::span<const Layer> layers, std::span<const RECT> rects,
               std::string* error) override {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) {
      Fail(error);
      return false;
    }
    const RECT whole{0, 0, w, h};
    std::span<const RECT> update = rects;
    if (!texture_ || w != size_.cx || h != size_.cy) {
      // A new size: a new texture, every pixel of it to be filled.
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
      if (!texture_) {
        Fail(error);
        return false;
      }
      size_ = {w, h};
      update = std::span<const RECT>(&whole, 1);
    }
    for (const RECT& rect : update) {
      const RECT r = IntersectRects(rect, whole);
      if (IsEmptyRect(r)) continue;
      const SDL_Rect area{r.left, r.top, Width(r), Height(r)};
      void* pixels = nullptr;
      int pitch = 0;
      if (SDL_LockTexture(texture_, &area, &pixels, &pitch) != 0) {
        Fail(error);
        return false;
      }
      // What no layer covers (a pixel left over when the window's size in pixels was rounded)
      // is black, not whatever the texture held.
      for (int y = 0; y < area.h; ++y)
        std::memset(static_cast<Uint8*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch, 0,
                    static_cast<std::size_t>(area.w) * 4);
      Compose(layers, r, size_, pixels, pitch, SDL_PIXELFORMAT_XRGB8888);
      SDL_UnlockTexture(texture_);
    }
    if (SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) != 0) {
      Fail(error);
      return false;
    }
    SDL_RenderPresent(renderer_);
    return true;
  }

  SIZE PixelSize() const override { return size_; }

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  SIZE size_{};
};

}  // namespace

Presentation PresentationFor(const char* driver) {
  return driver && std::string_view(driver) == "wayland" ? Presentation::StreamingTexture
                                                         : Presentation::WindowSurface;
}

std::vector<Piece> PiecesOf(std::span<const Layer> layers, const RECT& rect, SIZE size) {
  std::vector<Piece> pieces;
  const RECT target = IntersectRects(rect, RECT{0, 0, size.cx, size.cy});
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const Layer& layer = layers[i];
    if (!layer.surface) continue;
    const RECT part = IntersectRects(layer.part, layer.surface->Bounds());
    const POINT shift{layer.at.x - layer.part.left, layer.at.y - layer.part.top};
    const RECT to = IntersectRects(OffsetRectBy(part, shift.x, shift.y), target);
    if (IsEmptyRect(to)) continue;
    pieces.push_back({i, OffsetRectBy(to, -shift.x, -shift.y), to});
  }
  return pieces;
}

std::unique_ptr<Presenter> Presenter::Create(Presentation how, SDL_Window* window,
                                             std::string* error) {
  if (how == Presentation::WindowSurface) {
    if (!SDL_GetWindowSurface(window)) {
      Fail(error);
      return nullptr;
    }
    return std::make_unique<WindowSurfacePresenter>(window);
  }
  // No vertical sync: a frame waits for nothing, and a window the compositor does not show
  // must not hold the program up.
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) {
    Fail(error);
    return nullptr;
  }
  return std::make_unique<TexturePresenter>(renderer);
}

}  // namespace win32::sdl
