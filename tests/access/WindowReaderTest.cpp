// The reader on a headless desktop: what it says of the built-in controls, of a window that names
// what it draws, and what its requests do (the same notifications the mouse gives).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "access/WindowReader.h"
#include "win32/controls/ControlFixture.h"
#include "win32/controls/MessageBox.h"

namespace {

using win32::access::ObjectRef;
using win32::access::Role;
using win32::access::State;
using win32::access::WindowReader;

// Two drawn buttons; pressing one counts.
class DrawnButtons final : public IAccessible {
 public:
  // Set by the fixture once the window exists; accLocation needs it to turn client positions into
  // screen ones.
  HWND hwnd = nullptr;
  // Counts accDoDefaultAction calls. The object is shared by the tests, so the fixture sets this
  // back to zero each time.
  int pressed = 0;
  HRESULT get_accChildCount(LONG* count) override {
    *count = 2;
    return S_OK;
  }
  HRESULT get_accName(LONG child, std::string* name) override {
    // Child 0 is the toolbar itself and 1 and 2 are its buttons. Other numbers fail, in keeping
    // with the count of two.
    if (child < 0 || child > 2) return E_INVALIDARG;
    *name = child == 0 ? "Toolbar" : child == 1 ? "Open" : "Save";
    return S_OK;
  }
  HRESULT get_accDescription(LONG, std::string*) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT get_accRole(LONG child, LONG* role) override {
    *role = child == 0 ? ROLE_SYSTEM_GROUPING : ROLE_SYSTEM_PUSHBUTTON;
    return S_OK;
  }
  HRESULT get_accState(LONG child, DWORD* state) override {
    *state = child == 2 ? STATE_SYSTEM_CHECKED | STATE_SYSTEM_FOCUSABLE : STATE_SYSTEM_FOCUSABLE;
    return S_OK;
  }
  HRESULT get_accDefaultAction(LONG child, std::string* action) override {
    // The toolbar itself has no action, so child 0 is turned down here although it has a name and
    // a role.
    if (child < 1 || child > 2) return DISP_E_MEMBERNOTFOUND;
    *action = "Press";
    return S_OK;
  }
  HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, LONG child) override {
    if (child < 1 || child > 2) return DISP_E_MEMBERNOTFOUND;
    // The buttons sit side by side, each 30 wide: "Open" starts at client x 0 and "Save" at (2 -
    // 1) * 30 = 30. The result must be in screen coordinates, hence the conversion.
    POINT at{(child - 1) * 30, 0};
    ClientToScreen(hwnd, &at);
    *left = at.x;
    *top = at.y;
    *width = 30;
    *height = 20;
    return S_OK;
  }
  HRESULT accDoDefaultAction(LONG) override {
    ++pressed;
    return S_OK;
  }
  HRESULT accSelect(LONG, LONG) override { return DISP_E_MEMBERNOTFOUND; }
};

// At namespace scope because DrawnProc is a plain function that gets no pointer to the test, while
// the tests also need to read the press count.
DrawnButtons drawn;

LRESULT DrawnProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Answers only for the client area; requests for other objects get the default handling.
  // OBJID_CLIENT is a negative 32-bit number, so lParam is narrowed to LONG to compare equal
  // however its upper half was filled.
  if (msg == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT)
    return LresultFromObject(wParam, &drawn);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Builds four controls under parent_ before each test: a list box, a check box, a drop-down list
