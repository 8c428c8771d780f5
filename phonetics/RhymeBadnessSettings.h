// The penalties of the phone comparison: which are enabled, their weights, the largest
// badness a comparison may reach and the running badness of the current comparison.
#pragma once

#include <cstdint>

namespace PhoneticsLib {

// The index is both the enable bit and the weight index.
enum RhymePenalty : int {
  AccentPosition = 0,
  ExtraVowel = 1,
  VowelLength = 2,
  AccentNonpairVowel = 3,
  AccentPairVowel = 4,
  LeftSoftVowel = 5,
  RightSoftVowel = 6,
  VowelLift = 7,
  VowelFamily = 8,
  ConsonantLength = 9,
  ConsonantSoftness = 10,
  ConsonantVoiceless = 11,
  ExplosiveConsonant = 12,
  ResonantConsonant = 13,
  ExtendedResonantConsonant = 14,
  VelarBackConsonant = 15,
  LabialConsonant = 16,
  NoisyFricativeConsonant = 17,
  AnyNoisyConsonant = 18,
  AnyConsonant = 19,
  ExtraConsonant = 20,
  PreaccentConsonantPair = 21,
  PreaccentVowelPair = 22,
  PreaccentVowelConsonantPair = 23,
};

constexpr int kRhymePenaltyCount = 24;
// Penalties 22 and 23 have names only: no weight, and nothing charges them.
constexpr int kWeightedPenaltyCount = 22;

// The stored names of a penalty (English, or Russian in Windows-1251); null beyond 23.
const char* rhymePenaltyName(int penalty, bool russian);

struct RhymeBadnessSettings {
  std::uint32_t enabled = 0;
  std::uint8_t weights[kWeightedPenaltyCount] = {};
  std::uint8_t maximum = 0;
  std::uint8_t badness = 0;

  // The default settings.
  RhymeBadnessSettings() { setDefaults(); }

  // Weight i when penalty i is enabled, else 0.
  std::uint8_t weight(int i) const;
  bool isEnabled(int i) const { return i >= 0 && i < 32 && (enabled >> i) & 1; }
  // Adds weight i to the badness; true while the badness stays within the maximum.
  bool addPenalty(int i) { return charge(weight(i)); }
  // Adds any amount; the badness saturates at 255 instead of wrapping round.
  bool charge(int amount);
  // 1..15, different from the current maximum; otherwise nothing changes and false.
  bool setMaxBadness(int m);
  // Enables penalties 0..21 (other bits kept), sets the default weights and the maximum.
  void setDefaults();
  // The largest maximum the weights make sensible: min(w3, 2*w19, 3*w20) within 1..15.
  std::uint8_t defaultMaximum() const;
};

}  // namespace PhoneticsLib
