/*
 * Builds the string table on its first lookup and keeps it for the life of the process. The
 * embedded "strings.txt" resource is split into lines. Each line's decimal id and escaped text are
 * parsed, and the text is unescaped and converted to UTF-16. After that, findString only looks the
 * id up and returns a pointer into the map, or nullptr.
 */
#include "platform/StringTable.h"

#include <cstdlib>
#include <unordered_map>

#include "platform/Encoding.h"
#include "platform/Resources.h"

namespace Platform {

namespace {

// A backslash followed by n, t or r becomes a newline, tab or carriage return; followed by any
// other character it becomes that character, so two backslashes make one. A lone backslash at the
// very end is kept as it is.
std::string unescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      char n = s[++i];
      out.push_back(n == 'n' ? '\n' : n == 't' ? '\t' : n == 'r' ? '\r' : n);
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

std::unordered_map<unsigned, std::u16string> parseTable(std::string_view text) {
  std::unordered_map<unsigned, std::u16string> table;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // This can step one past the end on a final line without a newline; the loop condition then
    // ends the walk.
    pos = end + 1;
    // Drops the carriage return of CRLF line endings, so the stored text does not end in one.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    std::string id(line.substr(0, tab));
    char* stop = nullptr;
    unsigned long value = std::strtoul(id.c_str(), &stop, 10);
    // The id must be digits with nothing after them and at most 0xFFFF, so "12a", an empty id or
    // "70000" skip the line. A repeated id overwrites the earlier text.
    if (stop == id.c_str() || *stop != '\0' || value > 0xFFFF) continue;
    table[static_cast<unsigned>(value)] = utf8ToUtf16(unescape(line.substr(tab + 1)));
  }
  return table;
}

}  // namespace

const std::u16string* findString(unsigned id) {
  // Built once; the table is immutable afterwards, so concurrent readers are safe.
  static const std::unordered_map<unsigned, std::u16string> table =
      parseTable(embeddedResource("strings.txt"));
  auto it = table.find(id);
  return it == table.end() ? nullptr : &it->second;
}

}  // namespace Platform
