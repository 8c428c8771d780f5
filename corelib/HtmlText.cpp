/*
 * Works on Windows-1251 HTML held in StrEx by viewing it as std::string_view, building the result
 * in a std::string and converting back with toStr, so no StrEx is changed until a result is
 * complete. Tag searches in the element finder ignore ASCII case, class names are split on blanks
 * and compared through compareTextNoCase, and findHtmlElement hands each candidate opening tag to
 * closeElement, which counts nested tags of the same name. unwrapHtmlElements and
 * removeHtmlElements call the finder in a loop, moving the query's start after each change.
 * wideToAnsiText chains wideToHtml and decodeHtmlEntities, and loadHtmlResource hands the embedded
 * bytes to decodeHtmlResource. The code keeps no mutable state between calls.
 */
#include "corelib/HtmlText.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "corelib/Letters.h"
#include "corelib/Path.h"
#include "corelib/Shell.h"
#include "platform/Encoding.h"
#include "platform/Resources.h"
#include "platform/StringTable.h"

namespace CoreLib {

namespace {

// The view points into the StrEx buffer and stays valid only while that StrEx is left unchanged.
std::string_view view(const StrEx& s) { return {s.c_str(), static_cast<std::size_t>(s.length())}; }
StrEx toStr(std::string_view s) { return StrEx(s.data(), static_cast<int>(s.size())); }
// Maps npos to -1 so that search results can be compared by nearerPosition.
int toPos(std::size_t p) { return p == std::string_view::npos ? -1 : static_cast<int>(p); }

// Only ASCII capitals are lowered; Cyrillic bytes of Windows-1251 pass unchanged, which is enough
// for tag names.
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = asciiLower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Tags are ASCII: found without regard to ASCII case.
std::size_t findNoCase(std::string_view text, std::string_view what, std::size_t from) {
  // An empty needle is found at `from` itself, as long as `from` lies within the text.
  if (what.empty()) return from <= text.size() ? from : std::string_view::npos;
  for (std::size_t i = from; i + what.size() <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < what.size() && asciiLower(text[i + k]) == asciiLower(what[k])) ++k;
    if (k == what.size()) return i;
  }
  return std::string_view::npos;
}

// Splits on blanks only; runs of blanks and leading or trailing blanks yield no empty items, so "a
// b " gives {"a", "b"}. The views point into `list`, which must outlive the vector.
std::vector<std::string_view> classItems(std::string_view list) {
  std::vector<std::string_view> items;
  std::size_t i = 0;
  while (i < list.size()) {
    while (i < list.size() && list[i] == ' ') ++i;
    std::size_t end = i;
    while (end < list.size() && list[end] != ' ') ++end;
    if (end > i) items.push_back(list.substr(i, end - i));
    i = end;
  }
  return items;
}

bool sameClass(std::string_view a, std::string_view b) {
  return compareTextNoCase(a.data(), static_cast<int>(a.size()), b.data(),
                           static_cast<int>(b.size())) == 0;
}

bool holds(const std::vector<std::string_view>& items, std::string_view item) {
  for (std::string_view i : items)
    if (sameClass(i, item)) return true;
  return false;
}

// Replaces every occurrence of `from` by `to`; the count.
int replaceAll(std::string& text, std::string_view from, std::string_view to) {
  int count = 0;
  // The search resumes after the inserted text, so a replacement that contains `from` is never
  // searched again: replacing "a" by "aa" in "a" gives "aa" and a count of 1.
  for (std::size_t p = text.find(from); p != std::string::npos; p = text.find(from, p)) {
    text.replace(p, from.size(), to);
    p += to.size();
    ++count;
  }
  return count;
}

// The special-space set: characters written as a blank where HTML asks for plain text.
constexpr char16_t kSpecialSpaces[] = u"\u2008";

// The set ends at its terminating zero.
bool isSpecialSpace(char32_t c) {
  for (const char16_t* s = kSpecialSpaces; *s; ++s)
    if (*s == c) return true;
  return false;
}

}  // namespace

