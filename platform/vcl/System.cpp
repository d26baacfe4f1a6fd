/*
 * Converts between values and text for the class library: printf-like formatting, integer parsing,
 * ASCII case and comparison helpers, and the texts that exceptions carry. FormatArgs runs a
 * one-shot Formatter that walks the format string once and takes arguments as the holes ask for
 * them. RaiseFmt builds its message through that same path, so a bad format is itself reported by
 * formatting a second message. The integer conversions share one parser that signals failure by
 * returning false, and each caller turns that into EConvertError or a default.
 */
#include "vcl/System.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

#include "win32/WinError.h"

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Plain range tests keep this independent of the C locale and leave bytes above 127 untouched, so
// text in an 8-bit character set survives.
char UpperChar(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
char LowerChar(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// One parsed hole of a format string.
struct FormatHole {
  bool leftAlign = false;
  int width = -1;
  int precision = -1;
  char type = 0;
};

// Holds views of the format and the arguments, so both must outlive Run. FNext is not reset, which
// makes an instance good for a single Run.
class Formatter {
 public:
  Formatter(std::string_view format, std::span<const TFormatArg> args)
      : FFormat(format), FArgs(args) {}

  AnsiString Run() {
    AnsiString out;
    std::size_t i = 0;
    while (i < FFormat.size()) {
      const char c = FFormat[i++];
      if (c != '%') {
        out += c;
        continue;
      }
      // Only a percent sign directly after the first is an escape; it takes no argument.
      if (i < FFormat.size() && FFormat[i] == '%') {
        out += '%';
        ++i;
        continue;
      }
      FormatHole hole = ParseHole(i);
      Pad(out, Render(hole), hole);
    }
    return out;
  }

 private:
  // The nested format is SInvalidFormat, whose one %s matches the text passed here, so the nested
  // Formatter does not fail in turn. Percent signs inside FFormat are plain argument text there.
  [[noreturn]] void Fail() const { RaiseFmt<EConvertError>(SInvalidFormat, FFormat); }

  // Returns -1 when no number is present, which callers read as "not given". A "*" consumes an
  // argument, so width, precision and value must be read in that order: "%*.*f" takes three
  // arguments.
  int ReadNumber(std::size_t& i) {
    if (i < FFormat.size() && FFormat[i] == '*') {
      ++i;
      const TFormatArg& arg = NextArg();
      if (arg.ArgKind() != TFormatArg::Kind::Integer) Fail();
      // A negative "*" becomes -1, so as a width it means no padding rather than left alignment.
      return static_cast<int>(std::clamp<std::int64_t>(arg.AsInteger(), -1, 4096));
    }
    int value = -1;
    while (i < FFormat.size() && IsDigit(FFormat[i])) {
      value = (value < 0 ? 0 : value) * 10 + (FFormat[i++] - '0');
      // Testing after each digit also keeps value far from int overflow.
      if (value > 4096) Fail();  // a hole this wide is a mistake, not a layout
    }
    return value;
  }

  FormatHole ParseHole(std::size_t& i) {
    FormatHole hole;
    // An index "n:" selects the argument and continues from there.
    std::size_t j = i;
    while (j < FFormat.size() && IsDigit(FFormat[j])) ++j;
    // Digits without a colon are a width, so i stays put and ReadNumber reads them again. With
    // "%1:s %s" the holes show arguments 1 and 2.
    if (j > i && j < FFormat.size() && FFormat[j] == ':') {
      int index = 0;
      std::from_chars(FFormat.data() + i, FFormat.data() + j, index);
      FNext = static_cast<std::size_t>(index);
      i = j + 1;
    }
    if (i < FFormat.size() && FFormat[i] == '-') {
      hole.leftAlign = true;
      ++i;
    }
    hole.width = ReadNumber(i);
    if (i < FFormat.size() && FFormat[i] == '.') {
      ++i;
      // A point with no digits gives precision 0, not the default: "%.f" shows no decimals.
      hole.precision = std::max(0, ReadNumber(i));
    }
    if (i >= FFormat.size()) Fail();
    hole.type = LowerChar(FFormat[i++]);
    return hole;
  }

  const TFormatArg& NextArg() {
    if (FNext >= FArgs.size()) Fail();
    return FArgs[FNext++];
  }

  // The kind is checked before the value is read, because TFormatArg keeps a separate field for
  // each kind and the wrong accessor would yield that field's initial value.
  AnsiString Render(const FormatHole& hole) {
    const TFormatArg& arg = NextArg();
    using Kind = TFormatArg::Kind;
    switch (hole.type) {
      case 'd':
      case 'u':
      case 'x':
        if (arg.ArgKind() != Kind::Integer && arg.ArgKind() != Kind::Unsigned) Fail();
        return RenderInteger(arg, hole);
      case 'e':
      case 'f':
      case 'g':
      case 'n': {
        if (arg.ArgKind() != Kind::Float) Fail();
        return RenderFloat(arg.AsFloat(), hole);
      }
      case 's':
        if (arg.ArgKind() != Kind::String && arg.ArgKind() != Kind::Char) Fail();
        if (hole.precision >= 0 && static_cast<std::size_t>(hole.precision) < arg.AsString().size())
          return AnsiString(arg.AsString().substr(0, static_cast<std::size_t>(hole.precision)));
        return AnsiString(arg.AsString());
      case 'p': {
        if (arg.ArgKind() != Kind::Pointer) Fail();
        char buffer[32];
        // Fixed at 16 digits with leading zeros, where the C library's own %p varies between
        // platforms.
        std::snprintf(
            buffer, sizeof buffer, "%016llX",
            static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(arg.AsPointer())));
        return buffer;
      }
      default:
        Fail();
    }
  }

  AnsiString RenderInteger(const TFormatArg& arg, const FormatHole& hole) const {
    const bool isSigned = arg.ArgKind() == TFormatArg::Kind::Integer;
    bool negative = false;
    std::uint64_t magnitude = 0;
    if (hole.type == 'd' && isSigned && arg.AsInteger() < 0) {
      negative = true;
      // Negating in unsigned arithmetic also works for the lowest 64-bit value, which has no
      // positive signed counterpart.
      magnitude = 0 - static_cast<std::uint64_t>(arg.AsInteger());
    } else {
      magnitude = isSigned ? static_cast<std::uint64_t>(arg.AsInteger()) : arg.AsUnsigned();
      // A negative value in an unsigned or hex hole shows its 32-bit pattern when it has one.
      if (isSigned && hole.type != 'd' && arg.AsInteger() < 0 &&
          arg.AsInteger() >= std::numeric_limits<std::int32_t>::min())
        magnitude &= 0xFFFFFFFFu;
    }
    char buffer[32];
    const int base = hole.type == 'x' ? 16 : 10;
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, magnitude, base);
    AnsiString digits(buffer, end);
    if (base == 16) digits = UpperCase(digits);
    if (hole.precision > 0 && digits.size() < static_cast<std::size_t>(hole.precision))
      digits.insert(0, static_cast<std::size_t>(hole.precision) - digits.size(), '0');
    // The sign goes on after the zeros and is not counted as a digit: -5 with "%.3d" gives -005.
    if (negative) digits.insert(digits.begin(), '-');
    return digits;
  }

  static AnsiString RenderFloat(double value, const FormatHole& hole) {
    char buffer[512];
    switch (hole.type) {
      case 'e':
        // Precision counts significant digits here, while C counts those after the point, hence
        // the minus one: "%.3e" shows 1.5 as 1.50E+00.
        std::snprintf(buffer, sizeof buffer, "%.*E",
                      hole.precision < 0 ? 14 : std::max(0, hole.precision - 1), value);
        break;
      case 'g':
        std::snprintf(buffer, sizeof buffer, "%.*G",
                      hole.precision < 0 ? 15 : std::max(1, hole.precision), value);
        break;
      default:
        // The cap of 18 decimals keeps the largest double, with 309 integer digits, a sign and a
        // point, well inside the buffer.
        std::snprintf(buffer, sizeof buffer, "%.*f",
                      hole.precision < 0 ? 2 : std::min(hole.precision, 18), value);
        break;
    }
    const std::string_view text = buffer;
    if (hole.type != 'n') return AnsiString(text);
    // Thousands separators in the integer part.
    const std::size_t start = (!text.empty() && text[0] == '-') ? 1 : 0;
    // With no point, find returns npos and the minimum makes the whole text the integer part.
    const std::size_t point = std::min(text.find('.'), text.size());
    AnsiString out(text.substr(0, start));
    for (std::size_t i = start; i < point; ++i) {
      // A comma goes wherever a multiple of three digits remains: 1234567.50 has its point at 7,
      // so commas precede positions 1 and 4, giving 1,234,567.50. The i > start test prevents a
      // leading comma in 123456.
      if (i > start && (point - i) % 3 == 0) out += ',';
      out += text[i];
    }
    out += text.substr(point);
    return out;
  }

  static void Pad(AnsiString& out, const AnsiString& text, const FormatHole& hole) {
    const std::size_t width = hole.width > 0 ? static_cast<std::size_t>(hole.width) : 0;
    const std::size_t fill = text.size() < width ? width - text.size() : 0;
    if (!hole.leftAlign) out.append(fill, ' ');
    out += text;
    if (hole.leftAlign) out.append(fill, ' ');
  }

  std::string_view FFormat;
  std::span<const TFormatArg> FArgs;
  std::size_t FNext = 0;
};

