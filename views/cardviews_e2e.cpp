// The grammatical view and the card views end to end on a real X server (xvfb-run) over
// the real dictionaries of the program folder (build/bin): a window holds the filter panel
// and the view as the main frame does; words are typed into the input and picked with the
// keys a user presses; screenshots go to the build folder's screenshots/. Skipped when the
// dictionaries were not built (LYRVANE_REQUIRE_REAL_DATA=1 makes that a failure).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <memory>
#include <set>

#include "appdata/AppSettings.h"
#include "controls/ListCtrlEx.h"
#include "controls/NumberComboBox.h"
#include "controls/SuperTooltip.h"
#include "controls/Toolbars.h"
#include "controls/testing/HtmlTesting.h"
#include "corelib/Alphabet.h"
#include "platform/Encoding.h"
#include "platform/TempDirTesting.h"
#include "platform/testing/RealData.h"
#include "semantics/SemanticDicts.h"
#include "semantics/semtest_util.h"
#include "views/MorphView.h"
#include "views/ViewCommands.h"
#include "views/XmlDictView.h"
#include "views/testing/ViewTesting.h"

namespace fs = std::filesystem;

namespace {

const fs::path kBin = Platform::Testing::realDataFolder();

std::u16string DataPath(const char* name) { return Platform::utf8ToUtf16((kBin / name).string()); }

QString Utf8(const CoreLib::StrEx& s) {
  return QString::fromStdString(Platform::cp1251ToUtf8({s.c_str(), std::size_t(s.length())}));
}

// The word's letters, without its stress marks.
QString Letters(const DictLib::IOutputWord& w) { return Utf8(CoreLib::StrEx(w.getWord().c_str())); }

CoreLib::CPtr<DictLib::MorphDict> SharedMorph() {
  static CoreLib::CPtr<DictLib::MorphDict> morph(new DictLib::MorphDict);
  if (!morph->isLoaded()) morph->loadFromFile(DataPath("rus_morph.dic"));
  return morph;
}

// The main frame's part: one window with the panel at the left of the view; an error the
// view reports fails the test.
class TestFrame : public ViewTesting::PanelFrame {
 public:
  TestFrame() : PanelFrame(680) {}
  void ReportError(const QString& text) override { ADD_FAILURE() << text.toStdString(); }
  CXSuperTooltip* GetSuperTooltip() override { return &tooltip; }
  bool SetViewAvailable(const CShellView*, bool available) override {
    checked = true;
    this->available = available;
    return false;
  }

