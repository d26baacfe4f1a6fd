// 8-bit text and Unicode, both ways, in each page with a table and in UTF-8: the text layer's own
// functions and MultiByteToWideChar / WideCharToMultiByte over them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32/Win32.h"
#include "win32/text/CodePages.h"
#include "win32/text/ProgramCodePage.h"

namespace win32::text {
namespace {

// Converts in two calls, the first with no buffer to learn the length. A failed conversion gives 0
// and so an empty string, as does empty input, because a length of 0 is itself an error.
std::u16string ToWide(UINT page, std::string_view text, DWORD flags = 0) {
  const int n =
      MultiByteToWideChar(page, flags, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::u16string out(static_cast<std::size_t>(n), u'\0');
  if (n > 0) {
    // The second call must report the same length that the first one promised.
    EXPECT_EQ(
        MultiByteToWideChar(page, flags, text.data(), static_cast<int>(text.size()), out.data(), n),
        n);
  }
  return out;
}

// The reverse of ToWide, with the same two calls. usedDefault goes to both, so the caller sees the
// value from the last one; with UTF-8 it has to stay null, or the call fails and the result is
// empty.
std::string ToBytes(UINT page, std::u16string_view wide, BOOL* usedDefault = nullptr) {
  const int n = WideCharToMultiByte(page, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                    nullptr, usedDefault);
  std::string out(static_cast<std::size_t>(n), '\0');
  if (n > 0) {
    EXPECT_EQ(WideCharToMultiByte(page, 0, wide.data(), static_cast<int>(wide.size()), out.data(),
                                  n, nullptr, usedDefault),
              n);
  }
  return out;
}

// A character each page holds, as its byte(s), as UTF-8 and as UTF-16.
struct PageCase {
  UINT page;
  std::string bytes;
  std::string utf8;
  std::u16string wide;
};
// The bytes, utf8 and wide columns of a row spell the same text, so each can serve as input or as
// expected output. The UTF-8 row has characters of one to four bytes, the last of which takes two
// UTF-16 units.
const PageCase kPageCases[] = {
    {1252, "\x80\xE9", "\xE2\x82\xAC\xC3\xA9", u"\u20AC\u00E9"},
    {1250, "\x8A\xB9", "\xC5\xA0\xC4\x85", u"\u0160\u0105"},
    {1251, "\xC6\xE6", "\xD0\x96\xD0\xB6", u"\u0416\u0436"},
    {1253, "\xC1\xE1", "\xCE\x91\xCE\xB1", u"\u0391\u03B1"},
    {1254, "\xD0\xFD", "\xC4\x9E\xC4\xB1", u"\u011E\u0131"},
    {1255, "\xE0", "\xD7\x90", u"\u05D0"},
    {1256, "\xC7", "\xD8\xA7", u"\u0627"},
    {1257, "\xC0", "\xC4\x84", u"\u0104"},
    {1258, "\xD2", "\xCC\x89", u"\u0309"},
    {874, "\xA1", "\xE0\xB8\x81", u"\u0E01"},
    {437, "\x82", "\xC3\xA9", u"\u00E9"},
    {65001, "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80",
     u"a\u00E9\u4E2D\U0001F600"},
};

TEST(Conversions, EachPageBothWays) {
  for (const PageCase& c : kPageCases) {
    // The text layer's functions and the Win32 calls are held to the same row, so the two routes
    // cannot drift apart.
    EXPECT_EQ(AnsiToUtf8(c.bytes, c.page), c.utf8) << c.page;
    EXPECT_EQ(Utf8ToAnsi(c.utf8, c.page), c.bytes) << c.page;
    EXPECT_EQ(ToWide(c.page, c.bytes), c.wide) << c.page;
    EXPECT_EQ(ToBytes(c.page, c.wide), c.bytes) << c.page;
    // ASCII is the same in every page.
    EXPECT_EQ(Utf8ToAnsi("Az 09", c.page), "Az 09");
  }
}

TEST(Conversions, CpAcpIsTheProgramsPage) {
  // Without a page argument the conversion uses the program's page, which this line expects to be
  // 1252 when the test starts. The two UTF-8 bytes are one character, so they give one question
  // mark.
  EXPECT_EQ(Utf8ToAnsi("\xD0\xB6"), "?") << "zhe is not in 1252";
  const ScopedProgramCodePage cyrillic(1251);
  EXPECT_EQ(Utf8ToAnsi("\xD0\xB6"), "\xE6");
  EXPECT_EQ(ToWide(CP_ACP, "\xE6"), u"\u0436");
  // The Cyrillic setting is still in scope here; the newer one takes effect over it, and the two
  // are destroyed in reverse order.
  const ScopedProgramCodePage utf8(CP_UTF8);
  EXPECT_EQ(ToWide(CP_ACP, "\xD0\xB6"), u"\u0436");
  EXPECT_EQ(DecodeAnsi("\xD0\xB6z"), U"\u0436z");
}

TEST(Conversions, CharactersAPageLacksBecomeTheDefaultCharacter) {
  BOOL used = FALSE;
  // The emoji is two UTF-16 units but one character, so it costs one question mark, not two.
  EXPECT_EQ(ToBytes(1252, u"a\u0436\U0001F600", &used), "a??");
  EXPECT_TRUE(used);
  // used is still TRUE from the call above, so this also shows that the flag is written as FALSE
  // when no character was replaced.
  EXPECT_EQ(ToBytes(1251, u"\u0436", &used), "\xE6");
  EXPECT_FALSE(used);
  char out[4] = {};
  const char star = '*';
  // The default character is passed as a pointer to one char with no NUL after it, so only that
  // byte may be read.
  EXPECT_EQ(WideCharToMultiByte(1253, 0, u"\u0436", 1, out, 4, &star, nullptr), 1);
  EXPECT_EQ(out[0], '*');
  // Lone surrogates: U+FFFD in UTF-8, the default character in an 8-bit page.
  EXPECT_EQ(ToBytes(CP_UTF8, u"a\xD800z"), "a\xEF\xBF\xBDz");
  EXPECT_EQ(ToBytes(1252, u"a\xDC00z"), "a?z");
  EXPECT_EQ(Utf8ToAnsi("\xE4\xB8\xAD", 1252), "?");
}

// Decoding resumes at the very next byte after a bad one. In E2 41 42 only E2 is replaced and A
// and B survive; skipping the announced three bytes would lose them.
TEST(Conversions, MalformedUtf8IsOneReplacementPerByte) {
  struct Case {
    const char* name;
    std::string utf8;
    std::u16string wide;
    std::string in1252;
  };
  const Case cases[] = {
      {"stray continuation byte", "a\x80z", u"a\uFFFDz", "a?z"},
      {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD", "??"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", "???"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", "????"},
      {"cut short at the end", "\xE2\x82", u"\uFFFD\uFFFD", "??"},
      {"broken by a plain byte", "\xE2\x41\x42", u"\uFFFDAB", "?AB"},
      {"invalid lead", "\xFF", u"\uFFFD", "?"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToWide(CP_UTF8, c.utf8), c.wide) << c.name;
    EXPECT_EQ(Utf8ToAnsi(c.utf8, 1252), c.in1252) << c.name;
    // The same input without leniency: with MB_ERR_INVALID_CHARS even the length query fails.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, c.utf8.data(),
                                  static_cast<int>(c.utf8.size()), nullptr, 0),
              0)
        << c.name;
    EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION) << c.name;
  }
  // With UTF-8 as the 8-bit page both sides have the same encoding, yet the text is still checked
  // and repaired, not copied through.
  EXPECT_EQ(AnsiToUtf8("a\x80", CP_UTF8), "a\xEF\xBF\xBD");
}

TEST(Conversions, BufferSizesAndErrorsAsDocumented) {
  // -1 takes the NUL along.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xC3\xA9", -1, nullptr, 0), 2);
  WCHAR wide[2] = {};
  // The result is 0, not a count of 1, so half a surrogate pair is never reported as success.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xF0\x9F\x98\x80", 4, wide, 1), 0)
      << "a surrogate pair needs two units";
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // Two bytes for the character and one for the NUL that -1 includes.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00E9", -1, nullptr, 0, nullptr, nullptr), 3);
  BOOL used = FALSE;
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"x", 1, nullptr, 0, nullptr, &used), 0)
      << "UTF-8 reports no default character";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // CharsetToCodePage does return 932 for a Japanese font, so a page number obtained there is not
  // necessarily one that can be converted.
  EXPECT_EQ(MultiByteToWideChar(932, 0, "a", 1, nullptr, 0), 0) << "no double-byte tables";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // Zero length is an error here, not an empty result. Code that converts text which may be empty
  // has to handle that case itself.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a", 0, nullptr, 0), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0x1000, "a", 1, nullptr, 0), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
}

