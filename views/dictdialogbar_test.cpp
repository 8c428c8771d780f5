// The filter panel: its panels' controls, the dictionary switcher, the layout under it,
// the bound handlers that hear the controls, and the background the controls show
// through.
#include "views/DictDialogBar.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

#include "controls/CommandRouter.h"
#include "controls/NumberComboBox.h"
#include "controls/SpinButtonCtrl.h"

namespace {

using DictLib::DictType;

class FakeViewList : public IViewList {
 public:
  std::vector<DictViewInfo> rows;
  int current = 0;
  std::vector<bool> serves;

  FakeViewList() {
    rows = {{DictType::rhymes, true, "Рифмы", "", 42000, 42100, {}, false},
            {DictType::morphologic, true, "Слова", "", 42001, 42101, {}, false},
            {DictType::synonyms, false, "Синонимы", "", 42002, 42102, {}, false},
            {DictType::epithets, true, "Эпитеты", "", 42003, 42103, {}, false}};
    serves.assign(rows.size(), true);
  }
  int GetCount() const override { return int(rows.size()); }
  const DictViewInfo& GetInfo(int i) const override { return rows.at(size_t(i)); }
  int GetCurrentIndex() const override { return current; }
  bool IsAvailable(int i) const override { return rows.at(size_t(i)).available; }
  bool CanServeMode(int i) const override { return serves.at(size_t(i)); }
  void OnlyAvailable(int i) {
    for (size_t k = 0; k < rows.size(); ++k) rows[k].available = int(k) == i;
    current = i;
  }
};

struct StubView : CShellView {
  DictLib::DictType GetDictType() const override { return DictLib::DictType::morphologic; }
  QString GetQueryWord() const override { return {}; }
  void QueryWord(const QString&) override {}
  void ClipboardQuery(const QString&, bool) override {}
  ListMode GetListMode() const override { return ListMode::search; }
  bool SetListMode(ListMode) override { return false; }
  bool IsQueryTyped() const override { return false; }
  void SetQueryTyped(bool) override {}
};

// What the bound handlers heard: the control and the event, and a step's position and
// delta.
struct Heard {
  int id;
  PanelEvent event;
  int pos = 0;
  int delta = 0;
  bool operator==(const Heard&) const = default;
};

class DictDialogBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame.resize(400, 600);
    panel = new CDictDialogBar(&frame);
    panel->viewManager = &views;
    panel->SetCommandRouter(&router);
    for (const DictViewInfo& row : views.rows) {
      const int command = row.searchCommand;
      router.AddCommand(command);
      router.SetHandler(command, [this, command] { commands.push_back(command); });
    }
  }
  void Create(int templateId) {
    ASSERT_TRUE(panel->Create(&frame, templateId));
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  }
  int TopOfControls() const {
    int top = INT_MAX;
    for (int id : panel->GetControlIds())
      if (!panel->GetControl(id)->isHidden()) top = std::min(top, panel->GetControl(id)->y());
    return top;
  }
  // Binds a recording handler to each of the events.
  void BindRecorders(const std::vector<std::pair<int, PanelEvent>>& events) {
    std::vector<PanelBinding> table;
    for (const auto& [id, event] : events) {
      if (event == PanelEvent::spinStep)
        table.push_back({id, event, [this, id](int pos, int delta) {
                           heard.push_back({id, PanelEvent::spinStep, pos, delta});
                           return allowSteps;
                         }});
      else
        table.push_back({id, event, [this, id, event] { heard.push_back({id, event}); }});
    }
    panel->Bind(&receiver, table);
  }

  QWidget frame;
  CDictDialogBar* panel;
  FakeViewList views;
  CCommandRouter router;
  QObject receiver;
  std::vector<Heard> heard;
  bool allowSteps = true;
  std::vector<int> commands;
};

