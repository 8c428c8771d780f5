// The three-byte version of a dictionary's file format and data, with its text form
// ("3.00", "1.50f") and order, and the two registries filled before main: the format
// versions each dictionary type accepts, and the data version of each (type, language).
#pragma once

#include <cstdint>

#include "corelib/Language.h"
#include "corelib/StrEx.h"
#include "dictlib/container/DictType.h"

namespace DictLib {

struct DictVersion {
  enum Stage : std::uint8_t {
    alpha = 0,
    beta = 1,
    prerelease = 2,
    release = 3,
    fixed = 4,
    invalid = 5
  };

  // 1.00 beta.
  constexpr DictVersion() = default;
  constexpr DictVersion(std::uint8_t major_, std::uint8_t minor_, std::uint8_t stage_)
      : major(major_), minor(minor_), stage(stage_) {}
  // A data version: 1.00 beta set from the text, entered into the data-version registry
  // under (type, language), replacing an earlier entry.
  DictVersion(DictType type, CoreLib::Language language, const char* text);

  void set(std::uint8_t major_, std::uint8_t minor_, std::uint8_t stage_) {
    major = major_;
    minor = minor_;
    stage = stage_;
  }
  bool isValid() const { return major >= 1 && minor <= 99 && stage <= fixed; }

  bool operator==(const DictVersion& o) const {
    return major == o.major && minor == o.minor && stage == o.stage;
  }
  bool operator!=(const DictVersion& o) const { return !(*this == o); }
  // Strictly before: major, then minor, then stage.
  bool isLess(const DictVersion& o) const;
  bool isLessOrEqual(const DictVersion& o) const { return !o.isLess(*this); }

  // "%d.%02d" and the stage's code; a release has none.
  CoreLib::StrEx format() const;
  // True when the text is a valid version in exactly its canonical form and differs from
  // the current value, which it then replaces; otherwise the value stays.
  bool parse(const CoreLib::StrEx& text);
  // A stage by its code or name in either language; an empty text is a release.
  static bool parseStage(const CoreLib::StrEx& text, std::uint8_t& stage);

  std::uint8_t major = 1;
  std::uint8_t minor = 0;
  std::uint8_t stage = beta;
};

// The key of the data-version registry.
struct LangDictType {
  DictType type;
  CoreLib::Language language;
};

// The range of format versions a dictionary type accepts and the one it writes. The
// constructor enters the object into the format-version registry, replacing an earlier
// entry of the type.
struct DictFormatVersions {
  DictFormatVersions() = default;
  DictFormatVersions(DictType type, const char* minimumText, const char* maximumText,
                     const char* currentText);

  DictVersion minimum;
  DictVersion maximum;
  DictVersion current;
};

// Invalid versions never; a type without an entry every valid version; otherwise the
// versions from its minimum to its maximum.
bool isFormatVersionSupported(DictType type, const DictVersion& version);
bool getCurrentFormatVersion(DictType type, DictVersion& version);
bool getDataVersion(DictType type, CoreLib::Language language, DictVersion& version);

}  // namespace DictLib
