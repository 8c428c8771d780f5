#include "dictlib/results/ResultWords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "dictlib/grammar/FormAndLemma.h"
#include "dictlib/results/FixedListTesting.h"
#include "dictlib/results/RhymeQuality.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"

using namespace DictLib;
using namespace CoreLib::literals;
using PhoneticsLib::RhymeQualityLevel;

namespace {

using Testing::FixedList;

// A word made of letters from a number, so that lists of any size have distinct words.
std::string wordFor(int n) {
  static const std::string letters = "бвгдзклмнпрстф"_w;
  std::string w = "д"_w;
  do {
    w += letters[std::size_t(n % int(letters.size()))];
    w += "о"_w;
    n /= int(letters.size());
  } while (n);
  return w + "а"_w;
}

std::vector<std::string> shownTexts(ResultWords& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.shownList().getCount(); ++i) out.push_back(list.getShownWord(i).c_str());
  return out;
}

class ResultWordsTest : public ::testing::Test {
 protected:
  void SetUp() override { CoreLib::setLanguage(CoreLib::LangRussian); }

  // A list of `counts[b]` words of badness b, searched for badness 0..15 and shown with
  // the quality best.
  void fillByBadness(FixedList& list, std::initializer_list<int> counts) {
    int b = 0, n = 0;
    for (int c : counts) {
      for (int i = 0; i < c; ++i) list.add({wordFor(n++), 1, PartOfSpeechClass::noun, b});
      ++b;
    }
  }
};

}  // namespace

TEST_F(ResultWordsTest, BestQualityAdaptsToWhatWasFound) {
  struct Case {
    std::initializer_list<int> counts;  // words of badness 0, 1, 2, 3, 4
    int shown;
    ByteRange range;
  } cases[] = {
      {{60, 40}, 60, {0, 0}},        // 50 or more perfect: perfect alone
      {{10, 5}, 15, {0, 1}},         // a few perfect: perfect and rich
      {{10, 0, 3}, 10, {0, 0}},      // a few perfect and no rich: perfect
      {{0, 0, 7, 4, 2}, 7, {2, 2}},  // no perfect: the first level that has words
      {{0, 0, 0, 0, 5}, 0, {3, 3}},  // only words beyond rough count as rough
  };
  for (const Case& c : cases) {
    FixedList list;
    fillByBadness(list, c.counts);
    list.setImmediate(true);
    list.setBadnessRange({0, 15});
    list.setQuality(RhymeQualityLevel::best);
    list.restartSearch();
    EXPECT_EQ(list.getCount(), c.shown);
    EXPECT_EQ(list.getAdaptiveRange(), c.range);
    EXPECT_EQ(list.getShownParameters().badness, c.range);
  }
}

TEST_F(ResultWordsTest, MaxCountKeepsTheBestWordsThenTheFirstInTheListsOrder) {
  FixedList list;
  for (int i = 0; i < 250; ++i) list.add({wordFor(249 - i), 1, PartOfSpeechClass::noun, 0});
  list.setImmediate(true);
  list.setMaxCount(100);
  list.setSortOrder(SortOrder(WordField::word, 0), true);
  list.restartSearch();
  ASSERT_EQ(list.getCount(), 100);
  EXPECT_TRUE(list.getShownStateFlag());
  EXPECT_TRUE(list.isCutByMaxCount());
  EXPECT_EQ(list.getFoundCount(), 250);
  EXPECT_TRUE(list.isSorted());
  // Equally good words: the hundred kept are the first hundred in the shown order, not
  // the first hundred found.
  std::vector<std::string> all;
  for (int i = 0; i < 250; ++i) all.push_back(wordFor(i));
  std::sort(all.begin(), all.end(), [](const std::string& a, const std::string& b) {
    return CoreLib::compareText(a.c_str(), int(a.size()), b.c_str(), int(b.size())) < 0;
  });
  EXPECT_EQ(shownTexts(list), std::vector<std::string>(all.begin(), all.begin() + 100));
  // Every group's count may be short of what was found.
  Categories c;
  ASSERT_TRUE(list.getCategories(c));
  ASSERT_GT(c.getCount(), 0);
  for (int i = 0; i < c.getCount(); ++i) EXPECT_EQ(c[i].truncated, 1) << i;

  // A larger maximum gives the words back; none cuts nothing.
  list.setMaxCount(200);
  EXPECT_EQ(list.getCount(), 200);
  list.setMaxCount(0);
  EXPECT_EQ(list.getCount(), 250);
  EXPECT_FALSE(list.isCutByMaxCount());
  EXPECT_FALSE(list.getShownStateFlag());
}

