#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "corelib/Alphabet.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"
#include "platform/TempDirTesting.h"
#include "rhymelib/CognateWordLists.h"

using namespace CoreLib::literals;
using DictLib::CognateWordLists;

namespace {

constexpr int kNoun = 0, kAdjective = 2, kVerb = 4, kAdverb = 8;

class TempFolder : public Platform::Testing::TempDir {
 public:
  TempFolder() : Platform::Testing::TempDir("cognate_lists_") {}
  std::u16string path() const { return Platform::utf8ToUtf16(dir().string()); }
  void write(const char* name, const std::string& bytes) const {
    std::ofstream(dir() / name, std::ios::binary) << bytes;
  }
  void remove(const char* name) const { std::filesystem::remove(dir() / name); }
};

// The letter rules read the current alphabet.
class CognateLists : public ::testing::Test {
 protected:
  void SetUp() override { CoreLib::setLanguage(CoreLib::LangRussian); }
};

}  // namespace

TEST_F(CognateLists, LinesLoseCommentsAndBlanks) {
  EXPECT_STREQ(CognateWordLists::normalizeLine("  пере \t # a comment"_w), "пере"_w);
  EXPECT_STREQ(CognateWordLists::normalizeLine("само \t\t  лёт"_w), "само лёт"_w);
  EXPECT_STREQ(CognateWordLists::normalizeLine("# only a comment"), "");
  EXPECT_STREQ(CognateWordLists::normalizeLine(" \t "), "");
}

TEST_F(CognateLists, FilesAreReadOnceInByteOrderAndMissingOnesStayEmpty) {
  TempFolder folder;
  folder.write("rus_prefixes.txt", std::string("# prefixes\r\nпри\r\n\r\n  пере  \r\nв\r\n"_w));
  CognateWordLists lists(folder.path());
  const auto& prefixes = lists.list(CognateWordLists::SimplePrefixes);
  ASSERT_EQ(prefixes.getSize(), 3);
  EXPECT_STREQ(prefixes[0], "в"_w);
  EXPECT_STREQ(prefixes[1], "пере"_w);
  EXPECT_STREQ(prefixes[2], "при"_w);
  EXPECT_TRUE(lists.contains(CognateWordLists::SimplePrefixes, "пере"_w));
  EXPECT_FALSE(lists.contains(CognateWordLists::SimplePrefixes, "пер"_w));
  EXPECT_TRUE(lists.list(CognateWordLists::ComplexPrefixes).isEmpty());

  // Loaded once: a later change of the files is not seen, a missing one is not retried.
  folder.remove("rus_prefixes.txt");
  folder.write("rus_complex_prefixes.txt", "само\r\n"_w);
  EXPECT_EQ(lists.list(CognateWordLists::SimplePrefixes).getSize(), 3);
  EXPECT_TRUE(lists.list(CognateWordLists::ComplexPrefixes).isEmpty());
}

TEST_F(CognateLists, ShippedListsLoad) {
  auto folder = std::filesystem::path(__FILE__).parent_path().parent_path() / "resources/beside";
  CognateWordLists lists(Platform::utf8ToUtf16(folder.string()));
  EXPECT_TRUE(lists.contains(CognateWordLists::SimplePrefixes, "пере"_w));
  EXPECT_TRUE(lists.contains(CognateWordLists::SimplePrefixes, "при"_w));
  EXPECT_TRUE(lists.contains(CognateWordLists::ComplexPrefixes, "само"_w));
  EXPECT_TRUE(lists.contains(CognateWordLists::ComplexPrefixes, "электро"_w));
  EXPECT_TRUE(lists.contains(CognateWordLists::BaseRoots, "ход"_w));
  EXPECT_FALSE(lists.list(CognateWordLists::RootExceptions).isEmpty());
  for (int id = 0; id < CognateWordLists::ListCount; ++id)
    for (const auto& entry : lists.list(static_cast<CognateWordLists::ListId>(id)))
      EXPECT_EQ(entry.find('#'), -1) << "list " << id;
}

