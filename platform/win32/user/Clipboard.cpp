// The clipboard functions. The contents live in the desktop (DesktopState::clipboard); text is
// exchanged with the desktop's own clipboard through the host, as UTF-8: published when the
// clipboard is closed after a change, adopted (as CF_UNICODETEXT) whenever the host's text is
// not the one last published, which means another program copied.
#include "win32/user/Clipboard.h"

#include <algorithm>
#include <cstring>

#include "win32/WinNls.h"
#include "win32/user/DesktopState.h"

namespace win32::user {

// Keeps the clipboard as a list of formats, each with a global memory block the list owns and
// frees. A writer calls OpenClipboard, EmptyClipboard to become owner, SetClipboardData for each
// format, then CloseClipboard, which publishes the text and notifies listeners. Text needs storing
// in one format only: the other two are listed as available and converted when first asked for,
// then kept as synthesized entries. Queries made while the clipboard is closed may first replace
// the contents with newer host text.
ClipboardState::~ClipboardState() {
  for (const ClipboardEntry& e : entries) GlobalFree(e.data);
}

namespace {

bool IsText(UINT format) {
  return format == CF_TEXT || format == CF_OEMTEXT || format == CF_UNICODETEXT;
}

// Meant for the two narrow formats; CF_UNICODETEXT would fall through to CP_ACP.
UINT CodePageOf(UINT format) {
  return format == CF_OEMTEXT ? CP_OEMCP : CP_ACP;
}

// The pointer refers into the vector, so adding or erasing entries invalidates it. One match is
// enough because SetClipboardData replaces an existing format instead of adding it twice.
ClipboardEntry* Find(ClipboardState& c, UINT format) {
  const auto it = std::find_if(c.entries.begin(), c.entries.end(),
                               [format](const ClipboardEntry& e) { return e.format == format; });
  return it == c.entries.end() ? nullptr : &*it;
}

void Clear(ClipboardState& c) {
  for (const ClipboardEntry& e : c.entries) GlobalFree(e.data);
  c.entries.clear();
}

// The text of a block up to its first NUL (or its end: a block without one is taken whole).
std::u16string ReadWide(HGLOBAL data) {
  // Counts whole UTF-16 units, so an odd last byte is ignored and the search for a NUL stays
  // inside the block.
  const SIZE_T size = GlobalSize(data) / sizeof(char16_t);
  const auto* p = static_cast<const char16_t*>(GlobalLock(data));
  if (!p) return {};
  std::u16string text(p, std::find(p, p + size, u'\0'));
  GlobalUnlock(data);
  return text;
}

std::string ReadNarrow(HGLOBAL data) {
  const SIZE_T size = GlobalSize(data);
  const auto* p = static_cast<const char*>(GlobalLock(data));
  if (!p) return {};
  std::string text(p, std::find(p, p + size, '\0'));
  GlobalUnlock(data);
  return text;
}

std::u16string Widen(UINT codePage, const std::string& text) {
  // The conversion call treats a zero length as an error, so empty text returns early.
  if (text.empty()) return {};
  // The first call only measures. The length is passed explicitly, so no terminator is counted,
  // and a failure gives 0 and an empty string.
  const int n =
      MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::u16string wide(static_cast<std::size_t>(std::max(n, 0)), u'\0');
  MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

std::string Narrow(UINT codePage, const std::u16string& wide) {
  if (wide.empty()) return {};
  const int n = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()),
                                    nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(std::max(n, 0)), '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), text.data(), n,
                      nullptr, nullptr);
  return text;
}

// A new block holding `bytes` and a terminating NUL of `unit` bytes.
HGLOBAL Store(const void* bytes, std::size_t size, std::size_t unit) {
  // GMEM_ZEROINIT supplies the terminator, as only the first `size` bytes are written. "Hi" in
  // UTF-16 is 4 bytes with a unit of 2, so 6 are allocated and the last 2 stay zero.
  const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size + unit);
  if (!h) return nullptr;
  void* p = GlobalLock(h);
  if (size) std::memcpy(p, bytes, size);
  GlobalUnlock(h);
  return h;
}

// The clipboard's text as UTF-16, from the best text format on it: Unicode first, as it loses
// nothing. Nullopt-like empty flag through `found`.
std::u16string TextOf(ClipboardState& c, bool& found) {
  found = true;
  for (const UINT format : {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT}) {
    const ClipboardEntry* e = Find(c, format);
    // Converted entries are skipped so that a conversion starts from text a program supplied, not
    // from an earlier, possibly lossy, conversion.
    if (!e || e->synthesized) continue;
    if (format == CF_UNICODETEXT) return ReadWide(e->data);
    return Widen(CodePageOf(format), ReadNarrow(e->data));
  }
  found = false;
  return {};
}

