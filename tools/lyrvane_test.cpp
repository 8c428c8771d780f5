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
#include "platform/TempDirTesting.h"
#include "rhymelib/RhymeDict.h"
#include "rhymelib/RhymeDictBuilder.h"
#include "tools/CardText.h"
#include "tools/RhymeWordList.h"

namespace fs = std::filesystem;

namespace {

// Converts through the path's UTF-8 string, because the dictionary builders and loaders take file
// names as UTF-16 strings.
std::u16string wide(const fs::path& p) { return Platform::utf8ToUtf16(p.string()); }
// Reads in binary mode so dictionary images and UTF-8 output come back byte for byte, with no
// newline translation.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}
// Quotes for the shell run by popen. Each single quote closes the string, adds an escaped quote
// and reopens it, so "it's" becomes 'it'\''s'. Spaces and Cyrillic arguments then reach the
// program as one argument each.
std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// exitCode stays -1 when the process could not be started or did not exit normally.
struct Result {
  int exitCode = -1;
  std::string out, err;
  // Matches whole lines only. The two leading spaces of a rhyme-list entry therefore count, which
  // lets a test tell a listed rhyme from the card's first line.
  bool has(const std::string& line) const {
    std::istringstream lines(out);
    for (std::string l; std::getline(lines, l);)
      if (l == line) return true;
    return false;
  }
};

// The folders are built once for the whole suite and are shared by its tests and by the
// real-dictionary fixture derived from it.
class Lyrvane : public ::testing::Test {
 protected:
  // Two program folders: one with the rhyme and the grammatical dictionary (no orthoepic
  // one), one with the grammatical dictionary alone.
  static void SetUpTestSuite() {
    CoreLib::setLanguage(CoreLib::LangRussian);
    temp = std::make_unique<Platform::Testing::TempDir>("lyrvane_cli_");
    root = temp->dir();
    full = root / "full";
    partial = root / "partial";
    fs::create_directories(full);
    fs::create_directories(partial);
    const fs::path data = LYRVANE_RHYME_TESTDATA;

    RhymeLib::RhymeDictBuilder builder;
    // A nonzero malformed count would mean some line of the word list was not taken into the rhyme
    // dictionary.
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
    // The lemma list goes through the text sources and is saved as the compiled grammatical
    // dictionary. The partial folder gets a byte copy of it, so both folders hold the same
    // morphology.
    DictLib::MorphSourceBuilder sources;
    for (const auto& lemma : lemmas) sources.addLemma(lemma);
    sources.writeText(wide(root / "morph"));
    std::ofstream(root / "morph.txt").flush();
    DictLib::MorphDict morph;
    ASSERT_TRUE(morph.loadFromText(wide(root / "morph.txt")));
    ASSERT_TRUE(morph.saveToFile(wide(full / "rus_morph.dic")));
    fs::copy_file(full / "rus_morph.dic", partial / "rus_morph.dic");

    // Each folder gets its own copy of the program, so each run sees only the dictionaries placed
    // beside it.
    for (const fs::path& folder : {full, partial})
      fs::copy_file(LYRVANE_EXE, folder / "lyrvane", fs::copy_options::overwrite_existing);
  }
  static void TearDownTestSuite() { temp.reset(); }

  // Standard input is written to a file in the folder and redirected, and standard error goes to
  // another file. Only standard output is read through the pipe. Both files are rewritten on every
  // run, so runs in one folder must not overlap.
  static Result run(const fs::path& folder, const std::vector<std::string>& args,
                    const std::string& input = "") {
    const fs::path in = folder / "input.txt", err = folder / "stderr.txt";
    std::ofstream(in, std::ios::binary) << input;
    std::string command = quoted((folder / "lyrvane").string());
    for (const std::string& a : args) command += " " + quoted(a);
    command += " <" + quoted(in.string()) + " 2>" + quoted(err.string());
    Result r;
    FILE* pipe = ::popen(command.c_str(), "r");
    // If popen fails, the result is returned with empty output and exit code -1.
    if (!pipe) return r;
    char buffer[4096];
    // Reads until fread returns 0, so output of any length is collected whole before pclose waits
    // for the process.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      r.out.append(buffer, n);
    const int status = ::pclose(pipe);
    // A process ended by a signal has no exit status and is reported as -1.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Standard error is read only after pclose, when the process has finished writing its file.
    r.err = readFile(err);
    return r;
  }
  // Prepends the subcommand and always runs in the folder that holds both dictionaries.
  static Result rhymes(const std::vector<std::string>& args, const std::string& input = "") {
    std::vector<std::string> all{"rhymes"};
    all.insert(all.end(), args.begin(), args.end());
    return run(full, all, input);
  }

