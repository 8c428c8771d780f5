// Rhyme records: their order, the clausula split, the shared-list cache and the stored
// form of a block, written and read back and refused when damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "platform/Cp1251Literal.h"
#include "rhymelib/RhymeIntervals.h"
#include "rhymelib/RhymeRecords.h"

using namespace CoreLib::literals;
using namespace RhymeLib;

namespace {

class RhymeRecords : public ::testing::Test {
 protected:
  void SetUp() override { CoreLib::setLanguage(CoreLib::LangRussian); }
};

int compare(const char* a, const char* b) {
  Rhyme x, y;
  x.setClausula(a, static_cast<int>(std::strlen(a)));
  y.setClausula(b, static_cast<int>(std::strlen(b)));
  return compareClausulas(x, y);
}

// A record with one entry per (prefix index, class) pair, frequency class 4.
Rhyme makeRhyme(const char* clausula, std::vector<std::pair<int, int>> entries) {
  Rhyme r;
  r.setClausula(clausula, static_cast<int>(std::strlen(clausula)));
  std::uint16_t mask = 0;
  std::sort(entries.begin(), entries.end());
  for (auto [prefix, cls] : entries) {
    r.prefixes.add(PrefixID(static_cast<std::uint32_t>(prefix), cls, 4));
    mask |= static_cast<std::uint16_t>(1u << cls);
  }
  r.setClassMask(mask);
  return r;
}

std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

}  // namespace

TEST_F(RhymeRecords, ClausulaOrderGroupsBySyllablesThenStressedVowel) {
  // Each list is in ascending order.
  std::vector<const char*> ordered = {
      "а"_w,   "ба"_w,  "да"_w,  "ма"_w, "ай"_w, "ак"_w, "ал"_w, "ать"_w,  // one vowel а
      "е"_w,   "ве"_w,  "ем"_w,                                            // е after а
      "ё"_w,   "нё"_w,  "ёт"_w,                                            // ё after е
      "я"_w,   "ля"_w,  "ять"_w,                                           // я last
      "ада"_w, "ака"_w, "ало"_w,                                           // two syllables
  };
  for (std::size_t i = 0; i < ordered.size(); ++i)
    for (std::size_t j = 0; j < ordered.size(); ++j) {
      int r = compare(ordered[i], ordered[j]);
      EXPECT_EQ(r < 0, i < j) << i << " " << j;
      EXPECT_EQ(r == 0, i == j) << i << " " << j;
    }
}

TEST_F(RhymeRecords, ClausulaStartsAtTheStressedVowelOrTheConsonantBeforeAFinalOne) {
  struct Case {
    const char* word;
    int accent;
    int start;
  } cases[] = {
      {"да"_w, 1, 0},       // empty prefix
      {"моё"_w, 2, 2},      // a final vowel after a vowel keeps the clausula at the vowel
      {"окно"_w, 3, 2},     // "но"
      {"кошка"_w, 1, 1},    // not final
      {"а"_w, 0, 0},        // the first letter
      {"ох-а"_w, 3, 3},     // after a hyphen
      {"кошка"_w, -2, -1},  // no stress
      {"кошка"_w, 5, -1},   // outside the word
  };
  for (const Case& c : cases)
    EXPECT_EQ(clausulaStart(c.word, static_cast<int>(std::strlen(c.word)), c.accent), c.start)
        << c.accent;
}

TEST_F(RhymeRecords, RecordRulesAndSyllables) {
  Rhyme r = makeRhyme("ошка"_w, {{1, 0}});
  EXPECT_EQ(r.syllables(), 2);
  EXPECT_TRUE(r.isValid());
  EXPECT_EQ(r.stressedVowel(), "о"_w[0]);
  EXPECT_TRUE(makeRhyme("но"_w, {{1, 0}}).isValid());
  EXPECT_EQ(makeRhyme("но"_w, {{1, 0}}).stressedVowel(), "о"_w[0]);
  EXPECT_FALSE(makeRhyme("нок"_w, {{1, 0}}).isValid());  // consonant-led, 3 letters
  EXPECT_FALSE(makeRhyme("кт"_w, {{1, 0}}).isValid());   // no vowel
  Rhyme noMask = makeRhyme("о"_w, {{1, 0}});
  noMask.setClassMask(0);
  EXPECT_FALSE(noMask.isValid());
  EXPECT_FALSE(r.setClausula("абвгдежзийклмно"_w, 15));  // more than a record holds
  EXPECT_EQ(r.length(), 0);
}

