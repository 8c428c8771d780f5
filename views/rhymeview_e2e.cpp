// The rhyme view end to end on a real X server (xvfb-run) over the real dictionaries of
// the program folder (build/bin): a window holds the filter panel and the view as the main
// frame does; keys go to the focused widget as a user types them; screenshots go to the
// build folder's screenshots/. Skipped when the dictionaries were not built.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "appdata/AppSettings.h"
#include "controls/DrawUtils.h"
#include "controls/NumberComboBox.h"
#include "controls/ProgressMeters.h"
#include "controls/SpinButtonCtrl.h"
#include "controls/testing/HtmlTesting.h"
#include "corelib/Alphabet.h"
#include "dictlib/settings/IniStoreTesting.h"
#include "platform/Encoding.h"
#include "platform/TempDirTesting.h"
#include "platform/testing/RealData.h"
#include "views/ResultListRules.h"
#include "views/RhymeView.h"
#include "views/ViewCommands.h"
#include "views/testing/ViewTesting.h"

namespace fs = std::filesystem;
using PhoneticsLib::RhymeQualityLevel;

namespace {

using ControlsTesting::kStepMs;

const fs::path kBin = Platform::Testing::realDataFolder();

// The main frame's part: one window with the panel at the left of the view, the
// clipboard, and questions answered as the test says.
class TestFrame : public ViewTesting::PanelFrame {
 public:
  TestFrame() : PanelFrame(720) {
    // Tab and Shift+Tab switch dictionaries in the main window, as window shortcuts.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Tab), QKeySequence(Qt::Key_Backtab),
                                    QKeySequence(Qt::SHIFT | Qt::Key_Backtab)}) {
      auto* action = new QAction(this);
      action->setShortcut(key);
      action->setShortcutContext(Qt::WindowShortcut);
      connect(action, &QAction::triggered, this, [this] { ++dictionarySwitches; });
      addAction(action);
    }
  }
  int dictionarySwitches = 0;
  QString GetClipboardText() override { return QGuiApplication::clipboard()->text(); }
  bool SetClipboardText(const QString& text) override {
    QGuiApplication::clipboard()->setText(text);
    return true;
  }
  bool AskYesNo(const QString& text) override { return Ask(text); }
  bool AskOkCancel(const QString& text) override { return Ask(text); }
  bool answer = true;
  QStringList questions;

 private:
  bool Ask(const QString& text) {
    questions << text;
    return answer;
  }
};

QString Utf8(const CoreLib::StrEx& s) {
  return QString::fromStdString(Platform::cp1251ToUtf8({s.c_str(), std::size_t(s.length())}));
}

// The rhyme view with the words it ran, and a hand in its runs: a gesture made while a run
// is in progress, from the run's own progress steps, which let the user's input in.
class TestRhymeView : public CRhymeView {
 public:
  TestRhymeView(const Dictionaries& d, IViewHost* host, QWidget* parent)
      : CRhymeView(d, host, parent) {
    // Every step of a run reports, however fast the machine: the test's gestures come in
    // between.
    setMinInterval(0);
  }
  QStringList runs;
  // Called at each progress step of a run until it answers true.
  std::function<bool()> duringRun;

  bool ExecuteQuery() override {
    runs << Utf8(GetInputWord());
    return CRhymeView::ExecuteQuery();
  }

 protected:
  bool onPositionChanged() override {
    const bool go = CRhymeView::onPositionChanged();
    if (duringRun && duringRun()) duringRun = nullptr;
    return go;
  }
};

