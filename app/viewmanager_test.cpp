/*
 * Tests CViewManager's record list, its text form, the choice of the current record and view
 * switching, using a fake view and a fixture. The fixture builds a manager over a QStackedWidget
 * with two callbacks: a factory that makes a TestView, or nullptr for types listed in noView, and
 * a file check that accepts a name only when it is among the settings' dictionary files of a
 * present type. Each test loads a list text first and calls CreateViews before it looks at views,
 * because views exist only after that call.
 */
#include "app/ViewManager.h"

#include <gtest/gtest.h>

#include <QStackedWidget>
#include <set>

#include "appdata/AppSettings.h"
#include "dictlib/settings/IniStoreTesting.h"

using CoreLib::StrEx;
using DictLib::DictType;

namespace {

// Records the last word it was asked and counts queries and cancels. Its plain fields let tests
// set history, typed and info-page states directly to steer the manager.
class TestView : public CShellView {
 public:
  TestView(DictType type, QWidget* parent) : CShellView(parent), type(type) {}
  DictType GetDictType() const override { return type; }
  QString GetQueryWord() const override { return word; }
  // Counting each call lets a test tell a carried query (queries rises) from a switch that carries
  // only a description (queries stays 0).
  void QueryWord(const QString& w) override {
    word = w;
    ++queries;
  }
  // Routed through QueryWord so a clipboard query is counted the same way.
  void ClipboardQuery(const QString& text, bool) override { QueryWord(text); }
  bool IsInfoPageShown() const override { return infoPage; }
  bool IsDescriptionShown() const override { return description; }
  // Showing a description sets both flags and leaving clears both, so the old view's
  // IsInfoPageShown shows whether the manager made it leave.
  void ShowDescription() override { infoPage = description = true; }
  void LeaveInfoPage() override { infoPage = description = false; }
  bool HasHistory() const override { return history; }
  void CancelOperation() override { ++cancels; }
  ListMode GetListMode() const override { return listMode; }
  // Returns whether the mode actually changed: setting history while already in history returns
  // false.
  bool SetListMode(ListMode mode) override {
    const bool changed = mode != listMode;
    listMode = mode;
    return changed;
  }
  bool IsQueryTyped() const override { return typed; }
  void SetQueryTyped(bool t) override { typed = t; }

