// Third-party HTML (a dictionary's cards, made by its own stylesheet, and its description)
// rebuilt from what a browser's parser reads in it, keeping only elements and attributes
// that draw text, tables and pictures. The input is read by the HTML tokenizer's rules:
// raw-text and RCDATA elements (style, script, textarea, title, xmp...) end only at their
// own end tag, so a "<!--" inside them opens no comment; comments end where a browser ends
// them; SVG and MathML content (with its CDATA sections) is dropped whole. What comes out
// is written anew: every kept tag in one plain spelling, attribute values quoted, every
// "<" of text escaped, comments left out, so the browser's reading of the output is the
// one the cleaner made.
//
// Taken out: script and every element that runs, frames or embeds something, changes the
// document's address or policy (base, meta, link), sends a form, or is another document;
// event handlers and any attribute off the list; addresses other than http, https,
// mailto, file and relative ones (pictures may also be data:image/); style rules that
// place or stack a box over the page (position, z-index, inset and its sides'
// offsets, transforms) and style sheets brought in with @import. The shell page's content
// policy refuses scripts as well; this keeps them out of the document in the first place.
#pragma once

#include <string>
#include <string_view>

#include "corelib/StrEx.h"

namespace CoreLib {

// True when anything was taken out (an element, an attribute, a comment or a style rule).
// The text is written anew either way (tags and quotes in the cleaner's one spelling). It
// is 8-bit HTML (ASCII tags and attributes).
bool removeActiveHtml(StrEx& html);

// The same over a byte string: the cleaned HTML.
std::string cleanHtml(std::string_view html, bool* changed = nullptr);

// A style sheet (or, with `inlineStyle`, a style attribute's declarations) without the
// rules that place or stack a box, without @import and without script in values.
std::string cleanCss(std::string_view css, bool inlineStyle, bool* changed = nullptr);

}  // namespace CoreLib
