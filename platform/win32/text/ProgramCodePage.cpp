/*
 * Settles which code page GetACP reports. A pinned page wins; otherwise the environment and the
 * manifest are read on the first unpinned call and the answer is kept for the process. The choice
 * tries the override, then the manifest, then the locale variables, and falls back to 1252. Names
 * are lowered and matched against small tables, and numbers are checked against the platform's own
 * pages.
 */
#include "win32/text/ProgramCodePage.h"

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <string>

#include "win32/res/Manifest.h"
#include "win32/text/CodePages.h"

namespace win32::text {

namespace {

// Zero means no pin, so GetACP falls through to the program's own choice.
std::atomic<UINT> pinned{0};

bool Set(const char* value) {
  return value && *value;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// A number naming a page the platform has a table for; 1252 for any other number; 0 when the
// text is no number.
UINT PageNumber(std::string_view text) {
  UINT value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be digits: "1251x" gives 0, and so does a number too large for UINT.
  // Callers take 0 as a cue to try something else.
  if (ec != std::errc() || end != text.data() + text.size()) return 0;
  // A number that ResolveCodePage turns into another page is refused as well, so the result names
  // a concrete page.
  return value != 0 && value != CP_SYMBOL && HasCodePage(value) && ResolveCodePage(value) == value
             ? value
             : 1252;
}

// The Windows ANSI page of a language (ISO 639 code).
UINT LanguagePage(std::string_view language) {
  struct Row {
    UINT page;
    std::string_view languages;  // space-separated
  };
  static constexpr Row kRows[] = {
      {1250, "pl cs sk hu hr sl ro sq bs"},
      {1251, "ru uk be bg mk sr kk ky tt mn ba"},
      {1253, "el"},
      {1254, "tr az uz"},
      {1255, "he yi"},
      {1256, "ar fa ur ps"},
      {1257, "lt lv et"},
      {1258, "vi"},
      {874, "th"},
  };
  if (language.empty()) return 1252;
  for (const Row& row : kRows) {
    std::string_view list = row.languages;
    while (!list.empty()) {
      const std::size_t space = list.find(' ');
      // Compares whole entries, so "rus" does not match "ru". At the last entry `space` is npos
      // and substr runs to the end.
      if (list.substr(0, space) == language) return row.page;
      list = space == std::string_view::npos ? std::string_view() : list.substr(space + 1);
    }
  }
  return 1252;
}

// The page of a charset name that names no language's page: "iso-8859-7" and the like.
UINT CharsetPage(std::string_view charset) {
  std::string name;
  for (const char c : Lower(charset))
    if (c != '-' && c != '_') name.push_back(c);
  if (name == "utf8") return CP_UTF8;
  struct Row {
    std::string_view name;
    UINT page;
  };
  static constexpr Row kRows[] = {
      {"iso88592", 1250}, {"iso88595", 1251},  {"koi8r", 1251},    {"koi8u", 1251},
      {"iso88597", 1253}, {"iso88599", 1254},  {"iso88598", 1255}, {"iso88596", 1256},
      {"iso88594", 1257}, {"iso885913", 1257}, {"tis620", 874},
  };
  for (const Row& row : kRows)
    if (row.name == name) return row.page;
  // Dashes are already gone here: "windows-1251" arrives as "windows1251" and leaves "1251" to
  // parse.
  for (const std::string_view prefix : {"cp", "windows"})
    if (name.starts_with(prefix)) return PageNumber(std::string_view(name).substr(prefix.size()));
  return 0;
}

}  // namespace

UINT LocaleCodePage(std::string_view locale) {
  std::string_view modifier;
  const std::size_t at = locale.find('@');
  // The modifier comes off first because it follows the charset; otherwise "sr_RS.UTF-8@latin"
  // would yield the charset "UTF-8@latin".
  if (at != std::string_view::npos) {
    modifier = locale.substr(at + 1);
    locale = locale.substr(0, at);
  }
  std::string_view charset;
  const std::size_t dot = locale.find('.');
  if (dot != std::string_view::npos) {
    charset = locale.substr(dot + 1);
    locale = locale.substr(0, dot);
  }
  const UINT fromCharset = charset.empty() ? 0 : CharsetPage(charset);
  if (fromCharset == CP_UTF8) return CP_UTF8;
  if (locale == "C" || locale == "POSIX") return fromCharset ? fromCharset : 1252;
  const std::string language = Lower(locale.substr(0, locale.find_first_of("_-")));
  UINT fromLanguage = LanguagePage(language);
  if (fromLanguage == 1251 && modifier == "latin") fromLanguage = 1250;  // sr_RS@latin
  // The language outranks the charset unless it only gives 1252: "pl_PL.ISO-8859-5" stays 1250,
  // while "en_US.ISO-8859-2" takes 1250 from its charset.
  return fromLanguage != 1252 || !fromCharset ? fromLanguage : fromCharset;
}

UINT ChooseProgramCodePage(const CodePageSources& sources) {
  if (Set(sources.override)) {
    // An override that is no number is passed over, and the manifest is asked next.
    if (const UINT page = PageNumber(sources.override)) return page;
  }
  const std::string asked = Lower(res::ManifestActiveCodePage(sources.manifest));
  if (asked == "utf-8" || asked == "utf8") return CP_UTF8;
  if (!asked.empty() && asked != "legacy") {
    if (const UINT page = PageNumber(asked)) return page;
    return LocaleCodePage(asked);
  }
  // The first variable set decides, even when it yields 1252: LC_ALL=C hides LANG=ru_RU.
  for (const char* locale : {sources.lcAll, sources.lcCtype, sources.lang})
    if (Set(locale)) return LocaleCodePage(locale);
  return 1252;
}

void PinProgramCodePage(UINT codePage) {
  pinned.store(codePage);
}

// Scopes must end in reverse order of creation, since each puts back the value it found, including
// 0 for no pin.
ScopedProgramCodePage::ScopedProgramCodePage(UINT codePage) : previous_(pinned.load()) {
  PinProgramCodePage(codePage);
}

ScopedProgramCodePage::~ScopedProgramCodePage() {
  PinProgramCodePage(previous_);
}

}  // namespace win32::text

UINT GetACP() {
  // Checked on each call, ahead of the cached choice, so a pin works even after that choice was
  // made.
  if (const UINT page = win32::text::pinned.load()) return page;
  // Chosen once: the program's surroundings do not change while it runs.
  static const UINT chosen = win32::text::ChooseProgramCodePage({
      .override = std::getenv("ZEST_CODEPAGE"),
      .manifest = win32::res::ProgramManifest(),
      .lcAll = std::getenv("LC_ALL"),
      .lcCtype = std::getenv("LC_CTYPE"),
      .lang = std::getenv("LANG"),
  });
  return chosen;
}

// Fixed, whatever page is pinned or chosen for GetACP.
UINT GetOEMCP() {
  return 437;
}
