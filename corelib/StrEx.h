// The engine's 8-bit text: Windows-1251 characters in a buffer that copies share
// through an atomic reference count and that is copied before the first write to a
// shared buffer. A string object is one pointer, to the characters; the buffer's
// header lies right in front of them.
#pragma once

#include <atomic>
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

  // Order by the current alphabet (compareText, compareTextNoCase) of the whole text
  // against a C string; < 0, 0 or > 0.
  int compare(const char* text) const;
  int compareNoCase(const char* text) const;

  // Replaces every non-overlapping occurrence of `from`, left to right, by `to` (null
  // counts as ""); the count. Text after an embedded NUL is searched too, but no
  // occurrence spans a NUL. A null or empty `from` changes nothing.
  int replace(const char* from, const char* to);

  // Upper-case letters of the current alphabet become lower-case; whether any changed.
  bool toLower();
};

StrEx operator+(const Str& a, const Str& b);
StrEx operator+(const Str& a, const char* b);
StrEx operator+(const char* a, const Str& b);
StrEx operator+(const Str& a, char b);

StrEx toStrEx(const char* text);
StrEx toStrEx(const std::u16string& wide);

// Converts string-table entry `id` into `buffer`, terminated, when it fits in size - 1
// bytes, and returns the byte count; a missing or longer entry gives "" and 0. A null
// buffer or a size below 1 is std::invalid_argument.
int loadStringResource(unsigned id, char* buffer, int size);

}  // namespace CoreLib
