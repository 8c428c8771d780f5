/*
 * Turns numbers into text. Each integer overload reduces its value to an unsigned 32-bit magnitude
 * and a sign flag, and digits writes that magnitude right to left from the buffer's end.
 */
#include "corelib/ValueText.h"

#include <cstdint>
#include <stdexcept>

namespace CoreLib {

namespace {

StrEx digits(std::uint32_t value, int radix, bool negative) {
  if (radix < 2 || radix > 36) throw std::invalid_argument("toString: radix outside 2..36");
  char buffer[40];
  char* p = buffer + sizeof buffer;
  *--p = '\0';
  do {
    *--p = "0123456789abcdefghijklmnopqrstuvwxyz"[value % static_cast<std::uint32_t>(radix)];
    value /= static_cast<std::uint32_t>(radix);
  } while (value);
  if (negative) *--p = '-';
  return StrEx(p);
}

}  // namespace

StrEx toString(const StrEx& value) { return value; }

StrEx toString(int value, int radix) {
  bool negative = radix == 10 && value < 0;
  auto magnitude = static_cast<std::uint32_t>(value);
  // Unsigned negation keeps the most negative int exact: 0x80000000 stays 0x80000000 and prints as
  // 2147483648 after the minus.
  if (negative) magnitude = 0u - magnitude;
  return digits(magnitude, radix, negative);
}

StrEx toString(unsigned int value, int radix) { return digits(value, radix, false); }

StrEx toString(unsigned char value, int radix) { return digits(value, radix, false); }

}  // namespace CoreLib
