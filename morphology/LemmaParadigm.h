// The forms of one lemma in the order of its flexion model, optionally only those of
// some parts of speech or within a set of grammemes. Once loaded, the filters hold what
// the kept forms have: the parts of speech and the union of their grammemes; the
// intersection of their grammemes is kept too.
#pragma once

#include <cstdint>

#include "corelib/Array.h"
#include "dictlib/grammar/Form.h"
#include "dictlib/grammar/FormAndLemma.h"
#include "dictlib/grammar/LemmaRecord.h"

namespace DictLib {

class LemmaIterator;
class MorphDict;

class LemmaParadigm : public CoreLib::PtrArray<Form> {
 public:
  // partOfSpeechFilter: bits of part-of-speech indexes (index & 31), 0 any; grammeme
  // filter: a form is kept when all its grammemes are in it, 0 any.
  LemmaParadigm(MorphDict& dict, const LemmaRecord& record, std::uint32_t partOfSpeechFilter = 0,
                std::uint64_t grammemeFilter = 0);
  // The lemma of a found form: its record, or the dictionary's record of its lemma id
  // when the form carries none.
  LemmaParadigm(MorphDict& dict, const FormAndLemma& form, std::uint32_t partOfSpeechFilter = 0,
                std::uint64_t grammemeFilter = 0);
  LemmaParadigm(MorphDict& dict, const LemmaIterator& line, std::uint32_t partOfSpeechFilter = 0,
                std::uint64_t grammemeFilter = 0);

  const Form& form(int i) const { return *getAt(i); }

  LemmaRecord record;
  std::uint32_t partOfSpeechFilter;
  std::uint64_t grammemeFilter;
  std::uint64_t commonGrammemes = 0;
  MorphDict& dict;

 private:
  void _load();
};

}  // namespace DictLib
