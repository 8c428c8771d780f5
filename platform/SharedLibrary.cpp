/*
 * Thin wrappers over dlopen and dlsym; RTLD_NOW resolves every symbol at open, so a missing one
 * fails there rather than at first call.
 */
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace Platform {

void* openSharedLibrary(const char* name, std::string& error) {
  void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* reason = dlerror();
    // dlerror may give null, and then the name itself stands as the message.
    error = reason ? reason : name;
  }
  return library;
}

void* sharedLibrarySymbol(void* library, const char* name) {
  return library ? dlsym(library, name) : nullptr;
}

}  // namespace Platform
