// Heaps in place of the system's private heaps. A private heap owns every block it hands
// out and frees all of them when it is destroyed, so an owner that dies whole (a
// dictionary) need not free its blocks one by one. The process heap is plain malloc and
// is never destroyed.
//
// Calls report failure by a null pointer or false; the caller decides whether that is an
// exception.
#pragma once

#include <cstddef>
#include <mutex>

namespace Platform {

class Heap {
 public:
  // maximumSize 0: the heap grows without limit; otherwise the bytes of all live blocks
  // together never exceed it. A serialized heap may be used from several threads.
  explicit Heap(std::size_t maximumSize = 0, bool serialized = false);
  // Frees every block still allocated on the heap.
  ~Heap();
  Heap(const Heap&) = delete;
  Heap& operator=(const Heap&) = delete;

  // The shared process heap: thread-safe, keeps no list of its blocks.
  static Heap& process();
  // Gives the pages the process heap holds free back to the system: a query frees most
  // of what it allocated, and without this the freed pages stay counted against the
  // program.
  static void trimProcess();
  // Lets the process heap keep at most `arenas` pools for its threads (called before any
  // thread starts). The system allocator otherwise gives most threads a pool of their
  // own, each keeping its freed pages for itself; a program whose threads allocate
  // little and seldom at once gives up no speed by sharing two.
  static void limitProcessArenas(int arenas);

  // n bytes (0 allowed), zero-filled when asked; null when refused.
  void* allocate(std::size_t n, bool zero);
  // Resizes a block of this heap, moving it when needed; bytes beyond the old size are
  // zero-filled when asked. Null (and the block untouched) when refused.
  void* reallocate(void* block, std::size_t n, bool zeroNew);
  // Shrinks a block without moving it; false for a larger size or a foreign block. The
  // system allocator cannot give back the tail of a block in place, so the bytes stay
  // with the block until it is freed; only the accounting changes.
  bool shrinkInPlace(void* block, std::size_t n);
  // False for a null pointer or a block that this heap did not hand out.
  bool free(void* block);

  // The size asked for when the block was allocated or last resized.
  std::size_t blockSize(const void* block) const;
  bool owns(const void* block) const;
  std::size_t blockCount() const;
  std::size_t bytesInUse() const;

 private:
  struct alignas(std::max_align_t) Header {
    Heap* owner;
    Header* prev;
    Header* next;
    std::size_t size;
  };
  struct ProcessTag {};
  explicit Heap(ProcessTag);

  static Header* headerOf(const void* block);
  bool ownsUnlocked(const void* block) const;
  bool fits(std::size_t oldSize, std::size_t newSize) const;
  void link(Header* h);
  void unlink(Header* h);

  // The process heap keeps no list and no counts: malloc serializes it.
  bool _tracked;
  bool _serialized;
  std::size_t _maximum;
  std::size_t _bytes = 0;
  std::size_t _blocks = 0;
  Header* _first = nullptr;
  mutable std::mutex _mutex;
};

}  // namespace Platform
