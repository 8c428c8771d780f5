/*
 * Reads the list file line by line, converting each line from Windows-1251 to UTF-16; addIfExists
 * keeps only files that open and have a positive length, summing their sizes.
 */
#include "corelib/FileNameList.h"

#include "corelib/BufFile.h"
#include "corelib/Path.h"
#include "platform/Encoding.h"

namespace CoreLib {

FileNameList::FileNameList(std::u16string_view listPath) {
  CInpBufFile file(kDefaultFileBuffer);
  if (!file.open(listPath)) return;
  std::u16string folder = Path(listPath).getDirectoryPath();
  StrEx line;
  try {
    while (file.readLine(line)) {
      std::u16string name = Platform::cp1251ToUtf16({line.c_str(), std::size_t(line.length())});
      Path path(name);
      addIfExists(path.getDirectory().empty() ? folder + name : name);
    }
  } catch (const Platform::FileError&) {
    // What was read so far stays.
  }
}

bool FileNameList::addIfExists(const std::u16string& path) {
  Platform::File file;
  if (!file.open(toSystemPath(path), Platform::File::modeRead)) return false;  // also a folder
  std::int64_t size = file.length();
  if (size <= 0) return false;
  add(path);
  // Summed as unsigned so the total wraps modulo 2^32 instead of overflowing: a 3 GiB file adds
  // 0xC0000000 and turns a zero total negative.
  _totalSize = static_cast<std::int32_t>(static_cast<std::uint32_t>(_totalSize) +
                                         static_cast<std::uint32_t>(size));
  return true;
}

}  // namespace CoreLib
