/*
 * Tests the container reader on images built byte by byte with the ziptest helpers and written to
 * a temporary file: header and table checks at open, component and block selection, typed, string,
 * item and raw block reads, address lookup, the reason kept for each refusal, damage found only
 * when a block is unpacked, progress metering and the text dump. Several tests share one image of
 * two components, one over two compressed blocks and one over a raw block.
 */
#include "dictlib/container/InpZipFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dictlib/container/ziptest_util.h"
#include "dictlib/meter/OperationMeterTesting.h"

using DictLib::CInpZipFile;
using DictLib::CZipFile;
using namespace ziptest;

namespace {

constexpr std::uint32_t sig = 0x06931B62;  // a morphological dictionary

// Two components: key 1 over blocks 0 and 1 (compressed text), key 2 over block 2 (raw).
std::string goodImage() {
  // Block sizes 303, 200 and 4, then a 16-byte table of two entries, so blocks begin at addresses
  // 0, 303, 503 and 507; component index 0 spans 503 bytes and index 1 holds 4.
  return buildImage(sig, {{std::string(300, 'a') + "end", true},
                          {std::string(200, 'b'), true},
                          {"raw!", false},
                          {componentTable({{1, 2}, {2, 1}}), false}});
}

class InpZipFileTest : public ::testing::Test {
 protected:
  // Writes the image as c.dic in the temporary directory and opens it, so each call replaces the
  // file the previous one wrote.
  bool openImage(CInpZipFile& r, const std::string& image, std::uint32_t signature = sig,
                 std::uint32_t flags = 0, DictLib::COperationMeter* meter = nullptr) {
    writeFile(tmp.path("c.dic"), image);
    return r.open(tmp.path16("c.dic"), signature, flags, meter);
  }
  TempDir tmp;
};

// Header offset 12 holds the block table offset; entry i follows the u32 block count, 8 bytes
// each, size then zipSize.
std::size_t tableAt(const std::string& s) { return get32(s, 12); }
std::size_t entryAt(const std::string& s, int i) { return tableAt(s) + 4 + 8 * i; }

}  // namespace

TEST_F(InpZipFileTest, ReadsAHandBuiltContainer) {
  CInpZipFile r;
  ASSERT_TRUE(openImage(r, goodImage()));
  EXPECT_EQ(r.getBlockCount(), 4);
  EXPECT_EQ(r.getComponentCount(), 2);
  EXPECT_EQ(r.getCurrentBlock(), 3) << "the component table is current after open";
  EXPECT_EQ(r.getCurrentComponent(), -1);
  EXPECT_EQ(r.getEndBlock(), 3);
  EXPECT_EQ(r.findComponent(2), 1);
  EXPECT_EQ(r.findComponent(3), -1);
  // Only the first entry, key 1, is searched; a count of 3 exceeds the two entries and throws.
  EXPECT_EQ(r.findComponentBefore(2, 1), -1);
  EXPECT_THROW(r.findComponentBefore(1, 3), std::invalid_argument);
  // 300 + 3 + 200 = 503 unpacked bytes; the repeated letters pack smaller, while the raw block
  // stores its 4 bytes unchanged.
  EXPECT_EQ(r.getComponentSize(0), 503u);
  EXPECT_LT(r.getComponentZipSize(0), 503u);
  EXPECT_EQ(r.getComponentSize(1), 4u);
  EXPECT_EQ(r.getComponentZipSize(1), 4u);

  ASSERT_TRUE(r.selectComponent(0));
  // The end block is one past the component's last block, and the end address is its last byte
  // plus one.
  EXPECT_EQ(r.getEndBlock(), 2);
  EXPECT_EQ(r.getEndAddress(), 503u);
  std::string all(503, '\0');
  ASSERT_TRUE(r.readItems(CZipFile::ItemSpan(all.data(), 503)));
  EXPECT_EQ(all, std::string(300, 'a') + "end" + std::string(200, 'b'));
  std::uint8_t byte;
  EXPECT_FALSE(r.readByte(byte)) << "the component has ended";
  EXPECT_FALSE(r.nextBlock());

  ASSERT_TRUE(r.selectComponent(1));
  std::uint32_t word = 0;
  ASSERT_TRUE(r.readInt32(word));
  EXPECT_EQ(word, 0x21776172u);  // "raw!" little-endian
  // Index 2 is past the two components, and a negative index is refused.
  EXPECT_FALSE(r.selectComponent(2));
  EXPECT_FALSE(r.selectComponent(-1));
}

