// What a result list reads of the form record a found word was made from: its
// grammatical information and its place in the morphological dictionary. Words made
// without a form have none of it.
#pragma once

#include <cstdint>

#include "corelib/FastObject.h"
#include "dictlib/grammar/DGramInfo.h"
#include "dictlib/results/ResultWord.h"

namespace DictLib::detail {

struct WordSource {
  bool present = false;
  DGramInfo gramInfo;                // none without a source
  std::uint32_t lemmaId = 0xFFFFFF;  // ids below 0xFFFFFF are valid
  std::uint8_t formIndex = 0;
  // The source is the initial form of a lemma the dictionary knows whole.
  bool completeInitialForm = false;
};

WordSource wordSource(const ResultWord& word);

// {lemma id, form index} order: an invalid id first, then ids, then form indexes.
int compareFormIds(const WordSource& a, const WordSource& b);

// The source of a word read back from a stored list: its form (text, stress, grammatical
// information) with an empty lemma record.
CoreLib::CPtr<CoreLib::CFastObject> makeStoredSource(const char* text, int stress,
                                                     const DGramInfo& gramInfo,
                                                     std::uint32_t formId);

}  // namespace DictLib::detail
