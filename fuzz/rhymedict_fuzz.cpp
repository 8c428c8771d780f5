// libFuzzer target of the rhyme dictionary reader: each input is written to a file,
// opened as a rhyme dictionary and, when it opens, walked through all its records.
//   build-fuzz/bin/rhymedict_fuzz -max_total_time=600 NEW_CORPUS rhymelib/testdata/rhymedict_seeds
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzInput.h"
#include "fuzz/RhymeDictWalk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzwalk::InputFile input("rhymedict");
  if (!input.write(data, size)) return 0;
  fuzzwalk::walkRhymeDict(input.path16());
  return 0;
}
