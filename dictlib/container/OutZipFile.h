// The container writer. Bytes go into a pending block, which is compressed and written
// when it is closed; `close` writes the component table, the block table and the header.
// The file is written under a temporary name and renamed over the target by `close`, so
// a failed save never leaves a half file behind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "corelib/StrEx.h"
#include "dictlib/container/DictVersion.h"
#include "dictlib/container/ZipFile.h"

namespace DictLib {

class COperationMeter;
class CInpZipFile;

class COutZipFile : public CZipFile {
 public:
  COutZipFile() = default;
  // A writer not closed explicitly discards its temporary file: the target stays as it
  // was.
  ~COutZipFile() override;

  void close() override;
  // Drops the temporary file; the target stays as it was.
  void abort() noexcept override;
  // Creates the file; false when it cannot be created or a file is already open.
  bool open(std::u16string_view path, std::uint32_t signature);

  // The block size, 0x8000 at first; 0 puts everything written between two block
  // closings into one block. False when n is the current size.
  bool setBlockSize(std::uint32_t n);
  std::uint32_t getBlockSize() const { return _bufferSize; }
  // The file that close will replace (getFilePath names the temporary one while writing).
  const std::u16string& getTargetPath() const { return _targetPath; }

  // Ends the open component and opens a new one; false when the key is taken.
  bool beginComponent(std::uint16_t key);
  void endComponent();
  bool isComponentOpen() const { return _componentOpen; }

  // Appends to the pending block of the open component; never closes a block. Writing
  // with no component open is std::invalid_argument: those bytes would shift every later
  // component.
  void write(const void* bytes, std::uint32_t n);
  void writeByte(std::uint8_t value) { write(&value, 1); }
  void writeInt16(std::uint16_t value);
  void writeInt32(std::uint32_t value);
  void writeInt64(std::uint64_t value);
  // The text with its terminating NUL.
  void writeString(std::string_view s);
  void writeString(const CoreLib::StrEx& s) {
    writeString(std::string_view(s.c_str(), s.length()));
  }
  void writeString(const char* s) { writeString(std::string_view(s)); }
  // The same, first starting a new block when the string would not fit into the rest of
  // the current one; false when no component is open.
  bool writeStringWhole(std::string_view s);
  bool writeStringWhole(const CoreLib::StrEx& s) {
    return writeStringWhole(std::string_view(s.c_str(), s.length()));
  }
  bool writeStringWhole(const char* s) { return writeStringWhole(std::string_view(s)); }
  // Major, minor and stage, one byte each.
  void writeVersion(const DictVersion& version);
  // Appends an array in blocks that end on item boundaries, at least 10 items each (or
  // all of them); false when no component is open or the array is empty.
  bool writeItems(const ItemSpan& items);
  // A whole component from an array, each block taken straight from the caller's memory.
  bool writeArray(std::uint16_t key, const ItemSpan& items, COperationMeter* meter = nullptr);
  // A whole component from a file's bytes; false when the file cannot be read whole.
  bool writeFileAsComponent(std::uint16_t key, std::u16string_view path,
                            COperationMeter* meter = nullptr);
  // Closes the pending block and stores the array as one block of its own.
  void writeFromMemory(const ItemSpan& items, bool compress);
  // Closes the pending block and starts a new one with that compress flag.
  void beginBlockMode(bool compress, std::uint32_t size = 0);
  // Copies a component of an open reader, block for block, under the given key.
  bool copyComponentAt(int sourceIndex, CInpZipFile& source, std::uint16_t key,
                       COperationMeter* meter = nullptr);
  bool copyComponent(std::uint16_t key, CInpZipFile& source, COperationMeter* meter = nullptr);

  std::uint32_t getPendingSize() const { return _pending.size; }

 protected:
  // Writes the pending block (compressed when that shrinks it) and enters it in the table.
  void _closeBlock();

 private:
  void _startBlock(bool compress);
  void _append(const void* bytes, std::uint32_t n);
  void _enterComponent(std::uint16_t key, std::uint32_t firstBlock);
  void _requireComponent(const char* operation) const;
  void _requireNewKey(std::uint16_t key) const;
  void _finish();
  void _discard() noexcept;

  std::u16string _targetPath;
  std::string _tempPath;  // as the file system takes it
  // Where the pending bytes come from: the block buffer, or the caller's memory for the
  // whole-block operations.
  const std::uint8_t* _source = nullptr;
  BlockEntry _pending;
  bool _compressPending = false;
  bool _componentOpen = false;
  std::uint16_t _openKey = 0;
  std::uint32_t _openFirstBlock = 0;
};

}  // namespace DictLib
