/*
 * Checks ComplexPhrase notation: how text splits into groups of variants, how the groups multiply
 * into combinations, the cap on that count, building a phrase piece by piece, and reading a phrase
 * back from item HTML. Each fixture test sets the Russian alphabet first. splitAtChars is checked
 * on its own.
 */
#include "dictlib/textdict/ComplexPhrase.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "dictlib/textdict/ItemHtmlPhrase.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;
using namespace DictLib;

namespace {

class ComplexPhrases : public ::testing::Test {
 protected:
  void SetUp() override { CoreLib::setLanguage(CoreLib::LangRussian); }
};

// "{a|b}{c}": every group with its variants in their marked text.
std::string groupsOf(const ComplexPhrase& cp) {
  std::string s;
  for (int g = 0; g < cp.getGroupCount(); ++g) {
    s += '{';
    for (int v = 0; v < cp.getGroupSize(g); ++v) {
      if (v > 0) s += '|';
      s += cp.getVariant(g, v).getMarkedText().c_str();
    }
    s += '}';
  }
  return s;
}

// Lists every combination as its marked text, in the order listCombinations gives them.
std::vector<std::string> combinationsOf(const ComplexPhrase& cp) {
  PhraseList list;
  cp.listCombinations(list);
  std::vector<std::string> texts;
  for (const Phrase& p : list) texts.push_back(p.getMarkedText().c_str());
  return texts;
}

// Joins n copies with single blanks: repeated("[a]", 3) is "[a] [a] [a]".
std::string repeated(const char* item, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? " " : "") + std::string(item);
  return s;
}

}  // namespace

TEST_F(ComplexPhrases, OptionalWordGivesTwoCombinationsAndWritesBack) {
  ComplexPhrase cp("очень [не] красная роза"_w);
  EXPECT_EQ(cp.getGroupCount(), 3);
  // An optional group holds the empty variant first, so the combination without the word comes
  // first.
  EXPECT_EQ(groupsOf(cp), "{очень}{|не}{красная роза}"_w);
  EXPECT_EQ(cp.getCombinationCount(), 2);
  EXPECT_EQ(combinationsOf(cp),
            (std::vector<std::string>{"очень красная роза"_w, "очень не красная роза"_w}));
  EXPECT_EQ(std::string(cp.toText()), "очень [не] красная роза"_w);
}

TEST_F(ComplexPhrases, ReadingTheNotation) {
  struct Case {
    const char* input;
    bool ok;
    const char* groups;
    const char* written;
    std::vector<std::string> combinations;
  };
  // Each case gives the input, the parse result, the groups, the text written back and the
  // combinations. A single plain group of two words also lists its reversed pair. A list in
  // parentheses at the start, or in angle brackets, becomes optional and is written back in square
  // brackets; braced text is dropped.
  const Case cases[] = {
      {"", false, "", "", {}},
      {"[ ]", false, "", "", {}},
      // A bracket not after a blank, or followed by a letter, is plain text.
      {"a(b) c", true, "{a(b) c}", "a(b) c", {"a(b) c"}},
      {"a (b)c d", true, "{a(b)c d}", "a(b)c d", {"a(b)c d"}},
      {"a {note} b", true, "{a b}", "a b", {"a b", "b a"}},
      {"(a, b) c", true, "{|a|b}{c}", "[a, b] c", {"c", "a c", "b c"}},
      {"x <y; z>", true, "{x}{|y|z}", "x [y, z]", {"x", "x y", "x z"}},
      {"красная роза (или белая роза)"_w,
       true,
       "{красная роза|белая роза}"_w,
       "красная роза (белая роза)"_w,
       {"красная роза"_w, "белая роза"_w}},
      // The alternative in parentheses replaces as many final words as it has.
      {"очень красная роза (белая, алая)"_w,
       true,
       "{очень красная}{роза|белая|алая}"_w,
       "очень красная роза (белая, алая)"_w,
       {"очень красная роза"_w, "очень красная белая"_w, "очень красная алая"_w}},
      {"кра'сная ро'за [о'чень]"_w,
       true,
       "{кра'сная ро'за}{|о'чень}"_w,
       "кра'сная ро'за [о'чень]"_w,
       {"кра'сная ро'за"_w, "кра'сная ро'за о'чень"_w}},
      {"красная роза"_w,
       true,
       "{красная роза}"_w,
       "красная роза"_w,
       {"красная роза"_w, "роза красная"_w}},
      // An unclosed bracket fails, keeping what was read.
      {"очень [не"_w, false, "{очень}{|не}"_w, "очень [не]"_w, {"очень"_w, "очень не"_w}},
      // Alternatives to more words than precede them cannot be taken.
      {"a b (c d e)", true, "{a b}", "a b", {"a b", "b a"}},
  };
  // A fresh phrase per case, so a failing parse can be checked for what it kept.
  for (const Case& c : cases) {
    ComplexPhrase cp;
    EXPECT_EQ(cp.parse(c.input), c.ok) << c.input;
    EXPECT_EQ(groupsOf(cp), c.groups) << c.input;
    EXPECT_EQ(std::string(cp.toText()), c.written) << c.input;
    EXPECT_EQ(combinationsOf(cp), c.combinations) << c.input;
  }
}

