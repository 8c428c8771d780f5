/*
 * Implements reference-counted, copy-on-write narrow strings. Each string's _data points at its
 * characters, which follow a StrExData header holding the reference count, length and capacity,
 * and end with a NUL. Buffers of up to 512 characters come from five fixed-block pools and larger
 * ones from malloc, while every empty string points at one static buffer. Writers first make the
 * buffer their own through copyBeforeWrite, allocBeforeWrite, assignCopy or a fresh newData. A
 * buffer with a negative count is copied rather than shared. Wide text becomes Windows-1251, one
 * byte per UTF-16 unit.
 */
#include "corelib/StrEx.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include "corelib/FixedBlockPool.h"
#include "platform/Encoding.h"
#include "platform/StringTable.h"

namespace CoreLib {

namespace detail {
// Count -1, length 0 and capacity 0 make this the shared empty text. releaseData skips it, so it
// is never freed, and constinit makes it ready before any dynamic initialiser runs.
constinit EmptyStrBuffer emptyStr{{-1, 0, 0}, {}};
}  // namespace detail

namespace {

// Capacities of the five pool classes; a pool block holds the header, the characters
// and the NUL, rounded up to a multiple of 4 (then 48, 80, 144, 272 and 528 bytes).
constexpr std::int32_t kClassCapacity[5] = {32, 64, 128, 256, 512};
constexpr std::uint32_t blockSizeFor(std::int32_t capacity) {
  return (sizeof(StrExData) + capacity + 1 + 3) / 4 * 4;
}
constexpr std::uint32_t kBlocksPerChunk = 64;

// The runtime never destroys these: a string may be released by any static destructor,
// so the pools are emptied only by the last guard (see StrPoolsGuard).
union StrPools {
  constexpr StrPools()
      : pools{{blockSizeFor(32), kBlocksPerChunk},
              {blockSizeFor(64), kBlocksPerChunk},
              {blockSizeFor(128), kBlocksPerChunk},
              {blockSizeFor(256), kBlocksPerChunk},
              {blockSizeFor(512), kBlocksPerChunk}} {}
  ~StrPools() {}
  FixedBlockPool pools[5];
};
constinit StrPools strPools;
// Counts live StrPoolsGuard objects; the pools are emptied when the count drops back to zero.
constinit int guardCount = 0;

static_assert(blockSizeFor(32) == 48 && blockSizeFor(512) == 528);

// Index of the pool for a capacity, -1 for a heap buffer.
int poolIndex(std::int32_t capacity) {
  for (int i = 0; i < 5; ++i)
    if (capacity == kClassCapacity[i]) return i;
  return -1;
}

// Example: 40 characters get capacity 64, a pool block, while 600 get exactly 600 from the heap.
std::int32_t capacityFor(std::int32_t count) {
  for (std::int32_t c : kClassCapacity)
    if (count <= c) return c;
  return count;
}

// A new buffer for `count` characters (count > 0): count 1, length `count`, NUL there.
StrExData* newData(std::int32_t count) {
  if (count <= 0) throw std::invalid_argument("string buffer of no characters");
  if (count > INT32_MAX - 16) throw std::bad_alloc();
  std::int32_t capacity = capacityFor(count);
  int pool = poolIndex(capacity);
  void* block = pool >= 0 ? strPools.pools[pool].alloc()
                          : std::malloc(sizeof(StrExData) + std::size_t(capacity) + 1);
  if (!block) throw std::bad_alloc();
  // Placement-new of the header; the caller fills in the count characters.
  StrExData* data = ::new (block) StrExData{{1}, count, capacity};
  data->data()[count] = '\0';
  return data;
}

// A pointer value below 0x10000 is taken as a string-table id rather than as text, so Str(const
// char*) loads that entry.
bool isStringId(const char* text) { return reinterpret_cast<std::uintptr_t>(text) < 0x10000; }

char toCp1251(char16_t unit) {
  int b = Platform::unicodeToCp1251(unit);
  // A negative result means no Windows-1251 byte exists for the unit.
  return b < 0 ? '?' : static_cast<char>(b);
}

}  // namespace

namespace detail {

StrPoolsGuard::StrPoolsGuard() noexcept { ++guardCount; }

StrPoolsGuard::~StrPoolsGuard() {
  // Only the last guard frees the pools, so strings released by earlier static destructors still
  // return their blocks to live pools.
  if (--guardCount == 0)
    for (FixedBlockPool& pool : strPools.pools) pool.freeAll();
}

}  // namespace detail

// Construction

Str::Str(const char* text) : Str() {
  if (!text) return;
  if (isStringId(text)) {
    // The low 16 bits give the id; a missing entry leaves the string empty.
    loadString(static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(text)) & 0xFFFF);
    return;
  }
  std::size_t n = std::strlen(text);
  if (n > INT32_MAX) throw std::bad_alloc();
  if (n) {
    allocBuffer(static_cast<int>(n));
    std::memcpy(_data, text, n);
  }
}

