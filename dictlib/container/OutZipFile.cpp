/*
 * Builds a container in a temporary file and puts it in place of the target only when close
 * finishes. Bytes gather in the block buffer through _append, or come straight from caller memory
 * through _source. _closeBlock packs the pending block with zlib level 9, keeping it raw when it
 * does not shrink, writes it and records its CRC-32 and table entry. A component is a key plus a
 * run of consecutive blocks, entered in the table when it ends. Calls go open, then components,
 * then close; abort or destruction deletes the temporary file instead.
 */
#include "dictlib/container/OutZipFile.h"

#include <errno.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "corelib/Path.h"
#include "dictlib/container/InpZipFile.h"
#include "dictlib/meter/OperationMeter.h"
#include "platform/Encoding.h"

namespace DictLib {

namespace {

// Used by beginComponent for the block buffer when setBlockSize left the size at 0.
constexpr std::uint32_t defaultBlockSize = 0x8000;
// blkCount is 16 bits, in _enterComponent's cast and in the table's two bytes, so _closeBlock
// refuses a block beyond this count.
constexpr std::uint32_t maxBlocksPerComponent = 0xFFFF;

// Little-endian, for example 0x12345678 becomes the bytes 78 56 34 12.
void putLe32(std::uint8_t* p, std::uint32_t v) {
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
  p[2] = std::uint8_t(v >> 16);
  p[3] = std::uint8_t(v >> 24);
}

}  // namespace

// A writer dropped before close() was left on an error path (an exception, an early
// return): what it holds may be half of what was meant, so it never replaces the target.
COutZipFile::~COutZipFile() { _discard(); }

// An open writer is refused. The header is zeros except the signature; _finish seeks back and
// fills in the lengths, table offset and flags. A failed header write deletes the temporary file
// before the exception goes on.
bool COutZipFile::open(std::u16string_view path, std::uint32_t signature) {
  if (isOpen()) return false;
  reset();
  _componentOpen = false;
  _pending = BlockEntry();
  _compressPending = false;
  _source = nullptr;
  _targetPath = path;
  _tempPath = Platform::temporaryPathFor(CoreLib::toSystemPath(path));
  if (!openFile(Platform::utf8ToUtf16(_tempPath), Platform::File::modeWrite)) return false;
  _signature = signature;
  std::uint8_t header[20] = {};
  putLe32(header, signature);
  try {
    _file.write(header, sizeof header);
  } catch (...) {
    _discard();
    throw;
  }
  _length = 20;
  _pending.offset = 20;
  return true;
}

// False when the size is unchanged. The buffer is grown here only while no bytes are pending.
bool COutZipFile::setBlockSize(std::uint32_t n) {
  if (n == _bufferSize) return false;
  _bufferSize = n;
  if (n > 0 && _pending.size == 0) growBuffer(_blockBuffer, n, false);
  return true;
}

void COutZipFile::_requireComponent(const char* operation) const {
  if (!_componentOpen)
    throw std::invalid_argument(std::string("COutZipFile::") + operation + ": no component open");
}

void COutZipFile::_requireNewKey(std::uint16_t key) const {
  if (findComponent(key) >= 0)
    throw std::invalid_argument("COutZipFile: component key " + std::to_string(key) +
                                " already written");
}

// The new block starts at the current file length and logical position. Clearing _source makes the
// next bytes come from the block buffer again.
void COutZipFile::_startBlock(bool compress) {
  _source = nullptr;
  _pending = BlockEntry();
  _pending.offset = _length;
  _pending.address = _position;
  _compressPending = compress;
}

// The 32-bit unpacked total is checked before anything is copied. A short buffer grows to pending
// + 2n, so runs of small writes rarely regrow it; for example, 100 pending bytes plus 50 more into
// a 120-byte buffer grow it to 200.
void COutZipFile::_append(const void* bytes, std::uint32_t n) {
  if (n == 0) return;
  if (std::uint64_t(_unzipLength) + n > 0xFFFFFFFFu)
    throw Platform::FileError(Platform::FileError::Cause::diskFull, EFBIG,
                              CoreLib::toSystemPath(_targetPath));
  std::uint64_t needed = std::uint64_t(_pending.size) + n;
  if (needed > _blockBuffer.size())
    growBuffer(_blockBuffer, _pending.size + 2 * std::uint64_t(n), true);
  std::memcpy(_blockBuffer.data() + _pending.size, bytes, n);
  _pending.size += n;
  _position += n;
  _unzipLength += n;
}

// An empty block is a no-op, so callers may close freely. The CRC-32 covers the unpacked bytes.
// The length check at the file write leaves room for the block table: a 4-byte count and 8 bytes
// per entry for the blocks so far plus two more.
void COutZipFile::_closeBlock() {
  std::uint32_t n = _pending.size;
  if (n == 0) return;
  if (_componentOpen && _blocks.getSize() - _openFirstBlock >= maxBlocksPerComponent)
    throw std::invalid_argument("COutZipFile: a component holds at most 65535 blocks");
  const std::uint8_t* src = _source ? _source : _blockBuffer.data();
  const std::uint8_t* out = src;
  std::uint32_t zipSize = n;
  if (_compressPending) {
    // The output room equals the input size, so a block whose packed form would not fit fails with
    // Z_BUF_ERROR. A packed result equal to n is also kept raw, because only produced < n switches
    // to the packed bytes.
    growBuffer(_zipBuffer, n, false);
    uLongf produced = static_cast<uLongf>(_zipBuffer.size());
    int rc = compress2(_zipBuffer.data(), &produced, src, n, 9);
    if (rc == Z_OK && produced < n) {
      out = _zipBuffer.data();
      zipSize = static_cast<std::uint32_t>(produced);
    } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
      // Z_BUF_ERROR only says the block does not shrink; it is stored raw without a word.
      std::fprintf(stderr, "COutZipFile::_closeBlock(): zlib error: %d\n", rc);
    }
  }
  if (std::uint64_t(_length) + zipSize + 4 + 8 * (std::uint64_t(_blocks.getSize()) + 2) >
      0xFFFFFFFFu)
    throw Platform::FileError(Platform::FileError::Cause::diskFull, EFBIG,
                              CoreLib::toSystemPath(_targetPath));
  _file.write(out, zipSize);
  _checksums.push_back(static_cast<std::uint32_t>(crc32(0L, src, n)));
  // Takes the pending offset, address and unpacked size; only zipSize is new.
  BlockEntry entry = _pending;
  entry.zipSize = zipSize;
  _blocks.add(entry);
  _length += zipSize;
  _startBlock(false);
}