// Parses the whole text as an integer that fits `bits` (32 or 64); false when it is not one.
bool ParseInteger(const AnsiString& text, int bits, std::int64_t& result) {
  // Writes result only on success. Only leading spaces are skipped, so a trailing one fails the
  // parse.
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Rejects empty text as well as a bare sign, "$" or "0x".
  if (i >= text.size()) return false;
  std::uint64_t magnitude = 0;
  // Parsing into an unsigned type makes from_chars refuse a second sign, as in "--5". The end
  // check rejects leftovers such as "12a".
  auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), magnitude, base);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  if (base == 16 && !negative) {
    // Hex is a bit pattern: "$FFFFFFFF" is -1 as a 32-bit value.
    if (bits == 32) {
      if (magnitude > 0xFFFFFFFFu) return false;
      result = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
    } else {
      result = static_cast<std::int64_t>(magnitude);
    }
    return true;
  }
  // The negative side reaches one further: for 32 bits, 2147483648 passes only with a minus sign.
  // Signed hex such as "-$10" also comes here and gives -16.
  const std::uint64_t maxPositive = (std::uint64_t{1} << (bits - 1)) - 1;
  if (magnitude > maxPositive + (negative ? 1 : 0)) return false;
  result =
      negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
  return true;
}

}  // namespace

