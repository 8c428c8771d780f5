/*
 * Checks the RhymeFilters rules that carry the filter panel's values into rhyme query parameters
 * and back. ToParameters reads a PanelValues (combo items, spin positions, boxes, layout and mode
 * flags) over parameters already stored, whose old ranges decide which spin moved; FromParameters
 * writes parameters back into a PanelValues. Further cases cover the switch between the quality
 * combo and the badness spins, key and spin moves that keep a badness range ordered within 0..5,
 * the defaults applied and compared, and the counts beside each combo item.
 */
#include "views/RhymeFilters.h"

#include <gtest/gtest.h>

using namespace RhymeFilters;
using DictLib::ByteRange;
using DictLib::IntRange;
using Q = PhoneticsLib::RhymeQualityLevel;

namespace {

RhymeLib::RhymeQueryParameters Stored(ByteRange badness, IntRange syllables) {
  RhymeLib::RhymeQueryParameters p;
  p.Badness = badness;
  p.Syllables = syllables;
  return p;
}

}  // namespace

// The stored lower end tells which spin moved: in {3, 1, 3} the lower spin still reads the stored
// 3, so the upper end moved to 1 and both take 1; in {3, 1, 0} the lower end moved to 3 and the
// upper follows it.
TEST(RhymeFiltersTest, BadnessSpinsReadInOrderKeepingTheMovedEnd) {
  struct Case {
    int lo, hi, storedLo, wantLo, wantHi;
  } cases[] = {
      {3, 1, 3, 1, 1},  // the upper end moved below the stored lower one: both follow it
      {3, 1, 0, 3, 3},  // the lower end moved above the upper one: the upper follows
      {1, 4, 1, 1, 4},  {7, 2, 0, 0, 2},  // a lower position past the spin reads as 0
      {-1, 2, 0, 0, 2},                   // and so does a negative one (a byte above 5)
      {2, 9, 2, 2, 5},                    // an upper one past the spin stops at 5
  };
  for (const Case& c : cases) {
    PanelValues panel;
    panel.badnessMode = true;
    panel.badnessLo = c.lo;
    panel.badnessHi = c.hi;
    RhymeLib::RhymeQueryParameters p = Stored({std::uint8_t(c.storedLo), 5}, {1, 7});
    ToParameters(panel, {}, true, p);
    EXPECT_EQ(p.Quality, Q::unknown) << c.lo << ".." << c.hi;
    EXPECT_EQ(p.Badness, ByteRange(std::uint8_t(c.wantLo), std::uint8_t(c.wantHi)))
        << c.lo << ".." << c.hi << " stored " << c.storedLo;
  }
}

// Each combo is read by its item data: quality item 2 gives rich, syllable item 3 gives exactly
// 3..3, part of speech 1 noun, lexis 4 rare; the sort order and ascending flag come from the
// arguments.
TEST(RhymeFiltersTest, CombosReadAsTheirItemData) {
  PanelValues panel;
  panel.quality = 2;
  panel.syllableItem = 3;
  panel.partOfSpeech = 1;
  panel.lexis = 4;
  RhymeLib::RhymeQueryParameters p = Stored({0, 5}, {1, 7});
  p.VariantsSearch = true;
  const DictLib::SortOrder order(DictLib::WordField::partOfSpeech, 0);
  ToParameters(panel, order, false, p);
  EXPECT_EQ(p.Quality, Q::rich);
  EXPECT_EQ(p.Syllables, IntRange(3, 3));
  EXPECT_FALSE(p.VariantsSearch) << "the simple layout has no variants box";
  EXPECT_EQ(p.PartOfSpeech, DictLib::PartOfSpeechClass::noun);
  EXPECT_EQ(p.FrequencyType, DictLib::FrequencyType::rare);
  EXPECT_EQ(p.Sorting, order);
  EXPECT_FALSE(p.AscendingOrder);

  // "все" and no selection read as every value.
  panel.syllableItem = 0;
  // Syllable item 0 gives 1..7 although the call before stored 3..3; parts of speech 0, -1 and 12
  // all read as any, while 11 reads as phrase.
  for (int none : {0, -1, 12}) {
    panel.partOfSpeech = none;
    ToParameters(panel, order, false, p);
    EXPECT_EQ(p.PartOfSpeech, DictLib::PartOfSpeechClass::any) << none;
    EXPECT_EQ(p.Syllables, IntRange(1, 7));
  }
  panel.partOfSpeech = 11;
  ToParameters(panel, order, false, p);
  EXPECT_EQ(p.PartOfSpeech, DictLib::PartOfSpeechClass::phrase);
}

