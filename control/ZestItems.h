// The rows of a TZestListBox: an item with its caption, pictures and two heights, and the
// collection whose change notices rebuild the list box's strings from the captions.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <vcl/Classes.h>
#include <vcl/Graphics.h>
#include <win32/Win32.h>

#include "control/ZestRowPicture.h"
#include "control/ZestRowText.h"
#include "control/ZestShortText.h"

class TZestListBox;
class TLZestItems;

// The heights a list box row can have; the item's height writers clamp to them, so what an item
// stores is what its row shows.
inline constexpr int kZestMinRowHeight = 1;
inline constexpr int kZestMaxRowHeight = 255;

// LB_SETITEMHEIGHT's lParam for a row height: the height in the low word, the high word zero.
inline LPARAM ZestRowHeightParam(int Height) {
  return static_cast<LPARAM>(static_cast<std::uint16_t>(Height));
}

// One row: its caption, pictures and heights. FExpanded is written only by the row painting.
// A list may hold a million rows, most of them without an extended text or picture and showing
// one of a few pictures: a row's picture shares its graphic with the rows given the same one
// (see TRowPicture), and the extended picture and text live in a block made when first needed,
// the text shared with the rows given an equal one (see TRowText).
class TLZestItem : public TCollectionItem {
  ZEST_CLASSINFO(TLZestItem)
 public:
  explicit TLZestItem(TCollection* Collection);
  ~TLZestItem() override;

  // Rows come by the million: they live in blocks of a TBlockArena (a larger, derived class on
  // the heap as usual).
  static void* operator new(std::size_t Size);
  static void operator delete(void* Block, std::size_t Size);

  // From another TLZestItem: pictures, texts and both heights (not the expanded flag).
  void Assign(TPersistent* Source) override;

  // Never null: an empty picture is made when the row has none yet. The picture is the row's
  // own, so a change made through it shows in this row only.
  TPicture* Picture() const { return FPicture.Own(); }
  void SetPicture(TPicture* Value);
  TPicture* ExPicture() const { return Extras().ExPicture.Own(); }
  void SetExPicture(TPicture* Value);
  AnsiString Caption() const { return AnsiString(FCaption.View()); }
  void SetCaption(const AnsiString& Value);
  const AnsiString& ExText() const;
  void SetExText(const AnsiString& Value);
  // A list box row is 1 to 255 pixels high: both writers clamp to that range before storing, so
  // the stored value, the answer to the row's measuring and every LB_SETITEMHEIGHT agree
  // (-5 and 0 give 1; 300, 65566 and 70000 give 255).
  int Height() const { return FHeight; }
  void SetHeight(int Value);
  int ExHeight() const { return FExHeight; }
  void SetExHeight(int Value);

  bool Expanded() const { return FExpanded; }

 private:
  friend class TZestListBox;  // the row painting flips FExpanded
  friend class TLZestItems;   // the rebuild reads the captions where they are
  struct TExtras {
    // From a TBlockArena of their own, like the rows.
    static void* operator new(std::size_t Size);
    static void operator delete(void* Block, std::size_t Size);
    TRowPicture ExPicture;
    TRowText ExText;
  };
  TExtras& Extras() const;
  // The list this row is in, whose graphics and texts its rows share; null outside one.
  TLZestItems* List() const;
  TGraphicShares* Shares() const;
  TTextShares* TextShares() const;
  // The graphic to paint, without making the pictures of a row that has none.
  TGraphic* PictureGraphic() const { return FPicture.Graphic(); }
  TGraphic* ExPictureGraphic() const;
  // LB_SETITEMHEIGHT for this row; nothing for an item outside a collection or while its
  // collection is being updated.
  void SetRowHeight(int Value);

  // 1..255 (see Height), so a byte each.
  std::uint8_t FHeight = 20;
  std::uint8_t FExHeight = 20;
  bool FExpanded = false;
  mutable TRowPicture FPicture;
  mutable std::unique_ptr<TExtras> FExtras;
  TShortText FCaption;
};

using TCollectionItemEvent = std::function<void(TCollectionItem* Item)>;

// The rows of one TZestListBox. Every change notice rebuilds the list box strings from the
// captions (one rebuild per update bracket); height changes resize a row without a rebuild.
class TLZestItems : public TCollection {
  ZEST_CLASSINFO(TLZestItems)
 public:
  explicit TLZestItems(TZestListBox* ListBox);
  ~TLZestItems() override;

  TLZestItem* Items(int Index) const { return static_cast<TLZestItem*>(GetItem(Index)); }
  TLZestItem* Add() { return static_cast<TLZestItem*>(TCollection::Add()); }

  const TCollectionItemEvent& OnItemChange() const { return FOnItemChange; }
  void SetOnItemChange(TCollectionItemEvent Value) { FOnItemChange = std::move(Value); }

 protected:
  void Update(TCollectionItem* Item) override;
  TPersistent* GetOwner() const override;
  virtual void DoItemChange(TCollectionItem* Item);

 private:
  friend class TLZestItem;  // its pictures and texts share FShares and FTextShares
  TZestListBox* FListBox;
  TCollectionItemEvent FOnItemChange;
  TGraphicShares FShares;
  TTextShares FTextShares;
};
