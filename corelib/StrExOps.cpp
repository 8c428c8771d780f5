// The text operations of StrEx: search, items, trimming, replacing, substrings,
// numbers and formatting.
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "corelib/StrEx.h"
#include "platform/ClassicLocale.h"
#include "platform/Encoding.h"

namespace CoreLib {

namespace {

// A null pointer becomes "", so every C-string parameter can follow the header's rule that null
// counts as "".
const char* orEmpty(const char* text) { return text ? text : ""; }

// Returns 0 for null. Every length in the buffer header is a signed 32-bit int, so a longer C
// string is reported as std::bad_alloc rather than being truncated.
int checkedLength(const char* text) {
  std::size_t n = text ? std::strlen(text) : 0;
  if (n > INT32_MAX) throw std::bad_alloc();
  return static_cast<int>(n);
}

// Tests the six characters directly instead of calling isspace, so neither the locale nor a
// negative char for Windows-1251 bytes above 0x7F changes the answer.
bool isWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The c test is needed because strchr also finds the set's own terminator; without it, a NUL would
// belong to every set, and the unbounded loop in trimChars would not stop at the end of the text.
bool inSet(const char* set, char c) { return c && std::strchr(set, c); }

// Folds only A to Z, so Cyrillic letters must match exactly. The strings are equal only when both
// end together: "Yes" matches "yes", but "yes" does not match "yesx".
bool equalsAsciiNoCase(const char* a, const char* b) {
  auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; };
  for (; *a && *b; ++a, ++b)
    if (fold(*a) != fold(*b)) return false;
  return *a == *b;
}

// Lower case by the code page: ASCII, Cyrillic and the other Windows-1251 capitals.
struct Cp1251Lower {
  // Entry b is the lower-case byte of byte b, or b itself.
  char table[256];
  // Each byte goes to Unicode, capitals are lowered, and the result is mapped back. Latin A to Z
  // and U+0410 to U+042F gain 0x20, U+0400 to U+040F gain 0x50 (U+0401 becomes U+0451), and U+0490
  // becomes U+0491. A negative result from the reverse mapping keeps the byte unchanged.
  Cp1251Lower() {
    for (int b = 0; b < 256; ++b) {
      char16_t u = Platform::cp1251ToUnicode(static_cast<unsigned char>(b));
      char16_t l = u;
      if ((u >= u'A' && u <= u'Z') || (u >= 0x0410 && u <= 0x042F))
        l = static_cast<char16_t>(u + 0x20);
      else if (u >= 0x0400 && u <= 0x040F)
        l = static_cast<char16_t>(u + 0x50);
      else if (u == 0x0490)
        l = 0x0491;
      int lb = Platform::unicodeToCp1251(l);
      table[b] = static_cast<char>(lb < 0 ? b : lb);
    }
  }
  // Indexes through unsigned char, so bytes above 0x7F reach entries 128 to 255 even where char is
  // signed.
  char operator()(char c) const { return table[static_cast<unsigned char>(c)]; }
};

// The table is built on the first call. C++ runs this construction once, even when the first calls
// come from several threads at the same time.
const Cp1251Lower& lowerByCodePage() {
  static const Cp1251Lower lower;
  return lower;
}

// Copies the text only up to its first NUL, then lowers it byte for byte. Positions in the copy
// therefore match positions in the source.
StrEx loweredByCodePage(const char* text) {
  StrEx s(orEmpty(text), checkedLength(text));
  s.makeLower();
  return s;
}

// Calls `found(position)` for each non-overlapping occurrence of `what` (not empty) in
// the NUL-separated segments of text[0, length).
template <class F>
void forEachOccurrence(const char* text, int length, const char* what, int whatLength, F found) {
  const char* end = text + length;
  // strstr stops at each embedded NUL, so the next segment starts one byte past that terminator.
  // The stored NUL at text[length] ends the last segment. For "ab\0ab" with "ab", matches are
  // found at 0 and 3.
  for (const char* segment = text; segment < end; segment += std::strlen(segment) + 1) {
    // Resuming whatLength bytes after a match keeps occurrences from overlapping: "aaaa" with "aa"
    // gives 0 and 2, not 0, 1 and 2.
    for (const char* p = std::strstr(segment, what); p; p = std::strstr(p + whatLength, what))
      found(static_cast<int>(p - text));
  }
}

}  // namespace