TEST_F(DictDialogBarTest, PanelsHaveEveryControlTheirViewsUse) {
  using namespace PanelId;
  struct Case {
    int templateId;
    std::vector<int> combos, spins, checks, buttons;
    std::vector<int> hidden;  // until the view shows them
  };
  const Case cases[] = {
      // The full rhyme panel has the quality combo and the mode button too.
      {rhymeFullPanel,
       {qualityCombo, partOfSpeechCombo, lexisCombo},
       {badnessLowerSpin, badnessUpperSpin, syllablesLowerSpin, syllablesUpperSpin},
       {},
       {modeButton, resetFilters},
       {badnessLowerEdit, badnessLowerSpin, badnessUpperEdit, badnessUpperSpin}},
      {rhymeSimplePanel,
       {qualityCombo, partOfSpeechCombo, lexisCombo, syllablesCombo},
       {badnessLowerSpin, badnessUpperSpin},
       {},
       {modeButton, resetFilters},
       {badnessLowerEdit, badnessLowerSpin, badnessUpperEdit, badnessUpperSpin}},
      {grammarPanel,
       {partOfSpeechCombo, lexisCombo, syllablesCombo},
       {},
       {lemmasCheck, phoneticsCheck},
       {resetFilters},
       {}},
      {cardPanel, {}, {}, {expandLinksCheck, referenceArticlesCheck}, {}, {expandLinksCheck}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templateId);
    ASSERT_TRUE(panel->Create(&frame, c.templateId));
    for (int id : c.combos) EXPECT_TRUE(panel->GetControlAs<CNumberComboBox>(id)) << id;
    for (int id : c.checks) EXPECT_TRUE(panel->GetControlAs<QCheckBox>(id)) << id;
    for (int id : c.buttons) EXPECT_TRUE(panel->GetControlAs<QPushButton>(id)) << id;
    for (int id : c.spins) {
      // Each up-down has the edit before it as its buddy, which shows its position.
      auto* spin = panel->GetControlAs<CSpinButtonCtrl>(id);
      ASSERT_TRUE(spin) << id;
      ASSERT_TRUE(spin->GetBuddy()) << id;
      spin->SetPos(3);
      EXPECT_EQ(spin->GetBuddy()->text(), "3");
    }
    // Every control is shown but those a view shows in some mode only; none is kept
    // hidden for nothing.
    for (int id : panel->GetControlIds()) {
      QWidget* w = panel->GetControl(id);
      ASSERT_TRUE(w) << id;
      EXPECT_EQ(w->objectName(), QString::number(id));
      EXPECT_EQ(w->isHidden(), std::ranges::count(c.hidden, id) > 0) << id;
    }
    EXPECT_EQ(panel->GetControl(PanelId::dictionaryList), nullptr);
  }
  EXPECT_TRUE(panel->GetControlAs<QComboBox>(PanelId::wordModeCombo) == nullptr);

  // A multi-line check box wraps its text to its width, also when a view renames it.
  ASSERT_TRUE(panel->Create(&frame, PanelId::cardPanel));
  ASSERT_TRUE(panel->SetControlText(PanelId::referenceArticlesCheck, "Обратные статьи"));
  EXPECT_EQ(panel->GetControlAs<QCheckBox>(PanelId::referenceArticlesCheck)->text(),
            "Обратные\nстатьи");
  EXPECT_FALSE(panel->SetControlText(PanelId::modeButton, "Рифма"));
  EXPECT_FALSE(panel->Create(&frame, 149));
  EXPECT_FALSE(panel->IsCreated());
  EXPECT_EQ(panel->GetControl(PanelId::resetFilters), nullptr);
  EXPECT_EQ(panel->GetDictionaryList(), nullptr);
}

TEST_F(DictDialogBarTest, ListsAvailableDictionariesAndLaysTheFiltersOutUnderIt) {
  views.current = 3;
  views.serves[1] = false;
  StubView view;
  views.rows[1].view = &view;
  Create(PanelId::rhymeSimplePanel);
  CListCtrlEx* list = panel->GetDictionaryList();
  ASSERT_EQ(list->GetItemCount(), 3);  // the synonyms are not there
  EXPECT_EQ(list->GetItem(0).text, "Рифмы");
  EXPECT_EQ(list->GetItem(2).text, "Эпитеты");
  EXPECT_EQ(list->GetSelectedIndex(), 2);
  // A row whose view cannot show the current list mode is drawn in the default colour.
  EXPECT_EQ(list->GetItem(0).textColor[0], CDictDialogBar::kAvailableTextColor);
  EXPECT_EQ(list->GetItem(1).textColor[0], CListCtrlEx::kDefault);

  panel->RepositionControls();
  const int defaultTop = panel->GetDefaultTop();
  EXPECT_FALSE(list->isHidden());
  EXPECT_EQ(list->geometry().top(), -1);
  EXPECT_EQ(list->height(), list->CalcContentHeight());
  EXPECT_EQ(TopOfControls(), defaultTop + list->height() + 10);

  // One dictionary: no list, the filters move up; the grammatical one goes higher still.
  views.OnlyAvailable(0);
  ASSERT_TRUE(panel->RefreshDictionaryList());
  EXPECT_TRUE(list->isHidden());
  EXPECT_EQ(TopOfControls(), defaultTop + 4);
  // (Its panel has room above its first caption; no panel's controls leave the top.)
  views.OnlyAvailable(1);
  ASSERT_TRUE(panel->RefreshDictionaryList());
  EXPECT_EQ(TopOfControls(), 0);
  Create(PanelId::grammarPanel);
  ASSERT_TRUE(panel->RefreshDictionaryList());
  const int grammarTop = panel->GetDefaultTop();
  ASSERT_GT(grammarTop, 5);
  EXPECT_EQ(TopOfControls(), grammarTop - 5);

  panel->viewManager = nullptr;
  EXPECT_FALSE(panel->RefreshDictionaryList());
  EXPECT_EQ(TopOfControls(), grammarTop - 5);
}

