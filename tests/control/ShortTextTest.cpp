// The captions' short text: what goes in comes out at every length around the inline limit,
// copies are independent, and a text assigned from itself survives.
#include <gtest/gtest.h>

#include <string>

#include "control/ZestShortText.h"

namespace {

TEST(ShortTextTest, KeepsTextsOfEveryLengthAndCopiesThem) {
  // Each way of copying a short text (under 4, under 8, up to 14) and both sides of the limit.
  // The characters are followed by a NUL in either form, and after every change.
  const auto ended = [](const TShortText& t) { return t.CStr()[t.View().size()] == '\0'; };
  for (std::size_t length : {0u, 1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 13u, 14u, 15u, 16u, 17u, 1000u}) {
    std::string text(length, 'x');
    for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 26);
    TShortText t(text);
    EXPECT_EQ(t.View(), text) << length;
    EXPECT_EQ(std::string(t.CStr()), text) << length;
    t.Assign(std::string(20, 'y'));
    EXPECT_TRUE(ended(t)) << length;
    t.Assign(text);
    EXPECT_TRUE(ended(t)) << length;
    TShortText copy(t);
    copy.Assign("other");
    EXPECT_EQ(t.View(), text) << length;
    copy = t;
    EXPECT_EQ(copy.View(), text) << length;
    t.Assign(t.View().substr(length ? 1 : 0));  // from its own characters, inline or on the heap
    EXPECT_EQ(t.View(), length ? text.substr(1) : "") << length;
    EXPECT_TRUE(ended(t)) << length;
    const TShortText& same = t;
    t = same;
    EXPECT_EQ(t.View(), length ? text.substr(1) : "") << length;
    t.Assign(std::string(3, '\0'));
    EXPECT_EQ(t.View(), std::string_view("\0\0\0", 3)) << length;
  }
}

}  // namespace
