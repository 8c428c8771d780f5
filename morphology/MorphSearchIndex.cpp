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

std::vector<MorphSearchIndex::Slot> MorphSearchIndex::makeTable(int items) {
  std::size_t size = 16;
  while (size < static_cast<std::size_t>(items) * 2) size *= 2;
  return std::vector<Slot>(size);
}

void MorphSearchIndex::insert(std::vector<Slot>& table, std::uint32_t h, std::int32_t value) {
  const std::size_t mask = table.size() - 1;
  std::size_t slot = h & mask;
  while (table[slot].value >= 0) slot = (slot + 1) & mask;
  table[slot] = Slot{value, h};
}

MorphSearchIndex::MorphSearchIndex(MorphDict& dict) : _dict(dict) {
  const int endings = dict.getEndings().wordCount();
  _endings = makeTable(endings);
  for (int n = 0; n < endings; ++n) {
    const char* text = dict.endingText(n);
    if (text) insert(_endings, hash(text, static_cast<int>(std::strlen(text))), n);
  }

  ZipStrArray& lines = dict.stems();
  const int count = lines.getCount();
  _stems = makeTable(count);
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
    insert(_stems, hash(line, length), i);
  }
}

int MorphSearchIndex::endingNumber(const char* text, int length) const {
  const std::size_t mask = _endings.size() - 1;
  const std::uint32_t h = hash(text, length);
  for (std::size_t slot = h & mask; _endings[slot].value >= 0; slot = (slot + 1) & mask) {
    if (_endings[slot].hash != h) continue;
    const char* ending = _dict.endingText(_endings[slot].value);
    if (ending && std::strncmp(ending, text, std::size_t(length)) == 0 && ending[length] == '\0')
      return _endings[slot].value;
  }
  return -1;
}

int MorphSearchIndex::firstLineOfStem(const char* text, int length) const {
  const std::size_t mask = _stems.size() - 1;
  ZipStrArray& lines = _dict.stems();
  const std::uint32_t h = hash(text, length);
  for (std::size_t slot = h & mask; _stems[slot].value >= 0; slot = (slot + 1) & mask) {
    if (_stems[slot].hash != h) continue;
    const char* line = lines.itemAt(_stems[slot].value);
    if (std::strncmp(line, text, std::size_t(length)) == 0 && line[length] == '+')
      return _stems[slot].value;
  }
  return -1;
}

}  // namespace DictLib
