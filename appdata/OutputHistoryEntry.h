// The output word that shows one history entry in a word list.
#pragma once

#include <memory>

#include "appdata/HistoryEntry.h"
#include "dictlib/grammar/Form.h"
#include "dictlib/results/ResultWord.h"

class COutputHistoryEntry : public DictLib::IOutputWord {
 public:
  // `form`: the grammatical dictionary's form of the entry's form id, when known.
  explicit COutputHistoryEntry(const CoreLib::CPtr<HistoryEntry>& entry,
                               std::unique_ptr<DictLib::Form> form = nullptr);

  CoreLib::WordT<CoreLib::StrEx> getWord() const override { return _entry->word; }
  DictLib::PartOfSpeechClass getPartOfSpeech() const override;
  // A history row has no badness or frequency: both answer "none" (15), so a list
  // coloured or sorted by them still shows it.
  std::uint8_t getBadness() const override { return kNone; }
  std::uint8_t getFrequencyClass() const override { return kNone; }
  DictLib::TimeStamp getFirstTime() const override { return _entry->firstUse; }
  DictLib::TimeStamp getLastTime() const override { return _entry->lastUse; }
  // The first five words of the stored list; empty without one.
  std::u16string getParametersText() const override;
  // 0 for a favourite, -1 otherwise.
  int getCount() const override { return _entry->IsFavorite() ? 0 : -1; }
  // 2 for a search, else 1.
  DictLib::TextStyles getTextStyle() const override {
    return _entry->kind == HistoryEntryKind::Search ? 2 : 1;
  }
  // The word made from the entry's form id; none without one or for a word longer than
  // 30 letters.
  CoreLib::CPtr<CoreLib::CFastObject> getLemma() const override;
  const DictLib::Form* getForm() const override { return _form.get(); }
  DictLib::DGramInfo getGramInfo() const override { return _entry->gramInfo; }

  const CoreLib::CPtr<HistoryEntry>& getEntry() const { return _entry; }

  static constexpr std::uint8_t kNone = 15;

 private:
  CoreLib::CPtr<HistoryEntry> _entry;
  std::unique_ptr<DictLib::Form> _form;
};