void NotifyListeners(DesktopState& d) {
  auto& listeners = d.clipboard.listeners;
  // Destroyed windows are dropped here, so a listener need not unregister before it goes away. The
  // message is posted, so handlers run later and not in the middle of the caller's change.
  std::erase_if(listeners, [&d](HWND h) { return !d.windows.Find(h); });
  for (const HWND h : listeners) PostMessageA(h, WM_CLIPBOARDUPDATE, 0, 0);
}

// Takes in what another program copied since this desktop last looked. True if it did.
bool AdoptOutsideText(DesktopState& d) {
  ClipboardState& c = d.clipboard;
  // An open clipboard is left alone: adopting would free blocks already handed out by
  // GetClipboardData.
  if (!d.host || c.open) return false;
  std::string outside = d.host->ClipboardText();
  if (outside == c.published) return false;
  Clear(c);
  // No window here supplied this text, so a former owner must call EmptyClipboard again before it
  // can add formats.
  c.owner = nullptr;
  if (!outside.empty()) {
    const std::u16string wide = Widen(CP_UTF8, outside);
    if (const HGLOBAL h = Store(wide.data(), wide.size() * sizeof(char16_t), sizeof(char16_t)))
      c.entries.push_back({CF_UNICODETEXT, h, false});
  }
  // Remembered even when the text is empty, so the same host text is not adopted again at the next
  // look.
  c.published = std::move(outside);
  ++c.sequence;
  return true;
}

// The desktop, with the clipboard open (by anyone), or null with ERROR_CLIPBOARD_NOT_OPEN.
DesktopState* OpenState() {
  DesktopState* d = CurrentState();
  if (!d || !d->clipboard.open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  return d;
}

// The text formats absent from the clipboard that one of the others can be converted into, in
// the order the platform lists them.
std::vector<UINT> Synthesizable(ClipboardState& c) {
  // Formats already converted are found as entries and not listed again. With only CF_TEXT
  // present, the result is CF_OEMTEXT and CF_UNICODETEXT.
  std::vector<UINT> out;
  const bool anyText = std::any_of(c.entries.begin(), c.entries.end(),
                                   [](const ClipboardEntry& e) { return IsText(e.format); });
  if (!anyText) return out;
  for (const UINT format : {CF_TEXT, CF_OEMTEXT, CF_UNICODETEXT})
    if (!Find(c, format)) out.push_back(format);
  return out;
}

}  // namespace

}  // namespace win32::user

using namespace win32::user;

