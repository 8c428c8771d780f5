/*
 * Tests the value types of result lists: the part-of-speech classes and categories, frequency
 * types, rhyme quality levels, word fields, sort orders and ranges. It checks how each is written
 * as text, how text in Russian or English is read back, and how categories map to and from
 * grammatical information and class masks. The read helper turns every enumeration's reading into
 * one integer, so each case row can give one expected column per type.
 */
#include "dictlib/results/ResultValueTypes.h"

#include <gtest/gtest.h>

#include <string>

#include "corelib/DelimitedList.h"
#include "dictlib/grammar/DGramInfo.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;
using namespace DictLib;
using PhoneticsLib::RhymeQualityLevel;

namespace {

// Returns the value read as an int, or -1 when fromString fails.
template <typename E>
int read(const char* text, E initial) {
  E value = initial;
  return fromString(text, value) ? static_cast<int>(value) : -1;
}

}  // namespace

TEST(NameForms, FormsFallBackToTheNextShorterOne) {
  // The four forms are letter, abbreviation, full name and plural; here only the letter is set, so
  // the longer forms all fall back to it.
  const NameForms letterOnly{"x", "", nullptr, nullptr};
  EXPECT_STREQ(letterOnly.getAbbreviation(), "x");
  EXPECT_STREQ(letterOnly.getFullName(), "x");
  EXPECT_STREQ(letterOnly.getPluralName(), "x");
  // Only the abbreviation is set: the empty letter and every form index, even 7, give the
  // abbreviation.
  const NameForms abbreviationOnly{"", "ab.", "", nullptr};
  EXPECT_STREQ(abbreviationOnly.getLetter(), "ab.");
  EXPECT_STREQ(abbreviationOnly.getForm(0), "ab.");
  EXPECT_STREQ(abbreviationOnly.getForm(1), "ab.");
  EXPECT_STREQ(abbreviationOnly.getForm(7), "ab.");
  // The English quality rows have no plurals: the full name stands in.
  EXPECT_STREQ(RhymeQualityLevel::names()
                   .row(RhymeQualityLevel::perfect, CoreLib::LangEnglish)
                   .getPluralName(),
               "perfect");
  EXPECT_STREQ(RhymeQualityLevel::names()
                   .row(RhymeQualityLevel::perfect, CoreLib::LangRussian)
                   .getPluralName(),
               "точные"_w);
}

// Every enumeration is written as its English letter, else its English abbreviation.
TEST(ValueTypes, WrittenAsTheEnglishLetter) {
  // Position f holds the code expected for the field with value f.
  const char* fields[] = {"w", "b", "p", "g",  "f", "s",  "#", "t",
                          "e", "l", "d", "{}", "L", "Lg", "-"};
  for (int f = 0; f < WordField::count; ++f)
    EXPECT_EQ(std::string(getWordFieldCode(f)), fields[f]) << f;
  // The last entry, "*", is the class "any".
  const char* classes[] = {"n", "N", "a", "pn", "v", "p", "va", "nm", "ad", "sn", "PH", "*"};
  for (int c = 0; c < PartOfSpeechClass::count; ++c)
    EXPECT_EQ(std::string(toString(PartOfSpeechClass(c))), classes[c]);
  const char* frequencies[] = {"*", "b", "f", "o", "r", "u", "?"};
  for (int t = 0; t < FrequencyType::count; ++t)
    EXPECT_EQ(std::string(toString(FrequencyType(t))), frequencies[t]);
  const char* qualities[] = {"^", "!", "r", "m", "~", "*", "?"};
  for (int q = 0; q < RhymeQualityLevel::count; ++q)
    EXPECT_EQ(std::string(toString(RhymeQualityLevel(q))), qualities[q]);
}

// Reading tries the Russian table before the English one, rows from 0 upwards, and in a
// row the letter, the abbreviation and the full name; case matters.
TEST(ValueTypes, ReadByLetterAbbreviationOrNameInEitherLanguage) {
  struct Case {
    const char* text;
    int cls, frequency, quality, field;
  };
  // Each row gives the value each type reads from the text, or -1 when it does not read. For
  // example "*" reads as frequency type 0 and quality 5 but not as a class; "  noun ,more text"
  // shows that leading spaces are skipped and reading stops at the comma, while " , n" fails for
  // every type because the comma comes first.
  const Case cases[] = {
      {"p", 5, -1, -1, 2},    // English letters: participle, part of speech
      {"п"_w, 2, -1, -1, 9},  // Russian letters: adjective, labels
      {"adj.", 2, -1, -1, -1},
      {"  noun ,more text", 0, -1, -1, -1},
      {"*", -1, 0, 5, -1},  // the class "any" is a sentinel, the others accept it
      {"!", -1, -1, 1, -1},
      {"^", -1, -1, 0, -1},
      {"m", -1, -1, 3, -1},
      {"прилагательное"_w, 2, -1, -1, -1},
      {"Verb", -1, -1, -1, -1},  // case matters
      {"частотная"_w, -1, 2, -1, -1},
      {"неизв."_w, -1, -1, -1, -1},  // "unknown" is never read back
      {"грамматическая информация леммы"_w, -1, -1, -1, 13},
      {"lemma graminfo", -1, -1, -1, 13},
      {"none", -1, -1, -1, -1},
      {"", -1, -1, -1, -1},
      {" , n", -1, -1, -1, -1},
      {"phrase", 10, -1, -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read(c.text, PartOfSpeechClass()), c.cls) << c.text;
    // The frequency type starts as unknown; "неизв." shows that it is never read back from text.
    EXPECT_EQ(read(c.text, FrequencyType(FrequencyType::unknown)), c.frequency) << c.text;
    EXPECT_EQ(read(c.text, RhymeQualityLevel()), c.quality) << c.text;
    EXPECT_EQ(read(c.text, WordField()), c.field) << c.text;
  }
  PartOfSpeechClass unchanged = PartOfSpeechClass::verb;
  // A failed read leaves the value as it was.
  EXPECT_FALSE(fromString("xyz", unchanged));
  EXPECT_EQ(unchanged, PartOfSpeechClass::verb);
}

