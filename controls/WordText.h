// Engine text on screen: the one crossing between Windows-1251 engine text and QString,
// both ways, and the marked form of a stressed word that lists and tooltips show
// (combining accents after the stressed letters).
#pragma once

#include <QString>
#include <string>

#include "corelib/FixedStr.h"
#include "corelib/StrEx.h"
#include "corelib/Word.h"

QString FromCp1251(const char* text, int length = -1);
inline QString FromCp1251(const CoreLib::StrEx& text) {
  return FromCp1251(text.c_str(), text.length());
}
// Characters the code page lacks become "?", one byte per UTF-16 unit.
std::string ToCp1251(const QString& text);
inline CoreLib::StrEx ToCp1251Text(const QString& text) {
  return CoreLib::StrEx(ToCp1251(text).c_str());
}

// The word's text with U+0301 after a primary (and a second primary) stress, except on a
// letter that always bears the stress (ё), and U+0300 after secondary stresses. A word
// with no determined stress is returned unmarked.
QString WordToMarkedText(const CoreLib::WordT<CoreLib::StrEx>& word);
QString WordToMarkedText(const CoreLib::WordT<CoreLib::StrT<31>>& word);
