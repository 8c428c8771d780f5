#include "cli/QueryInput.h"

#include <cstdint>
#include <cstdio>

#include "corelib/TypedText.h"
#include "platform/Encoding.h"

namespace LyrvaneCli {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The code point of the UTF-8 sequence at `at` (moved past it), or -1 for bytes that are
// no UTF-8: a stray continuation byte, a sequence cut short, an overlong form, a
// surrogate or a value above U+10FFFF.
long decodeStrict(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  int extra;
  long cp, least;
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, cp = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, cp = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, cp = lead & 0x07, least = 0x10000;
  } else {
    return -1;
  }
  for (int i = 0; i < extra; ++i) {
    if (at >= text.size()) return -1;
    const auto c = static_cast<unsigned char>(text[at]);
    if ((c & 0xC0) != 0x80) return -1;
    cp = cp << 6 | (c & 0x3F);
    ++at;
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  return cp;
}

}  // namespace

std::vector<std::string> splitBlanks(std::string_view text) {
  std::vector<std::string> items;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isBlank(text[i])) ++i;
    std::size_t j = i;
    while (j < text.size() && !isBlank(text[j])) ++j;
    if (j > i) items.emplace_back(text.substr(i, j - i));
    i = j;
  }
  return items;
}

bool splitParameter(std::string_view item, std::string& name, std::string& value) {
  const std::size_t eq = item.find('=');
  if (eq == std::string_view::npos || eq == 0) return false;
  for (std::size_t i = 0; i < eq; ++i) {
    const char c = item[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  name = item.substr(0, eq);
  value = item.substr(eq + 1);
  return true;
}

std::string checkTypedText(std::string_view utf8) {
  char where[64];
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t start = at;
    const long cp = decodeStrict(utf8, at);
    if (cp < 0) {
      std::snprintf(where, sizeof where, "%zu", start + 1);
      return std::string("the text is not valid UTF-8 (at byte ") + where + ")";
    }
    if (cp == 0) return "the text holds a NUL byte";
    if ((cp < 0x20 && cp != '\t') || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) {
      std::snprintf(where, sizeof where, "U+%04lX", cp);
      return std::string("the text holds the control character ") + where;
    }
    if (cp == 0x0301 || cp == 0x0300) continue;
    if (Platform::unicodeToCp1251(static_cast<char32_t>(cp)) < 0) {
      std::snprintf(where, sizeof where, "U+%04lX", cp);
      return "the character \"" + std::string(utf8.substr(start, at - start)) + "\" (" + where +
             ") is not one the dictionaries can hold";
    }
  }
  return std::string();
}

std::string engineText(std::string_view utf8) { return CoreLib::typedTextToAnsi(utf8).c_str(); }

}  // namespace LyrvaneCli
