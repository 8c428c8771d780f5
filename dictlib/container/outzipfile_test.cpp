/*
 * Tests of the container writer. Each test writes a file through COutZipFile in a fresh temporary
 * folder, then reopens it with CInpZipFile, or reads its raw bytes, to check the contents, block
 * boundaries and header layout. A writer is used in the order open, beginComponent, writes, then
 * endComponent, another beginComponent or close. blockSizes takes a CZipFile, so the tests can
 * inspect a writer's table before close as well as a reader's. Only close replaces the target
 * file; abort, or destroying the writer without close, leaves the file as it was.
 */
#include "dictlib/container/OutZipFile.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "dictlib/container/InpZipFile.h"
#include "dictlib/container/ziptest_util.h"

using DictLib::CInpZipFile;
using DictLib::COutZipFile;
using DictLib::CZipFile;
using namespace ziptest;

namespace {

constexpr std::uint32_t sig = 0x10931B62;  // a rhyme dictionary

// The generator is seeded, so each seed gives the same bytes on every run. Each byte is the low 8
// bits of one 32-bit draw.
std::string randomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

// Returns the marker "<unreadable>" when the key is absent or the read fails. A failed comparison
// then shows that marker rather than an empty string, which stays free to mean an empty component.
std::string readComponent(CInpZipFile& r, std::uint16_t key) {
  CoreLib::HeapBuffer buffer;
  int index = r.findComponent(key);
  if (index < 0 || !r.readComponent(index, buffer)) return "<unreadable>";
  return std::string(reinterpret_cast<const char*>(buffer.data()), buffer.size());
}

// The block sizes of a component, in order.
std::vector<std::uint32_t> blockSizes(const CZipFile& f, std::uint16_t key) {
  // A component's blocks are consecutive, so it walks from startBlk through startBlk + blkCount -
  // 1.
  std::vector<std::uint32_t> sizes;
  const CZipFile::ComponentEntry& c = f.getComponent(f.findComponent(key));
  for (std::uint32_t b = c.startBlk; b < c.startBlk + c.blkCount; ++b)
    sizes.push_back(f.getBlock(int(b)).size);
  return sizes;
}

// Each test gets its own TempDir, so files named alike in different tests do not meet.
class OutZipFileTest : public ::testing::Test {
 protected:
  // The default name is the one ComponentTableLayout later reads raw from disk.
  std::u16string path(const char* name = "out.dic") { return tmp.path16(name); }
  TempDir tmp;
};

}  // namespace

