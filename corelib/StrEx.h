// The engine's 8-bit text: Windows-1251 characters in a buffer that copies share
// through an atomic reference count and that is copied before the first write to a
// shared buffer. A string object is one pointer, to the characters; the buffer's
// header lies right in front of them.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

namespace CoreLib {

// The header in front of every buffer's characters.
struct StrExData {
  std::atomic<std::int32_t> refs;  // -1 marks the shared empty buffer, never shared or freed
  std::int32_t length;             // characters in use, a NUL at this position
  std::int32_t capacity;           // characters the block holds, not counting the NUL

  char* data() { return reinterpret_cast<char*>(this + 1); }
};
static_assert(sizeof(StrExData) == 12, "the characters follow a 12-byte header");

namespace detail {
struct EmptyStrBuffer {
  StrExData header;
  char text[4];
};
extern constinit EmptyStrBuffer emptyStr;

// Frees the string pools after the last string of the program has gone: every file that
// can hold a string includes this header, so its guard is built before its strings and
// destroyed after them.
struct StrPoolsGuard {
  StrPoolsGuard() noexcept;
  ~StrPoolsGuard();
};
static StrPoolsGuard strPoolsGuard;
}  // namespace detail

class StrEx;

// The basic string: representation, buffer management, construction, assignment and
// concatenation. StrEx adds the text operations.
class Str {
 public:
  Str() noexcept : _data(detail::emptyStr.text) {}
  Str(std::nullptr_t) noexcept : Str() {}
  // A pointer value below 0x10000 is not text but a string-table id.
  Str(const char* text);
  Str(const char* text, int count);
  Str(const Str& other);
  Str(Str&& other) noexcept : _data(other._data) { other._data = detail::emptyStr.text; }
  // `count` copies of one character; empty for count <= 0.
  Str(char c, int count);
  // UTF-16 text, one character per code unit; what Windows-1251 lacks becomes "?".
  Str(const char16_t* wide);
  Str(const std::u16string& wide);
  ~Str() {
    if (_data != detail::emptyStr.text) releaseData(header());
  }

  Str& operator=(const Str& other) { return assign(other); }
  Str& operator=(Str&& other) noexcept;
  Str& operator=(const char* text) { return assign(text); }
  Str& operator=(char c) { return assign(c); }
  Str& operator=(const char16_t* wide) { return assign(wide); }
  Str& operator=(const std::u16string& wide) { return assign(wide); }

  Str& assign(const Str& other);
  Str& assign(const char* text);  // always copies; null counts as ""
  Str& assign(const char* text, int count);
  Str& assign(char c);
  Str& assign(const char16_t* wide);
  Str& assign(const std::u16string& wide);
  // Makes the string empty; the text of a shared buffer stays with its other owners.
  void empty();

  void append(const char* text, int count);
  Str& operator+=(const Str& other);
  Str& operator+=(const char* text);  // null appends nothing
  Str& operator+=(char c);

  int length() const { return header()->length; }
  int capacity() const { return header()->capacity; }
  bool isEmpty() const { return length() == 0; }
  const char* c_str() const { return _data; }
  operator const char*() const { return _data; }
  char getAt(int index) const { return _data[index]; }
  char operator[](int index) const { return _data[index]; }

  // Writable characters for at least `minLength` characters; the text is kept. Every
  // write through the pointer ends with releaseBuffer.
  char* getBuffer(int minLength);
  // Sets the length after a write through getBuffer (-1: up to the first NUL).
  void releaseBuffer(int newLength = -1);
  char* getBufferSetLength(int length);
  // The caller keeps `index` within the text.
  void setAt(int index, char c);

  // Replaces the text with string-table entry `id` (at most 255 bytes); true when the
  // result is not empty. A missing or longer entry leaves the string empty.
  bool loadString(unsigned id);

