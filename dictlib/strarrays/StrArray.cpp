/*
 * Keeps strings as NUL-terminated copies back to back in one heap buffer, while the sorted-array
 * base holds a pointer to each copy. storeString appends bytes and grows the buffer, and
 * setBufferSize moves every pointer whenever the buffer moves, so the index and the buffer must
 * change together. indexBuffer rebuilds the pointers over bytes read whole from a container
 * component or a binary file. loadTextFile adds strings line by line and then shrinks the buffer
 * to exactly the bytes used.
 */
#include "dictlib/strarrays/StrArray.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "corelib/BufFile.h"
#include "corelib/Letters.h"
#include "dictlib/container/InpZipFile.h"
#include "dictlib/container/OutZipFile.h"
#include "dictlib/meter/MeterSteps.h"
#include "platform/Encoding.h"
#include "platform/File.h"

namespace DictLib {

int TextOrder::compare(const char* a, const char* b) {
  return CoreLib::compareText(a, static_cast<int>(std::strlen(a)), b,
                              static_cast<int>(std::strlen(b)));
}

StrArray::StrArray(CoreLib::PrivateHeap& heap) : SortedArrT(heap), _buffer(heap) {}

void StrArray::clear() {
  removeAll();
  _buffer.resize(0, false);
  _totalBytes = 0;
}

void StrArray::reserveBytes(std::uint32_t n) {
  const std::uint64_t needed = std::uint64_t(_totalBytes) + n;
  if (needed <= _buffer.size()) return;
  // The byte total is an int32, so a buffer past its range is refused before any growth.
  if (needed > 0x7FFFFFFF) throw std::bad_alloc();
  // The new size doubles what is needed, with a floor of 512 bytes: 300 bytes held plus 10 asked
  // gives 620, and 100 held plus 5 asked gives 512.
  setBufferSize(static_cast<std::uint32_t>(
      std::max<std::uint64_t>(512, std::min<std::uint64_t>(2 * needed, 0x7FFFFFFF))));
}

void StrArray::setBufferSize(std::uint32_t n) {
  if (n < static_cast<std::uint32_t>(_totalBytes))
    throw std::invalid_argument("StrArray: the strings do not fit into the buffer");
  const auto oldBase = reinterpret_cast<std::uintptr_t>(_buffer.data());
  const std::uint32_t oldSize = _buffer.size();
  _buffer.resize(n, true);
  const auto newBase = reinterpret_cast<std::uintptr_t>(_buffer.data());
  // The pointers need moving only when the resize gave the buffer a new address.
  if (newBase == oldBase) return;
  for (int i = 0, count = getSize(); i < count; ++i) {
    const auto p = reinterpret_cast<std::uintptr_t>(itemAt(i));
    // The unsigned subtraction wraps for a pointer below the old base, so this one comparison
    // catches pointers on either side of the old buffer.
    if (p - oldBase >= oldSize)
      throw std::invalid_argument("StrArray: an index item points outside the buffer");
    itemAt(i) = reinterpret_cast<const char*>(newBase + (p - oldBase));
  }
}

const char* StrArray::storeString(std::string_view text) {
  const auto n = static_cast<std::uint32_t>(text.size() + 1);
  reserveBytes(n);
  // The pointer is taken after reserveBytes, which may move the buffer. The returned pointer stays
  // valid only until the buffer next moves, whereas the index entries are moved with it.
  char* copy = reinterpret_cast<char*>(_buffer.data()) + _totalBytes;
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  _totalBytes += static_cast<std::int32_t>(n);
  return copy;
}

// The index is not re-sorted here; ZipStrArray sorts before writing.
int StrArray::add(std::string_view text) { return FastArray::add(storeString(text)); }

int StrArray::findIn(const char* key, int from, int to) const {
  // Only the lower bound and the item just before it are compared byte for byte, so an equal
  // string further on in [from, to) is not found.
  const int r = lowerBoundInRange(key, from, to);
  if (r < to && std::strcmp(itemAt(r), key) == 0) return r;
  if (r > from && std::strcmp(itemAt(r - 1), key) == 0) return r - 1;
  return -1;
}

bool StrArray::indexBuffer(std::uint32_t size, int expected) {
  removeAll();
  const char* data = reinterpret_cast<const char*>(_buffer.data());
  // A NUL as the last byte guarantees that the strlen walk below stops inside the buffer; a size
  // of 0 holds no strings.
  if (size == 0 || data[size - 1] != '\0') return false;
  int strings = 0;
  for (std::uint32_t at = 0; at < size;
       at += static_cast<std::uint32_t>(std::strlen(data + at)) + 1) {
    // A string beyond the expected count fails the load at once rather than after the walk.
    if (expected >= 0 && strings == expected) return false;
    FastArray::add(data + at);
    ++strings;
  }
  return expected < 0 || strings == expected;
}

bool StrArray::read(CInpZipFile& file, std::uint16_t key) {
  clear();
  const int index = file.isOpen() ? file.findComponent(key) : -1;
  if (index < 0) return false;
  const std::uint32_t size = file.getComponentSize(index);
  // The size must fit the int32 byte total.
  if (size == 0 || size > 0x7FFFFFFF) return false;
  _buffer.resize(size, false);
  if (!file.selectComponent(index) || !file.readItems(CZipFile::ItemSpan(_buffer.data(), size)) ||
      !indexBuffer(size, -1)) {
    clear();
    return false;
  }
  _totalBytes = static_cast<std::int32_t>(size);
  return true;
}

bool StrArray::write(COutZipFile& file, std::uint16_t key, std::uint32_t blockSize) {
  if (!file.isOpen()) return false;
  file.setBlockSize(blockSize);
  if (!file.beginComponent(key)) return false;
  const int count = getSize();
  MeterRun meter(_meter);
  if (_meter) {
    _meter->showSavingPath(file.getFilePath());
    _meter->setRange(static_cast<std::uint32_t>(count), 20);
  }
  for (int i = 0; i < count; ++i) {
    // A meter step that returns false cancels the run, and the method returns false without ending
    // the component.
    if (!file.writeStringWhole(itemAt(i)) || !meter.step(i + 1)) {
      meter.cancel();
      return false;
    }
  }
  file.endComponent();
  return true;
}

bool StrArray::loadBinaryFile(std::u16string_view path) {
  clear();
  try {
    Platform::File file;
    if (!file.open(Platform::utf16ToUtf8(path), Platform::File::modeRead)) return false;
    const std::int64_t length = file.length();
    // At least one byte of strings must follow the 4-byte count, and the strings must fit the
    // int32 total.
    if (length <= 4 || length - 4 > 0x7FFFFFFF) return false;
    std::int32_t count = 0;
    std::uint8_t head[4];
    if (file.read(head, 4) != 4) return false;
    // The count is little-endian: the bytes 03 00 00 00 give 3, and a top byte of 0x80 or more
    // makes the count negative, which is refused.
    count = static_cast<std::int32_t>(head[0] | head[1] << 8 | head[2] << 16 |
                                      std::uint32_t(head[3]) << 24);
    if (count <= 0) return false;
    const auto size = static_cast<std::uint32_t>(length - 4);
    _buffer.resize(size, false);
    if (file.read(_buffer.data(), size) != size || !indexBuffer(size, count)) {
      clear();
      return false;
    }
    _totalBytes = static_cast<std::int32_t>(size);
    return true;
  } catch (const Platform::FileError&) {
    clear();
    return false;
  }
}

bool StrArray::loadTextFile(std::u16string_view path, int expectedCount, bool rejectEmpty) {
  clear();
  try {
    CoreLib::CInpBufFile file(0x4000);
    if (!file.open(path)) return false;
    const std::int64_t length = file.getFile().length();
    if (length > 0x7FFFFFFF) return false;
    // The buffer is presized to the file length so that most adds need no growth; add still grows
    // it when a line needs more room, and the minimum of 1 byte applies to an empty file.
    setBufferSize(static_cast<std::uint32_t>(std::max<std::int64_t>(length, 1)));
    MeterRun meter(_meter);
    if (_meter) _meter->setRange(static_cast<std::uint32_t>(length), 20);
    CoreLib::StrEx line;
    std::int64_t done = 0;
    while (file.readLine(line)) {
      if (rejectEmpty && line.isEmpty()) {
        clear();
        return false;
      }
      add(std::string_view(line.c_str(), static_cast<std::size_t>(line.length())));
      // Progress counts each line plus one byte for its break, capped at the file length so it
      // stays inside the range set above.
      done += line.length() + 1;
      if (!meter.step(static_cast<std::int32_t>(std::min<std::int64_t>(done, length)))) {
        clear();
        return false;
      }
    }
    if (expectedCount != -1 && expectedCount != getSize()) {
      clear();
      return false;
    }
    // Shrinks the buffer to exactly the bytes used, moving the pointers if the buffer moves.
    setBufferSize(static_cast<std::uint32_t>(_totalBytes));
    return true;
  } catch (const Platform::FileError&) {
    clear();
    return false;
  }
}

}  // namespace DictLib
