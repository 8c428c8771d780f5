/*
 * Formats, parses and orders dictionary versions, and keeps two registries filled by the global
 * constants at the end of the file. One holds format ranges by dictionary type and the other data
 * versions by type and language. The constants' constructors parse their text and enter a copy of
 * themselves. The lookup functions then answer whether a format version is accepted and which
 * versions are current.
 */
#include "dictlib/container/DictVersion.h"

#include "corelib/Map.h"
#include "dictlib/container/NameForms.h"
#include "platform/Cp1251Literal.h"

namespace DictLib {

using namespace CoreLib::literals;

namespace {

// Rows follow Stage. Release has no letter, so it formats with no suffix and is read only by its
// full name. The last row gives "?" for any stage at or above invalid.
const NameForms russianStages[] = {
    {"a", nullptr, "альфа"_w},     {"b", nullptr, "бета"_w},    {"pr", nullptr, "пререлиз"_w},
    {nullptr, nullptr, "релиз"_w}, {"f", nullptr, "исправ."_w}, {"?", nullptr, nullptr},
};
const NameForms englishStages[] = {
    {"a", nullptr, "alpha"},       {"b", nullptr, "beta"},  {"pr", nullptr, "prerelease"},
    {nullptr, nullptr, "release"}, {"f", nullptr, "fixed"}, {"?", nullptr, nullptr},
};

// The registries hold copies: the registering objects are constants made before main.
CoreLib::Map<std::uint8_t, DictFormatVersions>& formatVersions() {
  // A function-local static is built on first use, so a global constructor that registers before
  // main finds it ready whatever the order of static initialization.
  static CoreLib::Map<std::uint8_t, DictFormatVersions> registry(17);
  return registry;
}

// Type in the high byte, language in the low byte, e.g. rhymes (13) gives 13 * 256 plus the
// language code.
std::uint16_t dataKey(DictType type, CoreLib::Language language) {
  return static_cast<std::uint16_t>(type.value << 8 | language);
}

CoreLib::Map<std::uint16_t, DictVersion>& dataVersions() {
  static CoreLib::Map<std::uint16_t, DictVersion> registry(17);
  return registry;
}

}  // namespace

// Stages compare by number: alpha < beta < prerelease < release < fixed.
bool DictVersion::isLess(const DictVersion& o) const {
  if (major != o.major) return major < o.major;
  if (minor != o.minor) return minor < o.minor;
  return stage < o.stage;
}

CoreLib::StrEx DictVersion::format() const {
  // Stages past fixed are clamped to the "?" row.
  const char* code = englishStages[stage < invalid ? stage : std::uint8_t(invalid)].letter;
  CoreLib::StrEx text;
  // e.g. major 3, minor 0, release gives "3.00"; 1, 50, fixed gives "1.50f".
  text.format("%d.%02d%s", major, minor, code ? code : "");
  return text;
}

bool DictVersion::parseStage(const CoreLib::StrEx& text, std::uint8_t& stage) {
  CoreLib::StrEx key(text);
  int comma = key.find(',');
  if (comma >= 0) key = key.left(comma);
  key.collapseSpaces();
  // No stage text means a release, as in "3.00".
  if (key.isEmpty()) {
    stage = release;
    return true;
  }
  // The count stops before invalid, so "?" is never read as a stage.
  int found = findByName(key, russianStages, englishStages, invalid);
  if (found < 0) return false;
  stage = static_cast<std::uint8_t>(found);
  return true;
}

bool DictVersion::parse(const CoreLib::StrEx& text) {
  int point = text.find('.');
  // At least two minor digits must follow the point, so "3.0" fails here.
  if (point < 0 || text.length() - point - 1 < 2) return false;
  // Fields that do not convert keep the 1.00 beta defaults; the round-trip check below then
  // rejects such text.
  DictVersion v;
  std::uint8_t n;
  if (text.left(point).toByte(n)) v.major = n;
  if (text.mid(point + 1, 2).toByte(n)) v.minor = n;
  std::uint8_t s;
  // The rest after the two minor digits is the stage, e.g. "f" in "1.50f".
  if (parseStage(text.mid(point + 3), s)) v.stage = s;
  // Equal to the current value counts as no change and returns false with the value kept.
  if (!v.isValid() || v == *this) return false;
  // Only the canonical spelling passes: "03.00" parses but formats back as "3.00".
  if (!(v.format() == text)) return false;
  *this = v;
  return true;
}

DictVersion::DictVersion(DictType type, CoreLib::Language language, const char* text) {
  // The text is parsed over the 1.00 beta default; text that fails to parse leaves that default
  // registered.
  parse(CoreLib::StrEx(text));
  dataVersions().setAt(dataKey(type, language), *this);
}

DictFormatVersions::DictFormatVersions(DictType type, const char* minimumText,
                                       const char* maximumText, const char* currentText) {
  minimum.parse(CoreLib::StrEx(minimumText));
  maximum.parse(CoreLib::StrEx(maximumText));
  current.parse(CoreLib::StrEx(currentText));
  // The current version is clamped into [minimum, maximum], e.g. current 1.60 with maximum 1.50f
  // becomes 1.50f.
  if (current.isLess(minimum))
    current = minimum;
  else if (maximum.isLess(current))
    current = maximum;
  // A later object of the same type replaces the entry.
  formatVersions().setAt(type.value, *this);
}

bool isFormatVersionSupported(DictType type, const DictVersion& version) {
  if (!version.isValid()) return false;
  const DictFormatVersions* range = formatVersions().lookupPtr(type.value);
  // A type with no registered range accepts any valid version.
  if (!range) return true;
  return range->minimum.isLessOrEqual(version) && version.isLessOrEqual(range->maximum);
}

bool getCurrentFormatVersion(DictType type, DictVersion& version) {
  const DictFormatVersions* range = formatVersions().lookupPtr(type.value);
  if (!range) return false;
  version = range->current;
  return true;
}

bool getDataVersion(DictType type, CoreLib::Language language, DictVersion& version) {
  const DictVersion* found = dataVersions().lookupPtr(dataKey(type, language));
  if (!found) return false;
  version = *found;
  return true;
}

// The versions of the dictionaries this program reads and writes.
namespace {
// Each range runs from an alpha to a fixed stage and writes a release, e.g. rhymes accept 3.00a to
// 3.50f and write 3.00.
const DictFormatVersions rhymeFormats(DictType::rhymes, "3.00a", "3.50f", "3.00");
const DictFormatVersions morphFormats(DictType::morphologic, "1.00a", "1.50f", "1.00");
const DictFormatVersions pronunciationFormats(DictType::pronunciation, "1.00a", "1.50f", "1.00");
const DictFormatVersions epithetFormats(DictType::epithets, "1.00a", "1.50f", "1.00");
const DictFormatVersions explanatoryFormats(DictType::explanatory, "1.00a", "1.50f", "1.00");
const DictFormatVersions synonymFormats(DictType::synonyms, "1.00a", "1.50f", "1.00");

// Each of these registers the Russian data version of its type.
const DictVersion rhymeData(DictType::rhymes, CoreLib::LangRussian, "3.00");
const DictVersion morphData(DictType::morphologic, CoreLib::LangRussian, "1.00");
const DictVersion pronunciationData(DictType::pronunciation, CoreLib::LangRussian, "1.00");
const DictVersion epithetData(DictType::epithets, CoreLib::LangRussian, "1.00");
const DictVersion explanatoryData(DictType::explanatory, CoreLib::LangRussian, "1.00");
const DictVersion synonymData(DictType::synonyms, CoreLib::LangRussian, "1.00");
}  // namespace

}  // namespace DictLib
