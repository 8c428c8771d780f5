/*
 * Table-driven checks of StrEx text operations: searches, token and delimiter extraction, in-place
 * edits, substrings, number parsing, and number, flag and printf-style formatting. Positions are
 * zero-based and -1 means not found; starts and counts outside the text mostly give a clamped,
 * empty or not-found result instead of an error, apart from the cases that expect
 * std::invalid_argument. Each edit runs on a copy sharing the original's buffer, so the tests also
 * show that every change detaches first.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

#include "corelib/Alphabet.h"
#include "corelib/StrEx.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib;
using namespace CoreLib::literals;

namespace {

// Copies length() bytes, so embedded NULs survive where c_str-based checks would stop.
std::string bytes(const StrEx& s) { return std::string(s.c_str(), std::size_t(s.length())); }

}  // namespace

TEST(StringOps, Searches) {
  // reverseFind with a start past the end searches from the end, while find with an empty pattern
  // returns its start up to the length and -1 beyond it; reverseFind with an empty pattern gives
  // -1. A negative start for findFirstNotOf counts as 0, and an empty set finds nothing.
  struct Case {
    const char* text;
    std::function<int(const StrEx&)> op;
    int expected;
    const char* what;
  } cases[] = {
      {"ab", [](const StrEx& s) { return s.reverseFind("ab", -1); }, 0, "reverseFind whole"},
      {"abab", [](const StrEx& s) { return s.reverseFind("ab", -1); }, 2, "reverseFind last"},
      {"abab", [](const StrEx& s) { return s.reverseFind("ab", 1); }, 0, "reverseFind from 1"},
      {"abab", [](const StrEx& s) { return s.reverseFind("ab", 9); }, 2, "reverseFind beyond"},
      {"abab", [](const StrEx& s) { return s.reverseFind("", -1); }, -1, "reverseFind empty"},
      {"ab", [](const StrEx& s) { return s.reverseFind("abc", -1); }, -1, "reverseFind longer"},
      {"abc", [](const StrEx& s) { return s.find('b'); }, 1, "find char"},
      {"abc", [](const StrEx& s) { return s.find('b', 2); }, -1, "find char after"},
      {"abc", [](const StrEx& s) { return s.find('a', 3); }, -1, "find char at end"},
      {"abca", [](const StrEx& s) { return s.reverseFind('a'); }, 3, "reverseFind char"},
      {"abcbc", [](const StrEx& s) { return s.find("bc", 2); }, 3, "find text"},
      {"abc", [](const StrEx& s) { return s.find("", 2); }, 2, "find empty text"},
      {"abc", [](const StrEx& s) { return s.find("", 3); }, 3, "find empty at end"},
      {"abc", [](const StrEx& s) { return s.find("", 4); }, -1, "find beyond end"},
      {"abc", [](const StrEx& s) { return s.findOneOf("xc"); }, 2, "findOneOf"},
      {"abc", [](const StrEx& s) { return s.findOneOf("a", 3); }, -1, "findOneOf at end"},
      {"abcab", [](const StrEx& s) { return s.reverseFindOneOf("ab"); }, 4, "reverseFindOneOf"},
      {"abcab", [](const StrEx& s) { return s.reverseFindOneOf("ab", 2); }, 1, "rFOO from 2"},
      {"abcab", [](const StrEx& s) { return s.reverseFindOneOf("ab", 99); }, 4, "rFOO beyond"},
      {"", [](const StrEx& s) { return s.reverseFindOneOf("ab"); }, -1, "rFOO empty text"},
      {"  a", [](const StrEx& s) { return s.findFirstNotOf(" ", -5); }, 2, "findFirstNotOf"},
      {"  a", [](const StrEx& s) { return s.findFirstNotOf(""); }, -1, "fFNO empty set"},
      {"   ", [](const StrEx& s) { return s.findFirstNotOf(" "); }, -1, "fFNO all in set"},
      {"xЁлка"_w, [](const StrEx& s) { return s.findNoCase("ёЛ"_w); }, 1, "findNoCase"},
      {"xabc", [](const StrEx& s) { return s.findNoCase("BC", 2); }, 2, "findNoCase from"},
      {"abAB", [](const StrEx& s) { return s.reverseFindNoCase("ab"); }, 2, "rFNC"},
      {"abAB", [](const StrEx& s) { return s.reverseFindNoCase("AB", 1); }, 0, "rFNC from 1"},
      {"abAB", [](const StrEx& s) { return s.reverseFindNoCase(""); }, -1, "rFNC empty"},
      {"", [](const StrEx& s) { return s.reverseFindNoCase("a"); }, -1, "rFNC empty text"},
      {"кошка"_w, [](const StrEx& s) { return s.commonPrefixLength("кошелёк"_w); }, 3, "prefix"},
      {"кошка"_w, [](const StrEx& s) { return s.commonSuffixLength("мошка"_w); }, 4, "suffix"},
      {"abc", [](const StrEx& s) { return s.commonSuffixLength(""); }, 0, "suffix of empty"},
      {"abc", [](const StrEx& s) { return int(s.startsWith("ab")); }, 1, "startsWith"},
      {"ab", [](const StrEx& s) { return int(s.startsWith("abc")); }, 0, "startsWith longer"},
      {"ab", [](const StrEx& s) { return s.compareBytes("ab\xE0"); }, -1, "compareBytes"},
      {"\xE0", [](const StrEx& s) { return s.compareBytes("z"); }, 1, "unsigned bytes"},
      {"abc", [](const StrEx& s) { return int(s.getLastChar()); }, 'c', "getLastChar"},
      {"", [](const StrEx& s) { return int(s.getLastChar()); }, 0, "getLastChar empty"},
  };
  // compareBytes treats bytes as unsigned, so 0xE0 sorts above 'z', and a proper prefix sorts
  // first; getLastChar of an empty string is 0.
  for (const Case& c : cases) EXPECT_EQ(c.op(StrEx(c.text)), c.expected) << c.what;

  StrEx ab("ab");
  EXPECT_TRUE(ab == "ab");
  EXPECT_TRUE("ab" == ab);
  EXPECT_TRUE(ab != "abc");
  EXPECT_TRUE(ab == StrEx("ab"));
  StrEx withNul("ab\0c", 4);
  EXPECT_TRUE(withNul == ab);  // up to the first NUL
  // equals compares all length() bytes, NULs included.
  EXPECT_FALSE(withNul.equals(ab));
  EXPECT_TRUE(withNul.equals(StrEx("ab\0c", 4)));
}

TEST(StringOps, Items) {
  StrEx list("a, b, c");
  const char* items[] = {"a", "b", "c", "", ""};
  // Indices past the last token give an empty string.
  for (int n = 0; n < 5; ++n) EXPECT_STREQ(list.getToken(", ", n), items[n]) << n;
  EXPECT_EQ(list.getTokenCount(", "), 3);
  EXPECT_EQ(list.getTokenCount(";"), 1);
  EXPECT_EQ(StrEx().getTokenCount(","), 1);
  // A separator at the end adds an empty last token and two in a row an empty one between them: a,
  // empty, b, empty.
  EXPECT_EQ(StrEx("a,,b,").getTokenCount(","), 4);
  EXPECT_STREQ(StrEx("a,,b,").getToken(",", 1), "");
  EXPECT_STREQ(StrEx("a,,b,").getToken(",", 2), "b");
  EXPECT_STREQ(StrEx("aaaa").getToken("aa", 1), "");
  // Separator matches do not overlap: aaaa splits at 0 and 2 into three empty tokens.
  EXPECT_EQ(StrEx("aaaa").getTokenCount("aa"), 3);
  // An empty separator does not split, and never loops.
  EXPECT_EQ(list.getTokenCount(""), 1);
  EXPECT_STREQ(list.getToken("", 0), "a, b, c");
  EXPECT_STREQ(list.getToken("", 1), "");

  // getDelimited returns the text between an opener and the next closer; an unclosed or missing
  // pair gives an empty string.
  EXPECT_STREQ(StrEx("x [y] z").getDelimited("[", "]"), "y");
  EXPECT_STREQ(StrEx("x [y z").getDelimited("[", "]"), "");
  EXPECT_STREQ(StrEx("x y").getDelimited("[", "]"), "");
  // The third argument picks which pair, counting from 0.
  EXPECT_STREQ(StrEx("[a] [b]").getDelimited("[", "]", 1), "b");
  EXPECT_STREQ(StrEx("[a] [b]").getDelimited("[", "]", 2), "");
  EXPECT_STREQ(StrEx("<<a>>").getDelimited("<<", ">>"), "a");
  EXPECT_STREQ(StrEx("abc").getDelimited("", "", 3), "");
}

TEST(StringOps, ChangesInPlace) {
  // collapseSpaces trims both ends and turns each run of spaces and tabs into one space;
  // trimLineBreaks and trimChars leave the text alone when nothing else would remain, and trimLeft
  // does not count byte 0xA0 as space. insert past the end pads with spaces, and a NUL or empty
  // insert changes nothing. erase with a negative count removes to the end, and a start at the end
  // or below 0 does nothing.
  struct Case {
    const char* text;
    std::function<void(StrEx&)> op;
    const char* expected;
  } cases[] = {
      {" \ta  \t b ", [](StrEx& s) { s.collapseSpaces(); }, "a b"},
      {" \t ", [](StrEx& s) { s.collapseSpaces(); }, ""},
      {"\r\n", [](StrEx& s) { s.trimLineBreaks(); }, "\r\n"},
      {"\r\nab\r\n", [](StrEx& s) { s.trimLineBreaks(); }, "ab"},
      {" \t\nab \v\f\r", [](StrEx& s) { s.trimLeft(); }, "ab \v\f\r"},
      {" \t\nab \v\f\r", [](StrEx& s) { s.trimRight(); }, " \t\nab"},
      {"\xA0x", [](StrEx& s) { s.trimLeft(); }, "\xA0x"},
      {"xxaxbxx", [](StrEx& s) { s.trimChars("x"); }, "axb"},
      {"xx", [](StrEx& s) { s.trimChars("x"); }, "xx"},
      {"(\"слово\"), ", [](StrEx& s) { s.trimPunctuation(); }, "слово"},
      {"ab", [](StrEx& s) { s.insert(5, "x"); }, "ab   x"},
      {"ab", [](StrEx& s) { s.insert(1, "xy"); }, "axyb"},
      {"ab", [](StrEx& s) { s.insert(2, 'c'); }, "abc"},
      {"ab", [](StrEx& s) { s.insert(0, '\0'); }, "ab"},
      {"ab", [](StrEx& s) { s.insert(1, ""); }, "ab"},
      {"abc", [](StrEx& s) { s.erase(1, -1); }, "a"},
      {"abc", [](StrEx& s) { s.erase(3, 1); }, "abc"},
      {"abc", [](StrEx& s) { s.erase(1, 1); }, "ac"},
      {"abc", [](StrEx& s) { s.erase(0, 10); }, ""},
      {"abc", [](StrEx& s) { s.erase(-1, 1); }, "abc"},
      {"aaa", [](StrEx& s) { EXPECT_EQ(s.replace("aa", "b"), 1); }, "ba"},
      {"a-b-c", [](StrEx& s) { EXPECT_EQ(s.replace("-", "--"), 2); }, "a--b--c"},
      {"a-b", [](StrEx& s) { EXPECT_EQ(s.replace("-", nullptr), 1); }, "ab"},
      {"abc", [](StrEx& s) { EXPECT_EQ(s.replace("", "x"), 0); }, "abc"},
      {"abc", [](StrEx& s) { EXPECT_EQ(s.replace("abc", ""), 1); }, ""},
      {"abca", [](StrEx& s) { EXPECT_EQ(s.replace('a', 'x'), 2); }, "xbcx"},
      {"abca", [](StrEx& s) { EXPECT_EQ(s.replace('a', 'a'), 0); }, "abca"},
      {"abca", [](StrEx& s) { EXPECT_EQ(s.removeAll('a'), 2); }, "bc"},
      {"ЁЛКА Moscow Ґ"_w, [](StrEx& s) { s.makeLower(); }, "ёлка moscow ґ"_w},
      {"abc", [](StrEx& s) { s.makeReverse(); }, "cba"},
  };
  // replace works left to right without overlap, so aaa with aa becomes ba; it returns the number
  // of replacements, 0 when the character already matches, and a null replacement deletes.
  for (const Case& c : cases) {
    StrEx original(c.text);
    StrEx s(original);  // shares the buffer: no change may reach the original
    c.op(s);
    EXPECT_STREQ(s, c.expected) << c.text;
    // The length must match too, so no edit may leave a stale length behind.
    EXPECT_EQ(s.length(), int(std::strlen(c.expected))) << c.text;
    EXPECT_STREQ(original, c.text);
  }
  // Only a negative insert position throws; a large one pads.
  EXPECT_THROW(StrEx("ab").insert(-1, "x"), std::invalid_argument);
}

TEST(StringOps, ReplaceSearchesEveryNulSeparatedSegment) {
  StrEx s("aa\0aa", 5);
  // Matches on both sides of the embedded NUL count: 4 replacements turn 5 bytes into 9.
  EXPECT_EQ(s.replace("a", "bc"), 4);
  EXPECT_EQ(bytes(s), std::string("bcbc\0bcbc", 9));
  StrEx t("a\0b", 3);
  EXPECT_EQ(t.removeAll('\0'), 1);
  EXPECT_STREQ(t, "ab");
  // Growth into a new buffer, and shrinking in place.
  StrEx big('a', 40);
  EXPECT_EQ(big.replace("a", "aaaa"), 40);
  EXPECT_EQ(big.length(), 160);
  // 160 characters land in the 256 class.
  EXPECT_EQ(big.capacity(), 256);
  const char* buffer = big.c_str();
  EXPECT_EQ(big.replace("aaaa", "b"), 40);
  EXPECT_EQ(big.c_str(), buffer);
  EXPECT_EQ(bytes(big), std::string(40, 'b'));
}

TEST(StringOps, Substrings) {
  StrEx abcd("abcd");
  EXPECT_STREQ(abcd.mid(2, 10), "cd");
  EXPECT_STREQ(abcd.mid(5, 1), "");
  // A negative start counts as 0, and a negative count gives an empty string.
  EXPECT_STREQ(abcd.mid(-1, 2), "ab");
  EXPECT_STREQ(abcd.mid(1, -2), "");
  EXPECT_STREQ(abcd.mid(1), "bcd");
  EXPECT_STREQ(abcd.left(2), "ab");
  EXPECT_STREQ(abcd.right(3), "bcd");
  EXPECT_STREQ(abcd.right(-1), "");
  EXPECT_STREQ(abcd.left(-1), "");
  // The whole text is shared, not copied.
  EXPECT_EQ(abcd.mid(0, 4).c_str(), abcd.c_str());
  EXPECT_EQ(abcd.left(10).c_str(), abcd.c_str());
  EXPECT_EQ(abcd.right(4).c_str(), abcd.c_str());
}

TEST(StringOps, NumbersAreRead32BitsWide) {
  struct Case {
    const char* text;
    int radix;
    bool ok;
    std::uint32_t value;
  } unsignedCases[] = {
      {" 12 ", 10, true, 12},
      {"1 2", 10, false, 1},
      {"", 10, false, 0},
      {"12x", 10, false, 12},
      {"+7", 10, true, 7},
      {"4294967295", 10, true, 4294967295u},
      {"4294967296", 10, false, 4294967295u},
      {"99999999999999999999", 10, false, 4294967295u},
      {"-1", 10, false, 0},
      {"-0", 10, true, 0},
      {"0x1F", 16, true, 31},
      {"1f", 16, true, 31},
      {"0x1F", 0, true, 31},
      {"017", 0, true, 15},
      {"0x", 16, false, 0},
      {"z", 36, true, 35},
      {"12", 1, false, 0},
  };
  for (const Case& c : unsignedCases) {
    // Starting at 77 shows that toULong writes even on failure: the digits read so far, 0 after a
    // sign or with no digits, or the saturated maximum on overflow.
    std::uint32_t value = 77;
    // Surrounding whitespace and a plus sign are accepted; radix 0 picks hex after 0x and octal
    // after a leading 0, so 017 is 15, and radix 16 also takes the 0x prefix.
    EXPECT_EQ(StrEx(c.text).toULong(value, c.radix), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }

  struct SignedCase {
    const char* text;
    bool ok;
    std::int32_t value;
  } signedCases[] = {
      {"-2147483648", true, INT32_MIN},
      {"2147483647", true, INT32_MAX},
      {"2147483648", false, INT32_MAX},
      {"-2147483649", false, INT32_MIN},
      {"\t-12 ", true, -12},
      {"- 12", false, 0},
  };
  for (const SignedCase& c : signedCases) {
    // Signed overflow also saturates, at INT32_MAX or INT32_MIN, and the sign must touch the
    // digits.
    std::int32_t value = 77;
    EXPECT_EQ(StrEx(c.text).toLong(value), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }

  std::uint8_t byte = 9;
  EXPECT_FALSE(StrEx("256").toByte(byte));
  EXPECT_EQ(byte, 9);  // untouched on failure
  EXPECT_TRUE(StrEx("255").toByte(byte));
  EXPECT_EQ(byte, 255);
  std::uint16_t word = 0;
  EXPECT_FALSE(StrEx("65536").toWord(word));
  EXPECT_TRUE(StrEx("ffff").toWord(word, 16));
  EXPECT_EQ(word, 0xFFFF);
  std::uint32_t dword = 5;
  // toDWord rejects a minus sign and, like toByte, leaves the target unchanged on failure.
  EXPECT_FALSE(StrEx("-3").toDWord(dword));
  EXPECT_EQ(dword, 5u);
  int i = 0;
  EXPECT_TRUE(StrEx("-40").toInt(i));
  EXPECT_EQ(i, -40);
}

TEST(StringOps, NumbersAndFlagsAsText) {
  EXPECT_STREQ(toString(-12), "-12");
  EXPECT_STREQ(toString(INT32_MIN), "-2147483648");
  // Negative numbers in other radixes show their 32-bit two's-complement bits.
  EXPECT_STREQ(toString(-1, 16), "ffffffff");
  EXPECT_STREQ(toString(0u, 2), "0");
  EXPECT_STREQ(toString(4294967295u, 36), "1z141z3");
  EXPECT_STREQ(toString(static_cast<unsigned char>(200), 16), "c8");
  EXPECT_THROW(toString(5, 37), std::invalid_argument);
  EXPECT_STREQ(boolToString(true, true), "+");
  EXPECT_STREQ(boolToString(false, false), "false");

  struct Case {
    const char* text;
    bool ok, value;
  } flags[] = {{" YES ", true, true}, {"On", true, true},  {"1", true, true},
               {"-", true, false},    {"no", true, false}, {"FALSE", true, false},
               {"y", false, false},   {"", false, false},  {"yes no", false, false}};
  for (const Case& c : flags) {
    // toBool accepts yes, on, 1 and + as true and no, false and - as false, in any case and with
    // surrounding spaces; anything else fails.
    bool value = false;
    EXPECT_EQ(StrEx(c.text).toBool(value), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  bool untouched = true;
  EXPECT_FALSE(StrEx("y").toBool(untouched));
  EXPECT_TRUE(untouched);
}

TEST(StringOps, Formatting) {
  EXPECT_STREQ(formatString("%s=%d %.2f", "ёж"_w, -5, 1.5), "ёж=-5 1.50"_w);
  // x, the bar and 600 digits make 602 characters, and above 512 the capacity is exact.
  StrEx longText = formatString("%s|%0600d", "x", 7);
  EXPECT_EQ(longText.length(), 602);
  EXPECT_EQ(longText.capacity(), 602);
  // An empty result is the shared empty buffer.
  EXPECT_EQ(formatString("%s", "").c_str(), StrEx().c_str());
  StrEx s("old");
  s.format("%u items", 3u);
  EXPECT_STREQ(s, "3 items");

  // %s takes wide text, %hs narrow text converted to wide, %c a wide character, %.1s cuts to one
  // character and %-4s pads on the right.
  EXPECT_EQ(formatStringW(u"%s: %d %hs %c %5.1f|%-4s|%.1s|%x%%", u"ёж", 7, "жук"_w, u'я', 2.25,
                          u"ab", u"xyz", 255u),
            u"ёж: 7 жук я   2.2|ab  |x|ff%");
  // The star takes the width from the argument list, and %lld reads a full 64-bit value.
  EXPECT_EQ(formatStringW(u"%*d|%lld", 4, 12, 1LL << 40), u"  12|1099511627776");
  EXPECT_THROW(formatStringW(u"%n", nullptr), std::invalid_argument);
}
