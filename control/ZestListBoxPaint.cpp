// The control's painting: the header band in the window frame, and each row composed in the row
// bitmap (background, then content) and copied to the screen in one transfer. Where things go
// is ZestListBoxLayout's business; this file only draws what it says.
#include "control/ZestListBox.h"

#include "base/Saturate.h"
#include "base/ScopeExit.h"
#include "control/ZestListBoxLayout.h"

#include <algorithm>
#include <optional>

namespace {

COLORREF RGBOf(TColor Color) {
  return static_cast<COLORREF>(ColorToRGB(Color));
}

}  // namespace

void TZestListBox::WMNCPaint() {
  const HWND window = Handle();
  const HDC dc = GetWindowDC(window);
  const HBRUSH brush = CreateSolidBrush(RGBOf(FHeaderColor));
  // Whatever the font or the text raise, the brush and the context go back.
  const zest::ScopeExit release([=] {
    DeleteObject(brush);
    ReleaseDC(window, dc);
  });

  const int bandInset = Scaled(kZestBandInset), textInset = Scaled(kZestHeaderTextInset);
  const RECT band = ZestHeaderBandRect(Width(), FHeaderHeight, bandInset);
  FillRect(dc, &band, brush);
  SetBkMode(dc, TRANSPARENT);
  SelectObject(dc, FHeaderFont->Handle());
  SetTextColor(dc, RGBOf(FHeaderFont->Color()));
  RECT text = ZestHeaderTextRect(Width(), FHeaderHeight, bandInset, textInset);
  DrawTextA(dc, FHeader.c_str(), -1, &text, ZestHeaderTextFormat(FHeaderAlignment));
}

// A row is measured when the window (re)creates it, collapsed: the flag goes with the height, so
// that the first paint of a selected row sees the change and expands it to ExHeight.
void TZestListBox::MyMeasureItem(TWinControl* /*Control*/, int Index, int& Height) {
  if (!FZestItems || Index < 0 || Index >= FZestItems->Count()) return;
  TCollectionItem* item = FZestItems->TCollection::Items(Index);
  // Measured while its constructor runs: the item has no height yet.
  if (item == FZestItems->ConstructingItem()) {
    Height = 0;
    return;
  }
  auto* row = static_cast<TLZestItem*>(item);
  row->FExpanded = false;
  Height = row->FHeight;
}

void TZestListBox::MyDrawItem(TWinControl* /*Control*/, int Index, const TRect& Rect,
                              TOwnerDrawState State) {
  if (!FZestItems) return;
  const bool selected = State.Contains(odSelected);
  TLZestItem* item = nullptr;
  if (Index >= 0 && Index < FZestItems->Count() &&
      FZestItems->TCollection::Items(Index) != FZestItems->ConstructingItem())
    item = FZestItems->Items(Index);

  if (FAllowExpand && item && selected != item->FExpanded) {
    item->FExpanded = !item->FExpanded;
    if (item->FHeight != item->FExHeight) {
      // Painted at its new height by the repaint that follows, not now at the old one.
      const int height = item->FExpanded ? item->FExHeight : item->FHeight;
      Perform(LB_SETITEMHEIGHT, static_cast<WPARAM>(Index), ZestRowHeightParam(height));
      Invalidate();
      return;
    }
  }
  PaintRow(item, Index, Rect, selected);
}

void TZestListBox::ReleaseBuffer() {
  FBuffer->SetWidth(0);
  FBuffer->SetHeight(0);
}

