/*
 * Resolves paths relative to the executable and writes start-up shortcuts as desktop-entry files.
 * Paths stay UTF-16 until a file-system call converts them. createShortcut builds the Exec line by
 * quoting the target and each split argument, escapes every value for the key format, then writes
 * the file in one step.
 */
#include "corelib/Shell.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "corelib/Path.h"
#include "platform/Encoding.h"
#include "platform/Escapes.h"
#include "platform/File.h"

namespace CoreLib {

const std::u16string& getModulePath() {
  // Initialised once, on the first call; if the initialisation throws, the next call tries again.
  static const std::u16string path = Platform::utf8ToUtf16(Platform::executablePath());
  return path;
}

std::u16string getModuleDirectory() {
  const std::u16string& path = getModulePath();
  std::size_t last = path.find_last_of(u"/\\");
  if (last == std::u16string::npos) return {};
  // Example: "/opt/app/run" gives "/opt/app", while "/run" keeps the root "/".
  return path.substr(0, last == 0 ? 1 : last);
}

std::u16string combinePath(std::u16string_view directory, std::u16string_view name) {
  std::u16string out(directory);
  std::size_t skip = 0;
  while (skip < name.size() && isPathSeparator(name[skip])) ++skip;
  if (!out.empty() && skip < name.size()) addBackslash(out);
  out.append(name.substr(skip));
  for (char16_t& c : out)
    if (c == u'\\') c = u'/';
  return out;
}

std::u16string getModuleRelativePath(std::u16string_view name) {
  return combinePath(getModuleDirectory(), name);
}

std::u16string getSpecialFolderPath(int folder) {
  return Platform::utf8ToUtf16(Platform::specialFolderPath(folder));
}

namespace {

// One argument of the Exec key, quoted as the desktop-entry format asks, before the
// key's own string escaping.
std::string execArgument(std::string_view arg) {
  std::string out = "\"";
  for (char c : arg) {
    // Example: a"b$c becomes "a\"b\$c"; a percent sign is doubled so it is not read as a field
    // code.
    if (c == '"' || c == '`' || c == '$' || c == '\\') out.push_back('\\');
    if (c == '%') out.push_back('%');  // "%" starts a field code
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

std::vector<std::string> splitArguments(std::string_view text) {
  std::vector<std::string> args;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i == text.size()) break;
    std::string arg;
    bool quoted = false;
    // Double quotes toggle quoting and are dropped: a "b c" d splits into a, b c and d; an
    // unclosed quote runs to the end of the text.
    for (; i < text.size() && (quoted || (text[i] != ' ' && text[i] != '\t')); ++i) {
      if (text[i] == '"')
        quoted = !quoted;
      else
        arg.push_back(text[i]);
    }
    args.push_back(std::move(arg));
  }
  return args;
}

}  // namespace

bool createShortcut(std::u16string_view target, std::u16string_view shortcutFile,
                    std::u16string_view description, std::u16string_view arguments) {
  if (target.empty() || shortcutFile.empty()) return false;
  std::string exec = execArgument(Platform::utf16ToUtf8(target));
  for (const std::string& arg : splitArguments(Platform::utf16ToUtf8(arguments)))
    exec += ' ' + execArgument(arg);
  std::u16string name(description);
  if (name.empty()) name = Path(target).getName();
  std::string text = "[Desktop Entry]\nType=Application\nName=" +
                     Platform::backslashEscape(Platform::utf16ToUtf8(name)) + "\n";
  if (!description.empty())
    text += "Comment=" + Platform::backslashEscape(Platform::utf16ToUtf8(description)) + "\n";
  // The whole quoted command is escaped again as the key's string value.
  text += "Exec=" + Platform::backslashEscape(exec) + "\n";
  text += "Terminal=false\nX-GNOME-Autostart-enabled=true\n";

  std::string file = toSystemPath(shortcutFile);
  std::size_t slash = file.rfind('/');
  // slash > 0 leaves a file at the root with no folder to create; a failure here is ignored and
  // shows up as a failed write.
  if (slash != std::string::npos && slash > 0) {
    std::error_code ec;
    std::filesystem::create_directories(file.substr(0, slash), ec);
  }
  try {
    Platform::writeFileAtomically(file, text.data(), text.size());
    return true;
  } catch (const Platform::FileError&) {
    return false;
  }
}

bool isExistingFile(std::u16string_view path) { return Platform::fileExists(toSystemPath(path)); }

}  // namespace CoreLib
