/*
 * Checks MemoryArena, which hands out bytes from a table of chunks. Copied strings keep their
 * addresses and count towards totalBytes with their terminator. A request larger than the minimum
 * chunk gets a chunk of exactly its size. A new chunk can trim a large unused tail of the one
 * before. join returns every chunk's used bytes back to back, and an arena that does not own its
 * chunks leaves them on its PrivateHeap.
 */
#include "corelib/MemoryArena.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using CoreLib::MemoryArena;
using CoreLib::PrivateHeap;

TEST(MemoryArena, CopiedStringsStayPutAndCountTowardsTheTotal) {
  MemoryArena arena(64);
  std::vector<std::pair<const char*, std::string>> copies;
  int total = 0;
  for (int i = 0; i < 500; ++i) {
    std::string text(static_cast<std::size_t>(i % 40), static_cast<char>('a' + i % 26));
    copies.emplace_back(arena.copyString(text.c_str()), text);
    // Each copy costs its length plus the null; e.g. i=5 copies "fffff" for 6 bytes.
    total += static_cast<int>(text.size()) + 1;
  }
  for (auto& [copy, text] : copies) ASSERT_STREQ(copy, text.c_str());
  EXPECT_EQ(arena.totalBytes(), total);
  EXPECT_GT(arena.chunkCount(), 64);  // the table grew past its first 64 entries
  arena.freeAll();
  EXPECT_EQ(arena.chunkCount(), 0);
  EXPECT_EQ(arena.totalBytes(), 0);
  EXPECT_STREQ(arena.copyString("again"), "again");
}

TEST(MemoryArena, AStringLongerThanTheMinimumGetsAChunkOfItsOwnSize) {
  MemoryArena arena(16);
  std::string longText(99, 'x');
  arena.copyString("ab");
  arena.copyString(longText.c_str());
  ASSERT_EQ(arena.chunkCount(), 2);
  // 99 x's plus the null need 100 bytes, more than the 16-byte minimum, so chunk 1 is exactly that
  // size and full; "ab" used 3 bytes of chunk 0.
  EXPECT_EQ(arena.chunkAt(1).size, 100);
  EXPECT_EQ(arena.chunkAt(1).used, 100);
  EXPECT_EQ(arena.chunkAt(0).used, 3);
}

TEST(MemoryArena, ALargeUnusedTailIsGivenBackWhenANewChunkStarts) {
  PrivateHeap heap;
  MemoryArena arena(4096, heap);
  arena.alloc(100);
  arena.alloc(4000);  // does not fit behind the first 100 bytes
  ASSERT_EQ(arena.chunkCount(), 2);
  // Only 3996 bytes were left behind the first 100, too few for 4000, so chunk 0 was cut down to
  // its 100 used bytes.
  EXPECT_EQ(arena.chunkAt(0).size, 100);
  arena.alloc(3990);
  arena.alloc(200);  // 106 bytes unused: the chunk keeps them
  // 4096 - 3990 leaves 106 bytes, too few for 200, so a third chunk starts and chunk 1 stays at
  // 4096.
  EXPECT_EQ(arena.chunkAt(1).size, 4096);
}

TEST(MemoryArena, JoinGivesTheUsedBytesOfEveryChunkInOrder) {
  MemoryArena empty;
  // An arena with no chunks joins to an empty string.
  EXPECT_EQ(empty.join().length(), 0);
  MemoryArena arena(8);
  std::string expected;
  for (const char* line : {"first", "second line", "3", "the fourth one"}) {
    auto n = static_cast<int>(std::strlen(line));
    // alloc(n) reserves exactly n bytes, so lines spread over several 8-byte-minimum chunks join
    // with no separators or nulls.
    std::memcpy(arena.alloc(n), line, std::size_t(n));
    expected += line;
  }
  CoreLib::StrEx joined = arena.join();
  EXPECT_EQ(std::string(joined.c_str(), std::size_t(joined.length())), expected);
}

TEST(MemoryArena, AnArenaThatDoesNotOwnItsChunksLeavesThemToItsHeap) {
  // The heap lives on the free store so it outlasts the arena and can be inspected after the
  // arena's destructor.
  auto* heap = new PrivateHeap();
  {
    MemoryArena arena(4096, *heap, false);
    for (int i = 0; i < 100; ++i) arena.copyString("a word of the list");
    arena.release();
    // 100 copies of the 19-byte string (18 characters plus null) take 1900 bytes, which fit in one
    // 4096-byte chunk.
    EXPECT_EQ(arena.chunkCount(), 1);
  }
  EXPECT_EQ(heap->blockCount(), 2u);  // the chunk and its table
  delete heap;
}

}  // namespace
