// The build statistics of a rhyme dictionary: the smallest, largest and mean value of a
// measure over its samples. Stored as {min, max, mean float}; the sample count and the
// running sum live only in memory, to compute the mean.
#pragma once

#include <cstdint>
#include <limits>

namespace RhymeLib {

template <typename T>
struct RhymeStatisticT {
  T min = 0;
  T max = 0;
  float mean = 0;
  std::uint32_t samples = 0;
  double sum = 0;

  void clear() { *this = RhymeStatisticT(); }
  // Values beyond the stored width are kept at its largest value.
  void add(std::uint32_t value) {
    T v = value > std::numeric_limits<T>::max() ? std::numeric_limits<T>::max() : T(value);
    if (samples == 0 || v < min) min = v;
    if (samples == 0 || v > max) max = v;
    ++samples;
    sum += value;
    mean = static_cast<float>(sum / samples);
  }
};

// Letters, syllables: {min byte, max byte, mean}.
using RhymeStatistic = RhymeStatisticT<std::uint8_t>;
// Prefixes per clausula, clausulas per prefix: {min u16, max u16, mean}.
using RhymeCountStatistic = RhymeStatisticT<std::uint16_t>;

}  // namespace RhymeLib