BOOL OpenClipboard(HWND newOwner) {
  DesktopState* d = CurrentState();
  if (!d) {
    SetLastError(ERROR_NOT_READY);
    return FALSE;
  }
  if (newOwner && !d->windows.Find(newOwner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  ClipboardState& c = d->clipboard;
  if (c.open) {
    // Reopening by the same window succeeds but is not counted, so a single CloseClipboard closes
    // it. The `changed` flag is kept.
    if (c.openWindow == newOwner) return TRUE;
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // Must come before `open` is set, since AdoptOutsideText does nothing on an open clipboard.
  if (AdoptOutsideText(*d)) NotifyListeners(*d);
  c.open = true;
  c.openWindow = newOwner;
  c.changed = false;
  return TRUE;
}

BOOL CloseClipboard() {
  DesktopState* d = OpenState();
  if (!d) return FALSE;
  ClipboardState& c = d->clipboard;
  c.open = false;
  c.openWindow = nullptr;
  // A session that only read publishes nothing and leaves the sequence number as it was.
  if (!c.changed) return TRUE;
  c.changed = false;
  bool hasText = false;
  const std::u16string text = TextOf(c, hasText);
  // Recorded before the host is told, so that a later look recognises the text as our own.
  // Contents without text publish an empty string, and survive as long as the host reports no text
  // either.
  c.published = Narrow(CP_UTF8, text);
  if (d->host) d->host->SetClipboardText(c.published);
  ++c.sequence;
  NotifyListeners(*d);
  return TRUE;
}

BOOL EmptyClipboard() {
  DesktopState* d = OpenState();
  if (!d) return FALSE;
  ClipboardState& c = d->clipboard;
  const HWND previous = c.owner;
  Clear(c);
  // Opening with a null window leaves the owner null here, and SetClipboardData then refuses to
  // store anything.
  c.owner = c.openWindow;
  c.changed = true;
  // Sent last and synchronously: the previous owner's handler sees the clipboard already emptied
  // and under its new owner.
  if (previous && previous != c.owner && d->windows.Find(previous))
    SendMessageA(previous, WM_DESTROYCLIPBOARD, 0, 0);
  return TRUE;
}

// On success the block belongs to the clipboard and the caller must not free it; on failure it
// remains the caller's.
HANDLE SetClipboardData(UINT format, HANDLE mem) {
  DesktopState* d = OpenState();
  if (!d) return nullptr;
  ClipboardState& c = d->clipboard;
  if (!c.owner || c.owner != c.openWindow) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  // Format 0 is reserved: EnumClipboardFormats uses it both to start and to end the list.
  if (format == 0 || !mem) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (GlobalSize(mem) == 0 && GetLastError() == ERROR_INVALID_HANDLE) return nullptr;
  // What was made from the old text no longer matches the new.
  if (IsText(format))
    std::erase_if(c.entries, [](const ClipboardEntry& e) {
      if (e.synthesized) GlobalFree(e.data);
      return e.synthesized;
    });
  if (ClipboardEntry* e = Find(c, format)) {
    // Storing the same handle again must not free it, or the entry would point at a released
    // block.
    if (e->data != mem) GlobalFree(e->data);
    e->data = mem;
  } else {
    c.entries.push_back({format, mem, false});
  }
  c.changed = true;
  return mem;
}

// The returned handle still belongs to the clipboard. It lasts until its format is replaced or the
// contents are cleared; a converted one also goes when any text format is set.
HANDLE GetClipboardData(UINT format) {
  DesktopState* d = OpenState();
  if (!d) return nullptr;
  ClipboardState& c = d->clipboard;
  if (const ClipboardEntry* e = Find(c, format)) return e->data;
  if (!IsText(format)) return nullptr;
  bool hasText = false;
  const std::u16string text = TextOf(c, hasText);
  if (!hasText) return nullptr;
  HGLOBAL h = nullptr;
  if (format == CF_UNICODETEXT) {
    h = Store(text.data(), text.size() * sizeof(char16_t), sizeof(char16_t));
  } else {
    const std::string narrow = Narrow(CodePageOf(format), text);
    h = Store(narrow.data(), narrow.size(), 1);
  }
  // Kept so that a second request returns the same handle. This does not set `changed`, so reading
  // causes no publishing.
  if (h) c.entries.push_back({format, h, true});
  return h;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  DesktopState* d = CurrentState();
  if (!d) return FALSE;
  if (AdoptOutsideText(*d)) NotifyListeners(*d);
  ClipboardState& c = d->clipboard;
  if (Find(c, format)) return TRUE;
  const std::vector<UINT> more = Synthesizable(c);
  return std::find(more.begin(), more.end(), format) != more.end();
}

int CountClipboardFormats() {
  DesktopState* d = CurrentState();
  if (!d) return 0;
  if (AdoptOutsideText(*d)) NotifyListeners(*d);
  ClipboardState& c = d->clipboard;
  // Converting moves a format from the second term to the first, so the total holds: Unicode text
  // alone counts 1 + 2, and 2 + 1 once CF_TEXT has been fetched.
  return static_cast<int>(c.entries.size() + Synthesizable(c).size());
}

UINT EnumClipboardFormats(UINT format) {
  DesktopState* d = OpenState();
  if (!d) return 0;
  ClipboardState& c = d->clipboard;
  std::vector<UINT> order;
  for (const ClipboardEntry& e : c.entries) order.push_back(e.format);
  for (const UINT f : Synthesizable(c)) order.push_back(f);
  // Lets the caller tell the end of the list, 0 with ERROR_SUCCESS, from the 0 of a clipboard that
  // is not open.
  SetLastError(ERROR_SUCCESS);
  if (format == 0) return order.empty() ? 0 : order.front();
  const auto it = std::find(order.begin(), order.end(), format);
  if (it == order.end() || it + 1 == order.end()) return 0;
  return *(it + 1);
}

HWND GetClipboardOwner() {
  DesktopState* d = CurrentState();
  // The stored handle may outlive its window, so it is looked up before being returned.
  if (!d || !d->windows.Find(d->clipboard.owner)) return nullptr;
  return d->clipboard.owner;
}

HWND GetOpenClipboardWindow() {
  DesktopState* d = CurrentState();
  if (!d || !d->clipboard.open || !d->windows.Find(d->clipboard.openWindow)) return nullptr;
  return d->clipboard.openWindow;
}

// Does not look at the host, so an outside copy counts only once another call has adopted it.
DWORD GetClipboardSequenceNumber() {
  DesktopState* d = CurrentState();
  return d ? d->clipboard.sequence : 0;
}

BOOL AddClipboardFormatListener(HWND hwnd) {
  DesktopState* d = CurrentState();
  if (!d || !d->windows.Find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  auto& listeners = d->clipboard.listeners;
  // Registering twice succeeds but keeps one entry, so a window gets one message per change.
  if (std::find(listeners.begin(), listeners.end(), hwnd) == listeners.end())
    listeners.push_back(hwnd);
  return TRUE;
}

BOOL RemoveClipboardFormatListener(HWND hwnd) {
  DesktopState* d = CurrentState();
  if (!d || !d->windows.Find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  auto& listeners = d->clipboard.listeners;
  const auto it = std::find(listeners.begin(), listeners.end(), hwnd);
  if (it == listeners.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  listeners.erase(it);
  return TRUE;
}

// Harmless to call when nothing is new: text matching the last published is ignored, as is a call
// while the clipboard is open.
void win32::user::NotifyClipboardChanged() {
  DesktopState* d = CurrentState();
  if (d && AdoptOutsideText(*d)) NotifyListeners(*d);
}
