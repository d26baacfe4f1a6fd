// RegisterClassExA, UnregisterClassA, GetClassInfoExA, GetClassNameA.
#include "win32/user/WindowClass.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "win32/user/DesktopState.h"

namespace win32::user {

namespace {

// Returned by reference so that SetSystemClassProvider can assign through it; null until then.
SystemClassProvider& Provider() {
  static SystemClassProvider provider = nullptr;
  return provider;
}

// Class names compare without regard to case, as documented.
std::string Key(const std::string& name) {
  std::string key = name;
  // The unsigned char parameter matters: tolower is undefined for negative values other than EOF,
  // which plain char can produce for bytes above 127.
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return key;
}

// A class "name" below 0x10000 is an atom (MAKEINTATOM).
bool IsAtom(LPCSTR name) {
  return reinterpret_cast<std::uintptr_t>(name) < 0x10000;
}

std::shared_ptr<WindowClass> Lookup(DesktopState& d, LPCSTR name) {
  // Null has to be caught first, or IsAtom would take it for atom 0.
  if (!name) return nullptr;
  if (IsAtom(name)) {
    const auto atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name));
    // The map is keyed by folded name, so an atom takes a walk through all the classes.
    for (auto& [key, cls] : d.classes)
      if (cls->atom == atom) return cls;
    return nullptr;
  }
  const auto it = d.classes.find(Key(name));
  return it == d.classes.end() ? nullptr : it->second;
}

// Sets the error and hands back the caller's own failure value, so a check fits in one return.
template <class Result>
Result Fail(DWORD code, Result result) {
  SetLastError(code);
  return result;
}

}  // namespace

namespace {
SystemWindowRelease& Release() {
  static SystemWindowRelease release = nullptr;
  return release;
}
}  // namespace

void SetSystemWindowRelease(SystemWindowRelease release) {
  Release() = release;
}

SystemWindowRelease GetSystemWindowRelease() {
  return Release();
}

void SetSystemClassProvider(SystemClassProvider provider) {
  Provider() = provider;
}

// Asks the provider only when a name is missing, and at most once per desktop state.
std::shared_ptr<WindowClass> FindClass(DesktopState& d, LPCSTR name) {
  if (auto cls = Lookup(d, name)) return cls;
  // Without a provider the flag stays clear, so one set later is still asked.
  if (d.systemClassesAsked || !Provider()) return nullptr;
  // Set before the call, so a lookup made by the provider itself cannot call it again.
  d.systemClassesAsked = true;
  Provider()();
  return Lookup(d, name);
}

}  // namespace win32::user

using namespace win32::user;

ATOM RegisterClassA(const WNDCLASSA* wc) {
  if (!wc) return 0;
  // Fills in the cbSize that RegisterClassExA insists on, and no small icon.
  const WNDCLASSEXA ex{sizeof(WNDCLASSEXA), wc->style,        wc->lpfnWndProc,   wc->cbClsExtra,
                       wc->cbWndExtra,      wc->hInstance,    wc->hIcon,         wc->hCursor,
                       wc->hbrBackground,   wc->lpszMenuName, wc->lpszClassName, nullptr};
  return RegisterClassExA(&ex);
}

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
  DesktopState* d = CurrentState();
  if (!d) return Fail(ERROR_NOT_READY, ATOM{0});
  // The order guards the reads: the name's first character is looked at only once the name is
  // known to be neither null nor an atom.
  if (!wc || wc->cbSize != sizeof(WNDCLASSEXA) || !wc->lpfnWndProc || !wc->lpszClassName ||
      IsAtom(wc->lpszClassName) || *wc->lpszClassName == '\0')
    return Fail(ERROR_INVALID_PARAMETER, ATOM{0});
  const std::string key = Key(wc->lpszClassName);
  if (d->classes.count(key)) return Fail(ERROR_CLASS_ALREADY_EXISTS, ATOM{0});
  auto cls = std::make_shared<WindowClass>();
  cls->name = wc->lpszClassName;
  cls->info = *wc;
  // The caller's strings need not outlive this call, so the name is copied and neither pointer is
  // kept.
  cls->info.lpszClassName = nullptr;
  cls->info.lpszMenuName = nullptr;
  // Out-of-range sizes are adjusted, not refused: -1 becomes 0 and 5000 becomes 4096.
  cls->info.cbClsExtra = std::clamp(wc->cbClsExtra, 0, 4096);
  cls->info.cbWndExtra = std::clamp(wc->cbWndExtra, 0, 4096);
  cls->atom = d->nextAtom++;
  d->classes.emplace(key, cls);
  return cls->atom;
}

BOOL UnregisterClassA(LPCSTR name, HINSTANCE) {
  DesktopState* d = CurrentState();
  if (!d) return Fail(ERROR_NOT_READY, FALSE);
  // Lookup, not FindClass: unregistering does not bring in the system classes.
  auto cls = Lookup(*d, name);
  if (!cls) return Fail(ERROR_CLASS_DOES_NOT_EXIST, FALSE);
  if (cls->windowCount > 0) return Fail(ERROR_CLASS_HAS_WINDOWS, FALSE);
  // Uses the class's own name because the argument may have been an atom.
  d->classes.erase(Key(cls->name));
  return TRUE;
}

BOOL GetClassInfoExA(HINSTANCE, LPCSTR name, WNDCLASSEXA* wc) {
  DesktopState* d = CurrentState();
  if (!d) return Fail(ERROR_NOT_READY, FALSE);
  if (!wc) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  auto cls = FindClass(*d, name);
  if (!cls) return Fail(ERROR_CLASS_DOES_NOT_EXIST, FALSE);
  *wc = cls->info;
  // Points into the class record, so it is good only while that record lives. The menu name stays
  // null.
  wc->lpszClassName = cls->name.c_str();
  return cls->atom;
}

// Gives the name as registered, with its case, and not the realClass that RealGetWindowClassA
// prefers.
int GetClassNameA(HWND hwnd, LPSTR buffer, int size) {
  DesktopState* d = CurrentState();
  Window* w = d ? d->windows.Find(hwnd) : nullptr;
  if (!w || !buffer || size <= 0) return 0;
  // One byte is kept for the terminator: "Button" with size 4 gives "But" and returns 3.
  const int n = std::min(static_cast<int>(w->cls->name.size()), size - 1);
  std::memcpy(buffer, w->cls->name.data(), static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}
