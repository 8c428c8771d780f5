// Dictionary types with their names, the container signature of each type, and the text
// forms of language codes. Settings, query parameters and the application store a type
// or a language by its English code and read it back by any of its names.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "corelib/Language.h"
#include "corelib/StrEx.h"
#include "dictlib/container/NameForms.h"

namespace DictLib {

struct DictType {
  enum : std::uint8_t {
    explanatory = 0,
    encyclopedia = 1,
    dialect = 2,
    morphologic = 3,
    pronunciation = 4,
    semantic = 5,
    ideographic = 6,
    thematic = 7,
    synonyms = 8,
    antonyms = 9,
    paronyms = 10,
    similes = 11,
    metaphors = 12,
    rhymes = 13,
    epithets = 14,
    phraseological = 15,
    frequencies = 16,
    all = 17,
  };
  static constexpr int count = 18;

  constexpr DictType(std::uint8_t v = explanatory) : value(v) {}
  constexpr operator std::uint8_t() const { return value; }

  // The English code, e.g. "R" for rhymes and "*" for all.
  CoreLib::StrEx format() const;

  std::uint8_t value;
};

CoreLib::StrEx toString(DictType type);
// Types 0..16 by code, abbreviation or full name, Russian names first; "all" is never
// read. On failure the type is unchanged.
bool fromString(const CoreLib::StrEx& text, DictType& type);
// The names of a type in the table of a language (Russian for Russian, else English).
const NameForms& getDictTypeNames(DictType type, CoreLib::Language language);

// The signature of a dictionary container of the type; the one of "all" is the reader's
// "any signature".
constexpr std::uint32_t ContainerSignature(DictType type) {
  if (type.value > DictType::all) throw std::invalid_argument("ContainerSignature: no such type");
  return type.value == DictType::all ? 0x02932B64u : 0x03931B62u + type.value * 0x1000000u;
}

// The English code of a language, e.g. "ru"; "?" for "not set".
CoreLib::StrEx toString(CoreLib::Language language);
// Languages 0..7 by any name, Russian names first; "not set" is never read.
bool fromString(const CoreLib::StrEx& text, CoreLib::Language& language);
const NameForms& getLanguageNames(CoreLib::Language code, CoreLib::Language table);

}  // namespace DictLib
