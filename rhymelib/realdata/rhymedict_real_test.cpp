// The rhyme dictionary built from festvox-ru (data/build.sh): it opens, knows real words
// under their classes and stresses, prints its statistics, and holds exactly the records
// the builder made from the word list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "corelib/BufFile.h"
#include "corelib/HtmlPage.h"
#include "databuild/RhymeWordList.h"
#include "dictlib/grammar/Form.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"
#include "rhymelib/RhymeDict.h"
#include "rhymelib/RhymeDictBuilder.h"
#include "rhymelib/RhymeIterator.h"
#include "rhymelib/rhymetest_util.h"

using namespace CoreLib::literals;
using namespace RhymeLib;

namespace {

// An unset variable gives an empty string, so the suite load fails and SetUp stops each test.
std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Builds a word with its stress set from the accent number rather than from marks in the text.
RhymeWord stressed(const char* text, int accent) {
  RhymeWord word;
  word.assignWithStress(text, accent);
  return word;
}

std::string utf8(const char* text) { return Platform::cp1251ToUtf8(text); }

// Loads the real dictionary once for the suite; each test checks the saved result in SetUp.
class RealRhymes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    CoreLib::setLanguage(CoreLib::LangRussian);
    dict = new RhymeDict;
    loaded = dict->loadFromFile(Platform::utf8ToUtf16(env("LYRVANE_REAL_RHYMES")));
  }
  static void TearDownTestSuite() { dict = nullptr; }
  void SetUp() override {
    CoreLib::setLanguage(CoreLib::LangRussian);
    ASSERT_TRUE(loaded) << "no rhyme dictionary at " << env("LYRVANE_REAL_RHYMES");
  }

  static CoreLib::CPtr<RhymeDict> dict;
  static bool loaded;
};

// The static members are defined outside the class, and the dictionary is released in
// TearDownTestSuite.
CoreLib::CPtr<RhymeDict> RealRhymes::dict;
bool RealRhymes::loaded = false;

}  // namespace

TEST_F(RealRhymes, OpensWithTheWholeLexicon) {
  EXPECT_GT(dict->getWordCount(), 180000u);
  EXPECT_GT(dict->rhymeCount, 40000u);
  EXPECT_GT(dict->getPrefixCount(), 20000);
  EXPECT_EQ(dict->maxRhymeSylls, kMaxRhymeSyllables);
  // Every counted form is either a bad word, an excluded word or a stored word, so the three
  // counts add up to formCount.
  EXPECT_EQ(dict->badWordCount + dict->excludedWordCount + dict->getWordCount(), dict->formCount);
}

TEST_F(RealRhymes, FindsKnownWordsUnderTheirClass) {
  struct Case {
    const char* text;
    int accent;
    int cls;
  } cases[] = {
      {"кошка"_w, 1, 0},
      {"окошка"_w, 2, 0},
      {"замок"_w, 1, 0},
      {"дорога"_w, 3, 0},
      {"луна"_w, 3, 0},
      {"бежать"_w, 3, 4},
      {"красивый"_w, 4, 2},
      {"да"_w, 1, 9},
      // a name spelled as the common noun is listed as the noun
      {"любовь"_w, 3, 0},
      {"Любовь"_w, 3, 11},
      {"берег"_w, 1, 0},
      {"берег"_w, 3, 4},
      {"без"_w, 1, 9},  // a clitic stressed
      {"кошка"_w, 4, 11},
      {"дорога"_w, 1, 11},
      {"абырвалг"_w, 1, 11},
      {"Кошка"_w, 1, 11},
  };
  // findWord returns the class id for a text and accent. The same spelling can get different ids
  // by stress ("берег" at 1 and at 3) or by a capital letter ("любовь" and "Любовь").
  for (const Case& c : cases)
    EXPECT_EQ(dict->findWord(stressed(c.text, c.accent)), c.cls) << utf8(c.text) << " " << c.accent;
}

TEST_F(RealRhymes, StressPositionsOfUnstressedWords) {
  struct Case {
    const char* text;
    bool found;
    std::vector<int> positions;
  } cases[] = {
      {"голов"_w, true, {3}},  // голо́в; the name Го́лов keeps its capital
      {"Голов"_w, true, {1}},    {"воротах"_w, true, {1, 3}},
      {"дорога"_w, true, {3}},   {"ёлка"_w, true, {0}},  // "ё" bears the stress
      {"сад"_w, true, {1}},                              // one vowel
      {"абырвалг"_w, false, {}},
  };
  // The positions are letter indexes within the word: in "голов" the second "о" is index 3, and in
  // "сад" the "а" is index 1. The array is reused across cases, so it must come back empty for an
  // unknown word.
  CoreLib::Array<int> positions;
  for (const Case& c : cases) {
    // A search with accent -2 must report whether the word was found and list every stress it is
    // known with.
    EXPECT_EQ(dict->findStressPositions(stressed(c.text, -2), positions), c.found) << utf8(c.text);
    std::vector<int> got(positions.begin(), positions.end());
    EXPECT_EQ(got, c.positions) << utf8(c.text);
  }
}

