// The grammatical card over a small built dictionary (lifetimes, links, aspect partners,
// the paradigm's layout) and over the real "rus_morph.dic" (what a reader of Russian
// expects to see for common words), skipped where it is not built (CI requires it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "corelib/Alphabet.h"
#include "dictlib/query/RecordingOutputController.h"
#include "morphology/lemmatest_util.h"
#include "phonetics/PhoneticDict.h"
#include "platform/Encoding.h"
#include "platform/testing/RealData.h"
#include "wordforms/MorphHtmlOutput.h"
#include "wordforms/MorphSuggestedWords.h"
#include "wordforms/ResultForms.h"

namespace {

namespace fs = std::filesystem;
using DictLib::MorphHtmlOutput;
using DictLib::QueryStatus;

std::string utf8(const CoreLib::StrEx& s) {
  return Platform::cp1251ToUtf8({s.c_str(), std::size_t(s.length())});
}
std::string cp(const std::string& utf8Text) { return Platform::utf8ToCp1251(utf8Text); }

// One grammatical page: its dictionaries, its list and its output.
struct Page {
  explicit Page(CoreLib::CPtr<DictLib::MorphDict> morph,
                CoreLib::CPtr<PhoneticsLib::PhoneticDict> phonetic = nullptr)
      : morph(std::move(morph)),
        phonetic(phonetic.isNull() ? new PhoneticsLib::PhoneticDict : phonetic.get()),
        list(new DictLib::ResultForms),
        out(std::make_unique<MorphHtmlOutput>()) {
    out->setController(&view);
    out->setDictionaries(CoreLib::LangRussian, this->morph.get(), this->phonetic.get());
    out->setResultWords(list.get());
  }

  QueryStatus query(const std::string& text, std::uint8_t mode = DictLib::MorphSearchMode::word) {
    view.reset();
    out->resetParameters();
    out->getMorphParameters().MorphMode = mode;
    out->getMorphParameters().TranscriptionsShow = false;
    out->getParameters().AccentOutput = DictLib::AccentOutputMode::apostrophe;
    out->getParameters().QueryText = cp(text).c_str();
    out->run(DictLib::OutputMode::bodyChunks);
    return out->getStatus();
  }
  std::string body() const { return utf8(out->getBody()); }
  bool warned(const char* id) const {
    for (const auto& m : view.messages())
      if (utf8(m.text) == id) return true;
    return false;
  }
  const DictLib::GroupParadigm& paradigm() const {
    if (!out->getParadigm()) throw std::runtime_error("no paradigm");
    return *out->getParadigm();
  }
  // The stressed forms (apostrophe after the stressed vowel) of a block's cell.
  std::string cell(int block, int row, int column) const {
    const auto& b = *paradigm().superGroups().at(block);
    std::string text;
    for (int k : b.cellForms(row, column)) {
      const DictLib::Form& f = paradigm().form(k);
      CoreLib::WordT<CoreLib::StrEx> w(f.c_str(), f.accent);
      text += (text.empty() ? "" : ",") + utf8(w.toMarkedText(true));
    }
    return text;
  }
  // The block whose first cell holds the form given; -1 when none does.
  int blockStartingWith(const std::string& form) const {
    for (std::size_t b = 0; b < paradigm().superGroups().size(); ++b)
      if (cell(int(b), 0, 0) == form) return int(b);
    return -1;
  }
  std::vector<std::string> lemmas() const {
    std::vector<std::string> words;
    for (int i = 0; i < list->getCount(); ++i) {
      const auto found = list->getShownWord(i).getFormAndLemma();
      DictLib::Form lemma;
      morph->buildForm(found->lemma, 0, lemma);
      words.push_back(Platform::cp1251ToUtf8(lemma.c_str()));
    }
    return words;
  }

  CoreLib::CPtr<DictLib::MorphDict> morph;
  CoreLib::CPtr<PhoneticsLib::PhoneticDict> phonetic;
  CoreLib::CPtr<DictLib::ResultForms> list;
  DictLib::RecordingOutputController view;
  std::unique_ptr<MorphHtmlOutput> out;
};

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

int countOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
  return n;
}

// --- A small built dictionary ------------------------------------------------------

