#include "phonetics/PhoneCompare.h"

#include <gtest/gtest.h>

#include <string>

#include "corelib/Alphabet.h"
#include "phonetics/RusPhonetics.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"

using namespace CoreLib::literals;
using namespace PhoneticsLib;

namespace {

class Rhymes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { CoreLib::setLanguage(CoreLib::LangRussian); }

  // A word as typed, an apostrophe after its stressed vowel.
  PhoneString phones(const char* marked, RhymeKind kind) {
    CoreLib::WordT<CoreLib::StrEx> w(marked, CoreLib::StressFromMarks);
    DictLib::Form form(w);
    PhoneString s;
    s.init(&ph, kind);
    EXPECT_TRUE(ph.transcribe(form, s, nullptr, false)) << marked;
    return s;
  }
  // Compares two words; the badness is returned, whether they rhyme goes to `rhymes`.
  int badness(const char* a, const char* b, bool* rhymes = nullptr,
              RhymeKind kind = RhymeKind::Normal) {
    return badness(phones(a, kind), phones(b, kind), rhymes);
  }
  int badness(const PhoneString& a, const PhoneString& b, bool* rhymes = nullptr) {
    PhoneCompare compare(&settings);
    bool result = compare.compare(a, b);
    if (rhymes) *rhymes = result;
    return settings.badness;
  }

  RusPhonetics ph;
  RhymeBadnessSettings settings;
};

}  // namespace

TEST(RhymeBadnessSettings, DefaultsAndSetters) {
  RhymeBadnessSettings s;
  const int weights[] = {30, 8, 4, 14, 1, 1, 0, 1, 1, 1, 3, 1, 5, 5, 5, 5, 5, 5, 5, 6, 4, 4};
  EXPECT_EQ(s.enabled, 0x3FFFFFu);
  for (int i = 0; i < 22; ++i) EXPECT_EQ(s.weight(i), weights[i]) << i;
  EXPECT_EQ(s.weight(22), 0);
  EXPECT_EQ(s.weight(23), 0);
  EXPECT_EQ(s.maximum, 12);
  EXPECT_EQ(s.badness, 0);

  EXPECT_FALSE(s.setMaxBadness(0));
  EXPECT_FALSE(s.setMaxBadness(16));
  EXPECT_FALSE(s.setMaxBadness(12));
  EXPECT_FALSE(s.setMaxBadness(256 + 12));  // taken as a byte
  EXPECT_TRUE(s.setMaxBadness(3));
  EXPECT_EQ(s.maximum, 3);

  EXPECT_TRUE(s.addPenalty(ConsonantSoftness));
  EXPECT_FALSE(s.addPenalty(ConsonantVoiceless));
  EXPECT_EQ(s.badness, 4);
  s.enabled &= ~(1u << ConsonantSoftness);
  EXPECT_EQ(s.weight(ConsonantSoftness), 0);

  // The largest sensible maximum: min(w3, 2 w19, 3 w20) within 1..15.
  struct Case {
    int penalty, weight;
    int maximum;
  } cases[] = {{3, 20, 12}, {20, 3, 9}, {19, 2, 4}, {3, 1, 1}, {19, 100, 12}};
  for (const Case& c : cases) {
    RhymeBadnessSettings t;
    t.weights[c.penalty] = static_cast<std::uint8_t>(c.weight);
    EXPECT_EQ(t.defaultMaximum(), c.maximum) << c.penalty;
  }
  RhymeBadnessSettings large;
  large.weights[3] = large.weights[19] = large.weights[20] = 100;
  EXPECT_EQ(large.defaultMaximum(), 15);
  large.enabled &= ~(1u << 3);
  EXPECT_EQ(large.defaultMaximum(), 1);
  // setDefaults keeps enable bits beyond the weighted penalties.
  large.enabled = 1u << 23;
  large.setDefaults();
  EXPECT_EQ(large.enabled, 0x3FFFFFu | (1u << 23));
  EXPECT_EQ(large.maximum, 12);

  EXPECT_STREQ(rhymePenaltyName(0, false), "accent position");
  EXPECT_STREQ(rhymePenaltyName(14, false), "extended resonant consonant");
  EXPECT_STREQ(rhymePenaltyName(23, true), "предударные гласный-согласный"_w);
  EXPECT_EQ(rhymePenaltyName(24, false), nullptr);
}

