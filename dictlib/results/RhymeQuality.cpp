/*
 * Maps badness values and badness ranges to rhyme quality levels through one table that holds a
 * badness range for each level.
 */
#include "dictlib/results/RhymeQuality.h"

namespace PhoneticsLib {

// Levels 0 and 1 share {0, 0}, and any spans {0, 3}, so any range that covers 0..3 counts as any.
const DictLib::ValueRange<std::uint8_t> QualityBadnessRanges[6] = {{0, 0}, {0, 0}, {1, 1},
                                                                   {2, 2}, {3, 3}, {0, 3}};

// The scan starts at perfect, so best is never returned. For example, {1, 1} gives level 2, {0, 5}
// gives any, and {1, 2} gives unknown.
RhymeQualityLevel qualityOfBadnessRange(const DictLib::ValueRange<std::uint8_t>& range) {
  for (std::uint8_t level = RhymeQualityLevel::perfect; level <= RhymeQualityLevel::any; ++level)
    if (QualityBadnessRanges[level] == range) return level;
  const auto& any = QualityBadnessRanges[RhymeQualityLevel::any];
  if (range.lo <= any.lo && range.hi >= any.hi) return RhymeQualityLevel::any;
  return RhymeQualityLevel::unknown;
}

// Badness 0 gives level 1 because the scan starts at perfect, and badness 4 gives unknown.
RhymeQualityLevel qualityOfBadness(std::uint8_t badness) {
  for (std::uint8_t level = RhymeQualityLevel::perfect; level <= RhymeQualityLevel::any; ++level)
    if (QualityBadnessRanges[level].contains(badness)) return level;
  return RhymeQualityLevel::unknown;
}

std::uint8_t worstQualityBadness() { return QualityBadnessRanges[RhymeQualityLevel::any].hi; }

}  // namespace PhoneticsLib
