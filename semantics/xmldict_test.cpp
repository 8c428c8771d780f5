/*
 * Tests the XML semantic dictionaries end to end: a fixture source with entries of every root
 * kind, homonyms, redirects and broken entries is written in Windows-1251 and imported. Tests then
 * check the head fields and the stored and refused counts, compile the dictionary to a container
 * and load it back, export it as source and re-import it, and trace lookups through homonyms and
 * redirect chains. importFixture places the source with its stylesheet and style files in a
 * per-test temporary directory. key and collect turn UTF-8 keys into lookups and render the
 * results as text. Further tests cover the single-entry parser, grammatical labels and the epithet
 * statistics page.
 */
#include "semantics/XmlDict.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "corelib/HtmlPage.h"
#include "dictlib/container/InpZipFile.h"
#include "semantics/GramLabels.h"
#include "semantics/SemanticDicts.h"
#include "semantics/XmlDocument.h"
#include "semantics/semtest_util.h"

using namespace SemanticsLib;
using semtest::u;
using semtest::w;

namespace {

// One entry of each root kind, homonyms, senses, sub-entries, redirects (one to a
// homonym's sense, two that form a cycle), and entries the import must refuse.
std::string fixtureSource() {
  // Fourteen entries are stored in this order, which the index-by-index body comparisons in later
  // tests depend on. The last five are refused, and сломанный is stored even though its Definition
  // is never closed.
  return semtest::xmlSource(
      "Словарь для проверки",
      {
          "<Entry><Heading>ко^т</Heading><Paradigm><Gram>м. ед.</Gram></Paradigm>\r\n"
          "<Sense n=\"1\"><Definition>домашнее животное</Definition><e>Видел <r>к.</r> на "
          "крыше</e></Sense>\r\n<Sense n=\"2\"><Definition>самец</Definition></Sense></Entry>",
          "<Entry><Heading hom=\"1\">лук</Heading><Sense><Definition>растение</Definition></Sense>"
          "</Entry>",
          "<Entry><Heading hom=\"2\">лук</Heading><Sense n=\"1\"><Definition>оружие</Definition>"
          "</Sense><Sense n=\"2\"><Definition>дуга</Definition></Sense></Entry>",
          "<Entry><HeadingVariant>домина</HeadingVariant><Heading>дом</Heading><Heading>домишко"
          "</Heading><SubEntry><Heading>домик</Heading><Sense>маленький дом</Sense></SubEntry>"
          "</Entry>",
          "<ReverseEntry><Heading>пушистый</Heading><w>кот</w></ReverseEntry>",
          "<LinkEntry><Heading>котяра</Heading><Links><hw>кот</hw></Links></LinkEntry>",
          "<LinkEntry><Heading>самострел</Heading><Links><hw hom=\"2\" sense=\"2\">лук</hw>"
          "</Links></LinkEntry>",
          "<LinkEntry><Heading>котейка</Heading><Links><hw>кот</hw></Links><Definition>ласково"
          "</Definition></LinkEntry>",
          "<VariantEntry><Heading>ёжик</Heading><Links><hw>ёж</hw></Links></VariantEntry>",
          "<Entry><Heading>ёж</Heading><Sense><Definition>зверь</Definition></Sense></Entry>",
          "<LinkEntry><Heading>альфа</Heading><Links><hw>бета</hw></Links></LinkEntry>",
          "<LinkEntry><Heading>бета</Heading><Links><hw>гамма</hw></Links></LinkEntry>",
          "<LinkEntry><Heading>гамма</Heading><Links><hw>альфа</hw></Links></LinkEntry>",
          "<Entry><Heading>сломанный</Heading><Sense><Definition>не закрыт</Sense></Entry>",
          // Refused: no heading, an empty heading, a bad "hom", an unknown root, not XML.
          "<Entry><Sense>без заголовка</Sense></Entry>",
          "<Entry><Heading> </Heading></Entry>",
          "<Entry><Heading hom=\"x\">плохой</Heading></Entry>",
          "<Article><Heading>статья</Heading></Article>",
          "просто текст",
      });
}

class XmlDicts : public ::testing::Test {
 protected:
  void SetUp() override { CoreLib::setLanguage(CoreLib::LangRussian); }

