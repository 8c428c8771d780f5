/*
 * Tests the conversions among UTF-8, UTF-16 and code page 1251. It checks that every non-zero byte
 * survives a round trip, that sample Cyrillic letters and punctuation map to known bytes, and that
 * unmappable or malformed input turns into a replacement character. It also checks that surrogate
 * pairs survive, that the compile-time _w literal agrees with the runtime conversion, and that a
 * missing string-table id yields null.
 */
#include "platform/Encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Cp1251Literal.h"
#include "platform/StringTable.h"

using namespace CoreLib::literals;

TEST(Encoding, EveryByteRoundTripsThroughUtf8AndUtf16) {
  std::string all;
  // Byte 0 is left out; the other 255 bytes form one string that is converted as a whole.
  for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
  EXPECT_EQ(Platform::utf8ToCp1251(Platform::cp1251ToUtf8(all)), all);
  EXPECT_EQ(Platform::utf16ToCp1251(Platform::cp1251ToUtf16(all)), all);
}

TEST(Encoding, CyrillicLettersAndSpecials) {
  struct Case {
    const char* utf8;
    std::string cp1251;
  } cases[] = {
      {"ёлка", "\xB8\xEB\xEA\xE0"},
      {"ЁЖ", "\xA8\xC6"},
      {"а–я «»", "\xE0\x96\xFF\x20\xAB\xBB"},
      {"№1", "\xB9\x31"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Platform::utf8ToCp1251(c.utf8), c.cp1251) << c.utf8;
    EXPECT_EQ(Platform::cp1251ToUtf8(c.cp1251), c.utf8) << c.utf8;
  }
}

TEST(Encoding, UnmappableAndBrokenInputBecomesReplacement) {
  // A character with no code page byte, a cut-off sequence and an overlong encoding are each
  // replaced by one "?".
  EXPECT_EQ(Platform::utf8ToCp1251("a\xE4\xB8\xADz"), "a?z");  // CJK character
  EXPECT_EQ(Platform::utf8ToCp1251("a\xC3z"), "a?z");          // truncated sequence
  EXPECT_EQ(Platform::utf8ToCp1251("\xC0\xAF"), "?");          // overlong form
  // The second argument picks the replacement in place of the default.
  EXPECT_EQ(Platform::utf16ToCp1251(u"x\u4E2Dy", '_'), "x_y");
}

TEST(Encoding, Utf16SurrogatesRoundTripThroughUtf8) {
  std::string emoji = "\xF0\x9F\x98\x80";
  std::u16string wide = Platform::utf8ToUtf16(emoji);
  // U+1F600 lies beyond the 16-bit range, so UTF-16 needs two units, a surrogate pair, for it.
  ASSERT_EQ(wide.size(), 2u);
  EXPECT_EQ(Platform::utf16ToUtf8(wide), emoji);
}

TEST(Encoding, OneCodePointOfEachUtf8Length) {
  std::string text;
  // The four code points take 1, 2, 3 and 4 UTF-8 bytes in turn, as the expected string shows.
  for (char32_t cp : {U'a', U'\u0451', U'\u2014', U'\U0001F600'}) Platform::appendUtf8(text, cp);
  EXPECT_EQ(text, "a\xD1\x91\xE2\x80\x94\xF0\x9F\x98\x80");
  EXPECT_EQ(Platform::utf8ToUtf16(text), u"a\u0451\u2014\U0001F600");
}

TEST(Encoding, CompileTimeLiteralMatchesRuntimeConversion) {
  EXPECT_EQ(std::string("ёлка, Ёж!"_w), Platform::utf8ToCp1251("ёлка, Ёж!"));
  EXPECT_EQ(std::string(""_w), "");
}

// 0xFFFF is the largest id the table parser accepts; the test expects no entry there.
TEST(StringTable, MissingIdIsNull) { EXPECT_EQ(Platform::findString(0xFFFF), nullptr); }