// --- Tags and attributes ---

StrEx htmlOpenTag(const char* name) { return "<" + StrEx(name) + ">"; }
StrEx htmlOpenTagStart(const char* name) { return "<" + StrEx(name) + " "; }
StrEx htmlEmptyTag(const char* name) { return "<" + StrEx(name) + "/>"; }
StrEx htmlCloseTag(const char* name) { return "</" + StrEx(name) + ">"; }

// Each form is counted separately and case-sensitively, and each search resumes after the previous
// match: "<p><p class='x'>" counts 2 for "p".
int countHtmlTags(const StrEx& text, const char* name) {
  std::string_view t = view(text);
  int count = 0;
  for (const StrEx& form : {htmlOpenTag(name), htmlOpenTagStart(name), htmlEmptyTag(name)}) {
    std::string_view f = view(form);
    for (std::size_t p = t.find(f); p != std::string_view::npos; p = t.find(f, p + f.size()))
      ++count;
  }
  return count;
}

StrEx htmlClassAttribute(const char* classes) {
  if (!classes || !*classes) return StrEx();
  return " class='" + StrEx(classes) + "'";
}

bool getHtmlClassAttribute(const char* tagText, StrEx& value) {
  value.empty();
  std::string_view t = tagText ? tagText : "";
  std::size_t p = 0;
  // Accepts "class=" only at the start or after a blank, so in "td data-class=x class='a b'" the
  // first match, preceded by "-", is skipped and the value is "a b".
  for (;;) {
    p = t.find("class=", p);
    if (p == std::string_view::npos) return false;
    if (p == 0 || t[p - 1] == ' ') break;
    p += 6;
  }
  std::size_t v = p + 6;
  // A "class=" at the very end has no value.
  if (v >= t.size()) return false;
  if (t[v] == '\'' || t[v] == '"') {
    std::size_t close = t.find(t[v], v + 1);
    if (close == std::string_view::npos) return false;
    value = toStr(t.substr(v + 1, close - v - 1));
  } else {
    std::size_t end = t.find(' ', v);
    // With no blank after it, npos as the count takes the value to the end of the text.
    value = toStr(t.substr(v, end == std::string_view::npos ? end : end - v));
  }
  return !value.isEmpty();
}

bool readTagClasses(const StrEx& text, int position, StrEx& classes, int& end) {
  std::string_view t = view(text);
  classes.empty();
  // A negative position is treated like a missing ">".
  std::size_t gt = position < 0 ? std::string_view::npos : t.find('>', position);
  if (gt == std::string_view::npos) {
    end = -1;
    return false;
  }
  // The tag name is passed along with the attributes; it cannot be taken for "class=" because that
  // must follow a blank. A tag without classes still returns true, with `classes` empty.
  getHtmlClassAttribute(toStr(t.substr(position, gt - position)), classes);
  end = static_cast<int>(gt + 1);
  return true;
}

StrEx rowspanAttribute(int n) {
  if (n <= 0) throw std::invalid_argument("rowspanAttribute: the span must be positive");
  // A span of 1 is the HTML default, so no attribute is written.
  if (n == 1) return StrEx();
  return StrEx(" rowspan=") + StrEx(std::to_string(n).c_str());
}

bool spacesToNbsp(StrEx& text) {
  std::string t(view(text));
  if (replaceAll(t, " ", "&nbsp;") == 0) return false;
  text = toStr(t);
  return true;
}

namespace {

// The length of the character reference at the start of `t` ("&name;", "&#123;",
// "&#x1F;"), or 0 when it begins none.
std::size_t referenceLength(std::string_view t) {
  // Index 0 is the "&". For "&#x301;" the digits run from 3 to 6 and the ";" at 6 gives a length
  // of 7; "&nbsp" without ";" and "&#x;" give 0 and are escaped.
  std::size_t i = 1;
  auto isAlnum = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  };
  if (i < t.size() && t[i] == '#') {
    ++i;
    bool hex = i < t.size() && (t[i] == 'x' || t[i] == 'X');
    if (hex) ++i;
    std::size_t digits = i;
    while (i < t.size() && (hex ? hexValue(t[i]) >= 0 : (t[i] >= '0' && t[i] <= '9'))) ++i;
    if (i == digits) return 0;
  } else {
    std::size_t name = i;
    while (i < t.size() && isAlnum(t[i])) ++i;
    if (i == name) return 0;
  }
  return i < t.size() && t[i] == ';' ? i + 1 : 0;
}

}  // namespace

