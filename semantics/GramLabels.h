// The grammatical labels of entry paradigms ("м", "ед", "прил", "местоим сущ", ...) and
// their reading into grammatical information of the Russian grammatical code table.
#pragma once

#include <cstdint>

#include "corelib/StrEx.h"
#include "dictlib/grammar/DGramInfo.h"

namespace SemanticsLib {

struct GramLabel {
  const char* label;
  std::uint8_t partOfSpeech;  // 255: none
  std::uint32_t grammemesLow;
  std::uint32_t grammemesHigh;
};

inline constexpr int kGramLabelCount = 33;
extern const GramLabel gramLabels[kGramLabelCount];

// The labels of a text split at " ._,"; the parts of speech seen go to `partsSeen` as bits.
DictLib::DGramInfo parseGramLabels(const char* text, std::uint32_t* partsSeen = nullptr);
// The labels of the "Gram" child of a "Paradigm" element's XML; empty on a parse error.
DictLib::DGramInfo parseParadigmGram(const CoreLib::StrEx& paradigmXml,
                                     std::uint32_t* partsSeen = nullptr);

}  // namespace SemanticsLib
