/*
 * Holds the Russian and English name tables behind the text forms of word fields, part-of-speech
 * classes and categories, frequency types and rhyme quality levels, and converts these values to
 * and from text. Categories map to and from grammatical information through two routes: a switch
 * on the part-of-speech code in one direction, and a row table indexed by category in the other.
 * Classes widen into bit masks. Value ranges read and write as "lo;hi". Frequency types map to
 * ranges of frequency classes through one shared table.
 */
#include "dictlib/results/ResultValueTypes.h"

#include <cstring>

#include "dictlib/grammar/DGramInfo.h"
#include "platform/Cp1251Literal.h"

namespace DictLib {

using namespace CoreLib::literals;

namespace {

// Word fields: letter, abbreviation, full name.
const NameForms kWordFieldRu[WordField::count] = {
    {"с"_w, "", "слово"_w},
    {"ш"_w, "", "штраф"_w},
    {"р"_w, "", "часть речи"_w},
    {"г"_w, "грам.инфо"_w, "грамматическая информация"_w},
    {"ч"_w, "", "частотность"_w},
    {"сл"_w, "", "слоги"_w},
    {"№"_w, "", "номер"_w},
    {"т"_w, "", "транскрипция"_w},
    {"кт"_w, "", "краткое толкование"_w},
    {"п"_w, "", "пометы"_w},
    {"д"_w, "", "дата"_w},
    {"{}", "", "список слов"_w},
    {"л"_w, "", "лемма"_w},
    {"лг"_w, "грам.инфо леммы"_w, "грамматическая информация леммы"_w},
    {"-", "", "нет"_w},
};
// Each table is indexed by WordField value, so every row must stay at its enum position in both
// languages.
const NameForms kWordFieldEn[WordField::count] = {
    {"w", "", "word"},           {"b", "", "badnees"},
    {"p", "", "part of speech"}, {"g", "graminfo", "grammatical information"},
    {"f", "", "frequency"},      {"s", "", "syllables"},
    {"#", "", "number"},         {"t", "", "transcription"},
    {"e", "", "explanation"},    {"l", "", "labels"},
    {"d", "", "date"},           {"{}", "", "word list"},
    {"L", "", "lemma"},          {"Lg", "lemma graminfo", "lemma grammatical information"},
    {"-", "", "none"},
};
const NameTable kWordFieldNames{kWordFieldRu, kWordFieldEn, WordField::count, WordField::none};

// Rows follow PartOfSpeechClass order, with any last at index 11.
const NameForms kClassRu[PartOfSpeechClass::count] = {
    {"с"_w, "сущ."_w, "существительное"_w}, {"С"_w, "с.сущ."_w, "имя собственное"_w},
    {"п"_w, "прил."_w, "прилагательное"_w}, {"м"_w, "мест."_w, "местоимение"_w},
    {"г"_w, "глаг."_w, "глагол"_w},         {"пч"_w, "прич."_w, "причастие"_w},
    {"д"_w, "деепр."_w, "деепричастие"_w},  {"ч"_w, "числ."_w, "числительное"_w},
    {"н"_w, "нареч."_w, "наречие"_w},       {"~", "служ."_w, "служебная"_w},
    {"Ф"_w, "фраза"_w, "фраза"_w},          {"*", "все"_w, "любая"_w},
};
const NameForms kClassEn[PartOfSpeechClass::count] = {
    {"n", "noun", "common noun"},     {"N", "pp.n.", "proper noun"}, {"a", "adj.", "adjective"},
    {"pn", "pron.", "pronoun"},       {"v", "verb", "verb"},         {"p", "part.", "participle"},
    {"va", "v.ad.", "verbal adverb"}, {"nm", "num.", "numeral"},     {"ad", "adv.", "adverb"},
    {"sn", "synt.", "syntactic"},     {"PH", "ph.", "phrase"},       {"*", "all", "any"},
};
const NameTable kClassNames{kClassRu, kClassEn, PartOfSpeechClass::count, PartOfSpeechClass::any};

// Indexed by category number 0..27, the numbers setFromGramInfo assigns and the kCategories rows
// follow.
const NameForms kCategoryRu[PartOfSpeechCategory::count] = {
    {"с"_w, "сущ."_w, "существительное"_w},
    {"И"_w, "имя"_w, "имя"_w},
    {"О"_w, "отч."_w, "отчество"_w},
    {"Ф"_w, "фам."_w, "фамилия"_w},
    {"т"_w, "топ."_w, "топоним"_w},
    {"о"_w, "орг."_w, "организация"_w},
    {"п"_w, "прил."_w, "прилагательное"_w},
    {"пг"_w, "прил.г."_w, "прилагательное географическое"_w},
    {"м"_w, "мест."_w, "местоимение"_w},
    {"мп"_w, "м.-п."_w, "местоимение-прилагательное"_w},
    {"и"_w, "инф."_w, "инфинитив"_w},
    {"г"_w, "глаг."_w, "глагол"_w},
    {"пч"_w, "прич."_w, "причастие"_w},
    {"д"_w, "деепр."_w, "деепричастие"_w},
    {"ч"_w, "числ."_w, "числительное"_w},
    {"чп"_w, "числ.п."_w, "числительное порядковое"_w},
    {"н"_w, "нареч."_w, "наречие"_w},
    {"нг"_w, "нареч.г."_w, "наречие географическое"_w},
    {"пк"_w, "предик."_w, "предикатив"_w},
    {"пл"_w, "предл."_w, "предлог"_w},
    {"сз"_w, "союз"_w, "союз"_w},
    {"м"_w, "межд."_w, "междометие"_w},
    {"в"_w, "вв.сл."_w, "вводное слово"_w},
    {"чт"_w, "част."_w, "частица"_w},
    {"Фи"_w, "фр.им."_w, "фраза именная"_w},
    {"Фг"_w, "фр.гл."_w, "фраза глагольная"_w},
    {"Ф~"_w, "фр.др."_w, "фраза другая"_w},
    {"*", "все"_w, "любая"_w},
};
const NameForms kCategoryEn[PartOfSpeechCategory::count] = {
    {"n", "noun", "common noun"},     {"N", "name", "name"},
    {"pc", "patr.", "patronymic"},    {"s", "surn.", "surname"},
    {"t", "top.", "toponym"},         {"o", "org.", "organisation"},
    {"a", "adj.", "adjective"},       {"ta", "t.adj.", "toponymic adjective"},
    {"pn", "pron.", "pronoun"},       {"pa", "p.adj.", "pronominal adjective"},
    {"i", "inf.", "infinitive"},      {"v", "verb", "verb"},
    {"p", "part.", "participle"},     {"va", "v.ad.", "verbal adverb"},
    {"nm", "num.", "numeral"},        {"on", "ord.n.", "ordinal numeral"},
    {"ad", "adv.", "adverb"},         {"at", "adv.t.", "adverbial toponym"},
    {"pd", "pred.", "predicative"},   {"pp", "prep.", "preposition"},
    {"cj", "conj", "conjunction"},    {"ij", "interj.", "interjection"},
    {"ps", "parent.", "parenthesis"}, {"pt", "part.", "particle"},
    {"Pn", "ph.n.", "phrase noun"},   {"Pv", "ph.v.", "phrase verbal"},
    {"P~", "ph.~", "phrase other"},   {"*", "all", "any"},
};
const NameTable kCategoryNames{kCategoryRu, kCategoryEn, PartOfSpeechCategory::count,
                               PartOfSpeechCategory::any};

// Per category: its class, the part-of-speech code and the one grammeme (-1 none) of
// its canonical grammatical information.
struct CategoryRow {
  std::uint8_t posClass;
  std::uint8_t code;
  std::int8_t grammeme;
};
// Row i belongs to category i. Row 1 gives class 1, code 0 and grammeme 38, which setFromGramInfo
// maps back to category 1. The any row carries code 255 and no grammeme.
const CategoryRow kCategories[PartOfSpeechCategory::count] = {
    {0, 0, -1},  {1, 0, 38},  {1, 0, 31},  {1, 0, 39},   {1, 0, 32},   {1, 0, 33},   {2, 1, -1},
    {2, 1, 32},  {3, 3, -1},  {3, 4, -1},  {4, 21, -1},  {4, 2, -1},   {5, 18, -1},  {6, 19, -1},
    {7, 6, -1},  {7, 7, -1},  {8, 8, -1},  {8, 8, 32},   {9, 9, 29},   {9, 10, -1},  {9, 12, -1},
    {9, 13, -1}, {9, 14, -1}, {9, 16, -1}, {10, 15, -1}, {10, 15, -1}, {10, 15, -1}, {11, 255, -1},
};

const NameForms kFrequencyRu[FrequencyType::count] = {
    {"*", "", "любая"_w},
    {"б"_w, "", "базовая"_w},
    {"ч"_w, "", "частотная"_w},
    {"о"_w, "", "обычная"_w},
    {"р"_w, "", "редкая"_w},
    {"у"_w, "", "уникальная"_w},
    {"?", "неизв."_w, "неизвестный"_w},
};
const NameForms kFrequencyEn[FrequencyType::count] = {
    {"*", "", "any"},  {"b", "", "base"},   {"f", "", "frequent"},     {"o", "", "ordinary"},
    {"r", "", "rare"}, {"u", "", "unique"}, {"?", "unkn.", "unknown"},
};
// "any" (0) is read back, "unknown" (6) is not.
const NameTable kFrequencyNames{kFrequencyRu, kFrequencyEn, FrequencyType::count,
                                FrequencyType::unknown};

// Indexed by FrequencyType below unknown: any spans classes 0..8, and base through unique split
// them into 0..1, 2..3, 4..5, 6..7 and 8.
const ValueRange<std::uint8_t> kFrequencyClassRanges[FrequencyType::unknown] = {
    {0, 8}, {0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 8},
};

const NameForms kQualityRu[PhoneticsLib::RhymeQualityLevel::count] = {
    {"^", "", "наилучшая"_w, "наилучшие"_w},     {"т"_w, "", "точная"_w, "точные"_w},
    {"б"_w, "", "богатая"_w, "богатые"_w},       {"с"_w, "", "средняя"_w, "средние"_w},
    {"г"_w, "", "грубая"_w, "грубые"_w},         {"*", "", "любая"_w, "любые"_w},
    {"?", "неизв."_w, "неизвестный"_w, nullptr},
};
const NameForms kQualityEn[PhoneticsLib::RhymeQualityLevel::count] = {
    {"^", "", "best"},  {"!", "", "perfect"}, {"r", "", "rich"},         {"m", "", "medium"},
    {"~", "", "rough"}, {"*", "", "any"},     {"?", "unkn.", "unknown"},
};
const NameTable kQualityNames{kQualityRu, kQualityEn, PhoneticsLib::RhymeQualityLevel::count,
                              PhoneticsLib::RhymeQualityLevel::unknown};

}  // namespace

// Each returns a reference to a table with static storage in this file, valid for the whole run.
const NameTable& WordField::names() { return kWordFieldNames; }
const NameTable& PartOfSpeechClass::names() { return kClassNames; }
const NameTable& PartOfSpeechCategory::names() { return kCategoryNames; }
const NameTable& FrequencyType::names() { return kFrequencyNames; }

CoreLib::StrEx getWordFieldCode(WordField field) { return kWordFieldNames.format(field); }
CoreLib::StrEx toString(WordField field) { return getWordFieldCode(field); }
bool fromString(const char* text, WordField& field) {
  return kWordFieldNames.parseInto(text, field);
}

// Keys compare first as plain numbers, so word (0) against badness (1) gives -1. With equal keys
// the flag decides, except under none, where the flag is ignored so two unsorted orders stay
// equal.
int SortOrder::compare(const SortOrder& other) const {
  if (key != other.key) return static_cast<int>(key) - static_cast<int>(other.key);
  if (key == WordField::none || fromEnd == other.fromEnd) return 0;
  return fromEnd ? 1 : -1;
}

// The flag is normalised to 0 or 1 before comparing, so any true value stores 1.
bool SortOrder::setFlag(bool flag) {
  std::uint8_t f = flag ? 1 : 0;
  if (fromEnd == f) return false;
  fromEnd = f;
  return true;
}

CoreLib::StrEx SortOrder::format() const {
  CoreLib::StrEx text = getWordFieldCode(key);
  if (fromEnd) text += '#';
  return text;
}

bool SortOrder::parse(const char* text) {
  // Null or empty text fails before strlen and leaves the order untouched.
  if (text == nullptr || *text == '\0') return false;
  std::size_t n = std::strlen(text);
  CoreLib::StrEx keyText(text, static_cast<int>(n));
  // The n > 1 test keeps a lone "#" as key text without the flag, instead of reading it as an
  // empty key with the flag.
  if (text[n - 1] == '#' && n > 1) {
    fromEnd = 1;
    keyText = CoreLib::StrEx(text, static_cast<int>(n - 1));
  } else {
    fromEnd = 0;
  }
  // fromEnd is already set here, so a key that fails to parse still leaves the flag changed.
  return fromString(keyText, key);
}

CoreLib::StrEx toString(const SortOrder& order) { return order.format(); }

CoreLib::StrEx toString(PartOfSpeechClass value) { return value.format(); }
bool fromString(const char* text, PartOfSpeechClass& value) {
  return kClassNames.parseInto(text, value);
}

void PartOfSpeechCategory::setFromGramInfo(const DGramInfo& info, bool phraseMapping) {
  const std::uint8_t code = info.partOfSpeech;
  if (phraseMapping) {
    // Only the code matters here. Code 0 gives 24; codes 2, 19 and 21, which otherwise become
    // verb, verbal adverb and infinitive, give 25; every other code gives 26.
    value = code == 0 ? 24 : (code == 2 || code == 19 || code == 21) ? 25 : 26;
    return;
  }
  switch (code) {
    case 0:
      // Grammemes are tried in a fixed priority, so information carrying both 38 and 39 becomes
      // category 1, not 3.
      if (info.hasGrammeme(38))
        value = 1;
      else if (info.hasGrammeme(39))
        value = 3;
      else if (info.hasGrammeme(31))
        value = 2;
      else if (info.hasGrammeme(32))
        value = 4;
      else if (info.hasGrammeme(33) || info.hasGrammeme(30))
        value = 5;
      else
        value = 0;
      break;
    case 1:
    case 17:
      // Codes 1 and 17 share a category; only grammeme 32 splits it into 7 and 6.
      value = info.hasGrammeme(32) ? 7 : 6;
      break;
    case 2:
      value = 11;
      break;
    case 3:
    case 5:
      value = 8;
      break;
    case 4:
      value = 9;
      break;
    case 6:
      value = 14;
      break;
    case 7:
      value = 15;
      break;
    case 8:
      value = info.hasGrammeme(32) ? 17 : 16;
      break;
    case 9:
      value = 18;
      break;
    case 10:
      value = 19;
      break;
    case 12:
      value = 20;
      break;
    case 13:
      value = 21;
      break;
    case 14:
      value = 22;
      break;
    case 15:
      value = 26;
      break;
    case 16:
      value = 23;
      break;
    case 18:
    case 20:
      value = 12;
      break;
    case 19:
      value = 13;
      break;
    case 21:
      value = 10;
      break;
    // Codes without a case, 11 and any above 21, become any.
    default:
      value = any;
      break;
  }
}

DGramInfo PartOfSpeechCategory::getGramInfo() const {
  // A value at or above count falls back to the any row.
  const CategoryRow& row = kCategories[value < count ? value : any];
  // A negative grammeme means no grammeme bits. Rows 24 and 25 hold code 15 like row 26, so their
  // information reads back as 26.
  return DGramInfo(row.code, row.grammeme < 0 ? 0 : grammemeBit(row.grammeme));
}

PartOfSpeechClass PartOfSpeechCategory::getClass() const {
  // Category 12 has row {5, 18, -1}, so its class is 5.
  return kCategories[value < count ? value : any].posClass;
}

std::uint16_t PartOfSpeechCategory::getClassMask(PartOfSpeechClass c) {
  static constexpr std::uint16_t kExtra[12] = {0, 0x25, 0x20, 0, 0, 4, 0, 0, 0x24, 0, 0, 0};
  // Any and above gives all 11 low bits.
  if (c >= PartOfSpeechClass::any) return 0x7FF;
  // The class's own bit ORed with its table entry: properNoun (1) gives 0x2 | 0x25 = 0x27.
  return static_cast<std::uint16_t>((1u << c) | kExtra[c]);
}

std::uint16_t PartOfSpeechCategory::getClassMaskWide(PartOfSpeechClass c) {
  static constexpr std::uint16_t kExtra[12] = {0x34, 0x25, 0x31, 0, 5, 0x15,
                                               0x35, 0,    0x24, 0, 0, 0};
  if (c >= PartOfSpeechClass::any) return 0x7FF;
  // Same shape with a wider table: noun (0) gives 0x1 | 0x34 = 0x35, where the narrow mask gives
  // 0x1.
  return static_cast<std::uint16_t>((1u << c) | kExtra[c]);
}

namespace {

// The overload is chosen by the range's element type; a failed parse leaves value unchanged.
bool parseNumber(const CoreLib::StrEx& text, std::uint8_t& value) {
  unsigned char v = 0;
  if (!text.toByte(v, 10)) return false;
  value = v;
  return true;
}

bool parseNumber(const CoreLib::StrEx& text, std::int32_t& value) {
  int v = 0;
  if (!text.toInt(v, 10)) return false;
  value = v;
  return true;
}

}  // namespace

template <typename T>
CoreLib::StrEx ValueRange<T>::format() const {
  // Ends are cast to int so byte ranges print as numbers, not characters: {3, 3} gives "3" and {2,
  // 5} gives "2;5".
  if (lo == hi) return CoreLib::formatString("%d", static_cast<int>(lo));
  return CoreLib::formatString("%d;%d", static_cast<int>(lo), static_cast<int>(hi));
}

template <typename T>
bool ValueRange<T>::parse(const char* text) {
  CoreLib::StrEx whole(text);
  T first{};
  // The token before the first ";" is the low end; a failure here leaves both ends unchanged.
  if (!parseNumber(whole.getToken(";", 0), first)) return false;
  lo = first;
  CoreLib::StrEx second = whole.getToken(";", 1);
  // "4" and "4;" both give {4, 4}, since the second token is empty.
  if (second.isEmpty()) {
    hi = first;
    return true;
  }
  T other{};
  if (!parseNumber(second, other)) return false;
  // "5;2" stores {2, 5}: the larger first number moves to hi.
  if (other < first) {
    lo = other;
    hi = first;
  } else {
    hi = other;
  }
  return true;
}

// The member definitions live in this file, so only byte and int ranges have format and parse.
template struct ValueRange<std::uint8_t>;
template struct ValueRange<std::int32_t>;

CoreLib::StrEx toString(const ValueRange<std::uint8_t>& range) { return range.format(); }
CoreLib::StrEx toString(const ValueRange<std::int32_t>& range) { return range.format(); }

ValueRange<std::uint8_t> FrequencyType::getClassRange() const {
  // unknown and above fall back to any's {0, 8}.
  return kFrequencyClassRanges[value < unknown ? value : std::uint8_t(any)];
}

FrequencyType FrequencyType::fromFrequencyClass(std::uint8_t frequencyClass) {
  // The loop starts at base, so any's full range never wins. Class 3 skips base {0, 1} and matches
  // frequent {2, 3}; a class above 8 matches nothing and gives any.
  for (std::uint8_t t = base; t < unknown; ++t)
    if (kFrequencyClassRanges[t].contains(frequencyClass)) return t;
  return any;
}

FrequencyType FrequencyType::fromClassRange(const ValueRange<std::uint8_t>& range) {
  // Only an exact match counts: {0, 8} gives any, {2, 3} gives frequent, and {2, 5}, which matches
  // no row, also gives any.
  for (std::uint8_t t = any; t < unknown; ++t)
    if (kFrequencyClassRanges[t] == range) return t;
  return any;
}

CoreLib::StrEx toString(FrequencyType value) { return value.format(); }
bool fromString(const char* text, FrequencyType& value) {
  return kFrequencyNames.parseInto(text, value);
}

CoreLib::StrEx toString(PhoneticsLib::RhymeQualityLevel value) { return value.format(); }
bool fromString(const char* text, PhoneticsLib::RhymeQualityLevel& value) {
  return kQualityNames.parseInto(text, value);
}

}  // namespace DictLib

namespace PhoneticsLib {

// Defined here because the table lives in this file's unnamed namespace inside DictLib.
const DictLib::NameTable& RhymeQualityLevel::names() { return DictLib::kQualityNames; }

}  // namespace PhoneticsLib
