/*
 * Tests the Homonym entry key. parseKey and parseHeadword split text such as "headword
 * [attributes] ^homonym sense.subsense.subsubsense" into a headword, grammatical attributes and a
 * HomonymNumbering. toText writes it back, compare orders keys, and stressPosition and toForm
 * report the stress. The fixture selects Russian before every test; setLanguage takes no object,
 * so the language is shared state that each test sets afresh.
 */
#include "dictlib/textdict/Homonym.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "corelib/Alphabet.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;
using namespace DictLib;

namespace {

class EntryKeys : public ::testing::Test {
 protected:
  void SetUp() override { CoreLib::setLanguage(CoreLib::LangRussian); }
};

// Ignores parseKey's result, so a text that fails to parse yields a key in whatever state parseKey
// leaves it.
Homonym keyOf(const char* text) {
  Homonym key;
  key.parseKey(text);
  return key;
}

}  // namespace

TEST_F(EntryKeys, NumberingIsParsedFromTheFirstCaretOrDigit) {
  struct Case {
    const char* text;
    bool ok;
    const char* headword;
    int homonym, sense, subsense, subsubsense;
  };
  // Each row gives the text, the expected result, the headword and then the four numbering parts.
  // The headword keeps the blank before the numbering, so "X ^2 1.3" gives "X " with 2, 1, 3, 0,
  // and it loses stress marks, so "ло'жка" gives "ложка". A text that is only numbering, or is
  // empty, fails with an empty headword.
  const Case cases[] = {
      {"X ^2 1.3", true, "X ", 2, 1, 3, 0},
      {"X 1", true, "X ", 0, 1, 0, 0},
      {"лук ^3"_w, true, "лук "_w, 3, 0, 0, 0},
      {"лук 1.2.3.4"_w, true, "лук "_w, 0, 1, 2, 3},
      {"лук 1.x.3"_w, true, "лук "_w, 0, 1, 0, 0},  // no subsubsense without a subsense
      {"лук ^x 2"_w, true, "лук "_w, 0, 0, 0, 0},   // bad numbering, the headword stays
      {"ТУ154"_w, true, "ТУ"_w, 0, 154, 0, 0},      // a digit in the headword starts it
      {"ло'жка"_w, true, "ложка"_w, 0, 0, 0, 0},
      {"^2", false, "", 0, 0, 0, 0},
      {"", false, "", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Homonym key;
    // The key is filled with 9s first, so every expected 0 proves that parseKey clears each part
    // rather than leaving an earlier value.
    key.numbering.set(9, 9, 9, 9);
    EXPECT_EQ(key.parseKey(c.text), c.ok) << c.text;
    EXPECT_EQ(std::string(key.getText()), c.headword) << c.text;
    EXPECT_EQ(key.numbering.homonym, c.homonym) << c.text;
    EXPECT_EQ(key.numbering.sense, c.sense) << c.text;
    EXPECT_EQ(key.numbering.subsense, c.subsense) << c.text;
    EXPECT_EQ(key.numbering.subsubsense, c.subsubsense) << c.text;
  }
}

TEST_F(EntryKeys, WrittenForm) {
  HomonymNumbering n;
  // toText drops zero parts and any part below a zero one. (0, 5, 0, 4) gives "5" because the
  // subsubsense needs a subsense, and (7, 0, 3, 0) gives "^7".
  n.set(2, 1, 3, 4);
  EXPECT_EQ(std::string(n.toText()), "^2 1.3.4");
  n.set(0, 5, 0, 4);
  EXPECT_EQ(std::string(n.toText()), "5");
  n.set(7, 0, 3, 0);
  EXPECT_EQ(std::string(n.toText()), "^7");

  Homonym key;
  // The bracketed part goes to attributes. getText holds the headword without stress marks, while
  // toText restores both the marks and the brackets.
  ASSERT_TRUE(key.parseHeadword("за'мок [С мр]"_w));
  EXPECT_EQ(key.attributes, DGramInfo(0, grammemeBit(8)));
  EXPECT_EQ(std::string(key.getText()), "замок"_w);
  EXPECT_EQ(std::string(key.toText()), "за'мок [С мр]"_w);
  key.numbering.set(2, 1, 0, 0);
  EXPECT_EQ(std::string(key.toText()), "за'мок [С мр] ^2 1"_w);
  // setAttributes reports whether the value changed: setting the same attributes returns false and
  // clearing them returns true. After that, headwordText keeps the stress mark but has no
  // brackets.
  EXPECT_FALSE(key.setAttributes(DGramInfo(0, grammemeBit(8))));
  EXPECT_TRUE(key.setAttributes(DGramInfo()));
  EXPECT_EQ(std::string(key.headwordText()), "за'мок"_w);
  // Written and read back, the key is the same key.
  Homonym back;
  ASSERT_TRUE(back.parseKey(key.toText()));
  EXPECT_EQ(back.numbering.compare(key.numbering), 0);
  // Brackets that hold no grammatical information, or words after them, are headword.
  ASSERT_TRUE(back.parseKey("очень [не] красная роза"_w));
  EXPECT_EQ(std::string(back.getText()), "очень [не] красная роза"_w);
  EXPECT_TRUE(back.attributes.isNone());
  ASSERT_TRUE(back.parseKey("роза [очень]"_w));
  EXPECT_EQ(std::string(back.getText()), "роза [очень]"_w);
  // A headword with no letters fails and leaves the key empty with no part of speech, even though
  // "[С]" follows.
  EXPECT_FALSE(back.parseHeadword(" , [С]"_w));
  EXPECT_TRUE(back.getText().isEmpty());
  EXPECT_EQ(back.attributes.partOfSpeech, DGramInfo::kNoPartOfSpeech);
}

TEST_F(EntryKeys, Order) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  const Case cases[] = {
      {"лук ^1"_w, "лук ^2"_w, -1},             // same headword: by homonym number
      {"лук ^2"_w, "Лук ^1"_w, 1},              // the case does not separate homonyms
      {"лук ^2"_w, "лук 1"_w, 0},               // homonym 0 takes no part
      {"бор ^2"_w, "лук ^1"_w, -1},             // different headwords: by text
      {"за'мок"_w, "замо'к"_w, -1},             // then by stress
      {"замок"_w, "замо'к"_w, 0},               // a key without marks matches any stress
      {"Красная роза"_w, "красная роза"_w, 0},  // phrases ignore case
      {"ёж"_w, "жук"_w, -1},                    // letters in alphabet order
  };
  for (const Case& c : cases) {
    const int d = keyOf(c.a).compare(keyOf(c.b));
    // Signs are reduced to -1, 0 or 1 and checked both ways, so compare must be antisymmetric and
    // not just right in one direction.
    EXPECT_EQ((d > 0) - (d < 0), c.sign) << c.a << " / " << c.b;
    const int r = keyOf(c.b).compare(keyOf(c.a));
    EXPECT_EQ((r > 0) - (r < 0), -c.sign) << c.b << " / " << c.a;
  }
}

