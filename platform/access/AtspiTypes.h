// The accessibility protocol's numbers and the shapes this layer describes an object with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace win32::access {

// Roles, as the protocol numbers them.
enum class Role : std::uint32_t {
  Invalid = 0,
  Alert = 2,
  CheckBox = 7,
  ComboBox = 11,
  Dialog = 16,
  Frame = 23,
  Image = 27,
  Label = 29,
  ListItem = 32,
  Panel = 39,
  PushButton = 43,
  RadioButton = 44,
  TableCell = 56,
  Text = 61,
  Tree = 65,
  Unknown = 67,
  Application = 75,
  TreeItem = 91,
  ListBox = 98,
  Grouping = 99,
};
// The protocol's English name of a role ("list box").
const char* RoleName(Role role);

// States, as bit numbers of the protocol's two-word state set.
enum class State : std::uint8_t {
  Active = 1,
  Checked = 4,
  Collapsed = 5,
  Defunct = 6,
  Enabled = 8,
  Expandable = 9,
  Expanded = 10,
  Focusable = 11,
  Focused = 12,
  Modal = 16,
  MultiSelectable = 18,
  Resizable = 21,
  Selectable = 22,
  Selected = 23,
  Sensitive = 24,
  Showing = 25,
  Visible = 30,
  ManagesDescendants = 31,
  Indeterminate = 32,
  Checkable = 41,
};
// The state name events carry ("focused", "selected"...).
const char* StateName(State state);

class StateSet {
 public:
  StateSet& Add(State s, bool on = true) {
    const auto bit = static_cast<unsigned>(s);
    if (on) words_[bit / 32] |= 1u << (bit % 32);
    return *this;
  }
  bool Has(State s) const {
    const auto bit = static_cast<unsigned>(s);
    return (words_[bit / 32] >> (bit % 32)) & 1u;
  }
  std::uint32_t Word(int i) const { return words_[static_cast<std::size_t>(i)]; }

 private:
  std::uint32_t words_[2] = {0, 0};
};

// Screen rectangle.
struct Extents {
  int x = 0, y = 0, width = 0, height = 0;
};

}  // namespace win32::access
