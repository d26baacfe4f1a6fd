/*
 * Checks the routines beneath the class library: formatting, number and text conversion,
 * identifier rules, and the exception family with its messages. Tables pair an input with the
 * exact text or number expected, and refusals are checked by both exception type and message.
 * Format is tested first and then used to build the messages that other tests expect, so a fault
 * in it can show up as failures elsewhere.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "vcl/System.h"

namespace {

TEST(Format, HolesAndOptions) {
  const AnsiString name = "Button1";
  // All the calls run while the table is being built, so one that raises ends the test before any
  // comparison. Precision pads numbers with zeros but cuts strings; width pads with blanks, on the
  // right after a minus sign; a star takes the width from the arguments. 2.25 is exact in binary,
  // so at one decimal it is a tie and goes to the even digit, 2.2.
  struct Case {
    AnsiString got;
    const char* want;
  } cases[] = {
      {Format("List index out of bounds (%d)", 7), "List index out of bounds (7)"},
      {Format("Cannot assign a %s to a %s", "TFont", name), "Cannot assign a TFont to a Button1"},
      {Format("%d|%d", -5, std::int64_t{-9000000000}), "-5|-9000000000"},
      {Format("%u", 4000000000u), "4000000000"},
      {Format("%x", 255), "FF"},
      {Format("%x", -1), "FFFFFFFF"},
      {Format("%.4x", 10), "000A"},
      {Format("%.3d", 7), "007"},
      {Format("[%5d][%-5d]", 42, 42), "[   42][42   ]"},
      {Format("[%*d]", 4, 1), "[   1]"},
      {Format("%.2s", "abcdef"), "ab"},
      {Format("%s", 'c'), "c"},
      {Format("%1:s %0:s", "a", "b"), "b a"},
      {Format("100%%"), "100%"},
      {Format("%f", 1.5), "1.50"},
      {Format("%.1f", 2.25), "2.2"},
      {Format("%n", 1234567.5), "1,234,567.50"},
      {Format("%n", -1234.0), "-1,234.00"},
      {Format("%D", 3), "3"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Format, MismatchedOrMissingArgumentsRaise) {
  // The message must quote the whole format, not just the hole that failed: "%d %d" with one
  // argument fails at the second hole but is reported in full.
  auto expectInvalid = [](auto call, const char* format) {
    try {
      call();
      ADD_FAILURE() << format << " should raise";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), Format("Format '%s' invalid or incompatible with argument", format));
    }
  };
  expectInvalid([] { (void)Format("%d", "text"); }, "%d");
  expectInvalid([] { (void)Format("%s", 12); }, "%s");
  expectInvalid([] { (void)Format("%d %d", 1); }, "%d %d");
  // An integer is not converted for a floating-point hole; it counts as a mismatch.
  expectInvalid([] { (void)Format("%f", 1); }, "%f");
  expectInvalid([] { (void)Format("%q", 1); }, "%q");
  expectInvalid([] { (void)Format("trailing %"); }, "trailing %");
}

TEST(Conversions, IntToStrAndHex) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-2147483648LL), "-2147483648");
  EXPECT_EQ(IntToHex(0x1F, 4), "001F");
  // The digit count is a minimum: a longer value keeps all its digits.
  EXPECT_EQ(IntToHex(0xABCDE, 2), "ABCDE");
}

TEST(Conversions, StrToIntAcceptsDecimalAndHex) {
  // Hexadecimal may fill all 32 bits and is read as two's complement, so $FFFFFFFF is -1, while
  // decimal must stay in the signed range. The lowest value is written as a subtraction because
  // 2147483648 does not fit an int literal.
  struct Case {
    const char* text;
    int want;
  } cases[] = {
      {"0", 0},
      {"42", 42},
      {"-42", -42},
      {"+7", 7},
      {"  12", 12},
      {"$FF", 255},
      {"0x10", 16},
      {"$FFFFFFFF", -1},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
  };
  for (const Case& c : cases) EXPECT_EQ(StrToInt(c.text), c.want) << c.text;
}

TEST(Conversions, StrToIntRefusesWithItsMessage) {
  // Leading blanks are accepted but trailing ones are not. 2147483648 and -2147483649 lie one step
  // outside the range, and $100000000 needs 33 bits.
  for (const char* text :
       {"", " ", "12 ", "1.5", "abc", "2147483648", "-2147483649", "$", "$100000000", "--1"}) {
    try {
      (void)StrToInt(text);
      ADD_FAILURE() << "'" << text << "' was accepted";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), Format("'%s' is not a valid integer value", text));
    }
  }
  EXPECT_EQ(StrToIntDef("x", -3), -3);
  EXPECT_EQ(StrToInt64("9000000000"), 9000000000LL);
}

TEST(Text, CaseInsensitiveComparisonAndIdentifiers) {
  EXPECT_TRUE(SameText("Button1", "BUTTON1"));
  EXPECT_FALSE(SameText("Button1", "Button12"));
  EXPECT_LT(CompareText("abc", "ABD"), 0);
  EXPECT_GT(CompareText("abcd", "ABC"), 0);
  EXPECT_EQ(CompareText("", ""), 0);
  EXPECT_EQ(UpperCase("aZ9_"), "AZ9_");
  EXPECT_EQ(LowerCase("AbC"), "abc");
  EXPECT_EQ(Trim("\t  x y \r\n"), "x y");
  for (const char* good : {"a", "_x", "Ab9_", "Z"}) EXPECT_TRUE(IsValidIdent(good)) << good;
  // The last case is an accented letter in code page 1252: identifiers take ASCII letters alone.
  for (const char* bad : {"", "1a", "a b", "a.b", "a-b", "\xE9"})
    EXPECT_FALSE(IsValidIdent(bad)) << bad;
}

TEST(Exceptions, HierarchyAndMessages) {
  try {
    RaiseListIndexError(3);
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (3)");
  }
  try {
    RaiseStringListIndexError(-1);
  } catch (const EListError& e) {  // a string list error is also a list error
    EXPECT_NE(dynamic_cast<const EStringListError*>(&e), nullptr);
    EXPECT_EQ(e.Message(), "List index out of bounds (-1)");
  }
  // Raised twice: here for the type, and below through the base class for the message.
  EXPECT_THROW(Abort(), EAbort);
  try {
    Abort();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Operation aborted");
  }
  const EParserError parse(12, "'end' expected");
  EXPECT_EQ(parse.Message(), "Line 12: 'end' expected");
  EXPECT_EQ(parse.LineNumber(), 12);
  // The filer family: catching EFilerError catches read errors and unknown classes.
  EXPECT_THROW(throw EReadError(SReadError), EFilerError);
  // EXPECT_THROW also accepts types derived from the one it names, which is how these lines prove
  // the inheritance.
  EXPECT_THROW(throw EClassNotFound("x"), EFilerError);
  EXPECT_THROW(throw EOutOfResources(SOutOfResources), EOutOfMemory);
  EXPECT_THROW(throw EInvalidGraphic(SInvalidBitmap), Exception);
  Exception e("first");
  e.SetMessage("second");
  EXPECT_EQ(e.Message(), "second");
}

// Every report of a caught exception goes through this: the reason must survive whatever the
// exception's type.
TEST(Exceptions, DescriptionKeepsTheReasonOfAnyException) {
  // The text of bad_alloc differs between standard libraries, so it is compared with its own
  // what(). A thrown integer carries no message and a null pointer holds no exception; both must
  // give an empty text and not raise.
  const std::pair<std::exception_ptr, const char*> cases[] = {
      {std::make_exception_ptr(EReadError("Stream read error")), "Stream read error"},
      {std::make_exception_ptr(std::runtime_error("disk full")), "disk full"},
      {std::make_exception_ptr(std::bad_alloc()), std::bad_alloc().what()},
      {std::make_exception_ptr(42), ""},
      {nullptr, ""},
  };
  for (const auto& [exception, text] : cases) EXPECT_EQ(DescribeException(exception), text) << text;
}

}  // namespace
