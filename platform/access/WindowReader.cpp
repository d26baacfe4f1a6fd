/*
 * Answers questions about the program's windows for an accessibility tree and prepares the changes
 * asked of them. A query starts from an ObjectRef, checks that its window still exists, sorts the
 * window into a Kind by class and style, then reads the answer by window message or from the
 * window's IAccessible. Child numbers in an ObjectRef start at 1 while list rows and tree indices
 * start at 0, so conversions by one run through the whole code. ChildCount, ChildAt and
 * IndexInParent share one ordering, drawn children before child windows, and have to change
 * together. Methods returning Deferred validate at once and leave the change to a closure that the
 * caller runs later.
 */
#include "access/WindowReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <unistd.h>

namespace win32::access {

namespace {

// Sorts windows by how they must be questioned. It is separate from ObjectRef::Kind, which tells a
// root, window, label or child apart; the methods below use both, so the qualified name matters.
enum class Kind : unsigned char {
  Frame,
  Alert,
  ListBox,
  ComboBox,
  ComboList,  // the popup of a combo box: shown through the combo box
  CheckBox,
  RadioButton,
  PushButton,
  GroupBox,
  Other
};

// Classifies by window class first and looks at the style just for buttons. The comparisons are
// case-sensitive, and the buffer starts empty so that a call that writes nothing matches no known
// class.
Kind KindOf(HWND hwnd) {
  char cls[64] = "";
  RealGetWindowClassA(hwnd, cls, sizeof cls);
  const std::string_view name(cls);
  const auto style = static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE));
  if (name == WC_LISTBOXA) return Kind::ListBox;
  if (name == "ComboLBox") return Kind::ComboList;
  if (name == WC_COMBOBOXA) return Kind::ComboBox;
  if (name == "#32770") return Kind::Alert;
  if (name == WC_BUTTONA) {
    // Button types are numbers within the mask, not separate flags, so they are compared as whole
    // values. BS_AUTORADIOBUTTON is 9, for instance, which shares a bit with BS_PUSHBUTTON's
    // neighbour BS_DEFPUSHBUTTON, 1.
    switch (style & BS_TYPEMASK) {
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX:
      case BS_3STATE:
      case BS_AUTO3STATE:
        return Kind::CheckBox;
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON:
        return Kind::RadioButton;
      case BS_GROUPBOX:
        return Kind::GroupBox;
      // Default and owner-drawn buttons land here too and are treated as plain push buttons.
      default:
        return Kind::PushButton;
    }
  }
  // Dialogs have already been recognised by class, so a dialog with a parent is still an Alert;
  // for the remaining classes the parent alone decides.
  return GetParent(hwnd) ? Kind::Other : Kind::Frame;
}

DWORD StyleOf(HWND hwnd) {
  return static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE));
}

// Asks for the length first, then reads into a buffer with one extra place for the terminator.
// "Open" gives length 4, a buffer of 5 and a result cut back to 4 characters.
std::string WindowText(HWND hwnd) {
  const auto length = static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const int got = GetWindowTextA(hwnd, text.data(), length + 1);
  // The text may turn out shorter than announced, so the count really copied sets the size; the
  // clamp keeps a negative count from becoming a huge unsigned one.
  text.resize(static_cast<std::size_t>(std::max(got, 0)));
  return text;
}

// "&Save" reads "Save"; "&&" is a single "&".
std::string WithoutMnemonic(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Skips the marker and copies whatever follows it unexamined, which is how "R&&D" becomes
    // "R&D". An ampersand at the very end has nothing to mark and is kept.
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

// Serves list boxes and combo boxes alike: the caller passes the matching pair of length and text
// messages, with a row counted from 0. A row the control refuses gives an empty string.
std::string ListText(HWND hwnd, UINT lenMsg, UINT textMsg, int index) {
  const LRESULT length = SendMessageA(hwnd, lenMsg, static_cast<WPARAM>(index), 0);
  if (length < 0) return {};
  // The text message carries no buffer size, so the length asked just before is what makes the
  // buffer large enough, terminator included.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const LRESULT got = SendMessageA(hwnd, textMsg, static_cast<WPARAM>(index),
                                   reinterpret_cast<LPARAM>(text.data()));
  // Drops the terminator's place: with a buffer of 6 for a 5-letter row, at most 5 characters
  // remain. An error result empties the string.
  text.resize(got < 0 ? 0 : std::min(static_cast<std::size_t>(got), text.size() - 1));
  return text;
}

// List and combo boxes report errors as negative numbers; these become 0 so that callers can use
// the result directly as a loop bound or range limit.
int Count(HWND hwnd, UINT msg) {
  const LRESULT count = SendMessageA(hwnd, msg, 0, 0);
  return count < 0 ? 0 : static_cast<int>(count);
}

// The result code is not looked at: the pointer starts null, and null is what callers test to
// learn that the window offers no such object.
IAccessible* ObjectOf(HWND hwnd, LONG id) {
  IAccessible* object = nullptr;
  AccessibleObjectFromWindow(hwnd, id, &object);
  return object;
}

