// TApplication: the desktop, creating forms, the message loop and exception reporting; the
// global objects and the program's entry and exit. The program's icon and manifest are read in
// their own units (ProgramIcon, ProgramManifest).
#include <unistd.h>

#include <array>
#include <cstring>
#include <utility>

#include "base/ScopeExit.h"
#include "vcl/Forms.h"
#include "vcl/ProgramIcon.h"
#include "vcl/ProgramManifest.h"
#include "win32/WinRes.h"
#include "win32/controls/Controls.h"
#include "win32/user/Desktop.h"

namespace {

// SW_SHOWMINNOACTIVE, which WinUser.h does not declare.
constexpr int kShowMinNoActive = 7;

struct GlobalObjectsLease;

// A global object, and the desktop's lease on it when it was made while a desktop was current.
template <class T>
struct GlobalSlot {
  T* object = nullptr;
  GlobalObjectsLease* lease = nullptr;
};

template <class T>
GlobalSlot<T>& Slot() {
  static GlobalSlot<T> slot;
  return slot;
}

template <class T>
void EndGlobalObject() {
  // Forms being destroyed look for the application; it is gone for them already.
  GlobalSlot<T>& slot = Slot<T>();
  T* object = std::exchange(slot.object, nullptr);
  slot.lease = nullptr;
  delete object;
}

// Ends the global objects with the desktop they were made on, so that the next desktop (a test's
// fresh one) starts without the forms and windows of the last.
struct GlobalObjectsLease : win32::user::Desktop::Local {
  ~GlobalObjectsLease() override {
    if (Slot<TApplication>().lease == this) EndGlobalObject<TApplication>();
    if (Slot<TScreen>().lease == this) EndGlobalObject<TScreen>();
  }
};

void HandleControlException(TObject* Sender) {
  if (TApplication* application = Application.Peek()) application->HandleException(Sender);
}

void ReportSafely(TApplication& application, TObject* Sender, Exception& E) {
  if (application.OnException())
    application.OnException()(Sender, &E);
  else
    application.ShowException(&E);
}

}  // namespace

// ---- Global objects ---------------------------------------------------------------------------

template <class T>
T* TGlobalObject<T>::Get() const {
  GlobalSlot<T>& slot = Slot<T>();
  if (slot.object) return slot.object;
  slot.object = new T(nullptr);
  if (win32::user::Desktop* desktop = win32::user::Desktop::Current())
    slot.lease = &desktop->LocalState<GlobalObjectsLease>();
  return slot.object;
}

template <class T>
T* TGlobalObject<T>::Peek() const {
  return Slot<T>().object;
}

template class TGlobalObject<TApplication>;
template class TGlobalObject<TScreen>;

void DoneApplication() {
  EndGlobalObject<TApplication>();
  EndGlobalObject<TScreen>();
}

int RunWinMain(TWinMain WinMain, int argc, char** argv) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  const int result = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWNORMAL);
  DoneApplication();
  return result;
}

AnsiString DefaultApplicationTitle(std::string_view ExeName) {
  const std::size_t slash = ExeName.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? ExeName : ExeName.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  if (name.empty()) return AnsiString();
  // One string, lowered after its first letter: no concatenation of short temporaries, which
  // GCC 12 at -O3 wrongly reports as overlapping copies (-Wrestrict).
  AnsiString title = LowerCase(name);
  title[0] = name[0];
  return title;
}

// ---- TApplication -----------------------------------------------------------------------------

TApplication::TApplication(TComponent* AOwner)
    : TComponent(AOwner), FIcon(std::make_unique<TIcon>()) {
  LoadProgramIcon(*FIcon);
  SetApplicationHandleException(HandleControlException);
  SetHintMessageHook(HintMessageHook);
}

TApplication::~TApplication() {
  if (ApplicationHandleException() == HandleControlException)
    SetApplicationHandleException(nullptr);
  SetHintMessageHook(nullptr);
  StopHintTimer(FShowTimer);
  StopHintTimer(FHideTimer);
  FHintWindow.reset();
  // The forms go while the desktop they live on still exists, each told first while it is whole.
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* form = dynamic_cast<TCustomForm*>(Components(i))) form->BeforeDestruction();
  DestroyComponents();
  FMainForm = nullptr;
}

// The desktop is not the class library's to make: the program's start-up unit makes it on the
// first window call, on the host the program's surroundings ask for, and a test makes its own.
// With neither, the first window the application makes fails and says why.
void TApplication::EnsureDesktop() {
  if (!win32::user::Desktop::CurrentOrStarted() || FDesktopReady) return;
  FDesktopReady = true;
  win32::controls::RegisterControlClasses();
  win32::user::SetVisualStyles(ProgramRequestsCommonControls6());
}