StrEx htmlEscape(const char* text, bool keepReferences) {
  std::string_view t = text ? text : "";
  std::string out;
  out.reserve(t.size());
  for (std::size_t i = 0; i < t.size(); ++i) {
    switch (t[i]) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '&':
        // "a & b" gives "a &amp; b", while "&nbsp;" is kept with keepReferences.
        out += keepReferences && referenceLength(t.substr(i)) ? "&" : "&amp;";
        break;
      // An apostrophe is escaped only in the literal mode, where the text may also stand in a
      // single-quoted attribute.
      case '\'':
        if (keepReferences)
          out.push_back(t[i]);
        else
          out += "&#39;";
        break;
      default:
        out.push_back(t[i]);
    }
  }
  return toStr(out);
}

// --- Class lists ---

void addHtmlClasses(StrEx& list, const char* more) {
  if (!more || !*more) return;
  if (list.isEmpty()) {
    list = more;
    return;
  }
  // `joined` is copied before anything changes, because `present` holds views into `list` until it
  // is reassigned at the end.
  std::string joined(view(list));
  std::vector<std::string_view> present = classItems(view(list));
  std::string added;
  for (std::string_view item : classItems(more)) {
    if (holds(present, item)) continue;
    if (!added.empty()) added.push_back(' ');
    added.append(item);
    // Added items join `present`, so a duplicate within `more` is added once: list "a B" with more
    // "b c c" becomes "a B c".
    present.push_back(item);
  }
  if (added.empty()) return;
  list = toStr(joined + " " + added);
}

bool hasHtmlClasses(const char* list, const char* required) {
  std::string_view l = list ? list : "", r = required ? required : "";
  // A list shorter than the required text is rejected before either is split. An empty `required`
  // has no items and is held by any list.
  if (l.size() < r.size()) return false;
  std::vector<std::string_view> items = classItems(l);
  for (std::string_view item : classItems(r))
    if (!holds(items, item)) return false;
  return true;
}

void removeHtmlClasses(StrEx& list, const char* remove) {
  if (list.isEmpty() || !remove || !*remove) return;
  // `items` views into this copy, so `list` can be overwritten at the end.
  std::string copy(view(list));
  std::vector<std::string_view> items = classItems(copy);
  for (std::string_view gone : classItems(remove)) {
    for (auto it = items.begin(); it != items.end(); ++it) {
      if (sameClass(*it, gone)) {
        // Only the first occurrence of each item goes: "a b a" minus "a" is "b a". The rest is
        // rejoined with single blanks even when nothing was removed.
        items.erase(it);
        break;
      }
    }
  }
  std::string joined;
  for (std::string_view item : items) {
    if (!joined.empty()) joined.push_back(' ');
    joined.append(item);
  }
  list = toStr(joined);
}

int findStringNoCase(const char* text, const char* const* strings, int count) {
  std::string_view t = text ? text : "";
  for (int i = 0; i < count; ++i) {
    // A null entry compares as an empty string.
    std::string_view s = strings[i] ? strings[i] : "";
    if (sameClass(t, s)) return i;
  }
  return -1;
}

// --- Finding and cutting ---

int nearerPosition(int a, int b) {
  // Examples: (-1, 5) gives 5, (7, 3) gives 3, and (-1, -1) gives -1.
  if (a < 0) return b;
  if (b < 0) return a;
  return a < b ? a : b;
}

