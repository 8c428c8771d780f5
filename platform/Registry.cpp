/*
 * Keeps values in a text file, one line per entry: root, key, name and value, each
 * backslash-escaped and separated by tabs. gMutex guards the chosen path and every read or
 * rewrite. Reads load the whole file and scan for the entry; writes load it, change or append the
 * entry and save it with writeFileAtomically.
 */
#include "platform/Registry.h"

#include <cerrno>
#include <mutex>
#include <vector>

#include "platform/Encoding.h"
#include "platform/Escapes.h"
#include "platform/File.h"
#include "platform/Shell.h"

namespace Platform {

namespace {

std::mutex gMutex;
std::string gFile;

struct Entry {
  std::string root, key, name, value;  // UTF-8, unescaped
};

const char* rootName(RegistryRoot root) {
  return root == RegistryRoot::localMachine ? "HKLM" : "HKCU";
}

// Callers hold gMutex. The path is cached in gFile; when the settings folder is empty this throws
// and gFile stays unset, so a later call tries again.
std::string currentFile() {
  if (gFile.empty()) {
    std::string folder = userFilesFolder(UserFiles::settings);
    if (folder.empty()) throw FileError(FileError::Cause::fileNotFound, ENOENT, "Lyrvane.registry");
    gFile = folder + "/Lyrvane.registry";
  }
  return gFile;
}

// The entries of the store; lines that are not four tab-separated fields are skipped.
std::vector<Entry> load(const std::string& path) {
  std::vector<Entry> entries;
  File f;
  if (!f.open(path, File::modeRead)) return entries;
  std::string text;
  char buffer[4096];
  try {
    // A missing or unreadable file counts as empty, so reads return false and a write starts a new
    // store.
    for (std::size_t n; (n = f.read(buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  } catch (const FileError&) {
    return entries;
  }
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + pos, end - pos);
    pos = end + 1;
    std::string_view fields[4];
    std::size_t count = 0, start = 0;
    for (std::size_t i = 0; i <= line.size() && count < 4; ++i) {
      if (i == line.size() || line[i] == '\t') {
        fields[count++] = line.substr(start, i - start);
        start = i + 1;
      }
    }
    // Scanning stops at four fields; start equal to size+1 shows the fourth ended at the line's
    // end. E.g. "a\tb\tc\td" (7 chars) ends with start 8, while a fifth field leaves start at 8
    // for size 9, so that line is dropped.
    if (count != 4 || start != line.size() + 1) continue;
    entries.push_back({backslashUnescape(fields[0]), backslashUnescape(fields[1]),
                       backslashUnescape(fields[2]), backslashUnescape(fields[3])});
  }
  return entries;
}

}  // namespace

std::string registryFile() {
  std::lock_guard lock(gMutex);
  return currentFile();
}

void setRegistryFile(std::string path) {
  std::lock_guard lock(gMutex);
  gFile = std::move(path);
}

bool readRegistryValue(RegistryRoot root, std::u16string_view key, std::u16string_view name,
                       std::u16string& value) {
  std::lock_guard lock(gMutex);
  std::string k = utf16ToUtf8(key), n = utf16ToUtf8(name);
  std::string path;
  try {
    path = currentFile();
  } catch (const FileError&) {
    return false;
  }
  // The first matching line wins.
  for (const Entry& e : load(path)) {
    if (e.root == rootName(root) && e.key == k && e.name == n) {
      value = utf8ToUtf16(e.value);
      return true;
    }
  }
  return false;
}

bool writeRegistryValue(RegistryRoot root, std::u16string_view key, std::u16string_view name,
                        std::u16string_view value) {
  std::lock_guard lock(gMutex);
  try {
    std::string path = currentFile();
    std::vector<Entry> entries = load(path);
    Entry wanted{rootName(root), utf16ToUtf8(key), utf16ToUtf8(name), utf16ToUtf8(value)};
    bool found = false;
    // Every duplicate line of the same entry gets the new value; an unchanged one returns before
    // any rewrite.
    for (Entry& e : entries) {
      if (e.root == wanted.root && e.key == wanted.key && e.name == wanted.name) {
        if (e.value == wanted.value) return true;
        e.value = wanted.value;
        found = true;
      }
    }
    if (!found) entries.push_back(wanted);
    std::string text;
    for (const Entry& e : entries)
      text += backslashEscape(e.root) + '\t' + backslashEscape(e.key) + '\t' +
              backslashEscape(e.name) + '\t' + backslashEscape(e.value) + '\n';
    writeFileAtomically(path, text.data(), text.size());
    return true;
  } catch (const FileError&) {
    return false;
  }
}

}  // namespace Platform
