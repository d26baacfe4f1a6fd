// The System unit of the class library: the 8-bit string type, formatting and conversions, and the
// exception classes with the library's standard messages.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

// 8-bit bytes; no encoding is assumed (the font's character set decides how they are shown).
using AnsiString = std::string;

// Standard messages. Format holes: %s a text, %d a number.
inline constexpr const char* SListIndexError = "List index out of bounds (%d)";
inline constexpr const char* SAssignError = "Cannot assign a %s to a %s";
inline constexpr const char* SParentRequired = "Control '%s' has no parent window";
inline constexpr const char* SResNotFound = "Resource %s not found";
inline constexpr const char* SClassNotFound = "Class %s not found";
inline constexpr const char* SUnknownProperty = "Property %s does not exist";
inline constexpr const char* SInvalidPropertyValue = "Invalid property value";
inline constexpr const char* SInvalidPropertyPath = "Invalid property path";
// Component name, "." (empty when the name is), property path, inner message.
inline constexpr const char* SPropertyException = "Error reading %s%s%s: %s";
inline constexpr const char* SInvalidStreamFormat = "Invalid stream format";
inline constexpr const char* SReadError = "Stream read error";
inline constexpr const char* SWriteError = "Stream write error";
inline constexpr const char* SResourceStreamReadOnly =
    "Cannot write to a read-only resource stream";
inline constexpr const char* SInvalidBitmap = "Bitmap image is not valid";
inline constexpr const char* SInvalidIcon = "Icon image is not valid";
inline constexpr const char* SDuplicateName = "A component named %s already exists";
inline constexpr const char* SInvalidName = "'%s' is not a valid component name";
inline constexpr const char* SOwnerLoop = "A component cannot own itself or its owner";
inline constexpr const char* SInvalidInteger = "'%s' is not a valid integer value";
inline constexpr const char* SInvalidFormat = "Format '%s' invalid or incompatible with argument";
inline constexpr const char* SOperationAborted = "Operation aborted";
inline constexpr const char* SOutOfMemory = "Out of memory";
inline constexpr const char* SOutOfResources = "Out of system resources";
inline constexpr const char* SSortedListError = "Operation not allowed on sorted list";
inline constexpr const char* SDuplicateString = "String list does not allow duplicates";
inline constexpr const char* SDuplicateClass = "A class named %s already exists";
inline constexpr const char* SNotCollectionItemClass = "Class %s is not a collection item class";
inline constexpr const char* SWrongItemClass = "A %s cannot be added to a collection of %s";
inline constexpr const char* SCannotCreateClass = "Cannot create an instance of %s";
inline constexpr const char* SMethodNotFound = "Method %s not found";
inline constexpr const char* SAncestorNotFound = "Ancestor for '%s' not found";
inline constexpr const char* SRegistrationUnavailable =
    "Component registration is not available outside a design environment";
// Stored-form text errors: line number, then what is wrong.
inline constexpr const char* SParseError = "Line %d: %s";

// ---------------------------------------------------------------------------------------------
// Formatting

// One argument of Format: what a printf-like hole can show.
class TFormatArg {
 public:
  enum class Kind { Integer, Unsigned, Float, String, Char, Pointer };

  template <class T>
  requires std::is_integral_v<T> TFormatArg(T value) {  // implicit: built from Format's arguments
    if constexpr (std::is_same_v<T, char>) {
      FKind = Kind::Char;
      FChar = value;
    } else if constexpr (std::is_signed_v<T> || std::is_same_v<T, bool>) {
      FKind = Kind::Integer;
      FInt = static_cast<std::int64_t>(value);
    } else {
      FKind = Kind::Unsigned;
      FUInt = static_cast<std::uint64_t>(value);
    }
  }
  template <class T>
  requires std::is_enum_v<T> TFormatArg(T value)
      : TFormatArg(static_cast<std::underlying_type_t<T>>(value)) {}
  TFormatArg(double value) : FKind(Kind::Float), FFloat(value) {}
  TFormatArg(const char* text) : FKind(Kind::String), FText(text ? text : "") {}
  TFormatArg(std::string_view text) : FKind(Kind::String), FText(text) {}
  TFormatArg(const AnsiString& text) : FKind(Kind::String), FText(text) {}
  TFormatArg(const void* pointer) : FKind(Kind::Pointer), FPointer(pointer) {}

  Kind ArgKind() const { return FKind; }
  std::int64_t AsInteger() const { return FInt; }
  std::uint64_t AsUnsigned() const { return FUInt; }
  double AsFloat() const { return FFloat; }
  // Strings and single characters.
  std::string_view AsString() const {
    return FKind == Kind::Char ? std::string_view(&FChar, 1) : FText;
  }
  const void* AsPointer() const { return FPointer; }