TEST_F(InpZipFileTest, TypedReadsStayInTheirBlock) {
  CInpZipFile r;
  // Two raw blocks of 3 and 8 bytes form component 7, at addresses 0 and 3.
  std::string image = buildImage(sig, {{"\x01\x02\x03", false},
                                       {"\x04\x05\x06\x07\x08\x09\x0a\x0b", false},
                                       {componentTable({{7, 2}}), false}});
  ASSERT_TRUE(openImage(r, image));
  ASSERT_TRUE(r.selectComponent(0));
  std::uint16_t s;
  ASSERT_TRUE(r.readInt16(s));
  EXPECT_EQ(s, 0x0201);
  // Starts as all ones: the failed read still writes the whole word, the one byte 03 and zeros
  // above it, giving exactly 3.
  std::uint32_t w = 0xFFFFFFFF;
  EXPECT_FALSE(r.readInt32(w)) << "only one byte left in the block";
  EXPECT_EQ(w, 0x03u) << "a short read copies what there was";
  EXPECT_EQ(r.getPosition(), 3u) << "and advances by it";
  // Moves to block 1, the next block of the component.
  EXPECT_TRUE(r.nextBlock());
  std::uint64_t q;
  ASSERT_TRUE(r.readInt64(q));
  EXPECT_EQ(q, 0x0b0a090807060504ull);
  EXPECT_FALSE(r.nextBlock());
  // readItems is the one read that crosses blocks.
  ASSERT_TRUE(r.selectComponent(0));
  std::uint8_t items[6];
  // Three 2-byte items take bytes 1 to 3 from block 0 and 4 to 6 from block 1; the next 8 bytes
  // exceed the 5 left.
  ASSERT_TRUE(r.readItems(CZipFile::ItemSpan(items, 3, 2)));
  EXPECT_EQ(std::vector<int>(items, items + 6), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  std::uint8_t rest[8];
  EXPECT_FALSE(r.readItems(CZipFile::ItemSpan(rest, 8))) << "the component ends first";
}

TEST_F(InpZipFileTest, StringPartsEndAtTheNulOrTheBlock) {
  CInpZipFile r;
  // Seven bytes: ab, a NUL, then cdef. The first call returns 3, counting the NUL; with max 2 only
  // cd comes back, then ef up to the block's end.
  std::string data("ab\0cdef", 7);
  ASSERT_TRUE(openImage(r, buildImage(sig, {{data, false}, {componentTable({{1, 1}}), false}})));
  ASSERT_TRUE(r.selectComponent(0));
  char buf[16];
  EXPECT_EQ(r.readStringPart(buf, sizeof buf), 3u);
  EXPECT_STREQ(buf, "ab");
  EXPECT_EQ(r.readStringPart(buf, 2), 2u) << "at most max bytes";
  EXPECT_EQ(r.readStringPart(buf, sizeof buf), 2u) << "at most to the block's end";
  EXPECT_EQ(r.readStringPart(buf, sizeof buf), 0u);
}

TEST_F(InpZipFileTest, RawBlockAccess) {
  CInpZipFile r;
  ASSERT_TRUE(openImage(r, goodImage()));
  ASSERT_TRUE(r.selectComponent(1));
  // Selecting a block leaves no component selected and sets the position to that block's address,
  // 303.
  EXPECT_TRUE(r.selectBlock(1));
  EXPECT_EQ(r.getCurrentComponent(), -1);
  EXPECT_EQ(r.getPosition(), 303u);
  EXPECT_FALSE(r.selectBlock(3)) << "the component table is no raw block";
  EXPECT_TRUE(r.nextBlock()) << "without a component, raw blocks run up to the table";
  EXPECT_FALSE(r.nextBlock());

  CoreLib::HeapBuffer buffer;
  // readBlock returns the unpacked size and fills the buffer; for the component table's index it
  // returns 0.
  EXPECT_EQ(r.readBlock(0, buffer), 303u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.data()), 303),
            std::string(300, 'a') + "end");
  EXPECT_EQ(r.readBlock(3, buffer), 0u);
  EXPECT_EQ(r.getCurrentBlock(), 2) << "readBlock keeps the current block";

  std::string block(200, '\0');
  // The span must hold the whole block: 200 bytes fit, 199 are refused.
  EXPECT_TRUE(r.loadBlockTo(1, CZipFile::ItemSpan(block.data(), 200)));
  EXPECT_EQ(block, std::string(200, 'b'));
  EXPECT_FALSE(r.loadBlockTo(1, CZipFile::ItemSpan(block.data(), 199))) << "too small";
  std::string raw(4, '\0');
  EXPECT_TRUE(r.loadBlockTo(2, CZipFile::ItemSpan(raw.data(), 4))) << "the current block";
  EXPECT_EQ(raw, "raw!");

  // Both blocks of component 0 are joined; byte 302 is the d that ends the first block.
  EXPECT_TRUE(r.readComponent(0, buffer));
  EXPECT_EQ(buffer.size(), 503u);
  EXPECT_EQ(buffer.data()[302], 'd');
}

