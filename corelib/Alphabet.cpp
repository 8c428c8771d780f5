/*
 * Builds each language's letter table over the 256 Windows-1251 bytes from its character strings
 * and keeps one process-wide current alphabet. build copies the string pointers, checks that
 * paired strings match in length, marks class bits per byte, derives consonants, builds the
 * letter-order and consonant strings, then gives each ordered byte its order, case and group
 * positions and maps UTF-16 characters into a second table through a wide base. Each alphabet is a
 * function-local static made on first request; setCurrentAlphabet only repoints to one of them,
 * and RusAlphabet builds its transliteration table once on first use.
 */
#include "corelib/Alphabet.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"

namespace CoreLib {

using namespace literals;

namespace {

// The entry with no class bits, which wideEntry returns for characters outside the wide table;
// being static, the returned reference stays valid.
constexpr LetterEntry kNoEntry{};

std::uint16_t primaryLanguageId(Language language) {
  switch (language) {
    case LangRussian:
      return 0x19;
    case LangUkrainian:
      return 0x22;
    case LangEnglish:
    case LangLatin:
      return 0x09;
    case LangGerman:
      return 0x07;
    case LangFrench:
      return 0x0C;
    case LangItalian:
      return 0x10;
    case LangSpanish:
      return 0x0A;
    default:
      return 0;
  }
}

// The zero test matters because strchr finds the terminator for '\0', which would otherwise yield
// the string's length instead of -1.
int positionIn(const char* text, char c) {
  const char* p = std::strchr(text, c);
  return c && p ? static_cast<int>(p - text) : -1;
}

}  // namespace

// Bits are ORed, so a byte keeps every class it belongs to (Russian е is lower, vowel and soft).
void Alphabet::markClass(const char* text, std::uint16_t letterClass) {
  for (const char* p = text; *p; ++p)
    _letters[static_cast<unsigned char>(*p)].classes |= letterClass;
}

void Alphabet::build(Language language, const Texts& t) {
  _language = language;
  _lower = t.lower;
  _upper = t.upper;
  _vowels = t.vowels;
  _pairedVowels = t.pairedVowels;
  _diacritics = t.diacritics;
  _plain = t.plain;
  _accented = t.accented;
  _soft = t.soft;
  _hyphens = t.hyphens;
  _specials = t.specials;
  _blanks = t.blanks;
  // Lengths must match because later steps index one string by a position found in its partner;
  // the last two accented characters are the stress marks, hence at least 2.
  if (std::strlen(_lower) != std::strlen(_upper) ||
      std::strlen(_vowels) != std::strlen(_pairedVowels) ||
      std::strlen(_diacritics) != std::strlen(_plain) || std::strlen(_accented) < 2)
    throw std::invalid_argument("inconsistent alphabet strings");

  // Russian: 0x19 + 0x400 = 0x419; a language without a case here gets 0x400.
  _languageId = static_cast<std::uint16_t>(primaryLanguageId(language) + 0x400);

  markClass(_lower, LetterLower);
  markClass(_upper, LetterUpper);
  markClass(_vowels, LetterVowel);
  markClass(_diacritics, LetterDiacritic);
  markClass(_accented, LetterAccented);
  markClass(_soft, LetterSoft);
  markClass(_hyphens, LetterHyphen);
  markClass(_specials, LetterSpecial);
  markClass(_blanks, LetterSpace);

  _lowerCount = static_cast<std::uint8_t>(std::strlen(_lower));
  _upperCount = static_cast<std::uint8_t>(std::strlen(_upper));
  _letterOrderLength = static_cast<std::uint8_t>(_lowerCount + _upperCount + std::strlen(_hyphens) +
                                                 std::strlen(_specials));
  // The vowel string holds lower then upper, so Russian's 20 characters give 10.
  _vowelCount = static_cast<std::uint8_t>(std::strlen(_vowels) / 2);

  constexpr std::uint16_t kOrdered = LetterLower | LetterUpper | LetterHyphen | LetterSpecial;
  // Every ordered byte that is not a vowel, hyphen or special becomes a consonant, so Russian ъ
  // and ь count as consonants.
  for (LetterEntry& e : _letters)
    if ((e.classes & kOrdered) && !(e.classes & (LetterVowel | LetterHyphen | LetterSpecial)))
      e.classes |= LetterConsonant;

  std::string order, consonants;
  _consonantCount = 0;
  // Each lower-case consonant is inserted after the earlier lower ones and its capital appended:
  // after б and в the string reads "бвБВ".
  for (int i = 0; i < _lowerCount; ++i) {
    order += _upper[i];
    order += _lower[i];
    if (isConsonant(_upper[i])) {
      consonants.insert(consonants.begin() + _consonantCount, _lower[i]);
      ++_consonantCount;
      consonants += _upper[i];
    }
  }
  order += _hyphens;
  order += _specials;
  _letterOrder.assign(order.data(), static_cast<int>(order.size()));
  _consonants.assign(consonants.data(), static_cast<int>(consonants.size()));

  std::size_t accentedLength = std::strlen(_accented);
  // Russian accented "ёЁ'`" gives ' as primary and ` as secondary; Ukrainian "^`" gives ^ and `.
  _primaryStress = _accented[accentedLength - 2];
  _secondaryStress = _accented[accentedLength - 1];

  for (int b = 0; b < 256; ++b) {
    LetterEntry& e = _letters[b];
    if (!(e.classes & kOrdered)) continue;
    char c = static_cast<char>(b);
    // order is the first position, so Russian '-', listed both as hyphen and special, gets the
    // hyphen's place.
    e.order = static_cast<std::uint8_t>(positionIn(order.c_str(), c));
    if (e.classes & LetterLower) e.caseIndex = static_cast<std::uint8_t>(positionIn(_lower, c));
    if (e.classes & LetterUpper) e.caseIndex = static_cast<std::uint8_t>(positionIn(_upper, c));
    // The vowel group indexes _pairedVowels in pairedVowel: Russian а at 0 pairs with я.
    if (e.classes & LetterVowel) e.group = static_cast<std::uint8_t>(positionIn(_vowels, c));
    if (e.classes & LetterConsonant)
      e.group = static_cast<std::uint8_t>(positionIn(consonants.c_str(), c));
  }

  _wideLetterOrder = Platform::cp1251ToUtf16(order);
  _wideBase = 0;
  for (char16_t u : _wideLetterOrder)
    if (u >= 0xFF && (_wideBase == 0 || u < _wideBase)) _wideBase = u;
  for (std::size_t i = 0; i < order.size(); ++i) {
    char16_t u = _wideLetterOrder[i];
    int slot = u < 0x80                                              ? u
               : _wideBase && u >= _wideBase && u - _wideBase < 0x80 ? 0x80 + (u - _wideBase)
                                                                     : -1;
    // Ґ and ґ lie too far above the Ukrainian base and get no slot.
    if (slot >= 0) _wideLetters[slot] = entry(order[i]);
  }

  _wideLower = Platform::cp1251ToUtf16(_lower);
  _wideUpper = Platform::cp1251ToUtf16(_upper);
  _wideVowels = Platform::cp1251ToUtf16(_vowels);
  _widePairedVowels = Platform::cp1251ToUtf16(_pairedVowels);
}

// Must follow the same slot rule as the table filled in build.
const LetterEntry& Alphabet::wideEntry(char16_t c) const {
  if (c < 0x80) return _wideLetters[c];
  if (_wideBase && c >= _wideBase && c - _wideBase < 0x80)
    return _wideLetters[0x80 + (c - _wideBase)];
  return kNoEntry;
}

// Only RusAlphabet overrides this; the others report no change.
bool Alphabet::transliterate(StrEx&) const { return false; }

// Russian а (0) against в (2) gives -2.
int Alphabet::compareLetterOrder(char a, char b) const {
  int pa = isLower(a) ? caseIndex(a) : -1;
  int pb = isLower(b) ? caseIndex(b) : -1;
  return pa - pb;
}

// The class bit is a quick test; the position in _diacritics then picks the plain letter at the
// same index, so Ё becomes Е.
bool Alphabet::foldChar(char& c) const {
  if (!isDiacritic(c)) return false;
  int i = positionIn(_diacritics, c);
  if (i < 0) return false;
  c = _plain[i];
  return true;
}

// The three alphabets

RusAlphabet::RusAlphabet() {
  build(LangRussian, {"абвгдеёжзийклмнопрстуфхцчшщъыьэюя"_w, "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"_w,
                      "аеёиоуыэюяАЕЁИОУЫЭЮЯ"_w, "яэоыёюиеуаЯЭОЫЁЮИЕУА"_w, "ёЁ"_w, "еЕ"_w, "ёЁ'`"_w,
                      "еёиюящчйЕЁИЮЯЩЧЙ"_w, "-", "'-", " \n\t"});
}

const std::vector<StringLetterPair>& RusAlphabet::transliterationTable() const {
  // call_once makes concurrent first callers build the mutable table exactly once.
  std::call_once(_transliterationBuilt, [this] {
    static const char* const kLatin[] = {"a",  "b",  "v", "g",  "d",  "e", "yo", "zh", "z",
                                         "i",  "jj", "k", "l",  "m",  "n", "o",  "p",  "r",
                                         "s",  "t",  "u", "f",  "kh", "c", "ch", "sh", "shh",
                                         "\"", "y",  "'", "eh", "ju", "ja"};
    static_assert(sizeof kLatin / sizeof *kLatin == 33, "one sequence per lower-case letter");
    // The 33 sequences pair with the lower-case letters by index.
    if (lowerCount() != 33) throw std::invalid_argument("transliteration table does not fit");
    std::vector<StringLetterPair> table;
    for (int i = 0; i < 33; ++i) table.push_back({StrEx(kLatin[i]), lowerLetters()[i]});
    // Longer sequences first, so "shh" is never read as "sh" and "h".
    std::sort(table.begin(), table.end(), [](const StringLetterPair& a, const StringLetterPair& b) {
      if (a.latin.length() != b.latin.length()) return a.latin.length() > b.latin.length();
      // Equal lengths fall back to descending byte order, keeping the sort deterministic.
      return std::strcmp(a.latin, b.latin) > 0;
    });
    _transliteration = std::move(table);
  });
  return _transliteration;
}

// Each table row is replaced across the whole text before the next, so "shh" is already щ when the
// "sh" and "h" rows run.
bool RusAlphabet::transliterate(StrEx& text) const {
  bool changed = false;
  for (const StringLetterPair& pair : transliterationTable()) {
    const char letter[2] = {pair.letter, '\0'};
    if (text.replace(pair.latin, letter) > 0) changed = true;
  }
  return changed;
}

UkrAlphabet::UkrAlphabet() {
  build(LangUkrainian,
        {"абвгґдеєжзиіїйклмнопрстуфхцчшщьюя"_w, "АБВГҐДЕЄЖЗИІЇЙКЛМНОПРСТУФХЦЧШЩЬЮЯ"_w,
         "аеєиіїоуюяАЕЄИІЇОУЮЯ"_w, "яєеіиїоюуаЯЄЕІИЇОЮУА"_w, "їЇ"_w, "іІ"_w, "^`", "єіїюяйЄІЇЮЯЙ"_w,
         "-", "'-", " \n\t"});
}

EngAlphabet::EngAlphabet() {
  build(LangEnglish, {"abcdefghijklmnopqrstuvxywz", "ABCDEFGHIJKLMNOPQRSTUVXYWZ", "aeijouyAEIJOUY",
                      "aeijouyAEIJOUY", "", "", "'`", "", "-", "'", " \n\t"});
}

// The process-wide alphabets

namespace {

// Null until setCurrentAlphabet succeeds; it then points at a function-local static that lives for
// the program.
const Alphabet* currentAlphabet = nullptr;

}  // namespace

// A separate object from getAlphabet's English one; the two compare equal by language only.
const Alphabet& getDefaultAlphabet() {
  static const EngAlphabet alphabet;
  return alphabet;
}

const Alphabet& getAlphabet(Language language) {
  if (language == LangNotSet) language = defaultLanguage;
  switch (language) {
    case LangRussian: {
      static const RusAlphabet alphabet;
      return alphabet;
    }
    case LangEnglish:
    case LangLatin: {
      static const EngAlphabet alphabet;
      return alphabet;
    }
    case LangUkrainian: {
      static const UkrAlphabet alphabet;
      return alphabet;
    }
    default:
      return getDefaultAlphabet();
  }
}

const Alphabet& getCurrentAlphabet() {
  return currentAlphabet ? *currentAlphabet : getDefaultAlphabet();
}

bool setCurrentAlphabet(Language language) {
  // Asking for the language already current is refused, so choosing English first leaves the
  // pointer null and the default alphabet in place.
  if (language > LangLatin || language == getCurrentAlphabet().language()) return false;
  currentAlphabet = &getAlphabet(language);
  return true;
}

bool setLanguage(Language language) { return setCurrentAlphabet(language); }

}  // namespace CoreLib