class RhymeViewE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    LYRVANE_SKIP_WITHOUT_REAL_DATA("rus_rhymes.dic", "rus_morph.dic");
    CoreLib::setLanguage(CoreLib::LangRussian);
    GetAppSettings().IsPanelSimple = true;
    GetAppSettings().RhymeQualityMode = true;
    GetAppSettings().ViewMode = WordListViewMode(std::uint8_t(0));
    if (!dicts.rhymes) {
      dicts.rhymes = new RhymeLib::RhymeDict;
      dicts.morph = new DictLib::MorphDict;
      dicts.phonetic = new PhoneticsLib::PhoneticDict;
      ASSERT_TRUE(
          dicts.rhymes->loadFromFile(Platform::utf8ToUtf16((kBin / "rus_rhymes.dic").string())));
      ASSERT_TRUE(
          dicts.morph->loadFromFile(Platform::utf8ToUtf16((kBin / "rus_morph.dic").string())));
      dicts.phonetic->loadFromFile(Platform::utf8ToUtf16((kBin / "rus_phonetic.dic").string()));
    }
    MakeView();
  }
  // A view in a new frame, as the program makes it at start-up, over the test's history
  // file.
  void MakeView() {
    frame = std::make_unique<TestFrame>();
    view = new TestRhymeView(dicts, frame.get(), frame.get());
    frame->Add(view);
    view->InitialUpdate();
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    // Key chords are the active window's.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->GetCard()->IsPageReady(); }, 30000));
    // The history is kept in a folder of the test's own, never beside the program.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->GetHistory()->IsLoaded(); }, 10000));
    view->GetHistory()->Load(HistoryPath());
    view->GetWordInput()->ReloadHistory();
    view->UpdateToolBarState();
  }
  // The program's end: the view saves its state, then goes with its frame.
  void CloseView() {
    ASSERT_TRUE(view->SaveState());
    delete view;
    view = nullptr;
    frame.reset();
    QApplication::processEvents();
  }
  std::string HistoryPath() const { return (fs::path(temp.dir()) / "history_rhymes.dat").string(); }
  void TearDown() override {
    GetAppSettings().IsPanelSimple = true;
    // The view goes first: it tells its host (the frame) as it hides.
    delete view;
    view = nullptr;
    frame.reset();
    QApplication::processEvents();
  }

  void Shot(const char* name) {
    QApplication::processEvents();
    if (view->IsCardShown() && ControlsTesting::WaitShown(*view->GetCard()))
      ControlsTesting::WaitFramed(*view->GetCard());
    ASSERT_TRUE(
        ControlsTesting::SaveWindowShot(frame.get(), QStringLiteral(LYRVANE_SCREENSHOT_DIR), name));
  }

  // Types the word into the input and presses Enter; waits for the rhymes on the card.
  void Query(const QString& word) {
    Ask(word);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !view->IsBusy() && view->GetCardList()->GetCount() > 0; }, 30000))
        << word.toStdString();
    QApplication::processEvents();
  }

  // Types the word into the input and presses Enter.
  void Ask(const QString& word) {
    QWidget* edit = view->GetWordEdit();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // Cyrillic letters have no key codes of their own: each goes as the text of a key.
    for (const QChar c : word) {
      QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
      QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QTest::keyClick(edit, Qt::Key_Return);
  }

  QStringList ShownWords() {
    QStringList words;
    IWordListCtrl* c = view->GetCardList();
    for (int i = 0; i < c->GetCount(); ++i) words << Utf8(c->GetOutputWord(i)->getWord());
    return words;
  }

  // Keys go where the user's keys go: to the widget that has the focus.
  void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, Qt::Key(key), mods);
    // What the event loop does between two keys of a user (the commands' states follow
    // the input there).
    QApplication::processEvents();
  }

  // A click on a word of the HTML card. The first click on a fresh page can be lost while
  // the engine readies its input; a plain click on the same word again changes nothing else.
  void ClickWord(int i) {
    CHtmlWordListCtrl* card = view->GetCard();
    ASSERT_TRUE(ControlsTesting::WaitShown(*card));
    bool focused = false;
    for (int attempt = 0; attempt < 3 && !focused; ++attempt) {
      QTest::mouseClick(ControlsTesting::Inner(*card), Qt::LeftButton, {},
                        ControlsTesting::WordCenter(*card, i));
      focused = QTest::qWaitFor([&] { return card->GetFocusedIndex() == i; }, 5000);
    }
    ASSERT_TRUE(focused) << i;
  }

  QStringList SelectedWords() {
    QStringList words;
    if (!view->GetHistory()->CurrentHasList()) return words;
    DictLib::ResultWords* list = view->GetHistory()->GetCurrentResultList().get();
    for (int i = 0; i < list->getCount(); ++i) words << Utf8(list->createOutputWord(i)->getWord());
    return words;
  }

  // The dictionary's name over the card's first group of words.
  QString DictionaryHeading() {
    return ControlsTesting::Eval(*view->GetCard(),
                                 "(function(){var a = document.querySelector('span.EntryDict a');"
                                 "return a ? a.innerText : '';})()")
        .toString();
  }

  // The input's letters without the stress the screen draws over them.
  QString InputLetters() {
    QString text = view->GetWordEdit()->text();
    text.remove(QChar(0x301)).remove(QChar(0x300));
    return text;
  }

  bool Idle() {
    return QTest::qWaitFor([&] { return !view->IsBusy(); }, 30000);
  }

  // Ctrl+R: the selected words or the results again, each shown by a query of its own.
  void ToggleSelected(bool selected) {
    const auto runs = view->runs.size();
    Press(Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          return view->IsShowingSelected() == selected && view->runs.size() > runs &&
                 !view->IsBusy();
        },
        30000))
        << "showing the selected words: " << view->IsShowingSelected();
  }

  template <class T>
  T* Control(int id) {
    return view->GetFilterPanel() ? view->GetFilterPanel()->GetControlAs<T>(id) : nullptr;
  }

  Platform::Testing::TempDir temp{"lyrvane_rhymeview_e2e_"};
  static inline CRhymeView::Dictionaries dicts;
  std::unique_ptr<TestFrame> frame;
  TestRhymeView* view = nullptr;
};

}  // namespace

