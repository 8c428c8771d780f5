// Scores how badly two transcribed words rhyme: both phone strings are walked from the
// stressed vowel outwards and every difference charges a weighted penalty into the
// settings' badness; the comparison fails as soon as the badness exceeds the maximum.
#pragma once

#include <cstdint>

#include "phonetics/PhoneString.h"
#include "phonetics/RhymeBadnessSettings.h"

namespace PhoneticsLib {

// A stretch of a phone string walked one way: towards the word's start (increasing
// index) or towards its end. The current index is 0 when the stretch is empty or over.
struct PhoneRange {
  const PhoneString* phones = nullptr;
  int current = 0;
  int last = 0;
  int step = 1;

  static PhoneRange empty(const PhoneString& s) { return {&s, 0, 0, 1}; }
  // Phones from..to inclusive, walked towards the word's start or towards its end.
  static PhoneRange towardsStart(const PhoneString& s, int from, int to) {
    return {&s, from, to, 1};
  }
  static PhoneRange towardsEnd(const PhoneString& s, int from, int to) {
    return {&s, from, to, -1};
  }
  bool done() const { return current == 0; }
  const Phone& phone() const { return phones->at(current); }
  void next() { current = current == last ? 0 : current + step; }
  bool walksTowardsEnd() const { return step < 0; }
};

class PhoneCompare {
 public:
  explicit PhoneCompare(RhymeBadnessSettings* settings) : _settings(settings) {}
  virtual ~PhoneCompare() = default;

  // True when the two strings (of the same transcriber) rhyme within the maximum; the
  // badness is left in the settings. A string whose stress is set but carries no
  // stressed phone is never compared: the result is false and nothing is charged.
  virtual bool compare(const PhoneString& first, const PhoneString& second);

  RhymeKind level() const { return static_cast<RhymeKind>(_level); }
  RhymeBadnessSettings* settings() const { return _settings; }

 private:
  bool charge(int amount) { return _settings->charge(amount); }
  bool penalty(int i) { return _settings->addPenalty(i); }
  int weight(int i) const { return _settings->weight(i); }

  bool compareStressedVowels(const Phone& a, const Phone& b);
  int vowelDifference(const Phone& a, const Phone& b) const;
  int consonantDifference(const Phone& a, const Phone& b) const;
  int extraConsonantCost(const Phone& p) const;
  bool comparePreStressPhone(const PhoneRange& a, const PhoneRange& b, bool open, int minStress);
  bool compareRanges(PhoneRange a, PhoneRange b);
  bool chargeRest(PhoneRange r);
  bool chargeConsonantRun(PhoneRange r);
  bool compareClusters(const PhoneRange& a, const PhoneRange& b);
  bool alignClusters(PhoneRange a, PhoneRange b);

  std::uint8_t _level = 5;
  RhymeBadnessSettings* _settings;
};

}  // namespace PhoneticsLib
