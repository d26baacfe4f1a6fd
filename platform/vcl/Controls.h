// The Controls unit of the class library: visual controls (TControl), controls with a window of
// their own (TWinControl) and the bridge between window procedures and message maps, controls
// painted by their parent (TGraphicControl), and the component (CM_) and reflected (CN_) messages.
//
// A windowed control's window is made when its handle is first needed (HandleNeeded: the parent's
// window first) and belongs to a window class named after the control's class, registered with
// the bridge as its procedure. Controls built on a built-in class (LISTBOX, BUTTON, COMBOBOX)
// copy that class and keep its procedure to hand unhandled messages to (DefaultHandler). The
// bridge finds the control through GWLP_USERDATA and runs WindowProc -> WndProc -> Dispatch
// (message handlers) -> DefaultHandler. An exception that leaves a message's handling there goes
// to the installed application exception handler (Forms installs Application->HandleException),
// never back into the window layer; Perform calls WindowProc directly and lets exceptions through.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"
#include "win32/WinUser.h"

// ---------------------------------------------------------------------------------------------
// Component messages (CM_) and notifications reflected to the control they concern (CN_).

constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_ACTIVATE = CM_BASE + 0, CM_DEACTIVATE = CM_BASE + 1,
               CM_FOCUSCHANGED = CM_BASE + 7, CM_PARENTFONTCHANGED = CM_BASE + 8,
               CM_PARENTCOLORCHANGED = CM_BASE + 9, CM_VISIBLECHANGED = CM_BASE + 11,
               CM_ENABLEDCHANGED = CM_BASE + 12, CM_COLORCHANGED = CM_BASE + 13,
               CM_FONTCHANGED = CM_BASE + 14, CM_CTL3DCHANGED = CM_BASE + 16,
               CM_PARENTCTL3DCHANGED = CM_BASE + 17, CM_TEXTCHANGED = CM_BASE + 18,
               CM_SHOWHINTCHANGED = CM_BASE + 23, CM_PARENTSHOWHINTCHANGED = CM_BASE + 24,
               CM_ENTER = CM_BASE + 26, CM_EXIT = CM_BASE + 27, CM_RELEASE = CM_BASE + 33,
               CM_HINTSHOW = CM_BASE + 48, CM_TABSTOPCHANGED = CM_BASE + 40,
               CM_RECREATEWND = CM_BASE + 51, CM_BORDERCHANGED = CM_BASE + 59;

constexpr UINT CN_BASE = 0xBC00;
constexpr UINT CN_DRAWITEM = CN_BASE + WM_DRAWITEM, CN_MEASUREITEM = CN_BASE + WM_MEASUREITEM,
               CN_VKEYTOITEM = CN_BASE + WM_VKEYTOITEM, CN_CHARTOITEM = CN_BASE + WM_CHARTOITEM,
               CN_COMMAND = CN_BASE + WM_COMMAND, CN_CTLCOLORLISTBOX = CN_BASE + WM_CTLCOLORLISTBOX,
               CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN,
               CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC;

// ---------------------------------------------------------------------------------------------
// Types

enum TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = Set<TAnchorKind>;

enum TControlStateItem {
  csLButtonDown,
  csClicked,
  csPalette,
  csReadingState,  // the control's stored properties are being assigned: writers only store
  csAlignmentNeeded,
  csFocusing,
  csCreating,  // the window is being made
  csPaintCopy,
  csCustomPaint,  // the control paints itself (WM_PAINT goes through PaintHandler)
  csDestroyingHandle,
};
using TControlState = Set<TControlStateItem>;

enum TControlStyleItem {
  csAcceptsControls,
  csCaptureMouse,
  csClickEvents,  // a press and release inside the control is a Click, a double click DblClick
  csFramed,
  csSetCaption,  // the caption follows the name while they are equal
  csOpaque,      // paints its whole area: Invalidate asks for no erase
  csDoubleClicks,
};
using TControlStyle = Set<TControlStyleItem>;

enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = Set<TShiftStateItem>;

using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TWndMethod = std::function<void(TMessage& Message)>;

