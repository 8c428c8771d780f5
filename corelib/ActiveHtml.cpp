#include "corelib/ActiveHtml.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace CoreLib {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lower(c);
  return out;
}

bool oneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (name == n) return true;
  return false;
}

bool startsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// ---- What is kept ----------------------------------------------------------------------

// Elements that draw text, lists, tables and pictures. Any other element loses its tags and
// keeps its content, but for those whose content is script, another document, a form
// field's text or foreign markup (see `dropsContent` and the tokenizer's states).
bool isKeptElement(std::string_view tag) {
  return oneOf(
      tag, {"a",       "abbr",     "acronym",    "address", "article", "aside",  "b",       "bdi",
            "bdo",     "big",      "blockquote", "br",      "caption", "center", "cite",    "code",
            "col",     "colgroup", "dd",         "del",     "details", "dfn",    "div",     "dl",
            "dt",      "em",       "figcaption", "figure",  "font",    "footer", "h1",      "h2",
            "h3",      "h4",       "h5",         "h6",      "header",  "hr",     "i",       "img",
            "ins",     "kbd",      "li",         "main",    "mark",    "nav",    "nobr",    "ol",
            "p",       "pre",      "q",          "rp",      "rt",      "ruby",   "s",       "samp",
            "section", "small",    "span",       "strike",  "strong",  "sub",    "summary", "sup",
            "table",   "tbody",    "td",         "tfoot",   "th",      "thead",  "time",    "tr",
            "tt",      "u",        "ul",         "var",     "wbr"});
}

bool isVoidElement(std::string_view tag) { return oneOf(tag, {"br", "col", "hr", "img", "wbr"}); }

// Attributes that only say how text and tables look. "name" (on anything but an anchor)
// would shadow the page's own document members, so it is an anchor's alone.
bool isKeptAttribute(std::string_view tag, std::string_view name) {
  if (oneOf(name,
            {"id",       "class",    "style",  "title",  "lang",        "dir",         "align",
             "valign",   "width",    "height", "border", "cellpadding", "cellspacing", "colspan",
             "rowspan",  "color",    "face",   "size",   "bgcolor",     "nowrap",      "span",
             "start",    "type",     "value",  "clear",  "hspace",      "vspace",      "abbr",
             "headers",  "scope",    "alt",    "msg",    "summary",     "frame",       "rules",
             "datetime", "reversed", "open"}))
    return true;
  if (tag == "a") return oneOf(name, {"href", "name"});
  if (tag == "img") return name == "src";
  return false;
}

// ---- Character references, as far as an address or a style needs them -------------------

// ASCII characters that named references stand for; enough to read a scheme or a style
// property the way a browser does (others stand for letters beyond ASCII).
char namedAscii(std::string_view name) {
  static const std::pair<std::string_view, char> names[] = {
      {"amp", '&'},    {"AMP", '&'},          {"lt", '<'},
      {"LT", '<'},     {"gt", '>'},           {"GT", '>'},
      {"quot", '"'},   {"QUOT", '"'},         {"apos", '\''},
      {"colon", ':'},  {"Tab", '\t'},         {"NewLine", '\n'},
      {"plus", '+'},   {"period", '.'},       {"sol", '/'},
      {"bsol", '\\'},  {"num", '#'},          {"quest", '?'},
      {"percnt", '%'}, {"semi", ';'},         {"equals", '='},
      {"lpar", '('},   {"rpar", ')'},         {"comma", ','},
      {"excl", '!'},   {"ast", '*'},          {"midast", '*'},
      {"commat", '@'}, {"lowbar", '_'},       {"UnderBar", '_'},
      {"dollar", '$'}, {"grave", '`'},        {"DiacriticalGrave", '`'},
      {"lsqb", '['},   {"lbrack", '['},       {"rsqb", ']'},
      {"rbrack", ']'}, {"lcub", '{'},         {"lbrace", '{'},
      {"rcub", '}'},   {"rbrace", '}'},       {"verbar", '|'},
      {"vert", '|'},   {"VerticalLine", '|'}, {"Hat", '^'},
      {"hyphen", '-'}, {"dash", '-'},
  };
  for (const auto& [n, c] : names)
    if (n == name) return c;
  return 0;
}

