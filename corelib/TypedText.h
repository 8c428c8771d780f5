// Text a user typed or pasted (a query word or phrase) as the engine reads it.
#pragma once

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

}  // namespace CoreLib
