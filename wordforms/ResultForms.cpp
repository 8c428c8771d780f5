/*
 * Mirrors a shared Lemmas search as a word list. search copies each result into a found word and
 * records the search's query (kind, flags, lemma id, form index, word and filter) along with its
 * change time. runPendingAction compares these records with the live search. A mismatch, a list
 * never filled, or a newer change time schedules clearAndSearch before the base action runs. The
 * found parameters copy the search's grammar, syllable and frequency filters, so
 * isShownFilterWithinSearch can check that the shown filter stays inside them.
 */
#include "wordforms/ResultForms.h"

#include <stdexcept>

#include "morphology/MorphDict.h"

namespace DictLib {

namespace {

template <typename T>
bool within(const ValueRange<T>& inner, const ValueRange<T>& outer) {
  // An inclusive check: [2,3] lies within [1,5], while [0,3] does not.
  return outer.lo <= inner.lo && inner.hi <= outer.hi;
}

// Compares all three stress positions, whereas setQueryWord compares only the first.
bool sameWord(const Form& a, const Form& b) {
  return a.equals(b) && a.accent == b.accent && a.accent2 == b.accent2 && a.accent3 == b.accent3 &&
         a.gramInfo == b.gramInfo;
}

}  // namespace

ResultForms::ResultForms() { _word.accent = _word.accent2 = _word.accent3 = CoreLib::kNoStress; }

ResultForms::~ResultForms() = default;

bool ResultForms::setLemmas(std::shared_ptr<Lemmas> lemmas) {
  // Attaching the same pointer again returns false without refilling.
  if (lemmas == _lemmas) return false;
  _lemmas = std::move(lemmas);
  if (_lemmas && _lemmas->getDict()) setLanguage(_lemmas->getDict()->getLanguage());
  search();
  return true;
}

bool ResultForms::sameQuery() const {
  const Lemmas& s = *_lemmas;
  if (s.queryKind() != _kind) return false;
  // A lemma-id query matches on lemma id and form index. A word query matches on the word, its
  // stresses, its grammar and the flags.
  if (_kind == Lemmas::byLemmaId)
    return s.queryLemmaId() == _lemmaId && s.queryFormIndex() == _formIndex;
  // Kinds above 3 match on the kind alone.
  if (_kind > 3) return true;
  const Form& word = s.queryWord();
  return sameWord(word, Form(_word, _filter)) && s.queryFlags() == _flags;
}

bool ResultForms::runPendingAction() {
  // Refills when the query differs, when the change time was never set (the list was never
  // filled), or when the search changed after the last fill.
  if (_lemmas &&
      (!sameQuery() || !_changeTime.isSet() || _changeTime.isBefore(_lemmas->changeTime())))
    setPendingAction(clearAndSearch);
  return ResultWords::runPendingAction();
}

bool ResultForms::search() {
  if (!_lemmas) return false;
  const Lemmas& s = *_lemmas;
  clear();
  for (int i = 0; i < s.count(); ++i) {
    int frequency = s.frequencyClassOf(i);
    // Frequency classes above 8 are capped; a class of 11 is stored as 8.
    if (frequency > 8) frequency = 8;
    const ResultWord word(s.formAt(i), static_cast<std::uint8_t>(frequency), 0);
    if (hasNext() && findInSorted(word)) continue;
    addFoundWord(word);
  }

  ResultParameters& f = found().params;
  f = shown().params;
  f.sortOrder = SortOrder(WordField::word, 0);
  f.ascending = true;
  DGramInfo filter;
  if (s.queryKind() == Lemmas::byWord) filter = s.queryWord().gramInfo;
  // With noGrammeme, the recorded filter drops its grammemes.
  if (s.getSearchFlags() & LemmaFlag::noGrammeme) filter.grammemes = 0;
  f.setGramFilter(filter);
  f.syllables = ValueRange<std::int32_t>(s.getSyllableFilter().lo, s.getSyllableFilter().hi);
  f.frequency = FrequencyType(s.getFrequencyFilter()).getClassRange();
  // Mirrors whether the search can continue; getFoundStateFlag depends on this mark.
  f.truncated = s.isToBeContinued() ? 1 : 0;

  _kind = s.queryKind();
  _flags = s.queryFlags();
  _lemmaId = s.queryLemmaId();
  _formIndex = s.queryFormIndex();
  if (_kind == Lemmas::byWord) {
    const Form& word = s.queryWord();
    _word = word;
    _filter = word.gramInfo;
    _queryWord = CoreLib::WordT<CoreLib::StrEx>(word);
    // Only a plain secondary stress travels with the list's query word.
    if (!(word.accent2 >= 0 && word.accent2 < 64)) _queryWord.accent2 = CoreLib::kNoStress;
  }
  // The change time that runPendingAction later compares with the search's.
  _changeTime = s.changeTime();
  _count = s.count();
  rebuildShownList();
  startTiming();
  return true;
}

void ResultForms::clear() {
  ResultWords::clear();
  _kind = Lemmas::none;
  _count = 0;
}

bool ResultForms::setQueryWord(const CoreLib::WordT<CoreLib::StrEx>& word) {
  // Only the spelling and the first stress are compared, and the list is not refilled.
  if (word.equals(_queryWord) && word.accent == _queryWord.accent) return false;
  _queryWord = word;
  return true;
}

void ResultForms::setNoQueryWord() {
  _queryWord.assign("");
  _queryWord.accent = _queryWord.accent2 = _queryWord.accent3 = CoreLib::kNoStress;
  clear();
}

bool ResultForms::isShownFilterWithinSearch() const {
  if (!_lemmas || !sameQuery()) return false;
  const Lemmas& s = *_lemmas;
  const ResultParameters& f = getFoundParameters();
  // A part-of-speech filter must match the searched word's grammar exactly.
  if (f.gramFilter.hasPartOfSpeech() && s.queryKind() == Lemmas::byWord &&
      !(f.gramFilter == s.queryWord().gramInfo))
    return false;
  if (!within(FrequencyType(s.getFrequencyFilter()).getClassRange(), f.frequency)) return false;
  const ValueRange<std::int32_t> syllables(s.getSyllableFilter().lo, s.getSyllableFilter().hi);
  if (!within(syllables, f.syllables)) return false;
  return ResultWords::isShownFilterWithinSearch();
}

bool ResultForms::hasFilter(int k) const {
  const ResultParameters& f = getFoundParameters();
  const ResultParameters defaults;
  switch (k) {
    case 0:
    case 12:
      return false;
    case 1:
      return !(f.badness == defaults.badness);
    case 2:
      return f.partOfSpeech != PartOfSpeechClass::any;
    case 3:
      return f.gramFilter.hasPartOfSpeech();
    case 4:
      return !(f.frequency == defaults.frequency);
    case 5:
      return !(f.syllables == defaults.syllables);
    default:
      throw std::invalid_argument("ResultForms::hasFilter: no filter of that kind");
  }
}

bool ResultForms::getFoundStateFlag() const {
  // An unmarked list returns false at once. A marked one needs an attached search that can
  // continue, and returns true while that search is below its limit.
  if (getFoundParameters().truncated == 0) return false;
  if (!_lemmas || !_lemmas->isToBeContinued())
    throw std::invalid_argument("ResultForms::getFoundStateFlag: no search to continue");
  return !_lemmas->isLimitReached();
}

CoreLib::StrEx ResultForms::getDescription() const {
  if (!_lemmas || !_lemmas->getDict()) return CoreLib::StrEx();
  return _lemmas->getDict()->getDescription();
}

CoreLib::StrEx ResultForms::getComment() const {
  if (!_lemmas || !_lemmas->getDict()) return CoreLib::StrEx();
  return _lemmas->getDict()->getTitle();
}

// The list is never stored; reading and writing both report false.
bool ResultForms::readFromContainer(CInpZipFile&, std::uint16_t, int) { return false; }

bool ResultForms::writeToContainer(COutZipFile&, std::uint16_t, CInpZipFile*) { return false; }

}  // namespace DictLib