// Found in the order of the numbers; the badness of each run of words is given. The cut
// keeps every word better than the worst kept badness, and of that badness the first in
// the list's order; the kept words keep that order.
TEST_F(ResultWordsTest, MaxCountCutsByBadnessFirst) {
  struct Run {
    int count, badness;
  };
  struct Case {
    std::vector<Run> runs;
    int maximum;
    bool descending;        // sorted by word descending, else in found order
    std::vector<int> kept;  // the numbers of the kept words, in the shown order
  } cases[] = {
      // The worst first in the dictionary: the good words at its end are kept.
      {{{3, 2}, {3, 1}, {2, 0}}, 4, false, {3, 4, 6, 7}},
      {{{3, 2}, {3, 1}, {2, 0}}, 2, false, {6, 7}},
      {{{3, 2}, {3, 1}, {2, 0}}, 7, false, {0, 1, 3, 4, 5, 6, 7}},
      {{{2, 3}, {2, 0}, {2, 3}}, 3, false, {0, 2, 3}},
      // Of the worst badness kept, the first in the shown order.
      {{{2, 3}, {2, 0}, {2, 3}}, 3, true, {5, 3, 2}},
  };
  for (const Case& c : cases) {
    FixedList list;
    int n = 0;
    for (const Run& r : c.runs)
      for (int i = 0; i < r.count; ++i)
        list.add({wordFor(n++), 1, PartOfSpeechClass::noun, r.badness});
    list.setImmediate(true);
    list.setBadnessRange({0, 15});
    list.setMaxCount(c.maximum);
    if (c.descending) list.setSortOrder(SortOrder(WordField::word, 0), false);
    list.restartSearch();
    std::vector<std::string> expected;
    for (int k : c.kept) expected.push_back(wordFor(k));
    EXPECT_EQ(shownTexts(list), expected) << c.maximum;
  }
}

// A word found under several parts of speech is one word where the list does not show
// them: it stays once, with its lowest badness, and takes one place under the maximum.
TEST_F(ResultWordsTest, DistinctWordsStayOnce) {
  FixedList list;
  list.add({"бобов"_w, 3, PartOfSpeechClass::noun, 2});
  list.add({"бобов"_w, 3, PartOfSpeechClass::properNoun, 1});
  list.add({"бобов"_w, 3, PartOfSpeechClass::adjective, 2});
  list.add({"бобов"_w, 1, PartOfSpeechClass::noun, 2});  // another stress: another word
  list.add({"гробов"_w, 3, PartOfSpeechClass::noun, 2});
  list.setImmediate(true);
  list.setSortOrder(SortOrder(WordField::none, 0), true);  // in the order found
  list.setBadnessRange({0, 15});
  list.restartSearch();
  EXPECT_EQ(list.getCount(), 5);

  list.setDistinctWords(true);
  ASSERT_EQ(list.getCount(), 3);
  // The filter panel's counts count a word once too.
  CoreLib::Array<int> counts;
  list.countCategories(WordField::partOfSpeech, counts);
  EXPECT_EQ(counts[PartOfSpeechClass::any], 3);
  EXPECT_EQ(list.getShownWord(0).partOfSpeech, PartOfSpeechClass::properNoun);
  EXPECT_EQ(list.getShownWord(0).getBadness(), 1);
  EXPECT_EQ(list.getShownWord(1).accent, 1);
  EXPECT_EQ(shownTexts(list)[2], "гробов"_w);

  list.setMaxCount(2);
  EXPECT_EQ(shownTexts(list), (std::vector<std::string>{"бобов"_w, "бобов"_w}));
  // Without the switch the two best entries of the same word take both places.
  list.setDistinctWords(false);
  ASSERT_EQ(list.getCount(), 2);
  EXPECT_EQ(list.getShownWord(0).partOfSpeech, PartOfSpeechClass::noun);
  EXPECT_EQ(list.getShownWord(0).accent, 3);
  EXPECT_EQ(list.getShownWord(1).partOfSpeech, PartOfSpeechClass::properNoun);
}

