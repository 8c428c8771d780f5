// libFuzzer target of the grammatical dictionary's readers: word automata and
// "rus_morph.dic" containers (see MorphWalk.h). Build and run (see CMakeLists.txt):
//   build-fuzz/bin/morph_fuzz -max_total_time=600 NEW_CORPUS morphology/testdata/morph_seeds
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "corelib/Alphabet.h"
#include "fuzz/MorphWalk.h"
#include "platform/Encoding.h"

namespace {

std::string inputPath() {
  const char* dir = std::getenv("TMPDIR");
  std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (dir ? dir : "/tmp");
  return base + "/lyrvane_morph_fuzz_" + std::to_string(getpid()) + ".dic";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = inputPath();
  static const std::u16string path16 = Platform::utf8ToUtf16(path);
  CoreLib::setCurrentAlphabet(CoreLib::LangRussian);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  fuzzwalk::walkMorph(path16, data, size);
  return 0;
}
