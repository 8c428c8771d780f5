// The HTML view on the real web engine (offscreen): its page layer, the word list with
// its selection and routing, and the keys. Each test starts the engine once and checks a
// group of behaviours on one page, since starting it is slow.
#include <gtest/gtest.h>

#include <QAction>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <deque>

#include "controls/HtmlWordListCtrl.h"
#include "controls/LegacyHtmlFilter.h"
#include "controls/testing/HtmlTesting.h"
#include "controls/testing/TestWordList.h"
#include "dictlib/grammar/DGramTab.h"
#include "dictlib/grammar/FormAndLemma.h"
#include "platform/Encoding.h"

using namespace ControlsTesting;

namespace {

std::vector<Word> Numbered(int n) {
  std::vector<Word> words;
  const char* stems[] = {"ко'шка", "мо'шка", "ло'жка", "кры'шка", "ка'шка"};
  for (int i = 0; i < n; ++i)
    words.push_back({std::string(stems[i % 5]) + std::string(size_t(i / 5 + 1), 'a'),
                     DictLib::PartOfSpeechClass::noun, i % 3, 3});
  return words;
}

// Distinct words of a plausible length: "-ошка" after syllables spelling out the number.
std::vector<Word> Syllabic(int n) {
  static const char* syllables[] = {"ба", "ве", "го", "ду", "жи", "зо", "ка", "ле",
                                    "мо", "ну", "па", "ре", "со", "ту", "фа", "хо"};
  std::vector<Word> words;
  for (int i = 0; i < n; ++i) {
    std::string w;
    for (int k = i; k || w.empty(); k /= 16) w += syllables[k % 16];
    words.push_back({w + "о'шка", DictLib::PartOfSpeechClass::noun, i % 3, 3});
  }
  return words;
}

int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

QString WordClass(SimpleBrowser& b, int i) {
  return Eval(b, QStringLiteral("L.words[%1].className").arg(i)).toString();
}

}  // namespace