Str::Str(const char* text, int count) : Str() {
  if (count < 0) throw std::invalid_argument("negative string length");
  if (count && !text) throw std::invalid_argument("null text with a length");
  if (count) {
    allocBuffer(count);
    std::memcpy(_data, text, std::size_t(count));
  }
}

Str::Str(const Str& other) : Str() {
  StrExData* data = other.header();
  // A count of zero or more is shared by adding one, while a negative count marks a private buffer
  // whose text is copied. The empty buffer is negative too, but its length is 0, so the string
  // simply stays empty.
  if (data->refs.load(std::memory_order_relaxed) >= 0) {
    data->refs.fetch_add(1, std::memory_order_relaxed);
    _data = other._data;
  } else if (data->length) {
    allocBuffer(data->length);
    std::memcpy(_data, other._data, std::size_t(data->length));
  }
}

Str::Str(char c, int count) : Str() {
  if (count > 0) {
    allocBuffer(count);
    std::memset(_data, c, std::size_t(count));
  }
}

Str::Str(const char16_t* wide) : Str() { assign(wide); }

Str::Str(const std::u16string& wide) : Str() { assign(wide); }

// Buffer management

void Str::allocBuffer(int count) {
  if (count == 0) {
    _data = detail::emptyStr.text;
    return;
  }
  _data = newData(count)->data();
}

// The pool is found again from the capacity, so a buffer's capacity must keep its class value.
void Str::freeBuffer(StrExData* data) {
  int pool = poolIndex(data->capacity);
  data->~StrExData();
  if (pool >= 0)
    strPools.pools[pool].free(data);
  else
    std::free(data);
}

void Str::releaseData(StrExData* data) noexcept {
  if (data == &detail::emptyStr.header) return;
  // fetch_sub returns the old count: 1 means this was the last reference, and a buffer with a
  // negative count is freed at once.
  if (data->refs.fetch_sub(1, std::memory_order_acq_rel) <= 1) freeBuffer(data);
}

void Str::release() {
  releaseData(header());
  _data = detail::emptyStr.text;
}

void Str::copyBeforeWrite() {
  StrExData* data = header();
  // A count of one or less means no other string sees the buffer, so writing in place is allowed.
  if (data->refs.load(std::memory_order_acquire) <= 1) return;
  if (data->length == 0) {
    release();
    return;
  }
  StrExData* copy = newData(data->length);
  std::memcpy(copy->data(), _data, std::size_t(data->length) + 1);
  releaseData(data);
  _data = copy->data();
}

void Str::allocBeforeWrite(int count) {
  StrExData* data = header();
  // Only room is made here: the old text is not kept, and the new length is count, for the caller
  // to fill.
  if (data->refs.load(std::memory_order_acquire) > 1 || count > data->capacity) {
    // Allocate first: on failure the string keeps its buffer.
    StrExData* fresh = count ? newData(count) : &detail::emptyStr.header;
    releaseData(data);
    _data = fresh->data();
  }
}

void Str::assignCopy(int count, const char* text) {
  if (count < 0) throw std::invalid_argument("negative string length");
  StrExData* data = header();
  if (count == 0) {
    empty();
    return;
  }
  if (data->refs.load(std::memory_order_acquire) > 1 || count > data->capacity) {
    // The text may lie in the old buffer: copy before letting it go.
    StrExData* fresh = newData(count);
    std::memcpy(fresh->data(), text, std::size_t(count));
    releaseData(data);
    _data = fresh->data();
    return;
  }
  // memmove is used because text may lie inside this very buffer, such as part of the string
  // itself.
  std::memmove(_data, text, std::size_t(count));
  data->length = count;
  _data[count] = '\0';
}

