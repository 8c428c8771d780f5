// Windows-1251 text written in UTF-8 source: "ёлка"_w is converted at compile time to
// the engine's 8-bit text, so no raw UTF-8 Cyrillic literal ever reaches the engine.
//
//   using namespace CoreLib::literals;
//   CoreLib::StrEx s("ёлка"_w);
#pragma once

#include <cstddef>

namespace Platform::detail {

// Entry i is the UTF-16 unit of byte 0x80 + i; unicodeToCp1251 searches it for any code point
// outside ASCII and the block handled directly.
inline constexpr char16_t kCp1251High[128] = {
    0x0402, 0x0403, 0x201a, 0x0453, 0x201e, 0x2026, 0x2020, 0x2021,  //
    0x20ac, 0x2030, 0x0409, 0x2039, 0x040a, 0x040c, 0x040b, 0x040f,  //
    0x0452, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014,  //
    0x0098, 0x2122, 0x0459, 0x203a, 0x045a, 0x045c, 0x045b, 0x045f,  //
    0x00a0, 0x040e, 0x045e, 0x0408, 0x00a4, 0x0490, 0x00a6, 0x00a7,  //
    0x0401, 0x00a9, 0x0404, 0x00ab, 0x00ac, 0x00ad, 0x00ae, 0x0407,  //
    0x00b0, 0x00b1, 0x0406, 0x0456, 0x0491, 0x00b5, 0x00b6, 0x00b7,  //
    0x0451, 0x2116, 0x0454, 0x00bb, 0x0458, 0x0405, 0x0455, 0x0457,  //
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  //
    0x0418, 0x0419, 0x041a, 0x041b, 0x041c, 0x041d, 0x041e, 0x041f,  //
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  //
    0x0428, 0x0429, 0x042a, 0x042b, 0x042c, 0x042d, 0x042e, 0x042f,  //
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  //
    0x0438, 0x0439, 0x043a, 0x043b, 0x043c, 0x043d, 0x043e, 0x043f,  //
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  //
    0x0448, 0x0449, 0x044a, 0x044b, 0x044c, 0x044d, 0x044e, 0x044f,  //
};

constexpr int unicodeToCp1251(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  // The contiguous block maps arithmetically, without the table search: code point 0x0411 gives
  // 0x0411 - 0x0410 + 0xC0 = 0xC1.
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<int>(cp - 0x0410 + 0xC0);
  for (int i = 0; i < 128; ++i)
    if (kCp1251High[i] == cp) return 0x80 + i;
  return -1;
}

template <std::size_t N>
struct Cp1251Text {
  char data[N]{};
  // Converts the UTF-8 literal; a character outside the code page does not compile.
  consteval Cp1251Text(const char (&s)[N]) {
    std::size_t o = 0;
    // The bound i + 1 < N skips the literal's terminating zero, and each multi-byte sequence
    // shrinks to one byte, so o never passes i and the zero-initialised tail of data keeps the
    // result terminated.
    for (std::size_t i = 0; i + 1 < N;) {
      unsigned char c = static_cast<unsigned char>(s[i]);
      char32_t cp;
      if (c < 0x80) {
        cp = c;
        i += 1;
      } else if ((c & 0xE0) == 0xC0) {
        // For the two-byte sequence 0xD0 0x91 this gives (0x10 << 6) | 0x11 = 0x411, which the
        // block rule turns into 0xC1.
        cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F);
        i += 2;
      } else if ((c & 0xF0) == 0xE0) {
        cp = ((c & 0x0F) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3F) << 6) |
             (static_cast<unsigned char>(s[i + 2]) & 0x3F);
        i += 3;
      } else {
        // Four-byte sequences and stray continuation bytes land here; a throw during consteval
        // evaluation makes the literal ill-formed, so the error shows at compile time.
        throw "character outside Windows-1251";
      }
      int b = unicodeToCp1251(cp);
      if (b < 0) throw "character outside Windows-1251";
      data[o++] = static_cast<char>(b);
    }
  }
};

template <Cp1251Text T>
struct Cp1251Holder {
  // A static constexpr member gives each distinct literal one object with static storage, so the
  // pointer that _w returns stays valid for the whole run.
  static constexpr Cp1251Text value = T;
};

}  // namespace Platform::detail

namespace CoreLib::literals {

template <Platform::detail::Cp1251Text T>
constexpr const char* operator""_w() {
  // The literal reaches this operator as a class-type template argument, so Cp1251Text's consteval
  // constructor converts it before the pointer is taken.
  return Platform::detail::Cp1251Holder<T>::value.data;
}

}  // namespace CoreLib::literals
