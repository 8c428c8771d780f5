// libFuzzer target of the semantic dictionaries' readers: each input is written to a file
// and read as an XML source when it starts with "<?xml", else as a compiled dictionary;
// when it loads, every entry is walked (fuzz/XmlDictWalk.h).
//   build-fuzz/bin/xmldict_fuzz -max_total_time=300 NEW_CORPUS semantics/testdata/xmldict_seeds
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzInput.h"
#include "fuzz/XmlDictWalk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzwalk::InputFile input("xmldict");
  if (!input.write(data, size)) return 0;
  fuzzwalk::walkXmlDict(input.path16(), fuzzwalk::looksLikeSource(data, size));
  return 0;
}
