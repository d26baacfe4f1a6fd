// A program on the list box control, run with its code page UTF-8, whose rows carry captions in
// several scripts, for tests/app/real_window_clipboard_test.sh: Ctrl+C in the list copies the
// selected rows to the display's clipboard, and F8 prints what the clipboard holds as
// "clipboard [TEXT]" (newlines as "|"), so the test can see text another program copied. Each
// click prints "clicked N" with the row it selected.
#include <vcl/Clipbrd.h>
#include <vcl/Forms.h>

#include <cstdio>

#include "control/ZestListBox.h"

namespace {

constexpr const char* kRows[] = {
    "Latin caf\xC3\xA9",                                                 // café
    "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC",  // Ελληνικά
    "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9",          // Русский
    "\xD7\xA2\xD7\x91\xD7\xA8\xD7\x99\xD7\xAA",                          // עברית
    "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",                              // 日本語
    "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4",                              // 한국어
};

}  // namespace

int main() {
  if (GetACP() != CP_UTF8) {
    std::fprintf(stderr, "CopiedRows: the code page is %u, not UTF-8 (set ZEST_CODEPAGE=65001)\n",
                 GetACP());
    return 2;
  }
  InitializeZestListBoxUnit();
  Application->Initialize();
  TForm* form = nullptr;
  Application->CreateForm(form);
  form->SetCaption("Copied rows");
  form->SetBounds(100, 100, 320, 300);
  auto* list = new TZestListBox(form);
  list->SetParent(form);
  list->SetBounds(8, 8, 280, 240);
  list->SetMultiSelect(true);
  list->SetExtendedSelect(true);
  for (const char* caption : kRows) {
    TLZestItem* item = list->ZestItems()->Add();
    item->SetCaption(caption);
    item->SetHeight(24);
    item->SetExHeight(24);
  }
  list->SetOnClick([list](TObject*) {
    std::printf("clicked %d\n", list->ItemIndex());
    std::fflush(stdout);
  });
  list->SetOnKeyDown([](TObject*, WORD& key, TShiftState) {
    if (key != VK_F8) return;
    AnsiString text = Clipboard()->AsText();
    for (char& c : text)
      if (c == '\n') c = '|';
    std::printf("clipboard [%s]\n", text.c_str());
    std::fflush(stdout);
  });
  Application->Run();
  // The form and its list go before the program ends, as a program that tidies up does.
  delete form;
  return 0;
}
