// A dictionary's description for the builders, kept as UTF-8 beside the data.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "corelib/BufFile.h"
#include "databuild/ToolFiles.h"
#include "dictlib/dictionary/DictInfo.h"
#include "platform/Encoding.h"

namespace DataTools {

// The description is read by the dictionary's own text reader, which takes
// Windows-1251: the UTF-8 file goes through a temporary copy.
inline bool readInfoXmlUtf8(const std::string& path, DictLib::DictInfo& dict) {
  std::string text;
  if (!readFile(path, text)) return false;
  const std::string cp1251 = Platform::utf8ToCp1251(text);
  char temporary[] = "/tmp/lyrvane_info_XXXXXX";
  const int fd = mkstemp(temporary);
  if (fd < 0) return false;
  bool ok = write(fd, cp1251.data(), cp1251.size()) == ssize_t(cp1251.size());
  close(fd);
  if (ok) {
    CoreLib::CInpBufFile file;
    ok = file.open(Platform::utf8ToUtf16(temporary)) && dict.readInfoXml(file);
  }
  unlink(temporary);
  return ok;
}

}  // namespace DataTools
