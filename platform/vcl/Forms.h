// The Forms unit of the class library: forms (top-level windows whose content comes from a
// stored form), the application object (start-up, the message loop, exception reporting) and the
// screen.
//
// Application and Screen are the class library's global objects, made on first use. Each ends
// with DoneApplication(), the exit procedure a program runs after its WinMain returns (RunWinMain
// does), or with the desktop that was current when it was made, whichever comes first: a test's
// fresh desktop starts without the last one's application and forms.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "vcl/Controls.h"

enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter,
};
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = Set<TBorderIcon>;
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TExceptionEvent = std::function<void(TObject* Sender, Exception* E)>;
using TShowHintEvent = std::function<void(AnsiString& HintStr, bool& CanShow, THintInfo& HintInfo)>;

class TScrollingWinControl : public TWinControl {
  ZEST_CLASSINFO(TScrollingWinControl)
 public:
  using TWinControl::TWinControl;
};

// A top-level window. Left, Top, Width and Height are its window rectangle (frame included);
// ClientWidth and ClientHeight its client area. Its controls live in its client area.
//
// A form class's content is read from the RCDATA resource named after the class in capitals
// (TForm1 -> "TFORM1") by AfterConstruction, which runs right after the C++ constructor (a base
// class's constructor cannot see the derived class's published fields and methods):
// Application->CreateForm calls it, and so must code that creates a form with `new`. A missing
// resource raises EResNotFound "Resource TForm1 not found" (the class name). When Scaled and the
// stored TextHeight differs from what the form's font measures, positions and sizes are scaled by
// the ratio (fonts keep theirs: the layout is fitted to them).
class TCustomForm : public TScrollingWinControl {
  ZEST_CLASSINFO(TCustomForm)
 public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;

