// Arrays that remember how much of them is sorted: CSortedArray over values and
// SortedPtrArray over owned pointers, ordered by comparers that a type may specialise.
#pragma once

#include <cstring>
#include <type_traits>
#include <utility>

#include "corelib/Array.h"
#include "corelib/QuickSort.h"
#include "corelib/StrEx.h"

namespace CoreLib {

// The ascending order of a type: negative, zero or positive. Specialise it to give a type
// its own order; the default uses operator<.
template <typename T>
struct Ascending {
  static int compare(const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); }
};

// Strings in the order of their unsigned bytes; equal strings count as in order.
template <>
struct Ascending<StrEx> {
  static int compare(const StrEx& a, const StrEx& b) {
    int n = a.length() < b.length() ? a.length() : b.length();
    int r = std::memcmp(a.c_str(), b.c_str(), static_cast<std::size_t>(n));
    if (r != 0) return r < 0 ? -1 : 1;
    return (a.length() > b.length()) - (a.length() < b.length());
  }
};

template <typename T>
struct Descending {
  static int compare(const T& a, const T& b) { return Ascending<T>::compare(b, a); }
};

// Pointers ordered by the values they point to; null first.
template <typename T>
struct AscendingPtr {
  static int compare(const T* a, const T* b) {
    if (!a || !b) return (a != nullptr) - (b != nullptr);
    return Ascending<T>::compare(*a, *b);
  }
};

template <typename T>
struct DescendingPtr {
  static int compare(const T* a, const T* b) { return AscendingPtr<T>::compare(b, a); }
};

// An array A with its two comparers and the count of leading items known to be in
// ascending order. The operations that change items keep that count honest; calls made
// through a reference to A bypass it.
template <typename A, typename Asc, typename Desc>
class SortedArrayT : public A {
 public:
  using A::A;

  int sortedCount() const { return _sorted; }
  bool isSorted() const { return _sorted == this->getSize(); }

  // Appends; the sorted prefix grows when the whole array was sorted and the new item does
  // not sort before the last one.
  template <typename V>
  int add(V&& item) {
    int i = A::add(std::forward<V>(item));
    if (_sorted == i && (i == 0 || Asc::compare(item_(i - 1), item_(i)) <= 0)) ++_sorted;
    return i;
  }
  // Inserts at the place that keeps a sorted array sorted (after equal items); on an
  // array that is not wholly sorted, appends.
  template <typename V>
  int addSorted(V&& item) {
    if (!isSorted()) return add(std::forward<V>(item));
    int lo = 0, hi = this->getSize();
    while (lo < hi) {
      int mid = lo + (hi - lo) / 2;
      if (Asc::compare(item_(mid), item) <= 0)
        lo = mid + 1;
      else
        hi = mid;
    }
    A::insertAt(lo, std::forward<V>(item));
    ++_sorted;
    return lo;
  }

  // Write access to item i: the sorted prefix ends before it from now on.
  decltype(auto) elementAt(int i) {
    decltype(auto) item = A::elementAt(i);
    if (_sorted > i) _sorted = i;
    return item;
  }
  decltype(auto) elementAt(int i) const { return A::getAt(i); }
  decltype(auto) operator[](int i) { return elementAt(i); }
  decltype(auto) operator[](int i) const { return A::getAt(i); }
  auto begin() const { return A::begin(); }
  auto end() const { return A::end(); }
  auto getData() const { return A::getData(); }

  template <typename... V>
  void setAt(int i, V&&... value) {
    A::setAt(i, std::forward<V>(value)...);
    if (_sorted > i) _sorted = i;
  }
  template <typename V>
  void setAtGrow(int i, V&& value) {
    A::setAtGrow(i, std::forward<V>(value));
    if (_sorted > i) _sorted = i;
  }
  template <typename V>
  void insertAt(int i, V&& value, int count = 1) {
    A::insertAt(i, std::forward<V>(value), count);
    if (_sorted > i) _sorted = i;
  }
  void removeAt(int i, int count = 1) {
    A::removeAt(i, count);
    if (i + count <= _sorted)
      _sorted -= count;  // a sorted sequence stays sorted
    else if (i < _sorted)
      _sorted = i;
  }
  void removeAll() {
    A::removeAll();
    _sorted = 0;
  }
  void setSize(int n, int growBy = -1) {
    A::setSize(n, growBy);
    if (_sorted > this->getSize()) _sorted = this->getSize();
  }
  template <typename Other>
  void copy(const Other& other) {
    A::copy(other);
    _sorted = 0;
  }
  template <typename V>
  void fill(V&& value, int n = -1) {
    A::fill(std::forward<V>(value), n);
    _sorted = this->getSize();  // all items equal
  }
  // Sorts the whole array with the one quicksort, ascending or descending.
  void sort(bool descending = false) {
    int n = this->getSize();
    auto at = [this](int i) -> auto& { return A::elementAt(i); };
    if (descending) {
      quickSort(at, 0, n, [](const auto& a, const auto& b) { return Desc::compare(a, b); });
      _sorted = n == 0 ? 0 : 1;
      while (_sorted < n && Asc::compare(item_(_sorted - 1), item_(_sorted)) <= 0) ++_sorted;
    } else {
      quickSort(at, 0, n, [](const auto& a, const auto& b) { return Asc::compare(a, b); });
      _sorted = n;
    }
  }

  // Index of an item equal to key: bisection over the sorted prefix, then a scan of the
  // rest; -1 when absent.
  template <typename K>
  int find(const K& key) const {
    int lo = lowerBound(key);
    if (lo < _sorted && Asc::compare(item_(lo), key) == 0) return lo;
    for (int i = _sorted; i < this->getSize(); ++i)
      if (Asc::compare(item_(i), key) == 0) return i;
    return -1;
  }
  // First index of the sorted prefix whose item does not sort before key.
  template <typename K>
  int lowerBound(const K& key) const {
    int lo = 0, hi = _sorted;
    while (lo < hi) {
      int mid = lo + (hi - lo) / 2;
      if (Asc::compare(item_(mid), key) < 0)
        lo = mid + 1;
      else
        hi = mid;
    }
    return lo;
  }

  // Removes repeated items (equal by the ascending comparer), keeping the first of each;
  // returns how many were removed.
  int removeDuplicates() {
    int removed = 0;
    if (isSorted()) {
      for (int i = this->getSize() - 1; i > 0; --i)
        if (Asc::compare(item_(i - 1), item_(i)) == 0) {
          A::removeAt(i, 1);
          ++removed;
        }
      _sorted = this->getSize();
      return removed;
    }
    for (int i = this->getSize() - 1; i > 0; --i) {
      for (int k = 0; k < i; ++k) {
        if (Asc::compare(item_(k), item_(i)) == 0) {
          A::removeAt(i, 1);
          if (i < _sorted) --_sorted;
          ++removed;
          break;
        }
      }
    }
    return removed;
  }

 private:
  decltype(auto) item_(int i) const { return A::getAt(i); }

  int _sorted = 0;
};

template <typename T>
using CSortedArray = SortedArrayT<Array<T>, Ascending<T>, Descending<T>>;

template <typename T>
using SortedPtrArray = SortedArrayT<PtrArray<T>, AscendingPtr<T>, DescendingPtr<T>>;

}  // namespace CoreLib