// and a window that draws its own buttons. The order they are created in is the order the tree
// test expects to find them in. Tests then ask reader_ about them and compare the answers with the
// controls' own messages, or with the notifications kept in rec_.
class WindowReaderTest : public controltest::ControlTest {
 protected:
  WindowReaderTest() {
    // Too short to show its eight rows at once, which the check for rows scrolled out of view
    // relies on.
    list_ = Create(WC_LISTBOXA, LBS_NOTIFY | LBS_HASSTRINGS | WS_VSCROLL, {10, 10, 160, 110}, 1);
    for (const char* row : {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta"})
      Add(list_, row);
    // A single ampersand marks the shortcut letter and a double one stands for a real ampersand,
    // so the name to expect is "Wrap & fold".
    check_ = Create(WC_BUTTONA, BS_AUTOCHECKBOX, {180, 10, 300, 30}, 2, 0, "&Wrap && fold");
    combo_ = Create(WC_COMBOBOXA, CBS_DROPDOWNLIST, {180, 40, 300, 200}, 3);
    for (const char* item : {"Left", "Right", "Center"})
      Send(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    // Selects "Center", which the tree test then expects as the name of the whole drop-down list.
    Send(combo_, CB_SETCURSEL, 2);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DrawnProc;
    wc.lpszClassName = "DrawnButtons";
    RegisterClassExA(&wc);
    drawnWindow_ = Create("DrawnButtons", 0, {180, 80, 240, 100}, 4);
    drawn.hwnd = drawnWindow_;
    drawn.pressed = 0;
    Run();
    // Comes last so that rec_ holds only what the test itself causes; several tests compare the
    // complete list of codes.
    rec_.Clear();
  }

  // List messages count rows from 0, but child numbers start at 1 because child 0 means the window
  // itself. Row 2, "gamma", is therefore child 3.
  static ObjectRef Row(HWND list, int index) { return ObjectRef::Child(list, index + 1); }

  WindowReader reader_;
  HWND list_ = nullptr;
  HWND check_ = nullptr;
  HWND combo_ = nullptr;
  HWND drawnWindow_ = nullptr;
};

TEST_F(WindowReaderTest, TheTreeFollowsTheWindowsInTabOrder) {
  const ObjectRef root = ObjectRef::Root();
  EXPECT_EQ(reader_.RoleOf(root), Role::Application);
  EXPECT_EQ(reader_.Name(root), "Parent") << "the oldest captioned window names the program";
  ASSERT_EQ(reader_.ChildCount(root), 1);
  const ObjectRef frame = ObjectRef::Window(parent_);
  EXPECT_EQ(reader_.ChildAt(root, 0), frame);
  EXPECT_EQ(reader_.Parent(frame), root);
  EXPECT_EQ(reader_.RoleOf(frame), Role::Frame);
  EXPECT_TRUE(reader_.States(frame).Has(State::Resizable));

  const std::vector<ObjectRef> kids = reader_.Children(frame);
  // Stops the test on a mismatch, since the loop below uses positions in kids to index the four
  // entries of want.
  ASSERT_EQ(kids.size(), 4u);
  // Each name has a different source: the list box has none, the check box uses its caption, the
  // drop-down list its selected item, and the drawn window what its IAccessible says for child 0.
  const std::vector<std::pair<Role, std::string>> want = {{Role::ListBox, ""},
                                                          {Role::CheckBox, "Wrap & fold"},
                                                          {Role::ComboBox, "Center"},
                                                          {Role::Grouping, "Toolbar"}};
  for (std::size_t i = 0; i < kids.size(); ++i) {
    EXPECT_EQ(reader_.RoleOf(kids[i]), want[i].first) << i;
    EXPECT_EQ(reader_.Name(kids[i]), want[i].second) << i;
    EXPECT_EQ(reader_.IndexInParent(kids[i]), static_cast<int>(i));
    EXPECT_EQ(reader_.Parent(kids[i]), frame);
  }
  EXPECT_FALSE(reader_.ChildAt(frame, 4));
  EXPECT_FALSE(reader_.ChildAt(frame, -1));
  // A hidden control leaves the tree.
  ShowWindow(check_, SW_HIDE);
  EXPECT_EQ(reader_.ChildCount(frame), 3);
  // With the check box gone the positions close up, and the drop-down list moves from index 2 to
  // 1.
  EXPECT_EQ(reader_.IndexInParent(ObjectRef::Window(combo_)), 1);
}

TEST_F(WindowReaderTest, ListRowsComeFromTheListMessages) {
  const ObjectRef list = ObjectRef::Window(list_);
  ASSERT_EQ(reader_.ChildCount(list), 8);
  EXPECT_EQ(reader_.Name(Row(list_, 2)), "gamma");
  EXPECT_EQ(reader_.RoleOf(Row(list_, 2)), Role::ListItem);
  EXPECT_EQ(reader_.IndexInParent(Row(list_, 7)), 7);
  EXPECT_TRUE(reader_.Exists(Row(list_, 7)));
  // Row 8 would be child 9 of a list with eight rows. Child 0 does not exist as a child either,
  // since that number stands for the list.
  EXPECT_FALSE(reader_.Exists(Row(list_, 8)));
  EXPECT_FALSE(reader_.Exists(ObjectRef::Child(list_, 0)));
  EXPECT_FALSE(reader_.ChildAt(list, 8));
  EXPECT_TRUE(reader_.States(list).Has(State::ManagesDescendants));
  EXPECT_FALSE(reader_.States(list).Has(State::MultiSelectable));

  // Extents: the row's rectangle on the screen; rows scrolled out of view are not showing.
  RECT item{};
  Send(list_, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
  // LB_GETITEMRECT answers in the list's client coordinates while extents are on the screen. The
  // rectangle is converted as two points, its top-left and bottom-right corners.
  MapWindowPoints(list_, nullptr, reinterpret_cast<POINT*>(&item), 2);
  const auto e = reader_.ExtentsOf(Row(list_, 1));
  EXPECT_EQ(e.x, item.left);
  EXPECT_EQ(e.y, item.top);
  EXPECT_EQ(e.width, item.right - item.left);
  EXPECT_EQ(e.height, item.bottom - item.top);
  EXPECT_TRUE(reader_.States(Row(list_, 0)).Has(State::Showing));
  EXPECT_FALSE(reader_.States(Row(list_, 7)).Has(State::Showing));
  // Two pixels in from the corner of row 1, so the point is inside that row and the answer must be
  // the row, not the list around it.
  EXPECT_EQ(reader_.AtPoint(list, {item.left + 2, item.top + 2}), Row(list_, 1));

  // Selected and focused as the control says.
  Send(list_, LB_SETCURSEL, 3);
  SetFocus(list_);
  // Needs both steps above: the selection picks the row and the focus is on the list window. The
  // reader then reports the row as focused instead of the list.
  const auto row3 = reader_.States(Row(list_, 3));
  EXPECT_TRUE(row3.Has(State::Selected));
  EXPECT_TRUE(row3.Has(State::Focused));
  EXPECT_TRUE(row3.Has(State::Selectable));
  EXPECT_FALSE(reader_.States(Row(list_, 2)).Has(State::Selected));
  EXPECT_EQ(reader_.Focused(), Row(list_, 3));
  EXPECT_EQ(reader_.SelectedCount(list), 1);
  // The index runs over the selected rows, not over all rows: with only row 3 selected, index 0 is
  // row 3 and index 1 is nothing.
  EXPECT_EQ(reader_.SelectedChild(list, 0), Row(list_, 3));
  EXPECT_FALSE(reader_.SelectedChild(list, 1));
}

TEST_F(WindowReaderTest, SelectingARowDoesWhatAClickDoes) {
  const ObjectRef list = ObjectRef::Window(list_);
  // Select changes nothing by itself. It returns a request to be called later, or an empty one
  // when the selection is refused, so it has to be tested before it is called.
  auto select = reader_.Select(list, 4, true);
  ASSERT_TRUE(select);
  EXPECT_EQ(Send(list_, LB_GETCURSEL), LB_ERR) << "nothing happens before the request is done";
  select();
  EXPECT_EQ(Send(list_, LB_GETCURSEL), 4);
  // LB_SETCURSEL sends no LBN_SELCHANGE to the parent, so finding the code here shows that the
  // request did more than move the selection.
  EXPECT_EQ(rec_.Codes(list_), std::vector<WORD>{LBN_SELCHANGE});
  EXPECT_TRUE(reader_.IsChildSelected(list, 4));
  // Deselecting a row that is not selected, or one past the end, is refused.
  EXPECT_FALSE(reader_.Select(list, 2, false));
  EXPECT_FALSE(reader_.Select(list, 8, true));
  EXPECT_FALSE(reader_.Select(list, -1, true));
  EXPECT_FALSE(reader_.SelectAll(list)) << "one selection only";
  reader_.ClearSelection(list)();
  EXPECT_EQ(Send(list_, LB_GETCURSEL), LB_ERR);
  EXPECT_EQ(reader_.SelectedCount(list), 0);
  // A request outlives nothing: done after the window went, it does nothing.
  auto late = reader_.Select(list, 1, true);
  DestroyWindow(list_);
  late();
  EXPECT_FALSE(reader_.Exists(list));
  // A reference to a row of a destroyed window can still be asked for its states, and the answer
  // is Defunct.
  EXPECT_TRUE(reader_.States(Row(list_, 1)).Has(State::Defunct));
}

TEST_F(WindowReaderTest, MultipleSelectionSelectsEachRow) {
  const HWND multi =
      Create(WC_LISTBOXA, LBS_NOTIFY | LBS_HASSTRINGS | LBS_EXTENDEDSEL, {10, 120, 160, 200}, 5);
  for (const char* row : {"one", "two", "three", "four"}) Add(multi, row);
  const ObjectRef list = ObjectRef::Window(multi);
  EXPECT_TRUE(reader_.States(list).Has(State::MultiSelectable));
  reader_.Select(list, 1, true)();
  reader_.Select(list, 3, true)();
  EXPECT_EQ(reader_.SelectedCount(list), 2);
  // Rows 1 and 3 are selected, so index 1 means row 3. Once row 1 is deselected, row 3 moves up to
  // index 0.
  EXPECT_EQ(reader_.SelectedChild(list, 1), Row(multi, 3));
  reader_.Select(list, 1, false)();
  EXPECT_EQ(reader_.SelectedChild(list, 0), Row(multi, 3));
  reader_.SelectAll(list)();
  EXPECT_EQ(reader_.SelectedCount(list), 4);
  // One notification for each request: two selections, one deselection and one SelectAll, even
  // though the last adds three rows at once.
  EXPECT_EQ(rec_.Codes(multi).size(), 4u);
}

TEST_F(WindowReaderTest, CheckBoxAndDropDownList) {
  const ObjectRef check = ObjectRef::Window(check_);
  EXPECT_TRUE(reader_.States(check).Has(State::Checkable));
  EXPECT_FALSE(reader_.States(check).Has(State::Checked));
  ASSERT_EQ(reader_.Actions(check).size(), 1u);
  EXPECT_EQ(reader_.Actions(check)[0].name, "click");
  // The check box has a single action, at index 0, so index 1 gives an empty request.
  EXPECT_FALSE(reader_.DoAction(check, 1));
  reader_.DoAction(check, 0)();
  EXPECT_TRUE(reader_.States(check).Has(State::Checked));
  EXPECT_EQ(rec_.Codes(check_), std::vector<WORD>{BN_CLICKED});

  const ObjectRef combo = ObjectRef::Window(combo_);
  // The items count as children while the list is still closed. Child 3 is the row at index 2 that
  // the fixture selected.
  EXPECT_EQ(reader_.ChildCount(combo), 3);
  EXPECT_EQ(reader_.Name(ObjectRef::Child(combo_, 2)), "Right");
  EXPECT_TRUE(reader_.States(ObjectRef::Child(combo_, 3)).Has(State::Selected));
  const auto closed = reader_.States(combo);
  EXPECT_TRUE(closed.Has(State::Expandable) && closed.Has(State::Collapsed));
  reader_.Select(combo, 0, true)();
  EXPECT_EQ(reader_.Name(combo), "Left");
  // Compared before the action below opens the list, so the record holds only what the selection
  // caused.
  EXPECT_EQ(rec_.Codes(combo_), std::vector<WORD>{CBN_SELCHANGE});
  reader_.DoAction(combo, 0)();
  EXPECT_TRUE(reader_.States(combo).Has(State::Expanded));
}

TEST_F(WindowReaderTest, AWindowNamesWhatItDraws) {
  const ObjectRef toolbar = ObjectRef::Window(drawnWindow_);
  ASSERT_EQ(reader_.ChildCount(toolbar), 2);
  const ObjectRef save = ObjectRef::Child(drawnWindow_, 2);
  EXPECT_EQ(reader_.Name(save), "Save");
  EXPECT_EQ(reader_.RoleOf(save), Role::PushButton);
  EXPECT_TRUE(reader_.States(save).Has(State::Checked));
  EXPECT_FALSE(reader_.Exists(ObjectRef::Child(drawnWindow_, 3)));
  POINT origin{0, 0};
  ClientToScreen(drawnWindow_, &origin);
  const auto e = reader_.ExtentsOf(save);
  // "Save" is the second button, so it starts one button width, 30, to the right of the window's
  // client origin.
  EXPECT_EQ(e.x, origin.x + 30);
  EXPECT_EQ(e.width, 30);
  // An offset of 35 lies between 30 and 60 and 5 is within the height of 20, which puts the point
  // on "Save" and past "Open".
  EXPECT_EQ(reader_.AtPoint(toolbar, {origin.x + 35, origin.y + 5}), save);
  ASSERT_EQ(reader_.Actions(save).size(), 1u);
  reader_.DoAction(save, 0)();
  EXPECT_EQ(drawn.pressed, 1);
}

TEST_F(WindowReaderTest, AMessageBoxIsAnAlertWithItsTextAndButtons) {
  std::vector<std::pair<Role, std::string>> children;
  std::string name, description;
  bool modal = false, listed = false;
  // The hook is called while MessageBoxA is still running, which is when the box can be read. What
  // it finds is copied into the locals above and compared after the call returns. Its return value
  // is what MessageBoxA gives back, so no button has to be pressed.
  win32::controls::SetMessageBoxHook([&](const win32::controls::MessageBoxRequest& request) {
    const ObjectRef box = ObjectRef::Window(request.box);
    EXPECT_EQ(reader_.RoleOf(box), Role::Alert);
    name = reader_.Name(box);
    description = reader_.Description(box);
    modal = reader_.States(box).Has(State::Modal);
    // The box is opened with parent_ as its owner, yet it is looked for directly under the root,
    // beside the frame.
    const auto tops = reader_.Children(ObjectRef::Root());
    listed = std::find(tops.begin(), tops.end(), box) != tops.end();
    for (const ObjectRef& child : reader_.Children(box))
      children.emplace_back(reader_.RoleOf(child), reader_.Name(child));
    return IDCANCEL;
  });
  EXPECT_EQ(MessageBoxA(parent_, "Save the changes?", "Question", MB_OKCANCEL), IDCANCEL);
  // The hook holds references to this test's locals, so it must be taken out before they go out of
  // scope.
  win32::controls::SetMessageBoxHook(nullptr);
  EXPECT_EQ(name, "Question");
  EXPECT_EQ(description, "Save the changes?");
  EXPECT_TRUE(modal);
  EXPECT_TRUE(listed) << "a window of the program's own on the desktop";
  // The message text appears twice, as the description of the box and as its first child, followed
  // by the buttons in the order OK, Cancel.
  const std::vector<std::pair<Role, std::string>> want = {
      {Role::Label, "Save the changes?"}, {Role::PushButton, "OK"}, {Role::PushButton, "Cancel"}};
  EXPECT_EQ(children, want);
}

}  // namespace
