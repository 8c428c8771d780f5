// libFuzzer target of the rhyme dictionary reader: each input is written to a file,
// opened as a rhyme dictionary and, when it opens, walked through all its records.
//   build-fuzz/bin/rhymedict_fuzz -max_total_time=600 NEW_CORPUS rhymelib/testdata/rhymedict_seeds
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/RhymeDictWalk.h"
#include "platform/Encoding.h"

namespace {

std::string inputPath() {
  const char* dir = std::getenv("TMPDIR");
  std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (dir ? dir : "/tmp");
  return base + "/lyrvane_rhymedict_fuzz_" + std::to_string(getpid()) + ".dic";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = inputPath();
  static const std::u16string path16 = Platform::utf8ToUtf16(path);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  fuzzwalk::walkRhymeDict(path16);
  return 0;
}
