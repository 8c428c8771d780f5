/*
 * Tests Categories, where groups added in order cover consecutive runs of item indexes, and the
 * syllable-count labels, which follow the current language. It tests the per-group expanded and
 * checked statuses of WordListGroups, which are made on demand. It also tests the HTML that
 * WordListGroupsHtml writes for group headers: a toggle icon, then "name: count", and on the first
 * header only, an optional dictionary link. The tests check how truncated counts are marked and
 * that dictionary titles are escaped. Out-of-range group or item indexes throw
 * std::invalid_argument.
 */
#include "dictlib/results/WordListGroups.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "corelib/Alphabet.h"
#include "corelib/HtmlText.h"
#include "platform/Cp1251Literal.h"

using namespace DictLib;
using CoreLib::StrEx;
using namespace CoreLib::literals;

namespace {

// Each group is named "g<id>" and receives its id; the counts give the item runs in order.
void addGroups(Categories& c, std::initializer_list<int> counts) {
  int id = 0;
  // The comma operator increments id after each add.
  for (int n : counts) c.addCategory(CoreLib::formatString("g%d", id), n, id), ++id;
}

}  // namespace

TEST(Categories, GroupsCoverConsecutiveRunsOfItems) {
  Categories c;
  // With counts 3, 0, 2, group 0 holds items 0..2, group 1 starts at 3 but is empty, and group 2
  // holds items 3..4, so item 5 lies in no group.
  addGroups(c, {3, 0, 2});
  EXPECT_EQ(c.getFirstItemOfCategory(0), 0);
  EXPECT_EQ(c.getFirstItemOfCategory(2), 3);
  EXPECT_EQ(c.findCategoryOfItem(0), 0);
  EXPECT_EQ(c.findCategoryOfItem(2), 0);
  EXPECT_EQ(c.findCategoryOfItem(3), 2);  // the empty group holds nothing
  EXPECT_EQ(c.findCategoryOfItem(5), -1);
  // Only three groups exist, so index 3 throws, as does a negative item.
  EXPECT_THROW(c.getFirstItemOfCategory(3), std::invalid_argument);
  EXPECT_THROW(c.findCategoryOfItem(-1), std::invalid_argument);
  EXPECT_EQ(c[2].secondCount, 2);
}

TEST(Categories, SyllableCountNamesFollowTheAlphabetsLanguage) {
  CoreLib::setLanguage(CoreLib::LangRussian);
  // Zero yields the all-syllables label; the Russian noun takes the forms for 1, for 2 to 4, and
  // for 5 and up.
  EXPECT_STREQ(syllableCountName(0).c_str(), "Все слоги"_w);
  EXPECT_STREQ(syllableCountName(1).c_str(), "1 слог"_w);
  EXPECT_STREQ(syllableCountName(4).c_str(), "4 слога"_w);
  EXPECT_STREQ(syllableCountName(7).c_str(), "7 слогов"_w);
  CoreLib::setLanguage(CoreLib::LangEnglish);
  EXPECT_STREQ(syllableCountName(2).c_str(), "2 syllables");
  EXPECT_STREQ(syllableCountName(12).c_str(), "12 syllables");
  // Russian is restored because later tests here expect Russian labels.
  CoreLib::setLanguage(CoreLib::LangRussian);
}

TEST(WordListGroups, StatusesAreMadeOnDemandExpandedAndUnticked) {
  WordListGroups g;
  // A list with no groups reports both all expanded and all collapsed.
  EXPECT_TRUE(g.areAllExpanded());
  EXPECT_TRUE(g.areAllCollapsed());
  addGroups(g, {1, 1, 1, 1, 1, 1, 1});
  EXPECT_THROW(g.getStatus(7), std::invalid_argument);
  EXPECT_THROW(g.getStatus(-1), std::invalid_argument);
  // Asking for status 5 makes it on demand, starting expanded and unchecked, and the lower indexes
  // read the same defaults.
  WordListGroups::Status& s = g.getStatus(5);
  EXPECT_EQ(s.expanded, 1);
  EXPECT_EQ(s.checked, 0);
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(g.isExpanded(i));
    EXPECT_FALSE(g.isChecked(i));
  }
  // The setters return whether anything changed, so repeating the same value gives false.
  EXPECT_TRUE(g.setExpanded(2, false));
  EXPECT_FALSE(g.setExpanded(2, false));
  EXPECT_FALSE(g.areAllExpanded());
  EXPECT_FALSE(g.areAllCollapsed());
  EXPECT_TRUE(g.setAllChecked(true));
  EXPECT_FALSE(g.setAllChecked(true));
  EXPECT_TRUE(g.isChecked(6));
  for (int i = 0; i < 7; ++i) g.setExpanded(i, false);
  EXPECT_TRUE(g.areAllCollapsed());
  // After removeAll the list is empty again and reports all expanded once more.
  g.removeAll();
  EXPECT_EQ(g.getCount(), 0);
  EXPECT_TRUE(g.areAllExpanded());
}

