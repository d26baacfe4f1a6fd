// Reading stored forms: each construct, the reading guarantees (order, marks, events after
// state, references after the form, Loaded last), errors with their messages, and clean-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FormFixtures.h"
#include "vcl/Classes.h"
#include "win32/text/ProgramCodePage.h"

namespace {

using namespace fixtures;
using Lines = std::vector<std::string>;

// Forms other tests "load": what FindGlobalComponent finds by name.
std::vector<TComponent*>& KnownForms() {
  // One list serves the whole test program. It holds bare pointers and owns none of the forms, so
  // an entry must be removed before anything searches the list after its form is gone.
  static std::vector<TComponent*> forms;
  return forms;
}

// Names are compared at lookup time and without regard to case, so a form may be listed while it
// is still unnamed and is found once reading has named it. The first match wins, and null means
// not loaded.
TComponent* FindKnownForm(const AnsiString& name) {
  for (TComponent* f : KnownForms())
    if (SameText(f->Name(), name)) return f;
  return nullptr;
}

// Gives each test an empty, unnamed root form and a clean journal. Tests that run a table of cases
// call SetUp again for each case to get the same fresh start inside one test.
class FormReading : public ::testing::Test {
 protected:
  // Safe to call repeatedly: assigning root destroys the earlier form together with the components
  // it owns, so a later case can create Control1 again without a name clash.
  void SetUp() override {
    RegisterFixtureClasses();
    ResetJournal();
    root = std::make_unique<TTestRoot>(nullptr);
  }
  // Runs after tests that never registered the finder too, and also after a failed ASSERT, so
  // neither the finder nor a listed form carries over into the next test.
  void TearDown() override {
    UnregisterFindGlobalComponent(FindKnownForm);
    KnownForms().clear();
  }

  // Exceptions pass straight through, so an unexpected read error fails the test. Cases that
  // expect an error use FailureOf instead.
  void Read(std::string_view text) { ReadComponentText(root.get(), text); }

  // The form `object Form1: TTestRoot` with one TTestControl "Control1" holding `body`.
  static std::string WithControl(const std::string& body) {
    return "object Form1: TTestRoot\n  object Control1: TTestControl\n" + body + "\n  end\nend\n";
  }

  // The index is the position among the root's components, not among the children of a parent. The
  // cast is unchecked, so use it only where the component is known to be a TTestControl.
  TTestControl* Control(int i) const { return static_cast<TTestControl*>(root->Components(i)); }

  // Created without an owner, so this pointer alone deletes the form. Components read into it are
  // normally owned by the form and go with it.
  std::unique_ptr<TTestRoot> root;
};

// Uses one form for all value kinds so that they are also read next to each other: a value that
// consumed too much or too little text would upset the property after it.
TEST_F(FormReading, EveryKindOfValue) {
  Read(R"(object Form1: TTestRoot
  Caption = 'Main'
  object Control1: TTestControl
    Left = -12
    Caption = 'It''s'#13#10'two' +
      ' lines'
    Enabled = False
    Kind = tkLoud
    Options = [toBold, toWide]
    Ratio = 1.25
    Color = tcWindow
    Big = $7FFFFFFFFFFF
    Small = 255
    Font.Height = -13
    Font.Name = 'Mono'
    Font.Style = [toItalic]
    Font.Color = $00FF00
    Lines.Strings = (
      'first'
      'second')
    Blob.Data = {
      03 41 42
      43}
    Items = <
      item
        Caption = 'one'
        Height = 30
      end
      item
        Kind = tkFancy
        Font.Height = 9
        Caption = 'two'
      end>
  end
end
)");
  // The root was created unnamed, so it takes the name given in the text.
  EXPECT_EQ(root->Name(), "Form1");
  EXPECT_EQ(root->Caption(), "Main");
  TTestControl* c = root->Control1;
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Left(), -12);
  // A doubled quote stands for one quote, #13#10 adds the line break, and the plus sign joins the
  // piece on the next line without adding anything between the two.
  EXPECT_EQ(c->Caption(), "It's\r\ntwo lines");
  EXPECT_FALSE(c->Enabled());
  EXPECT_EQ(c->Kind(), tkLoud);
  EXPECT_EQ(c->Options(), (TTestOptions{toBold, toWide}));
  EXPECT_DOUBLE_EQ(c->Ratio(), 1.25);
  EXPECT_EQ(c->Color(), tcWindow);
  EXPECT_EQ(c->Big(), 0x7FFFFFFFFFFF);
  EXPECT_EQ(c->Small(), 255);
  EXPECT_EQ(c->Font()->Height(), -13);
  EXPECT_EQ(c->Font()->Name(), "Mono");
  EXPECT_EQ(c->Font()->Style(), (TTestOptions{toItalic}));
  EXPECT_EQ(c->Font()->Color(), 0x00FF00);
  EXPECT_EQ(c->Lines()->CommaText(), "first,second");
  // The first byte, 03, is the count of the bytes that follow: 41 42 43, which are ABC. The digits
  // may be spread over several lines.
  EXPECT_EQ(c->Blob()->Bytes(), "ABC");
  ASSERT_EQ(c->Items()->Count(), 2);
  EXPECT_EQ(c->Items()->Items(0)->Caption(), "one");
  EXPECT_EQ(c->Items()->Items(0)->Height(), 30);
  EXPECT_EQ(c->Items()->Items(1)->Caption(), "two");
  // The second item's text has no Height, so 20 is what a new item starts with. Seeing 30 here
  // would mean that the first item's value had leaked into the second.
  EXPECT_EQ(c->Items()->Items(1)->Height(), 20);
  EXPECT_EQ(c->Items()->Items(1)->Kind(), tkFancy);
  EXPECT_EQ(c->Items()->Items(1)->Font()->Height(), 9);
}