// Dragging, docking and the context menu: published so that stored forms naming them read; no
// drag, dock or context menu happens yet, so they are stored and read back only.
enum TDragMode { dmManual, dmAutomatic };
enum TDragKind { dkDrag, dkDock };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
enum THelpType { htKeyword, htContext };
enum TImeMode {
  imDisable,
  imClose,
  imOpen,
  imDontCare,
  imSAlpha,
  imAlpha,
  imHira,
  imSKata,
  imKata,
  imChinese,
  imSHanguel,
  imHanguel
};
using THelpContext = int;
class TDragObject;
class TDragDockObject;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TDragOverEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y,
                                          TDragState State, bool& Accept)>;
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;
using TStartDragEvent = std::function<void(TObject* Sender, TDragObject*& DragObject)>;
using TStartDockEvent = std::function<void(TObject* Sender, TDragDockObject*& DragObject)>;
using TContextPopupEvent =
    std::function<void(TObject* Sender, const TPoint& MousePos, bool& Handled)>;

using TCursor = int;
constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4,
                  crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10,
                  crHourGlass = -11, crNo = -18, crHandPoint = -21, crSizeAll = -22;

// Controls use bsNone and bsSingle; forms use all of them.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;

enum TBevelKind { bkNone, bkTile, bkSoft, bkFlat };
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TBevelEdge { beLeft, beTop, beRight, beBottom };
using TBevelEdges = Set<TBevelEdge>;

// What CreateWindowEx gets for a control's window.
struct TCreateParams {
  AnsiString Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  HWND WndParent = nullptr;
  void* Param = nullptr;
  WNDCLASSEXA WindowClass{};  // lpfnWndProc: the procedure unhandled messages go to
  AnsiString WinClassName;
};

class TWinControl;
class TControl;
class THintWindow;

// What a hint is about to show: filled in by the application, offered to the control
// (CM_HINTSHOW, LParam pointing here; a nonzero result cancels the hint) and then to
// Application->OnShowHint, which may change any of it.
struct THintInfo {
  TControl* HintControl = nullptr;
  TPoint HintPos;        // screen: where the hint window's top-left corner goes
  int HintMaxWidth = 0;  // the hint's text wraps at this width
  TColor HintColor = 0;
  TRect CursorRect;       // control coordinates: the hint stays while the pointer is inside
  TPoint CursorPos;       // control coordinates
  int ReshowTimeout = 0;  // unused
  int HideTimeout = 0;    // milliseconds until the hint hides; 0 or less: it stays
  AnsiString HintStr;
  void* HintData = nullptr;
};

// The parts of a hint "short|long": the short part shows in the hint window, the long part goes
// to Application->OnHint (a status bar). Without a bar both are the whole text.
AnsiString GetShortHint(const AnsiString& Hint);
AnsiString GetLongHint(const AnsiString& Hint);

// Where a control's mouse, key and WM_MOUSELEAVE messages are shown first, for the hints (the
// application installs it; the message is not changed and goes on as usual).
using THintMessageHook = void (*)(TControl* Control, const TMessage& Message);
void SetHintMessageHook(THintMessageHook Hook);

// Called with the control whose message handling raised; the exception is the current one.
// A painting message (WM_PAINT, WM_NCPAINT, WM_ERASEBKGND, WM_DRAWITEM) that raises the same
// error as the last painting error the window reported is not handed on again: the painting raises
// at every repaint, and the report itself causes repaints. What the painting left out stays as
// erased.
using TApplicationHandleException = void (*)(TObject* Sender);
// Installed by the application object; with none, the exception goes on to the window layer.
void SetApplicationHandleException(TApplicationHandleException Handler);
TApplicationHandleException ApplicationHandleException();

// The windowed control a window belongs to; null for other windows and stale handles.
TWinControl* FindControl(HWND Handle);

// Releases the device contexts that control canvases took for drawing outside a paint.
void FreeDeviceContexts();

// ---------------------------------------------------------------------------------------------
// TControl