  // Low-level steps of the buffer management, for the string types built on this one.
  void allocBuffer(int count);
  static void freeBuffer(StrExData* data);
  void release();
  static void releaseData(StrExData* data) noexcept;
  void copyBeforeWrite();
  void allocBeforeWrite(int count);
  void assignCopy(int count, const char* text);
  void allocCopy(Str& target, int count, int start, int extra) const;
  void concatCopy(int count1, const char* text1, int count2, const char* text2);

  StrExData* header() const { return reinterpret_cast<StrExData*>(_data) - 1; }

 protected:
  char* _data;
};

class StrEx : public Str {
 public:
  using Str::Str;
  StrEx() noexcept = default;
  StrEx(const StrEx&) = default;
  StrEx(StrEx&&) noexcept = default;
  StrEx(const Str& other) : Str(other) {}
  StrEx(Str&& other) noexcept : Str(std::move(other)) {}

  StrEx& operator=(const StrEx& other) { return static_cast<StrEx&>(assign(other)); }
  StrEx& operator=(StrEx&& other) noexcept {
    Str::operator=(std::move(other));
    return *this;
  }
  StrEx& operator=(const Str& other) { return static_cast<StrEx&>(assign(other)); }
  StrEx& operator=(const char* text) { return static_cast<StrEx&>(assign(text)); }
  StrEx& operator=(char c) { return static_cast<StrEx&>(assign(c)); }
  StrEx& operator=(const char16_t* wide) { return static_cast<StrEx&>(assign(wide)); }
  StrEx& operator=(const std::u16string& wide) { return static_cast<StrEx&>(assign(wide)); }
  StrEx& operator+=(const Str& other) { return static_cast<StrEx&>(Str::operator+=(other)); }
  StrEx& operator+=(const char* text) { return static_cast<StrEx&>(Str::operator+=(text)); }
  StrEx& operator+=(char c) { return static_cast<StrEx&>(Str::operator+=(c)); }

  // Positions are 0-based byte indexes, -1 is "not found". Searches that take a C
  // string see the text up to its first NUL; the operations that say "stored length"
  // see all of it. A null C-string argument counts as "".

  // Byte equality up to the first NULs; equals compares the whole stored lengths.
  bool operator==(const char* text) const;
  bool operator==(const StrEx& other) const { return *this == other.c_str(); }
  bool equals(const Str& other) const;
  // Byte order (unsigned) as -1, 0 or 1.
  int compareBytes(const char* text) const;
  bool startsWith(const char* text) const;
  // Order by the current alphabet (compareText, compareTextNoCase) of the whole text
  // against a C string; < 0, 0 or > 0.
  int compare(const char* text) const;
  int compareNoCase(const char* text) const;
  int commonPrefixLength(const char* text) const;
  int commonSuffixLength(const char* text) const;
  char getLastChar() const { return isEmpty() ? '\0' : _data[length() - 1]; }

  // The caller keeps `from` >= 0 for the forward searches.
  int find(char c, int from = 0) const;
  int reverseFind(char c) const;
  // An empty text is found at `from`; -1 when `from` lies beyond the end.
  int find(const char* text, int from = 0) const;
  int findOneOf(const char* set, int from = 0) const;
  // Last position at or before `from` (< 0 or beyond the end: the last character).
  int reverseFindOneOf(const char* set, int from = -1) const;
  int findFirstNotOf(const char* set, int from = 0) const;
  // Windows-1251 case rules of the code page, not of the alphabet.
  int findNoCase(const char* text, int from = 0) const;
  // The last occurrence that starts at or before `from` (-1: anywhere).
  int reverseFind(const char* text, int from) const;
  int reverseFindNoCase(const char* text, int from = -1) const;

  // Item n (0 = first) of the text split at every non-overlapping separator; "" beyond
  // the last item. An empty separator does not split.
  StrEx getToken(const char* separator, int n) const;
  int getTokenCount(const char* separator) const;
  // The text between the n-th `open` and the next `close` after it; "" when either is
  // missing.
  StrEx getDelimited(const char* open, const char* close, int n = 0) const;

