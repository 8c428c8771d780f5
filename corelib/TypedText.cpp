#include "corelib/TypedText.h"

#include <cstdio>

#include "corelib/Alphabet.h"
#include "platform/Encoding.h"
#include "platform/StringTable.h"

namespace CoreLib {

StrEx typedTextToAnsi(std::u16string_view text) {
  const Alphabet& alphabet = getCurrentAlphabet();
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (u == 0x0301) {
      out.push_back(alphabet.primaryStressMark());
    } else if (u == 0x0300) {
      out.push_back(alphabet.secondaryStressMark());
    } else if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
               text[i + 1] <= 0xDFFF) {
      out.push_back('?');  // one character outside the code page, in two units
      ++i;
    } else {
      const int b = Platform::unicodeToCp1251(u);
      out.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
  }
  return StrEx(out.c_str(), static_cast<int>(out.size()));
}

StrEx typedTextToAnsi(std::string_view utf8) {
  return typedTextToAnsi(std::u16string_view(Platform::utf8ToUtf16(utf8)));
}

namespace {

constexpr char32_t kBadUnit = 0xFFFFFFFF;

// The code point of the UTF-8 sequence at `at` (moved past it), or kBadUnit for bytes that
// are no UTF-8: a stray continuation byte, a sequence cut short, an overlong form, a
// surrogate or a value above U+10FFFF.
char32_t decodeUtf8(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  int extra;
  char32_t cp, least;
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, cp = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, cp = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, cp = lead & 0x07, least = 0x10000;
  } else {
    return kBadUnit;
  }
  for (int i = 0; i < extra; ++i) {
    if (at >= text.size()) return kBadUnit;
    const auto c = static_cast<unsigned char>(text[at]);
    if ((c & 0xC0) != 0x80) return kBadUnit;
    cp = cp << 6 | (c & 0x3F);
    ++at;
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kBadUnit;
  return cp;
}

char32_t decodeUtf16(std::u16string_view text, std::size_t& at) {
  const char16_t u = text[at++];
  if (u < 0xD800 || u > 0xDFFF) return u;
  if (u <= 0xDBFF && at < text.size() && text[at] >= 0xDC00 && text[at] <= 0xDFFF)
    return 0x10000 + ((char32_t(u) - 0xD800) << 10) + (text[at++] - 0xDC00);
  return kBadUnit;
}

bool isBlank(char32_t cp) { return cp == ' ' || cp == '\t' || cp == 0xA0; }
bool isStressMark(char32_t cp) { return cp == 0x0301 || cp == 0x0300; }

// The vowels of the letters the dictionaries' code page holds (Russian, Ukrainian,
// Belarusian and Latin), whatever the current alphabet: the check answers the same in every
// program and at any moment.
bool isVowelCharacter(char32_t cp) {
  static constexpr std::u32string_view vowels = U"аеёиоуыэюяАЕЁИОУЫЭЮЯіїєІЇЄaeiouyAEIOUY";
  return vowels.find(cp) != std::u32string_view::npos;
}

// The one walk of both encodings: each character is checked as it comes, and the walk
// ends at the first fault, so a huge text costs no more than one pass.
template <typename Text, typename Decode>
TypedTextCheck checkCharacters(Text text, Decode decode) {
  TypedTextCheck check;
  auto refuse = [&check](TypedTextFault fault, std::size_t at, char32_t cp) {
    check.fault = fault;
    check.at = at;
    check.character = cp;
    return check;
  };
  std::size_t length = 0, wordLetters = 0;
  char32_t previous = ' ';
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    const char32_t cp = decode(text, at);
    if (cp == kBadUnit) return refuse(TypedTextFault::notUtf8, start + 1, 0);
    if ((cp < 0x20 && cp != '\t') || cp == 0x7F || (cp >= 0x80 && cp < 0xA0))
      return refuse(TypedTextFault::control, start + 1, cp);
    if (isStressMark(cp)) {
      if (!isVowelCharacter(previous))
        return refuse(TypedTextFault::strayStressMark, start + 1, cp);
      previous = cp;
      continue;
    }
    if (Platform::unicodeToCp1251(cp) < 0)
      return refuse(TypedTextFault::foreignCharacter, start + 1, cp);
    wordLetters = isBlank(cp) ? 0 : wordLetters + 1;
    if (wordLetters > kMaxTypedWordLetters)
      return refuse(TypedTextFault::wordTooLong, start + 1, cp);
    if (++length > kMaxTypedTextLength) return refuse(TypedTextFault::phraseTooLong, start + 1, cp);
    previous = cp;
  }
  return check;
}

std::string tableText(unsigned id) {
  const std::u16string* text = Platform::findString(id);
  return text ? Platform::utf16ToUtf8(*text) : std::string();
}

// The text of entry `id` with its "%s" replaced by `detail`.
std::string tableText(unsigned id, const std::string& detail) {
  std::string text = tableText(id);
  const std::size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, detail);
  return text;
}

std::string codePointName(char32_t cp) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04lX", static_cast<unsigned long>(cp));
  return name;
}

}  // namespace

TypedTextCheck checkTypedText(std::string_view utf8) { return checkCharacters(utf8, decodeUtf8); }

TypedTextCheck checkTypedText(std::u16string_view text) {
  return checkCharacters(text, decodeUtf16);
}

std::string typedTextRefusal(const TypedTextCheck& check) {
  // The string table's entries of the refusals; the length ones are the rhyme query's own.
  switch (check.fault) {
    case TypedTextFault::none:
      return std::string();
    case TypedTextFault::notUtf8:
      return tableText(1440, std::to_string(check.at));
    case TypedTextFault::control:
      return tableText(1442, codePointName(check.character));
    case TypedTextFault::foreignCharacter: {
      std::u16string one;
      if (check.character >= 0x10000) {
        one.push_back(char16_t(0xD800 + ((check.character - 0x10000) >> 10)));
        one.push_back(char16_t(0xDC00 + ((check.character - 0x10000) & 0x3FF)));
      } else {
        one.push_back(char16_t(check.character));
      }
      // A mark that changes the direction of the text or is not seen is named only.
      const bool invisible = (check.character >= 0x200B && check.character <= 0x200F) ||
                             (check.character >= 0x202A && check.character <= 0x202E) ||
                             (check.character >= 0x2066 && check.character <= 0x2069) ||
                             check.character == 0xFEFF;
      return tableText(invisible ? 1448 : 1444, invisible
                                                    ? codePointName(check.character)
                                                    : "«" + Platform::utf16ToUtf8(one) + "» (" +
                                                          codePointName(check.character) + ")");
    }
    case TypedTextFault::strayStressMark:
      return tableText(1446);
    case TypedTextFault::wordTooLong:
      return tableText(1205);
    case TypedTextFault::phraseTooLong:
      return tableText(1764);
  }
  return std::string();
}

}  // namespace CoreLib
