// An unsorted list of strings copied into one block of text, stored as one front-coded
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

#include "corelib/PrivateHeap.h"

namespace DictLib {

class CInpZipFile;
class COutZipFile;
class COperationMeter;

class FrontCodedStrList;

// Asked of every string a list reads after its first: whether it may follow the one before
// it, of which its first `shared` characters are known to be a copy (the front coding
// says so), so that a check of their order starts there. False refuses the list.
using FrontCodedOrderCheck = bool (*)(std::string_view previous, std::string_view current,
                                      std::size_t shared);

bool readFrontCodedStrings(FrontCodedStrList& list, CInpZipFile& file, std::uint16_t key,
                           FrontCodedOrderCheck inOrder);

class FrontCodedStrList {
 public:
  FrontCodedStrList() = default;
  explicit FrontCodedStrList(CoreLib::PrivateHeap& heap) { init(heap); }
  FrontCodedStrList(const FrontCodedStrList&) = delete;
  FrontCodedStrList& operator=(const FrontCodedStrList&) = delete;

  // The strings' text goes on the heap, in one block that grows as they are added; no
  // meter. Empties the list.
  void init(CoreLib::PrivateHeap& heap);
  // Copies the text and its NUL to the end of the list.
  void add(std::string_view text);
  // Room for a string of that length and its NUL at the end of the list, to be written
  // by the caller before the next add (a reader decodes straight into it). The pointer
  // stays valid until the next add.
  char* addUninitialized(std::size_t length);
  // Room for that many strings of that many bytes in all, NULs included (a list read
  // whole knows both).
  void reserve(std::uint32_t count, std::uint32_t bytes = 0);
  void freeAll();

  int getCount() const { return static_cast<int>(_offsets.size()); }
  // Valid until the next add.
  const char* itemAt(int i) const {
    return reinterpret_cast<const char*>(_text->data()) + _offsets[static_cast<std::size_t>(i)];
  }
  // The length of string i without walking it (a search builds words from thousands).
  int lengthAt(int i) const {
    const std::size_t k = static_cast<std::size_t>(i);
    const std::uint32_t next = k + 1 < _offsets.size() ? _offsets[k + 1] : _used;
    return static_cast<int>(next - _offsets[k] - 1);
  }
  // Asks the processor to bring string i's offset, or its text, into the cache ahead of
  // its use: a search reads thousands of strings scattered over the list.
  void prefetchOffset(int i) const { __builtin_prefetch(_offsets.data() + i); }
  void prefetchText(int i) const { __builtin_prefetch(itemAt(i)); }
  // Bytes of the strings copied in, NULs included.
  int getBytesUsed() const { return static_cast<int>(_used); }
  COperationMeter* getMeter() const { return _meter; }
  void setMeter(COperationMeter* meter) { _meter = meter; }

 private:
  // Decodes a whole block of stored strings straight into the text.
  friend bool readFrontCodedStrings(FrontCodedStrList&, CInpZipFile&, std::uint16_t,
                                    FrontCodedOrderCheck);

  std::unique_ptr<CoreLib::HeapBuffer> _text;
  std::uint32_t _used = 0;
  std::vector<std::uint32_t> _offsets;
  COperationMeter* _meter = nullptr;
};

// Writes the list as one component; false when it is empty, the container is not open,
// a character below 2 occurs or the key is taken.
bool writeFrontCodedStrings(const FrontCodedStrList& list, COutZipFile& file, std::uint16_t key,
                            std::uint32_t blockSize);
// Reads a component written so into the (emptied) list; false, with the list empty, when
// the strings do not add up to the stored count and total, or `inOrder` (when given)
// refuses one.
inline bool readFrontCodedStrings(FrontCodedStrList& list, CInpZipFile& file, std::uint16_t key) {
  return readFrontCodedStrings(list, file, key, nullptr);
}

}  // namespace DictLib
