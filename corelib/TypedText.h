// Text a user typed or pasted (a query word or phrase) as the engine reads it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "corelib/StrEx.h"

namespace CoreLib {

// The engine's Windows-1251 text of typed text. A combining acute accent (U+0301) becomes
// the current alphabet's primary stress mark and a combining grave accent (U+0300) its
// secondary one, exactly where they stand, so a stressed word the program printed reads
// back as the query that was typed with marks ("любо́вь" as "любо'вь"). A character the code
// page lacks becomes one "?". Every query text from outside the engine goes through here.
StrEx typedTextToAnsi(std::u16string_view text);
StrEx typedTextToAnsi(std::string_view utf8);

// The one check of a typed word or phrase, whichever view or command takes it: text the
// engine cannot hold exactly, or so long that looking it up (suggestions, spelling variants,
// combinations) would cost more than linear time, is refused whole before anything reads it,
// never answered in part.
enum class TypedTextFault {
  none,
  notUtf8,           // bytes that are no UTF-8 (a UTF-16 text: a lone surrogate)
  control,           // NUL or another control character (a tab is a blank)
  foreignCharacter,  // one the dictionaries' code page lacks (an emoji, a direction mark)
  strayStressMark,   // a combining accent that does not follow a vowel
  wordTooLong,       // a word longer than any the dictionaries hold
  phraseTooLong,
};

struct TypedTextCheck {
  TypedTextFault fault = TypedTextFault::none;
  std::size_t at = 0;      // where: the 1-based byte (UTF-8) or unit (UTF-16)
  char32_t character = 0;  // the refused character
  bool ok() const { return fault == TypedTextFault::none; }
};

// Letters in one word (a run without blanks; stress marks are not counted), and characters
// in the whole text.
constexpr std::size_t kMaxTypedWordLetters = 47;
constexpr std::size_t kMaxTypedTextLength = 255;

TypedTextCheck checkTypedText(std::string_view utf8);
TypedTextCheck checkTypedText(std::u16string_view text);
// Why the text is refused, in the user's words (UTF-8, from the string table); empty for
// text that passed.
std::string typedTextRefusal(const TypedTextCheck& check);

}  // namespace CoreLib
