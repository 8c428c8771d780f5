// Strings without heap memory for records that are copied as plain blocks: StrT<N>, a
// fixed-capacity string, and ConstStr, a pointer into text that someone else keeps (a
// paged string array, a dictionary's string pool, a result list's text block).
#pragma once

#include <cstdint>
#include <cstring>

#include "corelib/StrEx.h"

namespace CoreLib {

// Stress codes where a position is expected, read as signed bytes: 254 and 255.
inline constexpr int kStressUndetermined = -2;  // the word has letters, its stress is open
inline constexpr int kNoStress = -1;

// Letter helpers shared by the fixed strings and the words; all follow the current
// alphabet and read `length` bytes.
namespace detail {
int countVowelsFrom(const char* text, int length, int pos);
// Last start at or before `from` (-1 or beyond the end: the last character) where `what`
// matches ignoring case; -1 when absent or when either text is empty.
int reverseFindNoCase(const char* text, int length, const char* what, int from);
int findFrom(const char* text, int length, const char* what, int from);
}  // namespace detail

// The index of the last "ё" or "Ё" when it comes after the last blank and the alphabet
// takes it for the letter that always bears the stress; else kStressUndetermined.
int yoStressPosition(const char* text, int length);
// The stress that the letters alone give: the only vowel, else the ё of the last
// blank-separated word; kNoStress without vowels, kStressUndetermined when open.
int deducedStress(const char* text, int length);

template <int N>
class StrT {
  static_assert(N > 1 && N <= 256, "the length is kept in one byte");

 public:
  StrT() : _length(0) { _chars[0] = '\0'; }
  StrT(const char* text) { assignText(text); }

  int length() const { return _length; }
  bool isEmpty() const { return _length == 0; }
  static constexpr int capacity() { return N - 1; }
  const char* c_str() const { return _chars; }
  operator const char*() const { return _chars; }
  char operator[](int i) const { return _chars[i]; }
  char getAt(int i) const { return _chars[i]; }

  // Texts beyond the capacity are cut at N - 1 characters.
  void assignText(const char* text) {
    assign(text, text ? static_cast<int>(std::strlen(text)) : 0);
  }
  void assign(const char* text, int n) {
    if (!text || n < 0) n = 0;
    n = static_cast<int>(strnlen(text ? text : "", static_cast<std::size_t>(n)));
    if (n > N - 1) n = N - 1;
    std::memmove(_chars, text ? text : "", static_cast<std::size_t>(n));
    _chars[n] = '\0';
    _length = static_cast<std::uint8_t>(n);
  }
  // The C string that begins at offset in text.
  void assignTail(const char* text, int offset) { assignText(text ? text + offset : nullptr); }
  void copyFrom(const StrT& other) { *this = other; }
  void append(const StrT& other) { appendText(other._chars, other._length); }
  void appendText(const char* text, int n) {
    if (n > N - 1 - _length) n = N - 1 - _length;
    if (n <= 0) return;
    std::memmove(_chars + _length, text, static_cast<std::size_t>(n));
    _length = static_cast<std::uint8_t>(_length + n);
    _chars[_length] = '\0';
  }
  // Deletes count characters at pos; the string is cut at pos when pos + count reaches
  // the end. Returns the new length.
  int remove(int pos, int count) {
    if (pos < 0 || pos >= _length || count <= 0) return _length;
    if (count >= _length - pos) {
      _length = static_cast<std::uint8_t>(pos);
    } else {
      std::memmove(_chars + pos, _chars + pos + count,
                   static_cast<std::size_t>(_length - pos - count));
      _length = static_cast<std::uint8_t>(_length - count);
    }
    _chars[_length] = '\0';
    return _length;
  }

  int findFrom(const char* text, int from) const {
    return detail::findFrom(_chars, _length, text, from);
  }
  int reverseFindNoCase(const char* text, int from = -1) const {
    return detail::reverseFindNoCase(_chars, _length, text, from);
  }
  bool startsWith(const char* text) const {
    std::size_t n = text ? std::strlen(text) : 0;
    return n <= _length && std::memcmp(_chars, text, n) == 0;
  }
  bool endsWith(const char* text) const {
    std::size_t n = text ? std::strlen(text) : 0;
    return n <= _length && std::memcmp(_chars + _length - n, text, n) == 0;
  }
  int countSyllablesFrom(int pos) const { return detail::countVowelsFrom(_chars, _length, pos); }
  int yoStressPosition() const { return CoreLib::yoStressPosition(_chars, _length); }

 protected:
  // For the words over this string: replaces the text (cut at the capacity).
  void setLetters(const char* text, int n) { assign(text, n); }

 private:
  char _chars[N];
  std::uint8_t _length;
};

class ConstStr {
 public:
  ConstStr(const char* text = nullptr) : _text(text) {}

  const char* c_str() const { return _text ? _text : ""; }
  operator const char*() const { return c_str(); }
  const char* pointer() const { return _text; }
  int length() const { return _text ? static_cast<int>(std::strlen(_text)) : 0; }
  bool isEmpty() const { return !_text || !*_text; }

  // The alphabet order (compareText) of the two texts; < 0, 0 or > 0.
  int compare(const char* text) const;
  bool startsWith(const char* text) const;
  // True when the two texts differ byte for byte.
  template <int N>
  bool compareBytes(const StrT<N>& other) const {
    return std::strcmp(c_str(), other.c_str()) != 0;
  }
  int countSyllablesFrom(int pos) const;
  int yoStressPosition() const;

 protected:
  const char* _text;
};

}  // namespace CoreLib
