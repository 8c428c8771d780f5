// An unsorted list of strings copied into a memory arena, stored as one front-coded
// component read from start to end (the rhyme dictionary's prefixes, the ending cache of
// the grammatical dictionary).
//
// Component: int32 total (bytes of the strings unpacked, NULs included), int32 count,
// byte T (the smallest character code of all strings, at least 2), then every string
// front-coded against the one before (see FrontCoder), a string never split between
// two container blocks.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "corelib/FastArray.h"
#include "corelib/MemoryArena.h"
#include "corelib/PrivateHeap.h"

namespace DictLib {

class CInpZipFile;
class COutZipFile;
class COperationMeter;

class FrontCodedStrList {
 public:
  static constexpr int kArenaChunk = 4096;

  FrontCodedStrList() = default;
  explicit FrontCodedStrList(CoreLib::PrivateHeap& heap) { init(heap); }
  FrontCodedStrList(const FrontCodedStrList&) = delete;
  FrontCodedStrList& operator=(const FrontCodedStrList&) = delete;

  // Pages of pointers and an arena of 4096-byte chunks on the heap; no meter.
  void init(CoreLib::PrivateHeap& heap);
  // Copies the text and its NUL into the arena; returns the copy.
  const char* add(std::string_view text);
  // Room for the lengths of that many strings (a list read whole knows its count).
  void reserve(std::uint32_t count);
  void freeAll();

  int getCount() const { return _index ? _index->getSize() : 0; }
  const char* itemAt(int i) const { return _index->getAt(i); }
  // The length of string i without walking it (a search builds words from thousands).
  int lengthAt(int i) const {
    const std::uint16_t n = _lengths[static_cast<std::size_t>(i)];
    return n < kLongString ? n : static_cast<int>(std::char_traits<char>::length(itemAt(i)));
  }
  // Bytes of the strings copied in, NULs included.
  int getBytesUsed() const { return _arena ? _arena->totalBytes() : 0; }
  COperationMeter* getMeter() const { return _meter; }
  void setMeter(COperationMeter* meter) { _meter = meter; }

 private:
  static constexpr std::uint16_t kLongString = 0xFFFF;

  std::unique_ptr<CoreLib::FastArray<const char*>> _index;
  std::vector<std::uint16_t> _lengths;
  std::unique_ptr<CoreLib::MemoryArena> _arena;
  COperationMeter* _meter = nullptr;
};

// Writes the list as one component; false when it is empty, the container is not open,
// a character below 2 occurs or the key is taken.
bool writeFrontCodedStrings(const FrontCodedStrList& list, COutZipFile& file, std::uint16_t key,
                            std::uint32_t blockSize);
// Reads a component written so into the (emptied) list; false, with the list empty, when
// the strings do not add up to the stored count and total.
bool readFrontCodedStrings(FrontCodedStrList& list, CInpZipFile& file, std::uint16_t key);

}  // namespace DictLib
