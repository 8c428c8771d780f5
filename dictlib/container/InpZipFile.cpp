/*
 * Reads a block-packed container. It starts with a 20-byte little-endian header, then has data
 * blocks, each stored raw or deflated, from offset 20 up to the block table, and ends with a table
 * of block sizes. The last block unpacks to the component table, which splits the blocks before it
 * into consecutive runs, each with a 16-bit key. open() checks all of this and loads the component
 * table. selectComponent() or selectBlock() then makes a block current, and reads copy from its
 * unpacked buffer. The first failure found is kept for describeFailure().
 */
#include "dictlib/container/InpZipFile.h"

#include <zlib.h>

#include <bitset>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "corelib/Path.h"
#include "dictlib/meter/OperationMeter.h"
#include "platform/Encoding.h"

namespace DictLib {

namespace {

std::uint32_t le32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

// Reads exactly n bytes; false on a short read.
bool readExact(Platform::File& file, void* dest, std::size_t n) { return file.read(dest, n) == n; }

// Deflate cannot shrink data by much more than 1032:1; a block that claims more is damaged,
// and believing it would make the reader allocate gigabytes for a few bytes of file.
constexpr std::uint64_t maxInflateRatio = 1040;
constexpr std::uint64_t inflateSlack = 64;

}  // namespace

// close() may throw; the destructor swallows that and aborts the file instead, so no exception
// leaves it.
CInpZipFile::~CInpZipFile() {
  try {
    if (isOpen()) close();
  } catch (...) {
    _file.abort();
  }
}

bool CInpZipFile::open(std::u16string_view path, std::uint32_t signature, std::uint32_t flags,
                       COperationMeter* meter) {
  // An open container is left as it is and false returned; otherwise everything starts from a
  // reset state and an empty failure.
  if (isOpen()) return false;
  reset();
  _failure = ReadFailure();
  _openedPath = path;
  _meter = meter;
  // Without a file there is nothing to undo, only the meter to drop and the reason to record.
  if (!openFile(path, Platform::File::modeRead)) {
    _meter = nullptr;
    const Platform::FileError* error = getOpenError();
    _failure.check = error ? std::string("cannot open: ") + error->what() : "cannot open";
    return false;
  }
  bool ok = false;
  try {
    ok = _openChecked(signature, flags);
  } catch (const Platform::FileError& e) {
    ok = false;
    _failStructure((std::string("cannot read: ") + e.what()).c_str(), -1);
  } catch (...) {
    abort();
    reset();
    throw;
  }
  if (!ok) {
    abort();
    reset();
  }
  return ok;
}

bool CInpZipFile::_openChecked(std::uint32_t signature, std::uint32_t flags) {
  std::uint8_t header[20];
  // Header words in order: signature, file length, unpacked length, block-table offset, flags.
  if (!readExact(_file, header, sizeof header))
    return _failStructure("shorter than the 20-byte header", 0);
  _signature = le32(header);
  _length = le32(header + 4);
  _unzipLength = le32(header + 8);
  _tableOffset = le32(header + 12);
  _flags = le32(header + 16);
  // anySignature skips the type check.
  if (signature != anySignature && _signature != signature)
    return _failStructure("not a container of this dictionary type (signature)", 0);
  std::int64_t fileLength = _file.length();
  // The header length is 32 bits, so a file of 4 GiB or more can never match it.
  if (fileLength >= (std::int64_t(1) << 32) || _length != fileLength)
    return _failStructure("the header's length is not the file's length", 4);
  if (_tableOffset >= _length) return _failStructure("the block table lies past the end", 12);
  // Every bit the caller requires must be set; extra bits in the file are allowed.
  if ((_flags & flags) != flags) return _failStructure("a required feature flag is missing", 16);

  // A meter already running with a range of its own is only advanced, not given a new range.
  if (_meter && (_meter->getTotal() == 0 || !_meter->isRunning()))
    _meter->setRange(_unzipLength, 20);

  _file.seek(_tableOffset, Platform::File::begin);
  std::uint8_t word[4];
  if (!readExact(_file, word, 4))
    return _failStructure("the block table is cut short", _tableOffset);
  std::uint32_t n = le32(word);
  // The file ends right after the block table.
  if (n < 2 || std::uint64_t(_tableOffset) + 4 + 8 * std::uint64_t(n) != _length)
    return _failStructure("the block count does not fit the file", _tableOffset);

  CoreLib::HeapBuffer table(CoreLib::PrivateHeap::processHeap(), 8 * n);
  if (!readExact(_file, table.data(), table.size()))
    return _failStructure("the block table is cut short", _tableOffset + 4);
  std::uint64_t offset = 20, address = 0;
  std::uint32_t maxSize = 0, maxZipSize = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    BlockEntry b;
    b.size = le32(table.data() + 8 * i);
    b.zipSize = le32(table.data() + 8 * i + 4);
    const std::int64_t entryOffset = std::int64_t(_tableOffset) + 4 + 8 * std::int64_t(i);
    // A stored block has equal sizes and a deflated one a smaller stored size; a larger stored
    // size is never valid.
    if (b.zipSize == 0 || b.size < b.zipSize)
      return _failStructure("a block's stored size is 0 or above its size", entryOffset);
    // e.g. a 10-byte deflated block may claim at most 10 * 1040 + 64 = 10464 bytes.
    if (b.zipSize < b.size && b.size > b.zipSize * maxInflateRatio + inflateSlack)
      return _failStructure("a block claims more than deflate can produce", entryOffset);
    // Blocks are packed back to back from offset 20 and unpack back to back from address 0, so
    // each position is the running sum of the sizes before it.
    b.offset = static_cast<std::uint32_t>(offset);
    b.address = static_cast<std::uint32_t>(address);
    // Sums beyond 32 bits cannot match the header; stop before the entries wrap.
    if (offset > _tableOffset || address > _unzipLength)
      return _failStructure("the blocks run past the block table", entryOffset);
    offset += b.zipSize;
    address += b.size;
    // The largest unpacked block and the largest deflated input size the two scratch buffers,
    // grown once here for every later block.
    if (b.size > maxSize) maxSize = b.size;
    if (b.zipSize < b.size && b.zipSize > maxZipSize) maxZipSize = b.zipSize;
    _blocks.add(b);
  }
  // The unpacked length counts the block table too: the sum of the block sizes plus 8n + 4.
  if (offset != _tableOffset || address + 8 * std::uint64_t(n) + 4 != _unzipLength)
    return _failStructure("the block sizes do not add up to the header's", _tableOffset);
  // The block table's bytes count toward the meter here.
  advanceMeter(_meter, 8 * n + 4);

