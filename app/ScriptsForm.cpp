/*
 * Builds a form with two list boxes side by side, one for many scripts and one laid out right to
 * left. Both go through one helper, which styles a list, fills it from a constant table inside an
 * update bracket and then selects every row. The form is sized from the same numbers as the lists,
 * so a change to a width or row height has to be made in both places.
 */
#include "app/ScriptsForm.h"

namespace {

struct Row {
  const char* caption;
  const char* exText;
};

constexpr Row kRows[] = {
    {"Crème brûlée à la française", "Ça coûte 5 €: naïve Ångström, Øresund, Łódź, Ærøskøbing"},
    {"Καλημέρα κόσμε", "Ελληνικά: άλφα, βήτα, γάμμα, δέλτα"},
    {"Привет, мир", "Съешь же ещё этих мягких французских булок"},
    {"مرحبا بالعالم", "اللغة العربية تكتب من اليمين إلى اليسار"},
    {"שלום עולם", "עברית נכתבת מימין לשמאל"},
    {"नमस्ते दुनिया", "हिन्दी देवनागरी लिपि में लिखी जाती है"},
    {"สวัสดีชาวโลก", "ภาษาไทยเขียนโดยไม่เว้นวรรคระหว่างคำ"},
    {"你好，世界", "中文在每个汉字之间都可以换行，标点不会出现在行首。"},
    {"こんにちは世界", "日本語の文章は、ひらがな・カタカナ・漢字で書きます。"},
    {"Emoji 😀 🎉 ❤️ 🇫🇷 👍🏽",
     "Colour pictures from the emoji font: 🌍 🚀 🍣 👨‍👩‍👧"},
};

constexpr Row kRightToLeftRows[] = {
    {"مرحبا بالعالم", "قائمة تقرأ من اليمين إلى اليسار، والمحاذاة معكوسة"},
    {"שלום עולם", "רשימה מימין לשמאל: גם הכותרת מיושרת לימין"},
    {"Latin in a right-to-left list", "Its alignment is mirrored too."},
};

TZestListBox* AddList(TForm* form, const char* name, int left, int width, const char* header,
                      const Row* rows, int count) {
  auto* list = new TZestListBox(form);
  list->SetName(name);
  list->SetParent(form);
  // 8 above the rows, 46 for each expanded row and 24 to spare: ten rows give 8 + 460 + 24 = 492.
  list->SetBounds(left, 8, width, 8 + count * 46 + 24);
  list->SetHeader(header);
  list->SetShowHeader(true);
  list->SetColor(static_cast<TColor>(RGB(240, 245, 251)));
  list->SetItemColor1(static_cast<TColor>(RGB(224, 235, 243)));
  list->SetItemColor2(static_cast<TColor>(RGB(247, 250, 253)));
  list->SetItemMargin(3);
  list->SetMultiSelect(true);
  list->SetAllowExpand(true);
  TLZestItems* items = list->ZestItems();
  items->BeginUpdate();
  for (int i = 0; i < count; ++i) {
    TLZestItem* item = items->Add();
    item->SetCaption(rows[i].caption);
    item->SetExText(rows[i].exText);
    item->SetHeight(22);
    item->SetExHeight(46);
  }
  items->EndUpdate();
  // Selecting several rows relies on the multi-select set above, and waits for EndUpdate so that
  // the list already holds its rows. Selected rows take the extended height, 46 instead of 22.
  for (int i = 0; i < count; ++i) list->SetSelected(i, true);
  return list;
}

}  // namespace

void BuildScriptsDemo(TForm* form) {
  form->SetCaption("Zest scripts demo");
  form->SetBounds(100, 60, 100, 100);
  form->SetClientWidth(8 + 380 + 8 + 300 + 8);
  constexpr int count = sizeof(kRows) / sizeof(kRows[0]);
  // The taller list plus a margin of 8 above and below: 8 + 492 + 8 = 508 for ten rows.
  form->SetClientHeight(8 + count * 46 + 24 + 8 + 8);
  AddList(form, "Scripts", 8, 380, "Captions in every script", kRows, count);
  TZestListBox* rtl =
      AddList(form, "RightToLeft", 8 + 380 + 8, 300, "من اليمين إلى اليسار", kRightToLeftRows, 3);
  rtl->SetBiDiMode(bdRightToLeft);
}
