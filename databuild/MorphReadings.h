// How the grammatical dictionary writes a word of a semantic dictionary's source: its
// stress and "ё" where every reading of the word agrees and no other lexeme spelled alike
// could have lent the stress, in the case the source wrote it, and its part of speech where
// it has exactly one reading. Nothing is guessed: a word whose readings differ, or whose
// stress the grammatical dictionary leaves open, stays as it was given.
#pragma once

#include <string>
#include <unordered_map>

#include "corelib/FastObject.h"
#include "databuild/SynonymSource.h"
#include "morphology/MorphDict.h"

namespace DataTools {

class MorphReadings : public WordReadings {
 public:
  explicit MorphReadings(DictLib::MorphDict& dict) : _dict(dict) {}
  Spelling spell(const std::string& word, const std::string& partOfSpeech) override;
  Spelling spellInPhrase(const std::string& word) override;

  // The labels a semantic dictionary's "Gram" element gives a lemma of this grammar:
  // "м.", "ж.", "ср.", "м. и ж.", "мн." for nouns, "прил.", "нсв", "св", "нареч." and so
  // on; "" where the label table has none (a predicative, a participle).
  static std::string gramLabels(const DictLib::DGramInfo& info);

 private:
  Spelling cached(const std::string& word, const std::string& partOfSpeech, bool inPhrase);
  Spelling lookUp(const std::string& word, const std::string& partOfSpeech, bool inPhrase);

  DictLib::MorphDict& _dict;
  std::unordered_map<std::string, Spelling> _cache;
};

}  // namespace DataTools
