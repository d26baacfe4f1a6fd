// A row's picture in the room of one pointer. A list may hold a million rows filled from a handful
// of pictures: rows given the same picture share one copy of its graphic, which nothing changes
// while it is shared. A row makes a TPicture of its own only when a caller asks for the picture
// it may change, and keeps that one from then on, so the pointer handed out stays the row's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include <vcl/Graphics.h>

// One graphic shown by several rows; freed with its last user.
struct TSharedGraphic {
  std::unique_ptr<TGraphic> Graphic;
  std::size_t Users = 0;
};

// The graphics given to rows most lately, so that rows filled from a few pictures find the copy
// made for the first of them. Holds a use of each, given up when a newer one takes its place.
class TGraphicShares {
 public:
  TGraphicShares() = default;
  TGraphicShares(const TGraphicShares&) = delete;
  TGraphicShares& operator=(const TGraphicShares&) = delete;
  ~TGraphicShares();

  // A copy of Source to share, one use counted for the caller; null for null. A copy that
  // TGraphic::SameImage finds the same as Source is taken again rather than made anew.
  TSharedGraphic* Share(TGraphic* Source);

  static TSharedGraphic* Acquire(TSharedGraphic* Shared);
  static void Release(TSharedGraphic* Shared);

 private:
  struct TEntry {
    TSharedGraphic* Shared = nullptr;
    // The graphic it was last found the same as: checked first, so that rows filled from the
    // same few pictures cost one SameImage each. Only compared, never followed.
    const TGraphic* LastSource = nullptr;
  };
  std::array<TEntry, 8> FRecent{};
  std::size_t FNext = 0;  // the entry the next new copy replaces
};

class TRowPicture {
 public:
  TRowPicture() = default;
  TRowPicture(const TRowPicture&) = delete;
  TRowPicture& operator=(const TRowPicture&) = delete;
  ~TRowPicture();

  // What to paint; null when there is none. Never makes anything.
  TGraphic* Graphic() const;
  // The row's own picture, made when first asked for, with a copy of the shared graphic.
  TPicture* Own();

  // Shows Value's graphic (none for null). A row with a picture of its own copies into it;
  // otherwise the graphic is shared through Shares, or copied into a picture of the row's own
  // when there are none (a row outside a list).
  void Assign(TPicture* Value, TGraphicShares* Shares);
  // The same from another row (null: none); a graphic that row shares is shared again.
  void Assign(const TRowPicture* Source, TGraphicShares* Shares);

 private:
  // The low bit tells the two apart; both are allocated, so it is otherwise zero.
  static constexpr std::uintptr_t kOwnBit = 1;
  bool IsOwn() const { return (FBits & kOwnBit) != 0; }
  TPicture* OwnPicture() const { return reinterpret_cast<TPicture*>(FBits & ~kOwnBit); }
  TSharedGraphic* Shared() const {
    return IsOwn() ? nullptr : reinterpret_cast<TSharedGraphic*>(FBits);
  }
  void AssignGraphic(TGraphic* Value, TGraphicShares* Shares);
  // Drops what the row held and holds `Shared` (a use already counted for it).
  void Hold(TSharedGraphic* Shared);

  std::uintptr_t FBits = 0;  // TSharedGraphic* (or null), or TPicture* | kOwnBit
};
