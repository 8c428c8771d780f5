// The hand-kept lists of stressed words in data/ ("ко'лос", "до утра'"): UTF-8 text, one
// entry a line, "#" starting a comment line, the stress an apostrophe after its vowel.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "databuild/Cp1251Letters.h"
#include "platform/Encoding.h"

namespace DataTools {

// Calls `take(number, text, stress)` for every line that is neither blank nor a comment:
// `text` in Windows-1251 without its mark, `stress` the index of the stressed vowel, or -1
// where the line has no single mark after a lower-case vowel. Stops at the first line
// `take` refuses and returns false.
template <class Take>
bool forEachStressedLine(std::string_view text, Take take) {
  for (std::size_t number = 1; !text.empty(); ++number) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    std::string word = Platform::utf8ToCp1251(line, '\0');
    const std::size_t mark = word.find('\'');
    int stress = -1;
    if (mark != std::string::npos && mark > 0 && word.find('\'', mark + 1) == std::string::npos &&
        isLowerVowel(word[mark - 1])) {
      word.erase(mark, 1);
      stress = int(mark) - 1;
    }
    if (!take(number, word, stress)) return false;
  }
  return true;
}

}  // namespace DataTools