  // Reads the stored form (except for TForm and TCustomForm themselves), then runs OnCreate.
  virtual void AfterConstruction();
  // Runs OnDestroy, marks the form and its components as being destroyed (no more events) and
  // destroys the windows, while the whole object still exists: the application (for the forms
  // it owns) and Release call it before deleting a form; the destructor does the rest without
  // OnDestroy for forms deleted otherwise.
  virtual void BeforeDestruction();

  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value) { TWinControl::SetBorderStyle(Value); }
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons Value);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition Value) { FPosition = Value; }
  TWindowState WindowState() const;
  void SetWindowState(TWindowState Value);
  bool Scaled() const { return FScaled; }
  void SetScaled(bool Value) { FScaled = Value; }
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int Value);
  // The text height the stored layout was made for; the font's measured one once read.
  int TextHeight() const { return FTextHeight; }
  void SetTextHeight(int Value);
  bool OldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool Value) { FOldCreateOrder = Value; }
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool Value) { FKeyPreview = Value; }
  // Shown in the caption; an empty icon means the application's.
  TIcon* Icon() const { return FIcon.get(); }
  void SetIcon(TIcon* Value) { FIcon->Assign(Value); }
  TCanvas* Canvas() const { return FCanvas.get(); }

  // The control with the focus while the form is active (or that gets it when it is).
  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* Value);
  bool Active() const;

  // Visible, in front, activated.
  void Show();
  // OnCloseQuery, OnClose; the application's main form ends the application (Terminate),
  // another form hides (caHide), minimises or frees itself as OnClose decides.
  void Close();
  virtual bool CloseQuery();
  // Frees the form once the messages already queued have been handled.
  void Release();

  const TNotifyEvent& OnCreate() const { return FOnCreate; }
  void SetOnCreate(TNotifyEvent Value) { FOnCreate = std::move(Value); }
  const TNotifyEvent& OnDestroy() const { return FOnDestroy; }
  void SetOnDestroy(TNotifyEvent Value) { FOnDestroy = std::move(Value); }
  const TNotifyEvent& OnShow() const { return FOnShow; }
  void SetOnShow(TNotifyEvent Value) { FOnShow = std::move(Value); }
  const TNotifyEvent& OnHide() const { return FOnHide; }
  void SetOnHide(TNotifyEvent Value) { FOnHide = std::move(Value); }
  const TNotifyEvent& OnActivate() const { return FOnActivate; }
  void SetOnActivate(TNotifyEvent Value) { FOnActivate = std::move(Value); }
  const TNotifyEvent& OnDeactivate() const { return FOnDeactivate; }
  void SetOnDeactivate(TNotifyEvent Value) { FOnDeactivate = std::move(Value); }
  const TNotifyEvent& OnPaint() const { return FOnPaint; }
  void SetOnPaint(TNotifyEvent Value) { FOnPaint = std::move(Value); }
  const TCloseEvent& OnClose() const { return FOnClose; }
  void SetOnClose(TCloseEvent Value) { FOnClose = std::move(Value); }
  const TCloseQueryEvent& OnCloseQuery() const { return FOnCloseQuery; }
  void SetOnCloseQuery(TCloseQueryEvent Value) { FOnCloseQuery = std::move(Value); }

  void Dispatch(void* Message) override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void ReadState(TReader& Reader) override;
  void Loaded() override;
  void ChangeScale(int M, int D) override;
  void PaintWindow(HDC DC) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  bool RefersTo(const TComponent* AComponent) const override;

 private:
  void ShowingChanged();
  void ApplyPosition();
  void Activated(bool Active);
  void FocusChanged(TWinControl* Control);
  void RememberActiveControl(TWinControl* Value);
  int MeasuredTextHeight() const;
  SIZE FrameGrowth(int from, int to);

  TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
  TPosition FPosition = poDesigned;
  TWindowState FWindowState = wsNormal;
  bool FScaled = true;
  int FPixelsPerInch = 96;
  int FTextHeight = 0;
  bool FOldCreateOrder = false;
  bool FKeyPreview = false;
  bool FPositioned = false;
  bool FCreated = false;
  bool FDestructionBegun = false;
  std::unique_ptr<TIcon> FIcon;
  std::unique_ptr<TControlCanvas> FCanvas;
  TWinControl* FActiveControl = nullptr;
  TNotifyEvent FOnCreate;
  TNotifyEvent FOnDestroy;
  TNotifyEvent FOnShow;
  TNotifyEvent FOnHide;
  TNotifyEvent FOnActivate;
  TNotifyEvent FOnDeactivate;
  TNotifyEvent FOnPaint;
  TCloseEvent FOnClose;
  TCloseQueryEvent FOnCloseQuery;
};

class TForm : public TCustomForm {
  ZEST_CLASSINFO(TForm)
 public:
  using TCustomForm::TCustomForm;
};

// The form a control sits on; null when none.
TCustomForm* GetParentForm(TControl* Control);

// ---------------------------------------------------------------------------------------------
// The application

class TApplication : public TComponent {
  ZEST_CLASSINFO(TApplication)
 public:
  explicit TApplication(TComponent* AOwner);
  // Destroys the forms.
  ~TApplication() override;

  // Gives the desktop (the current one, or the one the program's start-up unit makes on first
  // use) the built-in window classes and the look the program's manifest asks for; then runs the
  // initialisation hook, if one is installed.
  void Initialize();
  void SetInitProc(std::function<void()> Proc) { FInitProc = std::move(Proc); }

  // Constructs a form of class T owned by the application, with Reference holding its address
  // before the constructor runs; then reads it (AfterConstruction). On failure the form is
  // destroyed, Reference is null again and the exception goes on. The first form made becomes
  // MainForm and gets its window at once.
  template <class T>
  void CreateForm(T*& Reference);
  // The same from a class reference; Reference is set once the constructor has run.
  template <class T>
  void CreateForm(TClass InstanceClass, T** Reference);

  // Shows the main form (with the program's show command) and handles messages until WM_QUIT.
  // An exception from one message is reported with HandleException and the loop goes on.
  void Run();
  // Ends Run: posts WM_QUIT.
  void Terminate();
  bool Terminated() const { return FTerminated; }
  // Handles the messages waiting, then returns.
  void ProcessMessages();
  // Handles one message, waiting for it when none is there.
  void HandleMessage();

