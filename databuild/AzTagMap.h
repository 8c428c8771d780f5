// Maps OpenCorpora's tags (as az's tag table writes them) onto the Russian grammatical
// table: the part of speech, and the grammemes that have a meaning there. What the table
// cannot say (Sgtm, Cmp2, V-ey, Infr, ...) is dropped.
#pragma once

#include <string_view>

#include "dictlib/grammar/DGramInfo.h"

namespace DictLib {
class DGramTab;
}

namespace DataTools {

class AzTagMap {
 public:
  // The table must be the Russian one: its names are looked up once.
  explicit AzTagMap(const DictLib::DGramTab& russian);

  // False when the tag names no part of speech we map (out is then none).
  bool map(std::string_view tag, DictLib::DGramInfo& out) const;

  // The part-of-speech class (0..10) of a mapped form, as the rhyme dictionary keeps it.
  static int partOfSpeechClass(const DictLib::DGramInfo& info);

 private:
  const DictLib::DGramTab& _table;
};

}  // namespace DataTools
