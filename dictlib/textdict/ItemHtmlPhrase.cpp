/*
 * Reads a word-list item's HTML back into a ComplexPhrase. Underlined vowels become stress marks,
 * the card's spans and bold tags are unwrapped and runs of blanks are collapsed. The text is then
 * parsed as phrase notation.
 */
#include "dictlib/textdict/ItemHtmlPhrase.h"

#include <cstring>

#include "corelib/HtmlText.h"

namespace DictLib {

namespace {

// "<U>о</U>" becomes "о'": the stress mark as a phrase reads it.
void underlinesToStressMarks(CoreLib::StrEx& text, const char* open, const char* close) {
  const int lo = static_cast<int>(std::strlen(open));
  const int lc = static_cast<int>(std::strlen(close));
  // Each pass rewrites one underline and searches on after the rewritten text. An opening tag with
  // no closing tag ends the loop and leaves the rest as it stands. Example: in "к<u>о</u>т", p=1,
  // lo=3 and q=5, so "о'" replaces the element and gives "ко'т".
  for (int p = text.find(open); p >= 0;) {
    const int q = text.find(close, p + lo);
    if (q < 0) break;
    CoreLib::StrEx stressed(text.mid(p + lo, q - p - lo));
    stressed += "'";
    text = text.left(p) + stressed + text.mid(q + lc);
    p = text.find(open, p + stressed.length());
  }
}

}  // namespace

CoreLib::CPtr<ComplexPhrase> htmlToPhrase(const CoreLib::StrEx& html) {
  CoreLib::StrEx text(html);
  underlinesToStressMarks(text, "<U>", "</U>");
  underlinesToStressMarks(text, "<u>", "</u>");
  for (const char* c : {"Variants", "Optionals", "v", "o", "sel"})
    CoreLib::unwrapHtmlElements(text, "span", c);
  CoreLib::unwrapHtmlElements(text, "b", "");
  text.collapseSpaces();
  return CoreLib::CPtr<ComplexPhrase>(new ComplexPhrase(text));
}

CoreLib::CPtr<ComplexPhrase> elementHtmlToPhrase(std::u16string_view innerHtml) {
  CoreLib::StrEx text = CoreLib::wideToAnsiText(innerHtml);
  // The page serialises a no-break space as a named reference.
  text.replace("&nbsp;", " ");
  return htmlToPhrase(text);
}

}  // namespace DictLib
