// One query of a dictionary view's history: the word with its stresses and grammar, the
// form it names, when and how often it was used, the list parameters shown for it and an
// optional stored list of chosen words.
#pragma once

#include <cstdint>

#include "corelib/FastObject.h"
#include "corelib/StrEx.h"
#include "corelib/Word.h"
#include "dictlib/grammar/DGramInfo.h"
#include "dictlib/grammar/FormAndLemma.h"
#include "dictlib/results/ResultParameters.h"
#include "dictlib/results/ResultWords.h"
#include "dictlib/results/TimeStamp.h"

// The names of the category table: how the query was made.
enum class HistoryEntryKind : std::uint8_t { SearchResults, Favorites, Search, Unknown };

class HistoryEntry : public virtual CoreLib::CFastObject {
 public:
  using Word = CoreLib::WordT<CoreLib::StrEx>;

  // Nothing: no word, no times, kind Unknown.
  HistoryEntry() = default;
  // A query made now: its word and grammar, no form, used once.
  HistoryEntry(const Word& word, const DictLib::DGramInfo& gramInfo, HistoryEntryKind kind);
  // A form of the grammatical dictionary chosen now, used once.
  HistoryEntry(const Word& word, const DictLib::DGramInfo& gramInfo, DictLib::FormId form,
               const DictLib::ResultParameters& params, HistoryEntryKind kind);
  ~HistoryEntry() override = default;

  // Kind Favorites, or a stored list with words (in memory or still in the file).
  bool IsFavorite() const;
  // A lemma id below 0xFFFFFF (the form index may make the number negative).
  bool HasFormId() const { return !DictLib::FormId::unpack(std::uint32_t(formId)).isNone(); }
  bool HasStoredList() const { return !list.isNull() && (listInFile || !list->isEmpty()); }
  // One more use now; the first use too when it is not a plausible date.
  void Touch();

  Word word;
  DictLib::DGramInfo gramInfo;
  // Lemma id in the low 24 bits, form index in the high 8; -1 none.
  std::int32_t formId = -1;
  DictLib::TimeStamp firstUse;
  DictLib::TimeStamp lastUse;
  std::int32_t useCount = 0;
  DictLib::ResultParameters params;
  CoreLib::CPtr<DictLib::ResultWords> list;
  // The stored list's words are still in the history file, not yet read.
  bool listInFile = false;
  HistoryEntryKind kind = HistoryEntryKind::Unknown;
  std::uint8_t flag = 0;
};