// As with badness, {5, 3} over a stored lower 5 moved the upper end and both take 3, over a stored
// 1 the lower end moved and the upper follows to 5; a lower 0 reads as 1, and {9, 9} gives the
// whole 1..7.
TEST(RhymeFiltersTest, FullLayoutSyllableSpinsAndTheGroupsBox) {
  struct Case {
    int lo, hi, storedLo, wantLo, wantHi;
  } cases[] = {
      {2, 4, 1, 2, 4}, {5, 3, 5, 3, 3}, {5, 3, 1, 5, 5}, {0, 4, 1, 1, 4}, {9, 9, 1, 1, 7},
  };
  for (const Case& c : cases) {
    PanelValues panel;
    panel.simpleLayout = false;
    panel.syllableLo = c.lo;
    panel.syllableHi = c.hi;
    panel.variants = true;
    RhymeLib::RhymeQueryParameters p = Stored({0, 1}, {c.storedLo, 7});
    ToParameters(panel, {}, true, p);
    EXPECT_EQ(p.Syllables, IntRange(c.wantLo, c.wantHi)) << c.lo << ".." << c.hi;
    EXPECT_TRUE(p.VariantsSearch);
  }
  // The groups box counts only while it is enabled.
  PanelValues panel;
  panel.groups = true;
  RhymeLib::RhymeQueryParameters p;
  ToParameters(panel, {}, true, p);
  EXPECT_FALSE(p.CognateWordsShow);
  panel.groupsEnabled = true;
  ToParameters(panel, {}, true, p);
  EXPECT_TRUE(p.CognateWordsShow);
}

TEST(RhymeFiltersTest, ParametersShownInThePanel) {
  RhymeLib::RhymeQueryParameters p = Stored({1, 3}, {2, 4});
  p.Quality = Q::medium;
  p.PartOfSpeech = DictLib::PartOfSpeechClass::verb;
  p.FrequencyType = DictLib::FrequencyType::base;

  PanelValues simple;
  simple.syllableItem = 5;
  FromParameters(p, simple);
  // Medium shows as quality item 3, verb as part-of-speech item 5 and base as lexis item 1 in the
  // simple layout.
  EXPECT_EQ(simple.quality, 3);
  EXPECT_EQ(simple.syllableItem, 0) << "a range of syllables shows as \"все\"";
  EXPECT_EQ(simple.partOfSpeech, 5);
  EXPECT_EQ(simple.lexis, 1);
  EXPECT_EQ(simple.badnessLo, 0) << "the spins are left alone in quality mode";

  p.Syllables = {3, 3};
  p.Quality = Q::unknown;  // no item: the combo keeps its choice
  p.PartOfSpeech = DictLib::PartOfSpeechClass::phrase;
  FromParameters(p, simple);
  EXPECT_EQ(simple.syllableItem, 3);
  EXPECT_EQ(simple.quality, 3);
  // Phrase, like an unknown quality, leaves its combo where it was, on item 5; any then selects
  // item 0.
  EXPECT_EQ(simple.partOfSpeech, 5);
  p.PartOfSpeech = DictLib::PartOfSpeechClass::any;
  FromParameters(p, simple);
  EXPECT_EQ(simple.partOfSpeech, 0);

  PanelValues full;
  full.simpleLayout = false;
  full.badnessMode = true;
  p.Syllables = {2, 4};
  p.VariantsSearch = true;
  // With the full layout in badness mode both ranges go to their pairs of spins and VariantsSearch
  // to the box.
  FromParameters(p, full);
  EXPECT_EQ(std::make_pair(full.badnessLo, full.badnessHi), std::make_pair(1, 3));
  EXPECT_EQ(std::make_pair(full.syllableLo, full.syllableHi), std::make_pair(2, 4));
  EXPECT_TRUE(full.variants);

  // What is read back from shown parameters is what was shown.
  RhymeLib::RhymeQueryParameters again = p;
  ToParameters(full, p.Sorting, p.AscendingOrder, again);
  EXPECT_EQ(again.Badness, p.Badness);
  EXPECT_EQ(again.Syllables, p.Syllables);
}