TEST_F(DictDialogBarTest, AClickOnADictionarySendsItsSearchCommandOnce) {
  Create(PanelId::rhymeFullPanel);
  panel->RepositionControls();
  CListCtrlEx* list = panel->GetDictionaryList();
  const QPoint epithets = list->visualItemRect(list->item(2)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, epithets);
  EXPECT_EQ(commands, std::vector<int>{42103});
  EXPECT_EQ(list->GetSelectedIndex(), 2);
  // The row's image button does the same, as posted.
  emit list->imageButtonClicked(1);
  emit list->imageButtonClicked(-1);
  EXPECT_EQ(commands, (std::vector<int>{42103, 42101}));
  EXPECT_FALSE(panel->ActivateItem(7));
  EXPECT_EQ(commands.size(), 2u);
  // A view hands the command to its frame instead.
  std::vector<int> sunk;
  panel->SetCommandSink([&](int command) { sunk.push_back(command); });
  EXPECT_TRUE(panel->ActivateItem(0));
  EXPECT_EQ(sunk, std::vector<int>{42100});
  EXPECT_EQ(commands.size(), 2u);
  // Clicks on the switcher are the panel's own; the view's handlers hear none of them.
  EXPECT_TRUE(heard.empty());
}

TEST_F(DictDialogBarTest, BoundHandlersHearTheirControls) {
  using namespace PanelId;
  using E = PanelEvent;
  Create(PanelId::rhymeFullPanel);
  panel->RepositionControls();
  // Rows for controls this panel has not (the simple panel's syllable combo) are skipped.
  BindRecorders({{badnessUpperSpin, E::spinStep},
                 {syllablesLowerSpin, E::spinStep},
                 {resetFilters, E::clicked},
                 {partOfSpeechCombo, E::chosen},
                 {partOfSpeechCombo, E::closedUnchosen},
                 {syllablesCombo, E::chosen}});
  auto* upper = panel->GetControlAs<CSpinButtonCtrl>(badnessUpperSpin);
  upper->SetRange(0, 5);
  upper->SetPos(5);
  // The view refuses the step above 5: the position stays.
  allowSteps = false;
  EXPECT_FALSE(upper->Step(1));
  EXPECT_EQ(upper->GetPos(), 5);
  allowSteps = true;
  EXPECT_TRUE(upper->Step(-1));
  EXPECT_EQ(upper->GetPos(), 4);
  EXPECT_EQ(heard, (std::vector<Heard>{{badnessUpperSpin, E::spinStep, 5, 1},
                                       {badnessUpperSpin, E::spinStep, 5, -1}}));

  // Arrow keys in the syllable edits step their up-downs.
  auto* syllables = panel->GetControlAs<CSpinButtonCtrl>(syllablesLowerSpin);
  syllables->SetRange(1, 7);
  syllables->SetPos(2);
  QTest::keyClick(syllables->GetBuddy(), Qt::Key_Up);
  EXPECT_EQ(syllables->GetPos(), 3);
  EXPECT_EQ(heard.back(), (Heard{syllablesLowerSpin, E::spinStep, 2, 1}));

  QTest::mouseClick(panel->GetControlAs<QPushButton>(resetFilters), Qt::LeftButton);
  EXPECT_EQ(heard.back(), (Heard{resetFilters, E::clicked}));

  auto* pos = panel->GetControlAs<CNumberComboBox>(partOfSpeechCombo);
  pos->AddItem("все", 10);
  pos->AddItem("сущ.", 4);
  pos->showPopup();
  ASSERT_TRUE(QTest::qWaitFor([&] { return pos->view()->isVisible(); }));
  QTest::keyClick(pos->view(), Qt::Key_Down);
  QTest::keyClick(pos->view(), Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return heard.back().id == partOfSpeechCombo; }));
  EXPECT_EQ(heard.back(), (Heard{partOfSpeechCombo, E::chosen}));
  EXPECT_EQ(pos->currentIndex(), 1);
  // A chosen item is never also reported as cancelled.
  const size_t n = heard.size();
  QTest::qWait(20);
  EXPECT_EQ(heard.size(), n);
  pos->showPopup();
  ASSERT_TRUE(QTest::qWaitFor([&] { return pos->view()->isVisible(); }));
  QTest::keyClick(pos->view(), Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return heard.size() == n + 1; }));
  EXPECT_EQ(heard.back(), (Heard{partOfSpeechCombo, E::closedUnchosen}));

  // A receiver unbound (a view going) hears nothing more.
  panel->Unbind(&receiver);
  QTest::mouseClick(panel->GetControlAs<QPushButton>(resetFilters), Qt::LeftButton);
  EXPECT_EQ(heard.size(), n + 1);
}