  // The view's toolbars show their tooltips here, as in the main window.
  CXSuperTooltip tooltip;
  // The view has checked its dictionaries (and loaded its history file).
  bool checked = false;
  bool available = false;
};

// The syllables of a word: its vowels.
int Syllables(const DictLib::IOutputWord& w) {
  const CoreLib::StrEx text(w.getWord().c_str());
  int n = 0;
  for (int i = 0; i < text.length(); ++i)
    if (CoreLib::getCurrentAlphabet().isVowel(text.c_str()[i])) ++n;
  return n;
}

// The part-of-speech combo's item of the verbs ("глаг."; item 0 is "все").
constexpr int kVerbItem = 12;

// What every view's test does: show the window, type, press keys, wait, take pictures.
class ViewE2E : public ::testing::Test {
 protected:
  void Start(CDictView* v) {
    CoreLib::setLanguage(CoreLib::LangRussian);
    // The settings are one object per process, and a test that presses the font, layout or
    // stress-mark keys leaves them changed: each test starts from what the first one found.
    static const FontSizeLevel fontSize = GetAppSettings().ListFontSize;
    static const WordListViewMode viewMode = GetAppSettings().ViewMode;
    static const DictLib::AccentOutputMode accents = DictLib::getGeneralSettings().AccentOutput;
    GetAppSettings().ListFontSize = fontSize;
    GetAppSettings().ViewMode = viewMode;
    DictLib::getGeneralSettings().AccentOutput = accents;
    GetAppSettings().IsPanelSimple = true;
    view = v;
    frame->Add(view);
    view->InitialUpdate();
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->GetCard()->IsPageReady(); }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->checked; }, 15000));
    ASSERT_TRUE(frame->available);
    // The history is kept in a folder of the test's own, never beside the program.
    view->GetHistory()->Load((fs::path(temp.dir()) / "history.dat").string());
  }
  void TearDown() override {
    delete view;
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

  // Types the text into the input as keys (Cyrillic letters go as the text of a key).
  void Type(const QString& text) {
    QWidget* edit = view->GetWordEdit();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    for (const QChar c : text) {
      QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
      QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QApplication::processEvents();
  }

  void Enter(QWidget* target) {
    QTest::keyClick(target, Qt::Key_Return);
    QApplication::processEvents();
  }

  // Waits until no query is running or waiting and the condition holds.
  template <class F>
  bool Settled(F condition, int ms = 30000) {
    return QTest::qWaitFor(
        [&] { return !view->IsBusy() && !view->HasPendingQuery() && condition(); }, ms);
  }

  QString CardText() {
    ControlsTesting::WaitShown(*view->GetCard());
    return ControlsTesting::Eval(*view->GetCard(), "document.body.innerText").toString();
  }

  // Waits for the card's text to hold the piece (a fresh page may still be drawing).
  bool CardShows(const QString& piece) {
    return QTest::qWaitFor([&] { return CardText().contains(piece); }, 15000);
  }

  QStringList ListWords(IWordListCtrl* list) {
    QStringList words;
    for (int i = 0; i < list->GetCount(); ++i) words << Letters(*list->GetOutputWord(i));
    return words;
  }

  template <class T>
  T* Control(int id) {
    return view->GetFilterPanel() ? view->GetFilterPanel()->GetControlAs<T>(id) : nullptr;
  }

  Platform::Testing::TempDir temp{"cards_e2e_"};
  std::unique_ptr<TestFrame> frame = std::make_unique<TestFrame>();
  CDictView* view = nullptr;
};

// --- The grammatical view ---

class MorphViewE2E : public ViewE2E {
 protected:
  void SetUp() override {
    LYRVANE_SKIP_WITHOUT_REAL_DATA("rus_morph.dic", "rus_phonetic.dic");
    static CoreLib::CPtr<PhoneticsLib::PhoneticDict> phonetic(new PhoneticsLib::PhoneticDict);
    if (!phonetic->isLoaded()) phonetic->loadFromFile(DataPath("rus_phonetic.dic"));
    morph = new CMorphView(SharedMorph(), phonetic, frame.get(), frame.get());
    Start(morph);
  }

  CMorphView* morph = nullptr;
};

TEST_F(MorphViewE2E, TypedTextListsItsWordsAndEnterShowsThePickedWordsParadigm) {
  Type(QStringLiteral("кошк"));
  ASSERT_TRUE(Settled([&] { return view->GetList()->GetCount() > 1; }));
  const QStringList words = ListWords(view->GetList());
  for (const QString& w : words)
    EXPECT_TRUE(w.startsWith(QStringLiteral("кошк"), Qt::CaseInsensitive)) << w.toStdString();
  EXPECT_TRUE(words.contains(QStringLiteral("кошка")));
  EXPECT_FALSE(view->IsCardShown());
  Shot("morph_search_list.png");

  // The panel filters the typed list too: verbs only leaves no "кошка".
  auto* pos = Control<CNumberComboBox>(PanelId::partOfSpeechCombo);
  ASSERT_NE(pos, nullptr);
  pos->SelectByData(kVerbItem);
  emit pos->itemChosen(pos->currentIndex());
  ASSERT_TRUE(Settled([&] { return !ListWords(view->GetList()).contains("кошка"); }, 10000))
      << ListWords(view->GetList()).join(' ').toStdString();
  pos->SelectByData(0);
  emit pos->itemChosen(pos->currentIndex());
  ASSERT_TRUE(Settled([&] { return ListWords(view->GetList()).contains("кошка"); }, 10000));

  // Enter on the focused word opens its paradigm, with no choice among its lemmas left.
  Type(QStringLiteral("кошка"));
  ASSERT_TRUE(Settled([&] { return ListWords(view->GetList()).value(0) == "кошка"; }));
  Enter(view->GetWordEdit());
  ASSERT_TRUE(Settled([&] { return view->IsCardShown(); }));
  EXPECT_FALSE(morph->GetOutput().needsLemmaChoice());
  EXPECT_EQ(view->GetCardKind(), CDictView::CardKind::dictionary);
  EXPECT_TRUE(CardShows(QStringLiteral("кошками"))) << CardText().toStdString();
  EXPECT_EQ(view->GetViewTitle(), QStringLiteral("Формы"));
  EXPECT_TRUE(morph->CanAddQueryToFavourites()) << "a word's page can be kept";
  // The card's own style is there: a ruled table, transcription brackets not struck out.
  auto style = [&](const char* selector, const char* property) {
    return ControlsTesting::Eval(*view->GetCard(),
                                 QStringLiteral("(function(){var e=document.querySelector(\"%1\");"
                                                "return e?getComputedStyle(e).%2:'';})()")
                                     .arg(QLatin1String(selector), QLatin1String(property)))
        .toString();
  };
  EXPECT_EQ(style("table.words.grid td", "borderTopStyle"), QStringLiteral("solid"));
  EXPECT_EQ(style(".phones s", "textDecorationLine"), QStringLiteral("none"));
  Shot("morph_paradigm_koshka.png");

  // Another word, then Back: the first word's own paradigm again, with no choice among
  // its lemmas asked a second time.
  Type(QStringLiteral("дом"));
  ASSERT_TRUE(Settled([&] { return ListWords(view->GetList()).value(0) == "дом"; }));
  Enter(view->GetWordEdit());
  ASSERT_TRUE(Settled([&] { return view->IsCardShown() && CardText().contains("домами"); }));
  ASSERT_EQ(view->GetHistory()->GetCount(), 2);
  view->OnCommand(ViewCommand::back);
  ASSERT_TRUE(Settled(
      [&] { return view->GetWordEdit()->text().remove(QChar(0x301)) == QStringLiteral("кошка"); }));
  EXPECT_FALSE(morph->GetOutput().needsLemmaChoice());
  EXPECT_TRUE(CardShows(QStringLiteral("кошками"))) << CardText().toStdString();
}

// A typed word that is a headword opens that headword: "дорога" the noun, not the adjective
// "дорогой" whose short form it is; rows that read alike say how they differ; the reset
// button is offered only while a filter is away from its default.
TEST_F(MorphViewE2E, ATypedHeadwordComesFirstAndRowsThatReadAlikeDiffer) {
  auto* reset = Control<QWidget>(PanelId::resetFilters);
  ASSERT_NE(reset, nullptr);
  auto cells = [&] {
    QStringList texts;
    for (int i = 0; i < view->GetList()->GetCount(); ++i)
      texts << view->GetList()->GetCellText(i, 0).remove(QChar(0x301));
    return texts;
  };
  Type(QStringLiteral("кошка"));
  ASSERT_TRUE(Settled([&] { return ListWords(view->GetList()).count("кошка") == 2; }));
  const QStringList koshka = cells();
  EXPECT_NE(koshka.value(0), koshka.value(1)) << koshka.join('|').toStdString();
  EXPECT_TRUE(koshka.contains(QStringLiteral("кошка (од)"))) << koshka.join('|').toStdString();
  EXPECT_FALSE(reset->isEnabled()) << "the filters are at their defaults";
  Shot("morph_koshka_readings.png");

  Type(QStringLiteral("дорога"));
  ASSERT_TRUE(Settled([&] { return cells().contains(QStringLiteral("дорога (дорогой)")); }));
  EXPECT_EQ(cells().value(0), QStringLiteral("дорога"));
  Shot("morph_doroga_list.png");
  Enter(view->GetWordEdit());
  ASSERT_TRUE(Settled([&] { return view->IsCardShown(); }));
  EXPECT_TRUE(CardShows(QStringLiteral("существительное"))) << CardText().toStdString();
  EXPECT_TRUE(CardShows(QStringLiteral("дорогами"))) << CardText().toStdString();

  // A filter away from its default offers the reset, which takes it back.
  auto* pos = Control<CNumberComboBox>(PanelId::partOfSpeechCombo);
  ASSERT_NE(pos, nullptr);
  Type(QStringLiteral("дор"));
  ASSERT_TRUE(Settled([&] { return view->GetList()->GetCount() > 1; }));
  pos->SelectByData(kVerbItem);
  emit pos->itemChosen(pos->currentIndex());
  EXPECT_TRUE(reset->isEnabled());
  qobject_cast<QAbstractButton*>(reset)->click();
  EXPECT_TRUE(morph->AreFiltersAtDefaults());
  EXPECT_FALSE(reset->isEnabled());
}

// Each toolbar button, the pointer resting on it, shows a tooltip that names its command
// and the command's key where it has one (Back, Forward, the lists, help); the tooltip goes
// when its time is up though the pointer stays.
TEST_F(MorphViewE2E, EveryButtonHasATooltipNamingItsKeyThatGoesInTime) {
  Type(QStringLiteral("кошка"));
  Enter(view->GetWordEdit());
  ASSERT_TRUE(Settled([&] { return view->IsCardShown(); }));
  Type(QStringLiteral("дом"));
  Enter(view->GetWordEdit());
  ASSERT_TRUE(Settled([&] { return view->IsCardShown() && CardText().contains("домами"); }));
  CXSuperTooltip& tip = frame->tooltip;
  const QPoint away = frame->mapToGlobal(QPoint(frame->width() / 2, frame->height() / 2));
  int keys = 0;
  QElapsedTimer shown;  // since the last button's tooltip showed
  for (CTrueColorToolBar* bar :
       {static_cast<CTrueColorToolBar*>(view->GetToolBar()), view->GetToolBar()->RightToolBar(),
        static_cast<CTrueColorToolBar*>(view->GetOptionsBar()),
        view->GetOptionsBar()->RightToolBar()}) {
    ASSERT_NE(bar, nullptr);
    for (QAction* action : bar->actions()) {
      QWidget* button = bar->widgetForAction(action);
      if (action->isSeparator() || !button || !button->isVisible()) continue;
      const int id = action->data().toInt();
      SCOPED_TRACE(id);
      QCursor::setPos(away);
      ASSERT_TRUE(QTest::qWaitFor([&] { return !tip.isVisible(); }, 5000));
      QCursor::setPos(button->mapToGlobal(button->rect().center()));
      ASSERT_TRUE(
          QTest::qWaitFor([&] { return tip.isVisible() && tip.CurrentRecord().id == id; }, 5000));
      shown.start();
      const QString text = tip.CurrentRecord().text;
      EXPECT_TRUE(text.contains("<b>")) << text.toStdString();
      // The key stands at the header's right, as the string table or the command has it.
      if (!action->shortcut().isEmpty()) {
        EXPECT_TRUE(text.contains(QStringLiteral("<td align=\"right\">"))) << text.toStdString();
      }
      for (const auto& [command, key] : std::initializer_list<std::pair<int, const char*>>{
               {ViewCommand::searchList, "Ctrl+F"},
               {ViewCommand::historyList, "Ctrl+H"},
               {ViewCommand::favoritesList, "Ctrl+J"},
               {ViewCommand::back, "Ctrl+Left"},
               {ViewCommand::forward, "Ctrl+Right"},
               {ViewCommand::help, "F1"}})
        if (command == id) {
          ++keys;
          EXPECT_TRUE(text.contains(QLatin1String(key))) << text.toStdString();
        }
    }
  }
  EXPECT_EQ(keys, 6) << "search, history, favourites, back, forward, help";
  Shot("morph_button_tooltip.png");
  // Resting on the last button, the tooltip goes when its time is up (counted from its
  // showing: the picture above may take a while on a loaded machine).
  ASSERT_TRUE(QTest::qWaitFor([&] { return !tip.isVisible(); }, CXSuperTooltip::kShowMs + 5000));
  EXPECT_GE(shown.elapsed(), CXSuperTooltip::kShowMs - 1000);
}

// The key a button's tooltip names is the key that runs the button's command: read from the
// tooltip as the user reads it, pressed where a query leaves the focus, it runs that command (or,
// for the buttons of the results and the selected words, which take turns, the command they share
// the key with). A command that cannot run now holds the key all the same.
TEST_F(MorphViewE2E, EachButtonsTooltipNamesTheKeyThatRunsItsCommand) {
  auto showCard = [&](const QString& word) {
    if (!view->IsCardShown() || view->IsInfoPageShown())
      view->GetRouter().Execute(ViewCommand::searchList);
    Type(word);
    Enter(view->GetWordEdit());
    return Settled([&] { return view->IsDictionaryCardShown() && CardText().contains(word); });
  };
  ASSERT_TRUE(showCard(QStringLiteral("кошка")));
  ASSERT_TRUE(showCard(QStringLiteral("дом")));
  CCommandRouter& router = view->GetRouter();
  const CCommandTable* table = router.Table();
  ASSERT_NE(table, nullptr);
  CXSuperTooltip& tip = frame->tooltip;
  const QPoint away = frame->mapToGlobal(QPoint(frame->width() / 2, frame->height() / 2));
  const QRegularExpression keyCell(QStringLiteral("<td align=\"right\"><b>(.*?)</b>"));
  std::set<int> ran, named;
  for (int pass = 0; pass < 4; ++pass) {
    CTrueColorToolBar* bar = pass == 0   ? static_cast<CTrueColorToolBar*>(view->GetToolBar())
                             : pass == 1 ? view->GetToolBar()->RightToolBar()
                             : pass == 2 ? static_cast<CTrueColorToolBar*>(view->GetOptionsBar())
                                         : view->GetOptionsBar()->RightToolBar();
    ASSERT_NE(bar, nullptr);
    const QList<QAction*> actions = bar->actions();
    for (QAction* action : actions) {
      QWidget* button = bar->widgetForAction(action);
      if (action->isSeparator() || !button || !button->isVisible()) continue;
      const int id = action->data().toInt();
      SCOPED_TRACE(id);
      const CommandRow* row = table->Find(id);
      ASSERT_NE(row, nullptr) << "every button has its row";
      QCursor::setPos(away);
      ASSERT_TRUE(QTest::qWaitFor([&] { return !tip.isVisible(); }, 5000));
      QCursor::setPos(button->mapToGlobal(button->rect().center()));
      ASSERT_TRUE(
          QTest::qWaitFor([&] { return tip.isVisible() && tip.CurrentRecord().id == id; }, 5000));
      const QRegularExpressionMatch match = keyCell.match(tip.CurrentRecord().text);
      const QKeySequence key =
          match.hasMatch() ? QKeySequence::fromString(match.captured(1), QKeySequence::NativeText)
                           : QKeySequence();
      EXPECT_EQ(key.toString(), table->ShownKey(id).toString())
          << tip.CurrentRecord().text.toStdString();
      if (key.isEmpty()) continue;
      named.insert(id);
      const int command = row->keyOf ? row->keyOf : id;
      QAction* runs = router.GetAction(command);
      ASSERT_NE(runs, nullptr);
      EXPECT_TRUE(runs->shortcuts().contains(key));
      router.UpdateCommands({command});
      if (!runs->isEnabled()) continue;
      QSignalSpy executed(&router, &CCommandRouter::commandExecuted);
      QCursor::setPos(away);
      QWidget* focus = QApplication::focusWidget();
      ASSERT_NE(focus, nullptr);
      QTest::keySequence(focus, key);
      EXPECT_TRUE(QTest::qWaitFor(
          [&] {
            for (const QList<QVariant>& signal : executed)
              if (signal.at(0).toInt() == command) return true;
            return false;
          },
          5000))
          << key.toString().toStdString();
      ran.insert(id);
      // Back to the card the bars were read over.
      ASSERT_TRUE(showCard(QStringLiteral("дом")));
    }
  }
  // The lists, the history's walk, the layout, the font and help: their keys were pressed.
  for (int id : {int(ViewCommand::searchList), int(ViewCommand::historyList),
                 int(ViewCommand::back), int(ViewCommand::cycleLayout), int(ViewCommand::help)})
    EXPECT_TRUE(ran.count(id)) << id;
  EXPECT_TRUE(ran.count(ViewCommand::fontLarger) || ran.count(ViewCommand::fontSmaller));
  EXPECT_TRUE(named.count(ViewCommand::forward) && named.count(ViewCommand::favoritesList));
}

// A pattern typed over a card is not looked up until Enter: the card says so rather than
// stand empty, and Enter lists the words that fit it.
TEST_F(MorphViewE2E, APatternTypedOverACardSaysWhatEnterDoes) {
  Type(QStringLiteral("дом"));
  Enter(view->GetWordEdit());
  ASSERT_TRUE(Settled([&] { return view->IsCardShown() && CardText().contains("домами"); }));
  Type(QStringLiteral("*ура"));
  ASSERT_TRUE(Settled([&] { return view->IsCardShown(); }));
  EXPECT_TRUE(CardShows(QStringLiteral("Нажмите Enter"))) << CardText().toStdString();
  Shot("morph_pattern_typed.png");
  Enter(view->GetWordEdit());
  ASSERT_TRUE(Settled([&] {
    return view->GetCardKind() == CDictView::CardKind::dictionary &&
           CardText().contains(QStringLiteral("дура"));
  })) << CardText().toStdString();
}

// At the window's default size the tables fit the card: a block's columns (numbers,
// genders) stand under one another with their row labels rather than run off to the right.
// A column wider than the card still scrolls sideways, its row labels and block titles kept
// in view.
TEST_F(MorphViewE2E, FormTablesFitANarrowCardAndScrolledKeepTheirLabelsInView) {
  frame->resize(420, 440);
  auto& card = *view->GetCard();
  auto show = [&](const char* word, const char* form) {
    Type(QString::fromUtf8(word));
    Enter(view->GetWordEdit());
    return Settled([&] { return view->IsCardShown(); }) && CardShows(QString::fromUtf8(form));
  };
  auto number = [&](const char* script) { return ControlsTesting::Eval(card, script).toInt(); };
  // The labels and titles left of the view or past its right edge, as the page lays them
  // out; a label of a column scrolled wholly out of the view does not count.
  const char* outside =
      "(function(){var n=0,w=document.documentElement.clientWidth,"
      "t=document.querySelectorAll('table.words.grid th.label,.block>.title>*');"
      "for(var i=0;i<t.length;++i){var r=t[i].getBoundingClientRect(),"
      "c=t[i].closest('table,.block').getBoundingClientRect();"
      "if(c.right>r.width&&(r.left<-0.5||r.right>w+0.5))++n;}return t.length?n:-1;})()";
  const struct {
    const char* word;
    const char* form;  // a form the card shows
    const char* shot;  // the screenshot's name, or null
  } fitting[] = {{"идти", "шли", "morph_narrow_idti.png"},
                 {"красивый", "красивою", "morph_narrow_krasivyj.png"},
                 {"кошка", "кошками", nullptr},
                 {"дом", "домами", nullptr}};
  for (const auto& c : fitting) {
    ASSERT_TRUE(show(c.word, c.form)) << c.word << CardText().toStdString();
    EXPECT_LE(number("document.documentElement.scrollWidth"),
              number("document.documentElement.clientWidth"))
        << c.word;
    EXPECT_EQ(number(outside), 0) << c.word;
    if (c.shot) Shot(c.shot);
  }
  // In a card narrower still a long noun's column cannot fit: scrolled to its right edge,
  // its labels and its title are still in view.
  frame->resize(330, 440);
  ASSERT_TRUE(show("достопримечательность", "достопримечательностями")) << CardText().toStdString();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return number("document.documentElement.scrollWidth") >
               number("document.documentElement.clientWidth");
      },
      5000))
      << "the table fits: the test shows nothing";
  ControlsTesting::Eval(card, "window.scrollTo(document.documentElement.scrollWidth, 0), 0");
  ASSERT_TRUE(QTest::qWaitFor([&] { return number("window.scrollX") > 0; }, 5000));
  EXPECT_EQ(number(outside), 0);
  Shot("morph_narrow_scrolled.png");
}

