// The interval index of a rhyme dictionary: records are grouped by (clausula syllables,
// stressed vowel), and each cell holds the number of records that precede its interval
// in the global order. Intervals follow row by row (syllables ascending), vowels
// ascending within a row; the size of an interval is the next cell (rhymeCount after the
// last) minus its own. Each non-empty interval is one container block.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "corelib/Alphabet.h"
#include "rhymelib/Rhyme.h"

namespace RhymeLib {

class RhymeIntervals {
 public:
  RhymeIntervals() { clear(); }

  // Sets the shape (rows = largest clausula syllables, 1..7; vowels of the alphabet,
  // 1..10) and zeroes every cell.
  void reset(int rows, int vowels);
  void clear() { reset(kMaxRhymeSyllables, kMaxIntervalVowels); }

  int rows() const { return _rows; }
  int vowels() const { return _vowels; }
  int intervalCount() const { return _rows * _vowels; }
  std::uint32_t cell(int row, int vowel) const { return _cells[row][vowel]; }
  void setCell(int row, int vowel, std::uint32_t value) { _cells[row][vowel] = value; }
  std::uint32_t rhymeCount() const { return _rhymeCount; }
  void setRhymeCount(std::uint32_t n) { _rhymeCount = n; }

  // Records of the interval (row = syllables - 1, vowel index); 0 outside the shape or
  // for cells that decrease.
  std::uint32_t size(int row, int vowel) const;
  // Records of a whole row.
  std::uint32_t rowSize(int row) const;

  // The cells never decrease, start at 0 and stay within rhymeCount, so the sizes add
  // up to rhymeCount.
  bool isConsistent() const;

  // The container block of each interval: non-empty intervals get consecutive numbers
  // from firstBlock in interval order, empty ones 0. False when the numbers would not
  // end exactly at firstBlock + blockCount or would not fit into 16 bits.
  bool assignBlocks(std::uint32_t firstBlock, std::uint32_t blockCount);
  std::uint16_t block(int row, int vowel) const { return _blocks[row][vowel]; }
  void clearBlocks();

  // Recomputes every cell from records in compareClausulas order, for `rows` rows and
  // the alphabet's vowels; std::invalid_argument when a record fits no interval or the
  // records are out of interval order.
  // `recordAt(i)` gives record i as a const Rhyme&.
  template <typename RecordAt>
  void rebuild(RecordAt recordAt, int count, int rows, const CoreLib::Alphabet& alphabet) {
    reset(rows, alphabet.vowelCount());
    int previous = -1;
    for (int i = 0; i < count; ++i) {
      int k = intervalOf(recordAt(i), alphabet);
      if (k < 0) throw std::invalid_argument("RhymeIntervals::rebuild: record fits no interval");
      if (k < previous) throw std::invalid_argument("RhymeIntervals::rebuild: out of order");
      for (int j = previous + 1; j <= k; ++j) _flat(j) = static_cast<std::uint32_t>(i);
      previous = k;
    }
    for (int j = previous + 1; j < intervalCount(); ++j)
      _flat(j) = static_cast<std::uint32_t>(count);
    _rhymeCount = static_cast<std::uint32_t>(count);
  }
  // The flat interval number (row x vowels + vowel index) of a record; -1 when its
  // syllables exceed the rows or its stressed vowel is no vowel of the alphabet.
  int intervalOf(const Rhyme& rhyme, const CoreLib::Alphabet& alphabet) const;

 private:
  std::uint32_t& _flat(int k) { return _cells[k / _vowels][k % _vowels]; }
  std::uint32_t _flat(int k) const { return _cells[k / _vowels][k % _vowels]; }

  std::uint32_t _cells[kMaxRhymeSyllables][kMaxIntervalVowels];
  std::uint16_t _blocks[kMaxRhymeSyllables][kMaxIntervalVowels];
  int _rows = kMaxRhymeSyllables;
  int _vowels = kMaxIntervalVowels;
  std::uint32_t _rhymeCount = 0;
};

// The vowel index of a lower- or upper-case vowel in the alphabet's vowel list; -1 for
// any other character or an index beyond the interval columns.
int vowelIndex(char c, const CoreLib::Alphabet& alphabet);

}  // namespace RhymeLib
