// The pronounced spelling of a Russian word: what is said, in lower-case letters, with
// the stressed vowel counted from the end. Abbreviations are spelled by letter names,
// substitutions rewrite clusters that are not said as written, and a few endings are
// rewritten (-тся as -цца, -ого as -ово).
#include <algorithm>
#include <cstring>
#include <string_view>

#include "phonetics/PhoneticDict.h"
#include "phonetics/RusPhonetics.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;

namespace PhoneticsLib {

namespace {

constexpr int kShortForm = 12;
constexpr int kIndeclinable = 29;
constexpr int kAbbreviation = 30;
constexpr std::uint8_t kAdverb = 8;

bool isPosition(int accent) { return accent >= 0; }

}  // namespace

// The stressed vowel counted from the end of the first `length` letters: 0 for a word
// without stress, -1 when the stress is not known or lies beyond those letters.
static int stressNumber(const CoreLib::Alphabet& abc, const char* text, int length, int accent) {
  if (accent == CoreLib::kNoStress) return 0;
  if (!isPosition(accent) || accent >= length) return -1;
  int n = 1;
  for (int i = accent + 1; i < length; ++i)
    if (abc.isVowel(text[i])) ++n;
  return n;
}

PronouncedWord RusPhonetics::pronouncedLetters(const DictLib::Form& word) const {
  PronouncedWord w;
  w.assign(word.c_str(), word.length());
  w.stress = stressNumber(alphabet(), word.c_str(), word.length(), word.accent);
  return w;
}

PronouncedWord RusPhonetics::prepareWord(DictLib::Form& word, bool useDictionary) const {
  PronouncedWord w;
  if (useDictionary && getPhoneticDict()) {
    w = pronouncedLetters(word);
    if (findException(w)) return w;
  }
  // Sets all of `w` anew: the letters are only made here when a dictionary asked for them.
  PronouncedWord prefix = spellAbbreviation(word, w);
  if (!w.isEmpty()) applyEndingRules(word, w);
  if (prefix.length > 1) prependSpelledPrefix(word, prefix, w);
  return w;
}

int RusPhonetics::abbreviationLength(const DictLib::Form& word) const {
  const int length = word.length();
  if (word.gramInfo.hasGrammeme(kAbbreviation)) return length;
  int stress = word.accent;
  if (stress == CoreLib::kStressUndetermined) {
    DictLib::Form copy(word);
    copy.setDefaultStress();
    stress = copy.accent;
  }
  if (stress == CoreLib::kNoStress && word.gramInfo.hasGrammeme(kIndeclinable)) return length;
  int capitals = 0;
  while (capitals < length && alphabet().isUpper(word.c_str()[capitals])) ++capitals;
  if (capitals != 0) return capitals;
  return length > 0 && stress == CoreLib::kNoStress ? length : 0;
}

PronouncedWord RusPhonetics::spellAbbreviation(const DictLib::Form& word,
                                               PronouncedWord& rest) const {
  const CoreLib::Alphabet& abc = alphabet();
  const char* text = word.c_str();
  const int length = word.length();
  const int a = abbreviationLength(word);
  PronouncedWord spelled;
  if (a < 2) {
    rest = pronouncedLetters(word);
    if (a == 1) rest.text[0] = abc.toLowerChar(rest.text[0]);
    return spelled;
  }

  const int vowels = countVowels(text, a);
  if (vowels == 0 || (vowels == 1 && abc.isVowel(text[a - 1]))) {
    for (int i = 0; i < a; ++i) {
      const char c = abc.toLowerChar(text[i]);
      const char* name = abc.isConsonant(c) ? _letterNames[static_cast<unsigned char>(c)] : nullptr;
      if (name)
        spelled.append(name, static_cast<int>(std::strlen(name)));
      else if (!abc.isConsonant(c))
        spelled.append(c);
    }
    spelled.stress = 1;
  } else {
    for (int i = 0; i < a; ++i) spelled.append(abc.toLowerChar(text[i]));
    spelled.stress = stressNumber(abc, text, a, word.accent);
  }

  // Every vowel but the stressed one is marked unstressed.
  PronouncedWord marked;
  int vowelNumber = countVowels(spelled.text, spelled.length);
  for (int i = 0; i < spelled.length; ++i) {
    marked.append(spelled.text[i]);
    if (abc.isVowel(spelled.text[i])) {
      if (vowelNumber != spelled.stress) marked.append('@');
      --vowelNumber;
    }
  }
  marked.stress = spelled.stress;

  if (a < length) {
    rest.assign(text + a, length - a);
    rest.stress = stressNumber(abc, text, length, word.accent);
    if (countVowels(rest.text, rest.length) < rest.stress) rest.stress = -1;
  } else {
    rest.clear();
    rest.stress = -1;
  }
  return marked;
}

void RusPhonetics::applyEndingRules(const DictLib::Form& word, PronouncedWord& w) const {
  applySubstitutions(w);
  applyEndings(word.gramInfo, w);
}

void RusPhonetics::applyEndings(const DictLib::DGramInfo& info, PronouncedWord& w) const {
  const int length = w.length;
  if (length > 3 && w.endsWith("ся"_w)) {
    if (w.endsWith("тся"_w)) {
      w.replaceEnd(3, "цца"_w);
    } else if (length > 4) {
      if (w.endsWith("ться"_w))
        w.replaceEnd(4, "цца"_w);
      else if (w.endsWith("гося"_w))
        w.text[length - 4] = "в"_w[0];
    }
  } else if (length > 2 && w.endsWith("его"_w)) {
    w.text[length - 2] = "в"_w[0];
  } else if (length > 3 && w.endsWith("ого"_w)) {
    const bool keep = info.hasGrammeme(kShortForm) ||
                      (info.partOfSpeech == kAdverb && w.text[length - 4] != "т"_w[0]);
    if (!keep) w.text[length - 2] = "в"_w[0];
  }
}

namespace {

// Letters before the stressed vowel that a tail may keep: the one the cut keeps, and room
// for the substitutions that shorten what stands before it.
constexpr int kTailLettersBeforeStress = 3;
// Longer words could have their spelling cut at its capacity.
constexpr int kTailWordLimit = 20;

bool endsWith(const char* text, int length, std::string_view end) {
  return std::string_view(text, std::size_t(length)).ends_with(end);
}

}  // namespace

// Whether the ending rules do to a tail's letters what they do to those of every longer
// word that ends in them. They read the last four letters at most and test the length
// against 2, 3 and 4: -ого asks for the letter in front of it, and -ся for a length over
// 4 (for -ться and -гося), which a longer word passes where the tail does not.
static bool endingRulesStayWithin(const PronouncedWord& w) {
  const int n = w.length;
  if (n >= 5) return true;
  if (n == 4) return !w.endsWith("ся"_w) || w.endsWith("тся"_w);
  return n == 3 && !w.endsWith("ся"_w) && !w.endsWith("ого"_w);
}

bool RusPhonetics::spellingTail(const DictLib::Form& word, RhymeKind kind, PronouncedWord& tail,
                                bool& whole, bool useDictionary) const {
  if (kind == RhymeKind::Consonant || kind == RhymeKind::FullWord) return false;
  const int length = word.length();
  const int accent = word.accent;
  if (length == 0 || length > kTailWordLimit || !isPosition(accent) || accent >= length)
    return false;
  if (useDictionary && getPhoneticDict() &&
      getPhoneticDict()->mayHaveException(word.c_str(), length)) {
    PronouncedWord w = pronouncedLetters(word);
    if (findException(w)) return false;
  }
  const int a = abbreviationLength(word);
  if (a >= 2) return false;
  char letters[kTailWordLimit + 1];
  std::memcpy(letters, word.c_str(), static_cast<std::size_t>(length) + 1);
  if (a == 1) letters[0] = alphabet().toLowerChar(letters[0]);
  // The shorter the tail, the more words share it: it starts at the letter the cut keeps,
  // with the letters the ending rules need to settle as in the whole word, and earlier
  // where a substitution reaches across that start.
  const int earliest = accent > kTailLettersBeforeStress ? accent - kTailLettersBeforeStress : 0;
  const bool longEnding = endsWith(letters, length, "ся"_w) || endsWith(letters, length, "ого"_w);
  int from = std::max(earliest, std::min(accent - 1, length - (longEnding ? 5 : 3)));
  while (substitutionSpans(letters, length, from)) {
    if (from == earliest) return false;
    --from;
  }
  tail.assign(letters + from, length - from);
  whole = from == 0;
  tail.stress = stressNumber(alphabet(), word.c_str(), length, accent);
  return tail.stress > 0;
}

bool RusPhonetics::spellFromTail(const PronouncedWord& tail, bool whole,
                                 const DictLib::DGramInfo& info, PronouncedWord& spelling) const {
  PronouncedWord w = tail;
  applySubstitutions(w);
  if (whole) {
    // The spelling of the whole word, as prepareWord makes it for a word like this.
    if (!w.isEmpty()) applyEndings(info, w);
    cutToClausula(w);
    spelling = w;
    return true;
  }
  // No substitution reaches across the tail's start, so the whole word's letters are
  // those in front of it followed by the tail's.
  if (!endingRulesStayWithin(w)) return false;
  applyEndings(info, w);
  // The cut keeps the letter in front of the stressed vowel: where that lies within the
  // tail, it is where the whole word is cut (a word whose vowel stands second is not cut
  // at all, which keeps the same letters).
  int vowelNumber = 0;
  for (int i = w.length - 1; i >= 1; --i) {
    if (!descriptor(w.text[i]).isVowel()) continue;
    if (++vowelNumber != w.stress) continue;
    for (int k = i - 1; k >= 0; --k) {
      if (!alphabet().isLetter(w.text[k])) continue;
      w.assign(w.text + k, w.length - k);
      spelling = w;
      return true;
    }
    return false;
  }
  return false;
}

void RusPhonetics::prependSpelledPrefix(DictLib::Form& word, const PronouncedWord& prefix,
                                        PronouncedWord& w) const {
  const CoreLib::Alphabet& abc = alphabet();
  const int restLength = w.length;
  const int wordStress = stressNumber(abc, word.c_str(), word.length(), word.accent);
  const int wordVowels = countVowels(word.c_str(), word.length());
  int d = w.stress;
  if (d == -1) d = countVowels(w.text, w.length) + 1;

  PronouncedWord joined = prefix;
  joined.append(w.text, w.length);
  joined.stress = d;
  w = joined;
  if (wordStress == d) return;

  if (wordVowels == countVowels(w.text, w.length)) {
    if (wordStress < 0)
      word.setStressOnVowel(wordVowels - d);
    else
      w.stress = wordStress;
    return;
  }
  if (isPosition(word.accent)) {
    word.accent = CoreLib::kStressUndetermined;
    word.accent2 = CoreLib::kNoStress;
    word.accent3 = CoreLib::kNoStress;
  } else if (word.accent == CoreLib::kStressUndetermined) {
    const int last = word.length() - restLength - 1;
    if (last >= 0 && last < word.length() && abc.isVowel(word.c_str()[last]))
      word.setStress(last, false);
  }
}

}  // namespace PhoneticsLib
