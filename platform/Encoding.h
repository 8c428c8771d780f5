// Conversions between Windows-1251 (the engine's 8-bit text), UTF-8 (console, files
// names, GUI) and UTF-16 (the "wide" strings). Our own tables: the machine has no
// Russian locale, and the engine must not depend on one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

// The UTF-16 code unit of a Windows-1251 byte. 0x98, unassigned in the code page,
// maps to U+0098 so that every byte survives a round trip.
char16_t cp1251ToUnicode(unsigned char c);

// The Windows-1251 byte of a code point, or -1 when the code page has none.
int unicodeToCp1251(char32_t cp);

std::u16string cp1251ToUtf16(std::string_view text);
// Characters the code page cannot hold become `replacement`, one byte per UTF-16 unit,
// so positions stay one-to-one with the wide text.
std::string utf16ToCp1251(std::u16string_view text, char replacement = '?');

std::string cp1251ToUtf8(std::string_view text);
// Invalid UTF-8 sequences and unmappable characters become `replacement`.
std::string utf8ToCp1251(std::string_view text, char replacement = '?');

// The UTF-8 bytes of one code point (at most U+10FFFF, no surrogate) appended to `out`.
void appendUtf8(std::string& out, char32_t cp);

std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

}  // namespace Platform
