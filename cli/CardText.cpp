/*
 * Converts a card's Windows-1251 HTML to terminal text in one pass. Plain bytes gather in a
 * pending run that is converted to UTF-8 only when a tag or a decoded reference interrupts it, so
 * converted text and the UTF-8 from references stay in document order. tidyLines then trims the
 * result. stressedWord builds the same accent mark for a single word, splitting it at the stressed
 * byte.
 */
#include "cli/CardText.h"

#include <libxml/HTMLparser.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/Encoding.h"

namespace LyrvaneCli {

namespace {

constexpr char kAcute[] = "\xCC\x81";  // U+0301 in UTF-8
constexpr char kGrave[] = "\xCC\x80";  // U+0300

bool endsWithYo(const std::string& text) {
  const std::string_view view(text);
  return view.ends_with("\xD1\x91") || view.ends_with("\xD0\x81");  // ё, Ё in UTF-8
}

// The UTF-8 text of a character reference without "&" and ";"; empty when unknown. Named
// references are HTML's own set (libxml2 knows it); spaces of any width become blanks,
// as a terminal shows them.
std::string decodeReference(std::string_view name) {
  unsigned long c = 0;
  // A numeric reference is "#" followed by decimal digits, or by "x"/"X" and hex digits; any other
  // character gives empty text. For example, "#x41" gives 0x41, and "#x" alone gives empty text.
  if (name.size() >= 2 && name[0] == '#') {
    const std::string digits(name.substr(1));
    const bool hex = digits[0] == 'x' || digits[0] == 'X';
    if (hex && digits.size() == 1) return {};
    for (std::size_t i = hex ? 1 : 0; i < digits.size(); ++i)
      if (!(hex ? std::isxdigit(static_cast<unsigned char>(digits[i]))
                : std::isdigit(static_cast<unsigned char>(digits[i]))))
        return {};
    // The digits are already checked, so strtoul reads the whole string. An overflowing number
    // yields ULONG_MAX, which the range check below rejects.
    c = std::strtoul(digits.c_str() + (hex ? 1 : 0), nullptr, hex ? 16 : 10);
  } else {
    // The references every card uses are known here: a rhyme list never needs libxml2.
    static constexpr struct {
      std::string_view name;
      unsigned long value;
    } kCommon[] = {{"amp", 38},    {"lt", 60},       {"gt", 62},        {"quot", 34},
                   {"nbsp", 0xA0}, {"ensp", 0x2002}, {"minus", 0x2212}, {"mdash", 0x2014}};
    // Names are matched exactly, with case. If none matches, c stays 0, which sends the lookup on
    // to libxml2.
    for (const auto& common : kCommon)
      if (name == common.name) c = common.value;
    if (c == 0) {
      const std::string text(name);
      const htmlEntityDesc* entity =
          htmlEntityLookup(reinterpret_cast<const xmlChar*>(text.c_str()));
      if (!entity) return {};
      c = entity->value;
    }
  }
  // Zero, values beyond Unicode and surrogate halves give empty text, so the caller keeps the "&"
  // as literal text.
  if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {};
  if (c == 0xA0 || (c >= 0x2002 && c <= 0x200A) || c == 0x202F) return " ";
  std::string text;
  Platform::appendUtf8(text, static_cast<char32_t>(c));
  return text;
}

// Cuts the text into lines, trims them and drops the empty ones.
std::string tidyLines(const std::string& text) {
  std::string out;
  std::size_t start = 0;
  // The "<=" also handles a last line with no closing newline. Empty text passes once and yields
  // nothing.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::size_t a = start, b = end;
    while (a < b && (text[a] == ' ' || text[a] == '\t' || text[a] == '\r')) ++a;
    while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t' || text[b - 1] == '\r')) --b;
    if (b > a) {
      out.append(text, a, b - a);
      out += '\n';
    }
    start = end + 1;
  }
  return out;
}

}  // namespace

std::string cardToText(std::string_view html) {
  std::string out;
  std::string run;  // Windows-1251 text not yet converted
  auto flush = [&] {
    if (run.empty()) return;
    out += Platform::cp1251ToUtf8(run);
    run.clear();
  };
  std::size_t i = 0;
  while (i < html.size()) {
    const char c = html[i];
    if (c == '<') {
      // The tag's end, quoted attribute values skipped.
      std::size_t j = i + 1;
      char quote = 0;
      while (j < html.size() && (quote || html[j] != '>')) {
        if (quote && html[j] == quote)
          quote = 0;
        else if (!quote && (html[j] == '"' || html[j] == '\''))
          quote = html[j];
        ++j;
      }
      std::string_view tag = html.substr(i + 1, j - i - 1);
      std::size_t nameEnd = 0;
      while (nameEnd < tag.size() && tag[nameEnd] != ' ' && tag[nameEnd] != '\t' &&
             tag[nameEnd] != '\n' && tag[nameEnd] != '/')
        ++nameEnd;
      // For a closing tag the name loop stops at once on "/", so the slash is kept in the name:
      // "</td>" gives "/td", while "<br/>" gives "br".
      if (nameEnd == 0 && !tag.empty() && tag[0] == '/') {
        nameEnd = 1;
        while (nameEnd < tag.size() && tag[nameEnd] != ' ' && tag[nameEnd] != '>') ++nameEnd;
      }
      std::string name(tag.substr(0, nameEnd));
      for (char& ch : name)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
      // The pending text is flushed before any separator is added, so it lands ahead of the
      // separator.
      flush();
      if (name == "br" || name == "hr" || name == "div" || name == "/div" || name == "/tr" ||
          name == "/table" || name == "/p" || name == "p" || name == "/li" || name == "/caption")
        out += '\n';
      else if (name == "/td" || name == "/th")
        out += "  ";
      else if (name == "/u" && !endsWithYo(out))
        out += kAcute;  // the underlined letter is the stressed one; ё needs no mark
      // Moves past the ">", or stops at the end when the tag is unterminated.
      i = j < html.size() ? j + 1 : j;
      continue;
    }
    if (c == '&') {
      const std::size_t semi = html.find(';', i + 1);
      // The name may have at most 9 characters. "&mdash;" has semi - i = 6; a longer or unclosed
      // one keeps its "&" as text.
      if (semi != std::string_view::npos && semi - i <= 10) {
        const std::string_view name = html.substr(i + 1, semi - i - 1);
        std::string text;
        if (name == "#769")
          text = kAcute;
        else if (name == "#768")
          text = kGrave;
        else
          text = decodeReference(name);
        if (!text.empty()) {
          flush();
          out += text;
          i = semi + 1;
          continue;
        }
      }
    }
    // Ordinary bytes go to the run, and so does an "&" whose reference is unknown.
    run += c;
    ++i;
  }
  flush();
  return tidyLines(out);
}

std::string stressedWord(std::string_view cp1251, int accent) {
  const std::string text(cp1251);
  // A stress outside the word leaves the word without a mark.
  if (accent < 0 || accent >= static_cast<int>(text.size())) return Platform::cp1251ToUtf8(text);
  // With accent 1, the first two letters are converted, then the mark is added, then the rest.
  // Windows-1251 uses one byte per letter, so the split never cuts a letter.
  const std::size_t after = static_cast<std::size_t>(accent) + 1;
  std::string out = Platform::cp1251ToUtf8(text.substr(0, after));
  const unsigned char letter = static_cast<unsigned char>(text[after - 1]);
  if (letter != 0xB8 && letter != 0xA8) out += kAcute;  // ё and Ё bear the stress by themselves
  out += Platform::cp1251ToUtf8(text.substr(after));
  return out;
}

}  // namespace LyrvaneCli
