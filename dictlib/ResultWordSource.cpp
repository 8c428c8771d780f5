#include "dictlib/ResultWordSource.h"

namespace DictLib::detail {

// The morphology's form-and-lemma record is not part of the program yet, so nothing
// makes a word with a source: a source, should one appear, is read as an anonymous one.
WordSource wordSource(const ResultWord& word) {
  WordSource source;
  source.present = word.hasSource();
  return source;
}

int compareFormIds(const WordSource& a, const WordSource& b) {
  bool validA = a.lemmaId < 0xFFFFFF, validB = b.lemmaId < 0xFFFFFF;
  if (validA != validB) return validA ? 1 : -1;
  if (a.lemmaId != b.lemmaId) return a.lemmaId < b.lemmaId ? -1 : 1;
  return int(a.formIndex) - int(b.formIndex);
}

CoreLib::CPtr<CoreLib::CFastObject> makeStoredSource(const char*, int, const DGramInfo&,
                                                     std::uint32_t) {
  return nullptr;
}

}  // namespace DictLib::detail