TEST_F(RhymeRecords, CacheStoresIntoTheLeastRecentSlotAndReferencesRenewASlot) {
  PrefixListCache cache;
  PrefixList lists[8];
  for (int i = 0; i < 8; ++i)
    for (int k = 0; k <= i; ++k) lists[i].add(PrefixID(static_cast<std::uint32_t>(k), 0, 0));
  // Slots fill from 6 (the least recent at first) down to 0.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(cache.store(lists[i]), 6 - i);
  EXPECT_EQ(cache.mostRecent(), 0);
  // Slot 6 (list 0, one entry) is the least recent; a reference renews it.
  PrefixList out;
  EXPECT_FALSE(cache.take(6, 2, out));  // its list has one entry
  EXPECT_TRUE(cache.take(6, 1, out));
  EXPECT_EQ(out.getSize(), 1);
  EXPECT_EQ(cache.mostRecent(), 6);
  // Now slot 5 (list 1) is the least recent and is replaced by the next stored list.
  EXPECT_EQ(cache.store(lists[7]), 5);
  EXPECT_EQ(cache.find(lists[1]), -1);
  EXPECT_EQ(cache.find(lists[7]), 5);
  EXPECT_FALSE(cache.take(7, 1, out));
}

TEST_F(RhymeRecords, BlockRoundTripWithFrontCodingSingleClassEntriesAndCacheReferences) {
  std::vector<Rhyme> records;
  records.push_back(makeRhyme("ошка"_w, {{3, 0}, {7, 0}, {9, 0}}));
  records.push_back(makeRhyme("ошки"_w, {{3, 0}, {7, 0}, {9, 0}}));  // same list: slot
  records.push_back(makeRhyme("ошкой"_w, {{5, 2}}));
  records.push_back(makeRhyme("ошку"_w, {{3, 0}, {3, 2}, {12, 4}}));  // several classes

  RhymeBlockWriter writer;
  writer.start();
  for (const Rhyme& r : records) writer.add(r);
  EXPECT_EQ(writer.recordCount(), 4);
  EXPECT_EQ(writer.cacheReferences(), 1);

  const std::string& b = writer.bytes();
  // First record whole, 3-byte entries: "ошка" NUL, mask 1, count 3, 9 bytes.
  ASSERT_GE(b.size(), 16u);
  EXPECT_EQ(b.substr(0, 5), std::string("ошка"_w) + '\0');
  EXPECT_EQ(b.substr(5, 4), std::string("\x01\x00\x03\x00", 4));
  // Second: 3 shared letters, "и", NUL, mask, count word 3 | slot 6 + 1 (the slot the
  // first list went to) << 13.
  std::string second = b.substr(18, 7);
  EXPECT_EQ(second[0], 3);
  EXPECT_EQ(second[1], "и"_w[0]);
  EXPECT_EQ(static_cast<unsigned char>(second[6]), (7u << 13 | 3u) >> 8);

  auto data = bytesOf(b);
  RhymeBlockReader reader;
  reader.start(data.data(), static_cast<std::uint32_t>(data.size()), 13);
  for (const Rhyme& expected : records) {
    Rhyme got;
    ASSERT_TRUE(reader.read(got));
    EXPECT_STREQ(got.clausula(), expected.clausula());
    EXPECT_EQ(got.classMask(), expected.classMask());
    ASSERT_EQ(got.prefixes.getSize(), expected.prefixes.getSize());
    for (int i = 0; i < got.prefixes.getSize(); ++i)
      EXPECT_EQ(got.prefixes[i].value, expected.prefixes[i].value);
  }
  Rhyme end;
  EXPECT_FALSE(reader.read(end));
  EXPECT_TRUE(reader.atEnd());
  EXPECT_EQ(reader.referencesResolved(), 1u);
}

