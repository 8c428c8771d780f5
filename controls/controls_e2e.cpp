// End to end on a real X server (xvfb-run): a test window with the word input, a toolbar,
// a filter combo and the word list over the real rhymes of "кошка" (from the dictionaries
// that scripts/run.sh builds; a fixed list of the same rhymes where they are not built).
// Screenshots go to the build folder's screenshots/.
#include <gtest/gtest.h>

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdlib>
#include <filesystem>

#include "controls/CommandRouter.h"
#include "controls/ControlImages.h"
#include "controls/HtmlWordListCtrl.h"
#include "controls/NumberComboBox.h"
#include "controls/SuperTooltip.h"
#include "controls/Toolbars.h"
#include "controls/WordInput.h"
#include "controls/WordListCtrl.h"
#include "controls/testing/HtmlTesting.h"
#include "controls/testing/TestWordList.h"
#include "dictlib/query/QueryOutputController.h"
#include "dictlib/query/QueryParameters.h"
#include "dictlib/query/SilentOutputController.h"
#include "morphology/MorphDict.h"
#include "phonetics/PhoneticDict.h"
#include "platform/Encoding.h"
#include "rhymelib/RhymeDict.h"
#include "rhymelib/RhymeHtmlOutput.h"
#include "rhymelib/RhymedWords.h"

namespace fs = std::filesystem;

