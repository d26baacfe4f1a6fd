/*
 * Turns a pair of rectangles and their margins into nine source-to-destination transfers, then
 * carries them out with GDI. The overloads without destination margins pass the source margins for
 * both sides, so the geometry and the drawing each sit in one longer overload. The table of pieces
 * is pure arithmetic, and the drawing loop relies on its order.
 */
#include "control/ZestNineSlice.h"

#include "base/Saturate.h"

#include <cstdint>

std::array<TSlicePiece, 9> NineSlicePieces(const TSliceRect& Dest, const TSliceRect& Source,
                                           int MarginX, int MarginY) {
  // Equal margins on both sides leave the corner pieces unstretched.
  return NineSlicePieces(Dest, Source, MarginX, MarginY, MarginX, MarginY);
}

std::array<TSlicePiece, 9> NineSlicePieces(const TSliceRect& Dest, const TSliceRect& Source,
                                           int MarginX, int MarginY, int DestMarginX,
                                           int DestMarginY) {
  const int X = Dest.X, Y = Dest.Y, W = Dest.Width, H = Dest.Height;
  const int SX = Source.X, SY = Source.Y, SW = Source.Width, SH = Source.Height;
  const int MX = MarginX, MY = MarginY, DX = DestMarginX, DY = DestMarginY;
  const std::int64_t mx = MX, my = MY, dx = DX,
                     dy = DY;  // negated and doubled without leaving the range
  // The far corners start one margin in from the far edge: with X = 0, W = 100 and dx = 8, XR is
  // 92 and the strip between the corners has WM = 84. A destination 10 wide with the same margin
  // gives XR = 2 and WM = -6, and both go out unchanged, so corners stay apart only when the
  // extent is at least twice the margin.
  const int XR = zest::SaturatedSum(X, W, -dx), SXR = zest::SaturatedSum(SX, SW, -mx);
  const int YB = zest::SaturatedSum(Y, H, -dy), SYB = zest::SaturatedSum(SY, SH, -my);
  const int XM = zest::SaturatedSum(X, dx), SXM = zest::SaturatedSum(SX, mx);
  const int YM = zest::SaturatedSum(Y, dy), SYM = zest::SaturatedSum(SY, my);
  const int WM = zest::SaturatedSum(W, -2 * dx), SWM = zest::SaturatedSum(SW, -2 * mx);
  const int HM = zest::SaturatedSum(H, -2 * dy), SHM = zest::SaturatedSum(SH, -2 * my);
  // Corners are copied 1:1 unless the destination's are of another size.
  const bool corners = DX != MX || DY != MY;
  // The centre must stay last, since NineSliceBlt leaves it out by position.
  return {{
      {corners, {SX, SY, MX, MY}, {X, Y, DX, DY}},
      {corners, {SXR, SY, MX, MY}, {XR, Y, DX, DY}},
      {corners, {SX, SYB, MX, MY}, {X, YB, DX, DY}},
      {corners, {SXR, SYB, MX, MY}, {XR, YB, DX, DY}},
      {true, {SX, SYM, MX, SHM}, {X, YM, DX, HM}},
      {true, {SXM, SY, SWM, MY}, {XM, Y, WM, DY}},
      {true, {SXR, SYM, MX, SHM}, {XR, YM, DX, HM}},
      {true, {SXM, SYB, SWM, MY}, {XM, YB, WM, DY}},
      {true, {SXM, SYM, SWM, SHM}, {XM, YM, WM, HM}},
  }};
}

void NineSliceBlt(HDC DestDC, int DestX, int DestY, int DestWidth, int DestHeight, HDC SrcDC,
                  int SrcX, int SrcY, int SrcWidth, int SrcHeight, int MarginX, int MarginY,
                  bool DrawCentre) {
  NineSliceBlt(DestDC, DestX, DestY, DestWidth, DestHeight, SrcDC, SrcX, SrcY, SrcWidth, SrcHeight,
               MarginX, MarginY, MarginX, MarginY, DrawCentre);
}

void NineSliceBlt(HDC DestDC, int DestX, int DestY, int DestWidth, int DestHeight, HDC SrcDC,
                  int SrcX, int SrcY, int SrcWidth, int SrcHeight, int MarginX, int MarginY,
                  int DestMarginX, int DestMarginY, bool DrawCentre) {
  const std::array<TSlicePiece, 9> pieces =
      NineSlicePieces({DestX, DestY, DestWidth, DestHeight}, {SrcX, SrcY, SrcWidth, SrcHeight},
                      MarginX, MarginY, DestMarginX, DestMarginY);
  // Without the last piece, the destination keeps its own pixels in the centre.
  const std::size_t count = DrawCentre ? pieces.size() : pieces.size() - 1;
  for (std::size_t i = 0; i < count; ++i) {
    const TSlicePiece& p = pieces[i];
    const TSliceRect &d = p.Dest, &s = p.Source;
    if (p.Stretch)
      StretchBlt(DestDC, d.X, d.Y, d.Width, d.Height, SrcDC, s.X, s.Y, s.Width, s.Height, SRCCOPY);
    else
      BitBlt(DestDC, d.X, d.Y, d.Width, d.Height, SrcDC, s.X, s.Y, SRCCOPY);
  }
}