TEST(RhymeFiltersTest, WithoutAQualityComboTheSpinsGiveTheQuality) {
  EXPECT_TRUE(UsesBadness(false, false));
  EXPECT_TRUE(UsesBadness(true, true));
  // Of the three flag pairs shown, only false then true returns false.
  EXPECT_FALSE(UsesBadness(false, true));
}

TEST(RhymeFiltersTest, QualityKeysStopAtTheLimits) {
  struct Case {
    bool better;
    int lo, hi;
    bool moved;
    int wantLo, wantHi;
  } cases[] = {
      {true, 2, 3, true, 2, 2},  {true, 2, 2, true, 1, 1},  {true, 0, 0, false, 0, 0},
      {false, 2, 2, true, 3, 3}, {false, 1, 4, true, 2, 4}, {false, 5, 5, false, 5, 5},
  };
  for (const Case& c : cases) {
    int lo = c.lo, hi = c.hi;
    // The result says whether the range moved: better first brings the upper end down to the lower
    // ({2, 3} to {2, 2}) and then steps both down, worse raises the lower end by one ({1, 4} to
    // {2, 4}); 0..0 and 5..5 stay and give false.
    EXPECT_EQ(c.better ? BetterBadness(lo, hi) : WorseBadness(lo, hi), c.moved)
        << c.better << " " << c.lo << ".." << c.hi;
    EXPECT_EQ(std::make_pair(lo, hi), std::make_pair(c.wantLo, c.wantHi));
  }
}

TEST(RhymeFiltersTest, SpinMovesRefusedOutsideTheRangeAndKeptInOrder) {
  struct Case {
    bool lower;
    int position, delta;
    bool accepted;
    int wantLo, wantHi;
  } cases[] = {
      {true, 2, 1, true, 3, 3},    // the lower end pushes the upper one
      {false, 2, -1, true, 1, 1},  // the upper end pulls the lower one
      {true, 0, -1, false, 2, 2}, {false, 5, 1, false, 2, 2}, {true, 1, 0, true, 1, 2},
  };
  // From 2..2 a lower spin moved to 3 pushes the upper to 3 and an upper one moved to 1 pulls the
  // lower down; a move to -1 or 6 is refused with the range unchanged, while a zero delta is
  // accepted and sets the moved end to its position, here 1.
  for (const Case& c : cases) {
    int lo = 2, hi = 2;
    EXPECT_EQ(MoveBadnessSpin(c.lower, c.position, c.delta, lo, hi), c.accepted);
    EXPECT_EQ(std::make_pair(lo, hi), std::make_pair(c.wantLo, c.wantHi))
        << c.lower << " " << c.position << "+" << c.delta;
  }
}

TEST(RhymeFiltersTest, SwitchingBetweenQualityAndBadness) {
  // Rich maps to badness 1..1 without a new query; best takes the range passed, and needs a run,
  // when the flag is true, else 0..0.
  ToBadness rich = SwitchToBadness(Q::rich, true, {0, 2});
  EXPECT_EQ(rich.range, ByteRange(1, 1));
  EXPECT_FALSE(rich.needsQuery);
  ToBadness best = SwitchToBadness(Q::best, true, {0, 2});
  EXPECT_EQ(best.range, ByteRange(0, 2)) << "the range the adaptive search chose";
  EXPECT_TRUE(best.needsQuery);
  EXPECT_EQ(SwitchToBadness(Q::best, false, {0, 2}).range, ByteRange(0, 0));

  struct Case {
    int lo, hi, quality;
    bool query;
  } cases[] = {
      {2, 2, Q::medium, false}, {1, 3, Q::rich, true}, {0, 3, Q::any, false},
      {0, 5, Q::any, true},     {4, 5, Q::any, true},  {3, 1, Q::rich, true},
  };
  // Traced: 2..2 gives medium and 0..3 any with no run, while 1..3 and the reversed 3..1 give rich
  // and 0..5 and 4..5 give any, each needing a run.
  for (const Case& c : cases) {
    const ToQuality q = SwitchToQuality(c.lo, c.hi);
    EXPECT_EQ(q.quality, c.quality) << c.lo << ".." << c.hi;
    EXPECT_EQ(q.needsQuery, c.query) << c.lo << ".." << c.hi;
  }
}

