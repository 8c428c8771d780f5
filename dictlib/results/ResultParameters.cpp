/*
 * Keeps a word list's filter and sort settings and stores them as a fixed 28-byte record. The
 * setters report whether anything changed, and the part-of-speech and grammatical-filter setters
 * keep those two fields consistent. write rejects out-of-bounds ranges before writing a byte. read
 * fills every field even when the container runs short, and reports failure only at the end.
 */
#include "dictlib/results/ResultParameters.h"

#include <stdexcept>
#include <utility>

#include "dictlib/container/InpZipFile.h"
#include "dictlib/container/OutZipFile.h"

namespace DictLib {

namespace {

template <typename T>
bool outside(const ValueRange<T>& range, const ValueRange<T>& bounds) {
  return range.lo < bounds.lo || range.hi > bounds.hi;
}

template <typename T>
bool setRange(ValueRange<T>& range, T lo, T hi) {
  // No ordering or bounds check is made here, so lo above hi or an end outside its bounds is
  // stored as given and only caught by hasRangeOutOfBounds.
  if (range.lo == lo && range.hi == hi) return false;
  range.assign(lo, hi);
  return true;
}

template <typename T>
void storeOrdered(ValueRange<T>& range, T a, T b) {
  // A record read with reversed ends, say lo 9 and hi 3, is stored as {3, 9}.
  if (b < a) std::swap(a, b);
  range.assign(a, b);
}

}  // namespace

void ResultParameters::resetFilters() {
  // The constructor calls this, so a new object sorts by part of speech even though the member
  // initialiser says none.
  sortOrder = SortOrder(WordField::partOfSpeech, 0);
  ascending = true;
  syllables = kSyllableBounds;
  partOfSpeech = PartOfSpeechClass::any;
  truncated = 0;
  badness = kBadnessBounds;
  variants = false;
  frequency = kFrequencyBounds;
  gramFilter = DGramInfo();
  initialForm = false;
}

bool ResultParameters::setSortOrder(const SortOrder& order) {
  if (sortOrder.compare(order) == 0) return false;
  sortOrder = order;
  return true;
}

bool ResultParameters::setAscending(bool value) {
  if (ascending == value) return false;
  ascending = value;
  return true;
}

bool ResultParameters::setVariants(bool value) {
  if (variants == value) return false;
  variants = value;
  return true;
}

bool ResultParameters::setSyllableRange(std::int32_t lo, std::int32_t hi) {
  return setRange(syllables, lo, hi);
}

bool ResultParameters::setBadnessRange(std::uint8_t lo, std::uint8_t hi) {
  return setRange(badness, lo, hi);
}

bool ResultParameters::setFrequencyRange(std::uint8_t lo, std::uint8_t hi) {
  return setRange(frequency, lo, hi);
}

bool ResultParameters::setPartOfSpeech(PartOfSpeechClass value) {
  if (partOfSpeech == value) return false;
  partOfSpeech = value;
  PartOfSpeechCategory category;
  category.setFromGramInfo(gramFilter);
  // The existing filter is checked against the new class; a filter whose category maps to another
  // class is replaced by an empty DGramInfo, so the two never disagree.
  if (category.getClass() != value) gramFilter = DGramInfo();
  return true;
}

bool ResultParameters::setGramFilter(const DGramInfo& filter) {
  PartOfSpeechCategory category;
  category.setFromGramInfo(filter);
  const PartOfSpeechClass newClass = category.getClass();
  // False only when both the filter and its derived class already hold; passing the current filter
  // still resyncs partOfSpeech if the two had drifted apart.
  if (gramFilter == filter && partOfSpeech == newClass) return false;
  gramFilter = filter;
  partOfSpeech = newClass;
  return true;
}

bool ResultParameters::hasRangeOutOfBounds() const {
  return outside(syllables, kSyllableBounds) || outside(badness, kBadnessBounds) ||
         outside(frequency, kFrequencyBounds);
}

bool ResultParameters::write(COutZipFile& file) const {
  if (hasRangeOutOfBounds())
    throw std::invalid_argument("ResultParameters::write: a range is out of bounds");
  file.writeByte(sortOrder.key);
  file.writeByte(sortOrder.fromEnd);
  file.writeByte(ascending ? 1 : 0);
  // Twelve single bytes, two 4-byte syllable ends and the 8-byte grammeme set make kRecordSize,
  // 28; read must take the fields in this same order.
  file.writeInt32(static_cast<std::uint32_t>(syllables.lo));
  file.writeInt32(static_cast<std::uint32_t>(syllables.hi));
  file.writeByte(partOfSpeech);
  file.writeByte(truncated);
  file.writeByte(badness.lo);
  file.writeByte(badness.hi);
  file.writeByte(variants ? 1 : 0);
  file.writeByte(frequency.lo);
  file.writeByte(frequency.hi);
  file.writeByte(gramFilter.partOfSpeech);
  file.writeInt64(gramFilter.grammemes);
  file.writeByte(initialForm ? 1 : 0);
  return true;
}

bool ResultParameters::read(CInpZipFile& file) {
  std::uint8_t key = 0, fromEnd = 0, asc = 0, pos = 0, trunc = 0, badLo = 0, badHi = 0, var = 0,
               freqLo = 0, freqHi = 0, gramPos = 0, initial = 0;
  std::uint32_t syllLo = 0, syllHi = 0;
  std::uint64_t grammemes = 0;
  // The && chain stops at the first failed read, leaving the later locals at zero; those zeros are
  // still stored below.
  bool ok = file.readByte(key) && file.readByte(fromEnd) && file.readByte(asc) &&
            file.readInt32(syllLo) && file.readInt32(syllHi) && file.readByte(pos) &&
            file.readByte(trunc) && file.readByte(badLo) && file.readByte(badHi) &&
            file.readByte(var) && file.readByte(freqLo) && file.readByte(freqHi) &&
            file.readByte(gramPos) && file.readInt64(grammemes) && file.readByte(initial);
  sortOrder = SortOrder(key, fromEnd);
  ascending = asc != 0;
  storeOrdered(syllables, static_cast<std::int32_t>(syllLo), static_cast<std::int32_t>(syllHi));
  partOfSpeech = pos;
  truncated = trunc;
  storeOrdered(badness, badLo, badHi);
  variants = var != 0;
  storeOrdered(frequency, freqLo, freqHi);
  gramFilter = DGramInfo(gramPos, grammemes);
  initialForm = initial != 0;
  // Bounds are checked after ordering: a stored frequency of 9 and 3 becomes {3, 9}, whose hi
  // exceeds 8, so read returns false.
  return ok && !hasRangeOutOfBounds();
}

}  // namespace DictLib