AnsiString FormatArgs(std::string_view format, std::span<const TFormatArg> args) {
  return Formatter(format, args).Run();
}

AnsiString IntToStr(std::int64_t value) {
  return std::to_string(value);
}

AnsiString IntToHex(std::int64_t value, int digits) {
  // The unsigned cast bypasses the 32-bit shortening in RenderInteger, so -1 gives sixteen F
  // digits even when fewer are asked for.
  return Format("%.*x", std::clamp(digits, 0, 64), static_cast<std::uint64_t>(value));
}

int StrToInt(const AnsiString& text) {
  std::int64_t value = 0;
  if (!ParseInteger(text, 32, value)) RaiseFmt<EConvertError>(SInvalidInteger, text);
  return static_cast<int>(value);
}

std::int64_t StrToInt64(const AnsiString& text) {
  std::int64_t value = 0;
  if (!ParseInteger(text, 64, value)) RaiseFmt<EConvertError>(SInvalidInteger, text);
  return value;
}

// Follows StrToInt's rules, so a number out of range also yields the default.
int StrToIntDef(const AnsiString& text, int defaultValue) {
  std::int64_t value = 0;
  if (!ParseInteger(text, 32, value)) return defaultValue;
  return static_cast<int>(value);
}

AnsiString UpperCase(std::string_view text) {
  AnsiString out(text);
  for (char& c : out) c = UpperChar(c);
  return out;
}

