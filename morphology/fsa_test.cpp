/*
 * Tests the automaton reader fsa and its iterator against bytes made by FsaBuilder. Each test
 * builds a sorted word list, writes the bytes to a temporary file through Loaded, loads them, and
 * checks that word numbers are ranks in byte order in both directions. Other tests change header
 * bytes, cut or flip data bytes, or plant a cycle, and expect loading to fail or every walk to
 * stay bounded. The last test loads the automaton as a component of a container file.
 */
#include "morphology/Fsa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "corelib/PrivateHeap.h"
#include "dictlib/container/InpZipFile.h"
#include "dictlib/container/OutZipFile.h"
#include "morphology/FsaBuilder.h"
#include "morphology/morphtest_util.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;
using DictLib::fsa;
using DictLib::FsaBuilder;
using DictLib::fsaIterator;

namespace {

// Endings of several paradigms, Cyrillic bytes above 0x7F among them.
std::vector<std::string> endingWords() {
  std::vector<std::string> w = {
      "#",      "а"_w,    "ам"_w,    "ами"_w, "ах"_w,  "е"_w,  "ей"_w, "ем"_w,  "ему"_w, "ен"_w,
      "ена"_w,  "ено"_w,  "ены"_w,   "ет"_w,  "и"_w,   "ий"_w, "им"_w, "ими"_w, "их"_w,  "о"_w,
      "ов"_w,   "ого"_w,  "ой"_w,    "ом"_w,  "ому"_w, "у"_w,  "ут"_w, "ую"_w,  "ы"_w,   "ый"_w,
      "ым"_w,   "ыми"_w,  "ых"_w,    "ю"_w,   "ют"_w,  "я"_w,  "ям"_w, "ями"_w, "ях"_w,  "ющий"_w,
      "ющая"_w, "ющее"_w, "ющие"_w,  "в"_w,   "вши"_w, "л"_w,  "ла"_w, "ло"_w,  "ли"_w,  "ть"_w,
      "ться"_w, "ее"_w,   "ейший"_w, "x",     "xy",    "xyz",  "b",    "ab",    "abc",
  };
  // The builder needs strictly increasing input, so the list is sorted in byte order and repeats
  // are removed; "#" and the Latin words sort before the Cyrillic bytes.
  std::sort(w.begin(), w.end());
  w.erase(std::unique(w.begin(), w.end()), w.end());
  return w;
}

std::vector<std::uint8_t> buildBytes(const std::vector<std::string>& sorted, bool nextArcs) {
  FsaBuilder b;
  // The same words give bytes in either arc form; the numbering test and the damage test run both
  // forms.
  b.setNextArcs(nextArcs);
  for (const auto& w : sorted) b.add(w);
  return b.finish();
}

struct Loaded {
  morphtest::TempDir dir;
  fsa automaton;
  // The file is rewritten on each call, so one Loaded can try several byte sets, as HeaderChecks
  // does.
  bool load(const std::vector<std::uint8_t>& bytes) {
    morphtest::writeBytes(dir.path("a.fsa"), bytes);
    return automaton.loadFile(dir.path16("a.fsa"));
  }
};

// Every word's number is its rank in byte order, and back.
void expectRoundTrip(fsa& a, const std::vector<std::string>& sorted) {
  ASSERT_EQ(a.wordCount(), static_cast<int>(sorted.size()));
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    EXPECT_EQ(a.wordToNumber(sorted[i].c_str()), static_cast<int>(i)) << i;
    CoreLib::StrEx w;
    ASSERT_TRUE(a.numberToWord(static_cast<int>(i), w));
    EXPECT_EQ(std::string(w.c_str()), sorted[i]);
  }
  // Starts non-empty to show that a failed numberToWord clears its output.
  CoreLib::StrEx none("x");
  EXPECT_FALSE(a.numberToWord(static_cast<int>(sorted.size()), none));
  EXPECT_TRUE(none.isEmpty());
  // A negative number is refused as well as one past the last word.
  EXPECT_FALSE(a.numberToWord(-1, none));
}

}  // namespace