class SmallCard : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    CoreLib::setLanguage(CoreLib::LangRussian);
    CoreLib::setCurrentAlphabet(CoreLib::LangRussian);
    dir = new morphtest::TempDir;
    const std::string testdata = LYRVANE_MORPH_TESTDATA;
    dict = new CoreLib::CPtr<DictLib::MorphDict>(
        morphtest::buildSearchDictionary(*dir, morphtest::searchFixtureLists(testdata),
                                         {{cp("учить").c_str(), cp("выучить").c_str()}}));
  }
  static void TearDownTestSuite() {
    delete dict;
    delete dir;
  }
  void SetUp() override { CoreLib::setLanguage(CoreLib::LangRussian); }

  static morphtest::TempDir* dir;
  static CoreLib::CPtr<DictLib::MorphDict>* dict;
};
morphtest::TempDir* SmallCard::dir = nullptr;
CoreLib::CPtr<DictLib::MorphDict>* SmallCard::dict = nullptr;

TEST_F(SmallCard, ListOutlivesItsOutput) {
  // A word-list control may hold the list after the view dropped its output: the list
  // keeps the search it mirrors and refills from it.
  Page page(*dict);
  ASSERT_EQ(page.query("стих*"), QueryStatus::variants) << page.body();
  CoreLib::CPtr<DictLib::ResultForms> list = page.list;
  const int shown = list->getCount();
  ASSERT_GT(shown, 1);
  page.out.reset();
  page.list.release();
  list->invalidate();
  EXPECT_TRUE(list->runPendingAction());
  EXPECT_EQ(list->getCount(), shown);
  EXPECT_TRUE(list->search());
  EXPECT_EQ(list->getCount(), shown);
  list->getDescription();
  EXPECT_FALSE(list->getFoundStateFlag());
}

TEST_F(SmallCard, RefillsOnlyWhenTheSearchChanged) {
  Page page(*dict);
  ASSERT_EQ(page.query("стих*"), QueryStatus::variants);
  const auto before = page.list->getChangeTime();
  // Asked again with nothing changed, the list is not filled again.
  EXPECT_FALSE(page.list->runPendingAction());
  EXPECT_EQ(page.list->getChangeTime(), before);
  // Another word moves the search: the list follows on its next pending action.
  page.out->getLemmas()->searchWord(
      DictLib::Form(CoreLib::WordT<CoreLib::StrEx>(cp("стихия").c_str())), 0);
  EXPECT_TRUE(page.list->runPendingAction());
  ASSERT_GT(page.list->getCount(), 0);
  EXPECT_EQ(page.lemmas()[0], "стихия");
  // Attaching the same search again changes nothing.
  EXPECT_FALSE(page.list->setLemmas(page.out->getLemmas()));
}

TEST_F(SmallCard, VerbCardLinksItsAspectPartner) {
  Page page(*dict);
  ASSERT_EQ(page.query("учить"), QueryStatus::success) << page.body();
  const std::string body = page.body();
  EXPECT_TRUE(has(body, "<div class='wordlinks'>\nПарный глагол")) << body;
  // The partner is a link whose message names the word and its lemma.
  const std::uint32_t id = morphtest::lemmaIdOf(**dict, cp("выучить").c_str());
  EXPECT_TRUE(has(body, "<a msg=\"выучить#" + std::to_string(id) + "#0\">")) << body;
}

TEST_F(SmallCard, QueryTextNeverReachesThePageUnescaped) {
  Page page(*dict);
  // A pattern is written back as the card's headword; what could end an element or an
  // attribute is refused or escaped, never written as markup.
  for (const char* text : {"сти<b>*", "\"><script>*", "сти&amp;*", "<i>стих</i>"}) {
    page.query(text);
    const std::string body = page.body();
    EXPECT_FALSE(has(body, "<script>")) << text << ": " << body;
    EXPECT_FALSE(has(body, "<b>*")) << text << ": " << body;
    EXPECT_FALSE(has(body, "<i>")) << text << ": " << body;
  }
}