// Before any query nothing leaves an empty card: Enter on the empty input, Back (disabled,
// its key does nothing), and the history list opened and closed with Esc all keep the
// start card, a history from an earlier session in place.
TEST_F(RhymeViewE2E, BeforeAnyQueryTheStartCardStays) {
  view->GetHistory()->AddEntry(new HistoryEntry(CWordView::WordFromText(QStringLiteral("сон")),
                                                DictLib::DGramInfo(),
                                                HistoryEntryKind::SearchResults));
  view->GetHistory()->SetCurrent(-1);
  auto startCard = [&] {
    return QTest::qWaitFor(
        [&] {
          return !view->IsBusy() && view->IsCardShown() &&
                 view->GetCardKind() == CRhymeView::kStartPageKind &&
                 ControlsTesting::Eval(*view->GetCard(), "document.body.innerText")
                     .toString()
                     .contains(QStringLiteral("Подбор рифм"));
        },
        10000);
  };
  ASSERT_TRUE(startCard());
  view->UpdateToolBarState();
  EXPECT_FALSE(view->GetRouter().GetAction(ViewCommand::back)->isEnabled());
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"Enter", [&] { Press(Qt::Key_Return); }},
      {"Ctrl+Left", [&] { Press(Qt::Key_Left, Qt::ControlModifier); }},
      {"Ctrl+H, Esc",
       [&] {
         Press(Qt::Key_H, Qt::ControlModifier);
         ASSERT_TRUE(QTest::qWaitFor(
             [&] { return view->GetListMode() == CShellView::ListMode::history; }, kStepMs));
         Press(Qt::Key_Escape);
       }},
  };
  for (const auto& [name, step] : steps) {
    SCOPED_TRACE(name);
    view->GetWordEdit()->setFocus();
    step();
    EXPECT_TRUE(startCard());
    EXPECT_EQ(view->GetWordEdit()->text(), QString());
  }
  Shot("rhyme_start_card_kept.png");
}

TEST_F(RhymeViewE2E, StartCardThenRhymesOfKoshkaWithTheirCounts) {
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return view->GetCardKind() == CRhymeView::kStartPageKind; }, 10000))
      << "the start card shows while nothing was asked";
  Shot("rhyme_start_card.png");

  Query(QStringLiteral("кошка"));
  const QStringList words = ShownWords();
  for (const char* rhyme : {"ложка", "крошка", "картошка", "мошка"})
    EXPECT_TRUE(words.contains(QString::fromUtf8(rhyme))) << rhyme;
  auto* pos = Control<CNumberComboBox>(PanelId::partOfSpeechCombo);
  ASSERT_NE(pos, nullptr);
  EXPECT_EQ(pos->GetCount(0), view->GetCardList()->GetCount()) << "\"все\" counts what is shown";
  Shot("rhyme_card_koshka.png");

  // A part of speech chosen in the combo's list runs the query again: nouns only.
  int nounRow = -1;
  for (int row = 0; row < pos->count(); ++row)
    if (pos->itemData(row).toInt() == DictLib::PartOfSpeechClass::noun + 1) nounRow = row;
  ASSERT_GE(nounRow, 0);
  pos->showPopup();
  QAbstractItemView* items = pos->view();
  ASSERT_TRUE(QTest::qWaitFor([&] { return items->isVisible(); }, kStepMs));
  const QRect nounRect = items->visualRect(items->model()->index(nounRow, 0));
  QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, nounRect.center());
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return !view->IsBusy() && view->GetOutput().getRhymeParameters().PartOfSpeech ==
                                      DictLib::PartOfSpeechClass::noun;
      },
      30000));
  IWordListCtrl* card = view->GetCardList();
  ASSERT_GT(card->GetCount(), 0);
  for (int i = 0; i < card->GetCount(); ++i)
    EXPECT_EQ(card->GetOutputWord(i)->getPartOfSpeech(), DictLib::PartOfSpeechClass::noun)
        << Utf8(card->GetOutputWord(i)->getWord()).toStdString();

  // The dictionary's name over the rhymes is a link to its description; Backspace returns.
  CHtmlWordListCtrl* html = view->GetCard();
  ASSERT_TRUE(ControlsTesting::WaitShown(*html));
  bool opened = false;
  for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
    QTest::mouseClick(
        ControlsTesting::Inner(*html), Qt::LeftButton, {},
        ControlsTesting::CenterOf(*html, "document.querySelector('span.EntryDict a')"));
    opened = QTest::qWaitFor([&] { return view->IsDictionaryAboutShown(); }, 5000);
  }
  ASSERT_TRUE(opened);
  ASSERT_TRUE(ControlsTesting::WaitShown(*html));
  Shot("rhyme_dictionary_about.png");
  Press(Qt::Key_Backspace);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return !view->IsBusy() && view->GetCardKind() == CDictView::CardKind::dictionary &&
               view->GetCardList()->GetCount() > 0;
      },
      30000));
  EXPECT_EQ(InputLetters(), QStringLiteral("кошка"));
}

