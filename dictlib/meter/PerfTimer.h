// One reading of the performance counter: throttles progress reports and times searches.
#pragma once

#include <cstdint>

namespace DictLib {

class PerfTimer {
 public:
  PerfTimer() = default;
  explicit PerfTimer(std::int64_t value) : _value(value) {}

  // The current reading; 0 (no reading) when the counter cannot be read.
  static PerfTimer now();

  std::int64_t value() const { return _value; }
  bool isSet() const { return _value != 0; }
  void clear() { _value = 0; }

  // Advances by the counts of `ms` milliseconds, rounded half away from zero. The count is
  // kept in 64 bits so long spans do not wrap.
  void addMilliseconds(std::int64_t ms);
  PerfTimer operator+(std::int64_t ms) const;

  bool isBefore(const PerfTimer& other) const { return _value < other._value; }
  bool differs(const PerfTimer& other) const { return _value != other._value; }
  static bool differs(const PerfTimer& a, const PerfTimer& b) { return a.differs(b); }

 private:
  std::int64_t _value = 0;
};

}  // namespace DictLib
