// The persistent layer of the grammatical page: section "Wordforms" of the ini store
// with the dictionary file names and the page's default search mode, filters, limits,
// sort order and presentation switches; and the text forms of the search mode and of
// the part-of-speech category that it stores.
#pragma once

#include <cstdint>
#include <string>

#include "corelib/IniFile.h"
#include "corelib/StrEx.h"
#include "dictlib/container/NameForms.h"
#include "dictlib/results/ResultValueTypes.h"
#include "dictlib/settings/IniSettings.h"

namespace DictLib {

// What the grammatical search looks for.
struct MorphSearchMode {
  enum : std::uint8_t { word, prefix, suffix, pattern, notSet, count };
  std::uint8_t value = notSet;

  constexpr MorphSearchMode() = default;
  constexpr MorphSearchMode(std::uint8_t v) : value(v) {}
  constexpr operator std::uint8_t() const { return value; }

  static const NameTable& names();
};

// The English code (its English name when the code is empty).
CoreLib::StrEx toString(MorphSearchMode mode);
// Modes 0..3 by code, name or long name, Russian first, case-sensitive; "?" is never
// read.
bool fromString(const char* text, MorphSearchMode& mode);
CoreLib::StrEx toString(PartOfSpeechCategory category);
// Categories 0..26; "*" (any) is never read.
bool fromString(const char* text, PartOfSpeechCategory& category);

class MorphSettings : public IIniSettings {
 public:
  // Constructed with "not set" markers; `load` or `setDefaults` gives real values.
  MorphSettings() = default;
  // Saves a loaded object into the store.
  ~MorphSettings() override;

  // The one object, built and loaded on the first call, after the store.
  static MorphSettings& instance();

  void setDefaults() override;
  // "[Wordforms]" and one "Key=value" line per field.
  CoreLib::StrEx toText() const override;
  // std::invalid_argument when already loaded.
  void load() override;
  // std::invalid_argument when never loaded.
  void save() override;
  bool isLoaded() const { return _loaded; }

  std::u16string MorphDictFileName;
  std::u16string PhoneticDictFileName;
  MorphSearchMode MorphDefaultMode = MorphSearchMode::notSet;
  // The categories 0 .. count-1 filter by part of speech; one at or beyond it is "any".
  PartOfSpeechCategory MorphDefaultPartOfSpeechCount = PartOfSpeechCategory::any;
  PartOfSpeechCategory MorphDefaultPartOfSpeech = PartOfSpeechCategory::any;
  IntRange MorphDefaultSyllables{0, 0};
  FrequencyType MorphDefaultFrequencyType = FrequencyType::unknown;
  bool MorphDefaultLemmasSearch = false;
  bool MorphDefaultYoVariantsSearch = false;
  std::int32_t MorphVariantMaxCount = 0;
  std::int32_t MorphMinPatternLength = 0;
  SortOrder MorphSorting;
  bool MorphAscendingOrder = false;
  bool MorphDefaultTranscriptionsShow = false;
  bool MorphDefaultGrammarToolTipsShow = false;
  bool MorphIsSearchCached = false;

 private:
  bool _loaded = false;
};

}  // namespace DictLib

namespace CoreLib {
template <>
struct IniValueText<DictLib::MorphSearchMode> {
  static StrEx write(DictLib::MorphSearchMode mode) { return DictLib::toString(mode); }
  static bool read(const StrEx& text, DictLib::MorphSearchMode& mode) {
    return DictLib::fromString(text, mode);
  }
};
template <>
struct IniValueText<DictLib::PartOfSpeechCategory> {
  static StrEx write(DictLib::PartOfSpeechCategory c) { return DictLib::toString(c); }
  static bool read(const StrEx& text, DictLib::PartOfSpeechCategory& c) {
    return DictLib::fromString(text, c);
  }
};
}  // namespace CoreLib