TEST_F(RhymeViewE2E, TheFullPanelOffersTheQualityToo) {
  GetAppSettings().IsPanelSimple = false;
  CloseView();
  MakeView();
  ASSERT_FALSE(HasFatalFailure());
  Query(QStringLiteral("кошка"));
  auto* quality = Control<CNumberComboBox>(PanelId::qualityCombo);
  ASSERT_NE(quality, nullptr);
  EXPECT_TRUE(quality->isVisible());
  EXPECT_TRUE(quality->isEnabled());
  EXPECT_EQ(view->GetOutput().getRhymeParameters().Quality, quality->GetSelectedData())
      << "the query ran with the quality the panel shows";
  Shot("rhyme_full_panel.png");

  // Num+ steps to the next quality and runs the query with it.
  view->GetWordEdit()->setFocus();
  Press(Qt::Key_Plus, Qt::KeypadModifier);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return !view->IsBusy() && quality->GetSelectedData() == RhymeQualityLevel::perfect &&
               view->GetOutput().getRhymeParameters().Quality == RhymeQualityLevel::perfect;
      },
      30000));
  EXPECT_GT(view->GetCardList()->GetCount(), 0);
}

TEST_F(RhymeViewE2E, LayoutsTableSortingAndTheQualityKeys) {
  Query(QStringLiteral("кошка"));
  // Ctrl+L: in line, columns, the table, in line again.
  const int start = view->GetResultViewMode();
  for (int i = 1; i <= 3; ++i) {
    QTest::keyClick(view->GetCardList()->GetWnd(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(view->GetResultViewMode(), (start + i) % 3);
    if (view->GetResultViewMode() == ResultListRules::table) {
      CWordListCtrl* table = view->GetTable();
      EXPECT_TRUE(table->isVisible());
      EXPECT_GE(table->GetColumns().size(), 5u)
          << "word, badness, part of speech, frequency, syllables";
      // A click on the word column's header sorts by the word.
      table->header()->sectionClicked(0);
      QApplication::processEvents();
      EXPECT_EQ(view->GetSortOrder().key, DictLib::WordField::word);
      Shot("rhyme_table_koshka.png");
    }
  }

  // Num- and Num+ walk the quality and stop at its ends.
  auto* quality = Control<CNumberComboBox>(PanelId::qualityCombo);
  ASSERT_NE(quality, nullptr);
  QWidget* target = view->GetWordEdit();
  target->setFocus();
  for (int i = 0; i < 7; ++i) {
    QTest::keyClick(target, Qt::Key_Plus, Qt::KeypadModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->IsBusy(); }, 30000));
  }
  EXPECT_EQ(quality->GetSelectedData(), RhymeQualityLevel::any);
  EXPECT_EQ(view->GetWordEdit()->text(), QStringLiteral("кошка")) << "the keys typed nothing";
  for (int i = 0; i < 7; ++i) {
    QTest::keyClick(target, Qt::Key_Minus, Qt::KeypadModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->IsBusy(); }, 30000));
  }
  EXPECT_EQ(quality->GetSelectedData(), RhymeQualityLevel::best);
}

