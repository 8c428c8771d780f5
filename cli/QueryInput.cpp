/*
 * Splits batch lines into blank-separated items, tells NAME=VALUE items from query words, and
 * hands typed UTF-8 text to the core library to be checked and turned into engine text.
 */
#include "cli/QueryInput.h"

#include "corelib/TypedText.h"
#include "platform/Encoding.h"

namespace LyrvaneCli {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

std::vector<std::string> splitBlanks(std::string_view text) {
  std::vector<std::string> items;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isBlank(text[i])) ++i;
    std::size_t j = i;
    while (j < text.size() && !isBlank(text[j])) ++j;
    // A run of blanks, or blanks at either end, gives no item: "a  b " yields two items.
    if (j > i) items.emplace_back(text.substr(i, j - i));
    i = j;
  }
  return items;
}

bool splitParameter(std::string_view item, std::string& name, std::string& value) {
  const std::size_t eq = item.find('=');
  // An item with no '=' or starting with one is a query word; the value may be empty ("Quality=").
  if (eq == std::string_view::npos || eq == 0) return false;
  for (std::size_t i = 0; i < eq; ++i) {
    const char c = item[i];
    // Any digit or other non-letter before '=' keeps the item a query word, so "a1=b" stays one.
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  name = item.substr(0, eq);
  value = item.substr(eq + 1);
  return true;
}

std::string checkTypedText(std::string_view utf8) {
  return CoreLib::typedTextRefusal(CoreLib::checkTypedText(utf8));
}

std::string engineText(std::string_view utf8) { return CoreLib::typedTextToAnsi(utf8).c_str(); }

}  // namespace LyrvaneCli
