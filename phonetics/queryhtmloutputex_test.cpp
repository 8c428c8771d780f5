/*
 * Drives QueryHtmlOutputEx through a subclass that records which of its hooks the body calls. The
 * dictionaries are built once per suite in a temporary folder and named relative to the program
 * folder. Each test gets fresh, unloaded dictionary objects and lets run or produceBody load them.
 * The tests cover the steps taken per help mode, loading once, the link to the transcription,
 * error and cancel handling, stress-mark checks and attaching the result list. A last test covers
 * the grammar tooltip markup.
 */
#include "phonetics/QueryHtmlOutputEx.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "corelib/HtmlText.h"
#include "corelib/Shell.h"
#include "dictlib/container/InpZipFile.h"
#include "dictlib/meter/OperationMeter.h"
#include "dictlib/query/RecordingOutputController.h"
#include "dictlib/settings/IniStoreTesting.h"
#include "morphology/MorphLemmaList.h"
#include "morphology/MorphSourceBuilder.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"
#include "platform/TempDirTesting.h"

using namespace CoreLib::literals;
using namespace DictLib;
namespace fs = std::filesystem;

namespace {

// An output whose steps are recorded; it reads the first stress mark after a vowel of
// the query text and leaves any other apostrophe in the word, as the rhyme output does.
class TestOutput : public QueryHtmlOutputEx {
 public:
  // The scan starts at 1 because a mark needs a letter before it. For "ко'т" it removes the mark
  // and sets accent 1. A second mark, or a mark after a consonant, stays in the text, so
  // checkStressMarks reports it. In "к'от" nothing is removed and the accent stays undetermined.
  bool validateQueryWord() override {
    steps.push_back("validate");
    CoreLib::StrEx text = _parameters.QueryText;
    int accent = CoreLib::kStressUndetermined;
    for (int i = 1; i < text.length(); ++i)
      if (text[i] == '\'' && CoreLib::getCurrentAlphabet().isVowel(text[i - 1])) {
        text.erase(i, 1);
        accent = i - 1;
        break;
      }
    _queryWord.assign(text.c_str());
    // The mark's index is taken before the erase, so i - 1 is the vowel's own position in the
    // stripped word.
    _queryWord.accent = static_cast<std::int8_t>(accent);
    return checkStressMarks();
  }
  // Search and output always succeed, so any failure a test sees comes from validation or
  // dictionary loading in the base class.
  QueryStatus runSearch() override {
    steps.push_back("search");
    return QueryStatus::success;
  }
  bool writeResults(QueryStatus) override {
    steps.push_back("results");
    return true;
  }
  bool writeInfo() override {
    steps.push_back("info");
    return true;
  }
  bool writeDescription() override {
    steps.push_back("description");
    return true;
  }

  std::vector<std::string> steps;
};

// A grammatical dictionary whose user cancels its loading.
class CancelledMorphDict : public MorphDict {
 public:
  // Throwing from read simulates a user cancelling the load. The test expects the load to be
  // flagged as cancelled and no message to be shown.
  bool read(CInpZipFile&) override { throwOperationException(); }
};

std::u16string wide(const fs::path& p) { return Platform::utf8ToUtf16(p.string()); }

// The dictionaries are written into a temporary folder and named, as the ini file names
// them, relative to the program folder.
class OutputWithDictionaries : public ::testing::Test {
 protected:
  // The morphological dictionary is built from a three-form lemma list. The builder writes its
  // text under the "morph" stem, and an empty "morph.txt" is the file given to loadFromText. The
  // loaded dictionary is saved as the file the tests name.
  static void SetUpTestSuite() {
    CoreLib::setLanguage(CoreLib::LangRussian);
    temp = std::make_unique<Platform::Testing::TempDir>("lyrvane_outputex_");
    folder = temp->dir();
    std::vector<MorphSourceLemma> lemmas;
    std::string error;
    ASSERT_TRUE(parseMorphLemmaList(
        "= 1\nко'т\tС мр,ед,им,од\nкота'\tС мр,ед,рд,од\nко'ты\tС мр,мн,им,од\n",
        DGramTab::instance(0), lemmas, error))
        << error;
    MorphSourceBuilder builder;
    for (const auto& lemma : lemmas) builder.addLemma(lemma);
    builder.writeText(wide(folder / "morph"));
    // Flushing the temporary stream creates the empty file.
    std::ofstream(folder / "morph.txt").flush();
    MorphDict morph;
    ASSERT_TRUE(morph.loadFromText(wide(folder / "morph.txt")));
    ASSERT_TRUE(morph.saveToFile(wide(folder / "test_morph.dic")));

    // A one-entry orthoepic source is imported and saved, to be loaded later by the output.
    std::ofstream(folder / "source.txt", std::ios::binary) << std::string("кафе' [фэ]\r\n"_w);
    PhoneticsLib::PhoneticDict phonetic;
    ASSERT_TRUE(phonetic.loadFromText(wide(folder / "source.txt")));
    ASSERT_TRUE(phonetic.saveToFile(wide(folder / "test_phonetic.dic")));
  }
  static void TearDownTestSuite() { temp.reset(); }

