// The text operations of StrEx: search, items, trimming, replacing, substrings,
// numbers and formatting.
#include <climits>
#include <cstring>
#include <new>

#include "corelib/StrEx.h"

namespace CoreLib {

namespace {

int checkedLength(const char* text) {
  std::size_t n = text ? std::strlen(text) : 0;
  if (n > INT32_MAX) throw std::bad_alloc();
  return static_cast<int>(n);
}

// Calls `found(position)` for each non-overlapping occurrence of `what` (not empty) in
// the NUL-separated segments of text[0, length).
template <class F>
void forEachOccurrence(const char* text, int length, const char* what, int whatLength, F found) {
  const char* end = text + length;
  for (const char* segment = text; segment < end; segment += std::strlen(segment) + 1) {
    for (const char* p = std::strstr(segment, what); p; p = std::strstr(p + whatLength, what))
      found(static_cast<int>(p - text));
  }
}

}  // namespace

int StrEx::replace(const char* from, const char* to) {
  int fromLength = checkedLength(from);
  if (fromLength == 0) return 0;
  int toLength = checkedLength(to);
  int count = 0;
  forEachOccurrence(_data, length(), from, fromLength, [&count](int) { ++count; });
  if (count == 0) return 0;

  long long newLength = length() + static_cast<long long>(toLength - fromLength) * count;
  if (newLength > INT32_MAX - 16) throw std::bad_alloc();
  StrEx result;
  result.allocBuffer(static_cast<int>(newLength));
  char* out = result._data;
  int copied = 0;
  forEachOccurrence(_data, length(), from, fromLength, [&](int position) {
    std::memcpy(out, _data + copied, std::size_t(position - copied));
    out += position - copied;
    if (toLength) std::memcpy(out, to, std::size_t(toLength));
    out += toLength;
    copied = position + fromLength;
  });
  std::memcpy(out, _data + copied, std::size_t(length() - copied));

  StrExData* data = header();
  if (data->refs.load(std::memory_order_acquire) == 1 && data->capacity >= newLength) {
    std::memcpy(_data, result._data, std::size_t(newLength) + 1);
    data->length = static_cast<int>(newLength);
  } else {
    *this = std::move(result);
  }
  return count;
}

}  // namespace CoreLib