// Ctrl+/ opens the description of both dictionaries: their titles, what they hold and
// their counts, and the sources with their notices.
TEST_F(MorphViewE2E, CtrlSlashDescribesTheDictionaries) {
  view->GetWordEdit()->setFocus();
  QTest::keyClick(view->GetWordEdit(), Qt::Key_Slash, Qt::ControlModifier);
  ASSERT_TRUE(Settled([&] { return view->IsDictionaryAboutShown(); }));
  for (const char* piece :
       {"Грамматический словарь", "Орфоэпический словарь", "Статьи", "OpenCorpora", "CC BY-SA"})
    EXPECT_TRUE(CardShows(QString::fromUtf8(piece))) << piece << CardText().toStdString();
  Shot("morph_about.png");
}

TEST_F(MorphViewE2E, PatternListsMatchesWithCountsAndAPickOpensACard) {
  Type(QStringLiteral("*ельность"));
  EXPECT_EQ(morph->GetModeCombo()->currentIndex(), int(DictLib::MorphSearchMode::pattern));
  EXPECT_FALSE(morph->GetModeCombo()->isEnabled()) << "a pattern fixes the mode";
  Enter(view->GetWordEdit());
  IWordListCtrl* found = view->GetCardList();
  ASSERT_TRUE(Settled([&] { return view->IsCardShown() && found->GetCount() > 10; }));
  EXPECT_NE(view->GetViewTitle(), QStringLiteral("Формы")) << "a list to choose from";
  EXPECT_FALSE(morph->CanAddQueryToFavourites());

  // "все" counts every shown word, ">7" the words of 8 to 15 syllables.
  const int shown = found->GetCount();
  int longWords = 0;
  for (int i = 0; i < shown; ++i) {
    const CoreLib::CPtr<DictLib::IOutputWord> w = found->GetOutputWord(i);
    EXPECT_TRUE(Letters(*w).endsWith(QStringLiteral("ельность"))) << Letters(*w).toStdString();
    const int syllables = Syllables(*w);
    if (syllables >= 8 && syllables <= 15) ++longWords;
  }
  CNumberComboBox* counts = morph->GetSyllableCombo();
  EXPECT_EQ(morph->GetPartOfSpeechCombo()->GetCount(0), shown);
  EXPECT_EQ(counts->GetCount(0), shown);
  EXPECT_GT(longWords, 0) << "\"неудовлетворительность\" has eight";
  EXPECT_EQ(counts->GetCount(8), longWords);
  Shot("morph_pattern_list.png");

  // The ">7" item keeps just those words.
  counts->SelectByData(8);
  emit counts->itemChosen(counts->currentIndex());
  ASSERT_TRUE(Settled([&] { return found->GetCount() == longWords; }))
      << found->GetCount() << " words, " << longWords << " long";

  // A click on a word opens its card (the first click on a fresh page can be lost).
  const QString picked = Letters(*found->GetOutputWord(0));
  ControlsTesting::WaitShown(*view->GetCard());
  bool opened = false;
  for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
    QTest::mouseClick(ControlsTesting::Inner(*view->GetCard()), Qt::LeftButton, {},
                      ControlsTesting::WordCenter(*view->GetCard(), 0));
    opened = Settled([&] { return !view->GetCard()->GetWords().get(); }, 8000);
  }
  ASSERT_TRUE(opened) << view->GetWordEdit()->text().toStdString() << " focused "
                      << found->GetFocusedIndex() << " choice "
                      << morph->GetOutput().needsLemmaChoice() << " busy " << view->IsBusy()
                      << " words " << (view->GetCard()->GetWords().get() ? 1 : 0) << " "
                      << CardText().left(200).toStdString();
  EXPECT_EQ(view->GetWordEdit()->text().remove(QChar(0x301)), picked);
  EXPECT_TRUE(CardShows(picked.left(picked.size() - 1))) << CardText().toStdString();
  EXPECT_EQ(view->GetViewTitle(), QStringLiteral("Формы"));
  EXPECT_TRUE(morph->CanAddQueryToFavourites());
  Shot("morph_pattern_pick.png");
}

