// The word list of the grammatical page: it mirrors the results of the lemma search that
// the grammatical card runs, one found word per result with its form and lemma. The list
// refills itself lazily: whenever the search's query or results changed since the last
// fill, its next pending action clears and fills it again.
//
// The list shares the search (a counted pointer): word-list controls hold the list by
// their own reference and may keep it after the card output that ran the search is gone.
#pragma once

#include <cstdint>
#include <memory>

#include "dictlib/grammar/DGramInfo.h"
#include "dictlib/grammar/Form.h"
#include "dictlib/meter/PerfTimer.h"
#include "dictlib/results/ResultWords.h"
#include "morphology/Lemmas.h"

namespace DictLib {

class ResultForms : public ResultWords {
 public:
  ResultForms();
  ~ResultForms() override;

  // Attaches the search and fills the list from it; false when it is attached already.
  bool setLemmas(std::shared_ptr<Lemmas> lemmas);
  const std::shared_ptr<Lemmas>& getLemmas() const { return _lemmas; }

  bool isShownFilterWithinSearch() const override;
  bool runPendingAction() override;
  CoreLib::StrEx getDescription() const override;
  CoreLib::StrEx getComment() const override;
  // The list is never stored.
  bool readFromContainer(CInpZipFile& file, std::uint16_t key, int maxCount = 0) override;
  bool writeToContainer(COutZipFile& file, std::uint16_t key,
                        CInpZipFile* source = nullptr) override;
  bool getFoundStateFlag() const override;
  void clear() override;
  bool search() override;
  CoreLib::WordT<CoreLib::StrEx> getQueryWord() const override { return _queryWord; }
  // Records the word; true when it differed. The fill follows the search, not the word.
  bool setQueryWord(const CoreLib::WordT<CoreLib::StrEx>& word) override;
  void setNoQueryWord() override;

  // Whether the found list is narrowed by a filter of kind k: 1 badness, 2 part of
  // speech, 3 grammatical information, 4 frequency, 5 syllables; 0 and 12 never.
  bool hasFilter(int k) const;

 private:
  // Whether the attached search's query is the one the list was last filled from.
  bool sameQuery() const;

  std::shared_ptr<Lemmas> _lemmas;
  std::uint8_t _kind = Lemmas::none;
  Form::Word _word;
  DGramInfo _filter;
  LemmaSearchFlags _flags = 0;
  std::uint32_t _lemmaId = kNoLemmaId;
  int _formIndex = 0;
  PerfTimer _changeTime;
  int _count = 0;
  CoreLib::WordT<CoreLib::StrEx> _queryWord;
};

}  // namespace DictLib