void Str::allocCopy(Str& target, int count, int start, int extra) const {
  // The result has length count + extra; the extra characters after the copy are left for the
  // caller to fill.
  int total = count + extra;
  if (total == 0) {
    target.empty();
    return;
  }
  StrExData* fresh = newData(total);
  std::memcpy(fresh->data(), _data + start, std::size_t(count));
  target.release();
  target._data = fresh->data();
}

void Str::concatCopy(int count1, const char* text1, int count2, const char* text2) {
  // With nothing to join, the string is left as it was; operator+ calls this on a fresh, empty
  // StrEx.
  if (count1 + count2 == 0) return;
  if (count1 > INT32_MAX - count2) throw std::bad_alloc();
  StrExData* fresh = newData(count1 + count2);
  if (count1) std::memcpy(fresh->data(), text1, std::size_t(count1));
  if (count2) std::memcpy(fresh->data() + count1, text2, std::size_t(count2));
  // The old buffer is released only after the copy, since text1 or text2 may be this string's own
  // buffer, as in append.
  releaseData(header());
  _data = fresh->data();
}

// Assignment

Str& Str::operator=(Str&& other) noexcept {
  if (this != &other) {
    releaseData(header());
    _data = other._data;
    other._data = detail::emptyStr.text;
  }
  return *this;
}

Str& Str::assign(const Str& other) {
  if (_data == other._data) return *this;
  StrExData* mine = header();
  StrExData* theirs = other.header();
  // When our buffer is private (other than the empty one) or theirs is, the text is copied, so
  // private buffers are never shared; otherwise their buffer is shared by count.
  if ((mine->refs.load(std::memory_order_relaxed) < 0 && mine != &detail::emptyStr.header) ||
      theirs->refs.load(std::memory_order_relaxed) < 0) {
    assignCopy(theirs->length, other._data);
  } else {
    theirs->refs.fetch_add(1, std::memory_order_relaxed);
    releaseData(mine);
    _data = other._data;
  }
  return *this;
}

Str& Str::assign(const char* text) {
  std::size_t n = text ? std::strlen(text) : 0;
  if (n > INT32_MAX) throw std::bad_alloc();
  assignCopy(static_cast<int>(n), text);
  return *this;
}

Str& Str::assign(const char* text, int count) {
  if (count && !text) throw std::invalid_argument("null text with a length");
  assignCopy(count, text);
  return *this;
}

Str& Str::assign(char c) {
  assignCopy(1, &c);
  return *this;
}

Str& Str::assign(const char16_t* wide) {
  std::size_t n = 0;
  if (wide)
    while (wide[n]) ++n;
  if (n > INT32_MAX) throw std::bad_alloc();
  if (n == 0) {
    empty();
    return *this;
  }
  allocBeforeWrite(static_cast<int>(n));
  // One byte is written per UTF-16 unit, so the length is n.
  for (std::size_t i = 0; i < n; ++i) _data[i] = toCp1251(wide[i]);
  header()->length = static_cast<int>(n);
  _data[n] = '\0';
  return *this;
}

Str& Str::assign(const std::u16string& wide) {
  // A NUL inside the wide text ends it, as for a C string.
  return assign(wide.c_str());
}

void Str::empty() {
  StrExData* data = header();
  if (data->length == 0) return;
  // A private buffer is kept and cut to nothing instead of being released.
  if (data->refs.load(std::memory_order_relaxed) < 0) {
    data->length = 0;
    _data[0] = '\0';
    return;
  }
  release();
}

// Concatenation

void Str::append(const char* text, int count) {
  if (count <= 0) {
    if (count < 0) throw std::invalid_argument("negative string length");
    return;
  }
  StrExData* data = header();
  int length = data->length;
  // Appends in place when the buffer is not shared and has room. Example: with length 10 and
  // capacity 32, appending 20 fits, while appending 30 goes to concatCopy for a 40-character
  // buffer of capacity 64.
  if (data->refs.load(std::memory_order_acquire) <= 1 && count <= data->capacity - length) {
    std::memmove(_data + length, text, std::size_t(count));
    data->length = length + count;
    _data[length + count] = '\0';
    return;
  }
  concatCopy(length, _data, count, text);
}

