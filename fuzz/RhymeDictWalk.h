// Opens a file as a rhyme dictionary and, when it loads, walks everything that reads its
// records: every interval in both iteration modes with every candidate built, the whole
// record list, the lookups and stress prediction, the statistics and the text dump. The
// fuzz target and the seed test share it.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

#include "corelib/Alphabet.h"
#include "corelib/BufFile.h"
#include "corelib/HtmlPage.h"
#include "dictlib/grammar/Form.h"
#include "platform/Encoding.h"
#include "rhymelib/RhymeDict.h"
#include "rhymelib/RhymeDictBuilder.h"
#include "rhymelib/RhymeIterator.h"

namespace fuzzwalk {

struct RhymeWalkResult {
  bool loaded = false;
  std::uint32_t records = 0;     // delivered by the rhyme-mode walks
  std::uint32_t candidates = 0;  // words built from them
  int listed = -1;               // records of the whole list, -1 when a block failed
};

// A word stressed on vowel `vowel` with row + 1 syllables from the stress: one probe of
// each interval of the dictionary's index.
inline RhymeLib::RhymeWord rhymeProbeWord(int row, int vowel) {
  const CoreLib::Alphabet& alphabet = CoreLib::getCurrentAlphabet();
  const char consonant = alphabet.consonants()[0];
  std::string text(1, consonant);
  text += alphabet.vowels()[vowel];
  for (int k = 0; k < row; ++k) (text += consonant) += alphabet.vowels()[0];
  RhymeLib::RhymeWord word;
  word.assignWithStress(text.c_str(), 1);
  return word;
}

inline RhymeWalkResult walkRhymeDict(const std::u16string& path) {
  RhymeWalkResult result;
  CoreLib::setLanguage(CoreLib::LangRussian);
  CoreLib::CPtr<RhymeLib::RhymeDict> dict(new RhymeLib::RhymeDict);
  result.loaded = dict->loadFromFile(path);
  if (!result.loaded) return result;

  const int vowels = CoreLib::getCurrentAlphabet().vowelCount();
  for (int row = 0; row < dict->maxRhymeSylls; ++row)
    for (int v = 0; v < vowels; ++v) {
      const RhymeLib::RhymeWord word = rhymeProbeWord(row, v);
      for (auto mode : {RhymeLib::RhymeIterator::rhymeMode, RhymeLib::RhymeIterator::exactMode}) {
        RhymeLib::RhymeIterator it;
        for (bool on = it.start(dict.get(), word, mode); on; on = it.next()) {
          ++result.records;
          for (int i = 0; i < it.candidateCount(); ++i) {
            DictLib::Form form;
            if (it.makeForm(i, form)) ++result.candidates;
          }
        }
      }
      DictLib::Form form(word, DictLib::DGramInfo());
      DictLib::Form match;
      dict->findWord(word);
      dict->matchEnding(form, match, false);
      form.assignWithStress(word.c_str(), CoreLib::StressDeduce);
      CoreLib::Array<int> positions;
      CoreLib::Array<DictLib::Form> forms;
      dict->findStressPositions(form, positions);
      dict->predictStress(form, positions, forms, false);
    }

  if (dict->loadRhymeList()) {
    result.listed = dict->rhymes().getSize();
    try {
      dict->rebuildIntervalIndex();
    } catch (const std::invalid_argument&) {
      // Records stored in the wrong interval cannot give an index back.
    }
  }
  CoreLib::StrEx text;
  dict->appendStatisticsText(text);
  CoreLib::HtmlPage brief, full;
  dict->writeStatisticsXml(brief, false);
  dict->writeStatisticsXml(full, true);
  const char* tmp = std::getenv("TMPDIR");
  std::string dump =
      std::string(tmp ? tmp : "/tmp") + "/lyrvane_rhymes_walk_" + std::to_string(getpid()) + ".txt";
  {
    CoreLib::COutBufFile out;
    if (out.open(Platform::utf8ToUtf16(dump))) {
      dict->exportText(out);
      out.close();
    }
  }
  std::remove(dump.c_str());
  return result;
}

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Builds a rhyme dictionary from a word list (per line: word, stressed vowel, stressed
// letter, class, frequency; UTF-8).
inline bool writeRhymes(const std::string& wordList, const std::string& path) {
  std::istringstream words(readBytes(wordList));
  RhymeLib::RhymeDictBuilder builder;
  for (std::string line; std::getline(words, line);) {
    std::istringstream fields(line);
    std::string word;
    int vowel = 0, letter = 0, partOfSpeech = 0, frequency = 0;
    if (fields >> word >> vowel >> letter >> partOfSpeech >> frequency)
      builder.addWord(Platform::utf8ToCp1251(word), letter, partOfSpeech, frequency);
  }
  CoreLib::CPtr<RhymeLib::RhymeDict> description(new RhymeLib::RhymeDict);
  return builder.build() && builder.write(Platform::utf8ToUtf16(path), *description);
}

}  // namespace fuzzwalk
