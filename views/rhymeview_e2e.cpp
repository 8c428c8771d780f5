// The rhyme view end to end on a real X server (xvfb-run) over the real dictionaries of
// the program folder (build/bin): a window holds the filter panel and the view as the main
// frame does; keys go to the focused widget as a user types them; screenshots go to the
// build folder's screenshots/. Skipped when the dictionaries were not built.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QTest>
#include <filesystem>
#include <memory>

#include "appdata/AppSettings.h"
#include "controls/NumberComboBox.h"
#include "controls/SpinButtonCtrl.h"
#include "corelib/Alphabet.h"
#include "dictlib/settings/IniStoreTesting.h"
#include "platform/Encoding.h"
#include "platform/TempDirTesting.h"
#include "views/ResultListRules.h"
#include "views/RhymeView.h"

namespace fs = std::filesystem;
using PhoneticsLib::RhymeQualityLevel;

namespace {

const fs::path kBin = LYRVANE_RELEASE_BIN_DIR;

// The main frame's part: one window with the panel at the left of the view, the
// clipboard, and questions answered as the test says.
class TestFrame : public QWidget, public IViewHost {
 public:
  TestFrame() : _layout(new QHBoxLayout(this)) {
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);
    resize(1000, 720);
  }
  QWidget* GetMainWindow() override { return this; }
  bool IsActiveView(const CShellView*) const override { return true; }
  void ShowControlBar(QWidget* bar, bool show) override {
    if (!bar) return;
    if (_layout->indexOf(bar) < 0) _layout->insertWidget(0, bar);
    bar->setVisible(show);
  }
  QString GetClipboardText() override { return QGuiApplication::clipboard()->text(); }
  bool SetClipboardText(const QString& text) override {
    QGuiApplication::clipboard()->setText(text);
    return true;
  }
  bool AskYesNo(const QString& text) override { return Ask(text); }
  bool AskOkCancel(const QString& text) override { return Ask(text); }
  void Add(QWidget* view) { _layout->addWidget(view, 1); }

  bool answer = true;
  QStringList questions;

 private:
  bool Ask(const QString& text) {
    questions << text;
    return answer;
  }
  QHBoxLayout* _layout;
};

QString Utf8(const CoreLib::StrEx& s) {
  return QString::fromStdString(Platform::cp1251ToUtf8({s.c_str(), std::size_t(s.length())}));
}

class RhymeViewE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"rus_rhymes.dic", "rus_morph.dic"})
      if (!fs::exists(kBin / name)) GTEST_SKIP() << "the dictionaries were not built in " << kBin;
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
    frame = std::make_unique<TestFrame>();
    view = new CRhymeView(dicts, frame.get(), frame.get());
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
    view->GetHistory()->Load((fs::path(temp.dir()) / "history_rhymes.dat").string());
  }
  void TearDown() override {
    // The view goes first: it tells its host (the frame) as it hides.
    delete view;
    frame.reset();
    QApplication::processEvents();
  }

  void Shot(const char* name) {
    QApplication::processEvents();
    QTest::qWait(300);
    QDir().mkpath(LYRVANE_SCREENSHOT_DIR);
    const QPixmap p = frame->screen()->grabWindow(frame->winId());
    ASSERT_FALSE(p.isNull());
    p.save(QStringLiteral(LYRVANE_SCREENSHOT_DIR "/%1").arg(QLatin1String(name)));
  }

  // Types the word into the input and presses Enter; waits for the rhymes on the card.
  void Query(const QString& word) {
    QWidget* edit = view->GetWordEdit();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // Cyrillic letters have no key codes of their own: each goes as the text of a key.
    for (const QChar c : word) {
      QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
      QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !view->IsBusy() && view->GetCardList()->GetCount() > 0; }, 30000))
        << word.toStdString();
    QApplication::processEvents();
  }

  QStringList ShownWords() {
    QStringList words;
    IWordListCtrl* c = view->GetCardList();
    for (int i = 0; i < c->GetCount(); ++i) words << Utf8(c->GetOutputWord(i)->getWord());
    return words;
  }

  template <class T>
  T* Control(int id) {
    return view->GetFilterPanel() ? view->GetFilterPanel()->GetControlAs<T>(id) : nullptr;
  }

  Platform::Testing::TempDir temp{"lyrvane_rhymeview_e2e_"};
  static inline CRhymeView::Dictionaries dicts;
  std::unique_ptr<TestFrame> frame;
  CRhymeView* view = nullptr;
};

}  // namespace

TEST_F(RhymeViewE2E, StartCardThenRhymesOfKoshkaWithTheirCounts) {
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->GetCardKind() == 3; }, 10000))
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

  // A part of speech runs the query again: nouns only.
  pos->SelectByData(DictLib::PartOfSpeechClass::noun + 1);
  view->OnFilterNotify(
      {PanelId::partOfSpeechCombo, FilterNotify::selEndOk, DictLib::PartOfSpeechClass::noun + 1});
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