// Equality and order of bytes

bool StrEx::operator==(const char* text) const { return std::strcmp(_data, orEmpty(text)) == 0; }

// Comparing the lengths first means memcmp never reads past the shorter text, and bytes after an
// embedded NUL still take part.
bool StrEx::equals(const Str& other) const {
  return length() == other.length() &&
         std::memcmp(_data, other.c_str(), std::size_t(length())) == 0;
}

// strcmp compares bytes as unsigned char, which gives the unsigned order; only its sign is kept.
int StrEx::compareBytes(const char* text) const {
  int r = std::strcmp(_data, orEmpty(text));
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// A prefix longer than the stored text is false without any comparison. The compare covers the
// stored bytes, so an embedded NUL in this string can match.
bool StrEx::startsWith(const char* text) const {
  int n = checkedLength(text);
  return n <= length() && std::memcmp(_data, text, std::size_t(n)) == 0;
}

// Stops at the first differing byte or at the end of either string, so "abcd" against "abx" gives
// 2.
int StrEx::commonPrefixLength(const char* text) const {
  text = orEmpty(text);
  int n = 0;
  while (n < length() && text[n] && text[n] == _data[n]) ++n;
  return n;
}

// Walks backwards from both ends: "report.txt" against "a.txt" gives 4, for ".txt".
int StrEx::commonSuffixLength(const char* text) const {
  int textLength = checkedLength(text);
  int n = 0;
  while (n < length() && n < textLength && _data[length() - 1 - n] == text[textLength - 1 - n]) ++n;
  return n;
}

// Searching

int StrEx::find(char c, int from) const {
  // The search stops at the first embedded NUL. Searching for NUL itself gives -1, because strchr
  // would otherwise return the terminator.
  if (from >= length() || c == '\0') return -1;
  const char* p = std::strchr(_data + from, c);
  return p ? static_cast<int>(p - _data) : -1;
}

// NUL is excluded here too, since strrchr would find the terminator.
int StrEx::reverseFind(char c) const {
  if (c == '\0') return -1;
  const char* p = std::strrchr(_data, c);
  return p ? static_cast<int>(p - _data) : -1;
}

// from may equal the length, so "abc".find("", 3) gives 3.
int StrEx::find(const char* text, int from) const {
  if (from > length()) return -1;
  const char* p = std::strstr(_data + from, orEmpty(text));
  return p ? static_cast<int>(p - _data) : -1;
}

// An empty or null set finds nothing.
int StrEx::findOneOf(const char* set, int from) const {
  if (from >= length()) return -1;
  const char* p = std::strpbrk(_data + from, orEmpty(set));
  return p ? static_cast<int>(p - _data) : -1;
}

// Sees only the text before the first NUL. For "a,b;c" with set ",;" and from -1, the result is 3.
// An empty text gives -1.
int StrEx::reverseFindOneOf(const char* set, int from) const {
  int end = static_cast<int>(std::strlen(_data));
  if (from < 0 || from >= end) from = end - 1;
  for (int i = from; i >= 0; --i)
    if (inSet(orEmpty(set), _data[i])) return i;
  return -1;
}

// An empty or null set gives -1. Otherwise strspn skips the run of set members: "  x" with " "
// gives 2, and a run that reaches the end gives -1.
int StrEx::findFirstNotOf(const char* set, int from) const {
  set = orEmpty(set);
  if (!*set) return -1;
  if (from < 0) from = 0;
  int end = static_cast<int>(std::strlen(_data));
  if (from >= end) return -1;
  int i = from + static_cast<int>(std::strspn(_data + from, set));
  return i < end ? i : -1;
}

// Both sides are lowered by the same table and the plain find does the work, so from keeps its
// meaning.
int StrEx::findNoCase(const char* text, int from) const {
  return loweredByCodePage(_data).find(loweredByCodePage(text), from);
}

// Only text before the first NUL is seen. The start is clamped so the m-byte compare stays inside
// it: for "abcabc" with "bc", the search starts at 4 and finds 4. A negative from other than -1
// gives -1, since the loop never runs.
int StrEx::reverseFind(const char* text, int from) const {
  int m = checkedLength(text);
  int end = static_cast<int>(std::strlen(_data));
  if (m == 0 || m > end) return -1;
  int start = from == -1 || from > end - m ? end - m : from;
  for (int p = start; p >= 0; --p)
    if (std::memcmp(_data + p, text, std::size_t(m)) == 0) return p;
  return -1;
}

// Compares through the lowering table in place, with no copies. A from outside the text starts at
// the last position where the pattern fits.
int StrEx::reverseFindNoCase(const char* text, int from) const {
  int m = checkedLength(text);
  int end = static_cast<int>(std::strlen(_data));
  if (m == 0 || end == 0 || m > end) return -1;
  if (from < 0 || from >= end) from = end - 1;
  if (from > end - m) from = end - m;
  const Cp1251Lower& lower = lowerByCodePage();
  for (int p = from; p >= 0; --p) {
    int i = 0;
    while (i < m && lower(_data[p + i]) == lower(text[i])) ++i;
    if (i == m) return p;
  }
  return -1;
}

// Items

StrEx StrEx::getToken(const char* separator, int n) const {
  // With an empty separator the whole text is item 0, and every later item is "".
  int m = checkedLength(separator);
  if (m == 0) return n == 0 ? *this : StrEx();
  int start = 0;
  StrEx item;
  // For "a,,b" with ",", the passes give "a" (start 2), "" (start 3) and "b" (start 5, one past
  // the end), so item 3 is "".
  for (int i = 0; i <= n; ++i) {
    if (start >= length() && i > 0) return StrEx();
    int found = find(separator, start);
    int end = found < 0 ? length() : found;
    item = mid(start, end - start);
    start = found < 0 ? length() + 1 : found + m;
  }
  return item;
}

// Counts separators plus one, never overlapping and only up to the first NUL. This matches
// getToken: "a,,b" gives 3, and an empty text gives 1.
int StrEx::getTokenCount(const char* separator) const {
  int m = checkedLength(separator);
  if (m == 0) return 1;
  int count = 1;
  for (int p = find(separator, 0); p >= 0; p = find(separator, p + m)) ++count;
  return count;
}

// For "[a][b]" with "[" and "]" and n = 1: the first pass ends with search 3, the second opens at
// 3 and closes at 5, and the result is mid(4, 1), "b".
StrEx StrEx::getDelimited(const char* open, const char* close, int n) const {
  int openLength = checkedLength(open);
  int closeLength = checkedLength(close);
  int search = 0, inner = 0, closing = 0;
  for (int i = 0; i <= n; ++i) {
    int opening = find(orEmpty(open), search);
    if (opening < 0) return StrEx();
    inner = opening + openLength;
    closing = find(orEmpty(close), inner);
    if (closing < 0) return StrEx();
    // The next item starts behind this one's closing string.
    search = closing + (closeLength ? closeLength : 1);
  }
  return mid(inner, closing - inner);
}

// Changing the text in place

void StrEx::collapseSpaces() {
  // Compacts in place after copyBeforeWrite; write never passes i. Leading blanks are dropped by
  // the write > 0 test, and trailing ones because a pending blank is only written before a
  // character. " a \t b " becomes "a b".
  if (isEmpty()) return;
  copyBeforeWrite();
  int write = 0;
  bool blank = false;
  for (int i = 0; i < length(); ++i) {
    char c = _data[i];
    if (c == ' ' || c == '\t') {
      blank = true;
      continue;
    }
    if (blank && write > 0) _data[write++] = ' ';
    _data[write++] = c;
    blank = false;
  }
  // The text may have shrunk, so both the length and the terminator are reset.
  header()->length = write;
  _data[write] = '\0';
}

StrEx collapsedSpaces(const Str& text) {
  // The copy shares the buffer until collapseSpaces writes, so the argument is left as it was.
  StrEx s(text);
  s.collapseSpaces();
  return s;
}

void StrEx::trimLeft() {
  int i = 0;
  while (i < length() && isWhite(_data[i])) ++i;
  // erase takes care of copying a shared buffer.
  if (i) erase(0, i);
}

void StrEx::trimRight() {
  int end = length();
  while (end > 0 && isWhite(_data[end - 1])) --end;
  // A count of -1 erases to the end.
  if (end < length()) erase(end, -1);
}

void StrEx::trimChars(const char* set) {
  set = orEmpty(set);
  int end = length();
  while (end > 0 && inSet(set, _data[end - 1])) --end;
  // Every character is in the set, and the text is kept as it is.
  if (end == 0) return;
  int start = 0;
  while (inSet(set, _data[start])) ++start;
  if (end < length()) erase(end, -1);
  if (start) erase(0, start);
}

void StrEx::trimLineBreaks() { trimChars("\r\n"); }

// The set includes blank and tab, so these are trimmed along with the punctuation.
void StrEx::trimPunctuation() { trimChars(" \t,;:#\"()[]{}<>|/_."); }

void StrEx::insert(int position, const char* text) {
  // The negative-position check runs before the empty-text return, so insert(-1, "") still throws.
  if (position < 0) throw std::invalid_argument("negative insert position");
  int n = checkedLength(text);
  if (n == 0) return;
  int oldLength = length();
  // A position past the end is filled with blanks: "ab".insert(4, "x") gives "ab  x", with a gap
  // of 2.
  int gap = position > oldLength ? position - oldLength : 0;
  // The sum is tested before it is formed, so it cannot overflow int.
  if (n > INT32_MAX - 16 - oldLength - gap) throw std::bad_alloc();
  int newLength = oldLength + gap + n;
  StrEx result;
  result.allocBuffer(newLength);
  char* out = result._data;
  int head = position < oldLength ? position : oldLength;
  std::memcpy(out, _data, std::size_t(head));
  std::memset(out + head, ' ', std::size_t(gap));
  std::memcpy(out + head + gap, text, std::size_t(n));
  std::memcpy(out + head + gap + n, _data + head, std::size_t(oldLength - head));
  StrExData* data = header();
  // The buffer is reused only when this string is its sole owner and it is large enough. The
  // shared empty buffer has refs -1, so it always takes the moved result.
  if (data->refs.load(std::memory_order_acquire) == 1 && data->capacity >= newLength) {
    std::memcpy(_data, out, std::size_t(newLength) + 1);
    data->length = newLength;
  } else {
    *this = std::move(result);
  }
}

// A NUL character makes an empty text, so nothing is inserted.
void StrEx::insert(int position, char c) {
  const char text[2] = {c, '\0'};
  insert(position, text);
}

void StrEx::erase(int position, int count) {
  int n = length();
  // A zero count, or a position outside the text, leaves the string untouched.
  if (count == 0 || position < 0 || position >= n) return;
  if (count < 0 || count > n - position) count = n - position;
  copyBeforeWrite();
  // memmove because the ranges overlap; the extra byte moves the terminator. "hello".erase(1, 2)
  // gives "hlo".
  std::memmove(_data + position, _data + position + count, std::size_t(n - position - count) + 1);
  header()->length = n - count;
}

int StrEx::replace(char from, char to) {
  if (from == to) return 0;
  int count = 0;
  for (int i = 0; i < length(); ++i) {
    if (_data[i] != from) continue;
    // The buffer is copied only at the first match, so a shared buffer with no match is never
    // copied.
    if (count++ == 0) copyBeforeWrite();
    _data[i] = to;
  }
  return count;
}

int StrEx::replace(const char* from, const char* to) {
  int fromLength = checkedLength(from);
  if (fromLength == 0) return 0;
  int toLength = checkedLength(to);
  int count = 0;
  // The first pass only counts, so the new length is known before anything is written.
  forEachOccurrence(_data, length(), from, fromLength, [&count](int) { ++count; });
  if (count == 0) return 0;

  // Computed in long long, since the growth times the count can exceed int. For "a-b-c" with "-"
  // to "--": 5 + 1 * 2 = 7.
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
  // The tail after the last match, including any embedded NULs.
  std::memcpy(out, _data + copied, std::size_t(length() - copied));

  StrExData* data = header();
  // The same reuse rule as in insert: only a sole owner with enough capacity is overwritten in
  // place.
  if (data->refs.load(std::memory_order_acquire) == 1 && data->capacity >= newLength) {
    std::memcpy(_data, result._data, std::size_t(newLength) + 1);
    data->length = static_cast<int>(newLength);
  } else {
    *this = std::move(result);
  }
  return count;
}

int StrEx::removeAll(char c) {
  int n = length();
  // Checks the stored length first, so a text without c is never copied. The count removed is n -
  // write.
  if (!std::memchr(_data, c, std::size_t(n))) return 0;
  copyBeforeWrite();
  int write = 0;
  for (int i = 0; i < n; ++i)
    if (_data[i] != c) _data[write++] = _data[i];
  header()->length = write;
  _data[write] = '\0';
  return n - write;
}

void StrEx::makeLower() {
  const Cp1251Lower& lower = lowerByCodePage();
  // Only bytes that change are written through setAt, and the whole stored length is covered.
  for (int i = 0; i < length(); ++i)
    if (lower(_data[i]) != _data[i]) setAt(i, lower(_data[i]));
}

void StrEx::makeReverse() {
  // Reverses only the text before the first NUL; bytes after it stay in place.
  int n = static_cast<int>(std::strlen(_data));
  if (n < 2) return;
  copyBeforeWrite();
  for (int i = 0, j = n - 1; i < j; ++i, --j) std::swap(_data[i], _data[j]);
}

// Substrings

StrEx StrEx::mid(int first, int count) const {
  // Negative arguments clamp to 0, and a start past the end gives "". "hello".mid(3, 10) gives
  // "lo".
  if (first < 0) first = 0;
  if (count < 0) count = 0;
  if (first > length()) return StrEx();
  if (count > length() - first) count = length() - first;
  // The whole text is returned as a copy of this string, so it shares the buffer.
  if (first == 0 && count == length()) return *this;
  StrEx s;
  allocCopy(s, count, first, 0);
  return s;
}

// Takes everything from first to the end; a negative first counts as 0.
StrEx StrEx::mid(int first) const { return mid(first, length() - (first < 0 ? 0 : first)); }

StrEx StrEx::left(int count) const { return mid(0, count); }

StrEx StrEx::right(int count) const {
  if (count < 0) count = 0;
  // "hello".right(2) gives mid(3, 2), "lo"; a count at or above the length returns the whole text.
  if (count >= length()) return *this;
  return mid(length() - count, count);
}

// Numbers and flags

namespace {

StrEx digits(std::uint32_t magnitude, bool negative, int radix) {
  if (radix < 2 || radix > 36) throw std::invalid_argument("radix outside 2..36");
  char buffer[40];
  // Digits are written backwards from the buffer's end. The 40 bytes cover 32 binary digits, a
  // sign and the NUL. The do-while makes zero give "0"; 255 in radix 16 gives "ff".
  char* p = buffer + sizeof buffer;
  *--p = '\0';
  do {
    *--p = "0123456789abcdefghijklmnopqrstuvwxyz"[magnitude % unsigned(radix)];
    magnitude /= unsigned(radix);
  } while (magnitude);
  if (negative) *--p = '-';
  return StrEx(p);
}

struct ParsedNumber {
  // Requires at least one digit and no characters left after the digits.
  bool ok = false;  // digits taken, and nothing else left
  bool negative = false;
  bool overflow = false;  // the magnitude exceeds 2^32 - 1
  std::uint32_t magnitude = 0;
};

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  // 99 fails the digitValue(c) < radix test for every radix up to 36.
  return 99;
}

// The C library's rules for strtoul, on the text with its blanks collapsed, with the
// overflow checked at 32 bits.
ParsedNumber parseNumber(const StrEx& source, int radix) {
  ParsedNumber r;
  // Radix 0 or 2 to 36 only; any other radix leaves ok false.
  if (radix < 0 || radix == 1 || radix > 36) return r;
  // Collapsing removes blanks and tabs at the ends but keeps one blank inside, so " 42 " parses
  // and "1 000" does not.
  StrEx text = collapsedSpaces(source);
  const char* p = text.c_str();
  const char* end = p + text.length();
  while (p < end && isWhite(*p)) ++p;
  if (p < end && (*p == '+' || *p == '-')) r.negative = *p++ == '-';
  // The prefix counts only when a hex digit follows, so "0x" alone is the digit 0 followed by a
  // leftover x, and it fails.
  bool hexPrefix =
      end - p >= 3 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && digitValue(p[2]) < 16;
  if ((radix == 0 || radix == 16) && hexPrefix) {
    radix = 16;
    p += 2;
  } else if (radix == 0) {
    // With radix 0, a leading 0 selects octal.
    radix = p < end && *p == '0' ? 8 : 10;
  }
  const char* digitsStart = p;
  std::uint64_t value = 0;
  for (; p < end && digitValue(*p) < radix; ++p) {
    value = value * unsigned(radix) + unsigned(digitValue(*p));
    // The value saturates at 2^32 - 1, so even (2^32 - 1) * 36 + 35 stays well within 64 bits for
    // later digits.
    if (value > UINT32_MAX) {
      r.overflow = true;
      value = UINT32_MAX;
    }
  }
  r.magnitude = static_cast<std::uint32_t>(value);
  r.ok = p > digitsStart && p == end;
  return r;
}

}  // namespace

