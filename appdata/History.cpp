/*
 * Keeps a dictionary view's query history: an array of entries ordered by last use, most recent
 * first, and a current position that is kept in step with insertions, moves and removals. Stored
 * result lists are tracked in _lists, with the parallel _listComponents giving each list's key in
 * the history file, or 0 once the list is in memory; lists still in the file are read only when a
 * row or the current entry needs them. Every change calls _stamp, so views built from the history
 * can tell they are out of date. The options set limits on count, word length, stress check and
 * spaces, which new and existing entries must both meet. The class also answers as a word list,
 * one row per entry.
 */
#include "appdata/History.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "appdata/OutputHistoryEntry.h"
#include "dictlib/results/ResultWordSource.h"
#include "platform/PerfCounter.h"

using CoreLib::CPtr;
using DictLib::ResultWords;

namespace {

[[noreturn]] void throwInvalid(const char* what) { throw std::invalid_argument(what); }

bool isKnownStress(int accent) { return accent >= 0 && accent < 128; }

}  // namespace

History::History() = default;

// Saves only a loaded history; any exception is caught and reported, so the destructor never
// throws, and the file is aborted afterwards.
History::~History() {
  try {
    if (IsLoaded()) Save();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "The query history was not saved: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "The query history was not saved.\n");
  }
  if (_file) _file->abort();
}

void History::_stamp() {
  std::int64_t now = Platform::perfCounter();
  // Two changes within one tick still differ.
  _changeStamp = now > _changeStamp ? now : _changeStamp + 1;
}

void History::_clear() {
  _entries.removeAll();
  _lists.removeAll();
  _listComponents.removeAll();
  _current = -1;
  if (_file) _file->abort();
  _file.reset();
  _filePath.clear();
  _stamp();
}

// --- Configuration ---

bool History::SetDictionary(DictLib::Dict* dict) {
  // The same dictionary is no change; null detaches it but keeps the last type and language.
  if (dict == _dict.get()) return false;
  _dict = dict;
  if (dict) {
    _dictType = dict->getType();
    _language = dict->getLanguage();
  }
  _stamp();
  return true;
}

bool History::SetOptions(DictLib::DictType type, int maxEntries, int maxWordLength, bool wordCheck,
                         bool singleWordsOnly, HistoryWordChecker* checker) {
  // A dictionary of another type is detached.
  if (_dict && _dict->getType() != type) _dict = nullptr;
  _dictType = type;
  _maxEntries = maxEntries;
  _maxWordLength = maxWordLength;
  _wordCheck = wordCheck;
  _singleWordsOnly = singleWordsOnly;
  _checker = checker;
  // The count before pruning decides the result: only option changes that remove entries return
  // true.
  const int before = GetCount();
  if (_wordCheck || _maxWordLength > 0 || _singleWordsOnly) {
    CoreLib::Array<int> broken;
    for (int i = 0; i < GetCount(); ++i)
      if (_breaksOptions(_entries[i]->word)) broken.add(i);
    RemoveEntries(broken);
  }
  if (_maxEntries > 0 && GetCount() > _maxEntries) {
    CoreLib::Array<int> extra;
    // The entries past the limit are the oldest, at the back: with a limit of 50 and 53 entries,
    // indices 50..52 go.
    for (int i = _maxEntries; i < GetCount(); ++i) extra.add(i);
    RemoveEntries(extra);
  }
  if (GetCount() == before) return false;
  _stamp();
  return true;
}

bool History::_isTooLong(const Word& word) const {
  return _maxWordLength > 0 && word.length() > _maxWordLength;
}

bool History::CheckWord(const Word& word) const {
  // With the check off, or with a known stress, every word passes; otherwise a checker must exist
  // and accept a word shorter than 30 bytes.
  if (!_wordCheck || isKnownStress(word.accent)) return true;
  return _checker && word.length() < 30 && _checker->IsAcceptableWord(word);
}

bool History::_breaksOptions(const Word& word) const {
  // memchr with the word's length looks for a space only inside the word.
  return _isTooLong(word) || !CheckWord(word) ||
         (_singleWordsOnly && std::memchr(word.c_str(), ' ', std::size_t(word.length())));
}

// --- Entries and the current position ---

CPtr<HistoryEntry> History::GetEntry(int i) const {
  // Throws for an index out of range, whereas GetCurrentEntry gives null.
  if (i < 0 || i >= GetCount()) throwInvalid("History::GetEntry: no such entry");
  return _entries[i];
}

CPtr<HistoryEntry> History::GetCurrentEntry() const {
  return _current >= 0 && _current < GetCount() ? _entries[_current] : nullptr;
}

int History::SetCurrent(int i) {
  _current = i >= 0 && i < GetCount() ? i : -1;
  return _current;
}