TEST(HtmlWordList, ColumnsSelectionLinksAndStress) {
  ViewStandIn view;
  auto* ctrl = new CHtmlWordListCtrl(&view);
  ctrl->setGeometry(
      0, 0, 3 * ctrl->ColumnWidth() + ctrl->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 5,
      400);
  view.show();
  ASSERT_TRUE(WaitForPage(*ctrl));

  // 25 words in 3 columns: at least 10 rows, so 10, 10 and 5.
  CoreLib::CPtr<TestWordList> list(new TestWordList(Numbered(25)));
  ctrl->SetViewMode(1);
  ctrl->SetWords(list.get(), true);
  ASSERT_EQ(ctrl->ColumnCount(), 3);
  ASSERT_TRUE(WaitShown(*ctrl));
  EXPECT_EQ(Eval(*ctrl,
                 "Array.prototype.map.call(document.querySelectorAll('div.column'),"
                 "function(c){return c.getElementsByTagName('b').length;}).join('/')")
                .toString(),
            "10/10/5");
  EXPECT_EQ(ctrl->WordElementCount(), 25);

  // Click, Shift+click, Ctrl+click and a drag, as a user does them.
  QWidget* inner = Inner(*ctrl);

  // The first click on a fresh page can be lost while the engine still readies its input
  // on a loaded machine; a plain click on the same word again changes nothing else.
  bool focused = false;
  for (int attempt = 0; attempt < 3 && !focused; ++attempt) {
    QTest::mouseClick(inner, Qt::LeftButton, {}, WordCenter(*ctrl, 1));
    focused = QTest::qWaitFor([&] { return ctrl->GetFocusedIndex() == 1; }, 5000);
  }
  ASSERT_TRUE(focused);
  ASSERT_TRUE(WaitShown(*ctrl));
  EXPECT_TRUE(WordClass(*ctrl, 1).contains("sel"));
  EXPECT_TRUE(WordClass(*ctrl, 1).contains("focused"));

  QTest::mouseClick(inner, Qt::LeftButton, Qt::ShiftModifier, WordCenter(*ctrl, 4));
  ASSERT_TRUE(QTest::qWaitFor([&] { return ctrl->GetFocusedIndex() == 4; }, 15000));
  std::vector<int> sel;
  ctrl->GetSelection(sel);
  EXPECT_EQ(sel, (std::vector<int>{1, 2, 3, 4}));

  QTest::mouseClick(inner, Qt::LeftButton, Qt::ControlModifier, WordCenter(*ctrl, 2));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !ctrl->IsSelected(2); }, 15000));
  QTest::mouseClick(inner, Qt::LeftButton, Qt::ControlModifier, WordCenter(*ctrl, 20));
  ASSERT_TRUE(QTest::qWaitFor([&] { return ctrl->IsSelected(20); }, 15000));
  ctrl->GetSelection(sel);
  EXPECT_EQ(sel, (std::vector<int>{1, 3, 4, 20}));
  ASSERT_TRUE(WaitShown(*ctrl));
  EXPECT_FALSE(WordClass(*ctrl, 2).contains("sel"));
  EXPECT_TRUE(WordClass(*ctrl, 20).contains("sel"));
  EXPECT_TRUE(WordClass(*ctrl, 20).contains("focused"));
  EXPECT_FALSE(WordClass(*ctrl, 4).contains("focused"));

  QTest::mousePress(inner, Qt::LeftButton, {}, WordCenter(*ctrl, 11));
  QTest::mouseMove(inner, WordCenter(*ctrl, 12));
  QTest::mouseMove(inner, WordCenter(*ctrl, 13));
  QTest::mouseRelease(inner, Qt::LeftButton, {}, WordCenter(*ctrl, 13));
  ASSERT_TRUE(QTest::qWaitFor([&] { return ctrl->GetFocusedIndex() == 13; }, 15000));
  ctrl->GetSelection(sel);
  EXPECT_EQ(sel, (std::vector<int>{11, 12, 13}));
  ASSERT_TRUE(WaitShown(*ctrl));
  EXPECT_TRUE(WordClass(*ctrl, 12).contains("sel"));
  EXPECT_FALSE(WordClass(*ctrl, 1).contains("sel"));
  // Moving on after the release selects nothing more.
  QTest::mouseMove(inner, WordCenter(*ctrl, 16));
  ASSERT_TRUE(QTest::qWaitFor([&] { return ctrl->ElementClass(16).contains("hot"); }, 15000));
  ctrl->GetSelection(sel);
  EXPECT_EQ(sel, (std::vector<int>{11, 12, 13}));

  // A right click reports the word's rectangle on the screen.
  QSignalSpy menu(ctrl, &CHtmlWordListCtrl::contextMenuRequested);
  const QPoint at = WordCenter(*ctrl, 7);
  QTest::mouseClick(inner, Qt::RightButton, {}, at);
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu.count() == 1; }, 15000));
  EXPECT_EQ(menu[0][1].toInt(), 7);
  const QRect rect = menu[0][0].toRect();
  EXPECT_TRUE(rect.contains(inner->mapToGlobal(at))) << rect.x() << "," << rect.y();
  EXPECT_GT(rect.width(), 10);
  ctrl->GetSelection(sel);
  EXPECT_EQ(sel, (std::vector<int>{7}));

  // With word links on, a click on a word reports its index; with Ctrl held it does not.
  ctrl->SetWordLinks(true);
  ASSERT_TRUE(WaitShown(*ctrl));
  QSignalSpy link(ctrl, &CHtmlWordListCtrl::wordLinkClicked);
  QTest::mouseClick(inner, Qt::LeftButton, Qt::ControlModifier, WordCenter(*ctrl, 6));
  QTest::mouseClick(inner, Qt::LeftButton, {}, WordCenter(*ctrl, 5));
  ASSERT_TRUE(QTest::qWaitFor([&] { return link.count() >= 1; }, 15000));
  QTest::qWait(50);
  ASSERT_EQ(link.count(), 1);
  EXPECT_EQ(link[0][0].toInt(), 5);

  // Another stress display rewrites the words in place.
  EXPECT_EQ(Eval(*ctrl, "L.words[0].innerHTML").toString(), QString::fromUtf8("ка\u0301шкаa"));
  EXPECT_TRUE(ctrl->SetAccentMode(DictLib::AccentOutputMode::color));
  EXPECT_EQ(Eval(*ctrl, "L.words[0].innerHTML").toString(), QString::fromUtf8("к<u>а</u>шкаa"));
  EXPECT_EQ(Eval(*ctrl, "L.words.length").toInt(), 25);
}

