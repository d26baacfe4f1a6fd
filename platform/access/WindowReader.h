// What the accessibility tree says about an object, read from the windows through their public
// messages as the platform's own accessibility proxy reads them: WM_GETTEXT for captions, the
// list box's LB_ messages for its rows, BM_GETCHECK, the combo box's CB_ messages; and, where a
// window answers WM_GETOBJECT, what its IAccessible adds (a list row's description and expanded
// state, content a window draws itself, a list's header as its label).
//
// Nothing is kept between calls: every answer is read when asked, so a row exists only while a
// question about it is answered. Requests that change something (select, click) are answered at
// once and done later, by the closure returned, outside the bus's dispatch: what they set off
// (a notification's handler, a message box) may take its time.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "access/AtspiTypes.h"
#include "access/ObjectPath.h"
#include "win32/Win32.h"

namespace win32::access {

using Deferred = std::function<void()>;

struct ActionInfo {
  std::string name;
  std::string description;
};

// The interfaces an object offers, beyond Accessible.
struct Interfaces {
  bool component = false;
  bool action = false;
  bool selection = false;
  bool application = false;
};

class WindowReader {
 public:
  // Whether `object` still names something: its window exists, its child number is in range.
  bool Exists(const ObjectRef& object) const;

  Role RoleOf(const ObjectRef& object) const;
  // UTF-8.
  std::string Name(const ObjectRef& object) const;
  std::string Description(const ObjectRef& object) const;
  StateSet States(const ObjectRef& object) const;
  Extents ExtentsOf(const ObjectRef& object) const;
  Interfaces InterfacesOf(const ObjectRef& object) const;

  // The root's parent is outside the program: null here.
  std::optional<ObjectRef> Parent(const ObjectRef& object) const;
  int ChildCount(const ObjectRef& object) const;
  std::optional<ObjectRef> ChildAt(const ObjectRef& object, int index) const;
  std::vector<ObjectRef> Children(const ObjectRef& object) const;
  int IndexInParent(const ObjectRef& object) const;
  // The object naming this one (a list's header band); and the other way round.
  std::optional<ObjectRef> LabelledBy(const ObjectRef& object) const;
  std::optional<ObjectRef> LabelFor(const ObjectRef& object) const;
  // The deepest child of `object` at a screen point.
  std::optional<ObjectRef> AtPoint(const ObjectRef& object, POINT screen) const;

  std::vector<ActionInfo> Actions(const ObjectRef& object) const;
  // Empty when there is no such action.
  Deferred DoAction(const ObjectRef& object, int index) const;
  Deferred GrabFocus(const ObjectRef& object) const;

  // Selection of a container's children (by index among its children).
  int SelectedCount(const ObjectRef& container) const;
  std::optional<ObjectRef> SelectedChild(const ObjectRef& container, int nth) const;
  bool IsChildSelected(const ObjectRef& container, int index) const;
  // Empty when the request cannot be done (no such child, one selection only for SelectAll).
  Deferred Select(const ObjectRef& container, int index, bool on) const;
  Deferred SelectAll(const ObjectRef& container) const;
  Deferred ClearSelection(const ObjectRef& container) const;

  // The object holding the focus: a list's caret row, a window; null when nothing has it.
  std::optional<ObjectRef> Focused() const;
  // The program's name as the desktop lists it.
  std::string ApplicationName() const;
};

// The program's text (its code page) as UTF-8.
std::string ToUtf8(const std::string& text);

}  // namespace win32::access
