// The text of a card for a terminal: the HTML that the outputs write (Windows-1251)
// as plain UTF-8 lines, with the stress drawn by the combining acute accent.
#pragma once

#include <string>
#include <string_view>

namespace LyrvaneCli {

// Tags go; line breaks, the ends of blocks and table rows become line ends, table cells
// are separated by two blanks; the stress markup of the pages (an accent after the
// stressed letter, or the letter underlined) becomes U+0301 after the letter; the usual
// character references are decoded. Blank lines and blanks at the ends of lines go.
std::string cardToText(std::string_view html);

// A word of the engine with its stressed letter (none: -1 or beyond the word) as UTF-8,
// the combining acute accent after that letter unless it bears the stress by itself (ё).
std::string stressedWord(std::string_view cp1251, int accent);

}  // namespace LyrvaneCli
