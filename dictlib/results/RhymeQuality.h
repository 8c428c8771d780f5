// The badness range that each rhyme quality level stands for, and the translations
// between badness and quality that grade found words and bound searches.
#pragma once

#include <cstdint>

#include "dictlib/results/ResultValueTypes.h"

namespace PhoneticsLib {

// {lo, hi} of the levels 0 best .. 5 any. Best is chosen per list; here it is perfect's.
extern const DictLib::ValueRange<std::uint8_t> QualityBadnessRanges[6];

// The first level of 1..5 whose range equals the range exactly; else any (5) when the
// range covers any's whole range; else unknown (6). Never best.
RhymeQualityLevel qualityOfBadnessRange(const DictLib::ValueRange<std::uint8_t>& range);
// The first level of 1..5 whose range holds the badness; unknown (6) above 3.
RhymeQualityLevel qualityOfBadness(std::uint8_t badness);
// 3: the largest badness that still has a quality.
std::uint8_t worstQualityBadness();

}  // namespace PhoneticsLib