TEST_F(ResultWordsTest, SortsByEveryField) {
  FixedList list;
  // text, stress, class, badness, frequency
  list.add({"кот"_w, 1, PartOfSpeechClass::noun, 2, 5});
  list.add({"ток"_w, 1, PartOfSpeechClass::verb, 15, 1});
  list.add({"рот"_w, 1, PartOfSpeechClass::adjective, 0, 3});
  list.add({"молоток"_w, 5, PartOfSpeechClass::noun, 1, 0});
  list.add({"абвгдеж"_w, 0, PartOfSpeechClass::adverb, 3, 8});
  list.setImmediate(true);
  list.restartSearch();
  struct Case {
    SortOrder order;
    bool ascending;
    std::vector<std::string> expected;
  } cases[] = {
      {{WordField::word, 0}, true, {"абвгдеж"_w, "кот"_w, "молоток"_w, "рот"_w, "ток"_w}},
      {{WordField::word, 1}, true, {"абвгдеж"_w, "ток"_w, "молоток"_w, "кот"_w, "рот"_w}},
      // unknown badness (15) first
      {{WordField::badness, 0}, true, {"ток"_w, "рот"_w, "молоток"_w, "кот"_w, "абвгдеж"_w}},
      {{WordField::partOfSpeech, 0}, true, {"кот"_w, "молоток"_w, "рот"_w, "ток"_w, "абвгдеж"_w}},
      {{WordField::frequency, 0}, true, {"молоток"_w, "ток"_w, "рот"_w, "кот"_w, "абвгдеж"_w}},
      {{WordField::syllables, 0}, true, {"кот"_w, "рот"_w, "ток"_w, "абвгдеж"_w, "молоток"_w}},
      {{WordField::syllables, 0}, false, {"молоток"_w, "абвгдеж"_w, "ток"_w, "рот"_w, "кот"_w}},
  };
  for (const Case& c : cases) {
    list.setSortOrder(c.order, c.ascending);
    EXPECT_EQ(shownTexts(list), c.expected) << int(c.order.key) << " " << int(c.order.fromEnd);
    EXPECT_TRUE(list.isSorted());
  }
  // Without sources every word is equal by lemma and by the number column.
  list.setSortOrder(SortOrder(WordField::lemma, 0), true);
  EXPECT_EQ(list.getCount(), 5);
  list.setSortOrder(SortOrder(WordField::number, 0), true);
  EXPECT_EQ(list.getCount(), 5);
  EXPECT_THROW(ResultWordComparer(SortOrder(WordField::lemmaGramInfo, 0), true)
                   .compare(list.getShownWord(0), list.getShownWord(1)),
               std::invalid_argument);
}

// The sort by class decides most pairs by their first small letters alone: its order must
// stay the full comparison's where the words share more than those letters, or differ in a
// capital, a hyphen, a length or the class.
TEST_F(ResultWordsTest, SortByClassKeepsTheFullComparisonsOrder) {
  FixedList list;
  for (const char* text : {"малиновкаб"_w, "малиновкаа"_w, "малиновка"_w, "Мария"_w, "мария"_w,
                           "марияа"_w, "ёж"_w, "еж"_w, "ежа"_w, "жук"_w, "как-то"_w, "какао"_w,
                           "как"_w, "ко"_w, "кот"_w, "Кот"_w, "КОТ"_w, "ко-ко"_w})
    for (int pos : {int(PartOfSpeechClass::noun), int(PartOfSpeechClass::verb)})
      list.add({text, 1, pos});
  list.add({"кот"_w, 0, PartOfSpeechClass::noun});  // the stress decides
  list.setImmediate(true);
  list.restartSearch();
  for (const bool ascending : {true, false}) {
    list.setSortOrder(SortOrder(WordField::partOfSpeech, 0), ascending);
    ASSERT_EQ(list.getCount(), 37);
    const ResultWordComparer full(SortOrder(WordField::partOfSpeech, 0), ascending);
    for (int i = 1; i < list.getCount(); ++i)
      EXPECT_LT(full.compare(list.getShownWord(i - 1), list.getShownWord(i)), 0)
          << ascending << " " << Platform::cp1251ToUtf8(list.getShownWord(i - 1).c_str()) << " / "
          << Platform::cp1251ToUtf8(list.getShownWord(i).c_str());
  }
}

