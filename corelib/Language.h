// Language codes, one byte wherever they are stored.
#pragma once

#include <cstdint>

namespace CoreLib {

enum Language : std::uint8_t {
  LangRussian = 0,
  LangEnglish = 1,
  LangUkrainian = 2,
  LangGerman = 3,
  LangFrench = 4,
  LangItalian = 5,
  LangSpanish = 6,
  LangLatin = 7,
  // Not set: where an alphabet is requested it stands for defaultLanguage.
  LangNotSet = 8,
};

// The language of the program for the whole run.
inline constexpr Language defaultLanguage = LangRussian;

}  // namespace CoreLib
