#include "corelib/ActiveHtml.h"

#include <string>
#include <string_view>

namespace CoreLib {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lower(c);
  return out;
}

bool oneOf(const std::string& name, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

// Dropped with everything inside them: their content is script or another document.
bool dropsContent(const std::string& tag) {
  return oneOf(tag, {"script", "iframe", "noscript", "noembed", "noframes", "xmp"});
}
// Dropped as tags; what lies between them stays as text.
bool dropsTag(const std::string& tag) {
  return oneOf(
      tag, {"object", "embed", "applet", "frame", "frameset", "base", "meta", "link", "portal"});
}

// An attribute value naming a script to run, as the browser reads it: character
// references decoded, blanks and control characters ignored, letters in any case.
bool isScriptAddress(std::string_view value) {
  std::string plain;
  for (std::size_t i = 0; i < value.size() && plain.size() < 32; ++i) {
    char c = value[i];
    if (c == '&') {
      std::size_t k = i + 1;
      unsigned code = 0;
      bool numeric = false;
      if (k < value.size() && value[k] == '#') {
        const bool hex = k + 1 < value.size() && lower(value[k + 1]) == 'x';
        k += hex ? 2 : 1;
        for (; k < value.size() && code < 0x110000; ++k) {
          const char d = lower(value[k]);
          if (d >= '0' && d <= '9')
            code = code * (hex ? 16 : 10) + unsigned(d - '0');
          else if (hex && d >= 'a' && d <= 'f')
            code = code * 16 + unsigned(d - 'a' + 10);
          else
            break;
          numeric = true;
        }
      } else {
        while (k < value.size() && isAsciiLetter(value[k])) ++k;
        const std::string name = lowered(value.substr(i + 1, k - i - 1));
        if (name == "colon") code = ':', numeric = true;
        if (name == "tab" || name == "newline") code = ' ', numeric = true;
      }
      if (numeric) {
        if (k < value.size() && value[k] == ';') ++k;
        i = k - 1;
        c = code < 0x80 ? char(code) : 'x';
      }
    }
    if (static_cast<unsigned char>(c) > ' ') plain += lower(c);
  }
  for (const char* scheme : {"javascript:", "vbscript:", "data:text/html"})
    if (plain.rfind(scheme, 0) == 0) return true;
  return false;
}

bool dropsAttribute(const std::string& name, std::string_view value) {
  if (name.size() > 2 && name[0] == 'o' && name[1] == 'n') return true;
  if (oneOf(name, {"srcdoc", "formaction"})) return true;
  return isScriptAddress(value);
}

// The end of an element's content: where "</tag" begins, or the end of the text.
std::size_t findEndTag(std::string_view text, std::size_t from, const std::string& tag) {
  for (std::size_t at = text.find("</", from); at != std::string_view::npos;
       at = text.find("</", at + 2)) {
    const std::string_view name = text.substr(at + 2, tag.size());
    const char next = at + 2 + tag.size() < text.size() ? text[at + 2 + tag.size()] : '>';
    if (lowered(name) == tag && (isSpace(next) || next == '>' || next == '/')) return at;
  }
  return text.size();
}

// Past the tag that begins at `at` ('<'): the position after its '>' (quoted values may hold
// one), or the end of the text.
std::size_t tagEnd(std::string_view text, std::size_t at) {
  char quote = 0;
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      // A quote opens a value only after "=" (and blanks).
      std::size_t k = i;
      while (k > at && isSpace(text[k - 1])) --k;
      if (k > at && text[k - 1] == '=') quote = c;
    } else if (c == '>') {
      return i + 1;
    }
  }
  return text.size();
}

}  // namespace