// Words the comparison finds equal (one spelling, stress and class met twice) take the
// list's own sort: all stay, in order, each with what told it apart.
TEST_F(ResultWordsTest, SortByClassKeepsWordsThatCompareEqual) {
  FixedList list;
  for (const char* text : {"рот"_w, "кот"_w, "ток"_w, "кот"_w, "крот"_w, "кот"_w, "бот"_w})
    list.add({text, 1, PartOfSpeechClass::noun, 2, int(list.words.size())});
  list.setImmediate(true);
  list.restartSearch();
  for (const bool ascending : {true, false}) {
    list.setSortOrder(SortOrder(WordField::partOfSpeech, 0), ascending);
    ASSERT_EQ(list.getCount(), 7);
    const ResultWordComparer full(SortOrder(WordField::partOfSpeech, 0), ascending);
    std::vector<int> frequencies;
    for (int i = 0; i < list.getCount(); ++i) {
      if (i > 0) {
        EXPECT_LE(full.compare(list.getShownWord(i - 1), list.getShownWord(i)), 0);
      }
      if (list.getShownWord(i).c_str() == std::string("кот"_w))
        frequencies.push_back(list.getShownWord(i).getFrequencyClass());
    }
    std::sort(frequencies.begin(), frequencies.end());
    EXPECT_EQ(frequencies, (std::vector<int>{1, 3, 5})) << ascending;
  }
}

TEST_F(ResultWordsTest, RequestsWaitForThePendingActionUnlessImmediate) {
  FixedList list;
  fillByBadness(list, {3, 2, 1});
  list.setQueryWord(CoreLib::WordT<CoreLib::StrEx>("кот"_w, 1));
  EXPECT_EQ(list.getPendingAction(), ResultWords::clearAndSearch - 1);  // a parked search
  EXPECT_EQ(list.getCount(), 0);
  EXPECT_TRUE(list.runPendingAction());
  EXPECT_EQ(list.getCount(), 6);
  EXPECT_FALSE(list.runPendingAction());

  list.setMaxBadness(1);
  EXPECT_EQ(list.getCount(), 0);  // nothing stale while the re-filter waits
  list.runPendingAction();
  EXPECT_EQ(list.getCount(), 5);
  EXPECT_EQ(list.searches, 1);  // narrower: rebuilt from the found words

  // Only the direction changes: the list is reversed, not sorted.
  list.setSortOrder(SortOrder(WordField::badness, 0), true);
  list.runPendingAction();
  list.setSortOrder(SortOrder(WordField::badness, 0), false);
  EXPECT_EQ(list.getPendingAction(), ResultWords::reverse);
  list.runPendingAction();
  EXPECT_EQ(list.getShownWord(0).getBadness(), 1);
}

// A parked sort followed by a change of direction still sorts: the reversal alone would
// leave the words in their old order.
TEST_F(ResultWordsTest, AParkedSortSurvivesALaterChangeOfDirection) {
  FixedList list;
  list.add({"кот"_w, 1});
  list.add({"абв"_w, 0});
  list.add({"рот"_w, 1});
  list.setImmediate(true);
  list.restartSearch();
  list.setImmediate(false);
  list.setSortOrder(SortOrder(WordField::word, 0), true);
  list.setSortOrder(SortOrder(WordField::word, 0), false);
  list.runPendingAction();
  EXPECT_EQ(shownTexts(list), (std::vector<std::string>{"рот"_w, "кот"_w, "абв"_w}));
}

TEST_F(ResultWordsTest, WiderFiltersSearchAgainNarrowerOnesDoNot) {
  FixedList list;
  for (int s = 1; s <= 4; ++s) {
    std::string w;
    for (int k = 0; k < s; ++k) w += "ма"_w;
    list.add({w, 1});
  }
  list.setImmediate(true);
  list.setSyllableRange(2, 3);
  list.restartSearch();
  EXPECT_EQ(list.getCount(), 2);
  EXPECT_EQ(list.searches, 1);
  list.setSyllableRange(3, 3);
  EXPECT_EQ(list.getCount(), 1);
  EXPECT_EQ(list.searches, 1);
  list.resetSyllableRange();
  EXPECT_EQ(list.searches, 2);
  EXPECT_EQ(list.getCount(), 4);
  list.setSyllableRange(2, 3);
  EXPECT_EQ(list.searches, 2);
  EXPECT_EQ(list.getCount(), 2);
}

