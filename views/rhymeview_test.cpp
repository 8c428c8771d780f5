// The rhyme view over small dictionaries built from the rhyme library's test words: its
// panel read into the query and shown back, the quality keys and spins, a real run with
// its counts, the layouts and the clipboard text of selected rhymes.
#include "views/RhymeView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "appdata/AppSettings.h"
#include "controls/NumberComboBox.h"
#include "controls/SpinButtonCtrl.h"
#include "corelib/Alphabet.h"
#include "dictlib/settings/IniStoreTesting.h"
#include "morphology/MorphLemmaList.h"
#include "morphology/MorphSourceBuilder.h"
#include "platform/Encoding.h"
#include "platform/TempDirTesting.h"
#include "rhymelib/RhymeDictBuilder.h"
#include "views/ResultListRules.h"

namespace fs = std::filesystem;
using PhoneticsLib::RhymeQualityLevel;

namespace {

// Library calls here take UTF-16 paths, so the path goes through its UTF-8 string form and is
// converted.
std::u16string wide(const fs::path& p) { return Platform::utf8ToUtf16(p.string()); }

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string, so the
// parsers below see no lines rather than failing here.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The rhyme view with its query runs counted instead of run, so the tests see what each
// control asks for.
class CountingRhymeView : public CRhymeView {
 public:
  using CRhymeView::CRhymeView;
  // Each request for a query only bumps the counter and reports no run, whatever the argument, so
  // the tests can count how many times a control asked for one.
  bool RunQuery(bool) override {
    ++runs;
    return false;
  }
  int runs = 0;
};

class RhymeViewTest : public ::testing::Test {
 protected:
  // Builds the rhyme and morphology dictionaries once for the whole suite in a temporary folder;
  // each view then loads copies from those files. The language is set first, before any word is
  // added.
  static void SetUpTestSuite() {
    CoreLib::setLanguage(CoreLib::LangRussian);
    temp = std::make_unique<Platform::Testing::TempDir>("lyrvane_rhymeview_");
    const fs::path folder = temp->dir();
    // The rhyme library's test words (this folder has no test data of its own).
    const std::string data =
        (fs::path(LYRVANE_TESTDATA_DIR).parent_path().parent_path() / "rhymelib" / "testdata")
            .string();

    RhymeLib::RhymeDictBuilder builder;
    // Each line holds a word, vowel, letter, part of speech and frequency; the vowel column is
    // read only to get past it to the later fields, and the UTF-8 word is converted to cp1251 for
    // the builder.
    std::istringstream words(readFile(data + "/rhyme_words.tsv"));
    for (std::string line; std::getline(words, line);) {
      std::istringstream fields(line);
      std::string word;
      int vowel = 0, letter = 0, partOfSpeech = 0, frequency = 0;
      fields >> word >> vowel >> letter >> partOfSpeech >> frequency;
      builder.addWord(Platform::utf8ToCp1251(word), letter, partOfSpeech, frequency);
    }
    // ASSERT in a static set-up returns from it early, so a failed build leaves later tests
    // without dictionary files rather than crashing here.
    ASSERT_TRUE(builder.build());
    CoreLib::CPtr<RhymeLib::RhymeDict> description(new RhymeLib::RhymeDict);
    ASSERT_TRUE(builder.write(wide(folder / "rus_rhymes.dic"), *description));

    std::vector<DictLib::MorphSourceLemma> lemmas;
    std::string error;
    // The parse error text is streamed into the failure message only when parsing fails.
    ASSERT_TRUE(DictLib::parseMorphLemmaList(readFile(data + "/lemmas.txt"),
                                             DictLib::DGramTab::instance(0), lemmas, error))
        << error;
    DictLib::MorphSourceBuilder sources;
    for (const auto& lemma : lemmas) sources.addLemma(lemma);
    sources.writeText(wide(folder / "morph"));
    std::ofstream(folder / "morph.txt").flush();
    DictLib::MorphDict morph;
    // The morphology is loaded from text and saved in the binary form that MakeView loads.
    ASSERT_TRUE(morph.loadFromText(wide(folder / "morph.txt")));
    ASSERT_TRUE(morph.saveToFile(wide(folder / "rus_morph.dic")));
  }
  static void TearDownTestSuite() { temp.reset(); }

