// A large sorted list of 8-bit strings: all strings back to back in one growing heap
// buffer, each NUL-terminated, with a paged index of pointers into it. Stored as a plain
// container component (the strings with their NULs), a binary file or a text file.
#pragma once

#include <cstdint>
#include <string_view>

#include "corelib/FastArray.h"
#include "corelib/PrivateHeap.h"

namespace DictLib {

class CInpZipFile;
class COutZipFile;
class COperationMeter;

// The alphabet order of the current alphabet over NUL-terminated strings.
struct TextOrder {
  static int compare(const char* a, const char* b);
};

class StrArray : public CoreLib::SortedArrT<const char*, TextOrder> {
 public:
  explicit StrArray(CoreLib::PrivateHeap& heap = CoreLib::PrivateHeap::processHeap());
  virtual ~StrArray() = default;
  StrArray(const StrArray&) = delete;
  StrArray& operator=(const StrArray&) = delete;

  void clear();

  // Copies the text and its NUL behind the strings already held; the buffer grows to
  // max(512, twice the bytes then in use) and every index pointer moves with it.
  const char* storeString(std::string_view text);
  // Stores the text and appends its pointer; the index of the new item.
  int add(std::string_view text);

  // The whole component: strings back to back, the last one ending in a NUL.
  bool read(CInpZipFile& file, std::uint16_t key);
  // Every string with its NUL, a string never split between two blocks.
  bool write(COutZipFile& file, std::uint16_t key, std::uint32_t blockSize);
  // int32 count (not 0), then exactly that many NUL-terminated strings.
  bool loadBinaryFile(std::u16string_view path);
  // One string per line; expectedCount -1 takes any count. With rejectEmpty an empty
  // line fails the load.
  bool loadTextFile(std::u16string_view path, int expectedCount, bool rejectEmpty);

  std::int32_t getTotalBytes() const { return _totalBytes; }
  COperationMeter* getMeter() const { return _meter; }
  void setMeter(COperationMeter* meter) { _meter = meter; }

  // First index in [from, to) whose string is not less than the key; `to` when none.
  int lowerBoundIn(const char* key, int from, int to) const {
    return lowerBoundInRange(key, from, to);
  }
  // Index in [from, to) of the string equal to the key byte for byte, looked for at the
  // lower bound and just before it; -1 when absent.
  int findIn(const char* key, int from, int to) const;

 protected:
  // Room for n more bytes in the buffer, keeping the strings and moving the index.
  void reserveBytes(std::uint32_t n);
  // Sizes the buffer to exactly n bytes (the strings must fit).
  void setBufferSize(std::uint32_t n);
  // Points the index at the strings of buffer[0, size); false unless they end in a NUL
  // and number exactly `expected` (-1: any).
  bool indexBuffer(std::uint32_t size, int expected);
  std::uint8_t* bufferData() { return _buffer.data(); }
  std::uint32_t bufferSize() const { return _buffer.size(); }

  CoreLib::HeapBuffer _buffer;
  std::int32_t _totalBytes = 0;
  COperationMeter* _meter = nullptr;
};

}  // namespace DictLib