  // The source's stylesheet line names test.xsl, so both the stylesheet and the style file are
  // written beside test.xml before the import. EXPECT_TRUE is used instead of ASSERT because
  // gtest's ASSERT macros cannot be used in a function that returns a value.
  CoreLib::CPtr<SynonymDict> importFixture() {
    semtest::writeCp1251(dir.path("test.xml"), fixtureSource());
    semtest::writeCp1251(dir.path("test.xsl"), "<xsl:stylesheet/>");
    semtest::writeCp1251(dir.path("test.css"), ".Entry{}");
    CoreLib::CPtr<SynonymDict> dict(new SynonymDict);
    EXPECT_TRUE(dict->loadFromText(dir.path16("test.xml")));
    return dict;
  }

  // "text" or "text^N" for homonym N.
  static DictLib::Homonym key(const std::string& utf8) {
    // Text before "^" is parsed as the key, and the number after it becomes the homonym, with the
    // other three numbering fields set to zero. For example, "лук^2" looks up лук with homonym 2.
    DictLib::Homonym k;
    const std::size_t hom = utf8.find('^');
    k.parseKey(w(utf8.substr(0, hom)).c_str());
    if (hom != std::string::npos) k.numbering.set(std::stoi(utf8.substr(hom + 1)), 0, 0, 0);
    return k;
  }

  // The headwords found for the key, with their homonym numbers.
  static std::string collect(XmlDict& dict, const std::string& utf8Key, bool follow = true) {
    // Each found entry is written as its headword, then "*" if it is a reference, then its homonym
    // number if that is nonzero. The number is read by re-parsing the entry's body with the
    // dictionary's shared parser, so that parser's state changes with each call. For example,
    // "лук" gives "лук1,лук2".
    DictLib::DictEntries::Entries found;
    DictLib::Homonym k = key(utf8Key);
    dict.collectEntries(k, found, follow);
    std::string out;
    for (const auto& e : found) {
      if (!out.empty()) out += ",";
      out += u(e->key.getText());
      if (e->isReference) out += "*";
      dict.getEntryParser()->setText(dict.getEntryBody(e->index));
      if (int hom = dict.getEntryParser()->key.numbering.homonym) out += std::to_string(hom);
    }
    return out;
  }

