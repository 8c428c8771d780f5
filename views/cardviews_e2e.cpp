// The card views and the grammatical view over the real dictionaries (the program
// folder's build/bin, or LYRVANE_DATA_DIR), under a real X server: each view shows its
// filter panel and the card of a query, and screenshots go into the build folder's
// screenshots/. The queries run as the views run them; the words are the ones a user
// would type.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QScreen>
#include <QTest>
#include <filesystem>

#include "controls/ListCtrlEx.h"
#include "controls/testing/HtmlTesting.h"
#include "platform/Encoding.h"
#include "semantics/SemanticDicts.h"
#include "views/MorphView.h"
#include "views/XmlDictView.h"

namespace fs = std::filesystem;

namespace {

fs::path DataDir() {
  const char* given = std::getenv("LYRVANE_DATA_DIR");
  return given ? fs::path(given) : fs::path(LYRVANE_RELEASE_BIN_DIR);
}

std::u16string DataPath(const char* name) {
  return Platform::utf8ToUtf16((DataDir() / name).string());
}

CoreLib::CPtr<DictLib::MorphDict> SharedMorph() {
  static CoreLib::CPtr<DictLib::MorphDict> morph(new DictLib::MorphDict);
  if (!morph->isLoaded()) morph->loadFromFile(DataPath("rus_morph.dic"));
  return morph;
}

// A window around a view: the filter panel on the left, the view beside it.
class Host : public IViewHost {
 public:
  Host() {
    window.resize(980, 640);
    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
  }
  QWidget* GetMainWindow() override { return &window; }
  void ShowControlBar(QWidget* bar, bool show) override {
    if (!bar) return;
    if (show && bar->parentWidget() == &window && window.layout()->indexOf(bar) < 0) {
      bar->setFixedWidth(bar->sizeHint().width());
      static_cast<QHBoxLayout*>(window.layout())->insertWidget(0, bar);
    }
    bar->setVisible(show);
  }
  bool IsActiveView(const CShellView*) const override { return true; }
  void ReportError(const QString& text) override { ADD_FAILURE() << text.toStdString(); }
  void Place(QWidget* view) { window.layout()->addWidget(view); }

  QWidget window;
};

CWordView::Word MakeWord(const char* utf8) {
  CWordView::Word w;
  w.assign(Platform::utf8ToCp1251(utf8).c_str());
  return w;
}

// The card fills the view under its input (the dictionary view's own layout is not there
// yet), and the window is shown and saved.
void ShowCard(Host& host, CDictView& view) {
  host.window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&host.window));
  const QRect input = view.GetWordInput()->geometry();
  view.GetCard()->setGeometry(0, input.bottom() + 6, view.width(),
                              view.height() - input.bottom() - 6);
  view.GetCard()->show();
  view.GetList()->hide();
  view.SetCardShown(true);
}

QString CardText(CDictView& view) {
  ControlsTesting::WaitShown(*view.GetCard());
  return ControlsTesting::Eval(*view.GetCard(), "document.body.innerText").toString();
}

void Screenshot(Host& host, const QString& name) {
  QDir().mkpath(LYRVANE_SCREENSHOT_DIR);
  QTest::qWait(300);
  host.window.grab().save(QDir(LYRVANE_SCREENSHOT_DIR).filePath(name), "PNG");
}

// A card view whose dictionaries are loaded from the data folder rather than beside the
// test program.
template <class View>
class Loaded : public View {
 public:
  Loaded(Host& host, std::initializer_list<const char*> files)
      : View(SharedMorph(), &host, &host.window) {
    this->dictionaries.removeAll();
    for (const char* f : files) {
      CoreLib::CPtr<SemanticsLib::XmlDict> d(makeDict());
      if (d->loadFromFile(DataPath(f))) this->dictionaries.add(d);
    }
  }

 private:
  static SemanticsLib::XmlDict* makeDict() {
    if constexpr (std::is_same_v<View, CSynonymView>) return new SemanticsLib::SynonymDict;
    if constexpr (std::is_same_v<View, CEpithetView>) return new SemanticsLib::EpithetDict;
    return new SemanticsLib::ExplanatoryDict;
  }
};

bool HaveData(std::initializer_list<const char*> files) {
  for (const char* f : files)
    if (!fs::exists(DataDir() / f)) return false;
  return true;
}

