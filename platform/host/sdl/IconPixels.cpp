/*
 * Merges an icon's mask and image surfaces into one ARGB picture, taking transparency from the
 * image's alpha or else from the mask.
 */
#include "host/sdl/IconPixels.h"

#include "win32/gdi/GdiObjects.h"

namespace win32::sdl {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000, kColorBits = 0x00FFFFFF;

}  // namespace

IconPixels IconToArgb(HICON icon) {
  const gdi::IconObject* object = gdi::Objects().Get<gdi::IconObject>(icon);
  if (!object || !object->mask) return {};
  const gdi::Surface& mask = *object->mask;
  // A monochrome icon keeps its AND image above its XOR image in the mask.
  const bool monochrome = !object->color;
  const gdi::Surface& image = monochrome ? mask : *object->color;
  const int width = image.width;
  // A 32 x 64 mask without a colour surface gives a 32 x 32 icon whose image rows start at row 32.
  const int height = monochrome ? mask.height / 2 : image.height;
  const int imageTop = monochrome ? height : 0;
  // The loop reads mask and image at the same x and y, so the mask must cover the image.
  if (width <= 0 || height <= 0 || mask.width < width || mask.height < height) return {};

  IconPixels out{width, height,
                 std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* andRow = mask.Row(y);
    const std::uint32_t* imageRow = image.Row(imageTop + y);
    std::uint32_t* outRow = out.argb.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      // With alpha the mask is ignored.
      if (object->hasAlpha)
        outRow[x] = imageRow[x];
      else
        outRow[x] = (andRow[x] & kColorBits) == 0 ? (imageRow[x] | kOpaque) : 0;
    }
  }
  return out;
}

}  // namespace win32::sdl
