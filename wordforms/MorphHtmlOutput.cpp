/*
 * Drives the grammatical page's query. The parameter methods pair the base output's parameters
 * with the grammatical ones. setDictionaries builds the Lemmas search that a ResultForms list
 * shares. validateQueryWord normalizes the typed word and its stress and settles the search mode,
 * and runSearch fills the result list and sets _chosen, the form and lemma the card shows. Without
 * a lemma, runSearch falls back in turn: the word, its lowercase, the word without its typed
 * stress, spelling variants, then a predicted invariable word. A lemma chosen through a link
 * bypasses the list search.
 */
#include "wordforms/MorphHtmlOutput.h"

#include <stdexcept>
#include <string>

#include "corelib/Alphabet.h"
#include "corelib/HtmlText.h"
#include "corelib/Letters.h"
#include "dictlib/meter/OperationMeter.h"
#include "morphology/MorphSettings.h"
#include "platform/Resources.h"
#include "wordforms/ResultForms.h"

namespace DictLib {

namespace {

// Queries of this many characters or more are refused with kWordTooLong.
constexpr int kMaxQueryLength = 30;
// The page's own statuses beyond the shared ones: found after the typed stress was
// dropped, and found among the spelling variants.
constexpr std::uint8_t kStressCorrected = 5;
constexpr std::uint8_t kSpellingCorrected = 6;

// Part of speech С with "неизм", "аббр" and "?": an unknown word read as it stands.
const DGramInfo kPredicted(0, grammemeBit(29) | grammemeBit(30) | grammemeBit(46));

// Whether the first letter is upper case in the current alphabet; false for an empty word.
bool startsUpper(const CoreLib::WordT<CoreLib::StrEx>& word) {
  return word.length() > 0 && CoreLib::getCurrentAlphabet().isUpper(word[0]);
}

}  // namespace

MorphHtmlOutput::MorphHtmlOutput() {
  // The card's own style travels inside its pages, so a page saved or shown anywhere
  // keeps its table and frequency bar.
  const std::string_view css = Platform::embeddedResource("morph_card.css");
  // Without the resource, the settings get no inline CSS.
  if (!css.empty()) _pageSettings.addInlineCss(std::string(css).c_str());
}

MorphHtmlOutput::~MorphHtmlOutput() {
  // A list that outlives the output keeps the search it shares; the paradigm and the
  // chosen lemma go before the dictionaries they came from.
  _paradigm.reset();
  _chosen.release();
}

// --- Parameters

bool MorphHtmlOutput::loadParameters() {
  // All three reads run whatever the others return. The call succeeds when any of them succeeded
  // and the merged grammatical parameters are valid.
  const bool base = QueryHtmlOutputEx::loadParameters();
  const bool primary = _morphParameters.exchange(_store, ExchangeMode::readPrimary);
  const bool secondary = _morphParameters.exchange(_store, ExchangeMode::readSecondary);
  return (base || primary || secondary) && _morphParameters.isValid();
}

// The base's result is ignored. The secondary set is written before the primary one, and only the
// primary write decides the result.
bool MorphHtmlOutput::saveParameters() {
  QueryHtmlOutputEx::saveParameters();
  _morphParameters.exchange(_store, ExchangeMode::writeSecondary);
  return _morphParameters.exchange(_store, ExchangeMode::writePrimary);
}

// Both resets run. The result needs one of them to succeed and valid grammatical parameters.
bool MorphHtmlOutput::resetParameters() {
  const bool base = QueryHtmlOutputEx::resetParameters();
  const bool morph = _morphParameters.loadDefaults();
  return (base || morph) && _morphParameters.isValid();
}

void MorphHtmlOutput::storeParameters() {
  QueryHtmlOutputEx::storeParameters();
  _morphParameters.storeDefaults();
}

// --- Dictionaries and the list

bool MorphHtmlOutput::setResultWords(ResultWords* list) {
  const bool changed = QueryHtmlOutputEx::setResultWords(list);
  // A ResultForms list is given this output's Lemmas, once setDictionaries has created them.
  if (auto* forms = dynamic_cast<ResultForms*>(list); forms && _lemmas) forms->setLemmas(_lemmas);
  return changed;
}

bool MorphHtmlOutput::setDictionaries(CoreLib::Language language, MorphDict* morphDict,
                                      PhoneticsLib::PhoneticDict* phoneticDict) {
  // The paradigm and the chosen lemma are dropped before the dictionaries change, as in the
  // destructor.
  _paradigm.reset();
  _chosen.release();
  QueryHtmlOutputEx::setDictionaries(language, morphDict, phoneticDict);
  // A fresh Lemmas search on the new dictionary, metered by that dictionary's meter, replaces the
  // shared one. morphDict must not be null. The method always returns true.
  _lemmas = std::make_shared<Lemmas>(morphDict, 0, morphDict->getMeter());
  if (ResultForms* forms = formsList()) forms->setLemmas(_lemmas);
  return true;
}

void MorphHtmlOutput::setMeter(COperationMeter* meter) {
  QueryHtmlOutputEx::setMeter(meter);
  if (_lemmas) _lemmas->setMeter(meter);
}

ResultForms* MorphHtmlOutput::formsList() const {
  return dynamic_cast<ResultForms*>(_resultWords.get());
}

int MorphHtmlOutput::listCount() const { return _resultWords ? _resultWords->getCount() : 0; }

// --- Checking the query word

bool MorphHtmlOutput::validateQueryWord() {
  MorphQueryParameters& p = _morphParameters;
  CoreLib::StrEx text = _parameters.QueryText;
  text.trimPunctuation();
  // Text still holding a space or tab after trimming is refused without an error message, and
  // _queryWord keeps its previous value.
  if (text.find(' ') >= 0 || text.find('\t') >= 0) return false;
  _queryWord.assign("");
  // Reset before the checks, so a refused query leaves no letters or stresses behind.
  _queryWord.accent = _queryWord.accent2 = _queryWord.accent3 = CoreLib::kNoStress;
  if (text.isEmpty()) {
    addErrorById(kEmptyWord);
    return false;
  }
  if (text.length() >= kMaxQueryLength) {
    addErrorById(kWordTooLong);
    return false;
  }
  const CoreLib::Alphabet& abc = CoreLib::getCurrentAlphabet();
  _typedStress = text.find(abc.primaryStressMark()) >= 0;
  // Stress marks typed in the text become the word's stress positions.
  _queryWord.setText(text.c_str(), CoreLib::StressFromMarks);
  // A star anywhere switches the search to pattern mode.
  if (p.MorphMode != MorphSearchMode::pattern && _queryWord.find('*') >= 0)
    p.MorphMode = MorphSearchMode::pattern;
  if (!_typedStress) {
    // Only a word is stressed by its letters; a pattern's letters are only its start or
    // end, and a stress guessed from them would narrow the search.
    if (p.MorphMode == MorphSearchMode::word)
      _queryWord.setDefaultStress();
    else if (!_queryWord.isEmpty())
      _queryWord.accent = CoreLib::kStressUndetermined;
  }
  if (!checkStressMarks()) return false;

  // `copy` is what the letter checks see: a pattern's stars are removed and its stress relaxed,
  // while _queryWord keeps the stars.
  CoreLib::WordT<CoreLib::StrEx> copy(_queryWord);
  if (p.MorphMode == MorphSearchMode::pattern) {
    int stars = 0;
    for (int i = copy.length() - 1; i >= 0; --i) {
      if (copy[i] != '*') continue;
      copy.erase(i, 1);
      ++stars;
    }
    // A pattern of stars only leaves `copy` empty, which the validity check below refuses.
    if (copy.isEmpty()) {
      copy.accent = copy.accent2 = copy.accent3 = CoreLib::kNoStress;
    } else if (stars > 0) {
      // With a star, a known or missing primary stress becomes undetermined. Example: one star and
      // three letters give three letters and stars = 1. Two stars give kPatternTooComplex, and no
      // star turns pattern mode back into word mode.
      if (copy.accent >= 0 || copy.accent == CoreLib::kNoStress)
        copy.accent = CoreLib::kStressUndetermined;
      copy.accent2 = copy.accent3 = CoreLib::kNoStress;
    }
    if (stars > 1) {
      addErrorById(kPatternTooComplex, kPatternShapeHelp, kPatternExamples);
      return false;
    }
    if (stars == 0) p.MorphMode = MorphSearchMode::word;
  }
  // Letters that are not a valid word, or no letters, may still pass through transliteration. Both
  // `copy` and the query are transliterated, and their stress is deduced again. Otherwise the
  // query fails with kNotRussian, plus the pattern help in pattern mode.
  if (!CoreLib::isValidWord(copy.c_str()) || copy.isEmpty()) {
    bool valid = false;
    if (_parameters.UseTransliteration) {
      CoreLib::StrEx latin(copy.c_str());
      CoreLib::StrEx query(_queryWord.c_str());
      if (abc.transliterate(latin) && CoreLib::isValidWord(latin.c_str()) && !latin.isEmpty() &&
          abc.transliterate(query)) {
        copy.setText(latin.c_str(), CoreLib::StressDeduce);
        _queryWord.setText(query.c_str(), CoreLib::StressDeduce);
        valid = true;
      }
    }
    if (!valid) {
      if (p.MorphMode == MorphSearchMode::pattern)
        addErrorById(kNotRussian, kPatternShapeHelp, kPatternExamples);
      else
        addErrorById(kNotRussian);
      return false;
    }
  }
  // Every mode but word needs at least MorphMinPatternLength letters. Modes other than pattern
  // need at least one letter even when the setting is lower.
  if (p.MorphMode != MorphSearchMode::word) {
    int minimum = MorphSettings::instance().MorphMinPatternLength;
    if (p.MorphMode != MorphSearchMode::pattern && minimum < 1) minimum = 1;
    if (copy.length() < minimum) {
      addErrorById(kPatternTooShort, kPatternLettersHelp);
      return false;
    }
  }
  // Prefix and suffix searches become patterns through a star added at the end or the start. An
  // unstressed prefix gets an undetermined stress.
  if (p.MorphMode == MorphSearchMode::prefix) {
    _queryWord.insert(_queryWord.length(), "*");
    if (_queryWord.accent == CoreLib::kNoStress) _queryWord.accent = CoreLib::kStressUndetermined;
  } else if (p.MorphMode == MorphSearchMode::suffix) {
    _queryWord.insert(0, "*");
  }
  return true;
}

// --- The search

bool MorphHtmlOutput::tryWord(const Form& word) {
  // The list runs its pending action before it is counted. Only a non-empty list sets _chosen, to
  // its first shown word.
  if (!_lemmas->searchWord(word, 0)) return false;
  _resultWords->runPendingAction();
  if (_resultWords->getCount() == 0) return false;
  _chosen = _resultWords->getShownWord(0).getFormAndLemma();
  return true;
}

bool MorphHtmlOutput::predict() {
  // Only unstressed word queries are predicted, and not when the last by-word search carried a
  // part of speech.
  if (_morphParameters.MorphMode != MorphSearchMode::word || _typedStress) return false;
  if (_lemmas->queryKind() == Lemmas::byWord && _lemmas->queryWord().gramInfo.hasPartOfSpeech())
    return false;
  const Form word(_queryWord);
  const bool stressOrSyllables =
      (_phonetics && _phonetics->canPlaceStress(word)) || word.countSyllablesFrom(0) > 0;
  if (!stressOrSyllables) return false;
  // The predicted entry has kPredicted grammar, an empty lemma record, kNoLemmaId and form index
  // 0.
  _chosen = CoreLib::CPtr<FormAndLemma>(
      new FormAndLemma(Form(word, kPredicted), LemmaRecord(), kNoLemmaId, 0));
  return true;
}

QueryStatus MorphHtmlOutput::runSearch() {
  MorphQueryParameters& p = _morphParameters;
  _paradigm.reset();
  if (!p.hasLemma()) {
    _chosen.release();
    ResultWords& list = *_resultWords;
    list.setGramFilter(p.gramFilter());
    // A syllable range of 0 to 0 means no syllable filter.
    if (p.Syllables.lo == 0 && p.Syllables.hi == 0)
      list.resetSyllableRange();
    else
      list.setSyllableRange(p.Syllables.lo, p.Syllables.hi);
    list.setFrequencyType(p.FrequencyType);
    list.setFilterFlag(p.LemmasSearch);

    // The list answers again from the last search when nothing that the search depends
    // on changed.
    const CoreLib::WordT<CoreLib::StrEx> known = list.getQueryWord();
    const bool hadWord = !known.isEmpty();
    const bool wordChanged = list.setQueryWord(_queryWord);
    const LemmaSearchFlags defaults = _lemmas->getSearchFlags();
    const bool wasPattern =
        _lemmas->queryKind() == Lemmas::byWord && isSearchPattern(_lemmas->queryWord().c_str());
    // The settings match when pattern mode, the lemmas-only choice (the inverse of the form flag)
    // and the yo-variants choice agree with the last search's flags, and some search has already
    // run.
    const bool sameSettings = (p.MorphMode == MorphSearchMode::pattern) == wasPattern &&
                              p.LemmasSearch == !(defaults & LemmaFlag::form) &&
                              p.YoVariantsSearch == ((defaults & LemmaFlag::yoVariants) != 0) &&
                              _lemmas->queryKind() != Lemmas::none;
    // A stored list always answers from itself and counts as variants. A reused list also counts
    // as variants when it holds more than one word.
    if ((hadWord && !wordChanged && sameSettings && list.isShownFilterWithinSearch() &&
         list.getShownParameters().truncated == 0) ||
        list.isStoredList()) {
      list.runPendingAction();
      if (list.getCount() == 0) return QueryStatus::noResults;
      _chosen = list.getShownWord(0).getFormAndLemma();
      return list.getCount() != 1 || list.isStoredList() ? QueryStatus::variants
                                                         : QueryStatus::success;
    }

    LemmaSearchFlags flags = LemmaFlag::deriveFilter | LemmaFlag::uniqueLemmas;
    if (p.YoVariantsSearch) flags |= LemmaFlag::yoVariants;
    if (!p.LemmasSearch) flags |= LemmaFlag::form;
    Form word(_queryWord);
    // A search that is not cached carries the grammar filter in the word. A cached one searches
    // with 1 to 15 syllables and any frequency, while the list keeps the filters set above.
    if (!p.IsSearchCached) {
      word.gramInfo = p.gramFilter();
      applyCommonNounFilter(word, flags);
    }
    _lemmas->setSearchFlags(flags);
    _lemmas->setResultLimit(p.VariantMaxCount);
    if (!p.IsSearchCached) {
      // A 0-to-0 range becomes 1 to 15 syllables.
      _lemmas->setSyllableFilter(p.Syllables.lo == 0 && p.Syllables.hi == 0
                                     ? ValueRange<int>(1, 15)
                                     : ValueRange<int>(p.Syllables.lo, p.Syllables.hi));
      _lemmas->setFrequencyFilter(p.FrequencyType);
    } else {
      _lemmas->setSyllableFilter(ValueRange<int>(1, 15));
      _lemmas->setFrequencyFilter(FrequencyType::any);
    }

    if (tryWord(word)) return list.getCount() == 1 ? QueryStatus::success : QueryStatus::variants;
    // A capitalised query that finds nothing is retried in lower case, keeping its three stresses.
    if (startsUpper(_queryWord)) {
      std::string letters(word.c_str());
      CoreLib::toLower(letters.data());
      Form lower(word);
      lower.assign(letters.c_str());
      lower.accent = word.accent;
      lower.accent2 = word.accent2;
      lower.accent3 = word.accent3;
      if (tryWord(lower))
        return list.getCount() == 1 ? QueryStatus::success : QueryStatus::variants;
    }
    if (p.MorphMode == MorphSearchMode::word) {
      // A typed stress the dictionary does not have: the word with the stress it has.
      Form unstressed(_lemmas->queryKind() == Lemmas::byWord ? _lemmas->queryWord() : word);
      if (unstressed.accent >= 0) {
        unstressed.accent = CoreLib::kStressUndetermined;
        if (tryWord(unstressed)) return kStressCorrected;
      }
      // A misspelt word is corrected before an unknown one is predicted: a known word
      // one letter away is what the user most likely meant.
      if (_lemmas->searchSpellingVariants(unstressed, 0)) {
        list.runPendingAction();
        if (list.getCount() > 0) {
          _chosen = list.getShownWord(0).getFormAndLemma();
          return kSpellingCorrected;
        }
      }
    }
    if (predict()) return QueryStatus::presumably;
    // Even with no result, the list runs its pending action before noResults is returned.
    list.runPendingAction();
    return QueryStatus::noResults;
  }

  // A lemma chosen through a link.
  if (_chosen.isNull() || _chosen->lemmaId != p.FormId.lemmaId ||
      _chosen->formIndex != p.FormId.formIndex)
    _chosen = makeFormAndLemma(*_morphDict, p.FormId.lemmaId, p.FormId.formIndex);
  // If the chosen form is incomplete, has letters other than the query word's, or has a different
  // known stress, the query word is annotated anew with the grammar filter. The lemma found, if
  // any, becomes the chosen one; otherwise no lemma is chosen and the result is noResults.
  const bool differs =
      _chosen->isIncomplete() ||
      CoreLib::compareText(_chosen->c_str(), _chosen->length(), _queryWord.c_str(),
                           _queryWord.length()) != 0 ||
      (_chosen->accent >= 0 && _queryWord.accent >= 0 && _chosen->accent != _queryWord.accent);
  if (differs) {
    _chosen.release();
    Form word(_queryWord);
    word.gramInfo = p.gramFilter();
    FormId id;
    if (_morphDict->annotateWord(word, id, LemmaFlag::deriveFilter) && !id.isNone())
      _chosen = makeFormAndLemma(*_morphDict, id.lemmaId, id.formIndex);
  }
  return _chosen.isNull() ? QueryStatus::noResults : QueryStatus::success;
}

// --- Commands

int MorphHtmlOutput::isCommandEnabled(int category) {
  // Categories 2, 11, 12 and 13 report no results while only lemmas are searched. Other
  // categories, and all of them when no Lemmas exist yet, report the count.
  if (_morphParameters.LemmasSearch &&
      (category == 2 || category == 11 || category == 12 || category == 13))
    return 0;
  return _lemmas ? _lemmas->countByCategory(category) : 0;
}

bool MorphHtmlOutput::needsLemmaChoice() const {
  // Requires the dictionary to be ready and no lemma chosen through a link.
  return isDictionaryReady() && !_morphParameters.hasLemma() && listCount() > 1;
}

bool MorphHtmlOutput::hasSingleResult() const {
  // A lemma chosen through a link counts as a single result whatever the list holds.
  return listCount() == 1 || _morphParameters.hasLemma();
}

}  // namespace DictLib