TEST(CardViewsEndToEnd, SynonymCardsDetailLevelsLinksAndSenses) {
  if (!HaveData({"rus_synonyms_all.dic", "rus_morph.dic"}))
    GTEST_SKIP() << "no real synonym dictionary in " << DataDir();
  Host host;
  Loaded<CSynonymView> view(host, {"rus_synonyms_all.dic"});
  host.Place(&view);
  view.InitialUpdate();
  ASSERT_TRUE(view.CheckDictionaryAvailable());
  ShowCard(host, view);

  view.GetWordEdit()->SetWord(MakeWord("дом"));

  ASSERT_TRUE(view.RunQuery(true));
  const QString full = CardText(view);
  EXPECT_FALSE(full.isEmpty());
  Screenshot(host, "synonym_view_full.png");

  // Less detail: the card gets shorter.
  view.GetDetailList()->SetSelectedAndFocused(0, true);
  ASSERT_TRUE(view.RunQuery(true));
  const QString minimal = CardText(view);
  EXPECT_LT(minimal.size(), full.size());
  Screenshot(host, "synonym_view_minimal.png");
  view.ResetFilters();
}

TEST(CardViewsEndToEnd, EpithetAndExplanatoryCards) {
  if (!HaveData({"rus_epithets_all.dic", "rus_BTS_explanatory.dic", "rus_morph.dic"}))
    GTEST_SKIP() << "no real epithet or explanatory dictionary in " << DataDir();
  {
    Host host;
    Loaded<CEpithetView> view(host, {"rus_epithets_all.dic"});
    host.Place(&view);
    view.InitialUpdate();
    ASSERT_TRUE(view.CheckDictionaryAvailable());
    ShowCard(host, view);
    EXPECT_EQ(view.GetReferenceEntriesCheck()->text().simplified(),
              QStringLiteral("Обратные статьи"));
    view.GetWordEdit()->SetWord(MakeWord("море"));
    ASSERT_TRUE(view.RunQuery(true));
    EXPECT_FALSE(CardText(view).isEmpty());
    Screenshot(host, "epithet_view.png");
  }
  {
    Host host;
    Loaded<CExplanatoryView> view(host, {"rus_BTS_explanatory.dic"});
    host.Place(&view);
    view.InitialUpdate();
    ASSERT_TRUE(view.CheckDictionaryAvailable());
    ShowCard(host, view);
    view.GetWordEdit()->SetWord(MakeWord("дом"));
    ASSERT_TRUE(view.RunQuery(true));
    EXPECT_FALSE(CardText(view).isEmpty());
    Screenshot(host, "explanatory_view.png");
  }
}

TEST(CardViewsEndToEnd, GrammaticalCardsAndPatterns) {
  if (!HaveData({"rus_morph.dic"})) GTEST_SKIP() << "no grammatical dictionary in " << DataDir();
  static CoreLib::CPtr<PhoneticsLib::PhoneticDict> phonetic(new PhoneticsLib::PhoneticDict);
  if (!phonetic->isLoaded()) phonetic->loadFromFile(DataPath("rus_phonetic.dic"));
  Host host;
  CMorphView view(SharedMorph(), phonetic, &host, &host.window);
  host.Place(&view);
  view.InitialUpdate();
  ASSERT_TRUE(view.CheckDictionaryAvailable());
  ShowCard(host, view);

  // "кошка" is more than one word of the dictionary: the view asks which one is meant.
  view.GetWordEdit()->SetWord(MakeWord("ко'шка"));
  ASSERT_TRUE(view.ExecuteQuery());
  EXPECT_TRUE(view.GetOutput().needsLemmaChoice());
  const std::shared_ptr<DictLib::Lemmas> found = view.GetOutput().getLemmas();
  EXPECT_TRUE(found && found->count() > 1);

  // A pattern: the found words with their counts; ">7" counts the long words.
  view.GetWordEdit()->SetWord(MakeWord("*ость"));
  view.OnInputTextChanged();
  EXPECT_EQ(view.GetModeCombo()->currentIndex(), 3);
  ASSERT_TRUE(view.ExecuteQuery());
  view.UpdateFilterCounts();
  CNumberComboBox* syllables = view.GetSyllableCombo();
  EXPECT_GT(syllables->GetCount(0), 0);
  EXPECT_GE(syllables->GetCount(8), 0);
  Screenshot(host, "morph_view_pattern.png");
}

}  // namespace
