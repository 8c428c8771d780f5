// Words with stress. A word is its letters (StrEx, or StrT<31> inside records) and three
// signed stress bytes:
//   accent   0..127 the letter of the primary stress; -2 (254) still to be determined;
//            -1 (255) none (always so for an empty word);
//   accent2  0..63 the first secondary stress; 64 + i a second main stress on letter i
//            (accent3 then holds the only secondary stress); -1 nothing;
//   accent3  0..63 a second secondary stress, before the one in accent2 (or the secondary
//            stress when accent2 holds a second main stress); -1 nothing.
// A position that its byte cannot hold is never stored: setters and parsers refuse it and
// the word keeps its stress undetermined. Letter classes and stress-mark characters come
// from the current alphabet.
#pragma once

#include <cstdint>
#include <type_traits>

#include "corelib/CompareT.h"
#include "corelib/FixedStr.h"
#include "corelib/Letters.h"
#include "corelib/StrEx.h"

namespace CoreLib {

// setText modes: 0..127 the primary stress on that letter (a non-vowel gives the deduced
// stress), or one of these codes (signed bytes; 128..248 apply only the ё rule).
enum StressMode : int {
  StressNone = -1,                // 255: no stress at all
  StressDeduce = -2,              // 254: the stress the letters give
  StressSameVowel = -3,           // 253: the same vowel as before, counted from the start
  StressSameFromEnd = -4,         // 252: the same letter as before, counted from the end
  StressFromCapital = -5,         // 251: a capital vowel marks the stress
  StressFromMarks = -6,           // 250: stress-mark characters
  StressFromMarksOrCapital = -7,  // 249: marks, else a capital vowel
};

template <typename S>
class WordT : public S, public CompareT<WordT<S>> {
 public:
  static constexpr int kMaxPrimary = 127;
  static constexpr int kMaxSecondary = 63;

  std::int8_t accent = kNoStress;
  std::int8_t accent2 = kNoStress;
  std::int8_t accent3 = kNoStress;

  WordT() = default;
  explicit WordT(const char* text) { assign(text); }
  WordT(const char* text, int mode) { setText(text, mode); }
  // Conversion between the two kinds of word: letters and primary stress, the secondary
  // stress of a word with a second main stress is not carried over.
  template <typename S2>
  requires(!std::is_same_v<S2, S>) explicit WordT(const WordT<S2>& other) { assignWord(other); }

  // Readings.
  int getAltStress() const { return accent2 >= 64 ? accent2 - 64 : -1; }
  int getSecondaryStress() const {
    if (accent2 >= 64) return accent3 >= 0 ? accent3 : -1;
    return accent2 >= 0 ? accent2 : -1;
  }
  int getSecondaryStress2() const { return accent2 < 64 && accent3 >= 0 ? accent3 : -1; }
  bool hasSecondaryStress() const { return getSecondaryStress() >= 0; }
  bool hasSecondSecondaryStress() const { return accent2 < 64 && accent3 >= 0; }
  char getStressedLetter() const {
    return accent >= 0 && accent < this->length() ? this->c_str()[accent] : '\0';
  }
  int getStressedVowelIndex() const;
  int stressFromEnd() const { return accent >= 0 ? this->length() - accent - 1 : accent; }
  int countSyllablesFrom(int pos) const {
    return detail::countVowelsFrom(this->c_str(), this->length(), pos);
  }
  // The stress the letters alone give; the fields are not touched.
  int getDeducedStress() const { return deducedStress(this->c_str(), this->length()); }
  int deduceStress() const { return getDeducedStress(); }
  // The text with the stress marks after their letters; a primary stress shows as a
  // capital letter when marks are not used. std::invalid_argument when the fields break
  // their invariants.
  StrEx toMarkedText(bool useMarks) const;

  // Setting the text.
  void setText(const char* text, int mode);
  void assignWithStress(const char* text, int mode) { setText(text, mode); }
  // Letters with the stress to be determined (none for an empty text).
  void setText(const char* text) { assign(text); }
  void assign(const char* text);
  // Appends letters; a word without stress gets its stress to be determined.
  void append(const char* text);
  // Joins a word of a phrase: its letters, then its stresses moved behind ours.
  void appendWord(const WordT& word);
  template <typename S2>
  void assignWord(const WordT<S2>& other);
  // Letters and all three stress bytes (the string's own copyFrom takes letters only).
  void copyFrom(const WordT& other) { *this = other; }

  // Setting stress; each returns whether the word changed (the parsers: whether they
  // succeeded).
  bool setStress(int pos, bool deduce = true);
  bool setDefaultStress();
  bool setStressFromEnd(int d, bool deduce = true);
  bool setStressOnVowel(int n);
  bool setSecondPrimaryStress(int pos);
  bool setSecondaryStress(int pos);
  bool addSecondaryStress(int pos);
  bool parseStressMarks();
  bool parseCapitalStress();

  // Editing; stress positions behind the edit move with their letters.
  void insert(int pos, const char* text);
  void erase(int pos, int count);
  void remove(int pos, int count) { erase(pos, count); }

  // Comparing.
  bool equals(const WordT& other) const;
  int compare(const WordT& other) const;
  static int compareStress(const WordT& a, const WordT& b);
  bool hasStressInBothParts() const;

 private:
  template <typename>
  friend class WordT;

  bool isVowelAt(int pos) const;
  void setPrimary(int pos);
  void applyYoRule();
  bool parse(bool capitals);
  void clearIfEmpty();
};

extern template class WordT<StrEx>;
extern template class WordT<StrT<31>>;

// A word of a result list: a pointer into the list's text block and its primary stress.
template <typename S = ConstStr>
class ConstWordT : public S, public CompareT<ConstWordT<S>> {
 public:
  std::int8_t accent = kNoStress;

  ConstWordT() = default;
  ConstWordT(const char* text, int code) { set(text, code); }

  // Points at text and stores the stress code; 254 asks for the deduced stress. A
  // position that the byte cannot hold leaves the stress to be determined.
  void set(const char* text, int code) {
    this->_text = text;
    code = code >= 128 && code <= 255 ? code - 256 : code;
    if (code == kStressUndetermined) code = getDeducedStress();
    accent =
        static_cast<std::int8_t>(code >= kNoStress && code <= 127 ? code : kStressUndetermined);
  }
  int getDeducedStress() const { return deducedStress(this->c_str(), this->length()); }
  int stressFromEnd() const { return accent >= 0 ? this->length() - accent - 1 : accent; }
  int compare(const ConstWordT& other) const {
    int r = S::compare(other.c_str());
    return r != 0 ? r : other.accent - accent;
  }
  // Rhyme order: the texts from their ends, then the stress counted from the end.
  int compareBackward(const ConstWordT& other) const;
  static int compareStressFromEnd(const ConstWordT& a, const ConstWordT& b) {
    return a.stressFromEnd() - b.stressFromEnd();
  }
};

template <typename S>
int ConstWordT<S>::compareBackward(const ConstWordT& other) const {
  int r = compareReverse(this->c_str(), other.c_str());
  return r != 0 ? r : compareStressFromEnd(*this, other);
}

}  // namespace CoreLib
