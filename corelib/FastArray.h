// Paged arrays: items live in pages of 1,024 that never move, so item addresses stay valid
// while the array grows and millions of items need no single huge block. The pages and
// the page table live on a heap; an owner whose heap dies with it may skip freeing them.
#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <type_traits>

#include "corelib/FixedStr.h"
#include "corelib/Letters.h"
#include "corelib/PrivateHeap.h"
#include "corelib/QuickSort.h"

namespace CoreLib {

class FastArrayImp {
 public:
  static constexpr int kPageShift = 10;
  static constexpr int kPageItems = 1 << kPageShift;
  static constexpr int kTableGrowth = 16;

  // A page table of 16 entries with page 0 allocated.
  FastArrayImp(unsigned itemSize, PrivateHeap& heap = PrivateHeap::processHeap(),
               bool freeOnDestroy = true);
  ~FastArrayImp();
  FastArrayImp(const FastArrayImp&) = delete;
  FastArrayImp& operator=(const FastArrayImp&) = delete;

  int getSize() const { return _lastPage * kPageItems + _usedInLast; }
  bool isEmpty() const { return getSize() == 0; }
  unsigned itemSize() const { return _itemSize; }
  int pageTableCapacity() const { return _tableCapacity; }
  bool isPageAllocated(int page) const {
    return page >= 0 && page < _tableCapacity && _pages[page] != nullptr;
  }
  PrivateHeap& heap() const { return *_heap; }

  // Address of item i; no bounds check.
  void* itemAt(int i) const {
    return static_cast<char*>(_pages[i >> kPageShift]) + (i & (kPageItems - 1)) * _itemSize;
  }
  // A slot at the end for one more item; its address.
  void* appendSlot() {
    if (_usedInLast < kPageItems)
      return static_cast<char*>(_pages[_lastPage]) + _usedInLast++ * _itemSize;
    return _addPage();
  }
  // Stores a pointer-sized item at the end; returns its address.
  void* appendPointer(const void* p) {
    void* slot = appendSlot();
    std::memcpy(slot, &p, sizeof p);
    return slot;
  }
  // Starts the next page and returns its first slot.
  void* _addPage();
  // Sets the item count; false when it already is n. Surplus pages are freed only when
  // asked, else kept for reuse.
  bool setSize(int n, bool freeSurplus);
  // Count 0; every page but page 0 freed and the table shrunk to one entry.
  void removeAll();

 private:
  void* newPage();
  void resizeTable(int entries);

  PrivateHeap* _heap;
  std::uint16_t _itemSize;
  void** _pages = nullptr;
  int _tableCapacity = 0;
  int _lastPage = 0;
  int _usedInLast = 0;
  bool _freeOnDestroy;
};

// The typed face of FastArrayImp. Items are plain values copied as bytes: they are never
// constructed or destroyed one by one.
template <typename T>
class FastArray : public FastArrayImp {
  static_assert(std::is_trivially_copyable_v<T>, "paged arrays hold plain values");

 public:
  explicit FastArray(PrivateHeap& heap = PrivateHeap::processHeap(), bool freeOnDestroy = true)
      : FastArrayImp(sizeof(T), heap, freeOnDestroy) {}

  // No bounds check.
  T& itemAt(int i) { return *static_cast<T*>(FastArrayImp::itemAt(i)); }
  const T& itemAt(int i) const { return *static_cast<const T*>(FastArrayImp::itemAt(i)); }
  // Bounds-checked.
  T& operator[](int i) { return itemAt(check(i)); }
  const T& operator[](int i) const { return itemAt(check(i)); }
  const T& getAt(int i) const { return itemAt(check(i)); }
  void setAt(int i, const T& value) { itemAt(check(i)) = value; }

  // Returns the index of the new item.
  int add(const T& value) {
    T copy = value;  // value may live in this array
    std::memcpy(appendSlot(), &copy, sizeof(T));
    return getSize() - 1;
  }
  // Sorts items [lo, hi) with the one quicksort; compare gives negative, zero or positive.
  template <typename Compare>
  void sortRange(int lo, int hi, Compare&& compare) {
    checkRange(lo, hi);
    quickSort([this](int i) -> T& { return itemAt(i); }, lo, hi, compare);
  }

 protected:
  int check(int i) const {
    if (i < 0 || i >= getSize()) throw std::invalid_argument("FastArray: index out of range");
    return i;
  }
  void checkRange(int lo, int hi) const {
    if (lo < 0 || hi < lo || hi > getSize())
      throw std::invalid_argument("FastArray: range out of bounds");
  }
};

// A paged array kept in the order of Compare (a type with a static compare of two items,
// or of an item and a key), with bisection and sorted insertion.
template <typename T, typename Compare>
class SortedArrT : public FastArray<T> {
 public:
  using FastArray<T>::FastArray;

  void sortRange(int lo, int hi) {
    FastArray<T>::sortRange(lo, hi, [](const T& a, const T& b) { return Compare::compare(a, b); });
  }
  void sort() { sortRange(0, this->getSize()); }
  // First index in [lo, hi) whose item does not sort before key; hi when none.
  template <typename K>
  int lowerBoundInRange(const K& key, int lo, int hi) const {
    this->checkRange(lo, hi);
    while (lo < hi) {
      int mid = lo + (hi - lo) / 2;
      if (Compare::compare(this->itemAt(mid), key) < 0)
        lo = mid + 1;
      else
        hi = mid;
    }
    return lo;
  }
  template <typename K>
  int lowerBound(const K& key) const {
    return lowerBoundInRange(key, 0, this->getSize());
  }
  // Inserts after the items that do not sort after it; returns its index. Items behind it
  // move up by one slot.
  int addSorted(const T& value) {
    T copy = value;
    int n = this->getSize();
    int lo = 0, hi = n;
    while (lo < hi) {
      int mid = lo + (hi - lo) / 2;
      if (Compare::compare(this->itemAt(mid), copy) <= 0)
        lo = mid + 1;
      else
        hi = mid;
    }
    this->add(copy);
    for (int i = n; i > lo; --i) this->itemAt(i) = this->itemAt(i - 1);
    this->itemAt(lo) = copy;
    return lo;
  }
};

// The alphabet order of NUL-terminated strings (compareText).
struct TextOrder {
  static int compare(const char* a, const char* b) {
    return compareText(a, static_cast<int>(std::strlen(a)), b, static_cast<int>(std::strlen(b)));
  }
};

// The sorted paged array of string pointers under the string arrays; the strings live
// elsewhere (a string pool) and are ordered by the alphabet.
template <typename T = ConstStr>
class SortedFastArray : public SortedArrT<T, TextOrder> {
 public:
  using SortedArrT<T, TextOrder>::SortedArrT;

  // Index of the item equal to key byte for byte, looked for at the lower bound in
  // [lo, hi) and at the index before it; -1 when absent.
  int findInRange(const char* key, int lo, int hi) const {
    if (!key) key = "";
    int i = this->lowerBoundInRange(key, lo, hi);
    if (i < hi && std::strcmp(this->itemAt(i), key) == 0) return i;
    if (i > lo && std::strcmp(this->itemAt(i - 1), key) == 0) return i - 1;
    return -1;
  }
  int find(const char* key) const { return findInRange(key, 0, this->getSize()); }
};

}  // namespace CoreLib
