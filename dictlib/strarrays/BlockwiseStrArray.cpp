/*
 * attach records the component's block range and sizes the buffer once. unpackThrough then loads
 * blocks in order into that buffer and adds each NUL-terminated string. It detaches when the
 * blocks run out or one is damaged. _totalBytes counts the buffer bytes already filled. _attached
 * is stored with release ordering for isAttached's acquire load.
 */
#include "dictlib/strarrays/BlockwiseStrArray.h"

#include <cstring>

#include "dictlib/container/InpZipFile.h"

namespace DictLib {

void BlockwiseStrArray::clear() {
  StrArray::clear();
  _container = nullptr;
  _attached.store(false, std::memory_order_release);
  _damaged = false;
  _nextBlock = _endBlock = 0;
}

bool BlockwiseStrArray::attach(CInpZipFile& file, std::uint16_t key) {
  clear();
  const int index = file.isOpen() ? file.findComponent(key) : -1;
  if (index < 0) return false;
  const std::uint32_t size = file.getComponentSize(index);
  // A size of zero, or one over 0x7FFFFFFF bytes, leaves the array cleared and detached.
  if (size == 0 || size > 0x7FFFFFFF) return false;
  // Sized once to the whole component: the strings unpacked never move.
  setBufferSize(size);
  const CZipFile::ComponentEntry& entry = file.getComponent(index);
  _nextBlock = entry.startBlk;
  _endBlock = entry.startBlk + entry.blkCount;
  _container = &file;
  _attached.store(true, std::memory_order_release);
  return true;
}

bool BlockwiseStrArray::unpackThrough(int i) {
  while (_container && getSize() <= i && _nextBlock < _endBlock) {
    const std::uint32_t size = _container->getBlock(static_cast<int>(_nextBlock)).size;
    const auto used = static_cast<std::uint32_t>(_totalBytes);
    char* at = reinterpret_cast<char*>(bufferData()) + used;
    // A block that would overflow the buffer, fails to load, or lacks a final NUL marks the array
    // damaged. The NUL check keeps the strlen walk below inside the block. An empty block adds
    // nothing.
    if (size > bufferSize() - used ||
        (size > 0 &&
         (!_container->loadBlockTo(static_cast<int>(_nextBlock), CZipFile::ItemSpan(at, size)) ||
          at[size - 1] != '\0'))) {
      _damaged = true;
      break;
    }
    // The last NUL sits at at + size - 1, so p ends exactly at at + size.
    for (const char* p = at; p < at + size; p += std::strlen(p) + 1) FastArray::add(p);
    _totalBytes += static_cast<std::int32_t>(size);
    ++_nextBlock;
  }
  if (_damaged || _nextBlock >= _endBlock) {
    _container = nullptr;
    _attached.store(false, std::memory_order_release);
  }
  // A negative i loads no block and returns false.
  return i >= 0 && i < getSize();
}

bool BlockwiseStrArray::unpackAll() {
  // 0x7FFFFFFF is at least any int index, so every remaining block is loaded.
  unpackThrough(0x7FFFFFFF);
  return !_damaged;
}

}  // namespace DictLib
