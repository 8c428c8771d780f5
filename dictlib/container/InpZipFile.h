// The container reader. `open` checks the whole structure before anything is read, so
// every later read stays within the blocks the tables describe; one block at a time is
// decompressed as the reading position moves on.
#pragma once

#include <cstdint>
#include <string_view>

#include "corelib/PrivateHeap.h"
#include "corelib/StrEx.h"
#include "dictlib/container/DictVersion.h"
#include "dictlib/container/ReadFailure.h"
#include "dictlib/container/ZipFile.h"

namespace DictLib {

class COperationMeter;

class CInpZipFile : public CZipFile {
 public:
  // Passed as the expected signature, accepts any.
  static constexpr std::uint32_t anySignature = ContainerSignature(DictType::all);

  CInpZipFile() = default;
  // A dictionary keeps its reader's tables on its own heap.
  explicit CInpZipFile(CoreLib::PrivateHeap& heap) : CZipFile(heap) {}
  ~CInpZipFile() override;

  // False, with the file closed and the tables empty, when the file cannot be opened or
  // is not a sound container of that signature with all of `flags` set. An open reader
  // is not opened again.
  bool open(std::u16string_view path, std::uint32_t signature, std::uint32_t flags = 0,
            COperationMeter* meter = nullptr);
  // Reports the part of the current block read so far, forgets the current block,
  // component and meter and closes the file. The tables stay until the next open.
  void close() override;
  void abort() noexcept override;
  void reset() override;

  // Makes a component current and loads its first block; a component without blocks
  // becomes current with no block to read.
  bool selectComponent(int index, COperationMeter* meter = nullptr);
  int getCurrentComponent() const { return _component; }
  const ComponentEntry& getCurrentComponentEntry() const;
  int getCurrentBlock() const { return _block; }
  // The block after the current component's last one (N-1 when none is current), and the
  // logical address where the current component ends (unzipLength when none).
  int getEndBlock() const;
  std::uint32_t getEndAddress() const;

  // Reads from the current block only; a short read copies what there was, advances
  // by it and returns false.
  bool readByte(std::uint8_t& value);
  bool readInt16(std::uint16_t& value);
  bool readInt32(std::uint32_t& value);
  bool readInt64(std::uint64_t& value);
  // Copies up to and including the first NUL, at most max bytes, at most to the end of
  // the block; returns the count (0 at the end of the block).
  std::uint32_t readStringPart(char* buffer, std::uint32_t max);
  // Empties the string and reads up to its NUL, in pieces of up to 511 bytes; a string
  // never continues into the next block. False when nothing was there to read.
  bool readString(CoreLib::StrEx& s);
  // Major, minor and stage, one byte each.
  bool readVersion(DictVersion& version);
  // Copies count x itemSize bytes, moving on through the blocks of the current component
  // (with none current, up to the component table); false when they end first.
  bool readItems(const ItemSpan& items);
  // Loads the next block of the current component; false at its end.
  bool nextBlock();

  // Puts block i (not the component table) whole into the buffer, grown when smaller;
  // returns its size, 0 on failure. The current block stays.
  std::uint32_t readBlock(int i, CoreLib::HeapBuffer& buffer);
  // The whole component into the buffer, resized to its logical size.
  bool readComponent(int index, CoreLib::HeapBuffer& buffer, COperationMeter* meter = nullptr);
  // Makes block i current outside any component; false for the component table.
  bool selectBlock(int i);
  // Block i's content straight into the caller's memory, which must hold its size; the
  // current block stays.
  bool loadBlockTo(int i, const ItemSpan& items);
  // The first index in [lo, hi) whose block begins after the position; lo when lo >= hi.
  int findBlock(std::uint32_t position, int lo, int hi) const;

  // Header, block table and component table as text.
  CoreLib::StrEx dumpText() const;

  // Why the data was refused: the first failed check since the last open, the
  // container's own or one that a reader of a component reported through `fail`. Empty
  // when nothing failed.
  const ReadFailure& getFailure() const { return _failure; }
  // Records a failed check at the current reading position (within the current
  // component, or the component that holds the current block) unless one is recorded
  // already. Always false, so that a reader can `return file.fail("...")`.
  bool fail(const char* check);
  // The same at a byte offset within component `index`.
  bool failAt(const char* check, int index, std::int64_t offset);
  void clearFailure() { _failure = ReadFailure(); }
  // The file's name and the failure: "rus_rhymes.dic: component 3, byte 120: ...".
  CoreLib::StrEx describeFailure() const;

  // The first block that failed to unpack since the file was opened, -1 when none. The
  // tables were sound when open checked them, so a block that fails later is damage in
  // the file: a lazy reader that meets it reports the dictionary as damaged, never as
  // holding less data.
  int getDamagedBlock() const { return _damagedBlock; }
  bool hasDamagedBlock() const { return _damagedBlock >= 0; }

 private:
  friend class COutZipFile;  // copies blocks straight out of the block buffer

  bool _openChecked(std::uint32_t signature, std::uint32_t flags);
  // The block checksums, when the header's flag says they are there.
  bool _readChecksums();
  bool _loadBlock(int i);
  bool _inflateBlock(int i, std::uint8_t* dest);
  std::uint32_t _readRaw(void* dest, std::uint32_t n);
  void _reportCurrentBlock();
  std::uint32_t _leftInBlock() const;
  // A failed check of the container's own structure at a file offset.
  bool _failStructure(const char* check, std::int64_t offset);
  // The index of the component that holds block i, -1 when none does.
  int _componentOfBlock(int i) const;

  int _block = -1;
  int _component = -1;
  int _damagedBlock = -1;
  COperationMeter* _meter = nullptr;
  // Logical position up to which the current block has been reported to the meter.
  std::uint32_t _meterMark = 0;
  ReadFailure _failure;
  // The path of the last open, kept after a failed open to name the file.
  std::u16string _openedPath;
};

}  // namespace DictLib
