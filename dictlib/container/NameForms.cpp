/*
 * Picks and looks up the names of enum values in pairs of Russian and English NameForms tables.
 * findByName matches typed text against the tables, nameTableFor chooses a table by language, and
 * NameTable combines both into bounds-checked rows, a settings format and a parse back.
 */
#include "dictlib/container/NameForms.h"

#include <cstring>

#include "corelib/Alphabet.h"

namespace DictLib {

// Kind 1, and any kind outside 0, 2 and 3, falls to the abbreviation.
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

int findByName(const CoreLib::StrEx& text, const NameForms* russian, const NameForms* english,
               int count) {
  // Works on a copy: for example "ab  cd, x" is cut to "ab  cd" and then collapsed to "ab cd".
  CoreLib::StrEx key(text);
  int comma = key.find(',');
  if (comma >= 0) key = key.left(comma);
  key.collapseSpaces();
  if (key.isEmpty()) return -1;
  // Plural names are never matched. Null or empty forms never match either, which is why an empty
  // key is refused above.
  auto matches = [&key](const char* form) {
    return NameForms::has(form) && std::strlen(form) == std::size_t(key.length()) &&
           std::memcmp(form, key.c_str(), std::size_t(key.length())) == 0;
  };
  // The Russian table wins a tie: text that names a value in both tables returns the Russian row's
  // index.
  for (const NameForms* table : {russian, english})
    for (int i = 0; i < count; ++i)
      if (matches(table[i].letter) || matches(table[i].abbreviation) || matches(table[i].fullName))
        return i;
  return -1;
}

const NameForms* nameTableFor(CoreLib::Language language, const NameForms* russian,
                              const NameForms* english) {
  if (language == CoreLib::LangNotSet) language = CoreLib::getCurrentAlphabet().language();
  return language == CoreLib::LangRussian ? russian : english;
}

namespace {
// Returned by reference for out-of-range values, so it lives for the whole program. Its empty
// forms make every getter give "".
const NameForms kEmptyRow{"", "", "", ""};
}  // namespace

const NameForms& NameTable::row(int value, CoreLib::Language language) const {
  if (value < 0 || value >= size) return kEmptyRow;
  return nameTableFor(language, russian, english)[value];
}

CoreLib::StrEx NameTable::format(int value) const {
  // Always the English row, whatever the current alphabet, so a stored setting reads back the same
  // under any language.
  return CoreLib::StrEx(row(value, CoreLib::LangEnglish).getLetter());
}

bool NameTable::parse(const char* text, int& value) const {
  // The search is limited to `accepted` rows, so a sentinel row's name never parses.
  const int found = findByName(CoreLib::StrEx(text), russian, english, accepted);
  if (found < 0) return false;
  value = found;
  return true;
}

}  // namespace DictLib
