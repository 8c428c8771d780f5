/*
 * Keeps a list of strings back to back with their NULs in one heap buffer, with _offsets giving
 * each string's start. The list is written to or read from a container component in front-coded
 * form. Writing takes the smallest character byte as the threshold; stored bytes below it are
 * counts of characters shared with the previous string. Reading decodes each string against the
 * previous one straight into the buffer. It drops everything unless the count and byte total match
 * the header.
 */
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
  // The first use sets up a buffer on the process heap.
  if (!_text) init(CoreLib::PrivateHeap::processHeap());
  // end counts the terminating NUL. A list growing past 0x7FFFFFFF bytes throws bad_alloc.
  const std::uint64_t end = std::uint64_t(_used) + length + 1;
  if (end > 0x7FFFFFFF) throw std::bad_alloc();
  // Growth at least doubles the buffer. For example, with a size of 100 and an end of 120, the
  // buffer grows to 200.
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
  // The caps of 1 << 20 entries and 1 << 26 bytes bound what a header's count and total can
  // allocate in advance. Longer lists still grow as strings are added.
  _offsets.reserve(std::min<std::uint32_t>(count, 1u << 20));
  if (!_text) init(CoreLib::PrivateHeap::processHeap());
  // A damaged count or total must not claim the memory of the machine.
  bytes = std::min<std::uint32_t>(bytes, 1u << 26);
  if (bytes > _text->size()) _text->resize(bytes, true);
}

void FrontCodedStrList::freeAll() {
  // The memory drops to zero but _text stays, so later adds grow it again without init.
  if (_text) _text->resize(0, false);
  _used = 0;
  _offsets.clear();
}

bool writeFrontCodedStrings(const FrontCodedStrList& list, COutZipFile& file, std::uint16_t key,
                            std::uint32_t blockSize) {
  const int count = list.getCount();
  if (count == 0 || !file.isOpen()) return false;
  // smallest starts at 255 and falls to the lowest byte in any string. Empty strings leave it
  // unchanged.
  unsigned smallest = 255;
  std::uint64_t total = 0;
  for (int i = 0; i < count; ++i) {
    const char* s = list.itemAt(i);
    for (const char* c = s; *c; ++c)
      smallest = std::min<unsigned>(smallest, static_cast<unsigned char>(*c));
    total += std::strlen(s) + 1;
  }
  // The reader treats byte 1 as the mark of an escaped count, so a threshold of 1 or less cannot
  // be stored.
  if (smallest <= 1 || total > 0x7FFFFFFF) return false;
  file.setBlockSize(blockSize);
  if (!file.beginComponent(key)) return false;
  // These 9 header bytes are what the reader expects at the start of the first block: the total
  // including NULs, the count, then the threshold.
  file.writeInt32(static_cast<std::uint32_t>(total));
  file.writeInt32(static_cast<std::uint32_t>(count));
  file.writeByte(static_cast<std::uint8_t>(smallest));
  FrontCoder coder(static_cast<std::uint8_t>(smallest), 2, 100);
  MeterRun meter(list.getMeter());
  if (list.getMeter()) list.getMeter()->setRange(static_cast<std::uint32_t>(count), 20);
  std::string stored;
  for (int i = 0; i < count; ++i) {
    coder.encode(list.itemAt(i), stored);
    // A write failure or a false from meter.step returns false without endComponent.
    if (!file.writeStringWhole(stored) || !meter.step(i + 1)) return false;
  }
  file.endComponent();
  return true;
}

