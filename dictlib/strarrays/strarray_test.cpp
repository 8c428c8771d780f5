#include "dictlib/strarrays/StrArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "corelib/Letters.h"
#include "dictlib/container/InpZipFile.h"
#include "dictlib/container/OutZipFile.h"
#include "dictlib/container/ziptest_util.h"
#include "dictlib/strarrays/BlockwiseStrArray.h"
#include "dictlib/strarrays/FrontCodedStrList.h"
#include "dictlib/strarrays/FrontCoder.h"
#include "dictlib/strarrays/NibbleArray.h"
#include "dictlib/strarrays/ZipStrArray.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;
using namespace DictLib;

namespace {

constexpr std::uint32_t kSignature = 0x10931B62;

// The uncompressed bytes of container block i.
std::vector<std::uint8_t> blockBytes(CInpZipFile& file, int i) {
  CoreLib::HeapBuffer buffer;
  const std::uint32_t size = file.readBlock(i, buffer);
  return std::vector<std::uint8_t>(buffer.data(), buffer.data() + size);
}

int compare(const std::string& a, const std::string& b) {
  return CoreLib::compareText(a.data(), int(a.size()), b.data(), int(b.size()));
}

bool startsWith(const std::string& s, const std::string& key) {
  return s.compare(0, key.size(), key) == 0;
}

// Words made of Russian syllables, so that many share long starts, sorted by the
// alphabet order and unique.
std::vector<std::string> makeWords(int count, unsigned seed) {
  const char* syllables[] = {"ко"_w, "ло"_w, "ма"_w,  "ра"_w, "ст"_w,  "ни"_w, "ё"_w,
                             "е"_w,  "жа"_w, "пре"_w, "до"_w, "я"_w,   "у"_w,  "ы"_w,
                             "ть"_w, "щи"_w, "а"_w,   "б"_w,  "вес"_w, "з"_w};
  std::mt19937 rng(seed);
  std::set<std::string> unique;
  while (static_cast<int>(unique.size()) < count) {
    std::string w;
    const int parts = 1 + static_cast<int>(rng() % 6);
    for (int p = 0; p < parts; ++p) w += syllables[rng() % 20];
    unique.insert(w);
  }
  std::vector<std::string> words(unique.begin(), unique.end());
  std::sort(words.begin(), words.end(),
            [](const std::string& a, const std::string& b) { return compare(a, b) < 0; });
  return words;
}

int bruteLowerBound(const std::vector<std::string>& words, const std::string& key) {
  for (std::size_t i = 0; i < words.size(); ++i)
    if (compare(words[i], key) >= 0) return static_cast<int>(i);
  return -1;
}

int bruteExact(const std::vector<std::string>& words, const std::string& key) {
  for (std::size_t i = 0; i < words.size(); ++i)
    if (words[i] == key) return static_cast<int>(i);
  return -1;
}

class StringArrays : public ::testing::Test {
 protected:
  void SetUp() override { CoreLib::setLanguage(CoreLib::LangRussian); }

  // Writes the words as component 2 of a container and opens it.
  void writeContainer(const std::vector<std::string>& words, std::uint32_t blockSize,
                      bool frontCoding) {
    ZipStrArray array;
    // Added in reverse: the writer sorts.
    for (auto it = words.rbegin(); it != words.rend(); ++it) ASSERT_TRUE(array.add(*it));
    COutZipFile out;
    ASSERT_TRUE(out.open(path(), kSignature));
    ASSERT_TRUE(array.write(out, 2, blockSize, frontCoding));
    out.close();
    ASSERT_TRUE(in.open(path(), kSignature));
  }
  // Writes the words as a front-coded list, component 2 of a container, and opens it.
  void writeFrontCoded(const std::vector<std::string>& words) {
    FrontCodedStrList list(CoreLib::PrivateHeap::processHeap());
    for (const auto& w : words) list.add(w);
    COutZipFile out;
    ASSERT_TRUE(out.open(path(), kSignature));
    ASSERT_TRUE(writeFrontCodedStrings(list, out, 2, 4096));
    out.close();
    ASSERT_TRUE(in.open(path(), kSignature));
  }
  std::u16string path() const { return dir.path16("words.dic"); }