namespace {

// Step 4 of the finder: the close tag that ends the element whose content starts at
// `contentStart`, with the opening forms of the same tag counted as nesting.
bool closeElement(std::string_view t, std::string_view tag, std::size_t tagStart,
                  std::size_t contentStart, HtmlElement& result) {
  // The two opening forms match "<td>" and "<td ..." but not a longer name such as "<tdx>".
  std::string open1 = "<" + std::string(tag) + ">";
  std::string open2 = "<" + std::string(tag) + " ";
  std::string close = "</" + std::string(tag) + ">";
  int depth = 1;
  std::size_t openCursor = contentStart;
  std::size_t c = findNoCase(t, close, contentStart);
  // For each close tag, any opening tag of the same name before it adds a level and is passed
  // over, and the same close tag is checked again. In "<b>x<b>y</b>z</b>" with content at 3, the
  // inner "<b>" at 4 lifts the depth to 2, the "</b>" at 8 lowers it to 1 and the one at 13 closes
  // it: content length 10, element length 17.
  while (c != std::string_view::npos) {
    int o = nearerPosition(toPos(findNoCase(t, open1, openCursor)),
                           toPos(findNoCase(t, open2, openCursor)));
    if (o >= 0 && static_cast<std::size_t>(o) < c) {
      ++depth;
      openCursor = o + 1;
      continue;
    }
    if (--depth == 0) {
      result.start = static_cast<std::int32_t>(tagStart);
      result.contentStart = static_cast<std::int32_t>(contentStart);
      result.contentLength = static_cast<std::int32_t>(c - contentStart);
      result.length = static_cast<std::int32_t>(c + close.size() - tagStart);
      return true;
    }
    c = findNoCase(t, close, c + close.size());
  }
  return false;
}

bool findAnyElement(const StrEx& text, const HtmlElement& query, HtmlElement& result) {
  std::string_view t = view(text);
  std::size_t p = query.start < 0 ? 0 : query.start;
  for (;;) {
    std::size_t lt = t.find('<', p);
    if (lt == std::string_view::npos) return false;
    // The ">" is searched from lt + 2, so the tag holds at least one character.
    std::size_t gt = t.find('>', lt + 2);
    if (gt == std::string_view::npos) return false;
    std::string_view inside = t.substr(lt + 1, gt - lt - 1);
    std::size_t blank = inside.find(' ');
    // Closing tags, self-closing tags and tags without a blank are skipped: with no attributes
    // there can be no classes.
    if (inside.front() == '/' || inside.back() == '/' || blank == std::string_view::npos) {
      p = lt + 1;
      continue;
    }
    StrEx classes;
    getHtmlClassAttribute(toStr(inside.substr(blank + 1)), classes);
    // With no required classes, the first tag that has attributes matches.
    if (hasHtmlClasses(classes, query.classes)) {
      result.tag = toStr(inside.substr(0, blank));
      result.classes = classes;
      // The search ends at the first matching tag, whether or not closeElement finds its close
      // tag.
      return closeElement(t, inside.substr(0, blank), lt, gt + 1, result);
    }
    p = gt + 2;
  }
}

}  // namespace

bool findHtmlElement(const StrEx& text, const HtmlElement& query, HtmlElement& result) {
  // With an empty tag, any element whose opening tag has attributes is considered.
  if (query.tag.isEmpty()) return findAnyElement(text, query, result);
  std::string_view t = view(text);
  std::string_view tag = view(query.tag);
  std::string open1 = "<" + std::string(tag) + ">";
  std::string open2 = "<" + std::string(tag) + " ";
  std::size_t from = query.start < 0 ? 0 : query.start;
  result.tag = query.tag;
  // Without classes, the nearer of the bare form and the form with attributes is taken; the bare
  // form's content starts right after it, the other needs its ">" found first.
  if (query.classes.isEmpty()) {
    int p1 = toPos(findNoCase(t, open1, from));
    int p2 = toPos(findNoCase(t, open2, from));
    int p = nearerPosition(p1, p2);
    if (p < 0) return false;
    result.classes.empty();
    if (p == p1) return closeElement(t, tag, p, p + open1.size(), result);
    int end;
    if (!readTagClasses(text, p, result.classes, end)) return false;
    return closeElement(t, tag, p, end, result);
  }
  // With classes, only the form with attributes can match; each tag whose classes fall short is
  // passed over and the search goes on after it.
  for (;;) {
    std::size_t p = findNoCase(t, open2, from);
    if (p == std::string_view::npos) return false;
    int end;
    if (!readTagClasses(text, static_cast<int>(p), result.classes, end)) return false;
    if (hasHtmlClasses(result.classes, query.classes)) return closeElement(t, tag, p, end, result);
    from = end + 1;
  }
}

