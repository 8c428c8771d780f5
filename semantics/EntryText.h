// Text operations on entry texts and card HTML, with no document involved: the headword
// text of an entry, the stress marks as they stand in entries ("^") and in the engine,
// and delimited fragments.
#pragma once

#include "corelib/StrEx.h"

namespace SemanticsLib {

// Every "^" becomes the current alphabet's stress mark; whether any did.
bool caretsToStressMarks(CoreLib::StrEx& text);
// The primary and the secondary stress marks become "^"; whether any did.
bool stressMarksToCarets(CoreLib::StrEx& text);
// Tags stripped (DictLib::CXMLParserException on bad markup), stress marks from "^",
// character entities decoded, blanks collapsed.
CoreLib::StrEx normalizeEntryText(const CoreLib::StrEx& text);
// The position in a text with stress marks of character k of the same text read as a
// phrase (DictLib::Phrase::parseMarkedText drops a mark that follows a vowel), so that a
// range found in the phrase ends after the marks of its last letter.
int markedTextPosition(const CoreLib::StrEx& marked, int k);
// "<Headword" followed by ">" or " ", or "<Headwords>".
bool hasHeadwordElements(const char* text);
// False when the text is too short.
bool startsWithNoCase(const CoreLib::StrEx& text, int position, const char* other);

// Each fragment between `open` and the next `close` becomes newOpen + fragment + newClose.
bool rewrapDelimited(CoreLib::StrEx& text, const char* open, const char* close, const char* newOpen,
                     const char* newClose);
bool unwrapBracketed(CoreLib::StrEx& text, const char* open, const char* close);
// Removes each delimited fragment with its delimiters.
bool removeBracketed(CoreLib::StrEx& text, const char* open, const char* close);

}  // namespace SemanticsLib
