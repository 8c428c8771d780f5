#include "rhymelib/RhymeHtmlOutput.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "corelib/Alphabet.h"
#include "corelib/HtmlText.h"
#include "corelib/Letters.h"
#include "corelib/Shell.h"
#include "dictlib/dictionary/Phrase.h"
#include "dictlib/meter/OperationMeter.h"
#include "dictlib/results/RhymeQuality.h"
#include "morphology/LemmaParadigm.h"
#include "platform/Cp1251Literal.h"
#include "rhymelib/RhymedWords.h"

using namespace CoreLib::literals;

namespace RhymeLib {

using DictLib::Form;
using DictLib::Phrase;
using DictLib::QueryStatus;
using DictLib::ResultWords;
using PhoneticsLib::RhymeQualityLevel;
using QueryWord = CoreLib::WordT<CoreLib::StrEx>;

namespace {

constexpr int kMaxWordLetters = 30;

// The letter-by-letter reading of a word the dictionaries do not know: a noun that is
// indeclinable ("неизм", bit 29) and an abbreviation ("аббр", bit 30).
const DictLib::DGramInfo kLetterByLetter(0, DictLib::grammemeBit(29) | DictLib::grammemeBit(30));

// "сравн": the comparative degree.
constexpr int kComparative = 22;

// Reads the typed text into the word: the first primary mark that follows a vowel and up
// to two secondary marks that follow vowels are taken out as stresses; any other mark
// stays in the text, where the stress-mark check finds it. Without a typed stress the
// letters decide it (one vowel, "ё"), and secondary stresses at or after that one go.
bool readQueryWord(const CoreLib::StrEx& text, QueryWord& word) {
  const CoreLib::Alphabet& abc = CoreLib::getCurrentAlphabet();
  const char primary = abc.primaryStressMark();
  const char secondary = abc.secondaryStressMark();
  std::string letters;
  int accent = CoreLib::kStressUndetermined;
  int secondaries[2];
  int secondaryCount = 0;
  for (int i = 0; i < text.length(); ++i) {
    const char c = text[i];
    const bool afterVowel = !letters.empty() && abc.isVowel(text[i - 1]);
    const int letter = static_cast<int>(letters.size()) - 1;
    if (c == primary && afterVowel && accent == CoreLib::kStressUndetermined) {
      accent = letter;
      continue;
    }
    if (c == secondary && afterVowel && secondaryCount < 2) {
      secondaries[secondaryCount++] = letter;
      continue;
    }
    letters += c;
  }
  word.assign(letters.c_str());
  if (word.isEmpty()) return false;  // all three stresses are "none"
  bool deduced = false;
  if (accent != CoreLib::kStressUndetermined) {
    word.setStress(accent, false);
  } else {
    const int d = word.getDeducedStress();
    if (d == CoreLib::kNoStress) {
      word.accent = CoreLib::kNoStress;
    } else if (d >= 0) {
      word.setStress(d, false);
      deduced = true;
    }
  }
  for (int k = 0; k < secondaryCount; ++k) {
    if (deduced && secondaries[k] >= word.accent) continue;
    word.addSecondaryStress(secondaries[k]);
  }
  return accent != CoreLib::kStressUndetermined && word.accent >= 0;
}

// The particles that lean on the word before them and take no stress of their own.
bool isEnclitic(const QueryWord& word) {
  static const char* const kEnclitics[] = {"ли"_w, "ль"_w, "же"_w, "ж"_w, "бы"_w, "б"_w};
  if (word.length() > 2) return false;
  const CoreLib::Alphabet& abc = CoreLib::getCurrentAlphabet();
  char lower[3] = {};
  for (int i = 0; i < word.length(); ++i) lower[i] = abc.toLowerChar(word[i]);
  for (const char* e : kEnclitics)
    if (std::strcmp(lower, e) == 0) return true;
  return false;
}

// Whether a dictionary record puts ё where the user stressed е: "все'" is все, not всё.
bool putsYoOnTypedE(const Form& record, const Form& typed) {
  const int at = typed.accent;
  if (at < 0 || at >= typed.length() || at >= record.length()) return false;
  const CoreLib::Alphabet& abc = CoreLib::getCurrentAlphabet();
  return abc.toLowerChar(typed[at]) == "е"_w[0] && abc.toLowerChar(record[at]) == "ё"_w[0];
}

// Whether the text's letters, once its stress marks are taken out, fit in `limit`
// positions.
bool fitsStressPositions(const CoreLib::StrEx& text, int limit) {
  const CoreLib::Alphabet& abc = CoreLib::getCurrentAlphabet();
  int letters = 0;
  for (int i = 0; i < text.length(); ++i)
    if (text[i] != abc.primaryStressMark() && text[i] != abc.secondaryStressMark() &&
        ++letters > limit)
      return false;
  return true;
}

// The category counts of a list end with the words that pass every filter but badness.
bool hidesWordsByBadness(ResultWords& list) {
  CoreLib::Array<int> counts;
  list.countCategories(DictLib::WordField::badness, counts);
  return counts.getCount() > 0 && counts[counts.getCount() - 1] != 0;
}

CoreLib::StrEx message(unsigned id) { return CoreLib::loadLangString(id, CoreLib::LangNotSet); }

}  // namespace

}  // namespace RhymeLib

