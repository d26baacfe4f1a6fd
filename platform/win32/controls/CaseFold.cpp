#include "win32/controls/CaseFold.h"

#include <algorithm>

#include "win32/text/CodePages.h"

namespace win32::controls {

namespace {

struct Pair {
  unsigned char upper;
  unsigned char lower;
};

// Upper/lower pairs outside the 0xC0-0xFF block that each code page maps one to one.
constexpr Pair kPairs1250[] = {{0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D}, {0x8E, 0x9E},
                               {0x8F, 0x9F}, {0xA3, 0xB3}, {0xA5, 0xB9}, {0xAA, 0xBA},
                               {0xAF, 0xBF}, {0xBC, 0xBE}};
constexpr Pair kPairs1251[] = {{0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C},
                               {0x8D, 0x9D}, {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2},
                               {0xA3, 0xBC}, {0xA5, 0xB4}, {0xA8, 0xB8}, {0xAA, 0xBA},
                               {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE}};
constexpr Pair kPairs1252[] = {{0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}};

}  // namespace

char32_t FoldCase(char32_t c) {
  auto evenCapital = [c](char32_t first, char32_t last) {
    return c >= first && c <= last && (c - first) % 2 == 0;
  };
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
  if (c < 0x100) return c >= 0xC0 && c <= 0xDE && c != 0xD7 ? c + 32 : c;
  // Latin Extended-A: pairs, capital first, with a shift where the dotless i and kra sit.
  if (c == 0x130) return U'i';
  if (evenCapital(0x100, 0x12E) || evenCapital(0x132, 0x136) || evenCapital(0x14A, 0x176))
    return c + 1;
  if (c >= 0x139 && c <= 0x147 && c % 2 == 1) return c + 1;
  if (c == 0x178) return 0xFF;
  if (c >= 0x179 && c <= 0x17D && c % 2 == 1) return c + 1;
  // Greek.
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 37;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 63;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
  if (c == 0x3C2) return 0x3C3;  // final sigma compares as sigma
  // Cyrillic.
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (evenCapital(0x460, 0x480) || evenCapital(0x48A, 0x4BE) || evenCapital(0x4D0, 0x52E))
    return c + 1;
  if (c == 0x4C0) return 0x4CF;
  if (c >= 0x4C1 && c <= 0x4CD && c % 2 == 1) return c + 1;
  // Armenian.
  if (c >= 0x531 && c <= 0x556) return c + 48;
  // Latin Extended Additional (Vietnamese among it).
  if (evenCapital(0x1E00, 0x1E94) || evenCapital(0x1EA0, 0x1EFE)) return c + 1;
  // Full-width Latin.
  if (c >= 0xFF21 && c <= 0xFF3A) return c + 32;
  return c;
}

CaseFold::CaseFold(UINT codePage) {
  utf8_ = codePage == CP_UTF8;
  for (int c = 0; c < 256; ++c) table_[c] = static_cast<unsigned char>(c);
  for (int c = 'A'; c <= 'Z'; ++c) table_[c] = static_cast<unsigned char>(c + 32);
  auto foldBlock = [this](unsigned char skip) {
    // 0xC0-0xDF are capitals of 0xE0-0xFF in all three pages, except one sign in 1250/1252.
    for (int c = 0xC0; c <= 0xDF; ++c)
      if (c != skip) table_[c] = static_cast<unsigned char>(c + 0x20);
  };
  auto foldPairs = [this](const auto& pairs) {
    for (const Pair& p : pairs) table_[p.upper] = p.lower;
  };
  switch (codePage) {
    case 1250:
      foldBlock(0xD7);      // multiplication sign
      table_[0xDF] = 0xDF;  // sharp s has no capital
      foldPairs(kPairs1250);
      break;
    case 1251:
      foldBlock(0);
      foldPairs(kPairs1251);
      break;
    case 1252:
      foldBlock(0xD7);
      table_[0xDF] = 0xDF;
      foldPairs(kPairs1252);
      break;
    default:
      break;
  }
}

bool CaseFold::StartsWith(std::string_view text, std::string_view prefix) const {
  if (utf8_) {
    // Characters of either case may differ in length: compare as many characters as the prefix
    // holds.
    std::size_t t = 0, p = 0;
    while (p < prefix.size()) {
      if (t >= text.size()) return false;
      const text::CharAt a = text::DecodeUtf8At(text, t), b = text::DecodeUtf8At(prefix, p);
      if (FoldCase(a.codePoint) != FoldCase(b.codePoint)) return false;
      // Malformed bytes match only the same bytes, not every other malformed byte.
      if (!a.valid && text[t] != prefix[p]) return false;
      t += a.length;
      p += b.length;
    }
    return true;
  }
  return text.size() >= prefix.size() && Equal(text.substr(0, prefix.size()), prefix);
}

bool CaseFold::Equal(std::string_view a, std::string_view b) const {
  if (utf8_) return Compare(a, b) == 0;
  return a.size() == b.size() && Compare(a, b) == 0;
}

int CaseFold::Compare(std::string_view a, std::string_view b) const {
  if (utf8_) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
      const text::CharAt x = text::DecodeUtf8At(a, i), y = text::DecodeUtf8At(b, j);
      // A malformed byte sorts by its own value, among the characters past U+10FFFF.
      const char32_t fx =
          x.valid ? FoldCase(x.codePoint) : 0x110000 + static_cast<unsigned char>(a[i]);
      const char32_t fy =
          y.valid ? FoldCase(y.codePoint) : 0x110000 + static_cast<unsigned char>(b[j]);
      if (fx != fy) return fx < fy ? -1 : 1;
      i += x.length;
      j += y.length;
    }
    const bool aLeft = i < a.size(), bLeft = j < b.size();
    return aLeft ? 1 : (bLeft ? -1 : 0);
  }
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int fa = Fold(static_cast<unsigned char>(a[i]));
    const int fb = Fold(static_cast<unsigned char>(b[i]));
    if (fa != fb) return fa - fb;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace win32::controls