// An attribute value with its references decoded, reading more of them than a browser
// would (with or without ";"), so that a check on the result sees at least what the
// browser will. A reference to a character beyond ASCII stays as written, and
// `unknownLeft` says so.
std::string decodeReferences(std::string_view value, bool* unknownLeft = nullptr) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '&') {
      out += value[i];
      continue;
    }
    std::size_t k = i + 1;
    bool decoded = false;
    char c = 0;
    if (k < value.size() && value[k] == '#') {
      const bool hex = k + 1 < value.size() && lower(value[k + 1]) == 'x';
      k += hex ? 2 : 1;
      unsigned long code = 0;
      bool digits = false;
      for (; k < value.size(); ++k) {
        const char d = lower(value[k]);
        unsigned v;
        if (isDigit(d))
          v = unsigned(d - '0');
        else if (hex && d >= 'a' && d <= 'f')
          v = unsigned(d - 'a' + 10);
        else
          break;
        digits = true;
        if (code < 0x110000) code = code * (hex ? 16 : 10) + v;
      }
      if (digits && code < 0x80) {
        decoded = true;
        c = code == 0 ? '?' : char(code);
      }
    } else {
      std::size_t e = k;
      while (e < value.size() && (isAsciiLetter(value[e]) || isDigit(value[e]))) ++e;
      // The longest name that stands for an ASCII character ("&ampx" is "&" and "x").
      for (std::size_t end = e; end > k; --end) {
        if (const char named = namedAscii(value.substr(k, end - k))) {
          decoded = true;
          c = named;
          k = end;
          break;
        }
      }
    }
    if (!decoded) {
      if (unknownLeft) *unknownLeft = true;
      out += '&';
      continue;
    }
    if (k < value.size() && value[k] == ';') ++k;
    out += c;
    i = k - 1;
  }
  return out;
}

