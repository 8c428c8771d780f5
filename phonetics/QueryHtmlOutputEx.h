// The output base of the dictionaries that answer a single query word with the help of
// the grammatical dictionary, the orthoepic dictionary and the transcription (the rhyme
// output, the word-form page). It holds the query word, the two shared dictionaries and
// the transcriber made for them, the result list the view shows and the two dictionary
// file names; it loads the dictionaries when the first query needs them and lays out the
// body by help mode, leaving five steps to the derived output.
#pragma once

#include <memory>

#include "corelib/FastObject.h"
#include "corelib/HtmlPage.h"
#include "corelib/Word.h"
#include "dictlib/grammar/Form.h"
#include "dictlib/query/QueryHtmlOutput.h"
#include "dictlib/results/ResultWords.h"
#include "morphology/MorphDict.h"
#include "morphology/QueryParametersEx.h"
#include "phonetics/PhoneString.h"
#include "phonetics/PhoneticDict.h"
#include "phonetics/Phonetics.h"

namespace DictLib {

class COperationMeter;

class QueryHtmlOutputEx : public QueryHtmlOutput {
 public:
  // String ids of the messages this base writes.
  static constexpr unsigned kDictionaryNotLoaded = 1203;
  static constexpr unsigned kSeveralStresses = 1215;
  static constexpr unsigned kStressMarkNotAfterVowel = 1217;
  static constexpr unsigned kDictionaryDamaged = 1760;
  static constexpr unsigned kPhoneticDictNotRead = 1762;

  QueryHtmlOutputEx();
  ~QueryHtmlOutputEx() override;

  bool loadParameters() override;
  bool saveParameters() override;
  QueryStatus produceBody() override;
  bool resetParameters() override;
  void storeParameters() override;

  // Attaches the list (counted) and parks its requests until the owner runs them; false
  // when it is the list already attached. A null list is std::invalid_argument.
  virtual bool setResultWords(ResultWords* list);
  // Attaches both dictionaries (counted) and makes the transcriber of the language with
  // its whole-word phone string. A null grammatical dictionary is std::invalid_argument.
  virtual bool setDictionaries(CoreLib::Language language, MorphDict* morphDict,
                               PhoneticsLib::PhoneticDict* phoneticDict);
  virtual bool hasDictionaries() const;
  virtual bool isDictionaryReady() const;
  // Loads what is not loaded yet from the program folder and links the orthoepic
  // dictionary to the transcription. False when the grammatical dictionary cannot be had
  // or speaks another language than the query; a missing orthoepic dictionary only leaves
  // the transcription without exceptions. A cancelled load throws COperationException.
  virtual bool loadDictionaryOnDemand();
  // The file of the required dictionary that failed to load at the last try; empty when
  // none did.
  const std::u16string& getLoadFailedPath() const { return _loadFailedPath; }
  virtual COperationMeter* getMeter() const;
  virtual void setMeter(COperationMeter* meter);
  // The first dictionary of the output whose data proved damaged, null when none.
  virtual const Dict* findDamagedDictionary() const;

  // The derived output's steps.
  virtual bool validateQueryWord() = 0;
  virtual QueryStatus runSearch() = 0;
  virtual bool writeResults(QueryStatus status) = 0;
  virtual bool writeInfo() = 0;
  virtual bool writeDescription() = 0;

  // Called after the marks of the query text were read into the query word: an
  // apostrophe left in it is a second mark or one that follows no vowel, and gets its
  // message; false then.
  virtual bool checkStressMarks();
  virtual bool wasRun() const { return _bodyWritten; }
  virtual bool getResultFlag() const { return _resultFlag; }
  // The query word as a headword, a line break, then the error message.
  virtual void showMessageById(unsigned textId, unsigned helpId = 0, unsigned commentId = 0);

  const CoreLib::WordT<CoreLib::StrEx>& getQueryWord() const { return _queryWord; }
  QueryParametersEx& getExtraParameters() { return _extraParameters; }
  MorphDict* getMorphDict() const { return _morphDict.get(); }
  PhoneticsLib::PhoneticDict* getPhoneticDict() const { return _phoneticDict.get(); }
  PhoneticsLib::Phonetics* getPhonetics() const { return _phonetics.get(); }
  PhoneticsLib::PhoneString* getPhoneString() const { return _phoneString.get(); }
  ResultWords* getResultWords() const { return _resultWords.get(); }

 protected:
  // Loads a dictionary from the program folder unless it is loaded; a cancelled load
  // goes on as COperationException. The failure of a required dictionary is kept for
  // the "not loaded" message.
  bool ensureLoaded(Dict& dict, const std::u16string& fileName, bool required = true);
  // The "dictionary not loaded" error, with why the load failed (the file, the check
  // and where) as its comment.
  void addDictionaryNotLoaded();
  // An error that names the file of a damaged dictionary; false when none is damaged.
  bool reportDamagedDictionary();

  CoreLib::WordT<CoreLib::StrEx> _queryWord;
  bool _bodyWritten = false;
  bool _resultFlag = false;
  CoreLib::CPtr<MorphDict> _morphDict;
  CoreLib::CPtr<PhoneticsLib::PhoneticDict> _phoneticDict;
  std::unique_ptr<PhoneticsLib::Phonetics> _phonetics;
  // The progress of the searches: the grammatical dictionary's own meter until the view
  // gives one.
  COperationMeter* _meter = nullptr;
  CoreLib::CPtr<ResultWords> _resultWords;
  std::unique_ptr<PhoneticsLib::PhoneString> _phoneString;
  QueryParametersEx _extraParameters;
  // Why the last required dictionary failed to load; empty when none did.
  CoreLib::StrEx _loadFailure;
  std::u16string _loadFailedPath;
};

// The grammar of the word as a description span, "&nbsp;" between its items and " (?)"
// after a predicted one; with the tooltip, inside an abbr element whose title lists the
// items one a line.
void writeGrammarTooltip(CoreLib::HtmlPage& page, const Form& word, bool withTooltip,
                         bool predicted);

}  // namespace DictLib
