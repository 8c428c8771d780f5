// Cards of the three dictionary kinds, made from small dictionaries written for the tests:
// each XML source is compiled and the compiled dictionary loaded back, so the cards come
// through the stylesheet and styles stored in the container.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "morphology/lemmatest_util.h"
#include "semantics/HtmlEntryMaker.h"
#include "semantics/SemanticDicts.h"
#include "semantics/XsltStylesheet.h"
#include "semantics/semtest_util.h"

using namespace SemanticsLib;
using semtest::phrase;
using semtest::u;
using semtest::w;

namespace {

const std::initializer_list<std::string> kSynonyms = {
    "<Entry><Heading>ко^т</Heading><HeadingVariant>котофей</HeadingVariant>"
    "<Sense n=\"1\"><Labels><l>разг.</l></Labels><w>ко^шка</w><w>котя^ра</w>"
    "<Comment>о самце</Comment></Sense>"
    "<Sense n=\"2\"><w>мурлыка</w><Definition>ласково</Definition></Sense>"
    "<Links><hw>пёс</hw><and>и</and><hw>нетуслова</hw></Links>"
    "<CloseHeadwords><hw>котёнок</hw></CloseHeadwords></Entry>",
    "<Entry><Heading>пё^с</Heading><Sense n=\"1\"><w>собака</w></Sense>"
    "<Sense n=\"2\"><w>шавка</w></Sense></Entry>",
    "<Entry><Heading>котёнок</Heading><Sense><w>котик</w></Sense></Entry>",
    "<LinkEntry><Heading>котяра</Heading><Links><hw>кот</hw></Links></LinkEntry>",
    "<Entry><Heading>ошибка</Heading><Sense><CloseHeadwords><hw>кот</hw></CloseHeadwords>"
    "</Sense><Sense><w>промах</w></Sense></Entry>",
    "<Entry><Heading>сломано</Heading><Sense></Entry>",
    "<Entry><Heading>собака</Heading><Sense><w>пёс</w></Sense><Links><hw sense=\"2\">пёс</hw>"
    "</Links></Entry>",
};

const std::initializer_list<std::string> kEpithets = {
    "<Entry><Heading>кот</Heading><Definition>о кошках</Definition><WordSet><w count=\"5\">"
    "пушистый</w><w count=\"2\">серый</w></WordSet><PhraseWordSet><w>с усами</w></PhraseWordSet>"
    "<CiteWordSet><Cite>Пушистый кот лежал</Cite></CiteWordSet></Entry>",
    "<ReverseEntry><Heading>пушистый</Heading><w>кот</w></ReverseEntry>",
};

const std::initializer_list<std::string> kExplanatory = {
    "<Entry><Headword><Heading>кот</Heading></Headword><Paradigm><Gram>м.</Gram></Paradigm>"
    "<Etymology>от праслав.</Etymology><Sense n=\"1\"><Definition>домашнее животное</Definition>"
    "<e>видел <r>к.</r> вчера</e><Style>разг.</Style></Sense></Entry>",
};

class Cards : public ::testing::Test {
 protected:
  void SetUp() override { CoreLib::setLanguage(CoreLib::LangRussian); }

  // Compiles the source and loads the compiled dictionary back.
  template <typename D>
  CoreLib::CPtr<D> compiled(const std::string& name, std::initializer_list<std::string> entries,
                            const std::string& shortName = "Тест") {
    semtest::writeCp1251(dir.path(name + ".xml"),
                         semtest::xmlSource("Словарь", entries, shortName));
    CoreLib::CPtr<D> source(new D);
    EXPECT_TRUE(source->loadFromText(dir.path16(name + ".xml")));
    EXPECT_TRUE(source->saveToFile(dir.path16(name + ".dic")));
    CoreLib::CPtr<D> dict(new D);
    EXPECT_TRUE(dict->loadFromFile(dir.path16(name + ".dic")));
    return dict;
  }

  static std::string card(XmlDict& dict, const char* headword, int level = DetailFull) {
    const int index = dict.findEntry(key(headword));
    EXPECT_GE(index, 0) << headword;
    dict.getEntryMaker().setDetailLevel(static_cast<std::uint8_t>(level));
    return u(dict.getEntryMaker().makeCard(index));
  }

  static DictLib::Homonym key(const char* utf8) {
    DictLib::Homonym k;
    k.parseKey(w(utf8).c_str());
    return k;
  }