bool removeActiveHtml(StrEx& html) {
  const std::string_view text(html.c_str(), std::size_t(html.length()));
  if (text.find('<') == std::string_view::npos) return false;
  std::string out;
  out.reserve(text.size());
  bool changed = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t lt = text.find('<', i);
    if (lt == std::string_view::npos) {
      out.append(text.substr(i));
      break;
    }
    out.append(text.substr(i, lt - i));
    i = lt;
    if (text.compare(i, 4, "<!--") == 0) {
      // Where the browser ends the comment: "<!-->" and "<!--->" close at once, and "--!>"
      // closes as "-->" does; markup past that point is live and must be cleaned.
      std::size_t end = text.size();
      if (text.compare(i + 4, 1, ">") == 0) {
        end = i + 5;
      } else if (text.compare(i + 4, 2, "->") == 0) {
        end = i + 6;
      } else {
        const std::size_t close = text.find("--", i + 4);
        for (std::size_t at = close; at != std::string_view::npos; at = text.find("--", at + 1)) {
          if (text.compare(at + 2, 1, ">") == 0) {
            end = at + 3;
            break;
          }
          if (text.compare(at + 2, 2, "!>") == 0) {
            end = at + 4;
            break;
          }
        }
      }
      out.append(text.substr(i, end - i));
      i = end;
      continue;
    }
    const bool closing = i + 1 < text.size() && text[i + 1] == '/';
    std::size_t p = i + (closing ? 2 : 1);
    if (p >= text.size() || !isAsciiLetter(text[p])) {
      out += '<';
      ++i;
      continue;
    }
    const std::size_t nameStart = p;
    while (p < text.size() && !isSpace(text[p]) && text[p] != '/' && text[p] != '>') ++p;
    const std::string tag = lowered(text.substr(nameStart, p - nameStart));
    const std::size_t end = tagEnd(text, i);
    if (closing) {
      if (dropsContent(tag) || dropsTag(tag))
        changed = true;
      else
        out.append(text.substr(i, end - i));
      i = end;
      continue;
    }
    if (dropsContent(tag)) {
      const std::size_t close = findEndTag(text, end, tag);
      i = close < text.size() ? tagEnd(text, close) : close;
      changed = true;
      continue;
    }
    if (dropsTag(tag)) {
      i = end;
      changed = true;
      continue;
    }
    // The attributes one by one, each kept as written or left out.
    out.append(text.substr(i, p - i));
    const std::size_t stop = end > i && text[end - 1] == '>' ? end - 1 : end;
    while (p < stop) {
      const std::size_t attrStart = p;
      while (p < stop && (isSpace(text[p]) || text[p] == '/')) ++p;
      const std::size_t nameAt = p;
      if (p < stop && text[p] == '=') ++p;  // a name may begin with "="
      while (p < stop && !isSpace(text[p]) && text[p] != '/' && text[p] != '=') ++p;
      const std::string name = lowered(text.substr(nameAt, p - nameAt));
      std::size_t q = p;
      while (q < stop && isSpace(text[q])) ++q;
      std::string_view value;
      if (q < stop && text[q] == '=') {
        ++q;
        while (q < stop && isSpace(text[q])) ++q;
        if (q < stop && (text[q] == '"' || text[q] == '\'')) {
          const char quote = text[q];
          const std::size_t close = text.find(quote, q + 1);
          const std::size_t valueEnd =
              close == std::string_view::npos || close > stop ? stop : close;
          value = text.substr(q + 1, valueEnd - q - 1);
          q = valueEnd < stop ? valueEnd + 1 : stop;
        } else {
          const std::size_t valueStart = q;
          while (q < stop && !isSpace(text[q])) ++q;
          value = text.substr(valueStart, q - valueStart);
        }
        p = q;
      }
      if (!name.empty() && dropsAttribute(name, value))
        changed = true;
      else
        out.append(text.substr(attrStart, p - attrStart));
    }
    out.append(text.substr(stop, end - stop));
    i = end;
  }
  if (changed) html = StrEx(Str(out.c_str(), int(out.size())));
  return changed;
}

}  // namespace CoreLib
