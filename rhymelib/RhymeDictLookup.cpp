// Looking words up in a loaded rhyme dictionary: whether and under which class a
// stressed word is known, under which stresses an unstressed one is, and which stress a
// word the dictionary lacks most likely has.
#include <cstring>

#include "corelib/Letters.h"
#include "dictlib/results/ResultValueTypes.h"
#include "rhymelib/RhymeDict.h"

namespace RhymeLib {

int RhymeDict::findWord(const RhymeWord& word) {
  constexpr int notFound = kPartOfSpeechClasses;
  if (!_rhymeLoaded || word.accent < 0 || word.accent >= word.length() ||
      word.length() > maxWordLength)
    return notFound;
  if (word.countSyllablesFrom(word.accent) > maxRhymeSylls ||
      word.countSyllablesFrom(0) > maxWordSylls)
    return notFound;
  CoreLib::StrT<31> clausula, prefix;
  if (!splitClausula(word, clausula, prefix) || clausula.length() > kMaxClausulaLength)
    return notFound;
  int prefixIndex = findPrefix(prefix.c_str(), prefix.length());
  if (prefixIndex < 0) return notFound;

  // The exact-mode walk stops at the first record that does not sort before the word's.
  RhymeIterator it;
  if (!it.start(this, word, RhymeIterator::exactMode)) return notFound;
  const PrefixList& list = it.current().prefixes;
  // lowerBound is given the prefix with class kPartOfSpeechClasses, one above every real class, so
  // the list is taken to be ordered by prefix index and then class. Stepping back one entry lands
  // on the prefix's highest class. For example, with entries (5,2) and (5,7), the bound lands
  // after (5,7), and i points to the class-7 entry.
  int i = list.lowerBound(PrefixID(static_cast<std::uint32_t>(prefixIndex), notFound, 0)) - 1;
  if (i < 0 || list[i].prefixIndex() != std::uint32_t(prefixIndex)) return notFound;
  return list[i].partOfSpeech();
}

bool RhymeDict::findStressPositions(const RhymeWord& word, CoreLib::Array<int>& positions) {
  positions.removeAll();
  RhymeWord copy(word);
  // Only an undetermined stress is defaulted; any other value is taken as it stands.
  if (copy.accent == CoreLib::kStressUndetermined) copy.setDefaultStress();
  if (copy.accent >= 0) {
    positions.add(copy.accent);
    return true;
  }
  // Any other negative accent is a word without a stress: this reports success with no positions.
  if (copy.accent != CoreLib::kStressUndetermined) return true;  // no stress at all
  const CoreLib::Alphabet& alphabet = CoreLib::getCurrentAlphabet();
  for (int i = 0; i < copy.length(); ++i) {
    if (!alphabet.isVowel(copy[i])) continue;
    RhymeWord probe(copy);
    probe.setStress(i, false);
    // A position counts only when setStress really put the stress on letter i and the stressed
    // form is known.
    if (probe.accent == i && isKnownWord(probe)) positions.add(i);
  }
  return !positions.isEmpty();
}

namespace {

// Grammemes that keep a word out of ending matching: names and patronymics follow no
// ending pattern of common words.
constexpr int kNameGrammeme = 38;
constexpr int kPatronymicGrammeme = 31;

// Counts equal letters from the ends backwards, so "кот" and "рот" give 2. sharedHead below does
// the same from the start.
int sharedTail(const char* a, int lengthA, const char* b, int lengthB) {
  int n = 0;
  while (n < lengthA && n < lengthB && a[lengthA - 1 - n] == b[lengthB - 1 - n]) ++n;
  return n;
}

int sharedHead(const char* a, int lengthA, const char* b, int lengthB) {
  int n = 0;
  while (n < lengthA && n < lengthB && a[n] == b[n]) ++n;
  return n;
}

// The entry of the highest class listed for the prefix, or -1.
int highestEntryOf(const PrefixList& list, std::uint32_t prefixIndex) {
  // Uses the same search as findWord: bounding with the class above every real class and stepping
  // back one gives the prefix's highest-class entry.
  int i = list.lowerBound(PrefixID(prefixIndex, kPartOfSpeechClasses, 0)) - 1;
  return i >= 0 && list[i].prefixIndex() == prefixIndex ? i : -1;
}

}  // namespace

// Returns how many letters of the word a known word matches, or -1, and fills form with that
// word's form. Stage 1 looks in the word's own record, and stage 2 looks for words of the same
// prefix with a longer shared clausula head.
int RhymeDict::matchEnding(const DictLib::Form& word, DictLib::Form& form, bool excludeSelf) {
  if (!_rhymeLoaded || word.accent < 0 || word.accent >= word.length() ||
      word.length() > maxWordLength || word.countSyllablesFrom(word.accent) > maxRhymeSylls ||
      word.countSyllablesFrom(0) > maxWordSylls || word.gramInfo.hasGrammeme(kNameGrammeme) ||
      word.gramInfo.hasGrammeme(kPatronymicGrammeme))
    return -1;
  CoreLib::StrT<31> clausula, prefix;
  if (!splitClausula(word, clausula, prefix) || clausula.length() > kMaxClausulaLength) return -1;

  DictLib::PartOfSpeechCategory category;
  category.setFromGramInfo(word.gramInfo);
  const int cls = category.getClass();
  // A class of kPartOfSpeechClasses or more means the class is unknown, and then every mask test
  // passes.
  const bool anyClass = cls >= kPartOfSpeechClasses;
  const std::uint16_t narrow = DictLib::PartOfSpeechCategory::getClassMask(cls);
  const std::uint16_t wide = DictLib::PartOfSpeechCategory::getClassMaskWide(cls);
  auto suits = [anyClass](std::uint16_t classes, std::uint16_t mask) {
    return anyClass || (classes & mask) != 0;
  };
  const int prefixIndex = findPrefix(prefix.c_str(), prefix.length());

  // Stage 1: the word's own clausula.
  int score = -1;
  RhymeIterator own;
  if (own.start(this, word, RhymeIterator::exactMode) && suits(own.current().classMask(), narrow)) {
    const PrefixList& list = own.current().prefixes;
    if (!excludeSelf && prefixIndex >= 0) {
      // Without excludeSelf, the word itself found with a suitable class is a full match: the
      // score is its whole length.
      for (int i = list.getSize() - 1; i >= 0; --i) {
        if (list[i].prefixIndex() != std::uint32_t(prefixIndex)) continue;
        if (!suits(std::uint16_t(1u << list[i].partOfSpeech()), narrow)) continue;
        DictLib::PartOfSpeechCategory known(categoryOfClass(list[i].partOfSpeech()));
        form = DictLib::Form(word, known.getGramInfo());
        return word.length();
      }
    }
    int best = -1, bestShared = -1;
    for (int i = 0; i < list.getSize(); ++i) {
      if (!suits(std::uint16_t(1u << list[i].partOfSpeech()), narrow)) continue;
      const char* p = getPrefix(static_cast<int>(list[i].prefixIndex()));
      int length = static_cast<int>(std::strlen(p));
      int shared = sharedTail(p, length, prefix.c_str(), prefix.length());
      // With excludeSelf, every entry whose prefix ends with the whole prefix is skipped, the word
      // itself included. Ties keep the earlier entry because the test is strictly greater.
      if (excludeSelf && shared == prefix.length()) continue;  // ends with the whole prefix
      if (shared > bestShared) {
        bestShared = shared;
        best = i;
      }
    }
    // For example, a prefix sharing 2 final letters with a 4-letter clausula scores 6.
    if (best >= 0 && own.makeForm(best, form)) score = bestShared + clausula.length();
  }
  // Stage 2 needs the word's prefix among the known prefixes; otherwise the stage-1 score (or -1)
  // stands.
  if (prefixIndex < 0) return score;

  // Stage 2: known words of the same prefix whose clausula shares more leading letters.
  const int f = score < 7 ? 1 : 0;
  // h is the number of leading clausula letters a stage-2 record must exceed. For example, with
  // score 5 and a prefix of 2 letters, f is 1 and h is 4. A record sharing 5 leading letters then
  // sets h to 5, and since 2 + 5 > 6 the score becomes 6. With score -1, h is negative and any
  // shared letter qualifies.
  int h = score + f - prefix.length();
  DictLib::Form candidate;
  bool found = false;
  RhymeIterator walk;
  for (bool on = walk.start(this, word, RhymeIterator::rhymeMode); on; on = walk.next()) {
    const Rhyme& record = walk.current();
    if (!suits(record.classMask(), wide)) continue;
    int l = sharedHead(record.clausula(), record.length(), clausula.c_str(), clausula.length());
    // The first record sharing no leading letter with the clausula ends the walk.
    if (l == 0) break;
    if (excludeSelf && l == clausula.length()) continue;
    if (l <= h) continue;
    int i = highestEntryOf(record.prefixes, std::uint32_t(prefixIndex));
    if (i < 0 || !suits(std::uint16_t(1u << record.prefixes[i].partOfSpeech()), wide)) continue;
    if (walk.makeForm(i, candidate)) {
      found = true;
      // Raising h means later records must share still more letters to replace this candidate.
      h = l;
    }
  }
  if (found && prefix.length() + h > score + f) {
    score = prefix.length() + h - 1;
    form = candidate;
  }
  return score;
}

bool RhymeDict::predictStress(const DictLib::Form& word, CoreLib::Array<int>& positions,
                              CoreLib::Array<DictLib::Form>& forms, bool excludeSelf) {
  positions.removeAll();
  forms.removeAll();
  DictLib::Form copy(word);
  if (copy.accent == CoreLib::kStressUndetermined) copy.setDefaultStress();
  // A known or absent stress is not predicted. With excludeSelf this reports false, even when a
  // position was added.
  if (copy.accent != CoreLib::kStressUndetermined) {
    if (copy.accent >= 0) {
      positions.add(copy.accent);
      forms.add(DictLib::Form());
    }
    return !excludeSelf;
  }
  if (excludeSelf && copy.length() < 6) return false;
  char letters[32];
  // The length plus its terminator is copied, and the letters are lowered and set unstressed
  // before probing each vowel.
  std::memcpy(letters, copy.c_str(), std::size_t(copy.length()) + 1);
  CoreLib::toLower(letters);
  copy.assignWithStress(letters, CoreLib::StressNone);
  const CoreLib::Alphabet& alphabet = CoreLib::getCurrentAlphabet();
  int best = 0;
  for (int i = 0; i < copy.length(); ++i) {
    if (!alphabet.isVowel(copy[i])) continue;
    DictLib::Form probe(copy);
    probe.setStress(i, false);
    if (probe.accent != i) continue;
    DictLib::Form match;
    int e = matchEnding(probe, match, excludeSelf);
    // Matches of 2 letters or fewer, or under half the word, are ignored. For an 8-letter word, e
    // = 3 is dropped (6 < 8) while e = 4 is kept.
    if (e <= 2 || 2 * e < copy.length()) continue;
    if (e > best) {
      best = e;
      positions.removeAll();
      forms.removeAll();
    }
    // A strictly better score has just emptied the lists, so they hold every vowel that ties for
    // the best score.
    if (e >= best) {
      positions.add(i);
      forms.add(match);
    }
  }
  return !positions.isEmpty();
}

}  // namespace RhymeLib
