#include "control/ZestShortText.h"

#include <cstring>
#include <limits>
#include <stdexcept>

TShortText& TShortText::operator=(const TShortText& Other) {
  if (this != &Other) Assign(Other.View());
  return *this;
}

std::string_view TShortText::View() const {
  if (FTag != kOnHeap) return {FBytes, FTag};
  const char* data = nullptr;
  std::uint32_t size = 0;
  std::memcpy(&data, FBytes, sizeof data);
  std::memcpy(&size, FBytes + sizeof data, sizeof size);
  return {data, size};
}

// The new text is copied before the old one goes: Text may point into it.
void TShortText::Assign(std::string_view Text) {
  if (Text.size() <= kInline) {
    char bytes[kInline];
    if (!Text.empty()) std::memcpy(bytes, Text.data(), Text.size());
    Free();
    std::memcpy(FBytes, bytes, Text.size());
    FTag = static_cast<std::uint8_t>(Text.size());
    return;
  }
  if (Text.size() > std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("TShortText: text too long");
  char* data = new char[Text.size()];
  std::memcpy(data, Text.data(), Text.size());
  Free();
  const auto size = static_cast<std::uint32_t>(Text.size());
  std::memcpy(FBytes, &data, sizeof data);
  std::memcpy(FBytes + sizeof data, &size, sizeof size);
  FTag = kOnHeap;
}

void TShortText::Free() {
  if (FTag == kOnHeap) delete[] View().data();
  FTag = 0;
}
