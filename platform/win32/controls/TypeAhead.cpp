#include "win32/controls/TypeAhead.h"

#include "win32/text/CodePages.h"

namespace win32::controls {

namespace {

// The bytes a UTF-8 character that starts with `lead` takes; 0 for a byte that starts none.
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

std::string_view TypeAhead::Add(char c, DWORD time, bool utf8) {
  if (utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) == 0x80 && !pending_.empty()) {
      pending_.push_back(c);
    } else {
      pending_.assign(1, c);
      if (SequenceLength(byte) == 0) {
        pending_.clear();
        return {};
      }
    }
    const std::size_t need = SequenceLength(static_cast<unsigned char>(pending_[0]));
    if (pending_.size() < need) return {};
    // A complete sequence that is no character (an encoded surrogate, an overlong form) is
    // dropped like a stray byte.
    const bool valid = text::DecodeUtf8At(pending_, 0).valid;
    const std::string character = std::move(pending_);
    pending_.clear();
    if (!valid) return {};
    if (!prefix_.empty() && time - last_ > kTimeoutMs) prefix_.clear();
    prefix_ += character;
    last_ = time;
    return prefix_;
  }
  if (!prefix_.empty() && time - last_ > kTimeoutMs) prefix_.clear();
  prefix_.push_back(c);
  last_ = time;
  return prefix_;
}

int TypeAheadTarget(std::string_view prefix, int caret, const PrefixSearch& find, bool utf8) {
  if (prefix.empty()) return -1;
  const std::size_t first = utf8 ? text::DecodeUtf8At(prefix, 0).length : 1;
  const std::string_view letter = prefix.substr(0, first);
  if (prefix.size() == first) return find(caret, prefix);
  const int found = find(caret - 1, prefix);
  if (found >= 0) return found;
  bool oneLetter = prefix.size() % first == 0;
  for (std::size_t at = first; oneLetter && at < prefix.size(); at += first)
    oneLetter = prefix.substr(at, first) == letter;
  return oneLetter ? find(caret, letter) : -1;
}

}  // namespace win32::controls