TEST_F(EntryKeys, StressAndForm) {
  // The position counts letters of the unmarked text. "за'мок" stresses index 1; in "мо`локо'" the
  // grave mark is skipped and the acute falls on index 5 of "молоко". A key without marks gives -2
  // and an empty key gives -1.
  EXPECT_EQ(keyOf("за'мок"_w).stressPosition(), 1);
  EXPECT_EQ(keyOf("мо`локо'"_w).stressPosition(), 5);
  EXPECT_EQ(keyOf("замок"_w).stressPosition(), -2);
  EXPECT_EQ(Homonym().stressPosition(), -1);

  Homonym key;
  ASSERT_TRUE(key.parseHeadword("за'мок [С мр]"_w));
  Form form = key.toForm();
  EXPECT_EQ(std::string(form.c_str()), "замок"_w);
  EXPECT_EQ(form.accent, 1);
  EXPECT_EQ(form.gramInfo, DGramInfo(0, grammemeBit(8)));
  // Read as unsigned bytes, 254 and 255 are -2 and -1, the same values stressPosition returns for
  // an unmarked key and an empty key.
  EXPECT_EQ(static_cast<std::uint8_t>(keyOf("замок"_w).toForm().accent), 254);
  EXPECT_EQ(static_cast<std::uint8_t>(Homonym().toForm().accent), 255);
  // toForm rejects with std::invalid_argument both a phrase containing a blank and a 31-letter
  // word.
  EXPECT_THROW(keyOf("красная роза"_w).toForm(), std::invalid_argument);
  EXPECT_THROW(keyOf(std::string(31, 'a').c_str()).toForm(), std::invalid_argument);

  Homonym copy;
  copy.numbering.set(4, 0, 0, 0);
  // assign takes only the headword: the attributes are cleared and the numbering stays 4.
  // assignKey then brings the attributes too.
  copy.assign(key.headword);
  EXPECT_EQ(copy.attributes.partOfSpeech, DGramInfo::kNoPartOfSpeech);
  EXPECT_EQ(copy.numbering.homonym, 4);
  copy.assignKey(key);
  EXPECT_EQ(copy.attributes, key.attributes);
  key.numbering.set(1, 2, 0, 0);
  copy = key;
  EXPECT_EQ(copy.numbering.compare(key.numbering), 0);
  // Self-assignment must leave the key unchanged.
  copy = copy;
  EXPECT_EQ(std::string(copy.toText()), "за'мок [С мр] ^1 2"_w);
}
