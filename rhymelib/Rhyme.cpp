/*
 * Holds a rhyme's clausula, the text from its stressed syllable on, together with its syllable
 * count, class mask and prefix list, and orders clausulas. setClausula counts vowels to get the
 * syllables, while setHeader takes every value from the caller. compareClausulas orders by
 * syllables, then by stressed vowel and shape, and clausulaStart finds where a clausula begins in
 * a stressed word.
 */
#include "rhymelib/Rhyme.h"

#include <cstring>

#include "corelib/Alphabet.h"
#include "corelib/Letters.h"

namespace RhymeLib {

bool Rhyme::setClausula(const char* text, int length) {
  // Null text, a negative length or a length above kMaxClausulaLength leaves an empty rhyme and
  // returns false.
  if (!text || length < 0 || length > kMaxClausulaLength) {
    clear();
    return false;
  }
  std::memcpy(_clausula, text, static_cast<std::size_t>(length));
  _clausula[length] = '\0';
  _length = static_cast<std::uint8_t>(length);
  const CoreLib::Alphabet& alphabet = CoreLib::getCurrentAlphabet();
  int syllables = 0;
  // Each vowel counts as one syllable; the class mask is left unchanged.
  for (int i = 0; i < length; ++i)
    if (alphabet.isVowel(text[i])) ++syllables;
  _syllables = static_cast<std::uint8_t>(syllables);
  return true;
}

void Rhyme::setHeader(const char* text, int length, int syllables, std::uint16_t classMask) {
  // Nothing is checked here: the caller must keep length within kMaxClausulaLength.
  std::memcpy(_clausula, text, static_cast<std::size_t>(length));
  _clausula[length] = '\0';
  _length = static_cast<std::uint8_t>(length);
  _syllables = static_cast<std::uint8_t>(syllables);
  _classMask = classMask;
  prefixes.setSize(0);
}

void Rhyme::clear() {
  _clausula[0] = '\0';
  _length = 0;
  _syllables = 0;
  _classMask = 0;
  prefixes.setSize(0);  // keeps the storage: readers refill one record after another
}

bool Rhyme::isValid() const {
  if (_syllables == 0 || _classMask == 0 || _length == 0) return false;
  const CoreLib::Alphabet& alphabet = CoreLib::getCurrentAlphabet();
  if (alphabet.isVowel(_clausula[0])) return true;
  // A clausula is valid when it begins with its vowel, or when it is exactly a consonant followed
  // by a vowel.
  return _length == 2 && alphabet.isConsonant(_clausula[0]) && alphabet.isVowel(_clausula[1]);
}

char Rhyme::stressedVowel() const {
  if (_length == 0) return '\0';
  const CoreLib::Alphabet& alphabet = CoreLib::getCurrentAlphabet();
  // The stressed vowel is the first letter, or the second when a longer clausula begins with a
  // consonant. It is lowercased for comparing.
  char c = alphabet.isVowel(_clausula[0]) || _length < 2 ? _clausula[0] : _clausula[1];
  return alphabet.toLowerChar(c);
}

namespace {

// Kind of clausula within its stressed vowel: the vowel alone, a consonant and the vowel,
// or a longer one that begins with the vowel.
enum Shape { VowelAlone = 0, ConsonantVowel = 1, VowelLonger = 2 };

}  // namespace

int compareClausulas(const char* a, int lengthA, int syllablesA, const char* b, int lengthB,
                     int syllablesB) {
  if (syllablesA != syllablesB) return syllablesA < syllablesB ? -1 : 1;
  const CoreLib::Alphabet& alphabet = CoreLib::getCurrentAlphabet();
  bool vowelA = lengthA > 0 && alphabet.isVowel(a[0]);
  bool vowelB = lengthB > 0 && alphabet.isVowel(b[0]);
  // Two clausulas that both begin with a vowel compare as plain text.
  if (vowelA && vowelB) return CoreLib::compareText(a, lengthA, b, lengthB);
  // A consonant-led clausula is a consonant and its vowel; anything shorter sorts by
  // the bytes it has.
  char stressedA = vowelA || lengthA < 2 ? (lengthA > 0 ? a[0] : '\0') : a[1];
  char stressedB = vowelB || lengthB < 2 ? (lengthB > 0 ? b[0] : '\0') : b[1];
  int r =
      alphabet.compareLetterOrder(alphabet.toLowerChar(stressedA), alphabet.toLowerChar(stressedB));
  if (r != 0) return r;
  // Example: "а", "да" and "ан" share the stressed "а", and their shapes 0, 1 and 2 put "да"
  // before "ан" although "д" comes after "а".
  Shape shapeA = vowelA ? (lengthA == 1 ? VowelAlone : VowelLonger) : ConsonantVowel;
  Shape shapeB = vowelB ? (lengthB == 1 ? VowelAlone : VowelLonger) : ConsonantVowel;
  if (shapeA != shapeB) return shapeA < shapeB ? -1 : 1;
  // Both consonant-led here.
  r = alphabet.compareLetterOrder(alphabet.toLowerChar(lengthA > 0 ? a[0] : '\0'),
                                  alphabet.toLowerChar(lengthB > 0 ? b[0] : '\0'));
  if (r != 0) return r;
  return CoreLib::compareText(a, lengthA, b, lengthB);
}

int compareClausulas(const Rhyme& a, const Rhyme& b) {
  return compareClausulas(a.clausula(), a.length(), a.syllables(), b.clausula(), b.length(),
                          b.syllables());
}

int clausulaStart(const char* text, int length, int accent) {
  // Null text or a stress outside the word gives -1.
  if (!text || accent < 0 || accent >= length) return -1;
  // Example: "вода" stressed on its last letter at index 3 starts at 2, giving "да". A stress on
  // an inner letter starts right at that letter.
  if (accent == length - 1 && accent > 0) {
    const CoreLib::Alphabet& alphabet = CoreLib::getCurrentAlphabet();
    char before = text[accent - 1];
    if (alphabet.isConsonant(before) && !alphabet.isHyphen(before)) return accent - 1;
  }
  return accent;
}

}  // namespace RhymeLib
