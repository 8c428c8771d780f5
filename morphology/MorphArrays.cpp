/*
 * Converts the two optional arrays of the grammatical dictionary between their stored bytes and
 * memory: lemma numbers as little-endian u32 items, and aspect verb records as 8-byte
 * little-endian records. A container component is read whole into a buffer, a raw file comes in
 * through readWholeFile, and lemma numbers can also come from decimal text. Each reader starts
 * with clear and, on every failed check, returns false with the array empty, so a caller can test
 * emptiness after a failure. For aspect records the component puts a key block ahead of the record
 * blocks; only read and write fill those keys, and loadData leaves them empty.
 */
#include "morphology/MorphArrays.h"

#include <cstring>

#include "corelib/BufFile.h"
#include "corelib/PrivateHeap.h"
#include "dictlib/container/InpZipFile.h"
#include "dictlib/container/OutZipFile.h"
#include "platform/Encoding.h"
#include "platform/File.h"

namespace DictLib {

namespace {

// Assembles four bytes little-endian: the bytes 01 02 00 00 give 0x0201, that is 513.
std::uint32_t get32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

// Sets index to -1 without touching the buffer when the file is closed or lacks the component. The
// index is handed back because AspectVerbArray::read needs it for the component's block table.
bool readWholeComponent(CInpZipFile& file, std::uint16_t key, CoreLib::HeapBuffer& buffer,
                        int& index) {
  index = file.isOpen() ? file.findComponent(key) : -1;
  return index >= 0 && file.readComponent(index, buffer);
}

// Bytes 0 to 3 hold the lemma id, 4 and 5 the partner index, and 6 and 7 the carried value, each
// little-endian.
AspectRecord recordAt(const std::uint8_t* p) {
  return AspectRecord{get32(p), static_cast<std::uint16_t>(p[4] | p[5] << 8),
                      static_cast<std::uint16_t>(p[6] | p[7] << 8)};
}

// The inverse of recordAt, using the same eight-byte layout, so a record written here reads back
// unchanged.
void putRecord(std::uint8_t* p, const AspectRecord& r) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(r.lemma >> (8 * i));
  p[4] = static_cast<std::uint8_t>(r.partner);
  p[5] = static_cast<std::uint8_t>(r.partner >> 8);
  p[6] = static_cast<std::uint8_t>(r.carried);
  p[7] = static_cast<std::uint8_t>(r.carried >> 8);
}

// Equal neighbouring ids pass, since one verb may own several records; an empty or one-record
// vector counts as sorted.
bool sortedByLemma(const std::vector<AspectRecord>& records) {
  for (std::size_t i = 1; i < records.size(); ++i)
    if (records[i].lemma < records[i - 1].lemma) return false;
  return true;
}

}  // namespace

// A failure after the resize can leave bytes at the file's length, so callers go by the return
// value and not by the size.
bool readWholeFile(std::u16string_view path, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  try {
    Platform::File file;
    if (!file.open(Platform::utf16ToUtf8(path), Platform::File::modeRead)) return false;
    const std::int64_t length = file.length();
    // A negative length is refused, and the upper bound keeps the size within a signed 32-bit
    // count.
    if (length < 0 || length > 0x7FFFFFFF) return false;
    bytes.resize(static_cast<std::size_t>(length));
    std::size_t got = 0;
    while (got < bytes.size()) {
      const std::size_t n = file.read(bytes.data() + got, bytes.size() - got);
      // A read that returns nothing before the expected length means the file ended early, and the
      // partial content is refused.
      if (n == 0) return false;
      got += n;
    }
    return true;
  } catch (const Platform::FileError&) {
    return false;
  }
}

// ---------------------------------------------------------------------------------------
// LemmaNumberArray

bool LemmaNumberArray::read(CInpZipFile& file, std::uint16_t key) {
  clear();
  CoreLib::HeapBuffer buffer;
  int index = -1;
  if (!readWholeComponent(file, key, buffer, index)) return false;
  // An empty component is refused as well, so an array read from the container is never empty and
  // emptiness can mean "no numbers" to callers. For example, a 12-byte component gives three
  // items.
  if (buffer.size() == 0 || buffer.size() % 4 != 0) return false;
  _items.resize(buffer.size() / 4);
  for (std::size_t i = 0; i < _items.size(); ++i) _items[i] = get32(buffer.data() + 4 * i);
  return true;
}

bool LemmaNumberArray::write(COutZipFile& file, std::uint16_t key) const {
  // Nothing is written for an empty array and false comes back, so a caller with no numbers must
  // skip the call.
  if (_items.empty()) return false;
  file.setBlockSize(0xFFFF);
  if (!file.beginComponent(key)) return false;
  std::vector<std::uint8_t> bytes(_items.size() * 4);
  for (std::size_t i = 0; i < _items.size(); ++i)
    for (int k = 0; k < 4; ++k) bytes[4 * i + k] = static_cast<std::uint8_t>(_items[i] >> (8 * k));
  const bool ok = file.writeItems(
      CZipFile::ItemSpan(bytes.data(), static_cast<std::uint32_t>(_items.size()), 4));
  // The component is closed whether or not the items were written; the result of writeItems
  // decides the return.
  file.endComponent();
  return ok;
}

