// The StdCtrls unit of the class library: list boxes (with owner drawing), check boxes,
// drop-down lists and labels, on the built-in window classes LISTBOX, BUTTON and COMBOBOX.
//
// Unit initialisation registers TListBox, TCheckBox, TComboBox and TLabel with the class registry
// (InitializeStdCtrlsUnit below), so that stored forms can name them.
#pragma once

#include <memory>

#include "vcl/Controls.h"

// ---------------------------------------------------------------------------------------------
// List boxes

// The state of an owner-drawn row: ODS_xxx bit i is element i.
enum TOwnerDrawStateItem {
  odSelected,
  odGrayed,
  odDisabled,
  odChecked,
  odFocused,
  odDefault,
  odHotLight,
  odInactive,
  odNoAccel,
  odNoFocusRect,
  odReserved1,
  odReserved2,
  odComboBoxEdit,
};
using TOwnerDrawState = Set<TOwnerDrawStateItem>;

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };

using TMeasureItemEvent = std::function<void(TWinControl* Control, int Index, int& Height)>;
using TDrawItemEvent =
    std::function<void(TWinControl* Control, int Index, const TRect& Rect, TOwnerDrawState State)>;

inline constexpr const char* SInsertLineError = "Unable to insert a line";

// A list control: a window of items with a current item.
class TCustomListControl : public TWinControl {
  ZEST_CLASSINFO(TCustomListControl)
 public:
  using TWinControl::TWinControl;
  virtual int ItemIndex() const = 0;
  virtual void SetItemIndex(int Value) = 0;
};

// A list control that can select several items.
class TCustomMultiSelectListControl : public TCustomListControl {
  ZEST_CLASSINFO(TCustomMultiSelectListControl)
 public:
  using TCustomListControl::TCustomListControl;
  bool MultiSelect() const { return FMultiSelect; }
  virtual void SetMultiSelect(bool Value) = 0;
  virtual int SelCount() const = 0;

 protected:
  bool FMultiSelect = false;
};

class TListBoxStrings;

// A list box on the built-in LISTBOX class.
//
// Items are the window's strings: changing them needs the window and makes it (so a list box
// without a parent window raises "Control '%s' has no parent window"); reading them without a
// window answers from the strings kept since the last window went, without making one. Whenever
// the window is destroyed (re-creation included) its strings, top row and current index are
// kept and put back into the next window: each string is added again, and so measured again.
//
// Owner drawing: CN_MEASUREITEM answers ItemHeight for lbOwnerDrawFixed; for
// lbOwnerDrawVariable MeasureItem (OnMeasureItem) gets ItemHeight as the starting height.
// CN_DRAWITEM attaches Canvas to the DC with the control's Font and Brush, switches to the
// highlight colours for selected rows, calls DrawItem (OnDrawItem, or a fill and the text 2 px
// in) for rows 0 and up and only fills the rectangle for -1, draws the focus rectangle after
// that when the row has the focus, and detaches the canvas.
// Stored and read back only (nothing behind them yet): AutoComplete and the virtual-list events
// OnData, OnDataFind and OnDataObject.
using TLBGetDataEvent = std::function<void(TWinControl* Control, int Index, AnsiString& Data)>;
using TLBFindDataEvent = std::function<int(TWinControl* Control, AnsiString FindString)>;
using TLBGetDataObjectEvent =
    std::function<void(TWinControl* Control, int Index, TObject*& DataObject)>;

class TCustomListBox : public TCustomMultiSelectListControl {
  ZEST_CLASSINFO(TCustomListBox)
 public:
  explicit TCustomListBox(TComponent* AOwner);
  ~TCustomListBox() override;

  TStrings* Items() const;
  void SetItems(TStrings* Value);
  int Count() const;
  TCanvas* Canvas() const;

  // Style, MultiSelect, ExtendedSelect, Sorted and IntegralHeight re-create the window.
  TListBoxStyle Style() const { return FStyle; }
  void SetStyle(TListBoxStyle Value);
  void SetMultiSelect(bool Value) override;
  bool ExtendedSelect() const { return FExtendedSelect; }
  void SetExtendedSelect(bool Value);
  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  bool IntegralHeight() const { return FIntegralHeight; }
  void SetIntegralHeight(bool Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value) { TWinControl::SetBorderStyle(Value); }
  // The standard style answers the window's row height; the others their own value.
  int ItemHeight() const;
  // Ignores values of 0 or less and the current value; otherwise stores it and re-creates the
  // window when there is one.
  void SetItemHeight(int Value);
  // The control's bounds and font, and the owner-drawn styles' ItemHeight.
  void ChangeScale(int M, int D) override;

