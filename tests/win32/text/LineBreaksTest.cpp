// Line-break opportunities and cluster boundaries compared with the ones pango-view finds in the
// same string: where a line may end, and where the cursor (and so a cut) may go.
#include "win32/text/LineBreaks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32/text/CodePages.h"
#include "win32/text/PangoReference.h"

namespace win32::text {
namespace {

// Per character (and the end): whether pango allows a line break, and a cursor, before it.
struct ReferenceAttrs {
  std::vector<bool> lineBreak;
  std::vector<bool> cursor;
};

// The "log-attrs" array of the serialised layout: one object per character and one for the
// end, listing only the attributes that are true.
ReferenceAttrs ParseLogAttrs(const std::string& json) {
  ReferenceAttrs attrs;
  std::size_t at = json.find("\"log-attrs\"");
  if (at == std::string::npos) return attrs;
  const std::size_t end = json.find(']', at);
  for (at = json.find('{', at); at < end; at = json.find('{', at + 1)) {
    const std::size_t close = json.find('}', at);
    const std::string entry = json.substr(at, close - at);
    attrs.lineBreak.push_back(entry.find("\"line-break\"") != std::string::npos);
    attrs.cursor.push_back(entry.find("\"cursor-position\"") != std::string::npos);
    at = close;
  }
  return attrs;
}

// Marks each position of `flags`' kind as '|' between the characters, for readable failures.
std::string Marked(const std::string& text, const std::vector<std::size_t>& offsets,
                   const std::vector<bool>& at) {
  std::string out;
  for (std::size_t c = 0; c < offsets.size(); ++c) {
    if (c > 0 && at[c]) out += '|';
    const std::size_t next = c + 1 < offsets.size() ? offsets[c + 1] : text.size();
    out.append(text, offsets[c], next - offsets[c]);
  }
  return out;
}

struct BreakCase {
  const char* name;
  const char* text;
};

void PrintTo(const BreakCase& c, std::ostream* os) {
  *os << c.name;
}

class BreaksAgainstReference : public ::testing::TestWithParam<BreakCase> {};

TEST_P(BreaksAgainstReference, FindsTheSameLineBreaksAndClusters) {
  const BreakCase& c = GetParam();
  if (!testing::HavePangoView())
    GTEST_SKIP() << "SKIPPED: pango-view (pango1.0-tools) is not installed";
  const ReferenceAttrs theirs = ParseLogAttrs(
      testing::PangoLayoutJson("DejaVu Sans", 16, c.text, false, std::string("breaks_") + c.name));
  const std::string text = c.text;
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < text.size(); i += DecodeUtf8At(text, i).length) offsets.push_back(i);
  ASSERT_EQ(theirs.lineBreak.size(), offsets.size() + 1) << "pango-view gave no attributes";

  std::vector<std::uint8_t> flags;
  FindBreaks(text, flags);
  ASSERT_EQ(flags.size(), text.size());
  std::vector<bool> ourBreaks(offsets.size()), ourClusters(offsets.size());
  std::vector<bool> theirBreaks(offsets.size()), theirClusters(offsets.size());
  for (std::size_t ch = 1; ch < offsets.size(); ++ch) {
    ourBreaks[ch] = flags[offsets[ch]] & kLineBreak;
    ourClusters[ch] = flags[offsets[ch]] & kClusterStart;
    theirBreaks[ch] = theirs.lineBreak[ch];
    theirClusters[ch] = theirs.cursor[ch];
  }
  EXPECT_EQ(Marked(text, offsets, ourBreaks), Marked(text, offsets, theirBreaks)) << "line breaks";
  EXPECT_EQ(Marked(text, offsets, ourClusters), Marked(text, offsets, theirClusters)) << "clusters";
  // Bytes inside a character are never a place to cut.
  for (std::size_t i = 0, ch = 0; i < text.size(); ++i) {
    if (ch < offsets.size() && offsets[ch] == i) {
      ++ch;
      continue;
    }
    EXPECT_EQ(flags[i], 0) << "byte " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, BreaksAgainstReference,
    ::testing::Values(BreakCase{"latin", "Crème brûlée, naïve Ångström (façade)"},
                      BreakCase{"latin_combining",
                                "Cre\xCC\x80me bru\xCC\x82le\xCC\x81"
                                "e"},
                      BreakCase{"thai", "สวัสดีชาวโลก ภาษาไทยง่ายนิดเดียว"},
                      BreakCase{"chinese", "你好，世界。我们一起学习中文吧！"},
                      BreakCase{"japanese", "日本語のテキストを、正しく折り返します。"},
                      BreakCase{"korean", "안녕하세요 세계"},
                      BreakCase{"devanagari", "नमस्ते दुनिया, हिन्दी"},
                      BreakCase{"arabic_hebrew", "مرحبا بالعالم שלום עולם"},
                      BreakCase{"mixed", "Hello 世界 and สวัสดีครับ, 東京 ok"},
                      BreakCase{"emoji",
                                "Hi 😀👍🏽 🇫🇷🇩🇪 👨\u200d👩\u200d👧 ok"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace win32::text
