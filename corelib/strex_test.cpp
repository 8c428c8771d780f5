/*
 * Tests StrEx, a reference-counted byte string whose copies share one buffer until one of them is
 * written, along with the block pool tested at the end. Every empty string points at one shared
 * buffer whose count is -1, and capacities grow through fixed classes up to 512 and are exact
 * beyond. The tests also cover text read from the string's own buffer, wide-text conversion,
 * string-table entries and copies released concurrently on several threads.
 */
#include "corelib/StrEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

#include "corelib/FixedBlockPool.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib;
using namespace CoreLib::literals;

namespace {

const char* emptyBuffer() { return StrEx().c_str(); }

// A StrEx built from such a pointer loads the string-table entry with that id instead of reading
// text.
const char* idPointer(std::uintptr_t id) { return reinterpret_cast<const char*>(id); }

}  // namespace

TEST(StrEx, CopiesShareUntilTheFirstWrite) {
  StrEx a("ёлка"_w);
  StrEx b(a);
  StrEx c;
  c = a;
  EXPECT_EQ(b.c_str(), a.c_str());
  EXPECT_EQ(c.c_str(), a.c_str());

  // Writing through a shared copy first gives it a private buffer, so a keeps its text.
  b.setAt(0, 'E');
  EXPECT_NE(b.c_str(), a.c_str());
  EXPECT_STREQ(a, "ёлка"_w);
  EXPECT_STREQ(b, "Eлка"_w);

  c += "!";
  EXPECT_STREQ(a, "ёлка"_w);
  EXPECT_STREQ(c, "ёлка!"_w);

  StrEx d(a);
  // getBuffer on a shared string detaches it as well, and releaseBuffer follows the writes.
  d.getBuffer(2)[1] = 'x';
  d.releaseBuffer();
  EXPECT_STREQ(a, "ёлка"_w);
  EXPECT_STREQ(d, "ёxка"_w);
}

TEST(StrEx, EveryEmptyStringIsTheSharedEmptyBuffer) {
  StrEx fromText("abc");
  fromText.empty();
  StrEx released("abc");
  released.release();
  StrEx emptied("abc");
  emptied = "";
  const char16_t* noWide = nullptr;
  StrEx empties[] = {StrEx(),
                     StrEx(static_cast<const char*>(nullptr)),
                     StrEx(""),
                     StrEx('x', 0),
                     StrEx('x', -3),
                     StrEx(noWide),
                     StrEx(u""),
                     StrEx() + StrEx(),
                     StrEx() + static_cast<const char*>(nullptr),
                     fromText,
                     released,
                     emptied,
                     StrEx(StrEx())};
  for (const StrEx& s : empties) {
    EXPECT_EQ(s.c_str(), emptyBuffer());
    EXPECT_EQ(s.length(), 0);
    EXPECT_EQ(s.capacity(), 0);
    // A count of -1 marks the shared empty buffer rather than a number of owners.
    EXPECT_EQ(s.header()->refs.load(), -1);
  }
}

TEST(StrEx, CapacityClasses) {
  struct Case {
    int length, capacity;
  } cases[] = {{1, 32},    {32, 32},   {33, 64},   {64, 64},   {65, 128},  {128, 128},
               {129, 256}, {256, 256}, {257, 512}, {512, 512}, {513, 513}, {4000, 4000}};
  // Capacity rounds up to 32, 64, 128, 256 or 512, so 33 gives 64; past 512 it equals the length.
  for (const Case& c : cases) {
    StrEx s('a', c.length);
    EXPECT_EQ(s.length(), c.length);
    EXPECT_EQ(s.capacity(), c.capacity) << c.length;
    EXPECT_EQ(s[c.length], '\0');
  }
}

TEST(StrEx, AppendGrowsOnlyWhenTheTextNoLongerFits) {
  StrEx s('a', 20);
  const char* before = s.c_str();
  // 20 + 10 = 30 still fits the 32 class, so the buffer does not move.
  s.append("bbbbbbbbbb", 10);
  EXPECT_EQ(s.c_str(), before);
  EXPECT_EQ(s.length(), 30);
  // 50 characters outgrow 32 and move to the 64 class.
  s.append("cccccccccccccccccccc", 20);
  EXPECT_EQ(s.capacity(), 64);
  EXPECT_EQ(s.length(), 50);
  EXPECT_EQ(std::string(s), std::string(20, 'a') + std::string(10, 'b') + std::string(20, 'c'));

  // Above 512 characters there is no spare room: each append moves to an exact buffer.
  StrEx big('x', 512);
  big += 'y';
  EXPECT_EQ(big.capacity(), 513);
  big += "zz";
  EXPECT_EQ(big.capacity(), 515);
  // Offset 511 is the last x, followed by the three appended characters.
  EXPECT_STREQ(big.c_str() + 511, "xyzz");
}

TEST(StrEx, AppendingToASharedBufferLeavesTheOtherOwnerAlone) {
  StrEx a("abc");
  StrEx b(a);
  b += "def";
  EXPECT_STREQ(a, "abc");
  EXPECT_STREQ(b, "abcdef");
}

TEST(StrEx, TextFromItsOwnBuffer) {
  StrEx s("abcdef");
  // Appending a string to itself and assigning from its own tail must read the text before
  // overwriting it.
  s += s;
  EXPECT_STREQ(s, "abcdefabcdef");
  s.assign(s.c_str() + 6);
  EXPECT_STREQ(s, "abcdef");
  StrEx t('q', 32);
  t.append(t.c_str(), 32);  // outgrows its buffer while reading from it
  EXPECT_EQ(std::string(t), std::string(64, 'q'));
}

