/*
 * Converts text between Windows-1251 bytes, UTF-8 and UTF-16, taking the single-byte mapping from
 * the compile-time table and search in Cp1251Literal.h, so literals and runtime text agree. UTF-8
 * input passes through decodeUtf8, which rejects malformed, overlong, surrogate and out-of-range
 * sequences; the callers turn each rejection into a replacement byte or U+FFFD, so a conversion
 * never stops early. Every UTF-8 output is built by appendUtf8.
 */
#include "platform/Encoding.h"

#include "platform/Cp1251Literal.h"

namespace Platform {

char16_t cp1251ToUnicode(unsigned char c) {
  // Bytes below 0x80 pass through unchanged; the others index the table by c - 0x80.
  return c < 0x80 ? char16_t(c) : detail::kCp1251High[c - 0x80];
}

int unicodeToCp1251(char32_t cp) { return detail::unicodeToCp1251(cp); }

std::u16string cp1251ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char c : text) out.push_back(cp1251ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

std::string utf16ToCp1251(std::u16string_view text, char replacement) {
  std::string out;
  out.reserve(text.size());
  for (char16_t u : text) {
    // Each UTF-16 unit is looked up alone, so a surrogate half finds no byte and becomes the
    // replacement, keeping one output byte per input unit.
    int b = unicodeToCp1251(u);
    out.push_back(b < 0 ? replacement : static_cast<char>(b));
  }
  return out;
}

namespace {

// Decodes one UTF-8 sequence at `i`; returns U+FFFD-like -1 on a bad sequence and
// advances past at least one byte.
long decodeUtf8(std::string_view s, size_t& i) {
  // The lead byte is consumed before any check, so a bad lead costs exactly one byte and the
  // callers' loops always move forward.
  unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int extra;
  long cp;
  if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    return -1;
  }
  for (int k = 0; k < extra; ++k) {
    // A truncated or non-continuation byte is not consumed, so the next call reads it again as a
    // new lead.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  static const long kMin[] = {0, 0x80, 0x800, 0x10000};
  // kMin rejects overlong forms: 0xC0 0x80 decodes to 0 with extra = 1, which is below 0x80, so it
  // gives -1.
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  return cp;
}

}  // namespace

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string cp1251ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text) appendUtf8(out, cp1251ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

std::string utf8ToCp1251(std::string_view text, char replacement) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    long cp = decodeUtf8(text, i);
    int b = cp < 0 ? -1 : unicodeToCp1251(static_cast<char32_t>(cp));
    out.push_back(b < 0 ? replacement : static_cast<char>(b));
  }
  return out;
}

std::u16string utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    long cp = decodeUtf8(text, i);
    if (cp < 0) cp = 0xFFFD;
    // Example: 0x1F600 minus 0x10000 is 0xF600, giving the high unit 0xD800 + 0x3D = 0xD83D and
    // the low unit 0xDC00 + 0x200 = 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    appendUtf8(out, cp);
  }
  return out;
}

}  // namespace Platform