// Any open component is ended first, even when the key then turns out to be taken and false is
// returned. Pending bytes outside a component, as from beginBlockMode, are closed into their own
// block, so the component's first block holds only its own data.
bool COutZipFile::beginComponent(std::uint16_t key) {
  if (!isOpen()) throw std::invalid_argument("COutZipFile::beginComponent: not open");
  endComponent();
  if (findComponent(key) >= 0) return false;
  _closeBlock();
  _componentOpen = true;
  _openKey = key;
  _openFirstBlock = static_cast<std::uint32_t>(_blocks.getSize());
  growBuffer(_blockBuffer, _bufferSize ? _bufferSize : defaultBlockSize, false);
  _startBlock(true);
  return true;
}

// The component is entered after its last block is closed, so blkCount includes that block. A
// component that received no bytes gets blkCount 0.
void COutZipFile::endComponent() {
  if (!_componentOpen) return;
  _closeBlock();
  _componentOpen = false;
  _enterComponent(_openKey, _openFirstBlock);
}

void COutZipFile::_enterComponent(std::uint16_t key, std::uint32_t firstBlock) {
  _requireNewKey(key);
  ComponentEntry c;
  c.key = key;
  c.blkCount = static_cast<std::uint16_t>(_blocks.getSize() - firstBlock);
  c.startBlk = firstBlock;
  _components.add(c);
  if (key > _maxKey) _maxKey = key;
}

void COutZipFile::write(const void* bytes, std::uint32_t n) {
  _requireComponent("write");
  _append(bytes, n);
}

void COutZipFile::writeInt16(std::uint16_t value) {
  std::uint8_t b[2] = {std::uint8_t(value), std::uint8_t(value >> 8)};
  write(b, 2);
}

void COutZipFile::writeInt32(std::uint32_t value) {
  std::uint8_t b[4];
  putLe32(b, value);
  write(b, 4);
}

void COutZipFile::writeInt64(std::uint64_t value) {
  std::uint8_t b[8];
  putLe32(b, std::uint32_t(value));
  putLe32(b + 4, std::uint32_t(value >> 32));
  write(b, 8);
}

// The string and its NUL go into the pending block, which grows to take them; nothing here splits
// a string across blocks.
void COutZipFile::writeString(std::string_view s) {
  write(s.data(), static_cast<std::uint32_t>(s.size()));
  write("", 1);
}