TEST(StrEx, Concatenation) {
  StrEx ab("ab");
  EXPECT_STREQ(ab + StrEx("cd"), "abcd");
  EXPECT_STREQ(ab + "cd", "abcd");
  EXPECT_STREQ("cd" + ab, "cdab");
  EXPECT_STREQ(ab + 'c', "abc");
  EXPECT_STREQ(static_cast<const char*>(nullptr) + ab, "ab");
  EXPECT_STREQ(ab + "", "ab");
  EXPECT_EQ((ab + "cd").capacity(), 32);
}

TEST(StrEx, GetBufferOnASharedStringGivesAnUnsharedLargerCopy) {
  StrEx a("abcde");
  StrEx b(a);
  char* p = b.getBuffer(100);
  EXPECT_NE(p, a.c_str());
  EXPECT_EQ(b.capacity(), 128);
  EXPECT_EQ(b.length(), 5);
  EXPECT_STREQ(p, "abcde");
  std::memcpy(p, "xyz", 4);
  // -1 takes the length from the first NUL, here 3.
  b.releaseBuffer(-1);
  EXPECT_EQ(b.length(), 3);
  EXPECT_STREQ(b, "xyz");
  EXPECT_STREQ(a, "abcde");

  StrEx c;
  // getBufferSetLength sets length 4 and the terminator, so the copied bytes need no NUL of their
  // own.
  std::memcpy(c.getBufferSetLength(4), "wxyz", 4);
  EXPECT_STREQ(c, "wxyz");
  // 33 exceeds the capacity 32 of c, so the call throws.
  EXPECT_THROW(c.releaseBuffer(33), std::invalid_argument);
}

TEST(StrEx, TextMayHoldNulBytes) {
  StrEx s("a\0b", 3);
  EXPECT_EQ(s.length(), 3);
  StrEx t = s + s;
  EXPECT_EQ(t.length(), 6);
  // Seven bytes cover the six characters plus the terminator.
  EXPECT_EQ(std::memcmp(t.c_str(), "a\0ba\0b", 7), 0);
}

TEST(StrEx, WideTextIsConvertedCharacterForCharacter) {
  StrEx s(u"Ёж «€» 中\U0001F600.");
  // Characters outside Windows-1251 become "?" one per UTF-16 unit.
  EXPECT_STREQ(s, "Ёж «€» ???."_w);
  StrEx t("reused buffer of enough room");
  t = u"ёлка";
  EXPECT_STREQ(t, "ёлка"_w);
  EXPECT_STREQ(toStrEx(std::u16string(u"ж")), "ж"_w);
  EXPECT_STREQ(toStrEx("abc"), "abc");
}

TEST(StrEx, StringTableEntriesUpTo255Bytes) {
  StrEx fits(idPointer(65000));
  EXPECT_EQ(fits.length(), 255);
  EXPECT_EQ(std::string(fits), std::string(255, "ж"_w[0]));

  StrEx tooLong(idPointer(65002));
  EXPECT_EQ(tooLong.c_str(), emptyBuffer());
  StrEx s("old");
  // A failed load still empties the string.
  EXPECT_FALSE(s.loadString(65002));
  EXPECT_TRUE(s.isEmpty());
  EXPECT_FALSE(s.loadString(64999));  // no such entry
  EXPECT_TRUE(s.loadString(65000));
  EXPECT_EQ(s.length(), 255);

  char buffer[300];
  EXPECT_EQ(loadStringResource(65002, buffer, sizeof buffer), 256);
  // 256 bytes need 257 with the terminator, so a 256-byte buffer gets an empty string and 0.
  EXPECT_EQ(loadStringResource(65002, buffer, 256), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_THROW(loadStringResource(65000, nullptr, 10), std::invalid_argument);
  EXPECT_THROW(loadStringResource(65000, buffer, 0), std::invalid_argument);
}

TEST(StrEx, CopiesAreReleasedSafelyOnManyThreads) {
  StrEx shared('s', 100);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&shared, t] {
      for (int i = 0; i < 20000; ++i) {
        StrEx copy(shared);
        // Lengths 1..600 reach every capacity class and the exact sizes beyond 512.
        StrEx own('a' + t, 1 + i % 600);  // every pool and the heap, from every thread
        copy += own;
        ASSERT_EQ(copy.length(), 100 + 1 + i % 600);
      }
    });
  for (std::thread& t : threads) t.join();
  // Once all threads have joined every copy is gone, so shared is the only owner left.
  EXPECT_EQ(shared.header()->refs.load(), 1);
}

TEST(FixedBlockPool, HandsOutAChunkFrontToBackAndReusesFreedBlocks) {
  FixedBlockPool pool(48, 4);
  char* first = static_cast<char*>(pool.alloc());
  char* second = static_cast<char*>(pool.alloc());
  // Consecutive blocks from one chunk lie 48 bytes apart.
  EXPECT_EQ(second - first, 48);
  pool.free(first);
  // The freed block is handed out next; freeing nullptr does nothing.
  EXPECT_EQ(pool.alloc(), first);
  pool.free(nullptr);

  // Past the first chunk a second one is taken; every block stays distinct and usable.
  std::vector<char*> blocks = {first, second};
  for (int i = 0; i < 10; ++i) blocks.push_back(static_cast<char*>(pool.alloc()));
  for (char* b : blocks) std::memset(b, 0x5A, 48);
  std::sort(blocks.begin(), blocks.end());
  // After sorting, a repeated block would sit next to its twin, so none may be found.
  EXPECT_EQ(std::adjacent_find(blocks.begin(), blocks.end()), blocks.end());

  pool.freeAll();
  EXPECT_NE(pool.alloc(), nullptr);
}

TEST(FixedBlockPool, RefusesABadShape) {
  FixedBlockPool zero(48, 0);
  EXPECT_THROW(zero.alloc(), std::bad_alloc);
}
