/*
 * Implements the view a list control uses for one found word. It reads text, stress, class,
 * badness and frequency from the ResultWord it points to. Asking for times, parameters or
 * grammatical information throws std::invalid_argument.
 */
#include "dictlib/results/ResultWord.h"

#include <stdexcept>

namespace DictLib {

COutputWord::COutputWord(const ResultWord* word, TextStyles style) : _word(word), _style(style) {
  // A null word throws here, so every getter can dereference _word without a check.
  if (!word) throw std::invalid_argument("COutputWord: no word");
}

CoreLib::WordT<CoreLib::StrEx> COutputWord::getWord() const {
  CoreLib::WordT<CoreLib::StrEx> word;
  static_cast<CoreLib::StrEx&>(word) = _word->c_str();
  word.accent = _word->accent;
  word.accent2 = word.accent3 = CoreLib::kNoStress;
  return word;
}

TimeStamp COutputWord::getFirstTime() const {
  throw std::invalid_argument("COutputWord::getFirstTime: a found word has no time");
}

TimeStamp COutputWord::getLastTime() const {
  throw std::invalid_argument("COutputWord::getLastTime: a found word has no time");
}

std::u16string COutputWord::getParametersText() const {
  throw std::invalid_argument("COutputWord::getParametersText: a found word has no parameters");
}

DGramInfo COutputWord::getGramInfo() const {
  throw std::invalid_argument(
      "COutputWord::getGramInfo: a found word has no grammatical information");
}

}  // namespace DictLib
