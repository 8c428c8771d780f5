// What the entry search of the text dictionaries asks of the morphology: lemma searches
// over a morphological dictionary with the forms of the lemmas found, the aspect partners
// of a verb and spelling suggestions. The morphology lies above this library, so
// it implements these interfaces and the caller hands the implementation to the search.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "corelib/StrEx.h"
#include "dictlib/grammar/DGramInfo.h"
#include "dictlib/grammar/Form.h"

namespace DictLib {

class DictEx;

// One finished lemma search and its results, each a found form with its lemma.
class EntryLemmaSearch {
 public:
  virtual ~EntryLemmaSearch() = default;

  virtual int getCount() const = 0;
  // Result i: in a form search the lemma form of the found form. Letters, stress and
  // grammatical information.
  virtual Form getResult(int i) const = 0;
  // The form that was found for result i.
  virtual Form getFoundForm(int i) const = 0;
  virtual std::uint32_t getLemmaId(int i) const = 0;
  // The first result whose found form's part of speech matches (255 matches any) and
  // whose grammemes include the wanted ones; -1 when none.
  virtual int findByGramInfo(const DGramInfo& info) const = 0;
  // The same over the results (getResult); -1 when none.
  virtual int findFormByGramInfo(const DGramInfo& info) const = 0;
  // The index, in the paradigm of result i's lemma, of the first form that carries the
  // information; -1 when none.
  virtual int formIndexForGram(int i, const DGramInfo& info) const = 0;
  // Form n of the lemma of result i.
  virtual Form buildForm(int i, int n) const = 0;
  virtual bool isVerbFamily(int i) const = 0;
};

class EntryMorphology {
 public:
  // Stress known, ё variants, grammemes and part of speech.
  static constexpr int kLemmaSearchOptions = 0x8010C;

  virtual ~EntryMorphology() = default;

  // Searches the word, as a pattern when it holds "*" or "+" and as a form otherwise,
  // keeping at most `limit` results (-1: all). Null when the dictionary is no
  // morphological dictionary or nothing was found.
  virtual std::unique_ptr<EntryLemmaSearch> searchLemmas(DictEx& morphDict,
                                                         const CoreLib::StrEx& word, int options,
                                                         int limit) = 0;
  // The aspect-pair partners of a verb lemma; empty for other lemmas.
  virtual std::vector<Form> findAspectPartners(DictEx& morphDict, std::uint32_t lemmaId) = 0;
  // The known words one edit away from the word, at most `maximum` (-1: any number).
  virtual std::vector<Form> buildSpellingSuggestions(DictEx& morphDict, const CoreLib::StrEx& word,
                                                     int maximum) = 0;
  // The grammemes of the grammatical category that holds the given grammemes (the cases
  // for the nominative); 0 when the table has no such category.
  virtual std::uint64_t grammemeCategory(std::uint64_t grammemes) const = 0;
};

}  // namespace DictLib