TEST_F(ComplexPhrases, ContainsTextAndPhrase) {
  ComplexPhrase cp("очень [не] красная роза"_w);
  // containsText matches a whole combination regardless of letter case; "не красная роза" is no
  // combination because each one starts with "очень".
  EXPECT_TRUE(cp.containsText("ОЧЕНЬ НЕ Красная роза"_w));
  EXPECT_FALSE(cp.containsText("не красная роза"_w));
  EXPECT_TRUE(cp.containsPhrase("роза"_w));
  EXPECT_TRUE(cp.containsPhrase("Не красная"_w));
  // "роза" does not match inside the word "розарий": containsPhrase matches whole words.
  ComplexPhrase other("красная розарий"_w);
  EXPECT_FALSE(other.containsPhrase("роза"_w));
  EXPECT_TRUE(other.containsPhrase("розарий красная"_w));  // the reversed pair
  other.withReversedPair = false;
  EXPECT_FALSE(other.containsPhrase("розарий красная"_w));
}

// Each bracket group multiplies the combinations; past the cap none are given, so a
// pasted text of many groups never overflows the count nor asks for that many lookups.
TEST_F(ComplexPhrases, TooManyCombinationsAreRefused) {
  // Eight optional groups give 2^8 = 256 combinations, exactly the cap.
  ComplexPhrase atCap(repeated("[a]", 8).c_str());
  EXPECT_EQ(atCap.getCombinationCount(), ComplexPhrase::kMaxCombinations);
  EXPECT_EQ(combinationsOf(atCap).size(), 256u);

  // Nine give 512: listing fails and empties the list it was given, and matching fails, yet the
  // text still writes back.
  ComplexPhrase overCap(repeated("[a]", 9).c_str());
  EXPECT_EQ(overCap.getGroupCount(), 9);
  EXPECT_TRUE(overCap.hasTooManyCombinations());
  EXPECT_EQ(overCap.getCombinationCount(), ComplexPhrase::kTooManyCombinations);
  PhraseList list;
  list.add(Phrase("stale"));
  EXPECT_FALSE(overCap.listCombinations(list));
  EXPECT_TRUE(list.isEmpty());
  EXPECT_FALSE(overCap.containsText(""));
  EXPECT_EQ(std::string(overCap.toText()), repeated("[a]", 9));

  // 3^40 does not fit in 32 bits.
  ComplexPhrase huge(("x " + repeated("[a, b]", 40)).c_str());
  EXPECT_EQ(huge.getGroupCount(), 41);
  EXPECT_EQ(huge.getCombinationCount(), ComplexPhrase::kTooManyCombinations);
  EXPECT_FALSE(huge.listCombinations(list));
  EXPECT_FALSE(huge.containsPhrase("x"));
}