namespace {

// Words found as forms of the grammatical dictionary: each found word's source is its form,
// which alone carries the grammar (the output word has none of its own).
class LemmaWordList : public TestWordList {
 public:
  using TestWordList::TestWordList;
  std::vector<DictLib::DGramInfo> infos;  // by shown index
  CoreLib::CPtr<DictLib::IOutputWord> createOutputWord(int i) override {
    DictLib::ResultWord& word = _made.emplace_back(getShownWord(i));
    auto* form = new DictLib::FormAndLemma;
    form->gramInfo = infos[size_t(i)];
    word.setSource(CoreLib::CPtr<CoreLib::CFastObject>(form));
    return CoreLib::CPtr<DictLib::IOutputWord>(new DictLib::COutputWord(&word));
  }

 private:
  std::deque<DictLib::ResultWord> _made;
};

}  // namespace

// Equal neighbours are told apart by their grammar: the part of speech when it differs,
// else the grammemes one has and the other lacks; identical ones get no marker.
TEST(HtmlWordList, HomonymsAreMarkedByWhatTellsThemApart) {
  ViewStandIn view;
  auto* ctrl = new CHtmlWordListCtrl(&view);
  view.layout()->addWidget(ctrl);
  view.show();
  const DictLib::DGramTab& tab = DictLib::DGramTab::instance(0);
  const int noun = tab.findPartOfSpeech(Platform::utf8ToCp1251("С").c_str());
  const int adjective = tab.findPartOfSpeech(Platform::utf8ToCp1251("П").c_str());
  ASSERT_GE(noun, 0);
  ASSERT_GE(adjective, 0);
  CoreLib::CPtr<LemmaWordList> list(
      new LemmaWordList({{"сторо'жка"}, {"сторо'жка"}, {"ко'шка"}, {"ко'шка"}}));
  list->Sort();  // кошка, кошка, сторожка, сторожка
  list->infos = {
      DictLib::DGramInfo(std::uint8_t(noun), 0), DictLib::DGramInfo(std::uint8_t(noun), 0),
      DictLib::DGramInfo(std::uint8_t(noun), 0), DictLib::DGramInfo(std::uint8_t(adjective), 0)};
  ctrl->SetWords(list.get(), true);
  const std::string body = Platform::cp1251ToUtf8(ctrl->BodyHtml().c_str());
  EXPECT_EQ(CountOf(body, "<span class='w'>"), 2) << body;
  EXPECT_EQ(CountOf(body, "<abbr"), 2) << body;
  // The two кошка are alike: no marker before the first сторожка.
  EXPECT_LT(body.find("ко&#769;шка</b>"), body.find("<span class='w'>")) << body;

  // In columns each marked word keeps a row of its own.
  ctrl->SetViewMode(1);
  ASSERT_TRUE(WaitShown(*ctrl));
  EXPECT_GT(Eval(*ctrl,
                 "(function(){var w=document.querySelectorAll('span.w');"
                 "return w[1].getBoundingClientRect().top-w[0].getBoundingClientRect().bottom;})()")
                .toDouble(),
            -1.0);
}

// A list control in a view of 600 x 400 and a list of syllabic words sorted by badness,
// long enough to run far below the screen.
struct LongList {
  static constexpr int kWords = 3000;
  LongList() {
    view.layout()->addWidget(ctrl);
    view.resize(600, 400);
    view.show();
    list->Sort(DictLib::WordField::badness);
  }
  ViewStandIn view;
  CHtmlWordListCtrl* ctrl = new CHtmlWordListCtrl(&view);
  CoreLib::CPtr<TestWordList> list{new TestWordList(Syllabic(kWords))};
};

