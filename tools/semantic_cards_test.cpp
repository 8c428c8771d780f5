// The front end's synonym, epithet and explanatory cards, run as a user runs them: a
// process in a program folder of its own holding small compiled dictionaries.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "semantics/SemanticDicts.h"
#include "tools/FrontEndTesting.h"

namespace fs = std::filesystem;
using LyrvaneCli::Testing::compileXmlDict;

namespace {

// Unlike a whole-line match, has() finds the text anywhere in standard output.
struct Result : LyrvaneCli::Testing::ProcessResult {
  bool has(const std::string& text) const { return out.find(text) != std::string::npos; }
};

class SemanticCards : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    CoreLib::setLanguage(CoreLib::LangRussian);
    // The process id in the folder name keeps concurrent runs of the suite from sharing one
    // folder.
    root = fs::temp_directory_path() / ("lyrvane_cards_" + std::to_string(::getpid()));
    fs::create_directories(root);
    // Each dictionary is compiled from XML entries, separated by blank lines, into the folder
    // under the given name. The synonym entry links to another entry, and a link entry redirects
    // to a headword.
    compileXmlDict<SemanticsLib::SynonymDict>(
        root, "rus_synonyms_all",
        "<Entry><Heading>ко^т</Heading><Sense n=\"1\"><Labels><l>разг.</l></Labels>"
        "<w>ко^шка</w><w>котя^ра</w><Comment>о самце</Comment></Sense>"
        "<Links><hw>пёс</hw></Links></Entry>\r\n\r\n"
        "<Entry><Heading>пёс</Heading><Sense><w>собака</w></Sense></Entry>\r\n\r\n"
        "<LinkEntry><Heading>котофей</Heading><Links><hw>кот</hw></Links></LinkEntry>");
    compileXmlDict<SemanticsLib::EpithetDict>(
        root, "rus_epithets_all",
        "<Entry><Heading>кот</Heading><WordSet><w count=\"3\">пушистый</w></WordSet></Entry>");
    compileXmlDict<SemanticsLib::ExplanatoryDict>(
        root, "rus_BTS_explanatory",
        "<Entry><Heading>кот</Heading><Sense n=\"1\"><Definition>домашнее животное</Definition>"
        "</Sense></Entry>");
    fs::copy_file(LYRVANE_EXE, root / "lyrvane", fs::copy_options::overwrite_existing);
  }
  static void TearDownTestSuite() { fs::remove_all(root); }

  // Only the ProcessResult part of the result is assigned, so the has() helper comes along. The
  // program runs from the suite's folder.
  static Result run(const std::vector<std::string>& args, const std::string& input = "") {
    Result r;
    static_cast<LyrvaneCli::Testing::ProcessResult&>(r) =
        LyrvaneCli::Testing::runProgram(root / "lyrvane", args, input, root);
    return r;
  }

  static fs::path root;
};
fs::path SemanticCards::root;

// The stress marks written with "^" in the source show as the accent mark after the vowel.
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
  // At the default detail level the comment is shown, but naming the normal level hides it. With
  // ExpandLinks=- the linked entry's words are no longer included.
  EXPECT_FALSE(run({"synonyms", "DetailLevel=normal", "кот"}).has("о самце"));
  EXPECT_FALSE(run({"synonyms", "ExpandLinks=-", "кот"}).has("собака"));
}

TEST_F(SemanticCards, HtmlIsTheWholeCard) {
  // The redirect entry yields its target's card. The stressed vowel of the queried word is
  // underlined in HTML.
  const Result r = run({"synonyms", "--html", "котофей"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // A redirect shows its target with the query marked.
  EXPECT_TRUE(r.has("<div class=\"Entry\" id=\"rus_synonyms_all\">")) << r.out;
  EXPECT_TRUE(r.has("к<u>о</u>шка")) << r.out;
  const Result e = run({"epithets", "--html", "кот"});
  EXPECT_TRUE(e.has("<b>пушистый</b>")) << e.out;
  const Result x = run({"explain", "кот"});
  EXPECT_TRUE(x.has("домашнее животное")) << x.out;
}

TEST_F(SemanticCards, BatchAndErrors) {
  // Per-line parameters work in batch mode as well. The one query that found nothing makes the
  // whole run exit with 1, yet the later query is still answered.
  const Result r = run({"synonyms", "--batch"}, "кот DetailLevel=0\nнетслова\nпёс\n");
  EXPECT_EQ(r.exitCode, 1);  // one query found nothing
  EXPECT_TRUE(r.has("> кот")) << r.out;
  EXPECT_TRUE(r.has("error: Слово не найдено.")) << r.out;
  EXPECT_TRUE(r.has("собака")) << r.out;
  // An unknown parameter name, an out-of-range value and a missing word each exit with 2.
  EXPECT_EQ(run({"synonyms", "Detail=1", "кот"}).exitCode, 2);
  EXPECT_EQ(run({"synonyms", "DetailLevel=7", "кот"}).exitCode, 2);
  EXPECT_EQ(run({"synonyms"}).exitCode, 2);
  // Naming a file that does not exist as the only dictionary leaves none loaded. The run exits
  // with 1 and reports this on standard error.
  const Result none = run({"synonyms", "Dictionaries=нет.dic", "кот"});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_NE(none.err.find("no synonyms dictionary"), std::string::npos) << none.err;
}

}  // namespace