  // Only the first apostrophe is replaced, by the accent mark the program prints. A word without
  // one is returned as it is, and "ко'шка" becomes "ко" plus the mark plus "шка".
  static std::string stressed(const char* utf8Marked) {
    // "око'шка" as the front end prints it: the accent after the stressed letter.
    std::string s = utf8Marked;
    const std::size_t mark = s.find('\'');
    return mark == std::string::npos ? s : s.replace(mark, 1, "\xCC\x81");
  }

  static inline std::unique_ptr<Platform::Testing::TempDir> temp;
  static inline fs::path root, full, partial;
};

}  // namespace

TEST_F(Lyrvane, PrintsTheCardAndTheRhymeList) {
  Result r = rhymes({"кошка"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The first line is the card's header: the stressed headword, two spaces and its grammatical
  // description. The rhymes follow as lines indented by two spaces, and the query word itself is
  // not among them.
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), stressed("ко'шка") + "  С од, жр, им, ед") << r.out;
  EXPECT_TRUE(r.has("  " + stressed("око'шка"))) << r.out;
  EXPECT_TRUE(r.has("  " + stressed("моро'шка"))) << r.out;
  EXPECT_FALSE(r.has("  " + stressed("ко'шка"))) << r.out;

  // A stress typed with an apostrophe is accepted in the query.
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
  // Parameters follow the word as Name=value. With HasGroupsInWordList=- the rhymes are looked for
  // without the indent. PartOfSpeech=adverb keeps the adverb and drops the noun rhymes.
  Result r = rhymes({"кошка", "HasGroupsInWordList=-", "PartOfSpeech=adverb"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.has(stressed("немно'жко"))) << r.out;
  EXPECT_FALSE(r.has(stressed("моро'шка"))) << r.out;

  // A bad value ends the run with code 2, names the parameter on standard error and prints nothing
  // on standard output.
  r = rhymes({"кошка", "PartOfSpeech=nothing"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("PartOfSpeech"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty()) << r.out;

  r = rhymes({"кошка", "Colour=red"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("unknown query parameter \"Colour\""), std::string::npos) << r.err;
}

TEST_F(Lyrvane, MessagesArePrintedWithTheirClass) {
  // A refused query exits with 1. The query word is still echoed, then the message with its class
  // prefix, all on standard output.
  Result r = rhymes({"к"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "к\nerror: Слово безударное и рифм не имеет.\n");

  // An unknown word: its stress is predicted.
  r = rhymes({"прикошка"});
  // A warning does not fail the query: the exit code is 0 and the rhymes still follow.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("warning: Ударение не установлено по словарю и предсказано."),
            std::string::npos)
      << r.out;
  EXPECT_TRUE(r.has("  " + stressed("око'шка"))) << r.out;

  // Two stresses known: the variants are offered.
  r = rhymes({"замок"});
  // A question is not a failure either. Each stress variant is printed on an indented line with
  // its own grammatical description.
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("question: Уточните ударение в слове.\n  " + stressed("за'мок") +
                       "  С но, мр, им, ед\n  " + stressed("замо'к") + "  С но, мр, им, ед\n"),
            std::string::npos)
      << r.out;
}

TEST_F(Lyrvane, WritesTheWholeCardAsHtml) {
  // AccentOutput=' is passed as a parameter. In the HTML the stress is written as the numeric
  // character entity after the stressed vowel.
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
  // Blank lines are skipped: four input lines give three "> " headers. Parameters on the command
  // line apply to every line, and a line may add its own after the word.
  Result r =
      rhymes({"--batch", "HasGroupsInWordList=-"}, "кошка\n\nлюбо'вь PartOfSpeech=noun\nк\n");
  // The refused query makes the whole run end with 1, although the earlier queries succeed.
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
  // The partial folder has no rhyme dictionary. The error goes to standard output, and an indented
  // line below it names the file and the reason.
  Result r = run(partial, {"rhymes", "кошка"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.has("error: Словарь не загружен.")) << r.out;
  EXPECT_NE(r.out.find("\n  rus_rhymes.dic: cannot open: "), std::string::npos) << r.out;

  // A damaged one: the message names the file, the check that failed and where.
  std::string image;
  {
    std::ifstream in(full / "rus_rhymes.dic", std::ios::binary);
    image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Flipping one bit makes the stored length differ from the real size of the file. The damaged
  // copy is placed in the partial folder, which had no rhyme dictionary before.
  image[4] ^= 1;  // the header's file length
  std::ofstream(partial / "rus_rhymes.dic", std::ios::binary) << image;
  r = run(partial, {"rhymes", "кошка"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.has("error: Словарь не загружен.")) << r.out;
  EXPECT_TRUE(r.has("  rus_rhymes.dic: byte 4: the header's length is not the file's length"))
      << r.out;
}

TEST_F(Lyrvane, UsageErrors) {
  // With no subcommand the desktop program would start; without a display the front end
  // says so and shows its command-line use instead.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // Both option spellings are tried, and each must end with code 2.
  for (const char* start : {"-start", "/start"}) {
    Result r = run(full, {start});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
  }
  // No arguments, an unknown subcommand, a subcommand without a word and an unknown option: each
  // one prints the usage text on standard error and exits with 2.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {}, {"letters", "кот"}, {"rhymes"}, {"rhymes", "--fast", "кот"}}) {
    Result r = run(full, args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("lyrvane rhymes [--html]"), std::string::npos) << r.err;
  }
}

// The front end over the real dictionaries that data/build.sh makes (the release program
// folder of scripts/run.sh, or LYRVANE_REAL_DICT_DIR); skipped where they are not built.
class LyrvaneRealDictionaries : public Lyrvane {
 protected:
  // The environment variable, when set, takes the place of the release folder. The test is skipped
  // unless both the rhyme and the grammatical dictionary exist there. The phonetic dictionary is
  // copied only if present.
  void SetUp() override {
    const char* given = std::getenv("LYRVANE_REAL_DICT_DIR");
    const fs::path source = given ? fs::path(given) : fs::path(LYRVANE_RELEASE_BIN_DIR);
    for (const char* name : {"rus_rhymes.dic", "rus_morph.dic"})
      if (!fs::exists(source / name)) GTEST_SKIP() << "no " << (source / name) << " built";
    // The folder is shared by every test of this fixture. Each SetUp copies into it again, hence
    // overwrite_existing.
    folder = root / "real";
    fs::create_directories(folder);
    for (const char* name : {"rus_rhymes.dic", "rus_morph.dic", "rus_phonetic.dic"})
      if (fs::exists(source / name))
        fs::copy_file(source / name, folder / name, fs::copy_options::overwrite_existing);
    fs::copy_file(LYRVANE_EXE, folder / "lyrvane", fs::copy_options::overwrite_existing);
  }
  // Works like rhymes() but runs in the folder with the real dictionaries.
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

  // With groups off, the header of a phrase is the last word's card, matched here as a whole
  // unindented line.
  r = real({"синяя", "птица", "HasGroupsInWordList=-"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.has(stressed("пти'ца") + "  С од, жр, им, ед")) << r.out;
  EXPECT_TRUE(r.has(stressed("сини'ца"))) << r.out;

  // Unknown: the stress predicted, or typed.
  r = real({"шмарток"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // rfind with position 0 checks that the warning is the very first line of output. The predicted
  // word's card carries "(?)" in place of a grammatical description.
  EXPECT_EQ(r.out.rfind("warning: Ударение не установлено по словарю и предсказано.\n", 0), 0u)
      << r.out;
  EXPECT_TRUE(r.has(stressed("шма'рток") + "  С (?)")) << r.out;
  // A typed stress is taken as it stands: "-я'брик" rhymes with the common "фа'брик".
  r = real({"кракозя'брик", "HasGroupsInWordList=-"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.has(stressed("кракозя'брик"))) << r.out;
  EXPECT_TRUE(r.has(stressed("фа'брик"))) << r.out;
}

// The rhymes a poet expects of common words, each word with its stress: inflected forms
// whose spelling another form shares, one-vowel words, and homographs, which ask.
TEST_F(LyrvaneRealDictionaries, CommonWordsHaveTheirWellKnownRhymes) {
  // Every query carries its stress or has only one, so no run may ask which stress is meant.
  struct Case {
    const char* query;
    std::vector<const char*> rhymes;
  } cases[] = {
      {"глаза'", {"слеза'", "гроза'"}},
      {"голубо'й", {"тобо'й", "судьбо'й"}},
      {"ночь", {"про'чь", "мо'чь"}},
      {"рукой", {"тоско'й", "реко'й"}},
      {"луна", {"волна'"}},
      {"города'", {"вода'", "борода'"}},
      {"облака'", {"река'", "рука'", "тоска'"}},
      {"ру'ки", {"му'ки", "разлу'ки", "зву'ки"}},
  };
  for (const Case& c : cases) {
    Result r = real({c.query, "HasGroupsInWordList=-"});
    ASSERT_EQ(r.exitCode, 0) << c.query << r.err;
    EXPECT_EQ(r.out.find("question:"), std::string::npos) << c.query << "\n" << r.out;
    for (const char* rhyme : c.rhymes)
      EXPECT_TRUE(r.has(stressed(rhyme))) << c.query << " " << rhyme;
  }
  // The stem-ending model's "-ико́й" and "-иго́й" guesses no longer lead "рукой".
  Result r = real({"рукой", "HasGroupsInWordList=-"});
  std::istringstream lines(r.out);
  int shown = 0;
  // Only the first 22 lines are checked: shown counts each line read, and the loop stops at 22.
  for (std::string line; std::getline(lines, line) && shown < 22; ++shown)
    for (const char* junk : {"ико\xCC\x81й", "иго\xCC\x81й", "аго\xCC\x81й"})
      EXPECT_EQ(line.find(junk), std::string::npos) << line;
}

TEST_F(LyrvaneRealDictionaries, HomographsAskWhichStressIsMeant) {
  struct Case {
    const char *word, *first, *second;
  } cases[] = {
      {"замок", "за'мок", "замо'к"},       {"атлас", "а'тлас", "атла'с"},
      {"стрелки", "стре'лки", "стрелки'"}, {"дорогой", "доро'гой", "дорого'й"},
      {"белки", "бе'лки", "белки'"},       {"глаза", "гла'за", "глаза'"},
      {"руки", "ру'ки", "руки'"},
  };
  for (const Case& c : cases) {
    Result r = real({c.word});
    EXPECT_EQ(r.exitCode, 0) << c.word;
    EXPECT_NE(r.out.find("question: Уточните ударение в слове."), std::string::npos)
        << c.word << "\n"
        << r.out;
    // Each variant must appear at the start of an indented line followed by two spaces, that is,
    // as a line of the variant list.
    for (const char* variant : {c.first, c.second})
      EXPECT_NE(r.out.find("\n  " + stressed(variant) + "  "), std::string::npos)
          << c.word << " " << variant << "\n"
          << r.out;
  }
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
  // The Windows-1251 markup becomes UTF-8 text. An underlined vowel becomes the accent mark after
  // it, entities are decoded and unknown ones are kept as written. A table row becomes its cells
  // joined by two spaces.
  for (const Case& c : cases) EXPECT_EQ(LyrvaneCli::cardToText(c.html), c.text) << c.html;
  // The index names the stressed letter, so 1 puts the mark after the second letter. A stressed ё
  // at index 0 gets no mark, and -1 leaves the word unmarked.
  EXPECT_EQ(LyrvaneCli::stressedWord("\xEA\xEE\xF2", 1), "ко\xCC\x81т");
  EXPECT_EQ(LyrvaneCli::stressedWord("\xB8\xE6", 0), "ёж");
  EXPECT_EQ(LyrvaneCli::stressedWord("\xEA", -1), "к");
}

TEST_F(LyrvaneRealDictionaries, FormsPrintsTheParadigmWithTypedStress) {
  const auto contains = [](const Result& r, const std::string& part) {
    return r.out.find(part) != std::string::npos;
  };
  Result r = run(folder, {"forms", "сто'лом"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // A typed stress that matches no form gives a warning but still exits with 0. The paradigm of
  // the word follows, with the right stress shown in its forms.
  EXPECT_EQ(r.out.rfind("сто'лом\nwarning: Слово с таким ударением не найдено.\n", 0), 0u) << r.out;
  EXPECT_TRUE(contains(r, "\nстол  существительное но, мр")) << r.out;
  EXPECT_TRUE(contains(r, "\n  тв  столо'м ")) << r.out;

  // An ambiguous form lists the paradigm of every lemma it belongs to.
  r = run(folder, {"forms", "стали"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(contains(r, "  сталь  ")) << r.out;
  EXPECT_TRUE(contains(r, "  стать  ")) << r.out;

  r = run(folder, {"forms", "синий", "кит"});
  EXPECT_EQ(r.exitCode, 1) << r.out;
  r = run(folder, {"forms", "--html", "стол"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.has("<table class='words grid'>")) << r.out;
}
