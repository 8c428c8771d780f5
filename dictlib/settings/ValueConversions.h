// Text forms of the enumerations that the settings store by name (font-size levels, word
// list view modes and clipboard formats) and of sets of result-list columns. Written as
// the English code, read by code, abbreviation or full name in either language.
#pragma once

#include <cstdint>

#include "corelib/Language.h"
#include "corelib/StrEx.h"
#include "dictlib/container/NameForms.h"
#include "dictlib/results/ResultValueTypes.h"

struct FontSizeLevel {
  enum : std::uint8_t {
    minimal,
    tiny,
    small,
    normal,
    medium,
    large,
    huge,
    giant,
    maximal,
    no,
    count
  };
  std::uint8_t value = no;

  constexpr FontSizeLevel() = default;
  constexpr FontSizeLevel(std::uint8_t v) : value(v) {}
  constexpr operator std::uint8_t() const { return value; }

  static const DictLib::NameTable& names();
};

struct WordListViewMode {
  enum : std::uint8_t { inRow, columns, details, unknown, count };
  std::uint8_t value = unknown;

  constexpr WordListViewMode() = default;
  constexpr WordListViewMode(std::uint8_t v) : value(v) {}
  constexpr operator std::uint8_t() const { return value; }

  static const DictLib::NameTable& names();
};

struct WordListClipboardFormat {
  enum : std::uint8_t { noCommas, withCommas, variants, unknown, count };
  std::uint8_t value = unknown;

  constexpr WordListClipboardFormat() = default;
  constexpr WordListClipboardFormat(std::uint8_t v) : value(v) {}
  constexpr operator std::uint8_t() const { return value; }

  static const DictLib::NameTable& names();
};

namespace DictLib {

CoreLib::StrEx toString(FontSizeLevel value);
CoreLib::StrEx toString(WordListViewMode value);
CoreLib::StrEx toString(WordListClipboardFormat value);
bool fromString(const char* text, FontSizeLevel& value);
bool fromString(const char* text, WordListViewMode& value);
bool fromString(const char* text, WordListClipboardFormat& value);

// A set of result-list columns: bit n stands for WordField n (0..13).
using WordFieldSet = std::uint32_t;
inline constexpr WordFieldSet kWordFieldSetMask = (1u << WordField::none) - 1;

// The fields of the set in ascending order: with form 0 their codes, with form 1 their
// abbreviations (a final "." dropped), joined by ","; with form 2 their full names
// joined by ", ". The settings store form 0 in English.
CoreLib::StrEx wordFieldSetToString(WordFieldSet set,
                                    CoreLib::Language language = CoreLib::LangEnglish,
                                    int form = 0);
// The set named by a "," list; unknown items are skipped and an empty text gives the
// empty set. Returns whether the set changed.
bool wordFieldSetFromString(const char* text, WordFieldSet& set);

}  // namespace DictLib