// Turns edges into a position and size: left 10, top 20, right 110, bottom 50 becomes 10, 20, 100
// wide, 30 high.
Extents FromRect(const RECT& r) {
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// The right and bottom edges lie outside. With x 10 and width 100, points 10 to 109 match, so two
// neighbours sharing an edge do not both claim it.
bool Contains(const Extents& e, POINT p) {
  return p.x >= e.x && p.y >= e.y && p.x < e.x + e.width && p.y < e.y + e.height;
}

// GetFocus answers for the calling thread's windows, so focus questions have to be asked on the
// thread that owns them.
bool HasFocus(HWND hwnd) {
  return GetFocus() == hwnd;
}

// Decides which messages apply: LB_SETSEL, LB_GETSELCOUNT and LB_GETSELITEMS work on
// multiple-selection lists, LB_SETCURSEL on single-selection ones.
bool MultiSelect(HWND list) {
  return (StyleOf(list) & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) != 0;
}

// What a window that answers WM_GETOBJECT(OBJID_CLIENT) says about itself or a child.
std::optional<std::string> ObjectText(HWND hwnd, LONG child, bool description) {
  IAccessible* object = ObjectOf(hwnd, OBJID_CLIENT);
  std::string text;
  if (!object) return std::nullopt;
  const HRESULT hr =
      description ? object->get_accDescription(child, &text) : object->get_accName(child, &text);
  // Compared with S_OK rather than tested for success, because S_FALSE also counts as success yet
  // means there is nothing to tell. No answer stays distinct from an empty text, and Name relies
  // on that difference.
  if (hr != S_OK) return std::nullopt;
  return text;
}

// An empty optional means the window gave no answer, which callers keep apart from a state of 0,
// an answer with no flags set.
std::optional<DWORD> ObjectState(HWND hwnd, LONG child) {
  IAccessible* object = ObjectOf(hwnd, OBJID_CLIENT);
  DWORD state = 0;
  if (!object || object->get_accState(child, &state) != S_OK) return std::nullopt;
  return state;
}

// The children a window draws itself, told through WM_GETOBJECT; 0 for lists and drop-down lists,
// whose children are their items.
int DrawnChildren(HWND hwnd, Kind kind) {
  // Lists and combo boxes are counted through their own messages by the callers; answering 0 here
  // keeps their items from being counted twice.
  if (kind == Kind::ListBox || kind == Kind::ComboBox) return 0;
  IAccessible* object = ObjectOf(hwnd, OBJID_CLIENT);
  LONG count = 0;
  if (!object || object->get_accChildCount(&count) != S_OK) return 0;
  return std::max<LONG>(count, 0);
}

// Direct children only, topmost first. Hidden windows are left out, so showing or hiding one
// shifts the indices of the siblings behind it.
std::vector<HWND> ChildWindows(HWND hwnd) {
  std::vector<HWND> out;
  for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (IsWindowVisible(c)) out.push_back(c);
  return out;
}

// The top-level windows the program shows, oldest first (a stable order for the desktop's list).
std::vector<HWND> TopLevels() {
  std::vector<HWND> out;
  // A combo box's popup is itself a top-level window; leaving it out keeps its items from
  // appearing both here and under the combo box.
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
    if (IsWindowVisible(w) && KindOf(w) != Kind::ComboList) out.push_back(w);
  // The window chain follows stacking order, which changes whenever a window is raised. Sorting by
  // handle value keeps an index pointing at the same window as long as the set of windows stays
  // the same.
  std::sort(out.begin(), out.end(), [](HWND a, HWND b) {
    return reinterpret_cast<std::uintptr_t>(a) < reinterpret_cast<std::uintptr_t>(b);
  });
  return out;
}

// Several platform roles share one result, such as title bar and static text as Label. A role not
// listed becomes Unknown, unlike a window that gives no role at all, which RoleOf calls a Panel.
Role RoleFromObject(LONG role) {
  switch (role) {
    case ROLE_SYSTEM_TITLEBAR:
    case ROLE_SYSTEM_STATICTEXT:
      return Role::Label;
    case ROLE_SYSTEM_ALERT:
      return Role::Alert;
    case ROLE_SYSTEM_DIALOG:
      return Role::Dialog;
    case ROLE_SYSTEM_GROUPING:
      return Role::Grouping;
    case ROLE_SYSTEM_GRAPHIC:
      return Role::Image;
    case ROLE_SYSTEM_TEXT:
      return Role::Text;
    case ROLE_SYSTEM_PUSHBUTTON:
      return Role::PushButton;
    case ROLE_SYSTEM_CHECKBUTTON:
      return Role::CheckBox;
    case ROLE_SYSTEM_RADIOBUTTON:
      return Role::RadioButton;
    case ROLE_SYSTEM_COMBOBOX:
      return Role::ComboBox;
    case ROLE_SYSTEM_LIST:
      return Role::ListBox;
    case ROLE_SYSTEM_LISTITEM:
      return Role::ListItem;
    case ROLE_SYSTEM_OUTLINE:
      return Role::Tree;
    case ROLE_SYSTEM_OUTLINEITEM:
      return Role::TreeItem;
    case ROLE_SYSTEM_CELL:
      return Role::TableCell;
    case ROLE_SYSTEM_CLIENT:
    case ROLE_SYSTEM_WINDOW:
    case ROLE_SYSTEM_PANE:
      return Role::Panel;
    default:
      return Role::Unknown;
  }
}

// Copies the flags a window reports about itself or a drawn child. Expandable has no flag of its
// own and is derived: being either expanded or collapsed proves the object can expand, so
// STATE_SYSTEM_COLLAPSED alone yields Expandable and Collapsed.
void AddObjectStates(StateSet& s, DWORD state) {
  s.Add(State::Selected, state & STATE_SYSTEM_SELECTED)
      .Add(State::Focused, state & STATE_SYSTEM_FOCUSED)
      .Add(State::Checked, state & STATE_SYSTEM_CHECKED)
      .Add(State::Focusable, state & STATE_SYSTEM_FOCUSABLE)
      .Add(State::Selectable, state & STATE_SYSTEM_SELECTABLE)
      .Add(State::MultiSelectable, state & STATE_SYSTEM_MULTISELECTABLE)
      .Add(State::Expanded, state & STATE_SYSTEM_EXPANDED)
      .Add(State::Expandable, state & (STATE_SYSTEM_EXPANDED | STATE_SYSTEM_COLLAPSED))
      .Add(State::Collapsed, state & STATE_SYSTEM_COLLAPSED);
}

// Showing repeats Visible here: a window covered by another or scrolled out of its parent still
// counts as showing. Rows and drawn children get a finer test in States.
void AddWindowStates(StateSet& s, HWND hwnd) {
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  const bool visible = IsWindowVisible(hwnd) != FALSE;
  s.Add(State::Enabled, enabled).Add(State::Sensitive, enabled);
  s.Add(State::Visible, visible).Add(State::Showing, visible);
}

// Screen coordinates, like the other extents, so that AtPoint can compare them with one screen
// point. The rectangle starts zeroed, in case the call fails.
Extents WindowExtents(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return FromRect(r);
}

Extents RowExtents(HWND list, LONG child) {
  RECT r{};
  if (SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(child - 1),
                   reinterpret_cast<LPARAM>(&r)) == LB_ERR)
    return {};
  // The list gives the row relative to its client area. Treating the rectangle as two points moves
  // both corners to the screen: a row at top 16 in a list whose client area starts at y 200 ends
  // up at y 216.
  MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return FromRect(r);
}