TEST(RhymeFiltersTest, DefaultsAndTheTestOfThem) {
  Defaults d;
  d.settingsQuality = Q::perfect;
  d.initialBadness = {0, 2};
  RhymeLib::RhymeQueryParameters p = Stored({3, 4}, {2, 2});
  p.PartOfSpeech = DictLib::PartOfSpeechClass::noun;
  p.FrequencyType = DictLib::FrequencyType::rare;
  p.VariantsSearch = true;
  EXPECT_FALSE(AreAtDefaults(d, p));
  ApplyDefaults(d, p);
  EXPECT_EQ(p.Quality, Q::perfect);
  EXPECT_EQ(p.Badness, ByteRange(0, 2));
  EXPECT_EQ(p.PartOfSpeech, DictLib::PartOfSpeechClass::any);
  EXPECT_EQ(p.Syllables, IntRange(1, 7));
  EXPECT_EQ(p.FrequencyType, DictLib::FrequencyType::any);
  EXPECT_TRUE(p.VariantsSearch) << "the simple layout leaves the variants alone";
  EXPECT_TRUE(AreAtDefaults(d, p));

  // The selected words are shown whole: any quality, the full badness range, variants.
  d.showSelected = true;
  d.simpleLayout = false;
  // Showing the selected words in the full layout, the defaults become any quality over badness
  // 0..5, and the variants box enters the comparison.
  EXPECT_FALSE(AreAtDefaults(d, p));
  ApplyDefaults(d, p);
  EXPECT_EQ(p.Quality, Q::any);
  EXPECT_EQ(p.Badness, ByteRange(0, 5));
  EXPECT_TRUE(AreAtDefaults(d, p));
  p.VariantsSearch = false;
  EXPECT_FALSE(AreAtDefaults(d, p));

  // In badness mode the quality is the spins' range, and only the range is compared.
  Defaults b;
  b.badnessMode = true;
  b.initialBadness = {0, 1};
  ApplyDefaults(b, p);
  EXPECT_EQ(p.Quality, Q::unknown);
  EXPECT_TRUE(AreAtDefaults(b, p));
  p.Badness = {0, 2};
  EXPECT_FALSE(AreAtDefaults(b, p));
}

TEST(RhymeFiltersTest, CountsPerComboItem) {
  CoreLib::Array<int> pos;
  for (int i = 0; i < 12; ++i) pos.setAtGrow(i, i * 10);
  // Item 0 takes the array's last entry (110) and item n takes entry n - 1, so twelve entries make
  // eleven items and item 10 shows 90.
  const std::vector<int> items = PartOfSpeechCounts(pos);
  ASSERT_EQ(items.size(), 11u);
  EXPECT_EQ(items[0], 110) << "\"все\" shows the total";
  EXPECT_EQ(items[1], 0);
  EXPECT_EQ(items[10], 90);

  CoreLib::Array<int> syllables;
  for (int i = 0; i < 16; ++i) syllables.setAtGrow(i, 100 - i);
  // Only the first eight syllable entries make items, 100 down to 93.
  EXPECT_EQ(SyllableCounts(syllables), (std::vector<int>{100, 99, 98, 97, 96, 95, 94, 93}));

  CoreLib::Array<int> few;
  few.setAtGrow(0, 7);
  // An absent entry shows as -1: one entry gives quality item 0 its 7 and the other five -1, and
  // the part-of-speech total at entry 11 is absent too.
  EXPECT_EQ(QualityCounts(few), (std::vector<int>{7, -1, -1, -1, -1, -1}));
  EXPECT_EQ(PartOfSpeechCounts(few)[0], -1);
}
