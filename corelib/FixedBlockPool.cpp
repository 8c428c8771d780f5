#include "corelib/FixedBlockPool.h"

#include <cstdlib>
#include <new>

namespace CoreLib {

namespace {

// The link word in front of a chunk; the blocks follow it and stay pointer-aligned.
constexpr std::size_t kLinkSize = sizeof(void*);

void*& linkOf(void* p) { return *static_cast<void**>(p); }

}  // namespace

FixedBlockPool::~FixedBlockPool() { freeAll(); }

void FixedBlockPool::newChunk() {
  if (_blockSize < sizeof(void*) || _blockSize % alignof(void*) != 0 || _blocksPerChunk == 0)
    throw std::bad_alloc();
  std::uint64_t bytes = std::uint64_t(_blocksPerChunk) * _blockSize + kLinkSize;
  if (bytes > SIZE_MAX) throw std::bad_alloc();
  char* chunk = static_cast<char*>(std::malloc(static_cast<std::size_t>(bytes)));
  if (!chunk) throw std::bad_alloc();
  linkOf(chunk) = _chunks;
  _chunks = chunk;
  // Pushed from the last block to the first, so the block right after the link word
  // is handed out first and consecutive allocations walk the chunk forwards.
  for (std::uint32_t i = _blocksPerChunk; i-- > 0;) {
    void* block = chunk + kLinkSize + std::size_t(i) * _blockSize;
    linkOf(block) = _freeList;
    _freeList = block;
  }
}

void* FixedBlockPool::alloc() {
  std::lock_guard<std::mutex> guard(_lock);
  if (!_freeList) newChunk();
  void* block = _freeList;
  _freeList = linkOf(block);
  return block;
}

void FixedBlockPool::free(void* block) noexcept {
  if (!block) return;
  std::lock_guard<std::mutex> guard(_lock);
  linkOf(block) = _freeList;
  _freeList = block;
}

void FixedBlockPool::freeAll() noexcept {
  std::lock_guard<std::mutex> guard(_lock);
  while (_chunks) {
    void* previous = linkOf(_chunks);
    std::free(_chunks);
    _chunks = previous;
  }
  _freeList = nullptr;
}

}  // namespace CoreLib
