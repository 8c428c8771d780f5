#include "corelib/IniFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "corelib/BufFile.h"
#include "corelib/Shell.h"
#include "platform/Encoding.h"

namespace CoreLib {

// What a line of the file can hold. The reader splits a line at its first "=", skips
// lines that begin with ";" or "//", takes a line in brackets for a section header and
// ends a line at a line feed or NUL. So a section name may hold anything but line breaks
// and NUL, and a key may not begin like a comment or a header nor hold "=". A value may
// hold anything but line breaks and NUL; one that does is written in double quotes with
// backslash escapes (\\ \" \r \n \0), and so is a value that is itself in double quotes,
// so that reading a quoted value never mistakes a plain one.
namespace {

bool hasLineBreak(const StrEx& text) {
  for (int i = 0; i < text.length(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n' || c == '\0') return true;
  }
  return false;
}

bool isQuoted(const StrEx& text) {
  return text.length() >= 2 && text[0] == '"' && text[text.length() - 1] == '"';
}

StrEx quoteValue(const StrEx& value) {
  std::string out = "\"";
  for (int i = 0; i < value.length(); ++i) {
    char c = value[i];
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\0':
        out += "\\0";
        break;
      default:
        out += c;
    }
  }
  out += '"';
  return StrEx(out.data(), static_cast<int>(out.size()));
}

// The value a quoted text stands for; false when the text is no valid quoted form and
// so stands for itself.
bool unquoteValue(const StrEx& text, StrEx& value) {
  if (!isQuoted(text)) return false;
  std::string out;
  for (int i = 1; i < text.length() - 1; ++i) {
    char c = text[i];
    if (c == '"') return false;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= text.length() - 1) return false;
    switch (text[i]) {
      case '\\':
        out += '\\';
        break;
      case '"':
        out += '"';
        break;
      case 'r':
        out += '\r';
        break;
      case 'n':
        out += '\n';
        break;
      case '0':
        out += '\0';
        break;
      default:
        return false;
    }
  }
  value.assign(out.data(), static_cast<int>(out.size()));
  return true;
}

StrEx valueToLine(const StrEx& value) {
  return hasLineBreak(value) || isQuoted(value) ? quoteValue(value) : value;
}

void checkSectionName(const StrEx& name) {
  if (hasLineBreak(name))
    throw std::invalid_argument("CIniFile: a section name may not hold a line break");
}

void checkKey(const StrEx& key) {
  if (hasLineBreak(key) || key.find('=') >= 0 || key.startsWith(";") || key.startsWith("//") ||
      key.startsWith("["))
    throw std::invalid_argument("CIniFile: the key would not read back: " +
                                std::string(key.c_str()));
}

// Unsigned byte order, the shorter text first on a common beginning.
bool byteLess(const StrEx& a, const StrEx& b) {
  int n = std::min(a.length(), b.length());
  int c = std::memcmp(a.c_str(), b.c_str(), static_cast<std::size_t>(n));
  return c != 0 ? c < 0 : a.length() < b.length();
}

template <typename M>
std::vector<StrEx> sortedKeys(const M& map) {
  std::vector<StrEx> keys;
  keys.reserve(static_cast<std::size_t>(map.getCount()));
  for (const auto& entry : map) keys.push_back(entry.first);
  std::sort(keys.begin(), keys.end(), byteLess);
  return keys;
}

std::string toFileSystemPath(const std::u16string& path) { return Platform::utf16ToUtf8(path); }

}  // namespace

bool IniValueText<std::int32_t>::read(const StrEx& text, std::int32_t& value) {
  std::int32_t v = 0;
  if (!collapsedSpaces(text).toLong(v, 10)) return false;
  value = v;
  return true;
}

bool IniValueText<std::u16string>::read(const StrEx& text, std::u16string& value) {
  value = Platform::cp1251ToUtf16(std::string_view(text.c_str(), std::size_t(text.length())));
  return true;
}

CIniFile::CIniFile(std::u16string_view fileName) : CIniFile(fileName, getModuleDirectory()) {}

CIniFile::CIniFile(std::u16string_view fileName, std::u16string_view directory)
    : _fileName(fileName), _fullPath(combinePath(directory, fileName)) {}

