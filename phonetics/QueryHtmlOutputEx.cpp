/*
 * Extends the HTML query output with the dictionaries a query needs: a grammatical one, an
 * optional orthoepic one, and a transcriber with a phone string made for the query language.
 * setDictionaries() binds the dictionaries and rebuilds the transcriber. When a body is produced,
 * loadDictionaryOnDemand() loads the dictionaries from paths relative to the module and links the
 * orthoepic dictionary to the grammatical one and to the transcriber. produceBody() then takes the
 * description, information or search path, and a damaged dictionary turns into an error in place
 * of the status. Extra parameters are kept in their own set and are read, written and reset
 * alongside the base ones.
 */
#include "phonetics/QueryHtmlOutputEx.h"

#include <stdexcept>

#include "corelib/Alphabet.h"
#include "corelib/HtmlText.h"
#include "corelib/Shell.h"
#include "dictlib/meter/OperationMeter.h"
#include "platform/Encoding.h"
#include "platform/File.h"

namespace DictLib {

QueryHtmlOutputEx::QueryHtmlOutputEx() = default;

QueryHtmlOutputEx::~QueryHtmlOutputEx() = default;

bool QueryHtmlOutputEx::loadParameters() {
  const bool base = QueryHtmlOutput::loadParameters();
  // Both stored copies of the extra parameters are read; the result is true when any read
  // succeeded and the extra parameters end up valid.
  const bool primary = _extraParameters.exchange(_store, ExchangeMode::readPrimary);
  const bool secondary = _extraParameters.exchange(_store, ExchangeMode::readSecondary);
  return (base || primary || secondary) && _extraParameters.isValid();
}

bool QueryHtmlOutputEx::saveParameters() {
  // The base parameters' result is ignored: the secondary copy is written first, and only the
  // write of the primary copy decides the returned value.
  QueryHtmlOutput::saveParameters();
  _extraParameters.exchange(_store, ExchangeMode::writeSecondary);
  return _extraParameters.exchange(_store, ExchangeMode::writePrimary);
}

bool QueryHtmlOutputEx::resetParameters() {
  const bool base = QueryHtmlOutput::resetParameters();
  const bool extra = _extraParameters.loadDefaults();
  return (base || extra) && _extraParameters.isValid();
}

void QueryHtmlOutputEx::storeParameters() {
  QueryHtmlOutput::storeParameters();
  _extraParameters.storeDefaults();
}

bool QueryHtmlOutputEx::setResultWords(ResultWords* list) {
  if (!list) throw std::invalid_argument("QueryHtmlOutputEx::setResultWords: no list");
  // Setting the list already held changes nothing and reports false.
  if (list == _resultWords.get()) return false;
  _resultWords = list;
  // Deferred: the list's searches, filters and sorts wait for its owner.
  list->setImmediate(false);
  return true;
}

bool QueryHtmlOutputEx::setDictionaries(CoreLib::Language language, MorphDict* morphDict,
                                        PhoneticsLib::PhoneticDict* phoneticDict) {
  if (!morphDict)
    throw std::invalid_argument("QueryHtmlOutputEx::setDictionaries: no grammatical dictionary");
  // The transcriber made for the old dictionaries goes first: it holds the old one.
  _phoneString.reset();
  _phonetics.reset();
  _morphDict = morphDict;
  _phoneticDict = phoneticDict;
  _meter = morphDict->getMeter();
  // create() yields a transcriber only for the language it supports; with any other, _phonetics is
  // null and loadDictionaryOnDemand() fails once an orthoepic dictionary with entries is loaded.
  _phonetics = PhoneticsLib::Phonetics::create(language);
  _phoneString = std::make_unique<PhoneticsLib::PhoneString>();
  // Bound to the full-word kind, so phones made through this string keep the whole word.
  _phoneString->init(_phonetics.get(), PhoneticsLib::RhymeKind::FullWord);
  return true;
}

bool QueryHtmlOutputEx::hasDictionaries() const { return _morphDict && _phoneticDict; }

bool QueryHtmlOutputEx::isDictionaryReady() const { return hasDictionaries(); }

COperationMeter* QueryHtmlOutputEx::getMeter() const { return _meter; }

void QueryHtmlOutputEx::setMeter(COperationMeter* meter) { _meter = meter; }

// A dictionary that already holds entries is not reloaded. A cancelled load raises the operation
// exception instead of returning, and any other failure is recorded for the message only when the
// dictionary is required.
bool QueryHtmlOutputEx::ensureLoaded(Dict& dict, const std::u16string& fileName, bool required) {
  if (dict.isLoaded() && dict.getEntryCount() != 0) return true;
  if (dict.loadFromFile(CoreLib::getModuleRelativePath(fileName))) return true;
  if (dict.isLoadCancelled()) throwOperationException();
  if (required) {
    _loadFailure = dict.getLoadFailure();
    _loadFailedPath = CoreLib::getModuleRelativePath(fileName);
  }
  return false;
}

void QueryHtmlOutputEx::addDictionaryNotLoaded() {
  addMessage(MessageType::error, CoreLib::loadLangString(kDictionaryNotLoaded, CoreLib::LangNotSet),
             CoreLib::StrEx(), CoreLib::htmlEscape(_loadFailure.c_str()));
}

bool QueryHtmlOutputEx::loadDictionaryOnDemand() {
  // The failure of an earlier call is cleared, so the message reflects only this load.
  _loadFailure.empty();
  _loadFailedPath.clear();
  if (!isDictionaryReady()) return false;
  if (!ensureLoaded(*_morphDict, _extraParameters.getMorphDictFileName())) return false;
  // A grammatical dictionary in a language other than the query's counts as not loaded.
  if (_morphDict->getLanguage() != _parameters.QueryLang) return false;
  // A missing orthoepic dictionary is no error: the transcription then follows the
  // spelling rules alone. One that is there but cannot be read is worth a warning.
  const std::u16string phoneticPath =
      CoreLib::getModuleRelativePath(_extraParameters.getPhoneticDictFileName());
  if (!ensureLoaded(*_phoneticDict, _extraParameters.getPhoneticDictFileName(), false) &&
      Platform::pathExists(Platform::utf16ToUtf8(phoneticPath))) {
    const std::string path = Platform::utf16ToCp1251(phoneticPath);
    addWarning(CoreLib::formatString(
        CoreLib::loadLangString(kPhoneticDictNotRead, CoreLib::LangNotSet).c_str(),
        CoreLib::htmlEscape(path.c_str()).c_str()));
  }
  // Each setter returns false both when it refuses and when the link already exists, so the getter
  // tells the two apart: only a link left pointing elsewhere fails the load.
  if (_phoneticDict->isLoaded() && _phoneticDict->getEntryCount() != 0) {
    if (!_phoneticDict->setMorphDict(_morphDict.get()) &&
        _phoneticDict->getMorphDict() != _morphDict.get())
      return false;
    if (!_phonetics) return false;
    if (!_phonetics->setPhoneticDict(_phoneticDict.get()) &&
        _phonetics->getPhoneticDict() != _phoneticDict.get())
      return false;
  }
  return true;
}

QueryStatus QueryHtmlOutputEx::produceBody() {
  _bodyWritten = true;
  const HelpMode help = _parameters.HelpMode;
  if (help == HelpMode::description)
    return writeDescription() ? QueryStatus::success : QueryStatus::none;
  // Without help, the query text must be present and pass validation before any dictionary is
  // loaded.
  if (help == HelpMode::none) {
    if (_parameters.QueryText.isEmpty()) return QueryStatus::none;
    if (!validateQueryWord()) return QueryStatus::error;
  }
  if (!loadDictionaryOnDemand()) {
    addDictionaryNotLoaded();
    return QueryStatus::unknown;
  }
  // Information needs the loaded dictionaries but no search.
  if (help == HelpMode::information) return writeInfo() ? QueryStatus::success : QueryStatus::none;
  const QueryStatus status = runSearch();
  // A search that met a damaged block found only part of the answer: none is shown.
  if (reportDamagedDictionary()) return QueryStatus::unknown;
  if (writeResults(status)) _bodyWritten = true;
  // A dictionary found damaged after the results are written still turns the status into unknown.
  if (reportDamagedDictionary()) return QueryStatus::unknown;
  return status;
}

const Dict* QueryHtmlOutputEx::findDamagedDictionary() const {
  // The grammatical dictionary is checked first, so its path is reported when both are damaged; a
  // dictionary not set is skipped.
  for (const Dict* dict :
       {static_cast<const Dict*>(_morphDict.get()), static_cast<const Dict*>(_phoneticDict.get())})
    if (dict && dict->isDamaged()) return dict;
  return nullptr;
}

bool QueryHtmlOutputEx::reportDamagedDictionary() {
  const Dict* dict = findDamagedDictionary();
  if (!dict) return false;
  const std::string path = Platform::utf16ToCp1251(dict->getPath());
  const CoreLib::StrEx text = CoreLib::formatString(
      CoreLib::loadLangString(kDictionaryDamaged, CoreLib::LangNotSet).c_str(),
      CoreLib::htmlEscape(path.c_str()).c_str());
  addError(text);
  return true;
}

bool QueryHtmlOutputEx::checkStressMarks() {
  // An apostrophe left in the query word is an error: the message speaks of several stresses when
  // the word already has a stressed position, and of a mark not after a vowel otherwise.
  if (_queryWord.find('\'') < 0) return true;
  showMessageById(_queryWord.accent >= 0 ? kSeveralStresses : kStressMarkNotAfterVowel);
  return false;
}

void QueryHtmlOutputEx::showMessageById(unsigned textId, unsigned helpId, unsigned commentId) {
  // The headword is written and the output flushed before the error is added, so the message
  // follows the word it is about.
  _page.addHeadwordStr(_queryWord);
  _page.writeLineBreaks(0);
  flushOutput();
  addErrorById(textId, helpId, commentId);
}

void writeGrammarTooltip(CoreLib::HtmlPage& page, const Form& word, bool withTooltip,
                         bool predicted) {
  constexpr unsigned kPredicted = 1271;  // Russian; its twin 1272 for other languages
  CoreLib::StrEx& html = page.getHtml();
  // With a tooltip, the grammar joined by line breaks becomes the title of an abbr element around
  // the visible text, followed by the predicted-form note when the form is predicted.
  if (withTooltip) {
    html += "<abbr title=\"";
    html += wordGramTextJoined(word, "\n");
    if (predicted) html += CoreLib::loadLangString(kPredicted, CoreLib::LangNotSet);
    html += "\">";
  }
  CoreLib::StrEx text = wordGramText(word);
  // Spaces become non-breaking so the grammar text stays on one line, and a predicted form is
  // marked with "(?)".
  text.replace(" ", "&nbsp;");
  if (predicted) text += " (?)";
  page.writeDescSpan(text, false);
  if (withTooltip) html += "</abbr>";
}

}  // namespace DictLib
