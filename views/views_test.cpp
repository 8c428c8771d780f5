// The dictionary view over a small fake dictionary: a search list of a few words, an
// output that finds "кошка" and "мышка", and a host that records what the view asks of
// the window around it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextDocumentFragment>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>

#include "appdata/AppSettings.h"
#include "appdata/HistoryTesting.h"
#include "controls/NumberComboBox.h"
#include "controls/WordText.h"
#include "controls/testing/TestWordList.h"
#include "corelib/HtmlText.h"
#include "dictlib/settings/IniStoreTesting.h"
#include "platform/Encoding.h"
#include "platform/TempDirTesting.h"
#include "views/DictDialogBar.h"
#include "views/DictView.h"
#include "views/FilterPanelControls.h"
#include "views/testing/ViewTesting.h"

namespace {

using namespace ViewTesting;

class DictViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetAppSettings().ListFontSize = FontSizeLevel(FontSizeLevel::large);
    DictLib::getGeneralSettings().AccentOutput = DictLib::AccentOutputMode::apostrophe;
    view.InitialUpdate();
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    QApplication::processEvents();
  }
  // Types a word into the input and runs what the view posted.
  bool Query(const char* utf8, bool addToHistory = true) {
    view.GetWordInput()->Edit()->SetWord(W(utf8));
    return view.RunQuery(addToHistory);
  }
  static void Drain() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  std::string InputText() const { return Utf8(view.GetWordInput()->Edit()->GetWord()); }
  std::string CurrentHistoryWord() const { return Utf8(view.GetHistory()->GetCurrentWord()); }

  FakeHost host;
  TestView view{&host};
};

// --- The query road ---

TEST_F(DictViewTest, AFoundWordShowsItsCardAndEntersTheHistory) {
  EXPECT_TRUE(Query("кошка"));
  EXPECT_TRUE(view.IsCardShown());
  EXPECT_EQ(view.GetListMode(), CShellView::ListMode::none);
  ASSERT_EQ(view.GetHistory()->GetCount(), 1);
  EXPECT_EQ(CurrentHistoryWord(), "кошка");
  EXPECT_EQ(view.GetHistory()->GetCurrentKind(), HistoryEntryKind::SearchResults);
  EXPECT_TRUE(view.GetList()->isHidden());
}

TEST_F(DictViewTest, AnUnknownWordShowsTheSearchListAndIsRecordedAsASearch) {
  EXPECT_FALSE(Query("кошкин"));
  EXPECT_FALSE(view.IsCardShown());
  EXPECT_EQ(view.GetListMode(), CShellView::ListMode::search);
  EXPECT_FALSE(view.GetList()->isHidden());
  EXPECT_EQ(view.GetList()->GetCount(), 3);
  ASSERT_EQ(view.GetHistory()->GetCount(), 1);
  EXPECT_EQ(view.GetHistory()->GetCurrentKind(), HistoryEntryKind::Search);
  EXPECT_EQ(Utf8(view.GetLastQueryWord()), "кошкин");
}

// The start makes the other views once the first one's page is drawn: the view tells it,
// once, whatever its card shows later.
TEST(DictViewStart, TellsOnceWhenItsFirstPageIsDrawn) {
  FakeHost host;
  TestView view{&host};
  int told = 0;
  QObject::connect(&view, &CShellView::firstPageShown, [&] { ++told; });
  EXPECT_FALSE(view.IsFirstPageShown());
  view.InitialUpdate();
  view.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return told > 0; }, 20000));
  EXPECT_TRUE(view.IsFirstPageShown());
  view.GetWordInput()->Edit()->SetWord(W("кошка"));
  EXPECT_TRUE(view.RunQuery(true));
  // Once the card's next page is drawn too, the view has still told it once.
  int drawn = -1;
  QObject::connect(view.GetCard(), &SimpleBrowser::pageShown, [&](int seq) { drawn = seq; });
  const int asked = view.GetCard()->RequestShownReport();
  ASSERT_TRUE(QTest::qWaitFor([&] { return drawn == asked; }, 20000));
  EXPECT_EQ(told, 1);
}

TEST(DictViewQuery, AnUnknownWordWithAnEmptySearchListStaysOutOfTheHistory) {
  FakeHost host;
  TestView view(&host, {});
  view.InitialUpdate();
  view.GetWordInput()->Edit()->SetWord(W("кошкин"));
  EXPECT_FALSE(view.RunQuery(true));
  EXPECT_EQ(view.GetHistory()->GetCount(), 0);
}

TEST_F(DictViewTest, AnEmptyInputRunsNoOutput) {
  EXPECT_FALSE(view.RunQuery(true));
  EXPECT_TRUE(view.runs.empty());
  EXPECT_EQ(view.GetListMode(), CShellView::ListMode::search);
  EXPECT_EQ(view.GetHistory()->GetCount(), 0);
}

TEST_F(DictViewTest, EnterInTheInputPostsTheQuery) {
  view.GetWordInput()->Edit()->SetWord(W("мышка"));
  view.RequestQuery();
  EXPECT_TRUE(view.runs.empty());  // posted, not run at once
  Drain();
  EXPECT_EQ(view.runs, std::vector<std::string>{"мышка"});
  EXPECT_TRUE(view.IsCardShown());
}

