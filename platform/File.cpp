/*
 * Wraps a POSIX descriptor in File and adds whole-path helpers built on it. File::open reports
 * failure through lastError and returns false; the other members throw FileError, whose Cause
 * comes from causeOfErrno and whose text comes from errorText. writeFileAtomically chains the
 * helpers: resolveWriteTarget follows links, temporaryPathFor names a per-process sibling, and
 * File writes and flushes it. replaceFile then renames it over the target, and
 * removeStaleTemporaries clears such siblings whose process has ended.
 */
#include "platform/File.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Platform {

namespace {

// Error 0 has no errno text, so it gets a generic phrase; kNotRegularFileError lies outside
// errno's range and gets its own wording.
std::string errorText(int error) {
  if (error == kNotRegularFileError) return "not a regular file (a pipe, a device or a socket)";
  return error ? std::strerror(error) : "file error";
}

}  // namespace

FileError::FileError(Cause cause, int error, std::string path)
    : std::runtime_error(path + ": " + errorText(error)),
      _cause(cause),
      _error(error),
      _path(std::move(path)) {}

// Folds errno values into the few causes callers act on, e.g. ENOTDIR (a path part that is a file)
// counts as not found and EFBIG as a full disk; unlisted values are generic.
FileError::Cause FileError::causeOfErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return Cause::fileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return Cause::accessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return Cause::diskFull;
    case EINVAL:
    case ESPIPE:
      return Cause::badSeek;
    case EIO:
      return Cause::hardIO;
    default:
      return Cause::generic;
  }
}

File::~File() { abort(); }

void File::fail(int error) const { throw FileError(FileError::causeOfErrno(error), error, _path); }

bool File::open(const std::string& path, Mode mode) {
  // Any descriptor already held is dropped first, so a failed open leaves the File closed rather
  // than on its old file.
  abort();
  // Opened without blocking, so that a pipe without a writer cannot hold the program;
  // the type is then checked on the open descriptor, with no gap for a swap.
  int flags = O_CLOEXEC | O_NONBLOCK;
  if (mode == modeRead)
    flags |= O_RDONLY;
  else if (mode == modeWrite)
    flags |= O_WRONLY | O_CREAT | O_TRUNC;
  else
    flags |= O_RDWR;
  int fd;
  // Retried while a signal interrupts the call; 0644, less the umask, applies only when O_CREAT
  // creates the file.
  do fd = ::open(path.c_str(), flags, 0644);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    _lastError = errno;
    return false;
  }
  struct stat st;
  int refused = 0;
  // A folder is refused in any mode, but a pipe, device or socket only when not writing; last, the
  // descriptor goes back to blocking so later reads and writes wait as usual.
  if (fstat(fd, &st) != 0)
    refused = errno;
  else if (S_ISDIR(st.st_mode))
    refused = EISDIR;
  else if (mode != modeWrite && !S_ISREG(st.st_mode))
    refused = kNotRegularFileError;
  else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
    refused = errno;
  // On refusal the descriptor is closed and _path keeps its old value; _lastError tells why.
  if (refused) {
    ::close(fd);
    _lastError = refused;
    return false;
  }
  _fd = fd;
  _lastError = 0;
  _path = path;
  return true;
}