TEST_F(RhymeViewE2E, SelectedWordsCopiedInEachFormat) {
  Query(QStringLiteral("кошка"));
  ASSERT_TRUE(view->SetResultViewMode(ResultListRules::table));
  IWordListCtrl* table = view->GetCardList();
  ASSERT_GE(table->GetCount(), 3);
  table->SetSelection({0, 1, 2});
  const QStringList words = view->SelectedWordTexts();
  ASSERT_EQ(words.size(), 3);
  const QString expected[] = {words.join(' '), words.join(QStringLiteral(", ")),
                              words[0] + " (" + words[1] + ", " + words[2] + ")"};
  for (int format = 0; format < 3; ++format) {
    GetAppSettings().WordListFormatForClipboard = WordListClipboardFormat(std::uint8_t(format));
    table->SetFocus();
    QTest::keyClick(table->GetWnd(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected[format]) << format;
  }
}

TEST_F(RhymeViewE2E, PickedRhymesMakeAFavouriteThatIsListedAndDeleted) {
  Query(QStringLiteral("кошка"));
  ASSERT_EQ(view->GetResultViewMode(), ResultListRules::inLine);
  CHtmlWordListCtrl* card = view->GetCard();
  const QStringList words = ShownWords();
  ASSERT_GE(words.size(), 4);

  // A click selects a word and nothing else.
  ClickWord(2);
  std::vector<int> selection;
  card->GetSelection(selection);
  EXPECT_EQ(selection, std::vector<int>{2});
  EXPECT_EQ(ShownWords(), words);

  // A double click moves it to the selected words (the best rhymes are then made up
  // anew, so the list may take another word in its place). It goes through the window,
  // as the window system delivers it: the engine counts the clicks by their times.
  QWidget* inner = ControlsTesting::Inner(*card);
  QTest::mouseDClick(frame->windowHandle(), Qt::LeftButton, {},
                     inner->mapTo(frame.get(), ControlsTesting::WordCenter(*card, 2)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return SelectedWords() == QStringList{words[2]}; }, 15000));
  EXPECT_FALSE(ShownWords().contains(words[2]));

  // Space moves the selected word too.
  ClickWord(0);
  const QString first = ShownWords()[0];
  Press(Qt::Key_Space);
  ASSERT_TRUE(QTest::qWaitFor([&] { return SelectedWords().size() == 2; }, 15000));
  EXPECT_TRUE(SelectedWords().contains(first));
  EXPECT_FALSE(ShownWords().contains(first));

  // Ctrl+R shows the selected words and makes the query a favourite; again, the results.
  const QString resultsHeading = DictionaryHeading();
  EXPECT_FALSE(resultsHeading.isEmpty());
  ToggleSelected(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ShownWords().size() == 2; }, 15000));
  EXPECT_TRUE(ShownWords().contains(words[2]));
  EXPECT_TRUE(ShownWords().contains(first));
  EXPECT_TRUE(view->GetHistory()->HasFavorites());
  ASSERT_TRUE(ControlsTesting::WaitShown(*card));
  EXPECT_EQ(DictionaryHeading(), resultsHeading) << "the selected words are headed as the results";
  Shot("rhyme_selected_words.png");
  ToggleSelected(false);
  ASSERT_GT(ShownWords().size(), 2);
  EXPECT_FALSE(ShownWords().contains(first));

  // Ctrl+J lists the favourites: the query that has selected words.
  Press(Qt::Key_J, Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return view->GetListMode() == CShellView::ListMode::favorites; }, kStepMs));
  CWordListCtrl* list = view->GetList();
  EXPECT_TRUE(list->isVisible());
  ASSERT_EQ(list->GetCount(), 1);
  EXPECT_EQ(Utf8(list->GetOutputWord(0)->getWord()), QStringLiteral("кошка"));
  Shot("rhyme_favourites.png");

  // Delete asks first; a refusal keeps the favourite, a yes removes it.
  frame->answer = false;
  Press(Qt::Key_Delete);
  ASSERT_EQ(frame->questions, QStringList{QStringLiteral("Удалить запись?")});
  EXPECT_TRUE(view->GetHistory()->HasFavorites());
  frame->answer = true;
  Press(Qt::Key_Delete);
  ASSERT_EQ(frame->questions.size(), 2);
  EXPECT_FALSE(view->GetHistory()->HasFavorites());
  // With no favourites left the view goes back to its card, the query kept in the history.
  EXPECT_TRUE(view->IsCardShown());
  EXPECT_GE(view->GetHistory()->FindWord(CWordView::WordFromText("кошка")), 0);
}

// The selected words are filtered apart from the results: entering them shows them all,
// with nothing to reset; a reset there touches only them, and the results come back with
// the filters they had.
TEST_F(RhymeViewE2E, TheSelectedWordsResetOnlyTheirOwnFilters) {
  Query(QStringLiteral("кошка"));
  auto* quality = Control<CNumberComboBox>(PanelId::qualityCombo);
  auto* reset = Control<QWidget>(PanelId::resetFilters);
  ASSERT_TRUE(quality && reset);
  const int resultsQuality = quality->GetSelectedData();
  ASSERT_NE(resultsQuality, int(RhymeQualityLevel::any));
  ClickWord(0);
  const QString picked = ShownWords()[0];
  Press(Qt::Key_Space);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return SelectedWords().size() == 1 && !ShownWords().contains(picked); }, 15000));
  ASSERT_TRUE(Idle());
  EXPECT_FALSE(reset->isEnabled());

  // The commands' states as the event loop leaves them after the move.
  view->UpdateToolBarState();
  ToggleSelected(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ShownWords().size() == 1; }, 15000));
  EXPECT_EQ(quality->GetSelectedData(), int(RhymeQualityLevel::any)) << "all of them shown";
  EXPECT_FALSE(reset->isEnabled()) << "nothing to reset on entering them";
  Shot("rhyme_selected_reset.png");

  ToggleSelected(false);
  EXPECT_EQ(quality->GetSelectedData(), resultsQuality);
  EXPECT_EQ(view->GetOutput().getRhymeParameters().Quality, resultsQuality)
      << "the results ran with their own quality";
  EXPECT_FALSE(reset->isEnabled());
}

