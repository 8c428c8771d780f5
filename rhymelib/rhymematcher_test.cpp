#include "rhymelib/RhymeMatcher.h"

#include <gtest/gtest.h>

#include "corelib/Alphabet.h"
#include "phonetics/RusPhonetics.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"

using namespace CoreLib::literals;
using namespace PhoneticsLib;
using RhymeLib::RhymeMatcher;

namespace {

// A word as typed, an apostrophe after its stressed vowel.
DictLib::Form form(const char* marked) {
  return DictLib::Form(CoreLib::WordT<CoreLib::StrEx>(marked, CoreLib::StressFromMarks));
}

std::string utf8(const char* s) { return Platform::cp1251ToUtf8(s); }

class Matcher : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { CoreLib::setLanguage(CoreLib::LangRussian); }

  RusPhonetics ph;
  RhymeBadnessSettings settings;
};

}  // namespace

// Default weights: stressed vowels without a pair 14, with a pair 1, vowel lift 1, any
// noisy consonant 5, extra consonant 4, a consonant facing a vowel before the stress 4;
// the maximum is 12.
TEST_F(Matcher, WrittenComparisonFromTheStressedVowels) {
  struct Case {
    const char* word;
    const char* candidate;
    int maximum;
    bool passes;
    int badness;
  } cases[] = {
      {"ко'т"_w, "ко'т"_w, 12, true, 0},    // identical words
      {"са'д"_w, "ря'д"_w, 12, true, 1},    // а/я: a vowel and its pair, penalty 4
      {"са'д"_w, "со'д"_w, 15, true, 14},   // а/о: no pair, penalty 3
      {"са'д"_w, "со'д"_w, 12, false, 14},  // ... beyond the maximum
      {"ду'б"_w, "ду'п"_w, 12, true, 10},   // б/п: voicing partners, a fixed 10
      {"ду'б"_w, "ду'к"_w, 12, false, 18},  // б/к: a fixed 18 fails at once
      {"ду'б"_w, "ду'к"_w, 15, false, 18},
      {"ма'к"_w, "ма'рск"_w, 12, true, 8},   // groups of 1 and 3 letters: penalty 20 twice
      {"ма'к"_w, "ма'рк"_w, 12, true, 4},    // ... of 1 and 2: once
      {"ма'ма"_w, "ма'мы"_w, 12, true, 1},   // а/ы after the stress: penalty 7
      {"ма'мя"_w, "ма'ма"_w, 12, true, 0},   // а/я after the stress sound alike
      {"по'-ра"_w, "по'ра"_w, 12, true, 0},  // a hyphen is skipped on its side alone
      {"ма'к"_w, "ма'к-к"_w, 12, true, 4},   // hyphens do not count as extra letters
  };
  RhymeMatcher m(&ph, &settings, 0, RhymeKind::Normal);
  for (const Case& c : cases) {
    settings.maximum = static_cast<std::uint8_t>(c.maximum);
    DictLib::Form w = form(c.word), cand = form(c.candidate);
    EXPECT_EQ(m.comparePenalty(w, cand), c.passes) << utf8(c.word) << " / " << utf8(c.candidate);
    EXPECT_EQ(settings.badness, c.badness) << utf8(c.word) << " / " << utf8(c.candidate);
  }
}

TEST_F(Matcher, PreStressPenalty) {
  struct Case {
    const char* word;
    const char* candidate;
    int penalty;
  } cases[] = {
      {"губа'"_w, "рука'"_w, 10},  // two consonants in an open rhyme: 5 doubled
      {"ма'ма"_w, "ра'ма"_w, 2},   // in a closed one: 5 halved
      {"поэ'т"_w, "паке'т"_w, 2},  // a vowel facing a consonant: penalty 21, 4 halved
      {"моя'"_w, "змея'"_w, 2},    // two vowels: penalty 7, 1 doubled
      {"ма'ма"_w, "ма'ма"_w, 0},   // the same letter
      {"о'н"_w, "сло'н"_w, 0},     // nothing in front of one stressed vowel
  };
  RhymeMatcher m(&ph, &settings, 0, RhymeKind::Normal);
  for (const Case& c : cases) {
    settings.badness = 3;
    EXPECT_EQ(m.preStressPenalty(form(c.word), form(c.candidate)), c.penalty)
        << utf8(c.word) << " / " << utf8(c.candidate);
    EXPECT_EQ(settings.badness, 3 + c.penalty);  // added to the running badness
  }
  // Switched off, a vowel facing a consonant costs nothing.
  settings.enabled &= ~(1u << PreaccentConsonantPair);
  EXPECT_EQ(m.preStressPenalty(form("поэ'т"_w), form("паке'т"_w)), 0);
}

