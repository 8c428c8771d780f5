// Buffered text files over the platform file object. CBufFile is the common base (also
// of the container files); CInpBufFile reads bytes, lines and blank-line-separated
// blocks through two aligned read windows; COutBufFile writes through one buffer and
// turns line feeds into carriage return plus line feed. The text is Windows-1251 bytes,
// never converted.
//
// Errors: a failed open returns false and keeps its reason (getOpenError); read, write,
// seek, flush and close failures throw Platform::FileError. Destructors never throw.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "corelib/Array.h"
#include "corelib/PrivateHeap.h"
#include "corelib/StrEx.h"
#include "platform/File.h"

namespace CoreLib {

// Buffer sizes: 8192 for requests up to 16383 (a negative request counts as huge),
// 1 MiB above 1 MiB, else the largest power of two not above the request.
std::uint32_t clampBufferSize(std::int32_t request);
// The output buffer: none for a request of 0 or less, else clampBufferSize.
std::uint32_t outputBufferSize(std::int32_t request);

// Every file of the system is made with this request.
inline constexpr std::int32_t kDefaultFileBuffer = 16384;

class CBufFile {
 public:
  CBufFile(PrivateHeap& heap, std::uint32_t bufferSize);
  CBufFile(const CBufFile&) = delete;
  CBufFile& operator=(const CBufFile&) = delete;
  // Closes an open file, ignoring errors.
  virtual ~CBufFile();

  // Closes the file; a failure throws (the file is closed all the same).
  virtual void close();
  // Closes ignoring errors.
  virtual void abort() noexcept;
  // Commits the file to the device.
  virtual void flush();

  bool isOpen() const noexcept { return _file.isOpen(); }
  std::u16string getFilePath() const;
  // The file name with its extension.
  std::u16string getFileName() const;
  // Why the last open failed (cause, errno and path); null after a successful open.
  const Platform::FileError* getOpenError() const noexcept {
    return _openError ? &*_openError : nullptr;
  }
  Platform::File& getFile() noexcept { return _file; }
  PrivateHeap& getHeap() const noexcept { return *_heap; }
  std::uint32_t getBufferSize() const noexcept { return _bufferSize; }

 protected:
  // Opens `path` ("\" read as "/"); on failure keeps the reason and returns false.
  bool openFile(std::u16string_view path, Platform::File::Mode mode);

  Platform::File _file;
  std::optional<Platform::FileError> _openError;
  PrivateHeap* _heap;
  std::uint32_t _bufferSize;
};

// Seconds since 1970-01-01 UTC of the file's last change; -1 when unknown.
std::int64_t getFileModificationTime(const Platform::File& file);

class CInpBufFile : public CBufFile {
 public:
  // Buffers on the process heap.
  explicit CInpBufFile(std::int32_t bufferSize = kDefaultFileBuffer);
  ~CInpBufFile() override;

  // Opens for reading (others may read) and starts at the first byte.
  bool open(std::u16string_view path);

  // Copies up to `count` bytes; fewer only at the end of the file.
  std::uint32_t read(void* buffer, std::uint32_t count);
  // The next line: it ends at a line feed or a NUL, which are consumed; a carriage
  // return right before either is dropped. A line of any length comes back whole. False
  // at the end of the file with nothing read.
  bool readLine(StrEx& line);
  // The next block of non-blank lines, ended by a line that holds only blanks and tabs:
  // the first line without its leading blanks, each line followed by "\n", then the
  // blanks of the ending line. Text after the last blank line is no block: false, with
  // the block empty.
  bool readBlock(StrEx& block);
  // Every remaining line; the array is emptied first unless appending. True when the
  // array is not empty.
  bool readLines(Array<StrEx>& lines, bool append = false);
  // Every remaining line, each followed by "\n"; true when the text is not empty.
  bool readText(StrEx& text, bool append = false);

 private:
  struct Window {
    HeapBuffer data;
    std::uint64_t offset = 0;
    std::uint32_t valid = 0;
  };

  // Makes the window that holds file position f current (loading it when needed).
  void _loadWindow(std::uint64_t f);
  // Appends the next line to `out` without its terminator; false at the end of the file
  // with nothing read.
  bool _readLineRaw(std::string& out);
  std::uint64_t _filePosition() const { return _windows[_current].offset + _pos; }

  std::uint32_t _pos = 0;
  Window _windows[2];
  int _current = 0;
  std::uint64_t _alignMask;
};

class COutBufFile : public CBufFile {
 public:
  // The buffer on the process heap; a request of 0 or less gives none, and every write
  // then goes straight to the file.
  explicit COutBufFile(std::int32_t bufferSize = kDefaultFileBuffer);
  // Flushes and closes. A failure cannot be thrown from here: it is reported once on
  // the error stream and the pending bytes are dropped.
  ~COutBufFile() override;

  // Creates or truncates the file for writing; counters reset.
  bool open(std::u16string_view path);

  void write(const void* data, std::uint32_t count);
  // Straight to the file, past the buffer.
  void writeRaw(const void* data, std::uint32_t count);
  // Writes the text with every line feed not preceded by a carriage return written as
  // carriage return plus line feed.
  void writeText(const char* text);
  void writeLine(const char* text);
  void writeNewLine() { write("\r\n", 2); }

  // Writes the pending bytes and commits the file. When the write fails the pending
  // bytes are dropped and the error thrown, once; later calls do not repeat it.
  void flush() override;
  // Flushes and closes; the file is closed also when that throws.
  void close() override;

  std::uint32_t getBytesWritten() const noexcept { return _written; }
  std::uint32_t getBytesAccepted() const noexcept { return _accepted; }
  std::uint32_t getPending() const noexcept { return _pending; }

 private:
  void _writePending();

  std::uint32_t _written = 0;
  std::uint32_t _pending = 0;
  HeapBuffer _buffer;
  std::uint32_t _accepted = 0;
};

// Whole files in one call, with a 16384-byte buffer. Reading: false when the file cannot
// be opened; a read error throws. Writing goes to a temporary file renamed over the
// target, so a failure never leaves a half file: false when it cannot be created, a
// write error throws.
bool readTextFile(std::u16string_view path, StrEx& text, bool append = false);
bool readTextLines(std::u16string_view path, Array<StrEx>& lines, bool append = false);
bool writeTextFile(std::u16string_view path, const char* text);

}  // namespace CoreLib