  growBuffer(_zipBuffer, maxZipSize, false);
  growBuffer(_blockBuffer, maxSize, false);

  // The last block is the component table; loading it makes it current, so the readInt calls below
  // read from it.
  if (!_loadBlock(static_cast<int>(n) - 1)) return false;
  const std::int64_t tocOffset = _blocks[n - 1].offset;
  std::uint32_t count, reserved;
  if (!readInt32(count) || !readInt32(reserved))
    return _failStructure("the component table is cut short", tocOffset);
  _reserved = reserved;
  // With no components there is nothing more to record, but checksums may still be required and
  // found missing.
  if (count < 1) return _readChecksums();
  // A bit per key: a damaged table of many entries must not cost quadratic time.
  auto seen = std::make_unique<std::bitset<0x10000>>();
  std::uint32_t running = 0;
  for (std::uint32_t j = 0; j < count; ++j) {
    ComponentEntry c;
    // Components take consecutive blocks in table order from block 0; startBlk is the running
    // total of the counts before it.
    c.startBlk = running;
    if (!readInt16(c.key)) return _failStructure("the component table is cut short", tocOffset);
    if (seen->test(c.key)) return _failStructure("a component key appears twice", tocOffset);
    seen->set(c.key);
    if (!readInt16(c.blkCount))
      return _failStructure("the component table is cut short", tocOffset);
    running += c.blkCount;
    // The last block holds the component table itself, so components may cover only the n - 1
    // blocks before it.
    if (running > n - 1)
      return _failStructure("the components claim more blocks than there are", tocOffset);
    if (c.key > _maxKey) _maxKey = c.key;
    _components.add(c);
  }
  // A writer of checksums writes exactly its entries: an entry dropped from the count
  // would otherwise hide the checksums themselves.
  if ((_flags | _reserved) & flagBlockChecksums &&
      _blocks[n - 1].size != 8 + 4 * std::uint64_t(count))
    return _failStructure("the component table has bytes past its entries", tocOffset);
  return _readChecksums();
}

