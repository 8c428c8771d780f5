/*
 * Implements what the reader and the writer share: building the tables and buffers, resetting the
 * header counters, bounds-checked lookups into both tables, and helpers that grow a buffer or move
 * a progress meter. A component's sizes are summed over the blkCount block entries that start at
 * its startBlk.
 */
#include "dictlib/container/ZipFile.h"

#include <stdexcept>

#include "dictlib/meter/OperationMeter.h"

namespace DictLib {

namespace {
constexpr std::uint32_t initialBufferSize = 0x8000;
}

// The buffer size of the base serves the writer as its block size.
CZipFile::CZipFile(CoreLib::PrivateHeap& heap)
    : CBufFile(heap, initialBufferSize),
      _blocks(heap),
      _blockBuffer(CoreLib::PrivateHeap::processHeap(), initialBufferSize),
      _zipBuffer(CoreLib::PrivateHeap::processHeap(), initialBufferSize),
      _components(CoreLib::PrivateHeap::processHeap()) {}

CZipFile::~CZipFile() = default;

void CZipFile::flush() {
  // The base flush runs only while a file is open, so flushing a closed container does nothing.
  if (isOpen()) CBufFile::flush();
}

void CZipFile::reset() {
  _blocks.removeAll();
  _components.removeAll();
  // The signature stays; every size, offset, flag and the position return to 0.
  _length = _unzipLength = _tableOffset = _flags = _reserved = _position = 0;
  _maxKey = 0;
  _checksums.clear();
}

void CZipFile::growBuffer(CoreLib::HeapBuffer& buffer, std::uint64_t n, bool keepContents) {
  if (n <= buffer.size()) return;
  // The buffer takes a 32-bit size, so a request of 2^32 bytes or more is reported as
  // std::bad_alloc instead of being cut short.
  if (n > 0xFFFFFFFFu) throw std::bad_alloc();
  buffer.resize(static_cast<std::uint32_t>(n), keepContents);
}

void CZipFile::advanceMeter(COperationMeter* meter, std::uint64_t n) {
  if (!meter || n == 0 || !meter->isRunning()) return;
  std::uint64_t p = std::uint64_t(meter->getPosition()) + n;
  // The sum is taken in 64 bits and then clamped: position 90 of total 100, moved by 30, ends at
  // 100, not 120.
  if (p > meter->getTotal()) p = meter->getTotal();
  meter->setPosition(static_cast<std::int32_t>(p));
}

int CZipFile::findComponent(std::uint16_t key) const {
  return findComponentBefore(key, getComponentCount());
}

int CZipFile::findComponentBefore(std::uint16_t key, int n) const {
  // An n equal to the count searches the whole table; a smaller n searches only the entries before
  // index n.
  if (n < 0 || n > getComponentCount())
    throw std::invalid_argument("CZipFile::findComponentBefore: count beyond the table");
  for (int i = 0; i < n; ++i)
    if (_components.itemAt(i).key == key) return i;
  return -1;
}

const CZipFile::ComponentEntry& CZipFile::getComponent(int index) const {
  if (index < 0 || index >= getComponentCount())
    throw std::invalid_argument("CZipFile: component index out of range");
  return _components.itemAt(index);
}

const CZipFile::BlockEntry& CZipFile::getBlock(int index) const {
  if (index < 0 || index >= getBlockCount())
    throw std::invalid_argument("CZipFile: block index out of range");
  return _blocks.itemAt(index);
}

std::uint32_t CZipFile::getComponentSize(int index) const {
  const ComponentEntry& c = getComponent(index);
  std::uint64_t sum = 0;
  for (std::uint32_t b = c.startBlk; b < c.startBlk + c.blkCount; ++b)
    sum += _blocks.itemAt(int(b)).size;
  return static_cast<std::uint32_t>(sum);
}

std::uint32_t CZipFile::getComponentZipSize(int index) const {
  const ComponentEntry& c = getComponent(index);
  std::uint64_t sum = 0;
  for (std::uint32_t b = c.startBlk; b < c.startBlk + c.blkCount; ++b)
    sum += _blocks.itemAt(int(b)).zipSize;
  return static_cast<std::uint32_t>(sum);
}

}  // namespace DictLib
