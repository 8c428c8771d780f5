// Small operations on HTML text held in StrEx (Windows-1251): tags and class attributes,
// blank-separated class lists, a nesting-aware element finder with its unwrap and remove
// operations, cutting text between delimiters, character entities both ways between wide
// text and Windows-1251 HTML, URL decoding, file URLs, HTML resources, language-dependent
// strings of the string table, and CSS text for fonts and colours.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "corelib/Language.h"
#include "corelib/StrEx.h"

namespace CoreLib {

// --- Tags and attributes ---

StrEx htmlOpenTag(const char* name);       // "<name>"
StrEx htmlOpenTagStart(const char* name);  // "<name "
StrEx htmlEmptyTag(const char* name);      // "<name/>"
StrEx htmlCloseTag(const char* name);      // "</name>"
// Occurrences of the three opening forms, byte for byte.
int countHtmlTags(const StrEx& text, const char* name);
// " class='list'", or "" for an empty list.
StrEx htmlClassAttribute(const char* classes);
// The value of the first "class=" at the start of the tag text or after a blank: quoted
// (false when the closing quote is missing) or up to the next blank. True when the value
// is not empty.
bool getHtmlClassAttribute(const char* tagText, StrEx& value);
// The classes of the opening tag that starts at `position`; `end` is the position after
// its ">". False, with `end` -1, when there is no ">".
bool readTagClasses(const StrEx& text, int position, StrEx& classes, int& end);
// " rowspan=n" for n > 1, "" for 1; n <= 0 is std::invalid_argument.
StrEx rowspanAttribute(int n);
// Every blank becomes "&nbsp;"; whether any did.
bool spacesToNbsp(StrEx& text);

// Text made safe to stand in HTML, in an element or a quoted attribute: "<", ">" and
// '"' become references, and so does "&" unless it begins a character reference
// ("&nbsp;", "&#769;", "&#x301;"), which callers may pass on purpose. Without
// keepReferences the text is taken literally, as text that is never markup (a value
// from a file the user may edit, a query from the clipboard): every "&" is escaped, and
// "'" too, so it is safe in a single-quoted attribute as well.
StrEx htmlEscape(const char* text, bool keepReferences = true);

// --- Class lists (blank-separated, compared without regard to case) ---

// Appends the items of `more` that the list lacks.
void addHtmlClasses(StrEx& list, const char* more);
bool hasHtmlClasses(const char* list, const char* required);
// Removes one occurrence of each item of `remove`; the rest joined by single blanks.
void removeHtmlClasses(StrEx& list, const char* remove);
// Index of the first entry equal to `text` without regard to case; -1 when none.
int findStringNoCase(const char* text, const char* const* strings, int count);

// --- Finding and cutting ---

// The query and the result of the element finder. In a query `tag` may be empty (any
// element), `classes` must all be present and `start` is where the search begins; in a
// result `start` is the "<" of the opening tag and `length` runs to the end of the
// closing tag.
struct HtmlElement {
  HtmlElement() = default;
  HtmlElement(const char* tagName, const char* classList, std::int32_t from)
      : tag(tagName), classes(classList), start(from) {}

  StrEx tag;
  StrEx classes;
  std::int32_t start = 0;
  std::int32_t length = 0;
  std::int32_t contentStart = 0;
  std::int32_t contentLength = 0;
};

// The next element that matches, nested elements of the same tag counted; tags are
// found without regard to case.
bool findHtmlElement(const StrEx& text, const HtmlElement& query, HtmlElement& result);
// Removes the tags of every matching element and keeps their content.
bool unwrapHtmlElements(StrEx& text, const char* tag, const char* classes);
// Removes every matching element with its content, then collapses the blanks of the
// whole text.
bool removeHtmlElements(StrEx& text, const char* tag, const char* classes);
// Of two search results (-1: none), the smaller one that exists.
int nearerPosition(int a, int b);
// The text between `opening` and the next `closing` after it, searched from `position`
// (empty when either is missing). `position` becomes the opening's position (the inner
// text's with innerOnly), or -1. With `remove`, the inner text (innerOnly) or everything
// from the opening to the end of the closing is deleted.
StrEx extractBetween(StrEx& text, int& position, const char* opening, const char* closing,
                     bool remove, bool innerOnly);

// --- Entities and conversions ---

// Appends the character of "&lt;", "&gt;", "&quot;" or "&amp;" and returns true; any
// other text is appended unchanged and the result is false.
bool decodeNamedEntity(std::string_view entity, StrEx& out);
bool decodeNamedEntities(StrEx& text);
// Named entities; the punctuation space (U+2008) as a reference becomes a blank; the
// combining acute accent ("&#769;", "&#x301;") becomes the stress mark "'"; any other
// numeric reference becomes "?". Whether anything was replaced.
bool decodeHtmlEntities(StrEx& text);
// Windows-1251 with every character the code page lacks written as a decimal reference
// (or as a blank, when asked, for the punctuation space).
StrEx wideToHtml(std::u16string_view text, bool specialSpacesAsBlanks);
// Plain Windows-1251 text: stress accents as apostrophes, other foreign characters "?".
StrEx wideToAnsiText(std::u16string_view text);
// "%" and exactly two hexadecimal digits become that byte; any other "%" stays.
StrEx urlDecode(const char* text);
// The text as UTF-16, for the HTML view.
std::u16string& assignBstr(const StrEx& text, std::u16string& holder);
std::u16string toBstr(const StrEx& text);

// --- Files and resources ---

// "file://" and the absolute path (a relative one lies in the program folder; an empty
// one is the program folder with a trailing slash), "\" read as "/", and every byte
// that may not stand in a URL path written as "%XX" of its UTF-8 form.
StrEx pathToFileUrl(std::u16string_view path);
// HTML resource `id`: the embedded file "html/<id>.htm". UTF-16 after a byte-order mark,
// UTF-16 when it starts "<HTML" in UTF-16, UTF-8 after a UTF-8 byte-order mark, else
// Windows-1251. Empty when there is no such resource.
std::u16string loadHtmlResource(unsigned id);
// The bytes of an HTML resource as text, by the rules above.
std::u16string decodeHtmlResource(std::string_view bytes);
// String-table entry `id` for Russian, id + 1 for any other language (8: the current
// alphabet's), in Windows-1251; empty when missing.
StrEx loadLangString(unsigned id, Language language);

// --- CSS ---

struct FontDescription {
  std::int32_t height = 0;  // in pixels; the sign is ignored
  std::u16string faceName;
  std::int32_t weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
};
StrEx fontToCss(const FontDescription& font);
// "#rrggbb" of a colour whose low byte is red, then green, then blue.
StrEx colorToHtml(std::uint32_t color);

}  // namespace CoreLib