TEST_F(RhymeViewE2E, BackForwardAndBackspaceWalkTheHistory) {
  Query(QStringLiteral("кошка"));
  const QStringList koshka = ShownWords();
  Query(QStringLiteral("мышка"));
  const QStringList myshka = ShownWords();
  ASSERT_NE(koshka, myshka);

  // The focus is on the card after a query, as the user left it.
  Press(Qt::Key_Left, Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return !view->IsBusy() && InputLetters() == QStringLiteral("кошка") &&
               ShownWords() == koshka;
      },
      30000));
  Press(Qt::Key_Right, Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return !view->IsBusy() && InputLetters() == QStringLiteral("мышка") &&
               ShownWords() == myshka;
      },
      30000));
  EXPECT_EQ(view->GetHistory()->GetCount(), 2) << "walking adds no entries";

  // Backspace too: the rhyme card has no word list behind it to go back to.
  Press(Qt::Key_Backspace);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return !view->IsBusy() && InputLetters() == QStringLiteral("кошка") &&
               ShownWords() == koshka;
      },
      30000));
  Shot("rhyme_back_koshka.png");
}

TEST_F(RhymeViewE2E, TheStopBarCancelsARunAndEnterDuringARunRunsTheLatestRequestAfterIt) {
  // Every rhyme, so that the run lasts and shows its bar.
  auto* quality = Control<CNumberComboBox>(PanelId::qualityCombo);
  ASSERT_NE(quality, nullptr);
  quality->SelectByData(RhymeQualityLevel::any);
  QWidget* edit = view->GetWordEdit();
  const auto postKey = [](QWidget* w, int key) {
    // Queued as the window system queues keys: the run's progress pump delivers them.
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
  };

  // A word of its own for each case: a word asked again with the same filters is answered
  // from the last search, with no run to stop.
  const struct Case {
    const char* what;
    const char* word;
    bool clickBar;
    int enters;  // Enter pressed in the input during the run
    int runs;
  } cases[] = {
      {"the bar stops the run", "кошка", true, 0, 1},
      {"Enter restarts the run, once for two presses", "ложка", false, 2, 2},
      {"Enter while the run is being stopped runs it again", "мышка", true, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool done = false;
    int steps = 0;
    view->duringRun = [&] {
      ++steps;
      if (!view->IsBusy()) return false;
      auto* meter = dynamic_cast<CMenuBarMeterImp*>(view->PeekMeterImp());
      if (c.clickBar) {
        if (!meter || !meter->Bar()) return false;
        meter->showDelay = 0;  // shown at the next step
        if (!meter->Bar()->isVisible()) return false;
        QTest::mouseClick(meter->Bar(), Qt::LeftButton);
      }
      for (int i = 0; i < c.enters; ++i) postKey(edit, Qt::Key_Return);
      done = true;
      return true;
    };
    view->runs.clear();
    const QString word = QString::fromUtf8(c.word);
    Ask(word);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !view->IsBusy() && view->runs.size() >= c.runs && !view->HasPendingQuery(); },
        30000));
    ASSERT_TRUE(done) << "the run ended before the gesture; steps " << steps;
    EXPECT_EQ(view->runs, QStringList(c.runs, word));
    QApplication::processEvents();  // a further run asked for would start here
    ASSERT_TRUE(Idle());
    EXPECT_EQ(view->PeekMeterImp(), nullptr) << "the bar is gone";
    if (c.runs > 1) {
      EXPECT_GT(view->GetCardList()->GetCount(), 0) << "the last run shows its rhymes";
      EXPECT_GE(view->GetHistory()->FindWord(CWordView::WordFromText(word)), 0)
          << "the run after the stop enters the history";
    }
  }
  // The view answers the next query as ever.
  Query(QStringLiteral("книга"));
}

TEST_F(RhymeViewE2E, HistoryAndFavouritesSurviveARestart) {
  Query(QStringLiteral("кошка"));
  ASSERT_TRUE(view->SetResultViewMode(ResultListRules::table));
  CWordListCtrl* table = view->GetTable();
  table->SetFocus();
  table->SetSelection({1});
  const QString picked = Utf8(table->GetOutputWord(1)->getWord());
  Press(Qt::Key_Space);
  ASSERT_EQ(SelectedWords(), QStringList{picked});
  ToggleSelected(true);
  Query(QStringLiteral("мышка"));

  CloseView();
  MakeView();
  ASSERT_FALSE(HasFatalFailure());
  History& history = *view->GetHistory();
  ASSERT_EQ(history.GetCount(), 2);
  EXPECT_TRUE(history.HasFavorites());
  EXPECT_EQ(view->GetWordInput()->GetHistoryCount(), 2) << "the input's drop-down lists them";

  // The favourite is listed and opens with its selected words.
  view->GetWordEdit()->setFocus();
  Press(Qt::Key_J, Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return view->GetListMode() == CShellView::ListMode::favorites; }, kStepMs));
  ASSERT_EQ(view->GetList()->GetCount(), 1);
  Press(Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return !view->IsBusy() && view->IsCardShown() && view->IsShowingSelected(); }, 30000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return ShownWords() == QStringList{picked}; }, 15000))
      << ShownWords().join(' ').toStdString();
  EXPECT_EQ(view->GetWordEdit()->text(), QStringLiteral("кошка"));
}

