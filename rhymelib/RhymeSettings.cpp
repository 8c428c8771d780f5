#include "rhymelib/RhymeSettings.h"

#include <cstdio>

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

RhymeSettings::~RhymeSettings() {
  if (!_loaded) return;
  try {
    save();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "The rhyme settings were not saved: %s\n", e.what());
  }
}

RhymeSettings& RhymeSettings::instance() {
  DictLib::getIniStore();
  static RhymeSettings settings;
  if (!settings._loaded) settings.load();
  return settings;
}

void RhymeSettings::setDefaults() {
  visitValues(*this, [](const char*, const char*, auto& field, const auto& def) { field = def; });
}

CoreLib::StrEx RhymeSettings::toText() const {
  CoreLib::StrEx text = "[Rhymes]\n";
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
  visitValues(*this, [&ini](const char* key, const char*, auto& field, const auto& def) {
    ini.readValue(kSection, key, field, def);
  });
  _loaded = true;
}

void RhymeSettings::save() {
  CoreLib::CIniFile& ini = DictLib::getIniStore();
  visitValues(*this, [&ini](const char* key, const char*, auto& field, const auto&) {
    ini.writeValue(kSection, key, field);
  });
}

}  // namespace RhymeLib
