// The text form format parsed into a tree, which the reader then walks. Parsing first means that
// malformed text is refused before any component is created.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "vcl/System.h"

struct TFormProperty;

// One `item ... end` of a collection value.
struct TFormItem {
  std::vector<TFormProperty> Properties;
  int Line = 0;
};

enum class TFormValueKind { Integer, Float, String, Ident, Set, List, Collection, Binary };

struct TFormValue {
  TFormValueKind Kind = TFormValueKind::Integer;
  int Line = 0;
  std::int64_t Integer = 0;
  double Float = 0;
  AnsiString Text;                   // String bytes, Ident (may be dotted), Binary bytes
  std::vector<AnsiString> Elements;  // Set
  std::vector<TFormValue> List;      // List
  std::vector<TFormItem> Items;      // Collection
};

struct TFormProperty {
  AnsiString Path;  // dotted: "Font.Height"
  TFormValue Value;
  int Line = 0;
};

enum class TFormObjectKind { Object, Inherited, Inline };

struct TFormObject {
  TFormObjectKind Kind = TFormObjectKind::Object;
  AnsiString Name;  // empty for an unnamed component
  AnsiString ClassName;
  int Index = -1;  // the optional "[n]" creation order
  std::vector<TFormProperty> Properties;
  std::vector<TFormObject> Children;
  int Line = 0;
};

// Raises EParserError ("Line <n>: ...") for malformed text. Strings keep their bytes; a
// character code above 255 (#nnn) is refused, since AnsiString holds 8-bit characters only.
TFormObject ParseFormText(std::string_view text);
