// A result list for the controls' tests: words given as UTF-8 with an apostrophe after the
// stressed vowel, each with its part of speech, badness and frequency class. Include from
// tests only.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "dictlib/results/ResultWords.h"
#include "platform/Encoding.h"

namespace ControlsTesting {

struct Word {
  std::string text;  // UTF-8, "око'шка"
  int pos = DictLib::PartOfSpeechClass::noun;
  int badness = 0;
  int frequency = 0;
};

class TestWordList : public DictLib::ResultWords {
 public:
  TestWordList() { CoreLib::setLanguage(CoreLib::LangRussian); }
  explicit TestWordList(const std::vector<Word>& words) : TestWordList() { Fill(words); }

  void Fill(const std::vector<Word>& words) {
    _words = words;
    search();
  }
  // Sorted by word (forwards, ascending) unless told otherwise.
  void Sort(DictLib::WordField key = DictLib::WordField::word, bool fromEnd = false,
            bool ascending = true) {
    setSortOrder(DictLib::SortOrder(key, fromEnd ? 1 : 0), ascending, true);
  }
  void SetTruncated() { shown().params.truncated = 1; }

  bool stored = false;
  bool isStoredList() const override { return stored; }

  bool search() override {
    found().params = getShownParameters();
    found().params.sortOrder = DictLib::SortOrder(DictLib::WordField::none, 0);
    for (const Word& w : _words) {
      std::string text = Platform::utf8ToCp1251(w.text);
      int stress = CoreLib::kStressUndetermined;
      const auto mark = text.find('\'');
      if (mark != std::string::npos) {
        stress = int(mark) - 1;
        text.erase(mark, 1);
      }
      _texts.push_back(text);
      DictLib::ResultWord r;
      r.init(_texts.back().c_str(), stress, DictLib::PartOfSpeechClass(std::uint8_t(w.pos)),
             std::uint8_t(w.badness), std::uint8_t(w.frequency));
      addFoundWord(r);
    }
    return rebuildShownList();
  }

 private:
  std::vector<Word> _words;
  std::deque<std::string> _texts;
};

// Rhymes of "ко'шка" as a poet expects them, with plausible penalties and frequencies.
inline std::vector<Word> KoshkaRhymes() {
  using P = DictLib::PartOfSpeechClass;
  return {{"око'шка", P::noun, 0, 5},   {"моро'шка", P::noun, 0, 3}, {"карто'шка", P::noun, 0, 6},
          {"гармо'шка", P::noun, 0, 4}, {"доро'жка", P::noun, 2, 6}, {"немно'жко", P::adverb, 3, 7},
          {"ло'жка", P::noun, 3, 6},    {"кры'шка", P::noun, 5, 5},  {"ко'жа", P::noun, 7, 6},
          {"мо'шка", P::noun, 0, 3},    {"ка'шка", P::noun, 4, 4},   {"подко'шки", P::noun, 1, 2}};
}

}  // namespace ControlsTesting
