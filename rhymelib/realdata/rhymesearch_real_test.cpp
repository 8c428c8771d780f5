// Rhyme searches over the real rhyme dictionary built from festvox-ru (data/build.sh):
// common words get their rhymes with plausible badness, the best ones first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "dictlib/results/RhymeQuality.h"
#include "phonetics/RusPhonetics.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"
#include "rhymelib/RhymedWords.h"

using namespace CoreLib::literals;
using namespace RhymeLib;

namespace {

std::string utf8(const char* text) { return Platform::cp1251ToUtf8(text); }

class RealRhymeSearch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    CoreLib::setLanguage(CoreLib::LangRussian);
    const char* path = std::getenv("LYRVANE_REAL_RHYMES");
    dict = new RhymeDict;
    loaded = path && dict->loadFromFile(Platform::utf8ToUtf16(path));
  }
  static void TearDownTestSuite() { dict = nullptr; }
  void SetUp() override {
    CoreLib::setLanguage(CoreLib::LangRussian);
    ASSERT_TRUE(loaded) << "no rhyme dictionary at LYRVANE_REAL_RHYMES";
    list = new RhymedWords;
    ASSERT_TRUE(list->attach(dict.get(), &phonetics, &settings));
    list->setImmediate(true);
    list->setSortOrder(DictLib::SortOrder(DictLib::WordField::badness, 0), true);
  }

  // The shown rhymes of a word typed with an apostrophe after its stressed vowel, each
  // with its badness (the best when a word comes twice, under two classes).
  std::map<std::string, int> rhymes(const char* marked) {
    list->setQueryWord(CoreLib::WordT<CoreLib::StrEx>(marked, CoreLib::StressFromMarks));
    std::map<std::string, int> out;
    for (int i = 0; i < list->getCount(); ++i) {
      const DictLib::ResultWord& w = list->getShownWord(i);
      auto [it, added] = out.emplace(w.c_str(), w.getBadness());
      if (!added && w.getBadness() < it->second) it->second = w.getBadness();
    }
    return out;
  }

  static CoreLib::CPtr<RhymeDict> dict;
  static bool loaded;
  PhoneticsLib::RusPhonetics phonetics;
  PhoneticsLib::RhymeBadnessSettings settings;
  CoreLib::CPtr<RhymedWords> list;
};

CoreLib::CPtr<RhymeDict> RealRhymeSearch::dict;
bool RealRhymeSearch::loaded = false;

}  // namespace

TEST_F(RealRhymeSearch, CommonWordsFindTheirRhymes) {
  struct Rhyme {
    const char* word;
    int maxBadness;
  };
  struct Case {
    const char* query;
    std::vector<Rhyme> found;
    std::vector<const char*> absent;
  } cases[] = {
      {"ко'шка"_w,
       {{"окошка"_w, 0}, {"крошка"_w, 1}, {"ложка"_w, 1}, {"картошка"_w, 1}, {"мошка"_w, 1}},
       {"кошка"_w, "кот"_w, "каша"_w, "кошкин"_w}},
      {"любо'вь"_w,
       {{"кровь"_w, 1}, {"морковь"_w, 1}, {"вновь"_w, 1}, {"свекровь"_w, 1}},
       {"любовь"_w, "любить"_w, "лов"_w}},
      {"са'д"_w,
       {{"фасад"_w, 0},
        {"назад"_w, 0},
        {"засад"_w, 0},
        {"рад"_w, 1},
        {"брат"_w, 1},
        {"водопад"_w, 1}},
       {"сад"_w, "сядь"_w, "сон"_w, "сады"_w}},
      {"доро'га"_w,
       {{"порога"_w, 0}, {"недотрога"_w, 0}, {"рога"_w, 0}, {"тревога"_w, 1}, {"берлогу"_w, 1}},
       {"дорога"_w, "кошка"_w, "дорог"_w}},
      {"луна'"_w,
       {{"весна"_w, 0}, {"война"_w, 0}, {"она"_w, 0}, {"жена"_w, 0}},
       {"луна"_w, "лунный"_w, "лун"_w}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(utf8(c.query));
    std::map<std::string, int> found = rhymes(c.query);
    EXPECT_GT(found.size(), 20u);
    for (const Rhyme& r : c.found) {
      auto it = found.find(r.word);
      ASSERT_NE(it, found.end()) << utf8(r.word);
      EXPECT_LE(it->second, r.maxBadness) << utf8(r.word);
    }
    for (const char* word : c.absent) EXPECT_EQ(found.count(word), 0u) << utf8(word);
    // Sorted by badness, the best rhymes come first (perfect ones where there are any:
    // "любовь" has none) and nothing is beyond rough.
    int best = 15;
    for (const auto& [word, badness] : found) best = std::min(best, badness);
    EXPECT_EQ(best, c.found.front().maxBadness);
    EXPECT_EQ(list->getShownWord(0).getBadness(), best);
    EXPECT_TRUE(list->isSorted());
    EXPECT_LE(list->getShownWord(list->getCount() - 1).getBadness(), 3);
    EXPECT_FALSE(list->getFoundStateFlag());
  }
}

TEST_F(RealRhymeSearch, TheBestQualityShowsTheBestRhymes) {
  list->setQuality(PhoneticsLib::RhymeQualityLevel::best);
  std::map<std::string, int> found = rhymes("луна'"_w);
  ASSERT_FALSE(found.empty());
  // Луна has well over fifty perfect rhymes: the best are those alone.
  for (const auto& [word, badness] : found) EXPECT_EQ(badness, 0) << utf8(word.c_str());
  EXPECT_GE(found.size(), 50u);
  EXPECT_EQ(list->getAdaptiveRange(), DictLib::ByteRange(0, 0));
  EXPECT_TRUE(list->hasHiddenWords());
}

// The maximum cuts the shown list to its best words once the search has found them all;
// lifting it shows every word, none twice, without a new search.
TEST_F(RealRhymeSearch, ALimitedListKeepsTheBestOfACompleteSearch) {
  list->setMaxCount(100);
  list->setBadnessRange({0, 2});
  rhymes("са'д"_w);
  const int found = list->getFoundCount();
  ASSERT_GT(found, 100);
  EXPECT_FALSE(list->getFoundStateFlag());
  ASSERT_EQ(list->getCount(), 100);
  EXPECT_TRUE(list->getShownStateFlag());
  // Every word better than the worst one kept is kept.
  auto key = [](const DictLib::ResultWord& w) {
    return std::string(w.c_str()) + "/" + std::to_string(int(w.partOfSpeech));
  };
  std::map<std::string, int> shown;
  int worstKept = 0;
  for (int i = 0; i < 100; ++i) {
    const DictLib::ResultWord& w = list->getShownWord(i);
    worstKept = std::max<int>(worstKept, w.getBadness());
    ++shown[key(w)];
  }
  for (int i = 0; i < found; ++i) {
    const DictLib::ResultWord& w = list->getFoundWord(i);
    if (w.getBadness() < worstKept) {
      EXPECT_EQ(shown.count(key(w)), 1u) << utf8(w.c_str());
    }
  }
  list->setMaxCount(0);
  EXPECT_EQ(list->getFoundCount(), found);
  EXPECT_EQ(list->getCount(), found);
  std::map<std::string, int> counts;
  for (int i = 0; i < list->getFoundCount(); ++i) {
    const DictLib::ResultWord& w = list->getFoundWord(i);
    ++counts[std::string(w.c_str()) + "/" + std::to_string(int(w.partOfSpeech))];
  }
  for (const auto& [word, n] : counts) EXPECT_EQ(n, 1) << utf8(word.c_str());
}
