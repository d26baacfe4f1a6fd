/*
 * Keeps a row's picture as a counted share or as a TPicture of its own, told apart inside one
 * word. A share reaches Hold with its use already counted, by Share or Acquire. The change to an
 * own picture goes one way: later assignments copy into it, and it is deleted with the row.
 */
#include "control/ZestRowPicture.h"

#include <utility>

// ---------------------------------------------------------------------------------------------
// TGraphicShares

TGraphicShares::~TGraphicShares() {
  for (const TEntry& entry : FRecent) Release(entry.Shared);
}

TSharedGraphic* TGraphicShares::Share(TGraphic* Source) {
  if (!Source) return nullptr;
  // An unused entry has a null LastSource, so it cannot match and its null Shared is not touched.
  // The address alone is no proof, as the graphic there may have changed, so the image is compared
  // too.
  for (const TEntry& entry : FRecent)
    if (entry.LastSource == Source && entry.Shared->Graphic->SameImage(*Source))
      return Acquire(entry.Shared);
  for (TEntry& entry : FRecent)
    if (entry.Shared && entry.LastSource != Source && entry.Shared->Graphic->SameImage(*Source)) {
      entry.LastSource = Source;
      return Acquire(entry.Shared);
    }
  std::unique_ptr<TGraphic> copy(Source->GraphicClass()->Create());
  copy->Assign(Source);
  auto* shared = new TSharedGraphic{std::move(copy), 2};  // the caller's use and ours
  TEntry& entry = FRecent[FNext];
  Release(entry.Shared);
  entry = {shared, Source};
  FNext = (FNext + 1) % FRecent.size();
  return shared;
}

TSharedGraphic* TGraphicShares::Acquire(TSharedGraphic* Shared) {
  if (Shared) ++Shared->Users;
  return Shared;
}

void TGraphicShares::Release(TSharedGraphic* Shared) {
  if (Shared && --Shared->Users == 0) delete Shared;
}

// ---------------------------------------------------------------------------------------------
// TRowPicture

TRowPicture::~TRowPicture() {
  Hold(nullptr);
}

TGraphic* TRowPicture::Graphic() const {
  if (IsOwn()) return OwnPicture()->Graphic();
  const TSharedGraphic* shared = Shared();
  return shared ? shared->Graphic.get() : nullptr;
}

TPicture* TRowPicture::Own() {
  if (IsOwn()) return OwnPicture();
  auto picture = std::make_unique<TPicture>();
  // Copied before Hold gives up the share, which may free it.
  if (TSharedGraphic* shared = Shared()) picture->SetGraphic(shared->Graphic.get());
  Hold(nullptr);
  FBits = reinterpret_cast<std::uintptr_t>(picture.release()) | kOwnBit;
  return OwnPicture();
}

void TRowPicture::Assign(TPicture* Value, TGraphicShares* Shares) {
  AssignGraphic(Value ? Value->Graphic() : nullptr, Shares);
}

void TRowPicture::Assign(const TRowPicture* Source, TGraphicShares* Shares) {
  if (Source && !IsOwn() && !Source->IsOwn()) {
    // Acquire runs before Hold releases, so a row assigned to itself goes from one use to two and
    // back instead of losing its graphic.
    Hold(TGraphicShares::Acquire(Source->Shared()));
    return;
  }
  AssignGraphic(Source ? Source->Graphic() : nullptr, Shares);
}

void TRowPicture::AssignGraphic(TGraphic* Value, TGraphicShares* Shares) {
  // A null Value needs no Shares: a sharing row is just cleared.
  if (IsOwn() || (Value && !Shares))
    Own()->SetGraphic(Value);
  else
    Hold(Value ? Shares->Share(Value) : nullptr);
}

void TRowPicture::Hold(TSharedGraphic* Shared) {
  if (IsOwn())
    delete OwnPicture();
  else
    TGraphicShares::Release(this->Shared());
  FBits = reinterpret_cast<std::uintptr_t>(Shared);
}