TEST_F(InpZipFileTest, FindBlockGivesTheBlockAfterTheAddress) {
  CInpZipFile r;
  ASSERT_TRUE(openImage(r, goodImage()));  // blocks begin at 0, 303, 503, 507
  // findBlock returns the first block in [from, to) whose address exceeds the given one, else to:
  // with addresses 0, 303, 503 and 507, 302 gives 1, 303 gives 2, 600 exceeds none and gives the
  // upper bound, and the range 2 to 2 is empty.
  EXPECT_EQ(r.findBlock(0, 0, 4), 1);
  EXPECT_EQ(r.findBlock(302, 0, 4), 1);
  EXPECT_EQ(r.findBlock(303, 0, 4), 2) << "a block's own address gives the block after it";
  EXPECT_EQ(r.findBlock(600, 0, 4), 4);
  EXPECT_EQ(r.findBlock(600, 0, 3), 3);
  EXPECT_EQ(r.findBlock(5, 2, 2), 2);
}

TEST_F(InpZipFileTest, ComponentWithoutBlocks) {
  CInpZipFile r;
  // Keys 1 and 3 own no blocks and key 2 owns block 0, so the empty last component starts at block
  // 1, the component table.
  ASSERT_TRUE(openImage(
      r, buildImage(sig, {{"xy", false}, {componentTable({{1, 0}, {2, 1}, {3, 0}}), false}})));
  ASSERT_TRUE(r.selectComponent(0));
  EXPECT_EQ(r.getComponentSize(0), 0u);
  std::uint8_t b;
  EXPECT_FALSE(r.readByte(b));
  // Zero items succeed with no data; a single item fails.
  EXPECT_TRUE(r.readItems(CZipFile::ItemSpan(&b, 0)));
  EXPECT_FALSE(r.readItems(CZipFile::ItemSpan(&b, 1)));
  ASSERT_TRUE(r.selectComponent(2));
  EXPECT_FALSE(r.readByte(b)) << "the empty last component does not read the table";
  // The buffer starts at 5 bytes and comes back with size 0.
  CoreLib::HeapBuffer buffer(CoreLib::PrivateHeap::processHeap(), 5);
  EXPECT_TRUE(r.readComponent(2, buffer));
  EXPECT_EQ(buffer.size(), 0u);
  ASSERT_TRUE(r.selectComponent(1));
  EXPECT_TRUE(r.readByte(b));
  EXPECT_EQ(b, 'x');
}

// Each component holds at most 65535 blocks, but a file may hold more; a component that
// starts past block 65535 must not be read from the start of the file.
TEST_F(InpZipFileTest, ComponentStartingBeyondSixteenBitsOfBlocks) {
  // Component 1 takes the largest 16-bit count, 65535 blocks, so component 3 starts at block
  // 65536, which only a 32-bit startBlk can hold.
  std::vector<Block> blocks(65535, Block{"a", false});
  blocks.push_back({"b", false});
  blocks.push_back({"c", false});
  blocks.push_back({componentTable({{1, 65535}, {2, 1}, {3, 1}}), false});
  CInpZipFile r;
  ASSERT_TRUE(openImage(r, buildImage(sig, blocks)));
  ASSERT_EQ(r.getComponentCount(), 3);
  EXPECT_EQ(r.getComponent(2).startBlk, 65536u);
  ASSERT_TRUE(r.selectComponent(2));
  std::uint8_t b = 0;
  ASSERT_TRUE(r.readByte(b));
  EXPECT_EQ(b, 'c');
}