  DictType type;
  ListMode listMode = ListMode::search;
  bool typed = false;
  QString word;
  int queries = 0, cancels = 0;
  bool infoPage = false, description = false, history = false;
};

// Files of the types given are there; views of the types in `noView` cannot be made.
struct Fixture {
  // present holds the types whose files the check finds, and noView holds the types whose factory
  // returns nullptr. With present empty, every file check fails.
  explicit Fixture(std::set<int> present, std::set<int> noView = {})
      : manager(
            &stack,
            [noView](DictType type, QWidget* parent) -> CShellView* {
              return noView.count(type.value) ? nullptr : new TestView(type, parent);
            },
            [present](const StrEx& name) {
              for (int type : present)
                for (const StrEx& file :
                     GetAppSettings().GetDictionaryFiles(DictType(std::uint8_t(type))))
                  if (file == name) return true;
              return false;
            }) {}
  // The cast assumes the view came from this fixture's factory. data() is null when no view was
  // made, which the tests compare against nullptr.
  TestView* view(int i) { return static_cast<TestView*>(manager.GetInfo(i).view.data()); }
  std::vector<int> order() {
    std::vector<int> types;
    for (int i = 0; i < manager.GetCount(); ++i) types.push_back(manager.GetInfo(i).dictType.value);
    return types;
  }
  // Declared before manager, so it is constructed first and its address is valid when passed in.
  // It is destroyed after manager.
  QStackedWidget stack;
  CViewManager manager;
};

const std::set<int> kAll = {DictType::morphologic, DictType::explanatory, DictType::synonyms,
                            DictType::rhymes, DictType::epithets};
// The record order that an empty or rejected list text leaves, as the tests check.
const std::vector<int> kDefaultOrder = {DictType::morphologic, DictType::explanatory,
                                        DictType::synonyms, DictType::rhymes, DictType::epithets};

TEST(ViewManager, ListTextRoundTripsAndDamagedTextsFallBackToTheDefaults) {
  Fixture f(kAll);
  // The text starts with the current type and then gives type=flag pairs in record order, so this
  // text gives the order R, S, m, e, ex with S current.
  EXPECT_TRUE(f.manager.LoadViewList("S,R=+,S=-,m=+,e=+,ex=+"));
  EXPECT_EQ(f.order(),
            (std::vector<int>{DictType::rhymes, DictType::synonyms, DictType::morphologic,
                              DictType::epithets, DictType::explanatory}));
  EXPECT_EQ(f.manager.GetCurrentInfo().dictType, DictType::synonyms);
  // Availability comes from the files, not from the text.
  EXPECT_EQ(f.manager.SaveViewList(), StrEx("S,R=+,S=+,m=+,e=+,ex=+"));

  struct Case {
    const char* text;
    const char* why;
  };
  // Each text must be rejected and leave the default order with rhymes current. The cases cover a
  // wrong item count, a duplicate type, an unknown type, an unreadable current type and an
  // unreadable flag.
  const Case damaged[] = {
      {"", "empty"},
      {"R,R=+,S=+,m=+,e=+", "four dictionaries"},
      {"R,R=+,S=+,m=+,e=+,e=+", "one type twice"},
      {"R,R=+,S=+,m=+,e=+,ex=+,ex=+", "six items"},
      {"R,R=+,S=+,m=+,e=+,A=+", "a type with no view"},
      {"nonsense,R=+,S=+,m=+,e=+,ex=+", "no current type"},
      {"R,R=?,S=+,m=+,e=+,ex=+", "no flag"},
  };
  for (const Case& c : damaged) {
    EXPECT_FALSE(f.manager.LoadViewList(c.text)) << c.why;
    EXPECT_EQ(f.order(), kDefaultOrder) << c.why;
    EXPECT_EQ(f.manager.GetCurrentInfo().dictType, DictType::rhymes) << c.why;
  }
}

// A view whose dictionary failed to load leaves the list for this run; the saved list keeps
// the user's choice, so the next start tries the file again.
TEST(ViewManager, ADictionaryThatFailsToLoadNeverChangesTheSavedChoice) {
  Fixture f(kAll);
  f.manager.LoadViewList("m,m=+,ex=+,S=+,R=+,e=+");
  // In the order m, ex, S, R, e, index 3 is rhymes. Its availability changes only for this run, so
  // SaveViewList writes the same text before and after.
  ASSERT_TRUE(f.manager.SetAvailable(3, false));
  EXPECT_FALSE(f.manager.IsAvailable(3));
  EXPECT_EQ(f.manager.SaveViewList(), StrEx("m,m=+,ex=+,S=+,R=+,e=+"));
  // Read again (a later check loads it): nothing changes either.
  ASSERT_TRUE(f.manager.SetAvailable(3, true));
  EXPECT_EQ(f.manager.SaveViewList(), StrEx("m,m=+,ex=+,S=+,R=+,e=+"));
}

TEST(ViewManager, CurrentIsTheFirstAvailableWhenTheSavedOneHasNoFiles) {
  // Only synonyms and epithets have files. The saved current type R has none, so the first
  // available record in the order R, e, S, m, ex becomes current: epithets at index 1.
  Fixture f({DictType::synonyms, DictType::epithets});
  f.manager.LoadViewList("R,R=+,e=+,S=+,m=+,ex=+");
  EXPECT_EQ(f.manager.GetCurrentInfo().dictType, DictType::epithets);
  f.manager.CreateViews();
  EXPECT_EQ(f.manager.ActiveViewOrNull(), f.view(1));
  EXPECT_EQ(f.view(0), nullptr);  // no files, no view
}

TEST(ViewManager, WithoutDictionaryFilesNothingIsCurrentAndSwitchingDoesNothing) {
  // With no files, the empty text gives the default order with every flag off and R as current.
  // Nothing is current (-1), the throwing getters raise invalid_argument, and every switch returns
  // false.
  Fixture f({});
  f.manager.LoadViewList(StrEx());
  f.manager.CreateViews();
  EXPECT_EQ(f.manager.GetCurrentIndex(), -1);
  EXPECT_EQ(f.manager.ActiveViewOrNull(), nullptr);
  EXPECT_THROW(f.manager.GetActiveView(), std::invalid_argument);
  EXPECT_THROW(f.manager.GetCurrentInfo(), std::invalid_argument);
  EXPECT_FALSE(f.manager.SelectNextAvailable(true));
  EXPECT_FALSE(f.manager.SelectPrevAvailable(true));
  EXPECT_FALSE(f.manager.ActivateView(0, true));
  EXPECT_EQ(f.manager.SaveViewList(), StrEx("R,m=-,ex=-,S=-,R=-,e=-"));
}

TEST(ViewManager, NeverActivatesARecordWithoutAView) {
  // Synonyms have their files but their view cannot be made.
  Fixture f(kAll, {DictType::synonyms});
  f.manager.LoadViewList(StrEx());
  f.manager.CreateViews();
  const int synonyms = f.manager.FindViewByCommand(42002, false);
  EXPECT_FALSE(f.manager.ActivateView(synonyms, false));
  EXPECT_EQ(f.manager.GetCurrentInfo().dictType, DictType::rhymes);
  // Next and previous pass over it.
  const int rhymes = f.manager.GetCurrentIndex();
  f.manager.ActivateView(1, false);
  ASSERT_TRUE(f.manager.SelectNextAvailable(false));
  EXPECT_EQ(f.manager.GetCurrentIndex(), rhymes);
}

TEST(ViewManager, ACurrentRecordWhoseViewCannotBeMadeLeavesNoneCurrent) {
  // Rhymes, the default current type, has no view, so no record is current. ActivateView(0, true)
  // still succeeds, but with no old view there is no word to carry, so queries stays 0.
  Fixture f(kAll, {DictType::rhymes});
  f.manager.LoadViewList(StrEx());
  f.manager.CreateViews();
  EXPECT_EQ(f.manager.GetCurrentIndex(), -1);
  // With no old view, switching still works: there is only nothing to carry.
  EXPECT_TRUE(f.manager.ActivateView(0, true));
  EXPECT_EQ(f.view(0)->queries, 0);
  EXPECT_EQ(f.manager.ActiveViewOrNull(), f.view(0));
}

TEST(ViewManager, SwitchingCarriesTheQueryOrTheDescriptionAndCancelsTheOldRun) {
  // The default current is rhymes at index 3. Switching with carry copies its word into view 0,
  // calls CancelOperation on the old view once and shows view 0 in the stack.
  Fixture f(kAll);
  f.manager.LoadViewList(StrEx());
  f.manager.CreateViews();
  TestView* rhymes = f.view(3);
  rhymes->word = QStringLiteral("кошка");
  ASSERT_TRUE(f.manager.ActivateView(0, true));
  EXPECT_EQ(f.view(0)->word, QStringLiteral("кошка"));
  EXPECT_EQ(rhymes->cancels, 1);
  EXPECT_EQ(f.stack.currentWidget(), f.view(0));

  // Without carrying, the new view keeps its own word.
  f.view(0)->word = QStringLiteral("дом");
  ASSERT_TRUE(f.manager.ActivateView(2, false));
  EXPECT_TRUE(f.view(2)->word.isEmpty());

  // From a description, the next view shows its own description, no query.
  f.view(2)->word = QStringLiteral("лес");
  f.view(2)->ShowDescription();
  // The old view shows a description, so the new view shows its own description instead of
  // querying. The old view is made to leave its info page.
  ASSERT_TRUE(f.manager.ActivateView(4, true));
  EXPECT_TRUE(f.view(4)->IsDescriptionShown());
  EXPECT_EQ(f.view(4)->queries, 0);
  EXPECT_FALSE(f.view(2)->IsInfoPageShown());  // the old view left it
  // Activating the current record again changes nothing.
  EXPECT_FALSE(f.manager.ActivateView(4, true));
}

TEST(ViewManager, InHistoryModeNextSkipsDictionariesWithoutHistory) {
  // The order is m, ex, S, R, e with m current. In history mode, next skips ex and S, which have
  // no history, and lands on R at index 3, which also takes on the history list mode.
  Fixture f(kAll);
  f.manager.LoadViewList("m,m=+,ex=+,S=+,R=+,e=+");
  f.manager.CreateViews();
  f.view(0)->SetListMode(CShellView::ListMode::history);
  f.view(3)->history = true;
  ASSERT_TRUE(f.manager.SelectNextAvailable(false));
  EXPECT_EQ(f.manager.GetCurrentIndex(), 3);
  EXPECT_EQ(f.view(3)->GetListMode(), CShellView::ListMode::history);
  // Backwards and wrapping: only the first has none, so the list mode falls back there.
  f.view(0)->history = false;
  // Backwards from index 3, indexes 2, 1, 0 and 4 all lack history, so nothing is selected. Once
  // view 3 is back in search mode, previous simply moves to index 2.
  EXPECT_FALSE(f.manager.SelectPrevAvailable(false));
  f.view(3)->SetListMode(CShellView::ListMode::search);
  ASSERT_TRUE(f.manager.SelectPrevAvailable(false));
  EXPECT_EQ(f.manager.GetCurrentIndex(), 2);
}

}  // namespace
