// The one sort of every self-sorting array: a quicksort without recursion and without
// storage beyond a stack of 32 pending ranges, finishing short ranges by selection sort.
// Equal items may change their order.
#pragma once

#include <stdexcept>
#include <utility>

namespace CoreLib {

// Sorts items [lo, hi) ascending. at(i) gives a reference to item i; compare(a, b) is
// negative, zero or positive as a sorts before, with or after b.
template <typename At, typename Compare>
void quickSort(At&& at, int lo, int hi, Compare&& compare) {
  constexpr int kSelectionMax = 8;
  struct Range {
    int lo, hi;
  };
  // The larger part of every split is the one pushed, so each entry covers at most half
  // of the one below it: 32 entries outlast any int range.
  Range stack[32];
  int top = 0;
  using std::swap;
  for (;;) {
    if (hi - lo > kSelectionMax) {
      int mid = lo + (hi - lo) / 2;
      if (mid != lo) swap(at(lo), at(mid));
      auto& pivot = at(lo);
      int i = lo;
      int j = hi;
      for (;;) {
        do ++i;
        while (i < hi && compare(at(i), pivot) <= 0);
        do --j;
        while (j > lo && compare(pivot, at(j)) <= 0);
        if (j < i) break;
        swap(at(i), at(j));
      }
      if (j != lo) swap(at(lo), at(j));
      int leftLo = lo, leftHi = j, rightLo = j + 1, rightHi = hi;
      bool leftSmaller = leftHi - leftLo <= rightHi - rightLo;
      Range next = leftSmaller ? Range{leftLo, leftHi} : Range{rightLo, rightHi};
      Range later = leftSmaller ? Range{rightLo, rightHi} : Range{leftLo, leftHi};
      if (later.hi - later.lo >= 2) {
        if (top == 32) throw std::logic_error("quickSort: range stack exhausted");
        stack[top++] = later;
      }
      lo = next.lo;
      hi = next.hi;
      if (hi - lo >= 2) continue;
    } else if (hi - lo >= 2) {
      for (int last = hi - 1; last > lo; --last) {
        int largest = last;
        for (int k = last - 1; k >= lo; --k)
          if (compare(at(k), at(largest)) >= 0) largest = k;
        if (largest != last) swap(at(largest), at(last));
      }
    }
    if (top == 0) return;
    --top;
    lo = stack[top].lo;
    hi = stack[top].hi;
  }
}

}  // namespace CoreLib
