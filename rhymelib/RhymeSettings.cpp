/*
 * Loads, saves, resets and dumps the "Rhymes" section through one visitor. The visitor gives each
 * field with its key, its dump name and its default, so all four operations cover the same values
 * in the same order. load reads each key and records values that do not read or fall outside the
 * search's ranges in _refused. save writes the values back but keeps a refused key's text while
 * its field still equals the default. instance builds and loads the single object, and the
 * destructor saves it once loaded.
 */
#include "rhymelib/RhymeSettings.h"

#include <cstdio>
#include <type_traits>

#include "dictlib/results/ResultParameters.h"
#include "dictlib/results/ResultWord.h"
#include "dictlib/settings/IniValues.h"

namespace RhymeLib {

namespace {

const char kSection[] = "Rhymes";

// Every value with its key, its dump name and its default, in the order the keys are
// read, written and dumped.
template <typename Visitor>
void visitValues(RhymeSettings& s, Visitor&& v) {
  using namespace DictLib;
  v("DictFileName", "DictFileName", s.DictFileName, std::u16string(u"rus_rhymes.dic"));
  v("Quality", "Quality", s.Quality,
    PhoneticsLib::RhymeQualityLevel(PhoneticsLib::RhymeQualityLevel::best));
  v("Badness", "Badness", s.Badness, ByteRange(0, 3));
  // The key and the dump name differ only here and for Syllables.
  v("PartOfSpeech", "RhymeDefaultPartOfSpeech", s.PartOfSpeech,
    PartOfSpeechClass(PartOfSpeechClass::any));
  v("Syllables", "RhymeDefaultSyllables", s.Syllables, IntRange(1, 15));
  v("FrequencyType", "FrequencyType", s.FrequencyType, FrequencyType(FrequencyType::any));
  v("VariantsSearch", "VariantsSearch", s.VariantsSearch, false);
  v("RhymeMaxCount", "RhymeMaxCount", s.RhymeMaxCount, std::int32_t(5000));
  v("RhymeRefining", "RhymeRefining", s.RhymeRefining, true);
  v("YoCorrection", "YoCorrection", s.YoCorrection, true);
  v("Sorting", "Sorting", s.Sorting, SortOrder(WordField::partOfSpeech, 0));
  v("AscendingOrder", "AscendingOrder", s.AscendingOrder, true);
  v("CognateWordsShow", "CognateWordsShow", s.CognateWordsShow, true);
  v("AreDoublePrefixesIncludedInCognateWords", "AreDoublePrefixesIncludedInCognateWords",
    s.AreDoublePrefixesIncludedInCognateWords, false);
  v("InLineShow", "InLineShow", s.InLineShow, true);
  v("TranscriptionShow", "TranscriptionShow", s.TranscriptionShow, false);
  v("GramInfoShow", "GramInfoShow", s.GramInfoShow, true);
  v("GramInfoTooltipShow", "GramInfoTooltipShow", s.GramInfoTooltipShow, false);
  v("ResultsOutputAsHtml", "ResultsOutputAsHtml", s.ResultsOutputAsHtml, false);
  v("IsSearchCached", "IsSearchCached", s.IsSearchCached, true);
}

}  // namespace

// {0,0} means any count. Otherwise lo must be at least the lower bound, lo must not exceed hi, and
// hi must be within the upper bound. For example, {4,2} is refused.
const char* syllablesOutOfRange(const DictLib::IntRange& range) {
  const auto bounds = DictLib::ResultParameters::kSyllableBounds;
  if ((range.lo == 0 && range.hi == 0) ||
      (range.lo >= bounds.lo && range.lo <= range.hi && range.hi <= bounds.hi))
    return nullptr;
  return "1 to 15, or 0 for any count";
}

const char* badnessOutOfRange(const DictLib::ByteRange& range) {
  if (range.lo <= range.hi && range.hi <= DictLib::ResultWord::kMaxBadness) return nullptr;
  return "0 to 15";
}

const char* maxCountOutOfRange(std::int32_t count) {
  return count >= 0 ? nullptr : "0 (no limit) or more";
}

RhymeSettings::~RhymeSettings() {
  if (!_loaded) return;
  // A destructor must not let an exception escape (that would terminate), so a failed save is only
  // reported.
  try {
    save();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "The rhyme settings were not saved: %s\n", e.what());
  }
}

RhymeSettings& RhymeSettings::instance() {
  // Called before the static object is built so that the store is set up first.
  DictLib::getIniStore();
  static RhymeSettings settings;
  // _loaded stops a second load on later calls.
  if (!settings._loaded) settings.load();
  return settings;
}

void RhymeSettings::setDefaults() {
  visitValues(*this, [](const char*, const char*, auto& field, const auto& def) { field = def; });
}

CoreLib::StrEx RhymeSettings::toText() const {
  CoreLib::StrEx text = "[Rhymes]\n";
  // The visitor takes a non-const object, but this lambda only reads the fields.
  visitValues(const_cast<RhymeSettings&>(*this),
              [&text](const char*, const char* name, const auto& field, const auto&) {
                using T = std::decay_t<decltype(field)>;
                text += name;
                text += "=";
                text += CoreLib::IniValueText<T>::write(field);
                text += "\n";
              });
  return text;
}

void RhymeSettings::load() {
  CoreLib::CIniFile& ini = DictLib::getIniStore();
  _refused.clear();
  visitValues(*this, [this, &ini](const char* key, const char*, auto& field, const auto& def) {
    using T = std::decay_t<decltype(field)>;
    if (!ini.readValue(kSection, key, field, def)) {
      // The default's own text may be a marker that reads as no value ("*": any).
      const CoreLib::StrEx text = ini.getValue(kSection, key, CoreLib::StrEx());
      // A value is reported only when the key exists and its text differs from the default's
      // written text. An absent key, or a marker that reads as no value, is not listed.
      if (ini.hasValue(kSection, key) && !(text == CoreLib::IniValueText<T>::write(def)))
        _refused.push_back({key, text.c_str(), ""});
      return;
    }
    const char* allowed = nullptr;
    // Each of these types is used by exactly one field in visitValues, so each check applies to
    // one key.
    if constexpr (std::is_same_v<T, DictLib::IntRange>) allowed = syllablesOutOfRange(field);
    if constexpr (std::is_same_v<T, DictLib::ByteRange>) allowed = badnessOutOfRange(field);
    if constexpr (std::is_same_v<T, std::int32_t>) allowed = maxCountOutOfRange(field);
    if (allowed) {
      _refused.push_back({key, ini.getValue(kSection, key, CoreLib::StrEx()).c_str(), allowed});
      // The refused entry keeps the user's raw text and the allowed range, and the field takes its
      // default.
      field = def;
    }
  });
  // Set even when values were refused, so the destructor still saves.
  _loaded = true;
}

void RhymeSettings::save() {
  CoreLib::CIniFile& ini = DictLib::getIniStore();
  visitValues(*this, [this, &ini](const char* key, const char*, auto& field, const auto& def) {
    using T = std::decay_t<decltype(field)>;
    // A value refused at load stays as the user wrote it while its default stands in.
    for (const Refused& r : _refused)
      if (r.key == key &&
          CoreLib::IniValueText<T>::write(field) == CoreLib::IniValueText<T>::write(def))
        return;
    ini.writeValue(kSection, key, field, def);
  });
}

}  // namespace RhymeLib
