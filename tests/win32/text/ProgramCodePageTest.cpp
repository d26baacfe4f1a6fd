// The program's code page (GetACP): from ZEST_CODEPAGE, the manifest's activeCodePage element or
// the user's locale; and what follows it: DEFAULT_CHARSET text, CP_ACP conversions.
#include <gtest/gtest.h>

#include <memory>

#include "win32/Win32.h"
#include "win32/res/Manifest.h"
#include "win32/text/CodePages.h"
#include "win32/text/ProgramCodePage.h"
#include "win32/text/TextCanvas.h"

namespace win32::text {
namespace {

// A full manifest with an XML declaration and namespaces, as a program would carry it;
// ManifestAsking builds the bare counterpart.
constexpr char kUtf8Manifest[] = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<assembly manifestVersion="1.0" xmlns="urn:schemas-microsoft-com:asm.v1">
  <application>
    <windowsSettings>
      <activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8</activeCodePage>
    </windowsSettings>
  </application>
</assembly>)";

// The value goes in unchanged, so a case can pass blanks around it, as " 1256 " does.
std::string ManifestAsking(const char* value) {
  return std::string("<assembly><application><windowsSettings><activeCodePage>") + value +
         "</activeCodePage></windowsSettings></application></assembly>";
}

// A numeric override wins, then the manifest, then the first of LC_ALL, LC_CTYPE and LANG that is
// set and not empty. A UTF-8 locale gives 65001; otherwise the language picks the ANSI page, not
// the charset named, so ru_RU.KOI8-R gives 1251. In the Turkish row LC_ALL is empty and is passed
// over, LC_CTYPE gives 1254, and LANG is not reached.
TEST(ProgramCodePage, ChosenFromOverrideManifestAndLocaleInThatOrder) {
  struct Case {
    const char* name;
    // Null stands for a source that is not set, here and in the three locale fields.
    const char* override;
    // Owns its text because ManifestAsking returns a temporary; a plain pointer into that would
    // dangle once the table is built.
    std::string manifest;
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    UINT expected;
  };
  const Case cases[] = {
      {"nothing set", nullptr, "", nullptr, nullptr, nullptr, 1252},
      {"C locale", nullptr, "", nullptr, nullptr, "C", 1252},
      {"POSIX locale", nullptr, "", nullptr, nullptr, "POSIX", 1252},
      {"C.UTF-8", nullptr, "", nullptr, nullptr, "C.UTF-8", 65001},
      {"en_US.UTF-8", nullptr, "", nullptr, nullptr, "en_US.UTF-8", 65001},
      {"de_DE.utf8", nullptr, "", nullptr, nullptr, "de_DE.utf8", 65001},
      {"ru_RU.KOI8-R: Russian's ANSI page", nullptr, "", nullptr, nullptr, "ru_RU.KOI8-R", 1251},
      {"ru_RU.ISO-8859-5", nullptr, "", nullptr, nullptr, "ru_RU.ISO-8859-5", 1251},
      {"el_GR.ISO-8859-7", nullptr, "", nullptr, nullptr, "el_GR.ISO-8859-7", 1253},
      {"pl_PL without charset", nullptr, "", nullptr, nullptr, "pl_PL", 1250},
      {"de_DE.ISO-8859-15@euro", nullptr, "", nullptr, nullptr, "de_DE.ISO-8859-15@euro", 1252},
      {"Latin Serbian", nullptr, "", nullptr, nullptr, "sr_RS@latin", 1250},
      {"Japanese: no double-byte table", nullptr, "", nullptr, nullptr, "ja_JP.eucJP", 1252},
      {"LC_ALL outranks LANG", nullptr, "", "C", nullptr, "ru_RU.UTF-8", 1252},
      {"LC_CTYPE outranks LANG", nullptr, "", nullptr, "el_GR.ISO-8859-7", "en_US.UTF-8", 1253},
      {"empty LC_ALL is not set", nullptr, "", "", "tr_TR.ISO-8859-9", "C", 1254},
      {"manifest UTF-8", nullptr, kUtf8Manifest, nullptr, nullptr, "C", 65001},
      {"manifest outranks locale", nullptr, ManifestAsking("UTF-8"), "ru_RU.CP1251", nullptr,
       nullptr, 65001},
      {"manifest Legacy: the locale's", nullptr, ManifestAsking("Legacy"), nullptr, nullptr,
       "ru_RU.CP1251", 1251},
      {"manifest locale name", nullptr, ManifestAsking("el-GR"), nullptr, nullptr, "C.UTF-8", 1253},
      {"manifest page number", nullptr, ManifestAsking(" 1256 "), nullptr, nullptr, nullptr, 1256},
      {"manifest page without table", nullptr, ManifestAsking("932"), nullptr, nullptr, nullptr,
       1252},
      {"override outranks manifest", "1251", kUtf8Manifest, nullptr, nullptr, nullptr, 1251},
      {"override UTF-8", "65001", "", nullptr, nullptr, "C", 65001},
      {"override not a number", "utf8", "", nullptr, nullptr, "el_GR", 1253},
  };
  for (const Case& c : cases) {
    const CodePageSources sources{.override = c.override,
                                  .manifest = c.manifest,
                                  .lcAll = c.lcAll,
                                  .lcCtype = c.lcCtype,
                                  .lang = c.lang};
    // EXPECT lets the remaining rows run after a mismatch, and the row's name tells which one
    // failed.
    EXPECT_EQ(ChooseProgramCodePage(sources), c.expected) << c.name;
  }
}

TEST(ProgramCodePage, ManifestElementIsFoundWithOrWithoutPrefix) {
  EXPECT_EQ(res::ManifestActiveCodePage(kUtf8Manifest), "UTF-8");
  // The prefix is ignored and the line breaks around the value are trimmed. The enclosing element
  // is never closed, which must not matter.
  EXPECT_EQ(
      res::ManifestActiveCodePage("<a><ws2019:activeCodePage>\n UTF-8\n</ws2019:activeCodePage>"),
      "UTF-8");
  // The element name has to match as a whole; a longer name that merely begins with it does not
  // count.
  EXPECT_EQ(res::ManifestActiveCodePage("<activeCodePageX>UTF-8</activeCodePageX>"), "");
  EXPECT_EQ(res::ManifestActiveCodePage("<!-- activeCodePage -->"), "");
  EXPECT_EQ(res::ManifestActiveCodePage("<activeCodePage/>"), "");
  EXPECT_EQ(res::ManifestActiveCodePage("<activeCodePage>UTF-8"), "") << "cut short";
  EXPECT_EQ(res::ManifestActiveCodePage(""), "");
}

TEST(ProgramCodePage, GetAcpFollowsThePinAndDefaultCharsetFollowsGetAcp) {
  // The rest of the test builds on this pin. Without it the page would depend on the environment
  // the tests run in.
  EXPECT_EQ(GetACP(), 1252u) << "test programs pin 1252";
  {
    const ScopedProgramCodePage utf8(CP_UTF8);
    EXPECT_EQ(GetACP(), 65001u);
    EXPECT_EQ(CharsetToCodePage(DEFAULT_CHARSET), 65001u);
    // ANSI_CHARSET names a fixed page and must not move with the program's, unlike DEFAULT_CHARSET
    // just above.
    EXPECT_EQ(CharsetToCodePage(ANSI_CHARSET), 1252u);
    EXPECT_EQ(ResolveCodePage(CP_ACP), 65001u);
    // A second pin inside the first takes over at once. The two are destroyed in reverse order at
    // the end of the block, after which 1252 must be back.
    const ScopedProgramCodePage cyrillic(1251);
    EXPECT_EQ(CharsetToCodePage(DEFAULT_CHARSET), 1251u);
  }
  EXPECT_EQ(GetACP(), 1252u);
}

// The same character drawn from the program's UTF-8 and from a Cyrillic font's byte.
class ProgramCodePageText : public testing::TextTest {};

TEST_F(ProgramCodePageText, DefaultCharsetTextIsDrawnInTheProgramsCodePage) {
  auto draw = [](BYTE charset, std::string_view text) {
    // Held by pointer so that the canvas outlives the lambda: only the pointer moves into the
    // pair, and the drawn pixels can be compared later.
    auto canvas = std::make_unique<testing::TextCanvas>(60, 30);
    canvas->Use({.height = -20, .charset = charset});
    TextOutA(canvas->dc, 5, 2, text.data(), static_cast<int>(text.size()));
    SIZE size{};
    GetTextExtentPoint32A(canvas->dc, text.data(), static_cast<int>(text.size()), &size);
    return std::make_pair(std::move(canvas), size.cx);
  };
  // Byte E6 is U+0436 in page 1251, and the same letter is D0 B6 in UTF-8. The Russian charset
  // fixes the page itself, so this reference does not depend on the pin.
  const auto [byte, byteWidth] = draw(RUSSIAN_CHARSET, "\xE6\xE6");  // zhe zhe
  {
    // The pin has to be in place before the drawing, since DEFAULT_CHARSET text is decoded by the
    // page then in force.
    const ScopedProgramCodePage utf8(CP_UTF8);
    const auto [utf8Text, utf8Width] = draw(DEFAULT_CHARSET, "\xD0\xB6\xD0\xB6");
    EXPECT_TRUE(utf8Text->SameAs(*byte));
    EXPECT_EQ(utf8Width, byteWidth) << "one advance per character, not per byte";
  }
  // The pin ended with the block, so the page is 1252 again and the four bytes are four characters
  // instead of two. This shows that the match above came from the pin.
  const auto [latin, latinWidth] = draw(DEFAULT_CHARSET, "\xD0\xB6\xD0\xB6");
  EXPECT_FALSE(latin->SameAs(*byte)) << "under 1252 the same bytes are four Latin letters";
}

}  // namespace
}  // namespace win32::text
