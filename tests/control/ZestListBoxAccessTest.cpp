// What the control tells screen readers through WM_GETOBJECT beyond its list box messages: its
// header as the list's name and label, and each row's expanded state and extended text.
#include <vector>

#include "ZestFixture.h"

namespace {

using zesttest::RowSpec;
using zesttest::ZestTest;

// A state-change event as the hook reported it. The child number is the row index plus one, so row
// 0 is heard as child 1.
struct Heard {
  HWND hwnd;
  LONG child;
};
// Filled by Record, which is a plain callback without a context argument and so needs a
// namespace-level place to write to. It outlives a test, so clear it before setting a hook.
std::vector<Heard> heard;

void Record(HWINEVENTHOOK, DWORD, HWND hwnd, LONG, LONG child, DWORD, DWORD) {
  heard.push_back({hwnd, child});
}

class ZestListBoxAccessTest : public ZestTest {
 protected:
  // Only Apple has a taller expanded height and an extended text. Pear has equal heights, and Plum
  // takes the same 20 and 20 from RowSpec's defaults.
  TZestListBox* MakeFilled() {
    TZestListBox* list = MakeList();
    list->SetHeader("Fruit");
    AddRows(list,
            {RowSpec("Apple", 20, 40, "Red and round"), RowSpec("Pear", 20, 20), RowSpec("Plum")});
    Pump();
    return list;
  }
  // The object starts as null and the call's result is dropped, so an id the control has no object
  // for shows up as nullptr.
  static IAccessible* Object(TZestListBox* list, LONG id) {
    IAccessible* object = nullptr;
    AccessibleObjectFromWindow(list->Handle(), id, &object);
    return object;
  }
  // Takes a zero-based row and adds one, because child 0 is CHILDID_SELF, the list itself. It
  // expects S_OK, so a row that reports no state has to be queried directly, as is done after
  // SetAllowExpand(false).
  static DWORD RowState(TZestListBox* list, int row) {
    DWORD state = 0;
    EXPECT_EQ(Object(list, OBJID_CLIENT)->get_accState(row + 1, &state), S_OK);
    return state;
  }
};

TEST_F(ZestListBoxAccessTest, RowsTellWhetherTheyAreExpandedAndWhatTheyExpandTo) {
  TZestListBox* list = MakeFilled();
  IAccessible* object = Object(list, OBJID_CLIENT);
  ASSERT_NE(object, nullptr);
  LONG count = 0;
  EXPECT_EQ(object->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(RowState(list, 0), STATE_SYSTEM_COLLAPSED);
  // Seeded so that a refused call can be seen to leave its output argument alone.
  std::string text = "untouched";
  EXPECT_EQ(object->get_accDescription(1, &text), DISP_E_MEMBERNOTFOUND) << "collapsed";
  EXPECT_EQ(text, "untouched");

  // Emptied before the hook exists, so that index 0 is the first event of the clicks below.
  // ClickRow pumps messages, which gives out-of-context events their chance to reach Record.
  heard.clear();
  const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_STATECHANGE,
                                             nullptr, Record, 0, 0, WINEVENT_OUTOFCONTEXT);
  ClickRow(list, 0);
  EXPECT_EQ(RowState(list, 0), STATE_SYSTEM_EXPANDED);
  EXPECT_EQ(Object(list, OBJID_CLIENT)->get_accDescription(1, &text), S_OK);
  EXPECT_EQ(text, "Red and round");
  ClickRow(list, 1);
  EXPECT_EQ(RowState(list, 0), STATE_SYSTEM_COLLAPSED);
  EXPECT_EQ(RowState(list, 1), STATE_SYSTEM_EXPANDED) << "a row of one height expands too";
  // Fatal, because the next lines index the first three entries. The first click gives child 1,
  // the second gives child 1 again and then child 2: the old row collapses before the new one
  // expands.
  ASSERT_GE(heard.size(), 3u);
  EXPECT_EQ(heard[0].hwnd, list->Handle());
  EXPECT_EQ(heard[0].child, 1) << "row 0 grew";
  EXPECT_EQ(heard[1].child, 1) << "row 0 shrank";
  EXPECT_EQ(heard[2].child, 2) << "row 1 grew";
  UnhookWinEvent(hook);

  // Without AllowExpand no row can grow, so none says it can.
  list->SetAllowExpand(false);
  DWORD state = 0;
  EXPECT_EQ(Object(list, OBJID_CLIENT)->get_accState(1, &state), DISP_E_MEMBERNOTFOUND);
  // Child numbers outside the rows are refused.
  for (LONG child : {-1L, 4L, 1000L})
    EXPECT_EQ(Object(list, OBJID_CLIENT)->get_accDescription(child, &text), E_INVALIDARG) << child;
}

TEST_F(ZestListBoxAccessTest, TheHeaderNamesAndLabelsTheList) {
  TZestListBox* list = MakeFilled();
  std::string name;
  EXPECT_EQ(Object(list, OBJID_CLIENT)->get_accName(CHILDID_SELF, &name), S_OK);
  EXPECT_EQ(name, "Fruit");
  EXPECT_EQ(Object(list, OBJID_CLIENT)->get_accName(1, &name), DISP_E_MEMBERNOTFOUND)
      << "rows are named by the list box strings";
  IAccessible* header = Object(list, OBJID_TITLEBAR);
  ASSERT_NE(header, nullptr);
  LONG x = 0, y = 0, w = 0, h = 0;
  EXPECT_EQ(header->accLocation(&x, &y, &w, &h, CHILDID_SELF), S_OK);
  RECT window{};
  GetWindowRect(list->Handle(), &window);
  // The client origin in screen coordinates is the top of the rows, since the header band lies in
  // the window's frame area. accLocation also answers in screen coordinates, so y + h can be
  // compared with it.
  POINT rows{0, 0};
  ClientToScreen(list->Handle(), &rows);
  EXPECT_EQ(x, window.left);
  EXPECT_EQ(y, window.top);
  EXPECT_EQ(w, window.right - window.left);
  EXPECT_EQ(y + h, rows.y) << "the band ends where the rows begin";
  // That is, at least HeaderHeight. The band is measured from the window's top edge, so it may be
  // taller than the header alone.
  EXPECT_GT(h, list->HeaderHeight() - 1);

  list->SetShowHeader(false);
  EXPECT_EQ(Object(list, OBJID_TITLEBAR), nullptr);
  EXPECT_EQ(Object(list, OBJID_CLIENT)->get_accName(CHILDID_SELF, &name), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(Object(list, OBJID_VSCROLL), nullptr) << "other objects: the inherited answer";
}

}  // namespace
