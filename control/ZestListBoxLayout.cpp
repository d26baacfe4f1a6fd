/*
 * Turns row state, sizes and insets into rectangles and DrawText flags without touching a window.
 * For a row, ZestRowLayout runs first; ZestExTextRect then needs its result and the height the
 * caption took when drawn. Sums that add a height go through SaturatedSum, so extreme values do
 * not wrap round.
 */
#include "control/ZestListBoxLayout.h"

#include "base/Saturate.h"

#include <algorithm>

namespace {

UINT AlignmentFormat(TAlignment Alignment) {
  switch (Alignment) {
    case taRightJustify:
      return DT_RIGHT;
    case taCenter:
      return DT_CENTER;
    default:
      return DT_LEFT;
  }
}

}  // namespace

TZestRowLayout ZestRowLayout(const TZestRowState& State) {
  TZestRowLayout layout;
  const int inset = State.Inset;
  layout.Gap = State.Gap;
  // A 200 by 40 row with inset 3 starts as {3, 3, 197, 37}; a 16-pixel picture and a gap of 2 then
  // move left to 21.
  layout.CaptionRect = {inset, inset, State.Width - inset, State.Height - inset};
  if (State.HasItem) {
    // The extended picture while expanded, when there is one; the row's own picture otherwise.
    if (State.Expanded && State.ExPictureWidth >= 0) {
      // Only a negative width means no picture, so one of width 0 is still chosen and adds the
      // gap.
      layout.Picture = TZestRowPicture::ExPicture;
      layout.CaptionRect.left += State.ExPictureWidth + State.Gap;
    } else if (State.PictureWidth >= 0) {
      layout.Picture = TZestRowPicture::Picture;
      layout.CaptionRect.left += State.PictureWidth + State.Gap;
    }
    layout.PictureAt = {inset, inset};
  }
  // A selected row with an extended text wraps its caption from the top, expanded or not.
  const bool wrapped = State.HasItem && State.Selected && State.HasExText;
  // DT_VCENTER works only with DT_SINGLELINE, so the wrapped form drops both.
  layout.CaptionFormat =
      (wrapped ? DT_END_ELLIPSIS | DT_WORDBREAK : DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER) |
      AlignmentFormat(State.Alignment);
  layout.ShowExText = wrapped && State.Expanded;
  layout.ExTextFormat = DT_END_ELLIPSIS | DT_WORDBREAK;  // always left-aligned
  return layout;
}

RECT ZestExTextRect(const TZestRowLayout& Layout, int CaptionHeight) {
  RECT r = Layout.CaptionRect;
  // Added in 64 bits before saturating. Only the top moves: top 3, caption 13 and gap 2 give 18.
  r.top = zest::SaturatedSum(r.top, std::int64_t{CaptionHeight} + Layout.Gap);
  return r;
}

RECT ZestHeaderBandRect(int WindowWidth, int HeaderHeight, int BandInset) {
  return {BandInset, BandInset, WindowWidth - BandInset,
          zest::SaturatedSum(HeaderHeight, BandInset)};
}

RECT ZestHeaderTextRect(int WindowWidth, int HeaderHeight, int BandInset, int TextInset) {
  RECT r = ZestHeaderBandRect(WindowWidth, HeaderHeight, BandInset);
  r.left += TextInset;
  r.right -= TextInset;
  return r;
}

UINT ZestHeaderTextFormat(TAlignment Alignment) {
  return DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | AlignmentFormat(Alignment);
}

RECT ZestClientBelowBand(const RECT& Proposed, int HeaderHeight) {
  RECT r = Proposed;
  r.top = zest::SaturatedSum(r.top, HeaderHeight);
  return r;
}

RECT ZestBackgroundRect(const RECT& Client, int LastRowBottom) {
  RECT r = Client;
  // A negative bottom counts as 0, and rows reaching past the client area give an empty rectangle:
  // bottom 130 in a client of height 100 yields top 100.
  r.top = std::min<LONG>(zest::SaturatedSum(Client.top, std::max(LastRowBottom, 0)), Client.bottom);
  return r;
}

std::optional<TZestSkinCut> ZestSkinCut(int SkinWidth, int SkinHeight, int Margin, int DestMargin) {
  if (SkinWidth <= 0 || SkinHeight <= 0) return std::nullopt;
  return TZestSkinCut{SkinWidth, SkinHeight, Margin, DestMargin};
}