// After a pattern's list the mode follows what is typed: a word without "*" or "?" is a
// word again, with its live list, and Enter gives its table; the reset button stays off with
// the filters at their defaults.
TEST_F(MorphViewE2E, AWordTypedAfterAPatternIsAWordAgain) {
  auto* reset = Control<QWidget>(PanelId::resetFilters);
  ASSERT_NE(reset, nullptr);
  Type(QStringLiteral("кош*"));
  Enter(view->GetWordEdit());
  ASSERT_TRUE(Settled([&] { return view->IsCardShown() && view->GetCardList()->GetCount() > 3; }));
  EXPECT_EQ(morph->GetModeCombo()->currentIndex(), int(DictLib::MorphSearchMode::pattern));

  Type(QStringLiteral("кошка"));
  EXPECT_EQ(morph->GetModeCombo()->currentIndex(), int(DictLib::MorphSearchMode::word));
  EXPECT_TRUE(morph->GetModeCombo()->isEnabled());
  ASSERT_TRUE(Settled([&] { return ListWords(view->GetList()).count("кошка") > 0; }))
      << "a live list of the word's readings";
  EXPECT_FALSE(reset->isEnabled()) << "the filters are at their defaults";
  Enter(view->GetWordEdit());
  ASSERT_TRUE(Settled([&] { return view->IsCardShown(); }));
  EXPECT_EQ(view->GetViewTitle(), QStringLiteral("Формы"));
  EXPECT_TRUE(CardShows(QStringLiteral("кошками"))) << CardText().toStdString();
  EXPECT_FALSE(reset->isEnabled());
  Shot("morph_word_after_pattern.png");
}

