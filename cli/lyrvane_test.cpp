// The front end run as a user runs it: a process in a program folder of its own with a
// small set of dictionaries, UTF-8 on the command line, the standard input and output.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CardText.h"
#include "cli/FrontEndTesting.h"
#include "cli/QueryInput.h"
#include "corelib/Alphabet.h"
#include "databuild/RhymeWordList.h"
#include "dictlib/grammar/DGramTab.h"
#include "fuzz/FrontEndInputWalk.h"
#include "morphology/MorphDict.h"
#include "morphology/MorphLemmaList.h"
#include "morphology/MorphSourceBuilder.h"
#include "platform/Encoding.h"
#include "platform/TempDirTesting.h"
#include "platform/testing/RealData.h"
#include "rhymelib/RhymeDict.h"
#include "rhymelib/RhymeDictBuilder.h"
#include "semantics/SemanticDicts.h"

namespace fs = std::filesystem;

namespace {

std::u16string wide(const fs::path& p) { return Platform::utf8ToUtf16(p.string()); }
using LyrvaneCli::Testing::quoted;
using LyrvaneCli::Testing::readFile;

struct Result : LyrvaneCli::Testing::ProcessResult {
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
    temp = std::make_unique<Platform::Testing::TempDir>("lyrvane_cli_");
    root = temp->dir();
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
    LyrvaneCli::Testing::compileXmlDict<SemanticsLib::SynonymDict>(
        full, "rus_synonyms_all",
        "<Entry><Heading>ко^шка</Heading><Sense><w>ки^ска</w><w>му^рка</w></Sense></Entry>");

    for (const fs::path& folder : {full, partial}) {
      fs::copy_file(LYRVANE_EXE, folder / "lyrvane", fs::copy_options::overwrite_existing);
      for (const char* name : kBesideTheProgram)
        fs::copy_file(fs::path(LYRVANE_EXE).parent_path() / name, folder / name,
                      fs::copy_options::overwrite_existing);
    }
  }
  static void TearDownTestSuite() { temp.reset(); }