bool History::MoveNext() {
  if (_current < 0 || _current + 1 >= GetCount()) return false;
  ++_current;
  return true;
}

bool History::MovePrevious() {
  if (_current <= 0) return false;
  --_current;
  return true;
}

History::Word History::GetCurrentWord() const {
  CPtr<HistoryEntry> entry = GetCurrentEntry();
  if (entry) return entry->word;
  Word none;
  // A word with no stress in all three places stands for no current entry.
  none.accent = none.accent2 = none.accent3 = CoreLib::kNoStress;
  return none;
}

HistoryEntryKind History::GetCurrentKind() const {
  CPtr<HistoryEntry> entry = GetCurrentEntry();
  return entry ? entry->kind : HistoryEntryKind::Unknown;
}

bool History::SetCurrentKind(HistoryEntryKind kind) {
  CPtr<HistoryEntry> entry = GetCurrentEntry();
  if (!entry) throwInvalid("History::SetCurrentKind: no entry is current");
  if (entry->kind == kind) return false;
  entry->kind = kind;
  entry->lastUse = DictLib::TimeStamp::now();
  // firstUse is filled in only when it does not yet hold a plausible date.
  if (!entry->firstUse.isPlausible()) entry->firstUse = entry->lastUse;
  // Used last, it stands first, as the file keeps it.
  _moveToFront(_current);
  _current = 0;
  _stamp();
  return true;
}

bool History::TouchCurrent() {
  CPtr<HistoryEntry> entry = GetCurrentEntry();
  if (!entry) return false;
  entry->Touch();
  _moveToFront(_current);
  _current = 0;
  _stamp();
  return true;
}

int History::FindFormId(std::int32_t formId) const {
  // An id that unpacks to none never matches.
  if (DictLib::FormId::unpack(std::uint32_t(formId)).isNone()) return -1;
  // The current entry is checked first, so it wins over an earlier entry with the same id.
  if (_current >= 0 && _current < GetCount() && _entries[_current]->formId == formId)
    return _current;
  for (int i = 0; i < GetCount(); ++i)
    if (_entries[i]->formId == formId) return i;
  return -1;
}

int History::FindWord(const Word& word) const {
  if (_isTooLong(word) || !CheckWord(word)) return -1;
  auto same = [&](const Word& w) {
    // With the word check, equals decides; otherwise the bytes must match and the stresses must be
    // equal or either one undetermined.
    if (_wordCheck) return w.equals(word);
    if (w.length() != word.length() ||
        std::memcmp(w.c_str(), word.c_str(), std::size_t(word.length())) != 0)
      return false;
    return w.accent == word.accent || w.accent == CoreLib::kStressUndetermined ||
           word.accent == CoreLib::kStressUndetermined;
  };
  if (_current >= 0 && _current < GetCount() && same(_entries[_current]->word)) return _current;
  for (int i = 0; i < GetCount(); ++i)
    if (same(_entries[i]->word)) return i;
  return -1;
}

int History::FindCompletion(const Word& prefix) const {
  if (_isTooLong(prefix)) return -1;
  auto matches = [&](const Word& w) {
    if (!w.startsWith(prefix.c_str())) return false;
    return !isKnownStress(prefix.accent) || w.accent == prefix.accent;
  };
  if (_current >= 0 && _current < GetCount() && matches(_entries[_current]->word)) return _current;
  for (int i = 0; i < GetCount(); ++i)
    if (matches(_entries[i]->word)) return i;
  return -1;
}

bool History::AddEntry(const CPtr<HistoryEntry>& entry) {
  if (!entry || entry->word.isEmpty() || !entry->firstUse.isPlausible() ||
      !entry->lastUse.isPlausible() || entry->useCount < 1 || entry->params.hasRangeOutOfBounds() ||
      _isTooLong(entry->word) || !CheckWord(entry->word))
    return false;

  int found = -1;
  // The form id is tried first; a word match is dropped when both entries carry form ids, since
  // they are then separate forms of the same text.
  if (entry->HasFormId()) found = FindFormId(entry->formId);
  if (found < 0) {
    found = FindWord(entry->word);
    if (found >= 0 && entry->HasFormId() && _entries[found]->HasFormId()) found = -1;
  }
  auto update = [&](HistoryEntry& row) {
    row.params = entry->params;
    row.Touch();
    // A query that comes with chosen words keeps them.
    if (entry->HasStoredList() && row.list.get() != entry->list.get()) {
      _removeListOf(row);
      row.list = entry->list;
      _lists.add(entry->list);
      // Key 0 marks a list that is in memory, not in the file.
      _listComponents.add(0);
    }
  };
  // The entries stand in the order of their last use, the order they are kept in: the
  // query just asked goes first and is the current one.
  if (found >= 0) {
    CPtr<HistoryEntry> row = _entries[found];
    // True only when the order or the current position changes; the stamp changes either way.
    const bool moved = found != 0 || _current != 0;
    update(*row);
    _moveToFront(found);
    _current = 0;
    _stamp();
    return moved;
  }
  _entries.insertAt(0, entry);
  _current = 0;
  if (entry->HasStoredList()) {
    _lists.add(entry->list);
    _listComponents.add(0);
  }
  // Adding past the limit drops the last, oldest entry.
  if (_maxEntries > 0 && GetCount() > _maxEntries) {
    CoreLib::Array<int> last;
    last.add(GetCount() - 1);
    RemoveEntries(last);
  }
  _stamp();
  return true;
}