TEST_F(Matcher, PrepareLowersTheQueryAndDropsASpellingEqualToIt) {
  RhymeMatcher m(&ph, &settings, 2, RhymeKind::Normal);
  ASSERT_TRUE(m.prepare(form("Ко'шка"_w)));
  EXPECT_STREQ(m.query().c_str(), "кошка"_w);
  EXPECT_TRUE(m.spelling().isEmpty());
  EXPECT_STREQ(m.getWord().c_str(), "кошка"_w);
  EXPECT_EQ(m.getWord().accent, 1);
  EXPECT_EQ(m.getClausulaSyllables(), 2);

  ASSERT_TRUE(m.prepare(form("со'лнце"_w)));
  EXPECT_FALSE(m.spelling().isEmpty());
  EXPECT_STREQ(m.getWord().c_str(), m.spelling().c_str());

  EXPECT_FALSE(m.prepare(DictLib::Form()));
  // No stress and no abbreviation: the transcription cannot place one.
  EXPECT_FALSE(m.prepare(form("кошка"_w)));

  RhymeMatcher written(&ph, &settings, 0, RhymeKind::Normal);
  ASSERT_TRUE(written.prepare(form("доро'га"_w)));
  EXPECT_EQ(written.getClausulaSyllables(), 2);
}

TEST_F(Matcher, QuickTestOfAClausulaRestoresTheMaximum) {
  RhymeMatcher m(&ph, &settings, 2, RhymeKind::Normal);
  ASSERT_TRUE(m.prepare(form("ко'шка"_w)));
  for (int maximum : {12, 15}) {
    settings.maximum = static_cast<std::uint8_t>(maximum);
    EXPECT_TRUE(m.quickTest(form("о'шка"_w)));
    EXPECT_FALSE(m.quickTest(form("у'жин"_w)));
    EXPECT_EQ(settings.maximum, maximum);  // at 15 the test runs at 15 as well
  }
}

TEST_F(Matcher, WrittenModesKeepTheBetterOfQueryAndSpelling) {
  RhymeMatcher m(&ph, &settings, 0, RhymeKind::Normal);
  ASSERT_TRUE(m.prepare(form("ко'т"_w)));
  ASSERT_TRUE(m.quickTest(form("о'д"_w)));
  EXPECT_EQ(m.queryPenalty(), 10);  // т/д voicing partners
  EXPECT_EQ(m.finalPenalty(), 10);
  DictLib::Form candidate = form("ро'д"_w);
  EXPECT_TRUE(m.match(candidate));
  EXPECT_EQ(m.finalPenalty(), 10 + 2);  // к/р in front of the vowel: 5 halved

  // Written, "солнце" has an extra л against "донце"; spoken, both are "онце".
  RhymeMatcher pronounced(&ph, &settings, 1, RhymeKind::Normal);
  ASSERT_TRUE(pronounced.prepare(form("со'лнце"_w)));
  DictLib::Form dontse = form("до'нце"_w);
  EXPECT_TRUE(pronounced.match(dontse));
  EXPECT_EQ(pronounced.finalPenalty(), 2);  // с/д in front of the vowel: 5 halved
  EXPECT_EQ(m.comparePenalty(form("со'лнце"_w), form("до'нце"_w)), true);
  EXPECT_EQ(settings.badness, 4);
}

TEST_F(Matcher, PhoneMatchOfWholeWords) {
  RhymeMatcher m(&ph, &settings, 2, RhymeKind::Normal);
  ASSERT_TRUE(m.prepare(form("ко'шка"_w)));
  struct Case {
    const char* candidate;
    bool rhymes;
  } cases[] = {{"око'шка"_w, true}, {"моро'шка"_w, true}, {"ло'жка"_w, true},
               {"ко'шка"_w, true},  {"у'жин"_w, false},   {"кошка'"_w, false}};
  for (const Case& c : cases) {
    DictLib::Form candidate = form(c.candidate);
    EXPECT_EQ(m.match(candidate), c.rhymes) << utf8(c.candidate);
    EXPECT_EQ(m.finalPenalty(), settings.badness);
  }
  DictLib::Form same = form("око'шка"_w);
  m.match(same);
  EXPECT_EQ(m.finalPenalty(), 0);
}