TEST_F(InpZipFileTest, SignatureAndFlags) {
  CInpZipFile r;
  // Feature bits other than the block checksums' (bit 0, which asks for their component).
  std::string image = buildImage(sig, {{"a", false}, {componentTable({}), false}}, 0x6);
  EXPECT_TRUE(openImage(r, image, sig, 0x4));
  EXPECT_EQ(r.getComponentCount(), 0) << "a container with blocks but no components";
  EXPECT_FALSE(r.open(tmp.path16("c.dic"), sig)) << "already open";
  r.close();
  EXPECT_TRUE(openImage(r, image, CInpZipFile::anySignature));
  r.close();
  EXPECT_FALSE(openImage(r, image, 0x03931B62));
  EXPECT_FALSE(openImage(r, image, sig, 0x8));
  EXPECT_FALSE(r.open(tmp.path16("missing.dic"), sig));
}

// Every damaged container is refused by open, which leaves the reader closed and empty.
TEST_F(InpZipFileTest, RefusesDamagedContainers) {
  const std::string good = goodImage();
  // The good image with one change.
  auto damaged = [&good](std::function<void(std::string&)> change) {
    std::string s = good;
    change(s);
    return s;
  };
  // The two-entry table takes 16 bytes right before the block table, its first entry at +8 and its
  // second at +12; each 32-bit write there sets a key in the low half and a block count in the
  // high half.
  const std::size_t compTable = get32(good, 12) - 16;  // the raw component-table block
  std::vector<std::pair<std::uint16_t, std::uint16_t>> many;
  // Fifty empty entries make the table block compress, giving a deflate stream to damage; the
  // assertion checks that its stored size is below its size.
  for (int k = 0; k < 50; ++k) many.push_back({std::uint16_t(k + 10), 0});
  std::string badTable = buildImage(sig, {{"x", false}, {componentTable(many), true}});
  ASSERT_LT(get32(badTable, entryAt(badTable, 1) + 4), get32(badTable, entryAt(badTable, 1)))
      << "the component table is compressed";
  badTable[tableAt(badTable) - 3] ^= 0x55;  // into the deflate stream's checksum
  // Two raw blocks each claim 2^31 more bytes: 32-bit sums would match the header again.
  std::string wrapped =
      buildImage(sig, {{"abcde", false}, {"xyz", false}, {componentTable({}), false}});
  // Size and stored size of blocks 0 and 1 each grow by 2^31; together that adds 2^32, which a
  // 32-bit sum drops, so only a wider sum sees the blocks overrun.
  for (int i = 0; i < 2; ++i) {
    put32(wrapped, entryAt(wrapped, i), get32(wrapped, entryAt(wrapped, i)) + 0x80000000u);
    put32(wrapped, entryAt(wrapped, i) + 4, get32(wrapped, entryAt(wrapped, i) + 4) + 0x80000000u);
  }

  // Each refusal keeps its reason: which check failed and at which byte of the file.
  struct Case {
    const char* what;
    std::string image;
    const char* reason;
  };
  // Each reason is matched as a substring, so some give only the start of the phrase. A truncated
  // file shows up as a length mismatch, and a byte added after the table with the length raised
  // leaves a block count that no longer fits the file.
  const Case cases[] = {
      {"empty file", "", "byte 0: shorter than the 20-byte header"},
      {"short header", good.substr(0, 19), "byte 0: shorter than the 20-byte header"},
      {"wrong signature", damaged([](std::string& s) { put32(s, 0, 0x03931B62); }),
       "byte 0: not a container of this dictionary type"},
      {"length too large", damaged([](std::string& s) { put32(s, 4, get32(s, 4) + 1); }),
       "byte 4: the header's length is not the file's length"},
      {"length too small", damaged([](std::string& s) { put32(s, 4, get32(s, 4) - 1); }),
       "byte 4: the header's length"},
      {"file truncated", good.substr(0, good.size() - 1), "byte 4: the header's length"},
      {"bytes after the table", damaged([](std::string& s) {
         s += '\0';
         put32(s, 4, get32(s, 4) + 1);
       }),
       "the block count does not fit the file"},
      {"table offset at the end", damaged([](std::string& s) { put32(s, 12, get32(s, 4)); }),
       "byte 12: the block table lies past the end"},
      {"table offset past the end", damaged([](std::string& s) { put32(s, 12, 0xFFFFFF00); }),
       "byte 12: the block table lies past the end"},
      {"table offset inside the blocks", damaged([](std::string& s) { put32(s, 12, 20); }),
       "byte 20: the block count does not fit the file"},
      {"unzipLength off by one", damaged([](std::string& s) { put32(s, 8, get32(s, 8) + 1); }),
       "the block sizes do not add up"},
      {"fewer than 2 blocks", damaged([](std::string& s) { put32(s, tableAt(s), 1); }),
       "the block count does not fit the file"},
      {"block count beyond the table",
       damaged([](std::string& s) { put32(s, tableAt(s), 0x20000000); }),
       "the block count does not fit the file"},
      {"zipSize 0", damaged([](std::string& s) { put32(s, entryAt(s, 2) + 4, 0); }),
       "a block's stored size is 0 or above its size"},
      {"zipSize above size", damaged([](std::string& s) { put32(s, entryAt(s, 2) + 4, 5); }),
       "a block's stored size is 0 or above its size"},
      {"sizes that do not sum to unzipLength",
       damaged([](std::string& s) { put32(s, entryAt(s, 0), get32(s, entryAt(s, 0)) + 1); }),
       "the block sizes do not add up"},
      {"a size past what deflate can reach", damaged([](std::string& s) {
         // Block 1 claims 200000 more bytes from the same stored bytes, and unzipLength grows with
         // it, so only the bound on deflate's output is broken.
         std::uint32_t d = 200000;
         put32(s, entryAt(s, 1), get32(s, entryAt(s, 1)) + d);
         put32(s, 8, get32(s, 8) + d);
       }),
       "more than deflate can produce"},
      {"sizes that wrap past 4 GiB", wrapped, "the blocks run past the block table"},
      {"duplicate component keys",
       damaged([&](std::string& s) { put32(s, compTable + 12, 1 | (1u << 16)); }),
       "a component key appears twice"},
      {"block counts that overrun",
       damaged([&](std::string& s) { put32(s, compTable + 12, 2 | (2u << 16)); }),
       "the components claim more blocks than there are"},
      {"component count past the table block",
       damaged([&](std::string& s) { put32(s, compTable, 3); }),
       "the component table is cut short"},
      {"component table that does not inflate", badTable, "block 1 does not unpack"},
      {"component table shorter than its head", buildImage(sig, {{"x", false}, {"1234567", false}}),
       "the component table is cut short"},
  };
  for (const auto& [what, image, reason] : cases) {
    CInpZipFile r;
    // All these checks concern the container's own structure, so the component stays -1, and the
    // description starts with the file's name.
    EXPECT_FALSE(openImage(r, image)) << what;
    EXPECT_FALSE(r.isOpen()) << what;
    EXPECT_EQ(r.getBlockCount(), 0) << what;
    EXPECT_EQ(r.getComponentCount(), 0) << what;
    EXPECT_EQ(r.getFailure().component, -1) << what;
    EXPECT_THAT(std::string(r.describeFailure().c_str()), testing::StartsWith("c.dic: ")) << what;
    EXPECT_THAT(std::string(r.describeFailure().c_str()), testing::HasSubstr(reason)) << what;
  }
}