TEST_F(CognateLists, SimplePrefixes) {
  CognateWordLists lists;
  EXPECT_FALSE(lists.isSimplePrefix("пере"_w, "ходить"_w, kVerb, false)) << "no list, no prefix";
  lists.setLines(CognateWordLists::SimplePrefixes,
                 {"в"_w, "об"_w, "пере"_w, "по"_w, "при"_w, "раз"_w, "о"_w});
  struct Case {
    const char* front;
    const char* rest;
    int cat;
    bool expected;
  } cases[] = {
      {"пере"_w, "ходить"_w, kVerb, true},
      {"при"_w, "ходить"_w, kVerb, true},
      {"пере"_w, "ходящий"_w, kAdjective, true},
      {"пер"_w, "еходить"_w, kVerb, false},
      {"пере"_w, "-ходить"_w, kVerb, false},
      // A noun, pronoun or adverb whose rest is short takes a prefix only between vowels.
      {"пере"_w, "ход"_w, kNoun, false},
      {"при"_w, "ход"_w, kAdverb, false},
      {"по"_w, "ухаживание"_w, kNoun, true},
      {"о"_w, "усы"_w, kNoun, true},
      {"пере"_w, "распределение"_w, kNoun, true},
      // "ъ" after a consonant prefix belongs to the prefix's spelling, not to a stem.
      {"об"_w, "ъехать"_w, kVerb, false},
      {"в"_w, "ъехать"_w, kVerb, false},
      {"раз"_w, "бить"_w, kVerb, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(lists.isSimplePrefix(c.front, c.rest, c.cat, false), c.expected)
        << Platform::cp1251ToUtf8(c.front) << "|" << Platform::cp1251ToUtf8(c.rest);
}

TEST_F(CognateLists, DoublePrefixesOnlyWhenAllowed) {
  CognateWordLists lists;
  lists.setLines(CognateWordLists::SimplePrefixes,
                 {"в"_w, "на"_w, "пере"_w, "по"_w, "под"_w, "раз"_w, "с"_w, "за"_w});
  // "пона" sorts right after "под": the common beginning "по" and the remaining "на" are
  // both prefixes.
  EXPECT_FALSE(lists.isSimplePrefix("пона"_w, "ехать"_w, kVerb, false));
  EXPECT_TRUE(lists.isSimplePrefix("пона"_w, "ехать"_w, kVerb, true));
  EXPECT_TRUE(lists.isSimplePrefix("переза"_w, "писать"_w, kVerb, true));
  // A part that is a single consonant letter does not count: "по" + "в".
  EXPECT_FALSE(lists.isSimplePrefix("пов"_w, "ернуть"_w, kVerb, true));
  // The remaining letters must be a prefix of their own.
  EXPECT_FALSE(lists.isSimplePrefix("пок"_w, "атить"_w, kVerb, true));
  // Nothing sorts before the front.
  EXPECT_FALSE(lists.isSimplePrefix("аа"_w, "ходить"_w, kVerb, true));
}

TEST_F(CognateLists, RootExceptionsMatchWholeRestsAndTheirBeginnings) {
  CognateWordLists lists;
  lists.setLines(CognateWordLists::RootExceptions, {"лев"_w, "ток"_w});
  EXPECT_TRUE(lists.isRootException("лев"_w));
  EXPECT_TRUE(lists.isRootException("левый"_w));
  EXPECT_TRUE(lists.isRootException("токарь"_w));
  EXPECT_FALSE(lists.isRootException("ле"_w));
  EXPECT_FALSE(lists.isRootException("луг"_w));
  EXPECT_FALSE(lists.isRootException("аист"_w));
}

TEST_F(CognateLists, Junctions) {
  // A consonant front of at most 4 letters joins a rest that begins with a consonant.
  EXPECT_TRUE(CognateWordLists::junctionOk("пар"_w, "ход"_w, false));
  EXPECT_FALSE(CognateWordLists::junctionOk("пар"_w, "уход"_w, true));
  EXPECT_FALSE(CognateWordLists::junctionOk("парад"_w, "ход"_w, true));
  // A vowel front: strictly always; loosely not before two consonants.
  EXPECT_TRUE(CognateWordLists::junctionOk("паро"_w, "ход"_w, false));
  EXPECT_FALSE(CognateWordLists::junctionOk("паро"_w, "стрел"_w, false));
  EXPECT_TRUE(CognateWordLists::junctionOk("паро"_w, "стрел"_w, true));
}

TEST_F(CognateLists, ComplexPrefixes) {
  CognateWordLists lists;
  EXPECT_FALSE(lists.isComplexPrefix("паро"_w, "ход"_w, kNoun, true)) << "no lists";
  lists.setLines(CognateWordLists::ComplexPrefixes, {"авиа"_w, "гео"_w, "само"_w});
  lists.setLines(CognateWordLists::BaseRoots, {"вар"_w, "лёт"_w, "лог"_w, "ход"_w});
  lists.setLines(CognateWordLists::RootExceptions, {"ходу"_w});
  struct Case {
    const char* front;
    const char* rest;
    int cat;
    bool strict;
    bool expected;
  } cases[] = {
      {"паро"_w, "ход"_w, kNoun, true, true},  // a base root after a long front
      {"само"_w, "лёт"_w, kNoun, true, true},
      {"гео"_w, "лог"_w, kNoun, true, true},  // a short front must be listed
      {"нео"_w, "лог"_w, kNoun, true, false},
      {"паро"_w, "ходу"_w, kNoun, true, false},   // a root exception
      {"паро"_w, "ходом"_w, kNoun, false, true},  // a rest that begins with a base root
      {"паро"_w, "мер"_w, kNoun, true, false},    // no base root
      {"паро"_w, "ход"_w, kVerb, true, false},    // verbs and proper names never
      {"паро"_w, "ход"_w, 1, true, false},
      {"паро"_w, "хо"_w, kNoun, true, false},         // a rest shorter than 3 letters
      {"вице-"_w, "адмирал"_w, kNoun, true, true},    // a front that ends with a hyphen
      {"авиа"_w, "почта"_w, kNoun, true, true},       // strict and long: a listed front
      {"кашица"_w, "варение"_w, kNoun, true, false},  // strict and long: front ends badly
      {"чудо"_w, "деревце"_w, kNoun, true, true},     // ... or well
      // Adjectives and adverbs with a front of 4 letters or more: a linking vowel before
      // a long rest, or a listed front.
      {"водо"_w, "проводный"_w, kAdjective, true, true},
      {"водо"_w, "ёмкий"_w, kAdjective, true, false},
      {"авиа"_w, "ционный"_w, kAdjective, true, true},
      {"само"_w, "льный"_w, kAdverb, true, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(lists.isComplexPrefix(c.front, c.rest, c.cat, c.strict), c.expected)
        << Platform::cp1251ToUtf8(c.front) << "|" << Platform::cp1251ToUtf8(c.rest);
}

TEST_F(CognateLists, SplitsPreferSimplePrefixes) {
  CognateWordLists lists;
  lists.setLines(CognateWordLists::SimplePrefixes, {"пере"_w});
  lists.setLines(CognateWordLists::ComplexPrefixes, {"само"_w});
  lists.setLines(CognateWordLists::BaseRoots, {"ход"_w});
  EXPECT_EQ(lists.classifySplit("переходить"_w, 6, kVerb, true, false),
            CognateWordLists::SimplePrefix);
  EXPECT_EQ(lists.classifySplit("самоход"_w, 3, kNoun, true, false),
            CognateWordLists::ComplexPrefix);
  EXPECT_EQ(lists.classifySplit("самоход"_w, 4, kNoun, true, false), CognateWordLists::NoPrefix);
  EXPECT_EQ(lists.classifySplit("ход"_w, 9, kNoun, true, false), CognateWordLists::NoPrefix);
}
