/*
 * Builds the two narrowed views over a shared History. Each search walks the history's entries in
 * their order, keeps those that pass the typed prefix (Favorites also keeps only favourite
 * entries), and turns each into a result word that carries the entry's form id when it has one.
 * While no prefix is set, FilteredHistory hands every list call to the History itself. Rows map
 * back to history entries by form id, or by text and stress for entries without one. Favorites
 * rebuilds whenever the history's change stamp differs from the one its last search saw.
 */
#include "appdata/FilteredHistory.h"

#include <cstring>
#include <stdexcept>

#include "dictlib/results/ResultWordSource.h"

using CoreLib::CPtr;
using DictLib::ResultWord;

namespace {

// Stress values 0..127 name a stressed letter; anything else counts as no stress, and such a
// prefix matches by text alone.
bool hasKnownStress(int accent) { return accent >= 0 && accent < 128; }

// The result word of an entry: its word and stress, its part of speech, its form and no
// badness. The text must outlive the word until it is copied into a list.
ResultWord resultWordOf(const HistoryEntry& entry) {
  // The part of speech comes from the entry's grammatical info; badness and frequency class are
  // set to their maximum values.
  DictLib::PartOfSpeechCategory category;
  category.setFromGramInfo(entry.gramInfo);
  ResultWord word;
  word.init(entry.word.c_str(), entry.word.accent, category.getClass(), ResultWord::kMaxBadness,
            ResultWord::kMaxFrequencyClass);
  // Only entries with a form id get a source, which formIdOf later reads back to match rows to
  // entries.
  if (entry.HasFormId())
    word.setSource(DictLib::detail::makeStoredSource(entry.word.c_str(), entry.word.accent,
                                                     entry.gramInfo, std::uint32_t(entry.formId)));
  return word;
}

// The form id a listed word carries; -1 when none.
std::int32_t formIdOf(const ResultWord& word) {
  DictLib::detail::WordSource source = DictLib::detail::wordSource(word);
  // A source whose lemmaId is kNoLemmaId or above counts as no form id, the same as a word without
  // a source.
  if (!source.present || source.lemmaId >= DictLib::kNoLemmaId) return -1;
  return std::int32_t(DictLib::FormId(source.lemmaId, source.formIndex).pack());
}

bool sameText(const ResultWord& word, const HistoryEntry& entry) {
  // Lengths are compared first, so memcmp never reads past the shorter text; the stress must match
  // exactly.
  return word.length() == entry.word.length() &&
         std::memcmp(word.c_str(), entry.word.c_str(), std::size_t(word.length())) == 0 &&
         word.accent == entry.word.accent;
}

}  // namespace

bool PassesHistoryPrefix(const HistoryEntry& entry, const CoreLib::WordT<CoreLib::StrEx>& prefix) {
  if (prefix.isEmpty()) return true;
  // For example, prefix "ca" with a known stress of 1 passes "cat" only when the entry's stress is
  // also 1.
  if (!entry.word.startsWith(prefix.c_str())) return false;
  return !hasKnownStress(prefix.accent) || entry.word.accent == prefix.accent;
}

// --- FilteredHistory ---

FilteredHistory::FilteredHistory(History* history) : _history(history) {
  if (!history) throw std::invalid_argument("FilteredHistory: no history");
  // Both lists use the default order, descending; setSortOrder is overridden to refuse any change.
  found().params.sortOrder = shown().params.sortOrder = DictLib::SortOrder();
  found().params.ascending = shown().params.ascending = false;
}

bool FilteredHistory::hasPrefix() const { return !isQueryWordUnset(); }

int FilteredHistory::getCount() {
  return hasPrefix() ? ResultWords::getCount() : _history->getCount();
}

bool FilteredHistory::isEmpty() const {
  return hasPrefix() ? ResultWords::isEmpty() : _history->isEmpty();
}

CPtr<DictLib::IOutputWord> FilteredHistory::createOutputWord(int i) {
  return hasPrefix() ? ResultWords::createOutputWord(i) : _history->createOutputWord(i);
}

bool FilteredHistory::runPendingAction() {
  if (!hasPrefix()) {
    // The whole history is shown as it is: nothing of this list's own is pending.
    setPendingAction(none);
    // The pending action is cleared here so that a later prefix does not trigger work queued
    // before it.
    return _history->runPendingAction();
  }
  return ResultWords::runPendingAction();
}

std::int64_t FilteredHistory::getChangeTime() const {
  return hasPrefix() ? ResultWords::getChangeTime() : _history->getChangeTime();
}

int FilteredHistory::findWordIndex(const ResultWord& word) const {
  return hasPrefix() ? ResultWords::findWordIndex(word) : _history->findWordIndex(word);
}

int FilteredHistory::findByPrefix(const char* text, int start, bool backwards) {
  return hasPrefix() ? ResultWords::findByPrefix(text, start, backwards)
                     : _history->findByPrefix(text, start, backwards);
}

