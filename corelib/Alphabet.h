// The letter table of one language over the 256 Windows-1251 byte values: which bytes
// are letters, vowels, consonants, stress marks, hyphens and blanks, how the cases pair
// up, in which order letters sort and which vowels pair. One alphabet is current for
// the process; letter tests, alphabet-aware comparison and case changes read it.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "corelib/Language.h"
#include "corelib/StrEx.h"

namespace CoreLib {

// Class bits of a character; a character may have several.
enum LetterClass : std::uint16_t {
  LetterLower = 0x1,
  LetterUpper = 0x2,
  LetterVowel = 0x4,
  LetterConsonant = 0x8,  // every letter that is not a vowel
  LetterDiacritic = 0x10,
  LetterAccented = 0x20,  // letters that always bear the stress, and the stress marks
  LetterSoft = 0x40,
  LetterHyphen = 0x80,
  LetterSpecial = 0x100,
  LetterSpace = 0x200,
};

struct LetterEntry {
  std::uint16_t classes = 0;
  std::uint8_t order = 0;      // first position in the letter order
  std::uint8_t caseIndex = 0;  // position in the lower- or upper-case letters
  std::uint8_t group = 0;      // position in the vowels or the consonants
  std::uint8_t spare = 0;
};

class Alphabet {
 public:
  Alphabet(const Alphabet&) = delete;
  Alphabet& operator=(const Alphabet&) = delete;
  virtual ~Alphabet() = default;

  // Replaces Latin letter sequences by letters of the alphabet; whether anything changed.
  virtual bool transliterate(StrEx& text) const;

  const LetterEntry& entry(char c) const { return _letters[static_cast<unsigned char>(c)]; }
  // The entry of a UTF-16 character; a character the tables do not cover has no class.
  const LetterEntry& wideEntry(char16_t c) const;

  std::uint16_t classes(char c) const { return entry(c).classes; }
  bool hasClass(char c, std::uint16_t mask) const { return (classes(c) & mask) != 0; }
  bool isLower(char c) const { return hasClass(c, LetterLower); }
  bool isUpper(char c) const { return hasClass(c, LetterUpper); }
  bool isLetter(char c) const { return hasClass(c, LetterLower | LetterUpper); }
  bool isVowel(char c) const { return hasClass(c, LetterVowel); }
  bool isConsonant(char c) const { return hasClass(c, LetterConsonant); }
  bool isDiacritic(char c) const { return hasClass(c, LetterDiacritic); }
  bool isAccented(char c) const { return hasClass(c, LetterAccented); }
  bool isSoft(char c) const { return hasClass(c, LetterSoft); }
  bool isHyphen(char c) const { return hasClass(c, LetterHyphen); }
  bool isSpecial(char c) const { return hasClass(c, LetterSpecial); }
  bool isSpace(char c) const { return hasClass(c, LetterSpace); }
  int orderIndex(char c) const { return entry(c).order; }
  int caseIndex(char c) const { return entry(c).caseIndex; }
  int groupIndex(char c) const { return entry(c).group; }

  // The partner of the other case; any other character is returned as it is.
  char toLowerChar(char c) const { return isUpper(c) ? _lower[caseIndex(c)] : c; }
  char toUpperChar(char c) const { return isLower(c) ? _upper[caseIndex(c)] : c; }
  // The paired vowel (а-я, е-э, ё-о, и-ы, у-ю both ways in Russian); 0 for a non-vowel.
  char pairedVowel(char c) const { return isVowel(c) ? _pairedVowels[groupIndex(c)] : '\0'; }
  // Lower-case position of a minus that of b; a byte that is no lower-case letter
  // counts as -1, so callers pass letters already lowered.
  int compareLetterOrder(char a, char b) const;
  // A diacritic letter becomes its plain letter (ё to е); whether it was one.
  bool foldChar(char& c) const;

  Language language() const { return _language; }
  std::uint16_t languageId() const { return _languageId; }
  char primaryStressMark() const { return _primaryStress; }
  char secondaryStressMark() const { return _secondaryStress; }

  int letterOrderLength() const { return _letterOrderLength; }
  int lowerCount() const { return _lowerCount; }
  int upperCount() const { return _upperCount; }
  int vowelCount() const { return _vowelCount; }
  int consonantCount() const { return _consonantCount; }