TEST(Fsa, NumbersAreByteOrderRanksBothArcForms) {
  const auto words = endingWords();
  for (bool next : {true, false}) {
    Loaded l;
    auto bytes = buildBytes(words, next);
    ASSERT_TRUE(l.load(bytes)) << next;
    EXPECT_EQ(l.automaton.headerNumber(), words.size());
    EXPECT_EQ(l.automaton.filler(), '_');
    EXPECT_EQ(l.automaton.annotationSeparator(), '+');
    expectRoundTrip(l.automaton, words);
    // A word that begins longer words comes before them.
    EXPECT_LT(l.automaton.wordToNumber("ем"_w), l.automaton.wordToNumber("ему"_w));
    // Adjacent literals join, so "ab" "c" "d" is the single text "abcd" and "ю" "щ" is one text.
    for (const char* no : {"", "z",
                           "ab"
                           "c"
                           "d",
                           "ю"
                           "щ",
                           "abcd", "ющи"}) {
      EXPECT_EQ(l.automaton.wordToNumber(no), -1) << no;
    }
  }
}

TEST(Fsa, WideFieldsForManyWords) {
  // Enough words that addresses and counts need more than one byte.
  std::vector<std::string> words;
  // A fixed seed gives the same word list on every run.
  std::mt19937 rng(7);
  for (int i = 0; i < 20000; ++i) {
    std::string w;
    const int n = 1 + static_cast<int>(rng() % 12);
    // Letters are drawn from the 32 byte values 0xE0 to 0xFF.
    for (int k = 0; k < n; ++k) w += static_cast<char>(0xE0 + rng() % 32);
    words.push_back(w);
  }
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  Loaded l;
  auto bytes = FsaBuilder::build(words);
  // Byte 7 holds the goto field length in its low nibble and the count field length in its high
  // nibble; both must be at least 2 here.
  EXPECT_GE(bytes[7] & 0x0F, 2);
  EXPECT_GE(bytes[7] >> 4, 2);
  ASSERT_TRUE(l.load(bytes));
  expectRoundTrip(l.automaton, words);
  fsaIterator it(l.automaton);
  int n = 0;
  // The iterator yields the words in the same sorted order as the list.
  for (; !it.atEnd(); it.next(), ++n) ASSERT_EQ(it.word(), words[n]);
  EXPECT_EQ(n, static_cast<int>(words.size()));
}

TEST(Fsa, LongestPrefixMode) {
  const auto words = endingWords();
  Loaded l;
  ASSERT_TRUE(l.load(buildBytes(words, true)));
  auto number = [&](const char* w) {
    // A word's number is its index in the sorted list.
    return static_cast<int>(std::find(words.begin(), words.end(), w) - words.begin());
  };
  const struct {
    const char* text;
    const char* expected;  // null: none
  } cases[] = {
      {"ами"_w, "ами"_w},      // the whole text
      {"амиго"_w, "ами"_w},    // the longest of "а", "ам", "ами"
      {"абв"_w, "а"_w},        // only its first letter is a word
      {"ющийся"_w, "ющий"_w},  // "ю" and "ющий" are words, "ющ" is not
      {"щ"_w, nullptr},       {"xyzw", "xyz"}, {"xw", "x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(l.automaton.wordToNumber(c.text, fsa::kLongestPrefix),
              c.expected ? number(c.expected) : -1)
        << c.text;
    EXPECT_EQ(l.automaton.wordToNumber(c.text, fsa::kExactWord),
              std::find(words.begin(), words.end(), c.text) != words.end() ? number(c.text) : -1);
  }
}

TEST(Fsa, IterationAndPrefixSeek) {
  const auto words = endingWords();
  Loaded l;
  ASSERT_TRUE(l.load(buildBytes(words, true)));
  fsaIterator it(l.automaton);
  std::vector<std::string> all;
  for (; !it.atEnd(); it.next()) {
    EXPECT_EQ(it.number(), static_cast<int>(all.size()));
    all.push_back(it.word());
  }
  EXPECT_EQ(all, words);

  auto listFrom = [&](const char* prefix, bool prefixMode, bool& ok) {
    fsaIterator i(l.automaton);
    // ok keeps what seekPrefix returned; a failed seek lists nothing.
    ok = i.seekPrefix(prefix, prefixMode);
    std::vector<std::string> got;
    for (; ok && !i.atEnd(); i.next()) {
      // Each listed word's iterator number matches wordToNumber, so seeking keeps the numbering.
      EXPECT_EQ(l.automaton.wordToNumber(i.word()), i.number()) << i.word();
      got.push_back(i.word());
    }
    return got;
  };
  bool ok = false;
  // A prefix that is a word comes first.
  EXPECT_EQ(listFrom("ем"_w, true, ok), (std::vector<std::string>{"ем"_w, "ему"_w}));
  EXPECT_TRUE(ok);
  // A path that is no word gives the words below it.
  EXPECT_EQ(listFrom("ющ"_w, true, ok),
            (std::vector<std::string>{"ющая"_w, "ющее"_w, "ющие"_w, "ющий"_w}));
  // No path.
  EXPECT_TRUE(listFrom("щ"_w, true, ok).empty());
  EXPECT_FALSE(ok);
  EXPECT_TRUE(listFrom("abcd", true, ok).empty());
  EXPECT_FALSE(ok);
  // Outside prefix mode a word runs on to the end; a path that is no word fails.
  auto tail = listFrom("ых"_w, false, ok);
  // Outside prefix mode the listing starts at "ых" and runs to the end of the list, not only over
  // words beginning with it.
  const auto from = std::find(words.begin(), words.end(), std::string("ых"_w));
  EXPECT_EQ(tail, std::vector<std::string>(from, words.end()));
  EXPECT_TRUE(listFrom("ющ"_w, false, ok).empty());
  EXPECT_FALSE(ok);
  // No text rewinds.
  EXPECT_EQ(listFrom(nullptr, true, ok), words);
}