void History::_moveToFront(int i) {
  if (i <= 0) return;
  CPtr<HistoryEntry> row = _entries[i];
  _entries.removeAt(i);
  _entries.insertAt(0, row);
}

void History::_removeListOf(HistoryEntry& entry) {
  if (entry.list.isNull()) return;
  for (int k = 0; k < _lists.getCount(); ++k) {
    if (_lists[k].get() == entry.list.get()) {
      _lists.removeAt(k);
      _listComponents.removeAt(k);
      break;
    }
  }
  entry.list = nullptr;
  entry.listInFile = false;
}

int History::_componentOf(const HistoryEntry& entry) const {
  for (int k = 0; k < _lists.getCount(); ++k)
    if (_lists[k].get() == entry.list.get()) return _listComponents[k];
  return 0;
}

bool History::RemoveEntries(const CoreLib::Array<int>& indices) {
  if (indices.isEmpty()) return false;
  // Removes from the back, so with ascending indices the earlier indices stay valid; with current
  // 5, removing 2 makes current 4, and removing 5 makes it -1.
  for (int k = indices.getCount() - 1; k >= 0; --k) {
    const int i = indices[k];
    if (i < 0 || i >= GetCount()) throwInvalid("History::RemoveEntries: no such entry");
    _removeListOf(*_entries[i]);
    _entries.removeAt(i);
    if (i == _current)
      _current = -1;
    else if (i < _current)
      --_current;
  }
  _stamp();
  return true;
}

bool History::MoveCurrentToFront() {
  if (_current < 0 || _current >= GetCount()) return false;
  // At the front it is the one used last, as the file will keep it.
  _entries[_current]->lastUse = DictLib::TimeStamp::now();
  _moveToFront(_current);
  // After the move no entry is current.
  _current = -1;
  _stamp();
  return true;
}

bool History::HasFavorites() const {
  for (const CPtr<HistoryEntry>& entry : _entries)
    if (entry->IsFavorite()) return true;
  return false;
}

bool History::HasStoredList(int i) const { return GetEntry(i)->HasStoredList(); }

bool History::CurrentHasList() const {
  CPtr<HistoryEntry> entry = GetCurrentEntry();
  return entry && entry->HasStoredList();
}

CPtr<ResultWords> History::GetCurrentList() const {
  CPtr<HistoryEntry> entry = GetCurrentEntry();
  // Throws both when there is no list and when it is still in the file; ReadStoredList must come
  // first.
  if (!entry || entry->list.isNull() || entry->listInFile)
    throwInvalid("History::GetCurrentList: the current entry has no list in memory");
  return entry->list;
}

bool History::DropStoredList(int i) {
  CPtr<HistoryEntry> entry = GetEntry(i);
  if (entry->list.isNull()) return false;
  _removeListOf(*entry);
  _stamp();
  return true;
}

bool History::ReadStoredList(int i) {
  CPtr<HistoryEntry> entry = GetEntry(i);
  // An entry with nothing in the file counts as read.
  if (!entry->listInFile) return true;
  for (int k = 0; k < _lists.getCount(); ++k) {
    if (_lists[k].get() != entry->list.get()) continue;
    const std::uint16_t key = _listComponents[k];
    bool ok = false;
    if (_file && key != 0) {
      try {
        ok = entry->list->readFromContainer(*_file, key);
      } catch (const Platform::FileError&) {
        ok = false;
      }
    }
    // The key and listInFile are cleared whether or not the read worked, so a failed list is
    // emptied and never read again.
    _listComponents[k] = 0;
    entry->listInFile = false;
    if (!ok) {
      std::fprintf(stderr, "A stored list of the query history could not be read from %s.\n",
                   _filePath.c_str());
      entry->list->clear();
    }
    return ok;
  }
  // A list not tracked in _lists is marked as in memory and reported as not read.
  entry->listInFile = false;
  return false;
}