// Opens a new block first when the string and its NUL would push a non-empty block past the set
// size, so each string lies whole inside one block. For example, with size 100, 90 bytes pending
// and a 10-byte string, 90 + 11 > 100 starts a new block. An empty block takes a string of any
// length.
bool COutZipFile::writeStringWhole(std::string_view s) {
  if (!_componentOpen) return false;
  std::uint64_t len = s.size();
  if (_bufferSize != 0 && _pending.size > 0 && _pending.size + len + 1 > _bufferSize) {
    _closeBlock();
    _startBlock(true);
  }
  writeString(s);
  return true;
}

void COutZipFile::writeVersion(const DictVersion& version) {
  std::uint8_t b[3] = {version.major, version.minor, version.stage};
  write(b, 3);
}

// d is each block's byte length. With no size set it is the whole lot; when the size holds at
// least ten items it is the size rounded down to whole items (0x8000 with 12-byte items gives
// 32760); otherwise it is ten items, or all of them if fewer. The pending block is topped up to d
// with whole items, then full blocks of d follow.
bool COutZipFile::writeItems(const ItemSpan& items) {
  if (!_componentOpen || !items.data || items.count == 0 || items.itemSize == 0) return false;
  const auto* p = static_cast<const std::uint8_t*>(items.data);
  std::uint64_t total = items.byteLength(), s = items.itemSize, b = _bufferSize,
                pending = _pending.size;
  std::uint64_t d;
  if (b == 0)
    d = total + pending;
  else if (b >= 10 * s)
    d = b - b % s;
  else
    d = std::min(10 * s, total);
  std::uint64_t remaining = total;
  if (pending < d) {
    std::uint64_t room = (d - pending) - (d - pending) % s;
    std::uint64_t k = std::min(total, room);
    _append(p, static_cast<std::uint32_t>(k));
    p += k;
    remaining -= k;
  }
  while (remaining > 0) {
    _closeBlock();
    _startBlock(true);
    std::uint64_t k = std::min(remaining, d);
    _append(p, static_cast<std::uint32_t>(k));
    p += k;
    remaining -= k;
  }
  return true;
}

// Each block is written straight from the caller's memory through _source, with no copy into the
// block buffer. Block length follows writeItems, except that an array under the set size, or with
// no size set, goes in one block. _componentOpen is raised only so that _closeBlock enforces the
// block limit, and it is lowered again on an exception.
bool COutZipFile::writeArray(std::uint16_t key, const ItemSpan& items, COperationMeter* meter) {
  if (!items.data || items.count == 0 || items.itemSize == 0) return false;
  if (!isOpen()) throw std::invalid_argument("COutZipFile::writeArray: not open");
  endComponent();
  _requireNewKey(key);
  _closeBlock();
  std::uint64_t total = items.byteLength(), s = items.itemSize, b = _bufferSize;
  if (std::uint64_t(_unzipLength) + total > 0xFFFFFFFFu)
    throw Platform::FileError(Platform::FileError::Cause::diskFull, EFBIG,
                              CoreLib::toSystemPath(_targetPath));
  std::uint64_t e;
  if (b == 0 || total < b)
    e = total;
  else if (b >= 10 * s)
    e = b - b % s;
  else
    e = std::min(10 * s, total);
  if (meter) meter->setRange(static_cast<std::uint32_t>(total), 20);
  std::uint32_t first = static_cast<std::uint32_t>(_blocks.getSize());
  // Counted like an open component, so the block limit holds here too.
  _componentOpen = true;
  _openFirstBlock = first;
  const auto* p = static_cast<const std::uint8_t*>(items.data);
  try {
    for (std::uint64_t off = 0; off < total; off += e) {
      std::uint32_t chunk = static_cast<std::uint32_t>(std::min(e, total - off));
      _startBlock(true);
      _source = p + off;
      _pending.size = chunk;
      _position += chunk;
      _unzipLength += chunk;
      _closeBlock();
      advanceMeter(meter, chunk);
    }
  } catch (...) {
    _componentOpen = false;
    throw;
  }
  _componentOpen = false;
  _enterComponent(key, first);
  return true;
}

