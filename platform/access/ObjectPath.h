// Where an object lives on the bus: the application, a window, a child of a window (a list row, an
// entry of a drop-down list, something a window draws itself) or a window's label (the band a list
// shows above its rows). Objects are named by their window and child number and made when asked
// for: a list of a million rows has no object per row.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "win32/WinDef.h"

namespace win32::access {

struct ObjectRef {
  enum class Kind : unsigned char { Root, Window, Child, Label };
  Kind kind = Kind::Root;
  HWND hwnd = nullptr;
  LONG child = 0;  // 1.. for Kind::Child (the IAccessible numbering: row n is child n + 1)

  static ObjectRef Root() { return {}; }
  static ObjectRef Window(HWND hwnd) { return {Kind::Window, hwnd, 0}; }
  static ObjectRef Child(HWND hwnd, LONG child) { return {Kind::Child, hwnd, child}; }
  static ObjectRef Label(HWND hwnd) { return {Kind::Label, hwnd, 0}; }
  bool operator==(const ObjectRef&) const = default;
};

inline constexpr std::string_view kObjectPrefix = "/org/a11y/atspi/accessible";
inline constexpr std::string_view kNullPath = "/org/a11y/atspi/null";

std::string PathOf(const ObjectRef& object);
// Null for a path that names no object of this scheme (a foreign or malformed path).
std::optional<ObjectRef> ObjectAt(std::string_view path);

}  // namespace win32::access