TEST_F(FormReading, StringEscapes) {
  struct Case {
    const char* literal;
    // A std::string rather than a char pointer, because the last case contains a zero byte. Its
    // length of 5 is given explicitly, as a plain literal would be cut to "nul".
    std::string bytes;
  } cases[] = {
      {"'plain'", "plain"},
      {"''", ""},
      {"'it''s'", "it's"},
      {"#13#10", "\r\n"},
      {"'a'#9'b'", "a\tb"},
      {"'a' + 'b'", "ab"},
      {"'a' +\n  'b' + #33", "ab!"},
      {"#39'x'#39", "'x'"},
      {"#$41#$62", "Ab"},
      {"#255#128", "\xFF\x80"},
      {"'caf\xE9'", "caf\xE9"},
      {"'nul'#0'x'", std::string("nul\0x", 5)},
  };
  for (const Case& c : cases) {
    // Every case needs a new root, since each text creates a component named Control1 and a second
    // one in the same form would be refused.
    SetUp();
    Read(WithControl(std::string("    Caption = ") + c.literal));
    EXPECT_EQ(root->Control1->Caption(), c.bytes) << c.literal;
  }
}

// Character codes above 255 and raw UTF-8 read into the program's code page: under UTF-8 every
// character survives, under 1252 the bytes of old forms stay as they were and a character the
// page lacks is '?'.
TEST_F(FormReading, StringsInTheProgramsCodePage) {
  struct Case {
    const char* literal;
    std::string in1252;
    // In the last case the quoted bytes E4 B8 begin a three-byte character that the following code
    // cuts off. Under UTF-8 each stray byte becomes '?', and then 20013 is written as E4 B8 AD.
    // Under 1252 both bytes stay and 20013 becomes the '?'.
    std::string inUtf8;
  } cases[] = {
      {"'caf'#233", "caf\xE9", "caf\xC3\xA9"},
      {"#$20AC", "\x80", "\xE2\x82\xAC"},                  // euro
      {"#1046#1078", "??", "\xD0\x96\xD0\xB6"},            // Zhe zhe
      {"#1575'-'#20013", "?-?", "\xD8\xA7-\xE4\xB8\xAD"},  // alef, zhong
      {"#128512", "?", "\xF0\x9F\x98\x80"},                // emoji
      {"#55296#1114112", "??", "??"},                      // surrogate, past U+10FFFF
      {"'\xC3\xA9t\xC3\xA9'", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},  // raw UTF-8
      {"'\xE4\xB8\xAD''s'", "\xE4\xB8\xAD's", "\xE4\xB8\xAD's"},          // raw, then a quote
      {"'caf\xE9'", "caf\xE9", "caf?"},                                   // a 1252 byte
      {"'\xE4\xB8'#20013", "\xE4\xB8?", "??\xE4\xB8\xAD"},                // cut short by a code
  };
  // 65001 is the Windows number for UTF-8. The same literals are read under both pages, so only
  // the page can explain a different result.
  for (const UINT page : {1252u, 65001u}) {
    // This has to be a named variable: a temporary would be destroyed at the end of the statement,
    // before the first read below.
    const win32::text::ScopedProgramCodePage pinned(page);
    for (const Case& c : cases) {
      SetUp();
      Read(WithControl(std::string("    Caption = ") + c.literal));
      EXPECT_EQ(root->Control1->Caption(), page == 1252 ? c.in1252 : c.inUtf8)
          << page << ": " << c.literal;
    }
  }
}