// A row scrolled out of sight still has a rectangle, so it is intersected with the client area.
// Both are in client coordinates and need no mapping; a row showing only in part counts as
// showing.
bool RowShowing(HWND list, LONG child) {
  if (!IsWindowVisible(list)) return false;
  RECT row{};
  RECT client{};
  if (SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(child - 1),
                   reinterpret_cast<LPARAM>(&row)) == LB_ERR)
    return false;
  GetClientRect(list, &client);
  RECT both{};
  return IntersectRect(&both, &row, &client) != FALSE;
}

// What the mouse would tell the owner after changing a list's selection.
void TellListOwner(HWND list) {
  // Changing a selection by message does not notify the owner, so the code does it. A list without
  // LBS_NOTIFY would not tell its owner about a mouse selection either, and stays silent.
  if (!(StyleOf(list) & LBS_NOTIFY)) return;
  // SendMessage returns after the owner's handler has finished, which may take as long as a
  // message box stays open. That is why this runs inside the deferred closures and not while a
  // request is being answered.
  SendMessageA(GetParent(list), WM_COMMAND,
               MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(list)), LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list));
}

// Needs no style test, since combo boxes have no counterpart to LBS_NOTIFY and report selection
// changes regardless.
void TellComboOwner(HWND combo) {
  SendMessageA(GetParent(combo), WM_COMMAND,
               MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(combo)), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo));
}

}  // namespace

// Converts in two steps through UTF-16, each with a measuring call and then a writing call. In
// code page 1252 "é" is one byte, becomes one wide character and comes out as two bytes. A
// conversion that fails gives an empty string.
std::string ToUtf8(const std::string& text) {
  if (text.empty()) return {};
  if (GetACP() == CP_UTF8) return text;
  // Passing the length explicitly means no terminator is counted or written, so both buffers are
  // exactly as long as the text.
  const int n = static_cast<int>(text.size());
  const int wide = MultiByteToWideChar(CP_ACP, 0, text.data(), n, nullptr, 0);
  if (wide <= 0) return {};
  std::vector<WCHAR> buffer(static_cast<std::size_t>(wide));
  MultiByteToWideChar(CP_ACP, 0, text.data(), n, buffer.data(), wide);
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, buffer.data(), wide, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string out(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, buffer.data(), wide, out.data(), bytes, nullptr, nullptr);
  return out;
}

bool WindowReader::Exists(const ObjectRef& o) const {
  if (o.kind == ObjectRef::Kind::Root) return true;
  if (!IsWindow(o.hwnd)) return false;
  if (o.kind == ObjectRef::Kind::Window) return true;
  // A label stands for the window's title bar object and lives only as long as the window offers
  // one.
  if (o.kind == ObjectRef::Kind::Label) return ObjectOf(o.hwnd, OBJID_TITLEBAR) != nullptr;
  const Kind kind = KindOf(o.hwnd);
  int count = 0;
  if (kind == Kind::ListBox)
    count = Count(o.hwnd, LB_GETCOUNT);
  else if (kind == Kind::ComboBox)
    count = Count(o.hwnd, CB_GETCOUNT);
  else
    count = DrawnChildren(o.hwnd, kind);
  // Child numbers run from 1 to count. 0 is CHILDID_SELF, the window itself, and is therefore
  // refused as a child.
  return o.child >= 1 && o.child <= count;
}

// Items of lists and combo boxes get their role without asking the window; other children depend
// on what the window's object reports.
Role WindowReader::RoleOf(const ObjectRef& o) const {
  switch (o.kind) {
    case ObjectRef::Kind::Root:
      return Role::Application;
    case ObjectRef::Kind::Label:
      return Role::Label;
    case ObjectRef::Kind::Child: {
      const Kind kind = KindOf(o.hwnd);
      if (kind == Kind::ListBox || kind == Kind::ComboBox) return Role::ListItem;
      LONG role = 0;
      IAccessible* object = ObjectOf(o.hwnd, OBJID_CLIENT);
      if (object && object->get_accRole(o.child, &role) == S_OK) return RoleFromObject(role);
      return Role::Unknown;
    }
    case ObjectRef::Kind::Window:
      break;
  }
  switch (KindOf(o.hwnd)) {
    case Kind::Frame:
      return Role::Frame;
    case Kind::Alert:
      return Role::Alert;
    case Kind::ListBox:
    case Kind::ComboList:
      return Role::ListBox;
    case Kind::ComboBox:
      return Role::ComboBox;
    case Kind::CheckBox:
      return Role::CheckBox;
    case Kind::RadioButton:
      return Role::RadioButton;
    case Kind::PushButton:
      return Role::PushButton;
    case Kind::GroupBox:
      return Role::Grouping;
    case Kind::Other:
      break;
  }
  // Reached by windows of unrecognised classes, which may describe themselves; one that doesn't is
  // a plain Panel.
  LONG role = 0;
  IAccessible* object = ObjectOf(o.hwnd, OBJID_CLIENT);
  if (object && object->get_accRole(CHILDID_SELF, &role) == S_OK) return RoleFromObject(role);
  return Role::Panel;
}

