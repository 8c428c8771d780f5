/*
 * Looks up entry id without any offset, converts at most its first 256 UTF-16 units to
 * Windows-1251 and wraps the bytes in a StrEx; a missing entry gives an empty one.
 */
#include "corelib/ResourceString.h"

#include <algorithm>

#include "platform/Encoding.h"
#include "platform/StringTable.h"

namespace CoreLib {

StrEx loadResourceString(unsigned id) {
  constexpr std::size_t kMaxLength = 256;
  const std::u16string* entry = Platform::findString(id);
  if (!entry) return StrEx();
  std::u16string_view text(*entry);
  std::string bytes = Platform::utf16ToCp1251(text.substr(0, std::min(text.size(), kMaxLength)));
  return StrEx(bytes.c_str());
}

}  // namespace CoreLib