std::size_t File::read(void* buffer, std::size_t n) {
  if (_fd < 0) fail(EBADF);
  std::size_t done = 0;
  char* p = static_cast<char*>(buffer);
  // A read may return fewer bytes than asked, so it loops until n bytes or end of file; a short
  // count thus means the end. E.g. with 10 bytes left and n 4096 it returns 10, and the next call
  // returns 0.
  while (done < n) {
    ssize_t r = ::read(_fd, p + done, n - done);
    if (r < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    if (r == 0) break;
    done += static_cast<std::size_t>(r);
  }
  return done;
}

void File::write(const void* buffer, std::size_t n) {
  if (_fd < 0) fail(EBADF);
  const char* p = static_cast<const char*>(buffer);
  // A write may take only part of the buffer, so the rest is sent again until all of it is written
  // or an error throws.
  while (n > 0) {
    ssize_t w = ::write(_fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

std::int64_t File::seek(std::int64_t offset, Origin origin) {
  if (_fd < 0) fail(EBADF);
  int whence = origin == begin ? SEEK_SET : origin == current ? SEEK_CUR : SEEK_END;
  off_t r = ::lseek(_fd, static_cast<off_t>(offset), whence);
  if (r < 0) fail(errno);
  return r;
}

std::int64_t File::position() const {
  if (_fd < 0) fail(EBADF);
  off_t r = ::lseek(_fd, 0, SEEK_CUR);
  if (r < 0) fail(errno);
  return r;
}

std::int64_t File::length() const {
  if (_fd < 0) fail(EBADF);
  struct stat st;
  if (fstat(_fd, &st) != 0) fail(errno);
  return st.st_size;
}

void File::flush() {
  if (_fd < 0) fail(EBADF);
  // EINVAL and EROFS mean the descriptor cannot be synced, so they pass quietly.
  if (::fsync(_fd) != 0 && errno != EINVAL && errno != EROFS) fail(errno);
}

void File::close() {
  if (_fd < 0) return;
  // _fd is cleared before the call, so the File counts as closed even when close throws.
  int fd = _fd;
  _fd = -1;
  if (::close(fd) != 0 && errno != EINTR) fail(errno);
}

void File::abort() noexcept {
  if (_fd >= 0) ::close(_fd);
  _fd = -1;
}

std::int64_t File::modificationTime() const {
  struct stat st;
  if (_fd < 0 || fstat(_fd, &st) != 0) return -1;
  return st.st_mtime;
}

std::string temporaryPathFor(const std::string& path) {
  // The process id keeps concurrent writers apart, e.g. "a.cfg" from process 4321 gives
  // "a.cfg.tmp4321".
  return path + ".tmp" + std::to_string(::getpid());
}

int removeStaleTemporaries(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp";
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    // Only one to nine digits with no leading zero match: "a.cfg.tmp4321" passes, "a.cfg.tmp0" and
    // "a.cfg.tmp12x" do not.
    if (digits.size() > 9 || digits[0] == '0' ||
        digits.find_first_not_of("0123456789") != std::string::npos)
      continue;
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    // Only a writer that is gone: a live one (or one we may not signal) is still saving.
    if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
    const std::string full = folder + "/" + name;
    struct stat st;
    // lstat keeps links, folders and other types from being unlinked.
    if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(full.c_str()) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

void replaceFile(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    int e = errno;
    throw FileError(FileError::causeOfErrno(e), e, to);
  }
}

std::string resolveWriteTarget(const std::string& path) {
  std::string target = path;
  // As many links as the system itself follows before it gives up.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
    std::string link(std::size_t(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
    if (n < 0) {
      const int e = errno;
      throw FileError(FileError::causeOfErrno(e), e, target);
    }
    link.resize(std::size_t(n));
    // A relative link is joined to the link's own folder, e.g. "conf/a" pointing at "b" becomes
    // "conf/b"; an absolute one replaces the path.
    if (!link.empty() && link[0] != '/') {
      const std::size_t slash = target.rfind('/');
      if (slash != std::string::npos) link = target.substr(0, slash + 1) + link;
    }
    target = link;
  }
  throw FileError(FileError::Cause::generic, ELOOP, path);
}

void writeFileAtomically(const std::string& path, const void* data, std::size_t size) {
  // A link is written through, so the link stays and its target gets the content; the
  // target keeps its mode (a settings file the user made private stays private).
  const std::string target = resolveWriteTarget(path);
  struct stat existing;
  // Only an existing regular file lends its mode; a new one keeps what open gave it.
  const bool exists = ::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
  std::string tmp = temporaryPathFor(target);
  File f;
  if (!f.open(tmp, File::modeWrite)) {
    int e = f.lastError();
    throw FileError(FileError::causeOfErrno(e), e, path);
  }
  try {
    f.write(data, size);
    // Flushed and closed before the rename, so the target never names a file whose bytes are not
    // yet on the device.
    f.flush();
    f.close();
    if (exists && ::chmod(tmp.c_str(), existing.st_mode & 07777) != 0) {
      const int e = errno;
      throw FileError(FileError::causeOfErrno(e), e, tmp);
    }
    replaceFile(tmp, target);
  } catch (...) {
    // Any failure closes and removes the temporary, leaving the target as it was, and rethrows the
    // first error.
    f.abort();
    ::unlink(tmp.c_str());
    throw;
  }
}

bool renameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: a hard link fails on an existing name just as well.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

bool fileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

FileIdentity fileIdentity(const std::string& path) {
  FileIdentity id;
  struct stat st;
  // A failed stat returns the all-default identity, so two missing paths compare equal.
  if (::stat(path.c_str(), &st) != 0) return id;
  id.exists = true;
  id.device = std::uint64_t(st.st_dev);
  id.inode = std::uint64_t(st.st_ino);
  id.size = std::int64_t(st.st_size);
  // E.g. 12 s and 5 ns give 12000000005.
  id.modifiedNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return id;
}

bool pathExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

}  // namespace Platform
