// A sorted string array whose strings stay in the container file in blocks: a table of
// short block prefixes finds the block of a key, and only that block is unpacked into
// memory. Optional front coding shrinks the stored strings.
//
// Component layout (little-endian; the header and the block table lie wholly in the
// component's first container block):
//   0   int32 totalBytes   bytes of all strings unpacked, NULs included (not 0)
//   4   int32 count        number of strings (above 0)
//   8   byte  threshold    0: plain; 2 or more: front coded (every character >= it)
//   9   int32 blockCount   1 to 65535
//   13  blockCount x {6 bytes prefix (1..5 characters, NUL, zeros), int32 firstIndex,
//                     int32 byteSize}
// String block k (from 1) is container block (first block of the component + k): the
// strings of block k, each with its NUL; the first string of every block stored whole.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "corelib/FastArray.h"
#include "corelib/StrEx.h"
#include "dictlib/strarrays/FrontCoder.h"
#include "dictlib/strarrays/StrArray.h"

namespace DictLib {

class ZipStrArray : public StrArray {
 public:
  static constexpr int kMaxBlocks = 65535;
  static constexpr std::uint32_t kDictionaryBlockSize = 131070;

  struct Block {
    char prefix[6];  // at most 5 characters and a NUL
    std::uint8_t prefixLength;
    std::int32_t firstIndex;
    std::int32_t byteSize;  // bytes of the block's strings unpacked
  };

  explicit ZipStrArray(CoreLib::PrivateHeap& heap = CoreLib::PrivateHeap::processHeap());
  ~ZipStrArray() override;

  void clear();

  // Checks the header and the block table and keeps the container for loading blocks;
  // no block is loaded yet. False, with the array cleared, on any damage.
  bool read(CInpZipFile& file, std::uint16_t key);
  // Sorts the strings and writes them in blocks cut where the strings' distinguishing
  // starts are shortest. Writing an array still attached to a container is
  // std::invalid_argument.
  bool write(COutZipFile& file, std::uint16_t key, std::uint32_t blockSize, bool frontCoding);
  bool loadTextFile(std::u16string_view path, int expectedCount, bool rejectEmpty);
  // False when attached or for an empty text.
  bool add(std::string_view text);

  int getCount() const { return _count; }
  bool isAttached() const { return _container != nullptr; }
  int getBlockCount() const { return _blocks.getSize(); }
  const Block& getBlock(int index) const { return _blocks.getAt(index); }
  bool isFrontCoded() const { return _decoder != nullptr; }
  // Whether a block failed to load since the array was read: its strings read as empty,
  // so whoever answers from the array must report the damage.
  bool hasDamagedBlock() const { return _damagedBlock >= 0; }

  // String i (0 <= i < count), loading its block first when needed. The loaded block is
  // the array's cache, shared by every search over it: the pointer stays valid only
  // until the next call on the array, by anyone (a meter step may re-enter a search), so
  // a walk that keeps strings uses a ZipStrArrayIterator, which holds its own copy. A
  // block that cannot be unpacked (damaged) gives the empty string.
  const char* itemAt(int i);
  // Mode 0 exact, 1 the first string starting with the key, 2 and above lower bound.
  // -1 when there is none. A null key is std::invalid_argument.
  int lookup(const char* key, int mode, int hint = 0);
  // The index after the run of strings that start with the key, the run beginning at r;
  // -1 when the run reaches the end of the array.
  int prefixEnd(const char* key, int r);

  // Copies every string into memory; the array is then no longer attached. False, with
  // the array still attached, when a block is damaged.
  bool unpackAll();
  // One string per line, no line end after the last one.
  bool saveAsText(std::u16string_view path);
  CoreLib::StrEx dump();

  // The in-memory strings of a range [from, to), indexes within the loaded block; the
  // entry array of the text dictionaries orders them its own way.
  virtual int find(const char* key, int from, int to);
  virtual int lowerBound(const char* key, int from, int to);
  virtual void sort();
  virtual bool isSorted();
  // Stores the text and inserts it at its lower bound among the in-memory strings.
  virtual int insertSorted(std::string_view text);

 protected:
  // Loads block number k (from 1); false when it is damaged (nothing is then loaded).
  bool loadBlock(int k);
  // Block k's strings into the buffer: copied back when the block was unpacked lately,
  // else unpacked (and a copy kept).
  bool _unpackOrRecall(int k, std::uint32_t size);
  // Unpacks the strings of block k into the buffer from byte `at` on, unindexed; false
  // when the block is damaged or does not fit.
  bool unpackBlockAt(int k, std::uint32_t at);
  // Loads the block that should hold the key and returns the index (within the block)
  // of its exact match or lower bound, -1 when none.
  int locate(const char* key, bool exact, int hint);
  // The block number (from 1) that holds string i.
  int blockOf(int i) const;
  int comparePrefix(int blockIndex, const char* key) const;
  bool startsWith(const char* text, const char* key) const;

  std::int32_t _count = 0;
  CInpZipFile* _container = nullptr;
  std::int32_t _component = -1;
  std::int32_t _loadedFirst = 0;
  std::int32_t _loadedCount = 0;
  std::int32_t _loadedBlock = -1;
  std::int32_t _damagedBlock = -1;
  std::int32_t _storedTotalBytes = 0;
  std::uint32_t _firstContainerBlock = 0;
  CoreLib::FastArray<Block> _blocks;
  std::unique_ptr<FrontCodingDecoder> _decoder;
  std::string _decoded;
  // Copies of the blocks unpacked last, the most recent last: a search that goes back and
  // forth between neighbouring blocks (a run of lines across a block's end, the lines of
  // a short stem and those of the word) unpacks each of them once.
  static constexpr std::size_t kRecentBlocks = 4;
  struct RecentBlock {
    int block = 0;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<RecentBlock> _recent;
};

// A range of indexes of a ZipStrArray: an exact string, all strings with a prefix, or
// everything from a lower bound. The cursor of one search: its place and its current
// string are its own, so searches interleaved over one array (two views, or one
// re-entered while it runs) never see each other's block.
class ZipStrArrayIterator {
 public:
  explicit ZipStrArrayIterator(ZipStrArray& array) : _array(&array) {}

  // Mode 0 exact, 1 prefix, 2 lower bound. An empty key with mode 1 or 2 selects every
  // string. A null key is std::invalid_argument.
  bool find(const char* key, int mode);
  bool hasNext() const { return _next - _first < _count; }
  int nextIndex() const { return _next; }
  // The next string of the range, valid until this iterator's next call; its index moves
  // on.
  const char* next() {
    _current = _array->itemAt(_next++);
    return _current.c_str();
  }

  int getFirst() const { return _first; }
  int getCount() const { return _count; }

 private:
  ZipStrArray* _array;
  std::int32_t _next = 0;
  std::int32_t _first = 0;
  std::int32_t _count = 0;
  std::string _current;
};

}  // namespace DictLib
