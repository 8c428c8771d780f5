/*
 * Implements the panel rules as pure functions over PanelValues and RhymeQueryParameters.
 * ToParameters clamps and orders what the controls hold, and FromParameters writes back only
 * values a control has an item for. The badness helpers move the 0..5 range one step at a time.
 * Two local helpers work out the default quality and badness, so ApplyDefaults and AreAtDefaults
 * agree on them. The count helpers cut the per-category arrays to each combo's item count and pad
 * them with -1.
 */
#include "views/RhymeFilters.h"

#include <algorithm>

#include "dictlib/results/RhymeQuality.h"

namespace RhymeFilters {

namespace {

// Orders a range read from two spins: when the ends cross and the lower one is still the
// stored lower bound, the user moved the upper one below it, and both take the upper.
void OrderRange(int& lo, int& hi, int storedLo) {
  // Example: stored lower 2, spins 2 and 1: the lower end is unchanged, so both become 1. Spins 3
  // and 2 with stored lower 2: the lower end was moved, so both become 3.
  if (hi < lo) {
    if (lo == storedLo)
      lo = hi;
    else
      hi = lo;
  }
  if (hi < lo) std::swap(lo, hi);
}

std::vector<int> Take(const CoreLib::Array<int>& counts, int first, int n) {
  // Pre-filled with -1, so items past the end of the counts array show no count. For example, four
  // counts with n = 6 leave the last two items at -1.
  std::vector<int> out(std::size_t(n), -1);
  for (int i = 0; i < n; ++i)
    if (first + i < counts.getCount()) out[std::size_t(i)] = counts[first + i];
  return out;
}

}  // namespace

bool UsesBadness(bool badnessModeSetting, bool panelHasQualityCombo) {
  return badnessModeSetting || !panelHasQualityCombo;
}

void ToParameters(const PanelValues& panel, DictLib::SortOrder sorting, bool ascending,
                  RhymeLib::RhymeQueryParameters& p) {
  p.Sorting = sorting;
  p.AscendingOrder = ascending;

  if (panel.badnessMode) {
    // The spins hold bytes; a typed position outside them reads as the full range's end.
    int lo = panel.badnessLo & 0xFF;
    int hi = std::min(panel.badnessHi & 0xFF, int(kFullBadness.hi));
    // Example: a lower spin typed as 9 keeps 9 after the mask and falls back to 0, while an upper
    // spin of 9 is capped at 5.
    if (lo > kFullBadness.hi) lo = kFullBadness.lo;
    // The ends are judged against the lower bound stored by the last query, not against the panel.
    OrderRange(lo, hi, p.Badness.lo);
    // An unknown quality marks the parameters as badness-driven, so only the range filters.
    p.Quality = PhoneticsLib::RhymeQualityLevel::unknown;
    p.Badness.assign(std::uint8_t(lo), std::uint8_t(hi));
  } else {
    // No selection (-1) or an item past the quality list is read as "best".
    p.Quality = std::uint8_t(panel.quality >= 0 && panel.quality < kQualityItems
                                 ? panel.quality
                                 : int(PhoneticsLib::RhymeQualityLevel::best));
  }

  if (panel.simpleLayout) {
    const int s = panel.syllableItem;
    // In the simple layout the item number is the syllable count: item 3 gives 3..3. Item 0
    // ("все") or a number past 7 gives the default 1..7, and variants are never searched.
    if (s >= 1 && s <= kDefaultSyllables.hi)
      p.Syllables.assign(s, s);
    else
      p.Syllables = kDefaultSyllables;
    p.VariantsSearch = false;
  } else {
    int lo = panel.syllableLo;
    // The upper spin is clamped into 1..7 and a lower spin outside it restarts at 1, before the
    // two are ordered.
    int hi = std::clamp(panel.syllableHi, kDefaultSyllables.lo, kDefaultSyllables.hi);
    if (lo < kDefaultSyllables.lo || lo > kDefaultSyllables.hi) lo = kDefaultSyllables.lo;
    OrderRange(lo, hi, p.Syllables.lo);
    p.Syllables.assign(lo, hi);
    p.VariantsSearch = panel.variants;
  }

  const int d = panel.partOfSpeech;
  // Combo item d from 1 up to the "any" class maps to class d-1, because item 0 is "все". Item 0,
  // -1 or a larger value maps to any.
  p.PartOfSpeech = std::uint8_t(d >= 1 && d <= DictLib::PartOfSpeechClass::any
                                    ? d - 1
                                    : int(DictLib::PartOfSpeechClass::any));
  p.FrequencyType = std::uint8_t(panel.lexis >= 0 && panel.lexis < kLexisItems
                                     ? panel.lexis
                                     : int(DictLib::FrequencyType::any));
  // While the groups box is disabled, the parameter keeps whatever it held.
  if (panel.groupsEnabled) p.CognateWordsShow = panel.groups;
}

void FromParameters(const RhymeLib::RhymeQueryParameters& p, PanelValues& panel) {
  if (panel.badnessMode) {
    panel.badnessLo = p.Badness.lo;
    panel.badnessHi = p.Badness.hi;
  } else if (p.Quality < kQualityItems) {
    panel.quality = p.Quality;
  }
  if (panel.simpleLayout) {
    // A range wider than one syllable has no single item and shows item 0. A single count from 1
    // to 7 selects its own item, so 3..3 selects item 3.
    if (p.Syllables.lo < p.Syllables.hi)
      panel.syllableItem = 0;
    else if (p.Syllables.lo >= 1 && p.Syllables.lo < kSyllableItems)
      panel.syllableItem = p.Syllables.lo;
  } else {
    panel.syllableLo = p.Syllables.lo;
    panel.syllableHi = p.Syllables.hi;
    panel.variants = p.VariantsSearch;
  }
  // Phrases have no item: the combo stays as it was.
  if (p.PartOfSpeech > DictLib::PartOfSpeechClass::phrase)
    panel.partOfSpeech = 0;
  else if (p.PartOfSpeech < DictLib::PartOfSpeechClass::phrase)
    panel.partOfSpeech = p.PartOfSpeech + 1;
  if (p.FrequencyType < kLexisItems) panel.lexis = p.FrequencyType;
  if (panel.groupsEnabled) panel.groups = p.CognateWordsShow;
}

bool BetterBadness(int& lo, int& hi) {
  // Example: 2..3 becomes 2..2, and 3..3 becomes 2..2 as the lower end is pulled down. At an upper
  // bound of 0 nothing changes.
  if (hi <= kFullBadness.lo) return false;
  --hi;
  lo = std::min(lo, hi);
  return true;
}

bool WorseBadness(int& lo, int& hi) {
  // Example: 3..3 becomes 4..4. A lower bound of 5 is refused.
  if (lo >= kFullBadness.hi) return false;
  ++lo;
  hi = std::max(lo, hi);
  return true;
}

bool MoveBadnessSpin(bool lowerSpin, int position, int delta, int& lo, int& hi) {
  // Through the unsigned cast a negative result wraps to a large value, so one comparison refuses
  // both ends. Position 0 with delta -1 is refused, and so is 5 with delta +1.
  const unsigned moved = unsigned(position + delta);
  if (moved > kFullBadness.hi) return false;
  if (lowerSpin) {
    lo = int(moved);
    hi = std::max(hi, lo);
  } else {
    hi = int(moved);
    lo = std::min(lo, hi);
  }
  return true;
}

ToBadness SwitchToBadness(int q, bool hasList, DictLib::ByteRange adaptiveRange) {
  ToBadness out;
  // A quality outside the combo's items falls back to the range of "any".
  if (q < 0 || q >= kQualityItems) q = PhoneticsLib::RhymeQualityLevel::any;
  out.range = PhoneticsLib::QualityBadnessRanges[q];
  // Only "best" is adaptive: it takes the last adaptive search's range when a list exists, and it
  // always asks for a query.
  if (q == PhoneticsLib::RhymeQualityLevel::best) {
    if (hasList) out.range = adaptiveRange;
    out.needsQuery = true;
  }
  return out;
}

ToQuality SwitchToQuality(int lo, int hi) {
  // An exact match with a quality's range wins. Otherwise the quality that holds the lower end is
  // taken, and "any" is the last resort. A query is needed whenever the chosen quality's range
  // differs from lo..hi.
  if (hi < lo) std::swap(lo, hi);
  const DictLib::ByteRange range{std::uint8_t(lo), std::uint8_t(hi)};
  int q = PhoneticsLib::qualityOfBadnessRange(range);
  if (q >= PhoneticsLib::RhymeQualityLevel::unknown) {
    q = PhoneticsLib::qualityOfBadness(range.lo);
    if (q >= PhoneticsLib::RhymeQualityLevel::unknown) q = PhoneticsLib::RhymeQualityLevel::any;
  }
  return {q, !(PhoneticsLib::QualityBadnessRanges[q] == range)};
}

namespace {

PhoneticsLib::RhymeQualityLevel DefaultQuality(const Defaults& d) {
  // In badness mode the quality field is not a filter, so it is the unknown level.
  if (d.badnessMode) return PhoneticsLib::RhymeQualityLevel::unknown;
  if (d.showSelected) return PhoneticsLib::RhymeQualityLevel::any;
  return d.settingsQuality;
}

DictLib::ByteRange DefaultBadness(const Defaults& d) {
  return d.showSelected ? kFullBadness : d.initialBadness;
}

}  // namespace

void ApplyDefaults(const Defaults& d, RhymeLib::RhymeQueryParameters& p) {
  p.Quality = DefaultQuality(d);
  p.Badness = DefaultBadness(d);
  p.PartOfSpeech = DictLib::PartOfSpeechClass::any;
  p.Syllables = kDefaultSyllables;
  p.FrequencyType = DictLib::FrequencyType::any;
  // Variants are left untouched in the simple layout, which AreAtDefaults mirrors with its
  // simpleLayout test.
  if (!d.simpleLayout) p.VariantsSearch = d.showSelected;
}

bool AreAtDefaults(const Defaults& d, const RhymeLib::RhymeQueryParameters& p) {
  const bool quality =
      d.badnessMode ? p.Badness == DefaultBadness(d) : p.Quality == DefaultQuality(d);
  return quality && p.PartOfSpeech == DictLib::PartOfSpeechClass::any &&
         p.Syllables == kDefaultSyllables && p.FrequencyType == DictLib::FrequencyType::any &&
         (d.simpleLayout || p.VariantsSearch == d.showSelected);
}

std::vector<int> PartOfSpeechCounts(const CoreLib::Array<int>& counts) {
  // The first ten class counts come after the total, which is read from the "any" index. Item 0
  // ("все") therefore shows the total, or -1 when the array is too short.
  std::vector<int> out = Take(counts, 0, kPartOfSpeechItems - 1);
  out.insert(out.begin(), DictLib::PartOfSpeechClass::any < counts.getCount()
                              ? counts[DictLib::PartOfSpeechClass::any]
                              : -1);
  return out;
}

std::vector<int> LexisCounts(const CoreLib::Array<int>& counts) {
  return Take(counts, 0, kLexisItems);
}

std::vector<int> SyllableCounts(const CoreLib::Array<int>& counts) {
  // The count array's indices line up with the combo's items, so it is taken as is from index 0.
  return Take(counts, 0, kSyllableItems);
}

std::vector<int> QualityCounts(const CoreLib::Array<int>& counts) {
  return Take(counts, 0, kQualityItems);
}

}  // namespace RhymeFilters
