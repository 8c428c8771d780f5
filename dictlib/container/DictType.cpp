/*
 * Holds the Russian and English name rows of dictionary types and of language codes, and converts
 * between those values and text. Values are written as the English row's letter and read back by
 * any letter, abbreviation or full name in either table. The row index is the value itself, so
 * each table's order must follow DictType's enum and the Language codes.
 */
#include "dictlib/container/DictType.h"

#include "platform/Cp1251Literal.h"

namespace DictLib {

using namespace CoreLib::literals;

namespace {

// The last row, for all, has no full name, so its full name falls back to its abbreviation.
const NameForms russianTypes[DictType::count] = {
    {"т"_w, "толк."_w, "толковый"_w},
    {"э"_w, "энцик."_w, "энциклопедия"_w},
    {"д"_w, "диал."_w, "диалектный"_w},
    {"м"_w, "морф."_w, "морфологический"_w},
    {"п"_w, "произн."_w, "произношения"_w},
    {"с"_w, "сем."_w, "семантический"_w},
    {"и"_w, "идеогр."_w, "идеографический"_w},
    {"тм"_w, "тем."_w, "тематический"_w},
    {"С"_w, "син."_w, "синонимов"_w},
    {"А"_w, "ант."_w, "антонимов"_w},
    {"П"_w, "пар."_w, "паронимов"_w},
    {"Ср"_w, "сравн."_w, "сравнений"_w},
    {"М"_w, "мет."_w, "метафор"_w},
    {"Р"_w, "рифм"_w, "рифм"_w},
    {"э"_w, "эпит."_w, "эпитетов"_w},
    {"ф"_w, "фраз."_w, "фразеологический"_w},
    {"ч"_w, "част."_w, "частотный"_w},
    {"*", "все"_w, nullptr},
};

const NameForms englishTypes[DictType::count] = {
    {"ex", "expl.", "explanatory"},   {"en", "encyc.", "encyclopedia"}, {"d", "dial.", "dialect"},
    {"m", "morph.", "morphologic"},   {"p", "pron.", "pronunciation"},  {"s", "sem.", "semantic"},
    {"i", "ideogr.", "ideographic"},  {"th", "them.", "thematic"},      {"S", "syn.", "synonyms"},
    {"A", "ant.", "antonyms"},        {"P", "par.", "paronyms"},        {"Si", "sim.", "similes"},
    {"M", "met.", "metaphors"},       {"R", "rhym.", "rhymes"},         {"e", "epith.", "epithets"},
    {"ph", "phr.", "phraseological"}, {"f", "freq.", "frequencies"},    {"*", "all", nullptr},
};

// The last row, "?", is what not set formats to.
constexpr int languageCount = 9;

const NameForms russianLanguages[languageCount] = {
    {"р"_w, "рус."_w, "русский"_w},     {"а"_w, "англ."_w, "английский"_w},
    {"у"_w, "укр."_w, "украинский"_w},  {"н"_w, "нем."_w, "немецкий"_w},
    {"ф"_w, "фр."_w, "французский"_w},  {"ит"_w, "ит."_w, "итальянский"_w},
    {"ис"_w, "исп."_w, "испанский"_w},  {"ла"_w, "лат."_w, "латинский"_w},
    {"?", "неизв."_w, "неизвестный"_w},
};

const NameForms englishLanguages[languageCount] = {
    {"ru", "rus.", "russian"}, {"en", "eng.", "english"}, {"uk", "ukr.", "ukrainian"},
    {"de", "ger.", "german"},  {"fr", "fra.", "french"},  {"it", "ita.", "italian"},
    {"es", "spa.", "spanish"}, {"la", "lat.", "latin"},   {"?", "unkn.", "unknown"},
};

}  // namespace

CoreLib::StrEx DictType::format() const { return toString(*this); }

CoreLib::StrEx toString(DictType type) {
  // Values past the table throw rather than read out of bounds; all lies within it and formats as
  // "*".
  if (type.value >= DictType::count) throw std::invalid_argument("toString: no such type");
  return CoreLib::StrEx(englishTypes[type.value].getLetter());
}

bool fromString(const CoreLib::StrEx& text, DictType& type) {
  // Only rows before all are searched, so "*" is never read; found is the row index, which is the
  // type value.
  int found = findByName(text, russianTypes, englishTypes, DictType::all);
  // On failure the type keeps its value.
  if (found < 0) return false;
  type = DictType(static_cast<std::uint8_t>(found));
  return true;
}

const NameForms& getDictTypeNames(DictType type, CoreLib::Language language) {
  if (type.value >= DictType::count) throw std::invalid_argument("getDictTypeNames: no such type");
  // Unlike fromString, every row including all is reachable here.
  return nameTableFor(language, russianTypes, englishTypes)[type.value];
}

CoreLib::StrEx toString(CoreLib::Language language) {
  if (language >= languageCount) throw std::invalid_argument("toString: no such language");
  // Always the English letter, whatever the current alphabet.
  return CoreLib::StrEx(englishLanguages[language].getLetter());
}

bool fromString(const CoreLib::StrEx& text, CoreLib::Language& language) {
  // The count is LangNotSet's value, so the rows from not set on are never matched.
  int found = findByName(text, russianLanguages, englishLanguages, CoreLib::LangNotSet);
  if (found < 0) return false;
  language = static_cast<CoreLib::Language>(found);
  return true;
}

const NameForms& getLanguageNames(CoreLib::Language code, CoreLib::Language table) {
  if (code >= languageCount) throw std::invalid_argument("getLanguageNames: no such language");
  return nameTableFor(table, russianLanguages, englishLanguages)[code];
}

}  // namespace DictLib
