// One word form: up to 30 letters with their three stress bytes, and the form's
// grammatical information. Copying a form copies both.
#pragma once

#include <cstdint>

#include "corelib/FixedStr.h"
#include "corelib/StrEx.h"
#include "corelib/Word.h"
#include "dictlib/grammar/DGramInfo.h"

namespace DictLib {

class Form : public CoreLib::WordT<CoreLib::StrT<31>> {
 public:
  using Word = CoreLib::WordT<CoreLib::StrT<31>>;

  DGramInfo gramInfo;

  // No letters, no stress, no grammatical information.
  Form() = default;
  // Letters and stresses of an accented word, without grammatical information.
  explicit Form(const CoreLib::WordT<CoreLib::StrEx>& word) : Word(word) {}
  // The information is kept only when it names a part of speech or grammemes.
  Form(const Word& word, const DGramInfo& info) : Word(word) {
    if (!info.isNone()) gramInfo = info;
  }

  // True when the information differed and was stored.
  bool setGramInfo(const DGramInfo& info) {
    if (info == gramInfo) return false;
    gramInfo = info;
    return true;
  }
  // Letters, stress bytes and information.
  void assign(const Form& other) { *this = other; }
  using Word::assign;
  // Inserts letters (cut at 30); a stress behind the insertion point moves with its
  // letter, and a word without stress gets its stress to be determined.
  void insertText(int position, const char* text);
  // A proper noun is written as a name: with "аббр" in capitals, with "лок", "орг", "имя",
  // "фам" or "отч" capitalised (after a hyphen too). True when applied. The grammemes are
  // those of the current table's language (Russian when none is current).
  bool applyProperNameCase();
  // The word with its stress marks, then " [" grammar "]" when there is grammar to show.
  CoreLib::StrEx toTextWithGram() const;
  bool hasAllGrammemes(std::uint64_t mask) const { return gramInfo.hasAllGrammemes(mask); }
  bool hasAnyGrammeme(std::uint64_t mask) const { return gramInfo.hasAnyGrammeme(mask); }

  // The information formatted with the current grammatical table; empty without a part
  // of speech or a current table.
  CoreLib::StrEx gramText() const;
};

// The grammar of a form as text of the current table, normalised for display.
CoreLib::StrEx wordGramText(const Form& word);
CoreLib::StrEx wordGramTextJoined(const Form& word, const char* separator);

}  // namespace DictLib
