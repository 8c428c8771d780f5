// Heaps of the engine: the shared process heap and the private heap that each dictionary
// owns and destroys whole, with the byte buffer and the small item array that live on one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>

namespace Platform {
class Heap;
}

namespace CoreLib {

class PrivateHeap {
 public:
  // A private heap as a dictionary uses it: not serialized, failures throw std::bad_alloc.
  // maximumSize 0 lets it grow without limit.
  explicit PrivateHeap(bool throwOnFailure = true, bool serialized = false,
                       std::size_t maximumSize = 0);
  // Destroys the heap (every block on it) unless it is borrowed.
  ~PrivateHeap();
  PrivateHeap(const PrivateHeap&) = delete;
  PrivateHeap& operator=(const PrivateHeap&) = delete;

  // The process-wide wrapper of the process heap: borrowed, throwing, serialized.
  static PrivateHeap& processHeap();

  // n bytes: a copy of n bytes of source, or zero-filled when source is null.
  void* allocate(const void* source, std::size_t n);
  // Resizes a block, which may move; new bytes are zero-filled when asked. A null block is
  // refused like any failed call.
  void* reallocate(void* block, std::size_t n, bool zero);
  // Shrinks a block without moving it; false (never an exception) when that is impossible.
  bool shrinkInPlace(void* block, std::size_t n);
  // True on success. A null block gives false; a block the heap refuses gives false or,
  // on a throwing heap, std::bad_alloc.
  bool free(void* block);
  // Frees every block at once. Nothing happens for a borrowed heap.
  void destroy();

  bool isBorrowed() const { return _borrowed; }
  bool throwsOnFailure() const { return _throw; }
  bool isSerialized() const { return _serialized; }
  bool isDestroyed() const { return _heap == nullptr; }
  // Blocks and bytes live on a private heap (0 for the process heap, which keeps no list).
  std::size_t blockCount() const;
  std::size_t bytesInUse() const;

 private:
  struct ProcessTag {};
  explicit PrivateHeap(ProcessTag);
  void* failed() const;

  Platform::Heap* _heap;
  bool _borrowed;
  bool _throw;
  bool _serialized;
};

// A byte buffer on a heap; used as the I/O buffer of files and containers.
class HeapBuffer {
 public:
  // size 0 allocates nothing; source, when given, supplies the first size bytes.
  explicit HeapBuffer(PrivateHeap& heap = PrivateHeap::processHeap(), std::uint32_t size = 0,
                      bool owned = true, const void* source = nullptr);
  ~HeapBuffer();
  HeapBuffer(const HeapBuffer&) = delete;
  HeapBuffer& operator=(const HeapBuffer&) = delete;

  // False and no change when n is the current size; n = 0 frees the block. Otherwise the
  // block is resized (it may move); when a non-throwing heap refuses, the old block is
  // given up for a fresh one unless the contents must be kept, which raises std::bad_alloc.
  // A buffer that does not own its block never resizes or frees it: it takes a fresh block
  // of its own (with the contents when they must be kept).
  bool resize(std::uint32_t n, bool keepContents);

  std::uint8_t* data() { return _data; }
  const std::uint8_t* data() const { return _data; }
  std::uint32_t size() const { return _size; }
  bool isOwned() const { return _owned; }
  PrivateHeap& heap() const { return *_heap; }

 private:
  std::uint8_t* _data = nullptr;
  std::uint32_t _size = 0;
  PrivateHeap* _heap;
  bool _owned;
};

// An array of 4-byte items on a heap, for temporary integer arrays.
template <typename T = std::int32_t>
class HeapArray {
  static_assert(sizeof(T) == 4 && std::is_trivially_copyable_v<T>,
                "HeapArray holds plain 4-byte items");

 public:
  explicit HeapArray(PrivateHeap& heap = PrivateHeap::processHeap(), int count = 0) : _heap(&heap) {
    if (count < 0) throw std::invalid_argument("HeapArray: negative count");
    if (count > 0) resize(count, false);
  }
  ~HeapArray() {
    if (_items) _heap->free(_items);
  }
  HeapArray(const HeapArray&) = delete;
  HeapArray& operator=(const HeapArray&) = delete;

  // The rules of HeapBuffer::resize, counted in items.
  bool resize(int n, bool keepContents) {
    if (n < 0) throw std::invalid_argument("HeapArray::resize: negative count");
    if (n == _count) return false;
    if (n == 0) {
      _heap->free(_items);
      _items = nullptr;
      _count = 0;
      return true;
    }
    std::size_t bytes = static_cast<std::size_t>(n) * sizeof(T);
    if (!_items) {
      _items = static_cast<T*>(_heap->allocate(nullptr, bytes));
      if (!_items) {
        _count = 0;
        return false;
      }
    } else if (void* moved = _heap->reallocate(_items, bytes, false)) {
      _items = static_cast<T*>(moved);
    } else {
      if (keepContents) throw std::bad_alloc();
      _heap->free(_items);
      _items = static_cast<T*>(_heap->allocate(nullptr, bytes));
      if (!_items) {
        _count = 0;
        return true;
      }
    }
    _count = n;
    return true;
  }

  int count() const { return _count; }
  T* data() { return _items; }
  const T* data() const { return _items; }
  T& operator[](int i) { return _items[check(i)]; }
  const T& operator[](int i) const { return _items[check(i)]; }

 private:
  int check(int i) const {
    if (i < 0 || i >= _count) throw std::invalid_argument("HeapArray: index out of range");
    return i;
  }

  T* _items = nullptr;
  int _count = 0;
  PrivateHeap* _heap;
};

}  // namespace CoreLib
