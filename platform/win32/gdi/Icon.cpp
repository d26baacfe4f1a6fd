// Icons and cursors: creation from bitmaps, and DrawIconEx.
#include <algorithm>
#include <memory>
#include <new>

#include "win32/gdi/Blit.h"
#include "win32/gdi/PixelRows.h"
#include "win32/gdi/Raster.h"
#include "win32/gdi/Resample.h"
#include "win32/gdi/Transfer.h"

using namespace win32::gdi;

namespace {

constexpr int kDefaultIconSize = 32;  // SM_CXICON / SM_CYICON

// Masks hold exactly white (transparent) or black (opaque), whatever the bitmap held.
std::shared_ptr<Surface> QuantizedMask(const Surface& from, int width, int height) {
  auto mask = std::make_shared<Surface>(width, height, 0u);
  const int w = std::min(width, from.width), h = std::min(height, from.height);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) mask->Row(y)[x] = IsLightPixel(from.Row(y)[x]) ? kColorMask : 0u;
  }
  return mask;
}

bool AnyAlpha(const Surface& s) {
  return std::any_of(s.pixels.begin(), s.pixels.end(),
                     [](std::uint32_t p) { return (p >> 24) != 0; });
}

// The two images of an icon. A monochrome icon has no colour bitmap: its mask holds the AND
// image on top of the XOR image.
struct IconImages {
  const Surface* andMask;
  const Surface* image;
  int imageTop;
  int width, height;
};

IconImages ImagesOf(const IconObject& icon) {
  if (icon.color)
    return {icon.mask.get(), icon.color.get(), 0, icon.color->width, icon.color->height};
  const int h = icon.mask->height / 2;
  return {icon.mask.get(), icon.mask.get(), h, icon.mask->width, h};
}

// Straight alpha becomes premultiplied so that averaging while scaling does not bleed colour out
// of transparent pixels.
Surface Premultiplied(const Surface& s) {
  Surface out(s.width, s.height);
  for (std::size_t i = 0; i < s.pixels.size(); ++i) {
    const std::uint32_t p = s.pixels[i], a = p >> 24;
    out.pixels[i] = (ScaleBytes(p, a) & kColorMask) | (a << 24);
  }
  return out;
}

void BlendAlphaIcon(const IconImages& img, const Surface& premultiplied, const Placement& place,
                    std::uint32_t mask) {
  Surface& target = *place.target;
  const PixelRowKernels& rows = PixelRows();
  auto blend = [&](int y, int x, const std::uint32_t* row, int n) {
    rows.blendPremultiplied(target.Row(y) + x, row, static_cast<std::size_t>(n), mask);
  };
  if (place.x.length == img.width && place.y.length == img.height && !place.x.reversed &&
      !place.y.reversed) {
    // At its own size every destination pixel takes the source pixel under it, which is what
    // the scaling below reduces to; the rows go straight to the blend.
    for (const RECT& part : place.parts) {
      const std::int64_t sx = std::max<std::int64_t>(part.left - place.x.start, 0);
      const std::int64_t ex = std::min<std::int64_t>(part.right - place.x.start, img.width);
      const std::int64_t sy = std::max<std::int64_t>(part.top - place.y.start, 0);
      const std::int64_t ey = std::min<std::int64_t>(part.bottom - place.y.start, img.height);
      for (std::int64_t row = sy; row < ey && sx < ex; ++row)
        blend(static_cast<int>(place.y.start + row), static_cast<int>(place.x.start + sx),
              premultiplied.Row(static_cast<int>(row)) + sx, static_cast<int>(ex - sx));
    }
    return;
  }
  const RECT v = place.VisibleBounds();
  const AxisPlan xs =
      PlanAxis(Filter::Average, place.x, Run{0, img.width, false}, v.left, v.right, img.width);
  const AxisPlan ys =
      PlanAxis(Filter::Average, place.y, Run{0, img.height, false}, v.top, v.bottom, img.height);
  Resample(premultiplied, xs, ys, Filter::Average, place.parts, blend);
}

enum class IconOp : std::uint8_t { MaskThenImage, ImageOnly, MaskOnly };

// Nearest sampling of the mask and the image together.
void ApplyIcon(const IconImages& img, const Placement& place, IconOp op, std::uint32_t copyMask) {
  const RECT v = place.VisibleBounds();
  const AxisPlan xs =
      PlanAxis(Filter::Nearest, place.x, Run{0, img.width, false}, v.left, v.right, img.width);
  const AxisPlan ys =
      PlanAxis(Filter::Nearest, place.y, Run{0, img.height, false}, v.top, v.bottom, img.height);
  for (const RECT& part : place.parts) {
    const std::int64_t x0 = std::max<std::int64_t>(part.left, xs.first),
                       x1 = std::min<std::int64_t>(part.right, xs.end());
    const std::int64_t y0 = std::max<std::int64_t>(part.top, ys.first),
                       y1 = std::min<std::int64_t>(part.bottom, ys.end());
    for (std::int64_t y = y0; y < y1; ++y) {
      const int sy = ys.taps[static_cast<std::size_t>(y - ys.first)].start;
      const std::uint32_t* andRow = img.andMask->Row(sy);
      const std::uint32_t* imageRow = img.image->Row(img.imageTop + sy);
      std::uint32_t* out = place.target->Row(static_cast<int>(y));
      for (std::int64_t x = x0; x < x1; ++x) {
        const int sx = xs.taps[static_cast<std::size_t>(x - xs.first)].start;
        switch (op) {
          case IconOp::MaskThenImage:
            out[x] = ((out[x] & andRow[sx]) ^ imageRow[sx]) & kColorMask;
            break;
          case IconOp::ImageOnly:
            out[x] = imageRow[sx] & copyMask;
            break;
          case IconOp::MaskOnly:
            out[x] = andRow[sx] & kColorMask;
            break;
        }
      }
    }
  }
}