// The rows are laid out top to bottom, a caption over its control, the two numbers of a
// range side by side, and every text whole at the panel's own size.
TEST_F(DictDialogBarTest, RowsStandInOrderAndShowTheirTextsWhole) {
  using namespace PanelId;
  Create(PanelId::rhymeFullPanel);
  panel->resize(panel->sizeHint());
  panel->RepositionControls();
  auto rect = [&](int id) { return panel->GetControl(id)->geometry(); };
  const int order[] = {modeButton,        qualityCombo,       partOfSpeechLabel,
                       partOfSpeechCombo, lexisLabel,         lexisCombo,
                       syllablesLabel,    syllablesLowerEdit, resetFilters};
  for (size_t i = 1; i < std::size(order); ++i)
    EXPECT_GT(rect(order[i]).top(), rect(order[i - 1]).bottom()) << order[i];
  EXPECT_EQ(rect(qualityCombo).width(), rect(partOfSpeechCombo).width());
  EXPECT_EQ(rect(syllablesLowerEdit).top(), rect(syllablesUpperEdit).top());
  EXPECT_LT(rect(syllablesLowerSpin).right(), rect(syllablesUpperEdit).left());
  EXPECT_LE(rect(syllablesUpperSpin).right(), panel->width());
  for (int id : panel->GetControlIds()) {
    if (!panel->GetControl(id)->isHidden()) {
      EXPECT_LE(rect(id).bottom(), panel->minimumSizeHint().height()) << id;
    }
  }
  // The badness range takes the quality combo's place in badness mode.
  const QRect quality = rect(qualityCombo);
  panel->GetControl(qualityCombo)->hide();
  for (int id : {badnessLowerEdit, badnessLowerSpin, badnessUpperEdit, badnessUpperSpin})
    panel->GetControl(id)->show();
  panel->RepositionControls();
  ASSERT_TRUE(QTest::qWaitFor([&] { return rect(badnessLowerEdit).width() > 0; }));
  EXPECT_EQ(rect(badnessLowerEdit).top(), quality.top());
  EXPECT_LT(rect(badnessUpperEdit).bottom(), rect(partOfSpeechLabel).top());

  // Captions and boxes read whole: each is as wide as its text needs.
  for (int id : {partOfSpeechLabel, lexisLabel, syllablesLabel}) {
    auto* label = panel->GetControlAs<QLabel>(id);
    EXPECT_GE(label->width(), label->sizeHint().width()) << id;
  }
  Create(PanelId::grammarPanel);
  panel->resize(panel->sizeHint());
  panel->RepositionControls();
  for (int id : {lemmasCheck, phoneticsCheck}) {
    auto* check = panel->GetControlAs<QCheckBox>(id);
    EXPECT_GE(check->width(), check->sizeHint().width()) << id;
  }
}

TEST(DictDialogBarBackground, GradientLineAndShadeFollowTheWorkArea) {
  // Half the work area high: the bottom is half way to the work area's bottom colour.
  EXPECT_EQ(CDictDialogBar::BottomColor(500, 1000), BlendColors(0xFDFCFB, 0xD3CFCC, 0.5));
  EXPECT_EQ(CDictDialogBar::BottomColor(1000, 1000), 0xD3CFCCu);
  const QImage img = CDictDialogBar::PaintBackground(QSize(80, 200), 200).toImage();
  EXPECT_EQ(FromQColor(img.pixelColor(79, 100)), CDictDialogBar::kLineColor);
  EXPECT_EQ(FromQColor(img.pixelColor(0, 0)), 0xFDFCFBu);
  EXPECT_EQ(FromQColor(img.pixelColor(78, 0)), BlendColors(0xFDFCFB, 0xABAAA9, 0.4));
  const COLORREF bottomOfShade = FromQColor(img.pixelColor(78, 199));
  const COLORREF bottomOfPanel = FromQColor(img.pixelColor(10, 199));
  EXPECT_LT(GreenOf(bottomOfShade), GreenOf(bottomOfPanel));
  EXPECT_NEAR(GreenOf(bottomOfPanel), GreenOf(0xD3CFCC), 1);
}

TEST_F(DictDialogBarTest, RepaintingAfterAResizeMakesANewBackground) {
  Create(PanelId::rhymeSimplePanel);
  panel->repaint();
  const QSize before = panel->GetBackground().size();
  EXPECT_EQ(before, panel->size());
  panel->resize(panel->width(), panel->height() + 50);
  panel->repaint();
  EXPECT_EQ(panel->GetBackground().size(), panel->size());
  EXPECT_NE(panel->GetBackground().size(), before);
}

}  // namespace
