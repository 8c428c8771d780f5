/*
 * A bump allocator over a growing table of heap chunks. alloc serves bytes from the current chunk
 * and starts a new chunk, at least the minimum size, when a request does not fit. copyString and
 * addToTotal keep a running byte total, join concatenates the used bytes of every chunk, and
 * freeAll returns chunks and table to the heap.
 */
#include "corelib/MemoryArena.h"

#include <cstring>
#include <new>
#include <stdexcept>

namespace CoreLib {

namespace {

// A chunk tail larger than this goes back to the heap when a new chunk starts.
constexpr int kShrinkSlack = 256;
constexpr int kTableGrowth = 64;

}  // namespace

MemoryArena::MemoryArena(int minimumChunkSize, PrivateHeap& heap, bool owns)
    : _heap(&heap), _minimumChunk(minimumChunkSize > 0 ? minimumChunkSize : 1), _owns(owns) {}

MemoryArena::~MemoryArena() {
  try {
    release();
  } catch (...) {
  }
}

void* MemoryArena::alloc(int n) {
  if (n < 0) throw std::invalid_argument("MemoryArena::alloc: negative size");
  if (_current >= 0) {
    Chunk& c = _chunks[_current];
    // Example: with size 4096 and used 4000, a 96-byte request fits, while a 97-byte one starts a
    // new chunk.
    if (n <= c.size - c.used) {
      void* p = c.memory + c.used;
      c.used += n;
      return p;
    }
    // Before moving on, a chunk with more than 256 unused bytes gives its tail back if the heap
    // can shrink it in place; its size then equals used.
    if (c.size - c.used > kShrinkSlack && _heap->shrinkInPlace(c.memory, c.used)) c.size = c.used;
  }
  if (_current + 1 >= _capacity) {
    std::size_t bytes = sizeof(Chunk) * static_cast<std::size_t>(_capacity + kTableGrowth);
    void* table =
        _chunks ? _heap->reallocate(_chunks, bytes, true) : _heap->allocate(nullptr, bytes);
    if (!table) return nullptr;
    _chunks = static_cast<Chunk*>(table);
    _capacity += kTableGrowth;
  }
  // A request larger than the minimum gets a chunk of exactly its own size, which is then full.
  int size = n > _minimumChunk ? n : _minimumChunk;
  void* memory = _heap->allocate(nullptr, static_cast<std::size_t>(size));
  if (!memory) return nullptr;
  // The new chunk starts with used = n because this allocation occupies its head.
  _chunks[++_current] = Chunk{static_cast<char*>(memory), n, size};
  return memory;
}

char* MemoryArena::copyString(const char* text) {
  if (!text) text = "";
  std::size_t length = std::strlen(text);
  if (length >= 0x7FFFFFFF) throw std::invalid_argument("MemoryArena::copyString: text too long");
  int n = static_cast<int>(length) + 1;
  char* copy = static_cast<char*>(alloc(n));
  if (!copy) return nullptr;
  std::memcpy(copy, text, static_cast<std::size_t>(n));
  _total += n;
  return copy;
}

StrEx MemoryArena::join() const {
  StrEx text;
  if (!_chunks) return text;
  long long length = 0;
  for (int i = 0; i <= _current; ++i) length += _chunks[i].used;
  if (length > 0x7FFFFFFF) throw std::bad_alloc();
  char* out = text.getBuffer(static_cast<int>(length));
  for (int i = 0; i <= _current; ++i) {
    std::memcpy(out, _chunks[i].memory, static_cast<std::size_t>(_chunks[i].used));
    out += _chunks[i].used;
  }
  text.releaseBuffer(static_cast<int>(length));
  return text;
}

void MemoryArena::freeAll() {
  if (_chunks) {
    for (int i = 0; i <= _current; ++i) _heap->free(_chunks[i].memory);
    _heap->free(_chunks);
  }
  _chunks = nullptr;
  _capacity = 0;
  _current = -1;
  _total = 0;
}

void MemoryArena::release() {
  if (_owns) freeAll();
}

}  // namespace CoreLib
