// The scripts demonstration's window, made in code: a TZestListBox whose captions and extended
// texts are Latin with accents, Greek, Cyrillic, Arabic, Hebrew, Devanagari, Thai, Chinese,
// Japanese and emoji, every row selected so that its extended text shows, and beside it a list
// that reads right to left. The strings are UTF-8: the program's code page must be UTF-8 (its
// manifest, app/ScriptsDemo.manifest, asks for it).
#pragma once

#include <control/ZestListBox.h>
#include <vcl/Forms.h>

// Sizes `form` and puts both lists on it.
void BuildScriptsDemo(TForm* form);
