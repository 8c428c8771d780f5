// The front end run as a user runs it: a process in a program folder of its own with a
// small set of dictionaries, UTF-8 on the command line, the standard input and output.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "dictlib/grammar/DGramTab.h"
#include "morphology/MorphDict.h"
#include "morphology/MorphLemmaList.h"
#include "morphology/MorphSourceBuilder.h"
#include "platform/Encoding.h"
#include "rhymelib/RhymeDict.h"
#include "rhymelib/RhymeDictBuilder.h"
#include "tools/CardText.h"
#include "tools/RhymeWordList.h"

namespace fs = std::filesystem;

namespace {

std::u16string wide(const fs::path& p) { return Platform::utf8ToUtf16(p.string()); }
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}
std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct Result {
  int exitCode = -1;
  std::string out, err;
  bool has(const std::string& line) const {
    std::istringstream lines(out);
    for (std::string l; std::getline(lines, l);)
      if (l == line) return true;
    return false;
  }
};

class Lyrvane : public ::testing::Test {
 protected:
  // Two program folders: one with the rhyme and the grammatical dictionary (no orthoepic
  // one), one with the grammatical dictionary alone.
  static void SetUpTestSuite() {
    CoreLib::setLanguage(CoreLib::LangRussian);
    root = fs::temp_directory_path() / ("lyrvane_cli_" + std::to_string(::getpid()));
    full = root / "full";
    partial = root / "partial";
    fs::create_directories(full);
    fs::create_directories(partial);
    const fs::path data = LYRVANE_RHYME_TESTDATA;

    RhymeLib::RhymeDictBuilder builder;
    const auto counts = DataTools::addRhymeWordList(readFile(data / "rhyme_words.tsv"), builder);
    ASSERT_EQ(counts.malformed, 0u);
    ASSERT_TRUE(builder.build());
    CoreLib::CPtr<RhymeLib::RhymeDict> description(new RhymeLib::RhymeDict);
    ASSERT_TRUE(builder.write(wide(full / "rus_rhymes.dic"), *description));

    std::vector<DictLib::MorphSourceLemma> lemmas;
    std::string error;
    ASSERT_TRUE(DictLib::parseMorphLemmaList(readFile(data / "lemmas.txt"),
                                             DictLib::DGramTab::instance(0), lemmas, error))
        << error;
    DictLib::MorphSourceBuilder sources;
    for (const auto& lemma : lemmas) sources.addLemma(lemma);
    sources.writeText(wide(root / "morph"));
    std::ofstream(root / "morph.txt").flush();
    DictLib::MorphDict morph;
    ASSERT_TRUE(morph.loadFromText(wide(root / "morph.txt")));
    ASSERT_TRUE(morph.saveToFile(wide(full / "rus_morph.dic")));
    fs::copy_file(full / "rus_morph.dic", partial / "rus_morph.dic");

    for (const fs::path& folder : {full, partial})
      fs::copy_file(LYRVANE_EXE, folder / "lyrvane", fs::copy_options::overwrite_existing);
  }
  static void TearDownTestSuite() { fs::remove_all(root); }

  static Result run(const fs::path& folder, const std::vector<std::string>& args,
                    const std::string& input = "") {
    const fs::path in = folder / "input.txt", err = folder / "stderr.txt";
    std::ofstream(in, std::ios::binary) << input;
    std::string command = quoted((folder / "lyrvane").string());
    for (const std::string& a : args) command += " " + quoted(a);
    command += " <" + quoted(in.string()) + " 2>" + quoted(err.string());
    Result r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      r.out.append(buffer, n);
    const int status = ::pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = readFile(err);
    return r;
  }
  static Result rhymes(const std::vector<std::string>& args, const std::string& input = "") {
    std::vector<std::string> all{"rhymes"};
    all.insert(all.end(), args.begin(), args.end());
    return run(full, all, input);
  }

  static std::string stressed(const char* utf8Marked) {
    // "око'шка" as the front end prints it: the accent after the stressed letter.
    std::string s = utf8Marked;
    const std::size_t mark = s.find('\'');
    return mark == std::string::npos ? s : s.replace(mark, 1, "\xCC\x81");
  }

