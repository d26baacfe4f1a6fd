// A row's extended text in the room of one pointer. Rows filled from a few kinds repeat the same
// few extended texts, so rows given an equal text share one immutable copy of it, as they share
// their pictures (see TRowPicture).
#pragma once

#include <array>
#include <cstddef>

#include <vcl/System.h>

// One text shown by several rows; freed with its last user.
struct TSharedText {
  AnsiString Text;
  std::size_t Users = 0;
};

// The texts given to rows most lately, so that rows filled from a few kinds find the copy made
// for the first of them. Holds a use of each, given up when a newer one takes its place.
class TTextShares {
 public:
  TTextShares() = default;
  TTextShares(const TTextShares&) = delete;
  TTextShares& operator=(const TTextShares&) = delete;
  ~TTextShares();

  // A copy of Text to share, one use counted for the caller; null for the empty text.
  TSharedText* Share(const AnsiString& Text);

  static TSharedText* Acquire(TSharedText* Shared);
  static void Release(TSharedText* Shared);

 private:
  std::array<TSharedText*, 8> FRecent{};
  std::size_t FNext = 0;  // the entry the next new copy replaces
};

class TRowText {
 public:
  TRowText() = default;
  TRowText(const TRowText&) = delete;
  TRowText& operator=(const TRowText&) = delete;
  ~TRowText() { TTextShares::Release(FShared); }

  const AnsiString& Text() const;
  // Shares Value through Shares, or keeps a copy of its own without them (a row outside a list).
  void Assign(const AnsiString& Value, TTextShares* Shares);
  // The same from another row: the text it holds is shared again.
  void Assign(const TRowText& Source);

 private:
  void Hold(TSharedText* Shared);

  TSharedText* FShared = nullptr;  // null: the empty text
};