// "a é € 😀 b": characters of one to four bytes, boundaries at 0 1 3 6 10 11.
constexpr std::string_view kMixed =
    "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"
    "b";

TEST(Conversions, FittingToABufferNeverCutsACharacter) {
  // Indexed by the limit, from 0 to one past the text's 11 bytes. A limit of 5 falls inside the
  // euro sign, which occupies bytes 3 to 5, so only 3 bytes fit; in a single-byte page each limit
  // is a boundary.
  const std::size_t fitUtf8[] = {0, 1, 1, 3, 3, 3, 6, 6, 6, 6, 10, 11, 11};
  for (std::size_t limit = 0; limit <= kMixed.size() + 1; ++limit) {
    EXPECT_EQ(AnsiFitBytes(kMixed, limit, CP_UTF8), fitUtf8[limit]) << "limit " << limit;
    EXPECT_EQ(AnsiFitBytes(kMixed, limit, 1252), std::min(limit, kMixed.size()))
        << "limit " << limit;
  }
  // Malformed bytes are characters of their own: a cut between them is a clean one.
  EXPECT_EQ(AnsiFitBytes("\xE2\x82zz", 1, CP_UTF8), 1u);
  // Five continuation bytes with no lead byte: backing up to look for the start of a character
  // must not shorten the result.
  EXPECT_EQ(AnsiFitBytes("\x80\x80\x80\x80\x80", 4, CP_UTF8), 4u);
}

TEST(Conversions, CharNextAndCharPrevStepOverWholeCharacters) {
  const std::string text(kMixed);
  // CharNextA and CharPrevA take no page argument, so the program's page has to be UTF-8 before
  // they are called.
  const ScopedProgramCodePage utf8(CP_UTF8);
  std::vector<std::size_t> forward, backward;
  for (const char* p = text.c_str(); *p; p = CharNextA(p)) forward.push_back(p - text.c_str());
  // Steps back before recording, so the end offset 11 is left out, and inserts at the front so
  // that the list comes out ascending like the forward one.
  for (const char* p = text.c_str() + text.size(); p != text.c_str();)
    backward.insert(backward.begin(), (p = CharPrevA(text.c_str(), p)) - text.c_str());
  const std::vector<std::size_t> starts{0, 1, 3, 6, 10};
  EXPECT_EQ(forward, starts);
  EXPECT_EQ(backward, starts);
  const char cut[] = "\xE4\xB8";
  // E4 announces three bytes but only two precede the NUL. A step of three would land past the
  // terminator, and the usual loop until NUL would run on.
  EXPECT_EQ(CharNextA(cut), cut + 1) << "a sequence cut by the NUL is one byte at a time";
}

}  // namespace
}  // namespace win32::text
