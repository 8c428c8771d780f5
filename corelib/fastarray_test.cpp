/*
 * Tests the paged array and its sorted forms. Items live in pages of 1,024 reached through a page
 * table, so an item's address never moves as the array grows; adding past the table's end grows it
 * by sixteen entries. Arrays can draw pages from a private heap, whose block count the tests read
 * to see what is allocated and reused. setSize allocates just the pages a size needs, and
 * shrinking keeps pages for later use unless it is asked to free them. The sorted tests check
 * order, lower bounds within ranges, and alphabet order for strings with lookup by bytes.
 */
#include "corelib/FastArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "corelib/Alphabet.h"
#include "corelib/MemoryArena.h"
#include "platform/Cp1251Literal.h"

namespace {

using CoreLib::FastArray;
using CoreLib::FastArrayImp;
using CoreLib::PrivateHeap;

// 40,000 items span many pages. The pointers taken while adding must still match and hold their
// values afterwards.
TEST(FastArray, ItemsKeepTheirAddressesAsTheArrayGrows) {
  PrivateHeap heap;
  FastArray<std::int64_t> items(heap);
  std::vector<const std::int64_t*> addresses;
  for (int i = 0; i < 40000; ++i) {
    ASSERT_EQ(items.add(i * 3), i);
    addresses.push_back(&items.itemAt(i));
  }
  for (int i = 0; i < 40000; ++i) {
    ASSERT_EQ(addresses[std::size_t(i)], &items.itemAt(i));
    ASSERT_EQ(*addresses[std::size_t(i)], i * 3);
  }
  EXPECT_THROW(items[40000], std::invalid_argument);
  EXPECT_THROW(items[-1], std::invalid_argument);
}

// Sixteen pages of 1,024 hold 16,384 items, which fills the table's first capacity; one more item
// grows the table to 32. The typed itemAt and the untyped base's itemAt must give the same address
// for an item in page 1.
TEST(FastArray, PagesFillAndTheTableGrowsBySixteen) {
  FastArray<int> items;
  for (int i = 0; i < 1024; ++i) items.add(i);
  EXPECT_FALSE(items.isPageAllocated(1));  // the 1,024th item fills page 0
  items.add(1024);
  EXPECT_TRUE(items.isPageAllocated(1));
  EXPECT_EQ(&items.itemAt(1024), items.FastArrayImp::itemAt(1024));
  while (items.getSize() < 16384) items.add(items.getSize());
  EXPECT_EQ(items.pageTableCapacity(), 16);
  items.add(16384);
  EXPECT_EQ(items.pageTableCapacity(), 32);
  EXPECT_EQ(items[16384], 16384);
}

// 15,361 items need sixteen pages (fifteen full ones and one item), as do 16,384, so both fill a
// table of sixteen. Setting the same size again returns false, as nothing changes.
TEST(FastArray, SetSizeAllocatesExactlyThePagesNeeded) {
  for (int n : {15361, 16384}) {
    FastArray<int> items;
    EXPECT_TRUE(items.setSize(n, true));
    EXPECT_EQ(items.getSize(), n);
    EXPECT_EQ(items.pageTableCapacity(), 16);
    for (int p = 0; p < 16; ++p) EXPECT_TRUE(items.isPageAllocated(p)) << p;
    EXPECT_FALSE(items.setSize(n, true));
  }
  // 16,385 items need seventeen pages, and setSize sizes the table to exactly that. Growing to
  // 2,049 with true frees the surplus, leaving a table of three for the three pages 2,049 items
  // need.
  FastArray<int> items;
  items.setSize(16385, false);
  EXPECT_EQ(items.pageTableCapacity(), 17);
  items.setSize(2048, false);  // surplus pages stay for reuse
  EXPECT_EQ(items.pageTableCapacity(), 17);
  EXPECT_TRUE(items.isPageAllocated(16));
  items.setSize(2048 + 1, true);
  EXPECT_EQ(items.pageTableCapacity(), 3);
  EXPECT_FALSE(items.isPageAllocated(3));
  EXPECT_EQ(items.getSize(), 2049);
}

// Emptying with false keeps every page, so refilling allocates nothing. Emptying with true keeps
// only the table and page 0 and shrinks the table to one entry; it then grows to seventeen as
// 5,000 items need five pages.
TEST(FastArray, EmptyingWithOrWithoutFreeingPagesAllowsReuse) {
  PrivateHeap heap;
  FastArray<int> items(heap);
  for (int i = 0; i < 3000; ++i) items.add(i);
  std::size_t blocks = heap.blockCount();  // table and three pages
  EXPECT_EQ(blocks, 4u);
  EXPECT_TRUE(items.setSize(0, false));
  EXPECT_EQ(items.getSize(), 0);
  for (int i = 0; i < 3000; ++i) items.add(-i);
  EXPECT_EQ(heap.blockCount(), blocks);  // the kept pages were reused
  EXPECT_EQ(items[2999], -2999);
  EXPECT_TRUE(items.setSize(0, true));
  EXPECT_EQ(items.pageTableCapacity(), 1);
  EXPECT_EQ(heap.blockCount(), 2u);  // table and page 0
  for (int i = 0; i < 5000; ++i) items.add(i);
  EXPECT_EQ(items[4999], 4999);
  EXPECT_EQ(items.pageTableCapacity(), 17);
}

// With false the array leaves its pages to the heap: after the scope the heap still holds the
// table and five pages, six blocks, until the heap itself is deleted.
TEST(FastArray, AnArrayOnADyingHeapNeedNotFreeItsPages) {
  auto* heap = new PrivateHeap();
  {
    FastArray<void*> items(*heap, false);
    for (int i = 0; i < 5000; ++i) items.appendPointer(&items);
    EXPECT_EQ(items[4999], &items);
  }
  EXPECT_EQ(heap->blockCount(), 6u);
  delete heap;  // the sanitizer build finds any leak here
}

struct ByValue {
  // Three-way comparison without subtraction, so extreme ints cannot overflow.
  static int compare(int a, int b) { return (a > b) - (a < b); }
};

TEST(SortedArrT, SortsSearchesAndInsertsInOrder) {
  CoreLib::SortedArrT<int, ByValue> items;
  // A fixed seed gives the same 5,000 values from 0 to 999 on every run.
  std::mt19937 rng(7);
  for (int i = 0; i < 5000; ++i) items.add(static_cast<int>(rng() % 1000));
  items.sort();
  for (int i = 1; i < items.getSize(); ++i) ASSERT_LE(items[i - 1], items[i]);
  // lowerBound gives the first index whose item is not less than the key, or the size when there
  // is none.
  int at = items.lowerBound(500);
  EXPECT_TRUE(at == items.getSize() || items[at] >= 500);
  EXPECT_TRUE(at == 0 || items[at - 1] < 500);
  // Only [10, 20) is searched. A key below every item gives the range start, a key above every
  // item gives its end, and a start past the end throws.
  EXPECT_EQ(items.lowerBoundInRange(-1, 10, 20), 10);
  EXPECT_EQ(items.lowerBoundInRange(5000, 10, 20), 20);
  EXPECT_THROW(items.lowerBoundInRange(1, 20, 10), std::invalid_argument);
  int placed = items.addSorted(500);
  EXPECT_EQ(items[placed], 500);
  for (int i = 1; i < items.getSize(); ++i) ASSERT_LE(items[i - 1], items[i]);
  EXPECT_EQ(items.getSize(), 5001);
}

TEST(SortedFastArray, StringsSortByTheAlphabetAndAreFoundByTheirBytes) {
  using namespace CoreLib::literals;
  CoreLib::setCurrentAlphabet(CoreLib::LangRussian);
  CoreLib::MemoryArena pool;
  CoreLib::SortedFastArray<> words;
  for (const char* w : {"ёж"_w, "ель"_w, "Ёж"_w, "жук"_w, "ёжик"_w, "-"})
    words.add(pool.copyString(w));
  // After sorting, ё follows е, capital Ё precedes ё, and "-" comes first. find matches bytes, so
  // the two cases of the same word are found at different indexes. findInRange stops before index
  // 5, where жук sits.
  words.sortRange(0, words.getSize());
  const char* expected[] = {"-", "ель"_w, "Ёж"_w, "ёж"_w, "ёжик"_w, "жук"_w};
  for (int i = 0; i < 6; ++i) EXPECT_STREQ(words[i], expected[i]) << i;
  EXPECT_EQ(words.find("ёж"_w), 3);
  EXPECT_EQ(words.find("Ёж"_w), 2);
  EXPECT_EQ(words.find("ёжи"_w), -1);
  EXPECT_EQ(words.findInRange("жук"_w, 0, 5), -1);
  EXPECT_EQ(words.lowerBoundInRange("ё"_w, 1, 6), 2);
}

}  // namespace