  const char* lowerLetters() const { return _lower; }
  const char* upperLetters() const { return _upper; }
  const char* vowels() const { return _vowels; }  // lower then upper
  const char* pairedVowels() const { return _pairedVowels; }
  const char* diacriticLetters() const { return _diacritics; }
  const char* plainLetters() const { return _plain; }
  const char* accentedChars() const { return _accented; }
  const char* softLetters() const { return _soft; }
  const char* hyphenChars() const { return _hyphens; }
  const char* specialChars() const { return _specials; }
  const char* blankChars() const { return _blanks; }
  // Each upper-case letter then its lower-case one, in alphabet order, then the hyphen
  // and the special characters.
  const StrEx& letterOrder() const { return _letterOrder; }
  // The lower-case consonants in alphabet order, then the upper-case ones.
  const StrEx& consonants() const { return _consonants; }

  const std::u16string& wideLower() const { return _wideLower; }
  const std::u16string& wideUpper() const { return _wideUpper; }
  const std::u16string& wideVowels() const { return _wideVowels; }
  const std::u16string& widePairedVowels() const { return _widePairedVowels; }
  const std::u16string& wideLetterOrder() const { return _wideLetterOrder; }
  char16_t wideBase() const { return _wideBase; }

 protected:
  // The language's character strings, all Windows-1251 constants.
  struct Texts {
    const char* lower;
    const char* upper;
    const char* vowels;
    const char* pairedVowels;
    const char* diacritics;
    const char* plain;
    const char* accented;
    const char* soft;
    const char* hyphens;
    const char* specials;
    const char* blanks;
  };

  Alphabet() = default;
  // Fills every table from the character strings; derived constructors call it once.
  void build(Language language, const Texts& texts);
  void markClass(const char* text, std::uint16_t letterClass);

 private:
  LetterEntry _letters[256];
  std::uint8_t _letterOrderLength = 0;
  std::uint8_t _lowerCount = 0;
  std::uint8_t _upperCount = 0;
  std::uint8_t _vowelCount = 0;
  std::uint8_t _consonantCount = 0;
  const char* _lower = "";
  const char* _upper = "";
  const char* _vowels = "";
  const char* _pairedVowels = "";
  const char* _diacritics = "";
  const char* _plain = "";
  const char* _accented = "";
  const char* _soft = "";
  const char* _hyphens = "";
  const char* _specials = "";
  const char* _blanks = "";
  StrEx _letterOrder;
  StrEx _consonants;
  // Characters below 0x80 at their own code; the block of 0x80 codes from the wide
  // base in the upper half. Latin-1 codes 0x80..0xFF have no slot, so no-break space
  // or guillemets never read a Cyrillic letter's entry.
  LetterEntry _wideLetters[256];
  std::u16string _wideLower;
  std::u16string _wideUpper;
  std::u16string _wideVowels;
  std::u16string _widePairedVowels;
  std::u16string _wideLetterOrder;
  char16_t _wideBase = 0;
  Language _language = LangNotSet;
  std::uint16_t _languageId = 0;
  char _primaryStress = '\0';
  char _secondaryStress = '\0';
};

struct StringLetterPair {
  StrEx latin;
  char letter;
};

class RusAlphabet : public Alphabet {
 public:
  RusAlphabet();
  // Lower-case Latin sequences become Russian letters, longest sequences first
  // ("shh" щ, "zh" ж, "yo" ё, ... "'" ь, "\"" ъ); capitals and other characters stay.
  bool transliterate(StrEx& text) const override;
  const std::vector<StringLetterPair>& transliterationTable() const;

 private:
  mutable std::vector<StringLetterPair> _transliteration;
  mutable std::once_flag _transliterationBuilt;
};

class UkrAlphabet : public Alphabet {
 public:
  UkrAlphabet();
};

class EngAlphabet : public Alphabet {
 public:
  EngAlphabet();
};

// 8 means defaultLanguage; 0 Russian, 1 and 7 English, 2 Ukrainian, any other code
// the default alphabet.
const Alphabet& getAlphabet(Language language);
// English letters, for languages 3 to 6 and unknown codes; its language reads English.
const Alphabet& getDefaultAlphabet();
// The default alphabet until a language is set.
const Alphabet& getCurrentAlphabet();
// False for a code above 7 or one equal to the current alphabet's language.
bool setCurrentAlphabet(Language language);
// Switches the current alphabet. The process locale is left alone: letters follow the
// alphabet and numbers are always read and written the C way.
bool setLanguage(Language language);

}  // namespace CoreLib