  // Single selection: the selected row (-1 for none); multiple selection: the caret row, which
  // SetItemIndex only moves. Without a window: the index kept for the next window.
  int ItemIndex() const override;
  void SetItemIndex(int Value) override;
  int TopIndex() const;
  void SetTopIndex(int Value);
  // EListError "List index out of bounds (%d)" for a bad index.
  bool Selected(int Index) const;
  void SetSelected(int Index, bool Value);
  // -1 for single-selection boxes (as LB_GETSELCOUNT).
  int SelCount() const override;
  void Clear();
  // The row at a client point; -1 outside the rows.
  int ItemAtPos(const TPoint& Pos, bool Existing) const;
  TRect ItemRect(int Index) const;

  // Tab stops every TabWidth dialog units (four to an average character); 0 draws tabs as
  // nothing special. Changing it between 0 and not 0 re-creates the window.
  int TabWidth() const { return FTabWidth; }
  void SetTabWidth(int Value);
  // The width in pixels the rows are said to have (LB_SETHORIZONTALEXTENT); the window keeps it.
  int ScrollWidth() const;
  void SetScrollWidth(int Value);
  bool AutoComplete() const { return FAutoComplete; }
  void SetAutoComplete(bool Value) { FAutoComplete = Value; }
  const TLBGetDataEvent& OnData() const { return FOnData; }
  void SetOnData(TLBGetDataEvent Value) { FOnData = std::move(Value); }
  const TLBFindDataEvent& OnDataFind() const { return FOnDataFind; }
  void SetOnDataFind(TLBFindDataEvent Value) { FOnDataFind = std::move(Value); }
  const TLBGetDataObjectEvent& OnDataObject() const { return FOnDataObject; }
  void SetOnDataObject(TLBGetDataObjectEvent Value) { FOnDataObject = std::move(Value); }

  const TMeasureItemEvent& OnMeasureItem() const { return FOnMeasureItem; }
  void SetOnMeasureItem(TMeasureItemEvent Value) { FOnMeasureItem = std::move(Value); }
  const TDrawItemEvent& OnDrawItem() const { return FOnDrawItem; }
  void SetOnDrawItem(TDrawItemEvent Value) { FOnDrawItem = std::move(Value); }
  void Dispatch(void* Message) override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  // OnMeasureItem; Height arrives as ItemHeight.
  virtual void MeasureItem(int Index, int& Height);
  // OnDrawItem, or: fill Rect and draw the row's text 2 pixels in.
  virtual void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State);

  int FItemHeight = 16;

 private:
  friend class TListBoxStrings;
  void MeasureRow(TMessage& Message);
  void DrawRow(TMessage& Message);
  void SaveWindowState();
  int WindowItemIndex() const;

  std::unique_ptr<TListBoxStrings> FItems;
  std::unique_ptr<TControlCanvas> FCanvas;
  // What the last window held, while there is none.
  std::unique_ptr<TStringList> FSaveItems;
  int FSaveTopIndex = 0;
  int FSaveItemIndex = -1;
  TListBoxStyle FStyle = lbStandard;
  bool FExtendedSelect = true;
  bool FSorted = false;
  bool FIntegralHeight = false;
  int FTabWidth = 0;
  int FScrollWidth = 0;
  bool FAutoComplete = true;
  TLBGetDataEvent FOnData;
  TLBFindDataEvent FOnDataFind;
  TLBGetDataObjectEvent FOnDataObject;
  TMeasureItemEvent FOnMeasureItem;
  TDrawItemEvent FOnDrawItem;
};

class TListBox : public TCustomListBox {
  ZEST_CLASSINFO(TListBox)
 public:
  using TCustomListBox::TCustomListBox;
};

// ---------------------------------------------------------------------------------------------
// Check boxes

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

// A check box on the built-in BUTTON class (BS_AUTOCHECKBOX, BS_AUTO3STATE with AllowGrayed).
// OnClick fires after a user's click or key changed the state (BN_CLICKED), never when Checked
// or State is set in code or read from a stored form.
class TCustomCheckBox : public TWinControl {
  ZEST_CLASSINFO(TCustomCheckBox)
 public:
  explicit TCustomCheckBox(TComponent* AOwner);