TEST_F(ResultWordsTest, VariantsKeepTheBetterOfEachRun) {
  FixedList list;
  // Adjectives that differ only in their last two letters, with the same stress.
  list.add({"красивый"_w, 3, PartOfSpeechClass::adjective, 2});
  list.add({"красивая"_w, 3, PartOfSpeechClass::adjective, 1});
  list.add({"красивое"_w, 3, PartOfSpeechClass::adjective, 3});
  list.add({"красота"_w, 5, PartOfSpeechClass::noun, 0});
  list.add({"быстро"_w, 4, PartOfSpeechClass::adverb, 0});  // adverbs are never variants
  list.add({"быстры"_w, 4, PartOfSpeechClass::adverb, 0});
  // Two nouns spelled apart whose ends sound alike are two words, not two endings; a noun
  // and its other case are one word.
  list.add({"глаз"_w, 2, PartOfSpeechClass::noun, 0});
  list.add({"глас"_w, 2, PartOfSpeechClass::noun, 0});
  list.add({"столом"_w, 4, PartOfSpeechClass::noun, 1});
  list.add({"столов"_w, 4, PartOfSpeechClass::noun, 1});
  list.setImmediate(true);
  list.setVariants(true);
  list.restartSearch();
  EXPECT_EQ(list.getCount(), 10);
  const int searches = list.searches;
  list.setVariants(false);
  EXPECT_EQ(list.searches, searches);
  std::vector<std::string> texts = shownTexts(list);
  EXPECT_EQ(texts.size(), 7u);
  const auto has = [&texts](const char* w) {
    return std::find(texts.begin(), texts.end(), w) != texts.end();
  };
  EXPECT_TRUE(has("красивая"_w));
  EXPECT_FALSE(has("красивый"_w));
  EXPECT_TRUE(has("глаз"_w));
  EXPECT_TRUE(has("глас"_w));
  EXPECT_NE(has("столом"_w), has("столов"_w));
}

TEST_F(ResultWordsTest, FindingWordsAndPrefixes) {
  FixedList list;
  for (const char* w : {"дом"_w, "домик"_w, "кот"_w, "кошка"_w, "сад"_w}) list.add({w, 1});
  list.setImmediate(true);
  list.setSortOrder(SortOrder(WordField::word, 0), true);
  list.restartSearch();
  EXPECT_EQ(list.findByPrefix("ко"_w, -1, false), 2);
  EXPECT_EQ(list.findByPrefix("ко"_w, -1, true), 3);
  EXPECT_EQ(list.findByPrefix("ко"_w, 3, false), 3);
  EXPECT_EQ(list.findByPrefix("я"_w, -1, false), -1);
  EXPECT_EQ(list.findByPrefix("", -1, false), 0);
  EXPECT_EQ(list.findByPrefix(nullptr, -1, false), -1);
  ResultWord probe;
  probe.init("кошка"_w, 1, PartOfSpeechClass::noun, 0, 0);
  EXPECT_EQ(list.findWordIndex(probe), 3);
  probe.init("кошки"_w, 1, PartOfSpeechClass::noun, 0, 0);
  EXPECT_EQ(list.findWordIndex(probe), -1);
  EXPECT_EQ(list.findByBadness(-1, 0, true), 4);
  EXPECT_EQ(list.findByBadness(-1, 7, false), -1);
}

TEST_F(ResultWordsTest, CategoriesFollowTheSortKey) {
  FixedList list;
  fillByBadness(list, {2, 0, 3, 1});
  list.add({"кот"_w, 1, PartOfSpeechClass::noun, 7});  // beyond rough
  list.setImmediate(true);
  list.setBadnessRange({0, 15});
  list.setSortOrder(SortOrder(WordField::badness, 0), true);
  list.restartSearch();
  Categories c;
  ASSERT_TRUE(list.getCategories(c));
  ASSERT_EQ(c.getCount(), 3);  // perfect, medium, rough; rich has no words
  EXPECT_STREQ(c[0].name.c_str(), "точная"_w);
  EXPECT_EQ(c[0].itemCount, 2);
  EXPECT_EQ(c[1].id, RhymeQualityLevel::medium);
  EXPECT_EQ(c[2].itemCount, 2);
  EXPECT_EQ(c.getFirstItemOfCategory(2), 5);
  list.setSortOrder(SortOrder(WordField::badness, 0), false);
  ASSERT_TRUE(list.getCategories(c));
  EXPECT_EQ(c[0].id, RhymeQualityLevel::rough);
  EXPECT_EQ(c[2].id, RhymeQualityLevel::perfect);

  list.setSortOrder(SortOrder(WordField::word, 1), true);
  ASSERT_TRUE(list.getCategories(c));
  EXPECT_STREQ(c[0].name.c_str(), "[-а]"_w);
  list.setSortOrder(SortOrder(WordField::word, 0), true);
  ASSERT_TRUE(list.getCategories(c));
  EXPECT_STREQ(c[0].name.c_str(), "[д-]"_w);

  list.setImmediate(false);
  list.setMaxBadness(2);
  EXPECT_FALSE(list.getCategories(c));  // nothing while an action is pending
  EXPECT_EQ(c.getCount(), 0);
}

