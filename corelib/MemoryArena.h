// A chunked arena for many short strings (found words, words read from files): they are
// copied into a few large chunks and freed all at once; there is no freeing of one string.
#pragma once

#include <cstddef>

#include "corelib/PrivateHeap.h"
#include "corelib/StrEx.h"

namespace CoreLib {

class MemoryArena {
 public:
  struct Chunk {
    char* memory;
    int used;
    int size;
  };

  // An arena that does not own its chunks leaves them to its heap (a dictionary's heap,
  // destroyed whole).
  explicit MemoryArena(int minimumChunkSize = 4096, PrivateHeap& heap = PrivateHeap::processHeap(),
                       bool owns = true);
  ~MemoryArena();
  MemoryArena(const MemoryArena&) = delete;
  MemoryArena& operator=(const MemoryArena&) = delete;

  // n bytes that stay valid until the arena is freed.
  void* alloc(int n);
  // Copies a NUL-terminated string with its NUL; counts its length plus one in the total.
  char* copyString(const char* text);
  // One string of the used bytes of every chunk, first to current, in order.
  StrEx join() const;
  // Adds to the total bytes copied in (for texts placed with alloc).
  void addToTotal(int n) { _total += n; }
  // Frees every chunk and the chunk table.
  void freeAll();
  // freeAll when the arena owns its chunks.
  void release();

  int totalBytes() const { return _total; }
  int chunkCount() const { return _current + 1; }
  const Chunk& chunkAt(int i) const { return _chunks[i]; }
  int minimumChunkSize() const { return _minimumChunk; }

 private:
  Chunk* _chunks = nullptr;
  int _capacity = 0;
  int _current = -1;
  PrivateHeap* _heap;
  int _minimumChunk;
  bool _owns;
  int _total = 0;
};

}  // namespace CoreLib
