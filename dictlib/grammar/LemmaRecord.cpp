/*
 * Converts the model numbers of a lemma line to and from their one- or two-character codes, and
 * splits a line into stem and flexion, grammar and accent models or joins them back. A code
 * character is its byte value minus 44, the value of ","; a pair gives high * 128 + low.
 */
#include "dictlib/grammar/LemmaRecord.h"

#include <cstring>
#include <stdexcept>

namespace DictLib {

namespace {

int codeDigit(char c) {
  // 0 for "," and up to 127; any other byte gives -1.
  const int d = static_cast<unsigned char>(c) - 44;
  return d >= 0 && d < 128 ? d : -1;
}

}  // namespace

int decodeModelCode(const char* code, int length) {
  if (!code) return -1;
  // A single character is never split into two digits, so every byte from "," up is a
  // number; only a digit of a pair must stay below 128.
  if (length == 1) {
    const int n = static_cast<unsigned char>(code[0]) - 44;
    // A single byte may carry up to 255 - 44 = 211.
    return n >= 0 ? n : -1;
  }
  if (length != 2) return -1;
  const int high = codeDigit(code[0]), low = codeDigit(code[1]);
  return high < 0 || low < 0 ? -1 : high * 128 + low;
}

std::string encodeModelCode(int n) {
  if (n < 0 || n >= LemmaRecord::kMaxModels)
    throw std::invalid_argument("encodeModelCode: a model code is below 16384");
  // Example: 200 gives (1 + 44, 72 + 44), that is "-t", and decodes back as 1 * 128 + 72 = 200.
  return std::string{static_cast<char>((n >> 7) + 44), static_cast<char>((n & 127) + 44)};
}

bool LemmaRecord::parse(const char* line) {
  // Cleared first so that every false return leaves an empty record.
  clear();
  const char* plus = line ? std::strchr(line, '+') : nullptr;
  if (!plus) return false;
  const auto stemLength = static_cast<int>(plus - line);
  const int rest = static_cast<int>(std::strlen(plus + 1));
  if (rest < 4 || rest > 6 || stemLength > CoreLib::StrT<31>::capacity()) return false;
  const int flexion = decodeModelCode(plus + 1, 2);
  const int grammar = decodeModelCode(plus + 3, 2);
  // Four code characters mean no accent code; five and six give a one- and two-character accent
  // code.
  const int accent = rest == 4 ? 0 : decodeModelCode(plus + 5, rest - 4);
  if (flexion < 0 || grammar < 0 || accent < 0) return false;
  stem.assign(line, stemLength);
  flexionModel = static_cast<std::uint16_t>(flexion);
  grammarModel = static_cast<std::uint16_t>(grammar);
  accentModel = static_cast<std::uint16_t>(accent);
  return true;
}

CoreLib::StrEx LemmaRecord::toLine() const {
  if (isEmpty()) return CoreLib::StrEx();
  std::string line(stem.c_str(), static_cast<std::size_t>(stem.length()));
  line += '+';
  line += encodeModelCode(flexionModel);
  line += encodeModelCode(grammarModel);
  // Values from 128 need two characters, smaller ones one; 0 writes nothing, so a parsed
  // one-character "," comes back without an accent code.
  if (accentModel >= 128)
    line += encodeModelCode(accentModel);
  else if (accentModel > 0)
    line += static_cast<char>(accentModel + 44);
  return CoreLib::StrEx(line.c_str(), static_cast<int>(line.size()));
}

}  // namespace DictLib