bool CInpZipFile::_readChecksums() {
  // Verified whenever they are there: a flag flipped off must not switch the check off.
  const int index = findComponent(checksumComponent);
  if (index < 0) {
    // Both the header and the component table say whether there are any, so one flipped
    // bit cannot make a file with checksums pass for one without.
    if ((_flags | _reserved) & flagBlockChecksums)
      return _failStructure("the block checksums are missing", 16);
    return true;
  }
  const ComponentEntry& c = _components[index];
  // The checksum component covers every block before it, so the number of covered blocks is its
  // start block.
  const std::uint32_t covered = c.startBlk;
  // Its bytes are a 4-byte count, one 4-byte CRC per covered block and one for the component
  // table, e.g. 5 covered blocks give 8 + 20 = 28 bytes.
  if (getComponentSize(index) != 8 + 4 * std::uint64_t(covered))
    return _failStructure("the block checksums do not fit the blocks", _blocks[c.startBlk].offset);
  // Read block by block, so neither the meter of the open nor the read position moves.
  std::string bytes;
  CoreLib::HeapBuffer buffer(CoreLib::PrivateHeap::processHeap(), 0);
  // _checksums is still empty here, so these blocks unpack without a CRC check of their own.
  for (std::uint32_t b = c.startBlk; b < c.startBlk + c.blkCount; ++b) {
    growBuffer(buffer, _blocks[b].size, false);
    if (!_inflateBlock(int(b), buffer.data())) return false;
    bytes.append(reinterpret_cast<const char*>(buffer.data()), _blocks[b].size);
  }
  // The stored count must repeat the number of covered blocks.
  if (le32(reinterpret_cast<const std::uint8_t*>(bytes.data())) != covered)
    return _failStructure("the block checksums do not fit the blocks", _blocks[c.startBlk].offset);
  std::vector<std::uint32_t> sums(covered);
  for (std::uint32_t k = 0; k < covered; ++k)
    sums[k] = le32(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 4 + 4 * k);
  // The component table's own check: a key or count changed and packed again would
  // otherwise hide a component or move its blocks.
  const int last = getBlockCount() - 1;
  growBuffer(buffer, _blocks[last].size, false);
  // The component table's CRC is the entry right after the covered blocks' ones.
  if (!_inflateBlock(last, buffer.data())) return false;
  if (static_cast<std::uint32_t>(crc32(0L, buffer.data(), _blocks[last].size)) !=
      le32(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 4 + 4 * std::size_t(covered)))
    return _failStructure("the component table does not match its checksum", _blocks[last].offset);
  // From here on _inflateBlock checks every covered block against its entry.
  _checksums = std::move(sums);
  // The checksums belong to the container, not to its user: the component table shows
  // the components the writer's user wrote, as in a file without them.
  for (int k = index; k + 1 < _components.getSize(); ++k) _components[k] = _components[k + 1];
  _components.setSize(_components.getSize() - 1, false);
  return true;
}

void CInpZipFile::close() {
  // Bytes read from the current block reach the meter before it is detached.
  _reportCurrentBlock();
  _block = -1;
  _component = -1;
  _meter = nullptr;
  CZipFile::close();
}

// Unlike close(), nothing is reported to the meter.
void CInpZipFile::abort() noexcept {
  _block = -1;
  _component = -1;
  _meter = nullptr;
  CZipFile::abort();
}