// Grouping says nothing when the list is sorted by the key, when the key's filter already
// picks one value, or when the words fall into fewer than two groups.
TEST_F(ResultWordsTest, GroupingIsTrivialOnlyWhenItWouldShowOneGroup) {
  FixedList list;
  list.add({"кот"_w, 1, PartOfSpeechClass::noun, 0, 0});
  list.add({"мама"_w, 1, PartOfSpeechClass::noun, 2, 3});
  list.add({"пьёт"_w, 2, PartOfSpeechClass::verb, 0, 0});
  list.setImmediate(true);
  list.setBadnessRange({0, 15});
  EXPECT_FALSE(list.isGroupingTrivial(WordField::partOfSpeech));  // empty: never trivial
  list.setSortOrder(SortOrder(WordField::word, 0), true);
  list.restartSearch();
  ASSERT_EQ(list.getCount(), 3);

  EXPECT_TRUE(list.isGroupingTrivial(WordField::word));
  EXPECT_TRUE(list.isGroupingTrivial(WordField::lemma));
  EXPECT_FALSE(list.isGroupingTrivial(WordField::partOfSpeech));
  EXPECT_FALSE(list.isGroupingTrivial(WordField::frequency));
  EXPECT_FALSE(list.isGroupingTrivial(WordField::syllables));
  EXPECT_TRUE(list.isGroupingTrivial(WordField::gramInfo));  // no word has a form
  // Badness groups only with the quality best or any (0..15 counts as any).
  EXPECT_FALSE(list.isGroupingTrivial(WordField::badness));
  list.setBadnessRange({0, 2});  // no quality level: the words are not grouped by one
  ASSERT_EQ(list.getCount(), 3);
  EXPECT_TRUE(list.isGroupingTrivial(WordField::badness));
  list.setQuality(RhymeQualityLevel::any);
  EXPECT_FALSE(list.isGroupingTrivial(WordField::badness));
  list.setQuality(RhymeQualityLevel::best);  // two perfect words and no rich: perfect alone
  EXPECT_TRUE(list.isGroupingTrivial(WordField::badness));
  list.setQuality(RhymeQualityLevel::any);

  list.setSortOrder(SortOrder(WordField::partOfSpeech, 0), true);
  EXPECT_TRUE(list.isGroupingTrivial(WordField::partOfSpeech));
  list.setSortOrder(SortOrder(WordField::word, 0), true);
  list.setSyllableRange(1, 1);
  EXPECT_TRUE(list.isGroupingTrivial(WordField::syllables));
  list.resetSyllableRange();
  list.setFrequencyType(FrequencyType::base);
  EXPECT_TRUE(list.isGroupingTrivial(WordField::frequency));
  EXPECT_THROW(list.isGroupingTrivial(WordField::none), std::invalid_argument);
}

// A phrase with more vowels than there are syllable slots is counted in the last one.
TEST_F(ResultWordsTest, SyllableCountsClampLongPhrases) {
  FixedList list;
  std::string phrase;
  for (int i = 0; i < 17; ++i) phrase += "ма"_w;
  list.add({phrase, 1});
  list.add({"мама"_w, 1});
  list.setImmediate(true);
  list.setSortOrder(SortOrder(WordField::syllables, 0), true);
  list.restartSearch();
  CoreLib::Array<int> counts;
  list.setSyllableRange(0, 20);  // wider than the search: searched again
  ASSERT_EQ(list.countCategories(WordField::syllables, counts), 16);
  EXPECT_EQ(counts[15], 1);
  EXPECT_EQ(counts[2], 1);
  EXPECT_EQ(counts[0], 2);
  Categories c;
  ASSERT_TRUE(list.getCategories(c));
  ASSERT_EQ(c.getCount(), 2);
  EXPECT_STREQ(c[0].name.c_str(), "2 слога"_w);
  EXPECT_STREQ(c[1].name.c_str(), "15 слогов"_w);
}

