/*
 * Compares, changes the case of and classifies 8-bit text by the current alphabet, which each call
 * fetches afresh from getCurrentAlphabet. compareText and compareReverse order two letters by the
 * alphabet's letter order of their lower-case forms and other bytes by unsigned value. They settle
 * a difference of case alone last, after length. compareTextNoCase ignores case throughout. The
 * StrEx members at the end pass their data through these functions, so a string orders as the free
 * functions do.
 */
#include "corelib/Letters.h"

#include <cstring>

#include "corelib/Alphabet.h"

namespace CoreLib {

namespace {

int byteDifference(char a, char b) {
  return static_cast<int>(static_cast<unsigned char>(a)) - static_cast<unsigned char>(b);
}

char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

// One step of the letter comparison at an unequal pair: the result, or 0 with the case
// difference noted when the two are one letter in different cases.
int compareUnequal(const Alphabet& alphabet, char a, char b, int& caseDifference) {
  // A pair with a non-letter compares as unsigned bytes, so any byte above 127 comes after every
  // ASCII byte.
  if (!alphabet.isLetter(a) || !alphabet.isLetter(b)) return byteDifference(a, b);
  int r = alphabet.compareLetterOrder(alphabet.toLowerChar(a), alphabet.toLowerChar(b));
  // Only the first case-only difference counts: for "Ab" against "aB" it is 'A' - 'a' = -32, and
  // the later pair does not change it.
  if (r == 0 && caseDifference == 0) caseDifference = byteDifference(a, b);
  return r;
}

bool changeCase(char* text, bool lower) {
  if (!text) return false;
  const Alphabet& alphabet = getCurrentAlphabet();
  bool changed = false;
  for (char* p = text; *p; ++p) {
    char c = lower ? alphabet.toLowerChar(*p) : alphabet.toUpperChar(*p);
    if (c != *p) {
      *p = c;
      changed = true;
    }
  }
  return changed;
}

}  // namespace

int compareText(const char* text1, int length1, const char* text2, int length2) {
  const Alphabet& alphabet = getCurrentAlphabet();
  int n = length1 < length2 ? length1 : length2;
  int caseDifference = 0;
  for (int i = 0; i < n; ++i) {
    if (text1[i] == text2[i]) continue;
    if (int r = compareUnequal(alphabet, text1[i], text2[i], caseDifference)) return r;
  }
  // Length comes before case, so "AB" against "abc" gives 2 - 3 = -1 although the first pair
  // differs in case.
  return length1 != length2 ? length1 - length2 : caseDifference;
}

int compareTextNoCase(const char* text1, int length1, const char* text2, int length2) {
  const Alphabet& alphabet = getCurrentAlphabet();
  int n = length1 < length2 ? length1 : length2;
  for (int i = 0; i < n; ++i) {
    char a = text1[i], b = text2[i];
    if (a == b) continue;
    if (alphabet.isLetter(a) && alphabet.isLetter(b)) {
      if (int r = alphabet.compareLetterOrder(alphabet.toLowerChar(a), alphabet.toLowerChar(b)))
        return r;
    } else if (foldAscii(a) != foldAscii(b)) {
      return byteDifference(foldAscii(a), foldAscii(b));
    }
  }
  return length1 - length2;
}

int compareReverse(const char* text1, const char* text2) {
  const Alphabet& alphabet = getCurrentAlphabet();
  int length1 = static_cast<int>(std::strlen(text1));
  int length2 = static_cast<int>(std::strlen(text2));
  int n = length1 < length2 ? length1 : length2;
  int caseDifference = 0;
  // Walks back from the last byte of each text, so "xa" and "ya" are decided at 'x' against 'y',
  // after the equal 'a'.
  for (int i = 1; i <= n; ++i) {
    char a = text1[length1 - i], b = text2[length2 - i];
    if (a == b) continue;
    if (int r = compareUnequal(alphabet, a, b, caseDifference)) return r;
  }
  return length1 != length2 ? length1 - length2 : caseDifference;
}

bool toLower(char* text) { return changeCase(text, true); }

bool toUpper(char* text) { return changeCase(text, false); }

bool toLowerLetter(char* c) {
  const Alphabet& alphabet = getCurrentAlphabet();
  if (!alphabet.isUpper(*c)) return false;
  *c = alphabet.toLowerChar(*c);
  return true;
}

bool toUpperLetter(char* c) {
  const Alphabet& alphabet = getCurrentAlphabet();
  if (!alphabet.isLower(*c)) return false;
  *c = alphabet.toUpperChar(*c);
  return true;
}

bool capitalizeName(char* text) {
  // A null or empty text changes nothing and gives false.
  if (!text || !*text) return false;
  const Alphabet& alphabet = getCurrentAlphabet();
  bool changed = toUpperLetter(text);
  char* first = nullptr;
  char* second = nullptr;
  // The scan stops at the second hyphen, so the letter after that one is raised when there are two
  // or more: "a-b-c-d" becomes "A-b-C-d".
  for (char* p = text; *p && !second; ++p)
    if (alphabet.isHyphen(*p)) (first ? second : first) = p;
  char* hyphen = second ? second : first;
  if (hyphen && hyphen[1] && toUpperLetter(hyphen + 1)) changed = true;
  return changed;
}

bool capitalizeName(StrEx& text) {
  if (text.isEmpty()) return false;
  // The change is made on a copy and moved into `text` only when something changed, so an
  // unchanged string is left as it was.
  StrEx copy(text);
  char* buffer = copy.getBuffer(copy.length());
  bool changed = capitalizeName(buffer);
  copy.releaseBuffer(copy.length());
  if (changed) text = std::move(copy);
  return changed;
}

bool foldDiacritics(StrEx& text) {
  const Alphabet& alphabet = getCurrentAlphabet();
  bool changed = false;
  for (int i = 0; i < text.length(); ++i) {
    char c = text[i];
    // The loop stores `c` and marks the text changed whenever foldChar returns true for it.
    if (alphabet.foldChar(c)) {
      text.setAt(i, c);
      changed = true;
    }
  }
  return changed;
}

bool isAlphabetText(const char* text) {
  const Alphabet& alphabet = getCurrentAlphabet();
  // A null text passes the loop untouched and so counts as alphabet text.
  for (const char* p = text; p && *p; ++p)
    if (!alphabet.classes(*p)) return false;
  return true;
}

// Letters with single hyphens between them. A leading hyphen and the empty string pass; two
// hyphens in a row or a trailing hyphen fail.
bool isValidWord(const char* text) {
  if (!text) return false;
  const Alphabet& alphabet = getCurrentAlphabet();
  bool afterHyphen = false;
  for (const char* p = text; *p; ++p) {
    if (alphabet.isHyphen(*p)) {
      if (afterHyphen) return false;
      afterHyphen = true;
    } else if (alphabet.isLetter(*p)) {
      afterHyphen = false;
    } else {
      return false;
    }
  }
  return !afterHyphen;
}

int findFirstVowel(const char* text) {
  const Alphabet& alphabet = getCurrentAlphabet();
  for (const char* p = text; p && *p; ++p)
    if (alphabet.isVowel(*p)) return static_cast<int>(p - text);
  // -1 for a null text or one without a vowel.
  return -1;
}

int countVowels(const char* text, int start, int count) {
  if (!text || start < 0) return 0;
  int length = static_cast<int>(std::strlen(text));
  if (start >= length) return 0;
  // A negative count, or one running past the end, counts to the end: with length 5, start 2 and
  // count 10, `end` is 5.
  int end = count < 0 || count > length - start ? length : start + count;
  const Alphabet& alphabet = getCurrentAlphabet();
  int n = 0;
  for (int i = start; i < end; ++i)
    if (alphabet.isVowel(text[i])) ++n;
  return n;
}

bool isVowel(char c) { return getCurrentAlphabet().isVowel(c); }
bool isConsonant(char c) { return getCurrentAlphabet().isConsonant(c); }
bool isLowerLetter(char c) { return getCurrentAlphabet().isLower(c); }
bool isUpperLetter(char c) { return getCurrentAlphabet().isUpper(c); }
bool isLetter(char c) { return getCurrentAlphabet().isLetter(c); }

// The string members that follow the alphabet.

bool StrEx::toLower() {
  const Alphabet& alphabet = getCurrentAlphabet();
  bool changed = false;
  for (int i = 0; i < length(); ++i) {
    char c = alphabet.toLowerChar(_data[i]);
    if (c != _data[i]) {
      setAt(i, c);
      changed = true;
    }
  }
  return changed;
}

int StrEx::compare(const char* text) const {
  // A null text compares as the empty string.
  if (!text) text = "";
  return compareText(_data, length(), text, static_cast<int>(std::strlen(text)));
}

int StrEx::compareNoCase(const char* text) const {
  if (!text) text = "";
  return compareTextNoCase(_data, length(), text, static_cast<int>(std::strlen(text)));
}

}  // namespace CoreLib