// The window at its default size for our font: the longest quality shows whole in the
// panel, the dictionary's name over the rhymes wraps inside the group's header instead of
// narrowing the words below it, and a column too narrow for its name says it whole as its
// tooltip.
TEST_F(RhymeViewE2E, AtTheDefaultSizeNamesShowWholeAndTheHeadingLeavesTheWordsTheirRoom) {
  frame->resize(ScaleFromDesignFont(QSize(360, 440), DialogFont()));
  Query(QStringLiteral("кошка"));
  CHtmlWordListCtrl* card = view->GetCard();
  ASSERT_TRUE(ControlsTesting::WaitShown(*card));
  Shot("rhyme_default_size.png");

  auto* quality = Control<CNumberComboBox>(PanelId::qualityCombo);
  ASSERT_NE(quality, nullptr);
  QComboBox longest;
  longest.setFont(quality->font());
  longest.setSizeAdjustPolicy(QComboBox::AdjustToContents);
  longest.addItem(QStringLiteral("наилучшая"));
  EXPECT_LE(longest.sizeHint().width(), quality->width()) << "what Qt needs to show it whole";

  // Heading, header and words as the page laid them out: [left, top, right, bottom].
  const QVariantList boxes =
      ControlsTesting::Eval(
          *card,
          "(function(){function b(s){var r=document.querySelector(s).getBoundingClientRect();"
          "return [r.left,r.top,r.right,r.bottom];}"
          "return [b('span.EntryDict'),b('div.group'),b('div.wordlist'),"
          "[0,0,document.body.clientWidth,0]];})()")
          .toList();
  ASSERT_EQ(boxes.size(), 4);
  auto box = [&](int i, int side) { return boxes[i].toList()[side].toDouble(); };
  EXPECT_LE(box(0, 3), box(1, 3)) << "the heading stays inside the group's header";
  EXPECT_LE(box(1, 3), box(2, 1)) << "and the header above the words";
  EXPECT_GT(box(2, 2) - box(2, 0), 0.8 * box(3, 2)) << "the words have the card's width";

  // The dictionary's title over the view (the main window's list names it): as much wider
  // as the view says it lacks, it shows whole.
  view->GetToolBar()->SetTitle(QStringLiteral("Словарь рифм"));
  frame->resize(frame->width() + view->WidthLacking(), frame->height());
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->WidthLacking() == 0; }, kStepMs));
  EXPECT_EQ(view->GetToolBar()->ShownTitle(), view->GetToolBar()->GetTitle());

  ASSERT_TRUE(view->SetResultViewMode(ResultListRules::table));
  CWordListCtrl* table = view->GetTable();
  ASSERT_TRUE(QTest::qWaitFor([&] { return table->header()->isVisible(); }, kStepMs));
  const int frequency = table->GetColumns().IndexOf(DictLib::WordField::frequency);
  ASSERT_GE(frequency, 0);
  Shot("rhyme_default_size_table.png");
  QHeaderView* header = table->header();
  const QPoint at(header->sectionViewportPosition(frequency) + header->sectionSize(frequency) / 2,
                  header->height() / 2);
  if (header->fontMetrics().horizontalAdvance(QStringLiteral("Частотность")) >
      header->sectionSize(frequency)) {
    QHelpEvent help(QEvent::ToolTip, at, header->viewport()->mapToGlobal(at));
    QApplication::sendEvent(header->viewport(), &help);
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, kStepMs));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Частотность"));
    QToolTip::hideText();
  }
}

