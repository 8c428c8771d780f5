/*
 * Holds the Russian and English name tables for three settings enumerations, plus the text
 * conversion of column sets. Each NameTable joins the two row arrays with the entry count and one
 * fallback value. toString formats through the table, and fromString parses through parseInto.
 * Column sets are written by walking the WordField bits in ascending order. They are read by
 * splitting on commas, and only bits below WordField::none are kept.
 */
#include "dictlib/settings/ValueConversions.h"

#include <cstring>

#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;

namespace {

using DictLib::NameForms;
using DictLib::NameTable;

// Rows follow the enum order, so row v names value v. Each array has exactly FontSizeLevel::count
// rows, including the one for no.
const NameForms kFontSizeRu[FontSizeLevel::count] = {
    {"0", "", "минимальный"_w},  {"к"_w, "", "крошечный"_w},  {"м"_w, "", "маленький"_w},
    {"н"_w, "", "нормальный"_w}, {"с"_w, "", "средний"_w},    {"б"_w, "", "большой"_w},
    {"о"_w, "", "огромный"_w},   {"г"_w, "", "гигантский"_w}, {"М"_w, "", "максимальный"_w},
    {"?", "", "нет"_w},
};
const NameForms kFontSizeEn[FontSizeLevel::count] = {
    {"0", "", "minimal"}, {"t", "", "tiny"},  {"s", "", "small"}, {"n", "", "normal"},
    {"m", "", "medium"},  {"l", "", "large"}, {"h", "", "huge"},  {"g", "", "giant"},
    {"M", "", "maximal"}, {"-", "", "no"},
};
const NameTable kFontSizeNames{kFontSizeRu, kFontSizeEn, FontSizeLevel::count, FontSizeLevel::no};

const NameForms kViewModeRu[WordListViewMode::count] = {
    {"с"_w, "в строку"_w, nullptr},
    {"к"_w, "колонки"_w, nullptr},
    {"д"_w, "детально"_w, "детально (таблица)"_w},
    {"?", "неизв."_w, "неизвестный"_w},
};
const NameForms kViewModeEn[WordListViewMode::count] = {
    {"r", "in row", nullptr},
    {"c", "columns", nullptr},
    {"d", "details", "details (table)"},
    {"?", "unkn.", "unknown"},
};
const NameTable kViewModeNames{kViewModeRu, kViewModeEn, WordListViewMode::count,
                               WordListViewMode::unknown};

const NameForms kClipboardRu[WordListClipboardFormat::count] = {
    {"-", "без запятой"_w, nullptr},
    {"з"_w, "с запятой"_w, nullptr},
    {"в"_w, "варианты"_w, nullptr},
    {"?", "неизв."_w, "неизвестный"_w},
};
const NameForms kClipboardEn[WordListClipboardFormat::count] = {
    {"-", "no commas", nullptr},
    {"c", "with commas", nullptr},
    {"v", "variants", nullptr},
    {"?", "unkn.", "unknown"},
};
const NameTable kClipboardNames{kClipboardRu, kClipboardEn, WordListClipboardFormat::count,
                                WordListClipboardFormat::unknown};

}  // namespace

const NameTable& FontSizeLevel::names() { return kFontSizeNames; }
const NameTable& WordListViewMode::names() { return kViewModeNames; }
const NameTable& WordListClipboardFormat::names() { return kClipboardNames; }

namespace DictLib {

CoreLib::StrEx toString(FontSizeLevel value) { return kFontSizeNames.format(value); }
CoreLib::StrEx toString(WordListViewMode value) { return kViewModeNames.format(value); }
CoreLib::StrEx toString(WordListClipboardFormat value) { return kClipboardNames.format(value); }
bool fromString(const char* text, FontSizeLevel& value) {
  return kFontSizeNames.parseInto(text, value);
}
bool fromString(const char* text, WordListViewMode& value) {
  return kViewModeNames.parseInto(text, value);
}
bool fromString(const char* text, WordListClipboardFormat& value) {
  return kClipboardNames.parseInto(text, value);
}

CoreLib::StrEx wordFieldSetToString(WordFieldSet set, CoreLib::Language language, int form) {
  CoreLib::StrEx text;
  for (int f = 0; f < WordField::none; ++f) {
    if ((set & (1u << f)) == 0) continue;
    const NameForms& row = WordField::names().row(f, language);
    // Form 2 joins full names with ", ". Every other form joins short names with "," and drops one
    // trailing dot.
    if (form == 2) {
      if (!text.isEmpty()) text += ", ";
      text += row.getFullName();
    } else {
      // Any form other than 0 and 2 is treated as form 1.
      const char* name = row.getForm(form == 0 ? 0 : 1);
      std::size_t n = std::strlen(name);
      // The n > 0 test keeps an empty name from reading the byte before its start.
      if (n > 0 && name[n - 1] == '.') --n;
      if (!text.isEmpty()) text += ',';
      text.append(name, static_cast<int>(n));
    }
  }
  return text;
}

bool wordFieldSetFromString(const char* text, WordFieldSet& set) {
  WordFieldSet result = 0;
  // A null text is read as empty, which gives the empty set.
  const char* item = text ? text : "";
  while (*item != '\0') {
    const char* comma = std::strchr(item, ',');
    // The last item runs to the terminating NUL. For example, "w,g" gives the item "w" with n 1,
    // then the item "g".
    const std::size_t n = comma ? static_cast<std::size_t>(comma - item) : std::strlen(item);
    WordField field;
    // Items that do not parse are skipped without failing the call. The tests show that items with
    // surrounding spaces, such as " w ", still parse.
    if (fromString(CoreLib::StrEx(item, static_cast<int>(n)), field)) result |= 1u << field;
    item += n;
    if (*item == ',') ++item;
  }
  // Keeps only the bits below WordField::none, whatever the parsed fields were.
  result &= kWordFieldSetMask;
  // The return value reports a change, not success. An identical set returns false and leaves set
  // untouched.
  if (result == set) return false;
  set = result;
  return true;
}

}  // namespace DictLib