TEST_F(InpZipFileTest, DamagedDataBlockFailsWhenRead) {
  std::string image = goodImage();
  // Block 1's stored bytes begin after the 20-byte header and block 0's stored bytes; one of them
  // is flipped.
  std::size_t block1 = 20 + get32(image, entryAt(image, 0) + 4);
  image[block1 + 5] ^= 0x55;
  CInpZipFile r;
  ASSERT_TRUE(openImage(r, image)) << "data blocks are inflated when read";
  EXPECT_FALSE(r.hasDamagedBlock());
  ASSERT_TRUE(r.selectComponent(0));
  EXPECT_FALSE(r.hasDamagedBlock());
  std::string all(503, '\0');
  // Block 0 reads, then block 1 fails to unpack, so the 503 items are refused.
  EXPECT_FALSE(r.readItems(CZipFile::ItemSpan(all.data(), 503)));
  EXPECT_EQ(r.getCurrentBlock(), 0) << "a failed load keeps the current block";
  CoreLib::HeapBuffer buffer;
  // The damaged block is also refused as a raw read and as a selection.
  EXPECT_EQ(r.readBlock(1, buffer), 0u);
  EXPECT_FALSE(r.selectBlock(1));
  EXPECT_TRUE(r.selectComponent(1)) << "the other component is sound";
  // The reason names the block and where it lies in its component.
  EXPECT_EQ(r.getFailure().component, 1) << "the key of the component that holds it";
  EXPECT_EQ(r.getFailure().offset, 303) << "after the 303 bytes of block 0";
  EXPECT_EQ(r.getFailure().check, "block 1 does not unpack");
  // The failure is kept, so a lazy reader can tell damage from the end of its data.
  EXPECT_EQ(r.getDamagedBlock(), 1);
  r.close();
  ASSERT_TRUE(openImage(r, goodImage()));
  EXPECT_EQ(r.getDamagedBlock(), -1) << "a new open starts sound";
}

