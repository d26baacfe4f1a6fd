// A seeded monkey on the headless program: random clicks, keys, wheel turns and option changes.
// After every event the list box strings mirror the item captions, every row is as high as its
// item's Height or ExHeight (ExHeight when it is selected and expanded), and no exception was
// reported. ZEST_MONKEY_SEED and ZEST_MONKEY_EVENTS replay any run; a failure prints the seed
// and the event's number.
#include <cstdlib>
#include <random>
#include <sstream>

#include "app/Unit1.h"
#include "host/headless/HeadlessInput.h"
#include "vcl/ControlsFixture.h"

namespace {

using win32::headless::ClickAt;
using win32::headless::PressKey;
using win32::headless::WheelAt;

unsigned long EnvOr(const char* name, unsigned long fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::strtoul(value, nullptr, 10) : fallback;
}

class MonkeyTest : public vcltest::VclTest {
 protected:
  void TearDown() override {
    VclTest::TearDown();
    Form1 = nullptr;
  }
};

// Why the list and its items disagree, or empty.
std::string Mismatch(TZestListBox* list) {
  TLZestItems* items = list->ZestItems();
  if (list->Items()->Count() != items->Count()) return "row count differs from item count";
  for (int i = 0; i < items->Count(); ++i) {
    const TLZestItem* item = items->Items(i);
    if (list->Items()->Strings(i) != item->Caption()) return "row " + std::to_string(i) + " text";
    const auto height =
        static_cast<int>(SendMessageA(list->Handle(), LB_GETITEMHEIGHT, static_cast<WPARAM>(i), 0));
    if (height != item->Height() && height != item->ExHeight())
      return "row " + std::to_string(i) + " is " + std::to_string(height) + " high";
    // An expanded selected row is shown at its full height, also after the window is re-created.
    const bool selected = SendMessageA(list->Handle(), LB_GETSEL, static_cast<WPARAM>(i), 0) > 0;
    if (list->AllowExpand() && selected && item->Expanded() && height != item->ExHeight())
      return "row " + std::to_string(i) + " is expanded at " + std::to_string(height);
  }
  return {};
}

TEST_F(MonkeyTest, RandomUseKeepsTheListConsistent) {
  const unsigned long seed = EnvOr("ZEST_MONKEY_SEED", 20261215);
  const unsigned long events = EnvOr("ZEST_MONKEY_EVENTS", 10000);
  std::vector<std::string> reported;
  win32::controls::SetMessageBoxHook([&](const win32::controls::MessageBoxRequest& r) {
    reported.push_back(r.text);
    return IDOK;
  });
  Application->Initialize();
  Application->CreateForm(Form1);
  Form1->Show();
  Pump();
  TZestListBox* list = Form1->ZestListBox1;

  std::mt19937 random(seed);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const int keys[] = {VK_UP, VK_DOWN, VK_HOME, VK_END, VK_PRIOR, VK_NEXT, VK_SPACE};
  TCheckBox* const boxes[] = {Form1->CheckBox1, Form1->CheckBox2, Form1->CheckBox3};
  TComboBox* const combos[] = {Form1->ComboBox1, Form1->ComboBox2};
  std::ostringstream trail;  // the last events, for the failure message
  for (unsigned long event = 1; event <= events; ++event) {
    RECT client{};
    GetClientRect(list->Handle(), &client);
    const POINT inList{pick(std::max<LONG>(client.right, 1)),
                       pick(std::max<LONG>(client.bottom, 1))};
    const int kind = pick(100);
    std::string what;
    if (kind < 40) {
      const int modifier = pick(4);  // none, none, Shift, Ctrl
      const int vk = modifier == 2 ? VK_SHIFT : modifier == 3 ? VK_CONTROL : 0;
      if (vk) win32::user::InjectKeyDown(vk);
      ClickAt(list->Handle(), inList);
      if (vk) win32::user::InjectKeyUp(vk);
      what = "click " + std::to_string(inList.x) + "," + std::to_string(inList.y) + " mod " +
             std::to_string(modifier);
    } else if (kind < 65) {
      list->SetFocus();
      const int vk = keys[pick(7)];
      PressKey(vk);
      what = "key " + std::to_string(vk);
    } else if (kind < 80) {
      const int delta = pick(2) ? WHEEL_DELTA : -WHEEL_DELTA;
      WheelAt(list->Handle(), inList, delta);
      what = "wheel " + std::to_string(delta);
    } else if (kind < 92) {
      const int which = pick(3);
      ClickAt(boxes[which]->Handle(), {6, 8});
      what = "check box " + std::to_string(which + 1);
    } else {
      const int which = pick(2);
      combos[which]->SetFocus();
      PressKey(pick(2) ? VK_UP : VK_DOWN);
      what = "drop-down list " + std::to_string(which + 1);
    }
    Pump();
    trail << event << ": " << what << "\n";
    const std::string problem = Mismatch(list);
    if (!problem.empty() || !reported.empty()) {
      FAIL() << "seed " << seed << ", event " << event << ": "
             << (problem.empty() ? "reported: " + reported.front() : problem) << "\n"
             << trail.str().substr(trail.str().size() > 2000 ? trail.str().size() - 2000 : 0);
    }
    if (trail.tellp() > 100000) trail.str({});
  }
  // The options and the control still agree.
  EXPECT_EQ(list->MultiSelect(), Form1->CheckBox1->Checked());
  EXPECT_EQ(list->ShowHeader(), Form1->CheckBox2->Checked());
  EXPECT_EQ(list->AllowExpand(), Form1->CheckBox3->Checked());
  EXPECT_EQ(static_cast<int>(list->HeaderAlignment()), Form1->ComboBox1->ItemIndex());
  EXPECT_EQ(static_cast<int>(list->Alignment()), Form1->ComboBox2->ItemIndex());
}

}  // namespace