bool DictLib::transliterateWord(CoreLib::WordT<CoreLib::StrEx>& word) {
  const int vowel = word.accent >= 0 ? CoreLib::countVowels(word.c_str(), 0, word.accent) : -1;
  CoreLib::StrEx text(word.c_str());
  if (!CoreLib::getCurrentAlphabet().transliterate(text)) return false;
  word.setText(text.c_str(), CoreLib::StressDeduce);
  if (vowel >= 0) word.setStressOnVowel(vowel);
  return true;
}

namespace RhymeLib {

RhymeHtmlOutput::RhymeHtmlOutput() = default;

RhymeHtmlOutput::~RhymeHtmlOutput() {
  // The lemma search holds the grammatical dictionary that the base releases.
  _lemmas.reset();
  _rhymeDict.release();
}

// --- Parameters

bool RhymeHtmlOutput::loadParameters() {
  const bool base = QueryHtmlOutputEx::loadParameters();
  const RhymeQueryParameters before(_rhymeParameters);
  const bool primary = _rhymeParameters.exchange(_store, DictLib::ExchangeMode::readPrimary);
  const bool secondary = _rhymeParameters.exchange(_store, DictLib::ExchangeMode::readSecondary);
  if (_rhymeParameters != before) _parametersChanged = true;
  return (base || primary || secondary) && _rhymeParameters.isValid();
}

bool RhymeHtmlOutput::saveParameters() {
  QueryHtmlOutputEx::saveParameters();
  _rhymeParameters.exchange(_store, DictLib::ExchangeMode::writeSecondary);
  return _rhymeParameters.exchange(_store, DictLib::ExchangeMode::writePrimary);
}

bool RhymeHtmlOutput::resetParameters() {
  const bool base = QueryHtmlOutputEx::resetParameters();
  const bool rhymes = _rhymeParameters.loadDefaults();
  return (base || rhymes) && _rhymeParameters.isValid();
}

void RhymeHtmlOutput::storeAllDefaults() {
  storeParameters();
  _rhymeParameters.storeDefaults();
}

void RhymeHtmlOutput::onRunFinished() {
  if (!_resultWords) return;
  _resultWords->setNoQueryWord();
  _queryWord.assign("");
  _queryWord.accent = _queryWord.accent2 = _queryWord.accent3 = CoreLib::kNoStress;
}

// --- Dictionaries

void RhymeHtmlOutput::setRhymeDict(RhymeDict* dict) {
  _rhymeDict = dict;
  _attachedDict = nullptr;
}

bool RhymeHtmlOutput::setResultWords(DictLib::ResultWords* list) {
  _attachedList = nullptr;
  return QueryHtmlOutputEx::setResultWords(list);
}

bool RhymeHtmlOutput::setDictionaries(CoreLib::Language language, DictLib::MorphDict* morphDict,
                                      PhoneticsLib::PhoneticDict* phoneticDict) {
  _lemmas.reset();
  _attachedToPhonetics = false;
  QueryHtmlOutputEx::setDictionaries(language, morphDict, phoneticDict);
  _lemmas = std::make_unique<DictLib::Lemmas>(morphDict, 0, morphDict->getMeter());
  return true;
}

bool RhymeHtmlOutput::isDictionaryReady() const {
  return hasDictionaries() && !_rhymeDict.isNull();
}

void RhymeHtmlOutput::setMeter(DictLib::COperationMeter* meter) {
  if (_rhymeDict.isNull())
    throw std::invalid_argument("RhymeHtmlOutput::setMeter: no rhyme dictionary");
  QueryHtmlOutputEx::setMeter(meter);
  if (_lemmas) _lemmas->setMeter(meter);
  if (auto* list = dynamic_cast<RhymedWords*>(_resultWords.get())) list->setMeter(meter);
  _rhymeDict->setMeter(meter);
}

bool RhymeHtmlOutput::loadDictionaryOnDemand() {
  if (!QueryHtmlOutputEx::loadDictionaryOnDemand()) return false;
  // An orthoepic dictionary that could not be had is no error: the transcription then
  // follows the spelling rules alone.
  if (!ensureLoaded(*_rhymeDict, _rhymeParameters.getDictFileName())) return false;
  return _rhymeDict->getLanguage() == _parameters.QueryLang;
}

const DictLib::Dict* RhymeHtmlOutput::findDamagedDictionary() const {
  if (_rhymeDict && _rhymeDict->isDamaged()) return _rhymeDict.get();
  return QueryHtmlOutputEx::findDamagedDictionary();
}

bool RhymeHtmlOutput::attachResultWords() {
  auto* list = dynamic_cast<RhymedWords*>(_resultWords.get());
  if (!list) return true;  // another kind of list searches by itself
  if (_attachedList == list && _attachedDict == _rhymeDict.get() && _attachedToPhonetics)
    return true;
  if (!_phonetics || !list->attach(_rhymeDict.get(), _phonetics.get(), &_badnessSettings))
    return false;
  _attachedList = list;
  _attachedDict = _rhymeDict.get();
  _attachedToPhonetics = true;
  return true;
}

// --- Checking the query word

int RhymeHtmlOutput::phraseStresses(CoreLib::Array<int>& positions) const {
  positions.removeAll();
  if (_stressTyped || !_rhymeDict) return -1;
  Phrase phrase;
  phrase.fromAccentedWord(_queryWord);
  Phrase::Words words;
  phrase.splitWords(words);
  int i = words.getSize() - 1;
  while (i >= 0 && !CoreLib::isAlphabetText(words.getAt(i)->c_str())) --i;
  if (i < 1 || !CoreLib::isAlphabetText(words.getAt(i - 1)->c_str())) return -1;
  const QueryWord& before = *words.getAt(i - 1);
  const QueryWord& word = *words.getAt(i);
  if (before.length() + 1 + word.length() > kMaxWordLetters) return -1;
  char text[kMaxWordLetters + 1];
  std::snprintf(text, sizeof text, "%s %s", before.c_str(), word.c_str());
  CoreLib::toLower(text);
  RhymeWord joined;
  joined.assign(text);
  return _rhymeDict->findStressPositions(joined, positions) && positions.getCount() > 0 ? i : -1;
}

int RhymeHtmlOutput::lastLetterWord(QueryWord& word) const {
  Phrase phrase;
  phrase.fromAccentedWord(_queryWord);
  Phrase::Words words;
  phrase.splitWords(words);
  CoreLib::Array<int> positions;
  const int known = phraseStresses(positions);
  for (int i = words.getSize() - 1; i >= 0; --i) {
    if (!CoreLib::isAlphabetText(words.getAt(i)->c_str())) continue;
    word = *words.getAt(i);
    // A preposition and a word that the dictionary knows as a phrase said one way are
    // stressed as the phrase is said, unless the user typed a stress: "до утра́", "на́ пол".
    if (known == i && positions.getCount() == 1) {
      const QueryWord& before = *words.getAt(i - 1);
      const int at = positions[0];
      if (at < before.length()) {
        word = before;
        word.setStress(at, false);
        return i - 1;
      }
      word.setStress(at - before.length() - 1, false);
      return i;
    }
    // A stress typed on the word before an unstressed last word stresses the phrase there
    // ("до' смерти").
    if (i > 0 && _stressTyped && word.accent < 0 &&
        CoreLib::isAlphabetText(words.getAt(i - 1)->c_str()) && words.getAt(i - 1)->accent >= 0) {
      word = *words.getAt(i - 1);
      return i - 1;
    }
    // A particle that leans on the word before it (ли, же, бы) has no stress of its own
    // unless the user typed one: the phrase is stressed on that word and rhymes from
    // there ("люблю́ ли" with кастрю́ли).
    if (i > 0 && isEnclitic(word) && !(_stressTyped && word.accent >= 0) &&
        CoreLib::isAlphabetText(words.getAt(i - 1)->c_str()) && !isEnclitic(*words.getAt(i - 1))) {
      word = *words.getAt(i - 1);
      return i - 1;
    }
    return i;
  }
  return -1;
}

bool RhymeHtmlOutput::validateQueryWord() {
  _stressTyped = false;
  CoreLib::StrEx text = _parameters.QueryText;
  text.collapseSpaces();
  if (!text.isEmpty() && text[0] == '*') text = CoreLib::StrEx(text.c_str() + 1);
  if (text.isEmpty()) {
    addErrorById(kEmptyWord);
    return false;
  }
  // A stress is a letter position of at most 127: past that a phrase cannot carry one.
  // Refused before anything echoes the text back, so a huge text costs linear time.
  if (text.length() > QueryWord::kMaxPrimary + 1 &&
      !fitsStressPositions(text, QueryWord::kMaxPrimary + 1)) {
    addErrorById(text.find(' ') >= 0 ? kPhraseTooLong : kWordTooLong);
    return false;
  }
  _stressTyped = readQueryWord(text, _queryWord);
  if (!checkStressMarks()) return false;
  if (_parameters.UseTransliteration && !CoreLib::isAlphabetText(_queryWord.c_str()))
    DictLib::transliterateWord(_queryWord);

  Phrase phrase;
  phrase.fromAccentedWord(_queryWord);
  Phrase::Words letterWords;
  if (!phrase.splitLetterWords(letterWords)) {
    showMessageById(phrase.countWords() <= 1 ? kNotRussian : kNoLetterWords);
    return false;
  }
  const QueryWord& last = *letterWords.getAt(letterWords.getSize() - 1);
  if (last.length() > kMaxWordLetters) {
    Phrase::Words all;
    phrase.splitWords(all);
    if (all.getSize() <= 1)
      addErrorById(kWordTooLong);
    else
      addErrorById(all.getSize() == letterWords.getSize() ? kLastWordTooLong
                                                          : kLastRussianWordTooLong);
    return false;
  }
  int stress = last.accent;
  if (stress == CoreLib::kStressUndetermined) stress = last.getDeducedStress();
  if (stress == CoreLib::kNoStress && _phonetics && !_phonetics->canPlaceStress(Form(last))) {
    showMessageById(kUnaccented);
    return false;
  }
  return true;
}

// --- Settling the stress

QueryStatus RhymeHtmlOutput::findStress(Form& form) {
  CoreLib::Array<int> positions;
  _rhymeDict->findStressPositions(form, positions);
  bool predicted = false;
  if (positions.isEmpty()) {
    Form annotated(form);
    const DictLib::LemmaSearchFlags flags =
        DictLib::LemmaFlag::knownStress | DictLib::LemmaFlag::form |
        DictLib::LemmaFlag::allGrammemes | DictLib::LemmaFlag::partOfSpeech |
        (_rhymeParameters.YoCorrection ? DictLib::LemmaFlag::yoVariants : 0);
    _morphDict->annotate(annotated, flags);
    if (annotated.accent >= 0) {
      positions.add(annotated.accent);
    } else {
      CoreLib::Array<Form> forms;
      _rhymeDict->predictStress(form, positions, forms, false);
      dropImpossibleStresses(form, positions);
      predicted = true;
      if (positions.getCount() == 1) {
        addWarningById(kStressPredicted, kPredictionHelp);
        // The known word that gave the stress gives its part of speech too, shown as
        // predicted when the grammatical dictionary does not know the word.
        if (forms.getCount() > 0) form.gramInfo = forms[0].gramInfo;
      }
    }
  }
  if (positions.isEmpty()) {
    showMessageById(kStressNotFound, kSetStressHelp);
    return QueryStatus::none;
  }
  if (positions.getCount() == 1) {
    form.setStress(positions[0], false);
    return QueryStatus::success;
  }
  CoreLib::StrEx text = message(predicted ? kStressesPredicted : kSpecifyStress);
  text += "\n";
  text += writeStressVariants(positions);
  addMessage(DictLib::MessageType::question, text,
             predicted ? message(kPredictionHelp) : CoreLib::StrEx(), CoreLib::StrEx());
  return QueryStatus::spellings;
}

void RhymeHtmlOutput::dropImpossibleStresses(const Form& form, CoreLib::Array<int>& positions) {
  if (positions.getCount() < 2 || !_lemmas) return;
  const DictLib::LemmaSearchFlags flags =
      DictLib::LemmaFlag::form | DictLib::LemmaFlag::caseSensitive;
  if (!_lemmas->searchForm(form, flags) || _lemmas->count() == 0) return;
  const auto possible = [&](int position) {
    for (int i = 0; i < _lemmas->count(); ++i) {
      const Form& reading = _lemmas->formAt(i);
      if (!(reading.gramInfo.hasGrammeme(kComparative) && position == reading.length() - 1))
        return true;
    }
    return false;
  };
  CoreLib::Array<int> kept;
  for (int i = 0; i < positions.getCount(); ++i)
    if (possible(positions[i])) kept.add(positions[i]);
  if (kept.isEmpty()) return;
  positions.removeAll();
  for (int i = 0; i < kept.getCount(); ++i) positions.add(kept[i]);
}

const Form* RhymeHtmlOutput::chooseDictionaryForm(const Form& form) const {
  const int n = _lemmas ? _lemmas->count() : 0;
  if (n == 0) throw std::invalid_argument("RhymeHtmlOutput::chooseDictionaryForm: no record");
  const auto allowed = [&](const Form& record) { return !refusesRecord(record, form); };
  for (int i = 0; i < n; ++i) {
    const Form& found = _lemmas->formAt(i);
    // A record with no stress of its own takes a typed one ("кра'ше" is the comparative
    // the dictionary leaves unstressed, not a name spelled alike).
    const bool takesTyped = found.accent < 0 && form.accent >= 0;
    const bool compatible = found.accent == CoreLib::kStressUndetermined ||
                            form.accent == CoreLib::kStressUndetermined ||
                            found.accent == form.accent || takesTyped;
    if ((_phonetics->canPlaceStress(found) || takesTyped) && compatible && allowed(found) &&
        CoreLib::compareText(found.c_str(), found.length(), form.c_str(), form.length()) == 0)
      return &found;
  }
  for (int i = 0; i < n; ++i)
    if (_phonetics->canPlaceStress(_lemmas->formAt(i)) && allowed(_lemmas->formAt(i)))
      return &_lemmas->formAt(i);
  return allowed(_lemmas->formAt(0)) ? &_lemmas->formAt(0) : nullptr;
}

bool RhymeHtmlOutput::refusesRecord(const Form& record, const Form& form) const {
  return _stressTyped && putsYoOnTypedE(record, form);
}

void RhymeHtmlOutput::collectOwnForms(const Form& form) {
  _ownFormsOf = CoreLib::StrEx(form.c_str());
  _ownForms.clear();
  const int n = _lemmas ? _lemmas->count() : 0;
  for (int i = 0; i < n; ++i) {
    const DictLib::FormAndLemma& found = _lemmas->formAt(i);
    // Only the lexemes the word is a form of, as it is stressed: дорога́, the short
    // adjective, is not the lexeme of доро'га.
    if (CoreLib::compareTextNoCase(found.c_str(), found.length(), form.c_str(), form.length()) !=
            0 ||
        (found.accent >= 0 && form.accent >= 0 && found.accent != form.accent))
      continue;
    // The paradigm, not the bare form texts: the dictionary keeps a "по" comparative as
    // a second copy of its base (ярче, ярче), and only the paradigm spells it поярче.
    const DictLib::LemmaParadigm paradigm(*_morphDict, found);
    for (int k = 0; k < paradigm.getSize(); ++k) {
      const Form& word = paradigm.form(k);
      if (!word.isEmpty()) _ownForms.emplace_back(word.c_str(), std::size_t(word.length()));
    }
  }
}

QueryStatus RhymeHtmlOutput::prepareQueryWord(Form& form) {
  ResultWords* list = _resultWords.get();
  if (list) {
    const QueryWord known = list->getQueryWord();
    const bool bothKnown = _queryWord.accent != CoreLib::kStressUndetermined &&
                           known.accent != CoreLib::kStressUndetermined;
    if (!(_queryWord == known) || (bothKnown && _queryWord.accent != known.accent))
      list->setNoQueryWord();
  }

  Phrase phrase;
  phrase.fromAccentedWord(_queryWord);
  Phrase::Words words;
  Phrase::Separators separators;
  phrase.splitWordsAndSeparators(words, separators);
  int position = -1;
  if (words.getSize() > 1) {
    // A phrase said both ways ("до́ смерти", "до сме́рти") asks which is meant.
    CoreLib::Array<int> positions;
    const int known = phraseStresses(positions);
    if (known > 0 && positions.getCount() > 1) {
      CoreLib::StrEx text = message(kSpecifyStress);
      text += "\n";
      text += writePhraseStressVariants(known, positions);
      addMessage(DictLib::MessageType::question, text, CoreLib::StrEx(), CoreLib::StrEx());
      return QueryStatus::spellings;
    }
    QueryWord last;
    position = lastLetterWord(last);
    form = Form(last);
  } else {
    form = Form(_queryWord);
  }
  form.gramInfo.clear();

  if (!_phonetics->canPlaceStress(form)) {
    const QueryStatus status = findStress(form);
    if (status != QueryStatus::success) return status;
  }

  const DictLib::LemmaSearchFlags flags =
      DictLib::LemmaFlag::knownStress | DictLib::LemmaFlag::uniqueLemmas |
      (_rhymeParameters.YoCorrection ? DictLib::LemmaFlag::yoVariants : 0);
  const bool found = _lemmas->searchForm(form, flags) && _lemmas->count() > 0;
  if (const Form* record = found ? chooseDictionaryForm(form) : nullptr) {
    const Form typed(form);
    form.assign(*record);
    // A stress the user gave stays when the dictionary's record has none, also when the
    // record is written otherwise ("Из" for "из"); a position that is no vowel of the
    // record's letters is refused by setStress.
    if (form.accent < 0 && typed.accent >= 0) form.setStress(typed.accent, false);
  } else if (!found && form.accent < 0 && _phonetics->canPlaceStress(form)) {
    form.gramInfo = kLetterByLetter;
  }

  if (!_phonetics->canPlaceStress(form)) {
    showMessageById(kStressNotFound, kSetStressHelp);
    return QueryStatus::none;
  }

  if (found) {
    collectOwnForms(form);
  } else {
    _ownFormsOf = CoreLib::StrEx(form.c_str());
    _ownForms.clear();
  }
  if (position >= 0 && position < words.getSize()) {
    *words.getAt(position) = QueryWord(form);
    Phrase rebuilt;
    rebuilt.setFromWords(words, separators);
    _queryWord = rebuilt.toAccentedWord();
  } else {
    _queryWord = QueryWord(form);
  }
  return QueryStatus::success;
}

// --- The run

bool RhymeHtmlOutput::writesCognateGroups() const {
  return _rhymeParameters.ResultsOutputAsHtml && _rhymeParameters.CognateWordsShow &&
         _rhymeParameters.Sorting.key == DictLib::WordField::partOfSpeech &&
         !_rhymeParameters.Sorting.fromEnd;
}

QueryStatus RhymeHtmlOutput::runSearch() {
  Form form;
  const QueryStatus status = prepareQueryWord(form);
  if (status != QueryStatus::success) return status;
  writeQueryWordCard(form);

  ResultWords& list = *_resultWords;
  if (!attachResultWords()) {
    addDictionaryNotLoaded();
    return QueryStatus::unknown;
  }
  const RhymeQueryParameters& p = _rhymeParameters;
  bool changed = false;
  changed |= list.setRefiningMode(p.IsSearchCached ? 2 : 1);
  changed |= list.setPartOfSpeech(p.PartOfSpeech);
  if (p.Quality >= RhymeQualityLevel::unknown)
    changed |= list.setBadnessRange(p.Badness);
  else
    changed |= list.setQuality(p.Quality);
  changed |= list.setVariants(p.VariantsSearch);
  if (p.Syllables.lo == 0 && p.Syllables.hi == 0)
    changed |= list.resetSyllableRange();
  else
    changed |= list.setSyllableRange(p.Syllables.lo, p.Syllables.hi);
  changed |= list.setFrequencyType(p.FrequencyType);
  if (writesCognateGroups())
    changed |= list.setSortOrder(DictLib::SortOrder(DictLib::WordField::partOfSpeech, 1), true);
  else
    changed |= list.setSortOrder(p.Sorting, p.AscendingOrder);
  changed |= list.setMaxCount(p.MaxRhymesCount);
  // A spelling is listed once, under the class of its best entry, also where the list
  // shows parts of speech: the same word three times (раз under the noun, the adverb and
  // the particle) is one rhyme, not three.
  changed |= list.setDistinctWords(true);
  if (auto* rhymes = dynamic_cast<RhymedWords*>(&list)) rhymes->setOwnForms(_ownFormsOf, _ownForms);
  changed |= list.setQueryWord(_queryWord);
  list.runPendingAction();
  _narrowed = false;
  limitRhymeCount();
  // The caller reports the damage; a list cut short by it is no answer.
  if (findDamagedDictionary()) return QueryStatus::unknown;
  if (list.isShownEmpty()) {
    reportNoRhymes();
    return QueryStatus::noResults;
  }
  _parametersChanged = changed || _narrowed;
  return QueryStatus::success;
}

// The list keeps the best words up to the maximum count; with refining on, a better
// quality is tried first, so that a quality that fits whole is shown whole.
void RhymeHtmlOutput::limitRhymeCount() {
  ResultWords& list = *_resultWords;
  RhymeQueryParameters& p = _rhymeParameters;
  if (p.MaxRhymesCount <= 0 || list.isStoredList() || !list.isCutByMaxCount()) return;
  const int quality = p.Quality;
  if (!p.RhymesRefining || quality == RhymeQualityLevel::any) {
    // The cut alone.
  } else if (quality < RhymeQualityLevel::any) {
    // Signed counters: a quality of 0 (the best) or an upper badness of 0 leaves nothing
    // to narrow instead of wrapping round.
    int q = quality - 1;
    for (; q >= RhymeQualityLevel::perfect; --q) {
      p.Quality = static_cast<std::uint8_t>(q);
      _parametersChanged = _narrowed = true;
      list.setQuality(p.Quality);
      list.runPendingAction();
      if (!list.isCutByMaxCount()) break;
    }
    if (q >= RhymeQualityLevel::perfect && list.isShownEmpty()) {
      p.Quality = static_cast<std::uint8_t>(q + 1);
      list.setQuality(p.Quality);
      list.runPendingAction();
    }
  } else {
    const int low = p.Badness.lo;
    int b = static_cast<int>(p.Badness.hi) - 1;
    for (; b >= low; --b) {
      p.Badness.hi = static_cast<std::uint8_t>(b);
      if (p.Badness.hi < p.Badness.lo) std::swap(p.Badness.lo, p.Badness.hi);
      _parametersChanged = _narrowed = true;
      list.setMaxBadness(static_cast<std::uint8_t>(b));
      list.runPendingAction();
      if (!list.isCutByMaxCount()) break;
    }
    if (b >= low && list.isShownEmpty()) {
      p.Badness.hi = static_cast<std::uint8_t>(b + 1);
      list.setMaxBadness(p.Badness.hi);
      list.runPendingAction();
    }
  }
  const bool unspecific = p.PartOfSpeech == DictLib::PartOfSpeechClass::any ||
                          (p.Syllables.lo == 0 && p.Syllables.hi == 0);
  addWarningById(kTooManyRhymes, kTooManyRhymesHelp,
                 unspecific ? unsigned(kTooManyRhymesComment) : 0u);
}

void RhymeHtmlOutput::reportNoRhymes() {
  ResultWords& list = *_resultWords;
  const RhymeQueryParameters& p = _rhymeParameters;
  CoreLib::StrEx text = message(kRhymesNotFound);
  CoreLib::StrEx help = list.hasHiddenWords() ? message(kResetFiltersHelp) : CoreLib::StrEx();
  if (!list.isEmpty() && hidesWordsByBadness(list)) {
    const bool stored = list.isStoredList();
    if (p.Quality < RhymeQualityLevel::unknown) {
      CoreLib::StrEx name =
          RhymeQualityLevel::names().row(p.Quality, CoreLib::defaultLanguage).getPluralName();
      // "Точные рифмы не найдены." takes the plural as it is; "Среди отобранных нет
      // "точных" рифм." its genitive, which for these adjectives ends in "х".
      if (stored && CoreLib::getCurrentAlphabet().language() == CoreLib::LangRussian &&
          !name.isEmpty())
        name.setAt(name.length() - 1, "х"_w[0]);
      text = CoreLib::formatString(message(stored ? kQualityNotSelected : kQualityNotFound).c_str(),
                                   name.c_str());
    } else {
      const int low = p.Badness.lo, high = p.Badness.hi;
      const CoreLib::StrEx badness =
          low >= high ? CoreLib::formatString(message(kBadnessOne).c_str(), low)
                      : CoreLib::formatString(message(kBadnessRange).c_str(), low, high);
      text = CoreLib::formatString(message(stored ? kBadnessNotSelected : kBadnessNotFound).c_str(),
                                   badness.c_str());
    }
    if (!text.isEmpty()) {
      char* first = text.getBuffer(text.length());
      CoreLib::toUpperLetter(first);
      text.releaseBuffer(text.length());
    }
    help = message(kOtherQualityHelp);
  }
  addError(text, help);
}

}  // namespace RhymeLib
