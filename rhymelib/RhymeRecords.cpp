/*
 * Turns rhyme records into a block's bytes and reads them back. RhymeBlockWriter checks each
 * record, shares the clausula's leading letters with the previous record, and then either stores
 * the prefix list or names a cache slot. RhymeBlockReader walks the same bytes and checks each
 * rule again. It keeps ListPlace entries in slots with its own recency order, so the same slot
 * numbers resolve to the same lists. Both sides keep the previous clausula for letter sharing and
 * for the order check. Any reader failure empties the record and ends the block.
 */
#include "rhymelib/RhymeRecords.h"

#include <cstring>
#include <stdexcept>

namespace RhymeLib {

namespace {

// Classes 0..10; the mask's bits 11..15 stay 0.
constexpr std::uint16_t validClassBits = (1u << kPartOfSpeechClasses) - 1;

// Reads the highest byte first and shifts each earlier byte in below it. For example, bytes {0x34,
// 0x12} with n = 2 give 0x1234.
std::uint32_t readLe(const std::uint8_t* p, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// Writes the low byte first. With n = 3, bits 24..31 are dropped.
void appendLe(std::string& out, std::uint32_t v, int n) {
  for (int i = 0; i < n; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

// mask & (mask - 1) clears the lowest set bit, so a nonzero result means several bits. For
// example, 0x0008 passes the check and shifts three times to return 3, while 0x000C returns -1.
int singleClassOfMask(std::uint16_t mask) {
  if (mask == 0 || (mask & (mask - 1)) != 0) return -1;
  int c = 0;
  while (!(mask & 1)) {
    mask >>= 1;
    ++c;
  }
  return c;
}

// Reader

void RhymeBlockReader::start(const std::uint8_t* data, std::uint32_t size,
                             std::uint32_t prefixCount) {
  _data = data;
  // Null data gives an empty block, so atEnd() is true at once.
  _size = data ? size : 0;
  _position = 0;
  _prefixCount = prefixCount;
  for (int s = 0; s < PrefixListCache::slotCount; ++s) {
    _slots[s] = ListPlace();
    // The reader replaces the last entry of _recency, so the first stored lists fill the slots
    // from the highest index down.
    _recency[s] = s;
  }
  _pending = ListPlace();
  _referencesResolved = 0;
  _previous[0] = '\0';
  _previousLength = 0;
  _previousSyllables = 0;
}

// Clearing _pending stops readPrefixes from decoding a stale list, and stop() makes every later
// read fail.
bool RhymeBlockReader::_fail(Rhyme& rhyme) {
  rhyme.clear();
  _pending = ListPlace();
  stop();
  return false;
}

bool RhymeBlockReader::readHeader(Rhyme& rhyme) {
  if (_readHeader(rhyme)) return true;
  return _fail(rhyme);
}

bool RhymeBlockReader::readPrefixes(Rhyme& rhyme) {
  rhyme.prefixes.setSize(0);  // keeps the storage
  // A count of zero means no header succeeded since start or since the last failure.
  if (_pending.count == 0) return _fail(rhyme);
  if (decodeList(_data, _size, _pending, _prefixCount, rhyme.prefixes)) return true;
  return _fail(rhyme);
}

bool RhymeBlockReader::_readHeader(Rhyme& rhyme) {
  rhyme.clear();
  _pending = ListPlace();
  if (atEnd()) return false;

  // The clausula's bytes: a NUL within the first 15.
  const std::uint8_t* p = _data + _position;
  std::uint32_t left = _size - _position;
  // Up to 14 letters and their NUL are scanned. If no NUL appears within them, or the block ends
  // first, stored reaches limit and the record is damaged.
  std::uint32_t limit = left < kMaxClausulaLength + 1 ? left : kMaxClausulaLength + 1;
  std::uint32_t stored = 0;
  while (stored < limit && p[stored] != 0) ++stored;
  if (stored == limit) return false;

  char text[2 * kMaxClausulaLength + 2];
  int length = 0;
  // For example, with a previous clausula of 6 letters, the bytes {4, 'a', 'b', 0} give stored 3
  // and shared 4. The result is the previous clausula's first 4 letters followed by "ab", a length
  // of 6.
  if (_previousLength > 0 && stored > 0 && p[0] < kSharedCountLimit) {
    int shared = p[0];
    // The writer shares only from 2 letters up, so 0 or 1 marks damage, and so does a count beyond
    // the previous clausula.
    if (shared < 2 || shared > _previousLength) return false;
    // Shared letters and the stored rest can add up to more than a clausula holds.
    if (shared + int(stored) - 1 > kMaxClausulaLength) return false;
    std::memcpy(text, _previous, static_cast<std::size_t>(shared));
    std::memcpy(text + shared, p + 1, stored - 1);
    length = shared + int(stored) - 1;
  } else {
    std::memcpy(text, p, stored);
    length = int(stored);
  }
  // Skips the NUL.
  std::uint32_t at = _position + stored + 1;
  if (!rhyme.setClausula(text, length)) return false;
  // A clausula equal to the previous one passes this check. Only one that sorts before it fails.
  if (_previousLength > 0 && compareClausulas(rhyme.clausula(), rhyme.length(), rhyme.syllables(),
                                              _previous, _previousLength, _previousSyllables) < 0)
    return false;

  // The mask and the count word need 4 more bytes.
  if (_size - at < 4) return false;
  std::uint16_t mask = static_cast<std::uint16_t>(readLe(_data + at, 2));
  std::uint16_t countWord = static_cast<std::uint16_t>(readLe(_data + at + 2, 2));
  at += 4;
  // Rejects any bit above class 10.
  if (mask & ~validClassBits) return false;
  rhyme.setClassMask(mask);
  if (!rhyme.isValid()) return false;

  // Set before _placeList, which takes a stored list's offset from _position.
  _position = at;
  if (!_placeList(mask, countWord)) return false;

  // Copies the terminating byte as well. The previous clausula changes only after the whole header
  // is accepted.
  std::memcpy(_previous, rhyme.clausula(), static_cast<std::size_t>(rhyme.length()) + 1);
  _previousLength = rhyme.length();
  _previousSyllables = rhyme.syllables();
  return true;
}

// Moves the entries ahead of the slot back by one and puts the slot first. For example, [2,0,1,3]
// with slot 1 becomes [1,2,0,3]. The slot must be present in _recency.
void RhymeBlockReader::_makeMostRecent(int slot) {
  int at = 0;
  while (_recency[at] != slot) ++at;
  for (; at > 0; --at) _recency[at] = _recency[at - 1];
  _recency[0] = slot;
}

bool RhymeBlockReader::_placeList(std::uint16_t mask, std::uint16_t countWord) {
  const int count = countWord & kMaxPrefixCount;
  // With the header's layout, 0x4005 names slot index 1 for a list of 5.
  const int slot = countWord >> 13;
  if (count == 0) return false;
  if (slot != 0) {
    // A slot names a list of its own length only.
    const int s = slot - 1;
    // The slot must exist and hold a list of the same count, which cross-checks the reference.
    if (s >= PrefixListCache::slotCount || _slots[s].count != count) return false;
    _makeMostRecent(s);
    _pending = _slots[s];
    // A reference has no list bytes, so _position stays.
    ++_referencesResolved;
    return true;
  }
  const int entrySize = singleClassOfMask(mask) >= 0 ? 3 : 4;
  const std::uint64_t bytes = std::uint64_t(count) * std::uint32_t(entrySize);
  if (bytes > _size - _position) return false;
  _pending = ListPlace{_position, static_cast<std::uint16_t>(count), mask};
  _position += static_cast<std::uint32_t>(bytes);
  // A stored list replaces the least recently used slot.
  const int s = _recency[PrefixListCache::slotCount - 1];
  _slots[s] = _pending;
  _makeMostRecent(s);
  return true;
}

// Depends only on the bytes and the place, so a list noted earlier can be decoded later without
// the reader.
bool RhymeBlockReader::decodeList(const std::uint8_t* data, std::uint32_t size,
                                  const ListPlace& place, std::uint32_t prefixCount,
                                  PrefixList& list) {
  list.setSize(0);  // keeps the storage
  const int count = place.count;
  const std::uint32_t classMask = place.mask;
  const int single = singleClassOfMask(place.mask);
  const int entrySize = single >= 0 ? 3 : 4;
  // place.offset is checked first so that size - place.offset cannot wrap.
  if (count == 0 || place.offset > size ||
      std::uint64_t(count) * std::uint32_t(entrySize) > size - place.offset)
    return false;
  const std::uint8_t* p = data + place.offset;
  PrefixID previous;
  for (int i = 0; i < count; ++i, p += entrySize) {
    std::uint32_t value =
        std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16;
    if (single >= 0)
      value = PrefixID(value & kMaxPrefixIndex, single, int(value >> 20) & 15).value;
    else
      value |= std::uint32_t(p[3]) << 24;
    const PrefixID id(value);
    int c = id.partOfSpeech();
    if (id.prefixIndex() >= prefixCount || c >= kPartOfSpeechClasses || !(classMask & (1u << c)))
      return false;
    // Entries must strictly ascend, so a duplicate fails.
    if (i > 0 && !(previous < id)) return false;
    list.add(id);
    previous = id;
  }
  return true;
}

// Writer

void RhymeBlockWriter::start() {
  _bytes.clear();
  _cache.clear();
  _previous[0] = '\0';
  _previousLength = 0;
  _previousSyllables = 0;
  _records = 0;
  _references = 0;
}

void RhymeBlockWriter::add(const Rhyme& rhyme) {
  std::uint16_t mask = rhyme.classMask();
  int count = rhyme.prefixes.getSize();
  // Every check runs before any byte is appended, so a throw leaves the block unchanged.
  if (!rhyme.isValid() || (mask & ~validClassBits) || count == 0 || count > kMaxPrefixCount)
    throw std::invalid_argument("RhymeBlockWriter::add: record breaks the rules");
  // Unlike the reader, the writer also rejects a clausula equal to the previous one.
  if (_previousLength > 0 && compareClausulas(rhyme.clausula(), rhyme.length(), rhyme.syllables(),
                                              _previous, _previousLength, _previousSyllables) <= 0)
    throw std::invalid_argument("RhymeBlockWriter::add: record out of order");
  int single = singleClassOfMask(mask);
  for (int i = 0; i < count; ++i) {
    const PrefixID& id = rhyme.prefixes[i];
    int c = id.partOfSpeech();
    if (c >= kPartOfSpeechClasses || !(mask & (1u << c)) ||
        (i > 0 && !(rhyme.prefixes[i - 1] < id)))
      throw std::invalid_argument("RhymeBlockWriter::add: bad prefix list");
  }

  int shared = 0;
  if (_previousLength > 0) {
    while (shared < _previousLength && shared < rhyme.length() &&
           _previous[shared] == rhyme.clausula()[shared])
      ++shared;
  }
  // For example, after "abcde", "abxy" shares 2 letters and is written as {2, 'x', 'y', 0}. At
  // most 14 letters are shared, so this byte stays below kSharedCountLimit.
  if (shared >= 2) {
    _bytes.push_back(static_cast<char>(shared));
    _bytes.append(rhyme.clausula() + shared, static_cast<std::size_t>(rhyme.length() - shared));
  } else {
    _bytes.append(rhyme.clausula(), static_cast<std::size_t>(rhyme.length()));
  }
  _bytes.push_back('\0');
  appendLe(_bytes, mask, 2);

  int slot = _cache.find(rhyme.prefixes);
  if (slot >= 0) {
    PrefixList copy;
    _cache.take(slot, count, copy);
    // For example, slot 1 with 5 prefixes gives 5 | 2 << 13 = 0x4005.
    appendLe(_bytes, std::uint32_t(count) | (std::uint32_t(slot + 1) << 13), 2);
    ++_references;
  } else {
    appendLe(_bytes, std::uint32_t(count), 2);
    int entrySize = single >= 0 ? 3 : 4;
    // 3-byte entries drop bits 24..31, which the reader rebuilds from the mask.
    for (const PrefixID& id : rhyme.prefixes) appendLe(_bytes, id.value, entrySize);
    _cache.store(rhyme.prefixes);
  }

  std::memcpy(_previous, rhyme.clausula(), static_cast<std::size_t>(rhyme.length()) + 1);
  _previousLength = rhyme.length();
  _previousSyllables = rhyme.syllables();
  ++_records;
}

}  // namespace RhymeLib
