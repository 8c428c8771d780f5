/*
 * Splits a path into folder, name and extension and rebuilds it with "/" separators. Relative
 * paths are resolved against the current folder or a given base and normalised by canonicalPath,
 * and comparison works on those absolute forms. The free helpers give UTF-8 file-system paths and
 * manage trailing separators.
 */
#include "corelib/Path.h"

#include <vector>

#include "platform/Encoding.h"
#include "platform/Shell.h"

namespace CoreLib {

void Path::parse(std::u16string_view text) {
  _fullText.assign(text);
  _directory.clear();
  _name.clear();
  _extension.clear();
  _relative = true;
  // The quotes are dropped before splitting, but _fullText keeps them.
  if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"')
    text = text.substr(1, text.size() - 2);
  if (text.empty()) return;

  std::size_t nameStart = 0;
  // The scan runs back to the last separator: for "a/b.txt" nameStart is 2, so the folder is "a/"
  // and the file part is "b.txt".
  for (std::size_t i = text.size(); i > 0; --i) {
    if (isPathSeparator(text[i - 1])) {
      nameStart = i;
      break;
    }
  }
  _directory.assign(text.substr(0, nameStart));
  for (char16_t& c : _directory)
    if (c == u'\\') c = u'/';
  // Only the folder decides this, so a bare file name stays relative.
  if (!_directory.empty()) _relative = _directory[0] != u'/';

  std::u16string_view file = text.substr(nameStart);
  // The last dot splits the name from the extension: "x.tar.gz" gives name "x.tar" and extension
  // "gz".
  std::size_t dot = file.rfind(u'.');
  std::u16string_view name = dot == std::u16string_view::npos ? file : file.substr(0, dot);
  if (name.empty()) return;  // ".txt" alone has neither name nor extension
  _name.assign(name);
  if (dot != std::u16string_view::npos) {
    std::u16string_view ext = file.substr(dot);
    // ext begins with that last dot; a trailing dot, as in "a.", leaves no extension.
    std::size_t first = ext.find_first_not_of(u'.');
    if (first != std::u16string_view::npos) _extension.assign(ext.substr(first));
  }
}

std::u16string Path::getDotExtension() const {
  return _extension.empty() ? std::u16string() : u"." + _extension;
}

std::u16string Path::getFileName() const { return _name + getDotExtension(); }

std::u16string Path::getFullPath(bool useFullText) const {
  if (useFullText) return _fullText;
  return _directory + getFileName();
}

std::u16string Path::getAbsolutePath() const {
  if (!_relative) return getFullPath(false);
  // The current folder comes as UTF-8 and is converted before resolving.
  return makeAbsolute(Platform::utf8ToUtf16(Platform::currentFolder()));
}

std::u16string Path::makeAbsolute(std::u16string_view base) const {
  if (!_relative || base.empty()) return {};
  // Example: base "/home/u" and path "../x.txt" join to "/home/u/../x.txt", which is canonicalised
  // to "/home/x.txt".
  return canonicalPath(withTrailingSeparator(base) + getFullPath(false));
}

int Path::compare(const Path& other) const {
  int r = getAbsolutePath().compare(other.getAbsolutePath());
  // The string compare may return any magnitude, so it is narrowed to -1, 0 or 1.
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

std::u16string Path::withExtension(std::u16string_view path, std::u16string_view extension) {
  Path p(path);
  p.setExtension(extension);
  return p.getFullPath(false);
}

std::string toSystemPath(std::u16string_view path) {
  std::u16string p(path);
  for (char16_t& c : p)
    if (c == u'\\') c = u'/';
  return Platform::utf16ToUtf8(p);
}

std::u16string withTrailingSeparator(std::u16string_view text) {
  std::u16string out(text);
  if (!out.empty() && !isPathSeparator(out.back())) out.push_back(u'/');
  return out;
}

void addBackslash(std::u16string& text) {
  // Unlike withTrailingSeparator, an empty text also gets "/".
  if (text.empty() || !isPathSeparator(text.back())) text.push_back(u'/');
}

std::u16string canonicalPath(std::u16string_view path) {
  bool absolute = !path.empty() && isPathSeparator(path[0]);
  bool trailing = !path.empty() && isPathSeparator(path.back());
  std::vector<std::u16string_view> parts;
  std::size_t i = 0;
  while (i < path.size()) {
    std::size_t end = i;
    while (end < path.size() && !isPathSeparator(path[end])) ++end;
    std::u16string_view part = path.substr(i, end - i);
    // i moves past the separator; an empty part from doubled separators is skipped below.
    i = end + 1;
    if (part.empty() || part == u".") continue;
    if (part == u"..") {
      // ".." cancels the previous name but not an earlier kept "..". For example, "a/../../b"
      // gives "../b", while at an absolute root it is dropped.
      if (!parts.empty() && parts.back() != u"..")
        parts.pop_back();
      else if (!absolute)
        parts.push_back(part);
      continue;
    }
    parts.push_back(part);
  }
  std::u16string out = absolute ? u"/" : u"";
  for (std::size_t k = 0; k < parts.size(); ++k) {
    if (k) out.push_back(u'/');
    out.append(parts[k]);
  }
  // The trailing separator is restored only when a part remains: "/" stays "/" and "./" becomes
  // "".
  if (trailing && !parts.empty()) out.push_back(u'/');
  return out;
}

}  // namespace CoreLib