// A 32-bit property takes anything from -2147483648 to 4294967295, and the upper half wraps to
// negative: $FFFFFFFF gives -1 and $80000000 gives -2147483648. The values just outside that range
// are among the error cases of PropertyErrorsNameComponentAndPath.
TEST_F(FormReading, NumbersAndTheirRanges) {
  struct Case {
    const char* property;
    const char* literal;
    std::int64_t want;  // checked through the property's getter
  } fits[] = {
      {"Left", "0", 0},
      {"Left", "-2147483648", -2147483647 - 1},
      {"Left", "2147483647", 2147483647},
      {"Left", "$FFFFFFFF", -1},
      {"Left", "4294967295", -1},
      {"Left", "$80000000", -2147483647 - 1},
      {"Small", "255", 255},
      {"Big", "$FFFFFFFFFFFFFFFF", -1},
      {"Big", "-9223372036854775808", INT64_MIN},
  };
  for (const Case& c : fits) {
    SetUp();
    Read(WithControl(std::string("    ") + c.property + " = " + c.literal));
    // Looking the property up by name lets one loop cover Left, Small and Big despite their
    // different widths. All of them deliver a 64-bit integer here, so the sign has already been
    // settled by the property's own width.
    const TPropValue v = GetPropInfo(root->Control1, c.property)->GetValue(root->Control1);
    EXPECT_EQ(std::get<std::int64_t>(v), c.want) << c.property << " = " << c.literal;
  }
  // A whole number is accepted for a floating property, the exponent letter may be in either case,
  // and the trailing s in 2.5s leaves the value at 2.5.
  struct FloatCase {
    const char* literal;
    double want;
  } floats[] = {{"1.5E3", 1500}, {"2", 2}, {"-0.25", -0.25}, {"2.5s", 2.5}, {"1.25e-2", 0.0125}};
  for (const FloatCase& c : floats) {
    SetUp();
    Read(WithControl(std::string("    Ratio = ") + c.literal));
    EXPECT_DOUBLE_EQ(root->Control1->Ratio(), c.want) << c.literal;
  }
}

// The exception's class and message for text that must not read.
struct Failure {
  // The class is kept as text so that a mismatch prints readably and the tables can hold it as a
  // plain literal.
  std::string kind;
  std::string message;
};

// Handlers are tried from top to bottom, so the general Exception has to stay last or it would
// hide the specific classes. Anything not derived from Exception escapes and fails the test.
Failure FailureOf(TComponent* root, std::string_view text) {
  try {
    ReadComponentText(root, text);
  } catch (const EParserError& e) {
    return {"EParserError", e.Message()};
  } catch (const EClassNotFound& e) {
    return {"EClassNotFound", e.Message()};
  } catch (const EReadError& e) {
    return {"EReadError", e.Message()};
  } catch (const EComponentError& e) {
    return {"EComponentError", e.Message()};
  } catch (const Exception& e) {
    return {"Exception", e.Message()};
  }
  // Reached only when the text was read without error. The empty message matches no expected one,
  // so a case that wrongly succeeds shows up as a failure.
  return {"none", ""};
}

// The message gives the whole path as written, while its second half names only the part that was
// not found: for Font.Foo the path is Control1.Font.Foo and the missing property is Foo.
// Collection items appear with an index counted from 0, so an error in the second item reads
// Items[1].
TEST_F(FormReading, PropertyErrorsNameComponentAndPath) {
  struct Case {
    const char* body;
    // Several cases sit one step past a limit: 4294967296 and -2147483649 for Left, 256 and -1 for
    // Small. In {02 41} the count promises two bytes and only one follows, and that stream error
    // still gets the property's path in front.
    const char* message;
  } cases[] = {
      {"Foo = 1", "Error reading Control1.Foo: Property Foo does not exist"},
      {"Fnt.Height = 1", "Error reading Control1.Fnt.Height: Property Fnt does not exist"},
      {"Font.Foo = 1", "Error reading Control1.Font.Foo: Property Foo does not exist"},
      {"Caption.Size = 1", "Error reading Control1.Caption.Size: Invalid property path"},
      {"Left = 'x'", "Error reading Control1.Left: Invalid property value"},
      {"Left = 4294967296", "Error reading Control1.Left: Invalid property value"},
      {"Left = -2147483649", "Error reading Control1.Left: Invalid property value"},
      {"Small = 256", "Error reading Control1.Small: Invalid property value"},
      {"Small = -1", "Error reading Control1.Small: Invalid property value"},
      {"Left = 1.5", "Error reading Control1.Left: Invalid property value"},
      {"Enabled = 1", "Error reading Control1.Enabled: Invalid property value"},
      {"Kind = tkNope", "Error reading Control1.Kind: Invalid property value"},
      {"Kind = 1", "Error reading Control1.Kind: Invalid property value"},
      {"Options = [toBold, toNope]", "Error reading Control1.Options: Invalid property value"},
      {"Color = tcBlue", "Error reading Control1.Color: Invalid property value"},
      {"Caption = Word", "Error reading Control1.Caption: Invalid property value"},
      {"Ratio = 'x'", "Error reading Control1.Ratio: Invalid property value"},
      {"Font = 3", "Error reading Control1.Font: Invalid property value"},
      {"Font = <>", "Error reading Control1.Font: Invalid property value"},
      {"Lines.Strings = 'x'", "Error reading Control1.Lines.Strings: Invalid property value"},
      {"Lines.Strings = (1 2)", "Error reading Control1.Lines.Strings: Invalid property value"},
      {"Lines.Foo = ('x')", "Error reading Control1.Lines.Foo: Property Foo does not exist"},
      {"Blob.Data = {02 41}", "Error reading Control1.Blob.Data: Stream read error"},
      {"Blob.Data = 'AB'", "Error reading Control1.Blob.Data: Invalid property value"},
      {"Items = < item Height = 'x' end >",
       "Error reading Control1.Items[0].Height: Invalid property value"},
      {"Items = < item end item Nope = 1 end >",
       "Error reading Control1.Items[1].Nope: Property Nope does not exist"},
      {"Items = 'x'", "Error reading Control1.Items: Invalid property value"},
      {"OnClick = Missing", "Error reading Control1.OnClick: Method Missing not found"},
      {"OnClick = WrongShape", "Error reading Control1.OnClick: Invalid property value"},
      {"OnClick = 12", "Error reading Control1.OnClick: Invalid property value"},
      {"Buddy = Form1", "Error reading Control1.Buddy: Invalid property value"},
      {"Buddy = 'Control1'", "Error reading Control1.Buddy: Invalid property value"},
      {"Left = 1\n    Tag = -1", "Loaded failed"},
  };
  for (const Case& c : cases) {
    SetUp();
    const Failure f = FailureOf(root.get(), WithControl(std::string("    ") + c.body));
    EXPECT_EQ(f.message, c.message) << c.body;
    // The last case fails in Loaded, after the properties have been read, so its message has no
    // path and its exception class is left unchecked.
    if (std::string(c.message).starts_with("Error reading")) {
      EXPECT_EQ(f.kind, "EReadError") << c.body;
    }
    // Nothing of the failed form stays behind.
    EXPECT_EQ(root->ComponentCount(), 0) << c.body;
    // The root's field is bound to the component by name, so it must be cleared when the half-read
    // control is destroyed; otherwise it would point at freed memory.
    EXPECT_EQ(root->Control1, nullptr) << c.body;
    // A flag left set would make the form look as if it were still loading long after the error
    // was reported.
    EXPECT_FALSE(root->ComponentState().Contains(csLoading)) << c.body;
    EXPECT_FALSE(root->ComponentState().Contains(csReading)) << c.body;
  }
}