void TApplication::Initialize() {
  EnsureDesktop();
  if (FInitProc) FInitProc();
}

void TApplication::FormCreated(TComponent* Instance) {
  auto* form = dynamic_cast<TCustomForm*>(Instance);
  try {
    if (form) form->AfterConstruction();
    if (form && !FMainForm) {
      FMainForm = form;
      form->HandleNeeded();
    }
  } catch (...) {
    if (FMainForm == form) FMainForm = nullptr;
    delete Instance;
    throw;
  }
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FMainForm) FMainForm = nullptr;
  if (Operation == opRemove && AComponent == FHintControl) {
    CancelHint();
    FHintControl = nullptr;
  }
}

AnsiString TApplication::Title() const {
  return FTitle.empty() ? DefaultApplicationTitle(ExeName()) : FTitle;
}

AnsiString TApplication::ExeName() const {
  std::array<char, 4096> path{};
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
  return n > 0 ? AnsiString(path.data(), static_cast<std::size_t>(n)) : AnsiString();
}

// ---- The message loop -------------------------------------------------------------------------

void TApplication::Run() {
  EnsureDesktop();
  FTerminated = false;
  if (!FMainForm) return;
  if (FShowCommand == SW_SHOWMAXIMIZED) FMainForm->SetWindowState(wsMaximized);
  if (FShowCommand == kShowMinNoActive || FShowCommand == SW_SHOWMINIMIZED ||
      FShowCommand == SW_MINIMIZE)
    FMainForm->SetWindowState(wsMinimized);
  FMainForm->SetVisible(true);
  while (!FTerminated) HandleMessage();
}

void TApplication::Terminate() {
  PostQuitMessage(0);
}

bool TApplication::ProcessMessage(MSG& Msg) {
  if (!PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (Msg.message == WM_QUIT) {
    FTerminated = true;
    return true;
  }
  if (!IsKeyMsg(Msg)) {
    TranslateMessage(&Msg);
    DispatchMessageA(&Msg);
  }
  return true;
}

// Tab and Shift+Tab move the focus between the tab stops of the focused control's form, unless
// the control wants the key itself.
bool TApplication::IsKeyMsg(MSG& Msg) {
  if (Msg.message != WM_KEYDOWN || Msg.wParam != VK_TAB) return false;
  if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
  TWinControl* control = FindControl(Msg.hwnd);
  TCustomForm* form = GetParentForm(control);
  if (!control || !form) return false;
  const LRESULT code =
      SendMessageA(Msg.hwnd, WM_GETDLGCODE, Msg.wParam, reinterpret_cast<LPARAM>(&Msg));
  if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) return false;
  form->SelectNext(control == form ? nullptr : control, GetKeyState(VK_SHIFT) >= 0, true);
  return true;
}

void TApplication::Idle() {
  FreeDeviceContexts();
  // A host that can deliver nothing more ends the loop.
  if (!WaitMessage()) FTerminated = true;
}

void TApplication::HandleMessage() {
  MSG msg{};
  try {
    if (!ProcessMessage(msg)) Idle();
  } catch (...) {
    HandleException(this);
  }
}

void TApplication::ProcessMessages() {
  MSG msg{};
  for (;;) {
    try {
      if (!ProcessMessage(msg) || FTerminated) return;
    } catch (...) {
      HandleException(this);
    }
  }
}

// ---- Exceptions -------------------------------------------------------------------------------

void TApplication::HandleException(TObject* Sender) {
  const std::exception_ptr current = std::current_exception();
  if (!current) return;
  // The report's own window makes messages (activation, focus, repaints) that may raise the same
  // error again; reporting those would recurse without end.
  if (FReporting) return;
  FReporting = true;
  const zest::ScopeExit reporting([this] { FReporting = false; });
  // Reporting must not throw back into the window procedure that caught the exception.
  try {
    try {
      std::rethrow_exception(current);
    } catch (const EAbort&) {
    } catch (Exception& e) {
      ReportSafely(*this, Sender, e);
    } catch (...) {
      Exception wrapped(DescribeException(current));
      ReportSafely(*this, Sender, wrapped);
    }
  } catch (...) {
  }
}

void TApplication::ShowException(Exception* E) {
  AnsiString text = E ? E->Message() : AnsiString();
  if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
    text += '.';
  const HWND owner = FMainForm && FMainForm->HandleAllocated() ? FMainForm->Handle() : nullptr;
  MessageBoxA(owner, text.c_str(), Title().c_str(), MB_ICONERROR | MB_OK);
}
