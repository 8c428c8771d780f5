// One row of a name table: the short code, abbreviation, full name and plural of an enum
// value, Windows-1251. Every enum users see in settings and panels has a Russian and an
// English table of these rows.
#pragma once

#include <cstdint>

#include "corelib/Language.h"
#include "corelib/StrEx.h"

namespace DictLib {

struct NameForms {
  // A missing form is null or empty.
  const char* letter = nullptr;
  const char* abbreviation = nullptr;
  const char* fullName = nullptr;
  const char* pluralName = nullptr;

  static bool has(const char* form) { return form && *form; }

  const char* getLetter() const { return has(letter) ? letter : orEmpty(abbreviation); }
  const char* getAbbreviation() const { return has(abbreviation) ? abbreviation : orEmpty(letter); }
  const char* getFullName() const { return has(fullName) ? fullName : getAbbreviation(); }
  const char* getPluralName() const { return has(pluralName) ? pluralName : getFullName(); }
  // 0 letter, 2 full name, 3 plural, any other kind the abbreviation.
  const char* getForm(int kind) const;

 private:
  static const char* orEmpty(const char* form) { return form ? form : ""; }
};

// The value whose row matches the text, or -1. The text is cut at its first "," and its
// blanks collapsed; the Russian table is searched first, then the English one, each row
// in value order by letter, abbreviation and full name, byte for byte. Only the first
// `count` rows are tried.
int findByName(const CoreLib::StrEx& text, const NameForms* russian, const NameForms* english,
               int count);

// The table of a language: Russian for Russian, English for every other language; "not
// set" stands for the current alphabet's language.
const NameForms* nameTableFor(CoreLib::Language language, const NameForms* russian,
                              const NameForms* english);

// The two tables of one enumeration. Only the first `accepted` rows are read back from
// text: the sentinel values ("none", "any", "unknown") cannot be.
struct NameTable {
  const NameForms* russian;
  const NameForms* english;
  int size;
  int accepted;

  // The row of a value in the table of a language (see nameTableFor); a value outside
  // the table gives an empty row.
  const NameForms& row(int value, CoreLib::Language language) const;
  // The text stored in settings: the English letter, else the English abbreviation.
  CoreLib::StrEx format(int value) const;
  // findByName over the accepted rows; false (and `value` unchanged) when none matches.
  bool parse(const char* text, int& value) const;
  // parse, for the one-byte value types that wrap an enumeration.
  template <typename E>
  bool parseInto(const char* text, E& value) const {
    int v = 0;
    if (!parse(text, v)) return false;
    value = static_cast<std::uint8_t>(v);
    return true;
  }
};

}  // namespace DictLib