  // A view over dictionaries loaded already, so nothing is looked for beside the program.
  std::unique_ptr<CountingRhymeView> MakeView(bool simplePanel, bool qualityMode) {
    // The settings are global and outlive each view, so every test sets the panel kind, quality
    // mode and automatic defaults before the view is built.
    GetAppSettings().IsPanelSimple = simplePanel;
    GetAppSettings().RhymeQualityMode = qualityMode;
    GetAppSettings().AutoSetDefaultParametersForRhymes = true;
    CRhymeView::Dictionaries d;
    d.rhymes = new RhymeLib::RhymeDict;
    d.morph = new DictLib::MorphDict;
    d.phonetic = new PhoneticsLib::PhoneticDict;
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function returning a value; a
    // failed load still returns a view, and the failure is recorded.
    EXPECT_TRUE(d.rhymes->loadFromFile(wide(fs::path(temp->dir()) / "rus_rhymes.dic")));
    EXPECT_TRUE(d.morph->loadFromFile(wide(fs::path(temp->dir()) / "rus_morph.dic")));
    auto view = std::make_unique<CountingRhymeView>(d, nullptr);
    view->resize(700, 500);
    view->InitialUpdate();
    // The dictionary check reads the history; it is then kept in the test's folder, never
    // beside the program.
    QApplication::processEvents();
    view->GetHistory()->Load((fs::path(temp->dir()) / "history_rhymes.dat").string());
    // Stress is shown as an apostrophe, so the query text reads back exactly as typed, e.g.
    // "ко'шка".
    view->GetOutput().getParameters().AccentOutput = DictLib::AccentOutputMode::apostrophe;
    return view;
  }

  // With StressFromMarks the apostrophe after a vowel marks the stress: "ко'шка" puts it on the
  // first "о".
  static void Type(CRhymeView& view, const char* utf8) {
    CoreLib::WordT<CoreLib::StrEx> word;
    word.setText(Platform::utf8ToCp1251(utf8).c_str(), CoreLib::StressFromMarks);
    view.SetInputWord(word);
  }

  template <class T>
  static T* Control(CRhymeView& view, int id) {
    T* c = view.GetFilterPanel() ? view.GetFilterPanel()->GetControlAs<T>(id) : nullptr;
    EXPECT_NE(c, nullptr) << "control " << id;
    return c;
  }

  // One folder shared by every test in the suite, created in SetUpTestSuite and released in
  // TearDownTestSuite.
  static inline std::unique_ptr<Platform::Testing::TempDir> temp;
};

}  // namespace

TEST_F(RhymeViewTest, TheFullPanelReadsItsQualityComboAndSpins) {
  auto view = MakeView(false, true);
  ASSERT_NE(view->GetFilterPanel(), nullptr);
  EXPECT_EQ(view->GetFilterPanel()->GetTemplateId(), PanelId::rhymeFullPanel);
  ASSERT_FALSE(view->IsBadnessMode()) << "the full panel offers the quality combo";
  auto* quality = Control<CNumberComboBox>(*view, PanelId::qualityCombo);
  auto* lower = Control<CSpinButtonCtrl>(*view, PanelId::syllablesLowerSpin);
  auto* upper = Control<CSpinButtonCtrl>(*view, PanelId::syllablesUpperSpin);
  ASSERT_TRUE(quality && lower && upper);
  EXPECT_FALSE(quality->isHidden());
  EXPECT_TRUE(Control<CSpinButtonCtrl>(*view, PanelId::badnessLowerSpin)->isHidden());

  quality->SelectByData(RhymeQualityLevel::perfect);
  // Lower 4 with upper 2 is an inverted range; reading the panel raises the upper end to 4 rather
  // than rejecting it.
  lower->SetPos(4);
  upper->SetPos(2);
  // The part-of-speech combo stores the class plus one, with 0 meaning all, so data 1 reads back
  // as noun.
  Control<CNumberComboBox>(*view, PanelId::partOfSpeechCombo)->SelectByData(1);
  Type(*view, "ко'шка");
  ASSERT_TRUE(view->ReadFilterPanel());
  const RhymeLib::RhymeQueryParameters& p = view->GetOutput().getRhymeParameters();
  EXPECT_EQ(p.Quality, RhymeQualityLevel::perfect);
  EXPECT_EQ(p.Syllables, DictLib::IntRange(4, 4)) << "the upper end follows the moved lower one";
  EXPECT_EQ(p.PartOfSpeech, DictLib::PartOfSpeechClass::noun);
  EXPECT_EQ(Platform::cp1251ToUtf8(view->GetOutput().getParameters().QueryText.c_str()), "ко'шка");

  // The corrected range goes back into the spins.
  view->ShowQueryParameters();
  EXPECT_EQ(upper->GetPos(), 4);
}

