/*
 * Tests how Phrase reads stress-marked text into plain text plus a list of mark offsets, splits it
 * into words and separators, rebuilds it from words, merges several stresses into one word, finds
 * words and compares or normalises phrases. Each test runs on the Phrases fixture, and most cases
 * check the plain text, the mark list and the re-marked text against one another, so a change in
 * how marks are read shows up in several places.
 */
#include "dictlib/dictionary/Phrase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;
using namespace DictLib;
using Word = Phrase::Word;

namespace {

// Each test starts with Russian as the current language, which the vowel and ё cases below depend
// on.
class Phrases : public ::testing::Test {
 protected:
  void SetUp() override { CoreLib::setLanguage(CoreLib::LangRussian); }
};

// Reads the marks in index order through getMarkCount and getMark, so a whole mark list can be
// checked with one EXPECT_EQ.
std::vector<int> marksOf(const Phrase& p) {
  std::vector<int> marks;
  for (int i = 0; i < p.getMarkCount(); ++i) marks.push_back(p.getMark(i));
  return marks;
}

// A word whose stress is taken from the marks typed in its text.
Word marked(const char* text) { return Word(text, CoreLib::StressFromMarks); }

}  // namespace

TEST_F(Phrases, ReadingMarkedText) {
  // One case gives the input, the expected plain text, the expected mark list, the word count and
  // the text as getMarkedText writes it back.
  struct Case {
    const char* input;
    const char* text;
    std::vector<int> marks;  // secondary marks as 161 + index
    int words;
    const char* markedBack;
  };
  // A primary mark is recorded at the index of the letter before it ("кни'га" gives 2). In the
  // seven-vowel case only six marks are kept, so the last vowel has no mark either in the list or
  // in the re-marked text.
  const Case cases[] = {
      {"кни'га"_w, "книга"_w, {2}, 1, "кни'га"_w},
      {"'ага"_w, "'ага"_w, {}, 1, "'ага"_w},  // a mark before any letter stays a character
      {"зелёный ле'с"_w, "зелёный лес"_w, {3, 9}, 2, "зелё'ный ле'с"_w},  // ё recorded at the blank
      {"зелё'ный"_w, "зелёный"_w, {3}, 1, "зелё'ный"_w},                  // a typed mark wins
      {"зелёный лес'"_w, "зелёный лес'"_w, {3}, 2, "зелё'ный лес'"_w},    // after a consonant
      {"всё-та'ки"_w, "всё-таки"_w, {2, 5}, 1, "всё'-та'ки"_w},  // the hyphen closes a unit
      {"мо`локо'"_w, "молоко"_w, {161 + 1, 5}, 1, "мо`локо'"_w},
      {"а'-а'-а'-а'-а'-а'-а'"_w,
       "а-а-а-а-а-а-а"_w,
       {0, 2, 4, 6, 8, 10},
       1,
       "а'-а'-а'-а'-а'-а'-а"_w},
      {" , "_w, " , "_w, {}, 0, " , "_w},
  };
  for (const Case& c : cases) {
    Phrase p;
    // parseMarkedText reports success exactly when it finds at least one word; " , " has none.
    EXPECT_EQ(p.parseMarkedText(c.input), c.words > 0) << c.input;
    EXPECT_EQ(std::string(p.getText()), c.text) << c.input;
    EXPECT_EQ(marksOf(p), c.marks) << c.input;
    EXPECT_EQ(p.getWordCount(), c.words) << c.input;
    EXPECT_EQ(std::string(p.getMarkedText()), c.markedBack) << c.input;
  }
}

TEST_F(Phrases, MarksBeyondTheLimitsAreDropped) {
  const std::string a95(95, 'x');
  // Letters at 95: a secondary mark there is dropped, a primary one kept.
  Phrase p;
  p.parseMarkedText((a95 + "а`"_w).c_str());
  EXPECT_EQ(p.getMarkCount(), 0);
  // The dropped mark is not kept as a character either: 95 letters plus the vowel give a length of
  // 96.
  EXPECT_EQ(p.getText().length(), 96);
  p.parseMarkedText((a95 + "а'"_w).c_str());
  EXPECT_EQ(marksOf(p), std::vector<int>({95}));
  // A primary mark after 161 letters is dropped as well, so both kinds of mark have an upper
  // limit.
  p.parseMarkedText((std::string(161, 'x') + "а'"_w).c_str());
  EXPECT_EQ(p.getMarkCount(), 0);
}

TEST_F(Phrases, ConstructionReadsOnlyMarkedText) {
  // Here the grave accent stays a character and gives no mark, while ё still gives a mark at its
  // own index.
  const Phrase plain("мо`локо"_w);
  EXPECT_EQ(std::string(plain.getText()), "мо`локо"_w);
  EXPECT_EQ(plain.getMarkCount(), 0);
  EXPECT_EQ(plain.getWordCount(), 1);
  const Phrase yo("ёлка"_w);
  EXPECT_EQ(marksOf(yo), std::vector<int>({0}));
  const Phrase empty;
  EXPECT_EQ(empty.getWordCount(), 0);
}