// A request that comes while a run is in progress is kept, the latest one with its
// history flag, and runs after the run, whether the meter was running or idle.
TEST_F(DictViewTest, ARequestDuringARunIsKeptAndRunsAfterIt) {
  for (bool meterRunning : {false, true}) {
    SCOPED_TRACE(meterRunning ? "meter running" : "meter idle");
    view.runs.clear();
    view.GetHistory()->RemoveEntries([&] {
      CoreLib::Array<int> all;
      for (int i = 0; i < view.GetHistory()->GetCount(); ++i) all.add(i);
      return all;
    }());
    view.GetWordInput()->Edit()->SetWord(W("кошкин"));
    view.duringRun = [&] {
      if (meterRunning) view.setRange(100, 10);
      EXPECT_FALSE(view.RunQuery(false));
      EXPECT_EQ(view.isStopRequested(), meterRunning);
      view.GetWordInput()->Edit()->SetWord(W("мышка"));
      EXPECT_FALSE(view.RunQuery(true));  // the latest request wins
      EXPECT_TRUE(view.HasPendingQuery());
    };
    EXPECT_FALSE(view.RunQuery(false));
    EXPECT_FALSE(view.IsBusy());
    Drain();
    EXPECT_EQ(view.runs, (std::vector<std::string>{"кошкин", "мышка"}));
    EXPECT_FALSE(view.HasPendingQuery());
    EXPECT_FALSE(view.isRunning());
    // The kept request added its word to the history.
    EXPECT_EQ(CurrentHistoryWord(), "мышка");
  }
}

TEST_F(DictViewTest, AFailedRunIsReportedAndShowsTheSearchList) {
  view.failRun = true;
  EXPECT_FALSE(Query("кошка"));
  ASSERT_EQ(host.errors.size(), 1);
  EXPECT_TRUE(host.errors[0].contains(QStringLiteral("диск недоступен")));
  EXPECT_FALSE(view.IsBusy());
  EXPECT_EQ(view.GetListMode(), CShellView::ListMode::search);
  view.failRun = false;
  EXPECT_TRUE(Query("кошка"));  // the view is usable again
}

TEST_F(DictViewTest, ARunFromTheHistoryListCountsAUseInsteadOfANewEntry) {
  Query("кошка");
  Query("мышка");
  ASSERT_TRUE(view.SetListMode(CShellView::ListMode::history));
  const int uses = view.GetHistory()->GetEntry(0)->useCount;
  view.GetList()->SetSelectedAndFocused(0, true);
  ASSERT_TRUE(view.QuerySelectedItem());
  Drain();
  EXPECT_EQ(view.GetHistory()->GetCount(), 2);
  EXPECT_EQ(view.runs.back(), "мышка");
  EXPECT_EQ(view.GetHistory()->GetEntry(0)->useCount, uses + 1);
}

// --- Card kinds and what is visible ---

TEST_F(DictViewTest, CardKindsAndListModesDecideWhatIsVisible) {
  view.ShowMessageCard(DictLib::MessageType::warning, CoreLib::StrEx("Внимание"), {}, {});
  EXPECT_TRUE(view.IsCardShown());
  EXPECT_EQ(view.GetCardKind(), CDictView::CardKind::warning);
  EXPECT_TRUE(view.GetList()->isHidden());
  EXPECT_FALSE(view.GetWordInput()->isHidden());
  EXPECT_TRUE(view.GetFilterEdit()->isHidden());

  Query("кошка");
  ASSERT_TRUE(view.SetListMode(CShellView::ListMode::history));
  EXPECT_FALSE(view.IsCardShown());
  EXPECT_EQ(view.GetCardKind(), CDictView::CardKind::dictionary);
  EXPECT_FALSE(view.GetList()->isHidden());
  EXPECT_TRUE(view.GetWordInput()->isHidden());
  EXPECT_FALSE(view.GetFilterEdit()->isHidden());
  EXPECT_EQ(view.GetFilterEdit()->geometry(), view.GetWordInputRect());
  EXPECT_EQ(view.GetWordEdit(), view.GetFilterEdit());
  EXPECT_EQ(view.GetList()->GetColor(), 0xFAFFF4u);

  ASSERT_TRUE(view.SetListMode(CShellView::ListMode::search));
  EXPECT_TRUE(view.GetFilterEdit()->isHidden());
  EXPECT_FALSE(view.GetWordInput()->isHidden());
  EXPECT_EQ(view.GetList()->GetColor(), 0xFFF5F5u);
}

// --- History walk, Esc ---

TEST_F(DictViewTest, BackAndForwardWalkTheHistoryAtItsEnds) {
  Query("кошка");
  Query("мышка");
  ASSERT_EQ(view.GetHistory()->GetCount(), 2);
  EXPECT_TRUE(view.GoBack());
  Drain();
  EXPECT_EQ(view.runs.back(), "кошка");
  // Back on the oldest entry runs it again without a new entry.
  const size_t runs = view.runs.size();
  EXPECT_FALSE(view.GoBack());
  Drain();
  EXPECT_EQ(view.runs.size(), runs + 1);
  EXPECT_EQ(view.runs.back(), "кошка");
  EXPECT_EQ(view.GetHistory()->GetCount(), 2);

  EXPECT_TRUE(view.GoForward());
  Drain();
  EXPECT_EQ(view.runs.back(), "мышка");
  // Forward on the newest entry does nothing.
  const size_t before = view.runs.size();
  EXPECT_FALSE(view.GoForward());
  Drain();
  EXPECT_EQ(view.runs.size(), before);
}

// Before any query the view shows no entry of its history (one kept from an earlier
// session included): Back is disabled and does nothing, as after Esc.
TEST_F(DictViewTest, BackIsDisabledWhileNoEntryIsShown) {
  QAction* back = view.GetRouter().GetAction(ViewCommand::back);
  auto backEnabled = [&] {
    view.UpdateToolBarState();
    return back->isEnabled();
  };
  view.GetHistory()->AddEntry(HistoryTesting::entry("кошка"));
  view.GetHistory()->AddEntry(HistoryTesting::entry("мышка"));
  view.GetHistory()->SetCurrent(-1);
  EXPECT_FALSE(backEnabled());
  EXPECT_FALSE(view.GoBack());
  Drain();
  EXPECT_TRUE(view.runs.empty());

  Query("кошка");
  Query("мышка");
  EXPECT_TRUE(backEnabled());
  EXPECT_TRUE(view.CancelInput());
  EXPECT_FALSE(backEnabled());
}

