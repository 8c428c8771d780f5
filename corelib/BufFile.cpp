/*
 * Buffered reading and writing of text files on top of Platform::File. CBufFile opens the file,
 * keeps the reason of a failed open and converts the stored UTF-8 path back to UTF-16. CInpBufFile
 * serves bytes and lines from two read windows of one aligned buffer size each, and every line
 * reader goes through _readLineRaw. COutBufFile gathers small writes in one heap buffer and hands
 * them to writeRaw when it fills, on flush and on close. The whole-file helpers build one of these
 * on the stack; writeTextFile writes a temporary file that replaces the target only after a
 * successful close.
 */
#include "corelib/BufFile.h"

#include <cstdio>
#include <cstring>

#include "corelib/Path.h"
#include "platform/Encoding.h"

namespace CoreLib {

// The result is 8192 or a power of two from 16384 up, which _alignMask relies on. Example: a
// request of 100000 doubles 16384 to 32768 and then 65536 and stops there, as 131072 would pass
// it. A negative request casts to a value above 2^31 and gets 1048576.
std::uint32_t clampBufferSize(std::int32_t request) {
  std::uint32_t n = static_cast<std::uint32_t>(request);
  if (n > 1048576) return 1048576;
  if (n < 16384) return 8192;
  std::uint32_t size = 16384;
  while (size * 2 <= n) size *= 2;
  return size;
}

// Zero or a negative request gives no buffer, so COutBufFile::write sends every byte straight to
// the file; a request of 1 already gets 8192.
std::uint32_t outputBufferSize(std::int32_t request) {
  return request <= 0 ? 0 : clampBufferSize(request);
}

// --- CBufFile ---------------------------------------------------------------------

CBufFile::CBufFile(PrivateHeap& heap, std::uint32_t bufferSize)
    : _heap(&heap), _bufferSize(bufferSize) {}

// Closes without flushing and without throwing; COutBufFile flushes in its own destructor before
// this runs.
CBufFile::~CBufFile() { _file.abort(); }

void CBufFile::close() { _file.close(); }

void CBufFile::abort() noexcept { _file.abort(); }

void CBufFile::flush() { _file.flush(); }

std::u16string CBufFile::getFilePath() const { return Platform::utf8ToUtf16(_file.path()); }

std::u16string CBufFile::getFileName() const { return Path(getFilePath()).getFileName(); }

bool CBufFile::openFile(std::u16string_view path, Platform::File::Mode mode) {
  std::string systemPath = toSystemPath(path);
  if (_file.open(systemPath, mode)) {
    _openError.reset();
    return true;
  }
  // The error code is read right after the failed open, before any other call can change it; a
  // successful open clears the reason of an earlier failure.
  int e = _file.lastError();
  _openError.emplace(Platform::FileError::causeOfErrno(e), e, std::move(systemPath));
  return false;
}

std::int64_t getFileModificationTime(const Platform::File& file) { return file.modificationTime(); }

// --- CInpBufFile ------------------------------------------------------------------

CInpBufFile::CInpBufFile(std::int32_t bufferSize)
    : CBufFile(PrivateHeap::processHeap(), clampBufferSize(bufferSize)),
      _windows{{HeapBuffer(*_heap, _bufferSize)}, {HeapBuffer(*_heap, _bufferSize)}},
      _alignMask(~static_cast<std::uint64_t>(_bufferSize - 1)) {}

CInpBufFile::~CInpBufFile() = default;

// Resets both windows so no bytes of a previously opened file are served; with _pos 0 in an empty
// window, the first read loads from offset 0.
bool CInpBufFile::open(std::u16string_view path) {
  _pos = 0;
  _current = 0;
  for (Window& w : _windows) {
    w.offset = 0;
    w.valid = 0;
  }
  return openFile(path, Platform::File::modeRead);
}

void CInpBufFile::_loadWindow(std::uint64_t f) {
  auto holds = [f](const Window& w) { return f >= w.offset && f < w.offset + w.valid; };
  if (holds(_windows[_current])) {
    _pos = static_cast<std::uint32_t>(f - _windows[_current].offset);
    return;
  }
  // An empty current window is reused instead of discarding the other one; otherwise the windows
  // swap, so the window just used stays loaded and is checked next.
  if (_windows[_current].valid > 0) _current ^= 1;
  Window& w = _windows[_current];
  if (holds(w)) {
    _pos = static_cast<std::uint32_t>(f - w.offset);
    return;
  }
  // Windows start on multiples of the buffer size: with 16384 bytes, f = 40000 loads from 32768
  // and leaves _pos at 7232.
  std::uint64_t offset = f & _alignMask;
  w.valid = 0;  // a failed read leaves no stale bytes behind
  _file.seek(static_cast<std::int64_t>(offset), Platform::File::begin);
  std::uint32_t n = static_cast<std::uint32_t>(_file.read(w.data.data(), _bufferSize));
  // Nothing at or after f was read: the window is parked empty at f, so _filePosition stays f and
  // the callers see valid 0 as the end of the file.
  if (offset + n > f) {
    w.offset = offset;
    w.valid = n;
    _pos = static_cast<std::uint32_t>(f - offset);
  } else {  // the end of the file
    w.offset = f;
    w.valid = 0;
    _pos = 0;
  }
}

// Copies from the current window and, whenever it is used up, loads the window at the position
// just behind it; the loop stops early only when that load finds no bytes.
std::uint32_t CInpBufFile::read(void* buffer, std::uint32_t count) {
  char* out = static_cast<char*>(buffer);
  std::uint32_t done = 0;
  while (done < count) {
    Window* w = &_windows[_current];
    if (_pos >= w->valid) {
      _loadWindow(_filePosition());
      w = &_windows[_current];
      if (w->valid == 0) break;
    }
    std::uint32_t n = std::min(count - done, w->valid - _pos);
    std::memcpy(out + done, w->data.data() + _pos, n);
    _pos += n;
    done += n;
  }
  return done;
}

// A line longer than what remains of a window is appended piece by piece: the remainder is taken,
// _pos moves to the window end, and the next pass loads the following bytes.
bool CInpBufFile::_readLineRaw(std::string& out) {
  bool any = false;
  for (;;) {
    Window* w = &_windows[_current];
    if (_pos >= w->valid) {
      _loadWindow(_filePosition());
      w = &_windows[_current];
      if (w->valid == 0) return any;  // the last line needs no line feed
    }
    const char* start = reinterpret_cast<const char*>(w->data.data()) + _pos;
    std::uint32_t available = w->valid - _pos;
    const char* end = start;
    const char* stop = start + available;
    while (end < stop && *end != '\n' && *end != '\0') ++end;
    out.append(start, end - start);
    any = true;
    if (end < stop) {
      _pos += static_cast<std::uint32_t>(end - start) + 1;
      // Dropped from the whole line, so a carriage return that ended one window and a
      // line feed that began the next still make one line end.
      if (!out.empty() && out.back() == '\r') out.pop_back();
      return true;
    }
    _pos += available;
  }
}

// At the end of the file the line is set to the empty text and false is returned.
bool CInpBufFile::readLine(StrEx& line) {
  std::string text;
  bool found = _readLineRaw(text);
  line.assign(text.data(), static_cast<int>(text.size()));
  return found;
}

namespace {
bool isBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}
}  // namespace

