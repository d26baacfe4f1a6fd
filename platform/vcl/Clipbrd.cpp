// TClipboard over the window layer's clipboard functions. The object opens the clipboard with a
// hidden window of its own, as the window layer only lets the window that emptied the clipboard
// put data on it.
#include "vcl/Clipbrd.h"

#include <cstring>

#include "base/ScopeExit.h"
#include "win32/user/Desktop.h"

namespace {

constexpr const char* kWindowClass = "TClipboardWindow";

struct ClipboardHolder : win32::user::Desktop::Local {
  TClipboard clipboard;
};

}  // namespace

TClipboard::~TClipboard() {
  while (FOpenRefCount > 0) Close();
  if (FWindow && IsWindow(FWindow)) DestroyWindow(FWindow);
}

HWND TClipboard::Window() {
  if (FWindow && IsWindow(FWindow)) return FWindow;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = kWindowClass;
  if (!GetClassInfoExA(nullptr, kWindowClass, &wc)) RegisterClassExA(&wc);
  FWindow = CreateWindowExA(WS_EX_TOOLWINDOW, kWindowClass, "", WS_POPUP, 0, 0, 0, 0, nullptr,
                            nullptr, nullptr, nullptr);
  return FWindow;
}

void TClipboard::Open() {
  if (FOpenRefCount == 0) {
    const HWND window = Window();
    if (!window || !OpenClipboard(window))
      throw EClipboardException("Cannot open clipboard: " + SysErrorMessage(GetLastError()));
    FEmptied = false;
  }
  ++FOpenRefCount;
}

void TClipboard::Close() {
  if (FOpenRefCount == 0) return;
  if (--FOpenRefCount == 0) CloseClipboard();
}

void TClipboard::Clear() {
  Open();
  EmptyClipboard();
  FEmptied = true;
  Close();
}

// The first format added while open replaces what was there; the next ones join it.
void TClipboard::Adding() {
  if (FEmptied) return;
  EmptyClipboard();
  FEmptied = true;
}

bool TClipboard::HasFormat(UINT Format) const {
  return IsClipboardFormatAvailable(Format) != FALSE;
}

int TClipboard::FormatCount() const {
  return CountClipboardFormats();
}

UINT TClipboard::Formats(int Index) const {
  auto* self = const_cast<TClipboard*>(this);
  self->Open();
  UINT format = 0;
  int i = -1;
  if (Index >= 0)
    for (format = EnumClipboardFormats(0); format && ++i < Index;)
      format = EnumClipboardFormats(format);
  self->Close();
  if (Index < 0 || !format) RaiseListIndexError(Index);
  return format;
}

AnsiString TClipboard::AsText() {
  Open();
  AnsiString text;
  if (const HANDLE data = GetClipboardData(CF_TEXT)) {
    const std::size_t size = GlobalSize(data);
    if (const auto* p = static_cast<const char*>(GlobalLock(data))) {
      text.assign(p, strnlen(p, size));
      GlobalUnlock(data);
    }
  }
  Close();
  return text;
}

void TClipboard::SetBuffer(UINT Format, const void* Data, std::size_t Size) {
  Open();
  const zest::ScopeExit closing([this] { Close(); });
  Adding();
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, Size);
  if (!block) throw EOutOfMemory(SOutOfMemory);
  if (Size) std::memcpy(GlobalLock(block), Data, Size);
  GlobalUnlock(block);
  if (!SetClipboardData(Format, block)) {
    const DWORD error = GetLastError();
    GlobalFree(block);
    throw EClipboardException("Cannot set clipboard data: " + SysErrorMessage(error));
  }
}

void TClipboard::SetAsText(const AnsiString& Value) {
  SetBuffer(CF_TEXT, Value.c_str(), Value.size() + 1);
}

TClipboard* Clipboard() {
  // Without a desktop there is no clipboard; this one's Open raises for want of a window.
  static TClipboard detached;
  win32::user::Desktop* desktop = win32::user::Desktop::CurrentOrStarted();
  return desktop ? &desktop->LocalState<ClipboardHolder>().clipboard : &detached;
}
