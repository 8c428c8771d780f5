/*
 * Formats a form's grammatical features through the grammar table that is current; the word-level
 * helpers hand the form's gramInfo to their gramInfo overloads.
 */
#include "dictlib/Form.h"

#include "dictlib/DGramTab.h"

namespace DictLib {

CoreLib::StrEx Form::gramText() const {
  const DGramTab* table = DGramTab::current();
  // Gives an empty text when no table is current or the form has no part of speech.
  if (!table || !gramInfo.hasPartOfSpeech()) return CoreLib::StrEx();
  return table->formatGramInfo(gramInfo);
}

CoreLib::StrEx wordGramText(const Form& word) { return wordGramText(word.gramInfo); }

CoreLib::StrEx wordGramTextJoined(const Form& word, const char* separator) {
  return wordGramTextJoined(word.gramInfo, separator);
}

}  // namespace DictLib