TEST_F(SmallCard, InvalidQueries) {
  Page page(*dict);
  struct Case {
    const char* text;
    std::uint8_t mode;
    const char* error;  // empty: refused without a message
  };
  const Case cases[] = {
      {"синий кит", DictLib::MorphSearchMode::word, ""},
      {"с*и*х", DictLib::MorphSearchMode::word, "Слишком сложный шаблон."},
      {"ст*", DictLib::MorphSearchMode::word, "Шаблон слишком короткий."},
      {"table", DictLib::MorphSearchMode::word, "Слово не русское."},
      {"оченьоченьоченьоченьдлинноеслово", DictLib::MorphSearchMode::word,
       "Слово слишком длинное."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(page.query(c.text, c.mode), QueryStatus::error) << c.text;
    if (*c.error)
      EXPECT_TRUE(page.warned(c.error)) << c.text;
    else
      EXPECT_TRUE(page.view.messages().empty()) << c.text;
  }
}

// The paradigm's layout over hand-made lemmas, the shapes the real dictionary's cards are
// checked for below: a noun's cases by number, a verb's past tense as one row, an
// adjective's genders with its accusative rows and its comparative and short blocks.
TEST_F(SmallCard, NounParadigmIsCasesByNumber) {
  Page page(*dict);
  ASSERT_EQ(page.query("горе"), QueryStatus::success) << page.body();
  ASSERT_EQ(page.paradigm().superGroups().size(), 1u);
  const auto& block = *page.paradigm().superGroups()[0];
  ASSERT_EQ(block.columnCount(), 2);  // singular, plural
  ASSERT_EQ(block.rowCount(), 6);     // the cases
  EXPECT_EQ(page.cell(0, 0, 0), "гора'");
  EXPECT_EQ(page.cell(0, 1, 0), "горы'");
  EXPECT_EQ(page.cell(0, 4, 0), "горо'й");
  EXPECT_EQ(page.cell(0, 0, 1), "го'ры");
  EXPECT_EQ(page.cell(0, 1, 1), "го'р");
  // Gender and animacy are the whole paradigm's: on the headword line, not in the rows.
  const std::string body = page.body();
  EXPECT_TRUE(has(body, "<span class='main'>существительное</span> но,&nbsp;жр")) << body;
  EXPECT_FALSE(has(body, "<div class='title'>")) << body;
  // The query word is the marked form: both its cells (dative and prepositional).
  EXPECT_EQ(countOf(body, "<td class='mark'>"), 2) << body;
}

TEST_F(SmallCard, VerbPastTenseIsOneRowOfFourColumns) {
  Page page(*dict);
  ASSERT_EQ(page.query("читать"), QueryStatus::success) << page.body();
  const int past = page.blockStartingWith("чита'л");
  ASSERT_GE(past, 0) << page.body();
  const auto& block = *page.paradigm().superGroups()[std::size_t(past)];
  EXPECT_EQ(block.rowCount(), 1);
  ASSERT_EQ(block.columnCount(), 4);
  EXPECT_EQ(page.cell(past, 0, 1), "чита'ла");
  EXPECT_EQ(page.cell(past, 0, 2), "чита'ло");
  EXPECT_EQ(page.cell(past, 0, 3), "чита'ли");
}

TEST_F(SmallCard, AdjectiveParadigmHasGenderColumnsAndItsOwnBlocks) {
  Page page(*dict);
  ASSERT_EQ(page.query("красивый"), QueryStatus::success) << page.body();
  const std::string body = page.body();
  const auto& first = *page.paradigm().superGroups()[0];
  ASSERT_EQ(first.columnCount(), 4);
  // The feminine accusative, without animacy, stands in both accusative rows, and the
  // instrumental's two forms share a cell.
  int accusatives = 0, instrumentals = 0;
  for (int r = 0; r < first.rowCount(); ++r) {
    accusatives += page.cell(0, r, 1) == "краси'вую";
    instrumentals += page.cell(0, r, 1) == "краси'вой,краси'вою";
  }
  EXPECT_EQ(accusatives, 2) << body;
  EXPECT_EQ(instrumentals, 1) << body;
  EXPECT_TRUE(has(body, "rowspan=2")) << body;
  EXPECT_TRUE(has(body, "<span class='main'>прилагательное</span> сравн")) << body;
  EXPECT_TRUE(has(body, "<span class='main'>краткое&nbsp;прилагательное</span>")) << body;
  EXPECT_GE(page.blockStartingWith("краси'в"), 0) << body;
}

// --- Suggestions -------------------------------------------------------------------

class Suggestions : public SmallCard {
 protected:
  // The suggestions for a typed text: each word with its display style.
  std::vector<std::pair<std::string, DictLib::TextStyles>> suggest(const std::string& text) {
    CoreLib::CPtr<DictLib::MorphSuggestedWords> list(
        new DictLib::MorphSuggestedWords(dict->get(), 50));
    list->setImmediate(false);
    list->setQueryWord(CoreLib::WordT<CoreLib::StrEx>(cp(text).c_str()));
    list->runPendingAction();
    std::vector<std::pair<std::string, DictLib::TextStyles>> words;
    for (int i = 0; i < list->getCount(); ++i) {
      const auto word = list->createOutputWord(i);
      words.emplace_back(Platform::cp1251ToUtf8(list->getShownWord(i).c_str()),
                         word->getTextStyle());
    }
    return words;
  }
  static int countStyle(const std::vector<std::pair<std::string, DictLib::TextStyles>>& words,
                        DictLib::TextStyles style) {
    int n = 0;
    for (const auto& w : words) n += w.second == style ? 1 : 0;
    return n;
  }
};

TEST_F(Suggestions, LemmasOfTheWordsThenCompletionsOfTheLast) {
  EXPECT_THROW(DictLib::MorphSuggestedWords(dict->get(), 1), std::invalid_argument);

  const auto about = suggest("");
  ASSERT_FALSE(about.empty());
  EXPECT_EQ(about[0].first, "О словарях");
  EXPECT_EQ(about[0].second, DictLib::MorphSuggestedWords::kAboutItem);

  // One word: its lemma, then the words it begins.
  const auto one = suggest("стих");
  ASSERT_FALSE(one.empty());
  EXPECT_EQ(one[0], std::make_pair(std::string("стих"), DictLib::TextStyles(0x2000)));
  EXPECT_GT(countStyle(one, 0x0000), 0);

  // Two words: the lemmas of both, and at most five completions of the second.
  const auto two = suggest("стихами культу");
  EXPECT_GE(countStyle(two, 0x2000), 1);
  EXPECT_LE(countStyle(two, 0x0020), 5);
  EXPECT_GT(countStyle(two, 0x0020), 0);

  // A misspelt short word: the lemmas of its spelling variants.
  const auto misspelt = suggest("стехия");
  ASSERT_FALSE(misspelt.empty());
  EXPECT_EQ(countStyle(misspelt, 0x1000), int(misspelt.size()));
}

// --- The real dictionary -------------------------------------------------------------

class RealCard : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    CoreLib::setLanguage(CoreLib::LangRussian);
    missing = Platform::Testing::missingRealData({"rus_morph.dic"});
    if (!missing.empty()) return;
    const fs::path folder = Platform::Testing::realDataFolder();
    morph = new CoreLib::CPtr<DictLib::MorphDict>(new DictLib::MorphDict);
    (*morph)->loadFromFile(Platform::utf8ToUtf16((folder / "rus_morph.dic").string()));
    phonetic = new CoreLib::CPtr<PhoneticsLib::PhoneticDict>(new PhoneticsLib::PhoneticDict);
    if (fs::exists(folder / "rus_phonetic.dic"))
      (*phonetic)->loadFromFile(Platform::utf8ToUtf16((folder / "rus_phonetic.dic").string()));
  }
  static void TearDownTestSuite() {
    delete phonetic;
    delete morph;
    phonetic = nullptr;
    morph = nullptr;
  }
  void SetUp() override {
    CoreLib::setLanguage(CoreLib::LangRussian);
    if (!missing.empty()) LYRVANE_SKIP_WITHOUT_REAL_DATA_BECAUSE(missing);
    ASSERT_TRUE((*morph)->isLoaded());
    page = std::make_unique<Page>(*morph, *phonetic);
  }

  const DictLib::GroupParadigm& paradigm() const { return page->paradigm(); }
  std::string cell(int block, int row, int column) const { return page->cell(block, row, column); }

  static std::string missing;
  static CoreLib::CPtr<DictLib::MorphDict>* morph;
  static CoreLib::CPtr<PhoneticsLib::PhoneticDict>* phonetic;
  std::unique_ptr<Page> page;
};
std::string RealCard::missing;
CoreLib::CPtr<DictLib::MorphDict>* RealCard::morph = nullptr;
CoreLib::CPtr<PhoneticsLib::PhoneticDict>* RealCard::phonetic = nullptr;

