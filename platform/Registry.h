// A small store in place of the system registry: string values under a root, a key
// path ("Software\Lyrvane" style, "\" separated) and a value name, kept in one UTF-8
// file among the user's settings (Platform::userFilesFolder). Every read looks at the
// file as it stands; every write replaces the file atomically.
#pragma once

#include <string>
#include <string_view>

namespace Platform {

enum class RegistryRoot { currentUser, localMachine };

// The store's file: "Lyrvane.registry" in the settings folder unless set (tests point it
// into a temporary folder).
std::string registryFile();
void setRegistryFile(std::string path);

// False when the store, the key or the value does not exist.
bool readRegistryValue(RegistryRoot root, std::u16string_view key, std::u16string_view name,
                       std::u16string& value);
// False when the store cannot be written; a damaged store is rewritten without the lines
// it cannot read.
bool writeRegistryValue(RegistryRoot root, std::u16string_view key, std::u16string_view name,
                        std::u16string_view value);

}  // namespace Platform
