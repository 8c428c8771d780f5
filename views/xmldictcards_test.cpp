// The card page of the XML dictionary views, made from two small synonym dictionaries
// compiled by the test: the keys a query finds, the order the dictionaries answer in, how
// the cards of several keys and dictionaries share one page, and the card options.
#include "views/XmlDictCards.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "morphology/lemmatest_util.h"
#include "semantics/HtmlEntryMaker.h"
#include "semantics/SemanticDicts.h"
#include "semantics/semtest_util.h"

using semtest::u;
using semtest::w;
using namespace XmlDictCards;

namespace {

const std::initializer_list<std::string> kFirst = {
    "<Entry><Heading>ко^т</Heading><Sense n=\"1\"><w>ко^шка</w></Sense>"
    "<Sense n=\"2\"><w>мурлыка</w></Sense><Links><hw>пёс</hw></Links></Entry>",
    "<Entry><Heading>пё^с</Heading><Sense><w>собака</w></Sense></Entry>",
    "<LinkEntry><Heading>котяра</Heading><Links><hw>кот</hw></Links></LinkEntry>",
    "<Entry><Heading>дом</Heading><Gram>м.</Gram><Sense><w>жильё</w></Sense></Entry>",
    "<Entry><Heading hom=\"1\">лук</Heading><Sense><w>растение</w></Sense></Entry>",
    "<Entry><Heading hom=\"2\">лук</Heading><Sense n=\"1\"><w>оружие</w></Sense>"
    "<Sense n=\"2\"><w>самострел</w></Sense></Entry>",
    "<Entry><Heading>бере^чь</Heading><Sense><w>храни^ть</w></Sense></Entry>",
};

const std::initializer_list<std::string> kSecond = {
    "<Entry><Heading>ко^т</Heading><Sense><w>котофей</w></Sense></Entry>",
};

// The semantic dictionaries' own lemma fixture, beside this folder's.
std::filesystem::path sourceDir() {
  return std::filesystem::path(LYRVANE_TESTDATA_DIR).parent_path().parent_path();
}

class CardPage : public ::testing::Test {
 protected:
  void SetUp() override {
    CoreLib::setLanguage(CoreLib::LangRussian);
    morph = morphtest::buildSearchDictionary(
        morphDir, {(sourceDir() / "semantics/testdata/semantic_lemmas.txt").string()});
    dicts.add(compiled("first", kFirst, "Первый"));
    dicts.add(compiled("second", kSecond, "Второй"));
  }

  // A dictionary compiled from the entries, with its own stylesheet when one is given.
  CoreLib::CPtr<SemanticsLib::XmlDict> compiled(const std::string& name,
                                                std::initializer_list<std::string> entries,
                                                const std::string& shortName,
                                                const std::string& xsl = {}) {
    semtest::writeCp1251(dir.path(name + ".xml"),
                         semtest::xmlSource("Словарь", entries, shortName));
    if (!xsl.empty()) semtest::writeCp1251(dir.path(name + ".xsl"), xsl);
    CoreLib::CPtr<SemanticsLib::SynonymDict> source(new SemanticsLib::SynonymDict);
    EXPECT_TRUE(source->loadFromText(dir.path16(name + ".xml")));
    EXPECT_TRUE(source->saveToFile(dir.path16(name + ".dic")));
    CoreLib::CPtr<SemanticsLib::XmlDict> dict(new SemanticsLib::SynonymDict);
    EXPECT_TRUE(dict->loadFromFile(dir.path16(name + ".dic")));
    dict->setMorphDict(morph.get());
    return dict;
  }

  // The word as the input gives it: a typed stress mark read.
  static Word word(const char* utf8) { return Word(w(utf8).c_str(), CoreLib::StressFromMarks); }

  std::string page(const char* query, CardOptions options = {},
                   const FollowedLink& link = FollowedLink()) {
    options.legacyFilter = false;
    const Keys keys = FindEntries(dicts, word(query), link);
    last = BuildCards(QueryDictionaries(dicts, link.target), keys, options);
    return u(last.html.c_str());
  }

  static std::size_t at(const std::string& html, const char* text) { return html.find(text); }