// A word built with StressDeduce carries no stress of its own. predictStress returns true when
// some position is found, and forms[0] is the known word that gave the first one. With excludeSelf
// the word's own record is skipped, so a neighbour answers: "дорогами" then comes from
// "носорогами".
TEST_F(RealRhymes, PredictsTheStressOfWordsItLacks) {
  struct Case {
    const char* text;
    bool excludeSelf;
    std::vector<int> positions;
    const char* from;  // the known word that gave the first position
  } cases[] = {
      {"читалка"_w, false, {3}, "весталка"_w},
      {"перекраивать"_w, false, {6}, "выстраивать"_w},
      {"хохотунья"_w, false, {5}, "хлопотунья"_w},
      {"дорогами"_w, false, {3}, "дорогами"_w},   // known: the word itself
      {"дорогами"_w, true, {3}, "носорогами"_w},  // or, leaving it out, its neighbours
      {"шалопаистый"_w, false, {}, ""},
  };
  CoreLib::Array<int> positions;
  CoreLib::Array<DictLib::Form> forms;
  for (const Case& c : cases) {
    DictLib::Form word;
    word.assignWithStress(c.text, CoreLib::StressDeduce);
    EXPECT_EQ(dict->predictStress(word, positions, forms, c.excludeSelf), !c.positions.empty())
        << utf8(c.text);
    // In "читалка" index 3 is the "а" after "т", the same place as in "весталка".
    EXPECT_EQ(std::vector<int>(positions.begin(), positions.end()), c.positions) << utf8(c.text);
    // The source form is checked only when a position was predicted and some forms were returned.
    if (!c.positions.empty() && forms.getSize() > 0) {
      EXPECT_STREQ(forms[0].c_str(), c.from) << utf8(c.text);
    }
  }
}

TEST_F(RealRhymes, RhymesOfAWordIncludeItsOwnRecord) {
  RhymeIterator it;
  std::vector<std::string> words;
  // start() positions the iterator on the first batch of candidates in exact mode and next() moves
  // on. Every candidate of each batch is made into a word and collected.
  for (bool on = it.start(dict.get(), stressed("кошка"_w, 1), RhymeIterator::exactMode); on;
       on = it.next())
    for (int i = 0; i < it.candidateCount(); ++i) {
      RhymeWord word;
      ASSERT_TRUE(it.makeWord(i, word));
      words.push_back(word.c_str());
    }
  for (const char* w : {"окошка"_w, "крошка"_w})
    EXPECT_NE(std::find(words.begin(), words.end(), std::string(w)), words.end()) << utf8(w);
}

// Everything is printed for a person to read. Only two things are checked: the plain text carries
// the padded rhymeCount line, and the full XML holds the section heading.
TEST_F(RealRhymes, PrintsItsStatistics) {
  CoreLib::StrEx text;
  dict->appendStatisticsText(text);
  CoreLib::HtmlPage brief, full;
  dict->writeStatisticsXml(brief, false);
  dict->writeStatisticsXml(full, true);
  std::printf("%s\n%s\n%s\n", utf8(text.c_str()).c_str(), utf8(brief.getHtml().c_str()).c_str(),
              utf8(full.getHtml().c_str()).c_str());
  EXPECT_NE(std::string(text.c_str())
                .find(CoreLib::formatString("rhymeCount:       %u\n", dict->rhymeCount).c_str()),
            std::string::npos);
  EXPECT_NE(std::string(full.getHtml().c_str()).find("Ограничения и статистика"_w),
            std::string::npos);
}

// Rebuilds the dictionary from the word list kept beside the dictionary file. The records are
// compared in order, by clausula and prefix values.
TEST_F(RealRhymes, HoldsExactlyTheRecordsBuiltFromTheWordList) {
  std::string wordsPath = env("LYRVANE_REAL_RHYMES");
  // Keeps everything up to the last '/'; with no '/', rfind gives npos, npos + 1 wraps to 0, and
  // the bare file name is used.
  wordsPath = wordsPath.substr(0, wordsPath.rfind('/') + 1) + "festvox_words.tsv";
  std::ifstream in(wordsPath, std::ios::binary);
  ASSERT_TRUE(in) << wordsPath;
  std::string words((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  RhymeDictBuilder builder;
  DataTools::addRhymeWordList(words, builder);
  ASSERT_TRUE(builder.build());

  CoreLib::CPtr<RhymeDict> file(new RhymeDict);
  ASSERT_TRUE(file->loadFromFile(Platform::utf8ToUtf16(env("LYRVANE_REAL_RHYMES"))));
  // rhymes() is read only after loadRhymeList() succeeds.
  ASSERT_TRUE(file->loadRhymeList());
  auto& list = file->rhymes();
  ASSERT_EQ(list.getSize(), static_cast<int>(builder.records().size()));
  for (int i = 0; i < list.getSize(); ++i) {
    const Rhyme& expected = builder.records()[std::size_t(i)];
    ASSERT_STREQ(list[i]->clausula(), expected.clausula()) << i;
    ASSERT_EQ(list[i]->prefixes.getSize(), expected.prefixes.getSize()) << i;
    for (int k = 0; k < expected.prefixes.getSize(); ++k)
      ASSERT_EQ(list[i]->prefixes[k].value, expected.prefixes[k].value) << i;
  }

  // The dump lists every record, one line each.
  rhymetest::TempDir dir;
  {
    CoreLib::COutBufFile out;
    ASSERT_TRUE(out.open(dir.path16("dump.txt")));
    ASSERT_TRUE(file->exportText(out));
    out.close();
  }
  std::ifstream dump(dir.path("dump.txt"), std::ios::binary);
  std::string line;
  // Stays -1 until the "Size: " line and then counts each following line as one record. A dump
  // without that line leaves -1 and fails the check.
  int records = -1;
  while (std::getline(dump, line))
    if (records >= 0)
      ++records;
    else if (line.rfind("Size: ", 0) == 0)
      records = 0;
  EXPECT_EQ(records, list.getSize());
}
