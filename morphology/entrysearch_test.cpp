// The morphological modes of the entry search over the fixture grammatical dictionary.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "dictlib/textdict/DictEntries.h"
#include "dictlib/textdict/texttest_util.h"
#include "morphology/LemmaEntryMorphology.h"
#include "morphology/lemmatest_util.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;
using namespace DictLib;

namespace {

class EntrySearchMorphology : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    CoreLib::setLanguage(CoreLib::LangRussian);
    dir = new morphtest::TempDir;
    morph = new CoreLib::CPtr<MorphDict>(morphtest::buildSearchDictionary(
        *dir, morphtest::searchFixtureLists(LYRVANE_TESTDATA_DIR), {{"учить"_w, "выучить"_w}}));
  }
  static void TearDownTestSuite() {
    delete morph;
    delete dir;
  }

  void SetUp() override {
    CoreLib::setLanguage(CoreLib::LangRussian);
    first = new texttest::FixtureDict;
    second = new texttest::FixtureDict;
    ASSERT_TRUE(
        first->importLines({"гора = высота"_w, "учить = наставлять"_w, "красивая гора = вершина"_w,
                            "читать стихи = декламировать"_w, "стихия = буйство"_w}));
    ASSERT_TRUE(second->importLines({"гора = холм"_w, "горы = хребет"_w, "роза = цветок"_w}));
    first->setMorphDict(morph->get());
    dictionaries.add(first);
    dictionaries.add(second);
    entries = DictEntries(dictionaries);
    entries.setMorphology(&LemmaEntryMorphology::instance());
  }

  std::vector<std::string> found() const { return texttest::foundEntries(entries, first.get()); }

  static morphtest::TempDir* dir;
  static CoreLib::CPtr<MorphDict>* morph;
  CoreLib::CPtr<texttest::FixtureDict> first;
  CoreLib::CPtr<texttest::FixtureDict> second;
  DictEntries::Dictionaries dictionaries;
  DictEntries entries;
};

morphtest::TempDir* EntrySearchMorphology::dir = nullptr;
CoreLib::CPtr<MorphDict>* EntrySearchMorphology::morph = nullptr;

using Found = std::vector<std::string>;

}  // namespace

TEST_F(EntrySearchMorphology, Lemmas) {
  // The lemma, found once though both dictionaries have it, and its plural.
  EXPECT_TRUE(entries.search("горами"_w, 6, -1, true));
  EXPECT_EQ(found(), (Found{"гора:6"_w, "горы:6@2"_w}));
  // A verb whose lemma has no entry: its aspect partner's.
  EXPECT_TRUE(entries.search("выучит"_w, 6, -1, true));
  EXPECT_EQ(found(), Found{"учить:6"_w});
  // A pattern.
  EXPECT_TRUE(entries.search("стих*"_w, 6, -1, true));
  EXPECT_EQ(found(), Found{"стихия:6"_w});
  EXPECT_FALSE(entries.search("гнорами"_w, 6, -1, true));
  // Without the grammatical dictionary nothing is found.
  first->setMorphDict(nullptr);
  EXPECT_FALSE(entries.search("горами"_w, 6, -1, true));
}

TEST_F(EntrySearchMorphology, SpellingVariants) {
  EXPECT_TRUE(entries.search("гпра"_w, 7, -1, true));
  EXPECT_EQ(found(), Found{"гора:7"_w});
  EXPECT_FALSE(entries.search("гора гора"_w, 7, -1, true));
}

TEST_F(EntrySearchMorphology, PhraseParts) {
  entries.setSecondOption(false);
  // The verb of a phrase is tried as its infinitive.
  EXPECT_TRUE(entries.search("читают стихи"_w, 11, -1, true));
  EXPECT_EQ(found().front(), "читать стихи:11"_w);
  // An adjective and its noun are tried in the nominative together.
  EXPECT_TRUE(entries.search("красивой горы"_w, 11, -1, true));
  EXPECT_EQ(found().front(), "красивая гора:11"_w);
  const Found all = found();
  EXPECT_NE(std::find(all.begin(), all.end(), "гора:6"_w), all.end());
}
