/*
 * Reads the monotonic clock in nanoseconds, so perfFrequency is fixed at one billion and a count
 * difference divided by it gives seconds.
 */
#include "platform/PerfCounter.h"

#include <time.h>

namespace Platform {

std::int64_t perfCounter() noexcept {
  timespec ts;
  if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0) return 0;
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

std::int64_t perfFrequency() noexcept { return 1000000000; }

}  // namespace Platform
