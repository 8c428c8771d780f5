// The filter and sort settings of one word list, and their 28-byte record in a
// container component.
#pragma once

#include <cstdint>

#include "dictlib/grammar/DGramInfo.h"
#include "dictlib/results/ResultValueTypes.h"

namespace DictLib {

class CInpZipFile;
class COutZipFile;

struct ResultParameters {
  static constexpr int kRecordSize = 28;
  // The default ranges are also their bounds.
  static constexpr ValueRange<std::int32_t> kSyllableBounds{1, 15};
  static constexpr ValueRange<std::uint8_t> kBadnessBounds{0, 15};
  static constexpr ValueRange<std::uint8_t> kFrequencyBounds{0, 8};

  SortOrder sortOrder{WordField::none, 0};
  bool ascending = true;
  ValueRange<std::int32_t> syllables = kSyllableBounds;
  PartOfSpeechClass partOfSpeech;
  std::uint8_t truncated = 0;  // the list was cut to its maximum count
  ValueRange<std::uint8_t> badness = kBadnessBounds;
  // Keep every word of a group that differs only in its endings, not one of each.
  bool variants = false;
  ValueRange<std::uint8_t> frequency = kFrequencyBounds;
  DGramInfo gramFilter;
  // Only words that are the initial form of their lemma (or have no source) pass.
  bool initialForm = false;

  ResultParameters() { resetFilters(); }

  // Every field to its default: sorted by part of speech from the word start, every
  // range at its bounds, no filters.
  void resetFilters();

  // Each setter returns whether the value changed.
  bool setSortOrder(const SortOrder& order);
  bool setAscending(bool value);
  bool setVariants(bool value);
  bool setSyllableRange(std::int32_t lo, std::int32_t hi);
  bool setBadnessRange(std::uint8_t lo, std::uint8_t hi);
  bool setFrequencyRange(std::uint8_t lo, std::uint8_t hi);
  // A class that the grammatical filter's category does not belong to drops the filter.
  bool setPartOfSpeech(PartOfSpeechClass value);
  // The part-of-speech class follows the filter's category.
  bool setGramFilter(const DGramInfo& filter);

  void assign(const ResultParameters& other) { *this = other; }
  bool hasRangeOutOfBounds() const;

  // The 28-byte record, field by field; a range out of bounds is std::invalid_argument.
  // True when the container reports no error.
  bool write(COutZipFile& file) const;
  // Each range is stored with its smaller end as lo. False when the container ran short
  // or a range is out of bounds (the object then holds what was read).
  bool read(CInpZipFile& file);
};

}  // namespace DictLib