// Walking back and forward, and a history list opened over the card and closed with Esc,
// change neither the history's order (the order it is saved in) nor what Forward offers.
TEST_F(DictViewTest, TheWalkAndTheHistoryListKeepTheOrderAndForward) {
  Platform::Testing::TempDir dir("walk_order_");
  const std::string file = (std::filesystem::path(dir.dir()) / "history.dat").string();
  view.GetHistory()->Load(file);
  view.known.insert(Cp("сирень"));
  for (const char* word : {"кошка", "мышка", "сирень"}) Query(word);
  QAction* forward = view.GetRouter().GetAction(ViewCommand::forward);
  auto order = [&] { return HistoryTesting::words(*view.GetHistory()); };
  ASSERT_EQ(order(), "сирень* мышка кошка");
  ASSERT_TRUE(view.GoBack());
  Drain();
  EXPECT_EQ(order(), "сирень мышка* кошка");
  ASSERT_TRUE(view.SetListMode(CShellView::ListMode::history));
  EXPECT_TRUE(view.CancelInput());
  Drain();
  EXPECT_EQ(view.runs.back(), "мышка");
  EXPECT_EQ(order(), "сирень мышка* кошка");
  view.UpdateToolBarState();
  EXPECT_TRUE(forward->isEnabled());
  ASSERT_TRUE(view.GoForward());
  Drain();
  EXPECT_EQ(order(), "сирень* мышка кошка");

  // The next session reads them back in the order shown.
  ASSERT_TRUE(view.GetHistory()->Save(file));
  History again;
  again.SetOptions(view.GetHistory()->GetDictType(), 0, 0, false, false, nullptr);
  ASSERT_TRUE(again.Load(file));
  again.SetCurrent(0);
  EXPECT_EQ(HistoryTesting::words(again), "сирень* мышка кошка");
}

// The walk a user makes: three words typed, the first typed again, Back and Forward. A word
// typed again is a new query: it comes to the front, and Back leads to the word before it.
TEST_F(DictViewTest, AWordTypedAgainComesToTheFrontAndBackAndForwardWalkFromThere) {
  view.known.insert(Cp("сирень"));
  CWordEdit* edit = view.GetWordInput()->Edit();
  // The word is put into the input as a row of the list under the typing would put it;
  // Enter runs it and the card takes the focus from the input.
  auto typeAndEnter = [&](const char* word) {
    edit->setFocus();
    edit->SetWord(W(word));
    edit->setModified(true);
    QTest::keyClick(edit, Qt::Key_Return);
    edit->clearFocus();
    Drain();
  };
  for (const char* word : {"кошка", "мышка", "сирень", "кошка"}) typeAndEnter(word);
  EXPECT_EQ(view.runs, (std::vector<std::string>{"кошка", "мышка", "сирень", "кошка"}));
  const History& history = *view.GetHistory();
  ASSERT_EQ(history.GetCount(), 3);
  EXPECT_EQ(history.GetCurrentIndex(), 0);
  EXPECT_EQ(CurrentHistoryWord(), "кошка");
  EXPECT_EQ(Utf8(history.GetEntry(1)->word), "сирень");
  EXPECT_EQ(history.GetEntry(0)->useCount, 2);

  EXPECT_TRUE(view.GoBack());
  Drain();
  EXPECT_EQ(view.runs.back(), "сирень");
  EXPECT_TRUE(view.GoForward());
  Drain();
  EXPECT_EQ(view.runs.back(), "кошка");
  EXPECT_FALSE(view.GoForward());
  EXPECT_EQ(history.GetCount(), 3);
}

TEST_F(DictViewTest, EscEmptiesTheInputAndLeavesTheHistoryOrFavouritesList) {
  Query("кошка");
  EXPECT_TRUE(view.CancelInput());
  EXPECT_EQ(InputText(), "");
  EXPECT_EQ(view.GetHistory()->GetCurrentIndex(), -1);
  // With an empty filter in the history list, Esc goes back to the search list.
  ASSERT_TRUE(view.SetListMode(CShellView::ListMode::history));
  EXPECT_TRUE(view.CancelInput());
  EXPECT_EQ(view.GetListMode(), CShellView::ListMode::search);
}

// Opened over a card, the history or favourites list closes with Esc back to that card.
TEST_F(DictViewTest, EscFromAListOpenedOverACardShowsThatCardAgain) {
  Query("кошка");
  Query("мышка");
  ASSERT_TRUE(view.GoBack());
  Drain();
  for (auto mode : {CShellView::ListMode::history, CShellView::ListMode::favorites}) {
    SCOPED_TRACE(int(mode));
    ASSERT_TRUE(view.IsCardShown());
    ASSERT_TRUE(view.SetListMode(mode));
    // The user walks the rows without opening one.
    view.GetList()->SetSelectedAndFocused(0, true);
    view.SetCurrentHistoryItem();
    EXPECT_TRUE(view.CancelInput());
    Drain();
    EXPECT_TRUE(view.IsCardShown());
    EXPECT_EQ(InputText(), "кошка");
    EXPECT_EQ(view.runs.back(), "кошка");
    EXPECT_EQ(CurrentHistoryWord(), "кошка");
    EXPECT_EQ(view.GetHistory()->GetCount(), 2);
  }
  // With a filter typed, Esc clears the filter and the list stays.
  ASSERT_TRUE(view.SetListMode(CShellView::ListMode::history));
  Type(view.GetFilterEdit(), QStringLiteral("м"));
  EXPECT_TRUE(view.CancelInput());
  EXPECT_FALSE(view.IsCardShown());
  EXPECT_EQ(view.GetListMode(), CShellView::ListMode::history);
}

