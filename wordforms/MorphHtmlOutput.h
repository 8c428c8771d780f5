// The grammatical page's output: checks the query word or pattern, runs the lemma search
// into the page's result list, and writes the card: the headword, then either the table
// of found words with their lemmas or the grouped paradigm of one lemma, with messages
// from the string table. The card's own pieces (found-words table, headword, pattern
// line, paradigm) are written in MorphHtmlOutputPage.cpp.
#pragma once

#include <memory>

#include "corelib/FastObject.h"
#include "dictlib/grammar/FormAndLemma.h"
#include "morphology/Lemmas.h"
#include "morphology/MorphQueryParameters.h"
#include "phonetics/QueryHtmlOutputEx.h"
#include "wordforms/GroupParadigm.h"

namespace DictLib {

class ResultForms;

class MorphHtmlOutput : public QueryHtmlOutputEx {
 public:
  // String ids of the texts this output writes (Russian; English at the next id).
  enum MessageId : unsigned {
    kWordTooLong = 1205,
    kNotRussian = 1207,
    kWordNotFound = 1227,
    kStressNotFound = 1229,
    kPatternTooShort = 1231,
    kPatternTooComplex = 1233,
    kPatternShapeHelp = 1235,
    kPatternLettersHelp = 1237,
    kPatternExamples = 1239,
    kPatternNotFound = 1241,
    kSpellingHelp = 1243,
    kStressHelp = 1245,
    kTooManyWords = 1247,
    kTooManyWordsHelp = 1249,
    kTooManyWordsComment = 1251,
    kEmptyWord = 1253,
    kLemmasHeader = 1265,
    kWordFormsHeader = 1269,
  };
  static constexpr const char16_t* kHelpFileName = u"morph_dic_help.htm";

  MorphHtmlOutput();
  ~MorphHtmlOutput() override;

  // The base's parameters, then the grammatical ones from the store's primary and
  // secondary sets.
  bool loadParameters() override;
  bool saveParameters() override;
  bool resetParameters() override;
  void storeParameters() override;
  // A ResultForms list mirrors this output's lemma search.
  bool setResultWords(ResultWords* list) override;
  bool setDictionaries(CoreLib::Language language, MorphDict* morphDict,
                       PhoneticsLib::PhoneticDict* phoneticDict) override;
  void setMeter(COperationMeter* meter) override;
  bool validateQueryWord() override;
  QueryStatus runSearch() override;
  bool writeResults(QueryStatus status) override;
  bool writeInfo() override;
  bool writeDescription() override;

  // The headword, with its stress bytes, to the controller's query-word callback.
  virtual void sendWordToController(const Form& word);
  // The paradigm of the chosen lemma; std::invalid_argument without one.
  virtual void buildParadigmGroups(bool mark);
  virtual void writeFoundWordsTable();
  // The pattern line of modes 1-3; std::invalid_argument in mode 0.
  virtual void writeLemmaLink(QueryStatus status);
  // The headword line of mode 0; std::invalid_argument in another mode.
  virtual void writeHeadword(QueryStatus status);
  // How many results fall into part-of-speech category c (0 for the verb categories
  // while only lemmas are searched).
  virtual int isCommandEnabled(int category);

  // No lemma chosen and more than one found word: the view asks which one is meant.
  bool needsLemmaChoice() const;
  bool hasSingleResult() const;

  MorphQueryParameters& getMorphParameters() { return _morphParameters; }
  const MorphQueryParameters& getMorphParameters() const { return _morphParameters; }
  const CoreLib::CPtr<FormAndLemma>& getChosenLemma() const { return _chosen; }
  const std::shared_ptr<Lemmas>& getLemmas() const { return _lemmas; }
  // The paradigm the last card showed; null when it showed none.
  const GroupParadigm* getParadigm() const { return _paradigm.get(); }
  // Whether the user typed the stress of the last query word.
  bool hasTypedStress() const { return _typedStress; }

 protected:
  // Runs one search of the word; true when the list then shows words (the first one
  // becomes the chosen lemma).
  bool tryWord(const Form& word);
  // An unknown word of one stress or of countable syllables taken as an invariable
  // noun; false when it cannot be.
  bool predict();
  // The word's cells of the found-words table: word (linked unless lemmaId is -1),
  // transcription, grammar.
  void writeWordCells(const Form& word, int lemmaId, int formIndex);
  ResultForms* formsList() const;
  int listCount() const;

  MorphQueryParameters _morphParameters;
  CoreLib::CPtr<FormAndLemma> _chosen;
  std::shared_ptr<Lemmas> _lemmas;
  std::unique_ptr<GroupParadigm> _paradigm;
  bool _typedStress = false;
};

}  // namespace DictLib