TEST_F(InpZipFileTest, AReaderRefusalIsPlacedInItsComponent) {
  CInpZipFile r;
  ASSERT_TRUE(openImage(r, goodImage()));
  ASSERT_TRUE(r.selectComponent(0));
  std::uint32_t word = 0;
  ASSERT_TRUE(r.readInt32(word));
  // fail records the check at the current position, 4 after one 32-bit read, and returns false so
  // that a reader can return its result directly.
  EXPECT_FALSE(r.fail("a count out of range"));
  EXPECT_FALSE(r.fail("a later check")) << "the first failure is kept";
  EXPECT_EQ(r.getFailure().check, "a count out of range");
  EXPECT_EQ(r.getFailure().offset, 4);
  EXPECT_EQ(std::string(r.describeFailure().c_str()), "c.dic: component " +
                                                          std::to_string(r.getComponent(0).key) +
                                                          ", byte 4: a count out of range");
  r.close();
  ASSERT_TRUE(openImage(r, goodImage()));
  EXPECT_TRUE(r.getFailure().isEmpty()) << "an open starts clean";
}

TEST_F(InpZipFileTest, MeterCountsTheWholeFile) {
  DictLib::MeterTesting::SilentMeter whole(true), other(true);
  CInpZipFile r;
  ASSERT_TRUE(openImage(r, goodImage(), sig, 0, &whole));
  // The total is unzipLength: 303 + 200 + 4 + 16 block bytes plus 4 + 8 × 4 for the block table,
  // 559.
  EXPECT_EQ(whole.getTotal(), r.getUnzipLength());
  EXPECT_EQ(whole.getPosition(), 8 * 4 + 4) << "the block table counts first";
  CoreLib::HeapBuffer buffer;
  ASSERT_TRUE(r.readComponent(0, buffer, &other));
  EXPECT_FALSE(other.isRunning()) << "a meter counting the whole file stays attached";
  ASSERT_TRUE(r.readComponent(1, buffer));
  r.close();
  EXPECT_EQ(std::uint32_t(whole.getPosition()), whole.getTotal()) << "every byte read once";

  // Without a whole-file meter, each component gets the meter passed in.
  ASSERT_TRUE(openImage(r, goodImage()));
  ASSERT_TRUE(r.readComponent(0, buffer, &other));
  // Counted on its own, the meter's total is component 0's 503 bytes.
  EXPECT_EQ(other.getTotal(), 503u);
  ASSERT_TRUE(r.selectBlock(2));
  EXPECT_EQ(other.getPosition(), 503) << "brought up to date, then detached";
}

TEST_F(InpZipFileTest, TextDump) {
  CInpZipFile r;
  ASSERT_TRUE(openImage(
      r, buildImage(sig, {{"abcde", false}, {"xyz", false}, {componentTable({{1, 2}}), false}})));
  // Three raw blocks of 5, 3 and 12 bytes put the block table at 20 + 20 = 40; it holds 4 + 8 × 3
  // = 28 bytes, so the file is 68 long and unzipLength is 20 + 28 = 48. Row 3 is the block table
  // itself.
  EXPECT_STREQ(r.dumpText().c_str(),
               "length:       68\n"
               "unzipLength:  48\n"
               "pack_coeff:   100%\n"
               "tableOffset:  40\n"
               "blocks:       3\n"
               "   ind     size  zipSize   offset  address\n"
               "     0        5        5       20        0\n"
               "     1        3        3       25        5\n"
               "     2       12       12       28        8\n"
               "     3       28       28       40        0 (toc)\n"
               "\ncomponents:   1\n"
               "   ind      key     size  zipSize  pack(%)  address startBlk blkCount\n"
               "     0        1        8        8      100        0        0        2\n"
               "------------------------------------------------\n");
}
