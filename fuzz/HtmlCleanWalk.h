// The HTML cleaner's promises, checked on its output with a scanner of their own: every "<"
// opens a kept tag in the plain spelling the cleaner writes (a name, attributes with
// double-quoted values, ">"), no handler, frame document or script address survives, a
// style sheet holds no "<" and no rule that places a box over the page, and cleaning the
// output again changes nothing. The fuzz target, the seed test and the hostile-set test
// share it.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "corelib/ActiveHtml.h"

namespace fuzzwalk {

inline std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

// The text without blanks and backslashes, in lower case: what a rule's name and value
// come to whatever escapes and spaces they were written with.
inline std::string squeezed(std::string_view s) {
  std::string out;
  for (char c : lowerAscii(s))
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\\') out += c;
  return out;
}

// A property name as the style engine reads it: blanks dropped, escapes decoded, lower
// case, no vendor prefix.
inline std::string cssName(std::string_view raw) {
  std::string name;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') continue;
    if (c == '\\' && i + 1 < raw.size()) {
      unsigned long code = 0;
      std::size_t k = i + 1, n = 0;
      for (; k < raw.size() && n < 6 && std::isxdigit(static_cast<unsigned char>(raw[k])); ++k, ++n)
        code = code * 16 + std::stoul(std::string(1, raw[k]), nullptr, 16);
      if (n == 0) {
        c = raw[++i];
      } else {
        c = code > 0 && code < 0x80 ? char(code) : '?';
        i = k < raw.size() && (raw[k] == ' ' || raw[k] == '\t' || raw[k] == '\n') ? k : k - 1;
      }
    }
    name += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
  }
  if (name.size() > 2 && name[0] == '-' && name[1] != '-') {
    const std::size_t dash = name.find('-', 1);
    if (dash != std::string::npos) name.erase(0, dash + 1);
  }
  return name;
}

// What of a style sheet or a style attribute could place a box over the page or bring in
// another sheet: a declaration of a placing property or an @import, at the start of a
// piece between "{", "}" and ";" outside strings.
inline std::string styleFault(std::string_view css) {
  std::size_t start = 0;
  for (std::size_t i = 0; i <= css.size(); ++i) {
    if (i < css.size() && css[i] == '\\') {
      ++i;
      continue;
    }
    if (i < css.size() && (css[i] == '"' || css[i] == '\'')) {  // a string: no declaration
      const char quote = css[i];
      for (++i; i < css.size() && css[i] != quote && css[i] != '\n' && css[i] != '\r' &&
                css[i] != '\f';
           ++i)
        if (css[i] == '\\') i += css.substr(i + 1, 2) == "\r\n" ? 2 : 1;
      continue;
    }
    if (i < css.size() && css[i] != '{' && css[i] != '}' && css[i] != ';') continue;
    const std::string_view piece = css.substr(start, i - start);
    const std::string head = cssName(piece);
    if (head.rfind("@import", 0) == 0 &&
        (head.size() == 7 || !(std::isalnum(static_cast<unsigned char>(head[7])) ||
                               head[7] == '-' || head[7] == '_' || (head[7] & 0x80))))
      return "a style keeps @import";
    const std::size_t colon = piece.find(':');
    if (colon != std::string_view::npos) {
      const std::string name = cssName(piece.substr(0, colon));
      for (const char* bad : {"position", "z-index", "inset", "transform", "translate"})
        if (name == bad) return std::string("a style keeps ") + bad;
    }
    start = i + 1;
  }
  return {};
}

// Whether an attribute's address has no scheme or one that only shows a document: read
// with its numeric references and the named ones for ":" and blanks decoded, tabs and
// line breaks dropped, in lower case.
inline bool safeAddress(std::string_view value, bool picture) {
  std::string url;
  for (std::size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    if (c == '&') {
      const std::size_t semi = value.find(';', i);
      const std::string ref(value.substr(i + 1, semi == std::string_view::npos ? 0 : semi - i - 1));
      if (ref == "colon" || ref == "Tab" || ref == "NewLine") {
        c = ref == "colon" ? ':' : '\t';
        i = semi;
      } else if (i + 1 < value.size() && value[i + 1] == '#') {
        // The digits up to the first that is none, and a ";" after them if there is one.
        const bool hex = i + 2 < value.size() && (value[i + 2] == 'x' || value[i + 2] == 'X');
        std::size_t k = i + (hex ? 3 : 2);
        unsigned long code = 0;
        const std::size_t first = k;
        for (; k < value.size() && (hex ? std::isxdigit(static_cast<unsigned char>(value[k]))
                                        : std::isdigit(static_cast<unsigned char>(value[k])));
             ++k)
          if (code < 0x110000) code = code * (hex ? 16 : 10) + std::stoul(std::string(1, value[k]), nullptr, 16);
        if (k > first) {
          c = code > 0 && code < 0x80 ? char(code) : '?';
          i = k < value.size() && value[k] == ';' ? k : k - 1;
        }
      }
    }
    if (c != '\t' && c != '\n' && c != '\r') url += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
  }
  std::size_t b = 0;
  while (b < url.size() && static_cast<unsigned char>(url[b]) <= ' ') ++b;
  url.erase(0, b);
  const std::size_t colon = url.find(':');
  if (colon == std::string::npos || url.find_first_of("/?#") < colon) return true;
  const std::string scheme = url.substr(0, colon);
  // Only a letter and then letters, digits, "+", "-" and "." make a scheme.
  bool isScheme = !scheme.empty() && scheme[0] >= 'a' && scheme[0] <= 'z';
  for (char c : scheme)
    isScheme = isScheme && (std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' ||
                            c == '.');
  if (!isScheme) return true;
  if (scheme == "http" || scheme == "https" || scheme == "file") return true;
  if (!picture) return scheme == "mailto";
  return url.rfind("data:image/", 0) == 0 && url.rfind("data:image/svg", 0) != 0;
}

