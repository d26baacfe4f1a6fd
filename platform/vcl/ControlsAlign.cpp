// Laying out a windowed control's children: aligned ones take strips off the client area in the
// order top, bottom, left, right, client; the others follow their anchors when the parent's
// client area changes size.
#include <algorithm>
#include <cstdint>

#include "base/ScopeExit.h"
#include "vcl/Controls.h"

void TWinControl::EnableAlign() {
  if (FAlignLevel > 0) --FAlignLevel;
  if (FAlignLevel == 0) Realign();
}

void TWinControl::Realign() {
  if (FAlignLevel > 0 || FAligning) return;
  FAligning = true;
  const zest::ScopeExit done([this] { FAligning = false; });
  TRect rect = ClientRect();
  AlignControls(nullptr, rect);
}

void TWinControl::AlignControls(TControl*, TRect& Rect) {
  for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
    const std::vector<TControl*> children = FControls;
    for (TControl* c : children) {
      if (c->Align() != align || !c->Visible()) continue;
      // The strips taken so far may add up past the int range: the sums stop at its ends.
      const int width =
          SaturatedInt(std::max<std::int64_t>(std::int64_t{Rect.Right} - Rect.Left, 0));
      const int height =
          SaturatedInt(std::max<std::int64_t>(std::int64_t{Rect.Bottom} - Rect.Top, 0));
      switch (align) {
        case alTop:
          c->SetBounds(Rect.Left, Rect.Top, width, c->Height());
          Rect.Top = SaturatedInt(std::int64_t{Rect.Top} + c->Height());
          break;
        case alBottom:
          c->SetBounds(Rect.Left, SaturatedInt(std::int64_t{Rect.Bottom} - c->Height()), width,
                       c->Height());
          Rect.Bottom = SaturatedInt(std::int64_t{Rect.Bottom} - c->Height());
          break;
        case alLeft:
          c->SetBounds(Rect.Left, Rect.Top, c->Width(), height);
          Rect.Left = SaturatedInt(std::int64_t{Rect.Left} + c->Width());
          break;
        case alRight:
          c->SetBounds(SaturatedInt(std::int64_t{Rect.Right} - c->Width()), Rect.Top, c->Width(),
                       height);
          Rect.Right = SaturatedInt(std::int64_t{Rect.Right} - c->Width());
          break;
        default:
          c->SetBounds(Rect.Left, Rect.Top, width, height);
          break;
      }
    }
  }
  const std::vector<TControl*> children = FControls;
  for (TControl* c : children)
    if (c->Align() == alNone && c->Anchors() != TAnchors{akLeft, akTop}) ApplyAnchors(c);
}

// Right and bottom anchors keep the distance to the parent's far edges; both anchors of an axis
// stretch the control; no anchor on an axis keeps it centred in the same proportion.
void TWinControl::ApplyAnchors(TControl* Control) {
  const TRect client = ClientRect();
  const std::int64_t dx = std::int64_t{client.Right} - Control->FAnchorParent.cx;
  const std::int64_t dy = std::int64_t{client.Bottom} - Control->FAnchorParent.cy;
  const TRect& b = Control->FAnchorBounds;
  const TAnchors a = Control->Anchors();
  std::int64_t left = b.Left, top = b.Top;
  std::int64_t width = std::int64_t{b.Right} - b.Left, height = std::int64_t{b.Bottom} - b.Top;
  if (a.Contains(akRight)) {
    if (a.Contains(akLeft))
      width += dx;
    else
      left += dx;
  } else if (!a.Contains(akLeft)) {
    left += dx / 2;
  }
  if (a.Contains(akBottom)) {
    if (a.Contains(akTop))
      height += dy;
    else
      top += dy;
  } else if (!a.Contains(akTop)) {
    top += dy / 2;
  }
  Control->SetBounds(SaturatedInt(left), SaturatedInt(top), SaturatedInt(width),
                     SaturatedInt(height));
}
