// The stressed-word list as the rhyme-dictionary builder reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "databuild/RhymeWordList.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;
using DataTools::RhymeWordLine;

// A line has five tab-separated fields: text, stress vowel, stress index, part of speech and
// frequency class. The UTF-8 text comes back equal to a Windows-1251 literal.
TEST(RhymeWordList, LinesParseIntoWindows1251Words) {
  RhymeWordLine line;
  ASSERT_TRUE(DataTools::parseRhymeWordLine("абажура\t3\t4\t0\t4", line));
  EXPECT_EQ(line.text, std::string("абажура"_w));
  EXPECT_EQ(line.stressVowel, 3);
  EXPECT_EQ(line.stressIndex, 4);
  EXPECT_EQ(line.partOfSpeech, 0);
  EXPECT_EQ(line.frequencyClass, 4);
  ASSERT_TRUE(DataTools::parseRhymeWordLine("без\t0\t-1\t9\t4\r", line));
  EXPECT_EQ(line.stressIndex, -1);
  for (const char* bad : {"", "без", "без\t0\t-1\t9", "без\t0\t-1\t9\t4\t1", "без\t0\tx\t9\t4",
                          "\t1\t0\t0\t4", "без\t0\t-1\t9\t4 ", "日本\t1\t0\t0\t4"})
    EXPECT_FALSE(DataTools::parseRhymeWordLine(bad, line)) << bad;
}

TEST(RhymeWordList, CliticsTakeTheirOnlyVowelAndMalformedLinesCountAsBadWords) {
  CoreLib::setLanguage(CoreLib::LangRussian);
  RhymeLib::RhymeDictBuilder builder;
  auto counts = DataTools::addRhymeWordList(
      "кошка\t1\t1\t0\t4\n"
      "без\t0\t-1\t9\t4\n"
      "перед\t0\t-1\t9\t4\n"
      "broken line\n"
      "\n"
      "окошка\t2\t2\t0\t4",
      builder);
  // Five lines are counted, one fewer than the six segments, because the empty one is not counted.
  // "broken line" is the one malformed line. "без" has a single vowel and is stressed on it;
  // "перед" has two and is dropped.
  EXPECT_EQ(counts.lines, 5u);
  EXPECT_EQ(counts.malformed, 1u);
  EXPECT_EQ(counts.cliticsStressed, 1u);
  EXPECT_EQ(counts.cliticsDropped, 1u);
  EXPECT_EQ(builder.counts().added, 3u);
  EXPECT_EQ(builder.counts().badStress, 1u);
  EXPECT_EQ(builder.counts().badText, 1u);
  ASSERT_TRUE(builder.build());
  EXPECT_EQ(builder.header().formCount, 5u);
  // "кошка" and "окошка" share the clausula "ошка", so the three words make two records.
  EXPECT_EQ(builder.records().size(), 2u);  // "ез", "ошка"
}

TEST(RhymeWordList, PhrasesAreAddedWithTheirStressAndABadLineIsNamed) {
  CoreLib::setLanguage(CoreLib::LangRussian);
  RhymeLib::RhymeDictBuilder builder;
  std::size_t added = 0;
  std::string error;
  // Comment lines, blank lines and "\r\n" endings are skipped. Each phrase marks its one stress
  // with an apostrophe after the vowel.
  ASSERT_TRUE(DataTools::addPhraseStresses("# stress shifts\n\nдо утра'\r\nна' пол\n", builder,
                                           added, error))
      << error;
  EXPECT_EQ(added, 2u);
  ASSERT_TRUE(builder.build());
  std::vector<std::string> clausulas;
  for (const RhymeLib::Rhyme& r : builder.records()) clausulas.push_back(r.clausula());
  EXPECT_EQ(clausulas, (std::vector<std::string>{"ра"_w, "а пол"_w}));
  for (const char* bad : {"утра'\n", "до утра\n", "до' утра'\n", "до утр'а\n", "До утра'\n",
                          "до  утра'\n", "до утра' 1\n"}) {
    RhymeLib::RhymeDictBuilder other;
    EXPECT_FALSE(DataTools::addPhraseStresses(std::string("# one\n") + bad, other, added, error))
        << bad;
    EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
  }
}