// _damagedBlock is cleared only here, so it keeps the first damaged block across selects until the
// next open.
void CInpZipFile::reset() {
  CZipFile::reset();
  _block = -1;
  _component = -1;
  _damagedBlock = -1;
  _meterMark = 0;
}

// The meter gets only the bytes consumed since the last mark, so reporting twice never counts a
// byte twice.
void CInpZipFile::_reportCurrentBlock() {
  if (_block < 0) return;
  advanceMeter(_meter, _position - _meterMark);
  _meterMark = _position;
}

// Bytes between the read position and the current block's end; 0 when no block is current, which
// makes every read return nothing.
std::uint32_t CInpZipFile::_leftInBlock() const {
  if (_block < 0) return 0;
  const BlockEntry& b = _blocks.itemAt(_block);
  return b.address + b.size - _position;
}

bool CInpZipFile::_inflateBlock(int i, std::uint8_t* dest) {
  const BlockEntry& b = _blocks[i];
  _file.seek(b.offset, Platform::File::begin);
  bool ok = false;
  // Deflated blocks go through _zipBuffer and must unpack to exactly their size; stored blocks are
  // read straight into dest.
  if (b.zipSize < b.size) {
    uLongf produced = b.size;
    ok = readExact(_file, _zipBuffer.data(), b.zipSize) &&
         uncompress(dest, &produced, _zipBuffer.data(), b.zipSize) == Z_OK && produced == b.size;
  } else if (b.zipSize == b.size) {
    ok = readExact(_file, dest, b.size);
  }
  const bool unpacked = ok;
  // Only blocks with an entry in _checksums are checked, and before _readChecksums succeeds there
  // are none.
  if (ok && std::size_t(i) < _checksums.size())
    ok = static_cast<std::uint32_t>(crc32(0L, dest, b.size)) == _checksums[std::size_t(i)];
  if (ok) return true;
  // Only the first damaged block is kept.
  if (_damagedBlock < 0) _damagedBlock = i;
  // The most concrete reason there is: it replaces a vaguer one recorded before.
  _failure = ReadFailure();
  const std::string check = "block " + std::to_string(i) +
                            (unpacked ? " does not match its checksum" : " does not unpack");
  const int component = _componentOfBlock(i);
  // A block outside every component, such as the component table, is reported by its file offset.
  // A component's block is reported by its distance from the component's start, e.g. address 300
  // in a component starting at 100 gives 200.
  if (component < 0) return _failStructure(check.c_str(), b.offset);
  return failAt(check.c_str(), component,
                std::int64_t(b.address) - _blocks[_components[component].startBlk].address);
}

bool CInpZipFile::_loadBlock(int i) {
  _reportCurrentBlock();
  // Reloading the current block only rewinds to its start, without unpacking again.
  if (i == _block) {
    _position = _blocks[i].address;
    _meterMark = _position;
    return true;
  }
  if (!_inflateBlock(i, _blockBuffer.data())) return false;
  _block = i;
  _position = _blocks[i].address;
  _meterMark = _position;
  return true;
}

bool CInpZipFile::selectComponent(int index, COperationMeter* meter) {
  if (index < 0 || index >= getComponentCount()) return false;
  _component = index;
  // A meter whose total is the whole unpacked length stays in charge. Otherwise the new meter,
  // possibly null, takes over with the component's size as its range.
  if (!(_meter && _meter->getTotal() == _unzipLength)) {
    _reportCurrentBlock();
    _meter = meter;
    if (_meter) _meter->setRange(getComponentSize(index), 20);
  }
  const ComponentEntry& c = _components[index];
  if (c.blkCount == 0) {
    // Nothing to read: no block is current, so every read fails cleanly.
    _block = -1;
    // startBlk is at most the component table's index, so this address exists even for an empty
    // component.
    _position = _blocks[c.startBlk].address;
    return true;
  }
  if (_loadBlock(c.startBlk)) return true;
  // On failure no component is selected.
  _component = -1;
  _block = -1;
  return false;
}

