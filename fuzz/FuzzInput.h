// The file a fuzz target writes each input to before a reader opens it: in memory under
// /dev/shm when that can be written, else in the temporary folder; one per process, so
// parallel fuzzing jobs never share one.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Encoding.h"

namespace fuzzwalk {

class InputFile {
 public:
  // `name` tells the targets' files apart: "/lyrvane_" + name + "_fuzz_" + pid + ".dic".
  explicit InputFile(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (tmp ? tmp : "/tmp");
    _path = base + "/lyrvane_" + name + "_fuzz_" + std::to_string(getpid()) + ".dic";
    _path16 = Platform::utf8ToUtf16(_path);
  }

  // Replaces the file's content with the input; false when the file cannot be written.
  bool write(const std::uint8_t* data, std::size_t size) const {
    std::FILE* f = std::fopen(_path.c_str(), "wb");
    if (!f) return false;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    return true;
  }

  const std::u16string& path16() const { return _path16; }

 private:
  std::string _path;
  std::u16string _path16;
};

}  // namespace fuzzwalk
