// libFuzzer target of the front end's input path (fuzz/FrontEndInputWalk.h): each line of
// the input is split, checked and read as a query word or phrase.
//   build-fuzz/bin/frontend_input_fuzz -max_total_time=600 NEW_CORPUS cli/testdata/input_seeds
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/FrontEndInputWalk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzzwalk::QueryWordReader reader;
  if (!fuzzwalk::walkFrontEndInput(reader, data, size).sound) std::abort();
  return 0;
}