bool unwrapHtmlElements(StrEx& text, const char* tag, const char* classes) {
  HtmlElement query(tag, classes, 0), found;
  bool any = false;
  while (findHtmlElement(text, query, found)) {
    std::string t(view(text));
    std::string content = t.substr(found.contentStart, found.contentLength);
    t.replace(found.start, found.length, content);
    text = toStr(t);
    // The search resumes after the content just kept, so a matching element nested inside it is
    // left as it is: "<b>x</b>" becomes "x" and the next search starts at 1.
    query.start = found.start + found.contentLength;
    any = true;
  }
  return any;
}

bool removeHtmlElements(StrEx& text, const char* tag, const char* classes) {
  HtmlElement query(tag, classes, 0), found;
  bool any = false;
  while (findHtmlElement(text, query, found)) {
    std::string t(view(text));
    t.erase(found.start, found.length);
    text = toStr(t);
    // After the erase the following text begins at the old start, so nothing is skipped.
    query.start = found.start;
    any = true;
  }
  // The blanks of the whole text are collapsed even when nothing was removed.
  text.collapseSpaces();
  return any;
}

StrEx extractBetween(StrEx& text, int& position, const char* opening, const char* closing,
                     bool remove, bool innerOnly) {
  std::string_view t = view(text);
  std::string_view o = opening ? opening : "", c = closing ? closing : "";
  std::size_t from = position < 0 ? 0 : position;
  // A start beyond the text finds nothing; the closing is searched after the opening's end, so the
  // two never overlap.
  std::size_t op = from <= t.size() ? t.find(o, from) : std::string_view::npos;
  std::size_t cp = op == std::string_view::npos ? op : t.find(c, op + o.size());
  if (cp == std::string_view::npos) {
    position = -1;
    return StrEx();
  }
  std::size_t inner = op + o.size();
  StrEx result = toStr(t.substr(inner, cp - inner));
  // For "a[b]c" from 0 with "[" and "]", the result is "b" and the position 1, or 2 with
  // innerOnly; removing without innerOnly leaves "ac".
  position = static_cast<int>(innerOnly ? inner : op);
  if (remove) {
    std::string s(t);
    if (innerOnly)
      s.erase(inner, cp - inner);
    else
      s.erase(op, cp + c.size() - op);
    text = toStr(s);
  }
  return result;
}

// --- Entities and conversions ---

bool decodeNamedEntity(std::string_view entity, StrEx& out) {
  // Only these four entities are decoded; the comparison is case-sensitive.
  static const struct {
    std::string_view name;
    char c;
  } kEntities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&amp;", '&'}};
  for (const auto& e : kEntities) {
    if (entity == e.name) {
      out += e.c;
      return true;
    }
  }
  // Unknown text is kept verbatim, so the caller's output loses nothing.
  out.append(entity.data(), static_cast<int>(entity.size()));
  return false;
}

bool decodeNamedEntities(StrEx& text) {
  std::string_view t = view(text);
  if (t.find('&') == std::string_view::npos) return false;
  StrEx out;
  bool any = false;
  std::size_t p = 0;
  for (;;) {
    std::size_t amp = t.find('&', p);
    // Each "&" that has a ";" after it is looked up with everything up to that ";": in "a &b c;d"
    // the text "&b c;" is unknown and kept.
    std::size_t semi = amp == std::string_view::npos ? amp : t.find(';', amp);
    if (semi == std::string_view::npos) {
      out.append(t.data() + p, static_cast<int>(t.size() - p));
      break;
    }
    out.append(t.data() + p, static_cast<int>(amp - p));
    any |= decodeNamedEntity(t.substr(amp, semi + 1 - amp), out);
    p = semi + 1;
  }
  // The text is replaced only when at least one entity was decoded.
  if (any) text = out;
  return any;
}

