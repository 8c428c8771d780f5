// The morphology of the entry search over the grammatical dictionary: lemma searches,
// aspect partners and spelling suggestions of DictLib::Lemmas and its neighbours. The
// views hand one of these to their DictLib::DictEntries.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dictlib/textdict/EntryMorphology.h"

namespace DictLib {

class LemmaEntryMorphology : public EntryMorphology {
 public:
  // One object serves every search; it holds no state.
  static LemmaEntryMorphology& instance();

  std::unique_ptr<EntryLemmaSearch> searchLemmas(DictEx& morphDict, const CoreLib::StrEx& word,
                                                 int options, int limit) override;
  // The same search for a word that carries the stress the user gave it: forms stressed
  // elsewhere are left out (forms whose stress is not known stay).
  std::unique_ptr<EntryLemmaSearch> searchStressedLemmas(DictEx& morphDict, const Form& word,
                                                         int options, int limit);
  std::vector<Form> findAspectPartners(DictEx& morphDict, std::uint32_t lemmaId) override;
  std::vector<Form> buildSpellingSuggestions(DictEx& morphDict, const CoreLib::StrEx& word,
                                             int maximum) override;
  // Cases, numbers or genders of the current language's grammatical table.
  std::uint64_t grammemeCategory(std::uint64_t grammemes) const override;
};

}  // namespace DictLib
