// Turns the festvox-ru lexicon into the list of stressed words that the rhyme-dictionary
// builder reads: "ё" restored, the stress kept on the right letter, festvox's tags mapped
// to the part-of-speech classes of result words, duplicates removed.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "databuild/FestvoxLexicon.h"
#include "databuild/YoDictionary.h"

namespace DataTools {

// Part-of-speech class (0 common noun, 1 proper noun, 2 adjective, 3 pronoun, 4 verb,
// 5 participle, 6 verbal adverb, 7 numeral, 8 adverb, 9 syntactic, 10 phrase) of a
// festvox tag; -1 for a tag we do not know.
int partOfSpeechClassOfTag(std::string_view tag);

struct StressedWord {
  std::string text;      // Windows-1251, lower case
  int stressVowel = 0;   // 1-based among the vowels; 0 for a clitic
  int stressIndex = -1;  // 0-based letter of the stressed vowel; -1 for a clitic
  int partOfSpeech = 0;
  int frequencyClass = 0;

  auto operator<=>(const StressedWord&) const = default;
};

struct FestvoxCounts {
  std::size_t read = 0;
  std::size_t malformed = 0;
  std::size_t kept = 0;
  // dropped, by reason
  std::size_t badLetters = 0;  // not lower-case Russian letters and hyphens
  std::size_t unknownTag = 0;
  std::size_t stressOutside = 0;  // the stress number exceeds the word's vowels
  std::size_t duplicates = 0;     // same word, stress and class as a kept one
  // "ё"
  std::size_t yoFromMark = 0;        // the stressed "е" of a fix_yo record
  std::size_t yoFromList = 0;        // spelled as the safe list spells it
  std::size_t yoConflicts = 0;       // the list's spelling contradicts the lexicon's "ё"
  std::size_t yoBeforeStress = 0;    // the list adds "ё" before the lexicon's stress: not taken
  std::size_t yoMarkUnresolved = 0;  // fix_yo on a record whose stressed vowel is not "е"
                                     // and that the list does not know
  std::size_t stressMovedToYo = 0;   // a stress before the last "ё" moved onto it
  std::array<std::size_t, 11> perClass{};
};

class FestvoxWords {
 public:
  // yo may be null (no restoration from a list); frequencyClass is given to every word.
  FestvoxWords(const YoDictionary* yo, int frequencyClass);

  void add(const FestvoxLexicon& lexicon);
  void add(const FestvoxEntry& entry);

  // The words sorted by their Windows-1251 text, stress and class, without duplicates.
  // Counts are complete after this call.
  std::vector<StressedWord> finish();

  const FestvoxCounts& counts() const { return _counts; }

 private:
  void restoreYo(const FestvoxEntry& entry, StressedWord& word);

  const YoDictionary* _yo;
  int _frequencyClass;
  std::vector<StressedWord> _words;
  FestvoxCounts _counts;
};

// One word a line, UTF-8: word, stressed vowel (1-based, 0 clitic), stressed letter
// (0-based, -1 clitic), part-of-speech class, frequency class; tab-separated.
std::string formatTsv(const std::vector<StressedWord>& words);

// The counts as "name: value" lines, for the build log.
std::string formatCounts(const FestvoxCounts& counts);

}  // namespace DataTools
