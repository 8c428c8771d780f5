// Helpers of the rhyme dictionary tests: a temporary folder and a small dictionary built
// from a word list and written there.
#pragma once

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "platform/TempDirTesting.h"
#include "rhymelib/RhymeDict.h"
#include "rhymelib/RhymeDictBuilder.h"

namespace rhymetest {

class TempDir : public Platform::Testing::TempDir {
 public:
  TempDir() : Platform::Testing::TempDir("lyrvane_rhymes_") {}
};

// A stressed word of the list: Windows-1251 text, stressed letter, class.
struct Word {
  const char* text;
  int accent;
  int partOfSpeech;
};

inline void addWords(RhymeLib::RhymeDictBuilder& builder, const std::vector<Word>& words) {
  for (const Word& w : words) builder.addWord(w.text, w.accent, w.partOfSpeech, 4);
}

}  // namespace rhymetest
