// libFuzzer target of the ini store's load-save-load round trip (fuzz/IniRoundTripWalk.h):
// what is saved reads back the same.
//   build-fuzz/bin/ini_fuzz -max_total_time=600 NEW_CORPUS corelib/testdata/ini_seeds
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/IniRoundTripWalk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string folder = [] {
    const std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    const std::string dir = base + "/lyrvane_ini_fuzz_" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    return dir;
  }();
  if (!fuzzwalk::walkIniRoundTrip(folder, data, size).same) std::abort();
  return 0;
}
