// Shared libraries opened while the program runs, for a library that only some commands
// need: the program starts without it and pays for it on first use.
#pragma once

#include <string>

namespace Platform {

// The library of that file or soname, opened once and never closed; null, with the
// system's reason in `error`, when it cannot be opened.
void* openSharedLibrary(const char* name, std::string& error);
// An exported function or variable of an open library; null when it has none of that name.
void* sharedLibrarySymbol(void* library, const char* name);

}  // namespace Platform
