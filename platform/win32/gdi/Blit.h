// Block transfers without scaling, shared by BitBlt, PatBlt and StretchBlt's equal-size case.
#pragma once

#include <cstdint>

#include "win32/gdi/GdiObjects.h"
#include "win32/gdi/Raster.h"
#include "win32/gdi/Transfer.h"

namespace win32::gdi {

// The resolved operands of a transfer.
struct BlitOperands {
  DCObject* dst = nullptr;
  DCObject* src = nullptr;  // null when the ROP reads no source
  Surface* source = nullptr;
  Rop rop;
  std::uint32_t pattern = 0;
  bool draws = true;  // false: a hollow brush feeds the ROP, nothing is painted
};

// Resolves the handles a ROP needs; false for a stale, null or wrong-kind handle among them.
bool ResolveOperands(HDC dst, HDC src, DWORD rop, BlitOperands& out);

// Applies a ROP that reads no source over every visible part of the placement.
void FillPlacement(const Placement& place, Rop rop, std::uint32_t pattern);

// Moves source pixels (runs in source surface coordinates, same lengths as the placement's)
// onto the placement, pixel for pixel; overlapping same-surface transfers behave as memmove.
void BlitBlock(const BlitOperands& ops, const Placement& place, const Run& sx, const Run& sy);

}  // namespace win32::gdi