TEST_F(RhymeViewTest, QualityKeysStopAtTheEndsAndAskForAQueryOnlyWhenSomethingMoved) {
  auto view = MakeView(true, true);
  auto* quality = Control<CNumberComboBox>(*view, PanelId::qualityCombo);
  ASSERT_TRUE(quality);
  quality->SelectByData(RhymeQualityLevel::best);
  // Already at best, the step is refused and asks for no query, so runs stays 0.
  view->OnBetterQuality();
  QApplication::processEvents();
  EXPECT_EQ(view->runs, 0);
  // Seven presses move five levels from best down to any and are refused twice at the end, giving
  // five requests.
  for (int i = 0; i < 7; ++i) view->OnWorseQuality();
  QApplication::processEvents();
  EXPECT_EQ(quality->GetSelectedData(), RhymeQualityLevel::any);
  EXPECT_EQ(view->runs, 5);

  // In badness mode the spins move and stop at 0 and 5.
  view->SetBadnessMode(true);
  QApplication::processEvents();
  auto* lower = Control<CSpinButtonCtrl>(*view, PanelId::badnessLowerSpin);
  auto* upper = Control<CSpinButtonCtrl>(*view, PanelId::badnessUpperSpin);
  ASSERT_TRUE(lower && upper);
  EXPECT_FALSE(lower->isHidden());
  EXPECT_TRUE(quality->isHidden());
  EXPECT_EQ(std::make_pair(lower->GetPos(), upper->GetPos()), std::make_pair(0, 3))
      << "\"любая\" is the range 0..3";
  view->runs = 0;
  // The first three presses take the upper end 3, 2, 1, 0; the fourth is refused at 0..0, so three
  // runs.
  view->OnBetterQuality();
  view->OnBetterQuality();
  view->OnBetterQuality();
  view->OnBetterQuality();
  QApplication::processEvents();
  EXPECT_EQ(std::make_pair(lower->GetPos(), upper->GetPos()), std::make_pair(0, 0));
  EXPECT_EQ(view->runs, 3);
  // From 0..0 five presses reach 5..5 and the sixth is refused, adding five runs to the three
  // before: 8.
  for (int i = 0; i < 6; ++i) view->OnWorseQuality();
  QApplication::processEvents();
  EXPECT_EQ(std::make_pair(lower->GetPos(), upper->GetPos()), std::make_pair(5, 5));
  EXPECT_EQ(view->runs, 8);
  // The badness mode chosen above is stored in the settings as quality mode off.
  EXPECT_FALSE(GetAppSettings().RhymeQualityMode) << "the mode is remembered";
}

TEST_F(RhymeViewTest, SpinStepsBeyondTheRangeAreRefused) {
  // Quality mode off starts the simple panel with the badness spins.
  auto view = MakeView(true, false);
  auto* lower = Control<CSpinButtonCtrl>(*view, PanelId::badnessLowerSpin);
  auto* upper = Control<CSpinButtonCtrl>(*view, PanelId::badnessUpperSpin);
  ASSERT_TRUE(lower && upper);
  lower->SetPos(2);
  upper->SetPos(3);
  // Upper goes 3, 2, 1; at 1 it passes the lower end at 2, which is pulled down to 1 with it.
  EXPECT_TRUE(upper->Step(-1));
  EXPECT_TRUE(upper->Step(-1));
  EXPECT_EQ(upper->GetPos(), 1);
  EXPECT_EQ(lower->GetPos(), 1) << "the lower spin follows the upper one down";
  lower->SetPos(5);
  upper->SetPos(5);
  // A step past 5 returns false and leaves the position unchanged; the same holds below 0 for the
  // lower spin.
  EXPECT_FALSE(upper->Step(1));
  EXPECT_EQ(upper->GetPos(), 5);
  lower->SetPos(0);
  EXPECT_FALSE(lower->Step(-1));
  EXPECT_EQ(lower->GetPos(), 0);
}

TEST_F(RhymeViewTest, AQueryFindsRhymesAndCountsThemPerFilter) {
  auto view = MakeView(true, true);
  Type(*view, "ко'шка");
  // A real query through the loaded dictionaries, not the counted RunQuery; the history keeps the
  // word without its stress mark.
  ASSERT_TRUE(view->ExecuteQuery());
  EXPECT_EQ(Platform::cp1251ToUtf8(view->GetHistoryWord().c_str()), "кошка");
  DictLib::ResultWords* words = view->GetResultWords().get();
  ASSERT_GT(words->getCount(), 3);
  view->UpdateFilterCounts();
  auto* pos = Control<CNumberComboBox>(*view, PanelId::partOfSpeechCombo);
  ASSERT_TRUE(pos);
  // Counts are indexed by combo data, so class plus one, with 0 counting every rhyme.
  EXPECT_EQ(pos->GetCount(0), words->getCount()) << "\"все\" counts every rhyme";
  // Nouns and one adverb (немножко).
  EXPECT_EQ(pos->GetCount(DictLib::PartOfSpeechClass::adverb + 1), 1);
  EXPECT_EQ(pos->GetCount(DictLib::PartOfSpeechClass::noun + 1), words->getCount() - 1);

  // Choosing adverbs asks for a query; the panel then reads as adverbs only.
  pos->SelectByData(DictLib::PartOfSpeechClass::adverb + 1);
  // Emitting the choice as a user would; it only asks for a query, which is counted, so
  // ExecuteQuery is called to apply it.
  emit pos->itemChosen(pos->currentIndex());
  QApplication::processEvents();
  EXPECT_EQ(view->runs, 1);
  ASSERT_TRUE(view->ExecuteQuery());
  EXPECT_EQ(view->GetOutput().getRhymeParameters().PartOfSpeech,
            DictLib::PartOfSpeechClass::adverb);
  // The same result list object is refilled by the second query, so the pointer taken earlier now
  // holds the single adverb.
  ASSERT_EQ(words->getCount(), 1);
  EXPECT_EQ(Platform::cp1251ToUtf8(words->getShownWord(0).c_str()), "немножко");

  // Typing a new word clears the card and, with automatic defaults, puts them back.
  view->OnInputTextChanged();
  EXPECT_EQ(pos->GetSelectedData(), 0);
  EXPECT_TRUE(view->AreFiltersAtDefaults());
}

