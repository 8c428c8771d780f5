/*
 * Tests TextDict through the FixtureDict of texttest_util.h. It covers loading text files whose
 * entries are single lines or blocks separated by blank lines, exporting them and storing them as
 * .dic files, and finding entries by Homonym key. It also covers the sort order of stored
 * "key#body" strings, lookups in a lazily read file, statistics and the entry parser. Each test
 * selects Russian and writes its files into the fixture's temporary directory.
 */
#include "dictlib/textdict/TextDict.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "corelib/HtmlPage.h"
#include "corelib/Letters.h"
#include "dictlib/container/ziptest_util.h"
#include "dictlib/textdict/texttest_util.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;
using namespace DictLib;
using texttest::FixtureDict;

namespace {

class TextDicts : public ::testing::Test {
 protected:
  void SetUp() override { CoreLib::setLanguage(CoreLib::LangRussian); }

  // Writes the bytes in binary mode so line ends reach the loader exactly as given, and returns
  // the path in the UTF-16 form that the dictionary's file methods take.
  std::u16string writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(dir.path(name), std::ios::binary) << bytes;
    return dir.path16(name);
  }
  // Reads back in binary mode so the test sees the "\r\n" line ends that saveAsText writes.
  std::string readFile(const std::string& name) {
    std::ifstream in(dir.path(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  ziptest::TempDir dir;
};

Homonym keyOf(const char* text) {
  Homonym key;
  key.parseKey(text);
  return key;
}

// Only the sign of a comparison is defined, so results are reduced to -1, 0 or 1 before they are
// compared.
int sign(int d) { return (d > 0) - (d < 0); }

}  // namespace

TEST_F(TextDicts, ImportExportAndImportAgainKeepsEveryEntry) {
  // Blank-line entries; one without a separator is rejected, the last has no blank line
  // after it.
  const std::string source =
      "кот = пушистый\n   зверь\n\n"
      "собака = лает\n  \n\n"
      "испорченная запись\n\n"
      "лук ^2 = растение\n\n"
      "лук ^1 = оружие\n\n"
      "дом = см. здание"_w;
  // Six blocks give five entries and one error, the block without " = ". Four are base entries,
  // because "дом = см. здание" is a reference in the fixture. A continuation line keeps its line
  // break but its leading blanks shrink to one, and the whitespace-only line after "собака" counts
  // as blank.
  FixtureDict dict;
  dict.setFlags(TextDict::kBlankLineEntries);
  ASSERT_TRUE(dict.loadFromText(writeFile("source.txt", source)));
  EXPECT_EQ(dict.getEntryCount(), 5u);
  EXPECT_EQ(dict.getErrorCount(), 1u);
  EXPECT_EQ(dict.getBaseEntryCount(), 4u);
  const std::vector<std::string> expected = {"дом = см. здание"_w, "кот = пушистый\n зверь"_w,
                                             "лук ^1 = оружие"_w, "лук ^2 = растение"_w,
                                             "собака = лает"_w};
  // Bodies come back in sorted order, so "лук ^1" precedes "лук ^2" although it was read later.
  EXPECT_EQ(dict.bodies(), expected);

  ASSERT_TRUE(dict.saveAsText(dir.path16("export.txt")));
  const std::string exported = readFile("export.txt");
  // The export writes "\r\n" line ends and a blank line after every entry.
  EXPECT_NE(exported.find("кот = пушистый\r\n зверь\r\n\r\n"_w), std::string::npos);
  EXPECT_EQ(exported.substr(exported.size() - 4), "\r\n\r\n");  // a blank line after the last

  FixtureDict again;
  again.setFlags(TextDict::kBlankLineEntries);
  ASSERT_TRUE(again.loadFromText(dir.path16("export.txt")));
  EXPECT_EQ(again.bodies(), expected);
  EXPECT_EQ(again.getErrorCount(), 0u);

  ASSERT_TRUE(dict.saveToFile(dir.path16("dict.dic")));
  FixtureDict stored;
  ASSERT_TRUE(stored.loadFromFile(dir.path16("dict.dic")));
  EXPECT_EQ(stored.bodies(), expected);
  // The stored file keeps the error and base-entry counts of the import. The re-imported export
  // has no errors, since the broken block was never exported.
  EXPECT_EQ(stored.getErrorCount(), 1u);
  EXPECT_EQ(stored.getBaseEntryCount(), 4u);
}

TEST_F(TextDicts, TheLastEntryIsKeptWithoutABlankLineAfterIt) {
  // Whatever ends the file (nothing, a line end or trailing blanks), the last block is still an
  // entry and its second line stays part of it.
  for (const std::string ending : {"", "\n", "\r\n", "\n  \t"}) {
    FixtureDict dict;
    dict.setFlags(TextDict::kBlankLineEntries);
    ASSERT_TRUE(dict.loadFromText(writeFile("s.txt", "а = 1\n\nб = 2\nдва"_w + ending)));
    EXPECT_EQ(dict.bodies(), (std::vector<std::string>{"а = 1"_w, "б = 2\nдва"_w}))
        << int(ending.size());
  }
}

TEST_F(TextDicts, LineEntriesCountEmptyLinesAsErrors) {
  FixtureDict dict;
  // In line mode every line is an entry: runs of blanks around "=" shrink to one and the empty
  // line is an error. A file with no lines loads nothing and returns false.
  ASSERT_TRUE(dict.loadFromText(writeFile("s.txt", "а  =  1\n\nб = 2"_w)));
  EXPECT_EQ(dict.bodies(), (std::vector<std::string>{"а = 1"_w, "б = 2"_w}));
  EXPECT_EQ(dict.getErrorCount(), 1u);

  FixtureDict empty;
  EXPECT_FALSE(empty.loadFromText(writeFile("empty.txt", "")));
  EXPECT_EQ(empty.getEntryCount(), 0u);
}

TEST_F(TextDicts, FindEntryPicksTheHomonymWithTheSameKey) {
  FixtureDict dict;
  ASSERT_TRUE(dict.importLines({"лук ^3 = лукавство"_w, "лук ^1 = оружие"_w, "лук = овощ"_w,
                                "лук ^2 = растение"_w, "лукавый = хитрый"_w}));
  // A stored entry that no longer parses is skipped by the lookup.
  ASSERT_TRUE(dict.getEntries().add("лук #испорчено"_w));
  dict.getEntries().sort();
  for (const char* key : {"лук ^1"_w, "лук ^2"_w, "лук ^3"_w, "лук"_w, "лукавый"_w}) {
    const int i = dict.findEntry(keyOf(key));
    ASSERT_GE(i, 0) << key;
    // rfind at position 0 checks that the body starts with the key looked up.
    EXPECT_EQ(std::string(dict.getEntryBody(i)).rfind(key, 0), 0u) << key;
  }
  EXPECT_EQ(dict.findEntry(keyOf("лук ^4"_w)), -1);
  EXPECT_EQ(dict.findEntry(keyOf("лука"_w)), -1);
  int broken = -1;
  for (int i = 0; i < static_cast<int>(dict.getEntryCount()); ++i)
    if (dict.getEntryBody(i) == "испорчено"_w) broken = i;
  ASSERT_GE(broken, 0);
  // Parsing the broken entry throws std::invalid_argument, whether it is read directly or while
  // counting statistics.
  EXPECT_THROW(dict.getEntry(broken), std::invalid_argument);
  EXPECT_THROW(dict.calculateStatistics(), std::invalid_argument);
  // The key of the found entry keeps the blank that precedes the numbering in "лук ^2".
  EXPECT_EQ(std::string(dict.getEntry(dict.findEntry(keyOf("лук ^2"_w))).getText()), "лук "_w);
}

// A key without stress names every homograph; a stressed or numbered key only its own.
TEST_F(TextDicts, FindEntriesListsEveryHomographOfAnUnmarkedKey) {
  FixtureDict dict;
  ASSERT_TRUE(dict.importLines({"мо'лодец = юноша"_w, "молоде'ц = похвала"_w, "лук ^1 = оружие"_w,
                                "лук ^2 = овощ"_w, "молодёжь = юность"_w}));
  dict.getEntries().sort();
  // The test does not rely on the order of the indices findEntries returns, so the bodies are
  // sorted first.
  const auto bodies = [&](const char* key) {
    std::vector<std::string> found;
    for (const int i : dict.findEntries(keyOf(key)))
      found.push_back(std::string(dict.getEntryBody(i)));
    std::sort(found.begin(), found.end());
    return found;
  };
  EXPECT_EQ(bodies("молодец"_w),
            (std::vector<std::string>{"мо'лодец = юноша"_w, "молоде'ц = похвала"_w}));
  EXPECT_EQ(bodies("молоде'ц"_w), (std::vector<std::string>{"молоде'ц = похвала"_w}));
  EXPECT_EQ(bodies("лук ^2"_w), (std::vector<std::string>{"лук ^2 = овощ"_w}));
  // A prefix of a key finds nothing; only a whole key matches.
  EXPECT_TRUE(bodies("молод"_w).empty());
}

TEST_F(TextDicts, EntryOrder) {
  FixtureDict dict;
  ASSERT_TRUE(dict.importLines({"мир; свет = общество"_w, "замо'к = запор"_w, "мир = покой"_w,
                                "лук ^2 = б"_w, "за'мок = крепость"_w, "мир = вселенная"_w,
                                "лук ^1 = а"_w, "ко = x"_w, "ко а = y"_w}));
  // Headwords that differ only in stress are ordered by stress, and "ко а" comes before "ко" as
  // the stored strings dictate. The two plain "мир" entries follow the rest of their stored
  // strings, and the entry with a further headword comes after them.
  const std::vector<std::string> expected = {
      "за'мок = крепость"_w,   "замо'к = запор"_w, "ко а = y"_w,        "ко = x"_w,
      "лук ^1 = а"_w,          "лук ^2 = б"_w,     "мир = вселенная"_w, "мир = покой"_w,
      "мир; свет = общество"_w};
  EXPECT_EQ(dict.bodies(), expected);
  EXPECT_TRUE(dict.getEntries().isSorted());

  EntryStrArray& entries = dict.getEntries();
  // An entry that does not parse is equal to its neighbour of the same key.
  EXPECT_EQ(entries.compareEntries("мир#мусор"_w, "мир#мир = покой"_w), 0);
  // A prefix looked up comes before every entry that starts with it.
  EXPECT_LT(entries.compareEntries("мир"_w, "мир#мир = покой"_w), 0);
  EXPECT_LT(entries.compareEntries("мир"_w, "мир а#мир а = б"_w), 0);
  EXPECT_GT(entries.compareEntries("мир а#мир а = б"_w, "ми"_w), 0);
  // Wherever the keys differ, the entry order is the order of the stored strings, which
  // the container's block prefixes follow.
  const char* stored[] = {"ко#x"_w, "ко а#y"_w, "ко-а#z"_w, "коа#w"_w, "к#v"_w, "ко!#u"_w};
  for (const char* a : stored)
    for (const char* b : stored)
      EXPECT_EQ(sign(entries.compareEntries(a, b)),
                sign(CoreLib::compareText(a, int(std::strlen(a)), b, int(std::strlen(b)))))
          << a << " / " << b;
}

// Many short keys, each also the start of a longer key, over several container blocks:
// every key is found in a lazily read dictionary, whose lookups go through the block
// prefixes.
TEST_F(TextDicts, LazilyReadEntriesAreFoundAcrossBlocks) {
  FixtureDict dict;
  const std::string letters = "абвгдежзиклмнопрстуфхцчшщэюя"_w;
  const std::string filler(200, 'x');
  std::vector<std::string> keys;
  // 28 letters give 784 two-letter stems, each with four keys: the stem, stem plus blank plus
  // letter, stem plus hyphen plus letter, and stem plus letter, 3136 keys in all. The
  // 200-character filler makes the file span more than three blocks.
  for (char a : letters)
    for (char b : letters) {
      const std::string stem{a, b};
      for (const std::string& key : {stem, stem + " " + a, stem + "-" + b, stem + b})
        keys.push_back(key);
    }
  for (const std::string& key : keys) dict.addEntry((key + " = " + filler).c_str());
  dict.getEntries().sort();
  ASSERT_TRUE(dict.saveToFile(dir.path16("big.dic")));

  FixtureDict lazy;
  // With full loading off, the entries stay attached to the file instead of being read into
  // memory.
  lazy.setLoadFully(false);
  ASSERT_TRUE(lazy.loadFromFile(dir.path16("big.dic")));
  ASSERT_TRUE(lazy.getEntries().isAttached());
  ASSERT_GT(lazy.getEntries().getBlockCount(), 3);
  for (const std::string& key : keys) {
    const int i = lazy.findEntry(keyOf(key.c_str()));
    ASSERT_GE(i, 0) << key;
    EXPECT_EQ(std::string(lazy.getEntryBody(i)), key + " = " + filler);
  }
  // An attached dictionary refuses new entries with std::invalid_argument.
  EXPECT_THROW(lazy.addEntry("а = б"_w), std::invalid_argument);
}

TEST_F(TextDicts, Statistics) {
  FixtureDict dict;
  // The line without " = " is no entry, leaving three: two base entries and the reference "б = см.
  // а".
  ASSERT_TRUE(dict.importLines({"а = 1"_w, "б = см. а"_w, "в = 3"_w, "плохая"_w}));
  EXPECT_EQ(dict.getTable(0).getCounter(0, 0), 3);  // Russian entries
  EXPECT_EQ(dict.getTable(3).getCounter(0, 0), 2);  // headword styles of the fixture
  // The fixture gives base entries style 1 and references style 2; here they are counted as 2 in
  // row 0 and 1 in row 1.
  EXPECT_EQ(dict.getTable(3).getCounter(1, 0), 1);
  EXPECT_EQ(dict.getEntryLanguages(), 1);
  CoreLib::HtmlPage page;
  dict.writeStatisticsXml(page, true);
  const std::string html = page.getHtml().c_str();
  for (const char* text : {"Статьи"_w, "базовые"_w, "ссылочные"_w, "Ошибки"_w})
    EXPECT_NE(html.find(text), std::string::npos) << html;
  // With the counts zeroed, calculateStatistics goes over the entries again and restores the base
  // count of two.
  dict.setBaseEntryCount(0);
  dict.setEntryCount(0);
  EXPECT_TRUE(dict.calculateStatistics());
  EXPECT_EQ(dict.getBaseEntryCount(), 2u);
  EXPECT_EQ(dict.getEntry(0).getText(), "а"_w);
}

TEST_F(TextDicts, EntryParser) {
  texttest::FixtureEntry entry(CoreLib::LangRussian);
  // setText fails on an empty text and on one without " = ", and it fails again on the same text.
  // The entry then stays empty.
  EXPECT_FALSE(entry.setText(""));
  EXPECT_FALSE(entry.setText("без разделителя"_w));
  // A text that failed is no parsed entry the second time either.
  EXPECT_FALSE(entry.setText("без разделителя"_w));
  EXPECT_TRUE(entry.isEmpty());
  ASSERT_TRUE(entry.setText("Ё'ж = зверь"_w));
  EXPECT_TRUE(entry.setText("Ё'ж = зверь"_w));
  // The stored form puts the key before "#": lowercased, without the stress mark and with "ё" as
  // "е". The text follows as given.
  EXPECT_EQ(std::string(entry.toStoredText()), "еж#Ё'ж = зверь"_w);
  texttest::FixtureEntry other(CoreLib::LangRussian);
  // Comparing with an entry that has no parsed text throws.
  EXPECT_THROW(entry.compare(other), std::invalid_argument);
  ASSERT_TRUE(other.setText("Ё'ж; ежик = зверь"_w));
  EXPECT_LT(entry.compare(other), 0);  // fewer further headwords
}