TEST_F(RhymeRecords, WriterRefusesRecordsTheFormatCannotHold) {
  RhymeBlockWriter writer;
  writer.start();
  writer.add(makeRhyme("ошки"_w, {{1, 0}}));
  EXPECT_THROW(writer.add(makeRhyme("ошка"_w, {{1, 0}})), std::invalid_argument);  // order
  EXPECT_THROW(writer.add(makeRhyme("ошки"_w, {{1, 0}})), std::invalid_argument);  // repeat
  EXPECT_THROW(writer.add(makeRhyme("кт"_w, {{1, 0}})), std::invalid_argument);
  Rhyme empty = makeRhyme("ошку"_w, {});
  empty.setClassMask(1);
  EXPECT_THROW(writer.add(empty), std::invalid_argument);
  Rhyme wrongClass = makeRhyme("ошку"_w, {{1, 2}});
  wrongClass.setClassMask(1);
  EXPECT_THROW(writer.add(wrongClass), std::invalid_argument);
}

namespace {

// A block that starts with a good record "ошка" (prefix 0, class 0), then the given bytes.
std::vector<std::uint8_t> blockWith(const std::string& tail) {
  RhymeBlockWriter writer;
  writer.start();
  writer.add(makeRhyme("ошка"_w, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
  return bytesOf(writer.bytes() + tail);
}

std::string le16(unsigned v) { return std::string{char(v & 0xFF), char(v >> 8)}; }
// A 3-byte entry: the prefix index and frequency class 4.
std::string entry3(unsigned prefix) { return std::string{char(prefix), '\0', '\x40'}; }

}  // namespace

TEST_F(RhymeRecords, DamagedRecordsEndTheirBlock) {
  const std::string e = std::string("ошкой"_w).substr(4);  // "й"
  struct Case {
    const char* what;
    std::string tail;
    bool valid;
  } cases[] = {
      {"good front-coded record", std::string("\x04") + e + '\0' + le16(1) + le16(1) + entry3(1),
       true},
      {"first byte 1", std::string("\x01") + e + '\0' + le16(1) + le16(1) + entry3(1), false},
      {"more shared letters than the previous clausula has",
       std::string("\x05") + e + '\0' + le16(1) + le16(1) + entry3(1), false},
      {"decodes to more than 14 letters",
       std::string("\x04") + std::string(11, e[0]) + '\0' + le16(1) + le16(1) + entry3(1), false},
      {"no NUL within 15 bytes", std::string(15, "о"_w[0]) + '\0' + le16(1) + le16(1) + entry3(1),
       false},
      {"sorts before its predecessor", std::string("ошк"_w) + '\0' + le16(1) + le16(1) + entry3(1),
       false},
      {"zero class mask", std::string("\x04") + e + '\0' + le16(0) + le16(1) + entry3(1), false},
      {"class beyond 10", std::string("\x04") + e + '\0' + le16(0x800) + le16(1) + entry3(1),
       false},
      {"zero count", std::string("\x04") + e + '\0' + le16(1) + le16(0), false},
      {"five-entry list of slot 0", std::string("\x04") + e + '\0' + le16(1) + le16(0x2005), false},
      {"five-entry list of slot 6", std::string("\x04") + e + '\0' + le16(1) + le16(0xE005), true},
      {"six entries from a five-entry slot",
       std::string("\x04") + e + '\0' + le16(1) + le16(0xE006), false},
      {"list runs past the block", std::string("\x04") + e + '\0' + le16(1) + le16(2) + entry3(1),
       false},
      {"prefix beyond the prefix list",
       std::string("\x04") + e + '\0' + le16(1) + le16(1) + entry3(9), false},
      {"unsorted list",
       std::string("\x04") + e + '\0' + le16(3) + le16(2) +
           std::string("\x02\x00\x40\x00\x01\x00\x40\x01", 8),
       false},
  };
  for (const Case& c : cases) {
    auto data = blockWith(c.tail);
    RhymeBlockReader reader;
    reader.start(data.data(), static_cast<std::uint32_t>(data.size()), 8);
    Rhyme r;
    ASSERT_TRUE(reader.read(r)) << c.what;
    EXPECT_EQ(reader.read(r), c.valid) << c.what;
    EXPECT_TRUE(reader.atEnd()) << c.what;
    if (!c.valid) {
      EXPECT_EQ(r.length(), 0) << c.what;
    }
  }
}

// A walk that reads a record's list only when it wants it: a reference to a slot whose
// list was passed over still finds that list, and a damaged list shows when it is read.
TEST_F(RhymeRecords, ListsReadOnDemandAreTheListsReadAtOnce) {
  std::vector<Rhyme> records;
  records.push_back(makeRhyme("ошка"_w, {{3, 0}, {7, 0}, {9, 0}}));
  records.push_back(makeRhyme("ошки"_w, {{4, 2}}));
  records.push_back(makeRhyme("ошкой"_w, {{3, 0}, {7, 0}, {9, 0}}));  // slot of the first
  records.push_back(makeRhyme("ошку"_w, {{3, 0}, {3, 2}, {12, 4}}));
  RhymeBlockWriter writer;
  writer.start();
  for (const Rhyme& r : records) writer.add(r);
  ASSERT_EQ(writer.cacheReferences(), 1);
  auto data = bytesOf(writer.bytes());

  // Only the lists of the second and third records are read.
  RhymeBlockReader reader;
  reader.start(data.data(), static_cast<std::uint32_t>(data.size()), 13);
  for (std::size_t i = 0; i < records.size(); ++i) {
    Rhyme got;
    ASSERT_TRUE(reader.readHeader(got)) << i;
    EXPECT_STREQ(got.clausula(), records[i].clausula());
    EXPECT_EQ(got.prefixes.getSize(), 0);
    EXPECT_EQ(reader.pendingCount(), records[i].prefixes.getSize());
    if (i == 0 || i == 3) continue;
    ASSERT_TRUE(reader.readPrefixes(got)) << i;
    ASSERT_EQ(got.prefixes.getSize(), records[i].prefixes.getSize()) << i;
    for (int k = 0; k < got.prefixes.getSize(); ++k)
      EXPECT_EQ(got.prefixes[k].value, records[i].prefixes[k].value) << i;
  }
  Rhyme end;
  EXPECT_FALSE(reader.readHeader(end));
  EXPECT_TRUE(reader.atEnd());

  // An unsorted list passes the header and fails when read.
  const std::string e = std::string("ошкой"_w).substr(4);
  auto damaged = blockWith(std::string("\x04") + e + '\0' + le16(3) + le16(2) +
                           std::string("\x02\x00\x40\x00\x01\x00\x40\x01", 8));
  reader.start(damaged.data(), static_cast<std::uint32_t>(damaged.size()), 8);
  Rhyme r;
  ASSERT_TRUE(reader.read(r));
  ASSERT_TRUE(reader.readHeader(r));
  EXPECT_FALSE(reader.readPrefixes(r));
  EXPECT_EQ(r.length(), 0);
  EXPECT_TRUE(reader.atEnd());
}

TEST_F(RhymeRecords, CacheReferenceMakesTheSlotMostRecent) {
  // Slot 6 holds the first record's five entries; a reference to it makes it the most
  // recent, so a third list that follows goes to slot 5.
  std::string e = std::string("ошкой"_w).substr(4);
  auto data = blockWith(std::string("\x04") + e + '\0' + le16(1) + le16(0xE005) +
                        std::string("\x04") + e + e + '\0' + le16(1) + le16(1) + entry3(1) +
                        std::string("\x04") + e + e + e + '\0' + le16(1) + le16(0xC001));
  RhymeBlockReader reader;
  reader.start(data.data(), static_cast<std::uint32_t>(data.size()), 8);
  Rhyme r;
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(reader.read(r)) << i;
  EXPECT_EQ(r.prefixes.getSize(), 1);
  EXPECT_EQ(reader.mostRecentSlot(), 5);
}

TEST_F(RhymeRecords, IntervalSizesBlocksAndConsistency) {
  RhymeIntervals index;
  index.reset(2, 10);
  // 3 records in (1, а), none in (1, е..я) but 2 in (1, у), 4 in (2, о).
  for (int v = 0; v < 10; ++v) index.setCell(0, v, v <= 5 ? (v == 0 ? 0 : 3) : 5);
  for (int v = 0; v < 10; ++v) index.setCell(1, v, v <= 4 ? 5 : 9);
  index.setRhymeCount(9);
  EXPECT_TRUE(index.isConsistent());
  EXPECT_EQ(index.size(0, 0), 3u);
  EXPECT_EQ(index.size(0, 1), 0u);
  EXPECT_EQ(index.size(0, 5), 2u);
  EXPECT_EQ(index.size(1, 4), 4u);
  EXPECT_EQ(index.size(1, 9), 0u);
  EXPECT_EQ(index.rowSize(0), 5u);
  EXPECT_EQ(index.rowSize(1), 4u);

  EXPECT_TRUE(index.assignBlocks(4, 3));
  EXPECT_EQ(index.block(0, 0), 4);
  EXPECT_EQ(index.block(0, 1), 0);  // empty: never read
  EXPECT_EQ(index.block(0, 5), 5);
  EXPECT_EQ(index.block(1, 4), 6);
  EXPECT_FALSE(index.assignBlocks(4, 2));  // component 3 has too few blocks
  EXPECT_FALSE(index.assignBlocks(4, 4));  // or too many
  EXPECT_FALSE(index.assignBlocks(0xFFFE, 3));

  // A decreasing cell keeps the total right but breaks the sizes: refused.
  index.setCell(0, 3, 6);
  index.setCell(0, 4, 2);
  EXPECT_FALSE(index.isConsistent());
  index.setCell(0, 3, 3);
  index.setCell(0, 4, 3);
  index.setRhymeCount(8);  // last cell beyond the count
  EXPECT_FALSE(index.isConsistent());
}

TEST_F(RhymeRecords, IndexRebuiltFromRecordsCountsTheRecordsBeforeEachInterval) {
  const CoreLib::Alphabet& alphabet = CoreLib::getCurrentAlphabet();
  std::vector<Rhyme> records;
  for (const char* c : {"а"_w, "ба"_w, "ать"_w, "ус"_w, "ая"_w})
    records.push_back(makeRhyme(c, {{0, 0}}));
  std::sort(records.begin(), records.end(),
            [](const Rhyme& a, const Rhyme& b) { return compareClausulas(a, b) < 0; });
  RhymeIntervals index;
  index.rebuild([&](int i) -> const Rhyme& { return records[static_cast<std::size_t>(i)]; },
                static_cast<int>(records.size()), 2, alphabet);
  EXPECT_EQ(index.rhymeCount(), 5u);
  EXPECT_EQ(index.size(0, 0), 3u);  // а, ба, ать
  EXPECT_EQ(index.size(0, 5), 1u);  // ус
  EXPECT_EQ(index.size(1, 0), 1u);  // ая
  EXPECT_EQ(index.cell(0, 6), 4u);
  EXPECT_EQ(index.cell(1, 0), 4u);
  EXPECT_EQ(index.cell(1, 1), 5u);
  EXPECT_EQ(index.cell(1, 9), 5u);
  EXPECT_TRUE(index.isConsistent());
  std::swap(records[0], records[4]);
  EXPECT_THROW(
      index.rebuild([&](int i) -> const Rhyme& { return records[static_cast<std::size_t>(i)]; }, 5,
                    2, alphabet),
      std::invalid_argument);
}
