// The synonym dictionary's source from mythes-ru's thesaurus: the reader's account of the
// lines it cannot use, the entries made of the headwords, and the spelling the grammatical
// dictionary gives a word.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include "corelib/Alphabet.h"
#include "databuild/MorphReadings.h"
#include "databuild/MythesThesaurus.h"
#include "databuild/SynonymSource.h"
#include "morphology/lemmatest_util.h"
#include "platform/Encoding.h"
#include "platform/TempDirTesting.h"
#include "semantics/HtmlEntryMaker.h"
#include "semantics/SemanticDicts.h"

namespace {

using DataTools::MythesThesaurus;

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(MythesThesaurus, ReadsBlocksAndListsWhatItCannotUse) {
  const std::string text =
      "\xEF\xBB\xBFUTF-8\n"
      "дом|2\n"
      "(синоним)|здание|изба||здание\n"
      "(антоним)|бездомность\n"
      "удирать (прост.)|1\n"
      "(синоним)|утекать (прост.)|дать  деру\n"
      "всегда|3\n"
      "(синоним)гда|завсегда\n"
      "(омоним)|всегда\n"
      "(синоним)|вечно\n"
      "лишний|2\n"
      "(синоним)|излишний\n"
      "просто строка\n"
      "(синоним)|сирота\n"
      "пустой|1\n"
      "(синоним)||\n";
  MythesThesaurus t;
  ASSERT_TRUE(t.read(text));
  ASSERT_EQ(t.headwords().size(), 4u);  // "пустой" has no usable line
  const auto& dom = t.headwords()[0];
  EXPECT_EQ(dom.headword.text, "дом");
  ASSERT_EQ(dom.lines.size(), 2u);
  EXPECT_EQ(dom.lines[0].relation, "синоним");
  ASSERT_EQ(dom.lines[0].words.size(), 2u);  // the empty field and the repeat dropped
  EXPECT_EQ(dom.lines[1].relation, "антоним");
  const auto& run = t.headwords()[1];
  EXPECT_EQ(run.headword.text, "удирать");
  EXPECT_EQ(run.headword.qualifier, "прост.");
  EXPECT_EQ(run.lines[0].words[0].qualifier, "прост.");
  EXPECT_EQ(run.lines[0].words[1].text, "дать деру");
  EXPECT_EQ(t.headwords()[2].lines.size(), 1u);  // "вечно" only
  EXPECT_EQ(t.emptyWords(), 3);
  EXPECT_EQ(t.repeatedWords(), 1);

  struct Expected {
    int line;
    const char* reason;
  } expected[] = {
      {8, "text between the relation and the first \"|\""},
      {9, "an unknown relation"},
      {11, "the count of relation lines is not the number that follow"},
      {13, "neither a headword line nor a relation line"},
      {14, "a relation line outside any headword"},
      {16, "no words"},
  };
  ASSERT_EQ(t.problems().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(t.problems()[i].lineNumber, expected[i].line) << i;
    EXPECT_EQ(t.problems()[i].reason, expected[i].reason) << i;
  }
}

TEST(MythesThesaurus, RefusesATextThatIsNoUtf8Thesaurus) {
  MythesThesaurus t;
  EXPECT_FALSE(t.read("KOI8-R\nдом|1\n(синоним)|здание\n"));
  EXPECT_FALSE(t.read(""));
  EXPECT_EQ(t.problems().size(), 1u);
}

// Readings by a table: a word not in it stays as given; the words of `unknown` are words
// the grammatical dictionary does not have.
class TableReadings : public DataTools::WordReadings {
 public:
  std::map<std::string, Spelling> table;
  std::set<std::string> unknown;
  Spelling spell(const std::string& word, const std::string& pos) override {
    auto it = table.find(pos.empty() ? word : word + " " + pos);
    if (it != table.end()) return it->second;
    Spelling s;
    s.text = word;
    s.known = !unknown.count(word);
    return s;
  }
};

// Every headword of the thesaurus, as if a review had kept all its cards.
std::set<std::string> allKept(const MythesThesaurus& t) {
  std::set<std::string> kept;
  for (const auto& h : t.headwords()) {
    std::string text = h.headword.text;
    for (std::size_t at; (at = text.find("ё")) != std::string::npos;) text.replace(at, 2, "е");
    kept.insert(text);
  }
  return kept;
}

const char kDescription[] = "<DictDescription><Title>Синонимы</Title></DictDescription>";

std::string source(const std::string& thesaurus, DataTools::WordReadings& readings,
                   DataTools::SynonymSourceStats& stats) {
  MythesThesaurus t;
  EXPECT_TRUE(t.read("UTF-8\n" + thesaurus));
  return DataTools::makeSynonymSource(t, readings, kDescription, "s.xsl", allKept(t), stats);
}

TEST(SynonymSource, MergesRepeatsAndSplitsHomonymsByPartOfSpeech) {
  TableReadings r;
  r.table["актёр"] = {"актёр", true, "м."};
  r.table["знать гл."] = {"знать", true, "нсв"};
  r.table["знать сущ."] = {"знать", true, "ж."};
  DataTools::SynonymSourceStats stats;
  const std::string xml = source(
      "актер|1\n(синоним)|артист\n"
      "знать (гл.)|1\n(синоним)|ведать|уметь\n"
      "знать (сущ.)|1\n(синоним)|аристократия\n"
      "актёр|2\n(синоним)|артист\n(сходный термин)|лицедей\n"
      "знать|1\n(синоним)|ведать\n"
      "изменять (кому)|1\n(синоним)|предавать\n"
      "изменять (что)|1\n(синоним)|менять\n",
      r, stats);
  // "актер" and "актёр" make one entry, its repeated line once.
  EXPECT_TRUE(has(xml,
                  "<Entry><Heading>актёр</Heading><Paradigm><Gram>м.</Gram></Paradigm>\n"
                  "<Sense n=\"1\"><Labels><l>синоним</l></Labels><w>артист</w></Sense>\n"
                  "<Sense n=\"2\"><Labels><l>сходный термин</l></Labels><w>лицедей</w></Sense>"
                  "</Entry>"))
      << xml;
  // Parts of speech split homonyms; the plain "знать" repeats the verb and joins it.
  EXPECT_TRUE(has(xml, "<Heading hom=\"1\">знать</Heading><Paradigm><Gram>нсв</Gram>")) << xml;
  EXPECT_TRUE(has(xml, "<Heading hom=\"2\">знать</Heading><Paradigm><Gram>ж.</Gram>")) << xml;
  EXPECT_FALSE(has(xml, "hom=\"3\"")) << xml;
  // Government stays one entry with the government on each sense.
  EXPECT_TRUE(has(xml, "<Labels><l>синоним</l></Labels><gov>кому</gov><w>предавать</w>")) << xml;
  EXPECT_TRUE(has(xml, "<Sense n=\"2\"><Labels><l>синоним</l></Labels><gov>что</gov>")) << xml;
  EXPECT_EQ(stats.entries, 4);
  EXPECT_EQ(stats.mergedHeadwords, 3);  // "актёр", "знать", "изменять (что)"
  EXPECT_EQ(stats.homonyms, 2);
  EXPECT_EQ(stats.headwordsWithGram, 3);
}

TEST(SynonymSource, AntonymsAreNoSynonymsAndTheSourceImports) {
  TableReadings r;
  r.table["горячий"] = {"горя^чий", true, "прил."};
  r.table["холодный"] = {"холо^дный", true, ""};
  r.table["злой"] = {"злой", true, "прил."};
  DataTools::SynonymSourceStats stats;
  const std::string xml = source(
      "горячий|3\n(синоним)|жаркий|пылкий (разг.)|ярый & злой\n(антоним)|холодный|"
      "ледяной (ирон.)\n(связанный термин)|кипяток\n",
      r, stats);
  EXPECT_TRUE(has(xml, "<Heading>горя^чий</Heading>")) << xml;
  EXPECT_TRUE(has(xml, "<w>пылкий<ls>разг.</ls></w><w>ярый &amp; злой</w>")) << xml;
  EXPECT_TRUE(has(xml,
                  "<Sense n=\"2\"><Labels><l>антоним</l></Labels><Antonyms><ant>холо^дный</ant>"
                  "<ant>ледяной<ls>ирон.</ls></ant></Antonyms></Sense>"))
      << xml;
  EXPECT_FALSE(has(xml, "<w>холо")) << xml;
  EXPECT_EQ(stats.senses, 3);
  EXPECT_EQ(stats.antonymSenses, 1);
  EXPECT_EQ(stats.words, 6);
  EXPECT_EQ(stats.singleWords, 5);
  EXPECT_EQ(stats.stressedWords, 1);
  EXPECT_EQ(stats.phraseWords, 3);  // a phrase's words are spelled one by one
  EXPECT_EQ(stats.stressedPhraseWords, 1);

  // The dictionary's own import takes every entry; a redirected query for the antonym
  // marks nothing in the card.
  CoreLib::setLanguage(CoreLib::LangRussian);
  Platform::Testing::TempDir dir("lyrvane_syn_");
  std::string crlf;
  for (char c : Platform::utf8ToCp1251(xml))
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::ofstream(dir.path("s.xml"), std::ios::binary) << crlf;
  CoreLib::CPtr<SemanticsLib::SynonymDict> dict(new SemanticsLib::SynonymDict);
  ASSERT_TRUE(dict->loadFromText(dir.path16("s.xml")));
  EXPECT_EQ(dict->getEntryCount(), 1u);
  EXPECT_EQ(dict->getErrorCount(), 1);  // the closing lines only
  auto& maker = dict->getEntryMaker();
  maker.setMarkQueryWord(true);
  DictLib::Phrase cold;
  cold.parseMarkedText(Platform::utf8ToCp1251("холодный").c_str());
  maker.setQueryPhrase(cold);
  EXPECT_FALSE(has(maker.makeCard(0).c_str(), "sel")) << maker.makeCard(0).c_str();
}

TEST(SynonymSource, TheSupplementReplacesAHeadwordsEntriesOrAddsIt) {
  std::vector<DataTools::SupplementEntry> ours;
  std::string error;
  ASSERT_TRUE(DataTools::readSupplement(
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Dictionary><Body>\n"
      "<Entry><Heading>знать</Heading>\n<Sense n=\"1\"><Labels><l>синоним</l></Labels>"
      "<w>ве^дать</w></Sense></Entry>\n\n"
      "<Entry><Heading>весёлый</Heading><Sense n=\"1\"><Labels><l>синоним</l></Labels>"
      "<w>ра^достный</w></Sense></Entry>\n\n"
      "<Entry><Heading>мо^ре</Heading><Sense n=\"1\"><Labels><l>сходный термин</l></Labels>"
      "<w>океа^н</w></Sense></Entry>\n</Body></Dictionary>\n",
      ours, error))
      << error;
  ASSERT_EQ(ours.size(), 3u);
  EXPECT_EQ(ours[1].headword, "веселый");
  EXPECT_EQ(ours[2].headword, "море");

  TableReadings r;
  MythesThesaurus t;
  ASSERT_TRUE(
      t.read("UTF-8\n"
             "знать (гл.)|1\n(синоним)|уметь\n"
             "весело|1\n(синоним)|радостно\n"
             "знать (сущ.)|1\n(синоним)|аристократия\n"
             "веселый|1\n(синоним)|весельчак\n"
             "мор|1\n(синоним)|чума\n"));
  DataTools::SynonymSourceStats stats;
  const std::string xml =
      DataTools::makeSynonymSource(t, r, kDescription, "s.xsl", allKept(t), stats, ours);
  // Ours stands where the thesaurus's first entry of the headword stood; both homonyms of
  // "знать" and the "веселый" without "ё" are gone; "море", new, comes last.
  const std::size_t know = xml.find("<w>ве^дать</w>"), merry = xml.find("<w>ра^достный</w>"),
                    gladly = xml.find("<w>радостно</w>"), plague = xml.find("<w>чума</w>"),
                    sea = xml.find("<w>океа^н</w>");
  ASSERT_NE(sea, std::string::npos) << xml;
  EXPECT_TRUE(know < gladly && gladly < merry && merry < plague && plague < sea) << xml;
  for (const char* gone : {"уметь", "аристократия", "весельчак", "hom="})
    EXPECT_FALSE(has(xml, gone)) << gone;
  EXPECT_EQ(stats.supplementEntries, 3);
  EXPECT_EQ(stats.replacedEntries, 3);

  // An entry left open is refused with its line, never dropped unseen.
  ours.clear();
  EXPECT_FALSE(DataTools::readSupplement(
      "<Body>\n<Entry><Heading>кот</Heading>\n\n<Entry><Heading>пёс</Heading></Entry>", ours,
      error));
  EXPECT_EQ(error, "the entry at line 2 is not closed");
  EXPECT_FALSE(DataTools::readSupplement("<Entry><Sense/></Entry>", ours, error));
  EXPECT_EQ(error, "the entry at line 1 has no heading");
}

// A card of the thesaurus reaches the dictionary only where the review kept it; a card the
// review mended or replaced, or never read, stays out, and the supplement stands for the
// headword where it has an entry.
TEST(SynonymSource, WritesOnlyTheThesaurusCardsTheReviewKept) {
  std::set<std::string> kept;
  std::string error;
  ASSERT_TRUE(DataTools::readReview(
      "rank\tlemma\tverdict\treason\r\n1\tдом\tkept\tsound\r\n2\tзна^ть\tmended\tthin\n"
      "3\tактёр\tkept\tsound\n4\tмир\treplaced\tanother card\n",
      kept, error))
      << error;
  EXPECT_EQ(kept, (std::set<std::string>{"дом", "актер"}));
  // A verdict misspelt, a column missing: the table is refused with the line.
  EXPECT_FALSE(DataTools::readReview("lemma\tverdict\nдом\tkeep\n", kept, error));
  EXPECT_EQ(error, "line 2 has no lemma or a verdict other than kept, mended or replaced");
  EXPECT_FALSE(DataTools::readReview("rank\tlemma\n1\tдом\n", kept, error));
  EXPECT_FALSE(DataTools::readReview("", kept, error));

  std::vector<DataTools::SupplementEntry> ours;
  ASSERT_TRUE(DataTools::readSupplement(
      "<Entry><Heading>зна^ть</Heading><Sense n=\"1\"><Labels><l>синоним</l></Labels>"
      "<w>ве^дать</w></Sense></Entry>\n",
      ours, error));
  TableReadings r;
  MythesThesaurus t;
  ASSERT_TRUE(
      t.read("UTF-8\n"
             "дом|1\n(синоним)|здание\n"
             "знать|1\n(синоним)|уметь\n"
             "мир|1\n(синоним)|вселенная\n"
             "актер|1\n(синоним)|артист\n"
             "здание|1\n(синоним)|библиотека|завод|театр\n"));
  DataTools::SynonymSourceStats stats;
  const std::string xml = DataTools::makeSynonymSource(
      t, r, kDescription, "s.xsl", std::set<std::string>{"дом", "актер"}, stats, ours);
  for (const char* in : {"<w>здание</w>", "<w>артист</w>", "<w>ве^дать</w>"})
    EXPECT_TRUE(has(xml, in)) << in << "\n" << xml;
  for (const char* out : {"уметь", "вселенная", "библиотека"}) EXPECT_FALSE(has(xml, out)) << out;
  EXPECT_EQ(stats.keptEntries, 2);
  EXPECT_EQ(stats.unreviewedEntries, 2);
  EXPECT_EQ(stats.replacedEntries, 1);
  EXPECT_EQ(stats.supplementEntries, 1);

  // No review: the supplement alone.
  const std::string none =
      DataTools::makeSynonymSource(t, r, kDescription, "s.xsl", {}, stats, ours);
  EXPECT_FALSE(has(none, "<w>здание</w>"));
  EXPECT_TRUE(has(none, "<w>ве^дать</w>"));
  EXPECT_EQ(stats.unreviewedEntries, 4);
}

// Lines the thesaurus damaged are not passed on: an item with a piece cut out of the word
// another copy of the line has, a word split by a "|", another headword's lines glued into
// a block; nor is the headword given as its own synonym.
TEST(SynonymSource, DropsDamagedItemsAndTheHeadwordItself) {
  TableReadings r;
  r.unknown = {"мног", "вом", "нгда"};
  DataTools::SynonymSourceStats stats;
  MythesThesaurus t;
  ASSERT_TRUE(
      t.read("UTF-8\n"
             "людный|2\n(синоним)|мног|людный|населенный|обитаемый\n(синоним)|многолюдный\n"
             "многолюдный|1\n(синоним)|людный|населенный|обитаемый\n"
             "все|3\n(синоним)|огулом|вом объеме|сполна|целиком\n(синоним)гда|завсегда\n"
             "(синоним)|вечно|нгда|вовек\n"
             "всегда|2\n(синоним)|завсегда\n(синоним)|вечно|навсегда|вовек\n"
             "целиком|1\n(синоним)|огулом|во всем объеме|сполна|целиком\n"));
  EXPECT_EQ(t.foreignLines(), 1);
  const std::string xml =
      DataTools::makeSynonymSource(t, r, kDescription, "s.xsl", allKept(t), stats);
  EXPECT_TRUE(has(xml,
                  "<Entry><Heading>людный</Heading>\n<Sense n=\"1\"><Labels><l>синоним</l>"
                  "</Labels><w>населенный</w><w>обитаемый</w></Sense>"))
      << xml;
  EXPECT_TRUE(has(xml,
                  "<Entry><Heading>все</Heading>\n<Sense n=\"1\"><Labels><l>синоним</l>"
                  "</Labels><w>огулом</w><w>сполна</w><w>целиком</w></Sense></Entry>"))
      << xml;
  // The other copies keep what they have.
  EXPECT_TRUE(has(xml, "<w>вечно</w><w>навсегда</w><w>вовек</w>")) << xml;
  EXPECT_TRUE(has(xml, "<w>огулом</w><w>во всем объеме</w><w>сполна</w></Sense>")) << xml;
  for (const char* gone : {"мног<", "вом объеме<", "нгда"}) EXPECT_FALSE(has(xml, gone)) << gone;
  EXPECT_EQ(stats.damagedWords, 2);
  EXPECT_EQ(stats.selfSynonyms, 2);
}

class MorphReadingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CoreLib::setLanguage(CoreLib::LangRussian);
    morph = morphtest::buildSearchDictionary(
        dir, {std::string(LYRVANE_TESTDATA_DIR) + "/synonym_lemmas.txt"});
  }
  morphtest::TempDir dir;
  CoreLib::CPtr<DictLib::MorphDict> morph;
};

