// One rhyme record: a clausula (the end of a word from its stressed vowel on, or the
// consonant before a stressed final vowel) and the prefixes that complete it into words.
// Records are ordered by compareClausulas, which groups them by syllables and stressed
// vowel, the order of the dictionary's intervals.
#pragma once

#include <cstdint>

#include "corelib/SortedArray.h"

namespace RhymeLib {

// What the stored format can hold.
inline constexpr int kMaxClausulaLength = 14;              // letters, before the NUL
inline constexpr int kMaxRhymeSyllables = 7;               // rows of the interval index
inline constexpr int kMaxIntervalVowels = 10;              // columns of the interval index
inline constexpr int kMaxWordLength = 30;                  // letters of a whole word
inline constexpr int kMaxPrefixCount = 0x1FFF;             // entries of one record (13 bits)
inline constexpr std::uint32_t kMaxPrefixIndex = 0xFFFFF;  // 20 bits
inline constexpr int kPartOfSpeechClasses = 11;  // classes 0..10; 11 means "any" or "none"

// One completion of a record: prefix index (bits 0..19), frequency class (bits 20..23)
// and part-of-speech class (bits 24..31). A record's list is sorted by prefix index,
// then class, then frequency class, so the entries of one prefix lie together.
struct PrefixID {
  std::uint32_t value = 0;

  PrefixID() = default;
  explicit PrefixID(std::uint32_t v) : value(v) {}
  PrefixID(std::uint32_t prefixIndex, int partOfSpeech, int frequencyClass)
      : value((prefixIndex & kMaxPrefixIndex) | (std::uint32_t(frequencyClass & 15) << 20) |
              (std::uint32_t(partOfSpeech & 255) << 24)) {}

  std::uint32_t prefixIndex() const { return value & kMaxPrefixIndex; }
  int frequencyClass() const { return static_cast<int>((value >> 20) & 15); }
  int partOfSpeech() const { return static_cast<int>(value >> 24); }

  // (prefix index, class, frequency class) as one number, the order of a record's list.
  std::uint32_t sortKey() const {
    return (prefixIndex() << 12) | (std::uint32_t(partOfSpeech()) << 4) |
           std::uint32_t(frequencyClass());
  }
  friend bool operator<(PrefixID a, PrefixID b) { return a.sortKey() < b.sortKey(); }
  friend bool operator==(PrefixID a, PrefixID b) { return a.value == b.value; }
};

using PrefixList = CoreLib::CSortedArray<PrefixID>;

class Rhyme {
 public:
  Rhyme() = default;

  // Takes at most kMaxClausulaLength letters and counts their syllables; false (record
  // emptied) when the text is longer.
  bool setClausula(const char* text, int length);
  // Takes a clausula already checked and counted (a header read before), and the class
  // mask; the list is emptied.
  void setHeader(const char* text, int length, int syllables, std::uint16_t classMask);
  void clear();

  const char* clausula() const { return _clausula; }
  int length() const { return _length; }
  int syllables() const { return _syllables; }
  std::uint16_t classMask() const { return _classMask; }
  void setClassMask(std::uint16_t mask) { _classMask = mask; }

  PrefixList prefixes;

  // The record rules of the stored format: at least one vowel, a class mask, and a
  // clausula that begins with a vowel or is a consonant and a vowel.
  bool isValid() const;
  // The stressed vowel (the first letter, or the second after a consonant), lowered;
  // 0 for an empty clausula.
  char stressedVowel() const;

 private:
  char _clausula[kMaxClausulaLength + 1] = {};
  std::uint8_t _length = 0;
  std::uint8_t _syllables = 0;
  std::uint16_t _classMask = 0;
};

// The record order: by syllables; then, when both begin with a vowel, by compareText
// of the whole clausulas; otherwise by the stressed vowels' letter order, and within one
// stressed vowel the vowel alone first, then the consonant-vowel pairs in the order of
// their consonant, then the longer ones that begin with the vowel.
int compareClausulas(const char* a, int lengthA, int syllablesA, const char* b, int lengthB,
                     int syllablesB);
int compareClausulas(const Rhyme& a, const Rhyme& b);

// Where the clausula of a word stressed on letter `accent` begins: at the stressed vowel,
// or one letter earlier when that vowel ends the word, is not its first letter and
// follows a consonant that is not a hyphen. -1 for a negative accent or one outside the
// word.
int clausulaStart(const char* text, int length, int accent);

}  // namespace RhymeLib

namespace CoreLib {
template <>
struct Ascending<RhymeLib::Rhyme> {
  static int compare(const RhymeLib::Rhyme& a, const RhymeLib::Rhyme& b) {
    return RhymeLib::compareClausulas(a, b);
  }
};
}  // namespace CoreLib
