// Labels have no window: a screen reader hears of them through the control they sit on, which
// answers WM_GETOBJECT for its captioned graphic children.
#include <string>

#include "vcl/ControlsFixture.h"
#include "vcl/StdCtrls.h"

namespace {

using vcltest::VclTest;

class ControlsAccessTest : public VclTest {
 protected:
  IAccessible* FormObject() {
    IAccessible* object = nullptr;
    AccessibleObjectFromWindow(Form()->Handle(), OBJID_CLIENT, &object);
    return object;
  }
};

TEST_F(ControlsAccessTest, TheFormNamesItsLabelsWhereTheyAreDrawn) {
  EXPECT_EQ(FormObject(), nullptr) << "nothing to name yet";
  auto* first = Make<TLabel>("First", Rect(20, 30, 100, 45));
  first->SetCaption("&Name:");
  auto* empty = Make<TLabel>("Empty", Rect(20, 50, 100, 65));
  empty->SetCaption("");
  auto* hidden = Make<TLabel>("Hidden", Rect(20, 70, 100, 85));
  hidden->SetCaption("Hidden");
  hidden->SetVisible(false);
  auto* second = Make<TLabel>("Second", Rect(20, 90, 100, 105));
  second->SetCaption("Fish && chips");
  Make<TCheckBox>("Go", Rect(120, 30, 200, 55));
  Pump();

  IAccessible* object = FormObject();
  ASSERT_NE(object, nullptr);
  LONG count = 0;
  EXPECT_EQ(object->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 2) << "visible labels with a caption only; the check box has its own window";
  std::string name;
  EXPECT_EQ(object->get_accName(1, &name), S_OK);
  EXPECT_EQ(name, "Name:");
  EXPECT_EQ(object->get_accName(2, &name), S_OK);
  EXPECT_EQ(name, "Fish & chips");
  LONG role = 0;
  EXPECT_EQ(object->get_accRole(2, &role), S_OK);
  EXPECT_EQ(role, ROLE_SYSTEM_STATICTEXT);
  LONG x = 0, y = 0, w = 0, h = 0;
  EXPECT_EQ(object->accLocation(&x, &y, &w, &h, 1), S_OK);
  POINT origin{0, 0};
  ClientToScreen(Form()->Handle(), &origin);
  EXPECT_EQ(x, origin.x + 20);
  EXPECT_EQ(y, origin.y + 30);
  EXPECT_EQ(w, first->Width());
  // The form itself keeps its own name and role; children past the end are refused.
  EXPECT_EQ(object->get_accName(CHILDID_SELF, &name), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(object->get_accName(3, &name), E_INVALIDARG);
  EXPECT_EQ(object->get_accRole(0, &role), DISP_E_MEMBERNOTFOUND);
}

}  // namespace
