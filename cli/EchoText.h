// Text the user typed, written back for where it goes. A terminal runs control sequences
// (ESC [31m paints it, others retitle the window or answer back) and shows a line reordered
// by direction marks; a browser runs markup. So a query line, a refused item or a value in
// an error message is never written as it came: on a terminal every control character,
// direction or invisible format mark and byte that is no UTF-8 is written as a visible
// escape ("\x1B", "\u202E"); in HTML the same, and then "<", "&" and quotes as references.
#pragma once

#include <string>
#include <string_view>

namespace LyrvaneCli {

std::string echoText(std::string_view utf8);
std::string echoHtml(std::string_view utf8);

}  // namespace LyrvaneCli