// Text stays in the program's code page until the return, where ToUtf8 converts it. For windows,
// what the object says comes first and the caption or the current selection is the fallback.
std::string WindowReader::Name(const ObjectRef& o) const {
  switch (o.kind) {
    case ObjectRef::Kind::Root:
      return ApplicationName();
    case ObjectRef::Kind::Label: {
      IAccessible* object = ObjectOf(o.hwnd, OBJID_TITLEBAR);
      std::string name;
      if (object) object->get_accName(CHILDID_SELF, &name);
      return ToUtf8(name);
    }
    case ObjectRef::Kind::Child: {
      const Kind kind = KindOf(o.hwnd);
      if (kind == Kind::ListBox) {
        // An owner-drawn list without strings keeps only its item data: its window must say.
        const DWORD style = StyleOf(o.hwnd);
        // A list that is not owner-drawn holds strings even if LBS_HASSTRINGS is not set, so the
        // flag matters only together with an owner-drawn style. Asking a list without strings for
        // text would return item data instead.
        const bool strings =
            (style & LBS_HASSTRINGS) || !(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE));
        if (strings) return ToUtf8(ListText(o.hwnd, LB_GETTEXTLEN, LB_GETTEXT, o.child - 1));
      } else if (kind == Kind::ComboBox) {
        return ToUtf8(ListText(o.hwnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, o.child - 1));
      }
      // Reached by rows of lists without strings and by children a window draws itself.
      return ToUtf8(ObjectText(o.hwnd, o.child, false).value_or(""));
    }
    case ObjectRef::Kind::Window:
      break;
  }
  // An answer counts even if it is empty: the fallbacks below run only when the window gave none.
  if (auto told = ObjectText(o.hwnd, CHILDID_SELF, false)) return ToUtf8(*told);
  switch (KindOf(o.hwnd)) {
    case Kind::ComboBox: {
      // A combo box is named after its selected item; with nothing selected the index is negative
      // and the name empty.
      const auto sel = static_cast<int>(SendMessageA(o.hwnd, CB_GETCURSEL, 0, 0));
      return sel < 0 ? std::string() : ToUtf8(ListText(o.hwnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, sel));
    }
    case Kind::CheckBox:
    case Kind::RadioButton:
    case Kind::PushButton:
    case Kind::GroupBox:
      // Buttons and group boxes use the ampersand as a shortcut marker. Captions of other windows
      // are taken literally, so it stays there.
      return ToUtf8(WithoutMnemonic(WindowText(o.hwnd)));
    default:
      return ToUtf8(WindowText(o.hwnd));
  }
}

// Comes solely from the window's object; there is no message to fall back on, so without an answer
// it is empty.
std::string WindowReader::Description(const ObjectRef& o) const {
  if (o.kind == ObjectRef::Kind::Root || o.kind == ObjectRef::Kind::Label) return {};
  return ToUtf8(ObjectText(o.hwnd, o.kind == ObjectRef::Kind::Child ? o.child : CHILDID_SELF, true)
                    .value_or(""));
}