namespace {

using ControlsTesting::kStepMs;

// Parameter store held in memory. Primary reads come from the map and fail for names it lacks.
// Writes are dropped, and secondary reads always fail.
class Store : public DictLib::IQueryParameterStore {
 public:
  // Filled by RealRhymes with the query text in Windows-1251, keyed by parameter name.
  std::map<std::string, std::string> values;
  bool readPrimary(CoreLib::StrEx name, CoreLib::StrEx& text) override {
    auto it = values.find(name.c_str());
    if (it == values.end()) return false;
    text = it->second.c_str();
    return true;
  }
  void writePrimary(CoreLib::StrEx, CoreLib::StrEx) override {}
  bool readSecondary(CoreLib::StrEx, CoreLib::StrEx&) override { return false; }
  void writeSecondary(CoreLib::StrEx, CoreLib::StrEx) override {}
};

// The rhymes of a word from the real dictionaries; null where they are not built.
CoreLib::CPtr<DictLib::ResultWords> RealRhymes(const char* utf8) {
  // The environment variable, when set, takes the place of the build's release folder.
  const char* given = std::getenv("LYRVANE_REAL_DICT_DIR");
  const fs::path dir = given ? fs::path(given) : fs::path(LYRVANE_RELEASE_BIN_DIR);
  // If any of the three files is missing, the result is null and the caller falls back to the
  // fixed list.
  for (const char* name : {"rus_rhymes.dic", "rus_morph.dic", "rus_phonetic.dic"})
    if (!fs::exists(dir / name)) return nullptr;
  // Static, so the dictionaries are loaded once per process; both tests share them, and the
  // isLoaded checks skip a second load.
  static CoreLib::CPtr<RhymeLib::RhymeDict> rhymes(new RhymeLib::RhymeDict);
  static CoreLib::CPtr<DictLib::MorphDict> morph(new DictLib::MorphDict);
  static CoreLib::CPtr<PhoneticsLib::PhoneticDict> phonetic(new PhoneticsLib::PhoneticDict);
  auto path = [&](const char* name) { return Platform::utf8ToUtf16((dir / name).string()); };
  if (!morph->isLoaded() && !morph->loadFromFile(path("rus_morph.dic"))) return nullptr;
  if (!phonetic->isLoaded()) phonetic->loadFromFile(path("rus_phonetic.dic"));
  if (!rhymes->isLoaded() && !rhymes->loadFromFile(path("rus_rhymes.dic"))) return nullptr;
  CoreLib::CPtr<RhymeLib::RhymedWords> list(new RhymeLib::RhymedWords);
  DictLib::SilentOutputController controller;
  Store store;
  // Engine text is Windows-1251, so the UTF-8 word is converted before the output reads it as
  // QueryText.
  store.values["QueryText"] = Platform::utf8ToCp1251(utf8);
  RhymeLib::RhymeHtmlOutput output;
  output.setController(&controller);
  output.setParameterStore(&store);
  output.setRhymeDict(rhymes.get());
  output.setDictionaries(CoreLib::LangRussian, morph.get(), phonetic.get());
  output.setResultWords(list.get());
  // All setters come before these two calls. run then fills list, which was set as the result
  // words.
  output.resetParameters();
  output.run(DictLib::OutputMode::bodyChunks);
  // Dictionaries that exist but yield nothing are recorded as a non-fatal failure. Null is still
  // returned, so the test goes on over the fixed list.
  if (list->getCount() == 0) {
    ADD_FAILURE() << "no rhymes from the dictionaries in " << dir << ", status "
                  << int(output.getStatus().value);
    return nullptr;
  }
  return CoreLib::CPtr<DictLib::ResultWords>(list.get());
}

// The screen's part that holds the given windows (tooltips are windows of their own).
// Taken once the screen stands still there.
QString Screenshot(const QString& name, std::initializer_list<const QWidget*> windows) {
  QDir().mkpath(LYRVANE_SCREENSHOT_DIR);
  const QString file = QDir(LYRVANE_SCREENSHOT_DIR).filePath(name);
  // Union of the frame rectangles of the visible windows; null or hidden ones are skipped. A
  // window with a tooltip below it gives one rectangle covering both.
  QRect area;
  for (const QWidget* w : windows)
    if (w && w->isVisible()) area |= w->frameGeometry();
  // Window id 0 grabs from the whole screen, so the rectangle also takes in the tooltip, which is
  // a window of its own.
  ControlsTesting::WhenStill([&] {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage();
  }).save(file, "PNG");
  return file;
}

TEST(ControlsEndToEnd, TestWindowOverRealRhymes) {
  CoreLib::setLanguage(CoreLib::LangRussian);
  CoreLib::CPtr<DictLib::ResultWords> words = RealRhymes("кошка");
  // Whether the real dictionaries answered; the count and word checks below are looser without
  // them.
  const bool real = !words.isNull();
  if (!real) {
    auto* fixed = new ControlsTesting::TestWordList(ControlsTesting::KoshkaRhymes());
    words = fixed;
  }
  words->setSortOrder(DictLib::SortOrder(DictLib::WordField::badness, 0), true, true);

  QWidget window;
  window.setWindowTitle("Рифмы");
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  CCommandRouter router;
  using ControlImages::State;
  // Cuts the toolbar strip drawn in one state into 24-pixel images; the toolbar takes three lists,
  // for normal, hot and disabled.
  auto strip = [](State s) { return CImageList::FromStrip(ControlImages::ToolbarStrip(s), 24); };
  auto* toolbar = new CToolBarEx(&window);
  toolbar->SetIndent(3);
  toolbar->SetBorderLines(false, true);
  toolbar->LoadToolBar({40005, 40006, 0, 40009}, router, strip(State::normal), strip(State::hot),
                       strip(State::disabled));
  // Set on the router's action before the tooltip's LoadAccelerators reads the router further
  // down.
  router.GetAction(40005)->setShortcut(QKeySequence("Alt+Left"));
  toolbar->SetTitle("Рифмы");
  layout->addWidget(toolbar);

  auto* top = new QWidget(&window);
  auto* row = new QHBoxLayout(top);
  row->setContentsMargins(6, 6, 6, 6);
  auto* input = new CWordComboBox(top);
  // Words in the history mark stress with an apostrophe; the edit starts on the first of them.
  input->SetHistory(
      std::make_shared<CWordListHistory>(std::vector<std::string>{"ко'шка", "молоко'", "доро'га"}));
  input->Edit()->EnableAutoComplete(true);
  input->Edit()->SetWord(input->Edit()->GetHistory()->GetWord(0));
  auto* pos = new CNumberComboBox(top);
  const char* names[] = {"Все части речи", "сущ.", "прил.", "глаг.", "нар."};
  for (const char* n : names) pos->AddItem(QString::fromUtf8(n), 0);
  // c[0] holds the total and c[1..4] hold nouns, adjectives, verbs and adverbs, in the order of
  // names. Other parts of speech count only in the total. For example, 25 words of which 10 are
  // nouns give c[0]=25 and c[1]=10.
  std::vector<int> c(5, 0);
  c[0] = words->getCount();
  for (int i = 0; i < words->getCount(); ++i) {
    const auto w = words->createOutputWord(i);
    const int k = w->getPartOfSpeech() == DictLib::PartOfSpeechClass::noun        ? 1
                  : w->getPartOfSpeech() == DictLib::PartOfSpeechClass::adjective ? 2
                  : w->getPartOfSpeech() == DictLib::PartOfSpeechClass::verb      ? 3
                  : w->getPartOfSpeech() == DictLib::PartOfSpeechClass::adverb    ? 4
                                                                                  : 0;
    if (k) ++c[size_t(k)];
  }
  pos->SetCounts(c, true);
  pos->SelectByData(0);
  row->addWidget(input, 3);
  row->addWidget(pos, 2);
  layout->addWidget(top);

  auto* list = new CWordListCtrl(&window);
  list->SetColumns(CWordListColumns::RhymeView());
  list->SetWords(words.get(), true);
  list->SetGrouping(true);
  layout->addWidget(list, 1);
  window.resize(560, 640);
  window.show();
  // The window must be on screen before header text, cell rectangles or the hot item can be relied
  // on.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  // What a poet sees: the count in the header, real words with their stress.
  const QString header = list->model()->headerData(0, Qt::Horizontal).toString();
  EXPECT_TRUE(header.startsWith("Найдено: ")) << header.toStdString();
  EXPECT_GE(list->GetCount(), real ? 20 : 10);
  bool okoshka = false;
  for (int i = 0; i < list->GetCount(); ++i) okoshka |= list->GetCellText(i, 0) == "окошка";
  // "окошка" is required only of the real dictionaries.
  EXPECT_TRUE(okoshka || !real);
  list->SelectOnly(2);
  list->setFocus();
  // Hovering item 4 makes it the hot item while item 2 stays selected, so the screenshot shows
  // both states.
  QTest::mouseMove(
      list->viewport(),
      list->visualRect(static_cast<CWordListModel*>(list->model())->IndexOfItem(4)).center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return list->HotItem() == 4; }, kStepMs));
  const QString shot = Screenshot("wordlist_e2e.png", {&window});
  EXPECT_TRUE(QFile::exists(shot));

  // The toolbar's super tooltip over the back button.
  CXSuperTooltip tip;
  tip.LoadAccelerators(router);
  toolbar->AttachSuperTooltip(tip);
  QToolButton* back = toolbar->ButtonOf(40005);
  ASSERT_NE(back, nullptr);
  // A synthetic tooltip request at the button's centre, carrying both the local and the global
  // position, as a real hover would.
  QHelpEvent help(QEvent::ToolTip, back->rect().center(), back->mapToGlobal(back->rect().center()));
  QApplication::sendEvent(back, &help);
  ASSERT_TRUE(QTest::qWaitFor([&] { return tip.isVisible(); }, kStepMs));
  // The screenshot needs the tooltip window exposed, not only visible.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tip));
  Screenshot("toolbar_tooltip_e2e.png", {&window, &tip});
}

