/*
 * Answers lookups on name tables: each form getter falls back to a neighbouring form when its own
 * is null or empty. A table picks its Russian or English rows by language, turns a value into its
 * English letter, and turns a text back into a value.
 */
#include "dictlib/NameForms.h"

#include <cstring>

#include "corelib/Alphabet.h"

namespace DictLib {

namespace {

// A form counts only when it is non-null and has at least one byte, so null and empty fall back
// alike.
bool present(const char* form) { return form != nullptr && *form != '\0'; }

const NameForms kEmptyRow{"", "", "", ""};

}  // namespace

// Letter and abbreviation stand in for each other; with neither, the result is the empty string,
// never null.
const char* NameForms::getLetter() const {
  if (present(letter)) return letter;
  return present(abbreviation) ? abbreviation : "";
}

const char* NameForms::getAbbreviation() const {
  if (present(abbreviation)) return abbreviation;
  return present(letter) ? letter : "";
}

// Falls back from full name to abbreviation to letter, so a row with only a letter still yields
// that letter.
const char* NameForms::getFullName() const {
  return present(fullName) ? fullName : getAbbreviation();
}

const char* NameForms::getPluralName() const {
  return present(pluralName) ? pluralName : getFullName();
}

const char* NameForms::getForm(int kind) const {
  switch (kind) {
    case 0:
      return getLetter();
    case 2:
      return getFullName();
    case 3:
      return getPluralName();
    default:
      return getAbbreviation();
  }
}

// Out-of-range values get the shared all-empty row, so every getter on it returns "".
const NameForms& NameTable::row(int value, CoreLib::Language language) const {
  if (value < 0 || value >= size) return kEmptyRow;
  if (language == CoreLib::LangNotSet) language = CoreLib::getCurrentAlphabet().language();
  return language == CoreLib::LangRussian ? russian[value] : english[value];
}

CoreLib::StrEx NameTable::format(int value) const {
  return CoreLib::StrEx(row(value, CoreLib::LangEnglish).getLetter());
}

bool NameTable::parse(const char* text, int& value) const {
  if (text == nullptr) return false;
  const char* comma = std::strchr(text, ',');
  // Only the text before the first comma is the name, e.g. "rus., old" is matched as "rus.".
  CoreLib::StrEx name(text,
                      comma ? static_cast<int>(comma - text) : static_cast<int>(std::strlen(text)));
  name.collapseSpaces();
  if (name.isEmpty()) return false;
  for (const NameForms* table : {russian, english}) {
    // Only the first `accepted` rows are searchable, and the plural is never compared.
    for (int v = 0; v < accepted; ++v) {
      const NameForms& r = table[v];
      for (const char* form : {r.letter, r.abbreviation, r.fullName}) {
        if (present(form) && std::strcmp(form, name.c_str()) == 0) {
          value = v;
          return true;
        }
      }
    }
  }
  return false;
}

}  // namespace DictLib