// Whether an address may stay: one with no scheme (a page of ours, a word, an anchor on
// the page) or one of the schemes that only show or open a document. Read as a browser's
// URL parser does: references decoded, tabs and line breaks taken out wherever they are,
// blanks and control characters cut off both ends, the scheme in any case.
bool isSafeAddress(std::string_view raw, bool picture) {
  std::string url;
  for (char c : decodeReferences(raw))
    if (c != '\t' && c != '\n' && c != '\r') url += c;
  std::size_t b = 0, e = url.size();
  while (b < e && static_cast<unsigned char>(url[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(url[e - 1]) <= ' ') --e;
  url = lowered(std::string_view(url).substr(b, e - b));
  const std::size_t colon = url.find(':');
  const std::size_t stop = url.find_first_of("/?#");
  if (colon == std::string::npos || (stop != std::string::npos && stop < colon)) return true;
  const std::string scheme = url.substr(0, colon);
  if (oneOf(scheme, {"http", "https", "file"})) return true;
  if (!picture && scheme == "mailto") return true;
  if (picture && startsWith(url, "data:image/") && !startsWith(url, "data:image/svg")) return true;
  return false;
}

// ---- Style sheets --------------------------------------------------------------------------

// A property name as the style engine reads it: escapes decoded, in lower case, without a
// vendor prefix.
std::string propertyName(std::string_view raw) {
  std::string name;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (isSpace(c)) continue;
    if (c == '\\' && i + 1 < raw.size()) {
      std::size_t k = i + 1;
      unsigned long code = 0;
      int n = 0;
      for (; k < raw.size() && n < 6; ++k, ++n) {
        const char d = lower(raw[k]);
        if (isDigit(d))
          code = code * 16 + unsigned(d - '0');
        else if (d >= 'a' && d <= 'f')
          code = code * 16 + unsigned(d - 'a' + 10);
        else
          break;
      }
      if (n > 0) {
        if (k < raw.size() && isSpace(raw[k])) ++k;
        c = code < 0x80 && code > 0 ? char(code) : '?';
        i = k - 1;
      } else {
        c = raw[++i];
      }
    }
    name += lower(c);
  }
  if (name.size() > 2 && name[0] == '-' && name[1] != '-') {
    const std::size_t dash = name.find('-', 1);
    if (dash != std::string::npos) name.erase(0, dash + 1);
  }
  return name;
}

// Properties that take a box out of its place or lift it over others.
bool placesBox(const std::string& name) {
  return oneOf(name, {"position", "z-index", "transform", "translate", "rotate", "scale", "binding",
                      "behavior", "float-offset"}) ||
         startsWith(name, "inset") || startsWith(name, "offset") || startsWith(name, "transform-");
}

bool runsScript(std::string_view value) {
  std::string plain;
  for (char c : value)
    if (!isSpace(c) && c != '\\') plain += lower(c);
  return plain.find("expression(") != std::string::npos ||
         plain.find("javascript:") != std::string::npos ||
         plain.find("vbscript:") != std::string::npos;
}

// Whether one declaration ("name: value") may stay.
bool keepsDeclaration(std::string_view declaration) {
  std::size_t colon = std::string_view::npos;
  for (std::size_t i = 0; i < declaration.size(); ++i) {
    if (declaration[i] == '\\') {
      ++i;
      continue;
    }
    if (declaration[i] == ':') {
      colon = i;
      break;
    }
  }
  if (colon == std::string_view::npos) return true;  // not a declaration: ignored anyway
  if (placesBox(propertyName(declaration.substr(0, colon)))) return false;
  return !runsScript(declaration.substr(colon + 1));
}

// Whether a piece of a style sheet is an @import, however it is spelled.
bool importsSheet(std::string_view piece) {
  const std::string head = propertyName(piece);
  if (head.rfind("@import", 0) != 0) return false;
  if (head.size() == 7) return true;
  const unsigned char next = static_cast<unsigned char>(head[7]);
  return !(isAsciiLetter(char(next)) || isDigit(char(next)) || next == '-' || next == '_' ||
           next >= 0x80);
}

}  // namespace

