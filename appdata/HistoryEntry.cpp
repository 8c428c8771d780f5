/*
 * Creates history entries stamped with the current time and records each later use, capping the
 * use count so it cannot overflow.
 */
#include "appdata/HistoryEntry.h"

#include <cstdint>

HistoryEntry::HistoryEntry(const Word& w, const DictLib::DGramInfo& g, HistoryEntryKind k)
    : word(w), gramInfo(g), useCount(1), kind(k) {
  firstUse = lastUse = DictLib::TimeStamp::now();
}

HistoryEntry::HistoryEntry(const Word& w, const DictLib::DGramInfo& g, DictLib::FormId form,
                           const DictLib::ResultParameters& p, HistoryEntryKind k)
    : word(w), gramInfo(g), formId(std::int32_t(form.pack())), useCount(1), params(p), kind(k) {
  firstUse = lastUse = DictLib::TimeStamp::now();
}

bool HistoryEntry::IsFavorite() const {
  // A stored list still unread in the file counts, so the entry is a favorite before its words
  // load.
  return kind == HistoryEntryKind::Favorites || HasStoredList();
}

void HistoryEntry::Touch() {
  if (useCount < INT32_MAX) ++useCount;
  lastUse = DictLib::TimeStamp::now();
  // An entry made by the default constructor gets its first use here on its first touch.
  if (!firstUse.isPlausible()) firstUse = lastUse;
}
