/*
 * Scores a rhyme between two phone strings. compare first sets _level to the lower kind of the two
 * strings; every helper reads it to decide which differences count. compare then matches the
 * stressed vowels, walks the phones after the stress towards the word's end, and finally checks
 * either the single phone before the stress or, at the full-word level, the whole stretch before
 * it. Each difference is added to the badness held in the shared settings through charge or
 * penalty. A false result from either of these ends the comparison at once.
 */
#include "phonetics/PhoneCompare.h"

#include <algorithm>

namespace PhoneticsLib {

namespace {

// vowelDifference tests whether any of these lift bits is set in just one of the two phones.
constexpr std::uint64_t kLiftClasses = featureBit(OpenLift) | featureBit(ReducedOpenLift) |
                                       featureBit(MidLift) | featureBit(ReducedCloseLift) |
                                       featureBit(CloseLift);
// Bit 4 has no feature but belongs to the row classes all the same.
constexpr std::uint64_t kRowClasses = featureBit(FrontRow) | featureBit(FrontedRow) |
                                      featureBit(CentralRow) | (std::uint64_t{1} << 4) |
                                      featureBit(BackRow);

// XOR keeps the bits set in exactly one phone, e.g. MidLift against CloseLift leaves both bits
// set, so the phones differ.
bool differIn(const Phone& a, const Phone& b, std::uint64_t mask) {
  return ((a.features ^ b.features) & mask) != 0;
}

bool differIn(const Phone& a, const Phone& b, PhoneFeature f) {
  return differIn(a, b, featureBit(f));
}

bool both(const Phone& a, const Phone& b, PhoneFeature f) { return a.has(f) && b.has(f); }

// The run of consonants that starts at the range's current phone; the range moves past it.
PhoneRange takeConsonantRun(PhoneRange& r) {
  // Callers pass a range whose current phone is a consonant, so the run returned holds at least
  // one phone.
  int first = r.current, last = r.current;
  while (!r.done() && r.phone().isConsonant()) {
    last = r.current;
    r.next();
  }
  return {r.phones, first, last, r.step};
}

// Walks the same run from its last phone back to its first; compareClusters uses it to align the
// runs from their far ends.
PhoneRange reversed(const PhoneRange& run) {
  return {run.phones, run.last, run.current, -run.step};
}

}  // namespace

bool PhoneCompare::compare(const PhoneString& first, const PhoneString& second) {
  // Badness starts from zero for each comparison.
  _settings->badness = 0;
  auto k1 = static_cast<std::uint8_t>(first.kind()), k2 = static_cast<std::uint8_t>(second.kind());
  _level = std::min(k1, k2);
  // Kinds 2 and 3 (assonant and consonant) never rhyme with each other.
  if ((k1 == 2 && k2 == 3) || (k1 == 3 && k2 == 2)) return false;

  const int stress1 = first.stress(), stress2 = second.stress();
  const bool bothStressed = stress1 > 0 && stress2 > 0;
  const int s1 = first.stressedPhone(), s2 = second.stressedPhone();
  // A kind that leaves its vowels unmarked has no stressed phone to start from.
  if (bothStressed && (s1 == 0 || s2 == 0)) return false;

  // Different stress numbers are allowed only if the AccentPosition penalty keeps the badness
  // within the maximum.
  if (stress1 != stress2 && !penalty(AccentPosition)) return false;

  // With a string unstressed, both strings are compared whole, from index 1 towards the start.
  if (!bothStressed) {
    PhoneRange a = first.isEmpty() ? PhoneRange::empty(first)
                                   : PhoneRange::towardsStart(first, 1, first.count());
    PhoneRange b = second.isEmpty() ? PhoneRange::empty(second)
                                    : PhoneRange::towardsStart(second, 1, second.count());
    return compareRanges(a, b);
  }

  if (!compareStressedVowels(first.at(s1), second.at(s2))) return false;

  // Index 1 is the word's last phone. For s1 = 3 the stretch is phones 2 and then 1; for s1 = 1
  // the stressed vowel ends the word and the stretch is empty.
  PhoneRange after1 = s1 > 1 ? PhoneRange::towardsEnd(first, s1 - 1, 1) : PhoneRange::empty(first);
  PhoneRange after2 =
      s2 > 1 ? PhoneRange::towardsEnd(second, s2 - 1, 1) : PhoneRange::empty(second);
  if (!compareRanges(after1, after2)) return false;

  PhoneRange before1 = s1 < first.count() ? PhoneRange::towardsStart(first, s1 + 1, first.count())
                                          : PhoneRange::empty(first);
  PhoneRange before2 = s2 < second.count()
                           ? PhoneRange::towardsStart(second, s2 + 1, second.count())
                           : PhoneRange::empty(second);
  // Open: the stressed vowel is the last phone of either word.
  const bool open = s1 == 1 || s2 == 1;
  if (_level != static_cast<std::uint8_t>(RhymeKind::FullWord))
    return comparePreStressPhone(before1, before2, open, std::min(stress1, stress2));
  return compareRanges(before1, before2);
}

bool PhoneCompare::compareStressedVowels(const Phone& a, const Phone& b) {
  // At level 3 the stressed vowel is not checked at all; equal letter and features cost nothing.
  if (_level == 3 || a == b) return true;
  if (_level != 0) {
    if (differIn(a, b, AfterSoft) && !penalty(LeftSoftVowel)) return false;
    if (differIn(a, b, BeforeSoft) && !penalty(RightSoftVowel)) return false;
  }
  if (a.code == b.code) return true;
  // Vowels that are not each other's partners take the non-pair penalty. Partners take the pair
  // penalty, or VowelLift at level 0.
  if (a.paired != b.code && b.paired != a.code) return penalty(AccentNonpairVowel);
  return penalty(_level != 0 ? AccentPairVowel : VowelLift);
}

int PhoneCompare::vowelDifference(const Phone& a, const Phone& b) const {
  if (_level == 3) return 0;
  // A lift difference outweighs a row difference, but only when its weight is nonzero.
  if (differIn(a, b, kLiftClasses) && weight(VowelLift) != 0) return weight(VowelLift);
  if (differIn(a, b, kRowClasses)) return weight(VowelFamily);
  return 0;
}

int PhoneCompare::consonantDifference(const Phone& a, const Phone& b) const {
  if (a == b) return 0;
  int sum = 0;
  if (differIn(a, b, Soft)) sum += weight(ConsonantSoftness);
  if (differIn(a, b, Long)) sum += weight(ConsonantLength);
  // Same sound or voicing partners: only a voicing difference is added. Otherwise the weight of
  // the first class both phones share is used.
  if (a.code == b.code || a.code == b.paired) {
    if (differIn(a, b, Voiceless)) sum += weight(ConsonantVoiceless);
    return sum;
  }
  int kind;
  if (both(a, b, Plosive))
    kind = ExplosiveConsonant;
  else if (both(a, b, Sonorant))
    kind = ResonantConsonant;
  else if (both(a, b, Sonorant) && both(a, b, ExtendedSonorant))
    kind = ExtendedResonantConsonant;  // never reached: в, the only extended one, is no sonorant
  else if (both(a, b, Velar))
    kind = VelarBackConsonant;
  else if (both(a, b, Labial))
    kind = LabialConsonant;
  else if (!a.has(Sonorant) && !b.has(Sonorant) && both(a, b, Fricative))
    kind = NoisyFricativeConsonant;
  else if (!a.has(Sonorant) && !b.has(Sonorant))
    kind = AnyNoisyConsonant;
  else
    kind = AnyConsonant;
  return sum + weight(kind);
}

// The base extra cost, plus surcharges for a voiced phone and for a long one.
int PhoneCompare::extraConsonantCost(const Phone& p) const {
  int cost = weight(ExtraConsonant);
  if (!p.has(Voiceless)) cost += weight(ConsonantVoiceless);
  if (p.has(Long)) cost += weight(ConsonantLength);
  return cost;
}

bool PhoneCompare::comparePreStressPhone(const PhoneRange& a, const PhoneRange& b, bool open,
                                         int minStress) {
  // Nothing is checked past stress 2, at level 0 unless the rhyme is open, or when both sides are
  // empty.
  if (minStress > 2 || (_level == 0 && !open) || (a.done() && b.done())) return true;
  int g;
  if (!a.done() && !b.done()) {
    const Phone& p = a.phone();
    const Phone& q = b.phone();
    if (p == q) return true;
    if (p.isConsonant() != q.isConsonant()) {
      g = weight(PreaccentConsonantPair);
    } else if (p.isConsonant()) {
      if (_level == 2) return true;
      g = consonantDifference(p, q);
    } else {
      g = vowelDifference(p, q);
    }
  } else {
    // Only one side has a phone before the stress: half the extra-consonant weight.
    g = weight(ExtraConsonant) / 2;
  }
  // For example g = 10 with an AnyConsonant weight of 6 gives min(10, 6) / 2 = 3 when the rule is
  // enabled, and 0 otherwise.
  if (open && _level != 0)
    g *= 2;
  else if (_settings->isEnabled(AnyConsonant))
    g = std::min(g, weight(AnyConsonant)) / 2;
  else
    g = 0;
  return charge(g);
}

bool PhoneCompare::compareRanges(PhoneRange a, PhoneRange b) {
  if (a.done()) return b.done() ? true : chargeRest(b);
  if (b.done()) return chargeRest(a);
  while (!a.done()) {
    if (b.done()) return chargeRest(a);
    const Phone& x = a.phone();
    const Phone& y = b.phone();
    if (x == y) {
      a.next();
      b.next();
      continue;
    }
    const bool cx = x.isConsonant(), cy = y.isConsonant();
    if (cx && cy) {
      // Badness before the clusters, so their own share can be taken out afterwards.
      const int before = _settings->badness;
      PhoneRange runA = takeConsonantRun(a), runB = takeConsonantRun(b);
      if (!compareClusters(runA, runB)) return false;
      if (!a.done()) continue;
      if (!b.done()) return chargeRest(b);
      // Ending clusters are surcharged only when walking towards the word's end.
      if (!a.walksTowardsEnd()) return true;
      // The clusters that end both words weigh half as much again.
      const int clusterCharge = _settings->badness - before;
      // A cluster charge of 4 adds 4*3/2-4 = 2 more; a charge of 3 adds 1, because of the integer
      // division.
      return charge(clusterCharge * 3 / 2 - clusterCharge);
    }
    // A consonant run facing a vowel is charged as extra consonants; the vowel is matched on the
    // next pass.
    if (cx) {
      if (!chargeConsonantRun(takeConsonantRun(a))) return false;
      continue;
    }
    if (cy) {
      if (!chargeConsonantRun(takeConsonantRun(b))) return false;
      continue;
    }
    if (!charge(vowelDifference(x, y))) return false;
    a.next();
    b.next();
  }
  return b.done() ? true : chargeRest(b);
}

bool PhoneCompare::chargeRest(PhoneRange r) {
  for (; !r.done(); r.next()) {
    const Phone& p = r.phone();
    int cost = 0;
    if (!p.isConsonant()) {
      if (_level != 3) cost = weight(ExtraVowel) + (p.has(Long) ? weight(VowelLength) : 0);
    } else if (_level != 2) {
      // An unmatched consonant costs 1.5 times its extra cost, e.g. 5 becomes 7. Level 2 ignores
      // consonants and level 3 ignores vowels.
      cost = extraConsonantCost(p) * 3 / 2;
    }
    if (!charge(cost)) return false;
  }
  return true;
}

bool PhoneCompare::chargeConsonantRun(PhoneRange r) {
  if (_level == 2) return true;
  for (; !r.done(); r.next())
    if (!charge(extraConsonantCost(r.phone()))) return false;
  return true;
}

bool PhoneCompare::compareClusters(const PhoneRange& a, const PhoneRange& b) {
  if (_level == 2) return true;
  // One consonant on each side: a direct substitution cost.
  if (a.current == a.last && b.current == b.last)
    return charge(consonantDifference(a.phone(), b.phone()));
  // Both alignments are tried from the same starting badness, and the lower result is kept; a tie
  // goes to the alignment from the first phones.
  const std::uint8_t start = _settings->badness;
  const bool fromFarEnds = alignClusters(reversed(a), reversed(b));
  const std::uint8_t farEndsBadness = _settings->badness;
  _settings->badness = start;
  const bool fromFirst = alignClusters(a, b);
  if (farEndsBadness < _settings->badness) {
    _settings->badness = farEndsBadness;
    return fromFarEnds;
  }
  return fromFirst;
}

bool PhoneCompare::alignClusters(PhoneRange a, PhoneRange b) {
  while (!a.done()) {
    if (b.done()) {
      for (; !a.done(); a.next())
        if (!charge(extraConsonantCost(a.phone()))) return false;
      return true;
    }
    const Phone& p = a.phone();
    const Phone& r = b.phone();
    a.next();
    b.next();
    if (p == r) continue;
    const int c = consonantDifference(p, r);
    // e is the cost of treating p as extra and pairing a's next phone with r; g is the cost of
    // treating r as extra. When the cheaper one beats the plain substitution cost c, the phone it
    // paired is skipped. On a tie between e and g, b is advanced.
    const int e = a.done() ? c : consonantDifference(a.phone(), r) + extraConsonantCost(p);
    const int g = b.done() ? c : consonantDifference(b.phone(), p) + extraConsonantCost(r);
    const int h = std::min(e, g);
    if (h < c) {
      if (!charge(h)) return false;
      if (e < g)
        a.next();
      else
        b.next();
    } else if (!charge(c)) {
      return false;
    }
  }
  // Consonants left in b have no partner and are charged as extras.
  for (; !b.done(); b.next())
    if (!charge(extraConsonantCost(b.phone()))) return false;
  return true;
}

}  // namespace PhoneticsLib
