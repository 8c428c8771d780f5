/*
 * Tests the ini text forms of settings values and the column-set and string-list helpers, against
 * a CIniFile in a temporary directory. Values are set as raw text and read back through readValue.
 * When the text does not parse, readValue returns false and stores the given default. Written
 * values are checked as the raw text that getValue returns.
 */
#include "dictlib/settings/IniValues.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"
#include "platform/TempDirTesting.h"

using namespace DictLib;
using CoreLib::CIniFile;
using CoreLib::StrEx;
using namespace CoreLib::literals;
namespace fs = std::filesystem;

namespace {

class IniValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a fresh CIniFile in its own temporary directory. The path is converted to
    // UTF-16 for the constructor.
    ini = std::make_unique<CIniFile>(u"Lyrvane.ini", Platform::utf8ToUtf16(dir.string()));
  }
  void TearDown() override { ini.reset(); }
  void set(const char* key, const char* text) { ini->setValue("S", key, text); }

  // temp is declared before dir, so the directory exists when dir is initialised from it.
  Platform::Testing::TempDir temp{"lyrvane_inivalues_"};
  fs::path dir = temp.dir();
  std::unique_ptr<CIniFile> ini;
};

TEST_F(IniValuesTest, EnumsAndRangesReadByNameAndWriteTheirCode) {
  set("Type", "rhymes, more");
  set("BadType", "*");
  set("Lang", "ru");
  set("Range", "1;2");
  set("One", "3");
  set("Bad", "x");
  set("Sort", "p#");
  set("Quality", "точная"_w);
  set("Font", "m");

  DictType type = DictType::all;
  // Only the first comma item counts, so "rhymes, more" reads as rhymes.
  EXPECT_TRUE(ini->readValue("S", "Type", type, DictType(DictType::explanatory)));
  EXPECT_EQ(type, DictType::rhymes);
  // A failed read stores the default, so type becomes synonyms rather than staying rhymes.
  EXPECT_FALSE(ini->readValue("S", "BadType", type, DictType(DictType::synonyms)));
  EXPECT_EQ(type, DictType::synonyms);

  CoreLib::Language lang = CoreLib::LangNotSet;
  EXPECT_TRUE(ini->readValue("S", "Lang", lang, CoreLib::LangEnglish));
  EXPECT_EQ(lang, CoreLib::LangRussian);

  ByteRange bytes;
  // Ranges are read as "lo;hi". A single number n gives the range n to n, as the "One" key shows.
  EXPECT_TRUE(ini->readValue("S", "Range", bytes, ByteRange(0, 3)));
  EXPECT_EQ(bytes, ByteRange(1, 2));
  IntRange ints;
  EXPECT_TRUE(ini->readValue("S", "One", ints, IntRange(1, 15)));
  EXPECT_EQ(ints, IntRange(3, 3));
  EXPECT_FALSE(ini->readValue("S", "Bad", ints, IntRange(1, 15)));
  EXPECT_EQ(ints, IntRange(1, 15));

  SortOrder order;
  EXPECT_TRUE(ini->readValue("S", "Sort", order, SortOrder()));
  // The "#" suffix reads as the second value 1 of the sort order.
  EXPECT_EQ(order, SortOrder(WordField::partOfSpeech, 1));

  PhoneticsLib::RhymeQualityLevel quality;
  // The quality is read by its Russian name but written below as its code.
  EXPECT_TRUE(ini->readValue("S", "Quality", quality, PhoneticsLib::RhymeQualityLevel(0)));
  EXPECT_EQ(quality, PhoneticsLib::RhymeQualityLevel::perfect);

  FontSizeLevel font;
  EXPECT_TRUE(ini->readValue("S", "Font", font, FontSizeLevel(FontSizeLevel::normal)));
  EXPECT_EQ(font, FontSizeLevel::medium);

  // Each write stores the English code. For example, ByteRange(0, 3) becomes "0;3" and IntRange(7,
  // 7) becomes "7", as the table below lists.
  ini->writeValue("S", "Type", DictType(DictType::epithets));
  ini->writeValue("S", "Range", ByteRange(0, 3));
  ini->writeValue("S", "One", IntRange(7, 7));
  ini->writeValue("S", "Sort", SortOrder(WordField::word, 1));
  ini->writeValue("S", "Lang", CoreLib::LangUkrainian);
  ini->writeValue("S", "Quality",
                  PhoneticsLib::RhymeQualityLevel(PhoneticsLib::RhymeQualityLevel::any));
  const char* written[][2] = {{"Type", "e"},  {"Range", "0;3"}, {"One", "7"},
                              {"Sort", "w#"}, {"Lang", "uk"},   {"Quality", "*"}};
  for (auto& w : written) EXPECT_EQ(ini->getValue("S", w[0], ""), StrEx(w[1])) << w[0];
}