TEST_F(RealCard, MasculineNounParadigm) {
  ASSERT_EQ(page->query("стол"), QueryStatus::success) << page->body();
  const auto& p = paradigm();
  ASSERT_EQ(p.superGroups().size(), 1u);
  const auto& block = *p.superGroups()[0];
  ASSERT_EQ(block.columnCount(), 2);  // singular, plural
  ASSERT_EQ(block.rowCount(), 6);     // the cases
  EXPECT_EQ(cell(0, 1, 0), "стола'");
  EXPECT_EQ(cell(0, 4, 0), "столо'м");
  EXPECT_TRUE(has(cell(0, 5, 0), "столе'")) << cell(0, 5, 0);
  EXPECT_EQ(cell(0, 1, 1), "столо'в");
  // Gender and animacy are the whole paradigm's: on the headword line, not in the rows.
  const std::string body = page->body();
  EXPECT_TRUE(has(body, "<span class='main'>существительное</span> но,&nbsp;мр")) << body;
  EXPECT_FALSE(has(body, "<div class='title'>")) << body;
  // The frequency bar: five cells of a glyph that stock fonts draw, the filled ones marked.
  EXPECT_TRUE(has(
      body, "<span class='frequency' title=\"Частота употребления\"><span class='mark'>&#9646;"))
      << body;
  // The query word is the marked form: both its cells (nominative and accusative).
  EXPECT_GE(countOf(body, "<td class='mark'>"), 2) << body;
}

