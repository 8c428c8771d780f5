// The rhyme dictionary's output: turns one typed query into an HTML card and a filled
// result list. It checks the query word, settles its stress (from the rhyme dictionary,
// the grammatical dictionary or by prediction, asking the user when several stresses
// remain), writes the query-word card, runs the rhyme search over the result list,
// narrows a result that exceeds the maximum and explains an empty one. The result page,
// the card and the table of stress variants are written in RhymeHtmlOutputPage.cpp.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "corelib/Array.h"
#include "corelib/FastObject.h"
#include "dictlib/grammar/Form.h"
#include "dictlib/results/ResultWordsInterfaces.h"
#include "morphology/Lemmas.h"
#include "phonetics/QueryHtmlOutputEx.h"
#include "phonetics/RhymeBadnessSettings.h"
#include "rhymelib/RhymeDict.h"
#include "rhymelib/RhymeQueryParameters.h"

namespace RhymeLib {

class RhymeHtmlOutput : public DictLib::QueryHtmlOutputEx {
 public:
  // String ids of the messages this output writes (Russian; English at the next id).
  enum MessageId : unsigned {
    kWordTooLong = 1205,
    kNotRussian = 1207,
    kUnaccented = 1209,
    kStressNotFound = 1211,
    kSetStressHelp = 1213,
    kRhymesNotFound = 1219,
    kTooManyRhymes = 1221,
    kTooManyRhymesHelp = 1223,
    kTooManyRhymesComment = 1225,
    kEmptyWord = 1253,
    kSpecifyStress = 1257,
    kStressesPredicted = 1259,
    kStressPredicted = 1261,
    kPredictionHelp = 1263,
    kQualityNotFound = 1510,
    kBadnessNotFound = 1520,
    kQualityNotSelected = 1522,
    kBadnessNotSelected = 1524,
    kBadnessOne = 1526,
    kBadnessRange = 1528,
    kOtherQualityHelp = 1530,
    kResetFiltersHelp = 1540,
    kNoLetterWords = 1600,
    kLastWordTooLong = 1602,
    kLastRussianWordTooLong = 1604,
    kPhraseTooLong = 1764,
  };
  // The help page beside the program.
  static constexpr const char16_t* kHelpFileName = u"rhyme_dic_help.htm";

  RhymeHtmlOutput();
  ~RhymeHtmlOutput() override;

  // The base's parameters, then the rhyme parameters from the store's primary and
  // secondary sets; the flag of changed parameters is set when they changed.
  bool loadParameters() override;
  bool saveParameters() override;
  bool resetParameters() override;
  // The list and the output forget the query word.
  void onRunFinished() override;
  // A new list, or a new transcriber, is attached to the rhyme search again before the
  // next search.
  bool setResultWords(DictLib::ResultWords* list) override;
  bool setDictionaries(CoreLib::Language language, DictLib::MorphDict* morphDict,
                       PhoneticsLib::PhoneticDict* phoneticDict) override;
  bool isDictionaryReady() const override;
  // The grammatical dictionary through the base (a missing orthoepic dictionary only
  // leaves the transcription without exceptions), then the rhyme dictionary from the
  // parameters' file name in the program folder; its language must be the query's.
  bool loadDictionaryOnDemand() override;
  const DictLib::Dict* findDamagedDictionary() const override;
  // The rhyme dictionary reports through the same meter; std::invalid_argument without
  // a rhyme dictionary.
  void setMeter(DictLib::COperationMeter* meter) override;
  bool validateQueryWord() override;
  DictLib::QueryStatus runSearch() override;
  bool writeResults(DictLib::QueryStatus status) override;
  bool writeInfo() override;
  bool writeDescription() override;

  // The base's defaults and the rhyme parameters made the new defaults.
  virtual void storeAllDefaults();
  // The word with its stress, its transcription and its grammar, unless the controller
  // shows the word itself (then false).
  virtual bool writeQueryWordCard(const DictLib::Form& form);

  // Attaches the dictionary (counted), releasing the one attached before.
  void setRhymeDict(RhymeDict* dict);
  RhymeDict* getRhymeDict() const { return _rhymeDict.get(); }
  RhymeQueryParameters& getRhymeParameters() { return _rhymeParameters; }
  const RhymeQueryParameters& getRhymeParameters() const { return _rhymeParameters; }
  // Whether the last loading or run changed the parameters (the view then reads them
  // back).
  bool areParametersChanged() const { return _parametersChanged; }
  // The lemma search over the grammatical dictionary; null before setDictionaries.
  DictLib::Lemmas* getLemmas() const { return _lemmas.get(); }

