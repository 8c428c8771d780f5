/*
 * Keeps a word's letters and its three stress bytes in step. accent holds the primary stress;
 * accent2 holds a secondary stress or, as 64 plus its position, a second main stress; accent3
 * holds one more secondary. Edits (append, appendWord, insert, erase, assignWord) move stresses
 * with their letters and drop, or leave undetermined, those that no longer fit. setText and the
 * two parsers read stress from the old word, from marks or from a capital vowel, and toMarkedText
 * writes it back. The letter helpers let one template serve a growable StrEx and a fixed StrT that
 * cuts at its capacity.
 */
#include "corelib/Word.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "corelib/Alphabet.h"
#include "corelib/Letters.h"

namespace CoreLib {

namespace {

constexpr char kYoLower = '\xB8';  // ё

// Looked up on each call, so vowel tests and marks follow whichever alphabet is current at that
// moment.
const Alphabet& alphabet() { return getCurrentAlphabet(); }

// A null text counts as empty, so assign, append and insert take null like an empty string.
int textLength(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

// A byte code given as 128..255 reads as the signed byte it is stored as.
int signedCode(int code) { return code >= 128 && code <= 255 ? code - 256 : code; }

// The letters of either kind of word: StrEx grows, StrT<N> cuts at its capacity.
void replaceLetters(StrEx& s, const char* text, int n) { s.Str::assign(text, n); }
template <int N>
void replaceLetters(StrT<N>& s, const char* text, int n) {
  s.assign(text, n);
}

void appendLetters(StrEx& s, const char* text, int n) { s.Str::append(text, n); }
template <int N>
void appendLetters(StrT<N>& s, const char* text, int n) {
  s.appendText(text, n);
}

// The copy is taken first because the memmove of the tail could overwrite a source lying in s.
// With s "abc", pos 1 and "XY", the tail "bc" moves to 3..4 and "XY" fills 1..2, giving "aXYbc".
void insertLetters(StrEx& s, int pos, const char* text, int n) {
  std::string inserted(text, static_cast<std::size_t>(n));  // text may lie in s itself
  int length = s.length();
  char* buffer = s.getBuffer(length + n);
  std::memmove(buffer + pos + n, buffer + pos, static_cast<std::size_t>(length - pos));
  std::memcpy(buffer + pos, inserted.data(), static_cast<std::size_t>(n));
  s.releaseBuffer(length + n);
}
// The whole result is built first and then assigned, so the fixed string keeps as much of the
// joined text as its capacity holds.
template <int N>
void insertLetters(StrT<N>& s, int pos, const char* text, int n) {
  std::string joined(s.c_str(), static_cast<std::size_t>(s.length()));
  joined.insert(static_cast<std::size_t>(pos), text, static_cast<std::size_t>(n));
  s.assign(joined.c_str(), static_cast<int>(joined.size()));
}

// erase has already clamped count to the letters after pos, so the tail of length - pos - count
// letters shifts left over the erased run.
void eraseLetters(StrEx& s, int pos, int count) {
  int length = s.length();
  char* buffer = s.getBuffer(length);
  std::memmove(buffer + pos, buffer + pos + count, static_cast<std::size_t>(length - pos - count));
  s.releaseBuffer(length - count);
}
template <int N>
void eraseLetters(StrT<N>& s, int pos, int count) {
  s.remove(pos, count);
}

}  // namespace

// False outside the word and beyond kMaxPrimary, so the setters that test it refuse positions the
// byte cannot hold.
template <typename S>
bool WordT<S>::isVowelAt(int pos) const {
  return pos >= 0 && pos < this->length() && pos <= kMaxPrimary &&
         alphabet().isVowel(this->c_str()[pos]);
}

template <typename S>
void WordT<S>::clearIfEmpty() {
  if (this->length() == 0) accent = accent2 = accent3 = kNoStress;
}

// A new primary stress drops the other two when accent2 is at or after it; a position
// beyond what the byte holds leaves the stress to be determined.
template <typename S>
void WordT<S>::setPrimary(int pos) {
  // Example: a 4-letter word asked for position 4 gets kStressUndetermined rather than a stored
  // position.
  if (pos > kMaxPrimary || pos >= this->length()) pos = kStressUndetermined;
  accent = static_cast<std::int8_t>(pos);
  // The raw byte is compared. With the primary at 5, a secondary at 2 stays. A secondary at 7, or
  // a second main stress stored as 64 plus its position, clears both accent2 and accent3.
  if (accent2 >= accent) accent2 = accent3 = kNoStress;
  clearIfEmpty();
}

template <typename S>
int WordT<S>::getStressedVowelIndex() const {
  // Counts vowels up to and including accent to get the stressed vowel's zero-based index.
  // Example: vowels at 1 and 3 with accent 3 count 2 and give 1.
  if (accent < 0 || accent >= this->length()) return -1;
  int vowels = 0;
  for (int i = 0; i <= accent; ++i)
    if (alphabet().isVowel(this->c_str()[i])) ++vowels;
  return vowels - 1;
}

template <typename S>
StrEx WordT<S>::toMarkedText(bool useMarks) const {
  const Alphabet& letters = alphabet();
  const char* text = this->c_str();
  int length = this->length();
  int alt = getAltStress(), first = getSecondaryStress(), second = getSecondaryStress2();
  // A second main stress needs a primary after it, and the first secondary must lie after the
  // second, the order parse and the setters keep.
  if (alt >= 0 && !(accent > alt))
    throw std::invalid_argument(
        "WordT::toMarkedText: a second main stress without a later primary");
  if (first >= 0 && second >= 0 && !(first > second))
    throw std::invalid_argument("WordT::toMarkedText: secondary stresses out of order");
  // A second main stress already forces accent above it, so these three tests cover every stress.
  if (accent < 0 && first < 0 && second < 0) return StrEx(text, length);
  for (int pos : {static_cast<int>(accent), alt, first, second})
    if (pos >= length) throw std::invalid_argument("WordT::toMarkedText: stress beyond the word");

  std::string out;
  out.reserve(static_cast<std::size_t>(length) + 4);
  for (int i = 0; i < length; ++i) {
    char c = text[i];
    bool primaryMark = i == alt;
    if (i == accent) {
      // A vowel the alphabet reports as diacritic and accented gets neither mark nor capital at
      // the primary.
      bool alwaysStressed = letters.isVowel(c) && letters.isDiacritic(c) && letters.isAccented(c);
      if (!alwaysStressed) {
        if (useMarks)
          primaryMark = true;
        else
          toUpperLetter(&c);
      }
    }
    out += c;
    if (primaryMark) out += letters.primaryStressMark();
    // Example: length 5, accent 3, a secondary at 1 and useMarks give letter 0, then 1 with the
    // secondary mark, 2, 3 with the primary mark, and 4.
    if (i == first || i == second) out += letters.secondaryStressMark();
  }
  return StrEx(out.data(), static_cast<int>(out.size()));
}

template <typename S>
void WordT<S>::assign(const char* text) {
  // A non-empty text starts with its primary undetermined; an empty one has no stress.
  replaceLetters(*this, text ? text : "", textLength(text));
  accent2 = accent3 = kNoStress;
  accent = this->length() ? kStressUndetermined : kNoStress;
}

template <typename S>
void WordT<S>::setText(const char* text, int mode) {
  // A mode given as byte 128..255 reads as the negative constant it encodes; anything outside
  // -128..255 throws.
  int m = signedCode(mode);
  if (m < -128 || m > 127) throw std::invalid_argument("WordT::setText: mode out of range");
  int oldAccent = accent;
  int oldLength = this->length();
  int vowelsBefore = 0;
  // Computed from the old letters before assign replaces them, for StressSameVowel. An accent past
  // the old end is clamped to the end.
  if (oldAccent >= 0) {
    int end = oldAccent < oldLength ? oldAccent : oldLength;
    vowelsBefore = countSyllablesFrom(0) - detail::countVowelsFrom(this->c_str(), oldLength, end);
  }
  assign(text);
  if (m >= 0) {
    // A non-negative mode is a letter position; a non-vowel or out-of-range position falls back to
    // the deduced stress.
    setStress(m, true);
    return;
  }
  switch (m) {
    case StressNone:
      accent = accent2 = accent3 = kNoStress;
      break;
    case StressDeduce:
      setDefaultStress();
      break;
    case StressSameVowel:
      setStressOnVowel(vowelsBefore);
      break;
    case StressSameFromEnd:
      // Keeps the distance from the end. Example: old length 6 with accent 2 gives 3, so a new
      // 8-letter word gets setStress(4).
      if (oldAccent >= 0) setStressFromEnd(oldLength - oldAccent - 1);
      break;
    case StressFromCapital:
      parseCapitalStress();
      applyYoRule();
      break;
    case StressFromMarks:
      parseStressMarks();
      applyYoRule();
      break;
    case StressFromMarksOrCapital:
      parseStressMarks();
      // A failed mark parse changes nothing, so the primary is still the undetermined one assign
      // set, and capitals are tried next.
      if (accent == kStressUndetermined) parseCapitalStress();
      applyYoRule();
      break;
    default:
      applyYoRule();
      break;
  }
}

template <typename S>
void WordT<S>::append(const char* text) {
  int n = textLength(text);
  if (n == 0) return;
  appendLetters(*this, text, n);
  // Appending at the end leaves each stored position on the same letter, so only a word that had
  // no stress needs its primary opened.
  if (accent == kNoStress && this->length() > 0) accent = kStressUndetermined;
}

template <typename S>
void WordT<S>::appendWord(const WordT& word) {
  int n = word.length();
  if (n == 0) return;
  int shift = this->length();
  std::string letters(word.c_str(), static_cast<std::size_t>(n));  // word may be this word
  int primary = word.accent, alt = word.getAltStress();
  int first = word.getSecondaryStress(), second = word.getSecondaryStress2();
  appendLetters(*this, letters.data(), n);
  if (accent == kNoStress) accent = kStressUndetermined;
  // The appended word's primary wins; the old primary becomes the second main stress if
  // setSecondPrimaryStress accepts it. Example: a 3-letter word stressed at 1 plus a word stressed
  // at 1 gives primary 4 and second main stress 1.
  if (primary >= 0) {
    int previous = accent;
    setPrimary(primary + shift);
    if (previous >= 0 && accent >= 0) setSecondPrimaryStress(previous);
  }
  if (alt >= 0 && getAltStress() < 0) setSecondPrimaryStress(alt + shift);
  if (first >= 0) {
    if (!hasSecondaryStress())
      setSecondaryStress(first + shift);
    else
      addSecondaryStress(first + shift);
  }
  // The second secondary is added only when there is a second main stress or
  // hasSecondSecondaryStress is false.
  if (second >= 0 && (getAltStress() >= 0 || !hasSecondSecondaryStress()))
    addSecondaryStress(second + shift);
}

template <typename S>
template <typename S2>
void WordT<S>::assignWord(const WordT<S2>& other) {
  replaceLetters(*this, other.c_str(), other.length());
  int length = this->length();
  accent = other.accent;
  accent2 = other.accent2 < 0 ? kNoStress : other.accent2;
  accent3 = static_cast<std::int8_t>(other.getSecondaryStress2());
  // A longer text cut to a fixed string loses the stresses behind its end.
  if (accent >= length) accent = kStressUndetermined;
  // When the second main stress, or accent2's secondary, falls past the new end, accent3 moves up
  // into accent2.
  if (getAltStress() >= length || (accent2 >= 0 && accent2 < 64 && accent2 >= length)) {
    accent2 = accent3;
    accent3 = kNoStress;
  }
  if (accent2 >= length && accent2 < 64) accent2 = kNoStress;
  if (accent3 >= length) accent3 = kNoStress;
  clearIfEmpty();
}

template <typename S>
bool WordT<S>::setStress(int pos, bool deduce) {
  pos = signedCode(pos);
  // Asking for the current stress changes nothing. The exception is an undetermined stress with
  // deduce set, which is deduced again.
  if (pos == accent) {
    if (pos != kStressUndetermined || !deduce) return false;
    setPrimary(getDeducedStress());
    return true;
  }
  // A non-vowel or unholdable position falls back to the deduced stress or to undetermined. This
  // path reports true even when the stress ends up unchanged.
  if (isVowelAt(pos))
    setPrimary(pos);
  else
    setPrimary(deduce ? getDeducedStress() : kStressUndetermined);
  return true;
}

template <typename S>
bool WordT<S>::setDefaultStress() {
  setPrimary(getDeducedStress());
  return true;
}

template <typename S>
bool WordT<S>::setStressFromEnd(int d, bool deduce) {
  // d counts from the last letter: in a 5-letter word, d 0 is letter 4 and d 4 is letter 0. Any
  // other d returns false.
  if (d < 0 || d >= this->length()) return false;
  return setStress(this->length() - d - 1, deduce);
}

template <typename S>
bool WordT<S>::setStressOnVowel(int n) {
  if (n < 0) return setDefaultStress();
  const Alphabet& letters = alphabet();
  int seen = 0;
  for (int i = 0; i < this->length(); ++i) {
    if (!letters.isVowel(this->c_str()[i])) continue;
    if (seen++ < n) continue;
    // If the n-th vowel lies beyond what the byte holds, nothing changes and false is returned.
    if (i > kMaxPrimary) return false;
    bool changed = accent != i;
    accent = static_cast<std::int8_t>(i);
    // Stresses at or after the new primary are dropped byte by byte, not together as setPrimary
    // does.
    if (accent2 >= i) accent2 = kNoStress;
    if (accent3 >= i) accent3 = kNoStress;
    return changed;
  }
  // With fewer vowels than n, a word without vowels or stress stays as it is; any other word gets
  // the deduced stress.
  if (seen == 0 && accent == kNoStress) return false;
  setPrimary(getDeducedStress());
  return true;
}

template <typename S>
bool WordT<S>::setSecondPrimaryStress(int pos) {
  if (pos < 0) {
    if (accent2 < 64) return false;  // there is no second main stress to remove
    accent2 = accent3;
    accent3 = kNoStress;
    return true;
  }
  // The position must be a vowel within kMaxSecondary, must differ from the current second main
  // stress, and must lie before a set primary.
  if (!isVowelAt(pos) || pos > kMaxSecondary || pos == getAltStress()) return false;
  if (accent < 0 || pos >= accent) return false;  // it must lie before the primary stress
  // A plain secondary in accent2 moves to accent3, overwriting it. Example: pos 2 is stored as 66.
  if (accent2 < 64) accent3 = accent2;
  accent2 = static_cast<std::int8_t>(64 + pos);
  return true;
}

template <typename S>
bool WordT<S>::setSecondaryStress(int pos) {
  // Removes both secondaries but keeps a second main stress.
  if (pos < 0) {
    bool changed = accent3 != kNoStress || (accent2 >= 0 && accent2 < 64);
    accent3 = kNoStress;
    if (accent2 < 64) accent2 = kNoStress;
    return changed;
  }
  if (!isVowelAt(pos) || pos > kMaxSecondary) return false;
  if (accent2 >= 64) {
    if (accent3 == pos) return false;
    accent3 = static_cast<std::int8_t>(pos);
    return true;
  }
  if (accent2 == pos) return false;
  accent2 = static_cast<std::int8_t>(pos);
  if (accent3 == accent2) accent3 = kNoStress;  // one letter bears one secondary stress
  // accent2 keeps the later position: setting 1 while accent3 is 3 leaves accent2 at 3 and accent3
  // at 1.
  if (accent3 > accent2) std::swap(accent2, accent3);
  return true;
}

template <typename S>
bool WordT<S>::addSecondaryStress(int pos) {
  if (pos < 0) {
    if (accent3 == kNoStress) return false;
    accent3 = kNoStress;
    return true;
  }
  if (!isVowelAt(pos) || pos > kMaxSecondary) return false;
  if (pos == accent3 || pos == accent2) return false;
  accent3 = static_cast<std::int8_t>(pos);
  // The larger of the two positions ends up in accent2.
  if (accent2 < pos) std::swap(accent2, accent3);
  return true;
}

template <typename S>
bool WordT<S>::parseStressMarks() {
  return parse(false);
}

template <typename S>
bool WordT<S>::parseCapitalStress() {
  return parse(true);
}

// One walk for both parsers: marks (or capital vowels) are taken out of the text and
// recorded as stresses. Nothing changes unless the whole text reads.
template <typename S>
bool WordT<S>::parse(bool capitals) {
  const Alphabet& letters = alphabet();
  const char primaryMark = letters.primaryStressMark();
  const char secondaryMark = letters.secondaryStressMark();
  const char* text = this->c_str();
  int length = this->length();
  std::string out;
  out.reserve(static_cast<std::size_t>(length));
  // a, b and c build accent, accent2 and accent3, and are stored only if the walk reaches the end;
  // b takes 64 plus a position for a second main stress.
  int a = kNoStress, b = kNoStress, c = kNoStress;
  bool capitalSeen = false;
  for (int i = 0; i < length; ++i) {
    char ch = text[i];
    // k is the output position, so k - 1 is the letter just written before a mark; whether it is a
    // vowel is read from the raw text.
    int k = static_cast<int>(out.size());
    bool followsVowel = i > 0 && letters.isVowel(text[i - 1]);
    if (!capitals && ch == primaryMark) {
      if (!followsVowel) return false;
      if (a < 0) {
        a = k - 1;
      } else {
        // A second primary mark: the earlier one becomes the second main stress.
        if (b >= 64 || (b >= 0 && c >= 0)) return false;
        if (a > kMaxSecondary) return false;
        c = b;
        b = 64 + a;
        a = k - 1;
      }
      if (a > kMaxPrimary) return false;
      continue;
    }
    if (ch == secondaryMark) {
      // In capital mode, a secondary mark after a non-vowel is dropped from the text without a
      // stress.
      if (capitals && !followsVowel) continue;
      int pos = k - 1;
      if (pos > kMaxSecondary) return false;
      // Marks come left to right, so the later secondary lands in b and the earlier in c, the
      // order toMarkedText checks; a third secondary fails the parse.
      if (b < 0) {
        b = pos;
      } else if (b < 64) {
        if (c >= 0) return false;
        c = b;
        b = pos;
      } else {
        if (c >= 0) return false;
        c = pos;
      }
      continue;
    }
    if (capitals && letters.isUpper(ch) && letters.isVowel(ch)) {
      // A second capital vowel makes the whole parse fail.
      if (capitalSeen) return false;
      capitalSeen = true;
      if (k > kMaxPrimary) return false;
      a = k;
      ch = letters.toLowerChar(ch);
    }
    out += ch;
    if (a == kNoStress) a = kStressUndetermined;
  }
  replaceLetters(*this, out.data(), static_cast<int>(out.size()));
  accent = static_cast<std::int8_t>(a);
  accent2 = static_cast<std::int8_t>(b);
  accent3 = static_cast<std::int8_t>(c);
  clearIfEmpty();
  return true;
}

template <typename S>
void WordT<S>::applyYoRule() {
  int d = getDeducedStress();
  if (d > kMaxPrimary) d = kStressUndetermined;
  if (d == kStressUndetermined) return;
  if (accent < 0) {
    // Without a primary, the deduced stress is taken only when it lies after accent2.
    if (d > accent2) setPrimary(d);
    return;
  }
  // If the deduced stress lies after the primary and both parts carry stress, it becomes the
  // primary and the old one the second main stress. An old primary beyond kMaxSecondary blocks the
  // change.
  if (d > accent && hasStressInBothParts()) {
    int previous = accent;
    if (previous > kMaxSecondary) return;  // it could not be kept as the second main stress
    setPrimary(d);
    setSecondPrimaryStress(previous);
  }
}

template <typename S>
bool WordT<S>::hasStressInBothParts() const {
  const char* text = this->c_str();
  int length = this->length();
  // Words of up to 6 letters never count. The split is at the first blank or hyphen; a word
  // without one is a single part.
  if (length <= 6) return false;
  int p = 0;
  while (p < length && text[p] != ' ' && text[p] != '-') ++p;
  if (p == length) return false;
  const char yo[] = {kYoLower, '\0'};
  // The part after the split counts when the primary or a ё lies there. The part before counts
  // when any stress or a ё lies there. Example: in "ab-cdef" the split is at 2.
  bool after = accent > p || detail::findFrom(text, length, yo, p + 1) >= 0;
  int alt = getAltStress(), secondary = getSecondaryStress();
  bool before = (alt >= 0 && alt < p) || (secondary >= 0 && secondary < p) ||
                (accent >= 0 && accent < p) ||
                (p > 0 && detail::reverseFindNoCase(text, length, yo, p - 1) >= 0);
  return after && before;
}

template <typename S>
void WordT<S>::insert(int pos, const char* text) {
  int n = textLength(text);
  if (n == 0) return;
  if (pos < 0) throw std::invalid_argument("WordT::insert: negative position");
  int length = this->length();
  // Example: inserting "x" at 7 into a 5-letter word writes blanks at 5 and 6, then x at 7.
  if (pos > length) {
    // Blanks fill the gap, as in a string.
    std::string padded(static_cast<std::size_t>(pos - length), ' ');
    padded.append(text, static_cast<std::size_t>(n));
    insertLetters(*this, length, padded.data(), static_cast<int>(padded.size()));
  } else {
    insertLetters(*this, pos, text, n);
  }
  int newLength = this->length();
  int grown = newLength - length;
  // Positions at or after pos move, so the letter at pos moves too. grown is the real growth,
  // which a fixed StrT may cut below the inserted length.
  auto moved = [&](int x) { return x >= pos ? x + grown : x; };
  auto fits = [&](int x, int max) { return x >= 0 && x <= max && x < newLength; };

  int primary = accent, alt = getAltStress();
  int first = getSecondaryStress(), second = getSecondaryStress2();
  if (primary >= 0) {
    primary = moved(primary);
    // Example: accent 3 in a 5-letter word, with 2 letters inserted at 1, becomes 5. A primary
    // that no longer fits is left undetermined.
    if (!fits(primary, kMaxPrimary)) primary = kStressUndetermined;
  } else if (newLength > 0) {
    primary = kStressUndetermined;
  }
  // Secondary stresses move with their letters also while the primary is open; one that
  // no longer fits its byte is dropped.
  bool dropped = false;
  auto shift = [&](int& x, int max) {
    if (x < 0) return;
    x = moved(x);
    if (!fits(x, max)) {
      x = -1;
      dropped = true;
    }
  };
  shift(alt, kMaxSecondary);
  shift(first, kMaxSecondary);
  shift(second, kMaxSecondary);
  if (alt >= 0 && !(primary >= 0 && alt < primary)) alt = -1;
  accent = static_cast<std::int8_t>(primary);
  if (alt >= 0) {
    accent2 = static_cast<std::int8_t>(64 + alt);
    accent3 = static_cast<std::int8_t>(first);
  } else if (first >= 0 || dropped || accent2 >= 64) {
    accent2 = static_cast<std::int8_t>(first >= 0 ? first : second);
    accent3 = static_cast<std::int8_t>(first >= 0 ? second : -1);
  } else {
    accent3 = static_cast<std::int8_t>(second);  // a lone second secondary stays where it is
  }
}

template <typename S>
void WordT<S>::erase(int pos, int count) {
  int length = this->length();
  // A zero count or a position outside the word changes nothing; a negative or overlong count
  // erases to the end.
  if (count == 0 || pos < 0 || pos >= length) return;
  if (count < 0 || count > length - pos) count = length - pos;
  eraseLetters(*this, pos, count);
  if (this->length() == 0) {
    accent = accent2 = accent3 = kNoStress;
    return;
  }
  // Stresses inside [pos, end) are dropped and those after it shift left by count. Example:
  // erase(2, 3) on 8 letters moves accent 6 to 3.
  int end = pos + count;
  auto inside = [&](int x) { return x >= pos && x < end; };
  bool primaryDropped = false;
  if (accent >= 0) {
    if (inside(accent)) {
      accent = kStressUndetermined;
      primaryDropped = true;
    } else if (accent >= end) {
      accent = static_cast<std::int8_t>(accent - count);
    }
  }
  // Secondary stresses move with their letters also while the primary is open.
  if (accent2 >= 64) {
    int alt = accent2 - 64;
    if (inside(alt))
      accent2 = kNoStress;
    else if (alt >= end)
      accent2 = static_cast<std::int8_t>(accent2 - count);
  } else if (accent2 >= 0) {
    if (inside(accent2))
      accent2 = kNoStress;
    else if (accent2 >= end)
      accent2 = static_cast<std::int8_t>(accent2 - count);
  }
  if (accent3 >= 0) {
    if (inside(accent3))
      accent3 = kNoStress;
    else if (accent3 >= end)
      accent3 = static_cast<std::int8_t>(accent3 - count);
  }
  // An erased primary is replaced by a surviving second main stress. Example: alt 1 with primary
  // 3, after erase(2, 3), becomes primary 1.
  if (primaryDropped && accent2 >= 64) {
    accent = static_cast<std::int8_t>(accent2 - 64);
    accent2 = kNoStress;
  }
  if (accent2 == kNoStress) {
    accent2 = accent3;
    accent3 = kNoStress;
  }
}

template <typename S>
bool WordT<S>::equals(const WordT& other) const {
  // Text and all three bytes must match exactly, so an undetermined primary and a placed one
  // differ here, though compare may return 0.
  return this->length() == other.length() &&
         std::memcmp(this->c_str(), other.c_str(), static_cast<std::size_t>(this->length())) == 0 &&
         accent == other.accent && accent2 == other.accent2 && accent3 == other.accent3;
}

template <typename S>
int WordT<S>::compare(const WordT& other) const {
  int r = compareText(this->c_str(), this->length(), other.c_str(), other.length());
  if (r != 0) return r;
  if (accent == kStressUndetermined || other.accent == kStressUndetermined) return 0;
  return compareStress(*this, other);
}

template <typename S>
int WordT<S>::compareStress(const WordT& a, const WordT& b) {
  // An undetermined primary sorts first; otherwise the later stress sorts first. Example: accents
  // 2 and 4 give 4 - 2 = 2, so the word stressed at 2 sorts after.
  if (a.accent != b.accent) {
    if (a.accent == kStressUndetermined) return -1;
    if (b.accent == kStressUndetermined) return 1;
    return b.accent - a.accent;
  }
  if (int d = b.getAltStress() - a.getAltStress()) return d;
  if (int d = b.getSecondaryStress() - a.getSecondaryStress()) return d;
  return b.getSecondaryStress2() - a.getSecondaryStress2();
}

// The member templates are defined only in this file, so these two string kinds and the two cross
// assignWord pairs are the ones other files can link against.
template class WordT<StrEx>;
template class WordT<StrT<31>>;
template void WordT<StrEx>::assignWord(const WordT<StrT<31>>&);
template void WordT<StrT<31>>::assignWord(const WordT<StrEx>&);

}  // namespace CoreLib