TEST_F(MorphViewE2E, BackOnAnErrorCardWithAnEmptyHistoryStaysPut) {
  // A pattern of one letter is too short: an error card.
  Type(QStringLiteral("*а"));
  Enter(view->GetWordEdit());
  // (Typed, the pattern's card says what Enter does: an information, not the error.)
  ASSERT_TRUE(Settled([&] {
    return view->IsCardShown() && CDictView::IsMessageKind(view->GetCardKind()) &&
           view->GetCardKind() != CDictView::CardKind::information;
  })) << view->IsCardShown()
      << " kind " << int(view->GetCardKind()) << " input "
      << view->GetWordEdit()->text().toStdString() << " list " << int(view->GetStoredListMode())
      << " tooltip " << view->IsTooltipPending();
  const CDictView::CardKind kind = view->GetCardKind();
  const QString text = CardText();
  EXPECT_FALSE(text.isEmpty());
  Shot("morph_error_card.png");
  // The mouse's back button and the Backspace key both go back.
  QTest::mouseClick(view, Qt::BackButton);
  QTest::keyClick(view, Qt::Key_Backspace);
  QApplication::processEvents();
  EXPECT_TRUE(Settled([] { return true; }));
  EXPECT_TRUE(view->IsCardShown());
  EXPECT_EQ(view->GetCardKind(), kind);
  EXPECT_EQ(view->GetWordEdit()->text(), QStringLiteral("*а"));
}