std::string cleanCss(std::string_view input, bool inlineStyle, bool* changed) {
  // Line breaks as the style engine reads them first: "\r\n", "\r" and "\f" are "\n",
  // which ends a string.
  std::string lines;
  lines.reserve(input.size());
  for (std::size_t i = 0; i < input.size(); ++i) {
    const char c = input[i];
    if (c == '\r' && i + 1 < input.size() && input[i + 1] == '\n') continue;
    lines += c == '\r' || c == '\f' ? '\n' : c;
  }
  const std::string_view css = lines;
  // Comments first, each left as a blank: the tokens on both sides stay apart, as they do
  // for the style engine.
  std::string text;
  text.reserve(css.size());
  for (std::size_t i = 0; i < css.size(); ++i) {
    const char c = css[i];
    if (c == '\\' && i + 1 < css.size()) {
      text += c;
      text += css[++i];
    } else if (c == '"' || c == '\'') {
      std::size_t k = i + 1;
      while (k < css.size() && css[k] != c && css[k] != '\n') k += css[k] == '\\' ? 2 : 1;
      k = std::min(k + 1, css.size());
      text.append(css.substr(i, k - i));
      i = k - 1;
    } else if (c == '/' && i + 1 < css.size() && css[i + 1] == '*') {
      const std::size_t end = css.find("*/", i + 2);
      i = end == std::string_view::npos ? css.size() : end + 1;
      text += ' ';
    } else {
      text += c;
    }
  }

  // Then the pieces between "{", "}" and ";" outside strings: a piece ended by "{" is a
  // selector or an at-rule's head and stays; one ended by ";" or "}" inside a block is a
  // declaration; any other outside a block is a statement (@import, @charset) or junk, and
  // goes. Parentheses are not followed: the style engine ends an unquoted url( at its
  // first ")" whatever it holds, so a piece cut finer than the engine reads it only drops
  // more, while one cut coarser could carry a declaration past the check.
  std::string out;
  out.reserve(text.size());
  bool dropped = false;
  int depth = inlineStyle ? 1 : 0;
  std::size_t start = 0;
  auto piece = [&](std::size_t end, char ender) {
    const std::string_view p = std::string_view(text).substr(start, end - start);
    const bool blank = p.find_first_not_of(" \t\r\n\f") == std::string_view::npos;
    bool keep;
    if (importsSheet(p))
      keep = false;
    else if (ender == '{')  // a selector: one that reads as a placing declaration goes too
      keep = keepsDeclaration(p);
    else if (depth > 0)  // a declaration; an at-statement (@import) has no place here
      keep = blank || (keepsDeclaration(p) && propertyName(p).rfind('@', 0) != 0);
    else  // outside any rule: a statement, or junk
      keep = blank && ender == 0;
    if (keep)
      out.append(p);
    else
      dropped = true;
    if (ender == '{' || (ender == '}' && depth > 0) || (ender == ';' && keep)) out += ender;
    start = end + 1;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\') {
      ++i;
    } else if (c == '"' || c == '\'') {
      std::size_t k = i + 1;
      while (k < text.size() && text[k] != c && text[k] != '\n') k += text[k] == '\\' ? 2 : 1;
      i = std::min(k, text.size());
    } else if (c == '{' || c == '}' || c == ';') {
      piece(i, c);
      if (c == '{') ++depth;
      if (c == '}' && depth > (inlineStyle ? 1 : 0)) --depth;
    }
  }
  if (start < text.size()) piece(text.size(), 0);
  // A "<" could close the style element around the sheet: written as an escape instead.
  std::string safe;
  safe.reserve(out.size());
  for (char c : out) {
    if (c == '<')
      safe += "\\3c ";
    else
      safe += c;
  }
  if (changed) *changed = dropped || safe != input;
  return safe;
}

namespace {

// ---- The tokenizer ---------------------------------------------------------------------

struct Attribute {
  std::string name;
  std::string_view value;
};

struct Tag {
  std::string name;
  std::vector<Attribute> attributes;
  bool closing = false;
  bool selfClosing = false;
  bool complete = false;  // its ">" was found
};

class Cleaner {
 public:
  explicit Cleaner(std::string_view in) : _in(in) { _out.reserve(in.size()); }

  std::string run() {
    while (_i < _in.size()) {
      const std::size_t lt = _in.find('<', _i);
      if (lt == std::string_view::npos) {
        text(_in.substr(_i));
        break;
      }
      text(_in.substr(_i, lt - _i));
      _i = lt;
      markup();
    }
    return std::move(_out);
  }

  bool changed() const { return _changed; }

 private:
  // Text between tags: written as it is, but in foreign content, which goes whole.
  void text(std::string_view t) {
    if (_foreign > 0) {
      if (!t.empty()) _changed = true;
      return;
    }
    _out.append(t);
  }

  // Text that must stay text wherever it lands.
  void escapedText(std::string_view t) {
    for (char c : t) {
      if (c == '<')
        _out += "&lt;";
      else if (c == '&')
        _out += "&amp;";
      else
        _out += c;
    }
  }

  bool at(std::size_t p, std::string_view s) const { return _in.substr(p, s.size()) == s; }
  bool atNoCase(std::size_t p, std::string_view s) const {
    return lowered(_in.substr(p, s.size())) == s;
  }

