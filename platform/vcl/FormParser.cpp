/*
 * Turns the text of a stored form into a tree of TFormObject values, or throws EParserError naming
 * a line. Lexer cuts the text into tokens and Parser, a recursive descent parser, holds exactly
 * one of them in FToken: each parse method starts with FToken on its first token and leaves it on
 * the one after its last. Objects hold properties and child objects, and values may hold further
 * values, so a depth count is handed down through the recursion. Names and data are copied into
 * the tokens and from there into the tree, so the tree does not depend on the input text.
 */
#include "vcl/FormParser.h"

#include <charconv>

#include "win32/text/CodePages.h"

namespace {

// Objects, lists and collections nest; deeper text is refused rather than recursed into.
constexpr int kMaxDepth = 200;

// Ident also covers words such as object, end, True and nil; the lexer keeps no keyword list, so
// their meaning depends on where the parser meets them.
enum class TokenKind { End, Ident, Integer, Float, String, Binary, Symbol };

// A default token already means end of text, which is what Next returns once the input is used up.
// Otherwise kind tells which of the value fields was filled; the others keep their defaults.
struct Token {
  TokenKind kind = TokenKind::End;
  int line = 1;
  AnsiString text;  // Ident, String and Binary bytes
  std::int64_t integer = 0;
  double number = 0;
  char symbol = 0;
};

bool IsIdentStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsIdentChar(char c) {
  return IsIdentStart(c) || IsDigit(c);
}
// Returns 0 to 15, or -1 for anything else, which callers use to find where a run of digits stops.
// For 'C' the result is 2 + 10 = 12.
int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads forward through a view of the text without copying it, so the text must outlive the lexer.
// The first character of a token decides which Read method takes over; each of them moves FPos
// past what it consumed.
class Lexer {
 public:
  explicit Lexer(std::string_view text) : FText(text) {
    // Left in place, the mark's first byte would be refused as an invalid character.
    if (FText.substr(0, 3) == "\xEF\xBB\xBF") FPos = 3;  // a UTF-8 byte order mark
  }

  [[noreturn]] void Fail(int line, std::string_view what) const { throw EParserError(line, what); }

  Token Next() {
    SkipBlanks();
    Token t;
    // Taken after the blanks and before the token is read, so a binary block spanning several
    // lines is reported at its opening brace.
    t.line = FLine;
    // FPos stays at the end, so further calls keep returning End and the parser may ask again
    // without harm.
    if (FPos >= FText.size()) return t;
    const char c = FText[FPos];
    if (IsIdentStart(c)) {
      ReadIdent(t);
    } else if (IsDigit(c) || (c == '-' && FPos + 1 < FText.size() && IsDigit(FText[FPos + 1]))) {
      ReadNumber(t);
    } else if (c == '$') {
      ReadHex(t);
    } else if (c == '\'' || c == '#') {
      ReadString(t);
    } else if (c == '{') {
      ReadBinary(t);
    } else if (std::string_view("=:[],()<>+").find(c) != std::string_view::npos) {
      t.kind = TokenKind::Symbol;
      t.symbol = c;
      ++FPos;
    } else {
      // The cast keeps bytes from 128 up positive in the message where char is signed.
      Fail(FLine, Format("Invalid character #%d", static_cast<unsigned char>(c)));
    }
    return t;
  }

 private:
  void SkipBlanks() {
    // Control characters count as blanks too. Without the cast, a signed char of 128 or more would
    // compare as negative and be skipped silently instead of being refused.
    while (FPos < FText.size() && static_cast<unsigned char>(FText[FPos]) <= ' ') {
      if (FText[FPos] == '\n') ++FLine;
      ++FPos;
    }
  }

  // Identifiers may be dotted ("Font.Height", "Form2.Button1"): a dot must be followed by
  // another identifier.
  void ReadIdent(Token& t) {
    t.kind = TokenKind::Ident;
    const std::size_t start = FPos;
    for (;;) {
      while (FPos < FText.size() && IsIdentChar(FText[FPos])) ++FPos;
      // A dot without an identifier after it stays unread, so "Font." gives the identifier Font
      // and then fails on the dot at the next call.
      if (FPos + 1 < FText.size() && FText[FPos] == '.' && IsIdentStart(FText[FPos + 1]))
        ++FPos;
      else
        break;
    }
    t.text = AnsiString(FText.substr(start, FPos - start));
  }