bool readFrontCodedStrings(FrontCodedStrList& list, CInpZipFile& file, std::uint16_t key,
                           FrontCodedOrderCheck inOrder) {
  // The list is emptied first, so any failure leaves it empty.
  list.freeAll();
  const int component = file.isOpen() ? file.findComponent(key) : -1;
  if (component < 0) return false;
  if (!list._text) list.init(CoreLib::PrivateHeap::processHeap());
  const CZipFile::ComponentEntry& entry = file.getComponent(component);
  // Read block by block, each walked in place: a string never continues into the next
  // block, and every block ends with a string's NUL. Each string is decoded straight into
  // the list's text from its stored form and the string before it, the list's last; the
  // text was sized to the stated total, so that only a damaged file makes it grow.
  CoreLib::HeapBuffer buffer;
  std::uint32_t total = 0, count = 0;
  unsigned threshold = 0;
  std::uint32_t previous = 0, previousLength = 0;
  auto room = [&list](std::uint64_t bytes) {
    const std::uint64_t end = std::uint64_t(list._used) + bytes;
    if (end > 0x7FFFFFFF) throw std::bad_alloc();
    if (end > list._text->size())
      list._text->resize(static_cast<std::uint32_t>(
                             std::max<std::uint64_t>(end, 2 * std::uint64_t(list._text->size()))),
                         true);
    return reinterpret_cast<char*>(list._text->data());
  };
  // Reading stops once either the stated byte total or the stated count is reached.
  auto complete = [&] { return list._used >= total || list._offsets.size() >= count; };
  bool failed = false;
  // The b > 0 test lets block 0 run before the header is known, because complete() is true while
  // total and count are both 0.
  for (std::uint32_t b = 0; b < entry.blkCount && !(b > 0 && complete()); ++b) {
    const int block = static_cast<int>(entry.startBlk + b);
    const std::uint32_t size = file.getBlock(block).size;
    // If the first block is empty, the header is never read. complete() then stops the loop, and
    // the zero total fails the read.
    if (size == 0) continue;
    // A short read ends the loop, and the final checks reject the partial list.
    if (file.readBlock(block, buffer) != size) break;
    const auto* p = reinterpret_cast<const unsigned char*>(buffer.data());
    const unsigned char* end = p + size;
    if (b == 0) {
      // The header: int32 total, int32 count and the threshold byte.
      if (size < 9) break;
      auto get32 = [&](int at) {
        return std::uint32_t(p[at]) | std::uint32_t(p[at + 1]) << 8 |
               std::uint32_t(p[at + 2]) << 16 | std::uint32_t(p[at + 3]) << 24;
      };
      total = get32(0);
      count = get32(4);
      threshold = p[8];
      // Rejects a zero total or count, or a threshold of 1 or less.
      if (total == 0 || count == 0 || threshold <= 1) break;
      list.reserve(count, total);
      p += 9;
    }
    // What follows the stated strings is not read.
    while (p < end && !complete()) {
      // The stored form (see FrontCoder): a whole string, or counts of the characters
      // shared with the previous string's start (and end) around the middle.
      const auto* nul = static_cast<const unsigned char*>(std::memchr(p, 0, std::size_t(end - p)));
      if (!nul) {
        failed = true;
        break;
      }
      unsigned head = 0, tail = 0;
      // Example with threshold 32: after "abc", the stored bytes 3, 'x', 0 give head 3 and middle
      // "x", which decode as "abcx".
      if (p < nul && *p < threshold) {
        auto readCount = [&](unsigned& n) {
          // A count byte of 1 takes the following byte as the count, so a count may reach the
          // threshold or more. For example, the bytes 1 and 200 give 200. That following byte must
          // not be the NUL.
          if (*p != 1) {
            n = *p++;
            return true;
          }
          if (p + 1 >= nul) return false;
          n = p[1];
          p += 2;
          return true;
        };
        if (!readCount(head) || (p < nul && *p < threshold && !readCount(tail))) {
          failed = true;
          break;
        }
      }
      const std::size_t middle = std::size_t(nul - p);
      // Counts are clamped to the previous string's length, so the copies stay within it. The
      // first string has a previousLength of 0 and takes no shared characters.
      const std::uint32_t n = std::min<std::uint32_t>(head, previousLength);
      const std::uint32_t s = std::min<std::uint32_t>(tail, previousLength);
      const std::uint32_t length = n + static_cast<std::uint32_t>(middle) + s;
      // room may move the buffer, so before and decoded are derived from the pointer it returns.
      // Only offsets are kept from one string to the next.
      char* text = room(std::uint64_t(length) + 1);
      char* decoded = text + list._used;
      const char* before = text + previous;
      std::memcpy(decoded, before, n);
      std::memcpy(decoded + n, p, middle);
      // The tail comes from the previous string's end. For example, after "casting", head 4,
      // middle "l" and tail 3 give "castling".
      std::memcpy(decoded + n + middle, before + previousLength - s, s);
      decoded[length] = '\0';
      p = nul + 1;
      // inOrder sees the previous string, the new string and the head count, and a false fails the
      // whole read. The first string is never checked.
      if (inOrder && !list._offsets.empty() &&
          !inOrder(std::string_view(before, previousLength), std::string_view(decoded, length),
                   n)) {
        failed = true;
        break;
      }
      list._offsets.push_back(list._used);
      previous = list._used;
      previousLength = length;
      list._used += length + 1;
    }
    if (failed) break;
  }
  // Both the count and the byte total must equal the header, so a truncated component is rejected
  // and the list is emptied.
  if (failed || total == 0 || static_cast<std::uint32_t>(list.getCount()) != count ||
      static_cast<std::uint32_t>(list.getBytesUsed()) != total) {
    list.freeAll();
    return false;
  }
  return true;
}

}  // namespace DictLib
