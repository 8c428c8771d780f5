// libFuzzer target of the orthoepic dictionary reader: each input is written to a file,
// opened as "rus_phonetic.dic" and, when it opens, looked up through every entry.
//   build-fuzz/bin/phoneticdict_fuzz -max_total_time=300 NEW_CORPUS
//   phonetics/testdata/phoneticdict_seeds
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzInput.h"
#include "fuzz/PhoneticDictWalk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzwalk::InputFile input("phoneticdict");
  if (!input.write(data, size)) return 0;
  fuzzwalk::walkPhoneticDict(input.path16());
  return 0;
}