  // Scans the extent of the number first and converts it afterwards. A fraction or an exponent
  // makes it a Float, so 2e3 is a Float although its value is whole.
  void ReadNumber(Token& t) {
    const std::size_t start = FPos;
    const bool negative = FText[FPos] == '-';
    if (negative) ++FPos;
    while (FPos < FText.size() && IsDigit(FText[FPos])) ++FPos;
    bool isFloat = false;
    if (FPos + 1 < FText.size() && FText[FPos] == '.' && IsDigit(FText[FPos + 1])) {
      isFloat = true;
      ++FPos;
      while (FPos < FText.size() && IsDigit(FText[FPos])) ++FPos;
    }
    if (FPos < FText.size() && (FText[FPos] == 'e' || FText[FPos] == 'E')) {
      // Looks ahead with a separate index and moves FPos only once a digit is found, so an 'e'
      // that starts no exponent is left for the next token.
      std::size_t p = FPos + 1;
      if (p < FText.size() && (FText[p] == '+' || FText[p] == '-')) ++p;
      if (p < FText.size() && IsDigit(FText[p])) {
        isFloat = true;
        FPos = p;
        while (FPos < FText.size() && IsDigit(FText[FPos])) ++FPos;
      }
    }
    const std::string_view digits = FText.substr(start, FPos - start);
    if (isFloat) {
      t.kind = TokenKind::Float;
      auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), t.number);
      // Values that a double cannot represent in range are refused here as well.
      if (ec != std::errc() || end != digits.data() + digits.size()) Fail(FLine, "Invalid number");
      // Single, currency and date suffixes keep the plain value.
      if (FPos < FText.size() && (FText[FPos] == 's' || FText[FPos] == 'c' || FText[FPos] == 'd') &&
          !(FPos + 1 < FText.size() && IsIdentChar(FText[FPos + 1])))
        ++FPos;
      return;
    }
    t.kind = TokenKind::Integer;
    std::uint64_t magnitude = 0;
    // The sign is cut off because from_chars takes no minus for an unsigned type.
    const std::string_view unsignedDigits = digits.substr(negative ? 1 : 0);
    auto [end, ec] = std::from_chars(unsignedDigits.data(),
                                     unsignedDigits.data() + unsignedDigits.size(), magnitude);
    // The negative range reaches one further: -9223372036854775808 has the magnitude 2^63 and is
    // accepted, while the same digits without the sign are refused.
    const std::uint64_t limit = negative ? (std::uint64_t{1} << 63) : (std::uint64_t{1} << 63) - 1;
    if (ec != std::errc() || magnitude > limit) Fail(FLine, "Integer value out of range");
    // Negating while still unsigned avoids signed overflow at 2^63. For -5, 0 - 5 wraps to 2^64 -
    // 5, which the cast turns into -5.
    t.integer =
        negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
  }

  // $hex is a bit pattern of up to 64 bits.
  void ReadHex(Token& t) {
    ++FPos;
    const std::size_t start = FPos;
    while (FPos < FText.size() && HexValue(FText[FPos]) >= 0) ++FPos;
    const std::string_view digits = FText.substr(start, FPos - start);
    if (digits.empty()) Fail(FLine, "Hexadecimal digits expected");
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // More than 16 significant digits do not fit; leading zeros do no harm.
    if (ec != std::errc()) Fail(FLine, "Integer value out of range");
    t.kind = TokenKind::Integer;
    // Patterns with the top bit set become negative: $FFFFFFFFFFFFFFFF is -1.
    t.integer = static_cast<std::int64_t>(value);
  }

  // Adjacent quoted segments and #codes form one string: 'a'#13#10'b'.
  void ReadString(Token& t) {
    t.kind = TokenKind::String;
    while (FPos < FText.size()) {
      if (FText[FPos] == '\'') {
        ++FPos;
        for (;;) {
          // A quoted segment cannot span lines; line breaks inside a string are written as codes.
          // Stopping here also keeps a forgotten quote from swallowing the rest of the form.
          if (FPos >= FText.size() || FText[FPos] == '\n' || FText[FPos] == '\r')
            Fail(FLine, "Unterminated string");
          const char c = FText[FPos++];
          if (c != '\'') {
            // A doubled quote stands for one: 'it''s' gives it's. A single one closes the segment,
            // and the outer loop then looks for another segment or code directly behind it.
            RawByte(t.text, c);
          } else if (FPos < FText.size() && FText[FPos] == '\'') {
            RawByte(t.text, '\'');
            ++FPos;
          } else {
            break;
          }
        }
      } else if (FText[FPos] == '#') {
        AppendCharCode(t.text, ReadCharCode());
      } else {
        break;
      }
    }
    // Bytes may still be waiting in FRaw; they must go out now, or they would turn up in the next
    // string token.
    FlushRaw(t.text);
  }

  // Raw bytes between quotes are taken as the program's 8-bit text. Under UTF-8 each byte that
  // is not part of a whole character becomes '?', so the program's strings stay valid UTF-8.
  void RawByte(AnsiString& out, char c) {
    if (!FUtf8) {
      out += c;
      return;
    }
    // Plain ASCII goes straight out only while nothing waits. Once a higher byte is held back,
    // later bytes queue behind it, so the order is kept.
    if (FRaw.empty() && static_cast<unsigned char>(c) < 0x80) {
      out += c;
      return;
    }
    FRaw += c;
  }
  void FlushRaw(AnsiString& out) {
    if (FRaw.empty()) return;
    out += win32::text::Utf8ToAnsi(FRaw, CP_UTF8);
    FRaw.clear();
  }

  // #0..#255 under a single-byte page are the byte itself, as forms of that page were always
  // read; a higher code is a character, in the program's code page, '?' when the page lacks it.
  // Under UTF-8 every code from #128 on is a character.
  void AppendCharCode(AnsiString& out, unsigned value) {
    // Bytes read before the code have to come out before it.
    FlushRaw(out);
    if (value < 0x80 || (!FUtf8 && value <= 0xFF))
      out += static_cast<char>(value);
    else
      win32::text::AppendAnsi(out, value, CP_ACP);
  }

  // Expects FPos on the '#'. Both #65 and #$41 give 65; a missing digit or a value too large for
  // unsigned is refused.
  unsigned ReadCharCode() {
    ++FPos;
    int base = 10;
    if (FPos < FText.size() && FText[FPos] == '$') {
      base = 16;
      ++FPos;
    }
    const std::size_t start = FPos;
    while (FPos < FText.size() && (base == 16 ? HexValue(FText[FPos]) >= 0 : IsDigit(FText[FPos])))
      ++FPos;
    const std::string_view digits = FText.substr(start, FPos - start);
    unsigned value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (digits.empty() || ec != std::errc()) Fail(FLine, "Invalid character code");
    return value;
  }

  // Two hex digits make one byte, and blanks and line breaks may stand anywhere, even between the
  // two: 4D gives 4 * 16 + 13 = 77.
  void ReadBinary(Token& t) {
    t.kind = TokenKind::Binary;
    // An unclosed block runs to the end of the text, so the error names the line where it began.
    const int startLine = FLine;
    ++FPos;
    // The first digit of a pair waits here; -1 means that the next digit starts a new byte.
    int high = -1;
    for (;;) {
      if (FPos >= FText.size()) Fail(startLine, "'}' expected but end of text found");
      const char c = FText[FPos++];
      if (c == '}') break;
      // SkipBlanks does not see these line breaks, so they are counted here to keep later line
      // numbers right.
      if (c == '\n') ++FLine;
      if (static_cast<unsigned char>(c) <= ' ') continue;
      const int v = HexValue(c);
      if (v < 0) Fail(FLine, "Invalid binary value");
      if (high < 0) {
        high = v;
      } else {
        t.text += static_cast<char>(high * 16 + v);
        high = -1;
      }
    }
    if (high >= 0) Fail(FLine, "Invalid binary value: odd number of hex digits");
  }

  std::string_view FText;
  std::size_t FPos = 0;
  int FLine = 1;
  // Asked once per lexer, so one form is read under one code page throughout.
  const bool FUtf8 = GetACP() == CP_UTF8;
  std::string FRaw;  // bytes of a string not yet known to be whole UTF-8 characters
};

