// Cognate grouping of real rhyme lists: the rhymes of a word searched in the rhyme
// dictionary built from festvox-ru, grouped with the word lists the program ships.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "phonetics/RhymeBadnessSettings.h"
#include "phonetics/RusPhonetics.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"
#include "rhymelib/CognateWords.h"
#include "rhymelib/RhymeDict.h"
#include "rhymelib/RhymedWords.h"

using namespace CoreLib::literals;
using namespace DictLib;

namespace {

// An unset variable gives an empty string, so without LYRVANE_REAL_RHYMES the load fails and every
// test stops in SetUp.
std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string utf8(const CoreLib::StrEx& s) { return Platform::cp1251ToUtf8(s.c_str()); }

// Writes one group the same way as the synthetic tests: prefixes, the stem with its stress mark,
// then the endings.
std::string itemText(const CognateWordGroup& g) {
  CoreLib::WordT<CoreLib::StrEx> stem(g.c_str());
  stem.accent = g.accent;
  return utf8(g.prefixesText()) + utf8(stem.toMarkedText(true)) + utf8(g.endingsText());
}

class RealCognates : public ::testing::Test {
 protected:
  // The dictionary is loaded once for the whole suite, and the result is kept so each test reports
  // a failed load instead of running on an empty dictionary. The word lists come from
  // resources/beside, three folders above this source file.
  static void SetUpTestSuite() {
    CoreLib::setLanguage(CoreLib::LangRussian);
    dict = new RhymeLib::RhymeDict;
    loaded = dict->loadFromFile(Platform::utf8ToUtf16(env("LYRVANE_REAL_RHYMES")));
    auto folder = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
                  "resources/beside";
    lists = new CognateWordLists(Platform::utf8ToUtf16(folder.string()));
  }
  // Clearing the CPtr releases the dictionary; the lists were allocated with new and are deleted
  // here.
  static void TearDownTestSuite() {
    dict = nullptr;
    delete lists;
  }
  void SetUp() override {
    CoreLib::setLanguage(CoreLib::LangRussian);
    ASSERT_TRUE(loaded) << "no rhyme dictionary at " << env("LYRVANE_REAL_RHYMES");
  }

  // The rhymes of the word, grouped; each group as written.
  std::vector<std::string> groupedRhymes(const char* marked, bool doublePrefixes = false) {
    // A new RhymedWords is attached to the shared dictionary and to this test's phonetics and
    // settings. In immediate mode, setQueryWord fills it before CognateWords reads it. Setting
    // LYRVANE_SHOW_COGNATES=1 prints each word's rhyme count and items.
    CoreLib::CPtr<RhymeLib::RhymedWords> list(new RhymeLib::RhymedWords);
    EXPECT_TRUE(list->attach(dict.get(), &phonetics, &settings));
    list->setImmediate(true);
    EXPECT_TRUE(
        list->setQueryWord(CoreLib::WordT<CoreLib::StrEx>(marked, CoreLib::StressFromMarks)));
    CognateWords words(*list, doublePrefixes, 0, lists);
    EXPECT_TRUE(words.build());
    std::vector<std::string> items;
    for (int i = 0; i < words.getCount(); ++i) items.push_back(itemText(words.groupAt(i)));
    if (env("LYRVANE_SHOW_COGNATES") == "1") {
      std::cout << Platform::cp1251ToUtf8(marked) << ": " << list->getCount() << " rhymes, "
                << items.size() << " items\n";
      for (const auto& item : items) std::cout << "  " << item << "\n";
    }
    return items;
  }

  // Shared by all tests in the suite; set in SetUpTestSuite and released in TearDownTestSuite.
  static inline CoreLib::CPtr<RhymeLib::RhymeDict> dict;
  static inline bool loaded = false;
  static inline CognateWordLists* lists = nullptr;
  PhoneticsLib::RusPhonetics phonetics;
  PhoneticsLib::RhymeBadnessSettings settings;
};

// Compares the text after the first ")" or "]" with the given stem, so "(пере, при)ходи'ть"
// matches "ходи'ть"; an item with no bracket is compared whole.
const std::string* find(const std::vector<std::string>& items, const std::string& stem) {
  for (const auto& item : items) {
    std::size_t close = item.find_first_of(")]");
    std::string rest = close == std::string::npos ? item : item.substr(close + 1);
    if (rest == stem) return &item;
  }
  return nullptr;
}

}  // namespace

TEST_F(RealCognates, AVerbsRhymesGroupTheWordsOfOneStem) {
  auto items = groupedRhymes("броди'ть"_w);
  const std::string* walk = find(items, "ходи'ть");
  ASSERT_NE(walk, nullptr);
  // The bare stem and both prefixed verbs are members of one item.
  EXPECT_EQ(walk->front(), '(') << *walk;
  EXPECT_NE(walk->find("пере"), std::string::npos) << *walk;
  EXPECT_NE(walk->find("при"), std::string::npos) << *walk;
  // No prefixed verb may be left as a separate item.
  for (const auto& item : items) {
    EXPECT_NE(item, "приходи'ть");
    EXPECT_NE(item, "переходи'ть");
  }
}

TEST_F(RealCognates, CompoundNounsGroupByTheirSecondPart) {
  auto items = groupedRhymes("самолё'т"_w);
  const std::string* steamers = find(items, "хо'д");
  ASSERT_NE(steamers, nullptr);
  // "паро" and "тепло" must both be in the group of "хо'д".
  EXPECT_NE(steamers->find("паро"), std::string::npos) << *steamers;
  EXPECT_NE(steamers->find("тепло"), std::string::npos) << *steamers;
}
