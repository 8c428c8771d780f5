#include "appdata/History.h"

#include <gtest/gtest.h>

#include "appdata/HistoryTesting.h"
#include "appdata/OutputHistoryEntry.h"

namespace {

using namespace HistoryTesting;
using CoreLib::CPtr;

// The entries stand in the order of their last use, which is the order the file keeps: a
// query goes first whatever entry was current, and walking back changes no order.
TEST(History, AQueryGoesFirstAndTheOrderIsTheOrderOfLastUse) {
  History h;
  configure(h);
  EXPECT_TRUE(h.AddEntry(entry("кот")));
  EXPECT_TRUE(h.AddEntry(entry("дом")));
  EXPECT_TRUE(h.AddEntry(entry("сад")));
  EXPECT_EQ(words(h), "сад* дом кот");

  // The current word again: only its parameters and use change.
  CPtr<HistoryEntry> again = entry("сад");
  again->params.setBadnessRange(1, 3);
  EXPECT_FALSE(h.AddEntry(again));
  EXPECT_EQ(words(h), "сад* дом кот");
  EXPECT_EQ(h.GetEntry(0)->useCount, 2);
  EXPECT_EQ(h.GetEntry(0)->params.badness, DictLib::ByteRange(1, 3));

  // A word further down moves up.
  EXPECT_TRUE(h.AddEntry(entry("кот")));
  EXPECT_EQ(words(h), "кот* сад дом");

  // Going back moves nothing; a new word then goes first all the same.
  ASSERT_TRUE(h.MoveNext());
  EXPECT_EQ(words(h), "кот сад* дом");
  EXPECT_TRUE(h.AddEntry(entry("лес")));
  EXPECT_EQ(words(h), "лес* кот сад дом");
  // A use of the entry gone back to, and a favourite made of one, put it first too.
  ASSERT_TRUE(h.MoveNext() && h.MoveNext());
  EXPECT_TRUE(h.TouchCurrent());
  EXPECT_EQ(words(h), "сад* лес кот дом");
  h.SetCurrent(3);
  EXPECT_TRUE(h.SetCurrentKind(HistoryEntryKind::Favorites));
  EXPECT_EQ(words(h), "дом* сад лес кот");
  // Each step kept the last use in order: sorting by it moves nothing, and the current
  // entry stays current.
  h.SetCurrent(2);
  const CPtr<HistoryEntry> current = h.GetCurrentEntry();
  const std::string before = words(h);
  h.SortByLastUse();
  EXPECT_EQ(words(h), before);
  EXPECT_EQ(h.GetCurrentEntry().get(), current.get());
}

TEST(History, RejectsInvalidEntriesAndKeepsItsLimits) {
  History h;
  h.SetOptions(DictLib::DictType::rhymes, 3, 30, false, false, nullptr);
  EXPECT_FALSE(h.AddEntry(nullptr));
  EXPECT_FALSE(h.AddEntry(entry("")));
  CPtr<HistoryEntry> old = entry("кот");
  old->lastUse = DictLib::TimeStamp(0, 0);  // 1970: no plausible date
  EXPECT_FALSE(h.AddEntry(old));
  CPtr<HistoryEntry> unused = entry("кот");
  unused->useCount = 0;
  EXPECT_FALSE(h.AddEntry(unused));
  CPtr<HistoryEntry> badRange = entry("кот");
  badRange->params.badness = DictLib::ByteRange(0, 20);
  EXPECT_FALSE(h.AddEntry(badRange));
  EXPECT_FALSE(h.AddEntry(entry(std::string(31, 'a'))));
  EXPECT_TRUE(h.AddEntry(entry(std::string(30, 'a'))));
  EXPECT_EQ(h.GetCount(), 1);

  // A full history drops its last entry.
  for (const char* w : {"б", "в", "г"}) h.AddEntry(entry(w));
  EXPECT_EQ(words(h), "г* в б");

  // With the word check on, a word of unknown stress needs the checker's approval.
  struct OnlyCat : HistoryWordChecker {
    bool IsAcceptableWord(const CoreLib::WordT<CoreLib::StrEx>& w) override {
      return text(w) == "кот";
    }
  } checker;
  EXPECT_TRUE(h.SetOptions(DictLib::DictType::rhymes, 3, 30, true, false, &checker));
  EXPECT_EQ(h.GetCount(), 0);
  EXPECT_TRUE(h.AddEntry(entry("кот")));
  EXPECT_FALSE(h.AddEntry(entry("пёс")));
  EXPECT_TRUE(h.AddEntry(entry("пёс", 1)));  // a known stress needs no checker
  // Single words only: a phrase goes when the option comes.
  h.SetOptions(DictLib::DictType::rhymes, 0, 0, false, false, nullptr);
  h.AddEntry(entry("кот и пёс"));
  EXPECT_TRUE(h.SetOptions(DictLib::DictType::rhymes, 0, 0, false, true, nullptr));
  EXPECT_EQ(words(h), "пёс кот");
}

TEST(History, FindsWordsFormsAndCompletions) {
  History h;
  configure(h);
  h.AddEntry(entry("замок", 1));
  h.AddEntry(entry("замок", 3));
  h.AddEntry(formEntry("стекло", 5, 100, 0));
  h.AddEntry(formEntry("стекло", 2, 101, 3));  // the same word, another form: its own row
  EXPECT_EQ(words(h), "стекло* стекло замок замок");

  // Word check off: a stress still to be determined matches either.
  EXPECT_EQ(h.FindWord(word("замок", 3)), 2);
  EXPECT_EQ(h.FindWord(word("замок", 1)), 3);
  EXPECT_EQ(h.FindWord(word("замок")), 2);
  EXPECT_EQ(h.FindFormId(std::int32_t(DictLib::FormId(100, 0).pack())), 1);
  EXPECT_EQ(h.FindFormId(-1), -1);

  // Completion: the current entry first, then from the top; a stressed prefix needs the
  // same stressed letter.
  EXPECT_EQ(h.FindCompletion(word("за")), 2);
  EXPECT_EQ(h.FindCompletion(word("за", 1)), 3);
  EXPECT_EQ(h.FindCompletion(word("сте")), 0);
  EXPECT_EQ(h.FindCompletion(word("кит")), -1);
  // The list's prefix search: text only, from a start row either way.
  EXPECT_EQ(h.findByPrefix(Platform::utf8ToCp1251("зам").c_str(), -1, false), 2);
  EXPECT_EQ(h.findByPrefix(Platform::utf8ToCp1251("зам").c_str(), -1, true), 3);
  EXPECT_EQ(h.findByPrefix(Platform::utf8ToCp1251("сте").c_str(), 0, false), 0);
  EXPECT_EQ(h.findByPrefix(Platform::utf8ToCp1251("сте").c_str(), 3, true), 1);

  // The same form again moves that row to the top, not the other word "стекло".
  h.SetCurrent(3);
  EXPECT_TRUE(h.AddEntry(formEntry("стекло", 5, 100, 0)));
  EXPECT_EQ(h.GetEntry(0)->formId, std::int32_t(DictLib::FormId(100, 0).pack()));
  EXPECT_EQ(h.GetCurrentIndex(), 0);
}

TEST(History, RemovingAndMovingKeepTheCurrentPositionRight) {
  History h;
  configure(h);
  for (const char* w : {"а", "б", "в", "г", "д"}) h.AddEntry(entry(w));
  h.SetCurrent(2);  // "в"
  CoreLib::Array<int> rows;
  rows.add(0);
  rows.add(4);
  EXPECT_TRUE(h.RemoveEntries(rows));
  EXPECT_EQ(words(h), "г в* б");
  rows.removeAll();
  rows.add(1);
  h.RemoveEntries(rows);
  EXPECT_EQ(words(h), "г б");
  EXPECT_EQ(h.GetCurrentEntry().get(), nullptr);
  EXPECT_EQ(h.GetCurrentWord().accent, CoreLib::kNoStress);
  EXPECT_EQ(h.GetCurrentKind(), HistoryEntryKind::Unknown);
  EXPECT_THROW(h.SetCurrentKind(HistoryEntryKind::Search), std::invalid_argument);
  EXPECT_FALSE(h.MoveCurrentToFront());
  h.SetCurrent(1);
  EXPECT_TRUE(h.MoveCurrentToFront());
  EXPECT_EQ(words(h), "б г");
  EXPECT_EQ(h.SetCurrent(7), -1);
  EXPECT_THROW(h.GetEntry(2), std::invalid_argument);
  EXPECT_FALSE(h.RemoveEntries(CoreLib::Array<int>()));
}

TEST(History, StoredListsMakeFavourites) {
  History h;
  configure(h);
  h.AddEntry(entry("кот"));
  h.AddEntry(entry("дом"));
  EXPECT_FALSE(h.HasFavorites());
  EXPECT_THROW(h.GetCurrentResultList(), std::invalid_argument);  // no dictionary yet
  h.SetCurrent(1);
  EXPECT_TRUE(h.SetCurrentKind(HistoryEntryKind::Favorites));
  EXPECT_FALSE(h.SetCurrentKind(HistoryEntryKind::Favorites));
  EXPECT_TRUE(h.HasFavorites());
  EXPECT_FALSE(h.CurrentHasList());
  EXPECT_THROW(h.GetCurrentList(), std::invalid_argument);
  h.SetCurrentKind(HistoryEntryKind::SearchResults);
  EXPECT_FALSE(h.HasFavorites());
  EXPECT_FALSE(h.DropStoredList(0));
}

TEST(OutputHistoryEntry, AnswersNoneForBadnessAndFrequency) {
  History h;
  configure(h, DictLib::DictType::morphologic);
  h.AddEntry(formEntry("стекло", 5, 100, 2));
  h.AddEntry(new HistoryEntry(word("дом", 1), DictLib::DGramInfo(), HistoryEntryKind::Search));
  h.SetFormLookup([](std::uint32_t lemma, int index, DictLib::Form& form) {
    if (lemma != 100 || index != 2) return false;
    form.assign("x");
    return true;
  });
  CPtr<DictLib::IOutputWord> out = h.createOutputWord(1);
  ASSERT_TRUE(out);
  EXPECT_EQ(text(out->getWord()), "стекло");
  EXPECT_EQ(out->getBadness(), 15);
  EXPECT_EQ(out->getFrequencyClass(), 15);
  EXPECT_EQ(out->getCount(), -1);
  EXPECT_EQ(out->getTextStyle(), 1);
  EXPECT_TRUE(out->getLastTime().isPlausible());
  EXPECT_TRUE(out->getParametersText().empty());
  ASSERT_NE(out->getForm(), nullptr);
  EXPECT_FALSE(out->getLemma().isNull());
  CPtr<DictLib::IOutputWord> plain = h.createOutputWord(0);
  EXPECT_EQ(plain->getTextStyle(), 2);
  EXPECT_EQ(plain->getForm(), nullptr);
  EXPECT_TRUE(plain->getLemma().isNull());
  EXPECT_THROW(h.createOutputWord(2), std::invalid_argument);
}

}  // namespace
