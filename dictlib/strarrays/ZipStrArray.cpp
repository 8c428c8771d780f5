/*
 * Keeps a sorted string list either wholly in memory through StrArray, or attached to a container
 * component whose strings sit in blocks that are unpacked one at a time into the StrArray buffer.
 * read checks the component's header and block table and then attaches. itemAt, lookup and
 * prefixEnd map a global index or a key to a block, load that block (from a small cache of
 * recently unpacked blocks when possible) and index only its strings, with _loadedFirst turning
 * local indexes into global ones. unpackAll copies every block and detaches; write sorts an
 * in-memory list, cuts it into blocks with short distinguishing prefixes and stores it,
 * front-coded when asked. Pointers from itemAt and lookup stay valid only until another block is
 * loaded.
 */
#include "dictlib/strarrays/ZipStrArray.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "corelib/BufFile.h"
#include "corelib/Letters.h"
#include "dictlib/container/InpZipFile.h"
#include "dictlib/container/OutZipFile.h"
#include "dictlib/meter/MeterSteps.h"
#include "dictlib/strarrays/FrontCodedStrList.h"

namespace DictLib {

namespace {

// The longest block prefix; a table row holds the prefix in 6 bytes, so at least one NUL always
// ends it.
constexpr std::size_t kMaxPrefix = 5;

int compareTexts(const char* a, std::size_t la, const char* b, std::size_t lb) {
  return CoreLib::compareText(a, static_cast<int>(la), b, static_cast<int>(lb));
}

void putInt32(std::uint8_t* p, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  p[0] = static_cast<std::uint8_t>(u);
  p[1] = static_cast<std::uint8_t>(u >> 8);
  p[2] = static_cast<std::uint8_t>(u >> 16);
  p[3] = static_cast<std::uint8_t>(u >> 24);
}

}  // namespace

ZipStrArray::ZipStrArray(CoreLib::PrivateHeap& heap) : StrArray(heap), _blocks(heap) {}

ZipStrArray::~ZipStrArray() = default;

void ZipStrArray::clear() {
  StrArray::clear();
  _count = 0;
  _loadedFirst = 0;
  _loadedCount = 0;
  _container = nullptr;
  _decoder.reset();
  _blocks.removeAll();
  _component = -1;
  _loadedBlock = -1;
  _damagedBlock = -1;
  _storedTotalBytes = 0;
  _firstContainerBlock = 0;
  _recent.clear();
}

// Only in-memory lists accept strings, and empty strings are refused. The whole list counts as
// loaded, starting at index 0.
bool ZipStrArray::add(std::string_view text) {
  if (isAttached() || text.empty()) return false;
  StrArray::add(text);
  ++_count;
  ++_loadedCount;
  return true;
}

bool ZipStrArray::loadTextFile(std::u16string_view path, int expectedCount, bool rejectEmpty) {
  clear();
  if (!StrArray::loadTextFile(path, expectedCount, rejectEmpty)) return false;
  _count = _loadedCount = getSize();
  return true;
}

bool ZipStrArray::read(CInpZipFile& file, std::uint16_t key) {
  clear();
  if (!file.isOpen()) return false;
  const int component = file.findComponent(key);
  if (component < 0)
    return file.failAt(("string array: component " + std::to_string(key) + " is missing").c_str(),
                       -1, -1);
  if (!file.selectComponent(component)) return false;
  const CZipFile::ComponentEntry& entry = file.getComponent(component);

  std::uint32_t total = 0, count = 0, blockCount = 0;
  std::uint8_t threshold = 0;
  // The header is int32 total, int32 count, byte T and int32 block count. A count above the total
  // cannot occur, since each string takes at least its NUL.
  if (!file.readInt32(total) || total == 0 || total > 0x7FFFFFFF)
    return file.fail("string array: byte total out of range");
  if (!file.readInt32(count) || count == 0 || count > total)
    return file.fail("string array: string count out of range");
  if (!file.readByte(threshold) || !file.readInt32(blockCount) || blockCount < 1 ||
      blockCount > kMaxBlocks || std::uint64_t(blockCount) + 1 > entry.blkCount)
    return file.fail("string array: block count out of range");

  // A damaged table leaves no blocks behind.
  auto refuse = [this, &file](const char* check) {
    clear();
    return file.fail(check);
  };
  std::int32_t largest = 0;
  std::uint64_t sum = 0;
  for (std::uint32_t k = 0; k < blockCount; ++k) {
    Block block{};
    std::uint8_t raw[6];
    int got = 0;
    while (got < 6 && file.readByte(raw[got])) ++got;
    if (got == 0) return refuse("string array: the block table is cut short");
    const void* nul = std::memchr(raw, 0, static_cast<std::size_t>(got));
    // When the bytes read contain no NUL, the length is set past kMaxPrefix so that the check
    // below refuses it.
    const std::size_t length = nul ? static_cast<const std::uint8_t*>(nul) - raw : kMaxPrefix + 1;
    std::uint32_t first = 0, size = 0;
    if (length < 1 || length > kMaxPrefix || !file.readInt32(first) || !file.readInt32(size))
      return refuse("string array: a block prefix is empty, too long or cut short");
    std::memcpy(block.prefix, raw, length);
    block.prefixLength = static_cast<std::uint8_t>(length);
    block.firstIndex = static_cast<std::int32_t>(first);
    block.byteSize = static_cast<std::int32_t>(size);
    // The first block starts the array; every block starts at or after the one before.
    const std::uint32_t previous =
        k == 0 ? 0 : static_cast<std::uint32_t>(_blocks.itemAt(int(k) - 1).firstIndex);
    // Start indexes may repeat but never go back, and none may exceed the count.
    if (first > count || first < previous || (k == 0 && first != 0) || size > 0x7FFFFFFF)
      return refuse("string array: block start indexes out of order");

    // Every stored byte of a front-coded block unpacks to at most one whole string.
    const CZipFile::BlockEntry& stored = file.getBlock(static_cast<int>(entry.startBlk + k + 1));
    const std::uint64_t most = std::uint64_t(stored.size) * (FrontCodingDecoder::kMaxLength + 1);
    // Plain blocks (T below 2) are stored exactly as they unpack, so the two sizes must be equal;
    // front-coded blocks can only shrink, by at most 63 times.
    if (threshold >= 2 ? size < stored.size || size > most : size != stored.size)
      return refuse("string array: a block's size does not match its stored size");
    largest = std::max(largest, block.byteSize);
    sum += size;
    _blocks.add(block);
  }
  // The total sizes the buffer of unpackAll: it must be what the blocks hold.
  if (sum != total) return refuse("string array: block sizes do not add up to the total");
  // Block prefixes must not decrease, because locate binary-searches them.
  for (std::uint32_t k = 0; k + 1 < blockCount; ++k)
    if (comparePrefix(static_cast<int>(k), _blocks.itemAt(int(k) + 1).prefix) > 0)
      return refuse("string array: block prefixes out of order");

  _count = static_cast<std::int32_t>(count);
  _storedTotalBytes = static_cast<std::int32_t>(total);
  _component = component;
  _firstContainerBlock = entry.startBlk;
  // The buffer holds one block at a time and is sized to the largest block, so any block unpacks
  // in place; unpackAll enlarges it to the total.
  setBufferSize(static_cast<std::uint32_t>(
      blockCount == 1 ? std::max<std::int32_t>(largest, std::int32_t(total)) : largest));
  // The container is kept by pointer and is read again on every block load while the array is
  // attached.
  _container = &file;
  // A T of 0 or 1 means plain blocks, which are copied raw; only T 2 and above are decoded.
  if (threshold >= 2) _decoder = std::make_unique<FrontCodingDecoder>(threshold);
  return true;
}

int ZipStrArray::comparePrefix(int blockIndex, const char* key) const {
  const Block& block = _blocks.itemAt(blockIndex);
  return compareTexts(block.prefix, block.prefixLength, key, std::strlen(key));
}

// A byte-wise test, not the alphabet order.
bool ZipStrArray::startsWith(const char* text, const char* key) const {
  return std::strncmp(text, key, std::strlen(key)) == 0;
}

// Returns the 1-based number of the last block starting at or before i, which is how loadBlock
// counts blocks. With first indexes 0, 100 and 250, index 120 gives 2, the block at _blocks[1].
// Empty blocks sharing a start index resolve to the last of them.
int ZipStrArray::blockOf(int i) const {
  int lo = 0, hi = _blocks.getSize();
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (_blocks.itemAt(mid).firstIndex <= i)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

bool ZipStrArray::unpackBlockAt(int k, std::uint32_t at) {
  const Block& block = _blocks.itemAt(k - 1);
  const std::int32_t stringCount =
      (k < _blocks.getSize() ? _blocks.itemAt(k).firstIndex : _count) - block.firstIndex;
  // Block k's strings are in container block _firstContainerBlock + k, because the first container
  // block holds the table.
  const int containerBlock = static_cast<int>(_firstContainerBlock) + k;
  const std::uint32_t size = static_cast<std::uint32_t>(block.byteSize);
  if (at > bufferSize() || size > bufferSize() - at) return false;
  std::uint8_t* out = bufferData() + at;
  if (!_decoder) return _container->loadBlockTo(containerBlock, CZipFile::ItemSpan(out, size));
  if (!_container->selectBlock(containerBlock)) return false;
  char piece[FrontCodingDecoder::kMaxLength + 1];
  std::uint32_t used = 0;
  // Each block's first string is stored whole (see write), so the decoder needs no reset between
  // blocks and any block decodes on its own.
  for (std::int32_t s = 0; s < stringCount; ++s) {
    // A stored string of at most 62 characters plus its NUL fits the 63-byte piece; a part without
    // a NUL at its end was longer than that or cut short.
    const std::uint32_t n = _container->readStringPart(piece, sizeof piece);
    if (n == 0 || piece[n - 1] != '\0' ||
        !_decoder->decode(std::string_view(piece, n - 1), _decoded) ||
        _decoded.size() + 1 > size - used)
      return false;
    // _decoded.data() ends in a NUL, so size + 1 bytes copy the string together with its
    // terminator.
    std::memcpy(out + used, _decoded.data(), _decoded.size() + 1);
    used += static_cast<std::uint32_t>(_decoded.size() + 1);
  }
  // The strings fill the block exactly, as its stored size says.
  return used == size;
}

bool ZipStrArray::loadBlock(int k) {
  if (_loadedBlock == k) return true;
  // Strings of a damaged block are asked for one by one: it is read only once.
  if (_damagedBlock == k) return false;
  const Block& block = _blocks.itemAt(k - 1);
  const std::int32_t first = block.firstIndex;
  const std::int32_t stringCount =
      (k < _blocks.getSize() ? _blocks.itemAt(k).firstIndex : _count) - first;

  // The loaded state is dropped first, so a failed load leaves no block loaded and itemAt never
  // serves strings from an earlier block.
  _loadedBlock = -1;
  _loadedFirst = 0;
  _loadedCount = 0;
  removeAll();
  _totalBytes = 0;
  const std::uint32_t size = static_cast<std::uint32_t>(block.byteSize);
  // indexBuffer also checks that the block holds exactly its share of the strings.
  if (!_unpackOrRecall(k, size) || !indexBuffer(size, stringCount)) {
    removeAll();
    _totalBytes = 0;
    // Only one damaged block is marked at a time; a later failure replaces the mark.
    _damagedBlock = k;
    return false;
  }
  _totalBytes = static_cast<std::int32_t>(size);
  _loadedBlock = k;
  _loadedFirst = first;
  _loadedCount = stringCount;
  return true;
}

// Keeps copies of recently unpacked blocks, with the most recent last. A hit copies the bytes back
// into the buffer and moves the entry to the end; a miss unpacks into the buffer and stores a
// copy.
bool ZipStrArray::_unpackOrRecall(int k, std::uint32_t size) {
  if (size > bufferSize()) return false;
  for (std::size_t r = 0; r < _recent.size(); ++r) {
    if (_recent[r].block != k) continue;
    std::memcpy(bufferData(), _recent[r].bytes.data(), size);
    std::rotate(_recent.begin() + long(r), _recent.begin() + long(r) + 1, _recent.end());
    return true;
  }
  if (!unpackBlockAt(k, 0)) return false;
  // The least recent block's copy makes room for this one.
  if (_recent.size() < kRecentBlocks)
    _recent.emplace_back();
  else
    std::rotate(_recent.begin(), _recent.begin() + 1, _recent.end());
  // With the cache full as [A, B, C], unpacking D rotates it to [B, C, A] and then overwrites A,
  // giving [B, C, D].
  RecentBlock& copy = _recent.back();
  copy.block = k;
  copy.bytes.assign(bufferData(), bufferData() + size);
  return true;
}

const char* ZipStrArray::itemAt(int i) {
  // Indexes are global, from 0 to _count - 1 over the whole array.
  if (i < 0 || i >= _count) throw std::invalid_argument("ZipStrArray::itemAt: index out of range");
  if (!isAttached()) return StrArray::itemAt(i);
  if (_loadedBlock < 0 || i < _loadedFirst || i >= _loadedFirst + _loadedCount) {
    // A block that fails to load yields an empty string rather than an error.
    if (!loadBlock(blockOf(i))) return "";
  }
  return StrArray::itemAt(i - _loadedFirst);
}

// Searches only the strings indexed now, which is the loaded block when attached and all strings
// when not; the indexes are local.
int ZipStrArray::find(const char* key, int from, int to) { return findIn(key, from, to); }

int ZipStrArray::lowerBound(const char* key, int from, int to) {
  return lowerBoundIn(key, from, to);
}

void ZipStrArray::sort() {
  if (isAttached())
    throw std::invalid_argument("ZipStrArray::sort: the array is attached to a container");
  // Sorts only the pointers; the text stays where it is.
  sortRange(0, getSize());
}

// Checks only the strings indexed now.
bool ZipStrArray::isSorted() {
  for (int i = 1, n = getSize(); i < n; ++i)
    if (TextOrder::compare(StrArray::itemAt(i - 1), StrArray::itemAt(i)) > 0) return false;
  return true;
}

int ZipStrArray::insertSorted(std::string_view text) {
  const char* copy = storeString(text);
  // The copy's place is its lower bound, so it goes before any equal strings, and the pointers
  // after it shift up by one.
  const int at = lowerBound(copy, 0, getSize());
  FastArray::add(copy);
  for (int i = getSize() - 1; i > at; --i) StrArray::itemAt(i) = StrArray::itemAt(i - 1);
  StrArray::itemAt(at) = copy;
  return at;
}

int ZipStrArray::locate(const char* key, bool exact, int hint) {
  if (isAttached()) {
    const int blocks = _blocks.getSize();
    // The loaded block still serves the key when its prefix is not above the key and the next
    // block's prefix is above it, or when there is no next block.
    bool keep = _loadedBlock > 0 && comparePrefix(_loadedBlock - 1, key) <= 0 &&
                (_loadedBlock == blocks || comparePrefix(_loadedBlock, key) > 0);
    if (!keep) {
      // Block prefixes are at most 5 bytes, so the key is cut to that length for this search.
      const std::size_t keyLength = std::min(std::strlen(key), kMaxPrefix);
      int lo = 0, hi = blocks;
      while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        const Block& b = _blocks.itemAt(mid);
        if (compareTexts(b.prefix, b.prefixLength, key, keyLength) < 0)
          lo = mid + 1;
        else
          hi = mid;
      }
      int k;
      // With prefixes a, ba and bd: the key bb gives lo 2 with no equal prefix, so block 2 (prefix
      // ba) is chosen; the key bd equals the prefix at lo 2, so block 3 is chosen; a key below a
      // goes to block 1, or is absent when sought exactly.
      if (lo < blocks && _blocks.itemAt(lo).prefixLength == keyLength &&
          std::memcmp(_blocks.itemAt(lo).prefix, key, keyLength) == 0)
        k = lo + 1;
      else if (lo == 0) {
        if (exact) return -1;
        k = 1;
      } else {
        k = lo;
      }
      if (!loadBlock(k)) return -1;
    }
  }
  const int size = getSize();
  // The hint is a global index and narrows the search only when it falls inside the loaded block.
  const int from = hint >= _loadedFirst && hint < _loadedFirst + size ? hint - _loadedFirst : 0;
  if (exact) return find(key, from, size);
  int r = lowerBound(key, from, size);
  // The key sorts after every string of this block, so the answer is the first string of the next
  // block.
  if (r == size) {
    if (!isAttached() || _loadedBlock >= _blocks.getSize() || !loadBlock(_loadedBlock + 1))
      return -1;
    r = 0;
  }
  return r;
}

// Mode 0 wants an equal string and mode 1 a string starting with the key (tested byte by byte);
// any other mode takes the first string not below the key. The result is a global index.
int ZipStrArray::lookup(const char* key, int mode, int hint) {
  if (key == nullptr) throw std::invalid_argument("ZipStrArray::lookup: null key");
  if (_count == 0 || *key == '\0') return -1;
  const int r = locate(key, mode == 0, hint);
  if (r < 0) return -1;
  const char* found = StrArray::itemAt(r);
  if (mode == 0 && std::strcmp(found, key) != 0) return -1;
  if (mode == 1 && !startsWith(found, key)) return -1;
  return r + _loadedFirst;
}

// Raising the key's last byte (as a byte-order bound) misses the alphabet order: the
// range of "е" would take in the words of "ё", and that of "Я" would stop after one
// string. The run of strings that start with the key is measured instead, galloping
// and then halving over whole strings.
int ZipStrArray::prefixEnd(const char* key, int r) {
  // Also -1 when r is the last string, since a run starting there can only reach the end.
  if (_count == 0 || key == nullptr || *key == '\0' || r < 0 || r >= _count - 1) return -1;
  int inside = r;  // starts with the key
  int step = 1;
  int outside = -1;
  while (outside < 0) {
    // Probes r+1, r+3, r+7 and so on, doubling the step each time, then halves between the last
    // string inside and the first outside. For r 10 with strings 10 to 16 inside, the probes are
    // 11, 13 and 17 (outside), then 15 and 16, giving 17. A damaged block's strings read as empty,
    // which ends the run.
    const long long probe = static_cast<long long>(inside) + step;
    // Past the end, the last string decides: if it is inside, the run reaches the end and the
    // result is -1; otherwise the halving searches up to it.
    if (probe >= _count) {
      if (startsWith(itemAt(_count - 1), key)) return -1;
      outside = _count - 1;
    } else if (startsWith(itemAt(static_cast<int>(probe)), key)) {
      inside = static_cast<int>(probe);
      step *= 2;
    } else {
      outside = static_cast<int>(probe);
    }
  }
  while (outside - inside > 1) {
    const int mid = inside + (outside - inside) / 2;
    if (startsWith(itemAt(mid), key))
      inside = mid;
    else
      outside = mid;
  }
  return outside;
}

bool ZipStrArray::unpackAll() {
  if (!isAttached()) return true;
  // Every block is unpacked straight to its place in one buffer of the stored total, and
  // the strings are indexed once at the end: no string is copied twice.
  const std::uint32_t total = static_cast<std::uint32_t>(_storedTotalBytes);
  _loadedBlock = -1;
  _loadedFirst = 0;
  _loadedCount = 0;
  removeAll();
  _totalBytes = 0;
  // One buffer of the stored total takes every block, where loading normally holds only one.
  if (bufferSize() != total) _buffer.resize(total, false);
  MeterRun meter(_meter);
  if (_meter) _meter->setRange(static_cast<std::uint32_t>(_blocks.getSize()), 20);
  std::uint32_t at = 0;
  for (int k = 1; k <= _blocks.getSize(); ++k) {
    // A damaged block fails the whole copy; the array stays attached.
    if (!unpackBlockAt(k, at)) {
      _damagedBlock = k;
      return false;
    }
    // Blocks lie back to back in index order, so each block's offset is the sum of the sizes
    // before it.
    at += static_cast<std::uint32_t>(_blocks.itemAt(k - 1).byteSize);
    // The meter's answer is ignored here, so this copy cannot be cancelled.
    meter.step(k);
  }
  // At the end, every string of the array is indexed, not just one block's.
  if (at != total || !indexBuffer(total, _count)) {
    removeAll();
    return false;
  }
  // Detached: the state of an array whose strings were all added in memory.
  _totalBytes = static_cast<std::int32_t>(total);
  // _loadedFirst is already 0, so local and global indexes now agree.
  _loadedCount = _count;
  _container = nullptr;
  _component = -1;
  _blocks.removeAll();
  _decoder.reset();
  _damagedBlock = -1;
  _storedTotalBytes = 0;
  _firstContainerBlock = 0;
  _recent.clear();
  return true;
}

bool ZipStrArray::saveAsText(std::u16string_view path) {
  CoreLib::COutBufFile file(0x4000);
  if (!file.open(path)) return false;
  MeterRun meter(_meter);
  if (_meter) {
    _meter->showSavingPath(file.getFileName());
    _meter->setRange(static_cast<std::uint32_t>(_count), 20);
  }
  for (int i = 0; i < _count; ++i) {
    const char* text = itemAt(i);
    // Neither an empty string nor one with a line break could come back as one string per line
    // when the file is loaded again.
    if (*text == '\0' || std::strpbrk(text, "\r\n"))
      throw std::invalid_argument("ZipStrArray::saveAsText: an empty string or a line break");
    // Line breaks go between strings, with none after the last.
    if (i > 0) file.writeNewLine();
    file.write(text, static_cast<std::uint32_t>(std::strlen(text)));
    meter.step(i + 1);
  }
  file.close();
  return true;
}

bool ZipStrArray::write(COutZipFile& file, std::uint16_t key, std::uint32_t blockSize,
                        bool frontCoding) {
  if (_count == 0 || !file.isOpen()) return false;
  if (isAttached())
    throw std::invalid_argument("ZipStrArray::write: the array is attached to a container");
  std::size_t longest = 0;
  unsigned smallest = 255;
  for (int i = 0; i < _count; ++i) {
    const char* s = StrArray::itemAt(i);
    longest = std::max(longest, std::strlen(s));
    for (const char* c = s; *c; ++c)
      smallest = std::min<unsigned>(smallest, static_cast<unsigned char>(*c));
  }
  if (longest == 0) return false;
  std::uint8_t threshold = 0;
  if (frontCoding) {
    // Front coding needs every string within the decoder's 62 characters and no character below 2,
    // because bytes below T are counts. T becomes the smallest character code, the largest T that
    // still keeps every character at or above it.
    if (longest > FrontCodingDecoder::kMaxLength || smallest < 2) return false;
    threshold = static_cast<std::uint8_t>(smallest);
  }
  // Sorted now, so that block cuts and prefixes follow the order readers search in.
  sort();

  // A block is never smaller than the longest string with its NUL.
  blockSize = std::max<std::uint32_t>(blockSize, static_cast<std::uint32_t>(longest + 1));
  const std::uint64_t half = blockSize / 2;

  struct Entry {
    std::string prefix;
    std::int32_t firstIndex;
    std::int32_t byteSize;
  };
  struct Candidate {
    std::string prefix;
    std::int32_t index;
    std::uint64_t bytesBefore;
  };
  std::vector<Entry> entries;
  std::vector<std::string> stored(static_cast<std::size_t>(_count));
  std::optional<Candidate> pending;
  FrontCoder coder(threshold, 2, 100);
  // open is the unpacked bytes since the last cut; common is the shared start of strings i-2 and
  // i-1, as encode reported it for i-1 (0 for the first string).
  std::uint64_t open = 0, total = 0;
  int common = 0;
  for (int i = 0; i <= _count; ++i) {
    // Once the block is over half full, or string i-1 shares nothing with the string before it,
    // i-1 may start the next block. Its prefix is its first common + 1 characters, the shortest
    // start that tells it from its predecessor. A later candidate replaces a pending one whose
    // prefix is no shorter, so cuts go where prefixes are short.
    if (i >= 1 && (open > half || common == 0)) {
      const char* previous = StrArray::itemAt(i - 1);
      const std::size_t length =
          std::min<std::size_t>(std::size_t(common) + 1, std::strlen(previous));
      // The distinguishing start is L + 1 characters even when the string has only L (a
      // repeat of the one before): a repeat must not take the cut from its twin.
      if ((!pending && std::size_t(common) + 1 <= kMaxPrefix) ||
          (pending && std::size_t(common) + 1 <= pending->prefix.size()))
        pending =
            Candidate{std::string(previous, length), i - 1, open - (std::strlen(previous) + 1)};
    }
    // The cut is made when the block overflows, when the first byte changes (common 0), or at the
    // end; the previous block then ends just before the candidate, and open keeps only the bytes
    // from the candidate on. For "apple", "apricot" and "banana" in a large block, i 1 cuts at 0
    // with prefix "a", and i 3 cuts at 2 with prefix "b" and 14 bytes before it, giving blocks (a,
    // 0, 14) and (b, 2, 7).
    if (pending && (open > blockSize || common == 0 || i == _count)) {
      if (!entries.empty())
        entries.back().byteSize = static_cast<std::int32_t>(pending->bytesBefore);
      entries.push_back(Entry{pending->prefix, pending->index, 0});
      open -= pending->bytesBefore;
      pending.reset();
    }
    if (i == _count) break;
    const char* s = StrArray::itemAt(i);
    const std::size_t bytes = std::strlen(s) + 1;
    open += bytes;
    total += bytes;
    // Every string is encoded, even a block's first, so the coder's state follows the sorted
    // order; a block's first string simply does not use its coded form.
    coder.encode(s, stored[static_cast<std::size_t>(i)]);
    common = coder.getCommonPrefixLength();
  }
  // The first cut always happens at i 1, so entries is never empty here, and the last block keeps
  // whatever is still open.
  entries.back().byteSize = static_cast<std::int32_t>(open);
  // Too many blocks, or a total past int32, writes nothing, since the component has not been begun
  // yet.
  if (entries.size() > static_cast<std::size_t>(kMaxBlocks) || total > 0x7FFFFFFF) return false;
  for (std::size_t k = 0; k + 1 < entries.size(); ++k)
    if (compareTexts(entries[k].prefix.data(), entries[k].prefix.size(),
                     entries[k + 1].prefix.data(), entries[k + 1].prefix.size()) > 0)
      throw std::invalid_argument("ZipStrArray::write: block prefixes out of order");

  file.setBlockSize(blockSize);
  if (!file.beginComponent(key)) return false;
  // The header is 13 bytes, then one 14-byte row per block: the prefix in 6 zero-filled bytes, the
  // int32 first index at offset 6 and the int32 byte size at offset 10, the layout read parses.
  std::vector<std::uint8_t> header(13 + 14 * entries.size(), 0);
  putInt32(&header[0], static_cast<std::int32_t>(total));
  putInt32(&header[4], _count);
  header[8] = threshold;
  putInt32(&header[9], static_cast<std::int32_t>(entries.size()));
  for (std::size_t k = 0; k < entries.size(); ++k) {
    std::uint8_t* row = &header[13 + 14 * k];
    std::memcpy(row, entries[k].prefix.data(), entries[k].prefix.size());
    putInt32(row + 6, entries[k].firstIndex);
    putInt32(row + 10, entries[k].byteSize);
  }
  file.write(header.data(), static_cast<std::uint32_t>(header.size()));
  MeterRun meter(_meter);
  if (_meter) _meter->setRange(static_cast<std::uint32_t>(_count), 20);
  for (std::size_t k = 0; k < entries.size(); ++k) {
    file.beginBlockMode(true);
    const std::int32_t first = entries[k].firstIndex;
    const std::int32_t end = k + 1 < entries.size() ? entries[k + 1].firstIndex : _count;
    for (std::int32_t i = first; i < end; ++i) {
      // A block's first string is written whole, so it decodes without the block before; the
      // others are written in their coded forms, which hold no NUL because the coder here uses a
      // minCount of 2, making both counts at least 2.
      const char* s =
          i == first ? StrArray::itemAt(i) : stored[static_cast<std::size_t>(i)].c_str();
      file.write(s, static_cast<std::uint32_t>(std::strlen(s) + 1));
      // A cancelled meter returns false with the component left unended.
      if (!meter.step(i + 1)) return false;
    }
  }
  file.endComponent();
  return true;
}

// Writes one line per block: its unpacked size; when attached, the stored and compressed sizes and
// their ratio as a percentage (4000 bytes compressed to 1000 shows 25); then the first index, the
// string count and the prefix. The block table is filled only by read.
CoreLib::StrEx ZipStrArray::dump() {
  CoreLib::StrEx text =
      CoreLib::formatString("ZipStrArray: size=%d; block_count=%d\n", _count, _blocks.getSize());
  text += isAttached() ? "block ( unpacked blockSize  zipSize pack%) (  index  counts) "
                       : "block ( unpacked) (  index  counts) ";
  text += "\"prefix\"\n";
  for (int b = 0; b < _blocks.getSize(); ++b) {
    const Block& block = _blocks.itemAt(b);
    text += CoreLib::formatString("%5d (%9d", b, block.byteSize);
    if (isAttached()) {
      const CZipFile::BlockEntry& stored =
          _container->getBlock(static_cast<int>(_firstContainerBlock) + b + 1);
      const std::uint32_t pack =
          stored.size
              ? static_cast<std::uint32_t>(std::uint64_t(stored.zipSize) * 100 / stored.size)
              : 0;
      text +=
          CoreLib::formatString("%9d %9d %6d", int(stored.size), int(stored.zipSize), int(pack));
    }
    const std::int32_t end = b + 1 < _blocks.getSize() ? _blocks.itemAt(b + 1).firstIndex : _count;
    text += CoreLib::formatString(") (%7d %7d) \"%s\"\n", block.firstIndex, end - block.firstIndex,
                                  block.prefix);
  }
  return text;
}

bool ZipStrArrayIterator::find(const char* key, int mode) {
  if (key == nullptr) throw std::invalid_argument("ZipStrArrayIterator::find: null key");
  // An empty key matches every string as a prefix or lower bound, so the whole array is the range;
  // an exact lookup of an empty key fails in lookup.
  if (*key == '\0' && (mode == 1 || mode == 2)) {
    _first = _next = 0;
    _count = _array->getCount();
    return _count > 0;
  }
  const int r = _array->lookup(key, mode, 0);
  if (r < 0) {
    _first = _next = _count = 0;
    return false;
  }
  _first = _next = r;
  // The range runs to the end of the array unless mode 1 finds where the strings starting with the
  // key stop; prefixEnd's -1 means they run to the end.
  _count = _array->getCount() - r;
  if (mode == 1) {
    const int end = _array->prefixEnd(key, r);
    if (end >= 0) _count = end - r;
  }
  return true;
}

}  // namespace DictLib