// A long list is laid out only near the screen, its blocks standing in at the height their
// words will take: the page is about as long before as after it is all laid out, and the
// last word, scrolled to, is there to be clicked.
TEST(HtmlWordList, ALongListIsAsLongAsItsWordsAndItsLastWordAnswers) {
  LongList fixture;
  CHtmlWordListCtrl* ctrl = fixture.ctrl;
  ASSERT_TRUE(WaitForPage(*ctrl));
  // The page's errors, such as a resize observer's notices that loop while the blocks are
  // laid out and dropped as they scroll by.
  Eval(*ctrl,
       "window.errors=[];window.addEventListener('error',function(e){window.errors.push(e.message)}"
       ")");
  const int n = LongList::kWords;
  CoreLib::CPtr<TestWordList>& list = fixture.list;
  for (int mode : {1, 0}) {
    ctrl->SetViewMode(mode);
    ctrl->SetWords(nullptr, false);
    ctrl->SetWords(list.get(), true);
    ASSERT_TRUE(WaitShown(*ctrl));
    const double estimated = Eval(*ctrl, "document.scrollingElement.scrollHeight").toDouble();
    const double real = Eval(*ctrl,
                             "(function(){var l=document.querySelectorAll('div.wordlist'),i,h;"
                             "for(i=0;i<l.length;++i)l[i].style.contentVisibility='visible';"
                             "h=document.scrollingElement.scrollHeight;"
                             "for(i=0;i<l.length;++i)l[i].style.contentVisibility='';return h;})()")
                            .toDouble();
    ASSERT_GT(real, 1000) << mode;
    EXPECT_NEAR(estimated / real, 1.0, 0.3) << mode << ": " << estimated << " for " << real;

    ctrl->ScrollByKey(Qt::Key_End, true);
    ASSERT_TRUE(WaitShown(*ctrl));
    const QPoint last = WordCenter(*ctrl, n - 1);
    ASSERT_TRUE(Inner(*ctrl)->rect().contains(last)) << mode << ": " << last.y();
    QTest::mouseClick(Inner(*ctrl), Qt::LeftButton, {}, last);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ctrl->GetFocusedIndex() == n - 1; })) << mode;
    ctrl->ScrollByKey(Qt::Key_Home, true);
    ASSERT_TRUE(WaitShown(*ctrl));
  }
  // Two frames drawn after the last scroll: the notices of its layout have come by then.
  Eval(*ctrl,
       "window.framed=false;requestAnimationFrame(function(){"
       "requestAnimationFrame(function(){window.framed=true})})");
  ASSERT_TRUE(QTest::qWaitFor([&] { return Eval(*ctrl, "window.framed").toBool(); }, 10000));
  EXPECT_EQ(Eval(*ctrl, "window.errors.join('|')").toString().toStdString(), "");
}

// The words off the screen reach the page after it has shown the others: a word shown
// while those before it are still missing answers with its own index, and what was
// changed on a missing word (selection, stress) is on it when it arrives.
TEST(HtmlWordList, WordsThatArriveLaterAnswerAndKeepTheirChanges) {
  LongList fixture;
  CHtmlWordListCtrl* ctrl = fixture.ctrl;
  ASSERT_TRUE(WaitForPage(*ctrl));
  const int n = LongList::kWords;
  CoreLib::CPtr<TestWordList>& list = fixture.list;
  ctrl->SetViewMode(1);
  ASSERT_TRUE(WaitShown(*ctrl));
  ASSERT_GE(ctrl->ComputeColumnCount(), 2);

  // All in one batch of scripts with the list, so before any of its words is there.
  ctrl->SetWords(list.get(), true);
  ctrl->SetSelected(n - 1, true);
  ctrl->SetAccentMode(DictLib::AccentOutputMode::capital);
  // Right after the words on the screen are filled in, before the others: the pointer
  // comes onto the top word of the second column.
  Eval(*ctrl,
       "requestAnimationFrame(function(){"
       "var w=document.querySelectorAll('div.column')[1].getElementsByTagName('b')[0];"
       "window.probe=w;window.probePending=L.pending;var r=w.getBoundingClientRect();"
       "w.dispatchEvent(new MouseEvent('mouseover',{bubbles:true,"
       "clientX:r.left+2,clientY:r.top+2}));})");
  ASSERT_TRUE(WaitShown(*ctrl));
  EXPECT_GT(Eval(*ctrl, "window.probePending").toInt(), 0) << "every word was there at once";
  const int probe = Eval(*ctrl, "Array.prototype.indexOf.call(L.words, window.probe)").toInt();
  ASSERT_GT(probe, 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ctrl->ElementClass(probe).contains("hot"); }, 5000))
      << probe;
  EXPECT_EQ(Eval(*ctrl, "L.words.length").toInt(), n);
  EXPECT_TRUE(WordClass(*ctrl, n - 1).contains("sel"));
  EXPECT_TRUE(
      Eval(*ctrl, QStringLiteral("L.words[%1].innerHTML").arg(n - 1)).toString().contains("<u>"));
}
