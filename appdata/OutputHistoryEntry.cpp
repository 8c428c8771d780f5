/*
 * Answers a word list's questions about one history entry from the entry itself: the part of
 * speech from its grammar info, a preview of its stored list and, when it has a form id, a lemma
 * source.
 */
#include "appdata/OutputHistoryEntry.h"

#include <stdexcept>

#include "dictlib/results/ResultWordSource.h"

COutputHistoryEntry::COutputHistoryEntry(const CoreLib::CPtr<HistoryEntry>& entry,
                                         std::unique_ptr<DictLib::Form> form)
    : _entry(entry), _form(std::move(form)) {
  // Every getter dereferences the entry without a check, so a null one is refused here.
  if (!_entry) throw std::invalid_argument("COutputHistoryEntry: no entry");
}

DictLib::PartOfSpeechClass COutputHistoryEntry::getPartOfSpeech() const {
  DictLib::PartOfSpeechCategory category;
  category.setFromGramInfo(_entry->gramInfo);
  return category.getClass();
}

std::u16string COutputHistoryEntry::getParametersText() const {
  if (_entry->list.isNull()) return {};
  return _entry->list->getWordsPreview(5);
}

CoreLib::CPtr<CoreLib::CFastObject> COutputHistoryEntry::getLemma() const {
  if (!_entry->HasFormId() || _entry->word.length() > 30) return nullptr;
  return DictLib::detail::makeStoredSource(_entry->word.c_str(), _entry->word.accent,
                                           _entry->gramInfo, std::uint32_t(_entry->formId));
}