// Starts with the existence check, because the messages further down assume a living window and a
// child number in range. After that labels, children and windows each take their own branch.
StateSet WindowReader::States(const ObjectRef& o) const {
  StateSet s;
  if (o.kind == ObjectRef::Kind::Root) return s;
  if (!Exists(o)) return s.Add(State::Defunct);
  const HWND hwnd = o.hwnd;
  const Kind kind = KindOf(hwnd);
  if (o.kind == ObjectRef::Kind::Label) {
    AddWindowStates(s, hwnd);
    return s;
  }
  if (o.kind == ObjectRef::Kind::Child) {
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    s.Add(State::Enabled, enabled).Add(State::Sensitive, enabled);
    if (kind == Kind::ListBox) {
      const int row = o.child - 1;
      s.Add(State::Selectable).Add(State::Focusable).Add(State::Visible);
      // Tested for greater than 0 because an error is -1, which a plain truth test would report as
      // selected.
      s.Add(State::Selected, SendMessageA(hwnd, LB_GETSEL, static_cast<WPARAM>(row), 0) > 0);
      // Focus belongs to the caret row while the list has the keyboard, so at most one row carries
      // it; the list itself claims focus only when it has no rows.
      s.Add(State::Focused, HasFocus(hwnd) && SendMessageA(hwnd, LB_GETCARETINDEX, 0, 0) == row);
      s.Add(State::Showing, RowShowing(hwnd, o.child));
      // What the window adds: a row that can grow shows it.
      if (auto state = ObjectState(hwnd, o.child)) {
        // Only the expansion flags are taken from the window's object; selection and focus keep
        // coming from the list's own messages.
        s.Add(State::Expandable, *state & (STATE_SYSTEM_EXPANDED | STATE_SYSTEM_COLLAPSED));
        s.Add(State::Expanded, *state & STATE_SYSTEM_EXPANDED);
        s.Add(State::Collapsed, *state & STATE_SYSTEM_COLLAPSED);
      }
      return s;
    }
    if (kind == Kind::ComboBox) {
      const bool dropped = SendMessageA(hwnd, CB_GETDROPPEDSTATE, 0, 0) != 0;
      // Items can be seen only while the list is dropped down, hence Showing follows that state
      // and Visible does not.
      s.Add(State::Selectable).Add(State::Visible).Add(State::Showing, dropped);
      s.Add(State::Selected, SendMessageA(hwnd, CB_GETCURSEL, 0, 0) == o.child - 1);
      return s;
    }
    if (auto state = ObjectState(hwnd, o.child)) {
      AddObjectStates(s, *state);
      // Visible means not hidden; Showing also requires a visible window and a child that is not
      // scrolled off screen.
      s.Add(State::Visible, !(*state & STATE_SYSTEM_INVISIBLE));
      s.Add(State::Showing,
            IsWindowVisible(hwnd) && !(*state & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)));
    }
    return s;
  }
  AddWindowStates(s, hwnd);
  switch (kind) {
    case Kind::Frame:
    case Kind::Alert:
      s.Add(State::Active, GetActiveWindow() == hwnd).Add(State::Focusable);
      s.Add(State::Focused, HasFocus(hwnd));
      s.Add(State::Resizable, (StyleOf(hwnd) & WS_THICKFRAME) != 0);
      s.Add(State::Modal, kind == Kind::Alert);
      break;
    case Kind::ListBox:
    case Kind::ComboList:
      s.Add(State::Focusable).Add(State::ManagesDescendants);
      s.Add(State::MultiSelectable, MultiSelect(hwnd));
      // The caret row holds the focus of a list with rows.
      s.Add(State::Focused, HasFocus(hwnd) && Count(hwnd, LB_GETCOUNT) == 0);
      break;
    case Kind::ComboBox: {
      const bool dropped = SendMessageA(hwnd, CB_GETDROPPEDSTATE, 0, 0) != 0;
      s.Add(State::Focusable).Add(State::Focused, HasFocus(hwnd)).Add(State::Expandable);
      s.Add(State::Expanded, dropped).Add(State::Collapsed, !dropped);
      break;
    }
    case Kind::CheckBox:
    case Kind::RadioButton: {
      const LRESULT check = SendMessageA(hwnd, BM_GETCHECK, 0, 0);
      s.Add(State::Focusable).Add(State::Focused, HasFocus(hwnd)).Add(State::Checkable);
      // A three-state box can be neither checked nor unchecked, so each value is compared by
      // itself instead of treating any non-zero answer as checked.
      s.Add(State::Checked, check == BST_CHECKED)
          .Add(State::Indeterminate, check == BST_INDETERMINATE);
      break;
    }
    case Kind::PushButton:
      s.Add(State::Focusable).Add(State::Focused, HasFocus(hwnd));
      break;
    case Kind::GroupBox:
      break;
    case Kind::Other:
      s.Add(State::Focused, HasFocus(hwnd));
      if (auto state = ObjectState(hwnd, CHILDID_SELF)) AddObjectStates(s, *state);
      break;
  }
  return s;
}

// Rows are asked of the list and items of a combo box report the combo box's own rectangle. Labels
// and drawn children go through accLocation, which already answers in screen coordinates with
// width and height.
Extents WindowReader::ExtentsOf(const ObjectRef& o) const {
  if (o.kind == ObjectRef::Kind::Root || !IsWindow(o.hwnd)) return {};
  if (o.kind == ObjectRef::Kind::Window) return WindowExtents(o.hwnd);
  const LONG id = o.kind == ObjectRef::Kind::Label ? OBJID_TITLEBAR : OBJID_CLIENT;
  const LONG child = o.kind == ObjectRef::Kind::Label ? CHILDID_SELF : o.child;
  const Kind kind = KindOf(o.hwnd);
  if (o.kind == ObjectRef::Kind::Child && kind == Kind::ListBox) return RowExtents(o.hwnd, child);
  if (o.kind == ObjectRef::Kind::Child && kind == Kind::ComboBox) return WindowExtents(o.hwnd);
  IAccessible* object = ObjectOf(o.hwnd, id);
  LONG x = 0, y = 0, w = 0, h = 0;
  if (object && object->accLocation(&x, &y, &w, &h, child) == S_OK) return {x, y, w, h};
  return {};
}

Interfaces WindowReader::InterfacesOf(const ObjectRef& o) const {
  Interfaces in;
  if (o.kind == ObjectRef::Kind::Root) {
    in.application = true;
    return in;
  }
  in.component = true;
  // Asks Actions itself, so the interface is offered exactly when DoAction has something to
  // accept.
  in.action = !Actions(o).empty();
  if (o.kind == ObjectRef::Kind::Window) {
    const Kind kind = KindOf(o.hwnd);
    in.selection = kind == Kind::ListBox || kind == Kind::ComboBox;
  }
  return in;
}

std::optional<ObjectRef> WindowReader::Parent(const ObjectRef& o) const {
  switch (o.kind) {
    case ObjectRef::Kind::Root:
      return std::nullopt;
    case ObjectRef::Kind::Child:
    case ObjectRef::Kind::Label:
      return ObjectRef::Window(o.hwnd);
    case ObjectRef::Kind::Window:
      break;
  }
  const HWND parent = GetParent(o.hwnd);
  // A window without a parent hangs under the root, matching the list that TopLevels supplies for
  // the root's children.
  return parent ? ObjectRef::Window(parent) : ObjectRef::Root();
}

