/*
 * Checks number-to-text conversion in radixes 2 to 36 and the pass-through of existing strings. It
 * also checks the upper-casing of single letters by the current alphabet.
 */
#include "corelib/ValueText.h"

#include <gtest/gtest.h>

#include <climits>

#include "corelib/Alphabet.h"
#include "corelib/Letters.h"
#include "platform/Cp1251Literal.h"

namespace {

using CoreLib::toString;

TEST(ValueText, NumbersInARadix) {
  EXPECT_STREQ(toString(-12, 10).c_str(), "-12");
  EXPECT_STREQ(toString(0).c_str(), "0");
  EXPECT_STREQ(toString(INT_MIN).c_str(), "-2147483648");
  // -1 comes out as its 32-bit unsigned pattern, eight hex digits long.
  EXPECT_STREQ(toString(-1, 16).c_str(), "ffffffff");  // no sign outside radix 10
  EXPECT_STREQ(toString(4294967295u).c_str(), "4294967295");
  EXPECT_STREQ(toString(static_cast<unsigned char>(200), 16).c_str(), "c8");
  EXPECT_STREQ(toString(35, 36).c_str(), "z");
  EXPECT_STREQ(toString(5, 2).c_str(), "101");
  // Radixes below 2 and above 36 are refused, for signed and unsigned values alike.
  EXPECT_THROW(toString(5, 1), std::invalid_argument);
  EXPECT_THROW(toString(5u, 37), std::invalid_argument);
  CoreLib::StrEx text("as it is");
  EXPECT_STREQ(toString(text).c_str(), "as it is");
}

TEST(ValueText, UpperLetterOfTheCurrentAlphabet) {
  using namespace CoreLib::literals;
  // The alphabet is global state and this test does not restore it.
  CoreLib::setCurrentAlphabet(CoreLib::LangRussian);
  char c = "ё"_w[0];
  EXPECT_TRUE(CoreLib::toUpperLetter(&c));
  EXPECT_EQ(c, "Ё"_w[0]);
  char digit = '7';
  EXPECT_FALSE(CoreLib::toUpperLetter(&digit));
  EXPECT_EQ(digit, '7');
  char upper = "Ж"_w[0];
  // A letter that is already capital also reports false.
  EXPECT_FALSE(CoreLib::toUpperLetter(&upper));
}

}  // namespace