// The first group is well-formed text that fails while the components are being built; the second
// never gets past parsing. Names clash regardless of case, as Control1 and control1 show, and an
// object without a name is reported under its class name.
TEST_F(FormReading, StructuralErrors) {
  struct Case {
    const char* text;
    const char* kind;
    const char* message;
  } cases[] = {
      {"object Form1: TTestRoot\n  object X: TNope\n  end\nend", "EClassNotFound",
       "Class TNope not found"},
      {"object Form1: TTestRoot\n  object X: TTestItem\n  end\nend", "EReadError",
       "Cannot create an instance of TTestItem"},
      {"object Form1: TTestRoot\n  Nope = 1\nend", "EReadError",
       "Error reading Form1.Nope: Property Nope does not exist"},
      {"object Form1: TTestRoot\n  object TTestControl\n    Nope = 1\n  end\nend", "EReadError",
       "Error reading TTestControl.Nope: Property Nope does not exist"},
      {"object Form1: TTestRoot\n  object Control1: TTestControl\n  end\n  object control1: "
       "TTestControl\n  end\nend",
       "EComponentError", "A component named control1 already exists"},
      {"object Form1: TTestRoot\n  inherited Ghost: TTestControl\n  end\nend", "EReadError",
       "Ancestor for 'Ghost' not found"},
      // Malformed text: refused before any component is created.
      {"", "EParserError", "Line 1: 'object' expected but end of text found"},
      {"object Form1: TTestRoot\n  Caption = 'x'\n", "EParserError",
       "Line 3: 'end' expected but end of text found"},
      {"object : TTestRoot\nend", "EParserError", "Line 1: Identifier expected but ':' found"},
      {"object Form1: TTestRoot\n  Caption 'x'\nend", "EParserError",
       "Line 2: '=' expected but string found"},
      {"object Form1: TTestRoot\nend\nend", "EParserError",
       "Line 3: End of text expected but 'end' found"},
      {"object Form1: TTestRoot\n  Caption = 'abc\nend", "EParserError",
       "Line 2: Unterminated string"},
      {"object Form1: TTestRoot\n  Caption = #\nend", "EParserError",
       "Line 2: Invalid character code"},
      {"object Form1: TTestRoot\n  Caption = @\nend", "EParserError",
       "Line 2: Invalid character #64"},
      {"object Form1: TTestRoot\n  Tag = 99999999999999999999\nend", "EParserError",
       "Line 2: Integer value out of range"},
      {"object Form1: TTestRoot\n  Tag = $\nend", "EParserError",
       "Line 2: Hexadecimal digits expected"},
      {"object Form1: TTestRoot\n  Tag = {\n 0G }\nend", "EParserError",
       "Line 3: Invalid binary value"},
      {"object Form1: TTestRoot\n  Tag = {012}\nend", "EParserError",
       "Line 2: Invalid binary value: odd number of hex digits"},
      {"object Form1: TTestRoot\n  Tag = {01\n", "EParserError",
       "Line 2: '}' expected but end of text found"},
      {"object Form1: TTestRoot\n  Tag = [a b]\nend", "EParserError",
       "Line 2: ',' expected but 'b' found"},
      {"object Form1: TTestRoot\n  Tag = < Caption = 'x' >\nend", "EParserError",
       "Line 2: 'item' expected but 'Caption' found"},
      {"object Form1: TTestRoot\n  Tag = )\nend", "EParserError",
       "Line 2: Value expected but ')' found"},
      {"object Form1: TTestRoot\n  object A: TTestControl\n  end\n  Caption = 'late'\nend",
       "EParserError", "Line 4: 'end' expected but 'Caption' found"},
      {"object Form1: TTestRoot [x]\nend", "EParserError",
       "Line 1: Creation order expected but 'x' found"},
  };
  for (const Case& c : cases) {
    SetUp();
    const Failure f = FailureOf(root.get(), c.text);
    EXPECT_EQ(f.kind, c.kind) << c.text;
    EXPECT_EQ(f.message, c.message) << c.text;
    // Holds for both groups: components built before the error are removed again, and malformed
    // text creates none.
    EXPECT_EQ(root->ComponentCount(), 0) << c.text;
  }
}

