#include "corelib/TypedText.h"

#include "corelib/Alphabet.h"
#include "platform/Encoding.h"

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

}  // namespace CoreLib
