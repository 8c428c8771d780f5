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

// Why typed UTF-8 text cannot be part of a query, empty when it can: the window's own check
// of a typed word (CoreLib::checkTypedText), in the same words.
std::string checkTypedText(std::string_view utf8);

// The engine's text of typed text that checkTypedText accepted.
std::string engineText(std::string_view utf8);

}  // namespace LyrvaneCli
