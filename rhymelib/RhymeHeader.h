// The rhyme header of a rhyme dictionary: the counts and limits of its build and its
// statistics. Stored right after the dictionary's description (or its style sheet),
// 78 bytes, little-endian:
//   rhymeCount u32; maxRhymeSylls, maxWordSylls, maxWordLength, minPrefixCount bytes;
//   lemmaCount, badLemmaCount, emptyParaCount, formCount, excludedWordCount,
//   badWordCount u32; five statistics {min byte, max byte, mean float} (WordLength,
//   WordSyllables, PrefixLetters, ClausulaLetters and one no output shows);
//   PrefixPerClausula and ClausulaPerPrefix {min u16, max u16, mean float}.
#pragma once

#include <cstdint>

#include "rhymelib/RhymeStatistic.h"

namespace DictLib {
class CInpZipFile;
class COutZipFile;
}  // namespace DictLib

namespace RhymeLib {

struct RhymeHeader {
  static constexpr std::uint32_t storedSize = 78;

  std::uint32_t rhymeCount = 0;
  std::uint8_t maxRhymeSylls = 7;
  std::uint8_t maxWordSylls = 10;
  std::uint8_t maxWordLength = 20;
  std::uint8_t minPrefixCount = 1;
  std::uint32_t lemmaCount = 0;
  std::uint32_t badLemmaCount = 0;
  std::uint32_t emptyParaCount = 0;
  std::uint32_t formCount = 0;
  std::uint32_t excludedWordCount = 0;
  std::uint32_t badWordCount = 0;
  RhymeStatistic WordLength;
  RhymeStatistic WordSyllables;
  RhymeStatistic PrefixLetters;
  RhymeStatistic ClausulaLetters;
  RhymeStatistic FifthStatistic;  // read, kept and written unchanged
  RhymeCountStatistic PrefixPerClausula;
  RhymeCountStatistic ClausulaPerPrefix;

  // The defaults before loading; every count and statistic zero.
  void clearHeader() { *this = RhymeHeader(); }

  // Reads the 78 bytes at the container's position; false on a short read.
  bool readHeader(DictLib::CInpZipFile& file);
  void writeHeader(DictLib::COutZipFile& file) const;
  // The open checks against the dictionary's word count: rhymeCount <= words;
  // 1 <= maxRhymeSylls <= 7 (the rows of the interval index) and maxRhymeSylls <=
  // maxWordSylls <= maxWordLength; minPrefixCount >= 1; badLemmaCount < lemmaCount;
  // emptyParaCount <= lemmaCount; formCount >= words + excluded + bad words.
  bool isConsistent(std::uint32_t wordCount) const;
};

}  // namespace RhymeLib