TEST_F(ResultWordsTest, FilterPanelCountsLeaveTheirOwnFilterOut) {
  FixedList list;
  list.add({"кот"_w, 1, PartOfSpeechClass::noun, 0});
  list.add({"мот"_w, 1, PartOfSpeechClass::noun, 2});
  list.add({"пьёт"_w, 2, PartOfSpeechClass::verb, 0});
  list.add({"вот"_w, 1, PartOfSpeechClass::syntactic, 1});
  list.setImmediate(true);
  list.setBadnessRange({0, 15});
  list.restartSearch();
  list.setPartOfSpeech(PartOfSpeechClass::noun);
  list.setBadnessRange({0, 0});
  EXPECT_EQ(list.getCount(), 1);
  CoreLib::Array<int> counts;
  list.countCategories(WordField::partOfSpeech, counts);
  EXPECT_EQ(counts[PartOfSpeechClass::noun], 1);  // the badness filter applies
  EXPECT_EQ(counts[PartOfSpeechClass::verb], 1);  // the class filter does not
  EXPECT_EQ(counts[PartOfSpeechClass::any], 2);
  list.countCategories(WordField::badness, counts);
  EXPECT_EQ(counts[RhymeQualityLevel::perfect], 1);
  EXPECT_EQ(counts[RhymeQualityLevel::medium], 1);
  EXPECT_EQ(counts[RhymeQualityLevel::any], 2);
  EXPECT_FALSE(list.isGroupingTrivial(WordField::partOfSpeech) && list.getCount() > 1);
}

TEST_F(ResultWordsTest, BestCaptionNamesOneOrTwoLevels) {
  struct Case {
    std::initializer_list<int> counts;
    const char* caption;
  } cases[] = {
      {{10, 5}, "<div class='caption'>Точные и богатые рифмы</div>"},
      {{50, 5}, "<div class='caption'>Точные рифмы</div>"},
  };
  for (const Case& c : cases) {
    FixedList list;
    fillByBadness(list, c.counts);
    list.setImmediate(true);
    list.setQuality(RhymeQualityLevel::best);
    list.restartSearch();
    CoreLib::HtmlPage page;
    ASSERT_TRUE(list.getCaption(page));
    std::string html = Platform::cp1251ToUtf8(page.getHtml().c_str());
    html.erase(std::remove(html.begin(), html.end(), '\n'), html.end());
    EXPECT_EQ(html, c.caption);
  }
  FixedList plain;
  fillByBadness(plain, {1});
  plain.setImmediate(true);
  plain.restartSearch();
  CoreLib::HtmlPage page;
  EXPECT_FALSE(plain.getCaption(page));
}

TEST_F(ResultWordsTest, ItemsAndOutputWords) {
  FixedList list;
  list.add({"кот"_w, 1, PartOfSpeechClass::noun, 1, 3});
  list.setImmediate(true);
  list.restartSearch();
  EXPECT_STREQ(list.getCategoryName(0, WordField::badness).c_str(), "g2");
  EXPECT_STREQ(list.getCategoryName(0, WordField::partOfSpeech).c_str(), "c0");
  EXPECT_STREQ(list.getCategoryName(0, WordField::frequency).c_str(), "g2");
  EXPECT_STREQ(list.getCategoryName(0, WordField::word).c_str(), "");
  CoreLib::CPtr<IOutputWord> out = list.createOutputWord(0);
  ASSERT_TRUE(out);
  EXPECT_STREQ(out->getWord().c_str(), "кот"_w);
  EXPECT_EQ(out->getBadness(), 1);
  EXPECT_FALSE(list.createOutputWord(1));
  EXPECT_THROW(list.createOutputWord(-1), std::invalid_argument);
  EXPECT_EQ(Platform::utf16ToUtf8(list.getWordsPreview(0)), "ко\xCC\x81т");
}