// Values and objects are both limited in depth, and passing the limit has to end in an ordinary
// error with a line number, however deep the text goes.
TEST_F(FormReading, DeepNestingIsRefused) {
  std::string deep = "object Form1: TTestRoot\n  Lines.Strings = ";
  deep += std::string(5000, '(') + std::string(5000, ')') + "\nend";
  EXPECT_EQ(FailureOf(root.get(), deep).message, "Line 2: Nesting too deep");
  std::string objects;
  for (int i = 0; i < 300; ++i) objects += "object TTestControl\n";
  for (int i = 0; i < 300; ++i) objects += "end\n";
  EXPECT_EQ(FailureOf(root.get(), objects).message, "Line 202: Nesting too deep");
}

// The text deliberately lists things out of order: OnClick comes before Left and Caption, and
// Buddy names a control that does not exist yet at that point.
TEST_F(FormReading, OrderMarksEventsReferencesAndLoaded) {
  Read(R"(object Form1: TTestRoot
  Caption = 'Main'
  object Control1: TTestControl
    OnClick = Control1Click
    Left = 1
    Buddy = Control2
    Items = <
      item
        Caption = 'a'
      end
      item
        Caption = 'b'
      end>
    Caption = 'first'
  end
  object Control2: TTestControl
    Caption = 'second'
  end
end
)");
  // The whole journal is compared, so a missing, extra or repeated step fails as well. Each Parent
  // is set before the control's own properties, and Loaded runs for the form first and then for
  // its controls in creation order.
  EXPECT_EQ(Journal(), (Lines{
                           "Form1.Caption reading",
                           "Control1.Parent=Form1",
                           "Control1.Left reading state",
                           "Item0.Caption",
                           "Item1.Caption",
                           "Items.Update 2: a b",  // one notice, after every item is read
                           "Control1.Caption reading state",
                           "Control1.OnClick reading state",  // after the component's state
                           "Control2.Parent=Form1",
                           "Control2.Caption reading state",
                           "Control1.Buddy",  // references after the whole form
                           "Loaded Form1",
                           "Loaded Control1",
                           "Loaded Control2",
                       }));
  TTestControl* c1 = root->Control1;
  ASSERT_NE(c1, nullptr);
  EXPECT_EQ(root->Control2, Control(1));
  EXPECT_EQ(c1->Buddy(), root->Control2);
  // The control noted its state when Caption was set. Both flags were on then, while the loop
  // below finds both off once the read is complete.
  EXPECT_TRUE(c1->StateAtCaption().Contains(csLoading));
  EXPECT_TRUE(c1->StateAtCaption().Contains(csReading));
  for (TComponent* c : {static_cast<TComponent*>(root.get()), static_cast<TComponent*>(Control(0)),
                        static_cast<TComponent*>(Control(1))}) {
    EXPECT_FALSE(c->ComponentState().Contains(csLoading)) << c->Name();
    EXPECT_FALSE(c->ComponentState().Contains(csReading)) << c->Name();
  }
  // Drops the reading steps so that the next comparison sees only the click.
  ResetJournal();
  // Calls the event as the control itself would. The entry proves that the method name in the text
  // was bound to the root's method and that the sender is passed on.
  c1->OnClick()(c1);
  EXPECT_EQ(Journal(), (Lines{"Control1Click Control1"}));
  // The reference is guarded: Control2 going away clears it.
  delete root->Control2;
  EXPECT_EQ(c1->Buddy(), nullptr);
  EXPECT_EQ(root->Control2, nullptr);
}

// An event's type decides which methods fit it: MeasureRow takes a number and writes its result
// through a reference. The word nil empties the event instead of being looked up as a method name.
TEST_F(FormReading, EventsOfOtherShapesAndNil) {
  Read(WithControl("    OnMeasure = MeasureRow\n    OnClick = nil"));
  TTestControl* c = root->Control1;
  // Stops the test here if nothing was bound, since the event is called two lines further on.
  ASSERT_TRUE(c->OnMeasure());
  int height = 0;
  c->OnMeasure()(c, 5, height);
  EXPECT_EQ(height, 15);
  EXPECT_FALSE(c->OnClick());
}

