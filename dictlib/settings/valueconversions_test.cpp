/*
 * Tests the name tables of the three settings enumerations and the column-set text forms. It
 * covers round trips through toString and fromString, which enumerations accept each text, and
 * each written form of a set.
 */
#include "dictlib/settings/ValueConversions.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;
using namespace DictLib;

TEST(ValueConversions, EnumsWriteTheirEnglishCodeAndReadItBack) {
  // Stops before no, which is not read back from its written form.
  for (std::uint8_t v = 0; v < FontSizeLevel::no; ++v) {
    FontSizeLevel back;
    EXPECT_TRUE(fromString(toString(FontSizeLevel(v)), back));
    EXPECT_EQ(back, v);
  }
  EXPECT_EQ(std::string(toString(FontSizeLevel(FontSizeLevel::medium))), "m");
  EXPECT_EQ(std::string(toString(FontSizeLevel(FontSizeLevel::minimal))), "0");
  EXPECT_EQ(std::string(toString(WordListViewMode(WordListViewMode::details))), "d");
  EXPECT_EQ(std::string(toString(WordListClipboardFormat(WordListClipboardFormat::noCommas))), "-");

  struct Case {
    const char* text;
    int fontSize, viewMode, clipboard;
  };
  const Case cases[] = {
      {"М"_w, 8, -1, -1},  // Russian capital letter: maximal
      {"м"_w, 2, -1, -1},  // Russian small letter: small, before the English "m"
      {"M", 8, -1, -1},           {"details (table), x", -1, 2, -1},
      {"детально"_w, -1, 2, -1},  {"c", -1, 1, 1},
      {"with commas", -1, -1, 1}, {"-", -1, -1, 0},  // the font size "no" is never read back
      {"?", -1, -1, -1},          {"no", -1, -1, -1},
  };
  for (const Case& c : cases) {
    FontSizeLevel size;
    WordListViewMode mode;
    WordListClipboardFormat format;
    // A failed parse is shown as -1, so each case row states which enumerations accept the text.
    EXPECT_EQ(fromString(c.text, size) ? int(size) : -1, c.fontSize) << c.text;
    EXPECT_EQ(fromString(c.text, mode) ? int(mode) : -1, c.viewMode) << c.text;
    EXPECT_EQ(fromString(c.text, format) ? int(format) : -1, c.clipboard) << c.text;
  }
}

TEST(ValueConversions, ColumnSets) {
  const WordFieldSet set = (1u << WordField::word) | (1u << WordField::gramInfo) |
                           (1u << WordField::number) | (1u << WordField::lemmaGramInfo);
  // Codes appear in ascending field order.
  EXPECT_EQ(std::string(wordFieldSetToString(set)), "w,g,#,Lg");
  EXPECT_EQ(std::string(wordFieldSetToString(set, CoreLib::LangEnglish, 1)),
            "w,graminfo,#,lemma graminfo");
  EXPECT_EQ(std::string(wordFieldSetToString(set, CoreLib::LangRussian, 0)), "с,г,№,лг"_w);
  EXPECT_EQ(std::string(wordFieldSetToString(set, CoreLib::LangEnglish, 2)),
            "word, grammatical information, number, lemma grammatical information");
  // The none bit lies outside the written range and gives empty text.
  EXPECT_EQ(std::string(wordFieldSetToString(1u << WordField::none)), "");

  WordFieldSet read = 0;
  EXPECT_TRUE(wordFieldSetFromString("w,g,#,Lg", read));
  EXPECT_EQ(read, set);
  // Codes, abbreviations, Russian names and extra spaces all name the same set, so the call
  // reports no change.
  EXPECT_FALSE(wordFieldSetFromString(" w , graminfo,№,лг"_w, read));  // same set
  EXPECT_TRUE(wordFieldSetFromString("w,none,bogus", read));
  EXPECT_EQ(read, 1u << WordField::word);
  // Empty text clears the set and reports a change.
  EXPECT_TRUE(wordFieldSetFromString("", read));
  EXPECT_EQ(read, 0u);
}