  // Fresh dictionary objects replace those of any earlier run, so isLoaded reflects only the
  // current query. The file names point at the suite's saved dictionaries.
  void SetUp() override {
    CoreLib::setLanguage(CoreLib::LangRussian);
    out.setController(&view);
    morph = new MorphDict;
    phonetic = new PhoneticsLib::PhoneticDict;
    out.setDictionaries(CoreLib::LangRussian, morph.get(), phonetic.get());
    out.getExtraParameters().MorphDictFileName = relative("test_morph.dic");
    out.getExtraParameters().PhoneticDictFileName = relative("test_phonetic.dic");
    out.getParameters().QueryLang = CoreLib::LangRussian;
    out.getParameters().HelpMode = HelpMode::none;
    out.getParameters().QueryText = "кот"_w;
  }

  // The output resolves the names against the module directory, so the path is made relative to it
  // and may climb out through "..".
  static std::u16string relative(const char* name) {
    fs::path module = Platform::utf16ToUtf8(CoreLib::getModuleDirectory());
    return wide(fs::relative(folder / name, module));
  }
  std::vector<std::string> messages() const {
    std::vector<std::string> texts;
    for (const auto& m : view.messages()) texts.push_back(Platform::cp1251ToUtf8(m.text.c_str()));
    return texts;
  }

  static inline std::unique_ptr<Platform::Testing::TempDir> temp;
  static inline fs::path folder;
  TestOutput out;
  RecordingOutputController view;
  CoreLib::CPtr<MorphDict> morph;
  CoreLib::CPtr<PhoneticsLib::PhoneticDict> phonetic;
};

}  // namespace

// An empty query with no help mode does nothing and loads nothing. A description needs no
// dictionaries. Information loads them even with an empty query. An unknown help mode skips
// validation but still searches.
TEST_F(OutputWithDictionaries, TheBodyFollowsTheHelpMode) {
  struct Case {
    int helpMode;
    const char* text;
    int status;
    std::vector<std::string> steps;
    bool loads;
  } cases[] = {
      {HelpMode::none, "", QueryStatus::none, {}, false},
      {HelpMode::description, "кот"_w, QueryStatus::success, {"description"}, false},
      {HelpMode::none, "кот"_w, QueryStatus::success, {"validate", "search", "results"}, true},
      {HelpMode::information, "", QueryStatus::success, {"info"}, true},
      {HelpMode::unknown, "кот"_w, QueryStatus::success, {"search", "results"}, true},
  };
  for (const Case& c : cases) {
    // SetUp is called again so that every case starts with unloaded dictionaries.
    SetUp();
    out.steps.clear();
    out.getParameters().HelpMode = static_cast<std::uint8_t>(c.helpMode);
    out.getParameters().QueryText = c.text;
    EXPECT_EQ(out.produceBody(), c.status) << c.helpMode;
    EXPECT_EQ(out.steps, c.steps) << c.helpMode;
    EXPECT_EQ(morph->isLoaded(), c.loads) << c.helpMode;
    EXPECT_TRUE(out.wasRun());
  }
}

