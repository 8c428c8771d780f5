// The grammatical view's panel rules: combo items and the ranges and categories they
// stand for, the counts each item shows, and the mode a typed or stored word implies.
#include "views/MorphFilters.h"

#include <gtest/gtest.h>

#include "semantics/semtest_util.h"

using namespace MorphFilters;

namespace {

// Item 0 and any negative item mean 1 to 15 syllables, items 1 to 7 an exact count, and item 8 the
// range 8 to 15. SyllableItem inverts this only for non-negative items, since -1 maps to the same
// range as item 0.
TEST(MorphFilters, SyllableItemsAndTheirRanges) {
  struct Case {
    int item;
    DictLib::IntRange range;
  };
  const Case cases[] = {{0, {1, 15}}, {-1, {1, 15}}, {1, {1, 1}}, {7, {7, 7}}, {8, {8, 15}}};
  for (const Case& c : cases) {
    EXPECT_EQ(SyllableRange(c.item), c.range) << c.item;
    if (c.item >= 0) {
      EXPECT_EQ(SyllableItem(c.range), c.item) << c.item;
    }
  }
  // A stored range no item stands for leaves the combo as it is.
  EXPECT_EQ(SyllableItem({2, 4}), -1);
  // {8, 8} is not the long-words range 8 to 15, so no item stands for it.
  EXPECT_EQ(SyllableItem({8, 8}), -1);
}

// Entry 0 holds the total and entry n the words of n syllables. Items 1 to 7 take their own entry,
// while item 8 sums entries 8 to 15: 3 + 2 + 0×5 + 1 = 6.
TEST(MorphFilters, LongWordsItemCountsEveryWordItFilters) {
  CoreLib::Array<int> counts;
  counts.fill(0, 16);
  counts[0] = 20;  // the total
  counts[2] = 5;
  counts[8] = 3;
  counts[9] = 2;
  counts[15] = 1;
  const std::vector<int> items = SyllableCounts(counts);
  ASSERT_EQ(items.size(), 9u);
  EXPECT_EQ(items[0], 20);
  EXPECT_EQ(items[2], 5);
  EXPECT_EQ(items[8], 6) << "\">7\" filters 8..15 syllables and counts them all";
  CoreLib::Array<int> few;
  // An array of three entries, all 4, so no entry from 8 upward exists and the long-words item
  // gets -1.
  few.fill(4, 3);
  EXPECT_EQ(SyllableCounts(few)[8], -1) << "no counts reach the item";
}

// Item 0 is "all" and maps to any, item i maps to category i − 1, and an item past the count maps
// back to any. The counts array has 28 entries. Item 0 takes entry 27 (40) and item 1 takes entry
// 0 (7).
TEST(MorphFilters, PartOfSpeechItemsShiftByTheAllItem) {
  const int count = 24;
  EXPECT_EQ(PartOfSpeechCategory(0, count), DictLib::PartOfSpeechCategory::any);
  EXPECT_EQ(PartOfSpeechCategory(1, count), 0);
  EXPECT_EQ(PartOfSpeechCategory(count, count), count - 1);
  EXPECT_EQ(PartOfSpeechCategory(count + 1, count), DictLib::PartOfSpeechCategory::any);
  EXPECT_EQ(PartOfSpeechItem(DictLib::PartOfSpeechCategory::any, count), 0);
  EXPECT_EQ(PartOfSpeechItem(5, count), 6);
  CoreLib::Array<int> counts;
  counts.fill(1, 28);
  counts[27] = 40;
  counts[0] = 7;
  const std::vector<int> items = PartOfSpeechCounts(counts, count);
  ASSERT_EQ(items.size(), std::size_t(count + 1));
  EXPECT_EQ(items[0], 40);
  EXPECT_EQ(items[1], 7);
}

TEST(MorphFilters, ModesOfTypedAndStoredWords) {
  auto word = [](const char* utf8) {
    Word w;
    w.assign(semtest::w(utf8).c_str());
    return w;
  };
  auto text = [](const Word& w) { return semtest::u(w.c_str()); };
  // An inner star turns the mode into 3, whatever mode was chosen. A word with no star keeps the
  // given mode.
  EXPECT_EQ(ModeOfInput(CoreLib::StrEx("a*b"), 1), 3);
  EXPECT_EQ(ModeOfInput(CoreLib::StrEx("ab"), 2), 2);

  // Mode 1 appends a star and mode 2 prepends one. For "кошка" with stress on 1, the prepended
  // star moves the stress index to 2.
  const Word prefix = QueryWordOfMode(word("кош"), 1);
  EXPECT_EQ(text(prefix), "кош*");
  EXPECT_EQ(prefix.accent, CoreLib::StressDeduce) << "a prefix's stress is left to the search";
  Word stressed = word("кошка");
  stressed.accent = 1;
  const Word suffix = QueryWordOfMode(stressed, 2);
  EXPECT_EQ(text(suffix), "*кошка");
  EXPECT_EQ(suffix.accent, 2) << "the stress stays on its letter";
  EXPECT_EQ(text(QueryWordOfMode(word("кошка"), 0)), "кошка");

  struct Case {
    const char* stored;
    int lastMode;
    const char* word;
    int mode;
  };
  // A stored word whose star matches the last mode loses it and keeps that mode. A star on the
  // other side or inside gives mode 3 with the word as stored, and no star gives mode 0.
  const Case cases[] = {
      {"кош*", 1, "кош", 1}, {"*шка", 2, "шка", 2},    {"кош*", 2, "кош*", 3},
      {"к*а", 1, "к*а", 3},  {"кошка", 1, "кошка", 0},
  };
  for (const Case& c : cases) {
    const HistoryWord h = FromHistoryWord(word(c.stored), c.lastMode);
    EXPECT_EQ(text(h.word), c.word) << c.stored;
    EXPECT_EQ(h.mode, c.mode) << c.stored;
  }
}

}  // namespace