  ziptest::TempDir dir;
  CInpZipFile in;
};

}  // namespace

TEST(FrontCoder, CodesSharedStartsAndEnds) {
  FrontCoder coder(32);
  std::string out;
  coder.encode("abcdef", out);
  EXPECT_EQ(out, "abcdef");
  coder.encode("abcxef", out);  // 3 shared at the start, 2 at the end
  EXPECT_EQ(out, std::string("\3\2x"));
  EXPECT_EQ(coder.getCommonPrefixLength(), 3);
  coder.encode("b", out);
  EXPECT_EQ(out, "b");
  EXPECT_EQ(coder.getCommonPrefixLength(), 0);

  // Counts at or above T take the escape byte 1.
  FrontCoder small(3);
  std::string longer(40, 'q');
  small.encode(longer, out);
  small.encode(longer + "r", out);
  EXPECT_EQ(out, std::string("\1\x28r"));

  FrontCoder decoder(3);
  std::string back;
  EXPECT_TRUE(decoder.decode(longer, back));
  EXPECT_TRUE(decoder.decode(out, back));
  EXPECT_EQ(back, longer + "r");
  EXPECT_TRUE(decoder.decode("", back));  // the empty string resets
  EXPECT_TRUE(decoder.decode(std::string("\2z"), back));
  EXPECT_EQ(back, "z");

  // Coding off still measures the common start.
  FrontCoder off(0);
  off.encode("kitten", out);
  off.encode("kitchen", out);
  EXPECT_EQ(out, "kitchen");
  EXPECT_EQ(off.getCommonPrefixLength(), 3);
}

TEST(FrontCoder, RunLimitAndDecoderLimit) {
  FrontCoder coder(32, 2, 3);
  std::string out;
  std::vector<std::string> stored;
  const std::vector<std::string> words = {"aaaa", "aaab", "aaac", "aaad", "aaae", "aaaf"};
  for (const auto& w : words) {
    coder.encode(w, out);
    stored.push_back(out);
  }
  EXPECT_EQ(stored[4], "aaae");  // the fourth coded string in a row is stored whole
  EXPECT_EQ(coder.getLongestRun(), 3);
  FrontCoder decoder(32);
  std::string back;
  for (std::size_t i = 0; i < words.size(); ++i) {
    ASSERT_TRUE(decoder.decode(stored[i], back));
    EXPECT_EQ(back, words[i]);
  }
  FrontCodingDecoder bounded(32);
  EXPECT_TRUE(bounded.decode(std::string(62, 'x'), back));
  EXPECT_FALSE(bounded.decode(std::string("\1\x3e") + "yy", back));  // 62 + 2 characters
  EXPECT_FALSE(bounded.decode(std::string(63, 'x'), back));
}