TEST(Fsa, BuilderRefusesBadInput) {
  FsaBuilder b;
  b.add("b");
  // A word not after the last one is refused, whether smaller or equal.
  EXPECT_THROW(b.add("a"), std::invalid_argument);
  EXPECT_THROW(b.add("b"), std::invalid_argument);
  // Empty words, embedded zero bytes and 48-byte words are refused; 47 bytes is the longest
  // accepted.
  EXPECT_THROW(b.add(""), std::invalid_argument);
  EXPECT_THROW(b.add(std::string("c\0d", 3)), std::invalid_argument);
  EXPECT_THROW(b.add(std::string(48, 'z')), std::invalid_argument);
  b.add(std::string(47, 'z'));
  b.finish();
  // Once finished, the builder takes no more words, and a builder with no words cannot finish.
  EXPECT_THROW(b.add("zz"), std::invalid_argument);
  FsaBuilder empty;
  EXPECT_THROW(empty.finish(), std::invalid_argument);
}

TEST(Fsa, HeaderChecks) {
  const auto good = buildBytes(endingWords(), true);
  struct Case {
    const char* what;
    std::size_t at;
    std::uint8_t value;
  } cases[] = {
      {"signature", 0, '/'},      {"version 8", 4, 8},         {"version 4", 4, 4},
      {"goto length 0", 7, 0x10}, {"count length 0", 7, 0x01}, {"goto length 5", 7, 0x15},
  };
  // Each case changes one byte of good bytes: the signature at 0, the version at 4, or the field
  // lengths at 7; a failed load leaves lookups answering -1 and false.
  for (const auto& c : cases) {
    auto bytes = good;
    bytes[c.at] = c.value;
    Loaded l;
    EXPECT_FALSE(l.load(bytes)) << c.what;
    EXPECT_FALSE(l.automaton.isLoaded());
    EXPECT_EQ(l.automaton.wordToNumber("а"_w), -1);
    CoreLib::StrEx none;
    EXPECT_FALSE(l.automaton.numberToWord(0, none));
  }
  auto zero = good;
  // Zeroing the four bytes at 8 to 11 must also be refused, as must a file only 12 bytes long.
  std::memset(zero.data() + 8, 0, 4);
  Loaded l;
  EXPECT_FALSE(l.load(zero));
  EXPECT_FALSE(l.load(std::vector<std::uint8_t>(good.begin(), good.begin() + 12)));
  EXPECT_FALSE(l.automaton.loadFile(l.dir.path16("missing.fsa")));
}