const CZipFile::ComponentEntry& CInpZipFile::getCurrentComponentEntry() const {
  return getComponent(_component);
}

int CInpZipFile::getEndBlock() const {
  // Without a selected component, reads may run up to, but not into, the component table.
  if (_component < 0) return getBlockCount() - 1;
  const ComponentEntry& c = _components[_component];
  return c.startBlk + c.blkCount;
}

std::uint32_t CInpZipFile::getEndAddress() const {
  if (_component < 0) return _unzipLength;
  // The end block is at most the component table's index, as open checked.
  return _blocks[getEndBlock()].address;
}

std::uint32_t CInpZipFile::_readRaw(void* dest, std::uint32_t n) {
  // Reads never cross a block end; at the end the caller gets fewer bytes than asked.
  std::uint32_t k = std::min(n, _leftInBlock());
  if (k == 0) return 0;
  std::memcpy(dest, _blockBuffer.data() + (_position - _blocks.itemAt(_block).address), k);
  _position += k;
  return k;
}

bool CInpZipFile::readByte(std::uint8_t& value) { return _readRaw(&value, 1) == 1; }

// Little-endian; on a short read the value is built from the bytes read and zeros, and false is
// returned.
bool CInpZipFile::readInt16(std::uint16_t& value) {
  std::uint8_t b[2] = {};
  std::uint32_t k = _readRaw(b, 2);
  value = static_cast<std::uint16_t>(b[0] | b[1] << 8);
  return k == 2;
}

bool CInpZipFile::readInt32(std::uint32_t& value) {
  std::uint8_t b[4] = {};
  std::uint32_t k = _readRaw(b, 4);
  value = le32(b);
  return k == 4;
}

bool CInpZipFile::readInt64(std::uint64_t& value) {
  std::uint8_t b[8] = {};
  std::uint32_t k = _readRaw(b, 8);
  value = le32(b) | std::uint64_t(le32(b + 4)) << 32;
  return k == 8;
}

// Copies up to max bytes from the current block, stopping just after a NUL if one comes first; the
// NUL is counted in the result.
std::uint32_t CInpZipFile::readStringPart(char* buffer, std::uint32_t max) {
  std::uint32_t n = std::min(max, _leftInBlock());
  if (n == 0) return 0;
  const std::uint8_t* p = _blockBuffer.data() + (_position - _blocks.itemAt(_block).address);
  const void* nul = std::memchr(p, 0, n);
  if (nul) n = static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(nul) - p) + 1;
  return _readRaw(buffer, n);
}

bool CInpZipFile::readString(CoreLib::StrEx& s) {
  s.empty();
  char piece[512];
  for (bool first = true;; first = false) {
    std::memset(piece, 0, sizeof piece);
    std::uint32_t n = readStringPart(piece, 511);
    // Nothing read on the first piece is a failure; nothing more after a full piece just ends the
    // string.
    if (n == 0) return !first;
    bool ended = piece[n - 1] == '\0';
    s.append(piece, static_cast<int>(ended ? n - 1 : n));
    // The NUL ends the string, also when it is the 511th byte of a piece; only a full
    // piece without one goes on.
    if (ended || n < 511) return true;
  }
}

bool CInpZipFile::readVersion(DictVersion& version) {
  return readByte(version.major) && readByte(version.minor) && readByte(version.stage);
}

bool CInpZipFile::readItems(const ItemSpan& items) {
  std::uint64_t remaining = items.byteLength();
  auto* dest = static_cast<std::uint8_t*>(items.data);
  for (;;) {
    // Each round asks for at most 0xFFFFFFFF bytes, and _readRaw stops at the block end anyway.
    std::uint32_t want = remaining > 0xFFFFFFFFu ? 0xFFFFFFFFu : std::uint32_t(remaining);
    std::uint32_t k = _readRaw(dest, want);
    dest += k;
    remaining -= k;
    if (remaining == 0) return true;
    // It moves on only within the selected component, or up to the component table when none is
    // selected.
    if (_block < 0 || _block + 1 >= getEndBlock()) return false;
    if (!_loadBlock(_block + 1)) return false;
  }
}

