#include "dictlib/strarrays/FrontCodedStrList.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "dictlib/container/InpZipFile.h"
#include "dictlib/container/OutZipFile.h"
#include "dictlib/meter/MeterSteps.h"
#include "dictlib/strarrays/FrontCoder.h"

namespace DictLib {

void FrontCodedStrList::init(CoreLib::PrivateHeap& heap) {
  _text = std::make_unique<CoreLib::HeapBuffer>(heap);
  _used = 0;
  _offsets.clear();
  _meter = nullptr;
}

void FrontCodedStrList::add(std::string_view text) {
  std::memcpy(addUninitialized(text.size()), text.data(), text.size());
}

char* FrontCodedStrList::addUninitialized(std::size_t length) {
  if (!_text) init(CoreLib::PrivateHeap::processHeap());
  const std::uint64_t end = std::uint64_t(_used) + length + 1;
  if (end > 0x7FFFFFFF) throw std::bad_alloc();
  if (end > _text->size())
    _text->resize(
        static_cast<std::uint32_t>(std::max<std::uint64_t>(end, 2 * std::uint64_t(_text->size()))),
        true);
  char* copy = reinterpret_cast<char*>(_text->data()) + _used;
  copy[length] = '\0';
  _offsets.push_back(_used);
  _used = static_cast<std::uint32_t>(end);
  return copy;
}

void FrontCodedStrList::reserve(std::uint32_t count, std::uint32_t bytes) {
  _offsets.reserve(std::min<std::uint32_t>(count, 1u << 20));
  if (!_text) init(CoreLib::PrivateHeap::processHeap());
  // A damaged count or total must not claim the memory of the machine.
  bytes = std::min<std::uint32_t>(bytes, 1u << 26);
  if (bytes > _text->size()) _text->resize(bytes, true);
}

void FrontCodedStrList::freeAll() {
  if (_text) _text->resize(0, false);
  _used = 0;
  _offsets.clear();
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
  // Each string is decoded straight into the list from the stored form and the string
  // before it, the list's last.
  std::size_t previousLength = 0;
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
      list.reserve(count, total);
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
      std::size_t length;
      if (stored.empty() || static_cast<unsigned char>(stored[0]) >= threshold) {
        length = stored.size();
        std::memcpy(list.addUninitialized(length), stored.data(), length);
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
        const std::size_t n = std::min<std::size_t>(head, previousLength);
        const std::size_t s = std::min<std::size_t>(tail, previousLength);
        const std::size_t middle = stored.size() - pos;
        length = n + middle + s;
        char* decoded = list.addUninitialized(length);
        // The list may have moved its text to make room.
        const char* previous = list.getCount() > 1 ? list.itemAt(list.getCount() - 2) : "";
        std::memcpy(decoded, previous, n);
        std::memcpy(decoded + n, stored.data() + pos, middle);
        std::memcpy(decoded + n + middle, previous + previousLength - s, s);
      }
      previousLength = length;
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
