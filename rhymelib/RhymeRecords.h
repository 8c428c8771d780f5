// The stored form of rhyme records, one block per interval. A record:
//   clausula bytes and NUL, at most 14 letters; after the block's first record, a first
//     byte below 31 is the number of leading letters shared with the previous clausula
//     (2 up to its length) and the stored letters continue after them;
//   class mask, u16, bit c for part-of-speech class c (0..10);
//   count word, u16: bits 0..12 the number of prefixes, bits 13..15 zero for a list that
//     follows or s + 1 for the list in slot s of the shared-list cache;
//   the list: PrefixIDs of 3 bytes (bits 0..23) when the mask has one bit, whose number
//     is then every entry's class, else of 4 bytes.
// Integers are little-endian. RhymeBlockWriter makes blocks, RhymeBlockReader reads them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rhymelib/PrefixListCache.h"
#include "rhymelib/Rhyme.h"

namespace RhymeLib {

// First byte values below this are shared-letter counts.
inline constexpr unsigned kSharedCountLimit = 31;

// Where a record's list lies in its block and the class mask of the record that stored
// it, which decides the size and the class of its entries.
struct ListPlace {
  std::uint32_t offset = 0;
  std::uint16_t count = 0;
  std::uint16_t mask = 0;
};

// A record's header as its block holds it, with its list's place: what a walk needs
// before it reads the list.
struct RecordHeader {
  char clausula[kMaxClausulaLength + 1] = {};
  std::uint8_t length = 0;
  std::uint8_t syllables = 0;
  std::uint16_t classMask = 0;
  ListPlace list;
};

// An interval's block with the headers of its records read once (see RhymeDict).
struct IntervalRecords {
  std::vector<std::uint8_t> bytes;
  std::vector<RecordHeader> records;
  bool damaged = false;
};

class RhymeBlockReader {
 public:
  // Starts reading a block held in the caller's memory; the cache and the previous
  // clausula are emptied. Entries must name prefixes below prefixCount.
  void start(const std::uint8_t* data, std::uint32_t size, std::uint32_t prefixCount);
  // Reads the next record. False, with the record empty and the reader at the block's
  // end, at the end of the block or on a record that breaks the rules: a damaged record
  // ends its block.
  bool read(Rhyme& rhyme) { return readHeader(rhyme) && readPrefixes(rhyme); }
  // The same in two steps, for a walk that rejects most records by their clausula: the
  // clausula and class mask, the list only noted (its bytes within the block, its slot
  // reference resolved) and the record's prefixes left empty; then, when wanted, the
  // list of the record read last. Each fails as read() does, on what it reads.
  bool readHeader(Rhyme& rhyme);
  bool readPrefixes(Rhyme& rhyme);
  // Entries of the list of the record read last, and where that list lies.
  int pendingCount() const { return _pending.count; }
  const ListPlace& pendingList() const { return _pending; }
  // Reads the list at a place that a header read gave, from the block's bytes, into
  // `list` (emptied first); false when it breaks the rules.
  static bool decodeList(const std::uint8_t* data, std::uint32_t size, const ListPlace& place,
                         std::uint32_t prefixCount, PrefixList& list);
  bool atEnd() const { return _position >= _size; }
  std::uint32_t position() const { return _position; }
  // Ends the block early.
  void stop() { _position = _size; }

  // The shared-list slot that was used last, and the references to slots resolved.
  int mostRecentSlot() const { return _recency[0]; }
  std::uint32_t referencesResolved() const { return _referencesResolved; }

 private:
  bool _readHeader(Rhyme& rhyme);
  bool _placeList(std::uint16_t mask, std::uint16_t countWord);
  void _makeMostRecent(int slot);
  bool _fail(Rhyme& rhyme);

  const std::uint8_t* _data = nullptr;
  std::uint32_t _size = 0;
  std::uint32_t _position = 0;
  std::uint32_t _prefixCount = 0;
  // The reader's side of the writer's PrefixListCache: the same slots and recency, holding
  // places instead of copies.
  ListPlace _slots[PrefixListCache::slotCount];
  int _recency[PrefixListCache::slotCount] = {};
  ListPlace _pending;
  std::uint32_t _referencesResolved = 0;
  char _previous[kMaxClausulaLength + 1] = {};
  int _previousLength = 0;
  int _previousSyllables = 0;
};

class RhymeBlockWriter {
 public:
  // Starts a new block: the output, the cache and the previous clausula are emptied.
  void start();
  // Appends a record. std::invalid_argument when it breaks the record rules, its list is
  // empty, too long, unsorted or holds an entry whose class the mask lacks, or when it
  // does not sort after the block's previous record.
  void add(const Rhyme& rhyme);

  const std::string& bytes() const { return _bytes; }
  int recordCount() const { return _records; }
  // Records that named a cache slot instead of storing their list.
  int cacheReferences() const { return _references; }

 private:
  std::string _bytes;
  PrefixListCache _cache;
  char _previous[kMaxClausulaLength + 1] = {};
  int _previousLength = 0;
  int _previousSyllables = 0;
  int _records = 0;
  int _references = 0;
};

// The class whose bit is the mask's only bit, or -1 when it has none or several.
int singleClassOfMask(std::uint16_t mask);

}  // namespace RhymeLib
