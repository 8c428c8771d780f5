// The front end's synonym, epithet and explanatory cards, run as a user runs them: a
// process in a program folder of its own holding small compiled dictionaries.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/FrontEndTesting.h"
#include "corelib/Alphabet.h"
#include "dictlib/grammar/DGramTab.h"
#include "fuzz/HtmlCleanWalk.h"
#include "morphology/MorphDict.h"
#include "morphology/MorphLemmaList.h"
#include "morphology/MorphSourceBuilder.h"
#include "platform/Encoding.h"
#include "platform/testing/RealData.h"
#include "semantics/SemanticDicts.h"

namespace fs = std::filesystem;
using LyrvaneCli::Testing::compileXmlDict;
using LyrvaneCli::Testing::quoted;
using LyrvaneCli::Testing::readFile;

namespace {

struct Result : LyrvaneCli::Testing::ProcessResult {
  bool has(const std::string& text) const { return out.find(text) != std::string::npos; }
};

class SemanticCards : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    CoreLib::setLanguage(CoreLib::LangRussian);
    root = fs::temp_directory_path() / ("lyrvane_cards_" + std::to_string(::getpid()));
    fs::create_directories(root);
    compileXmlDict<SemanticsLib::SynonymDict>(
        root, "rus_synonyms_all",
        "<Entry><Heading>ко^т</Heading><Sense n=\"1\"><Labels><l>разг.</l></Labels>"
        "<w>ко^шка</w><w>котя^ра</w><Comment>о самце</Comment></Sense>"
        "<Links><hw>пёс</hw></Links></Entry>\r\n\r\n"
        "<Entry><Heading>пёс</Heading><Sense><w>собака</w></Sense></Entry>\r\n\r\n"
        "<LinkEntry><Heading>котофей</Heading><Links><hw>кот</hw></Links></LinkEntry>\r\n\r\n"
        "<Entry><Heading>горя^чий</Heading><Sense n=\"1\"><Labels><l>синоним</l></Labels>"
        "<w>жа^ркий</w><w>горячу^щий<ls>разг.</ls></w></Sense><Sense n=\"2\"><Labels>"
        "<l>антоним</l></Labels><Antonyms><ant>холо^дный</ant></Antonyms></Sense>"
        "<Sense n=\"3\"><Labels><l>сходный термин</l></Labels><w>раскалённый</w></Sense>"
        "</Entry>\r\n\r\n"
        "<Entry><Heading>бере^чь</Heading><Sense><w>храни^ть</w></Sense></Entry>\r\n\r\n"
        "<Entry><Heading hom=\"1\">за^мок</Heading><Sense><w>дворе^ц</w></Sense></Entry>\r\n\r\n"
        "<Entry><Heading hom=\"2\">замо^к</Heading><Sense><w>запо^р</w></Sense></Entry>\r\n\r\n"
        "<Entry><Heading>му^ка</Heading><Sense><w>терза^ние</w></Sense></Entry>\r\n\r\n"
        "<Entry><Heading>малы^шка</Heading><Sense><w>кро^шка</w></Sense></Entry>\r\n\r\n"
        "<Entry><Heading>строфа^</Heading><Sense><w>купле^т</w></Sense></Entry>");
    compileXmlDict<SemanticsLib::EpithetDict>(
        root, "rus_epithets_all",
        "<Entry><Heading>кот</Heading><WordSet><w count=\"3\">пушистый</w></WordSet></Entry>");
    compileXmlDict<SemanticsLib::ExplanatoryDict>(
        root, "rus_BTS_explanatory",
        "<Entry><Heading>кот</Heading><Sense n=\"1\"><Definition>домашнее животное</Definition>"
        "</Sense></Entry>");
    fs::copy_file(LYRVANE_EXE, root / "lyrvane", fs::copy_options::overwrite_existing);
    // The grammatical dictionary every program folder holds, with the lemma of the cards.
    std::vector<DictLib::MorphSourceLemma> lemmas;
    std::string error;
    // Homographs: бе́рег and бере́чь's past берёг, за́мок and замо́к, му́ка and мука́. And
    // stresses of the grammatical dictionary that are no word: малышка́ (a feminine, beside
    // the genitive of the rare малышо́к) for малы́шка, стро́фа for строфа́.
    ASSERT_TRUE(DictLib::parseMorphLemmaList(
        "= 1\nко'т\tС мр,ед,им,од\nкота'\tС мр,ед,рд,од\n"
        "= 1\nбе'рег\tС мр,ед,им,но\n= 1\nбере'чь\tИНФ нс,пе\nберёг\tГ нс,пе,прш,мр,ед\n"
        "= 1\nза'мок\tС мр,ед,им,но\n= 1\nзамо'к\tС мр,ед,им,но\n"
        "= 1\nму'ка\tС жр,ед,им,но\n= 1\nмука'\tС жр,ед,им,но\n"
        "= 1\nмалышка'\tС жр,ед,им,од\n= 1\nмалышо'к\tС мр,ед,им,од\nмалышка'\tС мр,ед,рд,од\n"
        "= 1\nстро'фа\tС жр,ед,им,но\n",
        DictLib::DGramTab::instance(0), lemmas, error))
        << error;
    DictLib::MorphSourceBuilder sources;
    for (const auto& lemma : lemmas) sources.addLemma(lemma);
    sources.writeText(Platform::utf8ToUtf16((root / "morph").string()));
    std::ofstream(root / "morph.txt").flush();
    CoreLib::CPtr<DictLib::MorphDict> morph(new DictLib::MorphDict);
    ASSERT_TRUE(morph->loadFromText(Platform::utf8ToUtf16((root / "morph.txt").string())));
    ASSERT_TRUE(morph->saveToFile(Platform::utf8ToUtf16((root / "rus_morph.dic").string())));
  }
  static void TearDownTestSuite() { fs::remove_all(root); }

  static Result run(const std::vector<std::string>& args, const std::string& input = "") {
    Result r;
    static_cast<LyrvaneCli::Testing::ProcessResult&>(r) =
        LyrvaneCli::Testing::runProgram(root / "lyrvane", args, input, root);
    return r;
  }

  static fs::path root;
};
fs::path SemanticCards::root;