TEST_F(Phrases, SplittingIntoWordsAndSeparators) {
  Phrase::Words words;
  Phrase::Separators separators;
  Phrase::Offsets offsets;
  // Offsets are the character indices where words start: in " a, b ", "a" is at 1 and "b" at 4.
  // The separators are the runs before, between and after the words.
  ASSERT_TRUE(Phrase(" a, b ").splitWordsWithOffsets(words, separators, offsets));
  ASSERT_EQ(words.getSize(), 2);
  EXPECT_EQ(std::string(*words.getAt(0)), "a");
  EXPECT_EQ(std::string(*words.getAt(1)), "b");
  EXPECT_EQ(offsets[0], 1);
  EXPECT_EQ(offsets[1], 4);
  ASSERT_EQ(separators.getSize(), 3);
  EXPECT_EQ(std::string(separators[0]), " ");
  EXPECT_EQ(std::string(separators[1]), ", ");
  EXPECT_EQ(std::string(separators[2]), " ");

  // Marks go with their words; a word starting the phrase has an empty separator.
  Phrase p("до'брое у`тро'"_w);
  // Each word's accent is an index within that word ("у`тро'": primary 3, secondary 0). Since the
  // phrase ends in a word, there is no trailing separator and the count equals the word count.
  ASSERT_TRUE(p.splitWordsAndSeparators(words, separators));
  ASSERT_EQ(words.getSize(), 2);
  EXPECT_EQ(words.getAt(0)->accent, 1);
  EXPECT_EQ(words.getAt(1)->accent, 3);
  EXPECT_EQ(words.getAt(1)->getSecondaryStress(), 0);
  EXPECT_EQ(std::string(separators[0]), "");
  EXPECT_EQ(separators.getSize(), 2);

  // Hyphenated compounds are one word; unknown characters drop a letter word.
  ASSERT_TRUE(Phrase("кто-то x1 да"_w).splitLetterWords(words));
  ASSERT_EQ(words.getSize(), 2);
  EXPECT_EQ(std::string(*words.getAt(0)), "кто-то"_w);
  // A phrase of blanks and punctuation alone gives no words, and the split reports failure.
  EXPECT_FALSE(Phrase(" ,; ").splitWords(words));
}

TEST_F(Phrases, BuildingFromWordsKeepsTheMarks) {
  Phrase::Words words;
  Phrase::Separators separators;
  Phrase source("Сло'во, де'ло!"_w);
  ASSERT_TRUE(source.splitWordsAndSeparators(words, separators));
  Phrase rebuilt;
  // setFromWords reverses the split: both the marked text and the mark offsets come back
  // unchanged.
  ASSERT_TRUE(rebuilt.setFromWords(words, separators));
  EXPECT_EQ(std::string(rebuilt.getMarkedText()), "Сло'во, де'ло!"_w);
  EXPECT_EQ(marksOf(rebuilt), marksOf(source));

  Phrase range;
  // With true, the word range takes its surrounding separators, here the leading ", " and the
  // trailing "!". With false, the trailing one is left out.
  ASSERT_TRUE(range.setFromWordRange(words, separators, 1, 1, true));
  EXPECT_EQ(std::string(range.getMarkedText()), ", де'ло!"_w);
  ASSERT_TRUE(range.setFromWordRange(words, separators, 0, 2, false));
  EXPECT_EQ(std::string(range.getMarkedText()), "Сло'во, де'ло"_w);
  // A range running past the last word throws; so does a separator list whose size no longer fits
  // the words.
  EXPECT_THROW(range.setFromWordRange(words, separators, 1, 2, false), std::invalid_argument);
  separators.removeAt(0, 2);
  EXPECT_THROW(rebuilt.setFromWords(words, separators), std::invalid_argument);

  Phrase joined;
  joined.appendWord(marked("бе'лый"_w));
  // The separator character is followed by a blank: ',' joins the words as ", ".
  joined.appendWithSeparator(marked("снег"_w), ',');
  EXPECT_EQ(std::string(joined.getMarkedText()),
            "бе'лый, сне'г"_w);  // one vowel: its stress is known
  EXPECT_EQ(joined.getWordCount(), 2);
  joined.appendPhrase(Phrase("ёж"_w), ' ');
  EXPECT_EQ(std::string(joined.getMarkedText()), "бе'лый, сне'г ё'ж"_w);
  // appendMarkedText parses its text, so its two words raise the count from 3 to 5.
  joined.appendMarkedText(" и ко'т"_w);
  EXPECT_EQ(std::string(joined.getMarkedText()), "бе'лый, сне'г ё'ж и ко'т"_w);
  EXPECT_EQ(joined.getWordCount(), 5);
}

