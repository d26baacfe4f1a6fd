// A text in sixteen bytes, for the captions of a list that may hold a million rows: up to 15
// characters sit inside it, longer texts on the heap. A std::string takes twice the room for the
// same short captions.
#pragma once

#include <cstdint>
#include <string_view>

class TShortText {
 public:
  TShortText() = default;
  explicit TShortText(std::string_view Text) { Assign(Text); }
  TShortText(const TShortText& Other) { Assign(Other.View()); }
  TShortText& operator=(const TShortText& Other);
  ~TShortText() { Free(); }

  std::string_view View() const;
  // Texts of 4 GB or more raise std::length_error, and the text stays as it was.
  void Assign(std::string_view Text);

 private:
  static constexpr std::size_t kInline = 15;
  static constexpr std::uint8_t kOnHeap = 0xFF;
  void Free();

  // Inline: the characters, then their count in FTag. On the heap: the pointer, then the 32-bit
  // count, in FBytes, and FTag is kOnHeap.
  alignas(8) char FBytes[kInline] = {};
  std::uint8_t FTag = 0;
};
static_assert(sizeof(TShortText) == 16);