TEST(WordListGroupsHtml, HeadersShowIconNameCountAndTheDictionaryLink) {
  CoreLib::setLanguage(CoreLib::LangRussian);
  WordListGroups g;
  addGroups(g, {12, 3});
  // A collapsed group shows the plus icon with the expand text; an expanded one shows the minus
  // icon with the collapse text.
  g.setExpanded(1, false);
  WordListGroupsHtml html(g);
  EXPECT_FALSE(html.allFlagged());
  const std::string minus = CoreLib::pathToFileUrl(u"small_minus.png").c_str();
  const std::string plus = CoreLib::pathToFileUrl(u"small_plus.png").c_str();
  EXPECT_EQ(html.writeGroupHeader(0).c_str(),
            "<img src='" + minus + "' width=11 height=11 alt='" + "свернуть группу"_w + "'>g0: 12");
  EXPECT_EQ(html.writeGroup(1).c_str(), "<div class='group'><img src='" + plus +
                                            "' width=11 height=11 alt='" + "раскрыть группу"_w +
                                            "'>g1: 3</div>");

  EXPECT_TRUE(html.setDictionary("rus_rhymes", "Словарь рифм"_w));
  // Setting the same name and title again changes nothing and returns false.
  EXPECT_FALSE(html.setDictionary("rus_rhymes", "Словарь рифм"_w));
  std::string first = html.writeGroupHeader(0).c_str();
  EXPECT_NE(
      first.find(std::string("g0: 12<span class=\"EntryDict\"><a msg=\"@dict_about#rus_rhymes\" "
                             "title=\"") +
                 "Словарь рифм"_w + "\">rus_rhymes</a></span>"),
      std::string::npos);
  // Only the first group's header carries the dictionary link.
  EXPECT_EQ(std::string(html.writeGroupHeader(1).c_str()).find("EntryDict"), std::string::npos);

  // An empty name: the title becomes the name and the tooltip is the default one.
  EXPECT_TRUE(html.setDictionary("", "Рифмы"_w));
  first = html.writeGroupHeader(0).c_str();
  EXPECT_NE(first.find(std::string("@dict_about#") + "Рифмы"_w + "\" title=\"" + "О словаре"_w +
                       "\">" + "Рифмы"_w + "</a>"),
            std::string::npos);
  // Index 2 is past the two groups.
  EXPECT_THROW(html.writeGroupHeader(2), std::invalid_argument);
}

// A flagged count is a lower bound: it is marked unless every one of several groups is
// flagged (then the list says so once for all).
TEST(WordListGroupsHtml, FlaggedCountsAreMarkedUnlessAllOfSeveralAre) {
  struct Case {
    std::initializer_list<int> counts;
    std::initializer_list<bool> flags;
    const char* firstHeaderEnd;
  } cases[] = {
      {{5, 4}, {true, true}, "g0: 5"},
      {{5, 4}, {true, false}, "g0: &gt;5"},
      {{5}, {true}, "g0: &gt;5"},
      {{5, 4}, {false, false}, "g0: 5"},
  };
  for (const Case& c : cases) {
    WordListGroups g;
    addGroups(g, c.counts);
    int i = 0;
    for (bool f : c.flags) g[i++].truncated = f;
    WordListGroupsHtml html(g);
    std::string header = html.writeGroupHeader(0).c_str();
    // Searching for "'>g0" and skipping two characters leaves the text after the icon tag.
    EXPECT_EQ(header.substr(header.find("'>g0") + 2), c.firstHeaderEnd);
  }
}

TEST(WordListGroupsHtml, ADictionaryTitleCannotBreakThePage) {
  WordListGroups g;
  addGroups(g, {1});
  WordListGroupsHtml html(g);
  // The quote and angle brackets in the title are escaped, so no tag reaches the page.
  html.setDictionary("d", "a\"><script>");
  std::string header = html.writeGroupHeader(0).c_str();
  EXPECT_EQ(header.find("<script>"), std::string::npos);
  EXPECT_NE(header.find("title=\"a&quot;&gt;&lt;script&gt;\""), std::string::npos);
}