TEST_F(OutZipFileTest, RoundTripOfWritesAndItems) {
  std::string text(5000, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = "lorem ipsum dolor "[i % 18];
  std::vector<std::uint32_t> numbers(20000);
  // The product wraps modulo 2^32, which spreads the values over all four bytes.
  for (std::uint32_t i = 0; i < numbers.size(); ++i) numbers[i] = i * 2654435761u;
  {
    COutZipFile w;
    ASSERT_TRUE(w.open(path(), sig));
    ASSERT_TRUE(w.beginComponent(1));
    w.writeInt32(0xA1B2C3D4);
    w.writeInt16(0xBEEF);
    w.writeByte(7);
    w.writeInt64(0x0102030405060708ull);
    w.writeString("first");
    w.writeVersion(DictLib::DictVersion(3, 50, DictLib::DictVersion::fixed));
    w.write(text.data(), static_cast<std::uint32_t>(text.size()));
    ASSERT_TRUE(w.beginComponent(2));
    ASSERT_TRUE(w.writeItems(CZipFile::ItemSpan(numbers.data(), 20000, 4)));
    w.endComponent();
    // The argument is a component index, so index 1 is key 2: 20000 items × 4 bytes = 80000.
    EXPECT_EQ(w.getComponentSize(1), 80000u);
    w.close();
    EXPECT_FALSE(w.isOpen());
  }
  CInpZipFile r;
  ASSERT_TRUE(r.open(path(), sig));
  ASSERT_EQ(r.getComponentCount(), 2);
  // int32 4 + int16 2 + byte 1 + int64 8 + "first" with its NUL 6 + version 3 + text 5000.
  EXPECT_EQ(r.getComponentSize(0), 4 + 2 + 1 + 8 + 6 + 3 + 5000u);
  EXPECT_LT(r.getComponentZipSize(0), 1000u) << "repetitive text compresses";

  ASSERT_TRUE(r.selectComponent(r.findComponent(1)));
  std::uint32_t i32;
  std::uint16_t i16;
  std::uint8_t i8;
  std::uint64_t i64;
  ASSERT_TRUE(r.readInt32(i32) && r.readInt16(i16) && r.readByte(i8) && r.readInt64(i64));
  EXPECT_EQ(i32, 0xA1B2C3D4u);
  EXPECT_EQ(i16, 0xBEEF);
  EXPECT_EQ(i8, 7);
  EXPECT_EQ(i64, 0x0102030405060708ull);
  char s[16];
  // The count includes the NUL: 5 characters + 1 = 6.
  EXPECT_EQ(r.readStringPart(s, sizeof s), 6u);
  EXPECT_STREQ(s, "first");
  DictLib::DictVersion version;
  ASSERT_TRUE(r.readVersion(version));
  EXPECT_EQ(version, DictLib::DictVersion(3, 50, DictLib::DictVersion::fixed));
  std::string back(5000, '\0');
  ASSERT_TRUE(r.readItems(CZipFile::ItemSpan(back.data(), 5000)));
  EXPECT_EQ(back, text);

  // Whole, by item, and across block ends.
  std::vector<std::uint32_t> whole(20000);
  ASSERT_TRUE(r.selectComponent(r.findComponent(2)));
  ASSERT_TRUE(r.readItems(CZipFile::ItemSpan(whole.data(), 20000, 4)));
  EXPECT_EQ(whole, numbers);
  // With the default block size, 80000 bytes split into 32768 + 32768 + 14464. Because 32768 is a
  // multiple of 4, no item is cut.
  EXPECT_EQ(blockSizes(r, 2), (std::vector<std::uint32_t>{32768, 32768, 14464}));
  ASSERT_TRUE(r.selectComponent(r.findComponent(2)));
  for (std::uint32_t k = 0; k < 20000; ++k) {
    std::uint32_t v;
    // readInt32 fails at a block end rather than moving on by itself, so the loop must call
    // nextBlock explicitly.
    if (!r.readInt32(v)) {
      ASSERT_TRUE(r.nextBlock()) << k;  // items never straddle a block end
      ASSERT_TRUE(r.readInt32(v)) << k;
    }
    ASSERT_EQ(v, numbers[k]) << k;
  }
  ASSERT_TRUE(r.selectComponent(r.findComponent(2)));
  std::vector<std::uint32_t> part(9000);
  // Each block holds 8192 items, so the first read crosses the 8192 boundary. The second read
  // covers items 9000 to 17999 and crosses 16384, which shows that readItems carries on across
  // blocks and keeps its position between calls.
  ASSERT_TRUE(r.readItems(CZipFile::ItemSpan(part.data(), 9000, 4)));
  ASSERT_TRUE(r.readItems(CZipFile::ItemSpan(part.data(), 9000, 4)));
  EXPECT_EQ(part[0], numbers[9000]);
  EXPECT_EQ(part[8999], numbers[17999]);
}

TEST_F(OutZipFileTest, WriteItemsCutsBlocksOnItemBoundaries) {
  std::string items = randomBytes(3 * 100, 1);
  std::string many = randomBytes(3 * 30000, 2);
  COutZipFile w;
  ASSERT_TRUE(w.open(path(), sig));
  ASSERT_TRUE(w.setBlockSize(16));
  // Setting the size the writer already has reports false. The later calls with 0x8000, 100 and 0
  // each change it and report true.
  EXPECT_FALSE(w.setBlockSize(16));
  ASSERT_TRUE(w.beginComponent(1));
  ASSERT_TRUE(w.writeItems(CZipFile::ItemSpan(items.data(), 100, 3)));
  w.endComponent();
  // 16 bytes would fit five 3-byte items, yet each block takes ten: 100 items give ten blocks of
  // 30 bytes.
  EXPECT_EQ(blockSizes(w, 1), std::vector<std::uint32_t>(10, 30)) << "ten items at least";
  ASSERT_TRUE(w.setBlockSize(0x8000));
  ASSERT_TRUE(w.beginComponent(2));
  ASSERT_TRUE(w.writeItems(CZipFile::ItemSpan(many.data(), 30000, 3)));
  w.endComponent();
  // 32766 is the largest multiple of 3 not above 32768, so each full block holds 10922 items. The
  // rest is 90000 - 2 × 32766 = 24468.
  EXPECT_EQ(blockSizes(w, 2), (std::vector<std::uint32_t>{32766, 32766, 24468}));
  // Bytes already pending: the first block is filled up to whole items.
  ASSERT_TRUE(w.setBlockSize(100));
  ASSERT_TRUE(w.beginComponent(3));
  w.write("12345", 5);
  ASSERT_TRUE(w.writeItems(CZipFile::ItemSpan(items.data(), 100, 3)));
  w.endComponent();
  std::vector<std::uint32_t> third = blockSizes(w, 3);
  // The 5 pending bytes leave room for 31 whole items (93 bytes) under 100. Later blocks take 33
  // items (99 bytes), and the last takes the remaining 3 items, 9 bytes.
  EXPECT_EQ(third.front(), 5u + 93u);
  EXPECT_EQ(third.back(), 300u - 93 - 99 - 99);
  // Block size 0: one block for all of it.
  ASSERT_TRUE(w.setBlockSize(0));
  ASSERT_TRUE(w.beginComponent(4));
  ASSERT_TRUE(w.writeItems(CZipFile::ItemSpan(many.data(), 30000, 3)));
  w.endComponent();
  EXPECT_EQ(blockSizes(w, 4), std::vector<std::uint32_t>{90000});
  EXPECT_FALSE(w.writeItems(CZipFile::ItemSpan(items.data(), 1, 3))) << "no component open";
  ASSERT_TRUE(w.beginComponent(5));
  EXPECT_FALSE(w.writeItems(CZipFile::ItemSpan(items.data(), 0, 3)));
  EXPECT_FALSE(w.writeItems(CZipFile::ItemSpan(static_cast<void*>(nullptr), 5, 3)));
  w.close();

  CInpZipFile r;
  ASSERT_TRUE(r.open(path(), sig));
  EXPECT_EQ(readComponent(r, 1), items);
  EXPECT_EQ(readComponent(r, 2), many);
  EXPECT_EQ(readComponent(r, 3), "12345" + items);
  EXPECT_EQ(readComponent(r, 4), many);
  EXPECT_EQ(readComponent(r, 5), "");
}

TEST_F(OutZipFileTest, BlockThatDoesNotShrinkIsStoredRaw) {
  std::string noise = randomBytes(40000, 3);
  COutZipFile w;
  ASSERT_TRUE(w.open(path(), sig));
  ASSERT_TRUE(w.beginComponent(9));
  w.write(noise.data(), 40000);
  w.close();
  CInpZipFile r;
  ASSERT_TRUE(r.open(path(), sig));
  // 40000 random bytes fill the 32768-byte block 0 with noise that deflate cannot shrink, so the
  // stored size equals the plain size.
  EXPECT_EQ(r.getBlock(0).zipSize, r.getBlock(0).size);
  EXPECT_EQ(readComponent(r, 9), noise);
}

// A string ends at its NUL: one of exactly 510 characters (511 bytes with the NUL) must
// not swallow the field after it.
TEST_F(OutZipFileTest, StringsOfEveryPieceLength) {
  // The lengths sit on either side of the points where the characters plus the NUL fill one or two
  // 511-byte pieces; for example, 1021 characters + NUL = 1022 = 2 × 511.
  const int lengths[] = {0, 1, 509, 510, 511, 512, 1021, 1022, 1023, 3000};
  COutZipFile w;
  ASSERT_TRUE(w.open(path(), sig));
  // Block size 0 puts every string in one block, so the reading loop never needs nextBlock.
  ASSERT_TRUE(w.setBlockSize(0));
  ASSERT_TRUE(w.beginComponent(1));
  for (int n : lengths) {
    // Each length gets its own letter, for example 509 % 26 = 15, giving 'p'. A string read from
    // the wrong place then shows up as the wrong letter.
    w.writeString(CoreLib::StrEx(std::string(n, char('a' + n % 26)).c_str()));
    w.writeInt32(static_cast<std::uint32_t>(n));
  }
  w.close();
  CInpZipFile r;
  ASSERT_TRUE(r.open(path(), sig));
  ASSERT_TRUE(r.selectComponent(0));
  for (int n : lengths) {
    // The "stale" start shows that readString replaces the old contents rather than appending to
    // them.
    CoreLib::StrEx s("stale");
    ASSERT_TRUE(r.readString(s)) << n;
    EXPECT_EQ(s.length(), n);
    EXPECT_EQ(std::string(s.c_str()), std::string(n, char('a' + n % 26)));
    std::uint32_t after = 0;
    ASSERT_TRUE(r.readInt32(after)) << n;
    EXPECT_EQ(after, std::uint32_t(n)) << "the field after a string of " << n;
  }
  CoreLib::StrEx s("stale");
  // A failed read also clears the string, so no stale text survives.
  EXPECT_FALSE(r.readString(s)) << "nothing left in the block";
  EXPECT_TRUE(s.isEmpty());
}

TEST_F(OutZipFileTest, WholeStringsStartANewBlock) {
  COutZipFile w;
  ASSERT_TRUE(w.open(path(), sig));
  // Fails because no component has been begun yet.
  EXPECT_FALSE(w.writeStringWhole("no component"));
  ASSERT_TRUE(w.setBlockSize(64));
  ASSERT_TRUE(w.beginComponent(1));
  std::string a(40, 'a'), b(30, 'b'), c(100, 'c');
  ASSERT_TRUE(w.writeStringWhole(a));
  ASSERT_TRUE(w.writeStringWhole(b));  // 41 + 31 > 64: a new block
  // Each block size counts the NUL, giving 41, 31 and 101.
  ASSERT_TRUE(w.writeStringWhole(c));  // longer than a block: a block of its own
  w.endComponent();
  EXPECT_EQ(blockSizes(w, 1), (std::vector<std::uint32_t>{41, 31, 101}));
  w.close();
  CInpZipFile r;
  ASSERT_TRUE(r.open(path(), sig));
  ASSERT_TRUE(r.selectComponent(0));
  CoreLib::StrEx s;
  ASSERT_TRUE(r.readString(s));
  EXPECT_EQ(s, a.c_str());
  EXPECT_FALSE(r.readString(s)) << "a string never continues into the next block";
  ASSERT_TRUE(r.nextBlock());
  ASSERT_TRUE(r.readString(s));
  EXPECT_EQ(s, b.c_str());
  ASSERT_TRUE(r.nextBlock());
  ASSERT_TRUE(r.readString(s));
  EXPECT_EQ(s, c.c_str());
}

// A writer closed with no components (or only empty ones) still makes a file its reader
// accepts: a container needs a block besides its component table.
TEST_F(OutZipFileTest, FileWithoutDataOpens) {
  {
    COutZipFile w;
    // This writer opens and closes with no components at all.
    ASSERT_TRUE(w.open(path("none.dic"), sig));
    w.close();
  }
  CInpZipFile r;
  ASSERT_TRUE(r.open(path("none.dic"), sig));
  EXPECT_EQ(r.getComponentCount(), 0);
  r.close();

  COutZipFile w;
  ASSERT_TRUE(w.open(path("empty.dic"), sig));
  ASSERT_TRUE(w.beginComponent(1));
  // Beginning component 2 also ends the empty component 1, so both enter the table.
  ASSERT_TRUE(w.beginComponent(2));
  w.close();
  ASSERT_TRUE(r.open(path("empty.dic"), sig));
  EXPECT_EQ(r.getComponentCount(), 2);
  EXPECT_EQ(readComponent(r, 1), "");
  EXPECT_EQ(readComponent(r, 2), "");
}

TEST_F(OutZipFileTest, KeysAreUnique) {
  COutZipFile w;
  ASSERT_TRUE(w.open(path(), sig));
  ASSERT_TRUE(w.beginComponent(1));
  w.write("a", 1);
  EXPECT_FALSE(w.beginComponent(1)) << "ends the open component, which took the key";
  EXPECT_FALSE(w.isComponentOpen());
  std::uint32_t x = 5;
  // A key already taken throws instead of returning false, as beginComponent does.
  EXPECT_THROW(w.writeArray(1, CZipFile::ItemSpan(&x, 1, 4)), std::invalid_argument);
  // The one block is the "a" of key 1.
  EXPECT_EQ(w.getBlockCount(), 1) << "nothing written for the refused key";
  EXPECT_THROW(w.write("b", 1), std::invalid_argument) << "bytes outside a component";
  // An empty array is refused, and key 2 stays free for the next line.
  EXPECT_FALSE(w.writeArray(2, CZipFile::ItemSpan(&x, 0, 4)));
  EXPECT_TRUE(w.writeArray(2, CZipFile::ItemSpan(&x, 1, 4)));
  w.close();
  CInpZipFile r;
  ASSERT_TRUE(r.open(path(), sig));
  EXPECT_EQ(readComponent(r, 1), "a");
  // x's four bytes in little-endian order.
  EXPECT_EQ(readComponent(r, 2), std::string("\x05\0\0\0", 4));
}

TEST_F(OutZipFileTest, WholeComponentOperations) {
  std::vector<std::uint16_t> array(50000);
  // i × 7 is cut to 16 bits, so the values wrap past 65535.
  for (std::size_t i = 0; i < array.size(); ++i) array[i] = std::uint16_t(i * 7);
  std::string fileBytes = randomBytes(1000, 4) + std::string(70000, 'z');
  writeFile(tmp.path("src.txt"), fileBytes);
  {
    COutZipFile w;
    ASSERT_TRUE(w.open(path("a.dic"), sig));
    ASSERT_TRUE(w.beginComponent(1));
    w.writeString("open");
    ASSERT_TRUE(w.writeArray(2, CZipFile::ItemSpan(array.data(), 50000, 2)));
    // 50000 × 2 = 100000 bytes = 3 × 32768 + 1696.
    EXPECT_EQ(blockSizes(w, 2), (std::vector<std::uint32_t>{32768, 32768, 32768, 1696}));
    // "open" with its NUL is 5 bytes. writeArray ended component 1 before writing key 2.
    EXPECT_EQ(blockSizes(w, 1), std::vector<std::uint32_t>{5}) << "the open one was ended";
    // 1000 random bytes + 70000 'z' = 71000 = 2 × 32768 + 5464.
    ASSERT_TRUE(w.writeFileAsComponent(100, tmp.path16("src.txt")));
    EXPECT_FALSE(w.writeFileAsComponent(101, tmp.path16("missing.txt")));
    ASSERT_TRUE(w.beginComponent(3));
    w.beginBlockMode(false, 0);
    w.write("raw", 3);
    w.writeFromMemory(CZipFile::ItemSpan("mem", 3), true);
    w.close();
  }
  CInpZipFile src;
  ASSERT_TRUE(src.open(path("a.dic"), sig));
  EXPECT_EQ(readComponent(src, 100), fileBytes);
  EXPECT_EQ(blockSizes(src, 100), (std::vector<std::uint32_t>{32768, 32768, 5464}));
  EXPECT_EQ(readComponent(src, 3), "rawmem");
  EXPECT_EQ(blockSizes(src, 3), (std::vector<std::uint32_t>{3, 3}));
  {
    COutZipFile w;
    ASSERT_TRUE(w.open(path("b.dic"), sig));
    // copyComponent selects by key, while copyComponentAt takes an index and a new key, here 7.
    ASSERT_TRUE(w.copyComponent(2, src));
    ASSERT_TRUE(w.copyComponentAt(src.findComponent(100), src, 7));
    EXPECT_FALSE(w.copyComponent(55, src)) << "no such component";
    EXPECT_FALSE(w.copyComponent(2, src)) << "the key is taken";
    w.close();
    COutZipFile same;
    // This writer targets the very file src is reading.
    ASSERT_TRUE(same.open(path("a.dic"), sig));
    // The target is replaced only when the new file is whole, so its old contents copy.
    EXPECT_TRUE(same.copyComponent(1, src)) << "source and destination are one file";
    same.abort();
  }
  CInpZipFile r;
  ASSERT_TRUE(r.open(path("b.dic"), sig));
  std::string arrayBytes(reinterpret_cast<const char*>(array.data()), 100000);
  EXPECT_EQ(readComponent(r, 2), arrayBytes);
  EXPECT_EQ(blockSizes(r, 2), blockSizes(src, 2)) << "block boundaries are kept";
  EXPECT_EQ(readComponent(r, 7), fileBytes);
  EXPECT_EQ(readComponent(src, 2), arrayBytes) << "the aborted writer left a.dic alone";
}

TEST_F(OutZipFileTest, FileIsReplacedOnlyByAFinishedWriter) {
  writeFile(tmp.path("keep.dic"), "old contents");
  {
    COutZipFile w;
    ASSERT_TRUE(w.open(path("keep.dic"), sig));
    ASSERT_TRUE(w.beginComponent(1));
    w.write("new", 3);
    EXPECT_EQ(readFile(tmp.path("keep.dic")), "old contents") << "written under another name";
    w.abort();
    EXPECT_FALSE(w.isOpen());
  }
  EXPECT_EQ(readFile(tmp.path("keep.dic")), "old contents");
  std::size_t files = 0;
  // Directories are skipped, so only the target and any leftover temporary file are counted.
  for (auto& e : std::filesystem::directory_iterator(tmp.dir())) files += !e.is_directory();
  EXPECT_EQ(files, 1u) << "no temporary file left behind";

  // A writer dropped without close (an error path) discards what it wrote, however
  // complete it looks.
  {
    COutZipFile w;
    ASSERT_TRUE(w.open(path("keep.dic"), sig));
    ASSERT_TRUE(w.beginComponent(1));
    w.write("dropped", 7);
    w.endComponent();
  }
  EXPECT_EQ(readFile(tmp.path("keep.dic")), "old contents");
  {
    COutZipFile w;
    // Opened and dropped without writing, so no target file may appear.
    ASSERT_TRUE(w.open(path("never.dic"), sig));
  }
  EXPECT_FALSE(std::filesystem::exists(tmp.path("never.dic")));
  files = 0;
  for (auto& e : std::filesystem::directory_iterator(tmp.dir())) files += !e.is_directory();
  EXPECT_EQ(files, 1u) << "no temporary file left behind";

  COutZipFile w;
  ASSERT_TRUE(w.open(path("keep.dic"), sig));
  EXPECT_FALSE(w.open(path("other.dic"), sig)) << "already open";
  ASSERT_TRUE(w.beginComponent(1));
  w.write("new", 3);
  w.close();
  CInpZipFile r;
  ASSERT_TRUE(r.open(path("keep.dic"), sig));
  EXPECT_EQ(readComponent(r, 1), "new");
  // The length the reader reports matches the file's size on disk.
  EXPECT_EQ(r.getLength(), readFile(tmp.path("keep.dic")).size());
}

TEST_F(OutZipFileTest, ComponentTableLayout) {
  COutZipFile w;
  ASSERT_TRUE(w.open(path(), 0x02931AFE));
  for (std::uint16_t key : {5, 3, 400}) {
    ASSERT_TRUE(w.beginComponent(key));
    // Key 3 gets zero bytes, so it owns no block and its table count is 0.
    w.write("abc", key == 3 ? 0 : 3);
  }
  w.close();
  std::string bytes = readFile(tmp.path("out.dic"));
  EXPECT_EQ(get32(bytes, 0), 0x02931AFEu);
  // The header's second field is the file's total length, matching how buildImage fills it.
  EXPECT_EQ(get32(bytes, 4), bytes.size());
  EXPECT_EQ(get32(bytes, 16), CZipFile::flagBlockChecksums);
  std::size_t table = get32(bytes, 12);
  // The block table sits at the offset in header field 12 and starts with the block count.
  ASSERT_EQ(get32(bytes, table), 4u)
      << "two data blocks, the block checksums and the component table";
  // Plain block sizes plus the block table: 3 + 3 for the data, 16 for the checksums (count, two
  // CRCs, and the table's CRC), 24 for the component table (8 bytes of header + 4 entries × 4),
  // and 4 + 4 blocks × 8.
  EXPECT_EQ(get32(bytes, 8), 3 + 3 + (4 + 4 * 2 + 4) + 24 + 4 + 8 * 4u);
  CInpZipFile r;
  // anySignature lets the reader open the file despite its different signature.
  ASSERT_TRUE(r.open(path(), CInpZipFile::anySignature));
  // The component table as the reader inflates it: count, reserved, key and count each;
  // the checksums of the two data blocks last, under key 0.
  ASSERT_TRUE(r.selectBlock(0));
  std::string expected =
      componentTable({{5, 1}, {3, 0}, {400, 1}, {0, 1}}, CZipFile::flagBlockChecksums);
  std::string got(expected.size(), '\0');
  ASSERT_TRUE(r.loadBlockTo(3, CZipFile::ItemSpan(got.data(), std::uint32_t(got.size()))));
  EXPECT_EQ(got, expected);
  std::string sums(16, '\0');
  ASSERT_TRUE(r.loadBlockTo(2, CZipFile::ItemSpan(sums.data(), 16)));
  EXPECT_EQ(get32(sums, 0), 2u);
  // zlib's crc32 started from 0 over the plain bytes. Offset 8 holds the same value for the second
  // "abc".
  EXPECT_EQ(get32(sums, 4), std::uint32_t(crc32(0L, reinterpret_cast<const Bytef*>("abc"), 3)));
  EXPECT_EQ(get32(sums, 12),
            std::uint32_t(
                crc32(0L, reinterpret_cast<const Bytef*>(expected.data()), uInt(expected.size()))));
  // The reader keeps them to itself.
  EXPECT_EQ(r.getComponentCount(), 3);
  // The reader reports 3 components and hides key 0 from lookup.
  EXPECT_LT(r.findComponent(0), 0);
  // Index 1 is the empty key 3, which shares start block 1 with key 400 because it owns no block.
  EXPECT_EQ(r.getComponent(1).startBlk, 1u);
  EXPECT_EQ(r.getComponent(2).startBlk, 1u);
}