TEST_F(ResultWordsTest, StoredListsAreNeverSearched) {
  ResultWords stored(CoreLib::WordT<CoreLib::StrEx>("кот"_w, 1), DGramInfo(), true);
  EXPECT_TRUE(stored.isStoredList());
  EXPECT_THROW(stored.requestSearch(), std::invalid_argument);
  EXPECT_THROW(stored.restartSearch(), std::invalid_argument);
  EXPECT_THROW(stored.setQueryWord(CoreLib::WordT<CoreLib::StrEx>("дом"_w, 1)),
               std::invalid_argument);  // no linked list
  EXPECT_TRUE(stored.getShownParameters().variants);
  ResultWords plain;
  EXPECT_THROW(plain.search(), std::invalid_argument);
  EXPECT_TRUE(plain.isQueryWordUnset());
}

namespace {

// A list whose words were made from forms of the grammatical dictionary.
class FormList : public ResultWords {
 public:
  struct Entry {
    const char* text;
    int stress;
    DGramInfo gram;
    std::uint32_t lemmaId;  // kNoLemmaId: a word without a form
    int formIndex;
  };
  std::vector<Entry> entries;

  bool search() override {
    found().params = getShownParameters();
    found().params.sortOrder = SortOrder(WordField::none, 0);
    for (const Entry& e : entries) {
      if (e.lemmaId == kNoLemmaId) {
        ResultWord w;
        w.init(e.text, e.stress, PartOfSpeechClass::any, 0, 0);
        addFoundWord(w);
        continue;
      }
      DictLib::Form form(CoreLib::WordT<CoreLib::StrT<31>>(e.text, e.stress), e.gram);
      LemmaRecord lemma;
      lemma.parse("кот+AAAA"_w);
      CoreLib::CPtr<FormAndLemma> source(new FormAndLemma(form, lemma, e.lemmaId, e.formIndex));
      addFoundWord(ResultWord(*source, 0, 0));
    }
    return rebuildShownList();
  }
};

}  // namespace

TEST_F(ResultWordsTest, WordsMadeFromFormsCarryTheirGrammar) {
  const DGramInfo nounPlural(0, grammemeBit(5) | grammemeBit(7));
  const DGramInfo nounSingular(0, grammemeBit(4));
  const DGramInfo verb(2, grammemeBit(9));
  FormList list;
  list.entries = {
      {"коты"_w, 1, nounPlural, 30, 1},
      {"кот"_w, 1, nounSingular, 30, 0},
      {"мурлычет"_w, 4, verb, 12, 3},
      {"мяу"_w, 1, DGramInfo(), kNoLemmaId, 0},
  };
  list.setImmediate(true);
  list.restartSearch();
  ASSERT_EQ(list.getCount(), 4);

  // By lemma: words without a form first, then the lemma ids.
  list.setSortOrder(SortOrder(WordField::lemma, 0), true);
  EXPECT_EQ(shownTexts(list)[0], "мяу"_w);
  EXPECT_EQ(shownTexts(list)[1], "мурлычет"_w);

  // Grouped by grammatical category; a word without grammar sorts last, in no group.
  list.setSortOrder(SortOrder(WordField::gramInfo, 0), true);
  Categories c;
  ASSERT_TRUE(list.getCategories(c));
  ASSERT_EQ(c.getCount(), 2);
  EXPECT_EQ(c[0].id, 0);  // common nouns
  EXPECT_EQ(c[0].itemCount, 2);
  EXPECT_EQ(c[1].id, 11);  // verbs
  EXPECT_EQ(c.findCategoryOfItem(3), -1);
  EXPECT_EQ(shownTexts(list)[3], "мяу"_w);

  // A form found by its lemma and form index although its text differs.
  ResultWord probe(*CoreLib::CPtr<FormAndLemma>(new FormAndLemma(
                       DictLib::Form(CoreLib::WordT<CoreLib::StrT<31>>("котэ"_w, 1), nounPlural),
                       LemmaRecord(), 30, 1)),
                   0, 0);
  int i = list.findWordIndex(probe);
  ASSERT_GE(i, 0);
  EXPECT_STREQ(list.getShownWord(i).c_str(), "коты"_w);

  // Only the grammemes asked for (of a noun: the class follows), only initial forms.
  list.setGramFilter(DGramInfo(0, grammemeBit(5)));
  EXPECT_EQ(shownTexts(list), (std::vector<std::string>{"коты"_w}));
  list.setGramFilter(DGramInfo());
  list.setPartOfSpeech(PartOfSpeechClass::any);
  list.setFilterFlag(true);
  std::vector<std::string> initial = shownTexts(list);
  std::sort(initial.begin(), initial.end());
  EXPECT_EQ(initial, (std::vector<std::string>{"кот"_w, "мяу"_w}));
}
