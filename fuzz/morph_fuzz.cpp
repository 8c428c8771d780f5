// libFuzzer target of the grammatical dictionary's readers: word automata and
// "rus_morph.dic" containers (see MorphWalk.h). Build and run (see CMakeLists.txt):
//   build-fuzz/bin/morph_fuzz -max_total_time=600 NEW_CORPUS morphology/testdata/morph_seeds
#include <cstddef>
#include <cstdint>

#include "corelib/Alphabet.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/MorphWalk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzwalk::InputFile input("morph");
  CoreLib::setCurrentAlphabet(CoreLib::LangRussian);
  if (!input.write(data, size)) return 0;
  fuzzwalk::walkMorph(input.path16(), data, size);
  return 0;
}