 private:
  Kind FKind = Kind::Integer;
  std::int64_t FInt = 0;
  std::uint64_t FUInt = 0;
  double FFloat = 0;
  std::string_view FText;
  const void* FPointer = nullptr;
  char FChar = 0;
};

// Holes: "%" [index ":"] ["-"] [width] ["." precision] type, width and precision may be "*".
// Types: d (signed; precision = minimum digits), u, x (upper-case hex), e, f, g, n (thousands
// separators), p, s (precision = maximum length), %% a percent sign. An argument that does not fit
// its hole, or a missing one, raises EConvertError.
AnsiString FormatArgs(std::string_view format, std::span<const TFormatArg> args);

template <class... Args>
AnsiString Format(std::string_view format, const Args&... args) {
  const std::array<TFormatArg, sizeof...(Args)> list{TFormatArg(args)...};
  return FormatArgs(format, list);
}

AnsiString IntToStr(std::int64_t value);
// Upper-case hex, at least `digits` digits.
AnsiString IntToHex(std::int64_t value, int digits);
// Decimal with an optional sign, or hex after "$" or "0x"; leading blanks are skipped.
// Anything else, or a value outside the 32-bit range, raises EConvertError.
int StrToInt(const AnsiString& text);
std::int64_t StrToInt64(const AnsiString& text);
int StrToIntDef(const AnsiString& text, int defaultValue);

// ASCII-only case operations: names and identifiers are ASCII.
AnsiString UpperCase(std::string_view text);
AnsiString LowerCase(std::string_view text);
int CompareText(std::string_view a, std::string_view b);  // <0, 0, >0 ignoring case
int CompareStr(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);
AnsiString Trim(std::string_view text);  // drops control characters and blanks at both ends
// A letter or "_", then letters, digits or "_".
bool IsValidIdent(std::string_view text);

// ---------------------------------------------------------------------------------------------
// Exceptions

class Exception : public std::exception {
 public:
  explicit Exception(AnsiString message) : FMessage(std::move(message)) {}

  const AnsiString& Message() const { return FMessage; }
  void SetMessage(AnsiString message) { FMessage = std::move(message); }
  const char* what() const noexcept override { return FMessage.c_str(); }

 private:
  AnsiString FMessage;
};

#define ZEST_EXCEPTION(name, base) \
  class name : public base {       \
   public:                         \
    using base::base;              \
  }

ZEST_EXCEPTION(EAbort, Exception);
ZEST_EXCEPTION(EListError, Exception);
ZEST_EXCEPTION(EStringListError, EListError);
ZEST_EXCEPTION(EConvertError, Exception);
ZEST_EXCEPTION(EInvalidOperation, Exception);
ZEST_EXCEPTION(EResNotFound, Exception);
ZEST_EXCEPTION(EComponentError, Exception);
ZEST_EXCEPTION(EPropertyError, Exception);
ZEST_EXCEPTION(EInvalidGraphic, Exception);
ZEST_EXCEPTION(EOutOfMemory, Exception);
ZEST_EXCEPTION(EOutOfResources, EOutOfMemory);
ZEST_EXCEPTION(EStreamError, Exception);
ZEST_EXCEPTION(EFilerError, EStreamError);
ZEST_EXCEPTION(EReadError, EFilerError);
ZEST_EXCEPTION(EWriteError, EFilerError);
ZEST_EXCEPTION(EClassNotFound, EFilerError);
ZEST_EXCEPTION(EMethodNotFound, EFilerError);
#undef ZEST_EXCEPTION

// Malformed stored-form text; the message starts with the line number.
class EParserError : public Exception {
 public:
  EParserError(int line, std::string_view what);
  int LineNumber() const { return FLine; }

 private:
  int FLine;
};

// Raises E with the formatted message.
template <class E, class... Args>
[[noreturn]] void RaiseFmt(std::string_view format, const Args&... args) {
  throw E(Format(format, args...));
}

[[noreturn]] void RaiseListIndexError(int index);        // EListError
[[noreturn]] void RaiseStringListIndexError(int index);  // EStringListError
// Ends the current operation silently: the application's handler ignores EAbort.
[[noreturn]] void Abort();

// The text of a code from the window layer's GetLastError, for messages that name a cause.
AnsiString SysErrorMessage(unsigned ErrorCode);

// What a report says about an exception: an Exception's Message(), a standard exception's
// what(), and nothing for anything else (there is nothing to say). Every place that reports an
// exception it caught uses this, so none of them drops the reason.
AnsiString DescribeException(std::exception_ptr E);
