// NineSliceBlt: a bitmap drawn into a rectangle of any size with its corners kept, its edges
// stretched along their length and its centre stretched both ways. The transfers are computed
// apart from the drawing (NineSlicePieces), so they can be checked without pixels.
#pragma once

#include <array>

#include <win32/Win32.h>

// One transfer of NineSliceBlt: a rectangle as left, top, width and height.
struct TSliceRect {
  int X, Y, Width, Height;
  bool operator==(const TSliceRect&) const = default;
};
struct TSlicePiece {
  bool Stretch;  // StretchBlt; otherwise a 1:1 BitBlt
  TSliceRect Source;
  TSliceRect Dest;
  bool operator==(const TSlicePiece&) const = default;
};

// The transfers of NineSliceBlt in the order it makes them: the four corners, the left, top,
// right and bottom edges, then the centre (which NineSliceBlt skips unless DrawCentre).
// Nothing is clamped, except that a coordinate or extent that would leave the int range stops at
// its end.
std::array<TSlicePiece, 9> NineSlicePieces(const TSliceRect& Dest, const TSliceRect& Source,
                                           int MarginX, int MarginY);
// The same with corners of another size in the destination (a skin drawn on a denser screen):
// the source corners stay MarginX x MarginY and are stretched to DestMarginX x DestMarginY.
std::array<TSlicePiece, 9> NineSlicePieces(const TSliceRect& Dest, const TSliceRect& Source,
                                           int MarginX, int MarginY, int DestMarginX,
                                           int DestMarginY);

// Copies the source rectangle into the destination rectangle with the corners 1:1, the edges
// stretched along their length and the centre stretched both ways. Nothing is clamped: the
// transfers get the extents as they come (sums that would leave the int range stop at its ends).
void NineSliceBlt(HDC DestDC, int DestX, int DestY, int DestWidth, int DestHeight, HDC SrcDC,
                  int SrcX, int SrcY, int SrcWidth, int SrcHeight, int MarginX, int MarginY,
                  bool DrawCentre);
// The same with the destination's corners DestMarginX x DestMarginY (see NineSlicePieces).
void NineSliceBlt(HDC DestDC, int DestX, int DestY, int DestWidth, int DestHeight, HDC SrcDC,
                  int SrcX, int SrcY, int SrcWidth, int SrcHeight, int MarginX, int MarginY,
                  int DestMarginX, int DestMarginY, bool DrawCentre);