// After the first run the orthoepic dictionary knows the grammatical one, and the transcription
// knows the orthoepic one.
TEST_F(OutputWithDictionaries, DictionariesLoadOnceAndLinkToTheTranscription) {
  EXPECT_FALSE(out.wasRun());
  ASSERT_TRUE(out.run(OutputMode::bodyChunks));
  EXPECT_EQ(out.getStatus(), QueryStatus::success);
  EXPECT_TRUE(morph->isLoaded());
  EXPECT_TRUE(phonetic->isLoaded());
  EXPECT_EQ(phonetic->getMorphDict(), morph.get());
  ASSERT_NE(out.getPhonetics(), nullptr);
  EXPECT_EQ(out.getPhonetics()->getPhoneticDict(), phonetic.get());
  EXPECT_EQ(out.getPhoneString()->kind(), PhoneticsLib::RhymeKind::FullWord);
  EXPECT_TRUE(messages().empty());

  // Loaded once: the next query finds them loaded, with the files gone.
  out.getExtraParameters().MorphDictFileName = u"missing_morph.dic";
  out.getExtraParameters().PhoneticDictFileName = u"missing_phonetic.dic";
  out.steps.clear();
  ASSERT_TRUE(out.run(OutputMode::bodyChunks));
  EXPECT_EQ(out.steps, (std::vector<std::string>{"validate", "search", "results"}));
  EXPECT_TRUE(messages().empty());
}

// The orthoepic dictionary is optional: the query succeeds and the transcription runs without
// exceptions.
TEST_F(OutputWithDictionaries, AMissingOrthoepicDictionaryIsNoError) {
  out.getExtraParameters().PhoneticDictFileName = u"missing_phonetic.dic";
  ASSERT_TRUE(out.run(OutputMode::bodyChunks));
  EXPECT_EQ(out.getStatus(), QueryStatus::success);
  EXPECT_TRUE(messages().empty());
  EXPECT_FALSE(phonetic->isLoaded());
  EXPECT_EQ(out.getPhonetics()->getPhoneticDict(), nullptr);
}

// Only "validate" appears among the steps, so the dictionaries are loaded after validation and
// before the search.
TEST_F(OutputWithDictionaries, AGrammaticalDictionaryThatCannotServeTheQueryIsAnError) {
  const std::string notLoaded =
      Platform::cp1251ToUtf8(CoreLib::loadLangString(1203, CoreLib::LangRussian).c_str());
  out.getExtraParameters().MorphDictFileName = u"missing_morph.dic";
  EXPECT_FALSE(out.run(OutputMode::bodyChunks));
  EXPECT_EQ(out.getStatus(), QueryStatus::unknown);
  EXPECT_EQ(messages(), std::vector<std::string>{notLoaded});
  EXPECT_EQ(out.steps, std::vector<std::string>{"validate"});

  // A dictionary of another language than the query's.
  view.reset();
  out.getExtraParameters().MorphDictFileName = relative("test_morph.dic");
  out.getParameters().QueryLang = CoreLib::LangEnglish;
  EXPECT_FALSE(out.run(OutputMode::bodyChunks));
  EXPECT_EQ(out.getStatus(), QueryStatus::unknown);
  EXPECT_EQ(messages(), std::vector<std::string>{notLoaded});
}

// Cancelling sets the status to unknown but writes no message card and no "msg" markup into the
// body.
TEST_F(OutputWithDictionaries, ACancelledLoadEndsWithoutAMessage) {
  CoreLib::CPtr<MorphDict> cancelled(new CancelledMorphDict);
  out.setDictionaries(CoreLib::LangRussian, cancelled.get(), phonetic.get());
  EXPECT_FALSE(out.run(OutputMode::bodyChunks));
  EXPECT_EQ(out.getStatus(), QueryStatus::unknown);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(out.getBody().find("msg"), -1);
  EXPECT_TRUE(cancelled->isLoadCancelled());
  EXPECT_FALSE(cancelled->isLoaded());
}

