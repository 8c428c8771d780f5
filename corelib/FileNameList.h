// A list file of file names, one a line (Windows-1251): the names of the files that
// exist, in list order, with their total size.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "corelib/SortedArray.h"

namespace CoreLib {

class FileNameList : public CSortedArray<std::u16string> {
 public:
  // Reads the list. A name without a folder is looked up in the list file's own folder;
  // any other is taken as it stands. Lines are not trimmed. A list that cannot be opened,
  // or a read error, leaves the names read so far.
  explicit FileNameList(std::u16string_view listPath);

  // Adds the name when it is an existing, non-empty file that is no folder.
  bool addIfExists(const std::u16string& path);
  // The sum of the low 32 bits of the listed files' sizes.
  std::int32_t getTotalSize() const noexcept { return _totalSize; }

 private:
  std::int32_t _totalSize = 0;
};

}  // namespace CoreLib
