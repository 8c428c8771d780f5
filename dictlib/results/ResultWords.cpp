/*
 * Keeps a found list and a shown list of result words. Found words are added with their text
 * copied into the list's arena. The shown list is rebuilt from the found words by filters for
 * class, grammar, syllables, frequency, initial form, variants and badness, then sorted, made
 * distinct and cut to a maximum count. Each setter compares against the current value and reports
 * whether it changed. Work goes through requestRefilter or requestSearch, which run at once in
 * immediate mode or park an action for runPendingAction. ResultWordComparer orders words for
 * sorting, order checks and binary search.
 */
#include "dictlib/results/ResultWords.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "corelib/Letters.h"
#include "corelib/QuickSort.h"
#include "dictlib/results/ResultWordSource.h"
#include "dictlib/results/RhymeQuality.h"
#include "platform/Cp1251Literal.h"
#include "platform/PerfCounter.h"

namespace DictLib {

using PhoneticsLib::RhymeQualityLevel;
using namespace CoreLib::literals;

namespace {

// Badness 15 means unknown: wouldBeFound rejects it, and it has its own last statistics column.
constexpr std::uint8_t kUnknownBadness = 15;
// Held in _queryWord while no query word is set; isQueryWordUnset tests for it.
const char kNoWordMarker[] = "@@@@";

// Returns -1, 0 or 1, so every comparison in this file returns only those three values.
int sign(int v) { return (v > 0) - (v < 0); }

// Unknown badness sorts first.
int sortBadness(const ResultWord& w) {
  // Maps 15 to -1, so words of unknown badness sort before badness 0.
  return w.getBadness() == kUnknownBadness ? -1 : w.getBadness();
}

// Syllables are counted as the vowels of the text.
int syllables(const ResultWord& w) { return CoreLib::countVowels(w.c_str()); }

// The grammatical information of the word's source form, or the default for a word without one.
DGramInfo gramOf(const ResultWord& w) { return detail::wordSource(w).gramInfo; }

// The texts, then the stress, as ConstWordT::compare orders them. Equal leading bytes
// never decide compareText, so only the texts from their first difference are measured.
int compareWords(const ResultWord& a, const ResultWord& b,
                 const CoreLib::Alphabet& alphabet = CoreLib::getCurrentAlphabet()) {
  // The shared prefix is skipped first; when both texts end there, only the stress decides.
  const char* ta = a.c_str();
  const char* tb = b.c_str();
  int i = 0;
  while (ta[i] == tb[i] && ta[i] != '\0') ++i;
  int r = 0;
  if (ta[i] != tb[i]) {
    // Two different small letters decide at once, as compareText would; a list is sorted
    // with thousands of these comparisons.
    if (alphabet.isLower(ta[i]) && alphabet.isLower(tb[i])) {
      r = alphabet.caseIndex(ta[i]) - alphabet.caseIndex(tb[i]);  // compareLetterOrder's
      if (r != 0) return sign(r);
    }
    // Capital letters, non-letters and equal alphabet places fall through to compareText, which
    // compares the two remainders with their own lengths.
    r = CoreLib::compareText(ta + i, static_cast<int>(std::strlen(ta + i)), tb + i,
                             static_cast<int>(std::strlen(tb + i)));
  }
  // Equal texts are ordered by stress, higher position first: stresses 3 and 1 give sign(1 - 3) =
  // -1, so the word stressed at 3 comes first.
  return r != 0 ? sign(r) : sign(b.accent - a.accent);
}

int compareWordsBackward(const ResultWord& a, const ResultWord& b) {
  // Compares through the ConstWordT<> base so that its compareBackward runs, then reduces the
  // result to -1, 0 or 1.
  return sign(static_cast<const CoreLib::ConstWordT<>&>(a).compareBackward(b));
}

template <typename R>
bool within(const R& inner, const R& outer) {
  // Containment is inclusive: {2, 5} lies within {0, 5} but not within {3, 5}.
  return inner.lo >= outer.lo && inner.hi <= outer.hi;
}

[[noreturn]] void throwInvalid(const char* what) { throw std::invalid_argument(what); }

}  // namespace

// The default adaptive badness range; reset and setBadnessRange restore it.
const ValueRange<std::uint8_t> ResultWords::kPerfectRange =
    PhoneticsLib::QualityBadnessRanges[RhymeQualityLevel::perfect];

// --- Comparer ---

int ResultWordComparer::compare(const ResultWord& a, const ResultWord& b) const {
  // The key order comes first, then negation for descending order, so the tie-breakers are
  // reversed too.
  int r = byKey(a, b);
  return _ascending ? r : -r;
}

int ResultWordComparer::byKey(const ResultWord& a, const ResultWord& b) const {
  const bool fromEnd = _order.fromEnd;
  int r = 0;
  // Only the first nonzero difference is kept; later keys still run but cannot change r.
  auto then = [&r](int v) {
    if (r == 0) r = sign(v);
  };
  auto pos = [&] { then(int(a.partOfSpeech) - int(b.partOfSpeech)); };
  auto gram = [&] {
    // gram and text test r first, because reading source forms or comparing texts costs more than
    // comparing bytes.
    if (r == 0) then(gramOf(a).compare(gramOf(b)));
  };
  auto bad = [&] { then(sortBadness(a) - sortBadness(b)); };
  auto text = [&] {
    if (r == 0) then(fromEnd ? compareWordsBackward(a, b) : compareWords(a, b));
  };
  // Each key is followed by its tie-breakers; a pair equal on all of them gives 0.
  switch (_order.key) {
    case WordField::word:
      text(), pos(), gram();
      break;
    case WordField::badness:
      bad(), text(), pos(), gram();
      break;
    case WordField::partOfSpeech:
      pos(), text(), gram();
      break;
    case WordField::gramInfo:
      // From the end only the class is compared before the grammar. Forward, the category built
      // from each word's grammatical information is compared first.
      if (fromEnd) {
        pos();
      } else {
        PartOfSpeechCategory ca, cb;
        ca.setFromGramInfo(gramOf(a));
        cb.setFromGramInfo(gramOf(b));
        then(int(ca) - int(cb));
      }
      gram(), bad(), text();
      break;
    case WordField::frequency:
      // Frequency classes 0 to 8 are compared directly; ties go by badness, then text.
      then(int(a.getFrequencyClass()) - int(b.getFrequencyClass()));
      bad(), text(), pos(), gram();
      break;
    case WordField::syllables:
      then(syllables(a) - syllables(b));
      text(), pos(), gram();
      break;
    // From the words' ends the lemma keys leave every pair equal.
    case WordField::lemma: {
      if (fromEnd) break;
      detail::WordSource sa = detail::wordSource(a), sb = detail::wordSource(b);
      // Words with a source sort after words without one. Two sourced words go by lemma id, and
      // equal ids leave the pair equal.
      if (sa.present != sb.present) return sa.present ? 1 : -1;
      if (sa.present && sa.lemmaId != sb.lemmaId) return sa.lemmaId < sb.lemmaId ? -1 : 1;
      break;
    }
    case WordField::lemmaGramInfo:
      // Only the order from the end is accepted for this key, and it leaves every pair equal.
      if (!fromEnd) throwInvalid("ResultWordComparer: the lemma grammar has no forward order");
      break;
    default:
      break;
  }
  return r;
}

// --- Word arrays ---

void _ResultWordsT::count(const ResultWord* word, int delta) {
  // Keeps the per-badness histogram; the index is the low four bits, 0 to 15.
  _badness[word->getBadness() & 0x0F] += delta;
}

void _ResultWordsT::insertAt(int i, ResultWord* word) {
  // An index outside the list, including -1, appends the word instead.
  if (i < 0 || i >= getCount())
    _words.add(word);
  else
    _words.insertAt(i, CoreLib::init_ptr<ResultWord>(word));
  count(word, +1);
}

void _ResultWordsT::removeWords(int i, int n) {
  // n of 0 or less does nothing; a range past the list throws before anything changes.
  if (n <= 0) return;
  if (i < 0 || i + n > getCount()) throwInvalid("_ResultWordsT::removeWords: out of range");
  // Counts are taken off before the slots go, while at(k) still reaches each word.
  for (int k = i; k < i + n; ++k) count(at(k), -1);
  _words.removeAt(i, n);
}

void _ResultWordsT::removeAll() {
  _words.removeAll();
  std::fill(std::begin(_badness), std::end(_badness), 0);
}

void _ResultWordsT::copyWordsFrom(const _ResultWordsT& other) {
  // Replaces this list's words and counts with the other list's.
  removeAll();
  for (int i = 0; i < other.getCount(); ++i) {
    // An owning list gets its own copies; the unique_ptr lets go only after add returns, so a
    // throwing add frees the copy. A non-owning list shares the other list's pointers.
    if (ownsWords()) {
      auto copy = std::make_unique<ResultWord>(*other.at(i));
      _words.add(copy.get());
      copy.release();
    } else {
      _words.add(other.at(i));
    }
  }
  // The histogram is copied whole, matching the copied words.
  std::copy(std::begin(other._badness), std::end(other._badness), _badness);
}

void _ResultWordsT::reverse() {
  // Swaps from both ends inward; reordering leaves the histogram as it is.
  for (int i = 0, j = getCount() - 1; i < j; ++i, --j) swapAt(i, j);
}

void _ResultWordsT::swapAt(int i, int j) { std::swap(slot(i), slot(j)); }

int _ResultWordsT::indexOf(const ResultWord* word) const {
  // Compares by pointer identity, not by text; returns -1 when the word is absent.
  for (int i = 0; i < getCount(); ++i)
    if (at(i) == word) return i;
  return -1;
}

void _ResultWordsT::recount() {
  // Rebuilds the histogram from nothing out of the current words.
  std::fill(std::begin(_badness), std::end(_badness), 0);
  for (int i = 0; i < getCount(); ++i) count(at(i), +1);
}

void _ResultWordsT::fillStatistics(DictStatTable& table) const {
  // Builds one column per badness, with the last column (15) headed by a dash, and one row; only
  // nonzero counts are written.
  table.reset();
  for (int b = 0; b < kBadnessColumns; ++b)
    table.addColumn(b < kUnknownBadness ? CoreLib::formatString("%s%d", "Штраф: "_w, b) : "-");
  table.addRow("Слова"_w);
  for (int b = 0; b < kBadnessColumns; ++b)
    if (_badness[b]) table.add(b, 0, _badness[b]);
}

// --- Construction and state ---

ResultWords::ResultWords() { reset(); }

ResultWords::ResultWords(const CoreLib::WordT<CoreLib::StrEx>& queryWord,
                         const DGramInfo& gramFilter, bool stored)
    : _stored(stored) {
  // reset runs before the query word and grammar filter are set. A changed filter asks for a
  // refilter, which runs now only in immediate mode, and reset has just turned that mode off.
  reset();
  _queryWord = queryWord;
  if (_shown.params.setGramFilter(gramFilter)) requestRefilter();
}

ResultWords::~ResultWords() {
  // The next list may outlive this one: it must not keep a pointer back to it.
  if (_next && _next->_linked == this) _next->_linked = nullptr;
  if (_linked && _linked->_next.get() == this) _linked = nullptr;
  _shown.removeAll();
  _found.removeAll();
}

void ResultWords::reset() {
  _maxCount = 0;
  _distinctWords = false;
  _cutByMaxCount = false;
  _immediate = 0;
  _sortAfterSearch = 0;
  _refiningMode = 0;
  // A stored list starts with variants on in both filters; a searched list's found order is none,
  // so its found words keep the order they were added in.
  if (_stored) {
    _found.params.variants = true;
    _shown.params.variants = true;
  } else {
    _found.params.sortOrder = SortOrder(WordField::none, 0);
  }
  _componentKey = 0;
  _partiallyLoaded = 0;
  _queryWord.assign(kNoWordMarker);
  _queryWord.accent = CoreLib::kStressUndetermined;
  _queryWord.accent2 = _queryWord.accent3 = CoreLib::kNoStress;
  _searchOption = 1;
  _quality = RhymeQualityLevel::unknown;
  _adaptive = kPerfectRange;
}

void ResultWords::requireSearchable(const char* operation) const {
  // The operation name doubles as the exception's message.
  if (_stored) throwInvalid(operation);
}

// Records the time of the latest change to the shown list; each rebuild, sort and reversal calls
// it.
void ResultWords::startTiming() { _changeTime = Platform::perfCounter(); }

const ResultWord& ResultWords::getFoundWord(int i) const {
  if (i < 0 || i >= _found.getCount()) throwInvalid("ResultWords::getFoundWord: no such word");
  return *_found.at(i);
}

const ResultWord& ResultWords::getShownWord(int i) const {
  if (i < 0 || i >= _shown.getCount()) throwInvalid("ResultWords::getShownWord: no such word");
  return *_shown.at(i);
}

// --- Reading ---

int ResultWords::getCount() { return _pending != none ? 0 : _shown.getCount(); }

// A negative index throws. An index past the count gives null, as does any index while an action
// is parked, since getCount is then 0. The view keeps a pointer into the shown list.
CoreLib::CPtr<IOutputWord> ResultWords::createOutputWord(int i) {
  if (i < 0) throwInvalid("ResultWords::createOutputWord: negative index");
  if (i >= getCount()) return nullptr;
  return CoreLib::CPtr<IOutputWord>(new COutputWord(_shown.at(i)));
}

bool ResultWords::isQueryWordUnset() const {
  // The query word counts as unset when it is empty or holds the marker text.
  return _queryWord.isEmpty() || _queryWord == kNoWordMarker;
}

FrequencyType ResultWords::getFrequencyType() const {
  return FrequencyType::fromClassRange(_shown.params.frequency);
}

// --- Setting ---

bool ResultWords::setDescriptionTexts(const CoreLib::StrEx& description,
                                      const CoreLib::StrEx& comment) {
  // Returns whether anything changed, like every setter here.
  if (description.equals(_description) && comment.equals(_comment)) return false;
  _description = description;
  _comment = comment;
  return true;
}

bool ResultWords::setQueryWord(const CoreLib::WordT<CoreLib::StrEx>& word) {
  // The same word triggers a new search only when the last search was truncated, so a longer
  // search can fill in the rest; a stored list throws there.
  if (word.equals(_queryWord)) {
    if (!_found.params.truncated) return false;
    requireSearchable("ResultWords::setQueryWord: a stored list is not searched");
    requestSearch();
    return true;
  }
  // A stored list takes a new query word only when it is linked to another list, and then only
  // refilters. A searched list is cleared and searched anew.
  if (_stored && !_linked)
    throwInvalid("ResultWords::setQueryWord: a stored list without a linked list");
  _queryWord = word;
  if (_stored)
    requestRefilter();
  else
    restartSearch();
  return true;
}

void ResultWords::setNoQueryWord() {
  _queryWord.assign(kNoWordMarker);
  _queryWord.accent = CoreLib::kStressUndetermined;
  _queryWord.accent2 = _queryWord.accent3 = CoreLib::kNoStress;
  // clear empties both lists and the arena; no search is requested.
  clear();
}

bool ResultWords::setMaxCount(int n) {
  if (n == _maxCount) return false;
  _maxCount = n;
  // A cap below the found count refilters so the words get cut. Otherwise a truncated search runs
  // again to find more, or an earlier cut is refiltered away. Example: 200 found and a cap of 100
  // refilters.
  if (n > 0 && n < _found.getCount())
    requestRefilter();
  else if (_found.params.truncated)
    requestSearch();
  else if (_cutByMaxCount)
    requestRefilter();  // a larger maximum gives back the words the cut left out
  return true;
}

bool ResultWords::setPartOfSpeech(PartOfSpeechClass value) {
  // The parameter setter reports whether the value changed; a refilter is requested only then.
  if (!_shown.params.setPartOfSpeech(value)) return false;
  requestRefilter();
  return true;
}

bool ResultWords::setGramFilter(const DGramInfo& filter) {
  if (!_shown.params.setGramFilter(filter)) return false;
  requestRefilter();
  return true;
}

bool ResultWords::setVariants(bool value) {
  if (!_shown.params.setVariants(value)) return false;
  requestRefilter();
  return true;
}

bool ResultWords::setFilterFlag(bool value) {
  if (_shown.params.initialForm == value) return false;
  _shown.params.initialForm = value;
  requestRefilter();
  return true;
}

bool ResultWords::setFrequencyType(FrequencyType type) {
  // The frequency type maps to a range of frequency classes.
  ValueRange<std::uint8_t> r = type.getClassRange();
  if (!_shown.params.setFrequencyRange(r.lo, r.hi)) return false;
  requestRefilter();
  return true;
}

bool ResultWords::setSyllableRange(int lo, int hi) {
  // Negative bounds become 0 and reversed bounds are swapped: (5, -2) becomes {0, 5}.
  lo = std::max(lo, 0);
  hi = std::max(hi, 0);
  if (lo > hi) std::swap(lo, hi);
  if (!_shown.params.setSyllableRange(lo, hi)) return false;
  requestRefilter();
  return true;
}

bool ResultWords::setQuality(RhymeQualityLevel level) {
  if (level == _quality) return false;
  _quality = level;
  // A level with no range of its own keeps the current badness range.
  ValueRange<std::uint8_t> range = _shown.params.badness;
  // best takes the adaptive range chosen at the last rebuild; any on a stored list opens up to the
  // full bounds; other levels below unknown read their range from the quality table.
  if (level == RhymeQualityLevel::best)
    range = _adaptive;
  else if (level == RhymeQualityLevel::any && _stored)
    range = ResultParameters::kBadnessBounds;
  else if (level < RhymeQualityLevel::unknown)
    range = PhoneticsLib::QualityBadnessRanges[level];
  _shown.params.setBadnessRange(range.lo, range.hi);
  requestRefilter();
  return true;
}

bool ResultWords::setBadnessRange(const ValueRange<std::uint8_t>& range) {
  // The quality level is derived from the range and the adaptive range is reset; a change to
  // either one requests a refilter.
  bool changed = _shown.params.setBadnessRange(range.lo, range.hi);
  RhymeQualityLevel level = PhoneticsLib::qualityOfBadnessRange(range);
  if (!changed && level == _quality) return false;
  _quality = level;
  _adaptive = kPerfectRange;
  requestRefilter();
  return true;
}

bool ResultWords::setMaxBadness(std::uint8_t hi) {
  // The lower bound drops with the upper one when needed: with the current range {3, 9}, hi 2
  // gives {2, 2}.
  return setBadnessRange({std::min(_shown.params.badness.lo, hi), hi});
}

bool ResultWords::setRefiningMode(std::uint8_t mode) {
  if (mode == _refiningMode) return false;
  _refiningMode = mode;
  return true;
}

bool ResultWords::setSortAfterSearch(bool value) {
  if ((_sortAfterSearch != 0) == value) return false;
  _sortAfterSearch = value;
  return true;
}

bool ResultWords::setPendingAction(PendingAction action) {
  if (action == _pending) return false;
  _pending = action;
  return true;
}

bool ResultWords::setImmediate(bool value) {
  // Turning immediate mode off drops any parked action without running it, even when the mode was
  // already off.
  if (!value) _pending = none;
  if ((_immediate != 0) == value) return false;
  _immediate = value;
  return true;
}

bool ResultWords::setSearchOption(std::uint8_t option) {
  if (option == _searchOption) return false;
  _searchOption = option;
  // A changed option throws the words away and searches again: at once in immediate mode,
  // otherwise parked as clearAndSearch.
  if (_immediate) {
    clear();
    search();
  } else {
    park(clearAndSearch);
  }
  return true;
}

bool ResultWords::setLanguage(CoreLib::Language language) {
  if (language == _language) return false;
  _language = language;
  return true;
}

// --- Requests and actions ---

// One parked action stands for every request since the last run: a request never
// replaces a parked one that does more (a parked sort already sorts in the direction
// set later; a parked search already rebuilds what a re-filter would).
void ResultWords::park(PendingAction action) {
  // A new action replaces the parked one only when its enumerator value is not lower; a lower one
  // is dropped.
  if (_pending == none || action >= _pending) _pending = action;
}

void ResultWords::requestSearch() {
  // A stored list throws even in deferred mode, so the error comes at the request, not when the
  // parked action runs.
  requireSearchable("ResultWords::requestSearch: a stored list is not searched");
  if (_immediate)
    search();
  else
    park(searchAction);
}

void ResultWords::requestRefilter() {
  if (_immediate)
    refilter();
  else
    park(refilterAction);
}

void ResultWords::restartSearch() {
  // The list is cleared before the request, so in deferred mode it is already empty while the
  // search waits.
  requireSearchable("ResultWords::restartSearch: a stored list is not searched");
  clear();
  requestSearch();
}

bool ResultWords::setSortOrder(const SortOrder& order, bool ascending, bool force) {
  ResultParameters& p = _shown.params;
  // force sorts or reverses at once even outside immediate mode.
  const bool now = _immediate || force;
  // A new order replaces both the order and its direction and sorts again; a changed direction
  // alone reverses the words instead of sorting them.
  if (order.compare(p.sortOrder) != 0) {
    p.sortOrder = order;
    p.ascending = ascending;
    if (order.key == WordField::none)
      ;  // nothing to sort by: the words keep their order
    else if (now)
      sortShown();
    else
      park(sort);
    return true;
  }
  if (ascending != p.ascending) {
    p.ascending = ascending;
    if (now)
      reverseShown();
    else
      park(reverse);
    return true;
  }
  return false;
}

bool ResultWords::runPendingAction() {
  PendingAction action = _pending;
  if (action == none) return false;
  // The action is cleared before it runs, so getCount counts the shown words again during and
  // after it.
  _pending = none;
  switch (action) {
    case reverse:
      reverseShown();
      break;
    case sort:
      // A sort parked while a key was set does nothing if the key has since become none.
      if (_shown.params.sortOrder.key != WordField::none) sortShown();
      break;
    case refilterAction:
      refilter();
      break;
    case clearAndSearch:
      requireSearchable("ResultWords::runPendingAction: a stored list is not searched");
      clear();
      search();
      break;
    case searchAction:
      requireSearchable("ResultWords::runPendingAction: a stored list is not searched");
      search();
      break;
    default:
      break;
  }
  return true;
}

// Filters no wider than the found words' are served by rebuilding the shown list from them; wider
// ones need clearing and a fresh search. Returns whether any word is shown, or what search
// returns.
bool ResultWords::refilter() {
  // A stored list is all there is: it is never cleared to be searched again.
  if (_stored || isShownFilterWithinSearch()) {
    rebuildShownList();
    startTiming();
    return !_shown.isEmpty();
  }
  clear();
  return search();
}

// Throws for every list that is not stored; for a stored list it changes nothing and returns true.
bool ResultWords::search() {
  // A stored list is what the program put in it; every other list searches in its class.
  if (!_stored) throwInvalid("ResultWords::search: the list has no search of its own");
  return true;
}

void ResultWords::clear() {
  // The truncation and cut flags go with the words. The arena is freed only after both lists are
  // emptied, since their words point into it.
  _shown.removeAll();
  _found.removeAll();
  _shown.params.truncated = 0;
  _found.params.truncated = 0;
  _cutByMaxCount = false;
  _arena.freeAll();
  _componentKey = 0;
  _partiallyLoaded = 0;
}

ResultWord* ResultWords::addFoundWord(const ResultWord& word, int index) {
  // The copy's text goes into the list's arena, so the caller's text need not outlive the call.
  auto copy = std::make_unique<ResultWord>(word);
  const char* text = _arena.copyString(word.c_str());
  std::int8_t stress = copy->accent;
  // set is given 0 as its second argument, so the stress saved just before is written back after
  // it.
  copy->set(text, 0);
  copy->accent = stress;
  ResultWord* added = copy.get();
  // The unique_ptr lets go only after insertAt returns, so a throw there frees the copy; from then
  // on the found list holds the pointer.
  _found.insertAt(index, added);
  copy.release();
  return added;
}

void ResultWords::removeFoundWord(int i) {
  // The shown list must not keep pointing at the word until its next rebuild.
  int shown = _shown.indexOf(_found.at(i));
  if (shown >= 0) _shown.removeWords(shown, 1);
  _found.removeWords(i, 1);
  // Texts are freed only once no found word remains, since other words may still point into the
  // arena.
  if (_found.isEmpty()) _arena.freeAll();
}

// --- Sorting and finding ---

namespace {

// The class in the highest byte, then the alphabet places (plus one) of the word's first
// seven letters while they are small letters; the rest of the bytes 0.
std::uint64_t sortKey(const ResultWord& w, const CoreLib::Alphabet& alphabet) {
  // Example: class 3 and a text whose first two letters are small letters at alphabet places 0 and
  // 1, then a capital, give key = 3<<56 | 1<<48 | 2<<40 with the lower bytes 0. Adding one keeps a
  // filled byte from being 0, since 0 marks an empty place.
  std::uint64_t key = std::uint64_t(std::uint8_t(w.partOfSpeech)) << 56;
  const char* text = w.c_str();
  for (int i = 0; i < 7 && alphabet.isLower(text[i]); ++i) {
    const int place = alphabet.caseIndex(text[i]) + 1;
    // A place that does not fit in a byte ends the key; the rest stays 0, so such pairs fall to
    // the full comparison.
    if (place > 0xFF) break;
    key |= std::uint64_t(place) << (48 - 8 * i);
  }
  return key;
}

void sortWords(_ResultWordsT& list) {
  // The general comparer serves every order except the forward order by class.
  ResultWordComparer comparer(list.params.sortOrder, list.params.ascending);
  // By class, the order of the variants' filter after every search: the comparison
  // written out, with the same results.
  if (list.params.sortOrder.key == WordField::partOfSpeech && !list.params.sortOrder.fromEnd) {
    // direction flips each result for a descending list.
    const int direction = list.params.ascending ? 1 : -1;
    const CoreLib::Alphabet& alphabet = CoreLib::getCurrentAlphabet();
    // The same keys as byKey's partOfSpeech case: class, then text, then grammar.
    auto compare = [&alphabet](const ResultWord* a, const ResultWord* b) {
      int r = sign(int(a->partOfSpeech) - int(b->partOfSpeech));
      if (r == 0) r = compareWords(*a, *b, alphabet);
      if (r == 0) r = sign(gramOf(*a).compare(gramOf(*b)));
      return r;
    };
    // A list of rhymes is sorted so after every search. Most pairs are told apart by the
    // class and the first few small letters, packed into one number per word: where two
    // numbers differ in a place both fill, that place decides as the comparison would.
    // Every other pair is compared in full, so the order is the comparison's own.
    struct Keyed {
      std::uint64_t key;
      ResultWord* word;
    };
    const int n = list.getCount();
    std::vector<Keyed> keyed(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      ResultWord* w = list.slot(i);
      // Each word's key is computed once, not once per comparison.
      keyed[std::size_t(i)] = Keyed{sortKey(*w, alphabet), w};
    }
    const auto compareKeyed = [direction, &compare](const Keyed& a, const Keyed& b) {
      if (a.key != b.key) {
        // Picks the highest byte where the keys differ: countl_zero rounded down to a whole byte.
        // Keys first differing in bits 40 to 47 give countl_zero 16 to 23, rounded to 16, so the
        // shift is 40, the second letter's byte.
        const int shift = 56 - (std::countl_zero(a.key ^ b.key) & ~7);
        const unsigned ka = unsigned(a.key >> shift) & 0xFF;
        const unsigned kb = unsigned(b.key >> shift) & 0xFF;
        // The class byte always decides. A letter byte decides only when both words fill it, since
        // 0 means the key ran out, not a small place.
        if (shift == 56 || (ka != 0 && kb != 0)) return ka < kb ? -direction : direction;
      }
      // Equal keys, or a difference at an empty place, fall to the full comparison.
      return direction * compare(a.word, b.word);
    };
    // Where no two words compare equal the order is the one order of the comparison,
    // whichever sort makes it, and the library's sort makes it with fewer comparisons.
    // Two equal words keep the order the list's own sort gives them, as they always did.
    std::vector<Keyed> unsorted = keyed;
    // A copy in the list's order was kept just above for the fallback, because std::sort may put
    // equal words in any order.
    std::sort(keyed.begin(), keyed.end(),
              [&compareKeyed](const Keyed& a, const Keyed& b) { return compareKeyed(a, b) < 0; });
    // Sorted neighbours compare equal only where two words tie, so one pass finds any tie.
    bool ties = false;
    for (int i = 1; i < n && !ties; ++i)
      ties = compareKeyed(keyed[std::size_t(i - 1)], keyed[std::size_t(i)]) == 0;
    if (ties) {
      // On a tie the std::sort result is dropped and the list's own quickSort runs again from the
      // saved order.
      keyed = std::move(unsorted);
      CoreLib::quickSort([&keyed](int i) -> Keyed& { return keyed[std::size_t(i)]; }, 0, n,
                         compareKeyed);
    }
    // Writes the pointers back; the histogram does not depend on the order.
    for (int i = 0; i < n; ++i) list.slot(i) = keyed[std::size_t(i)].word;
    return;
  }
  // Every other order: quickSort over the slots with the full comparer.
  CoreLib::quickSort(
      [&list](int i) -> ResultWord*& { return list.slot(i); }, 0, list.getCount(),
      [&comparer](const ResultWord* a, const ResultWord* b) { return comparer.compare(*a, *b); });
}

}  // namespace

// Throws when no key is set; returns whether any word is shown.
bool ResultWords::sortShown() {
  if (_shown.params.sortOrder.key == WordField::none)
    throwInvalid("ResultWords::sortShown: no sort order");
  sortWords(_shown);
  startTiming();
  return !_shown.isEmpty();
}

bool ResultWords::reverseShown() {
  _shown.reverse();
  startTiming();
  return !_shown.isEmpty();
}

bool ResultWords::isSorted() const {
  // With no order the list counts as unsorted, so findWordIndex scans it linearly.
  if (_shown.params.sortOrder.key == WordField::none) return false;
  ResultWordComparer comparer(_shown.params.sortOrder, _shown.params.ascending);
  // Sorted means no neighbouring pair compares greater; an empty or one-word list counts as
  // sorted.
  for (int i = 1; i < _shown.getCount(); ++i)
    if (comparer.compare(*_shown.at(i - 1), *_shown.at(i)) > 0) return false;
  return true;
}

// Binary search for the first slot in [start, start + count) whose word does not compare below the
// given word; a negative count means up to the end.
int ResultWords::findInsertPosition(const ResultWord& word, int start, int count) const {
  if (_shown.params.sortOrder.key == WordField::none)
    throwInvalid("ResultWords::findInsertPosition: no sort order");
  const int n = _shown.getCount();
  // start may equal the count, and then the count is returned.
  if (start < 0 || start > n) throwInvalid("ResultWords::findInsertPosition: bad start");
  int lo = start, hi = count < 0 ? n : std::min(n, start + count);
  ResultWordComparer comparer(_shown.params.sortOrder, _shown.params.ascending);
  // Example: four words that compare below, below, equal and above give lo 0, hi 4; mid 2 is not
  // below, so hi becomes 2; mid 1 is below, so lo becomes 2; the result is 2.
  while (lo < hi) {
    int mid = lo + (hi - lo) / 2;
    if (comparer.compare(*_shown.at(mid), word) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

int ResultWords::findWordIndex(const ResultWord& word) const {
  const ResultParameters& p = _shown.params;
  const int n = _shown.getCount();
  int found = -1;
  // Binary search is used only when the list really is in its order; otherwise a linear scan runs,
  // with the word order used when no order is set.
  if (p.sortOrder.key != WordField::none && isSorted()) {
    ResultWordComparer comparer(p.sortOrder, p.ascending);
    // Checks the slot found and the one before it for an equal word.
    int i = findInsertPosition(word);
    if (i < n && comparer.compare(*_shown.at(i), word) == 0)
      found = i;
    else if (i > 0 && comparer.compare(*_shown.at(i - 1), word) == 0)
      found = i - 1;
  } else {
    SortOrder order = p.sortOrder;
    if (order.key == WordField::none) order.key = WordField::word;
    ResultWordComparer comparer(order, p.ascending);
    for (int i = 0; i < n && found < 0; ++i)
      if (comparer.compare(*_shown.at(i), word) == 0) found = i;
  }
  // When no word compares equal, a sourced word matches the first shown word with the same lemma
  // id and form index.
  if (found < 0 && word.hasSource()) {
    detail::WordSource source = detail::wordSource(word);
    for (int i = 0; i < n; ++i) {
      detail::WordSource other = detail::wordSource(*_shown.at(i));
      if (other.present && detail::compareFormIds(source, other) == 0) return i;
    }
  }
  return found;
}

int ResultWords::findByBadness(int start, int badness, bool backwards) const {
  const int n = _shown.getCount();
  if (backwards) {
    // A negative start means from the last word backwards, or from the first word forwards; a
    // start past the end is clamped when going backwards and finds nothing going forwards.
    for (int i = start < 0 ? n - 1 : std::min(start, n - 1); i >= 0; --i)
      if (_shown.at(i)->getBadness() == badness) return i;
  } else {
    for (int i = start < 0 ? 0 : start; i < n; ++i)
      if (_shown.at(i)->getBadness() == badness) return i;
  }
  return -1;
}

// --- Filters ---

bool ResultWords::passesFilters(const ResultWord& word, const ResultParameters& p,
                                WordField kind) const {
  // In best mode the adaptive range replaces the parameters' badness range.
  const ValueRange<std::uint8_t>& badness =
      _quality == RhymeQualityLevel::best ? _adaptive : p.badness;
  // kind names one filter to skip; the grammar and variants filters are not checked here.
  if (kind != WordField::partOfSpeech && p.partOfSpeech != PartOfSpeechClass::any &&
      p.partOfSpeech != word.partOfSpeech)
    return false;
  if (kind != WordField::syllables && !p.syllables.contains(syllables(word))) return false;
  if (kind != WordField::badness && !badness.contains(word.getBadness())) return false;
  if (kind != WordField::frequency && !p.frequency.contains(word.getFrequencyClass())) return false;
  return true;
}

bool ResultWords::wouldBeFound(const ResultWord& word) const {
  // A word of unknown badness is never found, whatever the ranges.
  return word.getBadness() != kUnknownBadness && passesFilters(word, _found.params);
}

bool ResultWords::isFilterWithinSearch(const ResultParameters& f, const ResultParameters& s) const {
  // f holds the found list's parameters and s the shown list's. The result is true when every
  // shown word is among the found ones, so a rebuild is enough. Example: found frequency {0, 8}
  // with shown {2, 5} passes; found {2, 5} with shown {0, 8} does not.
  bool pos = f.partOfSpeech == PartOfSpeechClass::any ||
             (f.partOfSpeech == s.partOfSpeech && f.gramFilter == s.gramFilter);
  // Variants must be kept in the found list when the shown list keeps them; a found list limited
  // to initial forms allows only a shown list limited the same way.
  return pos && (f.variants || !s.variants) && within(s.frequency, f.frequency) &&
         within(s.syllables, f.syllables) && within(s.badness, f.badness) &&
         (!f.initialForm || s.initialForm);
}

bool ResultWords::isShownFilterWithinSearch() const {
  return isFilterWithinSearch(_found.params, _shown.params);
}

void ResultWords::applyFilters(_ResultWordsT& list, WordField kind) {
  // Only the listed fields and none are valid kinds; the check runs before the list changes.
  switch (kind) {
    case WordField::badness:
    case WordField::partOfSpeech:
    case WordField::gramInfo:
    case WordField::frequency:
    case WordField::syllables:
    case WordField::none:
      break;
    default:
      throwInvalid("ResultWords::applyFilters: no filter of that kind");
  }
  const ResultParameters& f = _found.params;
  // A list other than the shown list takes the shown filters; the shown list already holds them.
  if (&list != &_shown) list.params = _shown.params;
  // Starts from all found words and takes the found order, direction and truncation, so the
  // filters below run in the found order.
  list.copyWordsFrom(_found);
  // The shown direction is kept for filterVariants, which may sort by class.
  const bool ascending = list.params.ascending;
  list.params.sortOrder = f.sortOrder;
  list.params.ascending = f.ascending;
  list.params.truncated = f.truncated;
  ResultParameters& l = list.params;

  // Each filter runs only where the shown setting differs from the found one, since the search
  // already applied the found settings.
  if (kind != WordField::syllables && !(l.syllables == f.syllables)) filterSyllables(list);
  if (kind != WordField::gramInfo) {
    if (kind != WordField::partOfSpeech && l.partOfSpeech != f.partOfSpeech)
      filterPartOfSpeech(list);
    // The grammar filter runs even for kind partOfSpeech; only kind gramInfo skips it.
    if (!(l.gramFilter == f.gramFilter)) filterGram(list);
  }
  if (l.initialForm && !f.initialForm) filterFlag(list);
  if (!l.variants && f.variants) filterVariants(list, ascending);
  if (kind != WordField::frequency && !(l.frequency == f.frequency)) filterFrequency(list);
  // The adaptive range is chosen from the shown list's histogram before the badness filter, which
  // uses that range in best mode.
  if (&list == &_shown) chooseAdaptiveQuality();
  // In best mode the badness filter always runs, even when the two ranges are equal.
  if (kind != WordField::badness &&
      (!(l.badness == f.badness) || _quality == RhymeQualityLevel::best))
    filterBadness(list);
}

bool ResultWords::filterSyllables(_ResultWordsT& list) {
  const IntRange range = list.params.syllables;
  return list.keepIf([&](const ResultWord& w, int) { return range.contains(syllables(w)); });
}

bool ResultWords::filterPartOfSpeech(_ResultWordsT& list) {
  const PartOfSpeechClass c = list.params.partOfSpeech;
  return list.keepIf([&](const ResultWord& w, int) { return w.partOfSpeech == c; });
}

bool ResultWords::filterGram(_ResultWordsT& list) {
  const DGramInfo filter = list.params.gramFilter;
  // A word passes when it or the filter has no part of speech, or the two agree, and when it has
  // no grammemes or has all of the filter's.
  return list.keepIf([&](const ResultWord& w, int) {
    DGramInfo g = gramOf(w);
    bool code =
        !g.hasPartOfSpeech() || !filter.hasPartOfSpeech() || g.partOfSpeech == filter.partOfSpeech;
    return code && (g.grammemes == 0 || g.hasAllGrammemes(filter.grammemes));
  });
}

bool ResultWords::filterFlag(_ResultWordsT& list) {
  return list.keepIf([](const ResultWord& w, int) {
    detail::WordSource s = detail::wordSource(w);
    // Words without a source always stay; sourced words stay only as the initial form of a lemma
    // known whole.
    return !s.present || s.completeInitialForm;
  });
}

bool ResultWords::filterFrequency(_ResultWordsT& list) {
  const ByteRange range = list.params.frequency;
  return list.keepIf(
      [&](const ResultWord& w, int) { return range.contains(w.getFrequencyClass()); });
}

bool ResultWords::filterBadness(_ResultWordsT& list) {
  // An empty list returns false without calling keepIf.
  if (list.isEmpty()) return false;
  const ByteRange range = _quality == RhymeQualityLevel::best ? _adaptive : list.params.badness;
  return list.keepIf([&](const ResultWord& w, int) { return range.contains(w.getBadness()); });
}

namespace {

int firstSeparator(const char* text, int length) {
  // Returns the index of the first space or hyphen, or -1 when there is none.
  for (int i = 0; i < length; ++i)
    if (text[i] == ' ' || text[i] == '-') return i;
  return -1;
}

// Whether two words of one length differ only in a last consonant that the word's end
// makes sound the same (глаз and глас, пруд and прут, луг and лук): they are two words
// spelled apart, never two endings of one, since no ending differs from another in
// voicing alone.
bool differInFinalVoicing(const char* a, const char* b, int length) {
  if (length < 2 || std::memcmp(a, b, std::size_t(length - 1)) != 0) return false;
  static const char* const kPairs[] = {"бп"_w, "вф"_w, "гк"_w, "дт"_w, "жш"_w, "зс"_w};
  const char x = a[length - 1], y = b[length - 1];
  for (const char* pair : kPairs)
    if ((x == pair[0] && y == pair[1]) || (x == pair[1] && y == pair[0])) return true;
  return false;
}

// Words that differ only in their endings: the same class (not adverbs or function
// words), the same stress, lengths within one letter and the same letters up to the
// ending (in each word of a two-word entry).
bool areVariants(const ResultWord& a, const ResultWord& b) {
  const std::uint8_t c = a.partOfSpeech;
  // Adverbs and function words never count as variants.
  if (c != b.partOfSpeech || c == PartOfSpeechClass::adverb || c == PartOfSpeechClass::syntactic)
    return false;
  if (a.accent != b.accent) return false;
  const char *ta = a.c_str(), *tb = b.c_str();
  const int la = a.length(), lb = b.length();
  // Lengths two or more letters apart are never variants.
  if (std::abs(la - lb) > 1) return false;
  if (la == lb && differInFinalVoicing(ta, tb, la)) return false;
  // d letters at the end may differ: two for adjectives and participles, one for every other
  // class.
  const int d = c == PartOfSpeechClass::adjective || c == PartOfSpeechClass::participle ? 2 : 1;
  // A long two-word entry with its separator before the stress is compared part by part. The other
  // word must also have a separator before its own stress.
  if (la >= 7 && lb >= 7) {
    int pa = firstSeparator(ta, la);
    if (pa >= 0 && pa < a.accent) {
      int pb = firstSeparator(tb, lb);
      if (pb < 0 || pb >= b.accent) return false;
      // The first parts must agree up to two letters before the separator: separators at 5 and 5
      // give m = 3.
      int m = std::min(pa, pb) - 2;
      if (m > 0 && std::memcmp(ta, tb, std::size_t(m)) != 0) return false;
      // The second parts are compared from the letter after each separator: tails of 8 and 9
      // letters with d = 1 give r = 7, so offsets 1 to 6 are checked.
      int r = std::min(la - pa, lb - pb) - d;
      for (int off = 1; off < r; ++off)
        if (ta[pa + off] != tb[pb + off]) return false;
      return true;
    }
  }
  // One-part words must share their first min length minus d letters: lengths 6 and 7 with d = 1
  // compare 5 letters. An m of 0 or less makes any pair that got this far variants.
  int m = std::min(la, lb) - d;
  return m <= 0 || std::memcmp(ta, tb, std::size_t(m)) == 0;
}

}  // namespace

bool ResultWords::filterVariants(_ResultWordsT& list, bool ascending) {
  // Variants are found only among neighbours, so the list is first put in class order, in the
  // shown direction, unless it already is in that order.
  const SortOrder byClass(WordField::partOfSpeech, 0);
  if (list.params.sortOrder.compare(byClass) != 0) {
    list.params.sortOrder = byClass;
    list.params.ascending = ascending;
    sortWords(list);
  }
  const int n = list.getCount();
  if (n < 2) return false;
  // Of each run of variants one word stays: the lowest badness, then the one sharing the
  // longest ending with the query word.
  std::vector<char> keep(std::size_t(n), 0);
  int kept = 0;
  keep[0] = 1;
  // Each word is compared with the last kept word, not with its neighbour, so a run stays joined
  // across the words it drops.
  for (int i = 1; i < n; ++i) {
    const ResultWord& k = *list.at(kept);
    const ResultWord& w = *list.at(i);
    if (!areVariants(k, w)) {
      keep[std::size_t(i)] = 1;
      kept = i;
      continue;
    }
    // A variant replaces the kept word when its badness is lower, or equal with a longer ending
    // shared with the query word. Example: kept badness 3 and variant badness 2 keep the variant
    // instead.
    bool better = w.getBadness() < k.getBadness() || (w.getBadness() == k.getBadness() &&
                                                      _queryWord.commonSuffixLength(w.c_str()) >
                                                          _queryWord.commonSuffixLength(k.c_str()));
    if (better) {
      keep[std::size_t(kept)] = 0;
      keep[std::size_t(i)] = 1;
      kept = i;
    }
  }
  // keepIf passes each word's index in the list, the same index keep was built for.
  return list.keepIf([&](const ResultWord&, int i) { return keep[std::size_t(i)] != 0; });
}

// A word found under several parts of speech stays once: the entry of its lowest
// badness, the first of them on a tie. Asked on every rebuild of a rhyme list: the
// entries are ordered by their letters and stress once, with no text copied.
bool ResultWords::keepDistinctWords(_ResultWordsT& list) {
  const int n = list.getCount();
  if (n < 2) return false;
  // What the order reads of each entry, side by side: the sort then touches no word.
  struct Entry {
    const char* text;
    int length;
    int accent;
    int index;
  };
  std::vector<Entry> order(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const ResultWord& w = *list.at(i);
    order[std::size_t(i)] = Entry{w.c_str(), w.length(), w.accent, i};
  }
  const auto sameWord = [](const Entry& x, const Entry& y) {
    return x.accent == y.accent && x.length == y.length &&
           std::memcmp(x.text, y.text, std::size_t(x.length)) == 0;
  };
  // Orders by length, then bytes, stress and original index, so equal words sit together in list
  // order.
  std::sort(order.begin(), order.end(), [](const Entry& x, const Entry& y) {
    if (x.length != y.length) return x.length < y.length;
    if (const int c = std::memcmp(x.text, y.text, std::size_t(x.length))) return c < 0;
    if (x.accent != y.accent) return x.accent < y.accent;
    return x.index < y.index;
  });
  std::vector<char> keep(std::size_t(n), 0);
  bool dropped = false;
  for (std::size_t i = 0; i < order.size();) {
    // best moves only on a strictly lower badness, so among tied entries the earliest in the list
    // stays.
    std::size_t j = i + 1, best = i;
    for (; j < order.size() && sameWord(order[i], order[j]); ++j)
      if (list.at(order[j].index)->getBadness() < list.at(order[best].index)->getBadness())
        best = j;
    keep[std::size_t(order[best].index)] = 1;
    // Any group of two or more means something is dropped; without one the list is left untouched.
    dropped |= j - i > 1;
    i = j;
  }
  if (!dropped) return false;
  return list.keepIf([&](const ResultWord&, int i) { return keep[std::size_t(i)] != 0; });
}

bool ResultWords::setDistinctWords(bool value) {
  if (_distinctWords == value) return false;
  _distinctWords = value;
  requestRefilter();
  return true;
}

// The words kept are the best by badness, and of the worst badness kept the first ones
// in the list's order; they keep their order. Keeping the first found instead would keep
// whatever the dictionary happens to hold first and drop better rhymes.
bool ResultWords::truncateToMaxCount(_ResultWordsT& list) {
  // With no cap, or a list within the cap, the list is left as it is and reported as not
  // truncated.
  if (_maxCount <= 0 || _maxCount >= list.getCount()) return false;
  int better = 0, worst = 0;
  // Whole badness groups are taken while they fit. Example: cap 10 and counts 3, 4 and 6 for
  // badness 0, 1 and 2 give better 7 and worst 2, leaving room for 3 words of badness 2.
  while (worst < _ResultWordsT::kBadnessColumns - 1 &&
         better + list.badnessCount(worst) < _maxCount)
    better += list.badnessCount(worst++);
  int room = _maxCount - better;
  list.keepIf([&](const ResultWord& w, int) {
    const int b = w.getBadness();
    // room counts down only for words of the worst badness, in list order.
    return b < worst || (b == worst && room-- > 0);
  });
  list.params.truncated = 1;
  return true;
}

void ResultWords::chooseAdaptiveQuality() {
  // Counts shown words per quality level. Badness above the table's worst counts as rough, and
  // unknown badness (15) is left out.
  int levels[RhymeQualityLevel::count] = {};
  const std::uint8_t worst = PhoneticsLib::worstQualityBadness();
  for (int b = 0; b < kUnknownBadness; ++b) {
    int level =
        b > worst ? RhymeQualityLevel::rough : PhoneticsLib::qualityOfBadness(std::uint8_t(b));
    levels[level] += _shown.badnessCount(b);
  }
  const auto& ranges = PhoneticsLib::QualityBadnessRanges;
  const int perfect = levels[RhymeQualityLevel::perfect];
  // Fifty or more perfect rhymes narrow the range to perfect. Fewer take 0 through rich's upper
  // bound when rich ones exist, else perfect. With no perfect rhyme, the best level that has words
  // is taken, and with none at all, the found range.
  if (perfect >= 50)
    _adaptive = ranges[RhymeQualityLevel::perfect];
  else if (perfect > 0)
    _adaptive = levels[RhymeQualityLevel::rich] > 0
                    ? ByteRange(0, ranges[RhymeQualityLevel::rich].hi)
                    : ranges[RhymeQualityLevel::perfect];
  else if (levels[RhymeQualityLevel::rich] > 0)
    _adaptive = ranges[RhymeQualityLevel::rich];
  else if (levels[RhymeQualityLevel::medium] > 0)
    _adaptive = ranges[RhymeQualityLevel::medium];
  else if (levels[RhymeQualityLevel::rough] > 0)
    _adaptive = ranges[RhymeQualityLevel::rough];
  else
    _adaptive = _found.params.badness;
}

bool ResultWords::rebuildShownList() {
  // The shown order is saved because applyFilters replaces it with the found order.
  const SortOrder order = _shown.params.sortOrder;
  const bool ascending = _shown.params.ascending;
  applyFilters(_shown, WordField::none);
  // In best mode the shown badness parameter records the adaptive range in use.
  if (_quality == RhymeQualityLevel::best) _shown.params.badness = _adaptive;
  // Duplicates are dropped before sorting, so the sort handles fewer words.
  if (_distinctWords) keepDistinctWords(_shown);
  // The list is sorted again only when its order differs from the saved one; when only the
  // direction differs, it is reversed instead.
  if (order.compare(_shown.params.sortOrder) != 0) {
    _shown.params.sortOrder = order;
    _shown.params.ascending = ascending;
    if (order.key != WordField::none) sortShown();
  } else if (ascending != _shown.params.ascending) {
    _shown.params.ascending = ascending;
    reverseShown();
  }
  // Cut in the order shown, so that of equally good words the first shown stay.
  _cutByMaxCount = truncateToMaxCount(_shown);
  startTiming();
  return !_shown.isEmpty();
}

}  // namespace DictLib