bool LemmaNumberArray::loadData(std::u16string_view path) {
  clear();
  std::vector<std::uint8_t> bytes;
  if (!readWholeFile(path, bytes) || bytes.empty() || bytes.size() % 4 != 0) return false;
  _items.resize(bytes.size() / 4);
  for (std::size_t i = 0; i < _items.size(); ++i) _items[i] = get32(bytes.data() + 4 * i);
  return true;
}

bool LemmaNumberArray::loadText(std::u16string_view path) {
  clear();
  try {
    CoreLib::CInpBufFile file(0x4000);
    if (!file.open(path)) return false;
    CoreLib::StrEx line;
    while (file.readLine(line)) {
      std::uint32_t value = 0;
      line.trimLeft();
      line.trimRight();
      // A blank line or one that is no decimal number is skipped, so the item count can be below
      // the line count. A file with no numbers still returns true, with the array empty.
      if (line.toDWord(value, 10)) _items.push_back(value);
    }
    return true;
  } catch (const Platform::FileError&) {
    clear();
    return false;
  }
}

// ---------------------------------------------------------------------------------------
// AspectVerbArray

bool AspectVerbArray::read(CInpZipFile& file, std::uint16_t key) {
  clear();
  CoreLib::HeapBuffer buffer;
  int index = -1;
  if (!readWholeComponent(file, key, buffer, index)) return false;
  const CZipFile::ComponentEntry& entry = file.getComponent(index);
  // A key block plus at least one record block are needed.
  if (entry.blkCount < 2) return false;
  const std::uint32_t keyBytes = file.getBlock(static_cast<int>(entry.startBlk)).size;
  // The first block holds one 4-byte key per record block: with 3 blocks its size must be 8, and
  // the bytes after it must form whole 8-byte records.
  if (keyBytes % 4 != 0 || keyBytes / 4 != entry.blkCount - 1u || buffer.size() < keyBytes ||
      (buffer.size() - keyBytes) % 8 != 0)
    return false;
  // A record block whose size is not a multiple of 8 would split a record across two blocks.
  for (std::uint32_t b = 1; b < entry.blkCount; ++b)
    if (file.getBlock(static_cast<int>(entry.startBlk + b)).size % 8 != 0) return false;
  for (std::uint32_t i = 0; i < keyBytes / 4; ++i) {
    _keys.push_back(get32(buffer.data() + 4 * i));
    // Keys may repeat but must not fall; a falling key empties both arrays.
    if (i > 0 && _keys[i] < _keys[i - 1]) {
      clear();
      return false;
    }
  }
  for (std::uint32_t at = keyBytes; at < buffer.size(); at += 8)
    _records.push_back(recordAt(buffer.data() + at));
  // Records out of lemma order are refused, and both arrays are emptied.
  if (!sortedByLemma(_records)) {
    clear();
    return false;
  }
  return true;
}

bool AspectVerbArray::write(COutZipFile& file, std::uint16_t key) {
  if (_records.empty()) return false;
  // Block starts: full blocks, each cut back to the last change of lemma id in it when
  // there is one, so that a verb's records stay together.
  const std::size_t perBlock = kBlockSize / 8;
  // perBlock is 0x3FFF / 8, that is 2047 whole records or 16376 bytes, so no block reaches
  // kBlockSize.
  std::vector<std::size_t> starts{0};
  // The loop runs only while more than one block of records remains, which also keeps the index
  // start + perBlock inside the vector; the last block takes whatever is left.
  for (std::size_t start = 0; _records.size() - start > perBlock;) {
    std::size_t end = start + perBlock;
    std::size_t cut = end;
    while (cut > start + 1 && _records[cut].lemma == _records[cut - 1].lemma) --cut;
    // When every record back to start + 1 shares one lemma, the cut is dropped and the block stays
    // full, so such a verb is split across blocks. For example, with start 0, records 2044 to 2047
    // all of lemma 7 and record 2043 of another lemma, cut stops at 2044 and the next block begins
    // with lemma 7.
    if (cut > start + 1) end = cut;
    starts.push_back(end);
    start = end;
  }
  _keys.clear();
  // Each key is the lemma id of a block's first record; write refreshes _keys so that they match
  // what it stores.
  for (std::size_t s : starts) _keys.push_back(_records[s].lemma);

  file.setBlockSize(kBlockSize);
  if (!file.beginComponent(key)) return false;
  // The keys are written before any record block is begun, and read expects them as the
  // component's first block.
  for (std::uint32_t k : _keys) file.writeInt32(k);
  std::uint8_t bytes[8];
  for (std::size_t b = 0; b < starts.size(); ++b) {
    // Each group of records starts with beginBlockMode, one group per key, which matches read's
    // check of one key per record block.
    file.beginBlockMode(true);
    const std::size_t end = b + 1 < starts.size() ? starts[b + 1] : _records.size();
    for (std::size_t i = starts[b]; i < end; ++i) {
      putRecord(bytes, _records[i]);
      file.write(bytes, 8);
    }
  }
  file.endComponent();
  return true;
}

// Keys stay empty here; they exist only after read or write.
bool AspectVerbArray::loadData(std::u16string_view path) {
  clear();
  std::vector<std::uint8_t> bytes;
  if (!readWholeFile(path, bytes) || bytes.empty() || bytes.size() % 8 != 0) return false;
  for (std::size_t at = 0; at < bytes.size(); at += 8)
    _records.push_back(recordAt(bytes.data() + at));
  if (!sortedByLemma(_records)) {
    clear();
    return false;
  }
  return true;
}

}  // namespace DictLib