StrEx toString(std::int32_t value, int radix) {
  // Negating in unsigned arithmetic gives INT32_MIN the magnitude 2147483648 without signed
  // overflow. Other radixes print the two's-complement bits: -1 in radix 16 is "ffffffff".
  if (value < 0 && radix == 10) return digits(0u - static_cast<std::uint32_t>(value), true, radix);
  return digits(static_cast<std::uint32_t>(value), false, radix);
}

StrEx toString(std::uint32_t value, int radix) { return digits(value, false, radix); }

StrEx toString(unsigned char value, int radix) { return digits(value, false, radix); }

StrEx toString(const Str& text) { return StrEx(text); }

StrEx boolToString(bool value, bool shortForm) {
  if (shortForm) return StrEx(value ? "+" : "-");
  return StrEx(value ? "true" : "false");
}

bool StrEx::toULong(std::uint32_t& value, int radix) const {
  ParsedNumber n = parseNumber(*this, radix);
  // A negative number has no unsigned value: "-1" is not 4294967295.
  bool negative = n.negative && n.magnitude != 0;
  // On overflow the saturated magnitude makes value 2^32 - 1.
  value = negative ? 0 : n.magnitude;
  return n.ok && !n.overflow && !negative;
}

bool StrEx::toLong(std::int32_t& value, int radix) const {
  ParsedNumber n = parseNumber(*this, radix);
  // A negative number may reach 2^31: "-2147483648" gives magnitude 0x80000000 and then INT32_MIN.
  // Overflow clamps to INT32_MAX or INT32_MIN.
  std::uint32_t limit = n.negative ? 0x80000000u : 0x7FFFFFFFu;
  bool overflow = n.overflow || n.magnitude > limit;
  std::uint32_t magnitude = overflow ? limit : n.magnitude;
  value =
      n.negative ? static_cast<std::int32_t>(0u - magnitude) : static_cast<std::int32_t>(magnitude);
  return n.ok && !overflow;
}

