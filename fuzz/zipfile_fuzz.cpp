// libFuzzer target of the container reader: each input is written to a file and walked
// through every read path. Build and run (see CMakeLists.txt):
//   build-fuzz/bin/zipfile_fuzz -max_total_time=600 NEW_CORPUS
//   dictlib/container/testdata/zipfile_seeds
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzInput.h"
#include "fuzz/ZipFileWalk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzwalk::InputFile input("zipfile");
  if (!input.write(data, size)) return 0;
  // Both with and without a meter: the meter follows other paths through the reader.
  fuzzwalk::walkContainer(input.path16(), size % 2 == 0);
  return 0;
}
