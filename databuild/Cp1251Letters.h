// Russian letters in Windows-1251, for the data tools. The tools run before any engine
// alphabet exists, so they carry these few facts themselves.
#pragma once

#include <string>
#include <string_view>

namespace DataTools {

constexpr char kYo = '\xB8';         // ё
constexpr char kCapitalYo = '\xA8';  // Ё
constexpr char kYe = '\xE5';         // е
constexpr char kLowerA = '\xE0';     // а
constexpr char kLowerYa = '\xFF';    // я
constexpr char kLowerO = '\xEE';     // о

inline bool isLowerRussian(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return u >= 0xE0 || u == 0xB8;
}

inline bool isUpperRussian(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return (u >= 0xC0 && u <= 0xDF) || u == 0xA8;
}

inline char toLowerRussian(char c) {
  if (c == kCapitalYo) return kYo;
  if (isUpperRussian(c)) return static_cast<char>(static_cast<unsigned char>(c) + 0x20);
  return c;
}

// The ten lower-case vowels а е ё и о у ы э ю я.
inline bool isLowerVowel(char c) {
  switch (static_cast<unsigned char>(c)) {
    case 0xE0:
    case 0xE5:
    case 0xB8:
    case 0xE8:
    case 0xEE:
    case 0xF3:
    case 0xFB:
    case 0xFD:
    case 0xFE:
    case 0xFF:
      return true;
    default:
      return false;
  }
}

// A lower-case consonant letter: not a vowel, "й", "ь" or "ъ".
inline bool isLowerConsonant(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u >= 0xE0 && !isLowerVowel(c) && u != 0xE9 && u != 0xFA && u != 0xFC;
}

inline std::string withoutYo(std::string_view word) {
  std::string key(word);
  for (char& c : key)
    if (c == kYo) c = kYe;
  return key;
}

}  // namespace DataTools
