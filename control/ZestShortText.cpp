#include "control/ZestShortText.h"

#include <cstdint>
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

namespace {

// Up to 14 bytes from Source to Dest, all read before any is written (the two may overlap), in
// at most four fixed-size moves: captions are copied a million at a time, and a library call
// for a few bytes, through a buffer, costs more than the copy.
void CopyShort(char* Dest, const char* Source, std::size_t Count) {
  if (Count >= 8) {
    std::uint64_t head, tail;
    std::memcpy(&head, Source, 8);
    std::memcpy(&tail, Source + Count - 8, 8);
    std::memcpy(Dest, &head, 8);
    std::memcpy(Dest + Count - 8, &tail, 8);
  } else if (Count >= 4) {
    std::uint32_t head, tail;
    std::memcpy(&head, Source, 4);
    std::memcpy(&tail, Source + Count - 4, 4);
    std::memcpy(Dest, &head, 4);
    std::memcpy(Dest + Count - 4, &tail, 4);
  } else if (Count > 0) {
    const char first = Source[0], middle = Source[Count / 2], last = Source[Count - 1];
    Dest[0] = first;
    Dest[Count / 2] = middle;
    Dest[Count - 1] = last;
  }
}

}  // namespace

// The new text is copied before the old one goes: Text may point into it.
void TShortText::Assign(std::string_view Text) {
  if (Text.size() <= kInline && FTag != kOnHeap) {
    CopyShort(FBytes, Text.data(), Text.size());
    FBytes[Text.size()] = '\0';
    FTag = static_cast<std::uint8_t>(Text.size());
    return;
  }
  if (Text.size() <= kInline) {
    char bytes[kInline];
    if (!Text.empty()) std::memcpy(bytes, Text.data(), Text.size());
    Free();
    std::memcpy(FBytes, bytes, Text.size());
    FBytes[Text.size()] = '\0';
    FTag = static_cast<std::uint8_t>(Text.size());
    return;
  }
  if (Text.size() > std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("TShortText: text too long");
  char* data = new char[Text.size() + 1];
  std::memcpy(data, Text.data(), Text.size());
  data[Text.size()] = '\0';
  Free();
  const auto size = static_cast<std::uint32_t>(Text.size());
  std::memcpy(FBytes, &data, sizeof data);
  std::memcpy(FBytes + sizeof data, &size, sizeof size);
  FTag = kOnHeap;
}

void TShortText::Free() {
  if (FTag == kOnHeap) delete[] View().data();
  FBytes[0] = '\0';
  FTag = 0;
}