// Decides by the current token alone and never steps back. Reading the first token happens in the
// constructor, so that can already throw.
class Parser {
 public:
  explicit Parser(std::string_view text) : FLexer(text) { Advance(); }

  TFormObject ParseRoot() {
    TFormObject root = ParseObject(0);
    // One text holds one root object; anything but blanks after its end is refused.
    if (FToken.kind != TokenKind::End) Fail("End of text expected");
    return root;
  }

 private:
  void Advance() { FToken = FLexer.Next(); }

  AnsiString Describe(const Token& t) const {
    switch (t.kind) {
      case TokenKind::End:
        return "end of text";
      case TokenKind::Ident:
        // Long identifiers are cut to 40 characters in messages.
        return "'" + (t.text.size() > 40 ? t.text.substr(0, 40) + "..." : t.text) + "'";
      case TokenKind::Integer:
      case TokenKind::Float:
        return "number";
      case TokenKind::String:
        return "string";
      case TokenKind::Binary:
        return "binary data";
      case TokenKind::Symbol:
        return AnsiString("'") + t.symbol + "'";
    }
    return "token";
  }

  [[noreturn]] void Fail(std::string_view expected) const {
    // Uses the line of the refused token, as the lexer may already have counted further.
    FLexer.Fail(FToken.line, Format("%s but %s found", expected, Describe(FToken)));
  }