Str& Str::operator+=(const Str& other) {
  append(other._data, other.length());
  return *this;
}

Str& Str::operator+=(const char* text) {
  if (text) {
    std::size_t n = std::strlen(text);
    if (n > INT32_MAX) throw std::bad_alloc();
    append(text, static_cast<int>(n));
  }
  return *this;
}

Str& Str::operator+=(char c) {
  append(&c, 1);
  return *this;
}

namespace {

int checkedLength(const char* text) {
  std::size_t n = text ? std::strlen(text) : 0;
  if (n > INT32_MAX) throw std::bad_alloc();
  return static_cast<int>(n);
}

}  // namespace

StrEx operator+(const Str& a, const Str& b) {
  StrEx s;
  s.concatCopy(a.length(), a.c_str(), b.length(), b.c_str());
  return s;
}

StrEx operator+(const Str& a, const char* b) {
  StrEx s;
  s.concatCopy(a.length(), a.c_str(), checkedLength(b), b);
  return s;
}

StrEx operator+(const char* a, const Str& b) {
  StrEx s;
  s.concatCopy(checkedLength(a), a, b.length(), b.c_str());
  return s;
}

StrEx operator+(const Str& a, char b) {
  StrEx s;
  s.concatCopy(a.length(), a.c_str(), 1, &b);
  return s;
}

// Direct buffer access

char* Str::getBuffer(int minLength) {
  if (minLength < 0) throw std::invalid_argument("negative buffer length");
  StrExData* data = header();
  // Example: length 5 and minLength 100 give a new buffer of capacity 128 that still holds the 5
  // characters at length 5; the caller sets the length later with releaseBuffer.
  if (data->refs.load(std::memory_order_acquire) > 1 || data->capacity < minLength) {
    int length = data->length;
    int count = minLength > length ? minLength : length;
    // There is nothing to hold and nothing was asked for, so the shared empty text is returned.
    if (count == 0) {
      release();
      return _data;
    }
    StrExData* fresh = newData(count);
    std::memcpy(fresh->data(), _data, std::size_t(length) + 1);
    fresh->length = length;
    releaseData(data);
    _data = fresh->data();
  }
  return _data;
}

void Str::releaseBuffer(int newLength) {
  copyBeforeWrite();
  StrExData* data = header();
  // A negative length means measuring up to the first NUL within the capacity.
  if (newLength < 0) newLength = static_cast<int>(strnlen(_data, std::size_t(data->capacity)));
  if (newLength > data->capacity) throw std::invalid_argument("length beyond the buffer");
  // The shared empty buffer is never written.
  if (data == &detail::emptyStr.header) return;
  data->length = newLength;
  _data[newLength] = '\0';
}

char* Str::getBufferSetLength(int length) {
  getBuffer(length);
  if (header() != &detail::emptyStr.header) {
    header()->length = length;
    _data[length] = '\0';
  }
  return _data;
}

void Str::setAt(int index, char c) {
  // Other strings sharing the buffer keep the old character.
  copyBeforeWrite();
  _data[index] = c;
}

// String table

int loadStringResource(unsigned id, char* buffer, int size) {
  if (!buffer || size < 1) throw std::invalid_argument("no buffer for a string-table entry");
  buffer[0] = '\0';
  const std::u16string* entry = Platform::findString(id);
  // An entry too long for the buffer is not cut: the result is 0 with an empty text. Example: size
  // 256 takes at most 255 units.
  if (!entry || entry->size() > std::size_t(size - 1)) return 0;
  int n = static_cast<int>(entry->size());
  for (int i = 0; i < n; ++i) buffer[i] = toCp1251((*entry)[std::size_t(i)]);
  buffer[n] = '\0';
  return n;
}

bool Str::loadString(unsigned id) {
  char buffer[256];
  int n = loadStringResource(id, buffer, sizeof buffer);
  // A count of 0 (missing, empty or too long entry) empties the string, and false is returned.
  assignCopy(n, buffer);
  return n > 0;
}

StrEx toStrEx(const char* text) { return StrEx(text); }

StrEx toStrEx(const std::u16string& wide) { return StrEx(wide); }

}  // namespace CoreLib