// Ownership and parenthood differ: the root owns all four controls, while each parent is the
// object whose text encloses the control. Components are numbered in text order, going into an
// object's children before its next sibling: Control1, Control2, Inner, then the unnamed one.
TEST_F(FormReading, ChildrenAreOwnedByTheRootAndParentedToTheEnclosingObject) {
  Read(R"(object Form1: TTestRoot
  object Control1: TTestControl
    object Control2: TTestControl
      object Inner: TTestControl
      end
    end
    object TTestControl
    end
  end
end
)");
  ASSERT_EQ(root->ComponentCount(), 4);
  EXPECT_EQ(Control(1)->Name(), "Control2");
  EXPECT_EQ(Control(1)->Parent(), Control(0));
  EXPECT_EQ(Control(1)->ReaderParent(), Control(0));
  EXPECT_EQ(Control(2)->Parent(), Control(1));
  EXPECT_EQ(Control(3)->Name(), "");
  EXPECT_EQ(Control(3)->Parent(), Control(0));
  EXPECT_EQ(Control(0)->Parent(), root.get());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Control(i)->Owner(), root.get());
}

TEST_F(FormReading, ClassesFoundThroughTheRootsFieldsAndCreationOrder) {
  // A precondition of the test: if the class were registered, the read would succeed without ever
  // using the type of the root's Hidden1 field.
  ASSERT_EQ(GetClass("TTestHidden"), nullptr);
  Read(R"(object Form1: TTestRoot
  object Control1: TTestControl
  end
  object Hidden1: TTestHidden [0]
  end
end
)");
  ASSERT_NE(root->Hidden1, nullptr);
  EXPECT_EQ(root->Hidden1->ClassName(), "TTestHidden");
  // Control1 comes first in the text, so without the [0] it would hold this position.
  EXPECT_EQ(root->Components(0), root->Hidden1);  // [0]: first in creation order
}

TEST_F(FormReading, InheritedComponentsAreFilledAndSurviveFailure) {
  // Stands for a component that an ancestor form has already created. The name set next is
  // essential, because an inherited entry finds its component by name.
  auto* existing = new TTestControl(root.get());
  existing->SetName("Control1");
  Read(R"(inherited Form1: TTestRoot
  inherited Control1: TTestControl
    Caption = 'changed'
  end
  inherited Control1: TTestControl
    Left = 3
  end
end
)");
  EXPECT_EQ(existing->Caption(), "changed");
  EXPECT_EQ(existing->Left(), 3);
  // Two entries fill the same component, yet Loaded may run only once for it. The second entry
  // adds Left and keeps the Caption set by the first.
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Loaded Control1"), 1);
  EXPECT_EQ(FailureOf(root.get(),
                      "inherited Form1: TTestRoot\n  object Control2: TTestControl\n  end\n"
                      "  inherited Control1: TTestControl\n    Nope = 1\n  end\nend")
                .message,
            "Error reading Control1.Nope: Property Nope does not exist");
  // Control2 was created by the failed read and is gone, while Control1 existed before it and must
  // not be deleted in the clean-up.
  ASSERT_EQ(root->ComponentCount(), 1);  // the ancestor's component stays
  EXPECT_FALSE(existing->ComponentState().Contains(csLoading));
  EXPECT_FALSE(existing->ComponentState().Contains(csReading));
}