// Labels are not counted: they are reached through LabelledBy, and IndexInParent answers -1 for
// them.
int WindowReader::ChildCount(const ObjectRef& o) const {
  if (o.kind == ObjectRef::Kind::Root) return static_cast<int>(TopLevels().size());
  if (o.kind != ObjectRef::Kind::Window || !IsWindow(o.hwnd)) return 0;
  const Kind kind = KindOf(o.hwnd);
  if (kind == Kind::ListBox) return Count(o.hwnd, LB_GETCOUNT);
  if (kind == Kind::ComboBox) return Count(o.hwnd, CB_GETCOUNT);
  return DrawnChildren(o.hwnd, kind) + static_cast<int>(ChildWindows(o.hwnd).size());
}

// Drawn children take the first indices and visible child windows follow. With 3 drawn children
// and 2 windows, index 2 is child 3, index 3 is the first window, and index 5 gives nothing.
std::optional<ObjectRef> WindowReader::ChildAt(const ObjectRef& o, int index) const {
  if (index < 0) return std::nullopt;
  if (o.kind == ObjectRef::Kind::Root) {
    const auto tops = TopLevels();
    if (static_cast<std::size_t>(index) >= tops.size()) return std::nullopt;
    return ObjectRef::Window(tops[static_cast<std::size_t>(index)]);
  }
  if (o.kind != ObjectRef::Kind::Window || !IsWindow(o.hwnd)) return std::nullopt;
  const Kind kind = KindOf(o.hwnd);
  const int drawn = kind == Kind::ListBox    ? Count(o.hwnd, LB_GETCOUNT)
                    : kind == Kind::ComboBox ? Count(o.hwnd, CB_GETCOUNT)
                                             : DrawnChildren(o.hwnd, kind);
  if (index < drawn) return ObjectRef::Child(o.hwnd, index + 1);
  if (kind == Kind::ListBox || kind == Kind::ComboBox) return std::nullopt;
  const auto windows = ChildWindows(o.hwnd);
  const auto at = static_cast<std::size_t>(index - drawn);
  if (at >= windows.size()) return std::nullopt;
  return ObjectRef::Window(windows[at]);
}

// Each ChildAt call reads the windows afresh, and an index that no longer resolves is skipped, so
// the result may be shorter than the count.
std::vector<ObjectRef> WindowReader::Children(const ObjectRef& o) const {
  std::vector<ObjectRef> out;
  const int count = ChildCount(o);
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    if (auto child = ChildAt(o, i)) out.push_back(*child);
  return out;
}

int WindowReader::IndexInParent(const ObjectRef& o) const {
  switch (o.kind) {
    case ObjectRef::Kind::Root:
    case ObjectRef::Kind::Label:
      return -1;
    case ObjectRef::Kind::Child:
      return o.child - 1;
    case ObjectRef::Kind::Window:
      break;
  }
  const HWND parent = GetParent(o.hwnd);
  if (!parent) {
    const auto tops = TopLevels();
    const auto it = std::find(tops.begin(), tops.end(), o.hwnd);
    return it == tops.end() ? -1 : static_cast<int>(it - tops.begin());
  }
  const auto windows = ChildWindows(parent);
  const auto it = std::find(windows.begin(), windows.end(), o.hwnd);
  if (it == windows.end()) return -1;
  // The inverse of ChildAt: behind 3 drawn children, the first visible child window has index 3 +
  // 0. A hidden window is not found and has already left with -1.
  return DrawnChildren(parent, KindOf(parent)) + static_cast<int>(it - windows.begin());
}

std::optional<ObjectRef> WindowReader::LabelledBy(const ObjectRef& o) const {
  if (o.kind != ObjectRef::Kind::Window || !IsWindow(o.hwnd)) return std::nullopt;
  if (!ObjectOf(o.hwnd, OBJID_TITLEBAR)) return std::nullopt;
  return ObjectRef::Label(o.hwnd);
}

std::optional<ObjectRef> WindowReader::LabelFor(const ObjectRef& o) const {
  if (o.kind != ObjectRef::Kind::Label || !Exists(o)) return std::nullopt;
  return ObjectRef::Window(o.hwnd);
}

// An empty result means no child lies under the point, so the object asked about is itself the
// deepest match.
std::optional<ObjectRef> WindowReader::AtPoint(const ObjectRef& o, POINT p) const {
  const int count = ChildCount(o);
  // A list answers its row under the point without looking at every row.
  if (o.kind == ObjectRef::Kind::Window && KindOf(o.hwnd) == Kind::ListBox) {
    // ScreenToClient overwrites its argument, so it works on a copy.
    POINT client = p;
    ScreenToClient(o.hwnd, &client);
    const LRESULT hit = SendMessageA(o.hwnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(client.x, client.y));
    // The message names the nearest row even for a point outside the client area and flags that
    // case in the high word, so it must be 0. Comparing with the count rejects a row that does not
    // exist.
    if (hit != LB_ERR && HIWORD(hit) == 0 && static_cast<int>(LOWORD(hit)) < count)
      return ObjectRef::Child(o.hwnd, LOWORD(hit) + 1);
    return std::nullopt;
  }
  for (int i = 0; i < count; ++i) {
    const auto child = ChildAt(o, i);
    // The first child containing the point wins, and the search goes on inside it; value_or keeps
    // that child when nothing deeper matches. Drawn children and labels have no children, which
    // ends the recursion.
    if (child && Contains(ExtentsOf(*child), p)) return AtPoint(*child, p).value_or(*child);
  }
  return std::nullopt;
}

