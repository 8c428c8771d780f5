// The container file of every dictionary and history file: numbered components, each a
// run of blocks, each block zlib-compressed on its own (or stored raw when that does not
// shrink it). Layout, all integers little-endian:
//
//   0  signature   kind of container
//   4  length      size of the whole file
//   8  unzipLength sum of the block sizes + 4 + 8 x N
//   12 tableOffset file offset of the block table = 20 + sum of the stored sizes
//   16 flags       feature bits, written as 0
//   20 blocks      stored bytes of blocks 0 .. N-1, back to back
//   tableOffset    N (at least 2), then per block u32 size, u32 zipSize
//
// Block N-1 is the component table: u32 count, u32 reserved, then per component u16 key,
// u16 blkCount. Components occupy consecutive blocks in table order from block 0.
//
// With flag flagBlockChecksums in the header and in the component table's reserved word,
// component checksumComponent (key 0, the last one)
// holds u32 M, then the CRC-32 of the unpacked bytes of each of the M blocks before it,
// then the CRC-32 of the component table's unpacked bytes:
// a block changed and packed again unpacks without a zlib error, and a block stored raw
// has no check of its own. Readers verify every unpacked block against it whenever the
// component is there (the flag only tells that it must be); files written
// before it are read as they always were, and their readers take the extra component for
// one they do not know.
// CInpZipFile reads, COutZipFile writes; this class holds what both need.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "corelib/BufFile.h"
#include "corelib/FastArray.h"
#include "corelib/PrivateHeap.h"

namespace DictLib {

class COperationMeter;

// The history files of the application.
inline constexpr std::uint32_t HistoryFileSignature = 0x02931AFE;

class CZipFile : public CoreLib::CBufFile {
 public:
  // A block: its uncompressed and stored lengths, where its stored bytes begin in the
  // file and where its content begins in the logical stream.
  struct BlockEntry {
    std::uint32_t size = 0;
    std::uint32_t zipSize = 0;
    std::uint32_t offset = 0;
    std::uint32_t address = 0;
  };
  struct ComponentEntry {
    std::uint16_t key = 0;
    std::uint16_t blkCount = 0;
    // Not stored: the sum of the block counts before it. Wider than the stored fields so
    // that a file of many blocks cannot make it wrap.
    std::uint32_t startBlk = 0;
  };
  // An array in the caller's memory for the item-wise operations.
  // The writers only read through it, so it can be made from const memory.
  struct ItemSpan {
    ItemSpan() = default;
    ItemSpan(void* p, std::uint32_t n, std::uint8_t size = 1) : data(p), count(n), itemSize(size) {}
    ItemSpan(const void* p, std::uint32_t n, std::uint8_t size = 1)
        : ItemSpan(const_cast<void*>(p), n, size) {}
    void* data = nullptr;
    std::uint32_t count = 0;
    std::uint8_t itemSize = 1;
    std::uint64_t byteLength() const { return std::uint64_t(count) * itemSize; }
  };

  static constexpr std::uint32_t flagBlockChecksums = 1;
  static constexpr std::uint16_t checksumComponent = 0;

  // The block table lives on `heap`; the buffers and the component table on the process
  // heap.
  explicit CZipFile(CoreLib::PrivateHeap& heap = CoreLib::PrivateHeap::processHeap());
  ~CZipFile() override;

  void flush() override;
  // Empty tables, zero counters, cleared buffers.
  virtual void reset();

  // Index in the component table, or -1.
  int findComponent(std::uint16_t key) const;
  // The same among the first n entries; n beyond the table is std::invalid_argument.
  int findComponentBefore(std::uint16_t key, int n) const;
  int getComponentCount() const { return _components.getSize(); }
  const ComponentEntry& getComponent(int index) const;
  // Logical and stored sizes of a component.
  std::uint32_t getComponentSize(int index) const;
  std::uint32_t getComponentZipSize(int index) const;

  int getBlockCount() const { return _blocks.getSize(); }
  const BlockEntry& getBlock(int index) const;

  std::uint32_t getSignature() const { return _signature; }
  std::uint32_t getLength() const { return _length; }
  std::uint32_t getUnzipLength() const { return _unzipLength; }
  std::uint32_t getTableOffset() const { return _tableOffset; }
  std::uint32_t getFlags() const { return _flags; }
  std::uint32_t getReserved() const { return _reserved; }
  std::uint32_t getPosition() const { return _position; }

 protected:
  // Moves a running meter on by n bytes (never past its total).
  static void advanceMeter(COperationMeter* meter, std::uint64_t n);
  // Grows a buffer to at least n bytes; it never shrinks.
  static void growBuffer(CoreLib::HeapBuffer& buffer, std::uint64_t n, bool keepContents);

  CoreLib::FastArray<BlockEntry> _blocks;
  std::uint32_t _length = 0;
  std::uint32_t _unzipLength = 0;
  std::uint32_t _tableOffset = 0;
  std::uint32_t _flags = 0;
  std::uint32_t _signature = 0;
  std::uint32_t _reserved = 0;
  std::uint32_t _position = 0;
  CoreLib::HeapBuffer _blockBuffer;
  CoreLib::HeapBuffer _zipBuffer;
  CoreLib::FastArray<ComponentEntry> _components;
  std::uint16_t _maxKey = 0;
  // The CRC-32 of each block's unpacked bytes, by block (flagBlockChecksums).
  std::vector<std::uint32_t> _checksums;
};

}  // namespace DictLib