  // For the current exception: EAbort is ignored; any other goes to OnException when assigned,
  // else to ShowException (exceptions of other types as an Exception with their text). An
  // exception handled while a report is running is dropped: it comes from the report's own
  // messages, and reporting it would start the same report again.
  void HandleException(TObject* Sender);
  // A message box owned by the main form, captioned Title, with the message (and "." added
  // when its last character sorts after "."), MB_ICONERROR | MB_OK.
  void ShowException(Exception* E);
  const TExceptionEvent& OnException() const { return FOnException; }
  void SetOnException(TExceptionEvent Value) { FOnException = std::move(Value); }

  TCustomForm* MainForm() const { return FMainForm; }
  // By default the program file's name without directory and extension, every letter after
  // the first in lower case.
  AnsiString Title() const;
  void SetTitle(const AnsiString& Value) { FTitle = Value; }
  // The icon group "MAINICON" when the program has one.
  TIcon* Icon() const { return FIcon.get(); }
  AnsiString ExeName() const;
  // The show command Run shows the main form with (SW_SHOWNORMAL by default).
  int ShowCommand() const { return FShowCommand; }
  void SetShowCommand(int Value) { FShowCommand = Value; }

  // Hints (FormsHints.cpp). When the pointer comes to rest over a control whose ShowHint is true
  // and whose Hint (or a parent's, when its own is empty) is not, its short hint shows in a hint
  // window just below the pointer after HintPause milliseconds, or after HintShortPause when
  // another hint was showing a moment ago. It hides after HintHidePause, when the pointer leaves
  // the control (or the control's CursorRect, see THintInfo), on a key press or a click.
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  int HintPause() const { return FHintPause; }
  void SetHintPause(int Value) { FHintPause = Value; }
  int HintShortPause() const { return FHintShortPause; }
  void SetHintShortPause(int Value) { FHintShortPause = Value; }
  int HintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(int Value) { FHintHidePause = Value; }
  TColor HintColor() const { return FHintColor; }
  void SetHintColor(TColor Value) { FHintColor = Value; }
  // The long hint of the control under the pointer; OnHint runs whenever it changes.
  const AnsiString& Hint() const { return FHint; }
  void SetHint(const AnsiString& Value);
  const TNotifyEvent& OnHint() const { return FOnHint; }
  void SetOnHint(TNotifyEvent Value) { FOnHint = std::move(Value); }
  // Runs before a hint shows; may change its text and place or stop it (CanShow false).
  const TShowHintEvent& OnShowHint() const { return FOnShowHint; }
  void SetOnShowHint(TShowHintEvent Value) { FOnShowHint = std::move(Value); }
  // Shows the hint of the control under CursorPos (screen) now.
  void ActivateHint(const TPoint& CursorPos);
  // Hides the hint; the control's hint shows again only once the pointer has left it.
  void CancelHint();
  // The window the hints show in; null before the first hint.
  THintWindow* HintWindow() const { return FHintWindow.get(); }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TCustomForm;
  static void HintTimerProc(HWND, UINT, UINT_PTR Timer, DWORD);
  static void HintMessageHook(TControl* Control, const TMessage& Message);
  void HintMouseMessage(TControl* Control, const TMessage& Message);
  void HintTimerExpired(UINT_PTR Timer);
  void SetHintControl(TControl* Control);
  void StartHintTimer(UINT_PTR& Timer, int Milliseconds);
  void StopHintTimer(UINT_PTR& Timer);
  void HideHint();
  void EnsureDesktop();
  void FormCreated(TComponent* Instance);
  bool ProcessMessage(MSG& Msg);
  bool IsKeyMsg(MSG& Msg);
  void Idle();

