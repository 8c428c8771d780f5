// A high-resolution monotonic counter for throttling progress reports and timing
// searches. Unaffected by changes of the wall clock.
#pragma once

#include <cstdint>

namespace Platform {

// The current count; 0 when the clock cannot be read.
std::int64_t perfCounter() noexcept;
// Counts per second.
std::int64_t perfFrequency() noexcept;

}  // namespace Platform
