/*
 * Tests Platform::Heap. It checks that deleting a heap releases every block still held, and that a
 * heap refuses another heap's blocks and requests beyond its maximum. It also checks that
 * reallocation keeps the old bytes and zero-fills the growth, and that the shared process heap
 * serves blocks that only it can free.
 */
#include "platform/Heap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(Heap, DestroyingFreesEveryBlock) {
  // The leak checker of the sanitizer build fails this test if any block survives.
  auto* heap = new Platform::Heap();
  std::vector<void*> blocks;
  // Sizes run from 1 to 300, and every second block asks for zeroed memory.
  for (int i = 0; i < 5000; ++i) blocks.push_back(heap->allocate(1 + i % 300, i % 2 == 0));
  // Indices 0, 3, ..., 4998 are freed: 1667 blocks.
  for (int i = 0; i < 5000; i += 3) ASSERT_TRUE(heap->free(blocks[i]));
  // These indices were not freed; reallocating them changes sizes but not the count.
  for (int i = 1; i < 5000; i += 3) blocks[i] = heap->reallocate(blocks[i], 700, true);
  // 5000 - 1667 = 3333 blocks remain, which the delete below must release.
  EXPECT_EQ(heap->blockCount(), 5000u - 1667u);
  delete heap;
}

TEST(Heap, RefusesForeignBlocksAndSizesBeyondItsMaximum) {
  Platform::Heap a(1000), b;
  void* p = a.allocate(600, true);
  ASSERT_NE(p, nullptr);
  // With 600 bytes held under a limit of 1000, another 500 would make 1100.
  EXPECT_EQ(a.allocate(500, false), nullptr);
  EXPECT_EQ(a.reallocate(p, 1001, false), nullptr);
  EXPECT_EQ(a.blockSize(p), 600u);
  // The block belongs to a, so b refuses it, and a still holds it afterwards.
  EXPECT_FALSE(b.free(p));
  EXPECT_FALSE(a.free(nullptr));
  EXPECT_EQ(b.reallocate(p, 10, false), nullptr);
  EXPECT_TRUE(a.free(p));
  EXPECT_EQ(a.bytesInUse(), 0u);
}

TEST(Heap, ReallocationKeepsContentsAndZeroesTheGrowth) {
  Platform::Heap heap;
  auto* p = static_cast<unsigned char*>(heap.allocate(4, false));
  std::memcpy(p, "abcd", 4);
  p = static_cast<unsigned char*>(heap.reallocate(p, 64, true));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::memcmp(p, "abcd", 4), 0);
  for (int i = 4; i < 64; ++i) ASSERT_EQ(p[i], 0) << i;
  // Shrinking the 64-byte block to 2 succeeds; asking for 3 afterwards would be growth, so it
  // fails and the size stays 2.
  EXPECT_TRUE(heap.shrinkInPlace(p, 2));
  EXPECT_FALSE(heap.shrinkInPlace(p, 3));
  EXPECT_EQ(heap.bytesInUse(), 2u);
}

TEST(Heap, ProcessHeapServesAndFreesItsOwnBlocks) {
  Platform::Heap& heap = Platform::Heap::process();
  // Even a request for zero bytes yields a non-null block.
  void* p = heap.allocate(0, false);
  ASSERT_NE(p, nullptr);
  Platform::Heap other;
  EXPECT_FALSE(other.free(p));
  EXPECT_TRUE(heap.free(p));
}

}  // namespace