// Returns one action at most, so 0 is the only index DoAction can accept. Rows and combo box items
// offer none; they are handled through selection.
std::vector<ActionInfo> WindowReader::Actions(const ObjectRef& o) const {
  if (o.kind == ObjectRef::Kind::Root || o.kind == ObjectRef::Kind::Label) return {};
  if (!IsWindow(o.hwnd)) return {};
  const Kind kind = KindOf(o.hwnd);
  if (o.kind == ObjectRef::Kind::Window) {
    switch (kind) {
      case Kind::CheckBox:
      case Kind::RadioButton:
      case Kind::PushButton:
        return {{"click", "Clicks the button"}};
      case Kind::ComboBox:
        return {{"press", "Opens or closes the list"}};
      default:
        return {};
    }
  }
  if (kind == Kind::ListBox || kind == Kind::ComboBox) return {};
  IAccessible* object = ObjectOf(o.hwnd, OBJID_CLIENT);
  std::string action;
  if (!object || object->get_accDefaultAction(o.child, &action) != S_OK || action.empty())
    return {};
  // The object supplies a single text for its default action, which serves as both name and
  // description.
  return {{ToUtf8(action), ToUtf8(action)}};
}

Deferred WindowReader::DoAction(const ObjectRef& o, int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= Actions(o).size()) return {};
  // The closures capture plain copies, since they run after this call has returned and the
  // ObjectRef may be gone by then.
  const HWND hwnd = o.hwnd;
  if (o.kind == ObjectRef::Kind::Child) {
    const LONG child = o.child;
    return [hwnd, child] {
      if (IAccessible* object = ObjectOf(hwnd, OBJID_CLIENT)) object->accDoDefaultAction(child);
    };
  }
  if (KindOf(hwnd) == Kind::ComboBox)
    return [hwnd] {
      // The window may be destroyed between request and execution, so it is checked again. The
      // dropped state is also read only now, which makes the toggle act on the list as it is at
      // that moment.
      if (IsWindow(hwnd))
        SendMessageA(hwnd, CB_SHOWDROPDOWN, SendMessageA(hwnd, CB_GETDROPPEDSTATE, 0, 0) ? 0 : 1,
                     0);
    };
  return [hwnd] {
    // BM_CLICK makes the button behave as if clicked, including its notification to the parent, so
    // no separate message to the owner is needed.
    if (IsWindow(hwnd)) SendMessageA(hwnd, BM_CLICK, 0, 0);
  };
}

// A label passes the focus to its window, a list row becomes the caret row, and other children are
// asked to take the focus through accSelect.
Deferred WindowReader::GrabFocus(const ObjectRef& o) const {
  if (o.kind == ObjectRef::Kind::Root || !Exists(o)) return {};
  const HWND hwnd = o.hwnd;
  if (o.kind == ObjectRef::Kind::Child && KindOf(hwnd) == Kind::ListBox) {
    const int row = o.child - 1;
    return [hwnd, row] {
      if (!IsWindow(hwnd)) return;
      // The list takes the keyboard first, then the caret moves to the row. Moving the caret
      // leaves the selection alone; FALSE scrolls until the row is fully visible.
      SetFocus(hwnd);
      SendMessageA(hwnd, LB_SETCARETINDEX, static_cast<WPARAM>(row), FALSE);
    };
  }
  if (o.kind == ObjectRef::Kind::Child) {
    const LONG child = o.child;
    return [hwnd, child] {
      if (!IsWindow(hwnd)) return;
      SetFocus(hwnd);
      if (IAccessible* object = ObjectOf(hwnd, OBJID_CLIENT))
        object->accSelect(SELFLAG_TAKEFOCUS, child);
    };
  }
  return [hwnd] {
    if (IsWindow(hwnd)) SetFocus(hwnd);
  };
}

// Single-selection lists and combo boxes answer with an index, not a count, so a valid index
// counts as 1. LB_GETSELCOUNT would be an error on a single-selection list.
int WindowReader::SelectedCount(const ObjectRef& o) const {
  if (o.kind != ObjectRef::Kind::Window || !IsWindow(o.hwnd)) return 0;
  const Kind kind = KindOf(o.hwnd);
  if (kind == Kind::ComboBox) return SendMessageA(o.hwnd, CB_GETCURSEL, 0, 0) >= 0 ? 1 : 0;
  if (kind != Kind::ListBox) return 0;
  if (MultiSelect(o.hwnd)) return Count(o.hwnd, LB_GETSELCOUNT);
  return SendMessageA(o.hwnd, LB_GETCURSEL, 0, 0) >= 0 ? 1 : 0;
}

std::optional<ObjectRef> WindowReader::SelectedChild(const ObjectRef& o, int nth) const {
  // This also proves that the object is a living list or combo box, because SelectedCount is 0 for
  // anything else; the code below relies on it.
  if (nth < 0 || nth >= SelectedCount(o)) return std::nullopt;
  const Kind kind = KindOf(o.hwnd);
  if (kind == Kind::ComboBox)
    return ObjectRef::Child(o.hwnd,
                            static_cast<LONG>(SendMessageA(o.hwnd, CB_GETCURSEL, 0, 0)) + 1);
  if (!MultiSelect(o.hwnd))
    return ObjectRef::Child(o.hwnd,
                            static_cast<LONG>(SendMessageA(o.hwnd, LB_GETCURSEL, 0, 0)) + 1);
  // Room for the rows up to the wanted one is enough. For nth 2 there are 3 places; if the last
  // holds row 7, the result is child 8.
  std::vector<int> rows(static_cast<std::size_t>(nth) + 1);
  const LRESULT got =
      SendMessageA(o.hwnd, LB_GETSELITEMS, rows.size(), reinterpret_cast<LPARAM>(rows.data()));
  if (got <= nth) return std::nullopt;
  return ObjectRef::Child(o.hwnd, rows[static_cast<std::size_t>(nth)] + 1);
}