// A row is as wide as the list can be scrolled (ScrollWidth), which may be far wider than the
// window; the row bitmap covers only the part of it inside the client area, and the row is drawn
// into it shifted by what lies to the left of that part, so its content stays where it belongs.
void TZestListBox::PaintRow(TLZestItem* Item, int Index, const TRect& Rect, bool Selected) {
  const zest::ScopeExit release([this] {
    if (!FPaintingRows) ReleaseBuffer();
  });
  const int height = Rect.Height();
  RECT client{};
  GetClientRect(Handle(), &client);
  const int shownLeft = std::max<int>(Rect.Left, client.left);
  const int shownRight = std::min<int>(Rect.Right, client.right);
  if (shownRight <= shownLeft || height <= 0) return;
  const int shownWidth = shownRight - shownLeft;
  // Drawing coordinates go only as far as the window layer's (kCoordLimit either way): a row
  // wider than that is laid out on the part of it within reach of the shown one, which is all
  // that can be seen of its ends.
  constexpr int reach = zest::kCoordLimit / 2;
  const int rowLeft = std::max(Rect.Left, zest::SaturatedSum(shownLeft, -reach));
  const int rowRight = std::min(Rect.Right, zest::SaturatedSum(shownRight, reach));
  const int width = rowRight - rowLeft;
  if (FBuffer->Width() < shownWidth || FBuffer->Height() < height)
    FBuffer->SetSize(std::max(FBuffer->Width(), shownWidth), std::max(FBuffer->Height(), height));
  TCanvas* buffer = FBuffer->Canvas();
  // Row coordinates from here on; the shift goes back before the bitmap is copied out.
  const HDC bufferDC = buffer->Handle();
  SetViewportOrgEx(bufferDC, rowLeft - shownLeft, 0, nullptr);
  const zest::ScopeExit unshift([bufferDC] { SetViewportOrgEx(bufferDC, 0, 0, nullptr); });

  // Enlarged pictures and skin corners are smoothed rather than blocky.
  if (FScaleM != FScaleD) SetStretchBltMode(bufferDC, HALFTONE);
  PaintRowBackground(buffer, Index, width, height, Selected);
  PaintRowContent(buffer, Item, Index, width, height, Selected);

  SetViewportOrgEx(bufferDC, 0, 0, nullptr);
  BitBlt(Canvas()->Handle(), shownLeft, Rect.Top, shownWidth, height, bufferDC, 0, 0, SRCCOPY);
}

// A selected row lies on the skin, an unselected one on its alternating colour; the whole row is
// written once, by one or the other.
void TZestListBox::PaintRowBackground(TCanvas* Buffer, int Index, int Width, int Height,
                                      bool Selected) {
  TBitmap* skin = Skin();
  const std::optional<TZestSkinCut> cut =
      Selected ? ZestSkinCut(skin->Width(), skin->Height(), FItemMargin, Scaled(FItemMargin))
               : std::nullopt;
  if (cut) {
    NineSliceBlt(Buffer->Handle(), 0, 0, Width, Height, skin->Canvas()->Handle(), 0, 0,
                 cut->SourceWidth, cut->SourceHeight, cut->Margin, cut->Margin, cut->DestMargin,
                 cut->DestMargin, true);
    return;
  }
  Buffer->Brush()->SetColor(Index % 2 == 0 ? FItemColor1 : FItemColor2);
  Buffer->FillRect(TRect(0, 0, Width, Height));
}

// The picture, the caption and, on an expanded row, the extended text, where the layout puts
// them.
void TZestListBox::PaintRowContent(TCanvas* Buffer, TLZestItem* Item, int Index, int Width,
                                   int Height, bool Selected) {
  static const AnsiString noText;
  const AnsiString& exText = Item ? Item->ExText() : noText;
  TGraphic* const picture = Item ? Item->PictureGraphic() : nullptr;
  TGraphic* const exPicture = Item ? Item->ExPictureGraphic() : nullptr;
  TZestRowState state{Width, Height, Item != nullptr, Selected};
  state.Expanded = Item && Item->FExpanded;
  state.HasExText = !exText.empty();
  state.PictureWidth = picture ? Scaled(picture->Width()) : -1;
  state.ExPictureWidth = exPicture ? Scaled(exPicture->Width()) : -1;
  state.Alignment = FAlignment;
  state.Inset = Scaled(kZestRowInset);
  state.Gap = Scaled(kZestRowGap);
  const TZestRowLayout layout = ZestRowLayout(state);
  if (layout.Picture != TZestRowPicture::None) {
    TGraphic* const shown = layout.Picture == TZestRowPicture::ExPicture ? exPicture : picture;
    if (FScaleM != FScaleD)
      Buffer->StretchDraw(Bounds(layout.PictureAt.x, layout.PictureAt.y, Scaled(shown->Width()),
                                 Scaled(shown->Height())),
                          shown);
    else
      Buffer->Draw(layout.PictureAt.x, layout.PictureAt.y, shown);
  }

  Buffer->Font()->Assign(Font());
  const AnsiString caption = Items()->Strings(Index);
  SetBkMode(Buffer->Handle(), TRANSPARENT);
  RECT text = layout.CaptionRect;
  const int captionHeight =
      DrawTextA(Buffer->Handle(), caption.c_str(), -1, &text, layout.CaptionFormat);

  if (layout.ShowExText) {
    Buffer->Font()->Assign(FExFont.get());
    RECT exTextRect = ZestExTextRect(layout, captionHeight);
    DrawTextA(Buffer->Handle(), exText.c_str(), -1, &exTextRect, layout.ExTextFormat);
  }
}