// Types read without a default keep their previous value when the key is absent or its text does
// not parse.
TEST_F(IniValuesTest, ValuesWithoutDefaultKeepWhatTheyHad) {
  set("Stamp", "31/12/2020 23:59:58");
  set("BadStamp", "99/12/2020 23:59:58");
  set("Rect", "1,2,3,4");
  TimeStamp stamp;
  EXPECT_TRUE(ini->readValue("S", "Stamp", stamp));
  EXPECT_EQ(stamp.formatSlashed(), StrEx("31/12/2020 23:59:58"));
  // Day 99 fails to parse, and stamp still holds the earlier value.
  EXPECT_FALSE(ini->readValue("S", "BadStamp", stamp));
  EXPECT_FALSE(ini->readValue("S", "Missing", stamp));
  EXPECT_EQ(stamp.formatSlashed(), StrEx("31/12/2020 23:59:58"));
  CoreLib::Rect r;
  EXPECT_TRUE(ini->readValue("S", "Rect", r));
  EXPECT_EQ(r.right, 3);
  // A span is written as its days, then a zero-padded clock: TimeSpan(2, 3, 4, 5) becomes "2
  // 03:04:05".
  ini->writeValue("S", "Span", TimeSpan(2, 3, 4, 5));
  EXPECT_EQ(ini->getValue("S", "Span", ""), StrEx("2 03:04:05"));
}

TEST_F(IniValuesTest, ColumnSetsAndStringLists) {
  WordFieldSet cols = 0;
  // An absent key returns false and leaves cols at 0.
  EXPECT_FALSE(readColumnSet(*ini, "S", "Cols", cols));
  writeColumnSet(*ini, "S", "Cols", (1u << WordField::word) | (1u << WordField::frequency));
  EXPECT_EQ(ini->getValue("S", "Cols", ""), StrEx("w,f"));
  EXPECT_TRUE(readColumnSet(*ini, "S", "Cols", cols));
  EXPECT_EQ(cols, (1u << WordField::word) | (1u << WordField::frequency));

  const char* defaults[] = {"a", "b"};
  CoreLib::Array<StrEx> list;
  // An absent key gives the two defaults and returns false.
  EXPECT_FALSE(readStringList(*ini, "S", "List", list, defaults, 2));
  ASSERT_EQ(list.getSize(), 2);
  EXPECT_EQ(list[1], StrEx("b"));
  set("List", "x,y,z");
  // Three items against a count of 2 fall back to the defaults.
  EXPECT_FALSE(readStringList(*ini, "S", "List", list, defaults, 2));  // wrong count
  EXPECT_EQ(list[0], StrEx("a"));
  EXPECT_TRUE(readStringList(*ini, "S", "List", list, defaults, 3));
  EXPECT_EQ(list[2], StrEx("z"));
  writeStringList(*ini, "S", "Out", list);
  EXPECT_EQ(ini->getValue("S", "Out", ""), StrEx("x,y,z"));
}

}  // namespace