TEST_F(StringArrays, LookupsAgreeWithABruteForceScan) {
  const std::vector<std::string> words = makeWords(10000, 7);
  std::vector<std::string> keys;
  std::mt19937 rng(11);
  for (int i = 0; i < 400; ++i) {
    const std::string& w = words[rng() % words.size()];
    keys.push_back(w);
    keys.push_back(w.substr(0, 1 + rng() % w.size()));
    keys.push_back(w + "а"_w);
  }
  for (const char* extra :
       {"а"_w, "ё"_w, "е"_w, "я"_w, "яяяя"_w, "0", "ж"_w, "Ё"_w, "zz", "кокококо"_w})
    keys.push_back(extra);

  struct Expected {
    int exact, lower, prefix, rangeCount;
  };
  std::vector<Expected> expected;
  for (const std::string& key : keys) {
    Expected e{bruteExact(words, key), bruteLowerBound(words, key), -1, 0};
    if (e.lower >= 0 && startsWith(words[e.lower], key)) e.prefix = e.lower;
    for (int i = std::max(e.prefix, 0);
         e.prefix >= 0 && i < int(words.size()) && startsWith(words[i], key); ++i)
      ++e.rangeCount;
    expected.push_back(e);
  }

  struct Layout {
    std::uint32_t blockSize;
    bool frontCoding;
  };
  for (const Layout layout :
       {Layout{131070, false}, Layout{131070, true}, Layout{600, false}, Layout{600, true}}) {
    SCOPED_TRACE(testing::Message()
                 << layout.blockSize << (layout.frontCoding ? " front coded" : " plain"));
    writeContainer(words, layout.blockSize, layout.frontCoding);
    ZipStrArray array;
    ASSERT_TRUE(array.read(in, 2));
    EXPECT_TRUE(array.isAttached());
    EXPECT_EQ(array.isFrontCoded(), layout.frontCoding);
    ASSERT_EQ(array.getCount(), 10000);
    if (layout.blockSize == 600) {
      EXPECT_GT(array.getBlockCount(), 100);
    }

    for (int round = 0; round < 2; ++round) {
      for (std::size_t k = 0; k < keys.size(); ++k) {
        const std::string& key = keys[k];
        const Expected& e = expected[k];
        ASSERT_EQ(array.lookup(key.c_str(), 0), e.exact) << key;
        ASSERT_EQ(array.lookup(key.c_str(), 2), e.lower) << key;
        ASSERT_EQ(array.lookup(key.c_str(), 1), e.prefix) << key;

        ZipStrArrayIterator range(array);
        ASSERT_EQ(range.find(key.c_str(), 1), e.prefix >= 0);
        ASSERT_EQ(range.getCount(), e.rangeCount) << key;
        while (range.hasNext()) ASSERT_TRUE(startsWith(range.next(), key));
      }
      // The same answers with every string in memory.
      ASSERT_TRUE(array.unpackAll());
      EXPECT_FALSE(array.isAttached());
    }
    for (int i = 0; i < 10000; i += 97) EXPECT_EQ(std::string(array.itemAt(i)), words[i]);
    in.close();
  }
}

TEST_F(StringArrays, BlocksAreCutAtFirstLetters) {
  const std::vector<std::string> words = {"аб"_w, "ав"_w, "бв"_w, "бг"_w, "бгд"_w, "вв"_w};
  writeContainer(words, ZipStrArray::kDictionaryBlockSize, false);
  ZipStrArray array;
  ASSERT_TRUE(array.read(in, 2));
  ASSERT_EQ(array.getBlockCount(), 3);
  EXPECT_STREQ(array.getBlock(1).prefix, "б"_w);
  EXPECT_EQ(array.getBlock(1).firstIndex, 2);
  EXPECT_EQ(array.getBlock(2).byteSize, 3);
  EXPECT_EQ(std::string(array.itemAt(4)), words[4]);
  EXPECT_EQ(array.lookup("бг"_w, 0), 3);  // the string equals the start of its block's prefix run
  EXPECT_EQ(array.lookup("в"_w, 0), -1);
  const CoreLib::StrEx dump = array.dump();
  EXPECT_NE(std::string(dump).find("ZipStrArray: size=6; block_count=3\n"), std::string::npos);
}

TEST_F(StringArrays, ARepeatedStringDoesNotMoveTheCutPastItsTwin) {
  // The second "аб" shares all of its letters with the first: as a cut candidate it needs
  // a three-letter prefix, longer than the pending "аб", so the block starts at the first.
  const std::vector<std::string> words = {"аа"_w, "аб"_w, "аб"_w, "абв"_w};
  writeContainer(words, 8, false);
  ZipStrArray array;
  ASSERT_TRUE(array.read(in, 2));
  ASSERT_EQ(array.getBlockCount(), 3);
  EXPECT_EQ(array.getBlock(1).firstIndex, 1);
  EXPECT_EQ(array.lookup("аб"_w, 2), 1);
  ZipStrArrayIterator range(array);
  ASSERT_TRUE(range.find("аб"_w, 1));
  EXPECT_EQ(range.getFirst(), 1);
  EXPECT_EQ(range.getCount(), 3);
}

TEST_F(StringArrays, LongSharedStartsKeepOneBlockGrowing) {
  std::vector<std::string> words;
  for (int i = 0; i < 50; ++i) words.push_back("абвгдеж"_w + std::to_string(100 + i));
  writeContainer(words, 64, false);
  ZipStrArray array;
  ASSERT_TRUE(array.read(in, 2));
  EXPECT_EQ(array.getBlockCount(), 1);
  EXPECT_EQ(array.lookup(words[33].c_str(), 0), 33);
}