// --- Font size and stress display ---

TEST_F(DictViewTest, FontButtonsSwapAtTheLimitsAndCtrl0Restores) {
  QAction* larger = view.GetRouter().GetAction(ViewCommand::fontLarger);
  QAction* smaller = view.GetRouter().GetAction(ViewCommand::fontSmaller);
  for (int i = 0; i < 5; ++i) view.ChangeFontSize(true);
  EXPECT_EQ(GetAppSettings().ListFontSize.value, 8);
  EXPECT_FALSE(larger->isVisible());
  EXPECT_TRUE(smaller->isVisible());
  for (int i = 0; i < 9; ++i) view.ChangeFontSize(false);
  EXPECT_EQ(GetAppSettings().ListFontSize.value, 1);
  EXPECT_TRUE(larger->isVisible());
  EXPECT_FALSE(smaller->isVisible());
  EXPECT_EQ(view.GetList()->GetFontSize(), 1);

  QTest::keyClick(&view, Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(GetAppSettings().ListFontSize.value, 5);
  EXPECT_EQ(view.GetList()->GetFontSize(), 5);
  EXPECT_EQ(view.GetWordInput()->geometry(), view.GetWordInputRect());
}

TEST_F(DictViewTest, TheStressButtonsSwitchBetweenMarkAndColour) {
  QAction* mark = view.GetRouter().GetAction(ViewCommand::accentMark);
  QAction* colour = view.GetRouter().GetAction(ViewCommand::accentColor);
  EXPECT_TRUE(colour->isVisible());
  EXPECT_FALSE(mark->isVisible());
  view.OnCommand(ViewCommand::accentColor);
  EXPECT_EQ(CWordView::GetAccentOutputMode(), DictLib::AccentOutputMode::color);
  EXPECT_EQ(view.GetList()->GetAccentMode(), DictLib::AccentOutputMode::color);
  EXPECT_TRUE(mark->isVisible());
  EXPECT_FALSE(colour->isVisible());
  view.OnCommand(ViewCommand::accentMark);
  EXPECT_EQ(CWordView::GetAccentOutputMode(), DictLib::AccentOutputMode::apostrophe);
}

// --- Lists: search, history, favourites ---

TEST_F(DictViewTest, TheHistoryListIsFilteredByItsEditAndOpensARow) {
  Query("кошка");
  Query("мышка");
  Query("кошкин");
  ASSERT_TRUE(view.OnCommand(ViewCommand::historyList));
  EXPECT_EQ(view.GetList()->GetCount(), 3);
  Type(view.GetFilterEdit(), QStringLiteral("кош"));
  EXPECT_EQ(view.GetList()->GetCount(), 2);
  EXPECT_EQ(InputText(), "кошкин");  // the word input keeps its word meanwhile
  view.GetList()->SetSelectedAndFocused(1, true);
  const std::string shown = Utf8(view.GetList()->GetOutputWord(1)->getWord());
  EXPECT_TRUE(view.QuerySelectedItem());
  Drain();
  EXPECT_EQ(view.runs.back(), shown);
  EXPECT_TRUE(view.IsCardShown());
  EXPECT_FALSE(view.IsQueryTyped());
}

TEST_F(DictViewTest, DeletingHistoryRowsAsksAboutFavouritesAndRemovesWhatTheRowsShow) {
  Query("кошка");
  Query("мышка");
  Query("кошкин");
  view.GetHistory()->SetCurrent(view.GetHistory()->FindWord(W("кошка")));
  view.GetHistory()->SetCurrentKind(HistoryEntryKind::Favorites);
  ASSERT_TRUE(view.SetListMode(CShellView::ListMode::history));
  Type(view.GetFilterEdit(), QStringLiteral("кош"));
  ASSERT_EQ(view.GetList()->GetCount(), 2);
  view.GetList()->SelectAll();

  host.answer = false;  // keep the favourite
  EXPECT_TRUE(view.DeleteSelectedItems());
  ASSERT_EQ(host.questions.size(), 1);
  EXPECT_EQ(host.questions[0], QStringLiteral("Удалить среди прочих записи с Избранным (1)?"));
  EXPECT_EQ(view.GetHistory()->GetCount(), 2);
  EXPECT_LT(view.GetHistory()->FindWord(W("кошкин")), 0);
  EXPECT_GE(view.GetHistory()->FindWord(W("мышка")), 0);  // not shown, not removed
  EXPECT_GE(view.GetHistory()->FindWord(W("кошка")), 0);
}

TEST_F(DictViewTest, DeletingTheOnlyHistoryEntrySwitchesToTheSearchList) {
  Query("кошка");
  ASSERT_TRUE(view.SetListMode(CShellView::ListMode::history));
  view.GetList()->SelectAll();
  QTest::keyClick(&view, Qt::Key_Delete);
  EXPECT_EQ(view.GetHistory()->GetCount(), 0);
  EXPECT_EQ(view.GetListMode(), CShellView::ListMode::search);
  EXPECT_TRUE(host.questions.isEmpty());  // no favourite among them: nothing to ask
}

TEST_F(DictViewTest, DeletingFavouritesAsksFirstAndACancelChangesNothing) {
  for (const char* w : {"кошка", "мышка"}) {
    Query(w);
    ASSERT_TRUE(view.OnCommand(ViewCommand::addFavorite));
  }
  ASSERT_TRUE(view.OnCommand(ViewCommand::favoritesList));
  ASSERT_EQ(view.GetList()->GetCount(), 2);

  struct Case {
    std::vector<int> rows;
    bool answer;
    const char* question;
    int left;
  } cases[] = {
      {{0, 1}, false, "Удалить все записи?", 2},
      {{0}, true, "Удалить запись?", 1},
      {{0}, true, "Удалить запись?", 0},
  };
  for (const Case& c : cases) {
    host.questions.clear();
    host.answer = c.answer;
    view.GetList()->SetSelection(c.rows);
    view.DeleteSelectedItems();
    ASSERT_EQ(host.questions.size(), 1);
    EXPECT_EQ(host.questions[0], QString::fromUtf8(c.question));
    EXPECT_EQ(view.GetFavorites()->getCount(), c.left);
  }
  EXPECT_FALSE(view.GetHistory()->HasFavorites());
  EXPECT_EQ(view.GetListMode(), CShellView::ListMode::search);
  EXPECT_EQ(view.GetHistory()->GetCount(), 2);  // the queries stay in the history
}

TEST_F(DictViewTest, TheFavouriteButtonsFollowTheCurrentEntry) {
  QAction* add = view.GetRouter().GetAction(ViewCommand::addFavorite);
  QAction* remove = view.GetRouter().GetAction(ViewCommand::removeFavorite);
  EXPECT_FALSE(add->isVisible());
  Query("кошка");
  EXPECT_TRUE(add->isVisible());
  EXPECT_FALSE(remove->isVisible());
  view.OnCommand(ViewCommand::addFavorite);
  EXPECT_EQ(view.GetHistory()->GetCurrentKind(), HistoryEntryKind::Favorites);
  EXPECT_FALSE(add->isVisible());
  EXPECT_TRUE(remove->isVisible());
}

// Typing while a card is shown goes to the search list; Backspace on the current entry's
// card returns to the list with the last query word.
TEST_F(DictViewTest, TypingLeavesTheCardAndBackspaceReturnsToTheList) {
  Query("кошка");
  ASSERT_TRUE(view.IsCardShown());
  Type(view.GetWordInput()->Edit(), QStringLiteral("х"));
  EXPECT_FALSE(view.IsCardShown());
  EXPECT_EQ(view.GetListMode(), CShellView::ListMode::search);
  Query("мышка");  // as a row of the list would
  ASSERT_TRUE(view.IsCardShown());
  QTest::keyClick(&view, Qt::Key_Backspace);
  EXPECT_FALSE(view.IsCardShown());
  EXPECT_EQ(InputText(), "кошках");
}

// --- Links ---

TEST_F(DictViewTest, WordLinksKeepAnyWordIntactAndTheirFields) {
  EXPECT_EQ(Utf8(view.MakeWordLink(Cp("кот").c_str(), "", 2, 5)), "<a msg=\"кот#2#5\">");
  EXPECT_THROW(view.MakeWordLink(Cp("а,б").c_str(), "x", 0, 0), std::invalid_argument);
  // Each character that could end the attribute, break the page or shift a field.
  for (const char* word : {"R&B", "a<b", "a>b", "\"кот\"", "до#ре", "50%", "%23"}) {
    SCOPED_TRACE(word);
    const std::string link = Utf8(view.MakeWordLink(Cp(word).c_str(), "t", -1, -1));
    const size_t open = link.find("msg=\"") + 5, close = link.find('"', open);
    const std::string msg = link.substr(open, close - open);
    for (char c : {'&', '<', '>', '"'}) EXPECT_EQ(msg.find(c), std::string::npos) << msg;
    EXPECT_EQ(std::count(msg.begin(), msg.end(), '#'), 2) << msg;
    view.runs.clear();
    view.OnHyperlink(QString::fromStdString(msg), QString());
    Drain();
    ASSERT_EQ(view.runs.size(), 1u);
    EXPECT_EQ(view.runs[0], word);
  }
}

TEST_F(DictViewTest, PageLinksCarryTheirTextSafely) {
  const std::string link = Utf8(view.MakeLink(Cp("@dict_about#A&B #2").c_str(), "О"));
  EXPECT_EQ(link.find("A&B"), std::string::npos);
  EXPECT_EQ(link.rfind("<a msg=\"@dict_about#", 0), 0u);
  EXPECT_EQ(Utf8(view.MakeLink("@settings", "")), "<a msg=\"@settings\">");
  EXPECT_EQ(Utf8(view.MakeLink(Cp("до\"ре").c_str(), "")), "<a msg=\"до%22ре\">");
}

class LinkView : public TestView {
 public:
  using TestView::TestView;
  struct Linked {
    std::string word, target;
    int first, second;
  };
  std::vector<Linked> linked;
  CoreLib::StrEx aboutText;
  bool QueryLinkedWord(const Word& w, int a, int b, const CoreLib::StrEx& target) override {
    linked.push_back({Utf8(w), Utf8(target), a, b});
    return true;
  }
  bool ShowDictionaryAbout(const CoreLib::StrEx& text) override {
    aboutText = text;
    return true;
  }
};

TEST(DictViewLinks, FieldsTargetsAndPagesOfClickedLinks) {
  FakeHost host;
  LinkView view(&host);
  view.OnHyperlink(QStringLiteral("кот#2#x"), QStringLiteral("rus_rhymes#3"));
  ASSERT_EQ(view.linked.size(), 1u);
  EXPECT_EQ(view.linked[0].word, "кот");
  EXPECT_EQ(view.linked[0].first, 2);
  EXPECT_EQ(view.linked[0].second, -1);  // not a number
  EXPECT_EQ(view.linked[0].target, "rus_rhymes");
  // A bare word clicked inside an entry: the numbers are missing, the target is the entry.
  view.OnHyperlink(QStringLiteral("кот"), QStringLiteral("rus_morph"));
  ASSERT_EQ(view.linked.size(), 2u);
  EXPECT_EQ(view.linked[1].first, -1);
  EXPECT_EQ(view.linked[1].target, "rus_morph");
  // Outside any entry it is queried straight away.
  view.OnHyperlink(QStringLiteral("кот"), QString());
  EXPECT_EQ(view.linked.size(), 2u);
  EXPECT_EQ(Utf8(view.GetWordInput()->Edit()->GetWord()), "кот");
  // The dictionary name after "@dict_about#" is one field, even with a "#" in it.
  view.OnHyperlink(QStringLiteral("@dict_about#Рифмы #1"), QString());
  EXPECT_EQ(Utf8(view.aboutText), "Рифмы #1");
  view.OnHyperlink(QString::fromLatin1(view.MakeLink(Cp("@dict_about#A&B #2").c_str(), "").c_str())
                       .section('"', 1, 1),
                   QString());
  EXPECT_EQ(Utf8(view.aboutText), "A&B #2");
}

// --- Message card and tooltip ---

TEST_F(DictViewTest, TheMessageCardHasABlockForEachText) {
  struct Case {
    const char *header, *help, *comment, *html;
  } cases[] = {
      {"Нет слова", "", "", "<div class='msg'><div class='header'>Нет слова</div></div>"},
      {"H", "P", "C",
       "<div class='msg'><div class='header'>H</div><div class='help'>P</div>"
       "<div class='comment'>C</div></div>"},
  };
  for (const Case& c : cases) {
    view.ShowMessageCard(DictLib::MessageType::error, CoreLib::StrEx(Cp(c.header).c_str()),
                         CoreLib::StrEx(c.help), CoreLib::StrEx(c.comment));
    EXPECT_EQ(Utf8(view.GetCard()->BodyHtml()), c.html);
  }
  EXPECT_THROW(view.ShowMessageCard(7, {}, {}, {}), std::invalid_argument);
}

// Text the command line refuses is refused in the window too, typed or pasted, in the same
// words: told on the card at once, never looked up (no run, no search list) nor answered
// in part.
TEST_F(DictViewTest, TextNoQueryCanTakeIsToldAndNeverLookedUp) {
  const QString marks(500, QChar(0x301));
  const struct {
    QString text;
    const char* words;
  } cases[] = {
      {QStringLiteral("\u200F\u200F\u200Fкот\u200F\u200F"), "В тексте невидимый знак U+200F."},
      {QStringLiteral("кот") + QChar(0) + QStringLiteral("ы"),
       "В тексте управляющий символ U+0000."},
      {QStringLiteral("ко") + marks + QStringLiteral("шка"),
       "Знак ударения должен стоять сразу после гласной."},
      {QString(100000, QChar(0x44B)), "Слово слишком длинное."},
      {QStringLiteral("кот ").repeated(70), "Фраза слишком длинная."},
      {QStringLiteral("кош\U0001F600ка"), "Символа «\xF0\x9F\x98\x80» (U+1F600) нет в словарях."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words);
    view.runs.clear();
    view.GetWordInput()->Edit()->setText(c.text);
    EXPECT_EQ(view.InputRefusal().toStdString(), c.words);
    EXPECT_FALSE(view.RunQuery(true));
    EXPECT_TRUE(view.runs.empty());
    EXPECT_EQ(view.GetCardKind(), CDictView::CardKind::error);
    // As the page shows it: the character the code page lacks as a reference.
    EXPECT_EQ(QTextDocumentFragment::fromHtml(FromCp1251(view.GetCard()->BodyHtml())).toPlainText(),
              QString::fromUtf8(c.words));
  }
  // The same text copied and asked for with the chord is refused alike.
  view.runs.clear();
  EXPECT_TRUE(view.QueryClipboardText(QStringLiteral("\u200Fкошка"), true));
  EXPECT_TRUE(view.runs.empty());
  EXPECT_EQ(view.GetCardKind(), CDictView::CardKind::error);
  // Text that passes runs as before.
  EXPECT_TRUE(Query("кошка"));
  EXPECT_EQ(view.runs, std::vector<std::string>{"кошка"});
}

TEST_F(DictViewTest, AMessageDuringARunThatKeepsTheCardBecomesATooltipAfterIt) {
  view.keepCardForWarnings = true;
  Query("кошка");
  view.duringRun = [&] {
    view.ShowMessageCard(DictLib::MessageType::warning,
                         CoreLib::StrEx(Cp("Все слова перенесены").c_str()),
                         CoreLib::StrEx(Cp("ко<u>ш</u>ка").c_str()), {});
    view.OnBodyDone();
  };
  Query("мышка");
  EXPECT_TRUE(view.IsCardShown());
  EXPECT_EQ(view.GetCardKind(), CDictView::CardKind::dictionary);
  EXPECT_TRUE(view.IsTooltipPending());
  Drain();
  EXPECT_FALSE(view.IsTooltipPending());
  const SuperTooltipInfo& tip = view.GetLastTooltip();
  EXPECT_EQ(tip.header, QStringLiteral("Все слова перенесены"));
  EXPECT_TRUE(tip.body.contains(QStringLiteral("ко<span class=\"accent\">ш</span>ка ")));
  EXPECT_EQ(tip.direction, 48);
  EXPECT_EQ(tip.toolWindow, &view);
}

TEST(DictViewTooltip, MarkupConversion) {
  struct Case {
    std::u16string in, out;
  } cases[] = {
      {u"ко&#769;шка", u"ко\u0301шка"},
      {u"<u>о</u> и <u>а</u>",
       u"<span class=\"accent\">о</span> и <span class=\"accent\">а</span>"},
      {u"<abbr title=\"существительное\">сущ.</abbr>, <abbr>ж.р.</abbr>", u"сущ., ж.р."},
      {u"<abbreviation>x</abbreviation>", u"<abbreviation>x</abbreviation>"},
      {u"<abbr title=\"a<b\">x</abbr>", u"<abbr title=\"a<b\">x</abbr>"},
      {u"<u>не закрыто", u"<u>не закрыто"},
  };
  for (Case& c : cases) {
    CardPresenter::ConvertTooltipMarkup(c.in);
    EXPECT_EQ(c.in, c.out);
  }
}

// --- Clipboard ---

TEST_F(DictViewTest, TheClipboardTextIsQueriedWholeAndOnlyOnce) {
  host.clipboard = QStringLiteral("  серая   кошка ");
  EXPECT_TRUE(view.QueryClipboardWord(false));
  EXPECT_EQ(InputText(), "серая кошка");
  EXPECT_FALSE(view.IsQueryTyped());
  EXPECT_FALSE(view.QueryClipboardWord(false));  // the same text again
  view.GetWordInput()->Edit()->SetWord(W("мышь"));
  EXPECT_TRUE(view.QueryClipboardWord(true));  // unless forced
  EXPECT_EQ(InputText(), "серая кошка");
  // A word copied from a line of verse comes without the punctuation around it.
  const struct {
    const char* copied;
    const char* queried;
  } cases[] = {{"Сирени,", "Сирени"},
               {"«Сирень» — и  (мышь)!", "Сирень и мышь"},
               {"...кто-то, вышел", "кто-то вышел"},
               {"заме'к.", "заме'к"}};
  for (const auto& c : cases) {
    host.clipboard = QString::fromUtf8(c.copied);
    EXPECT_TRUE(view.QueryClipboardWord(true)) << c.copied;
    EXPECT_EQ(InputText(), c.queried) << c.copied;
  }
  for (const char* text : {"", "   ", "12 345", "--", "«…»"}) {
    host.clipboard = QString::fromUtf8(text);
    EXPECT_FALSE(view.QueryClipboardWord(true)) << text;
  }
}

class SelectionView : public TestView {
 public:
  using TestView::TestView;
  CoreLib::StrEx GetSelectionText() override { return CoreLib::StrEx(Cp("окошко").c_str()); }
};

TEST(DictViewClipboard, TheViewsOwnSelectionIsNotQueried) {
  FakeHost host;
  SelectionView view(&host);
  EXPECT_FALSE(view.QueryClipboardText(QStringLiteral("окошко "), false));
  EXPECT_TRUE(view.QueryClipboardText(QStringLiteral("окошка"), false));
}

TEST_F(DictViewTest, EditCommandsGoToTheInputTheUserSees) {
  QApplication::clipboard()->setText(QStringLiteral("кот"));
  Query("кошка");
  ASSERT_TRUE(view.SetListMode(CShellView::ListMode::history));
  view.OnCommand(ViewCommand::paste);
  EXPECT_EQ(view.GetFilterEdit()->text(), QStringLiteral("кот"));
  EXPECT_EQ(InputText(), "кошка");
  view.GetFilterEdit()->selectAll();
  view.OnCommand(ViewCommand::cut);
  EXPECT_EQ(view.GetFilterEdit()->text(), QString());
  view.OnCommand(ViewCommand::undo);
  EXPECT_EQ(view.GetFilterEdit()->text(), QStringLiteral("кот"));
  view.GetFilterEdit()->selectAll();
  view.OnCommand(ViewCommand::copy);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("кот"));
}

