// A pool of equal-sized memory blocks, grown a chunk at a time and never shrunk until
// freeAll: the string buffers of up to 512 characters come from five of these, so
// short strings never reach the general heap once their pool has grown.
#pragma once

#include <cstdint>
#include <mutex>

namespace CoreLib {

class FixedBlockPool {
 public:
  // Constant-initialisable, so a global pool exists before any dynamic initialiser runs.
  constexpr FixedBlockPool(std::uint32_t blockSize, std::uint32_t blocksPerChunk) noexcept
      : _blockSize(blockSize), _blocksPerChunk(blocksPerChunk) {}
  FixedBlockPool(const FixedBlockPool&) = delete;
  FixedBlockPool& operator=(const FixedBlockPool&) = delete;
  ~FixedBlockPool();

  // A block of blockSize() bytes, aligned for a pointer. Throws std::bad_alloc.
  void* alloc();
  // Takes a block of this pool back; a null block is ignored.
  void free(void* block) noexcept;
  // Returns every chunk to the heap: all blocks handed out become invalid.
  void freeAll() noexcept;

  std::uint32_t blockSize() const { return _blockSize; }
  std::uint32_t blocksPerChunk() const { return _blocksPerChunk; }

 private:
  void newChunk();

  std::uint32_t _blockSize;
  std::uint32_t _blocksPerChunk;
  void* _chunks = nullptr;    // each chunk's first word links to the previous chunk
  void* _freeList = nullptr;  // each free block's first word links to the next one
  std::mutex _lock;
};

}  // namespace CoreLib