// --- The card views ---

// A card view whose dictionaries are loaded from the program folder (the test program
// lives elsewhere), with any extra dictionaries the test made.
template <class View, class Dict>
class Loaded : public View {
 public:
  Loaded(TestFrame* frame, std::initializer_list<const char*> files,
         std::initializer_list<CoreLib::CPtr<SemanticsLib::XmlDict>> extra = {})
      : View(SharedMorph(), frame, frame) {
    this->dictionaries.removeAll();
    for (const char* f : files) {
      CoreLib::CPtr<SemanticsLib::XmlDict> d(new Dict);
      if (d->loadFromFile(DataPath(f))) this->dictionaries.add(d);
    }
    for (const auto& d : extra) this->dictionaries.add(d);
  }
};

class SynonymViewE2E : public ViewE2E {
 protected:
  void SetUp() override {
    LYRVANE_SKIP_WITHOUT_REAL_DATA("rus_synonyms_all.dic", "rus_morph.dic");
    // A second synonym dictionary beside the real one: both answer one query.
    semtest::writeCp1251(
        dir.path("second.xml"),
        semtest::xmlSource("Словарь-спутник",
                           {"<Entry><Heading>до^м</Heading><Sense><w>теремок</w>"
                            "<w>хоромы</w></Sense><Links><hw>кров</hw></Links></Entry>",
                            "<Entry><Heading>кро^в</Heading><Sense><w>пристанище</w>"
                            "</Sense></Entry>"},
                           "Спутник"));
    CoreLib::CPtr<SemanticsLib::SynonymDict> source(new SemanticsLib::SynonymDict);
    ASSERT_TRUE(source->loadFromText(dir.path16("second.xml")));
    ASSERT_TRUE(source->saveToFile(dir.path16("second.dic")));
    CoreLib::CPtr<SemanticsLib::XmlDict> second(new SemanticsLib::SynonymDict);
    ASSERT_TRUE(second->loadFromFile(dir.path16("second.dic")));
    cards = new Loaded<CSynonymView, SemanticsLib::SynonymDict>(frame.get(),
                                                                {"rus_synonyms_all.dic"}, {second});
    ASSERT_EQ(cards->GetDictionaries().getSize(), 2);
    Start(cards);
  }

  // Types the word, waits for its suggestions and presses Enter; waits for the cards.
  void Query(const QString& word) {
    Type(word);
    ASSERT_TRUE(Settled([&] { return ListWords(view->GetList()).contains(word); }))
        << word.toStdString();
    Enter(view->GetWordEdit());
    ASSERT_TRUE(Settled([&] { return view->IsCardShown(); })) << word.toStdString();
  }

  // Presses a numeric-pad key where the user is, and waits for the card made again.
  void Keypad(Qt::Key key) {
    QWidget* target = view->GetWordEdit();
    target->setFocus();
    QTest::keyClick(target, key, Qt::KeypadModifier);
    ASSERT_TRUE(Settled([] { return true; }));
  }

  semtest::TempDir dir;
  CXmlDictView* cards = nullptr;
};

TEST_F(SynonymViewE2E, TypingSuggestsWordsAndEnterShowsTheCardsOfEverySynonymDictionary) {
  Type(QStringLiteral("дом"));
  ASSERT_TRUE(Settled([&] { return view->GetList()->GetCount() > 1; }));
  for (const QString& w : ListWords(view->GetList()))
    EXPECT_TRUE(w.startsWith(QStringLiteral("дом"))) << w.toStdString();
  Shot("synonym_suggestions.png");

  Enter(view->GetWordEdit());
  ASSERT_TRUE(Settled([&] { return view->IsCardShown(); }));
  const QString page = CardText();
  EXPECT_TRUE(page.contains(QStringLiteral("жилище"))) << "the real dictionary's card";
  EXPECT_TRUE(page.contains(QStringLiteral("теремок"))) << "the second dictionary's card";
  // The first card names its entry before its label ("м."), though the input repeats it.
  EXPECT_TRUE(page.trimmed().remove(QChar(0x301)).startsWith(QStringLiteral("дом")))
      << page.left(80).toStdString();
  EXPECT_EQ(view->GetWordEdit()->text().remove(QChar(0x301)), QStringLiteral("дом"));
  EXPECT_EQ(view->GetHistory()->GetCount(), 1) << "the query is in the history";
  Shot("synonym_cards_dom.png");
}

TEST_F(SynonymViewE2E, DetailLevelsAndExpandedLinksFollowTheNumericPadKeys) {
  Query(QStringLiteral("дом"));
  CListCtrlEx* details = cards->GetDetailList();
  ASSERT_EQ(details->GetSelectedIndex(), 3);
  const QString full = CardText();

  // Num - walks down the enabled levels to "минимальная" and stops there; the card gets
  // shorter on the way.
  QString last = full;
  for (int i = 0; i < 5; ++i) {
    const int before = details->GetSelectedIndex();
    Keypad(Qt::Key_Minus);
    const int now = details->GetSelectedIndex();
    EXPECT_LE(now, before);
    if (now < before) {
      EXPECT_EQ(cards->GetDetailLevel(), now);
      const QString text = CardText();
      EXPECT_LE(text.size(), last.size()) << "level " << now;
      last = text;
    }
  }
  const int lowest = details->GetSelectedIndex();
  EXPECT_LT(lowest, 3);
  for (int i = 0; i < lowest; ++i) EXPECT_FALSE(details->IsItemEnabled(i)) << i;
  EXPECT_LT(last.size(), full.size());
  EXPECT_EQ(view->GetWordEdit()->text().remove(QChar(0x301)), QStringLiteral("дом"))
      << "the keys typed nothing";
  Shot("synonym_cards_minimal.png");
  for (int i = 0; i < 5; ++i) Keypad(Qt::Key_Plus);
  EXPECT_EQ(details->GetSelectedIndex(), 3) << "Num + stops at \"полная\"";
  EXPECT_EQ(CardText(), full);

  // Num * folds the second dictionary's link to "кров" and opens it again.
  QAbstractButton* expand = cards->GetExpandLinksCheck();
  ASSERT_NE(expand, nullptr);
  ASSERT_TRUE(expand->isVisible());
  ASSERT_TRUE(expand->isEnabled()) << "the card has a link to expand";
  EXPECT_TRUE(expand->isChecked());
  EXPECT_TRUE(full.contains(QStringLiteral("пристанище"))) << full.toStdString();
  Keypad(Qt::Key_Asterisk);
  EXPECT_FALSE(expand->isChecked());
  EXPECT_FALSE(cards->GetExpandLinks());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !CardText().contains("пристанище"); }, 15000))
      << CardText().toStdString();
  EXPECT_TRUE(CardText().contains(QStringLiteral("кров")));
  Shot("synonym_cards_links_folded.png");
  Keypad(Qt::Key_Asterisk);
  EXPECT_TRUE(expand->isChecked());
  EXPECT_TRUE(CardShows(QStringLiteral("пристанище")));
}