bool CInpZipFile::nextBlock() {
  if (_block < 0 || _block + 1 >= getEndBlock()) return false;
  return _loadBlock(_block + 1);
}

std::uint32_t CInpZipFile::readBlock(int i, CoreLib::HeapBuffer& buffer) {
  // The component table's block is excluded. open rejects a stored size of 0, so a block is never
  // empty and 0 here means failure.
  if (!isOpen() || i < 0 || i >= getBlockCount() - 1) return 0;
  growBuffer(buffer, _blocks[i].size, false);
  return _inflateBlock(i, buffer.data()) ? _blocks[i].size : 0;
}

bool CInpZipFile::readComponent(int index, CoreLib::HeapBuffer& buffer, COperationMeter* meter) {
  if (index < 0 || index >= getComponentCount()) return false;
  std::uint32_t size = getComponentSize(index);
  // The buffer is sized before selecting, and readItems then fills it across the component's
  // blocks.
  buffer.resize(size, false);
  if (!selectComponent(index, meter)) return false;
  return readItems(ItemSpan{buffer.data(), size, 1});
}

bool CInpZipFile::selectBlock(int i) {
  if (!isOpen() || i < 0 || i >= getBlockCount() - 1) return false;
  // Selecting a block detaches the current component, so later reads may run on through every data
  // block.
  _component = -1;
  // A per-component meter is detached; a whole-file one is kept.
  if (_meter && _meter->getTotal() != _unzipLength) {
    _reportCurrentBlock();
    _meter = nullptr;
  }
  return _loadBlock(i);
}

bool CInpZipFile::loadBlockTo(int i, const ItemSpan& items) {
  // Unlike readBlock, this also accepts the component table's block. It changes neither the
  // current block nor the read position.
  if (!isOpen() || i < 0 || i >= getBlockCount()) return false;
  const BlockEntry& b = _blocks[i];
  if (items.data == nullptr || items.byteLength() < b.size) return false;
  if (_meter && _meter->isRunning()) {
    std::uint64_t n = getBlockCount();
    // Progress is reckoned as for a whole-file read: the component table and block table first,
    // then data up to this block's end. A total below that leaves the meter alone.
    std::uint64_t p = std::uint64_t(_blocks[n - 1].size) + 8 * n + b.address + b.size + 4;
    if (p <= _meter->getTotal()) _meter->setPosition(static_cast<std::int32_t>(p));
  }
  // The current block is copied from its buffer instead of being unpacked again.
  if (i == _block) {
    std::memcpy(items.data, _blockBuffer.data(), b.size);
    return true;
  }
  return _inflateBlock(i, static_cast<std::uint8_t*>(items.data));
}

