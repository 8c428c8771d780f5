/*
 * Tests how CognateWords folds a list of stressed Russian words into groups that share a stem,
 * using the prefix and root lists set up by the fixture. A group that holds the bare stem shows
 * its prefixes in round brackets; a group without it shows them in square brackets, and differing
 * endings follow the stem in square brackets. Each test builds a MarkedList, passes it to
 * CognateWords, calls build(), and compares the groups as text through items(). Members, HTML
 * output, categories and sorting are checked on the built object directly.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "corelib/HtmlPage.h"
#include "dictlib/results/Categories.h"
#include "dictlib/results/FixedListTesting.h"
#include "dictlib/results/ResultWords.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"
#include "rhymelib/CognateWords.h"

using namespace CoreLib::literals;
using namespace DictLib;

namespace {

// One input word: its text with the stress mark, and the part-of-speech class it is listed under.
struct MarkedWord {
  const char* marked;  // the stress as an apostrophe after its vowel
  // One of kNoun, kAdjective or kVerb in these tests; CognateWords groups and categorises by it.
  int pos;
};

// A fixed list of words, searched at once.
class MarkedList : public Testing::FixedList {
 public:
  // Immediate mode and the badness range are set before requestSearch(), so the search it starts
  // already uses them and the list holds its words before CognateWords reads it.
  explicit MarkedList(std::initializer_list<MarkedWord> list) {
    for (const MarkedWord& m : list) add(Testing::markedWord(m.marked, m.pos));
    setImmediate(true);
    setBadnessRange({0, 15});
    requestSearch();
  }
};

// Part-of-speech class ids as plain ints, used to fill MarkedWord::pos and to compare with
// categoryCount() and Category::id.
constexpr int kNoun = PartOfSpeechClass::noun, kAdjective = PartOfSpeechClass::adjective,
              kVerb = PartOfSpeechClass::verb;

// The library's text is cp1251; converting it lets results compare against the UTF-8 literals in
// the expectations.
std::string utf8(const CoreLib::StrEx& s) { return Platform::cp1251ToUtf8(s.c_str()); }

// Each group as written: prefixes, the stem with its stress mark, endings.
std::vector<std::string> items(const CognateWords& words) {
  std::vector<std::string> out;
  // getCount() needs a non-const object, hence the const_cast; the loop only reads the groups.
  for (int i = 0; i < const_cast<CognateWords&>(words).getCount(); ++i) {
    const CognateWordGroup& g = words.groupAt(i);
    // The stem is rebuilt as a word carrying the group's accent, so toMarkedText(true) puts the
    // apostrophe after the stressed vowel; the prefix text goes before it and the endings text
    // after, giving for example "(пере, при)ходи'ть".
    CoreLib::WordT<CoreLib::StrEx> stem(g.c_str());
    stem.accent = g.accent;
    out.push_back(utf8(g.prefixesText()) + utf8(stem.toMarkedText(true)) + utf8(g.endingsText()));
  }
  return out;
}

// Linear search, so the checks do not depend on the order of the groups.
bool contains(const std::vector<std::string>& items, const std::string& item) {
  for (const auto& i : items)
    if (i == item) return true;
  return false;
}

// Grouping only finds the prefixes and roots named in these lists; WithoutListsNothingIsGrouped
// shows that an empty set groups nothing.
class CognateGrouping : public ::testing::Test {
 protected:
  void SetUp() override {
    CoreLib::setLanguage(CoreLib::LangRussian);
    // These cover every prefix the verb tests cut off, including "пере" and "за", which together
    // make "переза" when double prefixes are allowed.
    lists.setLines(CognateWordLists::SimplePrefixes,
                   {"в"_w, "вы"_w, "за"_w, "на"_w, "о"_w, "пере"_w, "по"_w, "при"_w, "про"_w,
                    "раз"_w, "с"_w, "у"_w});
    // First parts of compound nouns such as "пароход"; the base roots below supply their second
    // parts, "ход" and "лёт".
    lists.setLines(CognateWordLists::ComplexPrefixes, {"само"_w, "паро"_w});
    lists.setLines(CognateWordLists::BaseRoots, {"ход"_w, "лёт"_w});
  }
  // The CognateWords object lives only inside this call, so its groups are turned into strings
  // before it goes out of scope.
  std::vector<std::string> grouped(MarkedList& list, bool allowDoublePrefixes = false) {
    CognateWords words(list, allowDoublePrefixes, 0, &lists);
    EXPECT_TRUE(words.build());
    return items(words);
  }

  // Passed to every CognateWords by pointer, so it must outlive them; each test gets a fresh copy
  // from SetUp.
  CognateWordLists lists;
};

}  // namespace

// "броди'ть" shares only "оди'ть" with the stem, and "про" + "води'ть" leaves a stem no other word
// has, so both stay alone and the list makes three groups.
TEST_F(CognateGrouping, VerbsWithPrefixesShareTheirStem) {
  MarkedList list({{"ходи'ть"_w, kVerb},
                   {"приходи'ть"_w, kVerb},
                   {"переходи'ть"_w, kVerb},
                   {"броди'ть"_w, kVerb},
                   {"проводи'ть"_w, kVerb}});
  auto groups = grouped(list);
  // PrintToString shows the whole group list when the check fails.
  EXPECT_TRUE(contains(groups, "(пере, при)ходи'ть")) << ::testing::PrintToString(groups);
  EXPECT_TRUE(contains(groups, "броди'ть"));
  EXPECT_TRUE(contains(groups, "проводи'ть"));
  EXPECT_EQ(groups.size(), 3u);
}

// With no bare "ходи'ть" the three prefixed verbs still form one group; the prefixes come out in
// alphabetical order, not in input order.
TEST_F(CognateGrouping, WithoutTheBareStemThePrefixesStandInBrackets) {
  MarkedList list({{"приходи'ть"_w, kVerb}, {"переходи'ть"_w, kVerb}, {"уходи'ть"_w, kVerb}});
  auto groups = grouped(list);
  ASSERT_EQ(groups.size(), 1u) << ::testing::PrintToString(groups);
  EXPECT_EQ(groups[0], "[пере, при, у]ходи'ть");
}

// Even with double prefixes allowed, an empty set of lists leaves each of the four words as its
// own one-member group with no prefix or ending text.
TEST_F(CognateGrouping, WithoutListsNothingIsGrouped) {
  CognateWordLists empty;
  MarkedList list(
      {{"ходи'ть"_w, kVerb}, {"приходи'ть"_w, kVerb}, {"самолёт"_w, kNoun}, {"лёт"_w, kNoun}});
  CognateWords words(list, true, 0, &empty);
  ASSERT_TRUE(words.build());
  ASSERT_EQ(words.getCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(words.groupAt(i).prefixesText().isEmpty());
    EXPECT_TRUE(words.groupAt(i).endingsText().isEmpty());
    EXPECT_EQ(words.groupAt(i).memberCount(), 1);
  }
}

TEST_F(CognateGrouping, ShortNounsTakeASimplePrefixOnlyBetweenVowels) {
  // A noun whose rest is short: "при" + "ход" joins a consonant, so no prefix; verbs and
  // adjectives have no such rule.
  MarkedList nouns({{"хо'д"_w, kNoun}, {"прихо'д"_w, kNoun}});
  // "хо'д" and "прихо'д" stay as two groups.
  EXPECT_EQ(grouped(nouns).size(), 2u);
  MarkedList adjectives({{"хо'дный"_w, kAdjective}, {"перехо'дный"_w, kAdjective}});
  // The same prefix on an adjective does join, and the bare stem in the list puts "пере" in round
  // brackets.
  EXPECT_EQ(grouped(adjectives), std::vector<std::string>{"(пере)хо'дный"});
  // Nouns group through the first parts and the roots of compounds instead.
  MarkedList compounds({{"хо'д"_w, kNoun}, {"парохо'д"_w, kNoun}, {"самохо'д"_w, kNoun}});
  // "паро" and "само" come from the complex prefixes and "ход" from the base roots, so all three
  // nouns form one group.
  EXPECT_EQ(grouped(compounds), std::vector<std::string>{"(паро, само)хо'д"});
}

TEST_F(CognateGrouping, ShortCommonTailsAreNeverGrouped) {
  // "при" + "брел" against "вел": only "ел" in common.
  MarkedList list({{"ве'л"_w, kVerb}, {"прибре'л"_w, kVerb}});
  auto groups = grouped(list);
  // Neither word absorbs the other, so there are two groups.
  EXPECT_EQ(groups.size(), 2u) << ::testing::PrintToString(groups);
}

TEST_F(CognateGrouping, AStressInTheCutOffFrontKeepsAWordOut) {
  // "вы'ходить" is stressed on its prefix: it does not join words stressed in the stem.
  MarkedList list({{"ходи'ть"_w, kVerb}, {"приходи'ть"_w, kVerb}, {"вы'ходить"_w, kVerb}});
  auto groups = grouped(list);
  // Only the pair stressed in the stem joins, although "вы" is a listed prefix.
  EXPECT_TRUE(contains(groups, "(при)ходи'ть")) << ::testing::PrintToString(groups);
  EXPECT_TRUE(contains(groups, "вы'ходить"));
}

// "перезаписа'ть" needs both "пере" and "за" cut off. With single prefixes it stays alone; with
// doubling it joins, and "переза" is shown as one prefix.
TEST_F(CognateGrouping, DoublePrefixesOnlyWhenAllowed) {
  MarkedList list({{"писа'ть"_w, kVerb}, {"переписа'ть"_w, kVerb}, {"перезаписа'ть"_w, kVerb}});
  auto single = grouped(list);
  EXPECT_TRUE(contains(single, "(пере)писа'ть")) << ::testing::PrintToString(single);
  EXPECT_TRUE(contains(single, "перезаписа'ть"));
  // The doubled run groups a second list with the same words.
  MarkedList again({{"писа'ть"_w, kVerb}, {"переписа'ть"_w, kVerb}, {"перезаписа'ть"_w, kVerb}});
  auto doubled = grouped(again, true);
  EXPECT_TRUE(contains(doubled, "(пере, переза)писа'ть")) << ::testing::PrintToString(doubled);
}

TEST_F(CognateGrouping, StemsThatDifferInTheirEndingsMerge) {
  MarkedList list({{"краси'вый"_w, kAdjective}, {"краси'вая"_w, kAdjective}});
  auto groups = grouped(list);
  ASSERT_EQ(groups.size(), 1u) << ::testing::PrintToString(groups);
  // The shared part "краси'в" is the stem and the differing endings follow it in alphabetical
  // order, "ая" before "ый".
  EXPECT_EQ(groups[0], "краси'в[ая, ый]");
}

TEST_F(CognateGrouping, GroupMembers) {
  MarkedList list({{"ходи'ть"_w, kVerb}, {"приходи'ть"_w, kVerb}, {"переходи'ть"_w, kVerb}});
  CognateWords words(list, false, 0, &lists);
  ASSERT_TRUE(words.build());
  ASSERT_EQ(words.getCount(), 1);
  const CognateWordGroup& g = words.groupAt(0);
  // The bare stem is present, so its member comes first among the prefix slots; memberCount counts
  // all three words.
  EXPECT_TRUE(g.hasBareStem());
  EXPECT_EQ(g.memberCount(), 3);
  std::vector<std::string> members;
  // memberWord(p, 0) gives the word for prefix slot p. Slot 0 is the bare stem and the prefixed
  // words follow in alphabetical order of their prefixes.
  for (int p = 0; p < g.prefixCount(); ++p)
    members.push_back(utf8(g.memberWord(p, 0).toMarkedText(true)));
  EXPECT_EQ(members, (std::vector<std::string>{"ходи'ть", "переходи'ть", "приходи'ть"}));

  // writeItem renders the group as HTML: the prefixes go in a "pref" span, the whole is bold, and
  // the stressed vowel is underlined instead of marked with an apostrophe.
  CoreLib::HtmlPage page;
  ASSERT_TRUE(words.writeItem(0, page, WordField::word));
  std::string html = utf8(page.getHtml());
  EXPECT_EQ(html, "<b><span class='pref'>(пере, при)</span>ход<u>и</u>ть</b>");
}

TEST_F(CognateGrouping, CategoriesOnlyByPartOfSpeech) {
  MarkedList list(
      {{"ходи'ть"_w, kVerb}, {"приходи'ть"_w, kVerb}, {"хо'д"_w, kNoun}, {"во'д"_w, kNoun}});
  CognateWords words(list, false, 0, &lists);
  ASSERT_TRUE(words.build());
  // One verb group (ходить with приходить) and two noun groups, since the short nouns "хо'д" and
  // "во'д" join with nothing.
  EXPECT_EQ(words.categoryCount(kVerb), 1);
  EXPECT_EQ(words.categoryCount(kNoun), 2);
  // The count for class 11 is expected to take in all three groups.
  EXPECT_EQ(words.categoryCount(11), 3);
  Categories categories;
  ASSERT_TRUE(words.getCategories(categories));
  int total = 0;
  // The item counts over all headers add up to the three groups, so each group falls under exactly
  // one header.
  for (int c = 0; c < categories.getCount(); ++c) total += categories[c].itemCount;
  EXPECT_EQ(total, 3);

  // sort() returns false when the requested order is already in place and true when it changes.
  // After sorting by word, getCategories() throws, because categories exist only in the
  // part-of-speech order.
  EXPECT_FALSE(words.sort(SortOrder(WordField::partOfSpeech, 0), true)) << "the current order";
  EXPECT_TRUE(words.sort(SortOrder(WordField::word, 0), true));
  EXPECT_THROW(words.getCategories(categories), std::invalid_argument);
}

TEST_F(CognateGrouping, DescendingGroupsKeepTheirHeadersInStep) {
  MarkedList list({{"ходи'ть"_w, kVerb},
                   {"приходи'ть"_w, kVerb},
                   {"хо'д"_w, kNoun},
                   {"во'д"_w, kNoun},
                   {"молодо'й"_w, kAdjective}});
  CognateWords words(list, false, 0, &lists);
  ASSERT_TRUE(words.build());
  for (const bool ascending : {true, false}) {
    words.sort(SortOrder(WordField::partOfSpeech, 0), ascending);
    Categories categories;
    ASSERT_TRUE(words.getCategories(categories));
    ASSERT_EQ(categories.getCount(), 3);
    // Ascending puts the noun header first; descending puts the verb header first.
    EXPECT_EQ(categories[0].id, ascending ? kNoun : kVerb);
    // Every group under a header holds words of that header's part of speech.
    for (int c = 0; c < categories.getCount(); ++c) {
      // getFirstItemOfCategory gives the index of a header's first group, and the next itemCount
      // groups must all carry that header's id. A descending sort therefore has to reverse the
      // headers and the groups together.
      const int first = categories.getFirstItemOfCategory(c);
      for (int i = first; i < first + categories[c].itemCount; ++i) {
        EXPECT_EQ(int(words.groupAt(i).partOfSpeech), categories[c].id)
            << "ascending " << ascending << ", group " << i;
      }
    }
  }
}

TEST_F(CognateGrouping, AnEmptyListBuildsNothing) {
  MarkedList list({});
  CognateWords words(list, false, 0, &lists);
  // With no words to group, build() reports false and leaves no groups.
  EXPECT_FALSE(words.build());
  EXPECT_EQ(words.getCount(), 0);
}