// Every case fails in validation with an error status, and the search never runs. The checks
// require the word's HTML chunk to reach the controller before the message card.
TEST_F(OutputWithDictionaries, StressMarksLeftInTheWord) {
  struct Case {
    const char* text;
    unsigned message;
  } cases[] = {
      {"ко'т'"_w, QueryHtmlOutputEx::kSeveralStresses},         // a second mark after a letter
      {"ко'ро'ва"_w, QueryHtmlOutputEx::kSeveralStresses},      // two marks after vowels
      {"к'от"_w, QueryHtmlOutputEx::kStressMarkNotAfterVowel},  // a mark after a consonant
  };
  for (const Case& c : cases) {
    view.reset();
    out.getParameters().QueryText = c.text;
    EXPECT_FALSE(out.run(OutputMode::bodyChunks));
    EXPECT_EQ(out.getStatus(), QueryStatus::error);
    EXPECT_EQ(messages(), std::vector<std::string>{Platform::cp1251ToUtf8(
                              CoreLib::loadLangString(c.message, CoreLib::LangRussian).c_str())});
    // The word comes first, as a headword item, then the message.
    EXPECT_NE(view.callSequence().find("OnHtmlChunk,ShowMessageCard"), std::string::npos)
        << view.callSequence();
    EXPECT_NE(view.receivedHtml().find("headword"), -1);
    EXPECT_NE(view.receivedHtml().find("<br>"), -1);
  }
  EXPECT_EQ(out.steps, (std::vector<std::string>{"validate", "validate", "validate"}));
}

// The reference count of 2 shows the output holds its own reference. Attaching the same list again
// returns false and leaves the list's mode alone. A null list or a null grammatical dictionary
// throws.
TEST_F(OutputWithDictionaries, TheResultListIsAttachedOnce) {
  CoreLib::CPtr<ResultWords> list(new ResultWords);
  list->setImmediate(true);
  EXPECT_TRUE(out.setResultWords(list.get()));
  EXPECT_FALSE(list->isImmediate()) << "requests wait for the owner";
  list->setImmediate(true);
  EXPECT_FALSE(out.setResultWords(list.get()));
  EXPECT_TRUE(list->isImmediate()) << "the same list keeps its mode";
  EXPECT_EQ(list->referenceCount(), 2);
  EXPECT_THROW(out.setResultWords(nullptr), std::invalid_argument);
  EXPECT_THROW(out.setDictionaries(CoreLib::LangRussian, nullptr, phonetic.get()),
               std::invalid_argument);
}

// With the third argument false the grammar is written as a plain span with a " (?)" marker. With
// it true it is wrapped in an abbr whose title ends with the predicted note.
TEST(GrammarTooltip, PredictedGrammarWithAndWithoutTooltip) {
  CoreLib::setLanguage(CoreLib::LangRussian);
  DGramTab::setCurrent(&DGramTab::instance(0));
  Form word;
  ASSERT_TRUE(word.gramInfo.parse("С мр,ед"_w));
  CoreLib::HtmlPage plain;
  writeGrammarTooltip(plain, word, false, true);
  std::string html = Platform::cp1251ToUtf8(plain.getHtml().c_str());
  EXPECT_EQ(html.find("<abbr"), std::string::npos);
  EXPECT_NE(html.find("class='desc'"), std::string::npos) << html;
  EXPECT_NE(html.find(" (?)</span>"), std::string::npos) << html;
  EXPECT_NE(html.find("&nbsp;"), std::string::npos) << html;

  CoreLib::HtmlPage tooltip;
  writeGrammarTooltip(tooltip, word, true, true);
  html = Platform::cp1251ToUtf8(tooltip.getHtml().c_str());
  EXPECT_EQ(html.find("<abbr title=\""), 0u) << html;
  EXPECT_NE(html.find("\n(предсказано)\">"), std::string::npos) << html;
  EXPECT_EQ(html.substr(html.size() - 7), "</abbr>");
}
