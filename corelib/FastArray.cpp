/*
 * Keeps the page table of FastArrayImp: a table of page pointers grown in steps of 16 entries,
 * with pages of 1,024 items allocated on the heap when first needed. Pages beyond the current size
 * stay allocated for reuse unless setSize is asked to free them or removeAll runs.
 */
#include "corelib/FastArray.h"

#include <cstring>

namespace CoreLib {

FastArrayImp::FastArrayImp(unsigned itemSize, PrivateHeap& heap, bool freeOnDestroy)
    : _heap(&heap), _itemSize(static_cast<std::uint16_t>(itemSize)), _freeOnDestroy(freeOnDestroy) {
  // The size is stored in 16 bits, so 0 and anything above 0xFFFF are refused.
  if (itemSize == 0 || itemSize > 0xFFFF)
    throw std::invalid_argument("FastArrayImp: item size out of range");
  _pages = static_cast<void**>(_heap->allocate(nullptr, kTableGrowth * sizeof(void*)));
  if (!_pages) throw std::bad_alloc();
  _tableCapacity = kTableGrowth;
  // Page 0 exists from the start so appendSlot can always write into _pages[_lastPage]; if it
  // cannot be allocated, the table is freed before throwing.
  _pages[0] = newPage();
  if (!_pages[0]) {
    _heap->free(_pages);
    throw std::bad_alloc();
  }
}

FastArrayImp::~FastArrayImp() {
  // Frees every table entry, including kept pages beyond the size.
  if (!_freeOnDestroy || !_pages) return;
  try {
    for (int i = 0; i < _tableCapacity; ++i)
      if (_pages[i]) _heap->free(_pages[i]);
    _heap->free(_pages);
  } catch (...) {
  }
}

void* FastArrayImp::newPage() {
  return _heap->allocate(nullptr, static_cast<std::size_t>(_itemSize) * kPageItems);
}

// Grows or shrinks the page table to exactly entries; new entries are zero.
void FastArrayImp::resizeTable(int entries) {
  void* table = _heap->reallocate(_pages, entries * sizeof(void*), true);
  if (!table) throw std::bad_alloc();
  _pages = static_cast<void**>(table);
  _tableCapacity = entries;
}

void* FastArrayImp::_addPage() {
  int page = _lastPage + 1;
  if (page >= _tableCapacity) resizeTable(_tableCapacity + kTableGrowth);
  // A page kept by an earlier shrink is reused instead of allocated.
  if (!_pages[page]) {
    void* fresh = newPage();
    if (!fresh) throw std::bad_alloc();
    _pages[page] = fresh;
  }
  _lastPage = page;
  _usedInLast = 1;
  return _pages[page];
}

bool FastArrayImp::setSize(int n, bool freeSurplus) {
  if (n < 0) throw std::invalid_argument("FastArrayImp::setSize: negative size");
  if (n == getSize()) return false;
  if (n == 0) {
    // Without freeSurplus every page stays allocated for reuse.
    if (freeSurplus) removeAll();
    _lastPage = 0;
    _usedInLast = 0;
    return true;
  }
  // Example: n = 1025 needs 2 pages and leaves 1 item in the last; n = 1024 needs 1 page holding
  // 1024 items.
  int pagesNeeded = (n - 1) / kPageItems + 1;
  if (_tableCapacity < pagesNeeded) {
    resizeTable(pagesNeeded);
  } else if (_tableCapacity > pagesNeeded && freeSurplus) {
    for (int i = pagesNeeded; i < _tableCapacity; ++i) {
      if (_pages[i]) _heap->free(_pages[i]);
      _pages[i] = nullptr;
    }
    resizeTable(pagesNeeded);
  }
  for (int i = 0; i < pagesNeeded; ++i) {
    if (!_pages[i]) {
      void* fresh = newPage();
      if (!fresh) throw std::bad_alloc();
      _pages[i] = fresh;
    }
  }
  _lastPage = pagesNeeded - 1;
  _usedInLast = (n - 1) % kPageItems + 1;
  return true;
}

void FastArrayImp::removeAll() {
  // Page 0 and a one-entry table remain, so the array can take items again without a new
  // allocation.
  for (int i = 1; i < _tableCapacity; ++i) {
    if (_pages[i]) _heap->free(_pages[i]);
    _pages[i] = nullptr;
  }
  if (_tableCapacity > 1) resizeTable(1);
  _lastPage = 0;
  _usedInLast = 0;
}

}  // namespace CoreLib
