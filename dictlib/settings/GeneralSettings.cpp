/*
 * Holds the settings of section "General": the Russian and English name tables of the accent
 * modes, defaults, a text dump, and load and save against the shared ini store. load must come
 * before save, and each throws std::invalid_argument when called in the wrong state. The
 * destructor saves only a loaded object. getGeneralSettings builds the store before its static
 * object, so that object is destroyed first and saves while the store still lives. The defaults in
 * setDefaults, load and save are written out three times and must stay in step.
 */
#include "dictlib/settings/GeneralSettings.h"

#include <cstdio>
#include <stdexcept>

#include "dictlib/settings/IniValues.h"
#include "platform/Cp1251Literal.h"

namespace DictLib {

using namespace CoreLib::literals;

namespace {

// One row per mode, in enum order from none to notSet, each giving a code, a short name and a long
// name; the notSet row has only the "?" code.
const NameForms kAccentRu[AccentOutputMode::count] = {
    {"-", "нет"_w, ""},
    {"З"_w, "заглавной"_w, "заглавной буквой"_w},
    {"'", "апострофом"_w, "апострофом '"_w},
    {"ц"_w, "цветом"_w, ""},
    {"?", "", ""},
};
const NameForms kAccentEn[AccentOutputMode::count] = {
    {"-", "none", ""},
    {"C", "capital", "by capital"},
    {"'", "apostr.", "by apostrophe"},
    {"c", "color", "in color"},
    {"?", "", ""},
};
const NameTable kAccentNames{kAccentRu, kAccentEn, AccentOutputMode::count,
                             AccentOutputMode::notSet};

const char kSection[] = "General";
// The same default is used by setDefaults, load and save.
const char kDefaultDataDirectory[] = "..\\Data";

}  // namespace

const NameTable& AccentOutputMode::names() { return kAccentNames; }

CoreLib::StrEx toString(AccentOutputMode mode) { return kAccentNames.format(mode.value); }

bool fromString(const char* text, AccentOutputMode& mode) {
  return kAccentNames.parseInto(text, mode);
}

// Exceptions are caught because an exception escaping a destructor ends the program; a failed save
// is only reported on stderr.
GeneralSettings::~GeneralSettings() {
  if (!_loaded) return;
  try {
    save();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "The general settings were not saved: %s\n", e.what());
  }
}

// These values must match the defaults passed to readValue and writeValue below.
void GeneralSettings::setDefaults() {
  DataDirectory = kDefaultDataDirectory;
  DefaultDictLanguage = CoreLib::LangRussian;
  DefaultDictType = DictType::rhymes;
  InterfaceLanguage = CoreLib::LangRussian;
  UseTransliteration = false;
  AccentOutput = AccentOutputMode::color;
  HasGroupsInWordList = true;
  ColoringType = WordField::badness;
  IsAutoColoring = true;
}

// Every key is written with its current value under the same key names the ini uses, and the
// section ends with a blank line.
CoreLib::StrEx GeneralSettings::toText() const {
  CoreLib::StrEx text = "[General]\n";
  auto line = [&text](const char* key, const CoreLib::StrEx& value) {
    text += key;
    text += "=";
    text += value;
    text += "\n";
  };
  line("DataDirectory", DataDirectory);
  line("DefaultDictLanguage", DictLib::toString(DefaultDictLanguage));
  line("DefaultDictType", DictLib::toString(DefaultDictType));
  line("InterfaceLanguage", DictLib::toString(InterfaceLanguage));
  line("UseTransliteration", CoreLib::boolToString(UseTransliteration, true));
  line("AccentOutputMode", DictLib::toString(AccentOutput));
  line("HasGroupsInWordList", CoreLib::boolToString(HasGroupsInWordList, true));
  line("ColoringType", DictLib::toString(ColoringType));
  line("IsAutoColoring", CoreLib::boolToString(IsAutoColoring, true));
  text += "\n";
  return text;
}

void GeneralSettings::load() {
  // A second load would replace values already changed in memory with the stored ones.
  if (_loaded) throw std::invalid_argument("GeneralSettings::load: already loaded");
  CoreLib::CIniFile& ini = getIniStore();
  // Each read is given the default that the field takes in setDefaults.
  ini.readValue(kSection, "DataDirectory", DataDirectory, CoreLib::StrEx(kDefaultDataDirectory));
  ini.readValue(kSection, "DefaultDictLanguage", DefaultDictLanguage, CoreLib::LangRussian);
  ini.readValue(kSection, "DefaultDictType", DefaultDictType, DictType(DictType::rhymes));
  ini.readValue(kSection, "InterfaceLanguage", InterfaceLanguage, CoreLib::LangRussian);
  ini.readValue(kSection, "UseTransliteration", UseTransliteration, false);
  ini.readValue(kSection, "AccentOutputMode", AccentOutput,
                AccentOutputMode(AccentOutputMode::color));
  ini.readValue(kSection, "HasGroupsInWordList", HasGroupsInWordList, true);
  ini.readValue(kSection, "ColoringType", ColoringType, WordField(WordField::badness));
  ini.readValue(kSection, "IsAutoColoring", IsAutoColoring, true);
  _loaded = true;
}

void GeneralSettings::save() {
  if (!_loaded) throw std::invalid_argument("GeneralSettings::save: never loaded");
  CoreLib::CIniFile& ini = getIniStore();
  // The key names and defaults mirror load, so a saved file loads back to the same values.
  ini.writeValue(kSection, "DataDirectory", DataDirectory, CoreLib::StrEx(kDefaultDataDirectory));
  ini.writeValue(kSection, "DefaultDictLanguage", DefaultDictLanguage, CoreLib::LangRussian);
  ini.writeValue(kSection, "DefaultDictType", DefaultDictType, DictType(DictType::rhymes));
  ini.writeValue(kSection, "InterfaceLanguage", InterfaceLanguage, CoreLib::LangRussian);
  ini.writeValue(kSection, "UseTransliteration", UseTransliteration, false);
  ini.writeValue(kSection, "AccentOutputMode", AccentOutput,
                 AccentOutputMode(AccentOutputMode::color));
  ini.writeValue(kSection, "HasGroupsInWordList", HasGroupsInWordList, true);
  ini.writeValue(kSection, "ColoringType", ColoringType, WordField(WordField::badness));
  ini.writeValue(kSection, "IsAutoColoring", IsAutoColoring, true);
}

GeneralSettings& getGeneralSettings() {
  // Static objects are destroyed in reverse order of construction, so building the store first
  // keeps it alive while the settings destructor saves.
  getIniStore();
  static GeneralSettings settings;
  // The object loads only on the first call.
  if (!settings.isLoaded()) settings.load();
  return settings;
}

}  // namespace DictLib
