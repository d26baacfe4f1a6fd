// Unit ZestListBox: an owner-drawn list box whose rows carry a picture, a caption and, while
// selected, an extended text and picture; a selected row may grow to a second height. The rows
// are described by an item collection whose captions the list box strings mirror; a header band
// is painted in the window frame above the rows; the selected row is drawn on a skin bitmap
// stretched by NineSliceBlt.
#pragma once

#include <array>
#include <optional>

#include <vcl/Classes.h>
#include <vcl/Controls.h>
#include <vcl/Graphics.h>
#include <vcl/StdCtrls.h>
#include <win32/Win32.h>

#include "control/ZestRowPicture.h"
#include "control/ZestRowText.h"
#include "control/ZestShortText.h"

class TZestListBox;
class TLZestItems;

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

class TZestListBox : public TCustomListBox {
  ZEST_CLASSINFO(TZestListBox)
 public:
  explicit TZestListBox(TComponent* AOwner);
  ~TZestListBox() override;

  void Dispatch(void* Message) override;

  TBitmap* ItemBitmap() const { return FItemBitmap.get(); }
  void SetItemBitmap(TBitmap* Value);
  int ItemMargin() const { return FItemMargin; }
  void SetItemMargin(int Value);
  bool ShowHeader() const { return FShowHeader; }
  void SetShowHeader(bool Value);
  bool AllowExpand() const { return FAllowExpand; }
  void SetAllowExpand(bool Value);
  int HeaderHeight() const { return FHeaderHeight; }
  void SetHeaderHeight(int Value);
  TColor HeaderColor() const { return FHeaderColor; }
  void SetHeaderColor(TColor Value);
  const AnsiString& Header() const { return FHeader; }
  void SetHeader(const AnsiString& Value);
  TFont* HeaderFont() const { return FHeaderFont.get(); }
  void SetHeaderFont(TFont* Value);
  TAlignment HeaderAlignment() const { return FHeaderAlignment; }
  void SetHeaderAlignment(TAlignment Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TLZestItems* ZestItems() const { return FZestItems.get(); }
  void SetZestItems(TLZestItems* Value);
  TColor ItemColor1() const { return FItemColor1; }
  void SetItemColor1(TColor Value);
  TColor ItemColor2() const { return FItemColor2; }
  void SetItemColor2(TColor Value);
  TFont* ExFont() const { return FExFont.get(); }
  void SetExFont(TFont* Value);
  TZestListBox* Prototype() const { return FPrototype; }
  void SetPrototype(TZestListBox* Value);

  // Paints the header band into the window frame at once (makes the window if need be).
  void WMNCPaint();

  void MyMeasureItem(TWinControl* Control, int Index, int& Height);
  void MyDrawItem(TWinControl* Control, int Index, const TRect& Rect, TOwnerDrawState State);

  // The off-screen row bitmap: 0 x 0 between paints.
  const TBitmap* Buffer() const { return FBuffer.get(); }

 protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  bool RefersTo(const TComponent* AComponent) const override;
  // With the bounds and the font: HeaderHeight, every row's Height and ExHeight, HeaderFont and
  // ExFont; the insets, the picture sizes and the skin's corners are then drawn at this scale.
  void ChangeScale(int M, int D) override;
  void WMNCCalcSize(TMessage* Message);
  void EraseBkgnd(TMessage* Message);

 private:
  // ItemHeight writer: ignores 0 or less and the current value, re-creates the window; more
  // than a row can have (255) gives 255.
  void SetBaseRowHeight(int Value);
  void RecalculateFrame();
  TBitmap* Skin() const;
  // A length of the unscaled control at the scale ChangeScale has brought it to.
  int Scaled(int Value) const { return MulDiv(Value, FScaleM, FScaleD); }
  void PaintRow(TLZestItem* Item, int Index, const TRect& Rect, bool Selected);
  void ReleaseBuffer();  // back to 0 x 0

  std::unique_ptr<TBitmap> FItemBitmap;
  std::unique_ptr<TBitmap> FBuffer;
  bool FPaintingRows = false;  // inside WM_PAINT: the rows share FBuffer until it is over
  bool FShowHeader = true;
  bool FAllowExpand = true;
  int FItemMargin = 0;
  int FHeaderHeight = 18;
  TZestListBox* FPrototype = nullptr;
  TColor FHeaderColor = clActiveBorder;
  AnsiString FHeader;
  std::unique_ptr<TFont> FHeaderFont;
  TAlignment FHeaderAlignment = taLeftJustify;
  TAlignment FAlignment = taLeftJustify;
  std::unique_ptr<TLZestItems> FZestItems;
  TColor FItemColor1 = clWhite;
  TColor FItemColor2 = clGray;
  std::unique_ptr<TFont> FExFont;
  // The scale the control was brought to, as a reduced fraction: 1 / 1 as made.
  int FScaleM = 1;
  int FScaleD = 1;
};

// Puts TZestListBox on the "Samples" page of a design environment.
void Register();

// Unit initialisation: registers TZestListBox with the class registry, so that stored forms can
// name it. Above the class library, so a program using the control calls it once at start-up.
void InitializeZestListBoxUnit();
