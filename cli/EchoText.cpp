#include "cli/EchoText.h"

#include <cstdio>

#include "corelib/HtmlText.h"

namespace LyrvaneCli {

namespace {

// The code point of the UTF-8 sequence at `at` and its length; -1 for a byte that starts
// no valid sequence (its length is then 1).
long decode(std::string_view text, std::size_t at, std::size_t& length) {
  const auto lead = static_cast<unsigned char>(text[at]);
  length = 1;
  if (lead < 0x80) return lead;
  int extra;
  long cp, least;
  if (lead >= 0xC2 && lead <= 0xDF)
    extra = 1, cp = lead & 0x1F, least = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF)
    extra = 2, cp = lead & 0x0F, least = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4)
    extra = 3, cp = lead & 0x07, least = 0x10000;
  else
    return -1;
  for (int i = 1; i <= extra; ++i) {
    if (at + i >= text.size()) return -1;
    const auto c = static_cast<unsigned char>(text[at + i]);
    if ((c & 0xC0) != 0x80) return -1;
    cp = cp << 6 | (c & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  length = std::size_t(extra) + 1;
  return cp;
}

// Characters that do something rather than show: controls (but the tab), the direction
// marks, embeddings, overrides and isolates, zero-width and other invisible format
// characters, line and paragraph separators, the byte order mark.
bool acts(long cp) {
  return (cp < 0x20 && cp != '\t') || (cp >= 0x7F && cp < 0xA0) || cp == 0xAD || cp == 0x061C ||
         (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202E) ||
         (cp >= 0x2060 && cp <= 0x206F) || cp == 0xFEFF || (cp >= 0xFFF9 && cp <= 0xFFFB);
}

}  // namespace

std::string echoText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  char escape[16];
  for (std::size_t at = 0; at < utf8.size();) {
    std::size_t length = 0;
    const long cp = decode(utf8, at, length);
    if (cp < 0) {
      std::snprintf(escape, sizeof escape, "\\x%02X",
                    unsigned(static_cast<unsigned char>(utf8[at])));
      out += escape;
    } else if (acts(cp)) {
      std::snprintf(escape, sizeof escape, cp < 0x100 ? "\\x%02lX" : "\\u%04lX", cp);
      out += escape;
    } else if (cp == '\\') {
      out += "\\\\";
    } else {
      out.append(utf8.substr(at, length));
    }
    at += length;
  }
  return out;
}

std::string echoHtml(std::string_view utf8) {
  return CoreLib::htmlEscape(echoText(utf8).c_str(), false).c_str();
}

}  // namespace LyrvaneCli
