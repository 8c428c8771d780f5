// Feeds the stressed-word list that festvox_words writes (UTF-8, one word a line:
// word, stressed vowel 1-based or 0 for a clitic, stressed letter 0-based or -1, part-of-
// speech class, frequency class; tab-separated) into the rhyme-dictionary builder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "rhymelib/RhymeDictBuilder.h"

namespace DataTools {

struct RhymeWordLine {
  std::string text;  // Windows-1251
  int stressVowel = 0;
  int stressIndex = -1;
  int partOfSpeech = 0;
  int frequencyClass = 0;
};

// False for a line that does not hold five fields of the right kinds or whose word
// has characters outside Windows-1251.
bool parseRhymeWordLine(std::string_view line, RhymeWordLine& out);

struct RhymeWordListCounts {
  std::size_t lines = 0;
  std::size_t malformed = 0;
  std::size_t cliticsStressed = 0;  // a clitic of one vowel takes the stress on it
  std::size_t cliticsDropped = 0;   // a clitic of several vowels has no stress to take
};

// Adds every line to the builder. A clitic has no stress of its own; rhyming on its only
// vowel is what a verse line does with it, so a one-vowel clitic is stressed there; one
// of several vowels cannot be placed and goes to the builder as a word without stress.
RhymeWordListCounts addRhymeWordList(std::string_view text, RhymeLib::RhymeDictBuilder& builder);

// Phrases stressed as they are said, one a line (UTF-8, the stress an apostrophe after the
// stressed vowel, "#" starting a comment): "до утра'", "на' пол". Each goes to the builder
// as a phrase, so that a query of the phrase finds its stress. False, with `error` naming
// the line, when a line is no phrase of Russian letters with one stress on a vowel.
bool addPhraseStresses(std::string_view text, RhymeLib::RhymeDictBuilder& builder,
                       std::size_t& added, std::string& error);

}  // namespace DataTools
