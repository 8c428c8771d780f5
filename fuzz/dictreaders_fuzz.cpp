// libFuzzer target of the small readers of stored data (see DictReadersWalk.h): the first
// byte of each input picks the reader, the rest is what it reads.
//   build-fuzz/bin/dictreaders_fuzz -max_total_time=300 NEW_CORPUS
//   dictlib/testdata/dictreaders_seeds
#include <cstddef>
#include <cstdint>

#include "fuzz/DictReadersWalk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzwalk::walkDictReaders(data, size);
  return 0;
}
