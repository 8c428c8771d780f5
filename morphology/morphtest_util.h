// Helpers of the morphology tests: a temporary folder that is removed with the object,
// and whole-file reading and writing.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Encoding.h"

namespace morphtest {

class TempDir {
 public:
  TempDir() {
    static int serial = 0;
    _dir = std::filesystem::temp_directory_path() /
           ("lyrvane_morph_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    std::filesystem::create_directories(_dir);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string path(const std::string& name) const { return (_dir / name).string(); }
  std::u16string path16(const std::string& name) const { return Platform::utf8ToUtf16(path(name)); }

 private:
  std::filesystem::path _dir;
};

inline std::vector<std::uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

}  // namespace morphtest
