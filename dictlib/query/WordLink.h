// The links through which a page asks its view for another query. A word link's "msg"
// attribute is the word, "#" and the two numbers; the view splits it at the last two
// "#" when the link is clicked. The word is written with every character that could end
// the attribute, the page's markup or a field of the message ("%", "#", ",", "@",
// quotes, "<", ">", "&", control characters) as "%XX", so any word survives the round
// trip and comes back to the receiver as it was given.
#pragma once

#include "corelib/StrEx.h"

namespace DictLib {

// The word with the characters above written as "%XX" (upper-case hexadecimal).
CoreLib::StrEx encodeLinkWord(const char* word);
// "<a msg=\"WORD#first#second\">", then, with a text, the text and "</a>".
CoreLib::StrEx makeWordLink(const char* word, const char* text, int first, int second);
// "<a msg=\"TARGET\">" with the target made safe for a quoted attribute, then, with a
// text, the text and "</a>".
CoreLib::StrEx makeLink(const char* target, const char* text);
// The receiver's side: the message of a word link split into the word (decoded) and its
// two numbers. False, with the outputs untouched, when the message is not a word link.
bool parseWordLink(const char* message, CoreLib::StrEx& word, int& first, int& second);

}  // namespace DictLib