TEST(ValueTypes, SortOrderText) {
  // The text is the field's code followed by "#" when the order is taken from the word's end; the
  // field "number" is itself "#", so its end order is "##".
  EXPECT_EQ(std::string(SortOrder(WordField::partOfSpeech, 0).format()), "p");
  EXPECT_EQ(std::string(SortOrder(WordField::word, 1).format()), "w#");
  EXPECT_EQ(std::string(SortOrder(WordField::number, 0).format()), "#");
  EXPECT_EQ(std::string(SortOrder(WordField::number, 1).format()), "##");

  SortOrder order;
  EXPECT_TRUE(order.parse("w#"));
  EXPECT_EQ(order, SortOrder(WordField::word, 1));
  EXPECT_TRUE(order.parse("w"));
  EXPECT_EQ(order.fromEnd, 0);
  EXPECT_FALSE(order.parse(""));
  // The field "number" is written "#" like the suffix; both of its orders read back.
  for (std::uint8_t flag : {0, 1}) {
    const SortOrder written(WordField::number, flag);
    SortOrder back;
    EXPECT_TRUE(back.parse(written.format()));
    EXPECT_EQ(back.key, WordField::number);
    EXPECT_EQ(back.fromEnd, flag);
  }
  // The flag is taken before the key is read.
  order = SortOrder(WordField::word, 0);
  // parse sets fromEnd from the trailing "#" before it looks up the key, so a failed parse can
  // still change the flag while the key stays.
  EXPECT_FALSE(order.parse("zz#"));
  EXPECT_EQ(order.fromEnd, 1);
  EXPECT_EQ(order.key, WordField::word);
}

TEST(ValueTypes, SortOrderCompare) {
  // Under the key "none" the flag makes no difference; under the same key the flag orders, 1 after
  // 0; different keys give a result other than ±1, here 4.
  EXPECT_EQ(SortOrder(WordField::none, 0).compare(SortOrder(WordField::none, 1)), 0);
  EXPECT_EQ(SortOrder(WordField::word, 1).compare(SortOrder(WordField::word, 0)), 1);
  EXPECT_EQ(SortOrder(WordField::word, 0).compare(SortOrder(WordField::word, 1)), -1);
  EXPECT_EQ(SortOrder(WordField::syllables, 0).compare(SortOrder(WordField::badness, 1)), 4);
  SortOrder order(WordField::word, 0);
  // setFlag returns whether the flag changed.
  EXPECT_TRUE(order.setFlag(true));
  EXPECT_FALSE(order.setFlag(true));
}

TEST(ValueTypes, RangesText) {
  // A range with equal bounds is written as one number.
  EXPECT_EQ(std::string(toString(ByteRange(0, 0))), "0");
  EXPECT_EQ(std::string(toString(ByteRange(0, 3))), "0;3");
  EXPECT_EQ(std::string(toString(IntRange(1, 15))), "1;15");
  EXPECT_EQ(std::string(toString(IntRange(-2, -2))), "-2");

  struct Case {
    const char* text;
    bool ok;
    int lo, hi;
  };
  // Each case starts from 9..9. Reversed bounds are ordered, "1;" and "7" give single values,
  // spaces are skipped, "2;x" sets the lower bound before failing, 256 does not fit a byte range,
  // and a third part is ignored.
  const Case cases[] = {
      {"1;15", true, 1, 15},   {"15;1", true, 1, 15}, {"1;", true, 1, 1},   {"7", true, 7, 7},
      {" 3 ; 4 ", true, 3, 4}, {"x", false, 9, 9},    {"2;x", false, 2, 9}, {"", false, 9, 9},
      {"256", false, 9, 9},    {"1;2;3", true, 1, 2},
  };
  for (const Case& c : cases) {
    ByteRange range(9, 9);
    EXPECT_EQ(range.parse(c.text), c.ok) << c.text;
    EXPECT_EQ(range.lo, c.lo) << c.text;
    EXPECT_EQ(range.hi, c.hi) << c.text;
  }
  IntRange ints(0, 0);
  // IntRange takes negative bounds and bounds beyond a byte.
  EXPECT_TRUE(ints.parse("-5;300"));
  EXPECT_EQ(ints, IntRange(-5, 300));
  EXPECT_TRUE(ints.contains(0));
  EXPECT_FALSE(ints.contains(301));
}