TEST_F(SynonymViewE2E, ReferenceEntriesSwitchOnlyWhileTheSuggestionsAreShown) {
  QAbstractButton* references = cards->GetReferenceEntriesCheck();
  ASSERT_NE(references, nullptr);
  Type(QStringLiteral("дом"));
  ASSERT_TRUE(Settled([&] { return view->GetList()->GetCount() > 1; }));
  ASSERT_TRUE(references->isEnabled());
  const int withReferences = view->GetList()->GetCount();
  Keypad(Qt::Key_Slash);
  EXPECT_FALSE(references->isChecked());
  EXPECT_FALSE(cards->GetReferenceEntries());
  ASSERT_TRUE(Settled([&] { return view->GetList()->GetCount() <= withReferences; }));
  Keypad(Qt::Key_Slash);
  EXPECT_TRUE(references->isChecked());
  ASSERT_TRUE(Settled([&] { return view->GetList()->GetCount() == withReferences; }));

  Enter(view->GetWordEdit());
  ASSERT_TRUE(Settled([&] { return view->IsCardShown(); }));
  EXPECT_FALSE(references->isEnabled()) << "a card has no suggestions to change";
  Keypad(Qt::Key_Slash);
  EXPECT_TRUE(references->isChecked());
}

// A word the dictionaries lack is never swapped for another: typed, its list offers the
// nearest headwords under their own name; Enter says the word is not there and offers
// them as links, as the command line does; a link then opens one.
TEST_F(SynonymViewE2E, AWordTheDictionariesLackIsSaidSoAndItsNearestWordsOffered) {
  auto header = [&] { return view->GetList()->model()->headerData(0, Qt::Horizontal).toString(); };
  // "кро" only begins "кров" (and the real dictionary's words): it is no headword.
  Type(QStringLiteral("кро"));
  ASSERT_TRUE(Settled([&] { return ListWords(view->GetList()).contains("кров"); }));
  EXPECT_TRUE(header().startsWith(QStringLiteral("Похожие слова: "))) << header().toStdString();
  EXPECT_LT(view->GetList()->GetFocusedIndex(), 0) << "no row stands for the typed word";
  Shot("synonym_not_found_list.png");
  Enter(view->GetWordEdit());
  ASSERT_TRUE(Settled([&] { return view->IsCardShown(); }));
  EXPECT_EQ(view->GetCardKind(), CDictView::CardKind::error);
  ASSERT_TRUE(CardShows(QStringLiteral("Слова «кро» нет в словаре.")));
  EXPECT_TRUE(CardText().contains(QStringLiteral("Похожие слова: "))) << CardText().toStdString();
  EXPECT_TRUE(CardText().contains(QStringLiteral("кров"))) << CardText().toStdString();
  EXPECT_EQ(view->GetWordEdit()->text(), QStringLiteral("кро"));
  EXPECT_EQ(view->GetHistory()->GetCount(), 0) << "no query to come back to";
  Shot("synonym_not_found_card.png");

  // A word with an entry of its own is answered as before, under the usual count.
  Type(QStringLiteral("дом"));
  ASSERT_TRUE(Settled([&] { return ListWords(view->GetList()).contains("дом"); }));
  EXPECT_TRUE(header().startsWith(QStringLiteral("Найдено: "))) << header().toStdString();
  Enter(view->GetWordEdit());
  ASSERT_TRUE(Settled([&] {
    return view->IsCardShown() && view->GetCardKind() == CDictView::CardKind::dictionary;
  }));
  EXPECT_TRUE(CardShows(QStringLiteral("теремок")));
}

TEST_F(SynonymViewE2E, ASenseLinkShowsOnlyThatSense) {
  Query(QStringLiteral("мир"));
  const QString all = CardText();
  ASSERT_TRUE(all.contains(QStringLiteral("мироздание"))) << all.toStdString();
  // A link to the second sense of the second homonym (peace, not the world), as a card
  // writes it: word, homonym, sense.
  ASSERT_TRUE(view->OnHyperlink(QStringLiteral("мир#2#2"), QString()));
  EXPECT_TRUE(cards->GetFollowedLink().hasKey());
  ASSERT_TRUE(Settled([&] { return !CardText().contains("мироздание"); }))
      << CardText().toStdString();
  EXPECT_TRUE(CardText().contains(QStringLiteral("согласие"))) << CardText().toStdString();
  Shot("synonym_sense_link.png");

  // Typing ends the followed link.
  Type(QStringLiteral("мир"));
  EXPECT_FALSE(cards->GetFollowedLink().hasKey());
}

