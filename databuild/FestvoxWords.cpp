#include "databuild/FestvoxWords.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "databuild/Cp1251Letters.h"
#include "platform/Encoding.h"

namespace DataTools {

namespace {

struct TagClass {
  std::string_view tag;
  int partOfSpeech;
};

// festvox's tags are coarse and partly noisy; each goes to the class most of its words
// belong to. "adv-j" holds the participles (full and short), "adv-v" the verbal adverbs,
// "det" words like "этот", "все", "несколько"; the function words (prepositions,
// conjunctions, particles, interjections, parenthetic words) are all syntactic.
constexpr TagClass kTagClasses[] = {
    {"n", 0},      {"name", 1},   {"surname", 1}, {"sname", 1}, {"adj", 2}, {"pron", 3},
    {"pron-p", 3}, {"pron-r", 3}, {"pps", 3},     {"det", 3},   {"v", 4},   {"adv-j", 5},
    {"adv-v", 6},  {"num", 7},    {"num-p", 7},   {"adv", 8},   {"in", 9},  {"wp", 9},
    {"cc", 9},     {"aux", 9},    {"prp", 9},
};

constexpr int kProperNoun = 1;

bool isWord(std::string_view word) {
  bool letter = false;
  for (char c : word) {
    if (isLowerRussian(c))
      letter = true;
    else if (c != '-')
      return false;
  }
  return letter;
}

int vowelNumberAt(std::string_view word, std::size_t index) {
  int n = 0;
  for (std::size_t i = 0; i <= index && i < word.size(); ++i)
    if (isLowerVowel(word[i])) ++n;
  return n;
}

}  // namespace

int partOfSpeechClassOfTag(std::string_view tag) {
  for (const TagClass& t : kTagClasses)
    if (t.tag == tag) return t.partOfSpeech;
  return -1;
}

FestvoxWords::FestvoxWords(const YoDictionary* yo, int frequencyClass)
    : _yo(yo), _frequencyClass(frequencyClass) {
  if (frequencyClass < 0 || frequencyClass > 8)
    throw std::invalid_argument("frequency class outside 0..8");
}

void FestvoxWords::add(const FestvoxLexicon& lexicon) {
  _counts.malformed += lexicon.malformed;
  for (const FestvoxEntry& e : lexicon.entries) add(e);
}

void FestvoxWords::add(const FestvoxEntry& entry) {
  ++_counts.read;
  if (!isWord(entry.word)) {
    ++_counts.badLetters;
    return;
  }
  int partOfSpeech = partOfSpeechClassOfTag(entry.tag);
  if (partOfSpeech < 0) {
    ++_counts.unknownTag;
    return;
  }
  StressedWord word{entry.word, entry.stressVowel, -1, partOfSpeech, _frequencyClass};
  if (entry.stressVowel > 0) {
    int n = 0;
    for (std::size_t i = 0; i < word.text.size() && word.stressIndex < 0; ++i)
      if (isLowerVowel(word.text[i]) && ++n == entry.stressVowel)
        word.stressIndex = static_cast<int>(i);
    if (word.stressIndex < 0) {
      ++_counts.stressOutside;
      return;
    }
  }
  restoreYo(entry, word);
  _words.push_back(std::move(word));
}

void FestvoxWords::restoreYo(const FestvoxEntry& entry, StressedWord& word) {
  std::string& text = word.text;
  bool markApplied = false;
  if (entry.fixYo && word.stressIndex >= 0 && text[word.stressIndex] == kYe) {
    text[word.stressIndex] = kYo;
    markApplied = true;
    ++_counts.yoFromMark;
  }
  if (_yo && text.find(kYe) != std::string::npos) {
    std::string spelling = _yo->restore(text, word.partOfSpeech == kProperNoun);
    if (!spelling.empty() && spelling != text) {
      // The list may only turn "е" into "ё"; where the lexicon already has "ё" and the
      // list has "е", the two sources disagree and the lexicon stays as it is.
      bool onlyAddsYo = spelling.size() == text.size();
      bool beforeStress = false;
      for (std::size_t i = 0; onlyAddsYo && i < text.size(); ++i) {
        onlyAddsYo = spelling[i] == text[i] || (text[i] == kYe && spelling[i] == kYo);
        if (spelling[i] != text[i] && static_cast<int>(i) < word.stressIndex) beforeStress = true;
      }
      // An added "ё" before the lexicon's stress is right in a compound ("трёхсо́т") and
      // wrong where either source erred ("деше́во" for "дёшево", "шелко́в" for "шёлков");
      // no rule tells them apart, so such a word stays as the lexicon spells it, unless
      // the lexicon's own fix_yo mark vouches for an "ё" it did not place.
      if (!onlyAddsYo) {
        ++_counts.yoConflicts;
      } else if (beforeStress && !entry.fixYo) {
        ++_counts.yoBeforeStress;
      } else {
        text = spelling;
        ++_counts.yoFromList;
      }
    }
  }
  if (entry.fixYo && !markApplied && text.find(kYo) == std::string::npos)
    ++_counts.yoMarkUnresolved;

  // "ё" is stressed unless it stands in the first part of a compound ("четырёхсо́т"), where
  // the main stress follows it. A stress before the last "ё" is a slip of the lexicon
  // ("идёт" stressed on "и", "вахтёр" on "а"); the engine refuses such a stress too.
  std::size_t lastYo = text.rfind(kYo);
  if (word.stressIndex >= 0 && lastYo != std::string::npos &&
      static_cast<std::size_t>(word.stressIndex) < lastYo) {
    word.stressIndex = static_cast<int>(lastYo);
    word.stressVowel = vowelNumberAt(text, lastYo);
    ++_counts.stressMovedToYo;
  }
}

std::vector<StressedWord> FestvoxWords::finish() {
  std::sort(_words.begin(), _words.end());
  auto end = std::unique(_words.begin(), _words.end());
  _counts.duplicates += static_cast<std::size_t>(_words.end() - end);
  _words.erase(end, _words.end());
  _counts.kept = _words.size();
  _counts.perClass.fill(0);
  for (const StressedWord& w : _words) ++_counts.perClass[w.partOfSpeech];
  return std::move(_words);
}

std::string formatTsv(const std::vector<StressedWord>& words) {
  std::string out;
  out.reserve(words.size() * 24);
  char numbers[64];
  for (const StressedWord& w : words) {
    out += Platform::cp1251ToUtf8(w.text);
    std::snprintf(numbers, sizeof numbers, "\t%d\t%d\t%d\t%d\n", w.stressVowel, w.stressIndex,
                  w.partOfSpeech, w.frequencyClass);
    out += numbers;
  }
  return out;
}

std::string formatCounts(const FestvoxCounts& c) {
  std::string out;
  char line[96];
  auto add = [&](const char* name, std::size_t value) {
    std::snprintf(line, sizeof line, "%-28s %zu\n", name, value);
    out += line;
  };
  add("records read:", c.read);
  add("malformed records:", c.malformed);
  add("words kept:", c.kept);
  add("dropped, bad letters:", c.badLetters);
  add("dropped, unknown tag:", c.unknownTag);
  add("dropped, stress outside:", c.stressOutside);
  add("dropped, duplicates:", c.duplicates);
  add("yo from the fix_yo mark:", c.yoFromMark);
  add("yo from the safe list:", c.yoFromList);
  add("yo conflicts (kept as is):", c.yoConflicts);
  add("yo before the stress (kept):", c.yoBeforeStress);
  add("fix_yo left unresolved:", c.yoMarkUnresolved);
  add("stress moved onto yo:", c.stressMovedToYo);
  for (std::size_t i = 0; i < c.perClass.size(); ++i) {
    std::snprintf(line, sizeof line, "class %-2zu%20s %zu\n", i, "", c.perClass[i]);
    out += line;
  }
  return out;
}

}  // namespace DataTools