  // At "<".
  void markup() {
    const std::size_t p = _i + 1;
    if (p < _in.size() && isAsciiLetter(_in[p])) {
      startTag();
      return;
    }
    if (at(p, "/")) {
      if (p + 1 < _in.size() && isAsciiLetter(_in[p + 1])) {
        endTag();
      } else if (at(p + 1, ">")) {
        _i = p + 2;  // "</>" is nothing
        _changed = true;
      } else {
        bogusComment(p + 1);
      }
      return;
    }
    if (at(p, "!--")) {
      comment(p + 3);
      return;
    }
    if (at(p, "![CDATA[") && _foreign > 0) {
      const std::size_t end = _in.find("]]>", p + 8);
      _i = end == std::string_view::npos ? _in.size() : end + 3;
      _changed = true;
      return;
    }
    if (at(p, "!") || at(p, "?")) {
      bogusComment(p + 1);
      return;
    }
    // A "<" that opens nothing is text; written as a reference, so that what is taken out
    // around it can never make it open a tag.
    if (_foreign == 0) _out += "&lt;";
    _i = p;
  }

  // "<!-->" and "<!--->" end at once; otherwise the first "-->" or "--!>" ends it, or the
  // end of the text.
  void comment(std::size_t from) {
    _changed = true;
    if (at(from, ">")) {
      _i = from + 1;
      return;
    }
    if (at(from, "->")) {
      _i = from + 2;
      return;
    }
    for (std::size_t d = _in.find("--", from); d != std::string_view::npos;
         d = _in.find("--", d + 1)) {
      if (at(d + 2, ">")) {
        _i = d + 3;
        return;
      }
      if (at(d + 2, "!>")) {
        _i = d + 4;
        return;
      }
    }
    _i = _in.size();
  }

  // "<!DOCTYPE ...>", "<?...>", "<![CDATA[" outside foreign content, "</3": up to the
  // first ">".
  void bogusComment(std::size_t from) {
    _changed = true;
    const std::size_t end = _in.find('>', from);
    _i = end == std::string_view::npos ? _in.size() : end + 1;
  }

  // The tag that begins at _i, by the tokenizer's tag states; _i is left past it.
  Tag readTag() {
    Tag tag;
    std::size_t p = _i + 1;
    if (_in[p] == '/') {
      tag.closing = true;
      ++p;
    }
    const std::size_t nameStart = p;
    while (p < _in.size() && !isSpace(_in[p]) && _in[p] != '/' && _in[p] != '>') ++p;
    tag.name = lowered(_in.substr(nameStart, p - nameStart));
    while (p < _in.size()) {
      const char c = _in[p];
      if (isSpace(c)) {
        ++p;
        continue;
      }
      if (c == '>') {
        tag.complete = true;
        ++p;
        break;
      }
      if (c == '/') {
        ++p;
        if (at(p, ">")) tag.selfClosing = true;
        continue;
      }
      // An attribute's name: its first character may be "=".
      const std::size_t n = p++;
      while (p < _in.size() && !isSpace(_in[p]) && _in[p] != '/' && _in[p] != '>' && _in[p] != '=')
        ++p;
      Attribute attribute{lowered(_in.substr(n, p - n)), {}};
      std::size_t q = p;
      while (q < _in.size() && isSpace(_in[q])) ++q;
      if (q < _in.size() && _in[q] == '=') {
        ++q;
        while (q < _in.size() && isSpace(_in[q])) ++q;
        if (q < _in.size() && (_in[q] == '"' || _in[q] == '\'')) {
          const std::size_t close = _in.find(_in[q], q + 1);
          if (close == std::string_view::npos) {
            p = _in.size();  // the text ends inside the value: no tag
            break;
          }
          attribute.value = _in.substr(q + 1, close - q - 1);
          p = close + 1;
        } else {
          const std::size_t v = q;
          while (q < _in.size() && !isSpace(_in[q]) && _in[q] != '>') ++q;
          attribute.value = _in.substr(v, q - v);
          p = q;
        }
      }
      tag.attributes.push_back(std::move(attribute));
    }
    _i = p;
    return tag;
  }

