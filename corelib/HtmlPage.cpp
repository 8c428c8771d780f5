/*
 * Produces HTML pages for word lists. HtmlPageSettings holds what goes before the body (header,
 * charset, cookies, style sheets, script) and writes it; formatStress and convertStressMarkup
 * render a word's stress either as a combining acute accent (&#769;) after the letter or as an
 * underline. HtmlPage appends markup to one string while _open, a stack of one-letter kinds ('d'
 * document, 'b' div, 't' table, 'l' list), records the open elements, so each end call closes only
 * a matching innermost element. beginDocument must come first, since it writes the head.
 */
#include "corelib/HtmlPage.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "corelib/Alphabet.h"
#include "corelib/BufFile.h"
#include "corelib/DelimitedList.h"
#include "corelib/HtmlText.h"
#include "corelib/Path.h"
#include "corelib/RegistryValue.h"
#include "corelib/Shell.h"

namespace CoreLib {

namespace {

const char* const kCharsets[] = {"windows-1251", "utf-8", "unicode"};

const char* charsetName(std::int32_t charset) {
  // Index 0 to 2 picks a name; any other value falls back to windows-1251.
  return charset >= 0 && charset < 3 ? kCharsets[charset] : kCharsets[0];
}

// A style sheet's file: a relative path lies in the program folder.
std::u16string resolveStyleSheet(const std::u16string& path) {
  return Path(path).isRelative() ? combinePath(getModuleDirectory(), path) : path;
}

// ё bears the stress by itself: the mode with the acute accent writes no mark after it.
bool bearsStressItself(char c) {
  const Alphabet& a = getCurrentAlphabet();
  return a.isVowel(c) && a.isDiacritic(c) && a.isAccented(c);
}

}  // namespace

// --- Settings ---------------------------------------------------------------------

HtmlPageSettings::HtmlPageSettings() : accentMode(3), inlineLists(true) {}

HtmlPageSettings::HtmlPageSettings(bool withHeader) {
  if (withHeader) header = "Content-type: text/html";
}

// Copies only the head fields: accentMode and inlineLists keep this object's values.
void HtmlPageSettings::assign(const HtmlPageSettings& other) {
  header = other.header;
  title = other.title;
  charset = other.charset;
  keywords = other.keywords;
  styleSheets = other.styleSheets;
  inlineStyle = other.inlineStyle;
  embedStyleSheets = other.embedStyleSheets;
  script = other.script;
  cookies = other.cookies;
  fileUrls = other.fileUrls;
}

bool HtmlPageSettings::addStyleSheet(const std::u16string& path) {
  if (path.empty()) return false;
  for (const std::u16string& s : styleSheets)
    if (s == path) return false;
  // Exact duplicates are refused; with embedding on, so is a sheet whose resolved file is missing,
  // since it could never be embedded.
  if (embedStyleSheets && !isExistingFile(resolveStyleSheet(path))) return false;
  styleSheets.add(path);
  return true;
}

bool HtmlPageSettings::addInlineCss(const char* text) {
  if (!text || !*text) return false;
  inlineStyle += text;
  return true;
}

StrEx HtmlPageSettings::writeStyleSheets() const {
  StrEx out;
  for (const std::u16string& sheet : styleSheets) {
    std::u16string file = resolveStyleSheet(sheet);
    // An existing sheet that is embedded gets no link; any other is linked by file URL or by its
    // escaped path as given.
    if (embedStyleSheets && isExistingFile(file)) continue;
    StrEx href = fileUrls ? pathToFileUrl(file) : htmlEscape(StrEx(sheet));
    out += "<link href=\"" + href + "\" rel=\"stylesheet\" type=\"text/css\">\n";
  }
  StrEx collected;
  if (embedStyleSheets) {
    for (const std::u16string& sheet : styleSheets)
      readTextFile(resolveStyleSheet(sheet), collected, true);
    if (!collected.isEmpty()) collected += "\n";
  }
  if (!inlineStyle.isEmpty()) collected += inlineStyle + "\n";
  // The embedded sheets' text and the inline style share a single style element, written only when
  // something was collected.
  if (!collected.isEmpty())
    out += "<style type=\"text/css\" media=\"all\">\n" + collected + "</style>\n";
  return out;
}

StrEx HtmlPageSettings::writeHead() const { return writeHead(getBrowserMajorVersion()); }

StrEx HtmlPageSettings::writeHead(int browserMajorVersion) const {
  StrEx out;
  // Cookies not meant as meta tags go out as header lines ahead of the header, which ends with the
  // blank line that separates headers from the page.
  for (const HtmlSavedCookie& c : cookies)
    if (!c.asMeta) out += "Set-Cookie: " + c.text + "\n";
  if (!header.isEmpty()) out += header + "\n\n";
  const char* charsetText = charsetName(charset);
  // Version 9 and up gets the HTML5 doctype; below that, e.g. 8, an XML declaration with the
  // charset and the XHTML 1.1 doctype.
  if (browserMajorVersion >= 9) {
    out += "<!DOCTYPE html>\n";
  } else {
    out += formatString("<?xml version=\"1.0\" encoding=\"%s\"?>\n", charsetText);
    out +=
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
        "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n";
  }
  out += "<html>\n<head>\n";
  out += formatString("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=%s\">\n",
                      charsetText);
  if (!title.isEmpty()) out += "<title>" + htmlEscape(title) + "</title>\n";
  for (const HtmlSavedCookie& c : cookies)
    if (c.asMeta)
      out += "<meta http-equiv=\"Set-Cookie\" content=\"" + htmlEscape(c.text) + "\">\n";
  out += "<meta http-equiv=\"MSThemeCompatible\" content=\"Yes\">\n";
  if (!keywords.isEmpty()) out += "<meta name=keywords content=\"" + htmlEscape(keywords) + "\">\n";
  if (fileUrls) out += "<base href=\"" + pathToFileUrl(u"") + "\" target=\"_blank\">\n";
  out += writeStyleSheets();
  if (!script.isEmpty()) out += "<script type=\"text/javascript\">\n" + script + "\n</script>\n";
  out += "</head>\n";
  return out;
}

HtmlPageSettings& getDefaultHtmlPageSettings() {
  // One settings object, built on the first call and shared by every caller that takes the
  // default.
  static HtmlPageSettings settings;
  return settings;
}

int getBrowserMajorVersion() {
  // The pages are shown by a WebKit view, which speaks current HTML.
  constexpr int kWebViewMajorVersion = 11;
  // Computed once: the first dot-separated number of the registry value, capped at 1000;
  // "9.11.9600" gives 9 and thus the XHTML head, and an unreadable value gives 11.
  static const int version = [] {
    RegistryValue value(u"Software\\Microsoft\\Internet Explorer\\Version", u"", false,
                        Platform::RegistryRoot::localMachine);
    DelimitedList list(StrEx(value.get()), '.');
    std::uint32_t major = 0;
    return list.nextUInt(major) ? static_cast<int>(std::min<std::uint32_t>(major, 1000))
                                : kWebViewMajorVersion;
  }();
  return version;
}

// --- Stress -----------------------------------------------------------------------

StrEx formatStress(const char* letters, int length, int stress, int mode) {
  if (mode != 0 && mode != 2 && mode != 3)
    throw std::invalid_argument("formatStress: the stress mode must be 0, 2 or 3");
  // A mark is written only for a position inside both the word and 0 to 127: with length 5, stress
  // 5 leaves the word plain.
  bool marked = mode != 0 && stress >= 0 && stress < 128 && stress < length;
  // Built in a string that grows geometrically: a text of many thousand characters (a
  // word followed by a run of marks) still costs linear time.
  std::string out;
  out.reserve(std::size_t(length > 0 ? length : 0) + 16);
  for (int i = 0; i < length; ++i) {
    const bool underlined = marked && i == stress && mode == 3;
    if (underlined) out += "<u>";
    const char c[2] = {letters[i], '\0'};
    const StrEx escaped = htmlEscape(c);
    out.append(escaped.c_str(), std::size_t(escaped.length()));
    if (underlined)
      out += "</u>";
    else if (marked && i == stress && !bearsStressItself(letters[i]))
      out += "&#769;";
  }
  return StrEx(out.data(), static_cast<int>(out.size()));
}

bool convertStressMarkup(StrEx& html, int fromMode, int toMode) {
  if (fromMode == toMode) return false;
  bool changed = false;
  if (fromMode == 3 && toMode == 2) {
    // Matches are visited from the end backwards, so edits at p never move the earlier matches
    // still to visit.
    for (int p = html.reverseFindNoCase("<u>", -1); p >= 0;
         p = p == 0 ? -1 : html.reverseFindNoCase("<u>", p - 1)) {
      const char* after = html.c_str() + p + 3;
      // Only an underline around exactly one character converts: the tag, the letter and the
      // closing tag need p + 8 bytes.
      if (html.length() < p + 8 || StrEx(after + 1, 4).compareNoCase("</u>") != 0) continue;
      char letter = after[0];
      // The closing tag goes first so p still points at the opening one; "д<u>о</u>м" with p = 1
      // becomes "дом" and then "до&#769;м".
      html.erase(p + 4, 4);
      html.erase(p, 3);
      if (!bearsStressItself(letter)) html.insert(p + 1, "&#769;");
      changed = true;
    }
    return changed;
  }
  // As ё gets no mark in mode 2, a ё converted back stays without underline.
  if (fromMode == 2 && toMode == 3) {
    for (int p = html.reverseFind("&#769;", -1); p >= 0;
         p = p == 0 ? -1 : html.reverseFind("&#769;", p - 1)) {
      // A mark at p = 0 has no letter before it and is only removed. Otherwise the closing tag
      // goes in before the opening so p stays valid: "до&#769;м" with p = 2 becomes "д<u>о</u>м".
      html.erase(p, 6);
      if (p > 0) {
        html.insert(p, "</u>");
        html.insert(p - 1, "<u>");
      }
      changed = true;
    }
    return changed;
  }
  throw std::invalid_argument("convertStressMarkup: only modes 3 to 2 and 2 to 3 convert");
}

// --- Page -------------------------------------------------------------------------

void HtmlPage::copyFrom(const HtmlPage& other) {
  _html = other._html;
  _settings = other._settings;
  _itemCount = other._itemCount;
  _open = other._open;
}

void HtmlPage::clear() {
  _html.empty();
  _open.clear();
  _itemCount = 0;
}

bool HtmlPage::beginDocument() {
  // A document starts only on a page with nothing open, so its head comes before all other markup.
  if (!_open.empty()) return false;
  _html += _settings->writeHead();
  _html += "<body>\n";
  _open.push_back('d');
  return true;
}

bool HtmlPage::endDocument() {
  // Each end call writes and pops only when its kind is the innermost open one; otherwise it
  // returns false and writes nothing.
  if (innermost() != 'd') return false;
  _html += "</body>\n</html>";
  _open.pop_back();
  return true;
}

void HtmlPage::beginDiv(const char* classes) {
  _html += "<div" + htmlClassAttribute(classes) + ">\n";
  _open.push_back('b');
}

bool HtmlPage::endDiv() {
  if (innermost() != 'b') return false;
  _html += "</div>\n";
  _open.pop_back();
  return true;
}

void HtmlPage::beginTable(const char* caption, const char* classes) {
  _html += "<table" + htmlClassAttribute(classes) + ">\n";
  if (caption && *caption) _html += "<caption>" + htmlEscape(caption) + "</caption>\n";
  _open.push_back('t');
}

bool HtmlPage::endTable() {
  if (innermost() != 't') return false;
  _html += "</table>\n";
  _open.pop_back();
  return true;
}

void HtmlPage::beginList(const char* classes) {
  _open.push_back('l');
  // A new list starts uncounted, so its first item gets no separating comma.
  _itemCount = 0;
  StrEx list("wordlist");
  addHtmlClasses(list, classes);
  if (_settings->inlineLists) addHtmlClasses(list, "inLine");
  _html += "<div" + htmlClassAttribute(list) + ">\n";
}

void HtmlPage::resumeList() {
  // Reopens a list without writing an opening div; the count 1 makes the next item of an inline
  // list start with a comma.
  if (innermost() != 'l') _open.push_back('l');
  _itemCount = 1;
}

bool HtmlPage::endList() {
  if (innermost() != 'l') return false;
  _itemCount = 0;
  _html += "</div>\n";
  _open.pop_back();
  return true;
}

bool HtmlPage::closeElement() {
  switch (innermost()) {
    case 'd':
      return endDocument();
    case 'b':
      return endDiv();
    case 't':
      return endTable();
    case 'l':
      return endList();
    default:
      return false;
  }
}

void HtmlPage::closeAll() {
  while (!_open.empty())
    if (!closeElement()) _open.pop_back();  // an unknown kind never blocks the closing
}

void HtmlPage::closeToDocument() {
  while (!_open.empty() && innermost() != 'd')
    if (!closeElement()) _open.pop_back();
}

void HtmlPage::_writeRawSpan(const StrEx& html, const char* className) {
  _html += "<span class='" + StrEx(className) + "'>" + html + "</span>";
}

bool HtmlPage::writeSpan(const char* text, const char* className) {
  // Null or empty text writes nothing and returns false, which lets writeListItem pass absent
  // prefixes and suffixes.
  if (!text || !*text) return false;
  _writeRawSpan(htmlEscape(text), className);
  return true;
}

bool HtmlPage::writeDescSpan(const char* text, bool inParentheses) {
  return writeSpan(inParentheses ? "(" + StrEx(text) + ")" : StrEx(text), "desc");
}

bool HtmlPage::writeDescription(const char* mainText, const char* furtherText, bool inParentheses) {
  // A scratch page with the same settings gathers the main span and the escaped further text,
  // which then go inside one desc span; with parentheses and no text at all, the span holds just
  // "()".
  HtmlPage scratch(*_settings);
  bool hasMain = scratch.writeSpan(mainText, "main");
  bool hasFurther = furtherText && *furtherText;
  if (hasMain && hasFurther) scratch._html += " ";
  if (hasFurther) scratch._html += htmlEscape(furtherText);
  if (scratch._html.isEmpty() && !inParentheses) return false;
  _writeRawSpan(inParentheses ? "(" + scratch._html + ")" : scratch._html, "desc");
  return true;
}

void HtmlPage::writeLineBreaks(int count) {
  // Writes count + 1 breaks: 0 gives one <br>, 2 gives three.
  for (int i = 0; i <= count; ++i) _html += "<br>";
}

void HtmlPage::writeSpaces(int count) {
  for (int i = 0; i < count; ++i) _html += "&ensp;";
}

bool HtmlPage::_writeRow(const StrEx& header, const StrEx& value, bool alignRight, bool marked) {
  // A row is written only directly inside a table and only when header or value has text; with
  // marked set, the mark class goes on both the row and its value cell.
  if ((header.isEmpty() && value.isEmpty()) || innermost() != 't') return false;
  const char* mark = marked ? " class='mark'" : "";
  _html += "<tr" + StrEx(mark) + "><th>" + header + "</th><td";
  if (alignRight) _html += " align=right";
  _html += mark;
  _html += ">" + value + "</td></tr>\n";
  return true;
}

bool HtmlPage::writeTableRow(const char* header, const char* value, bool alignRight, bool marked) {
  return _writeRow(htmlEscape(header), htmlEscape(value), alignRight, marked);
}

bool HtmlPage::writeNumberRow(const char* header, std::int32_t number, bool marked) {
  StrEx value = toString(number);
  // The sign is not a digit. Thin spaces split off the millions first, then the thousands, each
  // counted from the end: 1234567 becomes 1&#8239;234&#8239;567 and -1234 becomes -1&#8239;234;
  // billions get no separator.
  int digits = value.length() - (number < 0 ? 1 : 0);
  if (digits > 6) value.insert(value.length() - 6, "&#8239;");
  if (digits > 3) value.insert(value.length() - 3, "&#8239;");
  // The header is the program's own markup ("<i>базовые</i>" under "Статьи"), not text.
  return _writeRow(StrEx(header), value, false, marked);
}

bool HtmlPage::writeListItem(const char* prefix, const char* letters, int length, int stress,
                             const char* suffix, std::uint16_t styleFlags, const char* classes) {
  if (!letters || length <= 0) return false;
  // Inside an inline list, each item after the first is preceded by a comma and a space.
  if (innermost() == 'l' && _itemCount > 0 && _settings->inlineLists) _html += ", ";
  int start = _html.length();
  writeSpan(prefix, "pref");
  int mode = _settings->accentMode;
  // The underline flag forces mode 3; a stress outside 0 to 127 forces mode 0, so the word is
  // written without a mark.
  if (styleFlags & styleUnderlineStress) mode = 3;
  if (stress < 0 || stress >= 128) mode = 0;
  _html += formatStress(letters, length, stress, mode);
  writeSpan(suffix, "suff");
  StrEx list;
  if (styleFlags & styleCaps) addHtmlClasses(list, "caps");
  if (styleFlags & styleMark) addHtmlClasses(list, "mark");
  addHtmlClasses(list, classes);
  // Inserted at start, after the comma, so the bold element wraps prefix, word and suffix together
  // with the caps, mark and caller's classes.
  _html.insert(start, "<b" + htmlClassAttribute(list) + ">");
  _html += "</b>";
  ++_itemCount;
  return true;
}

}  // namespace CoreLib