// Blank lines before the block are skipped; the block is assigned only once its ending blank line
// is read, so an end of file inside a block leaves it empty.
bool CInpBufFile::readBlock(StrEx& block) {
  block.empty();
  std::string line;
  do {
    line.clear();
    if (!_readLineRaw(line)) return false;
  } while (isBlankLine(line));
  // find_first_not_of cannot give npos here, as the loop above stopped at a line that is not
  // blank.
  std::string text = line.substr(line.find_first_not_of(" \t"));
  text.push_back('\n');
  for (;;) {
    line.clear();
    if (!_readLineRaw(line)) return false;
    text += line;
    if (isBlankLine(line)) break;
    text.push_back('\n');
  }
  block.assign(text.data(), static_cast<int>(text.size()));
  return true;
}

// With append, the result is true whenever the array already held items, even if no line was read.
bool CInpBufFile::readLines(Array<StrEx>& lines, bool append) {
  if (!append) lines.removeAll();
  std::string line;
  for (;;) {
    line.clear();
    if (!_readLineRaw(line)) break;
    lines.add(StrEx(line.data(), static_cast<int>(line.size())));
  }
  return lines.getSize() > 0;
}

bool CInpBufFile::readText(StrEx& text, bool append) {
  std::string all;
  // Appending starts from the existing text, so the new lines follow it directly with no line feed
  // put between.
  if (append) all.assign(text.c_str(), text.length());
  std::size_t mark = all.size();
  for (;;) {
    mark = all.size();
    if (!_readLineRaw(all)) break;
    all.push_back('\n');
  }
  all.resize(mark);
  text.assign(all.data(), static_cast<int>(all.size()));
  return !text.isEmpty();
}

