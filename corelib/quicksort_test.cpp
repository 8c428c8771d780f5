/*
 * Checks CoreLib::quickSort, which sorts the half-open index range [from, to) through an accessor
 * that returns a reference to each element, ordering by a comparator that returns negative, zero
 * or positive. Results are compared with std::sort over several input shapes and sizes, then
 * checked for a range that must leave its surroundings alone and for where equal largest items end
 * up in a short range.
 */
#include "corelib/QuickSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

struct Item {
  int key;
  int tag;  // tells equal keys apart, so lost or doubled items show
};

enum class Shape { random, sorted, reversed, equal, fewKeys };

std::vector<Item> makeItems(int n, Shape shape, std::mt19937& rng) {
  std::vector<Item> items(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    int key = 0;
    switch (shape) {
      case Shape::random:
        // rng() % 1000003 lies in 0..1000002, so keys span -500000..500002 and the subtracting
        // comparator cannot overflow int.
        key = static_cast<int>(rng() % 1000003) - 500000;
        break;
      case Shape::sorted:
        key = i;
        break;
      case Shape::reversed:
        key = n - i;
        break;
      case Shape::equal:
        key = 7;
        break;
      case Shape::fewKeys:
        key = static_cast<int>(rng() % 5);
        break;
    }
    items[static_cast<std::size_t>(i)] = Item{key, i};
  }
  return items;
}

TEST(QuickSort, AgreesWithStdSortOnEveryShapeAndSize) {
  // A fixed seed keeps every run identical; the one generator is shared, so each shape and size
  // draws fresh values.
  std::mt19937 rng(12345);
  for (Shape shape :
       {Shape::random, Shape::sorted, Shape::reversed, Shape::equal, Shape::fewKeys}) {
    for (int n : {0, 1, 2, 3, 8, 9, 10, 17, 100, 1023, 10000}) {
      std::vector<Item> items = makeItems(n, shape, rng);
      std::vector<Item> expected = items;
      auto byKey = [](const Item& a, const Item& b) { return a.key < b.key; };
      std::sort(expected.begin(), expected.end(), byKey);
      int compares = 0;
      CoreLib::quickSort([&](int i) -> Item& { return items[static_cast<std::size_t>(i)]; }, 0, n,
                         [&](const Item& a, const Item& b) {
                           ++compares;
                           return a.key - b.key;
                         });
      SCOPED_TRACE(testing::Message() << "shape " << int(shape) << " n " << n);
      for (int i = 0; i < n; ++i)
        ASSERT_EQ(items[std::size_t(i)].key, expected[std::size_t(i)].key) << i;
      std::vector<int> tags;
      for (const Item& it : items) tags.push_back(it.tag);
      std::sort(tags.begin(), tags.end());
      // The sorted tags must be exactly 0..n-1, which proves the result is a permutation with no
      // item lost or doubled.
      for (int i = 0; i < n; ++i) ASSERT_EQ(tags[std::size_t(i)], i);
    }
  }
}

TEST(QuickSort, SortsOnlyTheGivenRange) {
  std::vector<int> v = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, -1, -2, 30, 20};
  // The range 2..12 is half-open, so indices 2 through 11 are sorted while 0, 1, 12 and 13 keep
  // their values.
  CoreLib::quickSort([&](int i) -> int& { return v[std::size_t(i)]; }, 2, 12,
                     [](int a, int b) { return a - b; });
  EXPECT_EQ(v, (std::vector<int>{9, 8, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 30, 20}));
}

// Among equal largest items of a short range the one with the lowest index moves last.
TEST(QuickSort, SelectionSortMovesTheFirstOfEqualLargestItemsLast) {
  std::vector<Item> v = {{5, 0}, {1, 1}, {5, 2}, {3, 3}};
  CoreLib::quickSort([&](int i) -> Item& { return v[std::size_t(i)]; }, 0, 4,
                     [](const Item& a, const Item& b) { return a.key - b.key; });
  EXPECT_EQ(v[3].tag, 0);
  EXPECT_EQ(v[2].tag, 2);
}

}  // namespace
