// The control's defaults and its property writers: which ignore an equal value, which only
// store while the control's state is read, and what each one does afterwards; Loaded, the
// stored-form reading and registration.
#include <functional>
#include <string>
#include <vector>

#include <cstdint>
#include <limits>

#include "ZestFixture.h"

namespace {

using zesttest::RowSpec;
using zesttest::ZestTest;

enum class Effect { None, Frame, Band, Invalidate, Repaint };

const char* Name(Effect e) {
  static const char* const names[] = {"none", "frame", "band", "invalidate", "repaint"};
  return names[static_cast<int>(e)];
}

class PropertiesTest : public ZestTest {
 protected:
  // What a change did, judged from the frame calculations it caused, what was painted at once
  // over a smeared window, and what it left to paint later.
  Effect Observe(TZestListBox* list, const std::function<void()>& change) {
    Pump();
    Smear(list);
    vcltest::MessageRecorder recorder(list);
    change();
    if (recorder.Count(WM_NCCALCSIZE) > 0) return Effect::Frame;
    const bool pending = GetUpdateRect(list->Handle(), nullptr, FALSE) != FALSE;
    const bool rowsPainted = Client(list, 150, 5) != static_cast<TColor>(kSmear);
    const bool bandPainted = Window(list, 50, 3) != static_cast<TColor>(kSmear);
    if (rowsPainted && !pending) return Effect::Repaint;
    if (pending && !rowsPainted) return Effect::Invalidate;
    if (bandPainted) return Effect::Band;
    return Effect::None;
  }
};

TEST_F(PropertiesTest, ConstructionSetsEveryDefaultWithoutRunningAWriter) {
  // A header writer would need a window, and a control without a parent cannot have one.
  TZestListBox list(nullptr);
  EXPECT_FALSE(list.HandleAllocated());
  EXPECT_TRUE(list.ShowHeader());
  EXPECT_TRUE(list.AllowExpand());
  EXPECT_EQ(list.ItemMargin(), 0);
  EXPECT_EQ(list.HeaderHeight(), 18);
  EXPECT_EQ(list.HeaderColor(), static_cast<TColor>(0x8000000A));
  EXPECT_EQ(list.Header(), "");
  EXPECT_EQ(list.HeaderAlignment(), taLeftJustify);
  EXPECT_EQ(list.Alignment(), taLeftJustify);
  EXPECT_EQ(list.ItemColor1(), 0xFFFFFF);
  EXPECT_EQ(list.ItemColor2(), 0x808080);
  EXPECT_EQ(list.Prototype(), nullptr);
  EXPECT_EQ(list.Style(), lbOwnerDrawVariable);
  EXPECT_EQ(list.ItemHeight(), 16);
  EXPECT_EQ(list.Width(), 121);
  EXPECT_EQ(list.Height(), 97);
  EXPECT_TRUE(list.ItemBitmap()->Empty());
  EXPECT_EQ(list.ZestItems()->Count(), 0);
  EXPECT_TRUE(list.OnMeasureItem() != nullptr);
  EXPECT_TRUE(list.OnDrawItem() != nullptr);
  EXPECT_EQ(list.ClassInfo().FindProperty("ItemColor2")->Default, 0x808080);
  for (const char* hidden : {"Items", "Style", "ItemHeight", "Sorted"})
    EXPECT_EQ(list.ClassInfo().FindProperty(hidden), nullptr) << hidden;
  EXPECT_NE(list.ClassInfo().FindProperty("MultiSelect"), nullptr);
  EXPECT_NE(TListBox::StaticClassInfo().FindProperty("Style"), nullptr);
}

// Each writer with a new value, then the same value again, then while the state is read.
TEST_F(PropertiesTest, WritersFollowTheirRules) {
  TZestListBox* list = MakeList();
  AddRows(list, {{"a"}, {"b"}});
  auto font = std::make_unique<TFont>();
  font->SetColor(clRed);
  auto skin = SolidBitmap(17, 20, clBlue);
  struct Case {
    const char* name;
    std::function<void()> change;
    Effect first;
    Effect again;  // the same value once more
  };
  const Case cases[] = {
      {"ShowHeader", [&] { list->SetShowHeader(!list->ShowHeader()); }, Effect::Frame,
       Effect::Frame},
      {"ShowHeader same", [&] { list->SetShowHeader(list->ShowHeader()); }, Effect::None,
       Effect::None},
      {"HeaderHeight", [&] { list->SetHeaderHeight(20); }, Effect::Frame, Effect::None},
      {"HeaderColor", [&] { list->SetHeaderColor(clYellow); }, Effect::Band, Effect::None},
      {"Header", [&] { list->SetHeader("Title"); }, Effect::Band, Effect::None},
      {"Header case", [&] { list->SetHeader("TITLE"); }, Effect::Band, Effect::None},
      {"HeaderFont", [&] { list->SetHeaderFont(font.get()); }, Effect::Band, Effect::Band},
      {"HeaderAlignment", [&] { list->SetHeaderAlignment(taCenter); }, Effect::Band, Effect::None},
      {"Alignment", [&] { list->SetAlignment(taRightJustify); }, Effect::Invalidate, Effect::None},
      {"ItemColor1", [&] { list->SetItemColor1(clAqua); }, Effect::Invalidate, Effect::None},
      {"ItemColor2", [&] { list->SetItemColor2(clSilver); }, Effect::Invalidate, Effect::None},
      {"AllowExpand", [&] { list->SetAllowExpand(false); }, Effect::Invalidate, Effect::None},
      {"ExFont", [&] { list->SetExFont(font.get()); }, Effect::Invalidate, Effect::Invalidate},
      {"ItemMargin", [&] { list->SetItemMargin(3); }, Effect::Repaint, Effect::Repaint},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(Name(Observe(list, c.change)), Name(c.first)) << c.name;
    EXPECT_STREQ(Name(Observe(list, c.change)), Name(c.again)) << c.name << " again";
  }
  // ItemBitmap: the base row height follows the skin (a new window), then a repaint.
  const HWND before = list->Handle();
  list->SetItemBitmap(skin.get());
  EXPECT_EQ(list->ItemHeight(), 20);
  EXPECT_NE(list->Handle(), before);
  EXPECT_STREQ(Name(Observe(list, [&] { list->SetItemBitmap(skin.get()); })), "repaint");
  list->SetItemBitmap(nullptr);
  EXPECT_TRUE(list->ItemBitmap()->Empty());
  EXPECT_EQ(list->ItemHeight(), 20) << "an empty skin leaves the row height";

  // While the control's state is read, the writers with the reading test only store.
  list->SetControlState(list->ControlState() << csReadingState);
  for (const Case& c : cases) {
    if (std::string(c.name) == "ItemMargin") continue;  // tests the component's reading mark
    EXPECT_STREQ(Name(Observe(list, c.change)), "none") << c.name << " while reading";
  }
  list->SetControlState(list->ControlState() >> csReadingState);
  EXPECT_EQ(list->HeaderColor(), clYellow);
  EXPECT_EQ(list->Header(), "TITLE");
  EXPECT_EQ(list->ExFont()->Color(), clRed);
}

TEST_F(PropertiesTest, FontWritersCopyAndRefuseNull) {
  TZestListBox* list = MakeList();
  auto font = std::make_unique<TFont>();
  font->SetHeight(-20);
  list->SetHeaderFont(font.get());
  font->SetHeight(-30);
  EXPECT_EQ(list->HeaderFont()->Height(), -20) << "a copy, not the caller's object";
  EXPECT_NE(list->HeaderFont(), font.get());
  EXPECT_THROW(list->SetHeaderFont(nullptr), EConvertError);
  EXPECT_THROW(list->SetExFont(nullptr), EConvertError);
  EXPECT_EQ(list->HeaderFont()->Height(), -20);
  // Changing the owned font in place repaints nothing: it has no change handler.
  Pump();
  Smear(list);
  list->HeaderFont()->SetColor(clRed);
  EXPECT_EQ(Window(list, 50, 3), static_cast<TColor>(kSmear));
}

TEST_F(PropertiesTest, HeaderPaintingWithoutAParentWindowRaises) {
  TZestListBox list(nullptr);
  list.SetName("Loose");
  try {
    list.SetHeader("x");
    FAIL() << "no exception";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Control 'Loose' has no parent window");
  }
  EXPECT_EQ(list.Header(), "x");
  list.SetShowHeader(false);  // no window: the frame change is dropped
  list.SetAlignment(taCenter);
  EXPECT_FALSE(list.HandleAllocated());
}

// A stored form's control: the writers only store while reading (so no window is made), the
// collection is filled in one bracket, the prototype is linked after the form, and Loaded takes
// the base row height from the skin.
TEST_F(PropertiesTest, ReadingAStoredFormStoresValuesAndLoadedSetsTheRowHeight) {
  const std::string skin = [] {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(17, 22);
    TMemoryStream stream;
    bitmap->SaveToStream(&stream);
    std::string hex;
    const auto* bytes = static_cast<const unsigned char*>(stream.Memory());
    const std::uint32_t size = static_cast<std::uint32_t>(stream.Size());
    char buffer[3];
    for (int i = 0; i < 4; ++i) {
      std::snprintf(buffer, sizeof buffer, "%02X", (size >> (8 * i)) & 0xFF);
      hex += buffer;
    }
    for (std::uint32_t i = 0; i < size; ++i) {
      std::snprintf(buffer, sizeof buffer, "%02X", bytes[i]);
      hex += buffer;
    }
    return hex;
  }();
  const std::string text =
      "object Root: TForm\n"
      "  object Other: TZestListBox\n"
      "    ItemMargin = 5\n"
      "  end\n"
      "  object Zest: TZestListBox\n"
      "    ItemBitmap.Data = {" +
      skin +
      "}\n"
      "    ItemMargin = 3\n"
      "    HeaderColor = 15325895\n"
      "    Header = 'This is header'\n"
      "    HeaderFont.Height = -13\n"
      "    HeaderAlignment = taCenter\n"
      "    ItemColor1 = 15985632\n"
      "    Prototype = Other\n"
      "  end\n"
      "end\n";
  auto root = std::make_unique<TForm>(nullptr);
  ReadComponentText(root.get(), text);
  auto* zest = static_cast<TZestListBox*>(root->FindComponent("Zest"));
  auto* other = static_cast<TZestListBox*>(root->FindComponent("Other"));
  ASSERT_NE(zest, nullptr);
  EXPECT_FALSE(zest->HandleAllocated());
  EXPECT_FALSE(root->HandleAllocated());
  EXPECT_EQ(zest->Header(), "This is header");
  EXPECT_EQ(zest->HeaderColor(), 15325895);
  EXPECT_EQ(zest->HeaderFont()->Height(), -13);
  EXPECT_EQ(zest->HeaderAlignment(), taCenter);
  EXPECT_EQ(zest->Prototype(), other);
  EXPECT_EQ(zest->ItemMargin(), 5) << "the prototype's, linked after the form";
  EXPECT_EQ(zest->ItemBitmap()->Height(), 22);
  EXPECT_EQ(zest->ItemHeight(), 16) << "the prototype has no skin: Loaded keeps the height";
  EXPECT_EQ(other->ItemHeight(), 16);
}

// The list box exists before the read (the stored form names it as inherited), so a recorder
// can watch it: the items are read whole and the strings rebuilt once, not once per item.
TEST_F(PropertiesTest, StoredItemsAreReadIntoTheCollectionAndRebuiltOnce) {
  const std::string text =
      "object Root: TForm\n"
      "  inherited Zest: TZestListBox\n"
      "    ZestItems = <\n"
      "      item\n"
      "        Caption = 'first'\n"
      "        Height = 30\n"
      "      end\n"
      "      item\n"
      "        Caption = 'second'\n"
      "      end>\n"
      "  end\n"
      "end\n";
  TForm* root = Form();
  auto* made = Make<TZestListBox>("Zest", TRect(0, 0, 200, 150));
  Pump();
  vcltest::MessageRecorder recorder(made);
  ReadComponentText(root, text);
  auto* zest = static_cast<TZestListBox*>(root->FindComponent("Zest"));
  ASSERT_EQ(zest, made);
  EXPECT_EQ(recorder.Count(LB_RESETCONTENT), 1);
  EXPECT_EQ(recorder.Count(LB_ADDSTRING), 2);
  EXPECT_EQ(Strings(zest), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(RowHeight(zest, 0), 30);
  EXPECT_EQ(RowHeight(zest, 1), 20);
}

// Values at the ends of the int range in a stored form: no sum wraps (the sanitized build fails
// on one), heights are clamped to a row's range, and painting the selected row of a list too wide
// for a row bitmap fails as a painting error, reported once.
TEST_F(PropertiesTest, ExtremeStoredValuesAreSurvived) {
  std::vector<std::string> reports;
  win32::controls::SetMessageBoxHook([&](const win32::controls::MessageBoxRequest& r) {
    reports.push_back(r.text);
    return IDOK;
  });
  (void)Application.Get();  // reports painting errors
  const std::string text =
      "object Root: TForm\n"
      "  object Zest: TZestListBox\n"
      "    Left = 2147483647\n"
      "    Top = -2147483647\n"
      "    Width = 2147483647\n"
      "    Height = 2147483647\n"
      "    ItemMargin = -2147483647\n"
      "    HeaderHeight = 2147483647\n"
      "    Anchors = [akLeft, akTop, akRight, akBottom]\n"
      "    ZestItems = <\n"
      "      item\n"
      "        Height = 70000\n"
      "        ExHeight = 65566\n"
      "      end\n"
      "      item\n"
      "        Height = -5\n"
      "      end>\n"
      "  end\n"
      "end\n";
  TForm* root = Form();
  ReadComponentText(root, text);
  auto* zest = static_cast<TZestListBox*>(root->FindComponent("Zest"));
  ASSERT_NE(zest, nullptr);
  EXPECT_EQ(zest->ZestItems()->Items(0)->Height(), 255);
  EXPECT_EQ(zest->ZestItems()->Items(0)->ExHeight(), 255);
  EXPECT_EQ(zest->ZestItems()->Items(1)->Height(), 1);
  EXPECT_GE(zest->Width(), 0);
  EXPECT_LE(std::int64_t{zest->Left()} + zest->Width(), std::numeric_limits<int>::max())
      << "the right edge fits in an int";
  root->SetBounds(root->Left(), root->Top(), root->Width() + 1, root->Height() + 1);  // anchors
  Pump();
  zest->SetFocus();
  zest->SetItemIndex(0);
  Pump();
  zest->SetBounds(0, 0, 2147483647, 60);
  zest->SetHeaderHeight(0);
  zest->Invalidate();
  Pump();
  EXPECT_EQ(reports, std::vector<std::string>{std::string(SOutOfResources) + "."});
  EXPECT_EQ(zest->Buffer()->Width(), 0) << "no row bitmap is kept after a failed paint";
}

// What a writer of stored forms would put down for the component's references: the names of
// the components its published Component properties name.
std::vector<std::string> StoredReferences(TPersistent* object) {
  std::vector<std::string> names;
  for (const TClassInfo* c = &object->ClassInfo(); c; c = c->Parent)
    for (const TPropInfo& p : c->Properties) {
      if (p.Kind != TPropKind::Component || object->ClassInfo().FindProperty(p.Name) != &p)
        continue;
      if (auto* target = dynamic_cast<TComponent*>(std::get<TObject*>(p.GetValue(object))))
        names.push_back(p.Name + "=" + target->Name());
    }
  return names;
}

// Every property that names another component is told when that component is freed, and then
// names nothing: nothing reads or stores a freed component. The target has another owner (or
// none), so only the free notification can tell the referrer.
TEST_F(PropertiesTest, AReferenceToAFreedComponentBecomesNull) {
  struct Case {
    const char* property;
    std::function<TComponent*(TComponent* owner)> makeReferrer;
    std::function<TComponent*()> makeTarget;  // owned elsewhere
    std::function<void(TComponent* referrer, TComponent* target)> assign;
    std::function<TComponent*(TComponent* referrer)> read;
  };
  auto checkBox = [] { return new TCheckBox(nullptr); };
  const Case cases[] = {
      {"PopupMenu", [](TComponent* o) { return new TCheckBox(o); },
       [] { return new TComponent(nullptr); },
       [](TComponent* r, TComponent* t) { static_cast<TControl*>(r)->SetPopupMenu(t); },
       [](TComponent* r) { return static_cast<TControl*>(r)->PopupMenu(); }},
      {"FocusControl", [](TComponent* o) { return new TLabel(o); }, checkBox,
       [](TComponent* r, TComponent* t) {
         static_cast<TLabel*>(r)->SetFocusControl(static_cast<TWinControl*>(t));
       },
       [](TComponent* r) { return static_cast<TLabel*>(r)->FocusControl(); }},
      {"ActiveControl", [](TComponent*) { return new TForm(nullptr); }, checkBox,
       [](TComponent* r, TComponent* t) {
         static_cast<TForm*>(r)->SetActiveControl(static_cast<TWinControl*>(t));
       },
       [](TComponent* r) { return static_cast<TForm*>(r)->ActiveControl(); }},
      {"Prototype", [](TComponent* o) { return new TZestListBox(o); },
       [] { return new TZestListBox(nullptr); },
       [](TComponent* r, TComponent* t) {
         static_cast<TZestListBox*>(r)->SetPrototype(static_cast<TZestListBox*>(t));
       },
       [](TComponent* r) { return static_cast<TZestListBox*>(r)->Prototype(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property);
    auto owner = std::make_unique<TComponent>(nullptr);
    TComponent* referrer = c.makeReferrer(owner.get());
    std::unique_ptr<TComponent> referrerAlone(referrer->Owner() ? nullptr : referrer);
    std::unique_ptr<TComponent> target(c.makeTarget());
    target->SetName("Target");
    c.assign(referrer, target.get());
    ASSERT_EQ(c.read(referrer), target.get());
    EXPECT_EQ(StoredReferences(referrer),
              std::vector<std::string>{c.property + std::string("=Target")});
    target.reset();
    EXPECT_EQ(c.read(referrer), nullptr);
    EXPECT_TRUE(StoredReferences(referrer).empty());
  }
}

// Two references share the one free-notification link between two components: dropping one of
// them keeps the link while the other (on either side) still needs it.
TEST_F(PropertiesTest, AReferenceDroppedKeepsTheLinkAnotherStillNeeds) {
  enum class Remaining { SameReferrer, OtherSide };
  for (Remaining remaining : {Remaining::SameReferrer, Remaining::OtherSide}) {
    SCOPED_TRACE(remaining == Remaining::SameReferrer ? "same referrer" : "other side");
    auto label = std::make_unique<TLabel>(nullptr);
    auto checkBox = std::make_unique<TCheckBox>(nullptr);
    auto list = std::make_unique<TZestListBox>(nullptr);
    if (remaining == Remaining::SameReferrer) {
      // The label names the check box twice, then lets go of one.
      label->SetFocusControl(checkBox.get());
      label->SetPopupMenu(checkBox.get());
      label->SetPopupMenu(nullptr);
      checkBox.reset();
      EXPECT_EQ(label->FocusControl(), nullptr);
    } else {
      // One list box names the other, which names it back and then lets go.
      auto other = std::make_unique<TZestListBox>(nullptr);
      other->SetPopupMenu(list.get());
      list->SetPrototype(other.get());
      list->SetPrototype(nullptr);
      list.reset();
      EXPECT_EQ(other->PopupMenu(), nullptr);
    }
  }
}

TEST_F(PropertiesTest, RegisteringOutsideADesignEnvironmentRaises) {
  EXPECT_THROW(Register(), EComponentError);
  EXPECT_EQ(FindClass("TZestListBox"), &TZestListBox::StaticClassInfo());
}

}  // namespace
