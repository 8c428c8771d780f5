/*
 * Checks how rhyme badness becomes a quality level, both for badness ranges and for single badness
 * values, and pins the worst-quality badness and the first entry of QualityBadnessRanges.
 */
#include "dictlib/results/RhymeQuality.h"

#include <gtest/gtest.h>

using namespace PhoneticsLib;
using Range = DictLib::ValueRange<std::uint8_t>;

TEST(RhymeQuality, RangesAndBadnessMapToLevels) {
  struct {
    Range range;
    int level;
  } ranges[] = {{{0, 3}, 5}, {{0, 7}, 5}, {{0, 2}, 6}, {{1, 3}, 6},
                {{3, 3}, 4}, {{2, 2}, 3}, {{0, 0}, 1}, {{1, 1}, 2}};
  // The bounds are cast to int because a std::uint8_t streams as a character.
  for (const auto& c : ranges)
    EXPECT_EQ(qualityOfBadnessRange(c.range), c.level) << int(c.range.lo) << ";" << int(c.range.hi);
  struct {
    int badness, level;
  } badness[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 6}, {15, 6}, {255, 6}};
  for (const auto& c : badness) EXPECT_EQ(qualityOfBadness(std::uint8_t(c.badness)), c.level);
  EXPECT_EQ(worstQualityBadness(), 3);
  EXPECT_EQ(QualityBadnessRanges[0], Range(0, 0));
}
