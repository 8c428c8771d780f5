/*
 * Reads a found word's source form into a WordSource, orders sources by their form ids, and builds
 * the source record for a word read back from a stored list.
 */
#include "dictlib/results/ResultWordSource.h"

#include "dictlib/grammar/FormAndLemma.h"

namespace DictLib::detail {

WordSource wordSource(const ResultWord& word) {
  WordSource source;
  // A word without a source gets the defaults. A word whose source is not a FormAndLemma is marked
  // present but carries no form data.
  if (!word.hasSource()) return source;
  source.present = true;
  CoreLib::CPtr<FormAndLemma> form = word.getFormAndLemma();
  if (!form) return source;
  source.gramInfo = form->gramInfo;
  source.lemmaId = form->lemmaId;
  source.formIndex = static_cast<std::uint8_t>(form->formIndex);
  source.completeInitialForm = !form->isIncomplete() && form->formIndex == 0;
  return source;
}

int compareFormIds(const WordSource& a, const WordSource& b) {
  return FormId(a.lemmaId, a.formIndex).compare(FormId(b.lemmaId, b.formIndex));
}

CoreLib::CPtr<CoreLib::CFastObject> makeStoredSource(const char* text, int stress,
                                                     const DGramInfo& gramInfo,
                                                     std::uint32_t formId) {
  Form form;
  form.assign(text);
  // A stress at or past the end of the text is ignored, and the form keeps its default stress.
  if (stress < form.length()) form.accent = static_cast<std::int8_t>(stress);
  form.gramInfo = gramInfo;
  const FormId id = FormId::unpack(formId);
  return CoreLib::CPtr<CoreLib::CFastObject>(
      new FormAndLemma(form, LemmaRecord(), id.lemmaId, id.formIndex));
}

}  // namespace DictLib::detail