  static Result run(const fs::path& folder, const std::vector<std::string>& args,
                    const std::string& input = "") {
    Result r;
    static_cast<LyrvaneCli::Testing::ProcessResult&>(r) =
        LyrvaneCli::Testing::runProgram(folder / "lyrvane", args, input, folder);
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

  static inline std::unique_ptr<Platform::Testing::TempDir> temp;
  static inline fs::path root, full, partial;
  // What the card links from the program folder.
  static constexpr const char* kBesideTheProgram[] = {"main.css", "small_minus.png",
                                                      "small_plus.png"};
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

// The program's own output pasted back: a stress typed as a combining accent is the same
// query as one typed with the apostrophe, on the command line and in a batch line.
TEST_F(Lyrvane, ACombiningAccentIsReadAsTheStressMark) {
  for (const char* word : {"любо'вь", "за'мок", "замо'к"}) {
    const Result typed = rhymes({word});
    ASSERT_EQ(typed.exitCode, 0) << typed.err;
    const Result pasted = rhymes({stressed(word)});
    EXPECT_EQ(pasted.exitCode, 0) << pasted.err;
    EXPECT_EQ(pasted.out, typed.out) << word;
    const Result batch = rhymes({"--batch"}, stressed(word) + "\n");
    EXPECT_EQ(batch.out, "> " + stressed(word) + "\n" + typed.out) << word;
  }
  const Result r = rhymes({"чёрная", stressed("ко'шка")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.has("  " + stressed("моро'шка"))) << r.out;
  // The grammatical card and the cards read it the same way.
  for (const char* command : {"forms", "synonyms"}) {
    const Result typed = run(full, {command, "ко'шка"});
    ASSERT_EQ(typed.exitCode, 0) << command << typed.err;
    const Result pasted = run(full, {command, stressed("ко'шка")});
    EXPECT_EQ(pasted.exitCode, 0) << command << pasted.err;
    EXPECT_EQ(pasted.out, typed.out) << command;
  }
}

TEST_F(Lyrvane, WritesTheWholeCardAsHtml) {
  Result r = rhymes({"--html", "кошка", "AccentOutput='"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("utf-8"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("<b class='headword'>ко&#769;шка</b>"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("моро&#769;шка"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("</html>"), std::string::npos) << r.out;

  // The card's style sheet and group images stand beside the program, where the build
  // puts them, and the card links them there.
  r = rhymes({"--html", "кошка", "ResultsOutputAsHtml=+", "HasGroupsInWordList=+"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* name : kBesideTheProgram)
    EXPECT_TRUE(fs::exists(fs::path(LYRVANE_EXE).parent_path() / name)) << name;
  const std::string url = "file://" + fs::canonical(full).string() + "/";
  EXPECT_NE(r.out.find("<link href=\"" + url + "main.css\" rel=\"stylesheet\""), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("<img src='" + url + "small_minus.png'"), std::string::npos) << r.out;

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

// Each line of a batch is answered as if it were the only query: a repeated line gives
// the same answer, whatever came before it.
TEST_F(Lyrvane, BatchQueriesAreIndependent) {
  const std::string lines[] = {"любо'вь MaxRhymesCount=1", "кошка Quality=any",
                               "любо'вь Quality=rich", "любо'вь MaxRhymesCount=1"};
  std::string input;
  for (const std::string& line : lines) input += line + "\n";
  const Result batch = rhymes({"--batch"}, input);
  std::string alone;
  for (const std::string& line : lines) {
    std::vector<std::string> args;
    std::istringstream items(line);
    for (std::string item; items >> item;) args.push_back(item);
    const Result r = rhymes(args);
    alone += (alone.empty() ? "" : "\n") + ("> " + args[0] + "\n") + r.out;
  }
  EXPECT_EQ(batch.out, alone);
}

static std::string times(int count, const std::string& text) {
  std::string all;
  for (int i = 0; i < count; ++i) all += text;
  return all;
}

// Every command checks what is typed before any dictionary sees it: text the engine
// cannot hold is refused with its reason and status 1, never answered in part; an
// unknown name or option, or a value out of range, is a usage error (status 2) that
// names the parameter.
TEST_F(Lyrvane, InputTheEngineCannotHoldIsRefused) {
  const struct {
    std::vector<std::string> args;
    int status;
    const char* error;
    bool rhymesOnly;  // a parameter of the rhyme query
  } cases[] = {
      {{"кош\xF0\x9F\x98\x80ка"}, 1, "Символа «\xF0\x9F\x98\x80» (U+1F600) нет в словарях.", false},
      {{"к\xCE\xBFшка"}, 1, "(U+03BF) нет в словарях", false},  // Greek o
      {{"кош\xD0"}, 1, "Текст не в кодировке UTF-8 (байт 7).", false},
      {{"ко\x01шка"}, 1, "В тексте управляющий символ U+0001.", false},
      {{"\xE2\x80\x8F\xE2\x80\x8Fкот"}, 1, "В тексте невидимый знак U+200F.", false},  // RTL
      // "ко", 500 stress marks, "шка"
      {{"ко" + times(500, "\xCC\x81") + "шка"},
       1,
       "Знак ударения должен стоять сразу после гласной.",
       false},
      {{times(8000, "ы")}, 1, "Слово слишком длинное.", false},
      {{"QueryText=" + times(70, "кот ")}, 1, "QueryText: Фраза слишком длинная.", true},
      {{"Colour=red", "кошка"}, 2, "unknown query parameter \"Colour\"", false},
      {{"--fast", "кошка"}, 2, "usage: lyrvane", false},
      {{"--batch", "кошка"}, 2, "usage: lyrvane", false},
      {{"QueryText="}, 1, "QueryText is empty", true},
      {{"QueryText=кош\x01ка"}, 1, "QueryText: В тексте управляющий символ U+0001.", true},
      {{"Syllables=-1;5", "кошка"}, 2, "\"-1;5\" of Syllables is out of range", true},
      {{"Syllables=256;300", "кошка"}, 2, "\"256;300\" of Syllables is out of range", true},
      {{"Badness=3;20", "кошка"}, 2, "\"3;20\" of Badness is out of range", true},
      {{"MaxRhymesCount=-5", "кошка"}, 2, "\"-5\" of MaxRhymesCount is out of range", true},
  };
  for (const char* command : {"rhymes", "forms", "synonyms"})
    for (const auto& c : cases) {
      if (c.rhymesOnly && std::string(command) != "rhymes") continue;
      std::vector<std::string> args{command};
      args.insert(args.end(), c.args.begin(), c.args.end());
      const Result r = run(full, args);
      EXPECT_EQ(r.exitCode, c.status) << command << " " << c.args[0];
      EXPECT_NE(r.err.find(c.error), std::string::npos) << command << " " << c.args[0] << r.err;
      EXPECT_TRUE(r.out.empty()) << command << " " << c.args[0] << r.out;
    }
  // The card commands refuse the same text in the same words, before any dictionary loads.
  for (const char* command : {"epithets", "explain"})
    for (const auto& c : cases) {
      if (c.status != 1 || c.rhymesOnly) continue;
      const Result r = run(full, {command, c.args[0]});
      EXPECT_EQ(r.exitCode, 1) << command << " " << c.args[0];
      EXPECT_NE(r.err.find(c.error), std::string::npos) << command << " " << c.args[0] << r.err;
    }
  // Within the ranges all is well; 0 alone is any count of syllables.
  for (const char* fine : {"Syllables=0", "Syllables=1;15", "Badness=0;15", "MaxRhymesCount=0"})
    EXPECT_EQ(rhymes({fine, "кошка"}).exitCode, 0) << fine;
}

// In batch mode every line gets its answer or an error naming it, and the lines after a
// refused one are answered.
TEST_F(Lyrvane, EveryBatchLineIsAnsweredOrRefusedByNumber) {
  const std::string input = std::string("кошка\n") +                            // 1
                            "Syllables=-1;5 кошка\n" +                          // 2
                            "кош\xF0\x9F\x98\x80ка\n" +                         // 3
                            std::string("ко\0шка\n", sizeof "ко\0шка\n" - 1) +  // 4
                            "QueryText=\n" +                                    // 5
                            "PartOfSpeech=noun\n" +                             // 6
                            "   \n" +     // 7: blank, asks nothing
                            "любо'вь\n";  // 8
  const Result r = rhymes({"--batch", "HasGroupsInWordList=-"}, input);
  EXPECT_EQ(r.exitCode, 1);
  for (const char* error : {"line 2: the value \"-1;5\" of Syllables is out of range",
                            "line 3: Символа", "line 4: the line holds a NUL byte",
                            "line 5: QueryText is empty", "line 6: no query word"}) {
    EXPECT_NE(r.out.find(std::string("error: ") + error), std::string::npos) << error << r.out;
    EXPECT_NE(r.err.find(std::string("lyrvane: ") + error), std::string::npos) << error << r.err;
  }
  EXPECT_TRUE(r.has(stressed("моро'шка"))) << r.out;
  EXPECT_TRUE(r.has(stressed("морко'вь"))) << r.out;
  std::istringstream lines(r.out);
  int headers = 0;
  for (std::string l; std::getline(lines, l);) headers += l.rfind("> ", 0) == 0;
  EXPECT_EQ(headers, 7) << r.out;
}

// In a batch of any command each refused line is named, and the lines after it are
// answered as if they were alone.
TEST_F(Lyrvane, EveryCommandNamesARefusedBatchLine) {
  const std::string input = std::string("кошка\n") +                            // 1
                            "кош\xF0\x9F\x98\x80ка\n" +                         // 2
                            std::string("ко\0шка\n", sizeof "ко\0шка\n" - 1) +  // 3
                            "кошка Colour=red\n" +                              // 4
                            "\n" +                                              // 5: blank
                            "кошка\n";                                          // 6
  for (const char* command : {"rhymes", "forms", "synonyms"}) {
    const Result alone = run(full, {command, "кошка"});
    ASSERT_EQ(alone.exitCode, 0) << command << alone.err;
    const Result r = run(full, {command, "--batch"}, input);
    EXPECT_EQ(r.exitCode, 1) << command;
    for (const char* error : {"line 2: Символа", "line 3: the line holds a NUL byte",
                              "line 4: unknown query parameter \"Colour\""}) {
      EXPECT_NE(r.out.find(std::string("error: ") + error), std::string::npos)
          << command << " " << error << r.out;
      EXPECT_NE(r.err.find(std::string("lyrvane: ") + error), std::string::npos)
          << command << " " << error << r.err;
    }
    const std::string answer = "> кошка\n" + alone.out;
    EXPECT_EQ(r.out.find(answer), 0u) << command << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - answer.size()), answer) << command << r.out;
  }
}

// What the user typed comes back escaped for where it goes: on a page, markup becomes text;
// on a terminal, control characters and direction marks become visible escapes, on the
// standard output and the error stream alike.
TEST_F(Lyrvane, TypedTextIsWrittenBackEscapedForWhereItGoes) {
  constexpr auto npos = std::string::npos;
  const std::string esc = "\x1B[31m", rlo = "\xE2\x80\xAE";
  Result r = rhymes({"--batch", "--html"}, "<script>alert(1)</script>\nкошка Quality=<b>\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out.find("<script>alert"), npos) << r.out;
  EXPECT_NE(r.out.find("> &lt;script&gt;alert(1)&lt;/script&gt;\n"), npos) << r.out;
  EXPECT_NE(r.out.find("error: line 2: the value &quot;&lt;b&gt;&quot;"), npos) << r.out;

  r = rhymes({"--batch"}, esc + "кошка\nкошка Quality=" + rlo + "x\n");
  EXPECT_EQ(r.exitCode, 1);
  for (const std::string* text : {&r.out, &r.err}) {
    EXPECT_EQ(text->find('\x1B'), npos) << *text;
    EXPECT_EQ(text->find(rlo), npos) << *text;
  }
  EXPECT_TRUE(r.has("> \\x1B[31mкошка")) << r.out;
  EXPECT_NE(r.out.find("error: line 2: the value \"\\u202Ex\""), npos) << r.out;

  r = rhymes({"кош" + rlo + "ка"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err.find(rlo), npos) << r.err;
  EXPECT_NE(r.err.find("202E"), npos) << r.err;
}

// The forms of several words are each word's, one after another under its own line; the
// answer fails when one word found nothing.
TEST_F(Lyrvane, FormsOfSeveralWordsAnswerEachWord) {
  const Result first = run(full, {"forms", "кошка"}), second = run(full, {"forms", "любовь"});
  ASSERT_EQ(first.exitCode, 0);
  ASSERT_EQ(second.exitCode, 0);
  const Result both = run(full, {"forms", "кошка", "любовь"});
  EXPECT_EQ(both.exitCode, 0) << both.err;
  EXPECT_EQ(both.out, "> кошка\n" + first.out + "\n> любовь\n" + second.out);
  const Result unknown = run(full, {"forms", "кошка", "ъъъ"});
  EXPECT_EQ(unknown.exitCode, run(full, {"forms", "ъъъ"}).exitCode) << unknown.out;
  EXPECT_EQ(unknown.out.find("> кошка\n" + first.out + "\n> ъъъ\n"), 0u) << unknown.out;
}

// A phrase longer than the stress positions reach is refused as too long.
TEST_F(Lyrvane, ATooLongPhraseIsRefused) {
  std::vector<std::string> words(27, "кошка");
  const Result r = rhymes(words);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "error: Фраза слишком длинная.\n");
}

// Output that cannot be written ends the run of any command with a message and status 1.
TEST_F(Lyrvane, OutputErrorsAreReported) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  for (const char* command : {"rhymes", "forms", "synonyms"}) {
    const std::string line = quoted((full / "lyrvane").string()) + " " + command +
                             " кошка >/dev/full 2>" + quoted((full / "full.txt").string());
    EXPECT_EQ(WEXITSTATUS(std::system(line.c_str())), 1) << command;
    EXPECT_NE(readFile(full / "full.txt").find("lyrvane: cannot write the output: No space left"),
              std::string::npos)
        << command << readFile(full / "full.txt");
  }
  // A reader that stops early ends the program quietly, as any command-line tool (killed by
  // the closed pipe's signal, status 128 + 13 in the shell), even when the shell that
  // started it ignores that signal.
  const std::string piped = "trap '' PIPE; for i in $(seq 300); do echo кошка; done | " +
                            quoted((full / "lyrvane").string()) + " rhymes --batch 2>" +
                            quoted((full / "pipe.txt").string()) +
                            " | head -c 1 >/dev/null; exit ${PIPESTATUS[1]}";
  const int pipeStatus = std::system(("bash -c " + quoted(piped)).c_str());
  EXPECT_EQ(WEXITSTATUS(pipeStatus), 128 + SIGPIPE);
  EXPECT_EQ(readFile(full / "pipe.txt"), "");
}

// The front end only reads the settings: the file stays as the user wrote it, and a
// value it cannot use is named and replaced by its default.
TEST_F(Lyrvane, TheSettingsFileIsReadNeverWritten) {
  const fs::path ini = full / "Lyrvane.ini";
  const std::string text = "; mine\r\n[Rhymes]\r\nSyllables=256;300\r\nQuality=nonsense\r\n";
  std::ofstream(ini, std::ios::binary) << text;
  ::chmod(ini.c_str(), 0600);
  const Result r = rhymes({"кошка"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("the value \"256;300\" of Syllables is out of range (1 to 15"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("the value \"nonsense\" of Quality does not read"), std::string::npos)
      << r.err;
  EXPECT_TRUE(r.has("  " + stressed("моро'шка"))) << r.out;
  EXPECT_EQ(readFile(ini), text);
  EXPECT_EQ(fs::status(ini).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  fs::remove(ini);
  EXPECT_EQ(rhymes({"кошка"}).exitCode, 0);
  EXPECT_FALSE(fs::exists(ini)) << "no settings file is made either";
}

// A dictionary or settings file that is a pipe or a folder is refused at once.
TEST_F(Lyrvane, SpecialFilesAreRefusedNotWaitedFor) {
  const fs::path folder = root / "special";
  fs::create_directories(folder);
  fs::copy_file(LYRVANE_EXE, folder / "lyrvane", fs::copy_options::overwrite_existing);
  fs::copy_file(full / "rus_morph.dic", folder / "rus_morph.dic",
                fs::copy_options::overwrite_existing);
  ASSERT_EQ(::mkfifo((folder / "rus_rhymes.dic").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((folder / "Lyrvane.ini").c_str(), 0600), 0);
  Result r = run(folder, {"rhymes", "кошка"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.has("error: Словарь не загружен.")) << r.out;
  EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << r.err;
  fs::remove(folder / "rus_rhymes.dic");
  fs::create_directories(folder / "rus_rhymes.dic");
  r = run(folder, {"rhymes", "кошка"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.has("error: Словарь не загружен.")) << r.out;
}

TEST_F(Lyrvane, AMissingRhymeDictionaryIsReported) {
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
  image[4] ^= 1;  // the header's file length
  std::ofstream(partial / "rus_rhymes.dic", std::ios::binary) << image;
  r = run(partial, {"rhymes", "кошка"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.has("error: Словарь не загружен.")) << r.out;
  EXPECT_TRUE(r.has("  rus_rhymes.dic: byte 4: the header's length is not the file's length"))
      << r.out;
}

// The cards of a word's dictionary form need the grammatical dictionary: without it the
// query is told which file failed and fails, rather than answer "not found" or less.
TEST_F(Lyrvane, CardsTellWhichDictionaryFailed) {
  Result r = run(full, {"synonyms", "кошками"});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find(stressed("ки'ска")), std::string::npos) << r.out;

  const fs::path folder = root / "damaged_morph";
  fs::create_directories(folder);
  for (const char* name : {"lyrvane", "rus_synonyms_all.dic"})
    fs::copy_file(full / name, folder / name, fs::copy_options::overwrite_existing);
  std::string image = readFile(full / "rus_morph.dic");
  image[4] ^= 1;  // the header's file length
  std::ofstream(folder / "rus_morph.dic", std::ios::binary) << image;
  const std::string told =
      "error: Грамматический словарь «rus_morph.dic» не прочитан: файла нет или он повреждён. "
      "Слова ищутся только в том виде, в каком написаны, без их начальных форм.";
  r = run(folder, {"synonyms", "кошками"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.has(told)) << r.out;
  EXPECT_TRUE(r.has("  rus_morph.dic: byte 4: the header's length is not the file's length"))
      << r.out;
  // The word as written still finds its entry, but not the other forms': not as asked.
  r = run(folder, {"synonyms", "кошка"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.has(told)) << r.out;
  EXPECT_NE(r.out.find(stressed("ки'ска")), std::string::npos) << r.out;

  // A second dictionary that does not load: the first one's cards, the other one named.
  std::string synonyms = readFile(full / "rus_synonyms_all.dic");
  synonyms.resize(synonyms.size() / 2);
  std::ofstream(folder / "cut.dic", std::ios::binary) << synonyms;
  r = run(full, {"synonyms", "Dictionaries=rus_synonyms_all.dic," + (folder / "cut.dic").string(),
                 "кошка"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(
      r.has("error: Словарь «cut.dic» не прочитан: файл повреждён или это не файл. "
            "Статьи показаны из остальных словарей."))
      << r.out;
  EXPECT_NE(r.out.find(stressed("ки'ска")), std::string::npos) << r.out;
}

TEST_F(Lyrvane, UsageErrors) {
  // With no subcommand the desktop program would start; without a display the front end
  // says so and shows its command-line use instead.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  for (const char* start : {"-start", "/start"}) {
    Result r = run(full, {start});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
  }
  for (const auto& args : std::vector<std::vector<std::string>>{
           {}, {"letters", "кот"}, {"rhymes"}, {"rhymes", "--fast", "кот"}}) {
    Result r = run(full, args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("lyrvane rhymes [--html]"), std::string::npos) << r.err;
  }
}

// The front end over the real dictionaries that data/build.sh makes; skipped where they are
// not built.
class LyrvaneRealDictionaries : public Lyrvane {
 protected:
  void SetUp() override {
    LYRVANE_SKIP_WITHOUT_REAL_DATA("rus_rhymes.dic", "rus_morph.dic");
    const fs::path source = Platform::Testing::realDataFolder();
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
  // A typed stress is taken as it stands: "-я'брик" rhymes with the common "фа'брик".
  r = real({"кракозя'брик", "HasGroupsInWordList=-"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.has(stressed("кракозя'брик"))) << r.out;
  EXPECT_TRUE(r.has(stressed("фа'брик"))) << r.out;
}

// The rhymes a poet expects of common words, each word with its stress: inflected forms
// whose spelling another form shares, one-vowel words, and homographs, which ask.
TEST_F(LyrvaneRealDictionaries, CommonWordsHaveTheirWellKnownRhymes) {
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
  for (std::string line; std::getline(lines, line) && shown < 22; ++shown)
    for (const char* junk : {"ико\xCC\x81й", "иго\xCC\x81й", "аго\xCC\x81й"})
      EXPECT_EQ(line.find(junk), std::string::npos) << line;
  // In the order by frequency "реко́й" is among the first 20 shown.
  r = real({"рукой", "HasGroupsInWordList=-", "Sorting=frequency"});
  std::istringstream byFrequency(r.out);
  std::vector<std::string> first;
  for (std::string line; std::getline(byFrequency, line) && first.size() < 22;)
    first.push_back(line);
  EXPECT_NE(std::find(first.begin(), first.end(), stressed("реко'й")), first.end()) << r.out;
  // Abbreviated forms ("к-ро́й" of "которой") and a lemma made of an oblique form
  // ("криминалистическо́й") are no rhymes, in any frequency class.
  for (const char* type : {"FrequencyType=base", "FrequencyType=rare"}) {
    const Result list = real({"рукой", "HasGroupsInWordList=-", type});
    for (const char* junk : {"к-ро'й", "криминалистическо'й"})
      EXPECT_FALSE(list.has(stressed(junk))) << type << " " << junk << "\n" << list.out;
  }
}

TEST_F(LyrvaneRealDictionaries, HomographsAskWhichStressIsMeant) {
  struct Case {
    const char *word, *first, *second;
  } cases[] = {
      {"замок", "за'мок", "замо'к"},
      {"атлас", "а'тлас", "атла'с"},
      {"стрелки", "стре'лки", "стрелки'"},
      {"дорогой", "доро'гой", "дорого'й"},
      {"белки", "бе'лки", "белки'"},
      {"глаза", "гла'за", "глаза'"},
      {"руки", "ру'ки", "руки'"},
      {"мука", "му'ка", "мука'"},
      // the first person of two verbs: "пла'кать" and "плати'ть", "сто'ить" and "стоя'ть"
      {"плачу", "пла'чу", "плачу'"},
      {"стою", "сто'ю", "стою'"},
      // two verbs of one infinitive, the perfective's record and the imperfective's forms
      {"засыпать", "засы'пать", "засыпа'ть"},
      {"вырезать", "вы'резать", "выреза'ть"},
      // two nouns' plural, a comparative and the particle
      {"духи", "ду'хи", "духи'"},
      {"уже", "у'же", "уже'"},
      // the noun and the verb, not the name "Бре́ду" in the noun's place
      {"бреду", "бре'ду", "бреду'"},
  };
  for (const Case& c : cases) {
    Result r = real({c.word});
    EXPECT_EQ(r.exitCode, 0) << c.word;
    EXPECT_NE(r.out.find("question: Уточните ударение в слове."), std::string::npos)
        << c.word << "\n"
        << r.out;
    for (const char* variant : {c.first, c.second})
      EXPECT_NE(r.out.find("\n  " + stressed(variant) + "  "), std::string::npos)
          << c.word << " " << variant << "\n"
          << r.out;
  }
}

// The grammatical dictionary's forms carry their own stress, not that of another word's
// record spelled alike ("на горе́" of "гора́").
TEST_F(LyrvaneRealDictionaries, FormsCarryTheirOwnStress) {
  const struct {
    const char *word, *line;
  } cases[] = {
      {"горе", "го'ре           С но, ср, им, ед"},
      {"поле", "по'ле           С но, ср, им, ед"},
  };
  for (const auto& c : cases) {
    Result r = run(folder, {"forms", c.word});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(std::string("\n") + c.line), std::string::npos) << r.out;
  }
}

// A cell whose lexicon record is another word's spelled alike takes its own word's stress
// (the genitive "жа́ра", not жара́; "ка́пель", not капе́ль), a wrong record is mended (the short
// forms "хо́лоден", "ве́село"), an adjective without short forms in use has none ("лев" is the
// noun alone, "кра́йне" the adverb alone), and a dictionary form listed as no word leaves one
// reading (у́гол with угла́, ко́лос with ко́лоса and коло́сья), while пора́ and по́ра stay two
// words.
TEST_F(LyrvaneRealDictionaries, ReviewedCellsKeepTheirOwnWordsStress) {
  const struct {
    const char* word;
    std::vector<const char*> lines, absent;
  } cases[] = {
      {"жар", {"  рд  жа'ра, жару'\n"}, {"жара'"}},
      {"капля", {"  рд  ка'пли            ка'пель\n"}, {"капе'ль"}},
      {"холодный", {"    хо'лоден  холодна'  хо'лодно  хо'лодны\n"}, {"холо'ден"}},
      {"весёлый", {"    ве'сел  весела'  ве'село  "}, {}},
      {"лев", {"лев             С од, мр, им, ед"}, {"ле'вый"}},
      {"крайне", {"кра'йне  наречие"}, {"кра'йний"}},
      {"собственный", {"со'бственный  прилагательное"}, {"краткое прилагательное"}},
      {"маленький", {"мал     мала'   мало'   малы'\n"}, {"ма'ло"}},
      {"смелый", {"смел    смела'  сме'ло  сме'лы\n"}, {"смело'"}},
      {"горячий", {"горя'ч  горяча'  горячо'  горячи'\n"}, {"горя'чо"}},
      {"угол", {"у'гол  существительное", "  рд  угла'         угло'в\n"}, {"у'гла"}},
      {"колос", {"  рд  ко'лоса   коло'сьев\n"}, {"коло'са", "ко'лосья"}},
      {"пора", {"пора'  С но, жр, им, ед", "по'ра  С но, жр, им, ед"}, {}},
      {"вороной", {"вороно'й        С од, мр, им, ед"}, {"воро'ной        С од, мр"}},
      // Cells that took a surname's or another noun's stress, and cells no source stressed.
      {"суд", {"  тв  судо'м  суда'ми\n"}, {"су'дом", "су'дам"}},
      {"нос", {"  рд  но'са         носо'в\n"}, {"но'сов"}},
      {"пятница", {"  рд  пя'тницы              пя'тниц\n"}, {}},
      {"ведро", {"  рд  ведра'   вёдер\n"}, {"ве'дро"}},
      // Short forms and imperatives that took another word's stress (до́лжна, помни́).
      {"должный", {"    до'лжен  должна'  должно'  должны'\n"}, {"до'лжна  "}},
      {"красивый", {"    краси'в  краси'ва  краси'во  краси'вы\n"}, {"кра'сив"}},
      {"помнить", {"    по'мни  по'мните\n"}, {"помни'"}},
  };
  for (const auto& c : cases) {
    Result r = run(folder, {"forms", c.word});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* line : c.lines)
      EXPECT_NE(r.out.find(line), std::string::npos) << c.word << " " << line << "\n" << r.out;
    for (const char* line : c.absent)
      EXPECT_EQ(r.out.find(line), std::string::npos) << c.word << " " << line << "\n" << r.out;
  }
}

// A spelling the stress lexicon stresses differently under different parts of speech gives
// each word the stress of its own part of speech, and none of them both: "после́" the case
// of "посо́л", "по́сле" the adverb and the preposition; "а́вгуста" the month's, "Авгу́ста" the
// name; "бу́ря" the noun, "буря́" the verbal adverb; "гла́дких" the adjective.
TEST_F(LyrvaneRealDictionaries, ASpellingOfSeveralPartsOfSpeechGivesEachItsOwnStress) {
  const struct {
    const char* word;
    std::vector<const char*> lines, absent;
  } cases[] = {
      {"после",
       {"после'          С од, мр, пр, ед", "по'сле          Н ", "по'сле          ПРЕДЛ"},
       {"по'сле          С", "после'          Н", "после'          ПРЕДЛ"}},
      {"августа",
       {"а'вгуста        С но, мр, рд, ед", "Авгу'ста        С имя"},
       {"Авгу'ста        С но", "а'вгуста        С имя"}},
      {"буря", {"бу'ря           С но", "буря'           ДЕЕПР"}, {"буря'           С"}},
      {"гладких", {"гла'дких"}, {"гладки'х"}},
  };
  for (const auto& c : cases) {
    Result r = run(folder, {"forms", c.word});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* line : c.lines)
      EXPECT_NE(r.out.find(line), std::string::npos) << c.word << "\n" << r.out;
    for (const char* line : c.absent)
      EXPECT_EQ(r.out.find(line), std::string::npos) << c.word << "\n" << r.out;
  }
}

// A form the grammar ties to its word's other forms takes its stress from them, not from
// a record of another word or a guess: a masculine's plural spelled as its locative, a
// reflexive verb as its twin, a verb's feminine past as its root under other prefixes, the
// plural persons of an irregular verb as each other, a comparative as its own record, a
// nominative as its end-stressed genitive, a present as its record against the imperative,
// a first person as its second person's ending, a feminine's oblique singular as its
// nominative without an ending vowel, a full-vowel stem's nominative plural on its first
// vowel, a feminine past as its participle's ending, a guessed first person as its
// infinitive's ending, a short feminine as its comparative; and a verb's erroneous forms
// are no forms.
TEST_F(LyrvaneRealDictionaries, FormsTakeTheStressTheirGrammarTiesThemTo) {
  const struct {
    const char *word, *text;
  } cases[] = {
      {"гербарий", "  им  герба'рий   герба'рии\n"},
      {"припомниться", "  1л  припо'мнюсь    припо'мнимся\n"},
      {"поспала", "поспала'        Г нп, св, прш, жр, ед  поспа'ть"},
      {"продать", "  1л  прода'м   продади'м\n"},
      {"плотный", "    плотне'е, поплотне'е, плотне'й, поплотне'й\n"},
      {"пятак", "пята'к  существительное"},
      {"бояться", "  1л  бою'сь    бои'мся\n"},
      {"сплести", "  1л  сплету'   сплетём\n"},
      {"хотеть", "  2л  хо'чешь  хоти'те\n"},  // not the spoken "хошь"
      {"печень", "  рд  пе'чени   "},
      {"печень", "  тв  пе'ченью  "},
      {"полоса", "  им  полоса'             по'лосы\n"},
      {"поднять", "    подня'л  подняла'  подня'ло  подня'ли\n"},
      {"пропороть", "  1л  пропорю'    пропо'рем\n"},
      {"пропороть", "    пропо'рем, пропори'  "},
      {"смелый", "    смел    смела'  "},
      // a mobile present's passive participle and its short forms on the stem, and the
      // short forms of a present one as its full forms (not the first person's "но́сим")
      {"лечить", "  им      ле'ченный   "},
      {"лечить", "    ле'чен  ле'чена  ле'чено  ле'чены\n"},
      {"носить", "    носи'м  носи'ма  носи'мо  носи'мы\n"},
      {"рвать", "    рван    рвана'  рва'но  рва'ны\n"},
      // verbal adverbs: of the present as the first person, of the past as the infinitive
      // (not the noun's "уко́лов")
      {"лечить", "    леча'\n"},
      {"уколоть", "    уколо'в, уколо'вши\n"},
      // comparatives in "-е", "-е́й", "-ее" and superlatives in "-айший"
      {"жаркий", "    жа'рче, пожа'рче, жарче'й, пожарче'й\n"},
      {"жаркий", "жа'ркий, жарча'йший "},
      // a nominative plural as its oblique plural, a feminine in "-ья́" on its ending
      {"книга", "  им  кни'га            кни'ги\n"},
      {"ладья", "  вн  ладью'          ладьи'\n"},
  };
  for (const auto& c : cases) {
    Result r = run(folder, {"forms", c.word});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(c.text), std::string::npos) << c.word << "\n" << r.out;
  }
}

// Forms that are no words a poet writes stay out of the rhymes: a verb's form marked as an
// informal variant ("хошь" beside "хочешь") and the short forms of a relative adjective
// made of a noun ("капу́стно").
TEST_F(LyrvaneRealDictionaries, MarkedVariantsAndRelativeShortFormsAreNoRhymes) {
  const struct {
    const char *query, *junk;
  } cases[] = {{"ложь", "хо'шь"}, {"грустно", "капу'стно"}};
  for (const auto& c : cases) {
    const Result r = real({c.query, "Quality=any", "MaxRhymesCount=100000"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(r.has("  " + stressed(c.junk))) << c.query << "\n" << r.out;
  }
}

// A surname among the rhymes is written with its capital, as the list writes names.
TEST_F(LyrvaneRealDictionaries, NamesAmongTheRhymesKeepTheirCapital) {
  const struct {
    const char *query, *name, *lower;
  } cases[] = {{"легко", "Гринько'", "гринько'"},
               {"легко", "Бебко'", "бебко'"},
               {"луна", "Балахна'", "балахна'"}};
  for (const auto& c : cases) {
    const Result r = real({c.query, "MaxRhymesCount=0"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.has("  " + stressed(c.name))) << c.query << "\n" << r.out;
    EXPECT_FALSE(r.has("  " + stressed(c.lower))) << c.query << "\n" << r.out;
  }
}

// A limited list keeps the best rhymes and says it was cut; the cache switch, the list's
// grouping and the quality asked for never hide them.
TEST_F(LyrvaneRealDictionaries, ALimitedListKeepsTheBestRhymes) {
  const std::string warning = "warning: Найдено слишком много рифм.";
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"MaxRhymesCount=20", "любовь"},
           {"MaxRhymesCount=20", "любовь", "Quality=rich"},
           {"MaxRhymesCount=20", "любовь", "IsSearchCached=-"},
           {"MaxRhymesCount=20", "любовь", "HasGroupsInWordList=-"}}) {
    const Result r = real(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string indent = args.back() == "HasGroupsInWordList=-" ? "" : "  ";
    for (const char* rhyme : {"кро'вь", "бро'вь", "морко'вь"})
      EXPECT_TRUE(r.has(indent + stressed(rhyme))) << args.back() << "\n" << r.out;
    EXPECT_NE(r.out.find(warning), std::string::npos) << r.out;
  }

  // The cache switch never changes the answer.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"любовь"},
                                             {"ночь", "Quality=perfect"},
                                             {"дорога", "Quality=medium"},
                                             {"кошка", "Syllables=2;3", "MaxRhymesCount=30"}}) {
    std::vector<std::string> off = args, on = args;
    off.push_back("IsSearchCached=-");
    on.push_back("IsSearchCached=+");
    EXPECT_EQ(real(off).out, real(on).out) << args[0];
  }

  // Without parts of speech shown, a word found as a noun and as a proper noun is one line.
  const Result r = real({"любовь", "Quality=medium", "HasGroupsInWordList=-"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::istringstream lines(r.out);
  std::set<std::string> seen;
  for (std::string line; std::getline(lines, line);) EXPECT_TRUE(seen.insert(line).second) << line;
  EXPECT_TRUE(seen.count(stressed("бобо'в"))) << r.out;
}

// A word is not its own rhyme: the forms of the query's lexeme and the compounds that end
// in one are left out, the rhymes that only look alike stay (око'шка for ко'шка).
TEST_F(LyrvaneRealDictionaries, RhymesLeaveOutTheQueryWordsOwnForms) {
  const struct {
    const char* query;
    std::vector<const char*> absent, present;
  } cases[] = {
      {"кошка", {"ко'шку", "ко'шки", "ко'шкой"}, {"око'шка", "моро'шка"}},
      {"доро'га", {"доро'гу", "доро'ги"}, {"поро'га", "недотро'га"}},
      {"молитва", {"моли'тву", "моли'твы"}, {"би'тва", "бри'тва"}},
      {"без тебя", {"тебя'"}, {"себя'"}},
      {"зелёной",
       {"бледно-зелёной", "беловато-зелёной", "вечнозелёной", "зелёною"},
       {"солёной", "влюблённой", "белёной"}},
  };
  for (const auto& c : cases) {
    const Result r = real({c.query, "Quality=any", "MaxRhymesCount=0", "HasGroupsInWordList=-"});
    ASSERT_EQ(r.exitCode, 0) << c.query << r.err;
    for (const char* word : c.absent) EXPECT_FALSE(r.has(stressed(word))) << c.query << " " << word;
    for (const char* word : c.present) EXPECT_TRUE(r.has(stressed(word))) << c.query << " " << word;
  }
}

// The "по" comparative is a form of the adjective, in the default quality as in any:
// поярче is no rhyme to ярче, while пожарче, of another adjective, is.
TEST_F(LyrvaneRealDictionaries, RhymesLeaveOutTheComparativeWithPo) {
  const struct {
    const char* query;
    const char *own, *rhyme;
  } cases[] = {
      {"ярче", "поя'рче", "пожа'рче"},
      {"дольше", "подо'льше", "побо'льше"},
      {"светлее", "посветле'е", "смеле'е"},
  };
  // The default quality and count, then every rhyme.
  const std::vector<std::string> searches[] = {{}, {"Quality=any", "MaxRhymesCount=0"}};
  for (const auto& c : cases) {
    for (const auto& search : searches) {
      std::vector<std::string> args = search;
      args.insert(args.end(), {"HasGroupsInWordList=-", c.query});
      const Result r = real(args);
      ASSERT_EQ(r.exitCode, 0) << c.query << r.err;
      EXPECT_FALSE(r.has(stressed(c.own))) << c.query << " " << search.size() << "\n" << r.out;
      EXPECT_TRUE(r.has(stressed(c.rhyme))) << c.query << " " << search.size() << "\n" << r.out;
    }
  }
}

// Words spelled apart whose ends sound alike are all listed, each once, also under the
// headers of the parts of speech (раз is a noun, an adverb and a particle).
TEST_F(LyrvaneRealDictionaries, EverySpellingOfASoundIsListedOnce) {
  const struct {
    const char* query;
    std::vector<const char*> rhymes;
  } cases[] = {
      {"нас", {"гла'з", "гла'с", "ра'з"}},
      {"тут", {"пру'д", "пру'т"}},
      {"друг", {"лу'к", "лу'г"}},
  };
  for (const auto& c : cases) {
    const Result r = real({c.query, "Quality=any", "MaxRhymesCount=0"});
    ASSERT_EQ(r.exitCode, 0) << c.query << r.err;
    for (const char* rhyme : c.rhymes) {
      const std::string line = "  " + stressed(rhyme);
      std::istringstream lines(r.out);
      int times = 0;
      for (std::string l; std::getline(lines, l);) times += l == line;
      EXPECT_EQ(times, 1) << c.query << " " << rhyme;
    }
  }
}

// The stress the user types decides: ё is never put where е was stressed.
TEST_F(LyrvaneRealDictionaries, ATypedStressIsObeyed) {
  const Result r = real({"все'", "Quality=any", "MaxRhymesCount=0", "HasGroupsInWordList=-"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.rfind(stressed("все'") + "\n", 0), 0u) << r.out;
  EXPECT_EQ(r.out.find("всё"), std::string::npos) << r.out;
  for (const char* rhyme : {"красе'", "косе'", "полосе'"}) EXPECT_TRUE(r.has(stressed(rhyme)));
}

// A phrase is rhymed on its own stress; where its last word has two readings the query
// asks, and each choice asks the whole phrase again.
TEST_F(LyrvaneRealDictionaries, APhraseKeepsItsStress) {
  Result r = real({"до", "утра'", "Quality=any", "MaxRhymesCount=0", "HasGroupsInWordList=-"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* rhyme : {"пора'", "вчера'", "игра'"}) EXPECT_TRUE(r.has(stressed(rhyme)));
  for (const char* wrong : {"пу'дра", "у'тра"}) EXPECT_FALSE(r.has(stressed(wrong)));

  // A phrase the dictionary knows is stressed as it is said without a typed stress, and
  // neither it nor another phrase ending in its word is its rhyme.
  r = real({"до", "утра", "Quality=any", "MaxRhymesCount=0", "HasGroupsInWordList=-"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* rhyme : {"пора'", "вчера'", "игра'"}) EXPECT_TRUE(r.has(stressed(rhyme)));
  for (const char* wrong : {"пу'дра", "брамапу'тра", "до утра'", "с утра'"})
    EXPECT_FALSE(r.has(stressed(wrong))) << wrong;
  r = real({"на", "пол", "Quality=any", "MaxRhymesCount=0", "HasGroupsInWordList=-"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.has(stressed("ка'пал"))) << r.out;
  EXPECT_FALSE(r.has(stressed("посо'л"))) << r.out;

  // A phrase said both ways asks which is meant, as a word of two readings does, and a
  // stress typed on the preposition is the phrase's.
  r = real({"верен", "до", "смерти"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.has("question: Уточните ударение в слове.")) << r.out;
  EXPECT_TRUE(r.has("  " + stressed("верен до' смерти"))) << r.out;
  EXPECT_TRUE(r.has("  " + stressed("верен до сме'рти"))) << r.out;
  r = real({"за'", "руку", "Quality=any", "MaxRhymesCount=0", "HasGroupsInWordList=-"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.rfind(stressed("за'") + "  ", 0), 0u) << r.out;
  EXPECT_TRUE(r.has(stressed("база'рчику"))) << r.out;

  // A particle that leans on the word before it takes no stress: "люблю́ ли" rhymes on -ю́ли,
  // unless the user stresses the particle itself.
  r = real({"люблю", "ли", "Quality=any", "MaxRhymesCount=0", "HasGroupsInWordList=-"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.rfind(stressed("люблю'") + "  ", 0), 0u) << r.out;
  EXPECT_TRUE(r.has(stressed("вестибю'ли")));
  EXPECT_FALSE(r.has(stressed("врали'")));
  r = real({"люблю", "ли'", "HasGroupsInWordList=-"});
  EXPECT_EQ(r.out.rfind(stressed("ли'") + "  ", 0), 0u) << r.out;

  r = real({"до", "вечера", "--html"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("msg=\"до ве'чера\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("msg=\"до вечера'\""), std::string::npos) << r.out;
}

// When the shown quality hides rhymes, a last line counts them and names Quality=any,
// which lists them.
TEST_F(LyrvaneRealDictionaries, TheShownQualityTellsWhatItHides) {
  const struct {
    const char* query;
    std::vector<const char*> hidden;
  } cases[] = {
      {"вечер", {"ве'тер"}},
      {"тетрадь", {"крова'ть", "печа'ть"}},
      {"не спится", {"сни'тся", "пти'ца"}},
  };
  const std::string hint = "; все рифмы покажет Quality=any";
  for (const auto& c : cases) {
    Result r = real({c.query, "HasGroupsInWordList=-"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::size_t last = r.out.rfind('\n', r.out.size() - 2);
    const std::string line = r.out.substr(last + 1);
    EXPECT_EQ(line.rfind("Другие качества: ещё ", 0), 0u) << c.query << "\n" << r.out;
    EXPECT_NE(line.find(hint), std::string::npos) << line;
    for (const char* word : c.hidden) EXPECT_FALSE(r.has(stressed(word))) << c.query << " " << word;

    r = real({c.query, "Quality=any", "MaxRhymesCount=0", "HasGroupsInWordList=-"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* word : c.hidden) EXPECT_TRUE(r.has(stressed(word))) << c.query << " " << word;
    EXPECT_EQ(r.out.find(hint), std::string::npos) << c.query;
  }
}

// The front end's own text: the transcription's soft-sign marks decoded, a missing
// quality named in a sentence that reads.
TEST_F(LyrvaneRealDictionaries, TextOutputReadsAsText) {
  Result r = real({"любовь", "TranscriptionShow=+", "Quality=perfect"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("[л\xE2\x80\x99убо\xCC\x81ф\xE2\x80\x99]"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find('&'), std::string::npos) << r.out;
  EXPECT_TRUE(r.has("error: Точные рифмы не найдены.")) << r.out;
}

TEST(QueryInput, TypedTextIsCheckedBeforeTheEngineSeesIt) {
  const struct {
    const char* utf8;
    const char* error;  // empty: accepted
  } cases[] = {
      {"кошка", ""},
      {"ёлка ЁЖ kot 12 «ой» – …", ""},
      {"любо\xCC\x81вь не\xCC\x80бо", ""},  // the typed stress accents
      {"a\tb", ""},
      {"", ""},
      {"кош\xF0\x9F\x98\x80ка", "Символа «\xF0\x9F\x98\x80» (U+1F600) нет в словарях."},
      {"\xCE\xBF", "(U+03BF) нет в словарях"},
      {"\xE4\xB8\x80", "(U+4E00) нет"},
      {"ко\xD1", "Текст не в кодировке UTF-8 (байт 5)."},  // cut short
      {"\x80", "UTF-8 (байт 1)"},                          // a stray continuation byte
      {"\xC0\xAF", "UTF-8"},                               // overlong "/"
      {"\xED\xA0\x80", "UTF-8"},                           // a surrogate
      {"\xF4\x90\x80\x80", "UTF-8"},                       // above U+10FFFF
      {"a\x01", "управляющий символ U+0001"},
      {"a\x7F", "управляющий символ U+007F"},
      {"a\xC2\x85", "управляющий символ U+0085"},
  };
  for (const auto& c : cases) {
    const std::string error = LyrvaneCli::checkTypedText(c.utf8);
    if (*c.error == '\0')
      EXPECT_EQ(error, "") << c.utf8;
    else
      EXPECT_NE(error.find(c.error), std::string::npos) << c.utf8 << ": " << error;
  }
  EXPECT_EQ(LyrvaneCli::checkTypedText(std::string("a\0b", 3)),
            "В тексте управляющий символ U+0000.");

  std::string name, value;
  EXPECT_TRUE(LyrvaneCli::splitParameter("Syllables=2;3", name, value));
  EXPECT_EQ(name + "|" + value, "Syllables|2;3");
  EXPECT_TRUE(LyrvaneCli::splitParameter("QueryText=", name, value));
  EXPECT_EQ(value, "");
  for (const char* word : {"=x", "кот=x", "a1=b", "кошка", "a b=c"})
    EXPECT_FALSE(LyrvaneCli::splitParameter(word, name, value)) << word;
  EXPECT_EQ(LyrvaneCli::splitBlanks(" a\tb\r\n c  "),
            (std::vector<std::string>{"a", "b", "\n", "c"}));
}

// The front-end input fuzz seeds through the same walk as the target.
TEST(FrontEndInputSeeds, EverySeedIsSplitCheckedAndRead) {
  fuzzwalk::QueryWordReader reader;
  const fs::path dir = fs::path(LYRVANE_CLI_TESTDATA) / "input_seeds";
  std::vector<fs::path> seeds;
  for (const auto& entry : fs::directory_iterator(dir)) seeds.push_back(entry.path());
  std::sort(seeds.begin(), seeds.end());
  ASSERT_GE(seeds.size(), 8u);
  int accepted = 0, refused = 0;
  for (const auto& seed : seeds) {
    const std::string bytes = readFile(seed);
    const auto result = fuzzwalk::walkFrontEndInput(
        reader, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    EXPECT_TRUE(result.sound) << seed.filename();
    accepted += result.accepted;
    refused += result.refused;
  }
  EXPECT_GT(accepted, 10);
  EXPECT_GE(refused, 6);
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
      // HTML's named references, and numeric ones in both bases.
      {"[l&rsquo;ubo&#769;f&rsquo;]",
       "[l\xE2\x80\x99ubo\xCC\x81"
       "f\xE2\x80\x99]\n"},
      {"&laquo;a&raquo;&hellip; &#x2019;&#8217; &ensp;b",
       "\xC2\xAB"
       "a\xC2\xBB\xE2\x80\xA6 "
       "\xE2\x80\x99\xE2\x80\x99  b\n"},
      {"&#xZ1; &#; &#0; &#x110000;", "&#xZ1; &#; &#0; &#x110000;\n"},
      // The references of every card, known without libxml2's table.
      {"&minus;1&mdash;2&nbsp;3&ensp;4",
       "\xE2\x88\x92"
       "1\xE2\x80\x94"
       "2 3 4\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(LyrvaneCli::cardToText(c.html), c.text) << c.html;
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
  EXPECT_EQ(r.out.rfind("сто'лом\nwarning: Слово с таким ударением не найдено.\n", 0), 0u) << r.out;
  EXPECT_TRUE(contains(r, "\nстол  существительное но, мр")) << r.out;
  EXPECT_TRUE(contains(r, "\n  тв  столо'м ")) << r.out;

  r = run(folder, {"forms", "стали"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(contains(r, "  сталь  ")) << r.out;
  EXPECT_TRUE(contains(r, "  стать  ")) << r.out;

  // Two words: each word's card under its own line.
  r = run(folder, {"forms", "синий", "кит"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(r.out.rfind("> синий\nси'ний  прилагательное", 0), 0u) << r.out;
  EXPECT_TRUE(contains(r, "\n\n> кит\nкит  существительное")) << r.out;
  r = run(folder, {"forms", "--html", "стол"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.has("<table class='words grid'>")) << r.out;
}

// An ordinal numeral is a word of its own, not a form of its cardinal (az joins "пятый" to
// "пять", "первый" to "один", "тысячный" to the noun "тысяча"): typed, it opens its own
// table, and the cardinal's table holds the cardinal's forms alone.
TEST_F(LyrvaneRealDictionaries, AnOrdinalNumeralIsAWordOfItsOwn) {
  const struct {
    const char *word, *head;
  } ordinals[] = {
      {"пятый", "пя'тый  числительное порядковое"},
      {"первый", "пе'рвый  числительное порядковое"},
      {"третий", "тре'тий  числительное порядковое"},
      {"сотый", "со'тый  числительное порядковое"},
      {"тысячный", "ты'сячный  числительное порядковое"},
  };
  for (const auto& c : ordinals) {
    const Result r = run(folder, {"forms", c.word});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind(c.head, 0), 0u) << c.word << "\n" << r.out;
  }
  for (const char* cardinal : {"пять", "один", "три", "сто", "тысяча"}) {
    const Result r = run(folder, {"forms", cardinal});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.find("порядковое"), std::string::npos) << cardinal << "\n" << r.out;
  }
  // The cardinal keeps its own forms, and "первый" its superlative.
  EXPECT_TRUE(run(folder, {"forms", "пять"}).has("  тв  пятью'"));
  EXPECT_EQ(run(folder, {"forms", "первейший"}).out.rfind("пе'рвый  числительное порядковое", 0),
            0u);
}