// --- COutBufFile ------------------------------------------------------------------

COutBufFile::COutBufFile(std::int32_t bufferSize)
    : CBufFile(PrivateHeap::processHeap(), outputBufferSize(bufferSize)),
      _buffer(*_heap, _bufferSize) {}

// Only a Platform::FileError is printed; any other exception from close is swallowed so that the
// destructor never throws.
COutBufFile::~COutBufFile() {
  if (!_file.isOpen()) return;
  try {
    close();
  } catch (const Platform::FileError& e) {
    std::fprintf(stderr, "lyrvane: %s\n", e.what());
  } catch (...) {
  }
}

bool COutBufFile::open(std::u16string_view path) {
  _written = _pending = _accepted = 0;
  return openFile(path, Platform::File::modeWrite);
}

void COutBufFile::_writePending() {
  if (_pending == 0) return;
  std::uint32_t n = _pending;
  _pending = 0;  // dropped whether the write succeeds or not: an error is reported once
  writeRaw(_buffer.data(), n);
}

// _accepted counts every byte handed in, buffered or not, while _written counts only the bytes
// given to the file.
void COutBufFile::write(const void* data, std::uint32_t count) {
  _accepted += count;
  if (count == 0) return;
  // With no buffer, or a block of at least one less than the buffer size, the pending bytes are
  // written first and then the block, so the file keeps the order of the calls.
  if (_bufferSize == 0 || count >= _bufferSize - 1) {
    _writePending();
    writeRaw(data, count);
    return;
  }
  // A block that does not fit behind the pending bytes flushes them first, so it is always copied
  // into one run of the buffer.
  if (_pending + count > _bufferSize) _writePending();
  std::memcpy(_buffer.data() + _pending, data, count);
  _pending += count;
}

void COutBufFile::writeRaw(const void* data, std::uint32_t count) {
  _file.write(data, count);
  _written += count;
}

// Writes the runs between bare line feeds, each followed by carriage return plus line feed.
// Example: "a\nb\r\nc" writes "a", "\r\n", then "b\r\nc" in the final call; a line feed at the
// very first byte has no byte before it and is converted.
void COutBufFile::writeText(const char* text) {
  if (!text || !*text) return;
  const char* run = text;
  for (const char* p = text; *p; ++p) {
    if (*p != '\n' || (p > text && p[-1] == '\r')) continue;
    write(run, static_cast<std::uint32_t>(p - run));
    write("\r\n", 2);
    run = p + 1;
  }
  write(run, static_cast<std::uint32_t>(std::strlen(run)));
}

void COutBufFile::writeLine(const char* text) {
  writeText(text);
  writeNewLine();
}

void COutBufFile::flush() {
  if (!_file.isOpen()) return;
  _writePending();
  _file.flush();
}

// A flush failure aborts the file before rethrowing, so a throwing close still leaves the file
// closed and a second close does nothing.
void COutBufFile::close() {
  if (!_file.isOpen()) return;
  try {
    flush();
  } catch (...) {
    _file.abort();
    throw;
  }
  _file.close();
}

// --- Whole files ------------------------------------------------------------------

bool readTextFile(std::u16string_view path, StrEx& text, bool append) {
  CInpBufFile file(kDefaultFileBuffer);
  if (!file.open(path)) return false;
  return file.readText(text, append);
}

bool readTextLines(std::u16string_view path, Array<StrEx>& lines, bool append) {
  CInpBufFile file(kDefaultFileBuffer);
  if (!file.open(path)) return false;
  return file.readLines(lines, append);
}

// The target is touched only by replaceFile, after the temporary file was written and closed; any
// exception on the way aborts and removes the temporary file and is passed on.
bool writeTextFile(std::u16string_view path, const char* text) {
  std::string target = toSystemPath(path);
  std::string temporary = Platform::temporaryPathFor(target);
  COutBufFile file(kDefaultFileBuffer);
  // A failed open returns false before the try block, so no removal is attempted.
  if (!file.open(Platform::utf8ToUtf16(temporary))) return false;
  try {
    file.writeText(text);
    file.close();
    Platform::replaceFile(temporary, target);
  } catch (...) {
    file.abort();
    Platform::removeFile(temporary);
    throw;
  }
  return true;
}

}  // namespace CoreLib
