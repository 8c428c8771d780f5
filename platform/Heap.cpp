/*
 * Heap hands out malloc blocks, each preceded by a Header naming the owning heap, so owns, free
 * and reallocate refuse foreign pointers. A tracked heap also threads every live block on a doubly
 * linked list and counts blocks and bytes: fits enforces the maximum with those counts, and the
 * destructor frees what is left. The process heap keeps neither, takes no lock to allocate and
 * leans on malloc's own locking.
 */
#include "platform/Heap.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <limits>

namespace Platform {

namespace {

// Requests above half the address range are refused before sizeof(Header) is added, so the sum
// cannot wrap.
constexpr std::size_t kMaxRequest = std::numeric_limits<std::size_t>::max() / 2;

}  // namespace

Heap::Heap(std::size_t maximumSize, bool serialized)
    : _tracked(true), _serialized(serialized), _maximum(maximumSize) {}

Heap::Heap(ProcessTag) : _tracked(false), _serialized(true), _maximum(0) {}

Heap::~Heap() {
  Header* h = _first;
  while (h) {
    Header* next = h->next;
    h->owner = nullptr;
    std::free(h);
    h = next;
  }
}

void Heap::trimProcess() { malloc_trim(0); }

void Heap::limitProcessArenas(int arenas) { mallopt(M_ARENA_MAX, arenas); }

Heap& Heap::process() {
  // Never destroyed: strings and arrays on it may outlive every static destructor.
  static Heap* heap = new Heap(ProcessTag{});
  return *heap;
}

// The header sits directly before the block; alignas(max_align_t) on Header keeps the caller's
// part aligned as malloc's own would be.
Heap::Header* Heap::headerOf(const void* block) {
  return const_cast<Header*>(static_cast<const Header*>(block) - 1);
}

bool Heap::ownsUnlocked(const void* block) const { return block && headerOf(block)->owner == this; }

bool Heap::owns(const void* block) const {
  std::unique_lock<std::mutex> lock(_mutex, std::defer_lock);
  if (_serialized) lock.lock();
  return ownsUnlocked(block);
}

bool Heap::fits(std::size_t oldSize, std::size_t newSize) const {
  if (newSize > kMaxRequest) return false;
  if (!_tracked || _maximum == 0) return true;
  // The block's old size counts out and the new one in: with maximum 100 and 80 in use, growing a
  // 20-byte block to 40 needs 80 - 20 + 40 = 100, which fits.
  return _bytes - oldSize + newSize <= _maximum;
}

void Heap::link(Header* h) {
  h->prev = nullptr;
  h->next = nullptr;
  if (!_tracked) return;
  h->next = _first;
  if (_first) _first->prev = h;
  _first = h;
  ++_blocks;
  _bytes += h->size;
}

void Heap::unlink(Header* h) {
  if (!_tracked) return;
  if (h->prev)
    h->prev->next = h->next;
  else
    _first = h->next;
  if (h->next) h->next->prev = h->prev;
  --_blocks;
  _bytes -= h->size;
}

void* Heap::allocate(std::size_t n, bool zero) {
  std::unique_lock<std::mutex> lock(_mutex, std::defer_lock);
  if (_serialized && _tracked) lock.lock();
  if (!fits(0, n)) return nullptr;
  void* raw = zero ? std::calloc(1, sizeof(Header) + n) : std::malloc(sizeof(Header) + n);
  if (!raw) return nullptr;
  Header* h = static_cast<Header*>(raw);
  h->owner = this;
  h->size = n;
  link(h);
  return h + 1;
}

void* Heap::reallocate(void* block, std::size_t n, bool zeroNew) {
  std::unique_lock<std::mutex> lock(_mutex, std::defer_lock);
  if (_serialized && _tracked) lock.lock();
  if (!ownsUnlocked(block)) return nullptr;
  Header* h = headerOf(block);
  std::size_t oldSize = h->size;
  if (!fits(oldSize, n)) return nullptr;
  // Unlinked before realloc since the header may move; on failure the old block stays valid and is
  // linked back.
  unlink(h);
  Header* moved = static_cast<Header*>(std::realloc(h, sizeof(Header) + n));
  if (!moved) {
    link(h);
    return nullptr;
  }
  moved->size = n;
  link(moved);
  if (zeroNew && n > oldSize)
    std::memset(reinterpret_cast<char*>(moved + 1) + oldSize, 0, n - oldSize);
  return moved + 1;
}

bool Heap::shrinkInPlace(void* block, std::size_t n) {
  std::unique_lock<std::mutex> lock(_mutex, std::defer_lock);
  if (_serialized && _tracked) lock.lock();
  if (!ownsUnlocked(block)) return false;
  Header* h = headerOf(block);
  if (n > h->size) return false;
  // Only the count changes; the memory stays with the block until it is freed.
  if (_tracked) _bytes -= h->size - n;
  h->size = n;
  return true;
}

bool Heap::free(void* block) {
  std::unique_lock<std::mutex> lock(_mutex, std::defer_lock);
  if (_serialized && _tracked) lock.lock();
  if (!ownsUnlocked(block)) return false;
  Header* h = headerOf(block);
  unlink(h);
  h->owner = nullptr;
  std::free(h);
  return true;
}

std::size_t Heap::blockSize(const void* block) const {
  return ownsUnlocked(block) ? headerOf(block)->size : 0;
}

std::size_t Heap::blockCount() const {
  std::unique_lock<std::mutex> lock(_mutex, std::defer_lock);
  if (_serialized) lock.lock();
  return _blocks;
}

std::size_t Heap::bytesInUse() const {
  std::unique_lock<std::mutex> lock(_mutex, std::defer_lock);
  if (_serialized) lock.lock();
  return _bytes;
}

}  // namespace Platform
