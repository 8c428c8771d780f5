// A file path split into folder, name and extension, put together again with another
// extension, made absolute and compared by its absolute form. Dictionaries find their
// companion files through it, the file-name lists resolve names against their folder
// and the history files compare paths with it.
//
// Paths are wide (UTF-16) text. Both "/" and "\" separate folders on input; what the
// class writes back uses "/". Linux has no drive letters, so a path is absolute exactly
// when it begins with a separator.
#pragma once

#include <string>
#include <string_view>

#include "corelib/CompareT.h"

namespace CoreLib {

class Path : public CompareT<Path> {
 public:
  Path() = default;
  explicit Path(std::u16string_view text) { parse(text); }
  virtual ~Path() = default;
  Path(const Path&) = default;
  Path& operator=(const Path&) = default;

  void assign(std::u16string_view text) { parse(text); }
  // Splits the text: double quotes around it are dropped; the folder keeps its trailing
  // separator; the extension is what follows the last "." of the last component,
  // without its leading dots, and is kept only when there is a name before it.
  void parse(std::u16string_view text);

  const std::u16string& getFullText() const noexcept { return _fullText; }
  const std::u16string& getDirectory() const noexcept { return _directory; }
  const std::u16string& getName() const noexcept { return _name; }
  const std::u16string& getExtension() const noexcept { return _extension; }
  bool isRelative() const noexcept { return _relative; }

  bool hasFileName() const noexcept { return !_name.empty(); }
  std::u16string getDotExtension() const;
  std::u16string getFileName() const;
  void setExtension(std::u16string_view extension) { _extension = extension; }
  std::u16string getDirectoryPath() const { return _directory; }
  // With the flag, the text the path was made from; else folder + name + extension.
  std::u16string getFullPath(bool useFullText) const;
  // A relative path is resolved against the current folder; an absolute one is given
  // back as it stands (not canonicalised).
  std::u16string getAbsolutePath() const;
  // The path resolved against `base`, with "." and ".." resolved; empty for an absolute
  // path or an empty base.
  std::u16string makeAbsolute(std::u16string_view base) const;

  // Orders by the absolute forms, character by character, case-sensitive: -1, 0 or 1.
  int compare(const Path& other) const;
  bool equals(const Path& other) const { return compare(other) == 0; }

  static std::u16string withExtension(std::u16string_view path, std::u16string_view extension);
  static std::u16string withTxtExtension(std::u16string_view path) {
    return withExtension(path, u"txt");
  }

 private:
  std::u16string _fullText;
  std::u16string _directory;
  std::u16string _name;
  std::u16string _extension;
  bool _relative = true;
};

inline bool isPathSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

// The path as the file system takes it: UTF-8, with every "\\" read as "/".
std::string toSystemPath(std::u16string_view path);

// A copy with "/" appended unless the text is empty or already ends in a separator.
std::u16string withTrailingSeparator(std::u16string_view text);
// Appends "/" in place unless the text already ends in a separator.
void addBackslash(std::u16string& text);
// "." and ".." resolved and runs of separators made one "/". ".." above the root of an
// absolute path stays at the root; a relative path keeps the ".." it cannot resolve.
std::u16string canonicalPath(std::u16string_view path);

}  // namespace CoreLib
