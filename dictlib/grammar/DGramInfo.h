// The grammatical information of a word form: a part of speech (an index into the
// names of a grammatical table) and a set of up to 64 grammemes of that table.
#pragma once

#include <cstdint>

#include "corelib/StrEx.h"

namespace DictLib {

struct DGramInfo {
  static constexpr std::uint8_t kNoPartOfSpeech = 255;

  // Byte 0 of the 16-byte record; bytes 1 to 7 are not interpreted and stay 0.
  std::uint8_t partOfSpeech = kNoPartOfSpeech;
  std::uint8_t reserved[7] = {};
  // Bit n stands for grammeme n of the table.
  std::uint64_t grammemes = 0;

  DGramInfo() = default;
  DGramInfo(std::uint8_t pos, std::uint64_t mask) : partOfSpeech(pos), grammemes(mask) {}

  bool hasPartOfSpeech() const { return partOfSpeech != kNoPartOfSpeech; }
  // No part of speech and no grammemes.
  bool isNone() const { return !hasPartOfSpeech() && grammemes == 0; }
  void clear() { *this = DGramInfo(); }

  // Parts of speech first (none before every index), then the masks as unsigned numbers.
  int compare(const DGramInfo& other) const;
  bool operator==(const DGramInfo& other) const {
    return partOfSpeech == other.partOfSpeech && grammemes == other.grammemes;
  }

  // This is a form's information: it matches when the parts of speech do not contradict
  // and it holds every grammeme of the filter (a form without grammemes matches any).
  bool matchesFilter(const DGramInfo& filter) const;
  bool hasGrammeme(int n) const { return n >= 0 && n < 64 && (grammemes >> n) & 1; }
  bool hasAllGrammemes(std::uint64_t mask) const { return (grammemes & mask) == mask; }
  bool hasAnyGrammeme(std::uint64_t mask) const { return (grammemes & mask) != 0; }
  // When this mask and `other` both have bits of `category`, this mask's bits there are
  // replaced by the other's and the result is true; otherwise nothing changes.
  bool intersectCategory(std::uint64_t category, std::uint64_t other);

  // Text forms through the name-only table of the current alphabet's language.
  CoreLib::StrEx toText() const;
  bool parse(const char* text);
};

static_assert(sizeof(DGramInfo) == 16, "the grammatical information is a 16-byte record");

constexpr std::uint64_t grammemeBit(int n) { return std::uint64_t{1} << n; }

}  // namespace DictLib
