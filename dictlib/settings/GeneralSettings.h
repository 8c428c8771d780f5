// The settings of section "General" that every dictionary shares: the data folder, the
// default dictionary language and type, the interface language, transliteration, the
// way stressed letters are shown, groups in the word list and list colouring.
#pragma once

#include <cstdint>

#include "corelib/IniFile.h"
#include "corelib/Language.h"
#include "corelib/StrEx.h"
#include "dictlib/container/DictType.h"
#include "dictlib/container/NameForms.h"
#include "dictlib/results/ResultValueTypes.h"
#include "dictlib/settings/IniSettings.h"

namespace DictLib {

// How a stressed letter is shown.
struct AccentOutputMode {
  enum : std::uint8_t { none, capital, apostrophe, color, notSet, count };
  std::uint8_t value = notSet;

  constexpr AccentOutputMode() = default;
  constexpr AccentOutputMode(std::uint8_t v) : value(v) {}
  constexpr operator std::uint8_t() const { return value; }

  static const NameTable& names();
};

// The English code ("-", "C", "'", "c"; "?" for not set).
CoreLib::StrEx toString(AccentOutputMode mode);
// Modes 0..3 by code, short or long name, Russian rows first, case-sensitive, after
// the text is cut at its first "," and its blanks collapsed.
bool fromString(const char* text, AccentOutputMode& mode);

class GeneralSettings : public IIniSettings {
 public:
  GeneralSettings() = default;
  // Saves a loaded object into the store.
  ~GeneralSettings() override;

  void setDefaults() override;
  CoreLib::StrEx toText() const override;
  // std::invalid_argument when already loaded.
  void load() override;
  // std::invalid_argument when never loaded.
  void save() override;
  bool isLoaded() const { return _loaded; }

  CoreLib::StrEx DataDirectory;
  CoreLib::Language DefaultDictLanguage = CoreLib::LangNotSet;
  DictType DefaultDictType = DictType::all;
  CoreLib::Language InterfaceLanguage = CoreLib::LangNotSet;
  bool UseTransliteration = false;
  AccentOutputMode AccentOutput = AccentOutputMode::notSet;
  bool HasGroupsInWordList = false;
  WordField ColoringType = WordField::none;
  bool IsAutoColoring = false;

 private:
  bool _loaded = false;
};

// The one object of section "General", loaded on the first call.
GeneralSettings& getGeneralSettings();

}  // namespace DictLib

namespace CoreLib {
template <>
struct IniValueText<DictLib::AccentOutputMode> {
  static StrEx write(DictLib::AccentOutputMode mode) { return DictLib::toString(mode); }
  static bool read(const StrEx& text, DictLib::AccentOutputMode& mode) {
    return DictLib::fromString(text, mode);
  }
};
}  // namespace CoreLib