  // The steps of the run.
  // Settles the stress of the word to rhyme into `form`: status 2 when settled, 0 when it
  // cannot be, 5 when the user is asked to choose between stresses.
  DictLib::QueryStatus prepareQueryWord(DictLib::Form& form);
  // Candidate stresses from the rhyme dictionary, the grammatical dictionary or the
  // prediction; the status as prepareQueryWord's.
  DictLib::QueryStatus findStress(DictLib::Form& form);
  // Takes out of predicted stresses the positions no reading of the word allows: the last
  // letter of a comparative ("кра́ше", never "краше́"). The readings are the grammatical
  // dictionary's, found in the word's own case (a lower-case word is no name); a word it
  // does not know, or whose every position would go, keeps them all.
  void dropImpossibleStresses(const DictLib::Form& form, CoreLib::Array<int>& positions);
  // The record of the last lemma search that gives the form its word, stress and
  // grammar; null when every record puts ё where the user stressed е;
  // std::invalid_argument when the search left no record.
  const DictLib::Form* chooseDictionaryForm(const DictLib::Form& form) const;
  // Whether a record of the lemma search is another word than the one typed: the user
  // stressed е and the record has ё there ("все'" is not всё). The typed stress decides.
  bool refusesRecord(const DictLib::Form& record, const DictLib::Form& form) const;
  // The forms of the lexemes of which the settled word is a form, after the lemma search
  // of prepareQueryWord: the search leaves them out of the rhymes.
  void collectOwnForms(const DictLib::Form& form);
  // Keeps the result within the maximum number of rhymes by stricter quality or badness.
  void limitRhymeCount();
  // The error that explains an empty result.
  void reportNoRhymes();
  // A table of the query word with each candidate stress, each row a link that queries
  // the word so stressed.
  CoreLib::StrEx writeStressVariants(const CoreLib::Array<int>& positions);
  // The same for a phrase read two ways, each reading asking the whole query again.
  CoreLib::StrEx writePhraseStressVariants(int last, const CoreLib::Array<int>& positions);
  // Every shown word of the list as one word list, flushed as the page grows.
  void writeWordList(DictLib::IWords& words);
  // Items first..end-1 of the list as one word list, flushed as the page grows.
  void writeListItems(DictLib::IWords& words, int first, int end);
  // The list's groups, each with its header and its own word list.
  void writeGroupedWordList(DictLib::IWords& words);

 protected:
  // The word to rhyme of the query word read as a phrase: its last letter word, or the
  // word before a last particle that leans on it (ли, же, бы); and its index among all
  // words of the phrase; -1 when the phrase has no letter word.
  int lastLetterWord(CoreLib::WordT<CoreLib::StrEx>& word) const;
  // The stresses the rhyme dictionary knows for the phrase of the query's last two letter
  // words ("до утра́"), as positions in the two words joined by a blank, unless the user
  // typed a stress; the index of the last word, or -1 when the phrase is not known.
  int phraseStresses(CoreLib::Array<int>& positions) const;
  // Attaches the result list to the rhyme dictionary and the transcription when it is a
  // rhyme list not yet attached to them.
  bool attachResultWords();
  // Whether the results are written as cognate groups sorted by part of speech.
  bool writesCognateGroups() const;

  RhymeQueryParameters _rhymeParameters;
  CoreLib::CPtr<RhymeDict> _rhymeDict;
  std::unique_ptr<DictLib::Lemmas> _lemmas;
  PhoneticsLib::RhymeBadnessSettings _badnessSettings;
  bool _parametersChanged = false;
  // Whether the user typed the primary stress of the query word (validateQueryWord).
  bool _stressTyped = false;
  // The settled word to rhyme and the forms of its lexemes (collectOwnForms).
  CoreLib::StrEx _ownFormsOf;
  std::vector<std::string> _ownForms;
  // Whether the last narrowing changed the quality or the badness range.
  bool _narrowed = false;
  // The list, dictionary and transcriber the result list was last attached to.
  const void* _attachedList = nullptr;
  const RhymeDict* _attachedDict = nullptr;
  bool _attachedToPhonetics = false;
};

}  // namespace RhymeLib

namespace DictLib {

// Replaces a query word typed in Latin letters by its transliteration into the current
// alphabet, the stress kept on the vowel of the same number (else derived from the new
// letters); false when nothing was transliterated.
bool transliterateWord(CoreLib::WordT<CoreLib::StrEx>& word);

}  // namespace DictLib