bool StrEx::toByte(std::uint8_t& value, int radix) const {
  std::uint32_t v;
  // value is left untouched on failure, so "256" does not change it.
  if (!toULong(v, radix) || v > 0xFF) return false;
  value = static_cast<std::uint8_t>(v);
  return true;
}

bool StrEx::toWord(std::uint16_t& value, int radix) const {
  std::uint32_t v;
  if (!toULong(v, radix) || v > 0xFFFF) return false;
  value = static_cast<std::uint16_t>(v);
  return true;
}

bool StrEx::toDWord(std::uint32_t& value, int radix) const {
  std::uint32_t v;
  if (!toULong(v, radix)) return false;
  value = v;
  return true;
}

bool StrEx::toInt(int& value, int radix) const {
  std::int32_t v;
  if (!toLong(v, radix)) return false;
  value = v;
  return true;
}

bool StrEx::toBool(bool& value) const {
  // Collapsed first so " yes " matches; the conversion to const char* hands the text to the
  // comparison.
  StrEx text = collapsedSpaces(*this);
  static const char* const kTrue[] = {"+", "true", "on", "yes", "1"};
  static const char* const kFalse[] = {"-", "false", "off", "no", "0"};
  for (int i = 0; i < 5; ++i) {
    if (equalsAsciiNoCase(text, kTrue[i])) {
      value = true;
      return true;
    }
    if (equalsAsciiNoCase(text, kFalse[i])) {
      value = false;
      return true;
    }
  }
  // An unknown word leaves value unchanged.
  return false;
}

