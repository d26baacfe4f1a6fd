/*
 * Shares equal texts between rows by counting uses, with null standing for the empty text.
 * TRowText::Assign obtains a pointer whose use is already counted, from Share, Acquire or a fresh
 * copy, and Hold swaps it in.
 */
#include "control/ZestRowText.h"

#include <memory>

// ---------------------------------------------------------------------------------------------
// TTextShares

TTextShares::~TTextShares() {
  for (TSharedText* shared : FRecent) Release(shared);
}

TSharedText* TTextShares::Share(const AnsiString& Text) {
  if (Text.empty()) return nullptr;
  for (TSharedText* shared : FRecent)
    if (shared && shared->Text == Text) return Acquire(shared);
  auto copy = std::make_unique<TSharedText>(TSharedText{Text, 2});  // the caller's use and ours
  TSharedText*& entry = FRecent[FNext];
  Release(entry);
  entry = copy.release();
  // Entries are replaced in the order they were made, wrapping from 7 to 0; a hit does not renew
  // one.
  FNext = (FNext + 1) % FRecent.size();
  return entry;
}

TSharedText* TTextShares::Acquire(TSharedText* Shared) {
  if (Shared) ++Shared->Users;
  return Shared;
}

void TTextShares::Release(TSharedText* Shared) {
  if (Shared && --Shared->Users == 0) delete Shared;
}

// ---------------------------------------------------------------------------------------------
// TRowText

const AnsiString& TRowText::Text() const {
  static const AnsiString none;
  return FShared ? FShared->Text : none;
}

// The new text is held before the old one goes: Value may be the text this row holds.
void TRowText::Assign(const AnsiString& Value, TTextShares* Shares) {
  if (Value.empty()) {
    Hold(nullptr);
  } else if (Shares) {
    Hold(Shares->Share(Value));
  } else {
    // One use, not two: no list of recent texts holds this copy.
    Hold(new TSharedText{Value, 1});
  }
}

void TRowText::Assign(const TRowText& Source) {
  Hold(TTextShares::Acquire(Source.FShared));
}

void TRowText::Hold(TSharedText* Shared) {
  // If both are the same text, the use already counted for Shared keeps it alive here.
  TTextShares::Release(FShared);
  FShared = Shared;
}
