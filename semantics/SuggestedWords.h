// The word list of the card views: the headwords of the view's dictionaries that fit the
// typed word or phrase, found by several entry searches in turn, each shown in a style
// that tells how it was found.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "dictlib/results/ResultWords.h"
#include "dictlib/textdict/DictEntries.h"

namespace SemanticsLib {

class SuggestedWords : public DictLib::ResultWords {
 public:
  // Display styles of the words.
  static constexpr DictLib::TextStyles kAboutStyle = DictLib::TextStyle::italic;  // "О словаре"
  static constexpr DictLib::TextStyles kMainEntryStyle = DictLib::TextStyle::bold;  // an "Entry"
  static constexpr DictLib::TextStyles kPrefixStyle =
      DictLib::TextStyle::indented;  // phrase: by prefix
  static constexpr DictLib::TextStyles kFormStyle =
      DictLib::TextStyle::roseTint;  // word: by its forms
  static constexpr DictLib::TextStyles kLemmaStyle = DictLib::TextStyle::greenTint;  // by lemmas
  static constexpr DictLib::TextStyles kPhraseStyle =
      DictLib::TextStyle::blueTint;  // phrase searches

  SuggestedWords(const DictLib::DictEntries::Dictionaries& dictionaries, int maxCount);

  bool search() override;
  void clear() override;
  // With no query the list's first row stands for the dictionaries ("О словаре").
  bool hasEmptyQuery() const override { return getQueryWord().isEmpty(); }
  CoreLib::CPtr<DictLib::IOutputWord> createOutputWord(int i) override;
  // Keeps or drops the reference entries; a change searches again (at once once the list
  // has been searched, else as its pending action).
  bool setShowReferenceEntries(bool show);
  bool getShowReferenceEntries() const { return _showReferenceEntries; }
  const DictLib::DictEntries::Dictionaries& getDictionaries() const { return _dictionaries; }
  // The style of a listed word (0 when it has none).
  DictLib::TextStyles styleOf(const DictLib::ResultWord& word) const;
  // Whether the list answers the typed word itself (its entry or its lemmas'; a final
  // star's prefix listing), rather than offering only words near it, by their beginning,
  // spelling or place in the alphabet, which the user has to choose from.
  bool answersQuery() const { return _answersQuery; }

 private:
  DictLib::DictEntries::Dictionaries _dictionaries;
  std::unordered_map<const DictLib::ResultWord*, DictLib::TextStyles> _styles;
  bool _showReferenceEntries = true;
  bool _answersQuery = false;
  bool _searched = false;
};

}  // namespace SemanticsLib