// Empty when the cleaner's output keeps its promises; otherwise what is wrong.
inline std::string liveMarkup(std::string_view out) {
  static const std::vector<std::string> kept = {
      "a",       "abbr",     "acronym",    "address", "article", "aside",  "b",       "bdi",
      "bdo",     "big",      "blockquote", "br",      "caption", "center", "cite",    "code",
      "col",     "colgroup", "dd",         "del",     "details", "dfn",    "div",     "dl",
      "dt",      "em",       "figcaption", "figure",  "font",    "footer", "h1",      "h2",
      "h3",      "h4",       "h5",         "h6",      "header",  "hr",     "i",       "img",
      "ins",     "kbd",      "li",         "main",    "mark",    "nav",    "nobr",    "ol",
      "p",       "pre",      "q",          "rp",      "rt",      "ruby",   "s",       "samp",
      "section", "small",    "span",       "strike",  "strong",  "sub",    "summary", "sup",
      "table",   "tbody",    "td",         "tfoot",   "th",      "thead",  "time",    "tr",
      "tt",      "u",        "ul",         "var",     "wbr",     "style"};
  std::size_t i = 0;
  while ((i = out.find('<', i)) != std::string_view::npos) {
    std::size_t p = i + 1;
    const bool closing = p < out.size() && out[p] == '/';
    if (closing) ++p;
    const std::size_t nameAt = p;
    while (p < out.size() && out[p] >= 'a' && out[p] <= 'z') ++p;
    while (p < out.size() && out[p] >= '1' && out[p] <= '6') ++p;
    const std::string name(out.substr(nameAt, p - nameAt));
    bool known = false;
    for (const std::string& k : kept) known = known || k == name;
    if (!known) return "a tag that is not kept at " + std::to_string(i);
    while (p < out.size() && out[p] != '>') {
      if (out[p] == ' ') {
        ++p;
        continue;
      }
      if (out[p] == '/' && p + 1 < out.size() && out[p + 1] == '>') {
        ++p;
        continue;
      }
      const std::size_t a = p;
      while (p < out.size() && ((out[p] >= 'a' && out[p] <= 'z') || out[p] == '-')) ++p;
      const std::string attribute(out.substr(a, p - a));
      if (attribute.empty() || closing) return "a malformed tag at " + std::to_string(i);
      if (attribute.rfind("on", 0) == 0 || attribute == "srcdoc" || attribute == "formaction" ||
          attribute == "action" || attribute == "http-equiv")
        return "the attribute " + attribute;
      if (out.substr(p, 2) != "=\"") return "an unquoted value at " + std::to_string(p);
      const std::size_t end = out.find('"', p + 2);
      if (end == std::string_view::npos) return "an unclosed value";
      const std::string_view value = out.substr(p + 2, end - p - 2);
      if (value.find('<') != std::string_view::npos) return "a '<' in a value";
      if (attribute == "style") {
        // The value as the browser hands it to the style engine.
        std::string css;
        for (std::size_t k = 0; k < value.size(); ++k) {
          bool replaced = false;
          for (const auto& [ref, c] : {std::pair<const char*, char>{"&quot;", '"'},
                                      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}})
            if (!replaced && value.substr(k, std::strlen(ref)) == ref) {
              css += c;
              k += std::strlen(ref) - 1;
              replaced = true;
            }
          if (!replaced) css += value[k];
        }
        if (const std::string fault = styleFault(css); !fault.empty()) return fault;
      }
      if ((attribute == "href" || attribute == "src") && !safeAddress(value, attribute == "src"))
        return "an address of another scheme";
      p = end + 1;
    }
    if (p >= out.size()) return "an unclosed tag at " + std::to_string(i);
    if (name == "style" && !closing) {
      const std::size_t end = out.find("</style>", p);
      if (end == std::string_view::npos) return "an unclosed style sheet";
      const std::string_view css = out.substr(p + 1, end - p - 1);
      if (css.find('<') != std::string_view::npos) return "a '<' in a style sheet";
      if (!styleFault(css).empty()) return styleFault(css);
      i = end + 8;
      continue;
    }
    i = p + 1;
  }
  return {};
}

struct HtmlCleanResult {
  std::string out;
  std::string fault;  // empty when every promise holds
};

inline HtmlCleanResult walkHtmlClean(const std::uint8_t* data, std::size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  HtmlCleanResult r;
  r.out = CoreLib::cleanHtml(in);
  r.fault = liveMarkup(r.out);
  if (r.fault.empty()) {
    bool changed = true;
    if (CoreLib::cleanHtml(r.out, &changed) != r.out || changed)
      r.fault = "cleaning the output again changes it";
  }
  return r;
}

// The cases of a hostile set: "=== name" lines, each followed by its HTML; "#" lines
// before the first case are notes.
inline std::vector<std::pair<std::string, std::string>> readHtmlCases(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::pair<std::string, std::string>> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("=== ", 0) == 0) {
      cases.push_back({line.substr(4), {}});
    } else if (!cases.empty()) {
      if (!cases.back().second.empty()) cases.back().second += '\n';
      cases.back().second += line;
    }
  }
  return cases;
}

}  // namespace fuzzwalk