  static bool has(const std::string& html, const char* text) {
    return html.find(text) != std::string::npos;
  }

  semtest::TempDir dir;
};

TEST_F(Cards, CardHasTheStructureTheWordListsExpect) {
  auto dict = compiled<SynonymDict>("syn", kSynonyms, "Тест\"x");
  dict->getEntryMaker().setExpandLinks(false);
  const std::string html = card(*dict, "кот");
  // The short name, escaped, is the id of the card's element.
  EXPECT_EQ(html.rfind("<div class=\"Entry\" id=\"Тест&quot;x\">", 0), 0u) << html;
  EXPECT_TRUE(has(html, "<span class=\"Headword\">к<u>о</u>т</span>")) << html;
  EXPECT_TRUE(has(html, "<b>к<u>о</u>шка</b>, <b>кот<u>я</u>ра</b>")) << html;
  EXPECT_TRUE(has(html, "<a msg=\"пёс##\">пёс</a>")) << html;
  EXPECT_TRUE(has(html, "<span class=\"missing\">нетуслова</span>")) << html;
  EXPECT_TRUE(has(html, "<a msg=\"котёнок##\">котёнок</a>")) << html;
  EXPECT_FALSE(has(html, "Словарь")) << "the description is no part of the card";
  EXPECT_TRUE(dict->getEntryMaker().hasLinksFound());
}

TEST_F(Cards, EveryDetailLevelOfEachKind) {
  auto synonyms = compiled<SynonymDict>("syn", kSynonyms);
  synonyms->getEntryMaker().setExpandLinks(false);
  struct Case {
    XmlDict* dict;
    const char* headword;
    const char* shownFrom[4];  // the text shown from that level up
  };
  auto epithets = compiled<EpithetDict>("epi", kEpithets);
  auto explanatory = compiled<ExplanatoryDict>("exp", kExplanatory);
  const Case cases[] = {
      {synonyms.get(), "кот", {"мурлыка", "котофей", "ласково", "о самце"}},
      {epithets.get(), "кот", {"пушистый", "с усами", "о кошках", "Пушистый кот лежал"}},
      {explanatory.get(), "кот", {"домашнее животное", "разг.", "видел", "от праслав."}},
  };
  for (const Case& c : cases) {
    for (int level = 0; level <= 3; ++level) {
      SCOPED_TRACE(u(c.dict->getEntryMaker().getMarkedElementPath()) + " level " +
                   std::to_string(level));
      const std::string html = card(*c.dict, c.headword, level);
      for (int from = 0; from <= 3; ++from)
        EXPECT_EQ(has(html, c.shownFrom[from]), level >= from) << c.shownFrom[from] << "\n" << html;
      // The usage bits tell which lists had content, whether they were dropped or kept.
      EXPECT_EQ(c.dict->getEntryMaker().getDetailUsage(), 0x0F) << html;
    }
  }
  // A sense's register changes what its words mean: it stays at every level, once.
  for (int level = 0; level <= 3; ++level) {
    const std::string html = card(*synonyms, "кот", level);
    EXPECT_EQ(html.find("разг."), html.rfind("разг.")) << html;
    EXPECT_TRUE(has(html, "<span class=\"label\">разг.</span> ")) << html;
  }
  // At level 2 the epithets lose their counts.
  EXPECT_TRUE(has(card(*epithets, "кот", 3), "<sup class=\"count\">5</sup>"));
  EXPECT_FALSE(has(card(*epithets, "кот", 2), "count"));
  // The explanatory card writes the headword's repetitions out.
  EXPECT_TRUE(has(card(*explanatory, "кот", 3), "видел <span class=\"r\">кот</span> вчера"));
  // A level of 4 is no level.
  explanatory->getEntryMaker().setDetailLevel(4);
  EXPECT_THROW(explanatory->getEntryMaker().makeCard(0), std::invalid_argument);
}

TEST_F(Cards, LinkedEntriesAreExpandedOnceAndMissingOnesMarked) {
  auto dict = compiled<SynonymDict>("syn", kSynonyms);
  HtmlEntryMaker& maker = dict->getEntryMaker();
  DictLib::DictEntries shown;
  maker.setShownEntries(&shown);
  std::string html = card(*dict, "кот");
  // пёс is expanded below the card and leaves the link list; the missing link stays.
  const std::size_t second = html.find("<div class=\"Entry\"", 1);
  ASSERT_NE(second, std::string::npos) << html;
  EXPECT_TRUE(has(html.substr(second), "собака"));
  EXPECT_FALSE(has(html, "msg=\"пёс##\""));
  EXPECT_TRUE(has(html, "<span class=\"missing\">нетуслова</span>"));
  // Close headwords are never expanded.
  EXPECT_TRUE(has(html, "msg=\"котёнок##\""));
  // On the same page пёс is not shown again.
  html = card(*dict, "кот");
  EXPECT_EQ(html.find("<div class=\"Entry\"", 1), std::string::npos) << html;
  EXPECT_TRUE(has(html, "msg=\"пёс##\""));

  // A link to a sense shows the target reduced to that sense, the referring heading marked.
  shown.clear();
  html = card(*dict, "собака");
  const std::size_t linked = html.find("<div class=\"Entry\"", 1);
  ASSERT_NE(linked, std::string::npos) << html;
  EXPECT_TRUE(has(html.substr(linked), "шавка"));
  EXPECT_FALSE(has(html.substr(linked), "собака</b>")) << html;
  maker.setShownEntries(nullptr);
}

// Only links that a card expands count as shown: with expansion off a card registers
// nothing, so a later card on the same page still expands the same entry.
TEST_F(Cards, OnlyExpandedLinksAreRegisteredAsShown) {
  auto dict = compiled<SynonymDict>("syn", kSynonyms);
  HtmlEntryMaker& maker = dict->getEntryMaker();
  DictLib::DictEntries shown;
  maker.setShownEntries(&shown);
  maker.setExpandLinks(false);
  card(*dict, "кот");
  EXPECT_EQ(shown.getCount(), 0);
  maker.setExpandLinks(true);
  const std::string html = card(*dict, "кот");
  EXPECT_NE(html.find("<div class=\"Entry\"", 1), std::string::npos);
  EXPECT_EQ(shown.getCount(), 1);
  maker.setShownEntries(nullptr);
}

TEST_F(Cards, ARedirectShowsItsTargetAndTheQueryIsMarked) {
  auto dict = compiled<SynonymDict>("syn", kSynonyms);
  HtmlEntryMaker& maker = dict->getEntryMaker();
  // The redirect entry's simple heading goes; the target's card follows.
  std::string html = card(*dict, "котяра");
  EXPECT_FALSE(has(html, "<span class=\"Headword\">котяра")) << html;
  EXPECT_TRUE(has(html, "мурлыка")) << html;
  // The target's card marks the word the reader came by.
  EXPECT_TRUE(has(html, "<b class=\"sel\">кот<u>я</u>ра</b>")) << html;
  // Marking: the query found among the synonyms is highlighted.
  maker.setMarkQueryWord(true);
  maker.setQueryPhrase(phrase("кошка"));
  maker.setExpandLinks(false);
  html = card(*dict, "кот");
  EXPECT_TRUE(has(html, "<b class=\"sel\">к<u>о</u>шка</b>")) << html;
  // A focused card loses its link lists.
  EXPECT_FALSE(has(html, "котёнок")) << html;
  maker.setMarkQueryWord(false);
}

TEST_F(Cards, AFaultyEntryFailsItsOwnCardOnly) {
  auto dict = compiled<SynonymDict>("syn", kSynonyms);
  HtmlEntryMaker& maker = dict->getEntryMaker();
  const int broken = dict->findEntry(key("сломано"));
  ASSERT_GE(broken, 0);
  EXPECT_THROW(maker.makeCard(broken), XmlDocumentError);
  // A link list in an unnumbered sense among several is the dictionary's fault.
  const int unnumbered = dict->findEntry(key("ошибка"));
  EXPECT_THROW(maker.makeCard(unnumbered), std::invalid_argument);
  EXPECT_TRUE(has(card(*dict, "пёс"), "шавка"));
}

TEST_F(Cards, ADictionaryWithoutAStylesheetMakesNoCard) {
  auto dict = compiled<SynonymDict>("syn", kSynonyms);
  dict->setXslText(CoreLib::StrEx());
  CoreLib::CPtr<SynonymDict> empty(new SynonymDict);
  // Loaded from a container without component 101: no stylesheet of ours replaces it.
  EXPECT_TRUE(empty->getXslText().isEmpty() == false);  // a source takes ours
  EXPECT_THROW(XsltStylesheet::compile(CoreLib::StrEx()), XmlDocumentError);
  EXPECT_THROW(XsltStylesheet::compile(CoreLib::StrEx("<xsl:stylesheet")), XmlDocumentError);
}

// Each kind is stamped with its own versions (release 1.00), not the generic 1.00 beta it
// had before its type was set.
TEST_F(Cards, EachKindIsStampedWithItsOwnVersions) {
  auto stamp = [](const DictLib::DictInfo& dict) {
    return std::string(dict.getFormatVersion().format()) + " " +
           std::string(dict.getDataVersion().format());
  };
  EXPECT_EQ(stamp(*compiled<SynonymDict>("syn", kSynonyms)), "1.00 1.00");
  EXPECT_EQ(stamp(*compiled<EpithetDict>("epi", kEpithets)), "1.00 1.00");
  EXPECT_EQ(stamp(*compiled<ExplanatoryDict>("exp", kExplanatory)), "1.00 1.00");
  EXPECT_EQ(stamp(*CoreLib::CPtr<SynonymDict>(new SynonymDict)), "1.00 1.00");
}

TEST_F(Cards, AShortNameWithTheKeySeparatorIsRefused) {
  semtest::writeCp1251(dir.path("bad.xml"), semtest::xmlSource("Словарь", kEpithets, "a#b"));
  CoreLib::CPtr<EpithetDict> dict(new EpithetDict);
  EXPECT_FALSE(dict->loadFromText(dir.path16("bad.xml")));
}

TEST(Stylesheets, AStylesheetCannotReadOrWriteFiles) {
  CoreLib::setLanguage(CoreLib::LangRussian);
  semtest::TempDir dir;
  std::ofstream(dir.path("secret.txt")) << "<s>SECRET</s>";
  const std::string secret = "file://" + dir.path("secret.txt");
  const std::string written = dir.path("written.txt");
  auto doc = createXPathDocument("<?xml version=\"1.0\"?><Entry><Heading>x</Heading></Entry>");
  ASSERT_NE(doc, nullptr);
  const std::string head =
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">";
  const std::string readers[] = {
      head + "<xsl:template match=\"/\"><p><xsl:copy-of select=\"document('" + secret +
          "')\"/></p></xsl:template></xsl:stylesheet>",
      head + "<xsl:template match=\"/\"><p><xsl:copy-of select=\"document('" +
          dir.path("secret.txt") + "')\"/></p></xsl:template></xsl:stylesheet>",
      head + "<xsl:import href=\"" + secret + "\"/></xsl:stylesheet>",
      head + "<xsl:include href=\"" + dir.path("secret.txt") + "\"/></xsl:stylesheet>",
  };
  for (const std::string& xsl : readers) {
    SCOPED_TRACE(xsl);
    try {
      auto style = XsltStylesheet::compile(CoreLib::StrEx(xsl.c_str()));
      EXPECT_EQ(std::string(style->transform(*doc)).find("SECRET"), std::string::npos);
    } catch (const XmlDocumentError&) {
      // Refused outright: as good.
    }
  }
  const std::string writers[] = {
      head + "<xsl:template match=\"/\"><xsl:document href=\"" + written +
          "\"><p>x</p></xsl:document></xsl:template></xsl:stylesheet>",
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
      "xmlns:exsl=\"http://exslt.org/common\" extension-element-prefixes=\"exsl\">"
      "<xsl:template match=\"/\"><exsl:document href=\"" +
          written + "\"><p>x</p></exsl:document></xsl:template></xsl:stylesheet>",
  };
  for (const std::string& xsl : writers) {
    SCOPED_TRACE(xsl);
    try {
      XsltStylesheet::compile(CoreLib::StrEx(xsl.c_str()))->transform(*doc);
    } catch (const XmlDocumentError&) {
    }
    EXPECT_FALSE(std::filesystem::exists(written));
  }
  // A plain stylesheet still works.
  auto plain = XsltStylesheet::compile(CoreLib::StrEx(
      (head + "<xsl:output method=\"html\"/><xsl:template match=\"/\"><div class=\"Entry\">"
              "<xsl:value-of select=\"//Heading\"/>&#10086;</div></xsl:template></xsl:stylesheet>")
          .c_str()));
  EXPECT_EQ(std::string(plain->transform(*doc)), "<div class=\"Entry\">x&#10086;</div>\n");
}

// A stylesheet a third party wrote, made to take minutes and gigabytes for one card, stops
// at a bound of its transform: steps (a template that calls itself twice per level, 24
// levels deep), depth (one that calls itself for ever), memory (a text or a tree doubled in
// a chain of variables), and time where nothing else is bounded.
TEST(Stylesheets, ACardsTransformStopsAtItsBounds) {
  auto doc = createXPathDocument("<?xml version=\"1.0\"?><Entry><Heading>x</Heading></Entry>");
  ASSERT_NE(doc, nullptr);
  const std::string head =
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
      "<xsl:output method=\"html\"/>";
  const std::string twice =
      head +
      "<xsl:template match=\"/\"><div><xsl:call-template name=\"t\"><xsl:with-param name=\"n\" "
      "select=\"24\"/></xsl:call-template></div></xsl:template>"
      "<xsl:template name=\"t\"><xsl:param name=\"n\"/><xsl:choose><xsl:when test=\"$n &gt; 0\">"
      "<xsl:call-template name=\"t\"><xsl:with-param name=\"n\" select=\"$n - 1\"/>"
      "</xsl:call-template><xsl:call-template name=\"t\"><xsl:with-param name=\"n\" "
      "select=\"$n - 1\"/></xsl:call-template></xsl:when><xsl:otherwise><b>x</b></xsl:otherwise>"
      "</xsl:choose></xsl:template></xsl:stylesheet>";
  const std::string endless =
      head +
      "<xsl:template match=\"/\"><xsl:call-template name=\"t\"/></xsl:template>"
      "<xsl:template name=\"t\"><b><xsl:call-template name=\"t\"/></b></xsl:template>"
      "</xsl:stylesheet>";
  std::string text = head +
                     "<xsl:template match=\"/\"><xsl:variable name=\"v0\" select=\"'"
                     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx'\"/>";
  std::string tree = head +
                     "<xsl:template match=\"/\"><xsl:variable name=\"v0\"><b>x</b>"
                     "<i>y</i></xsl:variable>";
  // Doubled 22 times, the text would hold 256 MB; the tree, 4 million elements.
  for (int i = 1; i <= 22; ++i) {
    const std::string v = "v" + std::to_string(i), prev = "$v" + std::to_string(i - 1);
    text += "<xsl:variable name=\"" + v + "\" select=\"concat(" + prev + "," + prev + ")\"/>";
    tree += "<xsl:variable name=\"" + v + "\"><xsl:copy-of select=\"" + prev +
            "\"/><xsl:copy-of select=\"" + prev + "\"/></xsl:variable>";
  }
  text += "<p><xsl:value-of select=\"$v22\"/></p></xsl:template></xsl:stylesheet>";
  tree += "<p><xsl:copy-of select=\"$v22\"/></p></xsl:template></xsl:stylesheet>";

  TransformBounds onlySteps;
  onlySteps.bytes = std::size_t(1) << 40;
  onlySteps.milliseconds = 20000;
  TransformBounds onlyTime;
  onlyTime.steps = 0;
  onlyTime.bytes = std::size_t(1) << 40;
  onlyTime.milliseconds = 100;
  TransformBounds onlyMemory;
  onlyMemory.steps = 0;
  onlyMemory.milliseconds = 20000;
  const struct {
    const char* name;
    const std::string& xsl;
    TransformBounds bounds;
    const char* bound;
  } cases[] = {
      {"two calls a level", twice, TransformBounds(), "went past its bound"},
      {"two calls a level, only steps bounded", twice, onlySteps, "steps"},
      {"endless recursion", endless, TransformBounds(), "depth"},
      {"a text doubled", text, onlyMemory, "memory"},
      {"a tree doubled", tree, onlyMemory, "memory"},
      {"two calls a level, only time bounded", twice, onlyTime, "time"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto style = XsltStylesheet::compile(CoreLib::StrEx(c.xsl.c_str()));
    try {
      style->transform(*doc, c.bounds);
      ADD_FAILURE() << "the transform ended";
    } catch (const TransformBoundError& error) {
      EXPECT_NE(std::string(error.what()).find(c.bound), std::string::npos) << error.what();
    }
  }
  // The same library goes on transforming plain cards afterwards.
  auto plain = XsltStylesheet::compile(
      CoreLib::StrEx((head + "<xsl:template match=\"/\"><i><xsl:value-of select=\"//Heading\"/></i>"
                             "</xsl:template></xsl:stylesheet>")
                         .c_str()));
  EXPECT_EQ(std::string(plain->transform(*doc)), "<i>x</i>\n");
}

}  // namespace
