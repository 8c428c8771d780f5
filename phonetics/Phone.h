// One phone of a transcription and the per-letter descriptors it is made from: a set of
// phonetic features, the sound's code, the letter it came from and its voicing partner.
#pragma once

#include <cstdint>

namespace PhoneticsLib {

enum PhoneFeature : int {
  Vowel = 0,
  FrontRow = 1,
  FrontedRow = 2,
  CentralRow = 3,
  BackRow = 5,
  OpenLift = 6,
  ReducedOpenLift = 7,
  MidLift = 8,
  ReducedCloseLift = 9,
  CloseLift = 10,
  Iotated = 11,
  Reduced = 12,
  UnstressedMark = 13,
  UnreducedMark = 14,
  Stressed = 15,
  AfterSoft = 16,
  BeforeSoft = 17,
  HardE = 18,
  Consonant = 19,
  Voiceless = 20,
  Sonorant = 21,
  Plosive = 22,
  Fricative = 23,
  Labial = 24,
  ExtendedSonorant = 25,
  Dental = 26,
  PlainDental = 27,
  Velar = 28,
  Soft = 29,
  FixedHardness = 30,
  Long = 32,
};

constexpr std::uint64_t featureBit(PhoneFeature f) { return std::uint64_t{1} << f; }

struct Phone {
  std::uint64_t features = 0;
  // The sound: a Windows-1251 letter or one of the internal symbols A E I Y j; the vowel
  // letters я ю ё е carry the code of the plain vowel, щ that of ш, Z and R those of ъ, ь.
  std::uint8_t code = 0;
  // The letter or symbol the phone came from; letter-specific rules test it.
  std::uint8_t letter = 0;
  // A consonant's voicing partner (its own code when unpaired, 0 for the sonorants and
  // the signs); и for ы and э for E.
  std::uint8_t paired = 0;

  bool has(PhoneFeature f) const { return (features & featureBit(f)) != 0; }
  void set(PhoneFeature f) { features |= featureBit(f); }
  void clear(PhoneFeature f) { features &= ~featureBit(f); }
  bool isVowel() const { return has(Vowel); }
  bool isConsonant() const { return has(Consonant); }
  // The code is not part of a phone's identity.
  bool operator==(const Phone& other) const {
    return letter == other.letter && features == other.features;
  }
};

// A per-letter descriptor has the fields of a phone.
using LetterPhoneInfo = Phone;

// How strictly a phone string is made and compared; a comparison works at the lower kind
// of its two strings.
enum class RhymeKind : std::uint8_t {
  NearClausulas = 0,
  Normal = 1,
  Assonant = 2,
  Consonant = 3,
  FullWord = 4,
  Unknown = 5,
};

}  // namespace PhoneticsLib
