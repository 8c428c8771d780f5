// Words one edit away from a word (a letter deleted, two neighbours swapped, a letter
// inserted or replaced), and the lemmas of those the grammatical dictionary knows: the
// suggestions offered for a word it does not know.
#pragma once

#include "corelib/Array.h"
#include "corelib/FastObject.h"
#include "corelib/Language.h"
#include "corelib/StrEx.h"
#include "dictlib/grammar/FormAndLemma.h"

namespace DictLib {

class MorphDict;

class SpellingVariants {
 public:
  // The letters come from the language's alphabet, capitals only when case-sensitive.
  // Generation stops once maxCount candidates were made (-1 or 0: no limit); the
  // variants are then in alphabet order without repeats. The word itself is among them
  // whenever an edit gives it back.
  SpellingVariants(const char* word, CoreLib::Language language, int maxCount, bool caseSensitive);

  int count() const { return _variants.getCount(); }
  const CoreLib::StrEx& at(int i) const { return _variants[i]; }
  const CoreLib::StrEx& word() const { return _word; }

 private:
  CoreLib::StrEx _word;
  CoreLib::Array<CoreLib::StrEx> _variants;
  int _maxCount;
};

class SpellingSuggestions {
 public:
  explicit SpellingSuggestions(MorphDict* dict);

  // Appends the lemmas of the word's variants that the dictionary knows: one result per
  // lemma, in lemma order, at most maxCount of them (-1: all). The word's stress is kept
  // where a variant has the same letter there; its grammatical filter narrows the
  // search. True when there are results.
  bool build(const Form& word, bool formSearch, int maxCount, bool caseSensitive);

  int count() const { return _results.getCount(); }
  const FormAndLemma& at(int i) const { return *_results[i]; }
  int getSelected() const { return _selected; }
  void setSelected(int i) { _selected = i; }

 private:
  CoreLib::CPtr<MorphDict> _dict;
  CoreLib::StrEx _word;
  CoreLib::Array<CoreLib::CPtr<FormAndLemma>> _results;
  int _selected = -1;
};

}  // namespace DictLib