TEST_F(SemanticCards, TextShowsTheCardReadably) {
  const Result r = run({"synonyms", "кот"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The headword and the words with their stress, the label and the linked entry.
  EXPECT_TRUE(r.has("ко\xCC\x81т")) << r.out;
  EXPECT_TRUE(r.has("ко\xCC\x81шка, котя\xCC\x81ра")) << r.out;
  EXPECT_TRUE(r.has("разг.")) << r.out;
  EXPECT_TRUE(r.has("собака")) << r.out;
  // Detail level by its name: the comment goes at the normal level.
  EXPECT_TRUE(r.has("о самце"));
  EXPECT_FALSE(run({"synonyms", "DetailLevel=normal", "кот"}).has("о самце"));
  EXPECT_FALSE(run({"synonyms", "ExpandLinks=-", "кот"}).has("собака"));
}

TEST_F(SemanticCards, HtmlIsTheWholeCard) {
  const Result r = run({"synonyms", "--html", "котофей"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // A page of its own, with the card styles in its head.
  EXPECT_EQ(r.out.rfind("<!DOCTYPE html>", 0), 0u) << r.out;
  EXPECT_TRUE(r.has("<style type=\"text/css\" media=\"all\">")) << r.out;
  EXPECT_TRUE(r.has(".Entry b.ant {")) << r.out;
  EXPECT_TRUE(r.has("main.css")) << r.out;
  // A redirect shows its target with the query marked.
  EXPECT_TRUE(r.has("<div class=\"Entry\" id=\"rus_synonyms_all\">")) << r.out;
  EXPECT_TRUE(r.has("к<u>о</u>шка")) << r.out;
  const Result e = run({"epithets", "--html", "кот"});
  EXPECT_TRUE(e.has("<b>пушистый</b>")) << e.out;
  const Result x = run({"explain", "кот"});
  EXPECT_TRUE(x.has("домашнее животное")) << x.out;
}

// Brief and minimal cards drop the relation labels, but not those that change what the
// words mean: an antonym, a similar term and a word's register keep theirs at every level,
// or they would read as plain synonyms.
TEST_F(SemanticCards, MeaningLabelsStayAtEveryDetailLevel) {
  for (const char* level : {"minimal", "brief", "normal", "full"}) {
    const Result r = run({"synonyms", std::string("DetailLevel=") + level, "горячий"});
    EXPECT_EQ(r.exitCode, 0) << level << r.err;
    for (const char* labelled :
         {"антоним холо\xCC\x81дный", "сходный термин раскалённый", "горячу\xCC\x81щий разг."}) {
      EXPECT_TRUE(r.has(labelled)) << level << ": " << labelled << "\n" << r.out;
      EXPECT_EQ(r.out.find(labelled, r.out.find(labelled) + 1), std::string::npos)
          << level << ": " << labelled << " twice\n"
          << r.out;
    }
  }
  EXPECT_FALSE(run({"synonyms", "DetailLevel=brief", "горячий"}).has("синоним"));
  const Result html = run({"synonyms", "--html", "DetailLevel=brief", "горячий"});
  EXPECT_TRUE(
      html.has("<span class=\"Antonyms\"><span class=\"label\">антоним</span> "
               "<b class=\"ant\">хол<u>о</u>дный</b></span>"))
      << html.out;
  EXPECT_TRUE(html.has("<span class=\"label\">сходный термин</span> <b>раскалённый</b>"))
      << html.out;
  EXPECT_TRUE(html.has("<b>горяч<u>у</u>щий <span class=\"label\">разг.</span></b>")) << html.out;
  EXPECT_TRUE(html.has(".Entry .Antonyms")) << html.out;
}

// A homograph is looked up as typed: the stress chooses the reading; a reading without an
// entry is named in the user's words, and what the word has is offered.
TEST_F(SemanticCards, TheTypedStressChoosesTheReading) {
  const std::string berég = "бе\xCC\x81рег: нет статьи.\n";
  struct Case {
    const char* query;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
  } cases[] = {
      {"бе'рег", {berég, "храни\xCC\x81ть"}, {}},
      {"берег", {berég, "храни\xCC\x81ть"}, {}},  // the question names the reading it lacks
      {"бере'г", {"храни\xCC\x81ть"}, {"нет статьи"}},
      {"берёг", {"храни\xCC\x81ть"}, {"нет статьи"}},
      {"замо'к", {"запо\xCC\x81р"}, {"дворе\xCC\x81ц", "нет статьи"}},
      {"за'мок", {"дворе\xCC\x81ц"}, {"запо\xCC\x81р", "нет статьи"}},
      {"замок", {"дворе\xCC\x81ц", "запо\xCC\x81р"}, {"нет статьи"}},
      // A stress that no form has: said, and what the word has offered.
      {"бере'чь", {"храни\xCC\x81ть"}, {"нет статьи"}},
      {"береч'ь", {}, {"храни"}},
      {"бе'речь", {"бе\xCC\x81речь: нет статьи.", "храни\xCC\x81ть"}, {}},
      // A pattern's lemmas are matches, not readings the word lacks.
      {"бер*", {"храни\xCC\x81ть"}, {"нет статьи"}},
      // A homograph the grammatical dictionary knows keeps its note where it lacks an entry.
      {"мука", {"мука\xCC\x81: нет статьи.", "терза\xCC\x81ние"}, {}},
      {"му'ка", {"терза\xCC\x81ние"}, {"нет статьи"}},
      // A stress of the grammatical dictionary whose word an entry heads under another
      // stress, one no reading has, is that word misstressed: no note for it, nor for the
      // form of another word that it spells.
      {"малышка", {"кро\xCC\x81шка"}, {"нет статьи"}},
      {"строфа", {"купле\xCC\x81т"}, {"нет статьи"}},
      // Typed so, it is what the user asked for.
      {"стро'фа", {"стро\xCC\x81фа: нет статьи.", "купле\xCC\x81т"}, {}},
  };
  for (const Case& c : cases) {
    const Result r = run({"synonyms", c.query});
    for (const std::string& text : c.shown) EXPECT_TRUE(r.has(text)) << c.query << "\n" << r.out;
    for (const std::string& text : c.hidden) EXPECT_FALSE(r.has(text)) << c.query << "\n" << r.out;
  }
  const Result note = run({"synonyms", "бе'рег"});
  EXPECT_EQ(note.exitCode, 0) << note.err;
  EXPECT_EQ(note.out.rfind(berég, 0), 0u) << note.out;
  const Result html = run({"synonyms", "--html", "бе'рег"});
  EXPECT_TRUE(
      html.has("<div class='msg'><div class='header'>б<u>е</u>рег: нет статьи.</div></div>"))
      << html.out;
}

// A word no entry answers gets the headwords nearest to it, on the terminal and as a card.
TEST_F(SemanticCards, AWordNotFoundGetsSuggestions) {
  const Result text = run({"synonyms", "котлета"});
  EXPECT_EQ(text.exitCode, 1);
  EXPECT_TRUE(text.has("error: Слово не найдено.\nПохожие слова: ко\xCC\x81т, котофей\n"))
      << text.out;
  const Result html = run({"synonyms", "--html", "котлета"});
  EXPECT_EQ(html.exitCode, 1);
  EXPECT_EQ(html.out.rfind("<!DOCTYPE html>", 0), 0u) << html.out;
  EXPECT_TRUE(
      html.has("<div class=\"msg error\">\nСлово не найдено.\n<div class=\"help\">"
               "Похожие слова: <b>к<u>о</u>т</b>, <b>котофей</b></div>"))
      << html.out;
  EXPECT_TRUE(html.has("</body>\n</html>\n")) << html.out;
}

TEST_F(SemanticCards, BatchAndErrors) {
  const Result r = run({"synonyms", "--batch"}, "кот DetailLevel=0\nнетслова\nпёс\n");
  EXPECT_EQ(r.exitCode, 1);  // one query found nothing
  EXPECT_TRUE(r.has("> кот")) << r.out;
  EXPECT_TRUE(r.has("error: Слово не найдено.")) << r.out;
  EXPECT_TRUE(r.has("собака")) << r.out;
  EXPECT_EQ(run({"synonyms", "Detail=1", "кот"}).exitCode, 2);
  EXPECT_EQ(run({"synonyms", "DetailLevel=7", "кот"}).exitCode, 2);
  EXPECT_EQ(run({"synonyms"}).exitCode, 2);
  const Result none = run({"synonyms", "Dictionaries=нет.dic", "кот"});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_NE(none.err.find("no synonyms dictionary"), std::string::npos) << none.err;
}

// xmldict_build joins a UTF-8 source written in parts and converts it for the import; a
// character the import's encoding lacks fails the build rather than turning into "?".
TEST_F(SemanticCards, BuildJoinsUtf8PartsAndRefusesWhatWindows1251Lacks) {
  const fs::path dir = root / "parts";
  fs::create_directories(dir);
  auto write = [&](const char* name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
  };
  write("head.xml",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<?xml-stylesheet type=\"text/xsl\" href=\"head.xsl\"?>\n<Dictionary>\n"
        "<DictDescription><Title>Эпитеты</Title><ShortName>e</ShortName></DictDescription>\n"
        "<Body>\n\n");
  write("a.xml", "<Entry><Heading>о^сень</Heading><WordSet><w>ра^нняя</w></WordSet></Entry>\n\n");
  write("b.xml", "<Entry><Heading>зима^</Heading><WordSet><w>лю^тая</w></WordSet></Entry>\n\n");
  write("bad.xml", "<Entry><Heading>о\xCC\x81сень</Heading></Entry>\n\n");
  write("end.xml", "</Body>\n</Dictionary>\n");
  auto build = [&](std::vector<std::string> parts) {
    std::string command = quoted(XMLDICT_BUILD_EXE) + " epithets";
    for (const std::string& p : parts) command += " " + quoted((dir / p).string());
    command += " " + quoted((dir / "out.dic").string()) + " >/dev/null 2>" +
               quoted((dir / "err.txt").string());
    fs::remove(dir / "out.dic");
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  ASSERT_EQ(build({"head.xml", "a.xml", "b.xml", "end.xml"}), 0) << readFile(dir / "err.txt");
  CoreLib::CPtr<SemanticsLib::EpithetDict> dict(new SemanticsLib::EpithetDict);
  ASSERT_TRUE(dict->loadFromFile(Platform::utf8ToUtf16((dir / "out.dic").string())));
  EXPECT_EQ(dict->getEntryCount(), 2u);
  EXPECT_EQ(Platform::cp1251ToUtf8(dict->getTitle().c_str()), "Эпитеты");

  EXPECT_EQ(build({"head.xml", "bad.xml", "end.xml"}), 1);
  EXPECT_NE(readFile(dir / "err.txt").find("line 7 of the joined source"), std::string::npos)
      << readFile(dir / "err.txt");
  EXPECT_FALSE(fs::exists(dir / "out.dic"));
  // Parts of a Windows-1251 source cannot be told apart from damage: refused.
  write("cp.xml", "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n");
  EXPECT_EQ(build({"cp.xml", "a.xml", "end.xml"}), 1);
}

// The cards of the real dictionaries that the build and data/build.sh make; skipped where
// they are not built.
class RealSemanticCards : public SemanticCards {
 protected:
  void SetUp() override {
    LYRVANE_SKIP_WITHOUT_REAL_DATA("rus_morph.dic", "rus_synonyms_all.dic", "rus_epithets_all.dic",
                                   "rus_BTS_explanatory.dic");
    const fs::path source = Platform::Testing::realDataFolder();
    static const char* const files[] = {"rus_morph.dic", "rus_synonyms_all.dic",
                                        "rus_epithets_all.dic", "rus_BTS_explanatory.dic"};
    folder = root / "real";
    fs::create_directories(folder);
    for (const char* name : files)
      fs::copy_file(source / name, folder / name, fs::copy_options::overwrite_existing);
    fs::copy_file(LYRVANE_EXE, folder / "lyrvane", fs::copy_options::overwrite_existing);
  }
  Result real(const std::vector<std::string>& args) {
    Result r;
    static_cast<LyrvaneCli::Testing::ProcessResult&>(r) =
        LyrvaneCli::Testing::runProgram(folder / "lyrvane", args, "", folder);
    return r;
  }
  // "'" after a stressed vowel as the text card writes it, a combining acute accent.
  static std::string stressed(const std::string& word) {
    std::string out;
    for (char c : word) out += c == '\'' ? std::string("\xCC\x81") : std::string(1, c);
    return out;
  }
  fs::path folder;
};

TEST_F(RealSemanticCards, SynonymsOfCommonWordsWithTheirRelations) {
  struct Case {
    const char* word;
    std::vector<const char*> lines;  // the start of a line of the card
  } cases[] = {
      // The reviewed cards of the frequent words: kinds of dwelling only related terms.
      {"дом",
       {"дом м.", "1. синоним здание (каменный дом): зда'ние, строе'ние",
        "7. связанный термин изба', ха'та"}},
      // The instant and the headlong run in senses of their own.
      {"быстро",
       {"бы'стро нареч.", "1. синоним ско'ро", "3. синоним в один миг: мгнове'нно",
        "4. синоним о беге: стремгла'в", "5. антоним ме'дленно"}},
      {"красивый",
       {"краси'вый прил.", "1. синоним о человеке, внешности: прекра'сный, приго'жий",
        "8. антоним некраси'вый"}},
      {"любовь", {"любо'вь ж.", "1. синоним влюблённость, страсть", "6. антоним не'нависть"}},
      // Antonyms apart, in their own last sense; heat and temper in senses of their own.
      {"горячий",
       {"1. синоним жа'ркий, раскалённый", "3. синоним о нраве: вспы'льчивый",
        "5. антоним холо'дный, ледяно'й"}},
      // A headword with "ё", found without it too; the supplement's entry in place of the
      // thesaurus's, which listed nouns among the adjectives.
      {"веселый",
       {"весёлый прил.", "2. синоним вызывающий смех: заба'вный",
        "5. антоним гру'стный, печа'льный"}},
      // The thesaurus's misleading entries mended: нега is bliss, not care; wandering and
      // fermenting apart; слёзы with its "ё".
      {"нега",
       {"не'га ж.", "1. синоним состояние блаженства: блаже'нство, наслажде'ние",
        "5. антоним му'ка"}},
      {"бродить", {"1. синоним ходи'ть, гуля'ть", "4. синоним о вине, тесте: ферменти'роваться"}},
      {"плакать", {"1. синоним лить слёзы, пролива'ть слёзы"}},
  };
  for (const Case& c : cases) {
    const Result r = real({"synonyms", c.word});
    EXPECT_EQ(r.exitCode, 0) << c.word << r.err;
    for (const char* line : c.lines)
      EXPECT_NE(("\n" + r.out).find("\n" + stressed(line)), std::string::npos)
          << c.word << ": " << line << "\n"
          << r.out;
  }
  // The antonyms are no synonym words of the card.
  const Result html = real({"synonyms", "--html", "горячий"});
  EXPECT_TRUE(html.has("<b class=\"ant\">хол<u>о</u>дный</b>")) << html.out;
  EXPECT_FALSE(html.has("<b>хол<u>о</u>дный</b>")) << html.out;
  EXPECT_FALSE(real({"synonyms", "весёлый"}).has("весельча")) << html.out;
  // At the brief level the plain synonyms lose their label, but an antonym keeps its own.
  const Result brief = real({"synonyms", "DetailLevel=brief", "быстро"});
  EXPECT_TRUE(brief.has(stressed("\n1. ско'ро, "))) << brief.out;
  EXPECT_TRUE(brief.has(stressed("\n5. антоним ме'дленно"))) << brief.out;
  // ...and so does a related term, which is no synonym.
  const Result house = real({"synonyms", "DetailLevel=minimal", "дом"});
  EXPECT_TRUE(house.has(stressed("\n7. связанный термин изба', ха'та"))) << house.out;
  EXPECT_FALSE(house.has("синоним")) << house.out;
}

// Homographs of the real dictionaries, looked up as typed: the stress chooses the reading,
// a reading without an entry is named, and what the word has is offered; the word asked
// without a stress offers every reading that has an entry.
TEST_F(RealSemanticCards, HomographsAsTyped) {
  struct Case {
    const char* query;
    const char* first;  // the start of the output
    const char* also;
    const char* hidden;
  } cases[] = {
      {"бе'рег", "бе'рег м.\n", nullptr, "бере'чь"},
      {"бере'г", "бере'чь нсв\n", nullptr, "бе'рег"},
      // A word of its own shows its card first; another word's card, found as its form,
      // opens under a note saying whose it is.
      {"берег", "бе'рег м.\n", "\nберёг — форма слова «бере'чь».\nбере'чь нсв\n", "нет статьи"},
      {"стали", "сталь: нет статьи.\nстать", nullptr, "форма слова"},
      {"пила", "пила': нет статьи.\nпила' — форма слова «пить».\nпить нсв\n", nullptr, nullptr},
      {"суть", "суть ж.\n", "\nсуть — форма слова «быть».\nбыть нсв\n", nullptr},
      {"у'же", "у'зкий: нет статьи.\nуже' нареч.\n", nullptr, nullptr},
      {"уже", "уже' нареч.\n", nullptr, "нет статьи"},
      {"вода", "вода' ж.\n", nullptr, "нет статьи"},
      // An adverb that is the short form of an adjective whose card is shown is answered
      // by that card; a noun beside another word's form is named.
      {"добро", "добро' ср.\n", "\nдо'бро — форма слова «до'брый».\nдо'брый прил.\n", "нет статьи"},
      {"сыр", "сыр: нет статьи.\nсыр — форма слова «сыро'й».\n", nullptr, nullptr},
      // Each homograph's card under the form of its own reading.
      {"порой", "поро'й нареч.\n", "\nпо'рой — форма слова «по'ра».\nпо'ра ж.\n",
       "«пора'».\nпо'ра ж."},
  };
  for (const Case& c : cases) {
    const Result r = real({"synonyms", c.query});
    EXPECT_EQ(r.exitCode, 0) << c.query << r.err;
    EXPECT_EQ(r.out.rfind(stressed(c.first), 0), 0u) << c.query << "\n" << r.out;
    if (c.also) {
      EXPECT_TRUE(r.has(stressed(c.also))) << c.query << "\n" << r.out;
    }
    if (c.hidden) {
      EXPECT_FALSE(r.has(stressed(c.hidden))) << c.query << "\n" << r.out;
    }
  }
  // Typed without stress, a word shows every entry spelled so, whichever readings the
  // grammatical dictionary knows (it has мо́лодец alone).
  const Result young = real({"explain", "молодец"});
  EXPECT_TRUE(young.has(stressed("мо'лодец м.\n")) && young.has(stressed("молоде'ц м.\n")))
      << young.out;
}

// A homograph asked in each of the three dictionaries: the card of the reading asked for
// comes first, or the note that it has none (му́ка has entries where мука́ has none); a word
// of its own never shows another word's card without a note saying whose it is.
TEST_F(RealSemanticCards, HomographsInEveryDictionary) {
  for (const char* command : {"synonyms", "epithets", "explain"}) {
    for (const char* query : {"мука'", "му'ка"}) {
      const Result r = real({command, query});
      if (r.exitCode == 1 && r.has("Слово не найдено")) continue;  // neither reading has one
      EXPECT_EQ(r.exitCode, 0) << command << " " << query << r.err;
      const std::string word = stressed(std::string(query));
      // The heading may carry its homonym's number (мука́2 beside му́ка1).
      const bool own = r.out.rfind(word + " ж.\n", 0) == 0 ||
                       (r.out.rfind(word, 0) == 0 && r.out.size() > word.size() + 1 &&
                        std::isdigit(static_cast<unsigned char>(r.out[word.size()])) &&
                        r.out.compare(word.size() + 1, std::string(" ж.\n").size(), " ж.\n") == 0);
      const bool none = r.out.rfind(word + ": нет статьи.\n", 0) == 0;
      EXPECT_TRUE(own || none) << command << " " << query << "\n" << r.out;
    }
    // суть is a word of its own and a form of быть.
    const Result r = real({command, "суть"});
    EXPECT_EQ(r.exitCode, 0) << command << r.err;
    EXPECT_EQ(r.out.rfind("суть ж.\n", 0), 0u) << command << "\n" << r.out;
    const std::size_t be = r.out.find("\nбыть ");
    if (be != std::string::npos) {
      const std::string note = "\nсуть — форма слова «быть».";
      EXPECT_EQ(r.out.rfind(note, be), be - note.size()) << command << "\n" << r.out;
    }
  }
  // A stress of the grammatical dictionary that is no word (малышка́, the genitive of the
  // rare малышо́к and a feminine misstressed; стро́фа; спи́на, the genitive of спин) gets no
  // note above the card of the word meant, in no dictionary; a homograph it knows does
  // (замо́к where only за́мок has an entry).
  for (const char* command : {"synonyms", "epithets", "explain"})
    for (const char* query : {"малышка", "строфа", "спина"}) {
      const Result r = real({command, query});
      if (r.exitCode == 1 && r.has("Слово не найдено")) continue;
      EXPECT_FALSE(r.has("нет статьи")) << command << " " << query << "\n" << r.out;
    }
  const Result lock = real({"explain", "замок"});
  if (!lock.has(stressed("замо'к м."))) {
    EXPECT_EQ(lock.out.rfind(stressed("замо'к: нет статьи.\n"), 0), 0u) << lock.out;
  }
  // The explanations have both readings of суть: the note is there to be seen.
  EXPECT_TRUE(real({"explain", "суть"}).has("суть — форма слова «быть».\nбыть нсв\n"));
  // Homonyms spelled alike come numbered, the commoner first, not in the order of their
  // definitions' text (which put the bridge pier before the bull).
  const Result bull = real({"explain", "бык"});
  EXPECT_EQ(bull.out.rfind("бык1 м.\nСамец", 0), 0u) << bull.out;
  EXPECT_TRUE(bull.has("\nбык2 м.\nОпора моста")) << bull.out;
}

// Readings the stress sources gave a word that no word has (коло́с beside ко́лос) are gone
// from the grammatical dictionary: no card names them, and the forms table shows the word's
// own reading alone. A real homograph keeps both readings, whatever its cards have.
TEST_F(RealSemanticCards, ReadingsOfNoWordAreGoneAndHomographsStay) {
  struct Case {
    const char* word;
    const char* right;
    const char* other;  // no word (gone), or the homograph's other reading (kept)
    bool homograph;
  } cases[] = {
      {"колос", "ко'лос", "коло'с", false},
      {"угол", "у'гол", "уго'л", false},
      {"девица", "деви'ца", "де'вица", false},
      {"ужин", "у'жин", "ужи'н", false},
      {"правило", "пра'вило", "прави'ло", false},
      {"лекарство", "лека'рство", "ле'карство", false},
      {"замок", "за'мок", "замо'к", true},
      {"мука", "му'ка", "мука'", true},
      {"пропасть", "про'пасть", "пропа'сть", true},
      {"волна", "волна'", "во'лна", true},
  };
  for (const Case& c : cases) {
    const Result forms = real({"forms", c.word});
    EXPECT_EQ(forms.exitCode, 0) << c.word << forms.err;
    // A reading stands in the table as a word of its own: a space or a line's end after it.
    const auto shows = [&](const char* reading) {
      return forms.has(std::string(reading) + " ") || forms.has(std::string(reading) + "\n");
    };
    EXPECT_TRUE(shows(c.right)) << c.word << "\n" << forms.out;
    EXPECT_EQ(shows(c.other), c.homograph) << c.word << "\n" << forms.out;
    if (c.homograph) continue;
    for (const char* command : {"synonyms", "epithets", "explain"}) {
      const Result r = real({command, c.word});
      EXPECT_FALSE(r.has(stressed(std::string(c.other) + ": нет статьи")))
          << command << " " << c.word << "\n"
          << r.out;
    }
  }
}

// The commonest words have a card of their own in each of the three dictionaries: the
// headword asked for first, never only a shorter word that one of its forms spells
// ("море" is a form of "мор").
TEST_F(RealSemanticCards, CommonWordsInAllThreeDictionaries) {
  const char* const heads[] = {"ночь ж.", "вода' ж.", "кот м.", "весна' ж.", "мо'ре ср."};
  for (const char* command : {"synonyms", "epithets", "explain"})
    for (const char* head : heads) {
      const std::string word = std::string(head).substr(0, std::string(head).find(' '));
      std::string plain;
      for (char c : word)
        if (c != '\'') plain += c;
      const Result r = real({command, plain});
      EXPECT_EQ(r.exitCode, 0) << command << " " << plain << r.err;
      EXPECT_EQ(r.out.rfind(stressed(head), 0), 0u) << command << " " << plain << "\n" << r.out;
    }
}

// An ordinal numeral is a word of its own: its cards open with it, not with a note that its
// cardinal ("один" of "первый") has none.
TEST_F(RealSemanticCards, AnOrdinalNumeralOpensItsOwnCard) {
  for (const char* command : {"epithets", "explain"}) {
    const Result r = real({command, "первый"});
    EXPECT_EQ(r.exitCode, 0) << command << r.err;
    EXPECT_EQ(r.out.rfind(stressed("пе'рвый прил.\n"), 0), 0u) << command << "\n" << r.out;
  }
  for (const char* command : {"synonyms", "epithets", "explain"})
    for (const char* query : {"первый", "пятый", "третий"})
      EXPECT_FALSE(real({command, query}).has("нет статьи")) << command << " " << query;
}

TEST_F(RealSemanticCards, EpithetsWithTheirReverseEntries) {
  Result r = real({"epithets", "осень"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.has(stressed("о'сень ж.\n1. время года\nра'нняя, по'здняя, золота'я, багря'ная")))
      << r.out;
  r = real({"epithets", "золотой"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.has(stressed("золото'й прил.\n"))) << r.out;
  EXPECT_TRUE(r.has(stressed(", о'сень, "))) << r.out;
  // A noun asked in another form finds its entry.
  EXPECT_TRUE(real({"epithets", "осенью"}).has(stressed("золота'я"))) << r.out;
  // An adjective of one vowel is one reverse entry, whether its nouns have it with a
  // stressed ending ("зла'я вью'га") or in its own form ("злой смех").
  r = real({"epithets", "злой"});
  EXPECT_EQ(r.out.find("прил."), r.out.rfind("прил.")) << r.out;
  EXPECT_TRUE(r.has(stressed("вью'га"))) << r.out;
  EXPECT_TRUE(r.has("смех")) << r.out;
}

TEST_F(RealSemanticCards, ExplanationsWithTheirExamples) {
  const Result r = real({"explain", "осень"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.has(stressed("о'сень ж."))) << r.out;
  EXPECT_TRUE(r.has("1. Время года между летом и зимой.")) << r.out;
  // The abbreviated repetitions of the headword are written out.
  EXPECT_TRUE(r.has("Ранняя осень.")) << r.out;
  EXPECT_TRUE(r.has("Поздней осенью.")) << r.out;
}

TEST_F(RealSemanticCards, CommonWordsHaveEpithetsAndSenses) {
  // The words people look up first: the epithet card lists the adjectives of the noun
  // itself and the explanation gives its own sense, not those of a shorter word or of
  // another homograph ("море" is not "мор").
  struct Case {
    const char* word;
    const char* epithet;
    const char* sense;
  } cases[] = {
      {"ночь", "звёздная", "Часть суток от вечера до утра"},
      {"вода", "роднико'вая", "Прозрачная жидкость без цвета и запаха"},
      {"кот", "пуши'стый", "Самец кошки"},
      {"весна", "ра'нняя", "Время года между зимой и летом."},
      {"море", "си'нее", "Большое пространство солёной воды"},
  };
  for (const Case& c : cases) {
    const Result e = real({"epithets", c.word});
    EXPECT_EQ(e.exitCode, 0) << c.word << e.err;
    EXPECT_TRUE(e.has(stressed(c.epithet))) << c.word << "\n" << e.out;
    const Result x = real({"explain", c.word});
    EXPECT_EQ(x.exitCode, 0) << c.word << x.err;
    EXPECT_TRUE(x.has(c.sense)) << c.word << "\n" << x.out;
  }
}

// The words of Russian verse (data/poet_words.tsv: theme, word, part of speech) have cards of
// their own headword, as data/coverage.py counts them: synonyms and explanations for at
// least 97% of the words, epithets for at least 97% of the nouns.
TEST_F(RealSemanticCards, APoetsWordsHaveCardsOfTheirOwn) {
  struct Word {
    std::string text, pos;
  };
  std::vector<Word> words;
  std::ifstream list(LYRVANE_POET_WORDS);
  ASSERT_TRUE(list) << LYRVANE_POET_WORDS;
  for (std::string line; std::getline(list, line);) {
    const size_t a = line.find('\t'), b = line.find('\t', a + 1);
    if (a != std::string::npos && b != std::string::npos)
      words.push_back({line.substr(a + 1, b - a - 1), line.substr(b + 1)});
  }
  ASSERT_GE(words.size(), 1500u);
  // A headword as the card writes it, for comparing with a word of the list: no markup,
  // no stress mark, "ё" as "е".
  const auto fold = [](std::string text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '<') {
        i = text.find('>', i);
        if (i == std::string::npos) break;
      } else if (text.compare(i, 2, "\xCC\x81") == 0) {
        ++i;
      } else if (text.compare(i, 2, "\xD1\x91") == 0) {
        out += "\xD0\xB5";
        ++i;
      } else if (text[i] != '\'' && text[i] != '^') {
        out += text[i];
      }
    }
    return out;
  };
  const struct {
    const char* command;
    bool nounsOnly;
  } kinds[] = {{"synonyms", false}, {"epithets", true}, {"explain", false}};
  for (const auto& kind : kinds) {
    std::string input;
    size_t asked = 0;
    for (const Word& w : words)
      if (!kind.nounsOnly || w.pos == "noun") input += w.text + "\n", ++asked;
    Result r;
    static_cast<LyrvaneCli::Testing::ProcessResult&>(r) = LyrvaneCli::Testing::runProgram(
        folder / "lyrvane", {kind.command, "--batch", "--html"}, input, folder);
    ASSERT_EQ(r.out.rfind("> ", 0), 0u) << kind.command << r.err;
    // One block per word: "> word", then its cards; a word counts when a card's headword
    // is the word itself.
    size_t found = 0;
    std::string missing;
    const std::string open = "<span class=\"Headword\">", close = "</span>";
    for (size_t at = 0; at < r.out.size();) {
      const size_t next = r.out.find("\n> ", at + 1);
      const std::string block =
          r.out.substr(at, next == std::string::npos ? std::string::npos : next - at);
      at = next == std::string::npos ? r.out.size() : next + 1;
      const size_t eol = block.find('\n');
      const std::string word =
          block.substr(2, eol == std::string::npos ? std::string::npos : eol - 2);
      bool own = false;
      for (size_t h = block.find(open); h != std::string::npos && !own;
           h = block.find(open, h + 1)) {
        const size_t end = block.find(close, h);
        own = end != std::string::npos &&
              fold(block.substr(h + open.size(), end - h - open.size())) == fold(word);
      }
      if (own)
        ++found;
      else
        missing += " " + word;
    }
    EXPECT_GE(found * 100, asked * 97)
        << kind.command << ": " << found << " of " << asked << "; missing:" << missing;
  }
}

}  // namespace

// An entry that does not make its card is told in its place, naming the entry and the
// file it is damaged in, in the page's own encoding.
TEST_F(SemanticCards, AMalformedEntryIsToldWithItsFile) {
  const fs::path dir = root / "malformed";
  fs::create_directories(dir);
  compileXmlDict<SemanticsLib::SynonymDict>(
      dir, "rus_synonyms_all", "<Entry><Heading>ум</Heading><Sense><w>разум</Sense></Entry>");
  for (const char* name : {"lyrvane", "rus_morph.dic"})
    fs::copy_file(root / name, dir / name, fs::copy_options::overwrite_existing);
  Result r;
  static_cast<LyrvaneCli::Testing::ProcessResult&>(r) =
      LyrvaneCli::Testing::runProgram(dir / "lyrvane", {"synonyms", "ум"}, "", dir);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(
      r.has("Статья «ум» не показана: она повреждена в файле словаря "
            "«rus_synonyms_all.dic»."))
      << r.out;
  EXPECT_NE(r.err.find("rus_synonyms_all.dic"), std::string::npos) << r.err;
}

// A dictionary that does not load is an error of the batch line that asked for it, told by
// its number on the standard output as every refused line is; the lines after it are
// answered.
TEST_F(SemanticCards, ADictionaryThatDoesNotLoadIsAnErrorOfItsLine) {
  const fs::path cut = root / "cut.dic";
  const std::string whole = readFile(root / "rus_synonyms_all.dic");
  std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.size() / 2);
  const Result r =
      run({"synonyms", "--batch"},
          "кот\nкот Dictionaries=нет.dic\nкот Dictionaries=" + cut.string() + "\nпёс\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.has("error: line 2: no synonyms dictionary could be loaded (нет.dic)")) << r.out;
  EXPECT_TRUE(r.has("error: line 3: no synonyms dictionary could be loaded (" + cut.string() + ")"))
      << r.out;
  EXPECT_NE(r.err.find("lyrvane: line 2: no synonyms dictionary"), std::string::npos) << r.err;
  EXPECT_TRUE(r.has("собака")) << r.out;
  const Result some =
      run({"synonyms", "--batch"}, "кот Dictionaries=rus_synonyms_all.dic," + cut.string() + "\n");
  EXPECT_EQ(some.exitCode, 1);
  EXPECT_NE(some.out.find("error: line 1: Словарь «cut.dic» не прочитан"), std::string::npos)
      << some.out;
  EXPECT_NE(some.out.find("котя́ра"), std::string::npos) << some.out;
}

namespace {

// A stylesheet that writes the HTML as it is inside the card.
std::string rawCardStylesheet(const std::string& html) {
  std::string text;
  for (char c : html) {
    if (c == '&')
      text += "&amp;";
    else if (c == '<')
      text += "&lt;";
    else if (c == '>')
      text += "&gt;";
    else
      text += c;
  }
  return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
         "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
         "<xsl:output method=\"html\" encoding=\"windows-1251\"/>"
         "<xsl:template match=\"/\"><div class=\"Entry\"><xsl:text "
         "disable-output-escaping=\"yes\">" +
         text + "</xsl:text></div></xsl:template></xsl:stylesheet>\n";
}

// What of a page's body could run, leave or cover the page: elements of that kind,
// handlers, script addresses, comments, placing styles. Style sheets' text is not markup.
std::string liveInBody(const std::string& page) {
  const std::size_t b = page.find("<body"), e = page.rfind("</body>");
  std::string body = page.substr(b, e - b);
  for (std::size_t s = body.find("<style>"); s != std::string::npos;
       s = body.find("<style>", s + 1)) {
    const std::size_t end = body.find("</style>", s);
    body.erase(s + 7, (end == std::string::npos ? body.size() : end) - s - 7);
  }
  std::string lower;
  for (char c : body) lower += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  for (const char* bad :
       {"<script", "<iframe",   "<frame",      "<meta",          "<base",
        "<form",   "<svg",      "<math",       "<object",        "<embed",
        "<link",   "<textarea", "<title",      "<!--",           "<button",
        "<input",  "srcdoc",    "javascript:", "position:fixed", "position: fixed",
        "z-index"})
    if (lower.find(bad) != std::string::npos) return bad;
  for (std::size_t lt = lower.find('<'); lt != std::string::npos; lt = lower.find('<', lt + 1)) {
    const std::string tag = lower.substr(lt, lower.find('>', lt) - lt);
    for (std::size_t on = tag.find(" on"); on != std::string::npos; on = tag.find(" on", on + 1))
      if (tag.find('=', on) != std::string::npos) return tag;
  }
  return {};
}

}  // namespace

// A third party's stylesheet that writes each case of the hostile set into its card: the
// page "explain --html" writes holds none of it live, whatever a browser opening the saved
// page would run.
TEST_F(SemanticCards, HtmlOfAThirdPartysCardIsWrittenOutCleaned) {
  const fs::path dir = root / "hostile";
  fs::create_directories(dir);
  for (const char* name : {"lyrvane", "rus_morph.dic"})
    fs::copy_file(root / name, dir / name, fs::copy_options::overwrite_existing);
  const auto cases = fuzzwalk::readHtmlCases(LYRVANE_HOSTILE_HTML);
  ASSERT_GE(cases.size(), 30u);
  for (const auto& [name, html] : cases) {
    compileXmlDict<SemanticsLib::ExplanatoryDict>(
        dir, "rus_BTS_explanatory",
        "<Entry><Heading>кот</Heading><Sense><Definition>животное</Definition></Sense></Entry>",
        rawCardStylesheet(html));
    Result r;
    static_cast<LyrvaneCli::Testing::ProcessResult&>(r) =
        LyrvaneCli::Testing::runProgram(dir / "lyrvane", {"explain", "--html", "кот"}, "", dir);
    EXPECT_EQ(r.exitCode, 0) << name << r.err;
    EXPECT_EQ(liveInBody(r.out), "") << name << "\n" << r.out.substr(r.out.find("<body"));
  }
}

// A third party's stylesheet that calls a template twice per level, 24 levels deep (16
// million calls, gigabytes of output): the card stops at its bound, and its place names
// the entry and the dictionary and says why, in the user's words.
TEST_F(SemanticCards, ACardWhoseStylesheetGoesPastItsBoundsIsToldInItsPlace) {
  const fs::path dir = root / "costly";
  fs::create_directories(dir);
  for (const char* name : {"lyrvane", "rus_morph.dic"})
    fs::copy_file(root / name, dir / name, fs::copy_options::overwrite_existing);
  compileXmlDict<SemanticsLib::ExplanatoryDict>(
      dir, "rus_BTS_explanatory",
      "<Entry><Heading>кот</Heading><Sense><Definition>животное</Definition></Sense></Entry>",
      "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
      "<xsl:output method=\"html\" encoding=\"windows-1251\"/>"
      "<xsl:template match=\"/\"><div class=\"Entry\"><xsl:call-template name=\"t\">"
      "<xsl:with-param name=\"n\" select=\"24\"/></xsl:call-template></div></xsl:template>"
      "<xsl:template name=\"t\"><xsl:param name=\"n\"/><xsl:choose><xsl:when test=\"$n &gt; 0\">"
      "<xsl:call-template name=\"t\"><xsl:with-param name=\"n\" select=\"$n - 1\"/>"
      "</xsl:call-template><xsl:call-template name=\"t\"><xsl:with-param name=\"n\" "
      "select=\"$n - 1\"/></xsl:call-template></xsl:when><xsl:otherwise><b>кот</b>"
      "</xsl:otherwise></xsl:choose></xsl:template></xsl:stylesheet>\n");
  for (const bool html : {false, true}) {
    std::vector<std::string> args{"explain", "кот"};
    if (html) args.insert(args.begin() + 1, "--html");
    Result r;
    static_cast<LyrvaneCli::Testing::ProcessResult&>(r) =
        LyrvaneCli::Testing::runProgram(dir / "lyrvane", args, "", dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("Статья «кот» не показана: оформление словаря «rus_BTS_explanatory.dic» "
                         "требует слишком много времени или памяти."),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.err.find("went past its bound"), std::string::npos) << r.err;
  }
}
