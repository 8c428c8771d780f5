/*
 * Writes and reads one separated line of escaped items. Reading walks _readPosition through the
 * text; writing counts items so that empty ones are written only when a later item needs them. The
 * number, flag, point and rectangle helpers all go through next and append.
 */
#include "corelib/DelimitedList.h"

#include <string>

namespace CoreLib {

void DelimitedList::reset(const StrEx& text) {
  _text = text;
  _itemCount = _writtenCount = _readPosition = 0;
}

// A _readPosition above the length marks the list as read through. Example: "a,b," gives "a"
// (position 2), "b" (position 4), then at position 4 an empty item, then false.
bool DelimitedList::next(StrEx& item) {
  item.empty();
  const int length = _text.length();
  if (length == 0 || _readPosition > length) return false;
  if (_readPosition == length) {  // the text ended with a separator
    _readPosition = length + 1;
    return true;
  }
  std::string out;
  const char* text = _text.c_str();
  for (int p = _readPosition; p < length; ++p) {
    char c = text[p];
    // A backslash makes the next character literal, so an escaped separator or backslash lands in
    // the item.
    if (c == '\\') {
      if (++p == length) {  // a dangling backslash: the item is lost
        _readPosition = length + 1;
        return false;
      }
      out.push_back(text[p]);
    } else if (c == _separator) {
      _readPosition = p + 1;
      item.assign(out.data(), static_cast<int>(out.size()));
      return true;
    } else {
      out.push_back(c);
    }
  }
  _readPosition = length + 1;
  item.assign(out.data(), static_cast<int>(out.size()));
  return true;
}

StrEx DelimitedList::nextItem() {
  StrEx item;
  next(item);
  return item;
}

bool DelimitedList::nextUInt(std::uint32_t& value) {
  StrEx item;
  return next(item) && item.toULong(value, 10);
}

bool DelimitedList::parseInt(std::int32_t& value) {
  StrEx item;
  return next(item) && item.toLong(value, 10);
}

bool DelimitedList::nextBool(bool& value) {
  StrEx item;
  return next(item) && item.toBool(value);
}

bool DelimitedList::split(Array<StrEx>& items, bool clear) {
  if (clear) items.removeAll();
  StrEx item;
  while (next(item)) items.add(item);
  return items.getSize() > 0;
}

void DelimitedList::append(const char* item, bool collapse) {
  StrEx source(item);
  // Collapsing after escaping could drop the blank that an escape stands before and
  // leave a dangling backslash that glues this item to the next.
  if (collapse) source.collapseSpaces();
  // An empty item is only counted; the separators it needs are written with the next non-empty
  // item.
  if (source.isEmpty()) {
    ++_itemCount;
    return;
  }
  // The separators stand for the items since the last one written. Example: appending "a", "b", ""
  // and "c" writes "a,b" and then two separators before "c", giving "a,b,,c"; a leading ""
  // followed by "x" writes ",x".
  if (_itemCount != _writtenCount) {
    int separators = _itemCount == _writtenCount + 1 ? 1 : _itemCount - _writtenCount;
    _text += StrEx(_separator, separators);
  }
  _writtenCount = _itemCount;
  std::string escaped;
  for (const char* p = source.c_str(); p != source.c_str() + source.length(); ++p) {
    if (*p == _separator || *p == '\\') escaped.push_back('\\');
    escaped.push_back(*p);
  }
  _text.append(escaped.data(), static_cast<int>(escaped.size()));
  ++_itemCount;
}

void DelimitedList::appendAll(const Array<StrEx>& items, bool collapse) {
  for (int i = 0; i < items.getSize(); ++i) append(items[i], collapse);
}

void DelimitedList::appendUInt(std::uint32_t value) { append(std::to_string(value).c_str()); }

void DelimitedList::appendInt(std::int32_t value) { append(std::to_string(value).c_str()); }

void DelimitedList::appendBool(bool value) { append(value ? "+" : "-"); }

// The point is assigned only when both numbers parse, so a failure leaves it as it was.
bool parsePoint(const StrEx& text, Point& point) {
  DelimitedList list(text, ',');
  Point p;
  if (!list.parseInt(p.x) || !list.parseInt(p.y)) return false;
  point = p;
  return true;
}

bool parseRect(const StrEx& text, Rect& rect) {
  DelimitedList list(text, ',');
  Rect r;
  if (!list.parseInt(r.left) || !list.parseInt(r.top) || !list.parseInt(r.right) ||
      !list.parseInt(r.bottom))
    return false;
  rect = r;
  return true;
}

// A zero coordinate is written as "0", never as an empty item, so both items always read back.
StrEx formatPoint(std::int32_t x, std::int32_t y) {
  DelimitedList list(',');
  list.appendInt(x);
  list.appendInt(y);
  return list.getText();
}

StrEx formatRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  DelimitedList list(',');
  list.appendInt(left);
  list.appendInt(top);
  list.appendInt(right);
  list.appendInt(bottom);
  return list.getText();
}

}  // namespace CoreLib
