// The page builder through which every card, message and description is written: an
// HTML text (Windows-1251) that grows by fragments, with a stack of the elements still
// open so that a page can be closed properly from any state. The head comes from the
// page settings; word lists are runs of bold items whose stress is rendered in one of
// three modes.
//
// Text handed to the builder (words, list items, spans, table cells, captions, titles)
// is escaped: "<", ">", '"' always, and "&" unless it begins a character reference, so
// that callers may still pass "&nbsp;" and the like. Markup the builder makes itself is
// written as it stands.
#pragma once

#include <cstdint>
#include <string>

#include "corelib/Array.h"
#include "corelib/Language.h"
#include "corelib/StrEx.h"

namespace CoreLib {

struct HtmlSavedCookie {
  StrEx text;
  bool asMeta = false;  // a "Set-Cookie" meta tag instead of a header line
};

class HtmlPageSettings {
 public:
  // The default settings of the process: no header, language 0, accent mode 3, inline
  // lists on.
  HtmlPageSettings();
  // Empty settings, with the "Content-type: text/html" header line when asked.
  explicit HtmlPageSettings(bool withHeader);
  HtmlPageSettings(const HtmlPageSettings&) = default;
  HtmlPageSettings& operator=(const HtmlPageSettings&) = default;
  ~HtmlPageSettings() = default;

  // Copies everything but the language, the accent mode and the inline-list flag.
  void assign(const HtmlPageSettings& other);
  // False for an empty path or one already listed; with embedding on, also for a file
  // that does not exist (a relative path lies in the program folder).
  bool addStyleSheet(const std::u16string& path);
  bool addInlineCss(const char* text);

  StrEx writeHead() const;
  // The head for a given browser version (9 and above: HTML5; else XHTML 1.1).
  StrEx writeHead(int browserMajorVersion) const;
  StrEx writeStyleSheets() const;

  StrEx header;
  StrEx title;
  std::int32_t charset = 0;  // 0 "windows-1251", 1 "utf-8", 2 "unicode"
  StrEx keywords;
  CopyArray<std::u16string> styleSheets;
  StrEx inlineStyle;
  bool embedStyleSheets = false;
  StrEx script;
  CopyArray<HtmlSavedCookie> cookies;
  bool fileUrls = true;
  Language language = LangRussian;
  std::uint8_t accentMode = 0;  // 0 none, 2 combining acute accent, 3 underline
  bool inlineLists = false;
};

// The process-wide settings of every page that is given none of its own.
HtmlPageSettings& getDefaultHtmlPageSettings();
// The major version of the web view that shows the pages: the settings store's value
// "Software\Microsoft\Internet Explorer\Version" (machine root) when it holds a number,
// else that of the embedded WebKit view, a current engine. Read once per run.
int getBrowserMajorVersion();

// Stress rendering of a word: mode 0 the letters; mode 2 "&#769;" after the stressed
// letter (none after a letter that bears the stress by itself, ё); mode 3 the stressed
// letter in "<u>". A stress of 128 and above (254, 255) writes no mark. The letters are
// escaped. Another mode is std::invalid_argument.
StrEx formatStress(const char* letters, int length, int stress, int mode);
template <typename W>
StrEx formatStress(const W& word, int mode) {
  return formatStress(word.c_str(), word.length(), static_cast<std::uint8_t>(word.accent), mode);
}
// Rewrites the stress marks of a finished text from mode 3 to 2 or from 2 to 3; whether
// anything changed. Equal modes change nothing; a from mode of 0 or another pair is
// std::invalid_argument.
bool convertStressMarkup(StrEx& html, int fromMode, int toMode);

class HtmlPage {
 public:
  // Style flags of list items.
  enum : std::uint16_t { styleCaps = 0x4, styleMark = 0x8, styleUnderlineStress = 0x10 };

  HtmlPage() : _settings(&getDefaultHtmlPageSettings()) {}
  explicit HtmlPage(HtmlPageSettings& settings) : _settings(&settings) {}

  void copyFrom(const HtmlPage& other);
  void clear();

  StrEx& getHtml() { return _html; }
  const StrEx& getHtml() const { return _html; }
  HtmlPageSettings& getSettings() const { return *_settings; }
  void setSettings(HtmlPageSettings& settings) { _settings = &settings; }
  int getItemCount() const { return _itemCount; }
  // One letter per open element, innermost last: d document, b div, t table, l list.
  const std::string& getOpenElements() const { return _open; }

  bool beginDocument();
  bool endDocument();
  void beginDiv(const char* classes);
  bool endDiv();
  void beginTable(const char* caption, const char* classes);
  bool endTable();
  void beginList(const char* classes);
  // Makes a word list innermost again without writing, so the next item is separated
  // from what stands before it.
  void resumeList();
  bool endList();
  bool closeElement();
  void closeAll();
  void closeToDocument();

  // "<span class='c'>text</span>"; nothing and false for an empty text.
  bool writeSpan(const char* text, const char* className);
  bool writeDescSpan(const char* text, bool inParentheses);
  bool writePropSpan(const char* text) { return writeSpan(text, "prop"); }
  // A "desc" span holding a "main" span of the main text and the further text.
  bool writeDescription(const char* mainText, const char* furtherText, bool inParentheses);
  void writeLineBreaks(int count);  // count + 1 times "<br>"
  void writeSpaces(int count);      // count times "&ensp;"
  // A row of the innermost table; false and nothing written outside a table or for two
  // empty texts.
  bool writeTableRow(const char* header, const char* value, bool alignRight = false,
                     bool marked = false);
  // The number with narrow no-break spaces between its groups of three digits, under a
  // header of the program's own markup.
  bool writeNumberRow(const char* header, std::int32_t number, bool marked = false);

  // One bold item of a word list: prefix span, the word with its stress, suffix span.
  bool writeListItem(const char* prefix, const char* letters, int length, int stress,
                     const char* suffix, std::uint16_t styleFlags, const char* classes);
  template <typename W>
  bool writeListItem(const char* prefix, const W& word, const char* suffix,
                     std::uint16_t styleFlags, const char* classes) {
    return writeListItem(prefix, word.c_str(), word.length(),
                         static_cast<std::uint8_t>(word.accent), suffix, styleFlags, classes);
  }
  template <typename W>
  bool addWordItem(const W& word, const char* classes) {
    return writeListItem("", word, "", 0, classes);
  }
  template <typename W>
  bool addWordItemStr(const W& word, const char* classes) {
    return writeListItem("", word, "", 0, classes);
  }
  template <typename W>
  bool addHeadword(const W& word) {
    return addWordItem(word, "headword");
  }
  template <typename W>
  bool addHeadwordStr(const W& word) {
    return addWordItemStr(word, "headword");
  }
  template <typename W>
  bool addRefWord(const W& word) {
    return addWordItem(word, "ref");
  }

 private:
  char innermost() const { return _open.empty() ? '\0' : _open.back(); }
  void _writeRawSpan(const StrEx& html, const char* className);
  bool _writeRow(const StrEx& header, const StrEx& value, bool alignRight, bool marked);

  StrEx _html;
  HtmlPageSettings* _settings;
  std::int32_t _itemCount = 0;
  std::string _open;
};

}  // namespace CoreLib
