// A lemma of the grammatical dictionary as one line: the stem, "+", a two-character
// flexion model code, a two-character grammar model code and an optional one- or
// two-character accent model code. A code character carries 7 bits above ",", the first
// of two the high part: (c0 - 44) * 128 + (c1 - 44).
#pragma once

#include <cstdint>
#include <string>

#include "corelib/FixedStr.h"
#include "corelib/StrEx.h"

namespace DictLib {

// The number of a code of one or two characters; -1 when a character lies below ",",
// a character of a pair above "," + 127, or the length is not 1 or 2.
int decodeModelCode(const char* code, int length);
// The two characters of a number below 16384 (std::invalid_argument otherwise).
std::string encodeModelCode(int n);

struct LemmaRecord {
  static constexpr std::uint16_t kEmpty = 0xFFFF;
  static constexpr int kMaxModels = 16384;

  CoreLib::StrT<31> stem;
  std::uint16_t grammarModel = kEmpty;  // kEmpty: the record is empty or invalid
  std::uint16_t flexionModel = 0;
  std::uint16_t accentModel = 0;  // 0 also when the line has no accent code

  bool isEmpty() const { return grammarModel == kEmpty; }
  void clear() { *this = LemmaRecord(); }
  // False, with the record empty, for a line without "+", with fewer than four code
  // characters after it, with more than six, a stem over 30 letters or a bad code.
  bool parse(const char* line);
  // The line of the record (an empty record gives an empty text).
  CoreLib::StrEx toLine() const;
};

}  // namespace DictLib
