// The card views as windows, offscreen, with no dictionary loaded: their filter panel,
// the card keys and the opening of a word from any list the view shows.
#include "views/XmlDictView.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

#include "controls/ListCtrlEx.h"
#include "semantics/semtest_util.h"

namespace {

CWordView::Word word(const char* utf8) {
  CWordView::Word w;
  w.assign(semtest::w(utf8).c_str());
  return w;
}

TEST(CardView, ThePanelOffersTheFourDetailLevelsAndTheKeysWalkThem) {
  CSynonymView view(nullptr, nullptr);
  view.InitialUpdate();
  CListCtrlEx* details = view.GetDetailList();
  ASSERT_NE(details, nullptr);
  ASSERT_EQ(details->GetItemCount(), 4);
  EXPECT_EQ(details->GetSelectedIndex(), 3) << "full detail by default";
  EXPECT_EQ(view.GetDictionaries().getSize(), 2) << "both synonym files are searched";
  EXPECT_TRUE(view.GetReferenceEntriesCheck()->isChecked());

  EXPECT_FALSE(view.StepDetailLevel(1)) << "nothing beyond full";
  details->EnableItem(2, false);
  EXPECT_TRUE(view.StepDetailLevel(-1));
  EXPECT_EQ(details->GetSelectedIndex(), 1) << "a disabled level is skipped";
  EXPECT_TRUE(view.StepDetailLevel(-1));
  EXPECT_FALSE(view.StepDetailLevel(-1)) << "nothing below minimal";
  EXPECT_EQ(view.GetDetailLevel(), 0);

  view.ResetFilters();
  EXPECT_EQ(details->GetSelectedIndex(), 3);
  EXPECT_EQ(view.GetDetailLevel(), 3);
}

TEST(CardView, TheEpithetViewNamesItsReferenceEntriesReverse) {
  CEpithetView view(nullptr, nullptr);
  view.InitialUpdate();
  ASSERT_NE(view.GetReferenceEntriesCheck(), nullptr);
  EXPECT_EQ(view.GetReferenceEntriesCheck()->text().simplified(),
            QStringLiteral("Обратные статьи"));
  EXPECT_EQ(view.GetDictType(), DictLib::DictType::epithets);
  CExplanatoryView explanatory(nullptr, nullptr);
  EXPECT_EQ(explanatory.GetDictType(), DictLib::DictType::explanatory);
}

TEST(CardView, AWordOpenedFromAnyListIsQueriedAndNeverRaises) {
  CSynonymView view(nullptr, nullptr);
  view.InitialUpdate();
  for (std::uint8_t mode :
       {CDictView::searchMode, CDictView::historyMode, CDictView::favoritesMode}) {
    SCOPED_TRACE(int(mode));
    view.SetListMode(mode);
    // The second time the word is in the input already: the query is asked for again.
    for (int pass = 0; pass < 2; ++pass) {
      bool queried = false;
      EXPECT_NO_THROW(queried = view.QueryWordFromLink(word("кот")));
      EXPECT_TRUE(queried);
    }
  }
}

TEST(CardView, ANumberedLinkIsFollowedUntilTheNextTypedText) {
  CSynonymView view(nullptr, nullptr);
  view.InitialUpdate();
  view.QueryLinkedWord(word("лук"), 1, 2, CoreLib::StrEx(semtest::w("Второй").c_str()));
  EXPECT_TRUE(view.GetFollowedLink().hasKey());
  EXPECT_EQ(view.GetFollowedLink().key.numbering.sense, 2);
  EXPECT_FALSE(view.IsQueryTypedFlag());
  view.OnInputTextChanged();
  EXPECT_FALSE(view.GetFollowedLink().hasKey());
  EXPECT_TRUE(view.GetFollowedLink().target.isEmpty());
}

TEST(CardView, TheAboutPageStaysWhenItNamesItselfInTheInput) {
  CSynonymView view(nullptr, nullptr);
  view.InitialUpdate();
  ASSERT_TRUE(view.ShowDictionaryAbout(CoreLib::StrEx()));
  EXPECT_TRUE(view.IsCardShown());
  EXPECT_EQ(view.GetCardKind(), 5);
  EXPECT_TRUE(view.IsDictionaryAboutShown());
  EXPECT_EQ(view.GetWordEdit()->text(), QStringLiteral("О словарях")) << "two synonym files";
}

// The first row under an empty input stands for the dictionaries: Enter or a click on it
// opens their description, never a search for the row's words.
TEST(CardView, TheFirstRowUnderAnEmptyInputOpensTheDescription) {
  CSynonymView view(nullptr, nullptr);
  view.InitialUpdate();
  view.OnInputTextChanged();
  IWordListCtrl* list = view.GetList();
  ASSERT_TRUE(QTest::qWaitFor([&] { return list->GetCount() > 0; }));
  EXPECT_EQ(list->GetOutputWord(0)->getWord().c_str(), semtest::w("О словарях"));
  EXPECT_FALSE(view.QueryListItem(0));
  EXPECT_TRUE(view.IsDictionaryAboutShown());
  EXPECT_EQ(view.GetWordEdit()->text(), QStringLiteral("О словарях"));
}

}  // namespace
