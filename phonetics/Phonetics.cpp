/*
 * Holds the language-independent part of a transcriber: a table of letter-sequence substitutions
 * applied to a word's pronounced spelling, and the link to an orthoepic dictionary that is asked
 * before the rules. Substitutions are added one by one, and then buildSubstitutionIndex sorts them
 * and builds per-first-letter ranges and bitmaps. applySubstitutions and substitutionSpans use
 * these to reject most positions cheaply. setPhoneticDict and the dictionary's destructor keep the
 * two back pointers in step.
 */
#include "phonetics/Phonetics.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "phonetics/PhoneticDict.h"
#include "phonetics/RusPhonetics.h"

namespace PhoneticsLib {

namespace {

std::size_t letterPair(char first, char second) {
  return std::size_t(static_cast<unsigned char>(first)) << 8 | static_cast<unsigned char>(second);
}

// Texts longer than the capacity are cut, and the length that was kept is returned.
std::uint8_t copyText(char (&target)[PairSubstitution::kCapacity + 1], const char* text) {
  std::size_t n = std::min(std::strlen(text), std::size_t{PairSubstitution::kCapacity});
  std::memcpy(target, text, n);
  target[n] = 0;
  return static_cast<std::uint8_t>(n);
}

}  // namespace

PairSubstitution::PairSubstitution(const char* k, const char* r)
    : keyLength(copyText(key, k)), replacementLength(copyText(replacement, r)) {}

// Only Russian has a transcriber; any other language yields null.
std::unique_ptr<Phonetics> Phonetics::create(int language) {
  if (language == CoreLib::LangRussian) return std::make_unique<RusPhonetics>();
  return nullptr;
}

void Phonetics::addSubstitution(const char* key, const char* replacement) {
  if (!key || !*key) return;
  _substitutions.add(PairSubstitution(key, replacement));
}

// Must run after the last addSubstitution and before any lookup. Sorting makes the keys that share
// a first letter contiguous, so each first byte needs only a start and a count.
void Phonetics::buildSubstitutionIndex() {
  _substitutions.sort();
  std::fill(std::begin(_index), std::end(_index), IndexEntry{});
  _keyPairs.reset();
  _shortestKey = 65535;
  for (int i = 0; i < _substitutions.getSize(); ++i) {
    const PairSubstitution& pair = std::as_const(_substitutions)[i];
    IndexEntry& entry = _index[static_cast<unsigned char>(pair.key[0])];
    if (entry.count++ == 0) entry.start = static_cast<std::uint16_t>(i);
    if (pair.keyLength < 2) {
      entry.anyNext = true;
    } else {
      const unsigned char next = static_cast<unsigned char>(pair.key[1]);
      // The 256 possible second letters map onto four 64-bit words; for example, byte 224 sets bit
      // 32 of word 3.
      entry.next[next >> 6] |= std::uint64_t{1} << (next & 63);
    }
    // Records every adjacent letter pair inside any key, so substitutionSpans can reject a
    // boundary that no key crosses.
    for (int k = 1; k < pair.keyLength; ++k)
      _keyPairs.set(letterPair(pair.key[k - 1], pair.key[k]));
    _shortestKey = std::min<int>(_shortestKey, pair.keyLength);
    _longestKey = std::max<int>(_longestKey, pair.keyLength);
    entry.longest = std::max<std::uint8_t>(entry.longest, pair.keyLength);
  }
}

// True when some key occurrence starts before position at and ends after it, covering text[at-1]
// and text[at]. Only starts within the longest key's reach are tried; for example, with at = 3, a
// 3-letter key at j = 1 spans, but one at j = 0 ends at 3 and does not.
bool Phonetics::substitutionSpans(const char* text, int length, int at) const {
  if (at <= 0 || at >= length || !_keyPairs.test(letterPair(text[at - 1], text[at]))) return false;
  for (int j = std::max(0, at - _longestKey + 1); j < at; ++j) {
    const IndexEntry& entry = _index[static_cast<unsigned char>(text[j])];
    if (entry.count == 0 || j + entry.longest <= at || !entry.mayStart(text[j + 1])) continue;
    for (int k = entry.start, end = entry.start + entry.count; k < end; ++k) {
      const PairSubstitution& pair = _substitutions[k];
      const int n = pair.keyLength;
      if (j + n <= at || n > length - j) continue;
      if (std::memcmp(pair.key, text + j, static_cast<std::size_t>(n)) == 0) return true;
    }
  }
  return false;
}

void Phonetics::applySubstitutions(PronouncedWord& word) const {
  const char* text = word.text;
  const int n = word.length;
  // Most words (and the tails of a rhyme search's candidates) are lower-case letters where
  // no substitution can start: they stay as they are.
  int i = 0;
  while (i < n && (_alphabet.isLower(text[i]) || text[i] == ' ')) {
    const IndexEntry& entry = _index[static_cast<unsigned char>(text[i])];
    // Stops at the first letter that can start a key that still fits, or at any other character.
    if (entry.count != 0 && i <= n - _shortestKey && entry.mayStart(text[i + 1])) break;
    ++i;
  }
  if (i == n) return;

  // Written into a plain buffer and copied back once: the word is read while the result
  // grows, and a PronouncedWord would terminate itself after every letter. The letters
  // before i are copied as they are.
  char out[PronouncedWord::kCapacity + 1] = {};
  std::memcpy(out, text, static_cast<std::size_t>(i));
  int length = i;
  auto put = [&](char c) {
    if (length < PronouncedWord::kCapacity) out[length++] = c;
  };
  while (i < n) {
    const char c = text[i];
    const IndexEntry& entry = _index[static_cast<unsigned char>(c)];
    if (entry.count != 0 && i <= n - _shortestKey && entry.mayStart(text[i + 1])) {
      const int rest = n - i;
      const PairSubstitution* match = nullptr;
      // Keys that both match here are prefixes of one another, and the sort puts the longer one
      // first, so the first match is the longest.
      for (int k = entry.start, end = entry.start + entry.count; k < end; ++k) {
        const PairSubstitution& pair = _substitutions[k];
        const int length = pair.keyLength;
        if (length > rest) continue;
        int m = 1;
        while (m < length && pair.key[m] == text[i + m]) ++m;
        if (m == length) {
          match = &pair;
          break;
        }
      }
      if (match) {
        for (int r = 0; r < match->replacementLength; ++r) put(match->replacement[r]);
        i += match->keyLength;
        continue;
      }
    }
    // Letters past the fast scan are lower-cased, and any character that is neither a letter nor a
    // blank is dropped.
    if (_alphabet.isLower(c) || c == ' ')
      put(c);
    else if (_alphabet.isUpper(c))
      put(_alphabet.toLowerChar(c));
    ++i;
  }
  // The zero-filled buffer carries its terminator along with the letters.
  std::memcpy(word.text, out, sizeof out);
  word.length = static_cast<std::uint8_t>(length);
}

Phonetics::Phonetics(const CoreLib::Alphabet& alphabet) : _alphabet(alphabet) {}

Phonetics::~Phonetics() { setPhoneticDict(nullptr); }

// The same dictionary, or one of another language, changes nothing and returns false; otherwise
// the old dictionary loses its back pointer before the new one gets it.
bool Phonetics::setPhoneticDict(PhoneticDict* dict) {
  if (dict == _phoneticDict.get()) return false;
  if (dict && dict->getLanguage() != _alphabet.language()) return false;
  if (_phoneticDict) _phoneticDict->_phonetics = nullptr;
  if (dict) dict->_phonetics = this;
  _phoneticDict = dict;
  return true;
}

// Called from the dictionary's destructor.
void Phonetics::forgetPhoneticDict() {
  // The dictionary's count is spent: overwriting the pointer skips its release.
  std::construct_at(&_phoneticDict);
}

bool Phonetics::findException(PronouncedWord& word) const {
  return _phoneticDict && _phoneticDict->findException(word);
}

}  // namespace PhoneticsLib

// Sorts keys bytewise, so a key sorts before its own prefix, and that prefix still sorts before
// any key whose bytes differ earlier.
int CoreLib::Ascending<PhoneticsLib::PairSubstitution>::compare(
    const PhoneticsLib::PairSubstitution& a, const PhoneticsLib::PairSubstitution& b) {
  int n = std::min(a.keyLength, b.keyLength);
  int r = std::memcmp(a.key, b.key, static_cast<std::size_t>(n));
  if (r != 0) return r < 0 ? -1 : 1;
  // On a common beginning the longer key comes first.
  return (b.keyLength > a.keyLength) - (b.keyLength < a.keyLength);
}
