// A string array whose component may stay in its container: its blocks are then unpacked
// one after the other, from the first, only as far as the strings asked for reach. The
// stored form is StrArray's (strings with their NULs back to back), and the writer never
// splits a string between two blocks, so every block ends with a whole string.
//
// Strings are read by index and a block's count is known only once it is unpacked, so
// string i costs the blocks up to the one that holds it: cheap for arrays whose common
// items come first (the grammatical dictionary's models are numbered as they first occur).
#pragma once

#include <atomic>
#include <cstdint>

#include "dictlib/strarrays/StrArray.h"

namespace DictLib {

class BlockwiseStrArray : public StrArray {
 public:
  explicit BlockwiseStrArray(CoreLib::PrivateHeap& heap = CoreLib::PrivateHeap::processHeap())
      : StrArray(heap) {}

  void clear();

  // Keeps the container for unpacking the component's blocks later; none is unpacked
  // yet. False, with the array cleared, when the component is missing or empty. The
  // container must stay open while the array is attached.
  bool attach(CInpZipFile& file, std::uint16_t key);
  bool isAttached() const { return _attached.load(std::memory_order_acquire); }

  // Unpacks blocks until string i is in memory or none is left; then detaches. False
  // when string i is not there after all (beyond the strings, or a block is damaged).
  // The strings unpacked before never move. Not safe against concurrent calls: the
  // owner holds a lock while the array is attached.
  bool unpackThrough(int i);
  // Every block that is left; false when one is damaged.
  bool unpackAll();
  // Whether a block failed to unpack: the strings from it on are missing.
  bool hasDamagedBlock() const { return _damaged; }

 private:
  CInpZipFile* _container = nullptr;
  std::atomic<bool> _attached{false};
  bool _damaged = false;
  std::uint32_t _nextBlock = 0;
  std::uint32_t _endBlock = 0;
};

}  // namespace DictLib
