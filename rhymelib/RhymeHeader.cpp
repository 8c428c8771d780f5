/*
 * Reads and writes the 78-byte rhyme header and checks it against the dictionary's word count.
 * Reading takes the whole block at once and decodes it with a small cursor over little-endian
 * integers and float bit patterns. Writing emits the same fields in the same order. Each statistic
 * is a min, a max and a mean: one-byte bounds for the five letter statistics and 16-bit bounds for
 * the two count statistics. The read and write orders must stay identical, field by field.
 */
#include "rhymelib/RhymeHeader.h"

#include <cstring>

#include "dictlib/container/InpZipFile.h"
#include "dictlib/container/OutZipFile.h"
#include "rhymelib/Rhyme.h"

namespace RhymeLib {

namespace {

class Bytes {
 public:
  explicit Bytes(const std::uint8_t* p) : _p(p) {}
  // Assembles n bytes from the last one down, so bytes 34 12 with n = 2 give 0x1234, then advances
  // past them. Nothing checks bounds; the caller's buffer must hold every field read.
  std::uint32_t u(int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | _p[i];
    _p += n;
    return v;
  }
  float f() {
    std::uint32_t bits = u(4);
    float v;
    // Copying the bits keeps the float's bit pattern exactly as stored, without converting its
    // value.
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }

 private:
  const std::uint8_t* _p;
};

template <typename S>
void readStatistic(Bytes& in, S& s, int width) {
  s.clear();
  s.min = static_cast<decltype(s.min)>(in.u(width));
  s.max = static_cast<decltype(s.max)>(in.u(width));
  s.mean = in.f();
}

template <typename S>
void writeStatistic(DictLib::COutZipFile& out, const S& s) {
  // Bound width follows the type's min field, while readStatistic is given its width explicitly,
  // so the two must agree: 1 for RhymeStatistic and 2 for RhymeCountStatistic.
  if constexpr (sizeof(s.min) == 1) {
    out.writeByte(s.min);
    out.writeByte(s.max);
  } else {
    out.writeInt16(s.min);
    out.writeInt16(s.max);
  }
  std::uint32_t bits;
  std::memcpy(&bits, &s.mean, sizeof bits);
  out.writeInt32(bits);
}

}  // namespace

bool RhymeHeader::readHeader(DictLib::CInpZipFile& file) {
  std::uint8_t raw[storedSize];
  // 4 + 4 + 24 bytes of counts, 5 × 6 bytes of letter statistics and 2 × 8 bytes of count
  // statistics make the 78 bytes.
  if (!file.readItems(DictLib::CZipFile::ItemSpan(raw, storedSize))) return false;
  Bytes in(raw);
  rhymeCount = in.u(4);
  maxRhymeSylls = static_cast<std::uint8_t>(in.u(1));
  maxWordSylls = static_cast<std::uint8_t>(in.u(1));
  maxWordLength = static_cast<std::uint8_t>(in.u(1));
  minPrefixCount = static_cast<std::uint8_t>(in.u(1));
  lemmaCount = in.u(4);
  badLemmaCount = in.u(4);
  emptyParaCount = in.u(4);
  formCount = in.u(4);
  excludedWordCount = in.u(4);
  badWordCount = in.u(4);
  // This order differs from the printed one but must match writeHeader.
  for (RhymeStatistic* s :
       {&WordLength, &WordSyllables, &PrefixLetters, &ClausulaLetters, &FifthStatistic})
    readStatistic(in, *s, 1);
  readStatistic(in, PrefixPerClausula, 2);
  readStatistic(in, ClausulaPerPrefix, 2);
  return true;
}

void RhymeHeader::writeHeader(DictLib::COutZipFile& file) const {
  file.writeInt32(rhymeCount);
  file.writeByte(maxRhymeSylls);
  file.writeByte(maxWordSylls);
  file.writeByte(maxWordLength);
  file.writeByte(minPrefixCount);
  for (std::uint32_t n :
       {lemmaCount, badLemmaCount, emptyParaCount, formCount, excludedWordCount, badWordCount})
    file.writeInt32(n);
  for (const RhymeStatistic* s :
       {&WordLength, &WordSyllables, &PrefixLetters, &ClausulaLetters, &FifthStatistic})
    writeStatistic(file, *s);
  writeStatistic(file, PrefixPerClausula);
  writeStatistic(file, ClausulaPerPrefix);
}

bool RhymeHeader::isConsistent(std::uint32_t wordCount) const {
  // badLemmaCount < lemmaCount is strict, so a header with zero lemmas never passes. The sum is
  // widened to 64 bits so that large 32-bit counts cannot wrap around and pass.
  return rhymeCount <= wordCount && maxRhymeSylls >= 1 && maxRhymeSylls <= kMaxRhymeSyllables &&
         maxRhymeSylls <= maxWordSylls && maxWordSylls <= maxWordLength && minPrefixCount >= 1 &&
         badLemmaCount < lemmaCount && emptyParaCount <= lemmaCount &&
         std::uint64_t(formCount) >=
             std::uint64_t(wordCount) + excludedWordCount + std::uint64_t(badWordCount);
}

}  // namespace RhymeLib