CPtr<ResultWords> History::GetCurrentResultList() {
  if (!_dict) throwInvalid("History::GetCurrentResultList: no dictionary attached");
  CPtr<HistoryEntry> entry = GetCurrentEntry();
  if (!entry) throwInvalid("History::GetCurrentResultList: no entry is current");
  // A list in the file is read (emptied on failure); an entry without a list gets a new one from
  // its word and grammatical info, tracked with key 0.
  if (entry->listInFile) {
    if (!_file) throwInvalid("History::GetCurrentResultList: the history file is closed");
    ReadStoredList(_current);
  } else if (entry->list.isNull()) {
    entry->list = new ResultWords(entry->word, entry->gramInfo, true);
    _lists.add(entry->list);
    _listComponents.add(0);
  }
  // The description texts come from the attached dictionary on every call.
  entry->list->setDescriptionTexts(_dict->getDescription(), _dict->getComment());
  return entry->list;
}

void History::SortByLastUse() {
  // Stable: entries used at the same moment keep their order. The current entry stays
  // current wherever it goes.
  const CPtr<HistoryEntry> current = GetCurrentEntry();
  const int n = GetCount();
  // Insertion sort, newest first, comparing seconds and then milliseconds; only a strictly newer
  // entry moves ahead, so ties keep their order.
  for (int i = 1; i < n; ++i) {
    CPtr<HistoryEntry> e = _entries[i];
    int j = i;
    for (; j > 0; --j) {
      const DictLib::TimeStamp& a = _entries[j - 1]->lastUse;
      const DictLib::TimeStamp& b = e->lastUse;
      const bool newer =
          b.getSeconds() > a.getSeconds() ||
          (b.getSeconds() == a.getSeconds() && b.getMilliseconds() > a.getMilliseconds());
      if (!newer) break;
      _entries[j] = _entries[j - 1];
    }
    _entries[j] = e;
  }
  // The current entry is found again by pointer; -1 when there was none.
  _current = -1;
  for (int i = 0; i < n && current; ++i)
    if (_entries[i].get() == current.get()) _current = i;
  _stamp();
}

// --- As a word list ---

CPtr<DictLib::IOutputWord> History::createOutputWord(int i) {
  CPtr<HistoryEntry> entry = GetEntry(i);
  // The row shows the first words of a stored list.
  if (entry->listInFile && _file) ReadStoredList(i);
  std::unique_ptr<DictLib::Form> form;
  // A form is looked up only for a morphologic dictionary with a lookup and an entry with a form
  // id; a failed lookup leaves none.
  if (_dictType == DictLib::DictType::morphologic && _formLookup && entry->HasFormId()) {
    const DictLib::FormId id = DictLib::FormId::unpack(std::uint32_t(entry->formId));
    auto found = std::make_unique<DictLib::Form>();
    if (_formLookup(id.lemmaId, id.formIndex, *found)) form = std::move(found);
  }
  return CPtr<DictLib::IOutputWord>(new COutputHistoryEntry(entry, std::move(form)));
}

int History::findWordIndex(const DictLib::ResultWord& word) const {
  if (word.hasSource()) {
    DictLib::detail::WordSource source = DictLib::detail::wordSource(word);
    if (source.present && source.lemmaId < DictLib::kNoLemmaId) {
      // The form id is tried first, then the text with the word's stress and no second or third
      // stress.
      int i = FindFormId(std::int32_t(DictLib::FormId(source.lemmaId, source.formIndex).pack()));
      if (i >= 0) return i;
    }
  }
  Word w(word.c_str());
  w.accent = word.accent;
  w.accent2 = w.accent3 = CoreLib::kNoStress;
  return FindWord(w);
}

int History::findByPrefix(const char* text, int start, bool backwards) {
  if (!text) return -1;
  const int n = GetCount();
  // Text longer than the word length limit is not searched and gives -1.
  if (_maxWordLength > 0 && int(std::strlen(text)) > _maxWordLength) return -1;
  auto matches = [&](int i) { return _entries[i]->word.startsWith(text); };
  // The current entry is tried first only when the search starts at it.
  if (start == _current && _current >= 0 && _current < n && matches(_current)) return _current;
  if (backwards) {
    // Backwards, a start outside 0..n-1 begins at the last entry; forwards, a negative start
    // begins at 0 and a start of n or more finds nothing.
    for (int i = start < 0 || start >= n ? n - 1 : start; i >= 0; --i)
      if (matches(i)) return i;
  } else {
    for (int i = start < 0 ? 0 : start; i < n; ++i)
      if (matches(i)) return i;
  }
  return -1;
}

CoreLib::StrEx History::getDescription() const {
  // Without a dictionary the description is empty.
  return _dict ? _dict->getDescription() : CoreLib::StrEx();
}

CoreLib::StrEx History::getComment() const {
  return _dict ? _dict->getComment() : CoreLib::StrEx();
}