// A read that fails leaves the component it read into as it was before: its properties, those
// of the objects it holds, its stored data, collection, events and references, and nothing left
// waiting for a form loaded later. Each case reads the same new values, then fails at another
// stage of the read.
TEST_F(FormReading, AFailedReadLeavesTheRootAsItWas) {
  RegisterFindGlobalComponent(FindKnownForm);
  // Left is set twice, from 5 to 9 and then to 1, so undoing has to return to the value before the
  // read and not to the one before the last change. Form9 is not loaded, so that Buddy has to wait
  // for it.
  const std::string changes =
      "  Caption = 'new'\n  Left = 9\n  Enabled = False\n  Options = [toWide]\n"
      "  Ratio = 2.5\n  Font.Height = 3\n  Lines.Strings = ('n')\n  Blob.Data = {014E}\n"
      "  Items = < item Caption = 'n' end item end >\n  Buddy = Form9.Target\n"
      "  OnClick = nil\n  Left = 1\n  Top = 2\n";
  struct Case {
    // The stage only labels failures; the tail causes them. It follows all the changes, so every
    // new property value is read before the failure. A missing method, a reference to the wrong
    // class and a throwing Loaded each strike later than the one before.
    const char* stage;
    std::string tail;
  };
  const Case cases[] = {
      {"a property", "  Nope = 1\n"},
      {"a child", "  object Child: TNoSuchClass\n  end\n"},
      {"an event", "  OnMeasure = NoSuchMethod\n"},
      {"a reference", "  Buddy = Wrong\n  object Wrong: TTestRoot\n  end\n"},
      {"Loaded", "  Tag = -1\n  object Child: TTestControl\n  end\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    // Declared before target so that it is destroyed after it and target never refers to a dead
    // control.
    TTestControl buddy(nullptr);
    TTestControl target(nullptr);
    target.SetName("Root1");
    target.SetCaption("before");
    target.SetLeft(5);
    target.Font()->SetHeight(7);
    target.Lines()->Add("old");
    // Fills the blob through a successful read: 02 is the count, and 4F 4C are the bytes to be
    // found again later. The items, events and reference are set up afterwards.
    ReadComponentText(&target, "object Root1: TTestControl\n  Blob.Data = {024F4C}\nend");
    static_cast<TTestItem*>(target.Items()->Add())->SetCaption("old");
    target.SetBuddy(&buddy);
    int clicks = 0;
    // A lambda has no method name to look up, so the handler can come back only if the old value
    // itself was kept.
    target.SetOnClick([&](TObject*) { ++clicks; });
    target.SetDesignInfo(0x00030004);
    // Puts the plain values into one string, so a single comparison covers them and prints both
    // versions when they differ. The reference and the event cannot be shown as text and are
    // checked separately.
    auto describe = [&] {
      std::ostringstream out;
      out << target.Name() << ' ' << target.Caption() << ' ' << target.Left() << ' '
          << target.Enabled() << ' ' << target.Options().ToBits() << ' ' << target.Ratio() << ' '
          << target.Font()->Height() << ' ' << target.Lines()->CommaText() << ' '
          << target.Blob()->Bytes() << ' ' << target.Items()->Count() << ':'
          << target.Items()->Items(0)->Caption() << ' ' << target.Tag() << ' '
          << target.DesignInfo();
      return out.str();
    };
    const std::string before = describe();

    EXPECT_THROW(
        ReadComponentText(&target, "object Other: TTestControl\n" + changes + c.tail + "end\n"),
        Exception);
    EXPECT_EQ(describe(), before);
    // Matters most for the Loaded case, where the child was completely built before the failure.
    EXPECT_EQ(target.ComponentCount(), 0);
    EXPECT_EQ(target.Buddy(), &buddy);
    ASSERT_TRUE(target.OnClick());
    // A working call is the real proof that the old handler is back. The counter is new for each
    // case, so exactly one click is expected.
    target.OnClick()(nullptr);
    EXPECT_EQ(clicks, 1);
    // No reference may still be marked as waiting; the one to Form9.Target has to be withdrawn
    // along with the rest.
    EXPECT_FALSE(target.ComponentState().Contains(csFixups));
    EXPECT_FALSE(target.ComponentState().Contains(csLoading));

    // The form the failed read's reference waited for comes later: it changes nothing.
    TTestRoot form9(nullptr);
    // Listed so that Form9.Target can now be resolved. A forgotten reference would be filled in by
    // this read and replace the old buddy.
    KnownForms().push_back(&form9);
    ReadComponentText(&form9, "object Form9: TTestRoot\n  object Target: TTestControl\n  end\nend");
    EXPECT_EQ(target.Buddy(), &buddy);
    // Has to happen in every round: form9 is destroyed at the end of it, and the next round
    // searches the list again.
    KnownForms().clear();
  }
}

// An inline object starts an ownership scope of its own: Inner belongs to Frame1, so the root
// counts one component, whereas controls nested in an ordinary object all belong to the root.
TEST_F(FormReading, InlineFramesOwnTheirContent) {
  Read(R"(object Form1: TTestRoot
  inline Frame1: TTestControl
    object Inner: TTestControl
    end
  end
end
)");
  ASSERT_EQ(root->ComponentCount(), 1);
  TComponent* frame = root->Components(0);
  EXPECT_TRUE(frame->ComponentState().Contains(csInline));
  ASSERT_EQ(frame->ComponentCount(), 1);
  EXPECT_EQ(frame->Components(0)->Name(), "Inner");
  EXPECT_EQ(static_cast<TTestControl*>(frame->Components(0))->Parent(), frame);
}

TEST_F(FormReading, ForwardAndCrossFormReferences) {
  RegisterFindGlobalComponent(FindKnownForm);
  KnownForms().push_back(root.get());
  // Covers both kinds of reference at once: the item's Buddy is found inside this form, while the
  // control's Buddy names a form that has not been loaded.
  Read(WithControl("    Buddy = Form2.Target\n    Items = < item Buddy = Control1 end >"));
  TTestControl* c1 = root->Control1;
  EXPECT_EQ(c1->Items()->Items(0)->Buddy(), c1);
  EXPECT_EQ(c1->Buddy(), nullptr);
  EXPECT_TRUE(c1->ComponentState().Contains(csFixups));  // waits for Form2

  TTestRoot form2(nullptr);
  // Listed before it is read and still unnamed, so the finder cannot match it until the read has
  // given it the name Form2.
  KnownForms().push_back(&form2);
  ReadComponentText(&form2, "object Form2: TTestRoot\n  object Target: TTestControl\n  end\nend");
  ASSERT_EQ(form2.ComponentCount(), 1);
  EXPECT_EQ(c1->Buddy(), form2.Components(0));  // resolved once Form2 has loaded
  EXPECT_FALSE(c1->ComponentState().Contains(csFixups));

  // A waiting reference disappears with its component.
  TTestRoot waiting(nullptr);
  ReadComponentText(
      &waiting,
      "object Waiting: TTestRoot\n  object Control1: TTestControl\n    Buddy = Form3.Target\n"
      "  end\nend");
  ASSERT_NE(waiting.Control1, nullptr);
  EXPECT_TRUE(waiting.Control1->ComponentState().Contains(csFixups));
  // The control goes while its reference is still waiting. If the entry stayed behind, loading
  // Form3 would write into freed memory.
  delete waiting.Control1;
  TTestRoot form3(nullptr);
  KnownForms().push_back(&form3);
  ReadComponentText(&form3, "object Form3: TTestRoot\n  object Target: TTestControl\n  end\nend");
  // Asks once more for waiting references to be resolved. There is no value left to compare; the
  // test passes if the deleted control is not touched.
  GlobalFixupReferences();
  // The forms are local variables and die before TearDown runs, so they are taken off the list
  // here.
  KnownForms().clear();
}

// A name taken from the text gets a suffix when the finder already knows a form of that name:
// Form1 becomes Form1_1.
TEST_F(FormReading, RootNameIsMadeUniqueAmongLoadedForms) {
  TTestRoot other(nullptr);
  other.SetName("Form1");
  KnownForms().push_back(&other);
  RegisterFindGlobalComponent(FindKnownForm);
  Read("object Form1: TTestRoot\nend");
  EXPECT_EQ(root->Name(), "Form1_1");
  TTestRoot named(nullptr);
  named.SetName("Given");
  ReadComponentText(&named, "object Form1: TTestRoot\nend");
  EXPECT_EQ(named.Name(), "Given");  // a root with a name keeps it
}

// Events and references are applied after the properties, so the first item's are still pending
// when the second Items value replaces it. They must be dropped, not applied to the new item at
// the same index.
TEST_F(FormReading, ARefilledCollectionDropsWhatItsOldItemsWaitedFor) {
  Read(
      WithControl("    Items = < item OnPing = Control1Click Buddy = Control1 end >\n"
                  "    Items = < item Caption = 'kept' end >"));
  TTestItems* items = root->Control1->Items();
  ASSERT_EQ(items->Count(), 1);
  EXPECT_EQ(items->Items(0)->Caption(), "kept");
  EXPECT_FALSE(items->Items(0)->OnPing());
  EXPECT_EQ(items->Items(0)->Buddy(), nullptr);
  // One notice for each of the two Items values, not one for each item.
  EXPECT_EQ(items->Updates(), 2);
}

TEST_F(FormReading, DesignPositionOfNonVisualComponents) {
  // The class must be registered for this read because the text names it directly; it is removed
  // again below so that other tests find the registry unchanged.
  RegisterClass(ClassOf<TComponent>());
  Read(
      "object Form1: TTestRoot\n  object Timer1: TComponent\n    Left = 8\n    Top = 16\n  "
      "end\nend");
  UnRegisterClass(ClassOf<TComponent>());
  // Left goes into the low 16 bits and Top into the high 16 bits: 16 * 65536 + 8 = 1048584.
  EXPECT_EQ(root->Components(0)->DesignInfo(), (16 << 16) | 8);
}

// Separates two failures: a name with no resource behind it raises EResNotFound, while a resource
// that exists but does not hold a readable form raises EReadError.
TEST_F(FormReading, FromTheProgramsResources) {
  ReadComponentResource(root.get(), "testform");
  EXPECT_EQ(root->Name(), "EmbeddedForm");
  EXPECT_EQ(root->Caption(), "From a resource");
  ASSERT_NE(root->Control1, nullptr);
  EXPECT_EQ(root->Control1->Caption(), "Embedded");
  try {
    ReadComponentResource(root.get(), "NOPE");
    // Reached only if the call above did not throw; without it, a missing exception would go
    // unnoticed.
    ADD_FAILURE();
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), "Resource NOPE not found");
  }
  try {
    ReadComponentResource(root.get(), "BINFORM");
    ADD_FAILURE();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Invalid stream format");
  }
  // A null root is reported as a read error even though the text itself is well formed.
  EXPECT_THROW(ReadComponentText(nullptr, "object A: TTestRoot\nend"), EReadError);
}

// Does not use the FormReading fixture, so it registers the classes and creates the root itself.
TEST(FormReaderApi, ReaderCallsOutsideAValueAreRefused) {
  // A component whose ReadState reads data of another component is refused.
  class TMisreader : public fixtures::TTestControl {
   public:
    using TTestControl::TTestControl;

   protected:
    // Called while the reader is busy with Odd, but asks for the data of the root, which is not
    // the component being read at that moment.
    void ReadState(TReader& Reader) override { Reader.ReadData(Reader.Root()); }
  };
  fixtures::RegisterFixtureClasses();
  fixtures::TTestRoot root(nullptr);
  // The root owns the control and deletes it. Since it already exists, the inherited entry fills
  // this object and so reaches the overridden ReadState, although the text gives the class as
  // TTestControl.
  auto* misreader = new TMisreader(&root);
  misreader->SetName("Odd");
  EXPECT_EQ(
      FailureOf(&root, "inherited Form1: TTestRoot\n  inherited Odd: TTestControl\n  end\nend")
          .message,
      "Invalid stream format");
}

}  // namespace
