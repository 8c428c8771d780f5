/*
 * Keeps the word-form settings of the "Wordforms" section in a singleton that is loaded on first
 * access. The singleton is saved when it is destroyed, if it was loaded. One table of keys, fields
 * and defaults drives setting defaults, dumping as text, reading from the INI store and writing
 * back to it. The file also holds the Russian and English names of the search modes, and the text
 * conversions of modes and parts of speech.
 */
#include "morphology/MorphSettings.h"

#include <cstdio>
#include <stdexcept>

#include "dictlib/settings/IniValues.h"
#include "platform/Cp1251Literal.h"

namespace DictLib {

using namespace CoreLib::literals;

namespace {

// The rows must follow the order of the mode values, since the name table is indexed by them.
const NameForms kModeRu[MorphSearchMode::count] = {
    {"с"_w, "слово"_w, ""},
    {"н"_w, "начало"_w, ""},
    {"о"_w, "окончание"_w, ""},
    {"*", "шаблон"_w, ""},
    {"?", "неизв."_w, "неизвестный"_w},
};
const NameForms kModeEn[MorphSearchMode::count] = {
    {"w", "word", ""},    {"p", "prefix", ""},       {"s", "suffix", ""},
    {"*", "reg_exp", ""}, {"?", "unkn.", "unknown"},
};
const NameTable kModeNames{kModeRu, kModeEn, MorphSearchMode::count, MorphSearchMode::notSet};

const char kSection[] = "Wordforms";

// Each entry gives the INI key, the field and its default. setDefaults, toText, load and save all
// walk this one list, so a new setting needs only a line here.
template <typename Visitor>
void visitValues(MorphSettings& s, Visitor&& v) {
  v("MorphDictFileName", s.MorphDictFileName, std::u16string(u"rus_morph.dic"));
  v("PhoneticDictFileName", s.PhoneticDictFileName, std::u16string(u"rus_phonetic.dic"));
  v("MorphDefaultMode", s.MorphDefaultMode, MorphSearchMode(MorphSearchMode::word));
  v("MorphDefaultPartOfSpeechCount", s.MorphDefaultPartOfSpeechCount, PartOfSpeechCategory(24));
  v("MorphDefaultPartOfSpeech", s.MorphDefaultPartOfSpeech,
    PartOfSpeechCategory(PartOfSpeechCategory::any));
  v("MorphDefaultSyllables", s.MorphDefaultSyllables, IntRange(1, 15));
  v("MorphDefaultFrequencyType", s.MorphDefaultFrequencyType, FrequencyType(FrequencyType::any));
  v("MorphDefaultLemmasSearch", s.MorphDefaultLemmasSearch, false);
  v("MorphDefaultYoVariantsSearch", s.MorphDefaultYoVariantsSearch, true);
  v("MorphVariantMaxCount", s.MorphVariantMaxCount, std::int32_t(2000));
  v("MorphMinPatternLength", s.MorphMinPatternLength, std::int32_t(3));
  v("MorphSorting", s.MorphSorting, SortOrder(WordField::partOfSpeech, 0));
  v("MorphAscendingOrder", s.MorphAscendingOrder, true);
  v("MorphDefaultTranscriptionsShow", s.MorphDefaultTranscriptionsShow, true);
  v("MorphDefaultGrammarToolTipsShow", s.MorphDefaultGrammarToolTipsShow, true);
  v("MorphIsSearchCached", s.MorphIsSearchCached, true);
}

}  // namespace

const NameTable& MorphSearchMode::names() { return kModeNames; }

CoreLib::StrEx toString(MorphSearchMode mode) { return kModeNames.format(mode.value); }
bool fromString(const char* text, MorphSearchMode& mode) {
  return kModeNames.parseInto(text, mode);
}
CoreLib::StrEx toString(PartOfSpeechCategory category) {
  return PartOfSpeechCategory::names().format(category.value);
}
bool fromString(const char* text, PartOfSpeechCategory& category) {
  return PartOfSpeechCategory::names().parseInto(text, category);
}

MorphSettings::~MorphSettings() {
  if (!_loaded) return;
  // A destructor must not throw, so a failed save is only reported on stderr.
  try {
    save();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "The word-form settings were not saved: %s\n", e.what());
  }
}

MorphSettings& MorphSettings::instance() {
  // The INI store is reached before the static is built. If the store is itself a function-local
  // static, it is then destroyed after these settings, so their destructor can still save into it.
  getIniStore();
  static MorphSettings settings;
  // load throws when called twice, so this check is what keeps the first call the only one that
  // loads.
  if (!settings._loaded) settings.load();
  return settings;
}

void MorphSettings::setDefaults() {
  visitValues(*this, [](const char*, auto& field, const auto& def) { field = def; });
}

CoreLib::StrEx MorphSettings::toText() const {
  CoreLib::StrEx text = "[Wordforms]\n";
  // visitValues takes a mutable reference, hence the cast; this lambda only reads the fields.
  visitValues(const_cast<MorphSettings&>(*this),
              [&text](const char* key, const auto& field, const auto&) {
                using T = std::decay_t<decltype(field)>;
                text += key;
                text += "=";
                text += CoreLib::IniValueText<T>::write(field);
                text += "\n";
              });
  return text;
}

void MorphSettings::load() {
  if (_loaded) throw std::invalid_argument("MorphSettings::load: already loaded");
  CoreLib::CIniFile& ini = getIniStore();
  visitValues(*this, [&ini](const char* key, auto& field, const auto& def) {
    ini.readValue(kSection, key, field, def);
  });
  _loaded = true;
}

void MorphSettings::save() {
  // save requires an earlier load, so fields never filled from the file are not written over it.
  if (!_loaded) throw std::invalid_argument("MorphSettings::save: never loaded");
  CoreLib::CIniFile& ini = getIniStore();
  visitValues(*this, [&ini](const char* key, auto& field, const auto& def) {
    ini.writeValue(kSection, key, field, def);
  });
}

}  // namespace DictLib
