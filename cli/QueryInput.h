// The front end's input path: command-line arguments and batch lines split into query
// words and NAME=VALUE items, and typed UTF-8 text checked before it becomes the engine's
// Windows-1251 text. Input the engine cannot hold is refused with a reason here, never
// handed on to be answered in part.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace LyrvaneCli {

// The items of a batch line, split at blanks (space, tab, carriage return).
std::vector<std::string> splitBlanks(std::string_view text);

// A NAME=VALUE item: a name of letters only, then "=". False for a query word.
bool splitParameter(std::string_view item, std::string& name, std::string& value);

// Why typed UTF-8 text cannot be part of a query, empty when it can: bytes that are no
// UTF-8, a NUL or another control character (a tab is a blank), or a character the
// dictionaries' code page cannot hold (an emoji, a letter of another script). A combining
// acute or grave accent is the typed stress mark.
std::string checkTypedText(std::string_view utf8);

// The engine's text of typed text that checkTypedText accepted.
std::string engineText(std::string_view utf8);

}  // namespace LyrvaneCli
