#include "corelib/Word.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "corelib/Alphabet.h"
#include "platform/Cp1251Literal.h"

namespace {

using namespace CoreLib::literals;
using CoreLib::StrEx;
using CoreLib::StrT;
using Word = CoreLib::WordT<StrEx>;
using FixedWord = CoreLib::WordT<StrT<31>>;

constexpr int U = CoreLib::kStressUndetermined;
constexpr int N = CoreLib::kNoStress;

class OnRussian : public ::testing::Test {
 protected:
  void SetUp() override { CoreLib::setCurrentAlphabet(CoreLib::LangRussian); }
};

std::string text(const StrEx& s) { return std::string(s.c_str(), std::size_t(s.length())); }

template <typename W>
void expectStress(const W& w, int a, int a2, int a3) {
  EXPECT_EQ(w.accent, a);
  EXPECT_EQ(w.accent2, a2);
  EXPECT_EQ(w.accent3, a3);
}

struct StressCase {
  const char* input;
  int mode;
  const char* letters;
  int accent, accent2, accent3;
};

TEST_F(OnRussian, SetTextReadsMarksCapitalsAndDeducesStress) {
  const StressCase cases[] = {
      {"ма'ма"_w, -6, "мама"_w, 1, N, N},
      {"мо'локо'"_w, -6, "молоко"_w, 5, 64 + 1, N},       // two primary marks
      {"мо'ло'ко'"_w, -6, "мо'ло'ко'"_w, U, N, N},        // a third is refused
      {"'мама"_w, -6, "'мама"_w, U, N, N},                // a mark first
      {"мам'а"_w, -6, "мам'а"_w, U, N, N},                // a mark after a consonant
      {"мо`локо'"_w, -6, "молоко"_w, 5, 1, N},            // secondary and primary
      {"до`мо`стро'й"_w, -6, "домострой"_w, 7, 3, 1},     // two secondaries, descending
      {"мо'ло`ко`ко`"_w, -6, "мо'ло`ко`ко`"_w, U, N, N},  // a third secondary
      {"молОко"_w, -5, "молоко"_w, 3, N, N},
      {"мОлОко"_w, -5, "мОлОко"_w, U, N, N},  // two capital vowels
      {"молОко"_w, -7, "молоко"_w, 3, N, N},  // no marks: capitals next
      {"Молоко"_w, -5, "Молоко"_w, U, N, N},  // capital consonants stay
      {"ёлка"_w, -2, "ёлка"_w, 0, N, N},
      {"молоко"_w, -2, "молоко"_w, U, N, N},
      {"дом"_w, -2, "дом"_w, 1, N, N},
      {"ткнт"_w, -2, "ткнт"_w, N, N, N},
      {"", -2, "", N, N, N},
      {"ёлка"_w, 200, "ёлка"_w, 0, N, N},               // the ё rule alone
      {"ёлка молоко"_w, -2, "ёлка молоко"_w, U, N, N},  // ё only in the last word
      {"молоко ёлка"_w, -2, "молоко ёлка"_w, 7, N, N},
      {"молоко"_w, 3, "молоко"_w, 3, N, N},
      {"молоко"_w, 2, "молоко"_w, U, N, N},  // a consonant: deduced
      {"дом"_w, 0, "дом"_w, 1, N, N},
      {"мама"_w, -1, "мама"_w, N, N, N},
      {"ма'ма-ёлка"_w, -6, "мама-ёлка"_w, 5, 64 + 1, N},  // ё of the second part
  };
  for (const StressCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    Word w;
    w.setText(c.input, c.mode);
    EXPECT_EQ(text(w), c.letters);
    expectStress(w, c.accent, c.accent2, c.accent3);
    FixedWord f;
    f.assignWithStress(c.input, c.mode);
    EXPECT_STREQ(f.c_str(), c.letters);
    expectStress(f, c.accent, c.accent2, c.accent3);
  }
}

TEST_F(OnRussian, ModesThatKeepTheOldStress) {
  Word w("молоко"_w, 5);
  w.setText("колокол"_w, -3);  // the third vowel again
  EXPECT_EQ(w.accent, 5);
  w.setText("молоко"_w, 5);
  w.setText("молочко"_w, -4);  // last letter again
  EXPECT_EQ(w.accent, 6);
  Word open("молоко"_w);
  EXPECT_EQ(open.accent, U);
  open.setText("молочко"_w, -4);
  EXPECT_EQ(open.accent, U);
}

TEST_F(OnRussian, MarkedTextIsWrittenBack) {
  Word w("мо'локо'"_w, -6);
  EXPECT_EQ(text(w.toMarkedText(true)), "мо'локо'"_w);
  EXPECT_EQ(text(w.toMarkedText(false)), "мо'локО"_w);
  EXPECT_EQ(text(Word("до`мо`стро'й"_w, -6).toMarkedText(true)), "до`мо`стро'й"_w);
  EXPECT_EQ(text(Word("ёлка"_w, -2).toMarkedText(true)), "ёлка"_w);
  EXPECT_EQ(text(Word("ма'ма-ёлка"_w, -6).toMarkedText(false)), "ма'ма-ёлка"_w);
  EXPECT_EQ(text(Word("молоко"_w, -2).toMarkedText(true)), "молоко"_w);
  Word broken("молоко"_w, 1);
  broken.accent2 = 64 + 3;  // a second main stress after the primary
  EXPECT_THROW(broken.toMarkedText(true), std::invalid_argument);
  broken.accent2 = 1;
  broken.accent3 = 3;  // secondaries out of order
  EXPECT_THROW(broken.toMarkedText(true), std::invalid_argument);
}

// The capital of a primary stress in unmarked text comes from toUpperLetter.
TEST_F(OnRussian, UpperLetterChangesOnlyLowerCaseLetters) {
  char c = "ё"_w[0];
  EXPECT_TRUE(CoreLib::toUpperLetter(&c));
  EXPECT_EQ(c, "Ё"_w[0]);
  for (char other : {'7', "Ж"_w[0], '\''}) {
    char copy = other;
    EXPECT_FALSE(CoreLib::toUpperLetter(&copy));
    EXPECT_EQ(copy, other);
  }
}

TEST_F(OnRussian, EditsMoveOrClearTheStress) {
  Word w("молоко"_w, 3);
  w.insert(0, "пра"_w);
  EXPECT_EQ(text(w), "прамолоко"_w);
  EXPECT_EQ(w.accent, 6);
  w.insert(9, "е"_w);
  EXPECT_EQ(w.accent, 6);
  w.erase(0, 3);
  EXPECT_EQ(w.accent, 3);
  w.erase(3, 1);  // the stressed letter
  EXPECT_EQ(text(w), "молкое"_w);
  EXPECT_EQ(w.accent, U);

  Word two("мо'локо'"_w, -6);
  two.erase(4, 5);  // the primary goes, the second main stress takes its place
  EXPECT_EQ(text(two), "моло"_w);
  expectStress(two, 1, N, N);

  Word secondary("мо`локо'"_w, -6);
  secondary.erase(0, 1);
  expectStress(secondary, 4, 0, N);
  secondary.erase(0, -1);
  expectStress(secondary, N, N, N);

  Word open("мо`локо"_w, -6);  // a secondary stress without a primary still moves
  ASSERT_EQ(open.accent2, 1);
  open.insert(0, "пре"_w);
  EXPECT_EQ(open.accent2, 4);
  open.erase(0, 3);
  EXPECT_EQ(open.accent2, 1);

  Word empty;
  expectStress(empty, N, N, N);
  empty.append("дом"_w);
  EXPECT_EQ(empty.accent, U);
}

TEST_F(OnRussian, SecondaryAndSecondMainStressSetters) {
  Word w("молоко"_w, 5);
  EXPECT_FALSE(w.setSecondaryStress(2));  // a consonant
  EXPECT_TRUE(w.setSecondaryStress(1));
  EXPECT_FALSE(w.setSecondaryStress(1));
  EXPECT_TRUE(w.addSecondaryStress(3));
  expectStress(w, 5, 3, 1);  // descending
  EXPECT_FALSE(w.addSecondaryStress(3));
  EXPECT_TRUE(w.setSecondPrimaryStress(3));
  expectStress(w, 5, 64 + 3, 3);
  EXPECT_FALSE(w.setSecondPrimaryStress(5));  // not before the primary
  EXPECT_TRUE(w.setSecondPrimaryStress(-1));
  expectStress(w, 5, 3, N);
  EXPECT_FALSE(w.setSecondPrimaryStress(-1));  // none to remove: the secondary stays
  EXPECT_TRUE(w.setSecondaryStress(-1));
  expectStress(w, 5, N, N);
  EXPECT_TRUE(w.setStressOnVowel(0));
  EXPECT_EQ(w.accent, 1);
  EXPECT_TRUE(w.setStressFromEnd(0));
  EXPECT_EQ(w.accent, 5);
  EXPECT_FALSE(w.setStressFromEnd(6));
  EXPECT_FALSE(w.setStress(5));
}

TEST_F(OnRussian, ReadingsOfTheStressBytes) {
  Word w("до`мо`стро'й"_w, -6);
  EXPECT_EQ(w.getSecondaryStress(), 3);
  EXPECT_EQ(w.getSecondaryStress2(), 1);
  EXPECT_TRUE(w.hasSecondSecondaryStress());
  EXPECT_EQ(w.getStressedVowelIndex(), 2);
  EXPECT_EQ(w.stressFromEnd(), 1);
  EXPECT_EQ(w.getStressedLetter(), "о"_w[0]);
  EXPECT_EQ(w.countSyllablesFrom(4), 1);
  Word alt("мо'локо'"_w, -6);
  EXPECT_EQ(alt.getAltStress(), 1);
  EXPECT_EQ(alt.getSecondaryStress(), -1);
  EXPECT_EQ(Word("молоко"_w).stressFromEnd(), U);
}

TEST_F(OnRussian, JoiningTheWordsOfAPhrase) {
  Word phrase("до'м"_w, -6);
  phrase.append(" "_w);
  phrase.appendWord(Word("мо`локо'"_w, -6));
  EXPECT_EQ(text(phrase), "дом молоко"_w);
  // The earlier primary becomes the second main stress; the secondary moves along.
  expectStress(phrase, 9, 64 + 1, 5);
  EXPECT_EQ(text(phrase.toMarkedText(true)), "до'м мо`локо'"_w);
  Word fresh;
  fresh.appendWord(Word("ма'ма"_w, -6));
  expectStress(fresh, 1, N, N);
}

TEST_F(OnRussian, ComparingWordsAndStress) {
  Word open("мама"_w), none("мама"_w, -1), first("мама"_w, 1), last("мама"_w, 3);
  EXPECT_LT(Word::compareStress(open, first), 0);  // 254 before any stress
  EXPECT_GT(Word::compareStress(none, first), 0);  // 255 after
  EXPECT_LT(Word::compareStress(last, first), 0);  // a later stress first
  EXPECT_FALSE(first.equals(last));
  EXPECT_TRUE(first.equals(Word("ма'ма"_w, -6)));
  FixedWord a("мама"_w, 1), b("мама"_w, 3), c("мама"_w), d("мыло"_w, 1);
  EXPECT_GT(a.compare(b), 0);
  EXPECT_EQ(a.compare(c), 0);  // an open stress compares equal
  EXPECT_LT(a, d);
  EXPECT_TRUE(a > b);
}

TEST_F(OnRussian, ConversionsBetweenTheTwoKindsOfWord) {
  static_assert(std::is_trivially_copyable_v<FixedWord>);
  Word marked("до`мо`стро'й"_w, -6);
  FixedWord fixed(marked);
  EXPECT_STREQ(fixed.c_str(), "домострой"_w);
  expectStress(fixed, 7, 3, 1);
  FixedWord copy;
  copy.copyFrom(fixed);
  EXPECT_TRUE(copy.equals(fixed));
  Word alt("мо`ло'ко'"_w, -6);  // second main stress and a secondary
  Word back{FixedWord(alt)};
  expectStress(back, 5, 64 + 3, N);  // the secondary is not carried over

  std::string longText(40, '\0');
  for (std::size_t i = 0; i < longText.size(); ++i) longText[i] = i % 2 ? "а"_w[0] : "б"_w[0];
  Word longWord(longText.c_str(), 35);
  FixedWord cut(longWord);
  EXPECT_EQ(cut.length(), 30);
  EXPECT_EQ(cut.accent, U);  // its stress lay beyond the cut
}

// Positions that their byte cannot hold are refused, never stored as another letter.
TEST_F(OnRussian, PositionsBeyondTheirByteAreRefused) {
  std::string letters;
  for (int i = 0; i < 140; ++i) letters += i % 2 ? "а"_w[0] : "б"_w[0];  // vowels at odd places
  auto marked = [&](int after, char mark) {
    std::string t = letters;
    t.insert(std::size_t(after) + 1, 1, mark);
    return t;
  };
  Word w;
  w.setText(marked(63, '`').c_str(), -6);
  EXPECT_EQ(w.accent2, 63);
  w.setText(marked(65, '`').c_str(), -6);  // a secondary stress at letter 65
  EXPECT_EQ(w.length(), 141);
  expectStress(w, U, N, N);
  w.setText(marked(127, '\'').c_str(), -6);
  EXPECT_EQ(w.accent, 127);
  w.setText(marked(129, '\'').c_str(), -6);  // a primary stress at letter 129
  expectStress(w, U, N, N);
  std::string capital = letters;
  capital[129] = "А"_w[0];
  w.setText(capital.c_str(), -5);
  expectStress(w, U, N, N);

  w.setText(letters.c_str(), 129);
  EXPECT_EQ(w.accent, U);
  w.setText(letters.c_str(), 127);
  EXPECT_EQ(w.accent, 127);
  EXPECT_FALSE(w.setSecondaryStress(65));
  EXPECT_FALSE(w.addSecondaryStress(65));
  EXPECT_FALSE(w.setSecondPrimaryStress(65));
  EXPECT_TRUE(w.setSecondaryStress(63));
  w.insert(0, "бб"_w);  // both would move beyond their bytes
  expectStress(w, U, N, N);
  w.setText(letters.c_str(), 1);
  EXPECT_FALSE(w.setStressOnVowel(64));  // the 65th vowel is letter 129
  EXPECT_EQ(w.accent, 1);

  Word head("ба'"_w, -6);
  head.append(" "_w);
  Word tail(letters.c_str(), 127);
  head.appendWord(tail);  // its primary would land on letter 131
  EXPECT_EQ(head.accent, U);

  CoreLib::ConstWordT<> item(letters.c_str(), 200);
  EXPECT_EQ(item.accent, U);
}

TEST_F(OnRussian, ConstantWordsPointIntoSharedText) {
  const char* block = "ёлка\0молоко\0дом\0"_w;
  CoreLib::ConstWordT<> a(block, 254), b(block + 5, 254), c(block + 12, 254);
  EXPECT_EQ(a.accent, 0);
  EXPECT_EQ(b.accent, U);
  EXPECT_EQ(c.accent, 1);
  EXPECT_EQ(c.stressFromEnd(), 1);
  EXPECT_LT(a.compare(b), 0);
  CoreLib::ConstWordT<> b5(block + 5, 5), b3(block + 5, 3);
  EXPECT_LT(b5.compare(b3), 0);         // the later stress first
  EXPECT_LT(c.compareBackward(b5), 0);  // "дом" before "молоко" read from the ends
  EXPECT_GT(CoreLib::ConstWordT<>::compareStressFromEnd(b3, b5), 0);
  CoreLib::ConstWordT<> empty;
  EXPECT_EQ(empty.length(), 0);
  EXPECT_STREQ(empty.c_str(), "");
}

TEST_F(OnRussian, FixedStrings) {
  StrT<31> s("молоко"_w);
  EXPECT_EQ(s.findFrom("ло"_w, 0), 2);
  EXPECT_EQ(s.findFrom("ло"_w, 3), -1);
  EXPECT_EQ(s.findFrom("ко"_w, 7), -1);
  EXPECT_EQ(s.reverseFindNoCase("О"_w, -1), 5);
  EXPECT_EQ(s.reverseFindNoCase("МО"_w, 3), 0);
  EXPECT_EQ(s.reverseFindNoCase("", -1), -1);
  EXPECT_TRUE(s.endsWith("око"_w));
  EXPECT_TRUE(s.startsWith("мол"_w));
  EXPECT_EQ(s.countSyllablesFrom(2), 2);
  EXPECT_EQ(s.countSyllablesFrom(9), 0);
  EXPECT_EQ(s.remove(1, 2), 4);
  EXPECT_STREQ(s.c_str(), "моко"_w);
  EXPECT_EQ(s.remove(2, 10), 2);
  s.assignText(std::string(40, 'x').c_str());
  EXPECT_EQ(s.length(), 30);  // cut at the capacity
  s.assignTail("abcdef", 4);
  EXPECT_STREQ(s.c_str(), "ef");
  CoreLib::ConstStr c("ab");
  EXPECT_FALSE(c.compareBytes(StrT<31>("ab")));
  EXPECT_TRUE(c.compareBytes(StrT<31>("aB")));
}

}  // namespace
