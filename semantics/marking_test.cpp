// Query-word marking and headword repetitions: both change the entry document before the
// transform, and both must keep every element they touch with its attributes.
#include <gtest/gtest.h>

#include <string>

#include "morphology/lemmatest_util.h"
#include "semantics/EntryMakers.h"
#include "semantics/SemanticDicts.h"
#include "semantics/XmlDocument.h"
#include "semantics/semtest_util.h"

using namespace SemanticsLib;
using semtest::phrase;
using semtest::u;
using semtest::w;

namespace {

XmlDocumentPtr load(const std::string& utf8Body) {
  XmlDocumentPtr doc = createXPathDocument(
      w("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n" + utf8Body).c_str());
  EXPECT_NE(doc, nullptr);
  return doc;
}

// The document's root element as UTF-8 text.
std::string body(const XmlDocument& doc) {
  // Keeps what follows the first "?>\n" and drops trailing line feeds, so "<?xml
  // ...?>\n<Entry/>\n" gives "<Entry/>"; text without that mark is kept whole. toText returns
  // engine text, so u() converts it back to UTF-8 first.
  std::string text = u(doc.toText());
  const std::size_t start = text.find("?>\n");
  text = start == std::string::npos ? text : text.substr(start + 3);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// Each test gets fresh dictionaries, so a maker setting changed in one test is not seen by
// another. SetUp selects Russian before the test body runs, which phrase() needs because it takes
// the stress mark from the current alphabet.
class Marking : public ::testing::Test {
 protected:
  void SetUp() override { CoreLib::setLanguage(CoreLib::LangRussian); }
  CoreLib::CPtr<SynonymDict> synonyms{new SynonymDict};
  CoreLib::CPtr<EpithetDict> epithets{new EpithetDict};
};

// With sense 0, every <w> whose whole text equals the phrase gets selected="true", as does its
// enclosing SubEntry or Sense, and the other attributes stay. A <w> that only contains the phrase
// gets a <sel> wrapper instead, and the Heading is left alone.
TEST_F(Marking, SynonymRowsMarkEveryEqualWordAndItsPart) {
  const std::string entry =
      "<Entry><Heading>большой</Heading>"
      "<SubEntry n=\"1\"><w id=\"1\">огромный</w><w>крупный</w></SubEntry>"
      "<Sense n=\"2\"><w class=\"x\">огромный</w></Sense><w>огромный дом</w></Entry>";
  auto doc = load(entry);
  HtmlEntryMaker& maker = synonyms->getEntryMaker();
  EXPECT_TRUE(maker.markQueryWord(*doc, phrase("огромный"), 0));
  EXPECT_EQ(body(*doc),
            "<Entry><Heading>большой</Heading>"
            "<SubEntry n=\"1\" selected=\"true\"><w id=\"1\" selected=\"true\">огромный</w>"
            "<w>крупный</w></SubEntry>"
            "<Sense n=\"2\" selected=\"true\"><w class=\"x\" selected=\"true\">огромный</w></Sense>"
            "<w><sel>огромный</sel> дом</w></Entry>");
  // First match only: one row.
  doc = load(entry);
  maker.setFirstMatchOnly(true);
  EXPECT_TRUE(maker.markQueryWord(*doc, phrase("огромный"), 0));
  EXPECT_EQ(body(*doc).find("<w class=\"x\" selected"), std::string::npos);
  // The setting stays on the maker, which belongs to the fixture's dictionary, so it is turned off
  // again before the further calls in this test.
  maker.setFirstMatchOnly(false);
  // A sense that no element carries marks nothing; an empty phrase neither.
  doc = load(entry);
  // No element carries n="7", so nothing in the entry is in scope.
  EXPECT_FALSE(maker.markQueryWord(*doc, phrase("огромный"), 7));
  EXPECT_FALSE(maker.markQueryWord(*doc, DictLib::Phrase(), 0));
  EXPECT_FALSE(maker.markMatches(*doc, phrase("огромный"), -1, "w", false));
  // All three failed calls ran on the same document, loaded once, and none of them left a selected
  // attribute behind.
  EXPECT_EQ(body(*doc).find("selected"), std::string::npos);
}

TEST_F(Marking, APhraseInsideALongerTextIsCutOutInPlace) {
  // The element keeps its name and attributes; the blanks around the words stay.
  auto doc = load(
      "<Entry><Heading>дом</Heading><Sense n=\"1\"><w id=\"7\" lang=\"ru\">очень   старый "
      "дом у\nреки</w></Sense></Entry>");
  HtmlEntryMaker& maker = synonyms->getEntryMaker();
  // The enclosing Sense is selected, but the <w> is not, because its text is only partly the
  // phrase. The expected output keeps the three blanks before старый and writes the line feed
  // after у as a single space.
  EXPECT_TRUE(maker.markQueryWord(*doc, phrase("старый дом"), 0));
  EXPECT_EQ(body(*doc),
            "<Entry><Heading>дом</Heading><Sense n=\"1\" selected=\"true\"><w id=\"7\" "
            "lang=\"ru\">очень   <sel>старый дом</sel> у реки</w></Sense></Entry>");
  // One word with its stress marks: the cut takes the mark with its vowel.
  doc = load("<Entry><Heading>x</Heading><w n=\"2\">и ко^т, и пёс</w><w>ко^т</w></Entry>");
  // The query's stress written with "'" matches the stored "^", and the cut takes "ко^т" whole
  // into <sel>. Only the first <w> is checked here.
  EXPECT_TRUE(maker.markMatches(*doc, phrase("ко'т"), 0, "w", true));
  EXPECT_NE(body(*doc).find("<w n=\"2\">и <sel>ко^т</sel>, и пёс</w>"), std::string::npos);
  // In an element of several children, the first text node holding the word is cut.
  doc = load("<Entry><Heading>x</Heading><w a=\"1\">серый <i>и</i> пушистый кот</w></Entry>");
  // "серый " does not hold the word and the <i> child is passed over, so the cut lands in the
  // trailing text node " пушистый кот".
  EXPECT_TRUE(maker.markMatches(*doc, phrase("кот"), 0, "w", true));
  EXPECT_NE(body(*doc).find("<w a=\"1\">серый <i>и</i> пушистый <sel>кот</sel></w>"),
            std::string::npos);
}

// A plain element is compared with its stress; only one that writes alternatives is
// compared as combinations of text.
TEST_F(Marking, StressDecidesOnlyWhenBothSidesCarryIt) {
  // Two homographs that differ only in where the stress falls, each in its own numbered sense.
  const std::string entry =
      "<Entry><Heading>x</Heading><Sense n=\"1\"><w>за^мок</w></Sense><Sense n=\"2\">"
      "<w>замо^к</w></Sense></Entry>";
  HtmlEntryMaker& maker = epithets->getEntryMaker();
  auto doc = load(entry);
  maker.setFirstMatchOnly(false);
  // A stressed query matches only the element stressed the same way.
  EXPECT_TRUE(maker.markQueryWord(*doc, phrase("замо'к"), 0));
  EXPECT_EQ(body(*doc).find("<w selected=\"true\">за^мок"), std::string::npos);
  EXPECT_NE(body(*doc).find("<w selected=\"true\">замо^к"), std::string::npos);
  doc = load(entry);
  // An unstressed query matches both elements, because stress is compared only when both sides
  // carry it.
  EXPECT_TRUE(maker.markQueryWord(*doc, phrase("замок"), 0));
  EXPECT_NE(body(*doc).find("<w selected=\"true\">за^мок"), std::string::npos);
  EXPECT_NE(body(*doc).find("<w selected=\"true\">замо^к"), std::string::npos);
  // Only inside sense 2; nothing matches there, so the plain maker marks that sense.
  doc = load(entry);
  // The search is limited to sense 2, where замо^к does not match за'мок. The call reports false,
  // yet the sense element still gets selected and no <w> does.
  EXPECT_FALSE(maker.markQueryWord(*doc, phrase("за'мок"), 2));
  EXPECT_NE(body(*doc).find("<Sense n=\"2\" selected=\"true\">"), std::string::npos);
  EXPECT_EQ(body(*doc).find("<w selected"), std::string::npos);
}

TEST_F(Marking, AlternativesOfAnElementMatchWhole) {
  // The <w> holds an alternative in <v>. The phrase matches the element as a whole, so the <w> is
  // selected rather than cut with <sel>.
  auto doc = load("<Entry><Heading>x</Heading><w>большой <v>огромный</v> дом</w></Entry>");
  EXPECT_TRUE(epithets->getEntryMaker().markQueryWord(*doc, phrase("огромный дом"), 0));
  EXPECT_NE(body(*doc).find("<w selected=\"true\">"), std::string::npos);
}

// Each test builds a grammatical dictionary from the lemma file in its own temporary directory.
// morph is declared before dict, so the explanatory dictionary is destroyed first and never
// outlives the pointer it was handed.
class Repetitions : public ::testing::Test {
 protected:
  void SetUp() override {
    CoreLib::setLanguage(CoreLib::LangRussian);
    morph = morphtest::buildSearchDictionary(
        morphDir, {std::string(LYRVANE_TESTDATA_DIR) + "/semantic_lemmas.txt"});
    dict->setMorphDict(morph.get());
  }
  // Loads the entry, expands the headword repetitions in place and returns the root element as
  // UTF-8 text.
  std::string expand(const std::string& entry) {
    auto doc = load(entry);
    dict->getEntryMaker().expandHeadwordRepetitions(*doc);
    return body(*doc);
  }

  morphtest::TempDir morphDir;
  CoreLib::CPtr<DictLib::MorphDict> morph;
  CoreLib::CPtr<ExplanatoryDict> dict{new ExplanatoryDict};
};

// An <r> is written out from the heading. A lone letter with a point becomes the whole heading,
// and the point is kept only when the abbreviation ends the example ("вот к." gives "вот кот."). A
// hyphen stands for the rest of the heading ("ко-ами" gives "котами"), and the abbreviation's
// capital letter carries over.
TEST_F(Repetitions, AbbreviationsAreWrittenOutFromTheHeadwordForms) {
  struct Case {
    const char* heading;
    const char* example;
    const char* expanded;
  } cases[] = {
      {"кот", "<r a=\"1\">к.</r> спит", "<r a=\"1\">кот</r> спит"},
      {"кот", "вот <r>к.</r>", "вот <r>кот.</r>"},
      {"кот", "<r>К.</r> спит", "<r>Кот</r> спит"},
      {"Кот", "<r>к.</r> спит", "<r>Кот</r> спит"},  // letters compared without case
      {"кот", "с <r>ко-ами</r>", "с <r>котами</r>"},
      {"кот", "с <r>Ко-ом</r>", "с <r>Котом</r>"},
      {"кот", "<r>кошка.</r>", "<r>кошка.</r>"},  // no beginning of the word
      {"дом", "у <r>д.</r>", "у <r>дом.</r>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.example);
    const std::string entry = std::string("<Entry><Heading>") + c.heading +
                              "</Heading><Sense><e>" + c.example + "</e></Sense></Entry>";
    const std::string out = expand(entry);
    // On failure, the streamed out prints the whole expanded entry next to the trace of the
    // example.
    EXPECT_NE(out.find(std::string("<e>") + c.expanded + "</e>"), std::string::npos) << out;
  }
}

// Forms of the heading found in the example are wrapped in <r> and keep their own case ("Коты"),
// while the attributes of Sense and <e> stay.
TEST_F(Repetitions, ExamplesWithoutAbbreviationsGetEveryFormWrapped) {
  EXPECT_EQ(expand("<Entry><Heading>кот</Heading><Sense n=\"1\"><e id=\"2\">видел кота, а Коты "
                   "спали</e></Sense></Entry>"),
            "<Entry><Heading>кот</Heading><Sense n=\"1\"><e id=\"2\">видел <r>кота</r>, а "
            "<r>Коты</r> спали</e></Sense></Entry>");
  // A heading of several words is sought as a sequence.
  EXPECT_NE(expand("<Entry><Heading>старый дом</Heading><Senses><Sense><e>жил в Старый дом "
                   "давно</e></Sense></Senses></Entry>")
                .find("<e>жил в <r>Старый дом</r> давно</e>"),
            std::string::npos);
  // Not an entry: nothing changes.
  EXPECT_EQ(expand("<LinkEntry><Heading>кот</Heading><Sense><e>кот</e></Sense></LinkEntry>"),
            "<LinkEntry><Heading>кот</Heading><Sense><e>кот</e></Sense></LinkEntry>");
}

// The heading is written once with the bracketed letters and once without them, in that order:
// вы(ка)тить gives выкатить, then вытить.
TEST_F(Repetitions, BracketedHeadingsGiveBothVariants) {
  auto doc = load("<Entry><Heading>вы(ка)тить</Heading></Entry>");
  DictLib::TextList forms;
  ASSERT_TRUE(dict->getEntryMaker().collectHeadingForms(
      selectSingleNode(doc->node(), "//Heading"), forms));
  ASSERT_EQ(forms.getSize(), 2);
  EXPECT_EQ(u(forms[0]), "выкатить");
  EXPECT_EQ(u(forms[1]), "вытить");
}

// The words are жил(0) Старый(1) дом(2) и(3) старый(4) до'м(5). Searching from 0 finds 1 despite
// the capital, and searching from 2 finds 4 because the unstressed дом matches до'м. The stressed
// sequence also finds 1, since Старый дом carries no stress. From 5 only one word is left, so the
// result is -1, as it is for an empty list.
TEST(WordSequences, FoundIgnoringCaseAndStressWhereOneSideHasNone) {
  CoreLib::setLanguage(CoreLib::LangRussian);
  DictLib::Phrase::Words words, sequence, stressed;
  phrase("жил Старый дом и старый до'м").splitWords(words);
  phrase("старый дом").splitWords(sequence);
  phrase("старый до'м").splitWords(stressed);
  EXPECT_EQ(findWordSequence(words, sequence, 0), 1);
  EXPECT_EQ(findWordSequence(words, sequence, 2), 4);
  EXPECT_EQ(findWordSequence(words, stressed, 0), 1);
  EXPECT_EQ(findWordSequence(words, sequence, 5), -1);
  EXPECT_EQ(findWordSequence(DictLib::Phrase::Words(), sequence, 0), -1);
}

}  // namespace
