// The program's own folder and the few desktop services the engine needs: joining
// paths, the user's special folders, the start-up shortcut and a file-exists test.
// Wide (UTF-16) paths throughout; the file system sees them as UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "platform/Shell.h"

namespace CoreLib {

// The full path of the running executable, found once and kept for the run. Throws
// Platform::FileError when the system cannot tell it.
const std::u16string& getModulePath();
// The folder of the executable, without a trailing separator.
std::u16string getModuleDirectory();
// `name` appended to `directory` with one "/" between them ("\" in either counts as a
// separator and is written as "/").
std::u16string combinePath(std::u16string_view directory, std::u16string_view name);
std::u16string getModuleRelativePath(std::u16string_view name);

// A user folder by its id (Platform::SpecialFolder); empty when unknown.
std::u16string getSpecialFolderPath(int folder);

// Writes a desktop entry that starts `target` with `arguments` (blank-separated; a
// double-quoted run is one argument) to `shortcutFile`, creating its folder when
// missing. Every argument is quoted, so no text can change the command that runs.
// True only when the file was written.
bool createShortcut(std::u16string_view target, std::u16string_view shortcutFile,
                    std::u16string_view description, std::u16string_view arguments);

// True when the path names an existing file that is no folder.
bool isExistingFile(std::u16string_view path);

}  // namespace CoreLib