// Binary search for the first block in [lo, hi) whose address is above position, so the block
// holding position is the result minus one. For example, addresses 0, 100 and 250 with position
// 120 give 2.
int CInpZipFile::findBlock(std::uint32_t position, int lo, int hi) const {
  if (hi > getBlockCount()) hi = getBlockCount();
  if (lo < 0) lo = 0;
  // After clamping, an empty or inverted range returns lo.
  if (lo >= hi) return lo;
  while (lo < hi) {
    int mid = lo + (hi - lo) / 2;
    if (_blocks[mid].address > position)
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

CoreLib::StrEx CInpZipFile::dumpText() const {
  std::string out;
  char line[160];
  auto add = [&](int n) { out.append(line, static_cast<std::size_t>(n)); };
  std::uint32_t n = static_cast<std::uint32_t>(getBlockCount());
  add(std::snprintf(line, sizeof line, "length:       %u\n", _length));
  add(std::snprintf(line, sizeof line, "unzipLength:  %u\n", _unzipLength));
  // File length against unpacked length plus the header, in percent, e.g. 5000 bytes for 9980
  // unpacked give 50.
  std::uint32_t pack =
      static_cast<std::uint32_t>(double(_length) * 100.0 / (double(_unzipLength) + 20.0));
  add(std::snprintf(line, sizeof line, "pack_coeff:   %u%%\n", pack));
  add(std::snprintf(line, sizeof line, "tableOffset:  %u\n", _tableOffset));
  add(std::snprintf(line, sizeof line, "blocks:       %u\n", n));
  out += "   ind     size  zipSize   offset  address\n";
  for (std::uint32_t i = 0; i < n; ++i) {
    const BlockEntry& b = _blocks[i];
    add(std::snprintf(line, sizeof line, "%6u %8u %8u %8u %8u\n", i, b.size, b.zipSize, b.offset,
                      b.address));
  }
  // The block table is listed as an extra row of 8n + 4 bytes.
  if (_tableOffset != 0)
    add(std::snprintf(line, sizeof line, "%6u %8u %8u %8u %8u (toc)\n", n, 8 * n + 4, 8 * n + 4,
                      _tableOffset, 0u));
  add(std::snprintf(line, sizeof line, "\ncomponents:   %d\n", getComponentCount()));
  if (getComponentCount() > 0)
    out += "   ind      key     size  zipSize  pack(%)  address startBlk blkCount\n";
  for (int i = 0; i < getComponentCount(); ++i) {
    const ComponentEntry& c = _components[i];
    std::uint32_t size = getComponentSize(i), zipSize = getComponentZipSize(i);
    // An empty component shows 0 instead of dividing by zero.
    std::uint32_t pack = size ? static_cast<std::uint32_t>(std::uint64_t(zipSize) * 100 / size) : 0;
    add(std::snprintf(line, sizeof line, "%6d %8u %8u %8u %8u %8u %8u %8u\n", i, c.key, size,
                      zipSize, pack, _blocks[c.startBlk].address, unsigned(c.startBlk),
                      unsigned(c.blkCount)));
  }
  out += std::string(48, '-') + "\n";
  CoreLib::StrEx text;
  text.assign(out.data(), static_cast<int>(out.size()));
  return text;
}

bool CInpZipFile::_failStructure(const char* check, std::int64_t offset) {
  // Only the first failure is recorded; later calls still return false.
  if (_failure.isEmpty()) {
    _failure.check = check;
    _failure.component = -1;
    _failure.offset = offset;
  }
  return false;
}

int CInpZipFile::_componentOfBlock(int i) const {
  for (int c = 0; c < _components.getSize(); ++c) {
    const ComponentEntry& e = _components[c];
    if (std::uint32_t(i) >= e.startBlk && std::uint32_t(i) < e.startBlk + e.blkCount) return c;
  }
  return -1;
}

bool CInpZipFile::fail(const char* check) {
  int component = _component;
  // With no component selected, the block being read decides the component.
  if (component < 0 && _block >= 0) component = _componentOfBlock(_block);
  if (component < 0) return _failStructure(check, -1);
  return failAt(check, component,
                std::int64_t(_position) - _blocks[_components[component].startBlk].address);
}

bool CInpZipFile::failAt(const char* check, int index, std::int64_t offset) {
  if (!_failure.isEmpty()) return false;
  // An out-of-range index falls back to a structure failure at offset -1.
  if (index < 0 || index >= _components.getSize()) return _failStructure(check, -1);
  _failure.check = check;
  // The failure names the component by its key, not its index.
  _failure.component = _components[index].key;
  _failure.offset = offset;
  return false;
}

CoreLib::StrEx CInpZipFile::describeFailure() const {
  // Only the file name of the opened path is shown, converted to Windows-1251.
  CoreLib::StrEx text(Platform::utf16ToCp1251(CoreLib::Path(_openedPath).getFileName()).c_str());
  text += ": ";
  text += _failure.isEmpty() ? CoreLib::StrEx("the data does not read") : _failure.describe();
  return text;
}

}  // namespace DictLib