  // taRightJustify (the default) puts the caption right of the box.
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool Value);
  bool Checked() const { return FState == cbChecked; }
  void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
  TCheckBoxState State() const { return FState; }
  void SetState(TCheckBoxState Value);
  void Dispatch(void* Message) override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;

 private:
  TAlignment FAlignment = taRightJustify;
  bool FAllowGrayed = false;
  TCheckBoxState FState = cbUnchecked;
};

class TCheckBox : public TCustomCheckBox {
  ZEST_CLASSINFO(TCheckBox)
 public:
  using TCustomCheckBox::TCustomCheckBox;
};

// ---------------------------------------------------------------------------------------------
// Combo boxes

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TComboBoxStrings;

// A drop-down list on the built-in COMBOBOX class. Items behave as a list box's (changing them
// makes the window). ItemIndex selects without a notification (CB_SETCURSEL); while the combo
// box is read from a stored form it is kept and applied when reading ends, after the items.
// OnChange fires only when the user picks another item (CBN_SELCHANGE).
class TCustomComboBox : public TCustomListControl {
  ZEST_CLASSINFO(TCustomComboBox)
 public:
  explicit TCustomComboBox(TComponent* AOwner);
  ~TCustomComboBox() override;

  TStrings* Items() const;
  void SetItems(TStrings* Value);
  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle Value);
  int ItemIndex() const override;
  void SetItemIndex(int Value) override;
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int Value);
  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int Value) { FDropDownCount = Value; }
  bool DroppedDown() const;
  void SetDroppedDown(bool Value);
  // Stored and read back only.
  bool AutoComplete() const { return FAutoComplete; }
  void SetAutoComplete(bool Value) { FAutoComplete = Value; }
  // The selected item's text; setting it selects the item with that text (ignoring case).
  void SetText(const AnsiString& Value) override;

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
  const TNotifyEvent& OnDropDown() const { return FOnDropDown; }
  void SetOnDropDown(TNotifyEvent Value) { FOnDropDown = std::move(Value); }
  const TNotifyEvent& OnCloseUp() const { return FOnCloseUp; }
  void SetOnCloseUp(TNotifyEvent Value) { FOnCloseUp = std::move(Value); }
  void Dispatch(void* Message) override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Loaded() override;
  AnsiString GetText() const override;
  virtual void Change();

 private:
  friend class TComboBoxStrings;
  std::unique_ptr<TComboBoxStrings> FItems;
  std::unique_ptr<TStringList> FSaveItems;
  int FSaveItemIndex = -1;
  TComboBoxStyle FStyle = csDropDown;
  bool FAutoComplete = true;
  int FItemHeight = 16;
  bool FSorted = false;
  int FDropDownCount = 8;
  TNotifyEvent FOnChange;
  TNotifyEvent FOnDropDown;
  TNotifyEvent FOnCloseUp;
};

class TComboBox : public TCustomComboBox {
  ZEST_CLASSINFO(TComboBox)
 public:
  using TCustomComboBox::TCustomComboBox;
};

// ---------------------------------------------------------------------------------------------
// Labels

enum TTextLayout { tlTop, tlCenter, tlBottom };

// Text painted by the parent (DrawText in the parent's WM_PAINT). With AutoSize it takes the size
// of its text (keeping the edge its Alignment anchors); an opaque label fills itself with Color.
class TCustomLabel : public TGraphicControl {
  ZEST_CLASSINFO(TCustomLabel)
 public:
  explicit TCustomLabel(TComponent* AOwner);
  ~TCustomLabel() override;

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout Value);
  bool Transparent() const { return !ControlStyle().Contains(csOpaque); }
  void SetTransparent(bool Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool Value);
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* Value);
  void Dispatch(void* Message) override;

 protected:
  void Paint() override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  bool RefersTo(const TComponent* AComponent) const override;
  // Resizes to the text when AutoSize (not while reading).
  void AdjustBounds();

 private:
  UINT TextFormat() const;

  TAlignment FAlignment = taLeftJustify;
  bool FAutoSize = true;
  TTextLayout FLayout = tlTop;
  bool FWordWrap = false;
  bool FShowAccelChar = true;
  TWinControl* FFocusControl = nullptr;
};

class TLabel : public TCustomLabel {
  ZEST_CLASSINFO(TLabel)
 public:
  using TCustomLabel::TCustomLabel;
};

// Registers the unit's classes with the class registry (idempotent); InitializeClassLibrary()
// calls it.
void InitializeStdCtrlsUnit();