class TControl : public TComponent {
  ZEST_CLASSINFO(TControl)
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  // Position and size in the parent's client area (for forms: the window rectangle on the screen).
  int Left() const { return FLeft; }
  void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  int Top() const { return FTop; }
  void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  int Width() const { return FWidth; }
  void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  int Height() const { return FHeight; }
  void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  // Negative sizes count as 0; a size that would put the right or bottom edge past the int range
  // ends at it, so Left + Width and Top + Height always fit in an int.
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  void SetBoundsRect(const TRect& Rect);
  virtual TRect ClientRect() const;
  int ClientWidth() const { return ClientRect().Right; }
  void SetClientWidth(int Value);
  int ClientHeight() const { return ClientRect().Bottom; }
  void SetClientHeight(int Value);
  // The client area's top-left corner on the screen.
  virtual TPoint ClientOrigin() const;
  TPoint ClientToScreen(const TPoint& Point) const;
  TPoint ScreenToClient(const TPoint& Point) const;

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign Value);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);
  // The control's own font; changing it (in place or through SetFont) repaints the control and
  // clears ParentFont.
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);
  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool Value);
  bool ParentCtl3D() const { return FParentCtl3D; }
  void SetParentCtl3D(bool Value);
  const AnsiString& Hint() const { return FHint; }
  void SetHint(const AnsiString& Value) { FHint = Value; }
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value) { FCursor = Value; }
  // Whether the hint shows; with ParentShowHint (the default) the parent's choice. Setting
  // ShowHint ends following the parent, and a change passes down to the children that follow.
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool Value);

  // BiDiMode: every mode but bdLeftToRight reads right to left (DT_RTLREADING), and
  // bdRightToLeft also mirrors the caption's alignment (left becomes right, centre stays).
  // Setting it ends following the parent; with ParentBiDiMode the parent's mode holds. Honoured
  // in every locale: a program that asks for it gets it.
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode Value) {
    FBiDiMode = Value;
    FParentBiDiMode = false;
  }
  bool ParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool Value) { FParentBiDiMode = Value; }
  // The mode in effect: the parent's while following it.
  TBiDiMode EffectiveBiDiMode() const;
  bool UseRightToLeftReading() const { return EffectiveBiDiMode() != bdLeftToRight; }
  bool UseRightToLeftAlignment() const { return EffectiveBiDiMode() == bdRightToLeft; }
  // DrawText flags with the mode applied: the alignment mirrored and DT_RTLREADING added.
  UINT DrawTextBiDiModeFlags(UINT Flags) const;
  UINT DrawTextBiDiModeFlagsReadingOnly() const {
    return UseRightToLeftReading() ? DT_RTLREADING : 0;
  }

  // Stored and read back only (nothing behind them yet): PopupMenu, DragCursor, DragKind, DragMode,
  // HelpType, HelpKeyword, HelpContext and the drag, dock and context-menu events below.
  TComponent* PopupMenu() const { return FPopupMenu; }
  // Followed for its destruction: a freed menu leaves PopupMenu null, not dangling.
  void SetPopupMenu(TComponent* Value);
  TCursor DragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor Value) { FDragCursor = Value; }
  TDragKind DragKind() const { return FDragKind; }
  void SetDragKind(TDragKind Value) { FDragKind = Value; }
  TDragMode DragMode() const { return FDragMode; }
  void SetDragMode(TDragMode Value) { FDragMode = Value; }
  THelpType HelpType() const { return FHelpType; }
  void SetHelpType(THelpType Value) { FHelpType = Value; }
  const AnsiString& HelpKeyword() const { return FHelpKeyword; }
  void SetHelpKeyword(const AnsiString& Value) { FHelpKeyword = Value; }
  THelpContext HelpContext() const { return FHelpContext; }
  void SetHelpContext(THelpContext Value) { FHelpContext = Value; }
  const TDragDropEvent& OnDragDrop() const { return FOnDragDrop; }
  void SetOnDragDrop(TDragDropEvent Value) { FOnDragDrop = std::move(Value); }
  const TDragOverEvent& OnDragOver() const { return FOnDragOver; }
  void SetOnDragOver(TDragOverEvent Value) { FOnDragOver = std::move(Value); }
  const TEndDragEvent& OnEndDrag() const { return FOnEndDrag; }
  void SetOnEndDrag(TEndDragEvent Value) { FOnEndDrag = std::move(Value); }
  const TStartDragEvent& OnStartDrag() const { return FOnStartDrag; }
  void SetOnStartDrag(TStartDragEvent Value) { FOnStartDrag = std::move(Value); }
  const TEndDragEvent& OnEndDock() const { return FOnEndDock; }
  void SetOnEndDock(TEndDragEvent Value) { FOnEndDock = std::move(Value); }
  const TStartDockEvent& OnStartDock() const { return FOnStartDock; }
  void SetOnStartDock(TStartDockEvent Value) { FOnStartDock = std::move(Value); }
  const TContextPopupEvent& OnContextPopup() const { return FOnContextPopup; }
  void SetOnContextPopup(TContextPopupEvent Value) { FOnContextPopup = std::move(Value); }
  // The caption of labels, check boxes and forms; the window text of windowed controls.
  AnsiString Caption() const { return GetText(); }
  void SetCaption(const AnsiString& Value) { SetText(Value); }
  AnsiString Text() const { return GetText(); }

  TControlState ControlState() const { return FControlState; }
  void SetControlState(TControlState Value) { FControlState = Value; }
  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);
  bool HasParent() const override { return FParent != nullptr; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;
  void SetName(const AnsiString& NewName) override;

  // Builds a message and hands it to WindowProc at once: no queue, no window needed.
  LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);
  const TWndMethod& WindowProc() const { return FWindowProc; }
  // An empty method restores the default (WndProc).
  void SetWindowProc(TWndMethod Value) { FWindowProc = std::move(Value); }
  virtual void WndProc(TMessage& Message);
  void Dispatch(void* Message) override;
  void DefaultHandler(void* Message) override;

  // Without a window (or a parent window, for controls painted by their parent) these do nothing.
  virtual void Invalidate();
  virtual void Update();
  virtual void Repaint();
  void Refresh() { Repaint(); }
  void BringToFront();

  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent Value) { FOnClick = std::move(Value); }
  const TNotifyEvent& OnDblClick() const { return FOnDblClick; }
  void SetOnDblClick(TNotifyEvent Value) { FOnDblClick = std::move(Value); }
  const TMouseEvent& OnMouseDown() const { return FOnMouseDown; }
  void SetOnMouseDown(TMouseEvent Value) { FOnMouseDown = std::move(Value); }
  const TMouseEvent& OnMouseUp() const { return FOnMouseUp; }
  void SetOnMouseUp(TMouseEvent Value) { FOnMouseUp = std::move(Value); }
  const TMouseMoveEvent& OnMouseMove() const { return FOnMouseMove; }
  void SetOnMouseMove(TMouseMoveEvent Value) { FOnMouseMove = std::move(Value); }

 protected:
  virtual void Click();
  virtual void DblClick();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual AnsiString GetText() const { return FText; }
  virtual void SetText(const AnsiString& Value);
  // Sets csReadingState around the inherited ReadState, then takes the parent's font, colour and
  // 3-D look where the control follows its parent.
  void ReadState(TReader& Reader) override;
  void Loaded() override;
  // Scales position and size by M / D, and the control's own font (not one it takes from its
  // parent): a form read on a screen where its text measures differently fits its layout, and
  // on a denser screen its text, to the new size.
  virtual void ChangeScale(int M, int D);
  void Notification(TComponent* AComponent, TOperation Operation) override;
  bool RefersTo(const TComponent* AComponent) const override;
  // Asks the parent to lay out its aligned and anchored children again.
  void RequestAlign();
  // Remembers the current bounds and parent size as the reference for anchoring.
  void UpdateAnchorRules();
  // Geometry sums: a value past the int range stops at its end rather than wrapping.
  static int SaturatedInt(std::int64_t Value);
  // Extent at least 0 and at most what keeps Origin + Extent inside the int range.
  static int FittedExtent(int Origin, int Extent);
  // Repaints the part of the parent the control covers (controls painted by their parent).
  void InvalidateControl(bool IsVisible, bool IsOpaque);
  // True while the control's stored properties are assigned: writers only store.
  bool ReadingState() const { return FControlState.Contains(csReadingState); }
  // False once destruction has begun (csDestroying): handlers may belong to objects partly gone.
  bool EventsAllowed() const { return !ComponentState().Contains(csDestroying); }

 private:
  friend class TWinControl;
  void FontChanged();

  AnsiString FText;  // the text while there is no window
  TWinControl* FParent = nullptr;
  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  TAlign FAlign = alNone;
  TAnchors FAnchors{akLeft, akTop};
  TRect FAnchorBounds;  // bounds when the anchors were last taken
  TSize FAnchorParent;  // the parent's client size then
  bool FVisible = true;
  bool FEnabled = true;
  TColor FColor = clWindow;
  bool FParentColor = false;
  std::unique_ptr<TFont> FFont;
  bool FParentFont = true;
  bool FCtl3D = true;
  bool FParentCtl3D = true;
  AnsiString FHint;
  TCursor FCursor = crDefault;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TComponent* FPopupMenu = nullptr;
  TBiDiMode FBiDiMode = bdLeftToRight;
  bool FParentBiDiMode = true;
  TCursor FDragCursor = -12;  // crDrag
  TDragKind FDragKind = dkDrag;
  TDragMode FDragMode = dmManual;
  THelpType FHelpType = htContext;
  AnsiString FHelpKeyword;
  THelpContext FHelpContext = 0;
  TDragDropEvent FOnDragDrop;
  TDragOverEvent FOnDragOver;
  TEndDragEvent FOnEndDrag;
  TStartDragEvent FOnStartDrag;
  TEndDragEvent FOnEndDock;
  TStartDockEvent FOnStartDock;
  TContextPopupEvent FOnContextPopup;
  TControlState FControlState;
  TControlStyle FControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  TWndMethod FWindowProc;
  TNotifyEvent FOnClick;
  TNotifyEvent FOnDblClick;
  TMouseEvent FOnMouseDown;
  TMouseEvent FOnMouseUp;
  TMouseMoveEvent FOnMouseMove;
};