  // Tests only the current token, so these words are special just where a caller asks for them.
  bool IsKeyword(std::string_view word) const {
    return FToken.kind == TokenKind::Ident && SameText(FToken.text, word);
  }
  bool IsSymbol(char c) const { return FToken.kind == TokenKind::Symbol && FToken.symbol == c; }

  void ExpectSymbol(char c) {
    if (!IsSymbol(c)) Fail(Format("'%s' expected", c));
    Advance();
  }

  // Takes a plain name; dotted ones are valid only as property paths and identifier values.
  AnsiString ExpectName() {
    if (FToken.kind != TokenKind::Ident || FToken.text.find('.') != AnsiString::npos)
      Fail("Identifier expected");
    // Copied first because Advance overwrites FToken.
    AnsiString name = FToken.text;
    Advance();
    return name;
  }

  void CheckDepth(int depth) const {
    // Depth 200 still passes and 201 is refused, which bounds the use of the stack by hostile or
    // broken input.
    if (depth > kMaxDepth) FLexer.Fail(FToken.line, "Nesting too deep");
  }

  bool AtObjectKeyword() const {
    return IsKeyword("object") || IsKeyword("inherited") || IsKeyword("inline");
  }

  TFormObject ParseObject(int depth) {
    CheckDepth(depth);
    TFormObject object;
    object.Line = FToken.line;
    if (IsKeyword("object"))
      object.Kind = TFormObjectKind::Object;
    else if (IsKeyword("inherited"))
      object.Kind = TFormObjectKind::Inherited;
    else if (IsKeyword("inline"))
      object.Kind = TFormObjectKind::Inline;
    else
      Fail("'object' expected");
    Advance();
    // Whether this is a name or a class shows only at the next token: "object Button1: TButton"
    // gives both, "object TButton" only a class.
    AnsiString first = ExpectName();
    if (IsSymbol(':')) {
      Advance();
      object.Name = std::move(first);
      object.ClassName = ExpectName();
    } else {
      object.ClassName = std::move(first);
    }
    if (IsSymbol('[')) {
      Advance();
      // The upper bound is the largest 32-bit int, so the cast below cannot change the value.
      // Without brackets Index stays -1.
      if (FToken.kind != TokenKind::Integer || FToken.integer < 0 || FToken.integer > 0x7FFFFFFF)
        Fail("Creation order expected");
      object.Index = static_cast<int>(FToken.integer);
      Advance();
      ExpectSymbol(']');
    }
    // Properties come first, then the children.
    while (FToken.kind == TokenKind::Ident && !IsKeyword("end") && !AtObjectKeyword())
      object.Properties.push_back(ParseProperty(depth));
    while (AtObjectKeyword()) object.Children.push_back(ParseObject(depth + 1));
    // A property written after a child ends up here, since the property loop is not entered again.
    if (!IsKeyword("end")) Fail("'end' expected");
    Advance();
    return object;
  }

