/*
 * Builds the `msg` attribute of page links and parses word-link messages back. `encodeLinkWord`
 * and `parseWordLink` share `needsEncoding`: every character it flags is written as "%XX" and may
 * appear in a message only in that form. A message is therefore accepted only in the shape
 * `makeWordLink` writes, and the outputs are assigned only once every check has passed.
 */
#include "dictlib/query/WordLink.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "corelib/HtmlText.h"

namespace DictLib {

namespace {

// `c` is unsigned, so bytes from 0x80 up, such as Cyrillic letters, pass through unencoded.
bool needsEncoding(unsigned char c) {
  return c < 0x20 || c == 0x7F || std::strchr("%#,@\"'<>&", c) != nullptr;
}

// A result of -1 marks a non-hex character, and the caller refuses the escape.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A decimal int with an optional minus sign and nothing else.
bool parseNumber(const char* begin, const char* end, int& value) {
  // Eleven characters fit "-2147483648". An 11-digit value such as "99999999999" passes this check
  // but fails the range test below.
  if (begin == end || end - begin > 11) return false;
  std::string text(begin, end);
  const char* digits = text.c_str() + (text[0] == '-' ? 1 : 0);
  // A lone "-" leaves no digits and is refused.
  if (!*digits) return false;
  for (const char* p = digits; *p; ++p)
    if (*p < '0' || *p > '9') return false;
  errno = 0;
  long n = std::strtol(text.c_str(), nullptr, 10);
  if (errno != 0 || n < INT32_MIN || n > INT32_MAX) return false;
  value = static_cast<int>(n);
  return true;
}

}  // namespace

CoreLib::StrEx encodeLinkWord(const char* word) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // A null word is treated as empty and gives an empty string.
  for (const char* p = word ? word : ""; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (needsEncoding(c)) {
      out += '%';
      // For example, '#' (0x23) becomes "%23", so "a#b" is written as "a%23b".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return CoreLib::StrEx(out.data(), static_cast<int>(out.size()));
}

CoreLib::StrEx makeWordLink(const char* word, const char* text, int first, int second) {
  CoreLib::StrEx link("<a msg=\"");
  link += encodeLinkWord(word);
  link += CoreLib::formatString("#%d#%d\">", first, second);
  // Without a text (null or empty) the tag is left open for the caller to fill and close.
  if (text && *text) {
    link += text;
    link += "</a>";
  }
  return link;
}

CoreLib::StrEx makeLink(const char* target, const char* text) {
  CoreLib::StrEx link("<a msg=\"");
  // The target is HTML-escaped, not percent-encoded, so a "#" in it stays as written, as in
  // "@dict_about#rus".
  link += CoreLib::htmlEscape(target ? target : "");
  link += "\">";
  if (text && *text) {
    link += text;
    link += "</a>";
  }
  return link;
}

bool parseWordLink(const char* message, CoreLib::StrEx& word, int& first, int& second) {
  if (!message) return false;
  const char* end = message + std::strlen(message);
  const char* last = std::strrchr(message, '#');
  if (!last) return false;
  const char* before = last;
  while (before > message && *(before - 1) != '#') --before;
  if (before == message) return false;
  const char* middle = before - 1;  // the "#" between the word and the first number
  int a = 0, b = 0;
  if (!parseNumber(before, last, a) || !parseNumber(last + 1, end, b)) return false;
  std::string decoded;
  for (const char* p = message; p < middle; ++p) {
    if (*p == '%') {
      // Both hex digits must lie before `middle`, so "%4#1#2" is refused.
      if (middle - p < 3) return false;
      int hi = hexValue(p[1]), lo = hexValue(p[2]);
      // "%00" is refused: `encodeLinkWord` stops at a NUL and so never writes one.
      if (hi < 0 || lo < 0 || hi * 16 + lo == 0) return false;
      decoded += static_cast<char>(hi * 16 + lo);
      p += 2;
    } else if (needsEncoding(static_cast<unsigned char>(*p))) {
      return false;  // a raw "#" or quote: not a link this program wrote
    } else {
      decoded += *p;
    }
  }
  word = CoreLib::StrEx(decoded.data(), static_cast<int>(decoded.size()));
  first = a;
  second = b;
  return true;
}

}  // namespace DictLib
