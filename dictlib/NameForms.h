// The names of an enumeration's values as users see them in filter panels, list
// columns and settings files: one row per value, a Russian and an English table.
#pragma once

#include "corelib/Language.h"
#include "corelib/StrEx.h"

namespace DictLib {

// One row of a name table. A form that is null or empty counts as missing and the
// accessors fall back to the next shorter form.
struct NameForms {
  const char* letter = nullptr;
  const char* abbreviation = nullptr;
  const char* fullName = nullptr;
  const char* pluralName = nullptr;

  const char* getLetter() const;        // else the abbreviation
  const char* getAbbreviation() const;  // else the letter
  const char* getFullName() const;      // else abbreviation, else letter
  const char* getPluralName() const;    // else the full-name chain
  // 0 letter, 2 full name, 3 plural; any other kind the abbreviation.
  const char* getForm(int kind) const;
};

// The two tables of one enumeration. Only the first `accepted` rows are read back from
// text: the sentinel values ("none", "any", "unknown") cannot be.
struct NameTable {
  const NameForms* russian;
  const NameForms* english;
  int size;
  int accepted;

  // Language 0 reads the Russian table, 8 the current alphabet's language, any other
  // the English table. A value outside the table gives an empty row.
  const NameForms& row(int value, CoreLib::Language language) const;
  // The text stored in settings: the English letter, else the English abbreviation.
  CoreLib::StrEx format(int value) const;
  // The text is cut at its first "," and its blanks collapsed; then the letter, the
  // abbreviation and the full name of the accepted rows are matched byte for byte,
  // the Russian table first. False (and `value` unchanged) when nothing matches.
  bool parse(const char* text, int& value) const;
};

}  // namespace DictLib