// Returns false before writing when the input cannot be opened or its length is negative or above
// 32 bits. The file is read in chunks of the block size, or all at once when no size is set or the
// file is smaller, and each chunk becomes one block. For example, 70000 bytes with size 0x8000
// give 32768, 32768 and 4464; the short last read ends the loop. After a short read the component
// is still entered, but the result is false.
bool COutZipFile::writeFileAsComponent(std::uint16_t key, std::u16string_view path,
                                       COperationMeter* meter) {
  Platform::File in;
  if (!in.open(CoreLib::toSystemPath(path), Platform::File::modeRead)) return false;
  if (!isOpen()) throw std::invalid_argument("COutZipFile::writeFileAsComponent: not open");
  std::int64_t length = in.length();
  if (length < 0 || length > 0xFFFFFFFFll) return false;
  endComponent();
  _requireNewKey(key);
  std::uint32_t len = static_cast<std::uint32_t>(length);
  std::uint32_t chunk = (_bufferSize == 0 || _bufferSize > len) ? len : _bufferSize;
  growBuffer(_blockBuffer, chunk, false);
  if (meter) meter->setRange(len, 20);
  std::uint32_t first = static_cast<std::uint32_t>(_blocks.getSize());
  _componentOpen = true;
  _openFirstBlock = first;
  _openKey = key;
  std::uint64_t copied = 0;
  while (chunk > 0) {
    _startBlock(true);
    std::uint32_t got = 0;
    while (got < chunk) {
      std::size_t k = in.read(_blockBuffer.data() + got, chunk - got);
      if (k == 0) break;
      got += static_cast<std::uint32_t>(k);
    }
    if (got == 0) break;
    if (std::uint64_t(_unzipLength) + got > 0xFFFFFFFFu)
      throw Platform::FileError(Platform::FileError::Cause::diskFull, EFBIG,
                                CoreLib::toSystemPath(_targetPath));
    _pending.size = got;
    _position += got;
    _unzipLength += got;
    _closeBlock();
    copied += got;
    advanceMeter(meter, got);
    if (got < chunk) break;
  }
  endComponent();
  return copied == len;
}

// Closes the pending block, then stores all the caller's bytes as a single block however large,
// uncopied. With compress false they are written raw. An empty span writes nothing.
void COutZipFile::writeFromMemory(const ItemSpan& items, bool compress) {
  _requireComponent("writeFromMemory");
  _closeBlock();
  std::uint64_t total = items.byteLength();
  if (total == 0 || !items.data) return;
  if (std::uint64_t(_unzipLength) + total > 0xFFFFFFFFu)
    throw Platform::FileError(Platform::FileError::Cause::diskFull, EFBIG,
                              CoreLib::toSystemPath(_targetPath));
  _startBlock(compress);
  _source = static_cast<const std::uint8_t*>(items.data);
  _pending.size = static_cast<std::uint32_t>(total);
  _position += _pending.size;
  _unzipLength += _pending.size;
  _closeBlock();
}

// Closes what is pending and starts a block with the chosen packing; a size above 0 grows the
// buffer ahead of the writes.
void COutZipFile::beginBlockMode(bool compress, std::uint32_t size) {
  _closeBlock();
  if (size > 0) growBuffer(_blockBuffer, size, false);
  _startBlock(compress);
}

// Copies block by block. selectBlock unpacks each source block into the source's buffer, which is
// then repacked here as one block, so the copy keeps the source's block boundaries. The meter
// advances by unpacked bytes.
bool COutZipFile::copyComponentAt(int sourceIndex, CInpZipFile& source, std::uint16_t key,
                                  COperationMeter* meter) {
  if (!source.isOpen() || sourceIndex < 0 || sourceIndex >= source.getComponentCount())
    return false;
  // Reading the file being written would destroy what is being copied. The target itself
  // may be the source: it is replaced only when the new file is complete, and the open
  // reader keeps reading the old one.
  std::error_code ec;
  std::string from = CoreLib::toSystemPath(source.getFilePath());
  // std::filesystem::equivalent reports errors through ec instead of throwing; an error counts as
  // not the same file.
  if (from == _tempPath || std::filesystem::equivalent(from, _tempPath, ec)) return false;
  if (!source.selectComponent(sourceIndex, nullptr)) return false;
  if (!beginComponent(key)) return false;
  const ComponentEntry c = source.getComponent(sourceIndex);
  for (std::uint32_t b = c.startBlk; b < c.startBlk + c.blkCount; ++b) {
    if (!source.selectBlock(static_cast<int>(b))) return false;
    std::uint32_t size = source.getBlock(static_cast<int>(b)).size;
    advanceMeter(meter, size);
    writeFromMemory(ItemSpan(source._blockBuffer.data(), size), true);
  }
  endComponent();
  return true;
}

// A key missing from the source gives a negative index, which copyComponentAt refuses.
bool COutZipFile::copyComponent(std::uint16_t key, CInpZipFile& source, COperationMeter* meter) {
  return copyComponentAt(source.findComponent(key), source, key, meter);
}

// If finishing throws, the temporary file is discarded and the target keeps its old content.
void COutZipFile::close() {
  if (!isOpen()) return;
  try {
    _finish();
  } catch (...) {
    _discard();
    throw;
  }
}

