/*
 * Checks PrivateHeap, an allocator that counts its blocks and can be destroyed whole, and the
 * HeapBuffer and HeapArray holders built on it. It covers the shared process heap and zero-filling
 * or copying allocation. It also covers failure by exception or by null, set by the first
 * constructor flag, when a request does not fit the given size. Finally it covers HeapBuffer's
 * resize results, keeping or dropping contents, and HeapArray's index checks.
 */
#include "corelib/PrivateHeap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

namespace {

using CoreLib::HeapArray;
using CoreLib::HeapBuffer;
using CoreLib::PrivateHeap;

TEST(PrivateHeap, ProcessHeapIsOneBorrowedThrowingSerializedInstance) {
  PrivateHeap& heap = PrivateHeap::processHeap();
  // Every call returns the same instance.
  EXPECT_EQ(&heap, &PrivateHeap::processHeap());
  EXPECT_TRUE(heap.isBorrowed());
  EXPECT_TRUE(heap.throwsOnFailure());
  EXPECT_TRUE(heap.isSerialized());
  // Destroying the borrowed process heap does nothing; it stays usable afterwards.
  heap.destroy();
  EXPECT_FALSE(heap.isDestroyed());
  void* p = heap.allocate("abc", 4);
  EXPECT_STREQ(static_cast<char*>(p), "abc");
  EXPECT_TRUE(heap.free(p));
}

TEST(PrivateHeap, AllocateZeroFillsOrCopies) {
  PrivateHeap heap;
  EXPECT_FALSE(heap.isBorrowed());
  EXPECT_FALSE(heap.isSerialized());
  // A null source gives zero-filled bytes; a source pointer gives a copy of the given size.
  auto* zeros = static_cast<unsigned char*>(heap.allocate(nullptr, 100));
  for (int i = 0; i < 100; ++i) ASSERT_EQ(zeros[i], 0);
  auto* copy = static_cast<char*>(heap.allocate("hello", 6));
  EXPECT_STREQ(copy, "hello");
  copy = static_cast<char*>(heap.reallocate(copy, 10, true));
  EXPECT_STREQ(copy, "hello");
  // Growing with true keeps the 6 bytes and zero-fills the rest, so byte 9 reads 0.
  EXPECT_EQ(copy[9], 0);
  // The resize replaced the copy's block rather than adding one: zeros and copy make two.
  EXPECT_EQ(heap.blockCount(), 2u);
}

// A dictionary's heap is destroyed whole: the sanitizer build reports any block left.
TEST(PrivateHeap, DestroyReleasesEveryBlock) {
  PrivateHeap heap;
  // Sizes run from 16 to 515 bytes, none of them freed before destroy.
  for (int i = 0; i < 10000; ++i) heap.allocate(nullptr, static_cast<std::size_t>(16 + i % 500));
  EXPECT_EQ(heap.blockCount(), 10000u);
  heap.destroy();
  EXPECT_TRUE(heap.isDestroyed());
  // After destroy even a 1-byte allocation throws.
  EXPECT_THROW(heap.allocate(nullptr, 1), std::bad_alloc);
}

TEST(PrivateHeap, FailuresThrowOnlyOnAThrowingHeap) {
  PrivateHeap throwing(true, false, 1000);
  PrivateHeap quiet(false, false, 1000);
  // 2000 bytes do not fit a heap made with 1000; the throwing heap throws, the quiet one returns
  // null.
  EXPECT_THROW(throwing.allocate(nullptr, 2000), std::bad_alloc);
  EXPECT_EQ(quiet.allocate(nullptr, 2000), nullptr);
  // reallocate on a null block fails on both heaps rather than acting as an allocation.
  EXPECT_THROW(throwing.reallocate(nullptr, 10, false), std::bad_alloc);
  EXPECT_EQ(quiet.reallocate(nullptr, 10, false), nullptr);
  void* p = quiet.allocate(nullptr, 10);
  EXPECT_EQ(quiet.reallocate(p, 5000, false), nullptr);
  EXPECT_EQ(quiet.blockCount(), 1u);  // the block survives a refused resize
  // Freeing null returns false on both heaps, with no throw even on the throwing one.
  EXPECT_FALSE(throwing.free(nullptr));
  EXPECT_FALSE(quiet.free(nullptr));
  // p came from the quiet heap; a foreign block throws on the throwing heap, while the quiet heap
  // returns false for &p.
  EXPECT_THROW(throwing.free(p), std::bad_alloc);  // not its block
  EXPECT_TRUE(quiet.free(p));
  EXPECT_FALSE(quiet.free(&p));
}

TEST(HeapBuffer, ResizeFollowsItsRules) {
  PrivateHeap heap;
  HeapBuffer buffer(heap, 4, true, "abcd");
  // Resizing to the current size reports no change with false.
  EXPECT_FALSE(buffer.resize(4, true));
  EXPECT_TRUE(buffer.resize(8, true));
  EXPECT_EQ(std::memcmp(buffer.data(), "abcd", 4), 0);
  EXPECT_EQ(buffer.size(), 8u);
  // Size 0 frees the block, so data is null and the heap has no blocks; a second resize to 0 has
  // nothing to do and returns false.
  EXPECT_TRUE(buffer.resize(0, true));
  EXPECT_EQ(buffer.data(), nullptr);
  EXPECT_EQ(heap.blockCount(), 0u);
  EXPECT_FALSE(buffer.resize(0, true));
  // From empty, asking without the contents allocates a fresh block.
  EXPECT_TRUE(buffer.resize(3, false));
  EXPECT_NE(buffer.data(), nullptr);
}

TEST(HeapBuffer, RefusedGrowthGivesUpOrKeepsTheContentsAsAsked) {
  PrivateHeap quiet(false, false, 100);
  void* other = quiet.allocate(nullptr, 30);
  HeapBuffer buffer(quiet, 60, true, nullptr);
  // Growth that must keep the contents throws even on the quiet heap and leaves the 60-byte block
  // in place.
  EXPECT_THROW(buffer.resize(80, true), std::bad_alloc);
  EXPECT_EQ(buffer.size(), 60u);
  EXPECT_NE(buffer.data(), nullptr);
  // Without the contents the old block is given up; the new one does not fit either.
  EXPECT_TRUE(buffer.resize(80, false));
  EXPECT_EQ(buffer.data(), nullptr);
  EXPECT_EQ(buffer.size(), 0u);
  // The other block's 30 bytes plus 70 fill exactly 100, so this request fits.
  EXPECT_TRUE(buffer.resize(70, false));
  EXPECT_EQ(buffer.size(), 70u);
  quiet.free(other);
}

TEST(HeapBuffer, ABorrowedBlockIsNeverFreedOrResized) {
  PrivateHeap heap;
  void* foreign = heap.allocate("xyz", 3);
  {
    HeapBuffer buffer(heap, 0, false);
    EXPECT_EQ(buffer.data(), nullptr);
  }
  {
    HeapBuffer buffer(heap, 3, false, "xyz");
    // The three bytes are carried into the larger block.
    ASSERT_TRUE(buffer.resize(5, true));
    EXPECT_EQ(std::memcmp(buffer.data(), "xyz", 3), 0);
    EXPECT_TRUE(buffer.isOwned());
  }
  EXPECT_EQ(std::memcmp(foreign, "xyz", 3), 0);
  EXPECT_EQ(heap.blockCount(), 2u);  // foreign plus the unowned buffer's own copy
}

TEST(HeapArray, ResizesAndChecksIndexes) {
  HeapArray<> items;
  EXPECT_TRUE(items.resize(3, false));
  items[0] = 1;
  items[2] = 3;
  EXPECT_TRUE(items.resize(1000, true));
  EXPECT_EQ(items[0], 1);
  EXPECT_EQ(items[2], 3);
  // 1000 is one past the last index and -1 is before the first; both throw instead of reaching out
  // of range.
  EXPECT_THROW(items[1000], std::invalid_argument);
  EXPECT_THROW(items[-1], std::invalid_argument);
  // Size 0 releases the storage, so data becomes null.
  EXPECT_TRUE(items.resize(0, true));
  EXPECT_EQ(items.data(), nullptr);
}

}  // namespace
