// A text in sixteen bytes, for the captions of a list that may hold a million rows: up to 14
// characters sit inside it, longer texts on the heap. A std::string takes twice the room for the
// same short captions. The characters are always followed by a NUL, so that a caption goes to the
// list box (LB_ADDSTRING) as it is kept, without a copy.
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
  // The characters with a NUL after them (a text holding a NUL ends there as a C string).
  const char* CStr() const { return View().data(); }
  // Texts of 4 GB or more raise std::length_error, and the text stays as it was.
  void Assign(std::string_view Text);

 private:
  static constexpr std::size_t kInline = 14;  // and the NUL after them
  static constexpr std::uint8_t kOnHeap = 0xFF;
  void Free();

  // Inline: the characters and a NUL, then their count in FTag. On the heap: the pointer (to the
  // characters and a NUL), then the 32-bit count, in FBytes, and FTag is kOnHeap.
  alignas(8) char FBytes[kInline + 1] = {};
  std::uint8_t FTag = 0;
};
static_assert(sizeof(TShortText) == 16);
