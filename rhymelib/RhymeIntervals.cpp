/*
 * Keeps a rhyme dictionary's interval index, with cells holding cumulative record counts per
 * syllable row and vowel column. Interval sizes are differences of neighbouring cells in flat
 * order, and non-empty intervals get consecutive block numbers. reset sets the shape and zeroes
 * everything, so it comes first.
 */
#include "rhymelib/RhymeIntervals.h"

#include <cstring>
#include <stdexcept>

namespace RhymeLib {

int vowelIndex(char c, const CoreLib::Alphabet& alphabet) {
  char lower = alphabet.toLowerChar(c);
  if (!alphabet.isVowel(lower) || !alphabet.isLower(lower)) return -1;
  int v = alphabet.groupIndex(lower);
  // The index must fit both the alphabet's vowels and the interval columns.
  return v < alphabet.vowelCount() && v < kMaxIntervalVowels ? v : -1;
}

void RhymeIntervals::reset(int rows, int vowels) {
  if (rows < 1 || rows > kMaxRhymeSyllables || vowels < 1 || vowels > kMaxIntervalVowels)
    throw std::invalid_argument("RhymeIntervals::reset: shape out of range");
  _rows = rows;
  _vowels = vowels;
  std::memset(_cells, 0, sizeof _cells);
  clearBlocks();
  _rhymeCount = 0;
}

void RhymeIntervals::clearBlocks() { std::memset(_blocks, 0, sizeof _blocks); }

std::uint32_t RhymeIntervals::size(int row, int vowel) const {
  if (row < 0 || row >= _rows || vowel < 0 || vowel >= _vowels) return 0;
  int k = row * _vowels + vowel;
  // Flat order runs past a row's end. With 10 vowels, row 0 vowel 9 is k = 9 and ends where k = 10
  // (row 1, vowel 0) begins. The last interval ends at rhymeCount.
  std::uint32_t next = k + 1 < intervalCount() ? _flat(k + 1) : _rhymeCount;
  std::uint32_t own = _flat(k);
  return next > own ? next - own : 0;
}

std::uint32_t RhymeIntervals::rowSize(int row) const {
  std::uint32_t n = 0;
  for (int v = 0; v < _vowels; ++v) n += size(row, v);
  return n;
}

bool RhymeIntervals::isConsistent() const {
  if (_flat(0) != 0) return false;
  for (int k = 1; k < intervalCount(); ++k)
    if (_flat(k) < _flat(k - 1)) return false;
  return _flat(intervalCount() - 1) <= _rhymeCount;
}

bool RhymeIntervals::assignBlocks(std::uint32_t firstBlock, std::uint32_t blockCount) {
  clearBlocks();
  std::uint64_t next = firstBlock;
  for (int row = 0; row < _rows; ++row)
    for (int v = 0; v < _vowels; ++v) {
      if (size(row, v) == 0) continue;
      // Block 0 marks an empty interval, and numbers must fit 16 bits. Since `next` is 64-bit, the
      // final check cannot wrap. For example, firstBlock 5 with three non-empty intervals gives 5,
      // 6, 7 and needs a blockCount of 3.
      if (next == 0 || next > 0xFFFF) {
        clearBlocks();
        return false;
      }
      _blocks[row][v] = static_cast<std::uint16_t>(next++);
    }
  if (next != std::uint64_t(firstBlock) + blockCount) {
    clearBlocks();
    return false;
  }
  return true;
}

int RhymeIntervals::intervalOf(const Rhyme& rhyme, const CoreLib::Alphabet& alphabet) const {
  if (rhyme.syllables() < 1 || rhyme.syllables() > _rows) return -1;
  int v = vowelIndex(rhyme.stressedVowel(), alphabet);
  if (v < 0 || v >= _vowels) return -1;
  return (rhyme.syllables() - 1) * _vowels + v;
}

}  // namespace RhymeLib
