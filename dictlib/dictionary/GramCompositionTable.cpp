/*
 * Fills a DictStatTable with one counter row and one column per part-of-speech category or coarse
 * class, plus a last "other" column, and counts category bit sets into those columns. The
 * constructor and setGrammarKind go through rebuild, which resets the base table, re-adds the row
 * and the columns, and then calls label to name them; setLanguage only calls label again. Labels
 * come from two fixed name tables, one indexed by category and one by class, and kClassOfCategory
 * maps each category to its class. The kind and the language are the only state of this class;
 * names, counters and title live in the base table.
 */
#include "dictlib/dictionary/GramCompositionTable.h"

#include <stdexcept>

#include "corelib/Alphabet.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;

namespace DictLib {

namespace {

// Each entry holds a short column name and a longer note, in Russian and in English; label takes
// one pair according to the language.
struct PartOfSpeechNames {
  const char* ruAbbreviation;
  const char* ruName;
  const char* enAbbreviation;
  const char* enName;
};

// Indexed by category number, which is also the bit number in the category set passed to add, so
// the order here must match those bits.
const PartOfSpeechNames kCategories[GramCompositionTable::categoryCount] = {
    {"сущ."_w, "существительное"_w, "noun", "common noun"},
    {"имя"_w, "имя"_w, "name", "name"},
    {"отч."_w, "отчество"_w, "patr.", "patronymic"},
    {"фам."_w, "фамилия"_w, "surn.", "surname"},
    {"топ."_w, "топоним"_w, "top.", "toponym"},
    {"орг."_w, "организация"_w, "org.", "organisation"},
    {"прил."_w, "прилагательное"_w, "adj.", "adjective"},
    {"прил.г."_w, "прилагательное географическое"_w, "t.adj.", "toponymic adjective"},
    {"мест."_w, "местоимение"_w, "pron.", "pronoun"},
    {"м.-п."_w, "местоимение-прилагательное"_w, "p.adj.", "pronominal adjective"},
    {"инф."_w, "инфинитив"_w, "inf.", "infinitive"},
    {"глаг."_w, "глагол"_w, "verb", "verb"},
    {"прич."_w, "причастие"_w, "part.", "participle"},
    {"деепр."_w, "деепричастие"_w, "v.ad.", "verbal adverb"},
    {"числ."_w, "числительное"_w, "num.", "numeral"},
    {"числ.п."_w, "числительное порядковое"_w, "ord.n.", "ordinal numeral"},
    {"нареч."_w, "наречие"_w, "adv.", "adverb"},
    {"нареч.г."_w, "наречие географическое"_w, "adv.t.", "adverbial toponym"},
    {"предик."_w, "предикатив"_w, "pred.", "predicative"},
    {"предл."_w, "предлог"_w, "prep.", "preposition"},
    {"союз"_w, "союз"_w, "conj", "conjunction"},
    {"межд."_w, "междометие"_w, "interj.", "interjection"},
    {"вв.сл."_w, "вводное слово"_w, "parent.", "parenthesis"},
    {"част."_w, "частица"_w, "part.", "particle"},
    {"фр.им."_w, "фраза именная"_w, "ph.n.", "phrase noun"},
    {"фр.гл."_w, "фраза глагольная"_w, "ph.v.", "phrase verbal"},
    {"фр.др."_w, "фраза другая"_w, "ph.~", "phrase other"},
};

// Indexed by class number, the values that kClassOfCategory holds.
const PartOfSpeechNames kClasses[GramCompositionTable::classCount] = {
    {"сущ."_w, "существительное"_w, "noun", "common noun"},
    {"с.сущ."_w, "имя собственное"_w, "pp.n.", "proper noun"},
    {"прил."_w, "прилагательное"_w, "adj.", "adjective"},
    {"мест."_w, "местоимение"_w, "pron.", "pronoun"},
    {"глаг."_w, "глагол"_w, "verb", "verb"},
    {"прич."_w, "причастие"_w, "part.", "participle"},
    {"деепр."_w, "деепричастие"_w, "v.ad.", "verbal adverb"},
    {"числ."_w, "числительное"_w, "num.", "numeral"},
    {"нареч."_w, "наречие"_w, "adv.", "adverb"},
    {"служ."_w, "служебная"_w, "synt.", "syntactic"},
    {"фраза"_w, "фраза"_w, "ph.", "phrase"},
};

// The class of each category.
const int kClassOfCategory[GramCompositionTable::categoryCount] = {
    0, 1, 1, 1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 6, 7, 7, 8, 8, 9, 9, 9, 9, 9, 9, 10, 10, 10};

}  // namespace

// An unknown kind throws before any column exists, so a table is never built with a kind other
// than categories or classes.
GramCompositionTable::GramCompositionTable(int kind, CoreLib::Language language)
    : _kind(kind), _language(language) {
  if (kind != categories && kind != classes)
    throw std::invalid_argument("GramCompositionTable: unknown kind");
  rebuild();
}

// reset drops the counters as well, so addColumn, which is refused while counters exist, is
// allowed again.
void GramCompositionTable::rebuild() {
  reset();
  setTitle("Грамматический состав"_w);
  addRow("Кол-во"_w);
  const int n = _kind == categories ? categoryCount : classCount;
  // The loop runs n + 1 times, giving the n named columns plus "other" at index n: 28 columns for
  // categories and 12 for classes, both within the 64-column limit.
  for (int i = 0; i <= n; ++i) addColumn(CoreLib::StrEx());
  label();
}

void GramCompositionTable::label() {
  // An unset language falls back to the current alphabet's language at the time of the call, so
  // those labels follow whichever alphabet is current.
  CoreLib::Language language =
      _language == CoreLib::LangNotSet ? CoreLib::getCurrentAlphabet().language() : _language;
  // Only Russian gives Russian labels; every other language gets the English ones.
  const bool russian = language == CoreLib::LangRussian;
  const PartOfSpeechNames* names = _kind == categories ? kCategories : kClasses;
  const int n = _kind == categories ? categoryCount : classCount;
  for (int i = 0; i < n; ++i) {
    setColumnName(i, russian ? names[i].ruAbbreviation : names[i].enAbbreviation);
    setColumnNote(i, russian ? names[i].ruName : names[i].enName);
  }
  // The "other" column gets a name but no note.
  setColumnName(n, russian ? "другая"_w : "other");
}

bool GramCompositionTable::setGrammarKind(int kind) {
  if (kind != categories && kind != classes)
    throw std::invalid_argument("GramCompositionTable: unknown kind");
  // The same kind keeps the table and its counters; a different kind rebuilds it, and the counters
  // are lost.
  if (kind == _kind) return false;
  _kind = kind;
  rebuild();
  return true;
}

// The new language is stored even when the column count does not match the kind, so a later
// rebuild labels the columns in that language.
bool GramCompositionTable::setLanguage(CoreLib::Language language) {
  if (language == _language) return false;
  _language = language;
  // Relabelling keeps shape and counters; a table read with another shape keeps the
  // names it read.
  if (getColumnCount() == (_kind == categories ? categoryCount : classCount) + 1) label();
  return true;
}

// The grammemes argument is not used. Only bits 0 to 26 are read, so higher bits are ignored, and
// the "other" column at index n is never reached here. In a table of classes each set bit adds
// once, so bits 1 and 3 (both in class 1) add twice the value to column 1.
void GramCompositionTable::add(std::uint32_t categorySet, std::uint64_t, int row,
                               std::int32_t value) {
  for (int category = 0; category < categoryCount; ++category)
    if (categorySet & (std::uint32_t{1} << category))
      add(_kind == categories ? category : kClassOfCategory[category], row, value);
}

}  // namespace DictLib