// The HTML word list over the same rhymes, in groups and columns, with a selection made
// by the mouse, as a poet sees it.
TEST(ControlsEndToEnd, HtmlWordListOverRealRhymes) {
  CoreLib::setLanguage(CoreLib::LangRussian);
  CoreLib::CPtr<DictLib::ResultWords> words = RealRhymes("кошка");
  // Falls back to the fixed rhymes without failing when the dictionaries are absent.
  if (words.isNull()) words = new ControlsTesting::TestWordList(ControlsTesting::KoshkaRhymes());
  words->setSortOrder(DictLib::SortOrder(DictLib::WordField::badness, 0), true, true);

  QWidget window;
  window.setWindowTitle("Рифмы");
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* html = new CHtmlWordListCtrl(&window);
  layout->addWidget(html);
  window.resize(640, 520);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The page must be loaded before the view mode and words are given to it.
  ASSERT_TRUE(ControlsTesting::WaitForPage(*html));
  html->SetViewMode(1);
  html->SetWords(words.get(), true);
  ASSERT_TRUE(ControlsTesting::WaitShown(*html));
  EXPECT_GE(html->ColumnCount(), 3);
  // Every result word has its own element in the page.
  EXPECT_EQ(ControlsTesting::Eval(*html, "L.words.length").toInt(), words->getCount());

  QWidget* inner = ControlsTesting::Inner(*html);
  // A plain click on word 1, then a Shift-click on word 3, selects the range between them.
  QTest::mouseClick(inner, Qt::LeftButton, {}, ControlsTesting::WordCenter(*html, 1));
  ASSERT_TRUE(QTest::qWaitFor([&] { return html->GetFocusedIndex() == 1; }, kStepMs));
  QTest::mouseClick(inner, Qt::LeftButton, Qt::ShiftModifier,
                    ControlsTesting::WordCenter(*html, 3));
  ASSERT_TRUE(QTest::qWaitFor([&] { return html->GetFocusedIndex() == 3; }, kStepMs));
  std::vector<int> sel;
  html->GetSelection(sel);
  EXPECT_EQ(sel, (std::vector<int>{1, 2, 3}));
  QTest::mouseMove(inner, ControlsTesting::WordCenter(*html, 6));
  // The word under the pointer gets the "hot" class.
  ASSERT_TRUE(QTest::qWaitFor([&] { return html->ElementClass(6).contains("hot"); }, kStepMs));
  ASSERT_TRUE(ControlsTesting::WaitShown(*html));
  // Both waits come before the grab so the picture shows the finished page.
  ASSERT_TRUE(ControlsTesting::WaitFramed(*html));
  const QString shot = Screenshot("html_wordlist_e2e.png", {&window});
  EXPECT_TRUE(QFile::exists(shot));
}

}  // namespace
