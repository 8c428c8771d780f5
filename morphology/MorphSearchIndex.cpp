#include "morphology/MorphSearchIndex.h"

#include <cstring>

#include "morphology/MorphDict.h"

namespace DictLib {

namespace {

// The length of a lemma line's stem: the letters before its "+".
int stemLength(const char* line) {
  const char* plus = std::strchr(line, '+');
  return plus ? static_cast<int>(plus - line) : -1;
}

}  // namespace

const MorphSearchIndex* MorphDict::searchIndex() {
  // Built once from data that never change while loaded; the ending cache it needs is
  // filled before the lock is taken (it takes the same lock).
  if (isLoaded() && _endings.isLoaded()) fillEndingCache();
  std::lock_guard<std::mutex> lock(_cacheLock);
  if (!_searchIndex && isLoaded() && _stems.getCount() > 0 && !_stems.isAttached() &&
      _endings.isLoaded())
    _searchIndex = std::make_unique<MorphSearchIndex>(*this);
  return _searchIndex.get();
}

const MorphSearchIndex* MorphDict::searchIndexWhenWorthIt() {
  // About what the build costs in analyses by bisection over the sorted lines.
  constexpr int kAnalysesBeforeIndex = 200;
  if (_analysesWithoutIndex.load(std::memory_order_relaxed) < kAnalysesBeforeIndex) {
    ++_analysesWithoutIndex;
    std::lock_guard<std::mutex> lock(_cacheLock);
    return _searchIndex.get();
  }
  return searchIndex();
}

std::uint32_t MorphSearchIndex::hash(const char* text, int length) {
  std::uint32_t h = 2166136261u;
  for (int i = 0; i < length; ++i) h = (h ^ static_cast<unsigned char>(text[i])) * 16777619u;
  return h;
}

void MorphSearchIndex::Table::make(int items) {
  std::size_t size = 16;
  while (size < static_cast<std::size_t>(items) * 2) size *= 2;
  slots.assign(size, 0);
  // Room for every value plus one (0 marks an empty slot); the rest is the hash's tag.
  valueBits = 1;
  while (valueBits < 32 && (std::uint64_t(1) << valueBits) <= std::uint64_t(items)) ++valueBits;
}

void MorphSearchIndex::Table::insert(std::uint32_t hash, std::int32_t value) {
  const std::size_t mask = slots.size() - 1;
  std::size_t slot = hash & mask;
  while (slots[slot] != 0) slot = (slot + 1) & mask;
  slots[slot] = tagOf(hash) | (std::uint32_t(value) + 1);
}

MorphSearchIndex::MorphSearchIndex(MorphDict& dict) : _dict(dict) {
  const int endings = dict.getEndings().wordCount();
  _endings.make(endings);
  for (int n = 0; n < endings; ++n) {
    const char* text = dict.endingText(n);
    if (text) _endings.insert(hash(text, static_cast<int>(std::strlen(text))), n);
  }

  ZipStrArray& lines = dict.stems();
  const int count = lines.getCount();
  _stems.make(count);
  const char* previous = nullptr;
  int previousLength = -1;
  for (int i = 0; i < count; ++i) {
    const char* line = lines.itemAt(i);
    const int length = stemLength(line);
    if (length < 0) continue;
    // Only the first line of a run of one stem goes in.
    if (previous && length == previousLength &&
        std::strncmp(previous, line, std::size_t(length)) == 0)
      continue;
    previous = line;
    previousLength = length;
    _stems.insert(hash(line, length), i);
  }
}

int MorphSearchIndex::endingNumber(const char* text, int length) const {
  return _endings.find(hash(text, length), [&](std::int32_t n) {
    const char* ending = _dict.endingText(n);
    return ending && std::strncmp(ending, text, std::size_t(length)) == 0 && ending[length] == '\0';
  });
}

int MorphSearchIndex::firstLineOfStem(const char* text, int length) const {
  ZipStrArray& lines = _dict.stems();
  return _stems.find(hash(text, length), [&](std::int32_t i) {
    const char* line = lines.itemAt(i);
    return std::strncmp(line, text, std::size_t(length)) == 0 && line[length] == '+';
  });
}

}  // namespace DictLib