TEST_F(Phrases, WordsWithSeveralStresses) {
  Phrase p("ве`лосипе'дная доро'жка"_w);
  // The whole phrase becomes one word with offsets over the full text. "доро'жка" gives the accent
  // 16, the earlier primary mark 7 becomes the alternative stress, and the grave mark is the
  // secondary stress.
  const Word whole = p.toAccentedWord();
  EXPECT_EQ(std::string(whole), "велосипедная дорожка"_w);
  EXPECT_EQ(whole.accent, 16);  // the last primary mark
  EXPECT_EQ(whole.getAltStress(), 7);
  EXPECT_EQ(whole.getSecondaryStress(), 1);

  const Word first = p.getFirstWord();
  EXPECT_EQ(std::string(first), "велосипедная"_w);
  EXPECT_EQ(first.accent, 7);
  EXPECT_EQ(first.getSecondaryStress(), 1);
  // Trailing punctuation is skipped, and the ё of "пёс" gives its accent 1.
  const Word last = Phrase("ко'т и пёс, "_w).getLastAccentedWord();
  EXPECT_EQ(std::string(last), "пёс"_w);
  EXPECT_EQ(last.accent, 1);
  // With no words the accent is kNoStress. For an unmarked word with several vowels it is
  // kStressUndetermined.
  EXPECT_EQ(Phrase(" , ").getLastAccentedWord().accent, CoreLib::kNoStress);
  EXPECT_EQ(Phrase("молоко"_w).toAccentedWord().accent, CoreLib::kStressUndetermined);

  Phrase back;
  back.fromAccentedWord(whole);
  EXPECT_EQ(std::string(back.getMarkedText()), "ве`лосипедная доро'жка"_w);  // one main stress goes
}

TEST_F(Phrases, FindingWords) {
  // The match ignores case and returns the character offset of the word, and a prefix of a longer
  // word does not count.
  EXPECT_EQ(Phrase("Ком, комната"_w).findWholeWord("ком"_w), 0);
  EXPECT_EQ(Phrase("комната"_w).findWholeWord("ком"_w), -1);
  EXPECT_EQ(Phrase("комната, ком"_w).findWholeWord("КОМ"_w), 9);
  // Passing true as the second argument throws std::invalid_argument for this input.
  EXPECT_THROW(Phrase("a").findWholeWord("a", true), std::invalid_argument);

  const Phrase p("мы пое'хали в го'род"_w);
  EXPECT_EQ(p.findWordOffset(marked("город"_w)), 13);  // an open stress matches any
  EXPECT_EQ(p.findWordOffset(marked("Го'род"_w)), 13);
  EXPECT_EQ(p.findWordOffset(marked("горо'д"_w)), -1);  // another stress does not
  int first = 0, last = 0;
  // first and last get the offsets of the first and last matched words. With true the query words
  // must follow each other in order; with false "город мы" is found with first at "мы". A query
  // with more words than the phrase is never found.
  EXPECT_TRUE(p.findWordSequence(Phrase("в город"_w), true, first, last));
  EXPECT_EQ(first, 11);
  EXPECT_EQ(last, 13);
  EXPECT_TRUE(p.findWordSequence(Phrase("город мы"_w), false, first, last));
  EXPECT_EQ(first, 0);
  EXPECT_FALSE(p.findWordSequence(Phrase("город мы"_w), true, first, last));
  EXPECT_FALSE(p.findWordSequence(Phrase("a b c d e f"), true, first, last));
}

TEST_F(Phrases, ComparingMarksAndNormalising) {
  // Equal phrases give 0. When only one side is marked the result is 1 or -1, and marks that
  // differ on both sides give 2 or -2.
  EXPECT_EQ(Phrase("дом").compare(Phrase("дом")), 0);
  EXPECT_EQ(Phrase("до'м"_w).compare(Phrase("дом"_w)), 1);
  EXPECT_EQ(Phrase("дом"_w).compare(Phrase("до'м"_w)), -1);
  EXPECT_EQ(Phrase("замо'к"_w).compare(Phrase("за'мок"_w)), 2);
  EXPECT_EQ(Phrase("мо`локо'"_w).compare(Phrase("мо`локо'"_w)), 0);
  EXPECT_EQ(Phrase("мо`локо'"_w).compare(Phrase("моло`ко'"_w)), -2);

  // Normalising lowers case, writes ё as е and turns the dash entities, named or numeric, into
  // '-'.
  const Phrase p("Ёлка&mdash;ЁЖ"_w);
  EXPECT_EQ(std::string(p.getNormalizedText(CoreLib::LangNotSet)), "елка-еж"_w);
  EXPECT_EQ(std::string(Phrase("Ёлка&#8212;x"_w).getNormalizedText(CoreLib::LangRussian)),
            "елка-x"_w);
}