TEST(Fsa, DamagedDataIsRefusedOrWalkedSafely) {
  const auto words = endingWords();
  for (bool next : {true, false}) {
    const auto good = buildBytes(words, next);
    // Every cut of the file.
    for (std::size_t n = 13; n < good.size(); ++n) {
      Loaded l;
      EXPECT_FALSE(l.load(std::vector<std::uint8_t>(good.begin(), good.begin() + n))) << n;
    }
    // Every byte changed: either refused, or every walk stays inside the data.
    for (std::size_t at = 12; at < good.size(); ++at) {
      // Each byte from offset 12 on is flipped with four masks: the low bit, two bits, the high
      // bit and all bits.
      for (std::uint8_t x :
           {std::uint8_t{0x01}, std::uint8_t{0x06}, std::uint8_t{0x80}, std::uint8_t{0xFF}}) {
        auto bytes = good;
        bytes[at] ^= x;
        Loaded l;
        // A change the checks cannot see may still load; then the count must stay under 1000 and
        // every walk must end, so the test asserts bounds, not exact words.
        if (!l.load(bytes)) continue;
        const int count = l.automaton.wordCount();
        ASSERT_GT(count, 0);
        ASSERT_LT(count, 1000);
        for (int i = 0; i < count; ++i) {
          CoreLib::StrEx w;
          ASSERT_TRUE(l.automaton.numberToWord(i, w));
          EXPECT_EQ(l.automaton.wordToNumber(w.c_str()), i) << at << " " << int(x) << " " << next;
        }
        int n = 0;
        // The iterator must stop within wordCount steps, which catches a loop.
        for (fsaIterator it(l.automaton); !it.atEnd(); it.next()) ASSERT_LE(++n, count);
        // Longest-prefix lookups are only run here; the test checks that they return.
        for (const auto& w : words) l.automaton.wordToNumber(w.c_str(), fsa::kLongestPrefix);
      }
    }
  }
}

TEST(Fsa, CycleIsRefused) {
  // Words "a" and "ab"; then the arc "b" of the second node is pointed back at it.
  FsaBuilder b;
  b.setNextArcs(false);
  b.add("a");
  b.add("ab");
  auto bytes = b.finish();
  Loaded ok;
  ASSERT_TRUE(ok.load(bytes));
  // The arc labelled "b" leads nowhere (no target): find it and give it the address of
  // its own node, which lies just before it.
  const int g = bytes[7] & 0x0F, e = bytes[7] >> 4;
  std::size_t arc = 0;
  // The scan starts before the final 1 + g bytes and stops above the first 12; only the arc of
  // "ab" carries the byte 'b'.
  for (std::size_t i = bytes.size() - (1 + g); i > 12; --i)
    if (bytes[i] == 'b') {
      arc = i;
      break;
    }
  ASSERT_NE(arc, 0u);
  // The node's offset is the arc's position less the first 12 bytes and the e count bytes before
  // the arc.
  const std::size_t node = arc - 12 - e;
  // The offset goes above three low bits, which are set to 3, and is written in g bytes, least
  // significant first.
  const std::uint64_t v = (node << 3) | 3;
  for (int i = 0; i < g; ++i) bytes[arc + 1 + i] = static_cast<std::uint8_t>(v >> (8 * i));
  Loaded l;
  // The loader must refuse the arc that leads back into its own node.
  EXPECT_FALSE(l.load(bytes));
}

TEST(Fsa, ComponentOfContainer) {
  morphtest::TempDir dir;
  const auto words = endingWords();
  FsaBuilder b;
  for (const auto& w : words) b.add(w);
  b.writeFile(dir.path16("e.fsa"));
  auto bad = morphtest::readBytes(dir.path("e.fsa"));
  // Byte 4 set to 8, a version that HeaderChecks shows is refused.
  bad[4] = 8;
  morphtest::writeBytes(dir.path("bad.fsa"), bad);
  {
    DictLib::COutZipFile out;
    ASSERT_TRUE(out.open(dir.path16("c.dic"), 0x1234));
    ASSERT_TRUE(out.writeFileAsComponent(3, dir.path16("e.fsa")));
    ASSERT_TRUE(out.writeFileAsComponent(8, dir.path16("bad.fsa")));
    out.close();
  }
  DictLib::CInpZipFile in;
  ASSERT_TRUE(in.open(dir.path16("c.dic"), 0x1234));
  CoreLib::PrivateHeap heap;
  DictLib::dict_fsa a;
  ASSERT_TRUE(a.loadComponent(in, 3, &heap));
  expectRoundTrip(a, words);
  DictLib::dict_fsa refused;
  // The damaged component and the absent number 9 are both refused, and refused stays unloaded.
  EXPECT_FALSE(refused.loadComponent(in, 8, &heap));
  EXPECT_FALSE(refused.loadComponent(in, 9, &heap));
  EXPECT_FALSE(refused.isLoaded());
  // After clear the automaton is unloaded and lookups answer -1.
  a.clear();
  EXPECT_FALSE(a.isLoaded());
  EXPECT_EQ(a.wordToNumber("а"_w), -1);
}