TEST_F(MorphReadingsTest, StressAndGrammarOnlyWhereTheyAreCertain) {
  DataTools::MorphReadings readings(*morph);
  struct Case {
    const char* word;
    const char* pos;
    const char* text;
    bool stressKnown;
    const char* gram;
  } cases[] = {
      {"горячий", "", "горя^чий", true, "прил."},
      {"замок", "", "замок", false, ""},        // за́мок and замо́к
      {"теплый", "", "тёплый", true, "прил."},  // "ё" restored, stressed without a mark
      {"дом", "", "дом", true, "м."},           // one vowel
      {"роза", "", "ро^за", true, "ж."},        // the name is not meant
      {"Роза", "", "Роза", false, ""},          // which of the two is not ours to say
      {"пафос", "", "пафос", false, "м."},      // the stress is open
      {"знать", "", "знать", true, ""},         // two parts of speech
      {"знать", "гл.", "знать", true, "нсв"},
      {"женить", "", "жени^ть", true, "св и нсв"},  // both aspects in one paradigm
      {"сапоги", "", "сапоги^", true, ""},          // a form, not a lemma
      {"Штаты", "", "Шта^ты", true, ""},            // the capital of the source kept
      {"небывальщина", "", "небывальщина", false, ""},
      // The verb's past "пекло́" may have lent the noun its stress; "силу" is a form of two
      // nouns. The source's case is kept: "того" is not the country, "поля" not the name,
      // "об" not the abbreviation; "по́ля" and "поля́" are both forms of "поле".
      {"пекло", "", "пекло", false, "ср."},
      {"пекло", "сущ.", "пекло", false, "ср."},  // the noun asked for, its stress still lent
      {"силу", "", "силу", false, ""},
      {"того", "", "того^", true, ""},
      {"поля", "", "поля", false, ""},
      {"об", "", "об", true, "предлог"},
  };
  for (const Case& c : cases) {
    const auto s = readings.spell(c.word, c.pos);
    EXPECT_EQ(s.text, c.text) << c.word;
    EXPECT_EQ(s.stressKnown, c.stressKnown) << c.word;
    EXPECT_EQ(s.gram, c.gram) << c.word;
  }
  // In a phrase a word may be any form: "силу" of "в силу" is still two nouns' form, "того"
  // of "кроме того" the pronoun's.
  EXPECT_EQ(readings.spellInPhrase("силу").text, "силу");
  EXPECT_EQ(readings.spellInPhrase("того").text, "того^");
  // The country or the pronoun, stressed alike; the capital is the source's.
  EXPECT_EQ(readings.spellInPhrase("Того").text, "Того^");
}

}  // namespace
