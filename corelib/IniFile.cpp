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

// What a line of the file can hold. The reader skips a byte-order mark at the start,
// splits a line at its first "=", skips lines that begin with ";" or "//", takes a line
// in brackets for a section header and ends a line at a line feed, a carriage return or
// NUL. So a section name may hold anything but line breaks and NUL, and a key may not
// begin like a comment, a header or a byte-order mark nor hold "=". A value may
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
  // A key that begins like a UTF-8 byte-order mark would lose it, read first in a file.
  if (hasLineBreak(key) || key.find('=') >= 0 || key.startsWith(";") || key.startsWith("//") ||
      key.startsWith("[") || key.startsWith("\xEF\xBB\xBF"))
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
  _lines.clear();
  _loadError.reset();
  _byteOrderMark = false;
  _lineEnd = "\r\n";
  _loaded = true;
  _dirty = false;

  std::string bytes;
  try {
    CInpBufFile file;
    if (!file.open(_fullPath)) {
      const Platform::FileError* error = file.getOpenError();
      if (error && error->cause() != Platform::FileError::Cause::fileNotFound) _loadError = *error;
      return;
    }
    char buffer[8192];
    for (std::uint32_t n; (n = file.read(buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
    file.close();
  } catch (const Platform::FileError& e) {
    _loadError = e;
    return;
  }
  _parseLines(bytes);
}

void CIniFile::_parseLines(const std::string& bytes) {
  _sections.removeAll();
  _lines.clear();
  _byteOrderMark = false;
  _lineEnd = "\r\n";
  std::size_t at = 0;
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    _byteOrderMark = true;
    at = 3;
  }
  bool lineEndSeen = false;
  StrEx section;  // the nameless section until the first header
  while (at < bytes.size()) {
    // A line ends at LF, CR LF, a lone CR or a NUL.
    std::size_t end = at;
    while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r' && bytes[end] != '\0')
      ++end;
    Line line;
    line.text = bytes.substr(at, end - at);
    std::size_t next = end;
    if (end < bytes.size()) {
      next = end + 1;
      if (bytes[end] == '\r' && next < bytes.size() && bytes[next] == '\n') ++next;
      if (!lineEndSeen && bytes[end] != '\0') {
        _lineEnd = bytes.substr(end, next - end);
        lineEndSeen = true;
      }
    }
    at = next;

    const StrEx collapsed =
        collapsedSpaces(StrEx(line.text.data(), static_cast<int>(line.text.size())));
    if (!collapsed.isEmpty() && collapsed[0] != ';' && !collapsed.startsWith("//")) {
      if (collapsed[0] == '[' && collapsed.getLastChar() == ']') {
        section = collapsedSpaces(collapsed.mid(1, collapsed.length() - 2));
        line.isHeader = true;
        line.section = section;
      } else if (int equals = collapsed.find('='); equals >= 0) {
        StrEx key = collapsedSpaces(collapsed.left(equals));
        StrEx value = collapsedSpaces(collapsed.mid(equals + 1));
        StrEx unquoted;
        if (unquoteValue(value, unquoted)) value = unquoted;
        auto& slot = _sections[section];
        if (!slot) slot = std::make_unique<CIniFileSection>();
        slot->setAt(key, value);
        line.isEntry = true;
        line.section = section;
        line.key = key;
      }
    }
    _lines.push_back(std::move(line));
  }
}

StrEx CIniFile::toText() {
  _ensureLoaded();
  auto entryLine = [](const StrEx& key, const StrEx& value) {
    StrEx line = key;
    line += "=";
    line += valueToLine(value);
    return std::string(line.c_str(), std::size_t(line.length()));
  };
  auto sectionOf = [this](const StrEx& name) -> CIniFileSection* { return _findSection(name); };

  // The lines as read, with the last line of each key carrying its present value (a key
  // read twice took its later value).
  std::vector<std::string> out;
  out.reserve(_lines.size());
  Map<StrEx, int> lastLine(17);
  for (int i = 0; i < int(_lines.size()); ++i)
    if (_lines[i].isEntry) lastLine.setAt(_lines[i].section + StrEx("\n") + _lines[i].key, i);
  // Where each section's last block of lines ends: after its last line that is not blank.
  Map<StrEx, int> sectionEnd(17);
  bool namelessHasLines = false;
  {
    StrEx section;
    for (int i = 0; i < int(_lines.size()); ++i) {
      const Line& line = _lines[i];
      if (line.isHeader) section = line.section;
      const bool blank = collapsedSpaces(StrEx(line.text.c_str())).isEmpty();
      if (line.isHeader || !blank) {
        sectionEnd.setAt(section, i + 1);
        if (section.isEmpty() && !line.isHeader) namelessHasLines = true;
      }
    }
  }
  // New keys, by section, in byte order.
  Map<StrEx, std::unique_ptr<std::vector<std::string>>> added(17);
  for (const auto& entry : _sections) {
    for (const StrEx& key : sortedKeys(*entry.second)) {
      if (lastLine.lookupPtr(entry.first + StrEx("\n") + key)) continue;
      auto& list = added[entry.first];
      if (!list) list = std::make_unique<std::vector<std::string>>();
      list->push_back(entryLine(key, *entry.second->lookupPtr(key)));
    }
  }

  std::vector<std::string> lines;
  // New keys of the nameless section go first when the file has none of its lines.
  if (auto* keys = added.lookupPtr(StrEx()); keys && !namelessHasLines) {
    for (const std::string& l : **keys) lines.push_back(l);
    lines.push_back("");
  }
  for (int i = 0; i < int(_lines.size()); ++i) {
    const Line& line = _lines[i];
    if (line.isEntry && *lastLine.lookupPtr(line.section + StrEx("\n") + line.key) == i) {
      const CIniFileSection* s = sectionOf(line.section);
      const StrEx* value = s ? s->lookupPtr(line.key) : nullptr;
      StrEx read;
      // Rewritten only when its value changed: the user's spelling of it stays.
      const StrEx collapsed = collapsedSpaces(StrEx(line.text.c_str()));
      const int equals = collapsed.find('=');
      read = collapsedSpaces(collapsed.mid(equals + 1));
      StrEx unquoted;
      if (unquoteValue(read, unquoted)) read = unquoted;
      if (value && !(read.length() == value->length() &&
                     std::memcmp(read.c_str(), value->c_str(), std::size_t(read.length())) == 0))
        lines.push_back(entryLine(line.key, *value));
      else
        lines.push_back(line.text);
    } else {
      lines.push_back(line.text);
    }
    // After the last block of a section come its new keys.
    for (const auto& entry : sectionEnd) {
      if (entry.second != i + 1) continue;
      if (entry.first.isEmpty() && !namelessHasLines) continue;
      if (auto* keys = added.lookupPtr(entry.first))
        for (const std::string& l : **keys) lines.push_back(l);
    }
  }
  // New sections at the end, in byte order, each ended by a blank line.
  bool first = true;
  for (const StrEx& name : sortedKeys(_sections)) {
    if (name.isEmpty() || sectionEnd.lookupPtr(name)) continue;
    auto* keys = added.lookupPtr(name);
    if (!keys) continue;
    if (first && !lines.empty() && !collapsedSpaces(StrEx(lines.back().c_str())).isEmpty())
      lines.push_back("");
    first = false;
    lines.push_back("[" + std::string(name.c_str(), std::size_t(name.length())) + "]");
    for (const std::string& l : **keys) lines.push_back(l);
    lines.push_back("");
  }
  std::string text;
  for (const std::string& l : lines) {
    text += l;
    text += '\n';
  }
  return StrEx(text.data(), static_cast<int>(text.size()));
}

void CIniFile::save() {
  _ensureLoaded();
  if (_readOnly || !_dirty) return;
  if (_loadError)
    throw Platform::FileError(_loadError->cause(), _loadError->error(),
                              toFileSystemPath(_fullPath));
  StrEx text = toText();
  std::string bytes = _byteOrderMark ? "\xEF\xBB\xBF" : "";
  bytes.reserve(std::size_t(text.length()) + std::size_t(text.length()) / 8);
  for (int i = 0; i < text.length(); ++i) {
    if (text[i] == '\n')
      bytes += _lineEnd;
    else
      bytes += text[i];
  }
  Platform::writeFileAtomically(toFileSystemPath(_fullPath), bytes.data(), bytes.size());
  // What is on disk now is what the next save starts from.
  _parseLines(bytes);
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
  const StrEx text = collapsedSpaces(value);
  if (const StrEx* old = slot->lookupPtr(k);
      old && old->length() == text.length() &&
      std::memcmp(old->c_str(), text.c_str(), std::size_t(text.length())) == 0)
    return;
  slot->setAt(k, text);
  _dirty = true;
}

bool CIniFile::hasValue(const StrEx& section, const StrEx& key) {
  _ensureLoaded();
  CIniFileSection* s = _findSection(collapsedSpaces(section));
  return s && s->lookupPtr(collapsedSpaces(key)) != nullptr;
}

}  // namespace CoreLib
