// The grammatical view as a window, offscreen, with no dictionary loaded: its panel read
// into the query and shown back, and Back on a message card with nothing behind it.
#include "views/MorphView.h"

#include <gtest/gtest.h>

namespace {

class MorphViewTest : public ::testing::Test {
 protected:
  // Both dictionaries are freshly made with nothing loaded, and the host is null. InitialUpdate
  // builds the panel's combos before any check reads them.
  MorphViewTest()
      : view(CoreLib::CPtr<DictLib::MorphDict>(new DictLib::MorphDict),
             CoreLib::CPtr<PhoneticsLib::PhoneticDict>(new PhoneticsLib::PhoneticDict), nullptr) {
    view.InitialUpdate();
  }
  CMorphView view;
};

TEST_F(MorphViewTest, TheLongWordsItemStoresEightToFifteenAndIsShownForIt) {
  CNumberComboBox* syllables = view.GetSyllableCombo();
  ASSERT_NE(syllables, nullptr);
  ASSERT_EQ(syllables->GetItemCount(), 9);
  EXPECT_EQ(syllables->GetItemText(8), QStringLiteral(">7"));
  ASSERT_NE(view.GetModeCombo(), nullptr);
  EXPECT_EQ(view.GetModeCombo()->count(), 4);

  DictLib::MorphQueryParameters& p = view.GetOutput().getMorphParameters();
  EXPECT_EQ(syllables->GetSelectedData(), 0) << "the default range shows \"все\"";
  syllables->SelectByData(8);
  // ReadFilterPanel copies the combos into the query parameters: data 8 becomes 8 to 15. Reading
  // the panel also leaves the yo-variants search on.
  view.ReadFilterPanel();
  EXPECT_EQ(p.Syllables, (DictLib::IntRange{8, 15}));
  EXPECT_TRUE(p.YoVariantsSearch);

  p.Syllables = {3, 3};
  // ShowQueryParameters goes the other way. {3, 3} shows item 3, {8, 15} item 8, and the full {1,
  // 15} item 0.
  view.ShowQueryParameters();
  EXPECT_EQ(syllables->GetSelectedData(), 3);
  p.Syllables = {8, 15};
  view.ShowQueryParameters();
  EXPECT_EQ(syllables->GetSelectedData(), 8);
  p.Syllables = {1, 15};
  view.ShowQueryParameters();
  EXPECT_EQ(syllables->GetSelectedData(), 0);

  view.GetPartOfSpeechCombo()->SelectByData(1);
  view.ReadFilterPanel();
  EXPECT_EQ(int(p.PartOfSpeech), 0) << "item 1 is the first category";
  view.ResetFilters();
  EXPECT_TRUE(view.AreFiltersAtDefaults());
}

TEST_F(MorphViewTest, BackOnAMessageCardWithAnEmptyHistoryStaysPut) {
  view.SetCardShown(true);
  view.SetCardKind(CDictView::CardKind::error);
  bool moved = true;
  // With no history behind the error card, Back must neither throw nor move. It returns false and
  // leaves the same card shown.
  EXPECT_NO_THROW(moved = view.NavigateBack());
  EXPECT_FALSE(moved);
  EXPECT_TRUE(view.IsCardShown());
  EXPECT_EQ(view.GetCardKind(), CDictView::CardKind::error);
}

TEST_F(MorphViewTest, TheAboutPageNamesBothDictionaries) {
  // An empty text is passed. The word edit shows the plural title because this view reads two
  // dictionaries.
  ASSERT_TRUE(view.ShowDictionaryAbout(CoreLib::StrEx()));
  EXPECT_EQ(view.GetCardKind(), CDictView::CardKind::aboutPage);
  EXPECT_TRUE(view.IsDictionaryAboutShown());
  EXPECT_EQ(view.GetWordEdit()->text(), QStringLiteral("О словарях"));
}

}  // namespace
