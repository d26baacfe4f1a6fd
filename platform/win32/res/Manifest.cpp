/*
 * Finds the program's manifest among its registered resources and picks one element's text out of
 * it by plain string search, not XML parsing; the views returned point into the bytes searched, so
 * nothing is copied.
 */
#include "win32/res/Manifest.h"

#include "win32/res/ResourceTable.h"

namespace win32::res {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.';
}

}  // namespace

std::string_view ProgramManifest() {
  const HRSRC entry = FindResourceEntry(RT_MANIFEST, MAKEINTRESOURCEA(1));
  const BYTE* data = nullptr;
  DWORD size = 0;
  if (!entry || !ResourceEntryData(entry, data, size)) return {};
  return {reinterpret_cast<const char*>(data), size};
}

std::string_view ManifestActiveCodePage(std::string_view manifest) {
  constexpr std::string_view kName = "activeCodePage";
  for (std::size_t at = manifest.find(kName); at != std::string_view::npos;
       at = manifest.find(kName, at + 1)) {
    // An opening tag: '<' then an optional "prefix:" right before the name, and the name ends.
    std::size_t open = at;
    // For "<ws:activeCodePage>", `open` moves back over ':' and then "ws", stopping just after the
    // '<' that the next check wants.
    if (open > 0 && manifest[open - 1] == ':') {
      --open;
      while (open > 0 && IsNameChar(manifest[open - 1])) --open;
    }
    // Closing tags fail here, as '/' rather than '<' precedes the name, and so does the name in
    // running text; the search then goes on.
    if (open == 0 || manifest[open - 1] != '<') continue;
    const std::size_t end = at + kName.size();
    if (end >= manifest.size() || IsNameChar(manifest[end]) || manifest[end] == ':') continue;
    const std::size_t close = manifest.find('>', end);
    if (close == std::string_view::npos) return {};
    // `close` is at least `end`, which lies past the name, so `close - 1` stays in range.
    if (manifest[close - 1] == '/') return {};  // <activeCodePage/>: nothing asked
    const std::size_t textEnd = manifest.find('<', close + 1);
    if (textEnd == std::string_view::npos) return {};
    return Trimmed(manifest.substr(close + 1, textEnd - close - 1));
  }
  return {};
}

}  // namespace win32::res
