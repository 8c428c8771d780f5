// The ini store's load-save-load round trip. The input is split into a few values to set
// and the file's bytes: the file is loaded, the values set (those the store refuses are
// skipped), the store saved and loaded again; what the second load holds must be exactly
// what the first store held. The fuzz target and the seed test share it.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>

#include "corelib/IniFile.h"
#include "platform/Encoding.h"

namespace fuzzwalk {

struct IniRoundTrip {
  bool saved = false;
  bool same = false;
  std::size_t values = 0;
};

using IniValues = std::map<std::tuple<std::string, std::string>, std::string>;

inline IniValues iniValues(CoreLib::CIniFile& ini) {
  IniValues values;
  ini.forEachValue(
      [&values](const CoreLib::StrEx& s, const CoreLib::StrEx& k, const CoreLib::StrEx& v) {
        values[{std::string(s.c_str(), std::size_t(s.length())),
                std::string(k.c_str(), std::size_t(k.length()))}] =
            std::string(v.c_str(), std::size_t(v.length()));
      });
  return values;
}

// `folder` must exist and be writable; "Lyrvane.ini" in it is replaced.
inline IniRoundTrip walkIniRoundTrip(const std::string& folder, const std::uint8_t* data,
                                     std::size_t size) {
  IniRoundTrip result;
  // Up to three values first, each as three texts ended by a 0x01 byte.
  std::string texts[9];
  std::size_t at = 0;
  int count = 0;
  const int wanted = size > 0 ? data[0] % 4 : 0;
  if (size > 0) at = 1;
  for (; count < 3 * wanted && at < size; ++at) {
    if (data[at] == 0x01)
      ++count;
    else
      texts[count].push_back(static_cast<char>(data[at]));
  }
  const std::string path = folder + "/Lyrvane.ini";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data) + at, std::streamsize(size - at));
  }
  const std::u16string dir = Platform::utf8ToUtf16(folder);
  IniValues before;
  {
    CoreLib::CIniFile ini(u"Lyrvane.ini", dir);
    for (int v = 0; v + 2 < count; v += 3) {
      try {
        ini.setValue(texts[v].c_str(), texts[v + 1].c_str(),
                     CoreLib::StrEx(texts[v + 2].data(), int(texts[v + 2].size())));
      } catch (const std::invalid_argument&) {
        // A section name or key that could not be read back is refused: no change.
      }
    }
    before = iniValues(ini);
    result.saved = ini.isDirty();
    ini.save();
  }
  CoreLib::CIniFile again(u"Lyrvane.ini", dir);
  const IniValues after = iniValues(again);
  result.values = after.size();
  result.same = after == before;
  return result;
}

}  // namespace fuzzwalk
