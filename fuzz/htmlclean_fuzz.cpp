// libFuzzer target of the HTML cleaner (fuzz/HtmlCleanWalk.h): whatever comes in, what comes
// out holds no live markup and cleans to itself.
//   build-fuzz/bin/htmlclean_fuzz -max_total_time=600 NEW_CORPUS corelib/testdata/htmlclean_seeds
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/HtmlCleanWalk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzzwalk::HtmlCleanResult r = fuzzwalk::walkHtmlClean(data, size);
  if (!r.fault.empty()) {
    std::fprintf(stderr, "%s\n%s\n", r.fault.c_str(), r.out.c_str());
    std::abort();
  }
  return 0;
}
