// The string table: each text has an id, the Russian text at an id and its English
// twin at id+1. The source is resources/embed/strings.txt (UTF-8), one entry a line:
// the decimal id, a tab, the text; "\n", "\t" and "\\" are escapes; lines starting
// with "#" and blank lines are ignored.
#pragma once

#include <string>

namespace Platform {

// The UTF-16 text of entry `id`, or nullptr when the table has none.
const std::u16string* findString(unsigned id);

}  // namespace Platform
