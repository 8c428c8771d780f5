/*
 * Word-form operations that need more than the header: inserting letters into the 30-letter string
 * while keeping its stress bytes consistent, writing proper nouns in name case, and showing the
 * grammar through the current DGramTab. The name case rule looks up the noun part of speech and
 * the name grammeme masks of each of the four tables once, through nameGrammemes, and picks the
 * set by the current table's language.
 */
#include "dictlib/grammar/Form.h"

#include <array>
#include <cstring>

#include "corelib/Letters.h"
#include "dictlib/grammar/DGramTab.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;

namespace DictLib {

namespace {

// The noun and the name grammemes of each language's table, looked up once.
struct NameGrammemes {
  // -1 when the table has no part of speech "С"; applyProperNameCase then returns false for every
  // form.
  int noun = -1;
  std::uint64_t abbreviation = 0;
  std::uint64_t names = 0;
};

// A grammeme the table does not know adds no bit, so a table lacking these names yields empty
// masks.
std::uint64_t grammemeMask(const DGramTab& table, const char* name) {
  const int n = table.findGrammeme(name);
  return n >= 0 ? std::uint64_t{1} << n : 0;
}

NameGrammemes lookUpNameGrammemes(int language) {
  const DGramTab& table = DGramTab::instance(language);
  NameGrammemes g;
  g.noun = table.findPartOfSpeech("С"_w);
  g.abbreviation = grammemeMask(table, "аббр"_w);
  for (const char* name : {"лок"_w, "орг"_w, "имя"_w, "фам"_w, "отч"_w})
    g.names |= grammemeMask(table, name);
  return g;
}

const NameGrammemes& nameGrammemes(int language) {
  // A function-local static, so the four tables are consulted on the first call only; a language
  // outside 0..3 uses entry 1.
  static const std::array<NameGrammemes, 4> all = {lookUpNameGrammemes(0), lookUpNameGrammemes(1),
                                                   lookUpNameGrammemes(2), lookUpNameGrammemes(3)};
  return all[static_cast<std::size_t>(language >= 0 && language < 4 ? language : 1)];
}

}  // namespace

void Form::insertText(int position, const char* text) {
  // A null or empty text returns at once, so a word without stress keeps kNoStress here.
  const int n = text ? static_cast<int>(std::strlen(text)) : 0;
  if (n == 0) return;
  const int before = length();
  const int primary = accent;
  insert(position, text);
  // A total above the new length means letters were cut. Example: 28 letters, 5 inserted at 0,
  // stress at 27: it would move to 32, past length 30, so it becomes undetermined; a stress at 3
  // would move to 8.
  if (before + n > length()) {
    // Letters were cut at 30: a stress moves by the whole text, and one whose letter is
    // gone is open again; secondary stresses are dropped.
    const int moved = primary >= position ? primary + n : primary;
    accent = static_cast<std::int8_t>(
        primary >= 0 && moved < length() ? moved : CoreLib::kStressUndetermined);
    accent2 = accent3 = CoreLib::kNoStress;
  }
  if (accent == CoreLib::kNoStress && length() > 0) accent = CoreLib::kStressUndetermined;
}

bool Form::applyProperNameCase() {
  const DGramTab* table = DGramTab::current();
  const NameGrammemes& g = nameGrammemes(table ? table->language() : 0);
  // Only a noun with some grammemes qualifies; "аббр" is tested before the name grammemes, so an
  // abbreviation that is also a name is written all in capitals.
  if (g.noun < 0 || gramInfo.partOfSpeech != g.noun || gramInfo.grammemes == 0) return false;
  char letters[32];
  std::memcpy(letters, c_str(), static_cast<std::size_t>(length()) + 1);
  if (gramInfo.grammemes & g.abbreviation)
    CoreLib::toUpper(letters);
  else if (gramInfo.grammemes & g.names)
    CoreLib::capitalizeName(letters);
  else
    return false;
  // The letters only: the stress stays where it was.
  CoreLib::StrT<31>::assign(letters, static_cast<int>(std::strlen(letters)));
  return true;
}

CoreLib::StrEx Form::toTextWithGram() const {
  CoreLib::StrEx text = toMarkedText(true);
  const CoreLib::StrEx gram = gramText();
  if (!gram.isEmpty()) text += " [" + gram + "]";
  return text;
}

CoreLib::StrEx Form::gramText() const {
  const DGramTab* table = DGramTab::current();
  if (!table || !gramInfo.hasPartOfSpeech()) return CoreLib::StrEx();
  return table->formatGramInfo(gramInfo);
}

CoreLib::StrEx wordGramText(const Form& word) { return wordGramText(word.gramInfo); }

CoreLib::StrEx wordGramTextJoined(const Form& word, const char* separator) {
  return wordGramTextJoined(word.gramInfo, separator);
}

}  // namespace DictLib
