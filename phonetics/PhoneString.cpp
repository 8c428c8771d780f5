/*
 * Implements the out-of-line members of the pronounced-spelling buffer and the phone string. Text
 * edits are capped at 31 characters and keep the text NUL-terminated. Phones are pushed in reading
 * order and then reversed, so that index 1 is the word's last phone.
 */
#include "phonetics/PhoneString.h"

#include <algorithm>
#include <cstring>

#include "phonetics/Phonetics.h"

namespace PhoneticsLib {

void PronouncedWord::assign(const char* s, int n) {
  // A negative n copies nothing, and n = 40 copies only the first 31 characters; memmove lets s
  // overlap this word's own text.
  n = std::clamp(n, 0, kCapacity);
  std::memmove(text, s, static_cast<std::size_t>(n));
  length = static_cast<std::uint8_t>(n);
  text[n] = 0;
}

void PronouncedWord::replaceEnd(int n, const char* s) {
  // The cut is floored at zero, so with length 5 and n = 7 the text is emptied before s is
  // appended, and s is still cut at 31.
  length = static_cast<std::uint8_t>(std::max(0, length - n));
  text[length] = 0;
  append(s, static_cast<int>(std::strlen(s)));
}

PhoneString& PhoneString::operator=(const PhoneString& other) {
  // Self-assignment, or a source bound to another transcriber, leaves this string untouched,
  // including its own binding.
  if (this == &other || _phonetics != other._phonetics) return *this;
  std::copy(other._phones, other._phones + other._count, _phones);
  _count = other._count;
  _stress = other._stress;
  _kind = other._kind;
  return *this;
}

void PhoneString::init(const Phonetics* phonetics, RhymeKind kind) {
  _count = 0;
  _stress = -1;
  _phonetics = phonetics;
  _kind = kind;
}

int PhoneString::stressedPhone() const {
  // A stress of 0 (none) or -1 (unknown) answers 0 without scanning the phones.
  if (_stress <= 0) return 0;
  for (int i = 1; i <= _count; ++i)
    if (at(i).has(Stressed)) return i;
  return 0;
}

CoreLib::StrEx PhoneString::toHtml() const {
  return _phonetics ? _phonetics->phonesToHtml(*this) : CoreLib::StrEx();
}

bool PhoneString::push(const Phone& phone) {
  // A full string keeps its phones and rejects the new one, so the caller must check the result.
  if (_count >= kCapacity) return false;
  _phones[_count++] = phone;
  return true;
}

void PhoneString::reverse() { std::reverse(_phones, _phones + _count); }

}  // namespace PhoneticsLib