AnsiString LowerCase(std::string_view text) {
  AnsiString out(text);
  for (char& c : out) c = LowerChar(c);
  return out;
}

int CompareText(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Comparing as unsigned puts bytes above 127 after ASCII whether or not char is signed.
    // Folding to upper case sorts "_" after the letters.
    const auto ca = static_cast<unsigned char>(UpperChar(a[i]));
    const auto cb = static_cast<unsigned char>(UpperChar(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int CompareStr(std::string_view a, std::string_view b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareText(a, b) == 0;
}

AnsiString Trim(std::string_view text) {
  // The casts to unsigned char keep bytes above 127 from looking negative and being trimmed.
  // All-blank text ends with first equal to last, giving an empty string.
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
  return AnsiString(text.substr(first, last - first));
}

bool IsValidIdent(std::string_view text) {
  if (text.empty()) return false;
  auto isAlpha = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  };
  if (!isAlpha(text[0])) return false;
  // substr(1) relies on the empty check above.
  for (char c : text.substr(1))
    if (!isAlpha(c) && !IsDigit(c)) return false;
  return true;
}

EParserError::EParserError(int line, std::string_view what)
    : Exception(Format(SParseError, line, what)), FLine(line) {}

void RaiseListIndexError(int index) {
  RaiseFmt<EListError>(SListIndexError, index);
}

// EStringListError derives from EListError, so a handler for the latter catches this too.
void RaiseStringListIndexError(int index) {
  RaiseFmt<EStringListError>(SListIndexError, index);
}

void Abort() {
  throw EAbort(SOperationAborted);
}

AnsiString SysErrorMessage(unsigned ErrorCode) {
  switch (ErrorCode) {
    case ERROR_SUCCESS:
      return "The operation completed successfully.";
    case ERROR_INVALID_HANDLE:
      return "The handle is invalid.";
    case ERROR_NOT_ENOUGH_MEMORY:
      return "Not enough memory is available to process this command.";
    case ERROR_NOT_READY:
      return "No desktop is running.";
    case ERROR_INVALID_PARAMETER:
      return "The parameter is incorrect.";
    case ERROR_INSUFFICIENT_BUFFER:
      return "The data area passed to a system call is too small.";
    case ERROR_INVALID_FLAGS:
      return "Invalid flags.";
    case ERROR_NO_UNICODE_TRANSLATION:
      return "No mapping for the Unicode character exists in the target multi-byte code page.";
    case ERROR_CANCELLED:
      return "The window refused its creation.";
    case ERROR_INVALID_WINDOW_HANDLE:
      return "Invalid window handle.";
    case ERROR_TLW_WITH_WSCHILD:
      return "Cannot create a top-level child window.";
    case ERROR_CANNOT_FIND_WND_CLASS:
      return "Cannot find window class.";
    case ERROR_CLASS_ALREADY_EXISTS:
      return "Class already exists.";
    case ERROR_CLASS_DOES_NOT_EXIST:
      return "Class does not exist.";
    case ERROR_CLASS_HAS_WINDOWS:
      return "Class still has open windows.";
    default:
      // Widening to 64 bits keeps codes above the signed 32-bit range positive.
      return Format("System error %d.", static_cast<std::int64_t>(ErrorCode));
  }
}

AnsiString DescribeException(std::exception_ptr E) {
  // rethrow_exception requires a non-null pointer.
  if (!E) return AnsiString();
  try {
    // Rethrowing is how the stored exception's type is found. Exception must be caught before its
    // base std::exception, or the Message() branch would never run. The text is returned by value,
    // so it outlives the exception.
    std::rethrow_exception(E);
  } catch (const Exception& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return AnsiString();
  }
}