// A child window is reported as not selected. Drawn children count as well, so this answers for
// more containers than SelectedCount does.
bool WindowReader::IsChildSelected(const ObjectRef& o, int index) const {
  const auto child = ChildAt(o, index);
  return child && child->kind == ObjectRef::Kind::Child && States(*child).Has(State::Selected);
}

// Refuses at once what cannot be done, then returns a closure that changes the selection and tells
// the owner. Switching an item off where one selection is allowed means clearing it, done with
// index -1.
Deferred WindowReader::Select(const ObjectRef& o, int index, bool on) const {
  if (o.kind != ObjectRef::Kind::Window || !IsWindow(o.hwnd)) return {};
  const HWND hwnd = o.hwnd;
  const Kind kind = KindOf(hwnd);
  if (kind == Kind::ComboBox) {
    if (index < 0 || index >= Count(hwnd, CB_GETCOUNT)) return {};
    if (!on)
      return SendMessageA(hwnd, CB_GETCURSEL, 0, 0) == index ? Deferred([hwnd] {
        if (!IsWindow(hwnd)) return;
        SendMessageA(hwnd, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        TellComboOwner(hwnd);
      })
                                                             : Deferred();
    return [hwnd, index] {
      // If the item has become selected in the meantime, nothing is sent, which spares the owner a
      // notification without a change.
      if (!IsWindow(hwnd) || SendMessageA(hwnd, CB_GETCURSEL, 0, 0) == index) return;
      SendMessageA(hwnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
      TellComboOwner(hwnd);
    };
  }
  if (kind != Kind::ListBox || index < 0 || index >= Count(hwnd, LB_GETCOUNT)) return {};
  if (MultiSelect(hwnd))
    return [hwnd, index, on] {
      if (!IsWindow(hwnd)) return;
      // LB_SETSEL takes the on/off value first and the row second, the reverse of the usual
      // placing. The caret then follows a newly selected row.
      SendMessageA(hwnd, LB_SETSEL, on ? TRUE : FALSE, static_cast<LPARAM>(index));
      if (on) SendMessageA(hwnd, LB_SETCARETINDEX, static_cast<WPARAM>(index), FALSE);
      TellListOwner(hwnd);
    };
  // Index -1 clears whatever is selected, so switching off a row that is not the current one must
  // be refused here or it would drop another row's selection.
  if (!on && SendMessageA(hwnd, LB_GETCURSEL, 0, 0) != index) return {};
  return [hwnd, index, on] {
    if (!IsWindow(hwnd)) return;
    SendMessageA(hwnd, LB_SETCURSEL, on ? static_cast<WPARAM>(index) : static_cast<WPARAM>(-1), 0);
    TellListOwner(hwnd);
  };
}

Deferred WindowReader::SelectAll(const ObjectRef& o) const {
  if (o.kind != ObjectRef::Kind::Window || !IsWindow(o.hwnd)) return {};
  if (KindOf(o.hwnd) != Kind::ListBox || !MultiSelect(o.hwnd)) return {};
  const HWND hwnd = o.hwnd;
  return [hwnd] {
    if (!IsWindow(hwnd)) return;
    // Row -1 addresses the whole list, so the owner gets one notification instead of one per row.
    SendMessageA(hwnd, LB_SETSEL, TRUE, -1);
    TellListOwner(hwnd);
  };
}

// Does not check whether anything was selected: the owner is notified even if the selection was
// already empty.
Deferred WindowReader::ClearSelection(const ObjectRef& o) const {
  if (o.kind != ObjectRef::Kind::Window || !IsWindow(o.hwnd)) return {};
  const HWND hwnd = o.hwnd;
  const Kind kind = KindOf(hwnd);
  if (kind == Kind::ComboBox)
    return [hwnd] {
      if (!IsWindow(hwnd)) return;
      SendMessageA(hwnd, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
      TellComboOwner(hwnd);
    };
  if (kind != Kind::ListBox) return {};
  return [hwnd] {
    if (!IsWindow(hwnd)) return;
    if (MultiSelect(hwnd))
      SendMessageA(hwnd, LB_SETSEL, FALSE, -1);
    else
      SendMessageA(hwnd, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    TellListOwner(hwnd);
  };
}

// Agrees with States: a list with rows reports its caret row, while an empty list, or one whose
// caret is out of range, reports the window.
std::optional<ObjectRef> WindowReader::Focused() const {
  const HWND focus = GetFocus();
  if (!focus) return std::nullopt;
  if (KindOf(focus) == Kind::ListBox) {
    const int count = Count(focus, LB_GETCOUNT);
    const auto caret = static_cast<int>(SendMessageA(focus, LB_GETCARETINDEX, 0, 0));
    if (count > 0 && caret >= 0 && caret < count) return ObjectRef::Child(focus, caret + 1);
  }
  return ObjectRef::Window(focus);
}

// Without a captioned window, the name falls back to the last part of the executable's path:
// "/usr/bin/editor" has its last slash at 8, so the name starts at 9 and reads "editor".
std::string WindowReader::ApplicationName() const {
  // The oldest top-level window with a caption names the program, as the task bar shows it.
  for (HWND w : TopLevels()) {
    std::string text = WindowText(w);
    if (!text.empty()) return ToUtf8(text);
  }
  char exe[256] = "";
  // readlink writes no terminator, so the returned length defines the string; a failure returns -1
  // and leaves the path empty.
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::string path(exe, n > 0 ? static_cast<std::size_t>(n) : 0);
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace win32::access
