// The rules between the rhyme view's filter panel and its query parameters, over plain
// values: what the panel's controls hold is read into RhymePanelValues, turned into
// parameters, and the corrected parameters turned back into values the controls show.
// The view only moves values between these and its controls, so every rule (ordering of
// the ranges, out-of-range positions, the quality keys, the switch between quality and
// badness, the defaults, the counts of each combo) is tested without a window.
#pragma once

#include <cstdint>
#include <vector>

#include "corelib/Array.h"
#include "dictlib/results/ResultValueTypes.h"
#include "rhymelib/RhymeQueryParameters.h"

namespace RhymeFilters {

// The full badness range and the default syllable range of the panel.
inline constexpr DictLib::ByteRange kFullBadness{0, 5};
inline constexpr DictLib::IntRange kDefaultSyllables{1, 7};
// Combo item counts: part of speech ("все" and ten classes), lexis, quality, syllables.
inline constexpr int kPartOfSpeechItems = 11;
inline constexpr int kLexisItems = 6;
inline constexpr int kQualityItems = 6;
inline constexpr int kSyllableItems = 8;

// What the panel's controls hold. Combo values are item data (an item's index), -1 when
// nothing is selected; spins their positions, which a user may have typed out of range.
struct PanelValues {
  // The simple layout: a syllable combo, not two syllable spins and the variants box.
  bool simpleLayout = true;
  // The quality is given by the badness spins, not by the quality combo.
  bool badnessMode = false;
  int badnessLo = 0;
  int badnessHi = 5;
  int quality = 0;
  int syllableItem = 0;
  int syllableLo = 1;
  int syllableHi = 7;
  bool variants = false;
  int partOfSpeech = 0;
  int lexis = 0;
  bool groupsEnabled = false;
  bool groups = false;

  bool operator==(const PanelValues&) const = default;
};

// Whether the view works with the badness spins: in badness mode, and always when the
// panel has no quality combo, so a missing combo is never read as "best".
bool UsesBadness(bool badnessModeSetting, bool panelHasQualityCombo);

// Reads the panel into the parameters: the sort order, the quality or badness range, the
// syllables, the part of speech, the lexis, and the groups box while it is enabled. A
// range whose ends cross is put in order keeping the end the user just moved: when the
// lower end is the one already stored, the upper end was moved below it and both take it.
void ToParameters(const PanelValues& panel, DictLib::SortOrder sorting, bool ascending,
                  RhymeLib::RhymeQueryParameters& p);

// Shows the parameters in the panel. A value the controls have no item for leaves the
// control as it was.
void FromParameters(const RhymeLib::RhymeQueryParameters& p, PanelValues& panel);

// The quality keys in badness mode: better lowers the upper bound (pulling the lower one
// with it), worse raises the lower bound (pushing the upper one). False at the limits.
bool BetterBadness(int& lo, int& hi);
bool WorseBadness(int& lo, int& hi);

// A badness spin moved by `delta` from `position`: false (refused) when the new
// position leaves 0..5; otherwise the spin takes it and the other bound follows when the
// two would cross.
bool MoveBadnessSpin(bool lowerSpin, int position, int delta, int& lo, int& hi);

// Switching to badness mode from quality `q`: the range of that quality, for "best" the
// range the last adaptive search used when there was a list. A query is needed only
// from "best".
struct ToBadness {
  DictLib::ByteRange range;
  bool needsQuery = false;
};
ToBadness SwitchToBadness(int q, bool hasList, DictLib::ByteRange adaptiveRange);

// Switching to quality mode from the spins lo..hi: the quality whose range that is, else
// the first holding lo, else "any". A query is needed when the quality's range differs.
struct ToQuality {
  int quality = 5;
  bool needsQuery = false;
};
ToQuality SwitchToQuality(int lo, int hi);

// The defaults of the filters (the reset button): the quality (6 in badness mode; "any"
// while the selected words are shown, else the settings' quality), the badness range
// (full while the selected words are shown, else the initial range), any part of speech,
// 1..7 syllables, any lexis, and in the full layout the variants while the selected
// words are shown.
struct Defaults {
  bool badnessMode = false;
  bool simpleLayout = true;
  bool showSelected = false;
  PhoneticsLib::RhymeQualityLevel settingsQuality{PhoneticsLib::RhymeQualityLevel::best};
  DictLib::ByteRange initialBadness{0, 1};
};
void ApplyDefaults(const Defaults& d, RhymeLib::RhymeQueryParameters& p);
bool AreAtDefaults(const Defaults& d, const RhymeLib::RhymeQueryParameters& p);

// The counts each combo shows from the result list's counts per category
// (ResultWords::countCategories): part of speech with the total first, lexis, syllables
// ("все" the total, then 1..7) and quality, each one count per item; a short array
// leaves the missing items without a count (-1).
std::vector<int> PartOfSpeechCounts(const CoreLib::Array<int>& counts);
std::vector<int> LexisCounts(const CoreLib::Array<int>& counts);
std::vector<int> SyllableCounts(const CoreLib::Array<int>& counts);
std::vector<int> QualityCounts(const CoreLib::Array<int>& counts);

}  // namespace RhymeFilters
