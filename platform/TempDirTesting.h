// A temporary folder for tests: made under the system's temporary folder with a name of
// its own (a prefix, the process and a serial number), removed with all it holds when
// the object goes.
//
// Include from tests only.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/Encoding.h"

namespace Platform::Testing {

class TempDir {
 public:
  explicit TempDir(std::string_view prefix) {
    static int serial = 0;
    _dir = std::filesystem::temp_directory_path() /
           (std::string(prefix) + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    std::filesystem::create_directories(_dir);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(_dir, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& dir() const { return _dir; }
  std::string path(const std::string& name) const { return (_dir / name).string(); }
  std::u16string path16(const std::string& name) const { return utf8ToUtf16(path(name)); }

 private:
  std::filesystem::path _dir;
};

}  // namespace Platform::Testing
