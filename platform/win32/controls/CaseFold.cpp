#include "win32/controls/CaseFold.h"

#include <algorithm>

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

CaseFold::CaseFold(UINT codePage) {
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
  return text.size() >= prefix.size() && Equal(text.substr(0, prefix.size()), prefix);
}

bool CaseFold::Equal(std::string_view a, std::string_view b) const {
  return a.size() == b.size() && Compare(a, b) == 0;
}

int CaseFold::Compare(std::string_view a, std::string_view b) const {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int fa = Fold(static_cast<unsigned char>(a[i]));
    const int fb = Fold(static_cast<unsigned char>(b[i]));
    if (fa != fb) return fa - fb;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace win32::controls