// Ends the file in order: the checksum component, a filler block if the file has none, the packed
// component table, the raw block table, and then the header.
void COutZipFile::_finish() {
  endComponent();
  _closeBlock();
  // A file that took key 0 as a component of its own goes unchecked.
  if (findComponent(checksumComponent) < 0) {
    const std::uint32_t covered = static_cast<std::uint32_t>(_blocks.getSize());
    // The component table as it will be written, with this component's one block last.
    std::string table;
    auto put32 = [](std::string& s, std::uint32_t v) {
      for (int k = 0; k < 4; ++k) s += static_cast<char>((v >> (8 * k)) & 0xFF);
    };
    put32(table, static_cast<std::uint32_t>(_components.getSize() + 1));
    put32(table, flagBlockChecksums);
    for (int i = 0; i < _components.getSize(); ++i) {
      const ComponentEntry& c = _components.itemAt(i);
      put32(table, std::uint32_t(c.key) | std::uint32_t(c.blkCount) << 16);
    }
    put32(table, std::uint32_t(checksumComponent) | 1u << 16);
    std::string sums;
    put32(sums, covered);
    // covered counts only the blocks before the checksum component, so the checksum block does not
    // list its own CRC.
    for (std::uint32_t b = 0; b < covered; ++b) put32(sums, _checksums[b]);
    put32(sums, static_cast<std::uint32_t>(
                    crc32(0L, reinterpret_cast<const Bytef*>(table.data()), uInt(table.size()))));
    beginComponent(checksumComponent);
    writeFromMemory(ItemSpan(sums.data(), static_cast<std::uint32_t>(sums.size())), true);
    endComponent();
    _flags |= flagBlockChecksums;
  }
  if (_blocks.isEmpty()) {
    // A container needs a block besides its component table; one raw byte that no
    // component owns keeps a file without data readable.
    _startBlock(false);
    std::uint8_t zero = 0;
    _append(&zero, 1);
    _closeBlock();
  }

  _startBlock(true);
  std::uint8_t word[4];
  putLe32(word, static_cast<std::uint32_t>(_components.getSize()));
  _append(word, 4);
  // The component table marks the checksums as the header does (see CInpZipFile).
  putLe32(word, _flags & flagBlockChecksums);
  _append(word, 4);
  for (int i = 0; i < _components.getSize(); ++i) {
    const ComponentEntry& c = _components.itemAt(i);
    std::uint8_t e[4] = {std::uint8_t(c.key), std::uint8_t(c.key >> 8), std::uint8_t(c.blkCount),
                         std::uint8_t(c.blkCount >> 8)};
    _append(e, 4);
  }
  _closeBlock();

  // The header's table offset is the file offset of the block table, which starts here.
  _tableOffset = _length;
  _startBlock(false);
  // n is taken before the block table closes, so it counts the component table's block but not the
  // block table itself.
  std::uint32_t n = static_cast<std::uint32_t>(_blocks.getSize());
  putLe32(word, n);
  _append(word, 4);
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint8_t e[8];
    putLe32(e, _blocks.itemAt(int(i)).size);
    putLe32(e + 4, _blocks.itemAt(int(i)).zipSize);
    _append(e, 8);
  }
  _closeBlock();
  // Drops the block table's own entry, added by _closeBlock, so _blocks matches the n entries
  // written.
  _blocks.setSize(_blocks.getSize() - 1, false);

  // Holds the file length, the unpacked total, the block table offset and the flags, written only
  // after every block is in place.
  std::uint8_t header[20];
  putLe32(header, _signature);
  putLe32(header + 4, _length);
  putLe32(header + 8, _unzipLength);
  putLe32(header + 12, _tableOffset);
  putLe32(header + 16, _flags);
  _file.seek(0, Platform::File::begin);
  _file.write(header, sizeof header);
  _file.flush();
  _file.close();
  Platform::replaceFile(_tempPath, CoreLib::toSystemPath(_targetPath));
  reset();
  _pending = BlockEntry();
  _source = nullptr;
}

void COutZipFile::abort() noexcept { _discard(); }

// Removes the temporary file only if this writer had it open. It never throws, since it runs from
// the destructor and from catch blocks.
void COutZipFile::_discard() noexcept {
  bool hadFile = _file.isOpen();
  _file.abort();
  if (hadFile && !_tempPath.empty()) Platform::removeFile(_tempPath);
  _componentOpen = false;
  _pending = BlockEntry();
  _source = nullptr;
  reset();
}

}  // namespace DictLib
