// The persistent defaults of the rhyme search, section "Rhymes" of the ini store: the
// dictionary file, the filters, the result limit and refinements, the sort order and
// the presentation switches. Rhyme query parameters are filled from it before a query
// and copied back when the user makes them the new defaults.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "corelib/StrEx.h"
#include "dictlib/results/ResultValueTypes.h"
#include "dictlib/settings/IniSettings.h"

namespace RhymeLib {

// The values the search can use: a syllable range within 1..15 (or 0 alone: any count),
// a badness range within 0..15, a maximum count of 0 (no limit) or more. Each gives the
// allowed values as text for a value outside them, else null.
const char* syllablesOutOfRange(const DictLib::IntRange& range);
const char* badnessOutOfRange(const DictLib::ByteRange& range);
const char* maxCountOutOfRange(std::int32_t count);

class RhymeSettings : public DictLib::IIniSettings {
 public:
  // Constructed with "not set" markers; `load` or `setDefaults` gives real values.
  RhymeSettings() = default;
  // Saves a loaded object into the store.
  ~RhymeSettings() override;

  // The one object, built and loaded on the first call, after the store.
  static RhymeSettings& instance();

  void setDefaults() override;
  // "[Rhymes]" and one line per value; the part of speech and the syllables are named
  // "RhymeDefaultPartOfSpeech" and "RhymeDefaultSyllables".
  CoreLib::StrEx toText() const override;
  // A value of the section that was not used: its text did not read as its type, or
  // the value lies outside what the search can use (`allowed` then says what fits). Its
  // default stands in.
  struct Refused {
    std::string key, text, allowed;
  };

  // Every key of the section, a missing, unreadable or out-of-range one giving its
  // default; the last two are kept in getRefused.
  void load() override;
  const std::vector<Refused>& getRefused() const { return _refused; }
  void save() override;
  bool isLoaded() const { return _loaded; }

  std::u16string DictFileName;
  PhoneticsLib::RhymeQualityLevel Quality = PhoneticsLib::RhymeQualityLevel::unknown;
  DictLib::ByteRange Badness{0, 0};
  DictLib::PartOfSpeechClass PartOfSpeech = DictLib::PartOfSpeechClass::any;
  DictLib::IntRange Syllables{0, 0};
  DictLib::FrequencyType FrequencyType = DictLib::FrequencyType::unknown;
  bool VariantsSearch = false;
  std::int32_t RhymeMaxCount = 0;
  bool RhymeRefining = false;
  bool YoCorrection = false;
  DictLib::SortOrder Sorting;
  bool AscendingOrder = false;
  bool CognateWordsShow = false;
  bool AreDoublePrefixesIncludedInCognateWords = false;
  bool InLineShow = false;
  bool TranscriptionShow = false;
  bool GramInfoShow = false;
  bool GramInfoTooltipShow = false;
  bool ResultsOutputAsHtml = false;
  bool IsSearchCached = false;

 private:
  bool _loaded = false;
  std::vector<Refused> _refused;
};

}  // namespace RhymeLib