TEST_F(ComplexPhrases, Building) {
  ComplexPhrase cp;
  // With no group yet, addVariantText throws and addWords fails; appendText with an empty text
  // fails as well.
  EXPECT_THROW(cp.addVariantText("a"), std::invalid_argument);
  EXPECT_FALSE(cp.addWords("a"));
  EXPECT_FALSE(cp.appendText(""));
  // appendText trims and collapses blanks and extends the single plain group.
  EXPECT_TRUE(cp.appendText("  one   two  three "));
  EXPECT_EQ(groupsOf(cp), "{one two three}");
  EXPECT_TRUE(cp.appendText(" four  "));
  EXPECT_EQ(groupsOf(cp), "{one two three four}");
  EXPECT_FALSE(cp.addWords("a b c d e"));
  EXPECT_FALSE(cp.addWords(""));
  TextList alternatives;
  alternatives.add("five six");
  alternatives.add("");
  alternatives.add("seven eight");
  // Two-word alternatives take the last two words, "three four", into a new group with them as
  // further variants; the empty alternative is left out.
  EXPECT_TRUE(cp.addVariants(alternatives));
  EXPECT_EQ(groupsOf(cp), "{one two}{three four|five six|seven eight}");
  EXPECT_FALSE(cp.addWords("x"));  // the last group has alternatives already
  EXPECT_FALSE(cp.addOptional(""));
  EXPECT_TRUE(cp.addOptional("nine"));
  EXPECT_THROW(cp.addVariantText(""), std::invalid_argument);
  TextList blanks;
  blanks.add("");
  EXPECT_FALSE(cp.addOptionalAlternatives(blanks));
  EXPECT_EQ(groupsOf(cp), "{one two}{three four|five six|seven eight}{|nine}");
  // 3 × 2 = 6 combinations. With the last group varying fastest, index 5 pairs variant 2 of the
  // second group with variant 1 of the third: "seven eight" and "nine".
  EXPECT_EQ(cp.getCombinationCount(), 6);
  EXPECT_EQ(std::string(cp.getCombination(5).getText()), "one two seven eight nine");
  EXPECT_THROW(cp.getCombination(-1), std::invalid_argument);
  // The groups are numbered 0 to 2 here, so 3 and -1 are both out of range.
  EXPECT_THROW(cp.getGroupSize(3), std::invalid_argument);
  EXPECT_THROW(cp.getGroupSize(-1), std::invalid_argument);
}

// A word-list item's HTML read back into the phrase it shows: the underline is the stress,
// and the spans and bold tags of the card go.
TEST_F(ComplexPhrases, ReadBackFromItemHtml) {
  // The bold tags and the span of class "v" are unwrapped, and the underlined vowel gets the
  // stress mark, which the unmarked text leaves out.
  const CoreLib::CPtr<ComplexPhrase> item =
      htmlToPhrase("<b>к<u>о</u>т</b> <span class=\"v\">котик</span>"_w);
  ASSERT_GT(item->getGroupCount(), 0);
  EXPECT_EQ(std::string(item->getCombination(0).getText()), "кот котик"_w);
  EXPECT_EQ(std::string(item->getCombination(0).getMarkedText()), "ко'т котик"_w);

  // The page gives UTF-16 with a no-break space as a named reference.
  const CoreLib::CPtr<ComplexPhrase> element = elementHtmlToPhrase(
      u"\u043f<U>\u0451</U>\u0441&nbsp;<span "
      u"class=\"o\">\u0434\u0432\u043e\u0440\u043e\u0432\u044b\u0439</span>");
  // Uppercase underline tags are read like lowercase ones, the named reference becomes a blank and
  // the span of class "o" is unwrapped.
  EXPECT_EQ(std::string(element->getCombination(0).getMarkedText()), "пё'с дворовый"_w);
}

TEST(SplitAtChars, RunsBetweenSeparators) {
  TextList items;
  // With true as the last argument, each item is trimmed and its inner blanks collapsed; the blank
  // between ", ," leaves an empty item.
  EXPECT_TRUE(splitAtChars(" a  b, ,c;;d ", items, ",;", true));
  std::vector<std::string> got;
  for (const auto& s : items) got.push_back(s.c_str());
  EXPECT_EQ(got, (std::vector<std::string>{"a b", "", "c", "d"}));
  // With false the blanks stay, so the first item is " a ".
  EXPECT_TRUE(splitAtChars(" a ,b", items, ",", false));
  EXPECT_EQ(std::string(items[0]), " a ");
  // A text of separators only yields no item, returns false and clears the list.
  EXPECT_FALSE(splitAtChars(",;", items, ",;", true));
  EXPECT_TRUE(items.isEmpty());
}
