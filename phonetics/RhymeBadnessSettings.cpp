/*
 * Names the rhyme penalties and does the arithmetic of a comparison's badness. Penalties 0..21
 * carry weights that count only while their enable bit is set. A comparison charges them into a
 * running badness that saturates at 255 and is checked against a maximum of 1..15. The constructor
 * and setDefaults derive that maximum from three of the weights, and setDefaults leaves the
 * running badness as it is.
 */
#include "phonetics/RhymeBadnessSettings.h"

#include <algorithm>
#include <iterator>

#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;

namespace PhoneticsLib {

namespace {

// Both name tables follow the RhymePenalty order and cover all 24 penalties, the two unweighted
// ones included.
const char* const kEnglishNames[kRhymePenaltyCount] = {
    "accent position",      "extra vowel",        "vowel length",
    "accent nonpair vowel", "accent pair vowel",  "left soft vowel",
    "right soft vowel",     "vowel lift",         "vowel family",
    "consonant length",     "consonant softness", "consonant voiceless",
    "explosive consonant",  "resonant consonant", "extended resonant consonant",
    "velar back consonant", "labial consonant",   "noisy fricative consonant",
    "any noisy consonant",  "any consonant",      "extra consonant",
    "preaccent c-c pair",   "preaccent v-v pair", "preaccent v-c pair",
};

const char* const kRussianNames[kRhymePenaltyCount] = {
    "положение ударения"_w,
    "лишний гласный"_w,
    "длительность гласного"_w,
    "ударный непарный гласный"_w,
    "ударный парный гласный"_w,
    "левая мягкость гласных"_w,
    "правая мягкость гласных"_w,
    "подъем гласных"_w,
    "ряд гласных"_w,
    "длительность согласного"_w,
    "мягкость согласного"_w,
    "звонкость согласного"_w,
    "взрывной согласный"_w,
    "сонорный согласный"_w,
    "расширенный сонорный согласный"_w,
    "заднеязычный согласный"_w,
    "губной согласный"_w,
    "шумный+щелевой согласный"_w,
    "любой шумный согласный"_w,
    "любой согласный"_w,
    "лишний согласный"_w,
    "предударная пара согласных"_w,
    "предударная пара гласных"_w,
    "предударные гласный-согласный"_w,
};

// Weights for penalties 0..21 in order; with them the default maximum is min(14, 2 × 6, 3 × 4) =
// 12.
constexpr std::uint8_t kDefaultWeights[kWeightedPenaltyCount] = {30, 8, 4, 14, 1, 1, 0, 1, 1, 1, 3,
                                                                 1,  5, 5, 5,  5, 5, 5, 5, 6, 4, 4};

}  // namespace

const char* rhymePenaltyName(int penalty, bool russian) {
  if (penalty < 0 || penalty >= kRhymePenaltyCount) return nullptr;
  return russian ? kRussianNames[penalty] : kEnglishNames[penalty];
}

std::uint8_t RhymeBadnessSettings::weight(int i) const {
  // A disabled or out-of-range penalty weighs 0, so charging it leaves the badness unchanged.
  if (i < 0 || i >= kWeightedPenaltyCount || !isEnabled(i)) return 0;
  return weights[i];
}

bool RhymeBadnessSettings::charge(int amount) {
  // The sum is taken in int and a negative amount counts as 0 before the cap: 250 plus 10 stores
  // 255.
  badness = static_cast<std::uint8_t>(std::min(255, badness + std::max(amount, 0)));
  return badness <= maximum;
}

bool RhymeBadnessSettings::setMaxBadness(int m) {
  // The value is cut to a byte before the range check, so 268 reads as 12.
  auto value = static_cast<std::uint8_t>(m);
  if (value < 1 || value > 15 || value == maximum) return false;
  maximum = value;
  return true;
}

void RhymeBadnessSettings::setDefaults() {
  // Only bits 0..21 are set; the bits for 22 and up keep their state.
  enabled |= (std::uint32_t{1} << kWeightedPenaltyCount) - 1;
  std::copy(std::begin(kDefaultWeights), std::end(kDefaultWeights), weights);
  maximum = defaultMaximum();
}

std::uint8_t RhymeBadnessSettings::defaultMaximum() const {
  // weight() gives 0 for a disabled penalty, so disabling 3, 19 or 20 pulls the result down to 1;
  // anything above 14 becomes 15.
  int m = std::min(
      {int{weight(AccentNonpairVowel)}, 2 * weight(AnyConsonant), 3 * weight(ExtraConsonant)});
  if (m > 14) return 15;
  if (m < 2) return 1;
  return static_cast<std::uint8_t>(m);
}

}  // namespace PhoneticsLib
