// Ctrl+C and Ctrl+Insert copy the captions of the selected rows, one per line in row order; the
// program can turn that off or change the text.
#include <functional>

#include "ZestFixture.h"
#include "win32/text/ProgramCodePage.h"

namespace {

using zesttest::ZestTest;

// Presses `key` with the modifiers held, as typed on the focused list.
void Chord(const std::vector<int>& modifiers, int key) {
  // The modifiers stay down around the whole key press, and the queue is drained before returning,
  // so a caller can read the clipboard straight after the call.
  for (const int m : modifiers) win32::user::InjectKeyDown(m);
  win32::headless::PressKey(key);
  for (const int m : modifiers) win32::user::InjectKeyUp(m);
  win32::user::RunUntilIdle();
}

class CopyRowsTest : public ZestTest {
 protected:
  // Gives the list four rows and the focus, which the typed chord needs to reach it. The clipboard
  // is seeded with "before", so a chord that copies nothing can be told from one that copies.
  TZestListBox* Filled(bool multi) {
    TZestListBox* list = MakeList();
    list->SetMultiSelect(multi);
    AddRows(list, {{"Alpha"}, {"Beta"}, {"Gamma"}, {"Delta"}});
    list->SetFocus();
    Pump();
    Host().SetClipboardText("before");
    return list;
  }
  // LB_SETSEL works only on a multiple-selection list box and takes the row in lParam;
  // LB_SETCURSEL is for single selection and takes it in wParam. With single selection, a later
  // row replaces the earlier one.
  static void Select(TZestListBox* list, const std::vector<int>& rows) {
    for (const int row : rows) {
      if (list->MultiSelect())
        SendMessageA(list->Handle(), LB_SETSEL, TRUE, row);
      else
        SendMessageA(list->Handle(), LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    }
  }
};

TEST_F(CopyRowsTest, TheSelectedCaptionsGoOnePerLineInRowOrder) {
  struct Case {
    const char* what;
    bool multi;
    std::vector<int> select;
    // A vector, not an initializer_list: the list's array would not outlive the table's braces.
    std::vector<int> modifiers;
    int key;
    std::string clipboard;
  };
  // Rows selected as 3, 0, 2 must come out as 0, 2, 3. Where "before" is expected, the chord must
  // leave the clipboard alone.
  const std::vector<Case> cases = {
      {"one row, Ctrl+C", false, {2}, {VK_CONTROL}, 'C', "Gamma"},
      {"rows chosen out of order", true, {3, 0, 2}, {VK_CONTROL}, 'C', "Alpha\nGamma\nDelta"},
      {"Ctrl+Insert", true, {1, 3}, {VK_CONTROL}, VK_INSERT, "Beta\nDelta"},
      {"the right-hand Ctrl", false, {0}, {VK_RCONTROL}, 'C', "Alpha"},
      {"nothing selected", true, {}, {VK_CONTROL}, 'C', "before"},
      {"C alone", false, {1}, {}, 'C', "before"},
      {"Ctrl+Alt+C", false, {1}, {VK_CONTROL, VK_MENU}, 'C', "before"},
      {"Ctrl+Shift+Insert", false, {1}, {VK_CONTROL, VK_SHIFT}, VK_INSERT, "before"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TZestListBox* list = Filled(c.multi);
    Select(list, c.select);
    Chord(c.modifiers, c.key);
    EXPECT_EQ(Host().ClipboardText(), c.clipboard);
    // Each case builds its own list, so no selection or focus carries over into the next.
    delete list;
  }
}

TEST_F(CopyRowsTest, AllowCopyAndOnCopyDecide) {
  TZestListBox* list = Filled(true);
  // Rows 0 and 1 stay selected for all three chords, so only AllowCopy and the handler can change
  // the result.
  Select(list, {0, 1});
  list->SetAllowCopy(false);
  Chord({VK_CONTROL}, 'C');
  EXPECT_EQ(Host().ClipboardText(), "before") << "turned off";

  list->SetAllowCopy(true);
  // The handler edits the joined text in place: one pair of brackets surrounds both captions, not
  // one pair per row.
  list->SetOnCopy([](TObject*, AnsiString& text) { text = "<" + text + ">"; });
  Chord({VK_CONTROL}, 'C');
  EXPECT_EQ(Host().ClipboardText(), "<Alpha\nBeta>");

  // Seeded anew because the previous chord left its own text there; "kept" shows that an emptied
  // text does not clear the clipboard either.
  Host().SetClipboardText("kept");
  list->SetOnCopy([](TObject*, AnsiString& text) { text.clear(); });
  Chord({VK_CONTROL}, 'C');
  EXPECT_EQ(Host().ClipboardText(), "kept") << "an emptied text copies nothing";
}

TEST_F(CopyRowsTest, EveryScriptTravelsUnchangedUnderUtf8) {
  // Set before the list exists and held until the test ends, so the captions are stored and copied
  // under the same code page.
  win32::text::ScopedProgramCodePage utf8(CP_UTF8);
  TZestListBox* list = MakeList();
  list->SetMultiSelect(true);
  const std::vector<zesttest::RowSpec> rows = {{"Ελληνικά"}, {"Русский"}, {"עברית"},  {"العربية"},
                                               {"हिन्दी"},    {"日本語"},  {"한국어"}, {"emoji 🎉"}};
  AddRows(list, rows);
  list->SetFocus();
  for (int i = 0; i < static_cast<int>(rows.size()); ++i)
    SendMessageA(list->Handle(), LB_SETSEL, TRUE, i);
  Chord({VK_CONTROL}, 'C');
  EXPECT_EQ(Host().ClipboardText(),
            "Ελληνικά\nРусский\nעברית\nالعربية\nहिन्दी\n日本語\n한국어\nemoji 🎉");
}

}  // namespace
