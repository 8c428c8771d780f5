// The suggestions of the grammatical page for what the user is typing: the lemmas of the
// words of the query, the words that begin with its last word and, when nothing is found,
// the lemmas of one-edit spelling variants, each with its display style. The list runs a
// lemma search of its own for the length of one search.
#pragma once

#include <cstdint>
#include <map>

#include "corelib/FastObject.h"
#include "dictlib/results/ResultWords.h"
#include "morphology/Lemmas.h"
#include "morphology/MorphDict.h"

namespace DictLib {

class MorphSuggestedWords : public ResultWords {
 public:
  // Display styles of the suggested words.
  enum Style : TextStyles {
    kCompletion = 0,
    kAboutItem = TextStyle::italic,
    kLastWordCompletion = TextStyle::indented,
    kSpellingVariant = TextStyle::roseTint,
    kQueryLemma = TextStyle::greenTint,
  };

  // A maximum count of 1 or less is std::invalid_argument.
  MorphSuggestedWords(MorphDict* dict, int maxCount);
  ~MorphSuggestedWords() override;

  CoreLib::CPtr<IOutputWord> createOutputWord(int i) override;
  bool isShownFilterWithinSearch() const override;
  bool hasEmptyQuery() const override;
  void clear() override;
  bool search() override;

  // The display style of a found word; 0 when none was recorded.
  TextStyles styleOf(const ResultWord* word) const;

 private:
  // Appends the search's results with the style, one word per lemma; true when any came.
  bool addResults(const Lemmas& lemmas, TextStyles style);

  CoreLib::CPtr<MorphDict> _dict;
  std::map<const ResultWord*, TextStyles> _styles;
  int _maxCount;
};

}  // namespace DictLib