TEST(ValueTypes, FrequencyTypeRanges) {
  // A frequency type covers a range of classes, and unknown covers all of 0..8.
  EXPECT_EQ(FrequencyType(FrequencyType::rare).getClassRange(), ByteRange(6, 7));
  EXPECT_EQ(FrequencyType(FrequencyType::unknown).getClassRange(), ByteRange(0, 8));
  EXPECT_EQ(FrequencyType::fromFrequencyClass(0), FrequencyType::base);
  EXPECT_EQ(FrequencyType::fromFrequencyClass(8), FrequencyType::unique);
  // A class beyond 8, or a range matching no single type such as 3..5, gives the type "any".
  EXPECT_EQ(FrequencyType::fromFrequencyClass(9), FrequencyType::any);
  EXPECT_EQ(FrequencyType::fromClassRange(ByteRange(4, 5)), FrequencyType::ordinary);
  EXPECT_EQ(FrequencyType::fromClassRange(ByteRange(0, 8)), FrequencyType::any);
  EXPECT_EQ(FrequencyType::fromClassRange(ByteRange(3, 5)), FrequencyType::any);
}

// A list of settings values holds a frequency type by its code and a range by its text; a
// range written into a ';' list is escaped and read back whole.
TEST(ValueTypes, DelimitedListsTakeFrequencyTypesAndRanges) {
  // The range 2..5 is written "2;5", so in a ';' list it is stored as "2\;5"; 3..3 is written "3"
  // and needs no escape.
  CoreLib::DelimitedList list(';');
  list.addValue(FrequencyType(FrequencyType::rare));
  list.addValue(IntRange(2, 5));
  list.addValue(IntRange(3, 3));
  CoreLib::DelimitedList back(list.getText(), ';');
  FrequencyType type;
  EXPECT_TRUE(fromString(back.nextItem().c_str(), type));
  EXPECT_EQ(type, FrequencyType::rare);
  IntRange range(0, 0);
  EXPECT_TRUE(range.parse(back.nextItem().c_str()));
  EXPECT_EQ(range, IntRange(2, 5));
  EXPECT_EQ(std::string(back.nextItem()), "3");
  EXPECT_EQ(std::string(list.getText()),
            std::string(toString(FrequencyType(FrequencyType::rare))) + ";2\\;5;3");
}

TEST(ValueTypes, CategoriesOfGrammaticalInfos) {
  struct Case {
    std::uint8_t code;
    int grammeme;
    bool phrase;
    int category, cls;
  };
  // Each row: part-of-speech code, grammeme bit or -1 for none, phrase flag, expected category and
  // class. Code 255 gives the same category, 27, as code 11, and the phrase flag moves the codes
  // shown into categories 24..26 of class 10.
  const Case cases[] = {
      {0, 32, false, 4, 1},     {0, -1, false, 0, 0},   {0, 38, false, 1, 1},
      {0, 30, false, 5, 1},     {17, 32, false, 7, 2},  {1, -1, false, 6, 2},
      {21, -1, false, 10, 4},   {8, 32, false, 17, 8},  {11, -1, false, 27, 11},
      {255, -1, false, 27, 11}, {16, -1, false, 23, 9}, {0, -1, true, 24, 10},
      {19, -1, true, 25, 10},   {8, -1, true, 26, 10},
  };
  for (const Case& c : cases) {
    DGramInfo info(c.code, c.grammeme < 0 ? 0 : grammemeBit(c.grammeme));
    PartOfSpeechCategory category;
    category.setFromGramInfo(info, c.phrase);
    EXPECT_EQ(category.value, c.category) << int(c.code);
    EXPECT_EQ(category.getClass(), c.cls) << int(c.code);
  }
  // Every category but the phrases maps back to itself from its canonical information.
  for (std::uint8_t c = 0; c < PartOfSpeechCategory::count; ++c) {
    // The phrase categories 24..26 are skipped because setFromGramInfo is called here without the
    // phrase flag, which those rows need.
    if (c >= 24 && c <= 26) continue;
    PartOfSpeechCategory back;
    back.setFromGramInfo(PartOfSpeechCategory(c).getGramInfo());
    EXPECT_EQ(back.value, c);
  }
}

TEST(ValueTypes, ClassMasks) {
  // 0x7FF sets bits 0..10, one for each of the 11 classes listed before "any".
  EXPECT_EQ(PartOfSpeechCategory::getClassMask(PartOfSpeechClass::any), 0x7FF);
  EXPECT_EQ(PartOfSpeechCategory::getClassMask(PartOfSpeechClass::properNoun), 0x27);
  EXPECT_EQ(PartOfSpeechCategory::getClassMask(PartOfSpeechClass::verb), 0x10);
  EXPECT_EQ(PartOfSpeechCategory::getClassMaskWide(PartOfSpeechClass::noun), 0x35);
  EXPECT_EQ(PartOfSpeechCategory::getClassMaskWide(PartOfSpeechClass::verbalAdverb), 0x75);
}
