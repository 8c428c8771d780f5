// The file object under buffered files and containers: a POSIX file with the few
// operations the engine needs. Open failures return false and keep the error record;
// read, write, seek and flush failures throw FileError.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace Platform {

// The error of an open for reading of a path that is no regular file nor folder (a pipe,
// a device, a socket): reading one could block for ever or never end. Outside errno's
// range; FileError words it.
inline constexpr int kNotRegularFileError = 0x10000;

// The file exception: what failed, the errno and the path.
class FileError : public std::runtime_error {
 public:
  enum class Cause { generic, fileNotFound, accessDenied, diskFull, endOfFile, badSeek, hardIO };

  FileError(Cause cause, int error, std::string path);

  Cause cause() const noexcept { return _cause; }
  int error() const noexcept { return _error; }
  const std::string& path() const noexcept { return _path; }

  static Cause causeOfErrno(int error);

 private:
  Cause _cause;
  int _error;
  std::string _path;
};

class File {
 public:
  enum Mode {
    modeRead,      // open an existing file for reading (others may read)
    modeWrite,     // create or truncate for writing (others may read)
    modeReadWrite  // open an existing file for reading and writing
  };
  enum Origin { begin, current, end };

  File() = default;
  ~File();  // closes, ignoring errors
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Path is UTF-8 (the file system's own). False on failure, with lastError() set: a
  // folder is EISDIR, and for reading anything but a regular file kNotRegularFileError.
  // The open itself never blocks (a pipe without a writer).
  bool open(const std::string& path, Mode mode);
  bool isOpen() const noexcept { return _fd >= 0; }
  const std::string& path() const noexcept { return _path; }
  int lastError() const noexcept { return _lastError; }

  // Reads up to n bytes; returns the count read (0 at the end). Throws FileError.
  std::size_t read(void* buffer, std::size_t n);
  // Writes all n bytes. Throws FileError (a full disk among them).
  void write(const void* buffer, std::size_t n);
  // Returns the new position. Throws FileError.
  std::int64_t seek(std::int64_t offset, Origin origin);
  std::int64_t position() const;
  std::int64_t length() const;
  // Flushes to the device. Throws FileError.
  void flush();
  // Closes; a failure throws FileError (the file is closed all the same).
  void close();
  // Closes ignoring errors.
  void abort() noexcept;
  // Seconds since 1970-01-01 UTC of the last modification; -1 when unknown.
  std::int64_t modificationTime() const;

 private:
  [[noreturn]] void fail(int error) const;

  int _fd = -1;
  int _lastError = 0;
  std::string _path;
};

// Writes a whole file atomically: the bytes go to a temporary file in the same folder,
// which is flushed and then renamed over the target, so a failure never leaves a half
// file. A symbolic link is written through to its final target, and an existing file
// keeps its mode. Throws FileError.
void writeFileAtomically(const std::string& path, const void* data, std::size_t size);
// The final target of a chain of symbolic links (a relative link is read from its own
// folder); the path itself when it is no link. Throws FileError on a loop.
std::string resolveWriteTarget(const std::string& path);
// The temporary name writeFileAtomically uses, for writers that stream their output.
std::string temporaryPathFor(const std::string& path);
// Removes the temporaries that writers of `path` left when they were cut off: regular
// files named as temporaryPathFor names them for a process that no longer runs. Those of
// a running process (a save under way) and anything else are left. Returns how many went.
int removeStaleTemporaries(const std::string& path);
// Renames `from` over `to` (same file system). Throws FileError.
void replaceFile(const std::string& from, const std::string& to);

// Renames `from` to `to` only when nothing has that name yet, so no file is ever lost
// under another; false (errno kept) when `to` exists or the rename fails.
bool renameNoReplace(const std::string& from, const std::string& to);

bool fileExists(const std::string& path);
// Whether anything is there: a file of any type, a folder, a link to one.
bool pathExists(const std::string& path);
bool removeFile(const std::string& path);

// What tells one state of a file from another: the file itself (device and inode: a file
// renamed over the path is another one), its size and its modification time to the
// nanosecond. A link is followed; `exists` is false when nothing is there.
struct FileIdentity {
  bool exists = false;
  std::uint64_t device = 0, inode = 0;
  std::int64_t size = 0, modifiedNs = 0;
  bool operator==(const FileIdentity&) const = default;
};
FileIdentity fileIdentity(const std::string& path);

}  // namespace Platform