// ---------------------------------------------------------------------------------------------
// TWinControl

class TWinControl : public TControl {
  ZEST_CLASSINFO(TWinControl)
 public:
  explicit TWinControl(TComponent* AOwner);
  // Destroys the window (messages of that go to this class's handlers only) and the child
  // controls.
  ~TWinControl() override;

  // The window, made first if needed (HandleNeeded).
  HWND Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }
  // Makes the parent's window, then this control's; EInvalidOperation "Control '%s' has no
  // parent window" when there is neither a parent nor a ParentWindow.
  void HandleNeeded();
  // A window of another library to live in, for a control without a Parent.
  HWND ParentWindow() const { return FParentWindow; }
  void SetParentWindow(HWND Value);

  // The background brush; its colour follows Color.
  TBrush* Brush() const { return FBrush.get(); }
  // Painted into an off-screen bitmap first; the system's erase requests are then ignored.
  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }
  // A ring of this many pixels inside the border, painted with Brush, outside the client area.
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int Value);
  TBevelKind BevelKind() const { return FBevelKind; }
  void SetBevelKind(TBevelKind Value);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut Value);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut Value);
  TBevelEdges BevelEdges() const { return FBevelEdges; }
  void SetBevelEdges(TBevelEdges Value);
  // The input method: stored and read back only.
  TImeMode ImeMode() const { return FImeMode; }
  void SetImeMode(TImeMode Value) { FImeMode = Value; }
  const AnsiString& ImeName() const { return FImeName; }
  void SetImeName(const AnsiString& Value) { FImeName = Value; }
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int Value);

  // The position among the parent's windowed children in tab order (-1 without a parent). The
  // windows are kept in that z-order.
  int TabOrder() const;
  void SetTabOrder(int Value);
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value);
  void SetFocus();
  virtual bool Focused() const;
  virtual bool CanFocus() const;
  // The next (or previous) windowed descendant in tab order after CurControl, wrapping around.
  TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
  void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
  // Windowed descendants in tab order, depth first.
  void GetTabOrderList(std::vector<TWinControl*>& List) const;

  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int Index) const;  // EListError when out of range
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  TControl* ControlAtPos(const TPoint& Pos, bool AllowDisabled) const;

  void DisableAlign() { ++FAlignLevel; }
  void EnableAlign();
  void Realign();

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  TRect ClientRect() const override;
  TPoint ClientOrigin() const override;
  void Invalidate() override;
  void Update() override;
  void Repaint() override;
  void WndProc(TMessage& Message) override;
  void Dispatch(void* Message) override;
  // With a window: its original window procedure; without one: the text messages.
  void DefaultHandler(void* Message) override;

  const TKeyEvent& OnKeyDown() const { return FOnKeyDown; }
  void SetOnKeyDown(TKeyEvent Value) { FOnKeyDown = std::move(Value); }
  const TKeyEvent& OnKeyUp() const { return FOnKeyUp; }
  void SetOnKeyUp(TKeyEvent Value) { FOnKeyUp = std::move(Value); }
  const TKeyPressEvent& OnKeyPress() const { return FOnKeyPress; }
  void SetOnKeyPress(TKeyPressEvent Value) { FOnKeyPress = std::move(Value); }
  const TNotifyEvent& OnEnter() const { return FOnEnter; }
  void SetOnEnter(TNotifyEvent Value) { FOnEnter = std::move(Value); }
  const TNotifyEvent& OnExit() const { return FOnExit; }
  void SetOnExit(TNotifyEvent Value) { FOnExit = std::move(Value); }

 protected:
  virtual void CreateParams(TCreateParams& Params);
  // Makes the window a copy of a built-in class: Params.WindowClass becomes that class's, whose
  // procedure then receives what the control leaves unhandled.
  void CreateSubClass(TCreateParams& Params, const char* ClassName);
  // A sunken client edge (Ctl3D) or a one-pixel border for bsSingle.
  void AddBorderStyle(TCreateParams& Params, TBorderStyle Style) const;
  // Registers the control's window class and makes the window (CreateWindowHandle), then gives
  // it the control's font. Descendants put their saved state back after the inherited call.
  virtual void CreateWnd();
  virtual void CreateWindowHandle(const TCreateParams& Params);
  // Destroys the window (DestroyWindowHandle); descendants save their state before.
  virtual void DestroyWnd();
  virtual void DestroyWindowHandle();
  // Makes the window (and those of the children) if there is none.
  void CreateHandle();
  // Destroys the window and those of the children.
  void DestroyHandle();
  // Destroys the window now; a new one is made at once while the parent has a window, else
  // the next time one is needed. Saved state survives through DestroyWnd / CreateWnd.
  void RecreateWnd();
  // Lays out the aligned children in Rect (the client area), then the anchored ones.
  virtual void AlignControls(TControl* AControl, TRect& Rect);
  // The control's own painting (PaintHandler); the base paints nothing.
  virtual void PaintWindow(HDC DC);
  // Paints the visible children drawn by this control (graphic controls) into DC.
  void PaintControls(HDC DC);
  // BeginPaint (unless the message brings a DC), PaintWindow, PaintControls, EndPaint.
  void PaintHandler(TMessage& Message);
  virtual void KeyDown(WORD& Key, TShiftState Shift);
  virtual void KeyUp(WORD& Key, TShiftState Shift);
  virtual void KeyPress(char& Key);
  void ReadState(TReader& Reader) override;
  void Loaded() override;
  void ChangeScale(int M, int D) override;
  // ChangeScale on every child.
  void ScaleControls(int M, int D);
  void SetText(const AnsiString& Value) override;
  AnsiString GetText() const override;
  void SetBorderStyle(TBorderStyle Value);
  WNDPROC DefWndProc() const { return FDefWndProc; }
  // The child whose window this is, if it is a child control's; used by the reflection.
  TWinControl* FindChildControl(HWND Child) const;

  TBorderStyle FBorderStyle = bsNone;

 private:
  friend LRESULT ControlWindowProc(HWND, UINT, WPARAM, LPARAM);
  friend class TControl;
  LRESULT MainWndProc(UINT Msg, WPARAM WParam, LPARAM LParam);
  void AttachHandle(HWND Handle);
  void DetachHandle();
  void UpdateBoundsFromWindow();
  void UpdateTabOrderZ();
  void CreateChildHandles();
  void ApplyAnchors(TControl* Control);
  bool HandleMessage(TMessage& Message);
  bool HandleMouseForGraphicChild(TMessage& Message);
  bool Reflect(HWND Child, TMessage& Message);
  void EraseBackground(TMessage& Message);
  void PaintDoubleBuffered(TMessage& Message);
  void AdjustClientForBorder(TMessage& Message);
  void PaintBorder();
  void SetTabOrderIndex(int Value);

  HWND FHandle = nullptr;
  HWND FParentWindow = nullptr;
  WNDPROC FDefWndProc = nullptr;
  UINT FNextChildId = 0x100;
  std::vector<TControl*> FControls;    // all children, in z-order of insertion
  std::vector<TWinControl*> FTabList;  // the windowed children in tab order
  std::unique_ptr<TBrush> FBrush;
  bool FDoubleBuffered = false;
  int FBorderWidth = 0;
  TBevelKind FBevelKind = bkNone;
  TBevelCut FBevelInner = bvRaised;
  TBevelCut FBevelOuter = bvLowered;
  TBevelEdges FBevelEdges{beLeft, beTop, beRight, beBottom};
  int FBevelWidth = 1;
  TImeMode FImeMode = imDontCare;
  AnsiString FImeName;
  int FTabOrder = -1;  // while reading: the stored value, applied when reading ends
  bool FTabStop = false;
  int FAlignLevel = 0;
  bool FAligning = false;
  AnsiString FPaintError;  // the last painting error reported for this window
  TKeyEvent FOnKeyDown;
  TKeyEvent FOnKeyUp;
  TKeyPressEvent FOnKeyPress;
  TNotifyEvent FOnEnter;
  TNotifyEvent FOnExit;
};