// "Сбросить фильтры" follows the panel as the user changes it, not the query that ran
// before the change.
TEST_F(RhymeViewTest, TheResetButtonFollowsEachChangeOfTheFilters) {
  auto view = MakeView(true, true);
  Type(*view, "ко'шка");
  auto* pos = Control<CNumberComboBox>(*view, PanelId::partOfSpeechCombo);
  ASSERT_TRUE(pos);
  QWidget* reset = view->GetPanelControl(PanelId::resetFilters);
  ASSERT_TRUE(reset);
  // The reset button's state is checked only after the filter controls are enabled.
  view->EnableFilterControls(true);
  EXPECT_TRUE(view->AreFiltersAtDefaults());
  EXPECT_FALSE(reset->isEnabled());
  pos->SelectByData(DictLib::PartOfSpeechClass::adjective + 1);
  emit pos->itemChosen(pos->currentIndex());
  EXPECT_FALSE(view->AreFiltersAtDefaults());
  EXPECT_TRUE(reset->isEnabled());
  pos->SelectByData(0);
  emit pos->itemChosen(pos->currentIndex());
  EXPECT_TRUE(view->AreFiltersAtDefaults());
  EXPECT_FALSE(reset->isEnabled());
  // Put back by the reset the input's Esc makes, it is disabled again.
  pos->SelectByData(DictLib::PartOfSpeechClass::adjective + 1);
  emit pos->itemChosen(pos->currentIndex());
  // ResetFilters is the reset reached from Esc in the input; afterwards the button is disabled.
  view->ResetFilters();
  EXPECT_FALSE(reset->isEnabled());
}

TEST_F(RhymeViewTest, LayoutsCycleAndSelectedRhymesAreCopiedInTheChosenFormat) {
  auto view = MakeView(true, true);
  Type(*view, "ко'шка");
  ASSERT_TRUE(view->ExecuteQuery());
  // After a query the card is the shown list until another layout is chosen.
  view->RebindShownResults();
  EXPECT_EQ(view->GetCardList(), view->GetCard());
  ASSERT_TRUE(view->SetResultViewMode(ResultListRules::table));
  EXPECT_EQ(view->GetCardList(), view->GetTable());
  EXPECT_EQ(GetAppSettings().ViewMode.value, ResultListRules::table);
  // Choosing the layout already shown changes nothing and returns false.
  EXPECT_FALSE(view->SetResultViewMode(ResultListRules::table));
  // Cycling from the table goes to the in-line layout.
  view->GetRouter().Execute(ResultCommand::cycleLayout);
  EXPECT_EQ(view->GetResultViewMode(), ResultListRules::inLine);

  ASSERT_TRUE(view->SetResultViewMode(ResultListRules::table));
  IWordListCtrl* table = view->GetTable();
  // The table is filled directly so that three rows can be selected.
  table->SetWords(view->GetResultWords().get(), true);
  ASSERT_GE(table->GetCount(), 3);
  table->SetSelection({0, 1, 2});
  QStringList words = view->SelectedWordTexts();
  ASSERT_EQ(words.size(), 3);
  // In the variants format the first selected word comes first and the rest follow in parentheses,
  // comma-separated; a single selection gives just that word.
  GetAppSettings().WordListFormatForClipboard = WordListClipboardFormat::variants;
  EXPECT_EQ(Platform::cp1251ToUtf8(view->GetSelectionText().c_str()),
            (words[0] + " (" + words[1] + ", " + words[2] + ")").toStdString());
  table->SetSelection({1});
  EXPECT_EQ(Platform::cp1251ToUtf8(view->GetSelectionText().c_str()), words[1].toStdString());
}
