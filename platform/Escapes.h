// Backslash escapes for one-line text fields: the store of registry values and the
// string values of desktop entries write line breaks, tabs and backslashes this way.
#pragma once

#include <string>
#include <string_view>

namespace Platform {

// "\\", "\t", "\n" and "\r" written as a backslash and a letter.
inline std::string backslashEscape(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

// The inverse: a backslash and "t", "n" or "r" give the control character, before any
// other character that character itself; a lone backslash at the end stays.
inline std::string backslashUnescape(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out.push_back(s[i]);
      continue;
    }
    const char n = s[++i];
    out.push_back(n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n);
  }
  return out;
}

}  // namespace Platform