HBITMAP AddBitmapCopy(const Surface& s, WORD bitsPerPixel) {
  return static_cast<HBITMAP>(
      Objects().Add(BitmapObject{std::make_shared<Surface>(s), bitsPerPixel, false}));
}

}  // namespace

// Both bitmaps are copied; the caller keeps and deletes its own. Without a colour bitmap the
// mask must hold the AND image above the XOR image (at least two rows). Icons have their hot spot
// in the centre; cursors keep the one given.
HICON CreateIconIndirect(ICONINFO* info) {
  if (!info) return nullptr;
  ObjectTable& t = Objects();
  const BitmapObject* mask = t.Get<BitmapObject>(info->hbmMask);
  const BitmapObject* color = info->hbmColor ? t.Get<BitmapObject>(info->hbmColor) : nullptr;
  if (!mask || (info->hbmColor && !color)) return nullptr;
  try {
    IconObject icon;
    icon.isIcon = info->fIcon != FALSE;
    if (color) {
      icon.color = std::make_shared<Surface>(*color->surface);
      icon.mask = QuantizedMask(*mask->surface, icon.color->width, icon.color->height);
      icon.hasAlpha = color->bitsPerPixel == 32 && AnyAlpha(*icon.color);
      if (icon.hasAlpha) icon.premultiplied = std::make_shared<Surface>(Premultiplied(*icon.color));
    } else {
      if (mask->surface->height < 2) return nullptr;
      icon.mask = QuantizedMask(*mask->surface, mask->surface->width, mask->surface->height);
    }
    const IconImages img = ImagesOf(icon);
    icon.hotspot =
        icon.isIcon ? POINT{img.width / 2, img.height / 2}
                    : POINT{static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)};
    return static_cast<HICON>(t.Add(std::move(icon)));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// Hands out new bitmaps (the caller deletes them): a 1-bit mask and, for colour icons, a 32-bit
// colour bitmap with the icon's alpha in the top byte.
BOOL GetIconInfo(HICON icon, ICONINFO* info) {
  const IconObject* i = Objects().Get<IconObject>(icon);
  if (!i || !info) return FALSE;
  info->fIcon = i->isIcon ? TRUE : FALSE;
  info->xHotspot = static_cast<DWORD>(i->hotspot.x);
  info->yHotspot = static_cast<DWORD>(i->hotspot.y);
  info->hbmMask = AddBitmapCopy(*i->mask, 1);
  info->hbmColor = i->color ? AddBitmapCopy(*i->color, 32) : nullptr;
  return TRUE;
}

BOOL DestroyIcon(HICON icon) {
  ObjectTable& t = Objects();
  if (t.KindOf(icon) != ObjectKind::Icon) return FALSE;
  return t.Remove(icon) ? TRUE : FALSE;
}

// Icon images never change after creation, so the copy shares them.
HICON CopyIcon(HICON icon) {
  const IconObject* i = Objects().Get<IconObject>(icon);
  if (!i) return nullptr;
  IconObject copy = *i;
  return static_cast<HICON>(Objects().Add(std::move(copy)));
}

// cx / cy of 0 take the icon's own size, or 32 with DI_DEFAULTSIZE. Other sizes scale: alpha
// icons by area average (bilinear when enlarging) of premultiplied pixels, mask-and-image icons
// and DI_MASK / DI_IMAGE by nearest sample. A flicker-free brush fills the rectangle first; as
// nothing is presented during the call, that equals drawing off-screen and copying. `frame` is
// ignored (no animated cursors).
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH flickerFree,
                UINT flags) {
  DCObject* d = ResolveDC(dc);
  const IconObject* i = Objects().Get<IconObject>(icon);
  if (!d || !i || !TargetOf(*d) || (flags & DI_NORMAL) == 0 || cx < 0 || cy < 0) return FALSE;
  BrushObject background;
  if (flickerFree && !ResolveBrush(flickerFree, d, background)) return FALSE;
  const IconImages img = ImagesOf(*i);
  const int fallback = (flags & DI_DEFAULTSIZE) ? kDefaultIconSize : 0;
  if (cx == 0) cx = fallback ? fallback : img.width;
  if (cy == 0) cy = fallback ? fallback : img.height;
  const Placement place = PlaceDestination(*d, x, y, cx, cy);
  if (place.parts.empty()) return TRUE;
  if (flickerFree && !background.hollow)
    FillPlacement(place, RopFromTernary(PATCOPY), ColorToPixel(background.color));
  const std::uint32_t copyMask = CopyMask(*d);
  if ((flags & DI_NORMAL) == DI_NORMAL && i->hasAlpha)
    BlendAlphaIcon(img, *i->premultiplied, place, copyMask);
  else if ((flags & DI_NORMAL) == DI_NORMAL)
    ApplyIcon(img, place, IconOp::MaskThenImage, copyMask);
  else
    ApplyIcon(img, place, (flags & DI_IMAGE) ? IconOp::ImageOnly : IconOp::MaskOnly, copyMask);
  return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
  return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}
