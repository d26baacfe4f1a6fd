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

#include "control/ZestItems.h"
#include "control/ZestNineSlice.h"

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
  void PaintRowBackground(TCanvas* Buffer, int Index, int Width, int Height, bool Selected);
  void PaintRowContent(TCanvas* Buffer, TLZestItem* Item, int Index, int Width, int Height,
                       bool Selected);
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
