#include <gtest/gtest.h>

#include "host/sdl/CodePageText.h"
#include "win32/text/ProgramCodePage.h"

namespace win32::sdl {
namespace {

struct Case {
  const char* name;
  std::string utf8;
  UINT codePage;
  std::string bytes;
};

// clang-format off
const Case kCases[] = {
    {"ASCII passes through", "Abc 1!", 1252, "Abc 1!"},
    {"Latin-1 letter", "\xC3\xA9", 1252, "\xE9"},
    {"euro sign sits at 0x80", "\xE2\x82\xAC", 1252, "\x80"},
    {"em dash sits at 0x97", "\xE2\x80\x94", 1252, "\x97"},
    {"Cyrillic in 1252 has no byte", "\xD0\xB6", 1252, "?"},
    {"Cyrillic in 1251", "\xD0\xB6", 1251, "\xE6"},
    {"four-byte character", "\xF0\x9F\x98\x80", 1252, "?"},
    {"lone continuation byte", "a\x80z", 1252, "a?z"},
    {"overlong slash", "\xC0\xAF", 1252, "??"},
    {"encoded surrogate", "\xED\xA0\x80", 1252, "???"},
    {"past U+10FFFF", "\xF4\x90\x80\x80", 1252, "????"},
    {"sequence cut short", "\xE2\x82", 1252, "??"},
    {"sequence broken by a plain byte", "\xE2\x41\x42", 1252, "?AB"},
    {"nothing", "", 1252, ""},
    {"UTF-8 keeps every character", "a\xC3\xA9\xD0\xB6\xD8\xA7\xE4\xB8\xAD\xF0\x9F\x98\x80", 65001,
     "a\xC3\xA9\xD0\xB6\xD8\xA7\xE4\xB8\xAD\xF0\x9F\x98\x80"},
    {"UTF-8: malformed bytes each become ?", "a\xE2\x82z\xC0\xAF", 65001, "a??z??"},
};
// clang-format on

TEST(CodePageTextTest, Utf8ToCodePage) {
  for (const Case& c : kCases) EXPECT_EQ(Utf8ToCodePage(c.utf8, c.codePage), c.bytes) << c.name;
}

TEST(CodePageTextTest, TheDefaultIsTheProgramsCodePage) {
  EXPECT_EQ(Utf8ToCodePage("\xD0\xB6"), "?");
  // Held in a named local so that the setting is still in force for the next call; a temporary
  // would end with its own statement.
  const text::ScopedProgramCodePage utf8(CP_UTF8);
  EXPECT_EQ(Utf8ToCodePage("\xD0\xB6"), "\xD0\xB6");
}

}  // namespace
}  // namespace win32::sdl
