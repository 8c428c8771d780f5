// One ini file held in memory: named sections of key/value strings, read on first use
// and written back when a value changed. Every section name, key and value has its blanks
// collapsed when stored or looked up; section names and keys are case-sensitive.
//
// The file is the user's: a save keeps its lines as they were read (comments, blank
// lines, lines it could not read, its byte-order mark and its line ends), rewrites only
// the line of a value that changed, and adds new keys at the end of their section and new
// sections at the end, in byte order (so a new file comes out sorted). Lines end at CR
// LF, LF or a lone CR.
//
// The file lies in the program's folder unless another folder is given (tests, tools).
// Everything that is stored reads back the same from the saved file: section names and
// keys that would change how a line is read are refused, and a value that a line could
// not hold is written quoted with backslash escapes (see IniFile.cpp).
//
// Saving replaces the file atomically, through a symbolic link to its target and with
// the file's mode kept. A save that fails throws Platform::FileError and keeps the store
// dirty; a store whose existing file could not be read is never saved over it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "corelib/Map.h"
#include "corelib/StrEx.h"
#include "platform/File.h"

namespace CoreLib {

// The text form of a value type in the ini file: specialised beside the types that
// settings store (dictlib/settings/IniValues.h and the settings headers).
//   static StrEx write(const T& value);
//   static bool read(const StrEx& text, T& value);  // false leaves `value` alone
template <typename T>
struct IniValueText;

class CIniFileSection : public Map<StrEx, StrEx> {
 public:
  CIniFileSection() : Map<StrEx, StrEx>(17) {}
};

class CIniFile {
 public:
  // The file `fileName` in the program's folder.
  explicit CIniFile(std::u16string_view fileName);
  // The file `fileName` in `directory`.
  CIniFile(std::u16string_view fileName, std::u16string_view directory);
  CIniFile(const CIniFile&) = delete;
  CIniFile& operator=(const CIniFile&) = delete;
  // Saves a dirty store; a failure is reported on the error stream, never thrown.
  virtual ~CIniFile();

  const std::u16string& getFileName() const noexcept { return _fileName; }
  const std::u16string& getFullPath() const noexcept { return _fullPath; }
  bool isLoaded() const noexcept { return _loaded; }
  bool isDirty() const noexcept { return _dirty; }
  // The file exists but could not be read: the store will not be saved over it.
  bool hasLoadFailed() const noexcept { return _loadError.has_value(); }
  const Platform::FileError* getLoadError() const noexcept {
    return _loadError ? &*_loadError : nullptr;
  }
  // A read-only store takes values but never writes the file (a program that changes
  // no setting, such as the command-line front end).
  void setReadOnly(bool readOnly) noexcept { _readOnly = readOnly; }
  bool isReadOnly() const noexcept { return _readOnly; }

  // Clears the store and reads the file. A missing file gives an empty store.
  void load();
  // Writes a dirty store (loading it first when needed) and clears the dirty flag; a
  // clean or read-only store writes nothing. Throws Platform::FileError when the file
  // cannot be written or its load failed.
  void save();

  StrEx getValue(const StrEx& section, const StrEx& key, const StrEx& defaultValue);
  // Throws std::invalid_argument for a section name with a line break or NUL, and for a
  // key that would read back as something else (see IniFile.cpp). The store becomes
  // dirty only when the key is new or its value differs.
  void setValue(const StrEx& section, const StrEx& key, const StrEx& value);
  bool hasValue(const StrEx& section, const StrEx& key);

  // Typed values through IniValueText<T>. Reading: an absent key or a text that does
  // not parse gives the default and false. Writing stores the value's text.
  template <typename T>
  bool readValue(const StrEx& section, const StrEx& key, T& value,
                 const std::type_identity_t<T>& defaultValue) {
    if (hasValue(section, key)) {
      T read = value;
      if (IniValueText<T>::read(getValue(section, key, StrEx()), read)) {
        value = read;
        return true;
      }
    }
    value = defaultValue;
    return false;
  }
  // Without a default: an absent or unreadable key leaves `value` as it was.
  template <typename T>
  bool readValue(const StrEx& section, const StrEx& key, T& value) {
    if (!hasValue(section, key)) return false;
    return IniValueText<T>::read(getValue(section, key, StrEx()), value);
  }

  void writeValue(const StrEx& section, const StrEx& key, const char* value) {
    setValue(section, key, StrEx(value));
  }
  template <typename T>
  void writeValue(const StrEx& section, const StrEx& key, const T& value) {
    setValue(section, key, IniValueText<T>::write(value));
  }
  // A setting's value, written unless the file already gives it: a text that reads as
  // the value, or one that cannot be read while the value is the default. So an
  // unchanged setting leaves the user's text alone, even one the program cannot read.
  template <typename T>
  void writeValue(const StrEx& section, const StrEx& key, const T& value,
                  const std::type_identity_t<T>& defaultValue) {
    if (hasValue(section, key)) {
      T current = value;
      readValue(section, key, current, defaultValue);
      if (IniValueText<T>::write(current) == IniValueText<T>::write(value)) return;
    }
    setValue(section, key, IniValueText<T>::write(value));
  }

  // The text the file would receive.
  StrEx toText();
  // Calls f(section, key, value) for every value held, in no fixed order.
  template <typename F>
  void forEachValue(F&& f) {
    _ensureLoaded();
    for (const auto& section : _sections)
      for (const auto& entry : *section.second) f(section.first, entry.first, entry.second);
  }

 private:
  void _ensureLoaded() {
    if (!_loaded) load();
  }
  CIniFileSection* _findSection(const StrEx& normalisedName);
  void _parseLines(const std::string& bytes);

  // A line of the file as read, and what it holds: a section header, a key of a
  // section, or neither (comments, blank lines, lines that could not be read).
  struct Line {
    std::string text;
    StrEx section;
    StrEx key;
    bool isHeader = false;
    bool isEntry = false;
  };

  std::u16string _fileName;
  std::u16string _fullPath;
  bool _loaded = false;
  bool _dirty = false;
  bool _readOnly = false;
  bool _byteOrderMark = false;
  std::string _lineEnd = "\r\n";
  std::vector<Line> _lines;
  std::optional<Platform::FileError> _loadError;
  Map<StrEx, std::unique_ptr<CIniFileSection>> _sections{17};
};

// Bools are written "+" and "-" and read by StrEx::toBool; ints in signed decimal of
// the collapsed text; 8-bit strings as they are; wide strings as Windows-1251.
template <>
struct IniValueText<bool> {
  static StrEx write(bool value) { return StrEx(value ? "+" : "-"); }
  static bool read(const StrEx& text, bool& value) { return text.toBool(value); }
};
template <>
struct IniValueText<std::int32_t> {
  static StrEx write(std::int32_t value) { return toString(value, 10); }
  static bool read(const StrEx& text, std::int32_t& value);
};
template <>
struct IniValueText<StrEx> {
  static StrEx write(const StrEx& value) { return value; }
  static bool read(const StrEx& text, StrEx& value) {
    value = text;
    return true;
  }
};
template <>
struct IniValueText<std::u16string> {
  static StrEx write(const std::u16string& value) { return StrEx(value); }
  static bool read(const StrEx& text, std::u16string& value);
};

}  // namespace CoreLib
