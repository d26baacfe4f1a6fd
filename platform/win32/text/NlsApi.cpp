// MultiByteToWideChar, WideCharToMultiByte and the character steppers, over the code pages of
// CodePages.h.
#include <cstring>
#include <string>

#include "win32/WinError.h"
#include "win32/text/CodePages.h"

using namespace win32::text;

namespace {

int Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

// Writes `produced` into the caller's buffer of `room` units, or answers the size needed.
template <class T>
int Deliver(const std::basic_string<T>& produced, T* out, int room) {
  if (room == 0) return static_cast<int>(produced.size());
  if (produced.size() > static_cast<std::size_t>(room)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  if (!produced.empty()) std::memcpy(out, produced.data(), produced.size() * sizeof(T));
  return static_cast<int>(produced.size());
}

void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCCH text, int count, LPWSTR wide,
                        int wideCount) {
  if (!text || count == 0 || count < -1 || wideCount < 0 || (wideCount > 0 && !wide))
    return Fail(ERROR_INVALID_PARAMETER);
  codePage = ResolveCodePage(codePage);
  if (!HasCodePage(codePage)) return Fail(ERROR_INVALID_PARAMETER);
  if (flags & ~(MB_PRECOMPOSED | MB_ERR_INVALID_CHARS)) return Fail(ERROR_INVALID_FLAGS);
  const std::string_view in(text, count == -1 ? std::strlen(text) + 1 : std::size_t(count));
  const AnsiDecoder decoder(codePage);
  std::u16string produced;
  produced.reserve(in.size());
  for (std::size_t i = 0; i < in.size();) {
    const CharAt c = decoder.At(in, i);
    if (!c.valid && (flags & MB_ERR_INVALID_CHARS)) return Fail(ERROR_NO_UNICODE_TRANSLATION);
    AppendUtf16(produced, c.codePoint);
    i += c.length;
  }
  return Deliver(produced, wide, wideCount);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWCH wide, int wideCount, LPSTR text,
                        int count, LPCCH defaultChar, LPBOOL usedDefaultChar) {
  if (!wide || wideCount == 0 || wideCount < -1 || count < 0 || (count > 0 && !text))
    return Fail(ERROR_INVALID_PARAMETER);
  codePage = ResolveCodePage(codePage);
  if (!HasCodePage(codePage)) return Fail(ERROR_INVALID_PARAMETER);
  // As documented, UTF-8 has no default character to report.
  if (codePage == CP_UTF8 && (defaultChar || usedDefaultChar)) return Fail(ERROR_INVALID_PARAMETER);
  if (flags & ~(WC_NO_BEST_FIT_CHARS | WC_ERR_INVALID_CHARS)) return Fail(ERROR_INVALID_FLAGS);
  std::size_t length = 0;
  if (wideCount == -1) {
    while (wide[length] != 0) ++length;
    ++length;
  } else {
    length = static_cast<std::size_t>(wideCount);
  }
  const char fallback = defaultChar ? *defaultChar : '?';
  bool usedDefault = false;
  std::string produced;
  produced.reserve(length);
  for (std::size_t i = 0; i < length; ++i) {
    char32_t cp = wide[i];
    const bool high = cp >= 0xD800 && cp <= 0xDBFF, low = cp >= 0xDC00 && cp <= 0xDFFF;
    if (high && i + 1 < length && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (wide[++i] - 0xDC00);
    } else if (high || low) {
      // A lone surrogate: U+FFFD in UTF-8, the default character in an 8-bit page.
      if (flags & WC_ERR_INVALID_CHARS) return Fail(ERROR_NO_UNICODE_TRANSLATION);
      cp = codePage == CP_UTF8 ? kReplacementCharacter : 0xD800;
    }
    if (!AppendAnsi(produced, cp, codePage, fallback)) usedDefault = true;
  }
  if (usedDefaultChar) *usedDefaultChar = usedDefault ? TRUE : FALSE;
  return Deliver(produced, text, count);
}

LPSTR CharNextA(LPCSTR at) {
  if (!at || !*at) return const_cast<LPSTR>(at);
  // The NUL ends the text: a sequence is never read past it.
  const std::string_view rest(at, strnlen(at, 4));
  return const_cast<LPSTR>(at + AnsiCharLength(rest, 0));
}

LPSTR CharPrevA(LPCSTR start, LPCSTR at) {
  if (!start || !at || at <= start) return const_cast<LPSTR>(start);
  // The character before `at` starts at most three bytes back; the longest whole character that
  // ends exactly at `at` is it.
  const std::size_t reach = std::min<std::size_t>(static_cast<std::size_t>(at - start), 4);
  const std::string_view tail(at - reach, reach);
  for (std::size_t back = reach; back > 1; --back)
    if (AnsiCharLength(tail, reach - back) == back) return const_cast<LPSTR>(at - back);
  return const_cast<LPSTR>(at - 1);
}