TEST_F(StringArrays, WriteRefusals) {
  ZipStrArray array;
  COutZipFile out;
  ASSERT_TRUE(out.open(path(), kSignature));
  EXPECT_FALSE(array.write(out, 2, 1000, false));  // empty
  EXPECT_FALSE(array.add(""));
  array.add("ok");
  array.add(std::string(63, 'x'));
  EXPECT_FALSE(array.write(out, 2, 1000, true));  // too long to front-code
  EXPECT_TRUE(array.write(out, 2, 1000, false));
  out.close();
  ASSERT_TRUE(in.open(path(), kSignature));
  ASSERT_TRUE(array.read(in, 2));
  COutZipFile again;
  ASSERT_TRUE(again.open(dir.path16("again.dic"), kSignature));
  EXPECT_THROW(array.write(again, 2, 1000, false), std::invalid_argument);
  EXPECT_THROW(array.sort(), std::invalid_argument);
  EXPECT_THROW(array.lookup(nullptr, 0), std::invalid_argument);
  again.abort();
}

// A component built by hand from a sound one with its header patched.
TEST_F(StringArrays, DamagedBlockTablesAreRefused) {
  std::vector<std::string> words;
  for (const char* w : {"аа"_w, "аб"_w, "ба"_w, "бб"_w, "ва"_w}) words.push_back(w);
  writeContainer(words, ZipStrArray::kDictionaryBlockSize, false);
  const int component = in.findComponent(2);
  const auto& entry = in.getComponent(component);
  std::vector<std::vector<std::uint8_t>> blocks;
  for (int b = 0; b < entry.blkCount; ++b) {
    blocks.push_back(blockBytes(in, int(entry.startBlk) + b));
    ASSERT_FALSE(blocks.back().empty());
  }
  in.close();
  ASSERT_EQ(blocks.size(), 4u);  // header and three string blocks

  auto rebuild = [&](const std::vector<std::uint8_t>& header) {
    ziptest::TempDir other;
    const std::u16string p = other.path16("patched.dic");
    COutZipFile out;
    EXPECT_TRUE(out.open(p, kSignature));
    EXPECT_TRUE(out.beginComponent(2));
    out.write(header.data(), static_cast<std::uint32_t>(header.size()));
    for (std::size_t b = 1; b < blocks.size(); ++b) {
      out.beginBlockMode(true);
      out.write(blocks[b].data(), static_cast<std::uint32_t>(blocks[b].size()));
    }
    out.close();
    CInpZipFile file;
    EXPECT_TRUE(file.open(p, kSignature));
    ZipStrArray array;
    const bool ok = array.read(file, 2);
    EXPECT_EQ(array.getCount(), ok ? 5 : 0);
    return ok;
  };
  const std::vector<std::uint8_t> sound = blocks[0];
  EXPECT_TRUE(rebuild(sound));
  auto patched = [&](std::size_t at, std::uint8_t value) {
    std::vector<std::uint8_t> h = sound;
    h[at] = value;
    return h;
  };
  EXPECT_FALSE(rebuild(patched(9, 0)));  // blockCount 0
  {
    std::vector<std::uint8_t> h = sound;  // blockCount 65536
    h[9] = 0;
    h[10] = 0;
    h[11] = 1;
    EXPECT_FALSE(rebuild(h));
  }
  EXPECT_FALSE(rebuild(patched(13 + 14, 0)));        // a zero-length prefix
  EXPECT_FALSE(rebuild(patched(13 + 14 + 6, 9)));    // firstIndex beyond the count
  EXPECT_FALSE(rebuild(patched(13 + 6, 1)));         // the first block does not start at 0
  EXPECT_FALSE(rebuild(patched(13 + 14 + 10, 99)));  // byteSize unlike the block
  EXPECT_FALSE(rebuild(patched(13 + 14, 0xE3)));     // prefixes out of order ("г" before "в")
  EXPECT_FALSE(rebuild(patched(0, 0)));              // totalBytes 0
  EXPECT_FALSE(rebuild(patched(3, 0x40)));           // totalBytes unlike the blocks' sum
  EXPECT_FALSE(rebuild(patched(4, 0xFF)));           // more strings than bytes
  {
    std::vector<std::uint8_t> h = sound;  // a prefix of six characters
    for (int i = 0; i < 6; ++i) h[13 + 14 + i] = 0xE1;
    EXPECT_FALSE(rebuild(h));
  }
  {
    std::vector<std::uint8_t> h = sound;  // the table runs past the header block
    h.resize(30);
    EXPECT_FALSE(rebuild(h));
  }
}

