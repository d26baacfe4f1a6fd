// What every block transfer does before moving pixels: place the destination rectangle on its
// surface (normalised, clipped) and make the source pixels safe to read.
#pragma once

#include <cstdint>
#include <vector>

#include "win32/gdi/GdiObjects.h"
#include "win32/gdi/Resample.h"

namespace win32::gdi {

// A destination rectangle: its runs in surface coordinates and the pieces of it that may be drawn.
struct Placement {
  Surface* target = nullptr;
  Run x, y;
  std::vector<RECT> parts;

  // The rectangle the runs cover, clamped into RECT range (surface coordinates).
  RECT Bounds() const;
  // The smallest rectangle holding every part; scaling tables are built for it alone.
  RECT VisibleBounds() const;
};

// Places (x, y, w, h), given in the DC's logical coordinates; negative extents are normalised by
// NormalizeExtent and remembered as reversed.
Placement PlaceDestination(DCObject& dc, std::int64_t x, std::int64_t y, std::int64_t w,
                           std::int64_t h);

// The source runs in the source surface's coordinates.
inline Run SourceRun(std::int64_t origin, std::int64_t offset, std::int64_t extent) {
  return NormalizeExtent(origin + offset, extent);
}

// Source pixels to read: the surface itself, or a copy of the part that is needed when it is the
// destination surface too (so overlapping transfers behave like memmove) or when exactly one side
// is monochrome. Then set (light) monochrome pixels become the destination's background colour
// and clear ones its text colour; colour pixels equal to the source's background colour become
// white, others black. Coordinates stay those of the source surface.
class SourcePixels {
 public:
  SourcePixels(DCObject& src, Surface& source, DCObject& dst, const Placement& place, const Run& sx,
               const Run& sy);

  const Surface& Pixels() const { return copied_ ? copy_ : *source_; }
  // Source surface coordinates minus these are coordinates in Pixels().
  std::int64_t ShiftX() const { return shiftX_; }
  std::int64_t ShiftY() const { return shiftY_; }

 private:
  const Surface* source_;
  Surface copy_;
  bool copied_ = false;
  std::int64_t shiftX_ = 0, shiftY_ = 0;
};

}  // namespace win32::gdi