  static inline fs::path root, full, partial;
};

}  // namespace

TEST_F(Lyrvane, PrintsTheCardAndTheRhymeList) {
  Result r = rhymes({"кошка"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), stressed("ко'шка") + "  С од, жр, им, ед") << r.out;
  EXPECT_TRUE(r.has("  " + stressed("око'шка"))) << r.out;
  EXPECT_TRUE(r.has("  " + stressed("моро'шка"))) << r.out;
  EXPECT_FALSE(r.has("  " + stressed("ко'шка"))) << r.out;

  r = rhymes({"любо'вь"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.has("  " + stressed("кро'вь"))) << r.out;
  EXPECT_TRUE(r.has("  " + stressed("морко'вь"))) << r.out;

  // A phrase is rhymed on its last word.
  r = rhymes({"чёрная", "кошка"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.has("  " + stressed("моро'шка"))) << r.out;
}

TEST_F(Lyrvane, ParametersAreSetByTheirNames) {
  Result r = rhymes({"кошка", "HasGroupsInWordList=-", "PartOfSpeech=adverb"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.has(stressed("немно'жко"))) << r.out;
  EXPECT_FALSE(r.has(stressed("моро'шка"))) << r.out;

  r = rhymes({"кошка", "PartOfSpeech=nothing"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("PartOfSpeech"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty()) << r.out;

  r = rhymes({"кошка", "Colour=red"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("unknown query parameter \"Colour\""), std::string::npos) << r.err;
}

TEST_F(Lyrvane, MessagesArePrintedWithTheirClass) {
  Result r = rhymes({"к"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "к\nerror: Слово безударное и рифм не имеет.\n");

  // An unknown word: its stress is predicted.
  r = rhymes({"прикошка"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("warning: Ударение не установлено по словарю и предсказано."),
            std::string::npos)
      << r.out;
  EXPECT_TRUE(r.has("  " + stressed("око'шка"))) << r.out;

  // Two stresses known: the variants are offered.
  r = rhymes({"замок"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("question: Уточните ударение в слове.\n  " + stressed("за'мок") +
                       "  С но, мр, им, ед\n  " + stressed("замо'к") + "  С но, мр, им, ед\n"),
            std::string::npos)
      << r.out;
}

TEST_F(Lyrvane, WritesTheWholeCardAsHtml) {
  Result r = rhymes({"--html", "кошка", "AccentOutput='"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("utf-8"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("<b class='headword'>ко&#769;шка</b>"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("моро&#769;шка"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("</html>"), std::string::npos) << r.out;

  // Messages go into the card, the query word escaped.
  r = rhymes({"--html", "<i>"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("&lt;i&gt;"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("<i>"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("<div class=\"msg error\">"), std::string::npos) << r.out;
}

TEST_F(Lyrvane, BatchModeRunsOneQueryPerLine) {
  Result r =
      rhymes({"--batch", "HasGroupsInWordList=-"}, "кошка\n\nлюбо'вь PartOfSpeech=noun\nк\n");
  EXPECT_EQ(r.exitCode, 1);  // the last query is refused
  std::istringstream lines(r.out);
  std::vector<std::string> headers;
  for (std::string l; std::getline(lines, l);)
    if (l.rfind("> ", 0) == 0) headers.push_back(l);
  EXPECT_EQ(headers, (std::vector<std::string>{"> кошка", "> любо'вь", "> к"})) << r.out;
  EXPECT_TRUE(r.has(stressed("моро'шка"))) << r.out;
  EXPECT_TRUE(r.has(stressed("морко'вь"))) << r.out;
  EXPECT_TRUE(r.has("error: Слово безударное и рифм не имеет.")) << r.out;
}

TEST_F(Lyrvane, AMissingRhymeDictionaryIsReported) {
  Result r = run(partial, {"rhymes", "кошка"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.has("error: Словарь не загружен.")) << r.out;
}

TEST_F(Lyrvane, UsageErrors) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {}, {"letters", "кот"}, {"rhymes"}, {"rhymes", "--fast", "кот"}}) {
    Result r = run(full, args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("usage: lyrvane rhymes"), std::string::npos) << r.err;
  }
}

// The front end over the real dictionaries that data/build.sh makes (the release program
// folder of scripts/run.sh, or LYRVANE_REAL_DICT_DIR); skipped where they are not built.
class LyrvaneRealDictionaries : public Lyrvane {
 protected:
  void SetUp() override {
    const char* given = std::getenv("LYRVANE_REAL_DICT_DIR");
    const fs::path source = given ? fs::path(given) : fs::path(LYRVANE_RELEASE_BIN_DIR);
    for (const char* name : {"rus_rhymes.dic", "rus_morph.dic"})
      if (!fs::exists(source / name)) GTEST_SKIP() << "no " << (source / name) << " built";
    folder = root / "real";
    fs::create_directories(folder);
    for (const char* name : {"rus_rhymes.dic", "rus_morph.dic", "rus_phonetic.dic"})
      if (fs::exists(source / name))
        fs::copy_file(source / name, folder / name, fs::copy_options::overwrite_existing);
    fs::copy_file(LYRVANE_EXE, folder / "lyrvane", fs::copy_options::overwrite_existing);
  }
  Result real(const std::vector<std::string>& args) {
    std::vector<std::string> all{"rhymes"};
    all.insert(all.end(), args.begin(), args.end());
    return run(folder, all);
  }
  fs::path folder;
};

TEST_F(LyrvaneRealDictionaries, CommonWordsPhrasesAndUnknownWords) {
  // The best rhymes (the default quality).
  Result r = real({"кошка"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.has("  " + stressed("око'шка"))) << r.out;
  EXPECT_TRUE(r.has("  " + stressed("моро'шка"))) << r.out;

  r = real({"любо'вь"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.has("  " + stressed("кро'вь"))) << r.out;
  EXPECT_TRUE(r.has("  " + stressed("морко'вь"))) << r.out;

  r = real({"синяя", "птица", "HasGroupsInWordList=-"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.has(stressed("пти'ца") + "  С од, жр, им, ед")) << r.out;
  EXPECT_TRUE(r.has(stressed("сини'ца"))) << r.out;

  // Unknown: the stress predicted, or typed.
  r = real({"шмарток"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.rfind("warning: Ударение не установлено по словарю и предсказано.\n", 0), 0u)
      << r.out;
  EXPECT_TRUE(r.has(stressed("шма'рток") + "  С (?)")) << r.out;
  r = real({"кракозя'брик", "HasGroupsInWordList=-"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.has(stressed("аглофа'брик"))) << r.out;
}

TEST(CardText, PagesBecomeLinesOfText) {
  struct Case {
    const char* html;  // Windows-1251 markup, ASCII here
    const char* text;
  } cases[] = {
      {"<b class='headword'>ko&#769;t</b>&ensp;&ensp;<span class='desc'>S m</span><br>\n",
       "ko\xCC\x81t  S m\n"},
      {"<b>k<u>o</u>t</b>", "ko\xCC\x81t\n"},
      {"<b>l<u>\xB8</u>d</b>",
       "l\xD1\x91"
       "d\n"},  // a stressed "ё" gets no mark
      {"<div class=\"msg error\">\nA &lt;b&gt; &amp; &quot;c&quot;\n<div "
       "class=\"help\">H</div>\n</div>\n",
       "A <b> & \"c\"\nH\n"},
      {"<table class='wordlist'>\n<tr><td><a "
       "msg=\"x'\"><b>x</b></a></td><td>y</td></tr>\n</table>\n",
       "x  y\n"},
      {"a &unknown; b", "a &unknown; b\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(LyrvaneCli::cardToText(c.html), c.text) << c.html;
  EXPECT_EQ(LyrvaneCli::stressedWord("\xEA\xEE\xF2", 1), "ко\xCC\x81т");
  EXPECT_EQ(LyrvaneCli::stressedWord("\xB8\xE6", 0), "ёж");
  EXPECT_EQ(LyrvaneCli::stressedWord("\xEA", -1), "к");
}