// Tab and Shift+Tab move between the settings form's fields (and round them), and Space
// ticks the one reached; on the rhymes and the about page they still switch dictionaries.
TEST_F(RhymeViewE2E, TabMovesThroughTheSettingsFormAndSwitchesDictionariesElsewhere) {
  Query(QStringLiteral("кошка"));
  CHtmlWordListCtrl* card = view->GetCard();
  ClickWord(0);
  ASSERT_TRUE(card->HasFocus());
  Press(Qt::Key_Tab);
  EXPECT_EQ(frame->dictionarySwitches, 1) << "Tab on the rhymes";

  QToolButton* settings = view->GetOptionsBar()->RightToolBar()->ButtonOf(ViewCommand::settings);
  ASSERT_NE(settings, nullptr);
  QTest::mouseClick(settings, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return view->GetCardKind() == CDictView::CardKind::settingsPage; }, kStepMs));
  ASSERT_TRUE(ControlsTesting::WaitShown(*card));
  ASSERT_TRUE(QTest::qWaitFor([&] { return card->HasFormFields(); }, kStepMs));
  auto focused = [&] {
    return ControlsTesting::Eval(*card, "document.activeElement.id").toString();
  };
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* field;
  } steps[] = {
      {Qt::Key_Tab, Qt::NoModifier, "IDC_STARTUP_CHECK"},
      // The update check is unavailable without an update site: Tab passes it by.
      {Qt::Key_Tab, Qt::NoModifier, "ID_PINNED"},
      {Qt::Key_Backtab, Qt::ShiftModifier, "IDC_STARTUP_CHECK"},
      {Qt::Key_Backtab, Qt::ShiftModifier, "IDC_AUTO_SET_DEFAULT_PARAMETERS_FOR_RHYMES"},
      {Qt::Key_Tab, Qt::NoModifier, "IDC_STARTUP_CHECK"},
  };
  for (const auto& step : steps) {
    Press(step.key, step.modifiers);
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == step.field; }, kStepMs))
        << step.field << ", focused: " << focused().toStdString();
  }
  EXPECT_EQ(frame->dictionarySwitches, 1) << "no dictionary switched on the form";
  Shot("rhyme_settings_tab.png");

  LyrvaneAppSettings& s = GetAppSettings();
  const bool before = s.IsStartup;
  Press(Qt::Key_Space);
  EXPECT_TRUE(QTest::qWaitFor([&] { return s.IsStartup != before; }, kStepMs));
  s.IsStartup = before;

  // The about page's buttons make no form: Tab switches dictionaries there.
  Press(Qt::Key_F1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->GetCardKind() == CDictView::CardKind::aboutPage; },
                              kStepMs));
  ASSERT_TRUE(ControlsTesting::WaitShown(*card));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return card->FormValues().contains(QStringLiteral("IDC_CHECK_APP_UPDATE")); },
      kStepMs));
  view->FocusCard();
  Press(Qt::Key_Tab);
  EXPECT_EQ(frame->dictionarySwitches, 2) << "Tab on the about page";
}

TEST_F(RhymeViewE2E, F1AndTheSettingsPageWhoseChoiceReachesTheIni) {
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return view->GetCardKind() == CRhymeView::kStartPageKind; }, 10000));
  view->GetWordEdit()->setFocus();
  Press(Qt::Key_F1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->GetCardKind() == CDictView::CardKind::aboutPage; },
                              kStepMs));
  ASSERT_TRUE(ControlsTesting::WaitShown(*view->GetCard()));
  EXPECT_TRUE(
      ControlsTesting::Eval(*view->GetCard(), "!!document.querySelector('table.keys_table')")
          .toBool());
  Shot("rhyme_about_page.png");
  Press(Qt::Key_F1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->GetCardKind() != CDictView::CardKind::aboutPage; },
                              kStepMs));

  // The settings button of the options bar opens the form.
  LyrvaneAppSettings& s = GetAppSettings();
  const bool before = s.IsCtrlCcEnabled;
  QToolButton* settings = view->GetOptionsBar()->RightToolBar()->ButtonOf(ViewCommand::settings);
  ASSERT_NE(settings, nullptr);
  QTest::mouseClick(settings, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return view->GetCardKind() == CDictView::CardKind::settingsPage; }, kStepMs));
  CHtmlWordListCtrl* card = view->GetCard();
  ASSERT_TRUE(ControlsTesting::WaitShown(*card));
  const QString box = QStringLiteral("document.getElementById('IDC_CTRL_C_C_CHECK')");
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return ControlsTesting::Eval(*card, box + ".checked").toBool() == before; }, kStepMs));
  Shot("rhyme_settings_page.png");

  // A click on "Ctrl+C+C"; a click the page loses is made again.
  bool changed = false;
  for (int attempt = 0; attempt < 3 && !changed; ++attempt) {
    QTest::mouseClick(ControlsTesting::Inner(*card), Qt::LeftButton, {},
                      ControlsTesting::CenterOf(*card, box));
    changed = QTest::qWaitFor([&] { return s.IsCtrlCcEnabled != before; }, 5000);
  }
  ASSERT_TRUE(changed);
  EXPECT_EQ(ControlsTesting::Eval(*card, box + ".checked").toBool(), s.IsCtrlCcEnabled)
      << "the setting is what the page shows";

  // The program's end: the views' state, then the settings, go into the ini.
  ASSERT_TRUE(view->SaveState());
  s.save();
  DictLib::getIniStore().save();
  std::ifstream in(DictLib::IniTesting::tempIniFolder.path() / "Lyrvane.ini", std::ios::binary);
  std::stringstream ini;
  ini << in.rdbuf();
  const std::string expected = std::string("IsCtrlCcEnabled=") + (before ? "-" : "+");
  EXPECT_NE(ini.str().find(expected), std::string::npos) << ini.str();
  s.IsCtrlCcEnabled = before;
}