// --- Context menu, keyboard ---

TEST_F(DictViewTest, AnotherDictionaryFromTheContextMenuQueriesTheWordThere) {
  Query("кошка");
  view.pickMenuItem = [](QMenu* menu) {
    for (QAction* a : menu->actions())
      if (a->data().toInt() == 42003) return a;
    return static_cast<QAction*>(nullptr);
  };
  view.OnContextMenu(QRect(), 1);
  EXPECT_EQ(host.activatedCommand, 42003);
  ASSERT_EQ(host.queriedInActive.size(), 1);
  EXPECT_EQ(Utf8(CWordView::WordFromText(host.queriedInActive[0]).toMarkedText(true)),
            Utf8(view.results->createOutputWord(1)->getWord().toMarkedText(true)));
  EXPECT_FALSE(view.IsQueryTyped());
  // No menu without a card, none for no row.
  view.OnContextMenu(QRect(), -1);
  EXPECT_EQ(host.queriedInActive.size(), 1);
}

TEST_F(DictViewTest, APrintableKeyInTheCardReplacesTheInputText) {
  Query("кошка");
  view.GetCard()->setFocus();
  QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("л"));
  QApplication::sendEvent(&view, &key);
  EXPECT_EQ(view.GetWordInput()->Edit()->text(), QStringLiteral("л"));
  EXPECT_TRUE(view.GetWordInput()->Edit()->hasFocus());
  // The card hands back the keys it leaves only later: a letter typed before the first one
  // moved the focus arrives once the input has it, and goes on the end of the word.
  QKeyEvent late(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("е"));
  QApplication::sendEvent(&view, &late);
  EXPECT_EQ(view.GetWordInput()->Edit()->text(), QStringLiteral("ле"));
  // A key with Ctrl is no letter: it stays out of the word.
  QKeyEvent chord(QEvent::KeyPress, Qt::Key_unknown, Qt::ControlModifier, QStringLiteral("с"));
  QApplication::sendEvent(&view, &chord);
  EXPECT_EQ(view.GetWordInput()->Edit()->text(), QStringLiteral("ле"));
}