// Formatting

StrEx formatStringV(const char* format, va_list args) {
  // Held for the whole call, so both vsnprintf passes use the C number rules.
  Platform::ClassicLocaleScope classic;
  va_list measure;
  // The first pass consumes its va_list, so each pass works on its own copy.
  va_copy(measure, args);
  int n = std::vsnprintf(nullptr, 0, orEmpty(format), measure);
  va_end(measure);
  if (n < 0) throw std::invalid_argument("unformattable text");
  StrEx s;
  // An empty result needs no allocation.
  if (n == 0) return s;
  s.allocBuffer(n);
  va_list write;
  va_copy(write, args);
  // allocBuffer(n) holds n characters plus the NUL, which is what n + 1 lets vsnprintf write.
  std::vsnprintf(const_cast<char*>(s.c_str()), std::size_t(n) + 1, orEmpty(format), write);
  va_end(write);
  return s;
}

StrEx formatString(const char* format, ...) {
  va_list args;
  // va_end runs on every path, including exceptions, to pair with va_start.
  va_start(args, format);
  StrEx s;
  try {
    s = formatStringV(format, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
  return s;
}

StrEx& StrEx::format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The parameter named format shadows the method name here.
  try {
    *this = formatStringV(format, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
  return *this;
}

namespace {

// A printf conversion rendered by the C library into ASCII, then widened.
template <class T>
void appendNumber(std::u16string& out, const std::string& fmt, T value) {
  // Measures first, then renders into n + 1 bytes for snprintf's NUL. resize drops that NUL, and
  // each ASCII char is widened to one code unit.
  int n = std::snprintf(nullptr, 0, fmt.c_str(), value);
  if (n < 0) throw std::invalid_argument("unformattable number");
  std::string text(std::size_t(n) + 1, '\0');
  std::snprintf(text.data(), text.size(), fmt.c_str(), value);
  text.resize(std::size_t(n));
  out.append(text.begin(), text.end());
}

void appendPadded(std::u16string& out, std::u16string text, int width, int precision, bool left) {
  // Precision cuts first, then width pads with blanks. "abc" with width 5 and precision 2 gives "
  // ab".
  if (precision >= 0 && text.size() > std::size_t(precision)) text.resize(std::size_t(precision));
  std::size_t pad = width > 0 && std::size_t(width) > text.size() ? width - text.size() : 0;
  if (!left) out.append(pad, u' ');
  out += text;
  if (left) out.append(pad, u' ');
}

}  // namespace

std::u16string formatStringWV(const char16_t* format, va_list args) {
  Platform::ClassicLocaleScope classic;
  va_list ap;
  // Works on a copy so the caller's list is only read; the copy is ended on every path.
  va_copy(ap, args);
  std::u16string out;
  try {
    for (const char16_t* p = format ? format : u""; *p;) {
      if (*p != u'%') {
        out += *p++;
        continue;
      }
      ++p;
      if (*p == u'%') {
        out += *p++;
        continue;
      }
      std::string fmt = "%";
      bool left = false;
      // strchr would match the terminator for a NUL, and the < 0x80 test stops a code unit whose
      // low byte equals a flag character from counting.
      while (*p && std::strchr("-+ #0", static_cast<char>(*p)) && *p < 0x80) {
        left = left || *p == u'-';
        fmt += static_cast<char>(*p++);
      }
      int width = -1, precision = -1;
      if (*p == u'*') {
        width = va_arg(ap, int);
        // A negative '*' width means left alignment with its absolute value, following printf.
        if (width < 0) {
          left = true;
          fmt += '-';
          width = -width;
        }
        ++p;
      } else {
        // A '0' here has already been taken as a flag, so width is 0 when no other digits follow,
        // and 0 adds nothing to fmt.
        for (width = 0; *p >= u'0' && *p <= u'9'; ++p) width = width * 10 + (*p - u'0');
      }
      if (width > 0) fmt += std::to_string(width);
      if (*p == u'.') {
        ++p;
        if (*p == u'*') {
          precision = va_arg(ap, int);
          ++p;
        } else {
          for (precision = 0; *p >= u'0' && *p <= u'9'; ++p)
            precision = precision * 10 + (*p - u'0');
        }
        // A negative '*' precision is dropped, as printf treats it as absent. A bare "." gives
        // precision 0.
        if (precision >= 0) {
          fmt += '.';
          fmt += std::to_string(precision);
        }
      }
      std::string length;
      while (*p == u'h' || *p == u'l' || *p == u'L' || *p == u'z' || *p == u'j' || *p == u't')
        length += static_cast<char>(*p++);
      char16_t conversion = *p ? *p++ : 0;
      // A NUL or non-ASCII conversion cannot be narrowed into fmt.
      if (conversion == 0 || conversion >= 0x80) throw std::invalid_argument("bad wide format");
      fmt += length;
      fmt += static_cast<char>(conversion);
      switch (conversion) {
        case u'd':
        case u'i':
          // "h" and "hh" fall through to int, matching default argument promotion. "z" and "t" are
          // read as ptrdiff_t here and as size_t for the unsigned conversions.
          if (length == "l")
            appendNumber(out, fmt, va_arg(ap, long));
          else if (length == "ll")
            appendNumber(out, fmt, va_arg(ap, long long));
          else if (length == "z" || length == "t")
            appendNumber(out, fmt, va_arg(ap, std::ptrdiff_t));
          else if (length == "j")
            appendNumber(out, fmt, va_arg(ap, intmax_t));
          else
            appendNumber(out, fmt, va_arg(ap, int));
          break;
        case u'u':
        case u'o':
        case u'x':
        case u'X':
          if (length == "l")
            appendNumber(out, fmt, va_arg(ap, unsigned long));
          else if (length == "ll")
            appendNumber(out, fmt, va_arg(ap, unsigned long long));
          else if (length == "z" || length == "t")
            appendNumber(out, fmt, va_arg(ap, std::size_t));
          else if (length == "j")
            appendNumber(out, fmt, va_arg(ap, uintmax_t));
          else
            appendNumber(out, fmt, va_arg(ap, unsigned));
          break;
        case u'f':
        case u'F':
        case u'e':
        case u'E':
        case u'g':
        case u'G':
        case u'a':
        case u'A':
          if (length == "L")
            appendNumber(out, fmt, va_arg(ap, long double));
          else
            appendNumber(out, fmt, va_arg(ap, double));
          break;
        case u'p':
          appendNumber(out, fmt, va_arg(ap, void*));
          break;
        case u'c': {
          int c = va_arg(ap, int);
          // %hc takes the int as a Windows-1251 byte; %c takes it as one UTF-16 code unit. Flags
          // in fmt are not used for %c and %s, only width, precision and '-'.
          std::u16string text(1, length == "h"
                                     ? Platform::cp1251ToUnicode(static_cast<unsigned char>(c))
                                     : static_cast<char16_t>(c));
          appendPadded(out, text, width, -1, left);
          break;
        }
        case u's': {
          std::u16string text;
          if (length == "h") {
            const char* s = va_arg(ap, const char*);
            // A null pointer prints "(null)" for both kinds of text.
            text = Platform::cp1251ToUtf16(s ? s : "(null)");
          } else {
            const char16_t* s = va_arg(ap, const char16_t*);
            text = s ? s : u"(null)";
          }
          appendPadded(out, text, width, precision, left);
          break;
        }
        case u'n':
          throw std::invalid_argument("%n is not supported");
        default:
          throw std::invalid_argument("bad wide format");
      }
    }
  } catch (...) {
    va_end(ap);
    throw;
  }
  va_end(ap);
  return out;
}

std::u16string formatStringW(const char16_t* format, ...) {
  va_list args;
  // Pairs va_start with va_end on every path, as formatString does.
  va_start(args, format);
  std::u16string s;
  try {
    s = formatStringWV(format, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
  return s;
}

}  // namespace CoreLib
