// A result list for tests whose search gives a fixed set of words: those of them that pass
// the filters it searches with, which are the shown ones.
//
// Include from tests only.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "corelib/Word.h"
#include "dictlib/results/ResultWords.h"

namespace DictLib::Testing {

struct WordSpecimen {
  std::string text;
  int stress;
  int pos = PartOfSpeechClass::noun;
  int badness = 0;
  int frequency = 0;
};

// A word whose stress is marked by an apostrophe after its vowel ("ходи'ть").
inline WordSpecimen markedWord(const char* marked, int pos, int frequency = 4) {
  const CoreLib::WordT<CoreLib::StrEx> w(marked, CoreLib::StressFromMarks);
  return {w.c_str(), w.accent, pos, 0, frequency};
}

class FixedList : public ResultWords {
 public:
  std::deque<std::string> texts;  // the words' letters, which the found words point into
  std::vector<WordSpecimen> words;
  int searches = 0;

  void add(const WordSpecimen& s) { words.push_back(s); }

  bool search() override {
    ++searches;
    found().params = shownParameters();
    found().params.sortOrder = SortOrder(WordField::none, 0);
    for (const WordSpecimen& s : words) {
      texts.push_back(s.text);
      ResultWord w;
      w.init(texts.back().c_str(), s.stress, s.pos, std::uint8_t(s.badness),
             std::uint8_t(s.frequency));
      if (passesFilters(w, found().params)) addFoundWord(w);
    }
    return rebuildShownList();
  }

  ResultParameters shownParameters() const { return getShownParameters(); }
  using ResultWords::adaptiveRange;
  using ResultWords::found;
  using ResultWords::shown;
};

}  // namespace DictLib::Testing