  // Over the stored length: no blanks or tabs at the ends, one blank for each inner run.
  void collapseSpaces();
  // White space is blank, tab, line feed, vertical tab, form feed and carriage return.
  void trimLeft();
  void trimRight();
  // These three leave a text made only of the characters they remove unchanged.
  void trimLineBreaks();
  void trimChars(const char* set);
  void trimPunctuation();
  // At or beyond the end, the gap is filled with blanks first. A negative position is
  // std::invalid_argument.
  void insert(int position, const char* text);
  void insert(int position, char c);
  // A negative count, or one past the end, erases to the end.
  void erase(int position, int count = 1);
  // Over the stored length; the count replaced.
  int replace(char from, char to);
  // Replaces every non-overlapping occurrence of `from`, left to right, by `to`; the
  // count. Text after an embedded NUL is searched too, but no occurrence spans a NUL.
  // An empty `from` changes nothing.
  int replace(const char* from, const char* to);
  int removeAll(char c);
  // Windows-1251 case rules of the code page; toLower follows the current alphabet.
  void makeLower();
  void makeReverse();
  // Upper-case letters of the current alphabet become lower-case; whether any changed.
  bool toLower();

  // Counts are cut to the text; the whole text shares the buffer.
  StrEx mid(int first, int count) const;
  StrEx mid(int first) const;
  StrEx left(int count) const;
  StrEx right(int count) const;

  // The whole text, blanks around it collapsed, must be one number that fits in 32 bits
  // ("0x" taken in radix 16, radix 0 by prefix); a negative number never fits an
  // unsigned one. toULong and toLong write the value even on failure (clamped), the
  // others only on success.
  bool toULong(std::uint32_t& value, int radix = 10) const;
  bool toLong(std::int32_t& value, int radix = 10) const;
  bool toByte(std::uint8_t& value, int radix = 10) const;
  bool toWord(std::uint16_t& value, int radix = 10) const;
  bool toDWord(std::uint32_t& value, int radix = 10) const;
  bool toInt(int& value, int radix = 10) const;
  // "+", "true", "on", "yes", "1" and "-", "false", "off", "no", "0", any ASCII case.
  bool toBool(bool& value) const;

  // printf-style, numbers the C way; the string becomes exactly the formatted text.
  StrEx& format(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

StrEx operator+(const Str& a, const Str& b);
StrEx operator+(const Str& a, const char* b);
StrEx operator+(const char* a, const Str& b);
StrEx operator+(const Str& a, char b);

// Digits in radix 2 to 36 (lower-case letters above 9), a minus sign only for a negative
// value in radix 10. Another radix is std::invalid_argument.
StrEx toString(std::int32_t value, int radix = 10);
StrEx toString(std::uint32_t value, int radix = 10);
StrEx toString(unsigned char value, int radix = 10);
StrEx toString(const Str& text);
StrEx boolToString(bool value, bool shortForm);
StrEx collapsedSpaces(const Str& text);

// printf-style formatting with numbers the C way; the result is exactly the text.
StrEx formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
StrEx formatStringV(const char* format, va_list args);
// The same with a UTF-16 format: %s and %c take UTF-16 text (const char16_t*, char16_t),
// %hs and %hc Windows-1251 text; %n is not supported.
std::u16string formatStringW(const char16_t* format, ...);
std::u16string formatStringWV(const char16_t* format, va_list args);

StrEx toStrEx(const char* text);
StrEx toStrEx(const std::u16string& wide);

// Converts string-table entry `id` into `buffer`, terminated, when it fits in size - 1
// bytes, and returns the byte count; a missing or longer entry gives "" and 0. A null
// buffer or a size below 1 is std::invalid_argument.
int loadStringResource(unsigned id, char* buffer, int size);

}  // namespace CoreLib
