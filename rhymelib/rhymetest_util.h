// Helpers of the rhyme dictionary tests: a temporary folder and a small dictionary built
// from a word list and written there.
#pragma once

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "platform/Encoding.h"
#include "rhymelib/RhymeDict.h"
#include "rhymelib/RhymeDictBuilder.h"

namespace rhymetest {

class TempDir {
 public:
  TempDir() {
    static int serial = 0;
    _dir = std::filesystem::temp_directory_path() /
           ("lyrvane_rhymes_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    std::filesystem::create_directories(_dir);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }
  std::string path(const std::string& name) const { return (_dir / name).string(); }
  std::u16string path16(const std::string& name) const { return Platform::utf8ToUtf16(path(name)); }

 private:
  std::filesystem::path _dir;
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
