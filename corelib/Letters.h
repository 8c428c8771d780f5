// Letter functions that follow the current alphabet: comparison in letter order, case
// changes, name capitals, word checks and vowel counts. Text is Windows-1251.
#pragma once

#include "corelib/StrEx.h"

namespace CoreLib {

// Letter order with case as the last resort: е < ё < ж, "Ёж" < "ёж" < "ёжик". A pair
// that is not two letters compares by byte value. < 0, 0 or > 0.
int compareText(const char* text1, int length1, const char* text2, int length2);
// The same, but letters differing only in case (and ASCII A-Z against a-z) are equal.
int compareTextNoCase(const char* text1, int length1, const char* text2, int length2);
// compareText from the last characters towards the first: the order of word endings.
int compareReverse(const char* text1, const char* text2);

// Each letter of the other case becomes its partner; whether anything changed.
bool toLower(char* text);
bool toUpper(char* text);
// One character; true when it was a letter of the other case and was changed.
bool toLowerLetter(char* c);
bool toUpperLetter(char* c);

// Capitalises the first letter, and the letter after the second hyphen (else after the
// first): "рио-де-жанейро" gives "Рио-де-Жанейро".
bool capitalizeName(char* text);
bool capitalizeName(StrEx& text);
// Diacritic letters become plain letters (Russian ё to е); whether any changed.
bool foldDiacritics(StrEx& text);

// Every character has a class of the alphabet (letters, hyphen, special, blanks).
bool isAlphabetText(const char* text);
// Letters and single hyphens, not ending with a hyphen; false for null, true for "".
bool isValidWord(const char* text);
int findFirstVowel(const char* text);
// Vowels among `count` characters from `start` (-1: to the end).
int countVowels(const char* text, int start = 0, int count = -1);

bool isVowel(char c);
bool isConsonant(char c);
bool isLowerLetter(char c);
bool isUpperLetter(char c);
bool isLetter(char c);

}  // namespace CoreLib