// Expected badness of word pairs under the default weights (maximum 12), both words
// transcribed as normal rhymes, each derived by hand from the comparison rules. Three of
// the derivations, written out:
//
// рука́ / нога́ = 2. Both are cut to the letter before the stressed vowel: "ка" and "га".
//   The stressed а match; nothing follows them. Before them к faces г: different codes,
//   but к is г's voicing partner, so the consonant difference is the voicing weight 1.
//   Both words end in their stressed vowel: an open rhyme doubles that charge: 2.
//
// ме́л / ме́ль = 4. The stressed е (after a soft м in both) differ only in BeforeSoft,
//   whose weight is 0. After them the single consonants л and л' differ in softness: 3.
//   Those were the clusters that end both words, so they weigh half as much again:
//   3 × 3 / 2 = 4. The м' before the stressed vowels are equal.
//
// мо́ст / ро́т = 8. After о the run с т faces т. Aligned from the far ends, т matches т
//   and the unmatched с costs the extra consonant weight 4 (it is voiceless, so no
//   voicing weight): 4. Aligned from the front, с against т would cost 5 (two different
//   noisy consonants), but skipping с (4) and matching т with т costs 4: 4. A tie keeps
//   the second, 4; the final clusters then weigh 4 × 3 / 2 = 6. Before о, м faces р, two
//   different sonorants: 5, and in a closed rhyme the pre-stress charge is
//   min(5, weight 19 = 6) / 2 = 2. Total 8.
TEST_F(Rhymes, WordPairsUnderDefaultWeights) {
  struct Case {
    const char* a;
    const char* b;
    int badness;
    bool rhymes;
  } cases[] = {
      {"ко'т"_w, "ко'д"_w, 0, true},       // the final д is devoiced to т
      {"лу'г"_w, "лу'к"_w, 0, true},       // likewise г to к
      {"са'д"_w, "за'д"_w, 0, true},       // с/з before the vowel: 1, halved to 0
      {"до'м"_w, "то'м"_w, 0, true},       // the same for д/т
      {"рука'"_w, "мука'"_w, 0, true},     // both cut to "ка"
      {"окно'"_w, "дно'"_w, 0, true},      // both cut to "но"
      {"рука'"_w, "нога'"_w, 2, true},     // к/г in an open rhyme: 1 doubled
      {"губа'"_w, "скупа'"_w, 2, true},    // б/п in an open rhyme: 1 doubled
      {"губа'"_w, "рука'"_w, 10, true},    // two plosives: 5 doubled
      {"мечта'"_w, "весна'"_w, 12, true},  // any consonant: 6 doubled, just the maximum
      {"моя'"_w, "земля'"_w, 10, true},    // j/л', two sonorants: 5 doubled
      {"ма'ма"_w, "ра'ма"_w, 2, true},     // м/р sonorants: min(5, 6) / 2
      {"ко'т"_w, "кро'т"_w, 3, true},      // к/р any consonant: min(6, 6) / 2
      {"сто'л"_w, "по'л"_w, 2, true},      // т/п plosives: 5 / 2
      {"ле'с"_w, "ве'с"_w, 3, true},       // л'/в': 6 / 2
      {"ма'л"_w, "мя'л"_w, 2, true},       // а/я: left softness 1, м/м' 3 / 2
      {"бы'ть"_w, "би'ть"_w, 2, true},     // ы/и a vowel pair 1, б/б' 3 / 2
      {"жи'р"_w, "пи'р"_w, 4, true},       // ы/и 1, ж/п' 3 + 5 capped at 6, / 2
      {"паке'т"_w, "поэ'т"_w, 3, true},    // left softness 1, consonant facing vowel 4 / 2
      {"ме'л"_w, "ме'ль"_w, 4, true},      // final л/л' 3, times 3 / 2
      {"мо'ст"_w, "мо'зг"_w, 7, true},     // final т/к plosives 5, times 3 / 2
      {"ро'ст"_w, "но'с"_w, 8, true},      // unmatched final т 4 × 3 / 2 = 6, р/н 2
      {"мо'ст"_w, "ро'т"_w, 8, true},      // see above
      {"сто'"_w, "сто'л"_w, 7, true},      // unmatched final л: (4 + 1) × 3 / 2
      {"ма'ма"_w, "ма'ло"_w, 5, true},     // м/л after the stress: two sonorants
      {"мо'ст"_w, "мо'х"_w, 13, false},    // с т against х: 9, the final raise to 13
      {"ма'л"_w, "мо'л"_w, 14, false},     // stressed а/о, no pair: 14 at once
      {"сто'л"_w, "сту'л"_w, 14, false},
      {"за'мок"_w, "замо'к"_w, 30, false},  // stresses on different vowels
  };
  for (const Case& c : cases) {
    bool rhymes = !c.rhymes;
    EXPECT_EQ(badness(c.a, c.b, &rhymes), c.badness)
        << Platform::cp1251ToUtf8(c.a) << " / " << Platform::cp1251ToUtf8(c.b);
    EXPECT_EQ(rhymes, c.rhymes) << Platform::cp1251ToUtf8(c.a) << " / "
                                << Platform::cp1251ToUtf8(c.b);
  }
}