CIniFile::~CIniFile() {
  if (!_dirty) return;
  try {
    save();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "The settings were not saved: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "The settings were not saved.\n");
  }
}

CIniFileSection* CIniFile::_findSection(const StrEx& normalisedName) {
  auto* p = _sections.lookupPtr(normalisedName);
  return p ? p->get() : nullptr;
}

void CIniFile::load() {
  _sections.removeAll();
  _loadError.reset();
  _loaded = true;
  _dirty = false;

  Array<StrEx> lines;
  try {
    CInpBufFile file;
    if (!file.open(_fullPath)) {
      const Platform::FileError* error = file.getOpenError();
      if (error && error->cause() != Platform::FileError::Cause::fileNotFound) _loadError = *error;
      return;
    }
    file.readLines(lines);
    file.close();
  } catch (const Platform::FileError& e) {
    _loadError = e;
    return;
  }

  StrEx section;  // the nameless section until the first header
  for (int i = 0; i < lines.getSize(); ++i) {
    StrEx line = collapsedSpaces(lines[i]);
    if (line.isEmpty() || line[0] == ';' || line.startsWith("//")) continue;
    if (line[0] == '[' && line.getLastChar() == ']') {
      section = collapsedSpaces(line.mid(1, line.length() - 2));
      continue;
    }
    int equals = line.find('=');
    if (equals < 0) continue;
    StrEx key = collapsedSpaces(line.left(equals));
    StrEx value = collapsedSpaces(line.mid(equals + 1));
    StrEx unquoted;
    if (unquoteValue(value, unquoted)) value = unquoted;
    auto& slot = _sections[section];
    if (!slot) slot = std::make_unique<CIniFileSection>();
    slot->setAt(key, value);
  }
}

StrEx CIniFile::toText() {
  _ensureLoaded();
  std::string text;
  auto appendSection = [&text](const CIniFileSection& s) {
    for (const StrEx& key : sortedKeys(s)) {
      const StrEx* value = s.lookupPtr(key);
      text.append(key.c_str(), std::size_t(key.length()));
      text += '=';
      StrEx line = valueToLine(*value);
      text.append(line.c_str(), std::size_t(line.length()));
      text += '\n';
    }
    text += '\n';
  };
  if (CIniFileSection* nameless = _findSection(StrEx())) appendSection(*nameless);
  for (const StrEx& name : sortedKeys(_sections)) {
    if (name.isEmpty()) continue;
    text += '[';
    text.append(name.c_str(), std::size_t(name.length()));
    text += "]\n";
    appendSection(*_findSection(name));
  }
  return StrEx(text.data(), static_cast<int>(text.size()));
}

void CIniFile::save() {
  _ensureLoaded();
  if (_loadError)
    throw Platform::FileError(_loadError->cause(), _loadError->error(),
                              toFileSystemPath(_fullPath));
  StrEx text = toText();
  std::string bytes;
  bytes.reserve(std::size_t(text.length()) + std::size_t(text.length()) / 8);
  for (int i = 0; i < text.length(); ++i) {
    if (text[i] == '\n') bytes += '\r';
    bytes += text[i];
  }
  Platform::writeFileAtomically(toFileSystemPath(_fullPath), bytes.data(), bytes.size());
  _dirty = false;
}

StrEx CIniFile::getValue(const StrEx& section, const StrEx& key, const StrEx& defaultValue) {
  _ensureLoaded();
  if (CIniFileSection* s = _findSection(collapsedSpaces(section))) {
    if (const StrEx* value = s->lookupPtr(collapsedSpaces(key))) return *value;
  }
  return defaultValue;
}

void CIniFile::setValue(const StrEx& section, const StrEx& key, const StrEx& value) {
  StrEx name = collapsedSpaces(section);
  StrEx k = collapsedSpaces(key);
  checkSectionName(name);
  checkKey(k);
  _ensureLoaded();
  auto& slot = _sections[name];
  if (!slot) slot = std::make_unique<CIniFileSection>();
  slot->setAt(k, collapsedSpaces(value));
  _dirty = true;
}

bool CIniFile::hasValue(const StrEx& section, const StrEx& key) {
  _ensureLoaded();
  CIniFileSection* s = _findSection(collapsedSpaces(section));
  return s && s->lookupPtr(collapsedSpaces(key)) != nullptr;
}

}  // namespace CoreLib
