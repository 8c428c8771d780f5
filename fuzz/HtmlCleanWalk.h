// The HTML cleaner's promises, checked on its output with a scanner of their own: every "<"
// opens a kept tag in the plain spelling the cleaner writes (a name, attributes with
// double-quoted values, ">"), no handler, frame document or script address survives, a
// style sheet holds no "<" and no rule that places a box over the page, and cleaning the
// output again changes nothing. The fuzz target, the seed test and the hostile-set test
// share it.
#pragma once

#include <cstdint>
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

inline std::string styleFault(std::string_view css) {
  const std::string s = squeezed(css);
  for (const char* bad : {"position:", "z-index:", "@import", "expression(",
                          "javascript:", "p6fsition", "inset:", "transform:"})
    if (s.find(bad) != std::string::npos) return std::string("a style keeps ") + bad;
  return {};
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
      const std::string plain = squeezed(value);
      if (attribute == "style" && !styleFault(value).empty()) return styleFault(value);
      if ((attribute == "href" || attribute == "src") &&
          (plain.find("script:") != std::string::npos ||
           plain.find("script&colon;") != std::string::npos || plain.rfind("data:text", 0) == 0))
        return "a script address";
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
