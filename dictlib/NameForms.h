// One row of a name table: the short code, abbreviation, full name and plural of an enum
// value, Windows-1251. Every enum users see in settings and panels has a Russian and an
// English table of these rows.
#pragma once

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

}  // namespace DictLib
