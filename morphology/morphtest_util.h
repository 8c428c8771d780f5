// Helpers of the morphology tests: a temporary folder that is removed with the object,
// and whole-file reading and writing.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/TempDirTesting.h"

namespace morphtest {

class TempDir : public Platform::Testing::TempDir {
 public:
  TempDir() : Platform::Testing::TempDir("lyrvane_morph_") {}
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
