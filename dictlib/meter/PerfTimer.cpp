/*
 * Turns counter readings into time stamps that milliseconds can be added to, converting through
 * the counter frequency in double precision and rounding back to counts.
 */
#include "dictlib/meter/PerfTimer.h"

#include <cmath>

#include "platform/PerfCounter.h"

namespace DictLib {

PerfTimer PerfTimer::now() { return PerfTimer(Platform::perfCounter()); }

void PerfTimer::addMilliseconds(std::int64_t ms) {
  double counts = static_cast<double>(Platform::perfFrequency()) * static_cast<double>(ms) / 1000.0;
  _value += std::llround(counts);
}

PerfTimer PerfTimer::operator+(std::int64_t ms) const {
  PerfTimer t(*this);
  t.addMilliseconds(ms);
  return t;
}

}  // namespace DictLib