  // Where the content of a raw-text or RCDATA element ends: at "</name" followed by a
  // blank, "/" or ">", whatever lies before it.
  std::size_t findEndTag(std::size_t from, const std::string& name) const {
    for (std::size_t p = _in.find("</", from); p != std::string_view::npos;
         p = _in.find("</", p + 2)) {
      if (endTagAt(p, name)) return p;
    }
    return _in.size();
  }
  bool endTagAt(std::size_t p, const std::string& name) const {
    if (!at(p, "</") || !atNoCase(p + 2, name)) return false;
    const std::size_t k = p + 2 + name.size();
    return k < _in.size() && (isSpace(_in[k]) || _in[k] == '/' || _in[k] == '>');
  }
  bool scriptStartAt(std::size_t p) const {
    if (!at(p, "<") || !atNoCase(p + 1, "script")) return false;
    const std::size_t k = p + 7;
    return k < _in.size() && (isSpace(_in[k]) || _in[k] == '/' || _in[k] == '>');
  }

  // A script's content ends at "</script" except inside an escaped "<!-- <script>" run,
  // where that end tag ends the inner script only.
  std::size_t findScriptEnd(std::size_t from) const {
    enum { data, escaped, doubleEscaped } state = data;
    for (std::size_t p = from; p < _in.size(); ++p) {
      switch (state) {
        case data:
          if (endTagAt(p, "script")) return p;
          if (at(p, "<!--")) {
            state = escaped;
            p += 3;
          }
          break;
        case escaped:
          if (at(p, "-->")) {
            state = data;
            p += 2;
          } else if (endTagAt(p, "script")) {
            return p;
          } else if (scriptStartAt(p)) {
            state = doubleEscaped;
            p += 6;
          }
          break;
        case doubleEscaped:
          if (at(p, "-->")) {
            state = data;
            p += 2;
          } else if (endTagAt(p, "script")) {
            state = escaped;
            p += 7;
          }
          break;
      }
    }
    return _in.size();
  }

  // Past the content of an element whose content is text to the tokenizer, and its end
  // tag; the content.
  std::string_view skipTextContent(const std::string& name) {
    const std::size_t from = _i;
    const std::size_t end = name == "script" ? findScriptEnd(from) : findEndTag(from, name);
    _i = end;
    if (_i < _in.size()) readTag();  // the end tag
    return _in.substr(from, end - from);
  }

  static bool isTextContent(const std::string& name) {
    return oneOf(name, {"style", "script", "xmp", "iframe", "noembed", "noframes", "noscript",
                        "textarea", "title"});
  }

  // A start tag inside SVG or MathML that the browser takes back to HTML content.
  static bool leavesForeignContent(const Tag& tag) {
    if (tag.closing) return oneOf(tag.name, {"br", "p"});
    if (tag.name == "font") {
      for (const Attribute& a : tag.attributes)
        if (oneOf(a.name, {"color", "face", "size"})) return true;
      return false;
    }
    return oneOf(
        tag.name,
        {"b",      "big",  "blockquote", "body",  "br",   "center", "code",    "dd",   "div",
         "dl",     "dt",   "em",         "embed", "h1",   "h2",     "h3",      "h4",   "h5",
         "h6",     "head", "hr",         "i",     "img",  "li",     "listing", "menu", "meta",
         "nobr",   "ol",   "p",          "pre",   "ruby", "s",      "small",   "span", "strong",
         "strike", "sub",  "sup",        "table", "tt",   "u",      "ul",      "var"});
  }

  void startTag() {
    Tag tag = readTag();
    if (!tag.complete) {  // the text ends inside the tag, which the browser drops
      _changed = true;
      return;
    }
    if (_foreign > 0) {
      if (!leavesForeignContent(tag)) {
        if (oneOf(tag.name, {"svg", "math"}) && !tag.selfClosing) ++_foreign;
        _changed = true;
        return;
      }
      _foreign = 0;
    }
    html(tag);
  }