bool FilteredHistory::search() {
  clear();
  shown().params.sortOrder = found().params.sortOrder = DictLib::SortOrder();
  shown().params.ascending = found().params.ascending = false;
  const CoreLib::WordT<CoreLib::StrEx> prefix =
      hasPrefix() ? getQueryWord() : CoreLib::WordT<CoreLib::StrEx>();
  // Entries are taken in history index order, so the found list follows the history's order.
  for (int i = 0; i < _history->GetCount(); ++i) {
    const CPtr<HistoryEntry> entry = _history->GetEntry(i);
    if (!PassesHistoryPrefix(*entry, prefix)) continue;
    // The limit is checked before adding: exactly kMaxFilteredCount words are kept, and truncated
    // is set only when a further passing entry exists.
    if (getFoundCount() == History::kMaxFilteredCount) {
      found().params.truncated = 1;
      break;
    }
    addFoundWord(resultWordOf(*entry));
  }
  rebuildShownList();
  return !shownList().isEmpty();
}

int FilteredHistory::FindCurrentEntry() {
  const int current = _history->GetCurrentIndex();
  if (!hasPrefix()) return current;
  // With a prefix, a missing current entry, or one the prefix filters out, has no row.
  if (current < 0) return -1;
  const CPtr<HistoryEntry> entry = _history->GetEntry(current);
  if (!PassesHistoryPrefix(*entry, getQueryWord())) return -1;
  // Runs the pending action so that shownList reflects the latest search before its rows are
  // scanned.
  runPendingAction();
  const int n = shownList().getCount();
  // An entry with a form id matches only a row with the same id; an entry without one matches only
  // rows without an id and with the same text and stress.
  if (entry->HasFormId()) {
    for (int row = 0; row < n; ++row)
      if (formIdOf(*shownList().at(row)) == entry->formId) return row;
    return -1;
  }
  for (int row = 0; row < n; ++row)
    if (formIdOf(*shownList().at(row)) < 0 && sameText(*shownList().at(row), *entry)) return row;
  return -1;
}

int FilteredHistory::SetCurrentEntry(int row) {
  if (!hasPrefix()) return _history->SetCurrent(row);
  runPendingAction();
  // A row outside the list also clears the history's current entry.
  if (row < 0 || row >= shownList().getCount()) return _history->SetCurrent(-1);
  // The row's word is found in the history by form id first, then by text, so the returned index
  // generally differs from the row number.
  return _history->SetCurrent(_history->findWordIndex(*shownList().at(row)));
}

// --- Favorites ---

Favorites::Favorites(History* history) : _history(history) {
  if (!history) throw std::invalid_argument("Favorites: no history");
}

bool Favorites::runPendingAction() {
  const std::int64_t changed = _history->GetChangeStamp();
  // _builtFrom of 0 means never built; any stamp change since the last search forces
  // clear-and-search before the base action runs.
  if (_builtFrom == 0 || changed != _builtFrom) setPendingAction(clearAndSearch);
  return ResultWords::runPendingAction();
}

bool Favorites::search() {
  clear();
  const CoreLib::WordT<CoreLib::StrEx> prefix =
      isQueryWordUnset() ? CoreLib::WordT<CoreLib::StrEx>() : getQueryWord();
  for (int i = 0; i < _history->GetCount(); ++i) {
    const CPtr<HistoryEntry> entry = _history->GetEntry(i);
    if (entry->IsFavorite() && PassesHistoryPrefix(*entry, prefix))
      addFoundWord(resultWordOf(*entry));
  }
  // Records the stamp the list was built from, for runPendingAction to compare.
  _builtFrom = _history->GetChangeStamp();
  rebuildShownList();
  return !shownList().isEmpty();
}

int Favorites::_entryOfRow(int row) const {
  const ResultWord& word = getShownWord(row);
  const std::int32_t formId = formIdOf(word);
  for (int i = 0; i < _history->GetCount(); ++i) {
    const CPtr<HistoryEntry> entry = _history->GetEntry(i);
    if (!entry->IsFavorite()) continue;
    // Same matching as FindCurrentEntry, limited to favourite entries; the first match in history
    // order wins.
    if (formId >= 0 ? entry->formId == formId : !entry->HasFormId() && sameText(word, *entry))
      return i;
  }
  return -1;
}

bool Favorites::RemoveEntries(const CoreLib::Array<int>& rows) {
  if (rows.isEmpty()) return false;
  // Strictly ascending also rules out duplicates; the check comes before anything changes.
  for (int k = 1; k < rows.getCount(); ++k)
    if (rows[k] <= rows[k - 1])
      throw std::invalid_argument("Favorites::RemoveEntries: rows must be in ascending order");
  CoreLib::Array<int> entries;
  // Every row is mapped to an entry before any entry is changed, so an unknown row throws with the
  // history untouched.
  for (int k = 0; k < rows.getCount(); ++k) {
    const int i = _entryOfRow(rows[k]);
    if (i < 0) throw std::invalid_argument("Favorites::RemoveEntries: the row is in no entry");
    entries.add(i);
  }
  for (int k = 0; k < entries.getCount(); ++k) {
    const CPtr<HistoryEntry> entry = _history->GetEntry(entries[k]);
    _history->DropStoredList(entries[k]);
    entry->kind = HistoryEntryKind::SearchResults;
  }
  _history->MarkChanged();
  invalidate();
  // The pending action runs at once, so the list is up to date when this returns.
  runPendingAction();
  return true;
}
