/*
 * Converts text between CP1251 byte strings and QString through the Platform encoding helpers, and
 * builds the display form of a word by inserting a mark character after each stressed letter.
 * `marked` collects stress positions from the word, maps each to a mark, and rebuilds the string
 * letter by letter, so every mark lands right after its letter.
 */
#include "controls/WordText.h"

#include <cstring>
#include <map>

#include "corelib/Alphabet.h"
#include "platform/Encoding.h"

// A negative length means the text ends at a NUL byte. A null pointer gives an empty QString.
QString FromCp1251(const char* text, int length) {
  if (!text) return QString();
  const std::size_t n = length < 0 ? std::strlen(text) : std::size_t(length);
  const std::u16string wide = Platform::cp1251ToUtf16({text, n});
  return QString::fromUtf16(wide.data(), qsizetype(wide.size()));
}

std::string ToCp1251(const QString& text) {
  return Platform::utf16ToCp1251(std::u16string_view(
      reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())));
}

namespace {

// `marks` is ordered by letter position. Primary marks (0x301) are set by assignment, and
// secondary marks (0x300) by `emplace`, so a secondary never replaces a primary at the same
// letter. Positions outside the word are ignored.
template <typename W>
QString marked(const W& word) {
  const char* text = word.c_str();
  const int length = word.length();
  std::map<int, char16_t> marks;  // letter position -> mark after it
  const int secondPrimary = word.getAltStress();
  const int secondary = word.getSecondaryStress();
  const int secondary2 = word.getSecondaryStress2();
  if (word.accent < 0 && secondPrimary < 0 && secondary < 0) return FromCp1251(text, length);
  const CoreLib::Alphabet& alphabet = CoreLib::getCurrentAlphabet();
  auto alwaysStressed = [&](int p) {
    const char c = text[p];
    return alphabet.isVowel(c) && alphabet.isDiacritic(c) && alphabet.isAccented(c);
  };
  // A letter the alphabet treats as always stressed gets no primary mark from `accent`.
  if (word.accent >= 0 && word.accent < length && !alwaysStressed(word.accent))
    marks[word.accent] = 0x301;
  if (secondPrimary >= 0 && secondPrimary < length) marks[secondPrimary] = 0x301;
  if (secondary >= 0 && secondary < length) marks.emplace(secondary, 0x300);
  if (secondary2 >= 0 && secondary2 < length) marks.emplace(secondary2, 0x300);
  QString out;
  out.reserve(length + int(marks.size()));
  const QString plain = FromCp1251(text, length);
  // Each CP1251 byte becomes one QChar, so position i in `plain` is letter i of the word.
  for (int i = 0; i < plain.size(); ++i) {
    out += plain[i];
    auto it = marks.find(i);
    if (it != marks.end()) out += QChar(it->second);
  }
  return out;
}

}  // namespace

QString WordToMarkedText(const CoreLib::WordT<CoreLib::StrEx>& word) { return marked(word); }
QString WordToMarkedText(const CoreLib::WordT<CoreLib::StrT<31>>& word) { return marked(word); }
