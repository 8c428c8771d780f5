#include "dictlib/strarrays/FrontCodedStrList.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "dictlib/container/InpZipFile.h"
#include "dictlib/container/OutZipFile.h"
#include "dictlib/meter/MeterSteps.h"
#include "dictlib/strarrays/FrontCoder.h"

namespace DictLib {

void FrontCodedStrList::init(CoreLib::PrivateHeap& heap) {
  _index = std::make_unique<CoreLib::FastArray<const char*>>(heap);
  _arena = std::make_unique<CoreLib::MemoryArena>(kArenaChunk, heap);
  _meter = nullptr;
}

const char* FrontCodedStrList::add(std::string_view text) {
  if (!_index) init(CoreLib::PrivateHeap::processHeap());
  char* copy = static_cast<char*>(_arena->alloc(static_cast<int>(text.size() + 1)));
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  _arena->addToTotal(static_cast<int>(text.size() + 1));
  _index->add(copy);
  _lengths.push_back(static_cast<std::uint16_t>(std::min<std::size_t>(text.size(), kLongString)));
  return copy;
}

void FrontCodedStrList::freeAll() {
  if (_index) _index->removeAll();
  if (_arena) _arena->freeAll();
  _lengths.clear();
}

bool writeFrontCodedStrings(const FrontCodedStrList& list, COutZipFile& file, std::uint16_t key,
                            std::uint32_t blockSize) {
  const int count = list.getCount();
  if (count == 0 || !file.isOpen()) return false;
  unsigned smallest = 255;
  std::uint64_t total = 0;
  for (int i = 0; i < count; ++i) {
    const char* s = list.itemAt(i);
    for (const char* c = s; *c; ++c)
      smallest = std::min<unsigned>(smallest, static_cast<unsigned char>(*c));
    total += std::strlen(s) + 1;
  }
  if (smallest <= 1 || total > 0x7FFFFFFF) return false;
  file.setBlockSize(blockSize);
  if (!file.beginComponent(key)) return false;
  file.writeInt32(static_cast<std::uint32_t>(total));
  file.writeInt32(static_cast<std::uint32_t>(count));
  file.writeByte(static_cast<std::uint8_t>(smallest));
  FrontCoder coder(static_cast<std::uint8_t>(smallest), 2, 100);
  MeterRun meter(list.getMeter());
  if (list.getMeter()) list.getMeter()->setRange(static_cast<std::uint32_t>(count), 20);
  std::string stored;
  for (int i = 0; i < count; ++i) {
    coder.encode(list.itemAt(i), stored);
    if (!file.writeStringWhole(stored) || !meter.step(i + 1)) return false;
  }
  file.endComponent();
  return true;
}

bool readFrontCodedStrings(FrontCodedStrList& list, CInpZipFile& file, std::uint16_t key) {
  list.freeAll();
  const int component = file.isOpen() ? file.findComponent(key) : -1;
  std::uint32_t total = 0, count = 0;
  std::uint8_t threshold = 0;
  if (component < 0 || !file.selectComponent(component) || !file.readInt32(total) || total == 0 ||
      !file.readInt32(count) || count == 0 || !file.readByte(threshold) || threshold <= 1)
    return false;
  FrontCoder coder(threshold, 2, 100);
  std::string stored, decoded;
  char piece[512];
  while (static_cast<std::uint32_t>(list.getBytesUsed()) < total &&
         static_cast<std::uint32_t>(list.getCount()) < count) {
    // A string ends at its NUL and never continues into the next block.
    stored.clear();
    std::uint32_t n;
    while ((n = file.readStringPart(piece, sizeof piece)) > 0) {
      stored.append(piece, n);
      if (piece[n - 1] == '\0') break;
      if (stored.size() > total) break;
    }
    if (stored.empty()) {
      if (!file.nextBlock()) break;
      continue;
    }
    if (stored.back() != '\0' ||
        !coder.decode(std::string_view(stored.data(), stored.size() - 1), decoded))
      break;
    list.add(decoded);
  }
  if (static_cast<std::uint32_t>(list.getCount()) != count ||
      static_cast<std::uint32_t>(list.getBytesUsed()) != total) {
    list.freeAll();
    return false;
  }
  return true;
}

}  // namespace DictLib
