/*
 * Turns object references into bus paths and back. A window is its handle in hexadecimal after /w,
 * followed by a decimal child number or "label", so child 3 of window 0x2a ends in /w2a/3. Parsing
 * asks no window whether it exists; Provider::Handle does that next.
 */
#include "access/ObjectPath.h"

#include <charconv>
#include <cstdint>

namespace win32::access {

namespace {

template <class T>
std::optional<T> Number(std::string_view text, int base) {
  T value{};
  if (text.empty()) return std::nullopt;
  // The whole text has to be a number, so "12x" and overflow are refused.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string PathOf(const ObjectRef& object) {
  std::string path(kObjectPrefix);
  if (object.kind == ObjectRef::Kind::Root) return path + "/root";
  // Two digits per byte at most; to_chars writes no terminator, hence the end pointer.
  char hex[2 * sizeof(std::uintptr_t) + 1];
  const auto end =
      std::to_chars(hex, hex + sizeof hex, reinterpret_cast<std::uintptr_t>(object.hwnd), 16).ptr;
  path += "/w";
  path.append(hex, end);
  if (object.kind == ObjectRef::Kind::Child) path += "/" + std::to_string(object.child);
  if (object.kind == ObjectRef::Kind::Label) path += "/label";
  return path;
}

std::optional<ObjectRef> ObjectAt(std::string_view path) {
  if (!path.starts_with(kObjectPrefix)) return std::nullopt;
  path.remove_prefix(kObjectPrefix.size());
  if (path == "/root") return ObjectRef::Root();
  if (!path.starts_with("/w")) return std::nullopt;
  path.remove_prefix(2);
  const std::size_t slash = path.find('/');
  const auto handle = Number<std::uintptr_t>(path.substr(0, slash), 16);
  if (!handle || *handle == 0) return std::nullopt;
  const HWND hwnd = reinterpret_cast<HWND>(*handle);
  if (slash == std::string_view::npos) return ObjectRef::Window(hwnd);
  const std::string_view rest = path.substr(slash + 1);
  if (rest == "label") return ObjectRef::Label(hwnd);
  const auto child = Number<LONG>(rest, 10);
  // Child numbers start at 1; 0 would mean the window itself.
  if (!child || *child <= 0) return std::nullopt;
  return ObjectRef::Child(hwnd, *child);
}

}  // namespace win32::access
