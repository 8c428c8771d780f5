/*
 * Wraps Platform::Heap. PrivateHeap turns failed calls into std::bad_alloc or null according to
 * its flag and deletes its heap unless borrowed. HeapBuffer keeps one block with its size and
 * owned flag and resizes it through its PrivateHeap.
 */
#include "corelib/PrivateHeap.h"

#include "platform/Heap.h"

namespace CoreLib {

PrivateHeap::PrivateHeap(bool throwOnFailure, bool serialized, std::size_t maximumSize)
    : _heap(new Platform::Heap(maximumSize, serialized)),
      _borrowed(false),
      _throw(throwOnFailure),
      _serialized(serialized) {}

PrivateHeap::PrivateHeap(ProcessTag)
    : _heap(&Platform::Heap::process()), _borrowed(true), _throw(true), _serialized(true) {}

PrivateHeap::~PrivateHeap() { destroy(); }

PrivateHeap& PrivateHeap::processHeap() {
  // Never destroyed, so that blocks freed by late static destructors still find it.
  static PrivateHeap* heap = new PrivateHeap(ProcessTag{});
  return *heap;
}

void* PrivateHeap::failed() const {
  if (_throw) throw std::bad_alloc();
  return nullptr;
}

void* PrivateHeap::allocate(const void* source, std::size_t n) {
  if (!_heap) return failed();
  // Zero fill is requested only when no source will be copied over the block.
  void* block = _heap->allocate(n, source == nullptr);
  if (!block) return failed();
  if (source && n) std::memcpy(block, source, n);
  return block;
}

void* PrivateHeap::reallocate(void* block, std::size_t n, bool zero) {
  if (!_heap || !block) return failed();
  void* moved = _heap->reallocate(block, n, zero);
  return moved ? moved : failed();
}

bool PrivateHeap::shrinkInPlace(void* block, std::size_t n) {
  return _heap && _heap->shrinkInPlace(block, n);
}

bool PrivateHeap::free(void* block) {
  if (!block) return false;
  if (_heap && _heap->free(block)) return true;
  if (_throw) throw std::bad_alloc();
  return false;
}

void PrivateHeap::destroy() {
  // The borrowed process heap is never deleted. A second call finds _heap null and returns, and
  // later calls on the object go through failed().
  if (_borrowed || !_heap) return;
  delete _heap;
  _heap = nullptr;
}

std::size_t PrivateHeap::blockCount() const { return _heap ? _heap->blockCount() : 0; }

std::size_t PrivateHeap::bytesInUse() const { return _heap ? _heap->bytesInUse() : 0; }

HeapBuffer::HeapBuffer(PrivateHeap& heap, std::uint32_t size, bool owned, const void* source)
    : _heap(&heap), _owned(owned) {
  // Size 0 leaves _data null and _size 0; a failed allocation on a non-throwing heap also leaves
  // _size 0.
  if (size == 0) return;
  _data = static_cast<std::uint8_t*>(heap.allocate(source, size));
  if (_data) _size = size;
}

HeapBuffer::~HeapBuffer() {
  if (_owned && _data) {
    // The destructor swallows std::bad_alloc from a throwing heap that refuses the block.
    try {
      _heap->free(_data);
    } catch (...) {
    }
  }
}

bool HeapBuffer::resize(std::uint32_t n, bool keepContents) {
  if (n == _size) return false;
  if (!_owned) {
    // The block belongs to someone else: leave it alone and take one of our own.
    void* fresh = n ? _heap->allocate(nullptr, n) : nullptr;
    if (n && !fresh) return false;
    // Only min(n, old size) bytes are copied. For example, moving a borrowed 16-byte block to 32
    // bytes copies 16 and leaves the rest as allocate zero-filled it.
    if (keepContents && fresh && _data) std::memcpy(fresh, _data, n < _size ? n : _size);
    _data = static_cast<std::uint8_t*>(fresh);
    _size = n;
    _owned = true;
    return true;
  }
  if (n == 0) {
    _heap->free(_data);
    _data = nullptr;
    _size = 0;
    return true;
  }
  if (!_data) {
    _data = static_cast<std::uint8_t*>(_heap->allocate(nullptr, n));
    if (!_data) return false;
    _size = n;
    return true;
  }
  // A throwing heap raises inside reallocate, so only a non-throwing one reaches the fallback
  // below.
  if (void* moved = _heap->reallocate(_data, n, false)) {
    _data = static_cast<std::uint8_t*>(moved);
    _size = n;
    return true;
  }
  if (keepContents) throw std::bad_alloc();
  _heap->free(_data);
  _data = static_cast<std::uint8_t*>(_heap->allocate(nullptr, n));
  // The fallback reports true even when the fresh allocation failed; size then reads 0.
  _size = _data ? n : 0;
  return true;
}

}  // namespace CoreLib
