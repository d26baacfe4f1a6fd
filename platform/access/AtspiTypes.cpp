/*
 * Maps role and state values to the protocol's names with two switches that have a case for each
 * enumerator and no default, so a compiler can warn when a new one is left out. The results are
 * string literals that nobody frees. Provider answers role questions with the first and puts the
 * second into event names, where the listener filter compares it.
 */
#include "access/AtspiTypes.h"

namespace win32::access {

const char* RoleName(Role role) {
  switch (role) {
    case Role::Alert:
      return "alert";
    case Role::CheckBox:
      return "check box";
    case Role::ComboBox:
      return "combo box";
    case Role::Dialog:
      return "dialog";
    case Role::Frame:
      return "frame";
    case Role::Image:
      return "image";
    case Role::Label:
      return "label";
    case Role::ListItem:
      return "list item";
    case Role::Panel:
      return "panel";
    case Role::PushButton:
      return "push button";
    case Role::RadioButton:
      return "radio button";
    case Role::TableCell:
      return "table cell";
    case Role::Text:
      return "text";
    case Role::Tree:
      return "tree";
    case Role::TreeItem:
      return "tree item";
    case Role::Application:
      return "application";
    case Role::ListBox:
      return "list box";
    case Role::Grouping:
      return "grouping";
    case Role::Unknown:
      return "unknown";
    case Role::Invalid:
      break;
  }
  // Also serves numbers outside the enumeration, so the result is never null.
  return "invalid";
}

// The text goes out as the detail of a StateChanged signal, so a spelling here must match what
// listeners register, apart from case, dashes and underscores.
const char* StateName(State state) {
  switch (state) {
    case State::Active:
      return "active";
    case State::Checked:
      return "checked";
    case State::Collapsed:
      return "collapsed";
    case State::Defunct:
      return "defunct";
    case State::Enabled:
      return "enabled";
    case State::Expandable:
      return "expandable";
    case State::Expanded:
      return "expanded";
    case State::Focusable:
      return "focusable";
    case State::Focused:
      return "focused";
    case State::Modal:
      return "modal";
    case State::MultiSelectable:
      return "multiselectable";
    case State::Resizable:
      return "resizable";
    case State::Selectable:
      return "selectable";
    case State::Selected:
      return "selected";
    case State::Sensitive:
      return "sensitive";
    case State::Showing:
      return "showing";
    case State::Visible:
      return "visible";
    case State::ManagesDescendants:
      return "manages-descendants";
    case State::Indeterminate:
      return "indeterminate";
    case State::Checkable:
      return "checkable";
  }
  // Reached only by a number outside the enumeration.
  return "";
}

}  // namespace win32::access
