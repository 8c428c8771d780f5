// libFuzzer target of the query history reader: each input is written as a history file
// and walked as a dictionary view would use it (fuzz/HistoryWalk.h). A file that does not
// load must lie whole under its ".bad" name; one that loads must save and load back.
//   build-fuzz/bin/history_fuzz -max_total_time=600 NEW_CORPUS appdata/testdata/history_seeds
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/FuzzInput.h"
#include "fuzz/HistoryWalk.h"
#include "platform/Encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzwalk::InputFile input("history");
  if (!input.write(data, size)) return 0;
  const fuzzwalk::HistoryWalkResult r =
      fuzzwalk::walkHistory(Platform::utf16ToUtf8(input.path16()));
  // Losing a user's file, or writing one that does not read back, is a finding.
  if (r.loaded ? !r.reloaded : !r.keptAside) std::abort();
  return 0;
}