TEST_F(RealCard, VerbParadigm) {
  ASSERT_EQ(page->query("идти"), QueryStatus::success) << page->body();
  // Past tense: one row of four columns (the narrow block transposed).
  const std::string body = page->body();
  bool found = false;
  for (std::size_t b = 0; b < paradigm().superGroups().size(); ++b) {
    const auto& block = *paradigm().superGroups()[b];
    if (block.rowCount() == 1 && block.columnCount() == 4 && cell(int(b), 0, 0) == "шёл") {
      EXPECT_EQ(cell(int(b), 0, 1), "шла'");
      found = true;
    }
  }
  EXPECT_TRUE(found) << body;
  EXPECT_TRUE(has(body, "<b>ид<u>у</u></b>") || has(body, "<b>иду&#769;</b>")) << body;
}

TEST_F(RealCard, AdjectiveBlocks) {
  ASSERT_EQ(page->query("красивый"), QueryStatus::success) << page->body();
  const std::string body = page->body();
  // Four columns by gender and number; the feminine accusative, without animacy, stands
  // in both accusative rows.
  const auto& first = *paradigm().superGroups()[0];
  ASSERT_EQ(first.columnCount(), 4);
  int accusatives = 0;
  for (int r = 0; r < first.rowCount(); ++r)
    if (has(cell(0, r, 1), "краси'вую")) ++accusatives;
  EXPECT_EQ(accusatives, 2);
  EXPECT_TRUE(has(body, "rowspan=2")) << body;
  // The comparative and the short forms have their blocks.
  EXPECT_TRUE(has(body, "<span class='main'>прилагательное</span> сравн")) << body;
  EXPECT_TRUE(has(body, "<span class='main'>краткое&nbsp;прилагательное</span>")) << body;
  EXPECT_TRUE(has(body, "краси'вее") || has(body, "краси&#769;вее") || has(body, "крас<u>и</u>вее"))
      << body;
}

