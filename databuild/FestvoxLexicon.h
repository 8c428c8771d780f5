// Reader of the stress lexicon of Debian's festvox-ru (msu_ru_nsh_dict.scm). The file is
// UTF-8 and holds, after a first line with the lexicon's name, one record per word form:
//   ("абажура" n (3))
//   ("аксенов" surname (2) fix_yo)
// the word in lower case, a part-of-speech tag, the stressed vowel counted from the start
// of the word (1-based; 0 for a clitic without stress of its own) and optional flags.
// The flag "fix_yo" says the word is spoken with "ё" where it is written with "е".
// A few lines hold two records; a record that does not parse is counted and skipped.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace DataTools {

struct FestvoxEntry {
  std::string word;  // Windows-1251; characters the code page lacks become '?'
  std::string tag;
  int stressVowel = 0;
  bool fixYo = false;
  int line = 0;  // 1-based line of the file, for messages
};

struct FestvoxLexicon {
  std::vector<FestvoxEntry> entries;
  std::size_t malformed = 0;  // records (or stray text) that could not be read
  std::vector<int> malformedLines;
};

FestvoxLexicon readFestvoxLexicon(std::string_view utf8Text);

}  // namespace DataTools
