// What the engine asks of the desktop around it: where the program lies, the current
// folder, and the user's folders as the XDG base-directory conventions place them.
// All paths are UTF-8, the file system's own.
#pragma once

#include <string>

namespace Platform {

// The full path of the running executable (from /proc/self/exe). Throws FileError
// when the system cannot tell it.
std::string executablePath();

// The current folder of the process; empty when it cannot be read (it was removed).
std::string currentFolder();

// The user's folders that the program may need. The values are the shell folder ids
// the engine already passes around, so callers keep their numbers.
enum SpecialFolder {
  specialFolderAppData = 0x1a,       // $XDG_CONFIG_HOME, else ~/.config
  specialFolderLocalAppData = 0x1c,  // $XDG_DATA_HOME, else ~/.local/share
  specialFolderStartup = 0x07,       // the autostart folder: $XDG_CONFIG_HOME/autostart
};

// The folder's path without a trailing slash; empty for an unknown id or when the home
// folder cannot be found. Relative XDG variables are ignored, as the convention asks.
std::string specialFolderPath(int folder);

// The folder of the running executable, without a trailing slash. Throws FileError when
// the system cannot tell it.
std::string programFolder();

// The two kinds of file the program keeps for its user: its settings ("Lyrvane.ini", the
// registry store) and its data (the query histories).
enum class UserFiles { settings, data };

// Where the user's files of a kind live. A portable program folder, one the user can
// write, keeps them beside the program; an installed, read-only one sends the settings
// to $XDG_CONFIG_HOME/lyrvane and the data to $XDG_DATA_HOME/lyrvane, made when missing.
// Every reader and writer of those files asks here. Empty when neither can be found.
std::string userFilesFolder(UserFiles kind);
// The same for a given program folder.
std::string userFilesFolderFor(const std::string& programFolder, UserFiles kind);

}  // namespace Platform
