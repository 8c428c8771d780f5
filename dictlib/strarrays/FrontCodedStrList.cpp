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

void FrontCodedStrList::reserve(std::uint32_t count) {
  _lengths.reserve(std::min<std::uint32_t>(count, 1u << 20));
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
  if (component < 0) return false;
  const CZipFile::ComponentEntry& entry = file.getComponent(component);
  // Read block by block, each walked in place: a string never continues into the next
  // block, and every block ends with a string's NUL.
  CoreLib::HeapBuffer buffer;
  std::uint32_t total = 0, count = 0;
  unsigned threshold = 0;
  std::string previous, decoded;
  auto complete = [&] {
    return static_cast<std::uint32_t>(list.getBytesUsed()) >= total ||
           static_cast<std::uint32_t>(list.getCount()) >= count;
  };
  for (std::uint32_t b = 0; b < entry.blkCount && !(b > 0 && complete()); ++b) {
    const int block = static_cast<int>(entry.startBlk + b);
    const std::uint32_t size = file.getBlock(block).size;
    if (size == 0) continue;
    if (file.readBlock(block, buffer) != size) break;
    const char* p = reinterpret_cast<const char*>(buffer.data());
    const char* end = p + size;
    if (b == 0) {
      // The header: int32 total, int32 count and the threshold byte.
      if (size < 9) break;
      auto get32 = [&](int at) {
        const auto* q = reinterpret_cast<const std::uint8_t*>(p + at);
        return std::uint32_t(q[0]) | std::uint32_t(q[1]) << 8 | std::uint32_t(q[2]) << 16 |
               std::uint32_t(q[3]) << 24;
      };
      total = get32(0);
      count = get32(4);
      threshold = static_cast<std::uint8_t>(p[8]);
      if (total == 0 || count == 0 || threshold <= 1) break;
      list.reserve(count);
      p += 9;
    }
    bool failed = false;
    // What follows the stated strings is not read.
    while (p < end && !complete()) {
      const char* nul = static_cast<const char*>(std::memchr(p, 0, std::size_t(end - p)));
      if (!nul) {
        failed = true;
        break;
      }
      // The stored form (see FrontCoder): a whole string, or counts of the characters
      // shared with the previous string's start (and end) around the middle.
      const std::string_view stored(p, std::size_t(nul - p));
      p = nul + 1;
      if (stored.empty() || static_cast<unsigned char>(stored[0]) >= threshold) {
        previous.assign(stored);
      } else {
        std::size_t pos = 0;
        unsigned head = 0, tail = 0;
        auto readCount = [&](unsigned& n) {
          const auto c = static_cast<unsigned char>(stored[pos]);
          if (c != 1) {
            n = c;
            pos += 1;
            return true;
          }
          if (pos + 1 >= stored.size()) return false;
          n = static_cast<unsigned char>(stored[pos + 1]);
          pos += 2;
          return true;
        };
        if (!readCount(head) ||
            (pos < stored.size() && static_cast<unsigned char>(stored[pos]) < threshold &&
             !readCount(tail))) {
          failed = true;
          break;
        }
        const std::size_t n = std::min<std::size_t>(head, previous.size());
        const std::size_t s = std::min<std::size_t>(tail, previous.size());
        decoded.assign(previous, 0, n);
        decoded.append(stored.substr(pos));
        decoded.append(previous, previous.size() - s, s);
        previous.swap(decoded);
      }
      list.add(previous);
    }
    if (failed) break;
  }
  if (total == 0 || static_cast<std::uint32_t>(list.getCount()) != count ||
      static_cast<std::uint32_t>(list.getBytesUsed()) != total) {
    list.freeAll();
    return false;
  }
  return true;
}

}  // namespace DictLib
