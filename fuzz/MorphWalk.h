// Reads a file as the grammatical dictionary reads its parts and uses everything that
// loaded: a word automaton (a file that begins with "\fsa") through every walk, anything
// else as a "rus_morph.dic" container, loaded fully and lazily, through every entry,
// paradigm and form. The fuzz target runs this on each input, the seed test on each
// seed; damaged data may be refused but must never crash, read out of bounds or hang.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "corelib/StrEx.h"
#include "morphology/Fsa.h"
#include "morphology/LemmaParadigm.h"
#include "morphology/MorphDict.h"

namespace fuzzwalk {

struct MorphWalkResult {
  bool loaded = false;
  int words = 0;  // automaton words, or forms of the dictionary
};

inline MorphWalkResult walkAutomaton(std::u16string_view path) {
  MorphWalkResult result;
  DictLib::fsa automaton;
  if (!automaton.loadFile(path)) return result;
  result.loaded = true;
  for (DictLib::fsaIterator it(automaton); !it.atEnd(); it.next()) {
    ++result.words;
    (void)automaton.wordToNumber(it.word());
    (void)automaton.wordToNumber(it.word(), DictLib::fsa::kLongestPrefix);
    DictLib::fsaIterator prefix(automaton);
    std::string start(it.word(), static_cast<std::size_t>(it.length() > 1 ? 1 : it.length()));
    for (bool ok = prefix.seekPrefix(start.c_str(), true);
         ok && !prefix.atEnd() && result.words < 100000; ok = prefix.next())
      ++result.words;
  }
  CoreLib::StrEx word;
  for (int n = -1; n <= automaton.wordCount(); ++n) (void)automaton.numberToWord(n, word);
  return result;
}

inline MorphWalkResult walkMorphDict(std::u16string_view path, bool fully) {
  MorphWalkResult result;
  DictLib::MorphDict dict;
  dict.setLoadFully(fully);
  if (!dict.loadFromFile(path)) return result;
  result.loaded = true;
  for (int e = -1; e <= static_cast<int>(dict.getEntryCount()); ++e) (void)dict.getEntry(e);
  for (DictLib::LemmaIterator it(dict); !it.atEnd(); it.next()) {
    DictLib::LemmaParadigm paradigm(dict, it);
    for (int i = 0; i < paradigm.getSize(); ++i) {
      ++result.words;
      CoreLib::StrEx text(paradigm.form(i).c_str());
      (void)paradigm.form(i).toTextWithGram();
      (void)dict.isFormOfLemma(it.record(), text.c_str());
      (void)dict.stripKnownEnding(text);
    }
    (void)dict.lemmaFrequency(it.index());
    (void)dict.findLemmaIndex(it.record());
  }
  dict.fillEndingCache();
  for (int n = -1; n <= static_cast<int>(dict.getEndings().headerNumber()); ++n)
    (void)dict.endingText(n);
  return result;
}

inline MorphWalkResult walkMorph(std::u16string_view path, const std::uint8_t* head,
                                 std::size_t size) {
  if (size >= 4 && std::memcmp(head, "\\fsa", 4) == 0) return walkAutomaton(path);
  MorphWalkResult lazy = walkMorphDict(path, false);
  MorphWalkResult full = walkMorphDict(path, true);
  return full.loaded ? full : lazy;
}

}  // namespace fuzzwalk