// ---------------------------------------------------------------------------------------------
// Canvases of controls, controls painted by their parent

// A canvas on a control: attached to a paint's DC by the control, or, when used outside a paint,
// to a DC it takes itself (the control's client area; for a graphic control, its part of the
// parent's) and gives back with FreeHandle or FreeDeviceContexts.
class TControlCanvas : public TCanvas {
  ZEST_CLASSINFO(TControlCanvas)
 public:
  TControlCanvas() = default;
  ~TControlCanvas() override;
  TControl* Control() const { return FControl; }
  void SetControl(TControl* Value);
  void FreeHandle();

 protected:
  void CreateHandle() override;

 private:
  TControl* FControl = nullptr;
  HDC FDeviceContext = nullptr;
  HWND FWindowHandle = nullptr;
};

class TGraphicControl : public TControl {
  ZEST_CLASSINFO(TGraphicControl)
 public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;
  TCanvas* Canvas() const { return FCanvas.get(); }
  void Dispatch(void* Message) override;

 protected:
  // Draws the control on Canvas (origin at its top-left corner, clipped to its bounds).
  virtual void Paint() {}

 private:
  std::unique_ptr<TControlCanvas> FCanvas;
};

// ---------------------------------------------------------------------------------------------
// THintWindow

// A small top-level popup with a hint's text: the colour of tool tips, a one-pixel border, never
// activated, and the mouse passes through it to what lies beneath.
class THintWindow : public TWinControl {
  ZEST_CLASSINFO(THintWindow)
 public:
  explicit THintWindow(TComponent* AOwner);
  // Shows AHint in Rect (screen), moved inside the screen when it would leave it.
  virtual void ActivateHint(const TRect& Rect, const AnsiString& AHint);
  // The size AHint needs (at 0,0), its lines wrapped at MaxWidth.
  virtual TRect CalcHintRect(int MaxWidth, const AnsiString& AHint, void* AData);
  // Hides the window and lets it go.
  void ReleaseHandle();
  // Whether the window is on the screen now.
  bool Showing() const;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void PaintWindow(HDC DC) override;
};

// Registers the unit's identifiers (the cursors) with the class registry; InitializeClassLibrary()
// calls it.
void InitializeControlsUnit();