  // The caller has checked that FToken is an identifier. The value counts one level deeper than
  // its owner.
  TFormProperty ParseProperty(int depth) {
    TFormProperty property;
    property.Line = FToken.line;
    property.Path = FToken.text;
    Advance();
    ExpectSymbol('=');
    property.Value = ParseValue(depth + 1);
    return property;
  }

  // Every branch either consumes the whole value or throws. Lists and collections call back into
  // this method, so the depth is checked here.
  TFormValue ParseValue(int depth) {
    CheckDepth(depth);
    TFormValue value;
    value.Line = FToken.line;
    switch (FToken.kind) {
      case TokenKind::Integer:
        value.Kind = TFormValueKind::Integer;
        value.Integer = FToken.integer;
        Advance();
        return value;
      case TokenKind::Float:
        value.Kind = TFormValueKind::Float;
        value.Float = FToken.number;
        Advance();
        return value;
      case TokenKind::String:
        value.Kind = TFormValueKind::String;
        // The lexer has already joined adjacent segments; this loop adds the pieces linked by '+',
        // each converted on its own.
        value.Text = FToken.text;
        Advance();
        while (IsSymbol('+')) {  // long strings continue on the next line after '+'
          Advance();
          if (FToken.kind != TokenKind::String) Fail("String expected");
          value.Text += FToken.text;
          Advance();
        }
        return value;
      case TokenKind::Ident:
        value.Kind = TFormValueKind::Ident;
        value.Text = FToken.text;
        Advance();
        return value;
      case TokenKind::Binary:
        value.Kind = TFormValueKind::Binary;
        value.Text = FToken.text;
        Advance();
        return value;
      case TokenKind::Symbol:
        if (IsSymbol('[')) return ParseSet(value);
        if (IsSymbol('(')) return ParseList(value, depth);
        if (IsSymbol('<')) return ParseCollection(value, depth);
        break;
      case TokenKind::End:
        break;
    }
    // Reached for end of text and for a symbol that opens no value, such as ')' or '='.
    Fail("Value expected");
  }

  // Elements are plain names separated by commas. The empty set is handled first because the loop
  // demands a name each time, which also refuses "[a,]".
  TFormValue ParseSet(TFormValue& value) {
    value.Kind = TFormValueKind::Set;
    Advance();
    if (IsSymbol(']')) {
      Advance();
      return value;
    }
    for (;;) {
      value.Elements.push_back(ExpectName());
      if (IsSymbol(']')) break;
      ExpectSymbol(',');
    }
    Advance();
    return value;
  }

  // List values follow one another without commas, as in (1 2 3). An unclosed list ends in
  // ParseValue's error at the end of the text, so the loop cannot run forever.
  TFormValue ParseList(TFormValue& value, int depth) {
    value.Kind = TFormValueKind::List;
    Advance();
    while (!IsSymbol(')')) value.List.push_back(ParseValue(depth + 1));
    Advance();
    return value;
  }

  // Reads "item ... end" groups up to '>'; "<>" gives no items.
  TFormValue ParseCollection(TFormValue& value, int depth) {
    value.Kind = TFormValueKind::Collection;
    Advance();
    while (!IsSymbol('>')) {
      if (!IsKeyword("item")) Fail("'item' expected");
      TFormItem item;
      item.Line = FToken.line;
      Advance();
      // Only "end" stops the properties, as items hold no child objects. If it is missing, the
      // next "item" is taken for a property and fails for want of '='.
      while (FToken.kind == TokenKind::Ident && !IsKeyword("end"))
        item.Properties.push_back(ParseProperty(depth));
      if (!IsKeyword("end")) Fail("'end' expected");
      Advance();
      value.Items.push_back(std::move(item));
    }
    Advance();
    return value;
  }

  Lexer FLexer;
  Token FToken;
};

}  // namespace

// Empty text is an error too, because a root object is required. The parser lives only for this
// call, while the returned tree owns its strings.
TFormObject ParseFormText(std::string_view text) {
  return Parser(text).ParseRoot();
}
