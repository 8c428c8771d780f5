// libFuzzer target of the orthoepic dictionary reader: each input is written to a file,
// opened as "rus_phonetic.dic" and, when it opens, looked up through every entry.
//   build-fuzz/bin/phoneticdict_fuzz -max_total_time=300 NEW_CORPUS
//   phonetics/testdata/phoneticdict_seeds
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/PhoneticDictWalk.h"
#include "platform/Encoding.h"

namespace {

std::string inputPath() {
  const char* dir = std::getenv("TMPDIR");
  std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (dir ? dir : "/tmp");
  return base + "/lyrvane_phoneticdict_fuzz_" + std::to_string(getpid()) + ".dic";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = inputPath();
  static const std::u16string path16 = Platform::utf8ToUtf16(path);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  fuzzwalk::walkPhoneticDict(path16);
  return 0;
}
