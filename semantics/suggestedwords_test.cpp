#include "semantics/SuggestedWords.h"

#include <gtest/gtest.h>

#include <string>

#include "morphology/lemmatest_util.h"
#include "semantics/SemanticDicts.h"
#include "semantics/semtest_util.h"

using namespace SemanticsLib;
using semtest::u;
using semtest::w;

namespace {

class Suggestions : public ::testing::Test {
 protected:
  void SetUp() override {
    CoreLib::setLanguage(CoreLib::LangRussian);
    semtest::writeCp1251(
        dir.path("s.xml"),
        semtest::xmlSource("Синонимы",
                           {"<Entry><Heading>ко^т</Heading><Sense><w>кошка</w></Sense></Entry>",
                            "<Entry><Heading>котёнок</Heading><Sense><w>котик</w></Sense></Entry>",
                            "<LinkEntry><Heading>котяра</Heading><Links><hw>кот</hw></Links>"
                            "</LinkEntry>",
                            "<Entry><Heading>арбуз</Heading><Sense><w>ягода</w></Sense></Entry>",
                            "<Entry><Heading>дом</Heading><Sense><w>жильё</w></Sense></Entry>",
                            "<Entry><Heading>большой дом</Heading><Sense><w>особняк</w></Sense>"
                            "</Entry>"}));
    dict = new SynonymDict;
    ASSERT_TRUE(dict->loadFromText(dir.path16("s.xml")));
    morph = morphtest::buildSearchDictionary(
        morphDir, {std::string(LYRVANE_TESTDATA_DIR) + "/semantic_lemmas.txt"});
    dict->setMorphDict(morph.get());
    CoreLib::Array<CoreLib::CPtr<XmlDict>> dicts;
    dicts.add(CoreLib::CPtr<XmlDict>(dict.get()));
    words = new SuggestedWords(makeTextDictArray(dicts), 100);
  }

  // The listed words with their styles in hexadecimal: "кот:4,котяра:0".
  std::string list(const char* query, int searchOption = 1) {
    words->setSearchOption(static_cast<std::uint8_t>(searchOption));
    CoreLib::WordT<CoreLib::StrEx> word;
    word.assign(w(query).c_str());
    words->setQueryWord(word);
    // As a view runs it: the list parks its search and runs it when it is shown.
    words->invalidate();
    words->runPendingAction();
    return shown();
  }
  std::string shown() {
    std::string out;
    for (int i = 0; i < words->getCount(); ++i) {
      const CoreLib::CPtr<DictLib::IOutputWord> o = words->createOutputWord(i);
      char style[8];
      std::snprintf(style, sizeof style, "%x", o->getTextStyle());
      out += (out.empty() ? "" : ",") + u(o->getWord().c_str()) + ":" + style;
    }
    return out;
  }

  semtest::TempDir dir;
  morphtest::TempDir morphDir;
  CoreLib::CPtr<DictLib::MorphDict> morph;
  CoreLib::CPtr<SynonymDict> dict;
  CoreLib::CPtr<SuggestedWords> words;
};

TEST_F(Suggestions, EveryModeWithItsDisplayStyle) {
  struct Case {
    const char* query;
    int searchOption;
    const char* listed;
  } cases[] = {
      {"", 1, "О словаре:2"},
      {"*", 1, "арбуз:4"},                     // the first letter, by prefix
      {"кот", 1, "кот:4,котёнок:4,котяра:0"},  // exact, then the prefix listing
      {"кот", 0, "кот:4"},                     // typed elsewhere: no completion
      {"котами", 1, "кот:2004"},               // by the lemma
      {"ко*", 1, "кот:4,котёнок:4,котяра:0"},  // a final star lists by prefix
      {"к*т", 1, "кот:2004"},                  // any other star: lemma patterns
      {"кит", 0, "кот:1004"},                  // one edit away, by the forms
      {"ззз", 0, ""},
      // Nothing by any search: the headwords that share the longest beginning with it.
      {"коралл", 1, "кот:4,котёнок:4,котяра:0"},
      {"дымка", 1, "дом:4"},
      {"коралл", 0, ""},
      {"большой дом", 1, "большой дом:4004,дом:2004"},  // a phrase, and its words
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(list(c.query, c.searchOption), c.listed);
  }
  // Words found by the typed word itself answer it; those near it are only offered.
  for (const char* answered : {"кот", "котами", "ко*", "большой дом"}) {
    list(answered);
    EXPECT_TRUE(words->answersQuery()) << answered;
  }
  // A beginning is not the word: "ко" lists кот by prefix without answering.
  for (const char* near : {"кит", "коралл", "ко"}) {
    list(near);
    EXPECT_FALSE(words->answersQuery()) << near;
  }
  // The mode that found a word stands in its badness.
  list("котами");
  EXPECT_EQ(words->createOutputWord(0)->getBadness(), 6);
}

TEST_F(Suggestions, ReferenceEntriesCanBeLeftOutAndBroughtBack) {
  EXPECT_EQ(list("кот"), "кот:4,котёнок:4,котяра:0");
  EXPECT_TRUE(words->setShowReferenceEntries(false));
  EXPECT_EQ(shown(), "кот:4,котёнок:4");
  // Before its first search the list parks the change.
  CoreLib::CPtr<SuggestedWords> fresh(new SuggestedWords(words->getDictionaries(), 10));
  EXPECT_TRUE(fresh->setShowReferenceEntries(false));
  EXPECT_EQ(fresh->getPendingAction(), DictLib::ResultWords::clearAndSearch);
  EXPECT_FALSE(words->setShowReferenceEntries(false));
  EXPECT_TRUE(words->setShowReferenceEntries(true));
  EXPECT_EQ(shown(), "кот:4,котёнок:4,котяра:0");
}

}  // namespace
