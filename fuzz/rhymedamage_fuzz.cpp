// libFuzzer target of a rhyme search over a damaged rhyme dictionary (fuzz/RhymeDamageWalk.h):
// a damaged block must be reported, never answered as fewer rhymes.
//   build-fuzz/bin/rhymedamage_fuzz -max_total_time=600 NEW_CORPUS
//   rhymelib/testdata/rhymedamage_seeds
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/RhymeDamageWalk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzzwalk::RhymeDamage damage(
      LYRVANE_RHYME_WORDS,
      (access("/dev/shm", W_OK) == 0 ? std::string("/dev/shm") : std::string("/tmp")) +
          "/lyrvane_rhymedamage_" + std::to_string(getpid()));
  if (!damage.ready()) std::abort();
  const fuzzwalk::RhymeDamage::Outcome outcome = damage.run(data, size);
  // A changed file that loads must either be reported damaged or answer in full.
  if (outcome.loaded && !outcome.damaged && !outcome.same) std::abort();
  return 0;
}