TEST_F(Rhymes, Levels) {
  bool rhymes = false;
  // Near clausulas skip the phone before the stressed vowel unless the rhyme is open, and
  // take a stressed vowel pair as a difference of lift.
  EXPECT_EQ(badness("ко'т"_w, "кро'т"_w, &rhymes, RhymeKind::NearClausulas), 0);
  EXPECT_EQ(badness("рука'"_w, "губа'"_w, &rhymes, RhymeKind::NearClausulas), 2);
  EXPECT_EQ(badness("бы'ть"_w, "би'ть"_w, &rhymes, RhymeKind::NearClausulas), 1);
  // The assonant kind hears only vowels after the stress: л/к would cost 6 × 3 / 2.
  EXPECT_EQ(badness("ма'л"_w, "ма'к"_w, &rhymes, RhymeKind::Normal), 9);
  EXPECT_EQ(badness("ма'л"_w, "ма'к"_w, &rhymes, RhymeKind::Assonant), 0);
  EXPECT_EQ(badness("ма'ма"_w, "ма'ло"_w, &rhymes, RhymeKind::Assonant), 0);
  // The full word compares everything before the stress: к against р к aligns к with
  // к and charges the extra р, 4 + 1.
  EXPECT_EQ(badness("ко'т"_w, "кро'т"_w, &rhymes, RhymeKind::FullWord), 5);
  EXPECT_TRUE(rhymes);

  // The working level is the lower kind; an assonant and a consonant rhyme never compare.
  PhoneString assonant = phones("ма'ма"_w, RhymeKind::Assonant);
  PhoneString consonant = phones("ма'ма"_w, RhymeKind::Consonant);
  EXPECT_EQ(badness(assonant, consonant, &rhymes), 0);
  EXPECT_FALSE(rhymes);
  EXPECT_EQ(badness(consonant, assonant, &rhymes), 0);
  EXPECT_FALSE(rhymes);
  PhoneCompare compare(&settings);
  compare.compare(phones("ма'ма"_w, RhymeKind::FullWord), assonant);
  EXPECT_EQ(compare.level(), RhymeKind::Assonant);
}

TEST_F(Rhymes, StringsWithoutAStressedPhoneAreNotCompared) {
  // A consonant rhyme keeps its stress number but marks no vowel stressed.
  PhoneString consonant = phones("ма'ма"_w, RhymeKind::Consonant);
  ASSERT_EQ(consonant.stress(), 2);
  ASSERT_EQ(consonant.stressedPhone(), 0);
  bool rhymes = true;
  EXPECT_EQ(badness(consonant, consonant, &rhymes), 0);
  EXPECT_FALSE(rhymes);
  EXPECT_EQ(badness(phones("ра'ма"_w, RhymeKind::Normal), consonant, &rhymes), 0);
  EXPECT_FALSE(rhymes);

  // Strings whose stress is unknown are compared whole from the end.
  PhoneString open1 = phones("мама"_w, RhymeKind::Consonant);
  PhoneString open2 = phones("рама"_w, RhymeKind::Consonant);
  EXPECT_EQ(badness(open1, open1, &rhymes), 0);
  EXPECT_TRUE(rhymes);
  // м/р two sonorants: 5, at the word's start (no final raise).
  EXPECT_EQ(badness(open1, open2, &rhymes), 5);
  EXPECT_TRUE(rhymes);
}

TEST_F(Rhymes, PenaltiesCanBeSwitchedOff) {
  settings.enabled = 0;
  bool rhymes = false;
  EXPECT_EQ(badness("ма'л"_w, "мо'л"_w, &rhymes), 0);
  EXPECT_TRUE(rhymes);
  EXPECT_EQ(badness("за'мок"_w, "замо'к"_w, &rhymes), 0);
  EXPECT_TRUE(rhymes);
  EXPECT_EQ(badness(phones("ма'ма"_w, RhymeKind::Assonant), phones("ма'ма"_w, RhymeKind::Consonant),
                    &rhymes),
            0);
  EXPECT_FALSE(rhymes);

  // Only the voicing weight left: с/з before the stress of the full words.
  settings.enabled = 1u << ConsonantVoiceless;
  EXPECT_EQ(badness("са'д"_w, "за'д"_w, &rhymes, RhymeKind::FullWord), 1);
}

TEST_F(Rhymes, BadnessSaturatesInsteadOfWrapping) {
  // мя́л against мо́л: left softness 1, then the unpaired stressed vowels. A byte that
  // wrapped round would read 1 + 255 as 0 and call them a perfect rhyme.
  settings.weights[AccentNonpairVowel] = 255;
  bool rhymes = true;
  EXPECT_EQ(badness("мя'л"_w, "мо'л"_w, &rhymes), 255);
  EXPECT_FALSE(rhymes);
}
