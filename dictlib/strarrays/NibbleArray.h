// 4-bit values packed eight to a 32-bit word, the low nibble first (the frequency
// classes of the grammatical dictionary's lemmas).
#pragma once

#include <cstdint>

namespace DictLib {

struct NibbleArray {
  const std::uint32_t* words = nullptr;
  std::int32_t count = 0;

  // Value i (0 <= i < count): 0..15.
  std::uint8_t get(std::int32_t i) const {
    return static_cast<std::uint8_t>((words[i / 8] >> (4 * (i % 8))) & 15);
  }
};

}  // namespace DictLib
