// One line of items joined by a separator, the separator and the backslash escaped with
// a backslash; settings values, points and rectangles, search-cache keys and version
// numbers are written and read through it.
#pragma once

#include <cstdint>

#include "corelib/Array.h"
#include "corelib/StrEx.h"

namespace CoreLib {

class DelimitedList {
 public:
  // An empty list to write.
  explicit DelimitedList(char separator = ',') : _separator(separator) {}
  // A list to read from its start; with a string, its first character separates.
  DelimitedList(const StrEx& text, char separator) : _text(text), _separator(separator) {}
  DelimitedList(const StrEx& text, const char* separator)
      : _text(text), _separator(separator ? separator[0] : '\0') {}

  // Empties the counters and starts reading `text` from its start.
  void reset(const StrEx& text);

  // The next item, unescaped. False at the end, and for a last item cut by a dangling
  // backslash. An empty text has no item; a text ending with the separator ends with an
  // empty item.
  bool next(StrEx& item);
  StrEx nextItem();
  // The next item as a number or flag; false at the end or when it does not parse.
  bool nextUInt(std::uint32_t& value);
  bool parseInt(std::int32_t& value);
  bool nextBool(bool& value);
  // Appends every remaining item (emptying the array first when asked); true when the
  // array is not empty.
  bool split(Array<StrEx>& items, bool clear = true);

  // Appends one item. With `collapse`, its blanks are collapsed first, so that what is
  // read back is exactly the collapsed item. Empty items are written only when a
  // non-empty one follows them: trailing empty items vanish.
  void append(const char* item, bool collapse = false);
  void appendAll(const Array<StrEx>& items, bool collapse = false);
  void appendUInt(std::uint32_t value);
  void appendInt(std::int32_t value);
  void appendBool(bool value);  // "+" or "-"
  // A value of the dictionaries' own types by its text form: a frequency type by its code,
  // a range as "n" or "lo;hi" (escaped where the separator is ';').
  template <typename Value>
  void addValue(const Value& value) {
    append(value.format().c_str());
  }

  StrEx getText() const { return _text; }
  char getSeparator() const { return _separator; }

 private:
  StrEx _text;
  int _itemCount = 0;
  int _writtenCount = 0;
  int _readPosition = 0;
  char _separator;
};

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

// The first two (four) items of a comma list as signed decimals; further items are
// ignored. False when one is missing or no number.
bool parsePoint(const StrEx& text, Point& point);
bool parseRect(const StrEx& text, Rect& rect);
StrEx formatPoint(std::int32_t x, std::int32_t y);
StrEx formatRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);

}  // namespace CoreLib