TEST_F(RealCard, HomonymsAndPatternsGiveTheTableOfFoundWords) {
  EXPECT_EQ(page->query("стали"), QueryStatus::variants);
  const auto lemmas = page->lemmas();
  EXPECT_NE(std::find(lemmas.begin(), lemmas.end(), "сталь"), lemmas.end());
  EXPECT_NE(std::find(lemmas.begin(), lemmas.end(), "стать"), lemmas.end());
  EXPECT_TRUE(has(page->body(), "Словоформы (")) << page->body();
  EXPECT_TRUE(page->out->needsLemmaChoice());
  EXPECT_EQ(page->out->getParadigm(), nullptr);

  EXPECT_EQ(page->query("кош*"), QueryStatus::variants);
  const auto words = page->lemmas();
  for (const char* w : {"кошка", "кошмар", "кошелёк"})
    EXPECT_NE(std::find(words.begin(), words.end(), w), words.end()) << w;
  EXPECT_TRUE(has(page->body(), "<b class='headword'>кош*</b>")) << page->body();
}

// The list under the input offers the words a typed beginning starts, the known ones too.
TEST_F(RealCard, TheSuggestionsOfABeginningHoldItsCommonWords) {
  for (const bool lemmasOnly : {false, true}) {
    SCOPED_TRACE(lemmasOnly ? "lemmas only" : "all forms");
    CoreLib::CPtr<DictLib::MorphSuggestedWords> list(
        new DictLib::MorphSuggestedWords(morph->get(), 100));
    list->setImmediate(false);
    list->setFilterFlag(lemmasOnly);
    list->setQueryWord(CoreLib::WordT<CoreLib::StrEx>(cp("кош").c_str()));
    list->runPendingAction();
    std::vector<std::string> words;
    for (int i = 0; i < list->getCount(); ++i)
      words.push_back(Platform::cp1251ToUtf8(list->getShownWord(i).c_str()));
    for (const char* w : {"кошка", "кошмар", "кошелёк", "кошачий"})
      EXPECT_NE(std::find(words.begin(), words.end(), w), words.end())
          << w << " among " << words.size();
  }
}

// A typed word that is a headword itself is offered first as that headword: Enter on
// "дорога" opens the noun, not the adjective "дорогой" whose short form it also is.
TEST_F(RealCard, TheTypedWordsOwnHeadwordComesFirst) {
  for (const char* typed : {"дорога", "кошка"}) {
    SCOPED_TRACE(typed);
    CoreLib::CPtr<DictLib::MorphSuggestedWords> list(
        new DictLib::MorphSuggestedWords(morph->get(), 100));
    list->setImmediate(false);
    list->setQueryWord(CoreLib::WordT<CoreLib::StrEx>(cp(typed).c_str()));
    list->runPendingAction();
    ASSERT_GT(list->getCount(), 0);
    const auto first = list->getShownWord(0).getFormAndLemma();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->formIndex, 0);
    EXPECT_EQ(Platform::cp1251ToUtf8(list->getShownWord(0).c_str()), typed);
  }
}

TEST_F(RealCard, UnknownMisstressedAndMisspeltWords) {
  // An unknown word: its grammar predicted.
  EXPECT_EQ(page->query("кракозябра"), QueryStatus::presumably) << page->body();
  EXPECT_TRUE(has(page->body(), "(?)")) << page->body();
  // A wrong typed stress: found with the stress the dictionary has, and warned of.
  EXPECT_EQ(page->query("сто'лом"), 5) << page->body();
  EXPECT_TRUE(page->warned("Слово с таким ударением не найдено."));
  ASSERT_NE(page->out->getParadigm(), nullptr);
  EXPECT_EQ(utf8(CoreLib::StrEx(paradigm().form(0).c_str())), "стол");
  // A misspelt word: the lemmas of its spelling variants.
  EXPECT_EQ(page->query("карова"), 6) << page->body();
  EXPECT_TRUE(page->warned("Слово не найдено."));
  const auto lemmas = page->lemmas();
  EXPECT_NE(std::find(lemmas.begin(), lemmas.end(), "корова"), lemmas.end());
  // An invariable noun: each distinct form once, however many cases it stands for.
  EXPECT_EQ(page->query("кофе"), QueryStatus::success) << page->body();
  EXPECT_LE(countOf(page->body(), "ко&#769;фе"), 3) << page->body();
  // An inner blank is no word.
  EXPECT_EQ(page->query("синий кит"), QueryStatus::error);
}

}  // namespace