  semtest::TempDir dir;
  morphtest::TempDir morphDir;
  CoreLib::CPtr<DictLib::MorphDict> morph;
  Dictionaries dicts;
  Page last;
};

TEST_F(CardPage, KeysOfAQuery) {
  struct Case {
    const char* query;
    std::size_t keys;
    bool lemmaMatch;
  };
  const Case cases[] = {
      {"кот", 1, false},   // by phrase; its lemma is the same key
      {"коты", 1, true},   // only by its lemma
      {"кот*", 0, false},  // a pattern finds nothing
      {"кит", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    const Keys keys = FindEntries(dicts, word(c.query), FollowedLink());
    EXPECT_EQ(keys.keys.size(), c.keys);
    EXPECT_EQ(keys.lemmaMatch, c.lemmaMatch);
  }
  EXPECT_EQ(CountEntries(dicts, word("кот")), 2);  // one by phrase, one by lemma
  EXPECT_EQ(CountEntries(dicts, word("кит")), 0);
}

// The window reads a homograph as typed: the stress chooses the reading, and a reading
// without an entry is named above what the word has ("бе́рег" is no form of "беречь").
TEST_F(CardPage, TheTypedStressChoosesTheReading) {
  const std::string note =
      "<div class='msg'><div class='header'>б<u>е</u>рег: нет статьи.</div></div>";
  for (const char* query : {"бе'рег", "берег"}) {
    const std::string html = page(query);
    EXPECT_EQ(html.rfind(note, 0), 0u) << query << "\n" << html;
    EXPECT_NE(at(html, "хран<u>и</u>ть"), std::string::npos) << query << "\n" << html;
  }
  for (const char* query : {"бере'г", "берёг"}) {
    const std::string html = page(query);
    EXPECT_EQ(at(html, "нет статьи"), std::string::npos) << query << "\n" << html;
    EXPECT_NE(at(html, "хран<u>и</u>ть"), std::string::npos) << query << "\n" << html;
  }
  // The note follows the card's stress display.
  CardOptions accents;
  accents.accentMode = 2;
  const std::string marked = page("бе'рег", accents);
  EXPECT_EQ(marked.rfind("<div class='msg'><div class='header'>бе&#769;рег: нет статьи.", 0), 0u)
      << marked.substr(0, 200);
  EXPECT_EQ(FindEntries(dicts, word("бе'рег"), FollowedLink()).missing.size(), 1u);
}

// The window names the same readings as the command line: a stress of the grammatical
// dictionary that an entry heads under a stress no reading has is no word of its own
// (малышка́ beside малы́шка), while a homograph it knows keeps its note (замо́к).
TEST_F(CardPage, AMisstressedReadingIsNoHomograph) {
  dicts.removeAll();
  dicts.add(compiled("baby",
                     {"<Entry><Heading>малы^шка</Heading><Sense><w>кро^шка</w></Sense></Entry>",
                      "<Entry><Heading>за^мок</Heading><Sense><w>дворе^ц</w></Sense></Entry>"},
                     "Малышка"));
  const std::string baby = page("малышка");
  EXPECT_NE(at(baby, "кр<u>о</u>шка"), std::string::npos) << baby;
  EXPECT_EQ(at(baby, "нет статьи"), std::string::npos) << baby;
  EXPECT_TRUE(FindEntries(dicts, word("малышка"), FollowedLink()).missing.empty());
  const std::string lock = page("замок");
  EXPECT_EQ(lock.rfind("<div class='msg'><div class='header'>зам<u>о</u>к: нет статьи.", 0), 0u)
      << lock;
  EXPECT_NE(at(lock, "двор<u>е</u>ц"), std::string::npos) << lock;
}

// A word of its own shows its own card; another word's card that it finds as that word's
// form ("берёг" of "беречь") opens under a note saying whose it is, and a form typed as
// such ("бере'г"), no word of its own, needs none.
TEST_F(CardPage, AnotherWordsCardOpensUnderANote) {
  dicts.removeAll();
  dicts.add(compiled("shore",
                     {"<Entry><Heading>бе^рег</Heading><Sense><w>побере^жье</w></Sense></Entry>",
                      "<Entry><Heading>бере^чь</Heading><Sense><w>храни^ть</w></Sense></Entry>"},
                     "Берег"));
  const std::string note =
      "<div class='msg'><div class='header'>берёг — форма слова «бер<u>е</u>чь».</div></div>";
  const std::string html = page("берег");
  const std::size_t own = at(html, "побер<u>е</u>жье"), noted = at(html, note.c_str()),
                    other = at(html, "хран<u>и</u>ть");
  ASSERT_NE(other, std::string::npos) << html;
  EXPECT_TRUE(own < noted && noted < other) << html;
  EXPECT_EQ(at(html, "нет статьи"), std::string::npos) << html;
  EXPECT_EQ(FindEntries(dicts, word("берег"), FollowedLink()).formsOf.size(), 1u);
  const std::string kept = page("бере'г");
  EXPECT_NE(at(kept, "хран<u>и</u>ть"), std::string::npos) << kept;
  EXPECT_EQ(at(kept, "форма слова"), std::string::npos) << kept;
}

TEST_F(CardPage, EveryDictionaryAnswersAndCardsOfOneKeyStayTogether) {
  Keys keys;
  keys.keys.resize(2);
  keys.keys[0].assign(DictLib::Phrase(w("кот").c_str()));
  keys.keys[1].assign(DictLib::Phrase(w("пёс").c_str()));
  CardOptions options;
  options.legacyFilter = false;
  options.expandLinks = false;
  const Page p = BuildCards(dicts, keys, options);
  const std::string html = u(p.html.c_str());
  EXPECT_EQ(p.cardCount, 3) << html;
  const std::size_t first = at(html, "мурлыка"), second = at(html, "котофей"),
                    splitter = at(html, "cards_splitter"), dog = at(html, "собака");
  ASSERT_NE(second, std::string::npos) << html;
  EXPECT_LT(first, second);
  EXPECT_LT(second, splitter) << "no splitter between the cards of one key";
  EXPECT_LT(splitter, dog);
  EXPECT_EQ(html.find("cards_splitter", splitter + 1), std::string::npos);
  EXPECT_NE(p.levels, 0) << "the detail levels of the cards are collected";
}

TEST_F(CardPage, TheLinkedDictionaryAnswersFirst) {
  FollowedLink link;
  FollowLink(link, word("кот"), -1, -1, CoreLib::StrEx(w("Второй").c_str()));
  EXPECT_FALSE(link.hasKey()) << "a link without numbers names no key";
  const std::string html = page("кот", {}, link);
  EXPECT_LT(at(html, "котофей"), at(html, "мурлыка")) << html;
  // An unknown name leaves the configured order.
  link.target = CoreLib::StrEx(w("Третий").c_str());
  const std::string plain = page("кот", {}, link);
  EXPECT_LT(at(plain, "мурлыка"), at(plain, "котофей")) << plain;
}

TEST_F(CardPage, ALinkToAHomonymShowsThatHomonymWithItsSense) {
  EXPECT_EQ(FindEntries(dicts, word("лук"), FollowedLink()).keys.size(), 1u);
  const std::string both = page("лук");
  EXPECT_NE(at(both, "растение"), std::string::npos) << both;
  EXPECT_NE(at(both, "оружие"), std::string::npos) << both;

  FollowedLink link;
  FollowLink(link, word("лук"), 2, 2, CoreLib::StrEx());
  ASSERT_TRUE(link.hasKey());
  const Keys keys = FindEntries(dicts, word("лук"), link);
  ASSERT_EQ(keys.keys.size(), 1u);
  EXPECT_EQ(keys.keys[0].numbering.homonym, 2);
  EXPECT_EQ(keys.keys[0].numbering.sense, 2);
  const std::string html = page("лук", {}, link);
  EXPECT_EQ(at(html, "растение"), std::string::npos) << html;
  EXPECT_NE(at(html, "самострел"), std::string::npos) << html;
  EXPECT_EQ(at(html, "оружие"), std::string::npos) << "only the linked sense: " << html;
  EXPECT_EQ(dicts[0]->getEntryMaker().getSenseNumber(), 2);
  // Numbers beyond a byte keep their low byte, as the stored links do.
  FollowLink(link, word("лук"), 257, 258, CoreLib::StrEx());
  EXPECT_EQ(link.key.numbering.homonym, 1);
  EXPECT_EQ(link.key.numbering.sense, 2);
}

TEST_F(CardPage, ARedirectShowsItsTargetWithLinksNotExpanded) {
  const std::string html = page("котяра");
  EXPECT_NE(at(html, "мурлыка"), std::string::npos) << html;
  EXPECT_EQ(at(html, "собака"), std::string::npos) << "links of a redirected card stay links";
  EXPECT_FALSE(last.linksFound);
  // The same card reached directly expands its link to the dog's entry.
  const std::string direct = page("кот");
  EXPECT_NE(at(direct, "собака"), std::string::npos) << direct;
  EXPECT_TRUE(last.linksFound);
  CardOptions closed;
  closed.expandLinks = false;
  EXPECT_EQ(at(page("кот", closed), "собака"), std::string::npos);
}

// A card shows whose entry it is, also a lone one whose headword the input repeats: its
// label ("м.") never opens the card on its own.
TEST_F(CardPage, EveryCardOpensWithItsHeadword) {
  for (const char* query : {"дом", "кот"}) {
    SCOPED_TRACE(query);
    const std::string html = page(query);
    const auto heading = html.find("class=\"Headword\"");
    ASSERT_NE(heading, std::string::npos) << html;
    EXPECT_LT(heading, html.find("<div class=\"Sense")) << html;
  }
  const std::string dom = page("дом");
  EXPECT_LT(dom.find("class=\"Headword\""), at(dom, "м.")) << dom;
}

// An entry that does not make its card is told in its place in the user's words, naming
// the file it is damaged in; the parser's own words stay out of the page.
TEST_F(CardPage, AMalformedEntryIsToldWithItsFileNotTheParsersWords) {
  dicts = Dictionaries();
  dicts.add(compiled("broken", {"<Entry><Heading>ум</Heading><Sense><w>разум</Sense></Entry>"},
                     "Сломанный"));
  const std::string html = page("ум");
  EXPECT_NE(at(html, "Статья «ум» не показана: она повреждена в файле словаря «broken.dic»."),
            std::string::npos)
      << html;
  EXPECT_EQ(at(html, "well-formed"), std::string::npos) << html;
}

// A third party's stylesheet that calls a template twice per level, 24 levels deep: its
// card stops at the transform's bounds and its place says so, naming the entry and the
// dictionary, while the other dictionary's card for the same word is shown.
TEST_F(CardPage, ACardWhoseStylesheetGoesPastItsBoundsIsToldWithItsDictionary) {
  dicts = Dictionaries();
  dicts.add(compiled(
      "costly", {"<Entry><Heading>ко^т</Heading><Sense><w>котофей</w></Sense></Entry>"}, "Дорогой",
      "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
      "<xsl:output method=\"html\"/><xsl:template match=\"/\"><div class=\"Entry\">"
      "<xsl:call-template name=\"t\"><xsl:with-param name=\"n\" select=\"24\"/>"
      "</xsl:call-template></div></xsl:template><xsl:template name=\"t\"><xsl:param name=\"n\"/>"
      "<xsl:if test=\"$n &gt; 0\"><xsl:call-template name=\"t\"><xsl:with-param name=\"n\" "
      "select=\"$n - 1\"/></xsl:call-template><xsl:call-template name=\"t\"><xsl:with-param "
      "name=\"n\" select=\"$n - 1\"/></xsl:call-template></xsl:if><b>кот</b></xsl:template>"
      "</xsl:stylesheet>\n"));
  dicts.add(compiled("first", kFirst, "Первый"));
  const std::string html = page("кот");
  EXPECT_NE(at(html,
               "Статья «кот» не показана: оформление словаря «costly.dic» требует слишком "
               "много времени или памяти."),
            std::string::npos)
      << html;
  EXPECT_NE(at(html, "мурлыка"), std::string::npos) << html;
}

// A card that lays an empty link with an outside address over the page keeps the link in
// its place: the placing and stacking rules are gone from the page.
TEST_F(CardPage, ACardCannotLayALinkOverThePage) {
  dicts = Dictionaries();
  dicts.add(compiled(
      "cover", {"<Entry><Heading>ко^т</Heading><Sense><w>котофей</w></Sense></Entry>"}, "Чужой",
      "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
      "<xsl:output method=\"html\"/><xsl:template match=\"/\"><div class=\"Entry\">"
      "<style>a.c { position: fixed; inset: 0 }</style><a class=\"c\" "
      "href=\"http://evil.example/\" style=\"position:fixed;left:0;top:0;width:100%;"
      "height:100%;z-index:99999\"></a><b>кот</b></div></xsl:template></xsl:stylesheet>\n"));
  const std::string html = page("кот");
  EXPECT_NE(at(html, "<a class=\"c\" href=\"http://evil.example/\""), std::string::npos) << html;
  EXPECT_EQ(at(html, "position"), std::string::npos) << html;
  EXPECT_EQ(at(html, "z-index"), std::string::npos) << html;
  EXPECT_EQ(at(html, "inset"), std::string::npos) << html;
}

TEST(DetailItems, StepSkipsDisabledItemsAndStopsAtTheEnds) {
  const bool all[kDetailLevels] = {true, true, true, true};
  const bool some[kDetailLevels] = {true, false, false, true};
  struct Case {
    const bool (&enabled)[kDetailLevels];
    int selected, step, expected;
  };
  const Case cases[] = {
      {all, 3, 1, -1},  {all, 0, -1, -1}, {all, 1, 1, 2},  {some, 0, 1, 3},
      {some, 3, -1, 0}, {some, 1, 1, 3},  {all, -1, 1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StepDetailItem(c.enabled, c.selected, c.step), c.expected)
        << c.selected << " by " << c.step;
  EXPECT_EQ(DetailLevelName(0, false), "минимальная");
  EXPECT_EQ(DetailLevelName(3, true), "full");
  EXPECT_THROW(DetailLevelName(4, false), std::invalid_argument);
}

}  // namespace