// The "*" of a pattern is Shift+8 on a real keyboard: the lone Shift, which the input does
// not take, must not select the word that the "*" would then replace.
TEST_F(DictViewTest, ShiftInTheInputKeepsTheTypedWord) {
  CWordEdit* edit = view.GetWordInput()->Edit();
  edit->setFocus();
  for (const QChar letter : QStringLiteral("кош"))
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(letter), Qt::NoModifier);
  QTest::keyPress(edit, Qt::Key_Shift);
  EXPECT_FALSE(edit->hasSelectedText());
  QTest::keyClick(edit, Qt::Key_Asterisk, Qt::ShiftModifier);
  QTest::keyRelease(edit, Qt::Key_Shift);
  EXPECT_EQ(edit->text(), QStringLiteral("кош*"));
  EXPECT_EQ(InputText(), "кош*");
}

}  // namespace

namespace {

// --- The view's progress meter ---

TEST_F(DictViewTest, TheMeterShowsItsBarWhileRunningAndEnterStopsIt) {
  Query("кошка");  // on a card, Enter opens no list row
  EXPECT_EQ(view.PeekMeterImp(), nullptr);
  ASSERT_TRUE(view.setRange(100, 10));
  ASSERT_NE(view.PeekMeterImp(), nullptr);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(&view, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(&view, &release);
  EXPECT_TRUE(view.isStopRequested());
  EXPECT_TRUE(view.end());
  EXPECT_EQ(view.PeekMeterImp(), nullptr);
}

TEST_F(DictViewTest, MeterKindsWithoutADisplayRunAndUnknownKindsAreRefused) {
  view.kind = CViewMeter::Kind::none;
  EXPECT_TRUE(view.setRange(10, 1));
  EXPECT_EQ(view.PeekMeterImp(), nullptr);
  EXPECT_TRUE(view.end());
  view.kind = CViewMeter::Kind(5);
  EXPECT_THROW(view.setRange(10, 1), std::invalid_argument);
}

}  // namespace

namespace {

// --- The filter panel ---

class PanelView : public TestView {
 public:
  using TestView::TestView;
  int resets = 0;
  int templateId = PanelId::rhymeFullPanel;
  void AttachFilterControls() override {
    SetPanelTemplates(0, templateId);
    CreateFilterPanel();
  }
  void ResetFilters() override { ++resets; }
  bool AreFiltersAtDefaults() override { return resets > 0; }
};

TEST(DictViewPanel, ThePanelIsShownWithTheViewToggledAndResetsTheFilters) {
  FakeHost host;
  PanelView view(&host);
  view.InitialUpdate();
  view.show();
  ASSERT_NE(view.GetFilterPanel(), nullptr);
  EXPECT_FALSE(view.CreateFilterPanel());  // the same template: kept
  EXPECT_TRUE(view.IsFilterPanelVisible());
  view.OnCommand(ViewCommand::showFilterPanel);
  EXPECT_FALSE(view.IsFilterPanelVisible());
  view.OnCommand(ViewCommand::showFilterPanel);
  EXPECT_TRUE(view.IsFilterPanelVisible());

  auto* reset = qobject_cast<QPushButton*>(view.GetPanelControl(ViewCommand::resetFilters));
  ASSERT_NE(reset, nullptr);
  reset->setDefault(true);
  view.GetWordInput()->Edit()->SetWord(W("кошка"));
  ASSERT_TRUE(view.RunQuery(true));
  view.runs.clear();
  view.OnCommand(ViewCommand::resetFilters);
  EXPECT_FALSE(reset->isDefault());
  EXPECT_EQ(view.resets, 1);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(view.runs, std::vector<std::string>{"кошка"});  // the query runs again
}

// One panel at a time: another template replaces it, and it goes with its view.
TEST(DictViewPanel, TheViewOwnsItsOnePanel) {
  FakeHost host;
  QPointer<CDictDialogBar> first, second;
  {
    PanelView view(&host);
    view.InitialUpdate();
    first = view.GetFilterPanel();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTemplateId(), PanelId::rhymeFullPanel);
    view.templateId = PanelId::cardPanel;
    view.AttachFilterControls();
    second = view.GetFilterPanel();
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetTemplateId(), PanelId::cardPanel);
    EXPECT_EQ(view.GetPanelControl(PanelId::resetFilters),
              second->GetControl(PanelId::resetFilters));
  }
  EXPECT_TRUE(second.isNull());
}

// A panel control may be missing from a template; a value below zero is no value.
TEST(PanelControls, MissingControlsAndNoValueLeaveThePanelAsItIs) {
  PanelControls::SelectData(nullptr, 1);
  PanelControls::SetCheck(nullptr, true);
  PanelControls::ShowCounts(nullptr, {1, 2}, false, false);
  PanelControls::ResetCounts(nullptr);
  PanelControls::ShowEmptyItems(nullptr);

  CNumberComboBox combo;
  for (const char* text : {"все", "сущ.", "прил."}) combo.AddItem(QString::fromUtf8(text), -1);
  combo.RebuildList();
  PanelControls::SelectData(&combo, 2);
  EXPECT_EQ(combo.GetSelectedData(), 2);
  PanelControls::SelectData(&combo, -1);
  EXPECT_EQ(combo.GetSelectedData(), 2);
  PanelControls::SelectData(&combo, 7);  // not an item
  EXPECT_EQ(combo.GetSelectedData(), 2);
  PanelControls::SelectData(&combo, 0);
  EXPECT_EQ(combo.GetSelectedData(), 0);
}

}  // namespace
