// A string-table entry loaded as it stands, without the language offset that
// loadLangString adds.
#pragma once

#include "corelib/StrEx.h"

namespace CoreLib {

// The Windows-1251 text of entry `id`, cut to its first 256 characters; empty when the
// table has no such entry.
StrEx loadResourceString(unsigned id);

}  // namespace CoreLib