  void endTag() {
    Tag tag = readTag();
    if (!tag.complete) {
      _changed = true;
      return;
    }
    if (_foreign > 0) {
      if (!leavesForeignContent(tag)) {
        if (oneOf(tag.name, {"svg", "math"})) --_foreign;
        _changed = true;
        return;
      }
      _foreign = 0;
    }
    if (isKeptElement(tag.name) && !isVoidElement(tag.name)) {
      _out += "</";
      _out += tag.name;
      _out += '>';
    } else {
      _changed = true;
    }
  }

  // A start tag in HTML content.
  void html(const Tag& tag) {
    if (oneOf(tag.name, {"svg", "math"})) {
      _changed = true;
      if (!tag.selfClosing) _foreign = 1;
      return;
    }
    if (tag.name == "style") {
      bool cleaned = !tag.attributes.empty();
      const std::string css = cleanCss(skipTextContent(tag.name), false, &cleaned);
      _changed = _changed || cleaned;
      _out += "<style>";
      _out += css;
      _out += "</style>";
      return;
    }
    if (isTextContent(tag.name)) {
      skipTextContent(tag.name);
      _changed = true;
      return;
    }
    if (tag.name == "plaintext") {
      escapedText(_in.substr(_i));
      _i = _in.size();
      _changed = true;
      return;
    }
    if (!isKeptElement(tag.name)) {
      _changed = true;
      return;
    }
    _out += '<';
    _out += tag.name;
    std::vector<std::string_view> seen;
    for (const Attribute& a : tag.attributes) {
      bool duplicate = false;
      for (std::string_view s : seen) duplicate = duplicate || s == a.name;
      if (duplicate || !isKeptAttribute(tag.name, a.name)) {
        _changed = true;
        continue;
      }
      seen.push_back(a.name);
      if (a.name == "style") {
        bool unknown = false;
        const std::string decoded = decodeReferences(a.value, &unknown);
        bool cleaned = false;
        const std::string css = cleanCss(decoded, true, &cleaned);
        if (unknown) {
          _changed = true;
          continue;
        }
        _changed = _changed || cleaned;
        attribute(a.name, css, true);
        continue;
      }
      if ((a.name == "href" || a.name == "src") && !isSafeAddress(a.value, a.name == "src")) {
        _changed = true;
        continue;
      }
      attribute(a.name, a.value, false);
    }
    if (tag.selfClosing && isVoidElement(tag.name)) _out += " /";
    _out += '>';
  }

  // name="value": the value as written (its references read by the browser as before)
  // or, when `literal`, as plain text.
  void attribute(std::string_view name, std::string_view value, bool literal) {
    _out += ' ';
    _out += name;
    _out += "=\"";
    for (char c : value) {
      if (c == '"')
        _out += "&quot;";
      else if (literal && c == '&')
        _out += "&amp;";
      else if (c == '<')
        _out += "&lt;";
      else
        _out += c;
    }
    _out += '"';
  }

  std::string_view _in;
  std::size_t _i = 0;
  std::string _out;
  bool _changed = false;
  int _foreign = 0;  // open svg and math elements; their content is dropped
};

}  // namespace

std::string cleanHtml(std::string_view html, bool* changed) {
  Cleaner cleaner(html);
  std::string out = cleaner.run();
  if (changed) *changed = cleaner.changed();
  return out;
}

bool removeActiveHtml(StrEx& html) {
  const std::string_view text(html.c_str(), std::size_t(html.length()));
  if (text.find_first_of("<&") == std::string_view::npos) return false;
  bool changed = false;
  const std::string out = cleanHtml(text, &changed);
  if (out != text) html = StrEx(Str(out.c_str(), int(out.size())));
  return changed;
}

}  // namespace CoreLib