// A homograph asked with its stress (as a card's link writes it) shows the reading asked
// for: "бе'рег" the shore, "бере'г" the past of "беречь"; "пила'" has no entry as the saw,
// which the card says above what the word has (the past of "пить").
TEST_F(SynonymViewE2E, TheStressChoosesTheReadingOfAHomograph) {
  ASSERT_TRUE(view->OnHyperlink(QStringLiteral("пила'#0#0"), QString()));
  ASSERT_TRUE(Settled([&] {
    return view->IsCardShown() && CardShows(QStringLiteral("нет статьи"));
  })) << CardText().toStdString();
  const QString page = CardText().trimmed().remove(QChar(0x301));
  EXPECT_TRUE(page.startsWith(QStringLiteral("пила: нет статьи."))) << page.left(80).toStdString();
  EXPECT_TRUE(page.contains(QStringLiteral("\nпила — форма слова «пить».\nпить")))
      << "пить's card, offered under a note: " << page.left(160).toStdString();
  Shot("synonym_homograph.png");

  ASSERT_TRUE(view->OnHyperlink(QStringLiteral("бере'г#0#0"), QString()));
  ASSERT_TRUE(Settled([&] { return CardText().contains(QStringLiteral("оберега")); }))
      << CardText().toStdString();
  EXPECT_FALSE(CardText().contains(QStringLiteral("нет статьи"))) << CardText().toStdString();
  EXPECT_FALSE(CardText().remove(QChar(0x301)).contains(QStringLiteral("побережье")))
      << CardText().toStdString();

  ASSERT_TRUE(view->OnHyperlink(QStringLiteral("бе'рег#0#0"), QString()));
  ASSERT_TRUE(Settled([&] { return !CardText().contains(QStringLiteral("оберега")); }))
      << CardText().toStdString();
  EXPECT_TRUE(CardText().remove(QChar(0x301)).contains(QStringLiteral("побережье")))
      << CardText().toStdString();

  // A word of its own first, and another word's card that it finds as its form under a
  // note saying whose it is.
  ASSERT_TRUE(view->OnHyperlink(QStringLiteral("суть#0#0"), QString()));
  ASSERT_TRUE(Settled([&] { return CardText().contains(QStringLiteral("форма слова")); }))
      << CardText().toStdString();
  const QString essence = CardText().trimmed().remove(QChar(0x301));
  EXPECT_TRUE(essence.startsWith(QStringLiteral("суть ж."))) << essence.left(80).toStdString();
  EXPECT_TRUE(essence.contains(QStringLiteral("\nсуть — форма слова «быть».\nбыть")))
      << essence.toStdString();
}

TEST_F(SynonymViewE2E, WordsOpenedFromTheHistoryListNeverRaise) {
  Query(QStringLiteral("дом"));
  Query(QStringLiteral("мир"));
  ASSERT_EQ(view->GetHistory()->GetCount(), 2);
  for (auto mode : {CShellView::ListMode::history, CShellView::ListMode::favorites}) {
    SCOPED_TRACE(int(mode));
    view->SetListMode(mode);
    ASSERT_FALSE(view->IsCardShown());
    if (view->GetList()->GetCount() == 0) continue;
    view->GetList()->SetSelectedAndFocused(view->GetList()->GetCount() - 1, true);
    const QString word = Letters(*view->GetList()->GetOutputWord(view->GetList()->GetCount() - 1));
    EXPECT_NO_THROW(view->QuerySelectedItem());
    ASSERT_TRUE(Settled([&] { return view->IsCardShown(); }));
    EXPECT_EQ(view->GetWordEdit()->text().remove(QChar(0x301)), word);
    // The same word once more, from a link in the card: the card stays.
    EXPECT_NO_THROW(view->OnHyperlink(word, QString()));
    ASSERT_TRUE(Settled([&] { return view->IsCardShown(); }));
  }
}

class OtherCardViewE2E : public ViewE2E {
 protected:
  void SetUp() override {
    LYRVANE_SKIP_WITHOUT_REAL_DATA("rus_epithets_all.dic", "rus_BTS_explanatory.dic",
                                   "rus_morph.dic");
  }

  // Types the word, presses Enter and waits for the card to hold the expected word.
  void Check(CXmlDictView* v, const char* word, const char* expected, const char* shot) {
    Start(v);
    Type(QString::fromUtf8(word));
    ASSERT_TRUE(Settled([&] { return v->GetList()->GetCount() > 0; }));
    Enter(v->GetWordEdit());
    ASSERT_TRUE(Settled([&] { return v->IsCardShown(); }));
    EXPECT_TRUE(CardShows(QString::fromUtf8(expected))) << CardText().toStdString();
    Shot(shot);
    // Every caption of the panel reads whole at the window's default size.
    for (QAbstractButton* box : v->GetFilterPanel()->findChildren<QAbstractButton*>()) {
      if (box->isVisible() && !box->text().isEmpty()) {
        EXPECT_LE(box->sizeHint().width(), box->width()) << box->text().toStdString();
      }
    }
  }
};

TEST_F(OtherCardViewE2E, EpithetViewShowsItsCards) {
  auto* v =
      new Loaded<CEpithetView, SemanticsLib::EpithetDict>(frame.get(), {"rus_epithets_all.dic"});
  Check(v, "море", "синее", "epithet_cards_more.png");
  EXPECT_EQ(v->GetReferenceEntriesCheck()->text().simplified(), QStringLiteral("Обратные статьи"));
}

TEST_F(OtherCardViewE2E, ExplanatoryViewShowsItsCards) {
  Check(new Loaded<CExplanatoryView, SemanticsLib::ExplanatoryDict>(frame.get(),
                                                                    {"rus_BTS_explanatory.dic"}),
        "дом", "Здание", "explanatory_cards_dom.png");
}

// Two headwords told apart only by stress are two rows of the list; Enter on the word typed
// without stress opens both entries, as the command line prints them, not the first row's.
TEST_F(OtherCardViewE2E, AWordTypedWithoutStressOpensEveryEntrySpelledSo) {
  auto* v = new Loaded<CExplanatoryView, SemanticsLib::ExplanatoryDict>(
      frame.get(), {"rus_BTS_explanatory.dic"});
  Start(v);
  Type(QStringLiteral("молодец"));
  ASSERT_TRUE(Settled([&] {
    return ListWords(v->GetList()).count(QStringLiteral("молодец")) >= 2;
  })) << ListWords(v->GetList()).join(' ').toStdString();
  Enter(v->GetWordEdit());
  ASSERT_TRUE(Settled([&] { return v->IsCardShown(); }));
  const QString page = CardText().remove(QChar(0x301));
  EXPECT_TRUE(page.contains(QStringLiteral("Добрый молодец"))) << page.toStdString();
  EXPECT_TRUE(page.contains(QStringLiteral("заслуживает похвалы"))) << page.toStdString();
  Shot("explanatory_homographs_molodec.png");
}

}  // namespace