  semtest::TempDir dir;
};

TEST_F(XmlDicts, ImportReadsTheHeadAndTheEntriesAndCountsWhatItRefused) {
  CoreLib::CPtr<SynonymDict> dict = importFixture();
  EXPECT_EQ(u(dict->getTitle()), "Словарь для проверки");
  EXPECT_EQ(u(dict->getShortName()), "Тест");
  EXPECT_EQ(u(dict->getFurtherText(0)), "Автор");
  EXPECT_EQ(u(dict->getFurtherText(3)), "2024");
  // Fourteen of the nineteen fixture items are stored.
  EXPECT_EQ(dict->getEntryCount(), 14u);
  // Five bad entries and the closing lines.
  EXPECT_EQ(dict->getErrorCount(), 6u);
  // This matches the six <Entry> roots stored (кот, both лук, дом, ёж and сломанный). The reverse,
  // link and variant entries are not among them.
  EXPECT_EQ(dict->getBaseEntryCount(), 6u);
  // rfind with position 0 is a starts-with test; it passes only when the match is at position 0.
  EXPECT_EQ(std::string(dict->getXslText()).rfind("<xsl:stylesheet/>", 0), 0u);
  // The document of an entry is the prologue, a line feed and the entry.
  const int index = dict->findEntry(key("ёж"));
  ASSERT_GE(index, 0);
  // The source separates its lines with "\r\n", but the prologue is joined to the entry with a
  // single "\n".
  EXPECT_EQ(u(dict->getEntryXml(index)),
            "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<Entry><Heading>ёж</Heading>"
            "<Sense><Definition>зверь</Definition></Sense></Entry>");
  // The broken entry is stored (its heading reads), but its document does not load.
  const int broken = dict->findEntry(key("сломанный"));
  ASSERT_GE(broken, 0);
  // The heading is indexed, but the unclosed Definition keeps the entry's document from loading.
  EXPECT_EQ(createXPathDocument(dict->getEntryXml(broken)), nullptr);
  EXPECT_NE(createXPathDocument(dict->getEntryXml(index)), nullptr);
}

TEST_F(XmlDicts, CompiledDictionaryLoadsBackWithItsStylesheetAndStyles) {
  CoreLib::CPtr<SynonymDict> dict = importFixture();
  ASSERT_TRUE(dict->saveToFile(dir.path16("test.dic")));
  {
    DictLib::CInpZipFile reader;
    // The reader is opened in its own scope and closed before the dictionary file is loaded again.
    ASSERT_TRUE(reader.open(dir.path16("test.dic"), dict->ContainerSignature()));
    EXPECT_GE(reader.findComponent(DictLib::DictComponentXsl), 0);
    EXPECT_GE(reader.findComponent(DictLib::DictComponentCss), 0);
  }
  // The files beside the source are not read again by the loaded copy.
  std::remove(dir.path("test.xsl").c_str());
  CoreLib::CPtr<SynonymDict> back(new SynonymDict);
  ASSERT_TRUE(back->loadFromFile(dir.path16("test.dic")));
  EXPECT_EQ(back->getEntryCount(), 14u);
  EXPECT_EQ(u(back->getTitle()), "Словарь для проверки");
  EXPECT_EQ(u(back->getShortName()), "Тест");
  EXPECT_EQ(std::string(back->getXslText()), std::string(dict->getXslText()));
  EXPECT_EQ(std::string(back->getCss()).rfind(".Entry{}", 0), 0u);
  // Equal bodies at each index show the compiled form keeps the entries in their imported order.
  for (std::uint32_t i = 0; i < back->getEntryCount(); ++i)
    EXPECT_EQ(std::string(back->getEntryBody(int(i))), std::string(dict->getEntryBody(int(i))));
  EXPECT_EQ(collect(*back, "лук"), "лук1,лук2");
  // The wrong dictionary type does not load it.
  CoreLib::CPtr<EpithetDict> other(new EpithetDict);
  // An EpithetDict refuses the file written by a SynonymDict.
  EXPECT_FALSE(other->loadFromFile(dir.path16("test.dic")));
}

TEST_F(XmlDicts, ExportedSourceImportsToTheSameEntries) {
  CoreLib::CPtr<SynonymDict> dict = importFixture();
  ASSERT_TRUE(dict->saveAsText(dir.path16("again.xml")));
  std::ifstream in(dir.path("again.xml"), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string source = u(text.str().c_str());
  EXPECT_EQ(source.rfind("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
                         "<?xml-stylesheet type=\"text/xsl\" href=\"again.xsl\"?>\r\n"
                         "<Dictionary>\r\n",
                         0),
            0u);
  EXPECT_NE(source.find("<Title>Словарь для проверки</Title>"), std::string::npos);
  EXPECT_NE(source.find("</Body>\r\n</Dictionary>\r\n"), std::string::npos);
  EXPECT_TRUE(std::ifstream(dir.path("again.xsl")).good());
  CoreLib::CPtr<SynonymDict> back(new SynonymDict);
  ASSERT_TRUE(back->loadFromText(dir.path16("again.xml")));
  EXPECT_EQ(u(back->getTitle()), "Словарь для проверки");
  ASSERT_EQ(back->getEntryCount(), dict->getEntryCount());
  EXPECT_EQ(back->getErrorCount(), 1u);  // the closing lines
  for (std::uint32_t i = 0; i < back->getEntryCount(); ++i)
    EXPECT_EQ(std::string(back->getEntryBody(int(i))), std::string(dict->getEntryBody(int(i))));
}

TEST_F(XmlDicts, HeadwordLookupFindsHomonymsAndFollowsRedirects) {
  CoreLib::CPtr<SynonymDict> dict = importFixture();
  struct Case {
    const char* key;
    const char* found;
  } cases[] = {
      {"лук", "лук1,лук2"},
      {"лук^2", "лук2"},
      {"дом", "дом"},
      {"домишко", ""},          // a further heading is no key of its own
      {"домина", ""},           // nor a heading variant
      {"ко'т", "кот"},
      {"котяра", "кот"},        // a lone redirect gives its target
      {"самострел", "лук2"},    // to a homonym (and its sense)
      {"котейка", "котейка*"},  // a redirect with a definition is an entry of its own
      {"ёжик", "ёжик*"},        // a variant entry is no redirect
      {"альфа", "гамма*"},      // a cycle of redirects ends where it comes back
      {"нет", ""},
  };
  // For an unstarred result the redirect was followed. In the cycle альфа→бета→гамма→альфа,
  // following stops at гамма, which is returned as a reference.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(collect(*dict, c.key), c.found);
  }
  // Without following, the link entry itself is returned and marked as a reference.
  EXPECT_EQ(collect(*dict, "котяра", false), "котяра*");
  // A reverse entry is not followed anywhere and comes back as itself, marked as a reference.
  EXPECT_EQ(collect(*dict, "пушистый"), "пушистый*");
}

TEST_F(XmlDicts, EntryParserTakesTheKindTheHeadingAndTheParadigm) {
  XmlDictEntry entry(CoreLib::LangRussian);
  struct Case {
    const char* text;
    bool parses;
    EntryKind kind;
    const char* headword;
    int hom;
  } cases[] = {
      {"<Entry><Heading>кот</Heading></Entry>", true, EntryMain, "кот", 0},
      {"<ReverseEntry a=\"1\"><Heading>кот</Heading></ReverseEntry>", true, EntryReverse, "кот", 0},
      {"<LinkEntry><Heading hom=\"\">кот</Heading></LinkEntry>", true, EntryLink, "кот", 0},
      {"<VariantEntry><Heading hom=\"3\">кот</Heading></VariantEntry>", true, EntryVariant, "кот", 3},
      {"<Entry><HeadingVariant>пёс</HeadingVariant><Heading>кот <i>и</i></Heading></Entry>", true,
       EntryMain, "кот", 0},
      {"<Entry><Heading hom=\"0\">кот</Heading></Entry>", false, EntryMain, "", 0},
      {"<Entry><Heading hom=\"2a\">кот</Heading></Entry>", false, EntryMain, "", 0},
      {"<Entry><HeadingVariant>кот</HeadingVariant></Entry>", false, EntryMain, "", 0},
      {"<entry><Heading>кот</Heading></entry>", false, EntryNone, "", 0},
      {" <Entry><Heading>кот</Heading></Entry>", false, EntryNone, "", 0},
      {"<Entry><Heading>к<b>о</Heading></Entry>", false, EntryMain, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The kind and key are checked only when parsing succeeds. An empty hom reads as homonym 0,
    // while hom="0", a non-numeric hom, a lower-case root, a leading blank or markup that is not
    // closed is refused.
    EXPECT_EQ(entry.setText(w(c.text).c_str()), c.parses);
    if (!c.parses) continue;
    EXPECT_EQ(entry.kind, c.kind);
    // Every kind other than EntryMain counts as a reference.
    EXPECT_EQ(entry.isReference(), c.kind != EntryMain);
    EXPECT_EQ(u(entry.key.getText()), c.headword);
    EXPECT_EQ(entry.key.numbering.homonym, c.hom);
  }
  ASSERT_TRUE(entry.setText(
      w("<Entry><Heading>кот</Heading> <Paradigm><Gram>сущ. неизм.</Gram></Paradigm>"
        "<Heading>котик</Heading><Heading hom=\"2\">котище</Heading><SubEntry><Heading>котёнок"
        "</Heading></SubEntry></Entry>")
          .c_str()));
  EXPECT_FALSE(entry.key.attributes.hasPartOfSpeech());
  CoreLib::Array<DictLib::Homonym> more;
  // Only the further Heading elements at the entry's own level are returned, котик and then котище
  // with its homonym. The SubEntry heading is not among them.
  ASSERT_TRUE(entry.getHeadwords(more));
  ASSERT_EQ(more.getSize(), 2);
  EXPECT_EQ(u(more[1].getText()), "котище");
  EXPECT_EQ(more[1].numbering.homonym, 2);
  ASSERT_TRUE(entry.setText(w("<Entry><Heading>кот</Heading><PARADIGM><Gram>м. ед.</Gram>"
                              "</PARADIGM></Entry>")
                                .c_str()));
  // The upper-case PARADIGM element is still read, and it gives the same result as "м. ед." in the
  // GramLabels table.
  EXPECT_EQ(entry.key.attributes.partOfSpeech, 0);
  EXPECT_EQ(entry.key.attributes.grammemes, (1u << 8) | 1u);
  EXPECT_FALSE(entry.getHeadwords(more));
}

TEST(GramLabels, LabelsCombineIntoOneGrammaticalInformation) {
  struct Case {
    const char* text;
    int partOfSpeech;
    std::uint64_t grammemes;
  } cases[] = {
      {"местоим. прил.", 4, 0},
      {"местоим. нареч.", 5, 0},
      {"местоим. сущ.", 3, 0},
      {"числ. порядк.", 7, 0},
      {"м. ед.", 0, (1u << 8) | 1u},
      {"сущ. неизм.", 255, 1u << 29},
      {"прил., превосх.", 255, std::uint64_t{1} << 41},
      {"св, повел", 21, 1u << 23},
      {"нечто", 255, 0},
      {"", 255, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The labels are converted to engine text first. A part of speech of 255 appears wherever no
    // label names one, including for unknown or empty text.
    const DictLib::DGramInfo info = parseGramLabels(w(c.text).c_str());
    EXPECT_EQ(info.partOfSpeech, c.partOfSpeech);
    EXPECT_EQ(info.grammemes, c.grammemes);
  }
  std::uint32_t seen = 0;
  // The optional second argument receives a mask of the labels that were recognised.
  parseGramLabels(w("прил. нареч.").c_str(), &seen);
  EXPECT_EQ(seen, (1u << 1) | (1u << 8));
  // A Paradigm whose Gram holds no text yields no part of speech.
  EXPECT_EQ(parseParadigmGram(CoreLib::StrEx("<Paradigm><Gram>")).partOfSpeech, 255);
}

TEST(EpithetStatistics, ReverseEntriesAreNamedSo) {
  CoreLib::setLanguage(CoreLib::LangRussian);
  semtest::TempDir dir;
  std::initializer_list<std::string> entries = {
      "<Entry><Heading>кот</Heading></Entry>", "<Entry><Heading>пёс</Heading></Entry>",
      "<ReverseEntry><Heading>пушистый</Heading></ReverseEntry>"};
  semtest::writeCp1251(dir.path("e.xml"), semtest::xmlSource("Эпитеты", entries));
  CoreLib::CPtr<EpithetDict> dict(new EpithetDict);
  ASSERT_TRUE(dict->loadFromText(dir.path16("e.xml")));
  // The page is expected to name the reverse entries and to show the counts 3, 2 and 1 as element
  // text: three entries in all, two main entries and one reverse entry.
  EXPECT_TRUE(dict->isWordPairDict());
  CoreLib::HtmlPage page;
  dict->writeStatisticsXml(page, false);
  const std::string html = u(page.getHtml());
  EXPECT_NE(html.find("обратные"), std::string::npos);
  EXPECT_NE(html.find(">3<"), std::string::npos);
  EXPECT_NE(html.find(">2<"), std::string::npos);
  EXPECT_NE(html.find(">1<"), std::string::npos);
}

}  // namespace
