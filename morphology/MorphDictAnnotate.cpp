// The grammatical dictionary's operations that run a lemma search over itself: the
// annotation of a word with stress and grammar, and the test whether a word is a form of
// another word's lemmas.
#include <cstring>

#include "corelib/Alphabet.h"
#include "morphology/Lemmas.h"
#include "morphology/MorphDict.h"

namespace DictLib {

bool MorphDict::annotate(Form& word, std::uint32_t flags) {
  FormId id;
  return annotateWord(word, id, flags);
}

bool MorphDict::annotateWord(Form& word, FormId& id, std::uint32_t flags) {
  id = FormId();
  Lemmas search(*this, Lemmas::Borrowed{});
  if (!search.searchWord(word, flags)) return false;
  if (search.count() == 1) {
    const FormAndLemma& only = search.formAt(0);
    word.Form::Word::operator=(only);
    word.gramInfo = only.gramInfo;
    id = FormId(only.lemmaId, only.formIndex);
    return true;
  }
  bool tookLetters = false;
  if (search.haveSameText()) {
    word.Form::Word::operator=(search.formAt(0));
    tookLetters = true;
  }
  const int stress = search.commonStress();
  if (stress != word.accent) {
    const bool onVowel = stress >= 0 && stress < word.length() &&
                         CoreLib::getCurrentAlphabet().isVowel(word[stress]);
    word.accent = static_cast<std::int8_t>(onVowel ? stress : CoreLib::kStressUndetermined);
    // Secondary stresses at or after the new primary one no longer stand.
    if (word.accent >= 0) {
      if (word.accent2 >= word.accent) word.accent2 = CoreLib::kNoStress;
      if (word.accent3 >= word.accent) word.accent3 = CoreLib::kNoStress;
    }
    if (word.isEmpty()) word.accent = word.accent2 = word.accent3 = CoreLib::kNoStress;
  }
  const bool gramChanged = word.setGramInfo(search.commonGramInfo());
  return stress != CoreLib::kStressUndetermined || tookLetters || gramChanged;
}

bool MorphDict::isFormOfLemmaOf(const char* a, const char* b) {
  if (!a || !b || std::strlen(a) > static_cast<std::size_t>(Form::capacity())) return false;
  Form word;
  word.assign(a);
  Lemmas search(*this, Lemmas::Borrowed{});
  if (!search.searchWord(word, 0)) return false;
  for (int i = 0; i < search.count(); ++i)
    if (isFormOfLemma(search.formAt(i).lemma, b)) return true;
  return false;
}

}  // namespace DictLib