  bool FDesktopReady = false;
  std::function<void()> FInitProc;
  TCustomForm* FMainForm = nullptr;
  bool FTerminated = false;
  AnsiString FTitle;
  std::unique_ptr<TIcon> FIcon;
  int FShowCommand = SW_SHOWNORMAL;
  TExceptionEvent FOnException;
  bool FReporting = false;  // inside HandleException's report
  bool FShowHint = true;
  int FHintPause = 500;
  int FHintShortPause = 50;
  int FHintHidePause = 2500;
  TColor FHintColor = clInfoBk;
  AnsiString FHint;
  TNotifyEvent FOnHint;
  TShowHintEvent FOnShowHint;
  std::unique_ptr<THintWindow> FHintWindow;
  TControl* FHintControl = nullptr;  // the control under the pointer
  bool FHintShown = false;           // its hint is on the screen
  TRect FHintCursorRect;             // screen: where the pointer keeps the shown hint
  UINT_PTR FShowTimer = 0;
  UINT_PTR FHideTimer = 0;
};

// The screen: its size and resolution, and the forms that exist.
class TScreen : public TComponent {
  ZEST_CLASSINFO(TScreen)
 public:
  explicit TScreen(TComponent* AOwner) : TComponent(AOwner) {}
  int Width() const;
  int Height() const;
  // The screen's density (GetDeviceCaps LOGPIXELSY): what stored forms scale to.
  int PixelsPerInch() const;
  int FormCount() const { return static_cast<int>(FForms.size()); }
  TCustomForm* Forms(int Index) const;  // EListError when out of range
  TCustomForm* ActiveForm() const;

 private:
  friend class TCustomForm;
  std::vector<TCustomForm*> FForms;
};

// The global objects: made on first use.
template <class T>
class TGlobalObject {
 public:
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  T* Get() const;
  // The object if it exists, without making it.
  T* Peek() const;
};

inline TGlobalObject<TApplication> Application;
inline TGlobalObject<TScreen> Screen;

// The exit procedure: destroys the application object (its forms and their controls) and the
// screen. The next use of Application or Screen makes new ones.
void DoneApplication();

// The program's entry point as the platform calls it: takes the program's file name, calls
// WinMain with the show command SW_SHOWNORMAL, runs DoneApplication and returns WinMain's result.
using TWinMain = int (*)(HINSTANCE Instance, HINSTANCE PrevInstance, LPSTR CmdLine, int CmdShow);
int RunWinMain(TWinMain WinMain, int argc, char** argv);

// The default title for a program file: its name without directory and extension, every letter
// after the first in lower case ("/opt/ZestListBoxDemo" -> "Zestlistboxdemo").
AnsiString DefaultApplicationTitle(std::string_view ExeName);
// Whether a manifest asks for version 6 of Microsoft.Windows.Common-Controls.
bool ManifestRequestsCommonControls6(std::string_view Manifest);

// ---------------------------------------------------------------------------------------------

template <class T>
void TApplication::CreateForm(T*& Reference) {
  static_assert(std::is_base_of_v<TComponent, T>, "CreateForm makes components");
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
  EnsureDesktop();
  // The reference holds the address before the constructor runs, as code inside the form may
  // expect; the storage is released with the object's own delete.
  void* storage = ::operator new(sizeof(T));
  Reference = static_cast<T*>(storage);
  T* instance = nullptr;
  try {
    instance = ::new (storage) T(this);
  } catch (...) {
    Reference = nullptr;
    ::operator delete(storage);
    throw;
  }
  try {
    FormCreated(instance);
  } catch (...) {
    Reference = nullptr;
    throw;
  }
}

template <class T>
void TApplication::CreateForm(TClass InstanceClass, T** Reference) {
  if (!InstanceClass || !InstanceClass->CreateComponent)
    RaiseFmt<EInvalidOperation>(SCannotCreateClass,
                                InstanceClass ? InstanceClass->Name : AnsiString("nil"));
  EnsureDesktop();
  TComponent* instance = InstanceClass->CreateComponent(this);
  T* typed = dynamic_cast<T*>(instance);
  if (!typed) {
    delete instance;
    RaiseFmt<EInvalidOperation>(SCannotCreateClass, InstanceClass->Name);
  }
  if (Reference) *Reference = typed;
  try {
    FormCreated(instance);
  } catch (...) {
    if (Reference) *Reference = nullptr;
    throw;
  }
}
