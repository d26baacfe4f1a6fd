// The pixel row kernels of each path, for the chooser in PixelRows.cpp alone.
#pragma once

#include "win32/gdi/PixelRows.h"

namespace win32::gdi {

const PixelRowKernels& PlainPixelRows();

#if defined(__x86_64__) || defined(__i386__)
#define ZEST_PIXEL_ROWS_X86 1
const PixelRowKernels& Sse2PixelRows();
const PixelRowKernels& Avx2PixelRows();
#endif

}  // namespace win32::gdi
