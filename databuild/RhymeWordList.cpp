/*
 * Reads the tab-separated list of stressed words (word, vowel number, letter index, class,
 * frequency class) and the list of stressed phrases, and hands each entry to the rhyme dictionary
 * builder. Words are converted from UTF-8 to Windows-1251, and the returned counts record lines,
 * malformed lines and unstressed one-vowel words.
 */
#include "databuild/RhymeWordList.h"

#include <charconv>

#include "corelib/Alphabet.h"
#include "databuild/StressedList.h"
#include "platform/Encoding.h"

namespace DataTools {

namespace {

// True only when the whole field is a decimal integer: an empty field or any trailing character
// fails.
bool parseInt(std::string_view field, int& value) {
  if (field.empty()) return false;
  const char* end = field.data() + field.size();
  auto [p, ec] = std::from_chars(field.data(), end, value);
  return ec == std::errc() && p == end;
}

}  // namespace

// A trailing "\r" is dropped first. Characters with no Windows-1251 letter become '\0', so finding
// one rejects the line. On failure `out` may still be partly written.
bool parseRhymeWordLine(std::string_view line, RhymeWordLine& out) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::string_view fields[5];
  for (int i = 0; i < 5; ++i) {
    std::size_t tab = line.find('\t');
    // The first four fields must end in a tab and the fifth must not, so four or six fields fail.
    if ((tab == std::string_view::npos) != (i == 4)) return false;
    fields[i] = line.substr(0, tab);
    if (tab != std::string_view::npos) line.remove_prefix(tab + 1);
  }
  if (fields[0].empty()) return false;
  out.text = Platform::utf8ToCp1251(fields[0], '\0');
  if (out.text.find('\0') != std::string::npos) return false;
  return parseInt(fields[1], out.stressVowel) && parseInt(fields[2], out.stressIndex) &&
         parseInt(fields[3], out.partOfSpeech) && parseInt(fields[4], out.frequencyClass);
}

RhymeWordListCounts addRhymeWordList(std::string_view text, RhymeLib::RhymeDictBuilder& builder) {
  const CoreLib::Alphabet& alphabet = CoreLib::getCurrentAlphabet();
  RhymeWordListCounts counts;
  RhymeWordLine word;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // With no newline left, the rest of the text is the last line.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line == "\r") continue;
    ++counts.lines;
    if (!parseRhymeWordLine(line, word)) {
      ++counts.malformed;
      builder.addBadWord();
      continue;
    }
    // A negative index puts the stress on the word's only vowel ("же" gets 1). With no vowel or
    // several, the word is still added, with -1.
    int accent = word.stressIndex;
    if (accent < 0) {
      int vowels = 0;
      for (std::size_t i = 0; i < word.text.size(); ++i)
        if (alphabet.isVowel(word.text[i])) {
          ++vowels;
          accent = static_cast<int>(i);
        }
      if (vowels == 1) {
        ++counts.cliticsStressed;
      } else {
        ++counts.cliticsDropped;
        accent = -1;
      }
    }
    builder.addWord(word.text, accent, word.partOfSpeech, word.frequencyClass);
  }
  return counts;
}

bool addPhraseStresses(std::string_view text, RhymeLib::RhymeDictBuilder& builder,
                       std::size_t& added, std::string& error) {
  const CoreLib::Alphabet& alphabet = CoreLib::getCurrentAlphabet();
  constexpr int kPhraseClass = 10;
  constexpr int kOrdinaryFrequency = 4;
  added = 0;
  return forEachStressedLine(text, [&](std::size_t number, const std::string& phrase, int stress) {
    // A phrase needs a space, and only lower-case letters and single inner spaces.
    bool good = stress >= 0 && phrase.find(' ') != std::string::npos;
    for (char c : phrase)
      good = good && ((alphabet.isLetter(c) && alphabet.isLower(c)) || c == ' ');
    if (!good || phrase.front() == ' ' || phrase.back() == ' ' ||
        phrase.find("  ") != std::string::npos) {
      error = "line " + std::to_string(number) +
              ": not a phrase of lower-case Russian words with one stress (\"до утра'\")";
      return false;
    }
    // Only words the builder reports as added are counted.
    if (builder.addWord(phrase, stress, kPhraseClass, kOrdinaryFrequency) ==
        RhymeLib::RhymeDictBuilder::AddResult::added)
      ++added;
    return true;
  });
}

}  // namespace DataTools