bool decodeHtmlEntities(StrEx& text) {
  if (view(text).find('&') == std::string_view::npos) return false;
  bool any = decodeNamedEntities(text);
  std::string t(view(text));
  // Both the decimal and the lowercase hexadecimal reference of each special space are replaced.
  for (const char16_t* s = kSpecialSpaces; *s; ++s) {
    char dec[16], hex[16];
    std::snprintf(dec, sizeof dec, "&#%u;", static_cast<unsigned>(*s));
    std::snprintf(hex, sizeof hex, "&#x%x;", static_cast<unsigned>(*s));
    any |= replaceAll(t, dec, " ") > 0;
    any |= replaceAll(t, hex, " ") > 0;
  }
  // The special spaces and the combining acute accent are handled before the generic pass below,
  // which would otherwise turn them into "?".
  any |= replaceAll(t, "&#769;", "'") > 0;
  any |= replaceAll(t, "&#x301;", "'") > 0;
  // Each remaining "&#...;" becomes "?", and the search resumes after that "?".
  for (std::size_t p = t.find("&#"); p != std::string::npos; p = t.find("&#", p)) {
    std::size_t semi = t.find(';', p);
    if (semi == std::string::npos) break;
    t.replace(p, semi + 1 - p, "?");
    any = true;
    ++p;
  }
  text = toStr(t);
  return any;
}

StrEx wideToHtml(std::u16string_view text, bool specialSpacesAsBlanks) {
  // The conversion yields one byte per UTF-16 unit, which is what lets `bytes[i]` line up with
  // `text[i]`; a "?" byte where the input had no "?" marks a character the code page lacks.
  std::string bytes = Platform::utf16ToCp1251(text, '?');
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (bytes[i] != '?' || text[i] == u'?') {
      out.push_back(bytes[i]);
      continue;
    }
    char32_t c = text[i];
    // A surrogate pair is one character: one reference, not two halves.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      // For example U+D83D U+DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written
      // "&#128512;"; the index then skips the low half.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    if (specialSpacesAsBlanks && isSpecialSpace(c)) {
      out.push_back(' ');
    } else {
      out += "&#" + std::to_string(static_cast<unsigned long>(c)) + ";";
    }
  }
  return toStr(out);
}

StrEx wideToAnsiText(std::u16string_view text) {
  // The references are decoded right away, so U+0301 ends as "'" and any other foreign character
  // as "?".
  StrEx s = wideToHtml(text, true);
  decodeHtmlEntities(s);
  return s;
}

StrEx urlDecode(const char* text) {
  std::string_view t = text ? text : "";
  std::string out;
  out.reserve(t.size());
  for (std::size_t i = 0; i < t.size(); ++i) {
    // Example: "a%2Fb" becomes "a/b", while a trailing "%2" or "%zz" is kept as it stands.
    if (t[i] == '%' && i + 2 < t.size() && hexValue(t[i + 1]) >= 0 && hexValue(t[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hexValue(t[i + 1]) * 16 + hexValue(t[i + 2])));
      i += 2;
    } else {
      out.push_back(t[i]);
    }
  }
  return toStr(out);
}

// Returns the holder so the call can be used inline.
std::u16string& assignBstr(const StrEx& text, std::u16string& holder) {
  holder = Platform::cp1251ToUtf16(view(text));
  return holder;
}

std::u16string toBstr(const StrEx& text) {
  std::u16string holder;
  return assignBstr(text, holder);
}

// --- Files and resources ---

