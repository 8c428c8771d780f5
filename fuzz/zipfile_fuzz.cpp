// libFuzzer target of the container reader: each input is written to a file and walked
// through every read path. Build and run (see CMakeLists.txt):
//   build-fuzz/bin/zipfile_fuzz -max_total_time=600 NEW_CORPUS dictlib/testdata/zipfile_seeds
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/ZipFileWalk.h"
#include "platform/Encoding.h"

namespace {

std::string inputPath() {
  const char* dir = std::getenv("TMPDIR");
  std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (dir ? dir : "/tmp");
  return base + "/lyrvane_zipfile_fuzz_" + std::to_string(getpid()) + ".dic";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = inputPath();
  static const std::u16string path16 = Platform::utf8ToUtf16(path);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  // Both with and without a meter: the meter follows other paths through the reader.
  fuzzwalk::walkContainer(path16, size % 2 == 0);
  return 0;
}
