// The grammatical composition of a dictionary: entries counted by part of speech, one
// column per category (or per coarse class) and a last column for the others.
#pragma once

#include <cstdint>

#include "corelib/Language.h"
#include "dictlib/dictionary/DictStatTable.h"

namespace DictLib {

class GramCompositionTable : public DictStatTable {
 public:
  enum Kind : int { categories = 1, classes = 2 };
  static constexpr int categoryCount = 27;
  static constexpr int classCount = 11;

  // Language 8 is the interface language; 0 gives Russian labels, any other English.
  explicit GramCompositionTable(int kind = categories,
                                CoreLib::Language language = CoreLib::LangRussian);

  int getGrammarKind() const { return _kind; }
  CoreLib::Language getLanguage() const { return _language; }
  // False when unchanged; otherwise rebuilds the table (counters dropped). A kind
  // other than 1 or 2 raises std::invalid_argument.
  bool setGrammarKind(int kind);
  // False when unchanged; otherwise relabels the columns in the new language, keeping
  // the shape and the counters.
  bool setLanguage(CoreLib::Language language);

  using DictStatTable::add;
  // Adds the value to the column of every category whose bit is set in the 32-bit
  // category set; a table of classes counts each category in its class's column.
  void add(std::uint32_t categorySet, std::uint64_t grammemes, int row, std::int32_t value);

 private:
  void rebuild();
  void label();

  int _kind;
  CoreLib::Language _language;
};

}  // namespace DictLib