StrEx pathToFileUrl(std::u16string_view path) {
  std::u16string full;
  if (path.empty()) {
    full = getModuleDirectory();
    addBackslash(full);
  } else if (Path(path).isRelative()) {
    full = combinePath(getModuleDirectory(), path);
  } else {
    full.assign(path);
  }
  std::string url = "file://";
  static const char kHex[] = "0123456789ABCDEF";
  // Letters, digits and the listed marks, including "/", ":" and "@", stay; any other byte is
  // written as "%" and two capital hexadecimal digits, a blank as "%20".
  for (unsigned char c : toSystemPath(full)) {
    bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
        std::string_view("/-._~!$'()*+,;=:@").find(static_cast<char>(c)) != std::string_view::npos;
    if (plain) {
      url.push_back(static_cast<char>(c));
    } else {
      url.push_back('%');
      url.push_back(kHex[c >> 4]);
      url.push_back(kHex[c & 15]);
    }
  }
  return toStr(url);
}

std::u16string decodeHtmlResource(std::string_view bytes) {
  // Reads little-endian pairs; an odd last byte is dropped.
  auto utf16 = [](std::string_view b) {
    std::u16string s;
    for (std::size_t i = 0; i + 1 < b.size(); i += 2)
      s.push_back(static_cast<char16_t>(static_cast<unsigned char>(b[i]) |
                                        static_cast<unsigned char>(b[i + 1]) << 8));
    return s;
  };
  // FF FE is the UTF-16 little-endian byte-order mark.
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE)
    return utf16(bytes.substr(2));
  // Ten bytes give the five UTF-16 units compared, after ASCII lowering, with "<html".
  if (bytes.size() > 9) {
    std::u16string head = utf16(bytes.substr(0, 10));
    static const char16_t kHtml[] = u"<html";
    bool html = true;
    for (int i = 0; i < 5 && html; ++i) {
      char16_t c = head[i];
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
      html = c == kHtml[i];
    }
    if (html) return utf16(bytes);
  }
  // EF BB BF is the UTF-8 byte-order mark.
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
    return Platform::utf8ToUtf16(bytes.substr(3));
  return Platform::cp1251ToUtf16(bytes);
}

std::u16string loadHtmlResource(unsigned id) {
  bool found = false;
  std::string_view bytes =
      Platform::embeddedResource("html/" + std::to_string(id) + ".htm", &found);
  return found ? decodeHtmlResource(bytes) : std::u16string();
}

StrEx loadLangString(unsigned id, Language language) {
  // An unset language falls back to that of the current alphabet.
  if (language == LangNotSet) language = getCurrentAlphabet().language();
  const std::u16string* text = Platform::findString(language == LangRussian ? id : id + 1);
  return text ? toStr(Platform::utf16ToCp1251(*text)) : StrEx();
}

// --- CSS ---

StrEx fontToCss(const FontDescription& font) {
  std::string face;
  for (char c : Platform::utf16ToCp1251(font.faceName)) {
    if (c == '\'' || c == '\\') face.push_back('\\');  // the name stays inside its quotes
    face.push_back(c);
  }
  // Negating in 64 bits keeps INT32_MIN from overflowing: -2147483648 becomes 2147483648.
  std::int64_t height = font.height < 0 ? -static_cast<std::int64_t>(font.height) : font.height;
  std::string css = "font-size:" + std::to_string(height) + "px;font-family:'" + face +
                    "';font-weight:" + std::to_string(font.weight) + ";";
  if (font.italic) css += "font-style:italic;";
  if (font.underline) css += "text-decoration:underline;";
  // With both flags set, two text-decoration declarations are written and CSS applies the later
  // one, so the line-through wins.
  if (font.strikeOut) css += "text-decoration:line-through;";
  return toStr(css);
}

StrEx colorToHtml(std::uint32_t color) {
  char text[8];
  // 0x00FF8000 gives red 00, green 80, blue ff, written "#0080ff"; the buffer of 8 fits "#", six
  // digits and the terminator.
  std::snprintf(text, sizeof text, "#%02x%02x%02x", color & 0xFF, (color >> 8) & 0xFF,
                (color >> 16) & 0xFF);
  return StrEx(text);
}

}  // namespace CoreLib