TEST_F(StringArrays, DamagedFrontCodedBlockGivesNoStrings) {
  std::vector<std::string> words;
  for (int i = 0; i < 30; ++i)
    words.push_back("слово"_w + std::string(1, char('a' + i % 26)) + std::to_string(i));
  writeContainer(words, ZipStrArray::kDictionaryBlockSize, true);
  const int component = in.findComponent(2);
  const auto& entry = in.getComponent(component);
  const std::vector<std::uint8_t> header = blockBytes(in, int(entry.startBlk));
  const std::vector<std::uint8_t> strings = blockBytes(in, int(entry.startBlk) + 1);
  in.close();
  // A coded string that claims more shared characters than a stored string may have.
  std::vector<std::uint8_t> bad = strings;
  const std::size_t second = std::strlen(reinterpret_cast<const char*>(bad.data())) + 1;
  bad.insert(bad.begin() + long(second) + 1, 60, std::uint8_t('z'));
  // The block's and the array's sizes as stated (the only block holds every string).
  auto write = [&](std::uint32_t size) {
    std::vector<std::uint8_t> h = header;
    for (int i = 0; i < 4; ++i) {
      h[i] = static_cast<std::uint8_t>(size >> (8 * i));
      h[13 + 10 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    }
    in.close();
    COutZipFile out;
    ASSERT_TRUE(out.open(path(), kSignature));
    ASSERT_TRUE(out.beginComponent(2));
    out.write(h.data(), static_cast<std::uint32_t>(h.size()));
    out.beginBlockMode(true);
    out.write(bad.data(), static_cast<std::uint32_t>(bad.size()));
    out.close();
    ASSERT_TRUE(in.open(path(), kSignature));
  };
  write(static_cast<std::uint32_t>(bad.size()) + 100);
  ZipStrArray array;
  ASSERT_TRUE(array.read(in, 2));
  EXPECT_STREQ(array.itemAt(5), "");
  EXPECT_STREQ(array.itemAt(6), "");
  EXPECT_EQ(array.lookup(words[5].c_str(), 0), -1);
  EXPECT_FALSE(array.unpackAll());
  // No stored byte unpacks to more than one string of 62 characters: a larger stated
  // size would only make the buffer huge.
  write(0x7FFF0000);
  EXPECT_FALSE(array.read(in, 2));
  EXPECT_EQ(array.getBlockCount(), 0);
}

TEST_F(StringArrays, PlainArrayComponentAndFiles) {
  StrArray array;
  for (const char* w : {"один"_w, "два"_w, "три"_w}) array.add(w);
  for (int i = 0; i < 300; ++i)
    array.add(std::string(i % 7 + 1, char('a' + i % 26)));  // the buffer grows
  EXPECT_EQ(std::string(array[1]), "два"_w);
  COutZipFile out;
  ASSERT_TRUE(out.open(path(), kSignature));
  ASSERT_TRUE(array.write(out, 4, 16));
  out.close();
  ASSERT_TRUE(in.open(path(), kSignature));
  StrArray back;
  ASSERT_TRUE(back.read(in, 4));
  ASSERT_EQ(back.getSize(), 303);
  EXPECT_EQ(std::string(back[2]), "три"_w);
  EXPECT_EQ(back.getTotalBytes(), array.getTotalBytes());
  EXPECT_FALSE(back.read(in, 5));
  EXPECT_EQ(back.getSize(), 0);

  auto writeFile = [&](const std::string& bytes) {
    std::ofstream(dir.path("list.bin"), std::ios::binary) << bytes;
    return dir.path16("list.bin");
  };
  EXPECT_TRUE(back.loadBinaryFile(writeFile(std::string("\2\0\0\0ab\0c\0", 9))));
  EXPECT_EQ(std::string(back[1]), "c");
  EXPECT_FALSE(back.loadBinaryFile(writeFile(std::string("\0\0\0\0ab\0", 7))));  // count 0
  EXPECT_FALSE(back.loadBinaryFile(writeFile(std::string("\1\0\0\0ab", 6))));    // no final NUL
  EXPECT_FALSE(
      back.loadBinaryFile(writeFile(std::string("\3\0\0\0ab\0c\0", 9))));  // too few strings
  EXPECT_EQ(back.getSize(), 0);

  std::ofstream(dir.path("list.txt"), std::ios::binary) << "beta\r\nalpha\n\ngamma";
  EXPECT_TRUE(back.loadTextFile(dir.path16("list.txt"), 4, false));
  EXPECT_EQ(std::string(back[3]), "gamma");
  EXPECT_FALSE(back.loadTextFile(dir.path16("list.txt"), 4, true));
  EXPECT_FALSE(back.loadTextFile(dir.path16("list.txt"), 3, false));
}

TEST_F(StringArrays, SaveAsTextHasNoFinalLineEnd) {
  ZipStrArray array;
  array.add("b");
  array.add("a");
  array.sort();
  ASSERT_TRUE(array.saveAsText(dir.path16("out.txt")));
  std::ifstream f(dir.path("out.txt"), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "a\r\nb");
  array.add("x\ny");
  EXPECT_THROW(array.saveAsText(dir.path16("bad.txt")), std::invalid_argument);
}

TEST_F(StringArrays, FrontCodedListRoundTrip) {
  const std::vector<std::string> words = makeWords(3000, 3);
  ASSERT_NO_FATAL_FAILURE(writeFrontCoded(words));
  EXPECT_GT(in.getComponent(in.findComponent(2)).blkCount, 2);
  FrontCodedStrList back;
  ASSERT_TRUE(readFrontCodedStrings(back, in, 2));
  ASSERT_EQ(back.getCount(), 3000);
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(std::string(back.itemAt(i)), words[i]);
  EXPECT_FALSE(readFrontCodedStrings(back, in, 3));
  EXPECT_EQ(back.getCount(), 0);

  FrontCodedStrList withControl;
  withControl.add(std::string("a\1b"));
  COutZipFile out2;
  ASSERT_TRUE(out2.open(dir.path16("x.dic"), kSignature));
  EXPECT_FALSE(writeFrontCodedStrings(withControl, out2, 2, 4096));
  out2.abort();
}

// The order check sees each string after the first with the one before it and a count of
// leading characters that truly are a copy of it; its refusal empties the list.
TEST_F(StringArrays, FrontCodedListOrderCheck) {
  const std::vector<std::string> words = makeWords(3000, 5);
  ASSERT_NO_FATAL_FAILURE(writeFrontCoded(words));

  static std::vector<std::string> seen;
  static bool copiesHold;
  seen.clear();
  copiesHold = true;
  FrontCodedStrList back;
  auto record = [](std::string_view before, std::string_view current, std::size_t shared) {
    if (seen.empty()) seen.emplace_back(before);
    seen.emplace_back(current);
    copiesHold = copiesHold && shared <= before.size() && shared <= current.size() &&
                 before.substr(0, shared) == current.substr(0, shared);
    return compare(std::string(before), std::string(current)) < 0;
  };
  ASSERT_TRUE(readFrontCodedStrings(back, in, 2, record));
  EXPECT_EQ(seen, words);
  EXPECT_TRUE(copiesHold);

  // Refused at the 1000th string: nothing is kept.
  static int calls;
  calls = 0;
  EXPECT_FALSE(readFrontCodedStrings(
      back, in, 2, [](std::string_view, std::string_view, std::size_t) { return ++calls < 999; }));
  EXPECT_EQ(calls, 999);
  EXPECT_EQ(back.getCount(), 0);
}

// A stored list whose strings break the coding is refused whole, never read past.
TEST_F(StringArrays, DamagedFrontCodedListIsRefused) {
  struct Case {
    const char* what;
    std::string strings;  // the stored strings after the header, NULs included
    std::uint32_t total, count;
  } cases[] = {
      // Read past its NUL, the cut count would take the next string for this one.
      {"a two-byte count cut by the NUL", std::string("abc\0\1\0abd\0", 10), 8, 2},
      {"a count after a two-byte count cut by the NUL", std::string("abc\0\2\1\0", 7), 8, 2},
      {"no NUL at the end", std::string("abc\0\2xy", 7), 9, 2},
      {"fewer bytes than the total", std::string("abc\0\2x\0", 7), 99, 2},
      {"fewer strings than the count", std::string("abc\0\2x\0", 7), 8, 3},
  };
  // The same list sound: "abc" and "abx" (two letters of the first and an "x").
  const std::string sound("abc\0\2x\0", 7);
  for (const Case& c : cases) {
    for (const bool damaged : {true, false}) {
      COutZipFile out;
      ASSERT_TRUE(out.open(path(), kSignature));
      ASSERT_TRUE(out.beginComponent(2));
      out.writeInt32(damaged ? c.total : 8);
      out.writeInt32(damaged ? c.count : 2);
      out.writeByte(10);
      const std::string& strings = damaged ? c.strings : sound;
      out.write(strings.data(), static_cast<std::uint32_t>(strings.size()));
      out.endComponent();
      out.close();
      ASSERT_TRUE(in.open(path(), kSignature));
      FrontCodedStrList back;
      EXPECT_EQ(readFrontCodedStrings(back, in, 2), !damaged) << c.what;
      if (damaged) {
        EXPECT_EQ(back.getCount(), 0) << c.what;
      } else {
        ASSERT_EQ(back.getCount(), 2);
        EXPECT_STREQ(back.itemAt(1), "abx");
      }
      in.close();
    }
  }
}

TEST(NibbleArray, LowNibbleFirst) {
  const std::uint32_t words[] = {0x76543210u, 0x0000000Fu};
  NibbleArray nibbles{words, 9};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(nibbles.get(i), i);
  EXPECT_EQ(nibbles.get(8), 15);
}

// A byte-order bound (the key's last byte raised by one) would end the range of "Я" at
// once, since "а" follows "Я" in byte order but not in the alphabet, and the range of
// "е" would take in the words of "ё".
TEST_F(StringArrays, PrefixRangesFollowTheAlphabet) {
  const std::vector<std::string> words = {"ель"_w,   "ехать"_w,  "ёж"_w,    "ёлка"_w,
                                          "Ябеда"_w, "Яблоко"_w, "Ягода"_w, "Яхта"_w};
  writeContainer(words, 20, false);
  ZipStrArray array;
  ASSERT_TRUE(array.read(in, 2));
  ZipStrArrayIterator range(array);
  ASSERT_TRUE(range.find("Я"_w, 1));
  EXPECT_EQ(range.getFirst(), 4);
  EXPECT_EQ(range.getCount(), 4);
  ASSERT_TRUE(range.find("е"_w, 1));
  EXPECT_EQ(range.getFirst(), 0);
  EXPECT_EQ(range.getCount(), 2);
  ASSERT_TRUE(range.find("ё"_w, 1));
  EXPECT_EQ(range.getCount(), 2);
  ASSERT_TRUE(range.find("", 2));
  EXPECT_EQ(range.getCount(), 8);
}

// Two searches over one block-packed array, interleaved string by string (two views, or
// one re-entered from a meter step): each reads its own range, and a string it was given
// stays what it was while the other search loads other blocks.
TEST_F(StringArrays, InterleavedSearchesKeepTheirOwnStrings) {
  std::vector<std::string> words;
  for (int i = 0; i < 200; ++i) words.push_back("а"_w + std::to_string(1000 + i));
  for (int i = 0; i < 200; ++i) words.push_back("я"_w + std::to_string(1000 + i));
  for (bool frontCoding : {false, true}) {
    SCOPED_TRACE(frontCoding);
    in.close();
    writeContainer(words, 64, frontCoding);
    ZipStrArray array;
    ASSERT_TRUE(array.read(in, 2));
    ASSERT_GT(array.getBlockCount(), 10);
    ZipStrArrayIterator first(array), second(array);
    ASSERT_TRUE(first.find("а"_w, 1));
    ASSERT_TRUE(second.find("я"_w, 1));
    ASSERT_EQ(first.getCount(), 200);
    ASSERT_EQ(second.getCount(), 200);
    for (int i = 0; i < 200; ++i) {
      const char* a = first.next();
      const char* b = second.next();
      // A direct read between them loads yet another block.
      EXPECT_EQ(std::string(array.itemAt((i * 37) % 400)), words[(i * 37) % 400]);
      EXPECT_EQ(std::string(a), words[i]);
      EXPECT_EQ(std::string(b), words[200 + i]);
    }
    EXPECT_FALSE(first.hasNext());
    EXPECT_FALSE(second.hasNext());
  }
}

TEST_F(StringArrays, BlockwiseArrayUnpacksOnlyTheBlocksAskedFor) {
  StrArray array;
  for (int i = 0; i < 400; ++i) array.add("модель"_w + std::to_string(i));
  COutZipFile out;
  ASSERT_TRUE(out.open(path(), kSignature));
  ASSERT_TRUE(array.write(out, 4, 512));
  ASSERT_TRUE(out.beginComponent(5));  // a component after it, which is never read
  out.writeInt32(7);
  out.endComponent();
  out.close();
  ASSERT_TRUE(in.open(path(), kSignature));
  const auto& entry = in.getComponent(in.findComponent(4));
  ASSERT_GE(entry.blkCount, 4);

  BlockwiseStrArray lazy;
  ASSERT_TRUE(lazy.attach(in, 4));
  EXPECT_TRUE(lazy.isAttached());
  EXPECT_EQ(lazy.getSize(), 0);
  ASSERT_TRUE(lazy.unpackThrough(3));
  const int firstBlock = lazy.getSize();
  EXPECT_LT(firstBlock, 100);  // the first block only
  const char* fourth = lazy.itemAt(3);
  EXPECT_STREQ(fourth, ("модель"_w + std::to_string(3)).c_str());
  ASSERT_TRUE(lazy.unpackThrough(250));
  EXPECT_TRUE(lazy.isAttached());
  EXPECT_EQ(lazy.itemAt(3), fourth);      // unpacked strings never move
  EXPECT_FALSE(lazy.unpackThrough(400));  // beyond the strings: all unpacked, detached
  EXPECT_FALSE(lazy.isAttached());
  ASSERT_EQ(lazy.getSize(), 400);
  for (int i = 0; i < 400; ++i) ASSERT_STREQ(lazy.itemAt(i), array.itemAt(i)) << i;
  EXPECT_FALSE(lazy.hasDamagedBlock());
  EXPECT_FALSE(lazy.attach(in, 9));  // no such component

  // A damaged third block: the strings before it stay, the rest are missing, and the
  // array says so.
  const CZipFile::BlockEntry damaged = in.getBlock(int(entry.startBlk) + 2);
  ASSERT_LT(damaged.zipSize, damaged.size);  // compressed, so that garbage fails to inflate
  in.close();
  {
    std::fstream file(dir.path("words.dic"), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(damaged.offset + 2);
    const std::string garbage(damaged.zipSize - 2, '\xFF');
    file.write(garbage.data(), std::streamsize(garbage.size()));
  }
  ASSERT_TRUE(in.open(path(), kSignature));
  ASSERT_TRUE(lazy.attach(in, 4));
  ASSERT_TRUE(lazy.unpackThrough(firstBlock));
  const int twoBlocks = lazy.getSize();
  EXPECT_FALSE(lazy.unpackThrough(twoBlocks));
  EXPECT_TRUE(lazy.hasDamagedBlock());
  EXPECT_FALSE(lazy.isAttached());
  EXPECT_EQ(lazy.getSize(), twoBlocks);
  EXPECT_STREQ(lazy.itemAt(twoBlocks - 1), array.itemAt(twoBlocks - 1));
  EXPECT_FALSE(lazy.unpackAll());
}
