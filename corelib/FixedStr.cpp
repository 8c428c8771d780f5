/*
 * Implements the letter helpers and the out-of-line ConstStr members. Each helper takes a pointer
 * with an explicit byte length and asks getCurrentAlphabet on every call, so its results follow
 * whichever alphabet is current. ConstStr passes its NUL-terminated text, with strlen as the
 * length.
 */
#include "corelib/FixedStr.h"

#include "corelib/Alphabet.h"
#include "corelib/Letters.h"

namespace CoreLib {

namespace {

constexpr char kYoLower = '\xB8';  // ё
constexpr char kYoUpper = '\xA8';  // Ё

}  // namespace

namespace detail {

int countVowelsFrom(const char* text, int length, int pos) {
  // A negative start counts from the first byte; a start at or past length yields 0.
  if (pos < 0) pos = 0;
  const Alphabet& alphabet = getCurrentAlphabet();
  int count = 0;
  for (int i = pos; i < length; ++i)
    if (alphabet.isVowel(text[i])) ++count;
  return count;
}

int reverseFindNoCase(const char* text, int length, const char* what, int from) {
  int n = what ? static_cast<int>(std::strlen(what)) : 0;
  if (n == 0 || length == 0 || n > length) return -1;
  // From is clamped twice: with length 10, a three-byte what and from -1, it becomes 9 and then 7,
  // so the last window compared is bytes 7 to 9.
  if (from < 0 || from >= length) from = length - 1;
  if (from > length - n) from = length - n;
  const Alphabet& alphabet = getCurrentAlphabet();
  // Both sides pass the alphabet's lowering and then ASCII lowering, so Latin letters also match
  // regardless of case.
  auto fold = [&alphabet](char c) {
    c = alphabet.toLowerChar(c);
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  for (int start = from; start >= 0; --start) {
    int k = 0;
    while (k < n && fold(text[start + k]) == fold(what[k])) ++k;
    if (k == n) return start;
  }
  return -1;
}

int findFrom(const char* text, int length, const char* what, int from) {
  // A start equal to length is allowed; an empty what matches at from itself, since zero bytes
  // compare equal.
  if (from < 0 || from > length || !what) return -1;
  int n = static_cast<int>(std::strlen(what));
  for (int start = from; start + n <= length; ++start)
    if (std::memcmp(text + start, what, static_cast<std::size_t>(n)) == 0) return start;
  return -1;
}

}  // namespace detail

int yoStressPosition(const char* text, int length) {
  for (int i = length - 1; i >= 0; --i) {
    char c = text[i];
    // The scan from the end stops at the first ё or blank: reaching a blank first means the last
    // word has no ё.
    if (c != kYoLower && c != kYoUpper && c != ' ') continue;
    const Alphabet& alphabet = getCurrentAlphabet();
    bool alwaysStressed = alphabet.isVowel(c) && alphabet.isDiacritic(c) && alphabet.isAccented(c);
    return alwaysStressed ? i : kStressUndetermined;
  }
  return kStressUndetermined;
}

int deducedStress(const char* text, int length) {
  const Alphabet& alphabet = getCurrentAlphabet();
  int vowels = 0, only = -1;
  for (int i = 0; i < length && vowels < 2; ++i) {
    // The loop stops at the second vowel; only keeps the single vowel's index, so "дом" gives 1.
    if (alphabet.isVowel(text[i])) {
      ++vowels;
      only = i;
    }
  }
  if (vowels == 0) return kNoStress;
  if (vowels == 1) return only;
  return yoStressPosition(text, length);
}

int ConstStr::compare(const char* text) const {
  const char* mine = c_str();
  if (!text) text = "";
  return compareText(mine, static_cast<int>(std::strlen(mine)), text,
                     static_cast<int>(std::strlen(text)));
}

bool ConstStr::startsWith(const char* text) const {
  if (!text) return true;
  std::size_t n = std::strlen(text);
  return std::strncmp(c_str(), text, n) == 0;
}

int ConstStr::countSyllablesFrom(int pos) const {
  return detail::countVowelsFrom(c_str(), length(), pos);
}

int ConstStr::yoStressPosition() const { return CoreLib::yoStressPosition(c_str(), length()); }

}  // namespace CoreLib
