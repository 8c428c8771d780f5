#include "morphology/Fsa.h"

#include <cstring>
#include <limits>

#include "corelib/PrivateHeap.h"
#include "dictlib/container/InpZipFile.h"
#include "platform/Encoding.h"
#include "platform/File.h"

namespace DictLib {

namespace {

std::uint32_t readLittleEndian(const std::uint8_t* p, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Reading arcs. Callers only reach arcs that _checkData has found inside the data.

fsa::Arc fsa::_readArc(const dict_desc& d, std::uint32_t pos) {
  Arc a;
  a.pos = pos;
  a.label = d.data[pos];
  const std::uint8_t flags = d.data[pos + 1];
  if (flags & 4) {
    // The target follows: the arc is the label and one byte of flags.
    a.size = 2;
    a.final = flags & 1;
    a.last = true;
    a.target = pos + 2;
    a.hasTarget = true;
  } else {
    const std::uint32_t v = readLittleEndian(d.data + pos + 1, d.gotoLength);
    a.size = 1u + d.gotoLength;
    a.final = v & 1;
    a.last = (v & 2) != 0;
    a.target = v >> 3;
    a.hasTarget = v >= 8;
  }
  return a;
}

std::uint32_t fsa::_readCount(const dict_desc& d, std::uint32_t node) {
  return readLittleEndian(d.data + node, d.countLength);
}

// ---------------------------------------------------------------------------------------
// Loading and checking

fsa::fsa() = default;

fsa::~fsa() { clear(); }

void fsa::clear() {
  for (dict_desc& d : _descs)
    if (d.ownedSize) delete[] d.data;
  _descs.clear();
  _current = nullptr;
  _filler = '_';
  _separator = '+';
}

bool fsa::_parseHeader(const std::uint8_t* h, dict_desc& desc) {
  if (std::memcmp(h, "\\fsa", 4) != 0 || h[4] != kVersion) return false;
  desc.filler = static_cast<char>(h[5]);
  desc.annotationSeparator = static_cast<char>(h[6]);
  desc.gotoLength = h[7] & 0x0F;
  desc.countLength = h[7] >> 4;
  desc.header = readLittleEndian(h + 8, 4);
  // An address field must hold the three flag bits; counts and addresses beyond 32 bits
  // are not read.
  return desc.header != 0 && desc.gotoLength >= 1 && desc.gotoLength <= 4 &&
         desc.countLength >= 1 && desc.countLength <= 4;
}

bool fsa::_checkData(const dict_desc& d) {
  const std::uint64_t size = d.size;
  auto arcFits = [&](std::uint64_t pos) {
    if (pos + 2 > size) return false;
    return (d.data[pos + 1] & 4) || pos + 1 + d.gotoLength <= size;
  };
  auto nodeFits = [&](std::uint64_t node) { return node + d.countLength <= size; };

  const std::uint32_t entry = _entryArcPos(d);
  if (!arcFits(entry)) return false;
  const Arc entryArc = _readArc(d, entry);
  if (!entryArc.hasTarget || !nodeFits(entryArc.target)) return false;

  // Depth-first over the nodes, each counted once: 0 unseen, 1 on the path, 2 done.
  std::vector<std::uint8_t> state(d.size, 0);
  std::vector<std::uint32_t> words(d.size, 0);
  struct Frame {
    std::uint32_t node;
    std::uint32_t arc;
    std::uint64_t sum;
    std::uint64_t labels[4];
  };
  std::vector<Frame> stack;
  auto push = [&](std::uint32_t node) {
    state[node] = 1;
    stack.push_back(Frame{node, node + d.countLength, 0, {0, 0, 0, 0}});
  };
  push(entryArc.target);
  while (!stack.empty()) {
    const std::size_t top = stack.size() - 1;
    if (!arcFits(stack[top].arc)) return false;
    const Arc a = _readArc(d, stack[top].arc);
    if (a.hasTarget) {
      if (!nodeFits(a.target) || state[a.target] == 1) return false;
      if (state[a.target] == 0) {
        push(a.target);
        continue;
      }
    } else if (!a.final) {
      return false;  // an arc that leads to no word
    }
    // The arc is taken once its target is counted. A label may occur once in a node, and
    // never be NUL: words are C strings.
    Frame& f = stack[top];
    if (a.label == 0) return false;
    std::uint64_t& bits = f.labels[a.label >> 6];
    if (bits & (std::uint64_t{1} << (a.label & 63))) return false;
    bits |= std::uint64_t{1} << (a.label & 63);
    f.sum += (a.final ? 1 : 0) + (a.hasTarget ? words[a.target] : 0);
    if (f.sum > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
    if (!a.last) {
      f.arc += a.size;
      continue;
    }
    if (f.sum != _readCount(d, f.node)) return false;
    words[f.node] = static_cast<std::uint32_t>(f.sum);
    state[f.node] = 2;
    stack.pop_back();
  }
  return true;
}

bool fsa::_append(const dict_desc& desc) {
  _descs.push_back(desc);
  // The vector may have moved: point at the current (first) descriptor again.
  select();
  return true;
}

bool fsa::select() {
  if (_descs.empty()) {
    _current = nullptr;
    return false;
  }
  _current = &_descs.front();
  _filler = _current->filler;
  _separator = _current->annotationSeparator;
  return true;
}

bool fsa::loadFile(std::u16string_view path) {
  Platform::File file;
  if (!file.open(Platform::utf16ToUtf8(path), Platform::File::Mode::modeRead)) return false;
  try {
    const std::int64_t length = file.length();
    if (length <= kHeaderSize || length > std::numeric_limits<std::int32_t>::max()) return false;
    std::uint8_t header[kHeaderSize];
    if (file.read(header, kHeaderSize) != kHeaderSize) return false;
    dict_desc desc;
    if (!_parseHeader(header, desc)) return false;
    const auto size = static_cast<std::uint32_t>(length - kHeaderSize);
    // Owned here until the automaton takes it: a read that throws frees it.
    auto data = std::make_unique<std::uint8_t[]>(size);
    std::size_t got = 0;
    while (got < size) {
      const std::size_t n = file.read(data.get() + got, size - got);
      if (n == 0) break;
      got += n;
    }
    desc.data = data.get();
    desc.size = size;
    desc.ownedSize = size;
    if (got != size || !_checkData(desc)) return false;
    _descs.reserve(_descs.size() + 1);
    _append(desc);
    data.release();
    return true;
  } catch (const Platform::FileError&) {
    return false;
  }
}

int fsa::wordCount() const {
  if (!_current) return 0;
  const Arc entry = _readArc(*_current, _entryArcPos(*_current));
  return static_cast<int>(_readCount(*_current, entry.target));
}

// ---------------------------------------------------------------------------------------
// Walks

int fsa::wordToNumber(const char* text, int mode) const {
  return wordToNumber(std::string_view(text ? text : ""), mode);
}

int fsa::wordToNumber(std::string_view text, int mode) const {
  if (!_current || text.empty()) return -1;
  const dict_desc& d = *_current;
  const bool longest = mode == kLongestPrefix;
  std::uint32_t node = _readArc(d, _entryArcPos(d)).target;
  int n = 0;
  int best = -1;
  for (std::size_t i = 0;; ++i) {
    const auto c = static_cast<std::uint8_t>(text[i]);
    std::uint32_t pos = _firstArcPos(d, node);
    Arc a;
    for (;;) {
      a = _readArc(d, pos);
      if (a.label == c) break;
      n += (a.final ? 1 : 0) + static_cast<int>(_wordsBelow(d, a));
      if (a.last) return longest ? best : -1;
      pos += a.size;
    }
    if (a.final) best = n;
    if (i + 1 == text.size()) return a.final ? n : (longest ? best : -1);
    if (!a.hasTarget) return longest ? best : -1;
    n += a.final ? 1 : 0;
    node = a.target;
  }
}

bool fsa::numberToWord(int number, CoreLib::StrEx& out) const {
  out.empty();
  if (!_current || number < 0 || number >= wordCount()) return false;
  const dict_desc& d = *_current;
  std::uint32_t node = _readArc(d, _entryArcPos(d)).target;
  const auto w = static_cast<std::uint32_t>(number);
  std::uint32_t c = 0;
  for (;;) {
    std::uint32_t pos = _firstArcPos(d, node);
    for (;;) {
      const Arc a = _readArc(d, pos);
      if (a.final) {
        if (c == w) {
          out += static_cast<char>(a.label);
          return true;
        }
        ++c;
      }
      const std::uint32_t below = _wordsBelow(d, a);
      if (w < c + below) {
        out += static_cast<char>(a.label);
        node = a.target;
        break;
      }
      c += below;
      if (a.last) {
        // The checked counts never lead here.
        out.empty();
        return false;
      }
      pos += a.size;
    }
  }
}

// ---------------------------------------------------------------------------------------
// dict_fsa

dict_fsa::dict_fsa() = default;
dict_fsa::~dict_fsa() = default;

void dict_fsa::clear() {
  fsa::clear();
  _buffer.reset();
}

bool dict_fsa::loadComponent(CInpZipFile& container, std::uint16_t key,
                             CoreLib::PrivateHeap* heap) {
  // One buffer per object: a component replaces what was loaded before.
  clear();
  const int index = container.findComponent(key);
  if (index < 0) return false;
  _buffer =
      std::make_unique<CoreLib::HeapBuffer>(heap ? *heap : CoreLib::PrivateHeap::processHeap());
  dict_desc desc;
  if (!container.readComponent(index, *_buffer) ||
      _buffer->size() <= static_cast<std::uint32_t>(kHeaderSize) ||
      !_parseHeader(_buffer->data(), desc)) {
    _buffer.reset();
    return false;
  }
  desc.data = _buffer->data() + kHeaderSize;
  desc.size = _buffer->size() - kHeaderSize;
  desc.ownedSize = 0;
  if (!_checkData(desc)) {
    _buffer.reset();
    return false;
  }
  return _append(desc);
}

// ---------------------------------------------------------------------------------------
// fsaIterator

fsaIterator::fsaIterator(const fsa& automaton) : _desc(automaton._current) {
  seekPrefix(nullptr, false);
}

void fsaIterator::_end() {
  _number = -1;
  _depth = 0;
  _stackSize = 0;
  _word[0] = '\0';
  _descend = false;
}

bool fsaIterator::_descendToWord() {
  const dict_desc& d = *_desc;
  for (;;) {
    const fsa::Arc a = fsa::_readArc(d, _stack[_stackSize - 1].arc);
    if (a.final) {
      ++_nextNumber;
      _number = _nextNumber - 1;
      _depth = _stackSize;
      _word[_depth] = '\0';
      _descend = a.hasTarget;
      return true;
    }
    if (!a.hasTarget || _stackSize >= fsa::kMaxWordLength) {
      _end();
      return false;
    }
    _push(fsa::_firstArcPos(d, a.target));
  }
}

void fsaIterator::_push(std::uint32_t arc) {
  _stack[_stackSize] = Entry{arc, _stackSize};
  _word[_stackSize] = static_cast<char>(_desc->data[arc]);
  ++_stackSize;
}

bool fsaIterator::seekPrefix(const char* text, bool prefixMode) {
  _end();
  _bound = -1;
  _nextNumber = 0;
  if (!_desc) return false;
  const dict_desc& d = *_desc;
  const std::uint32_t start = fsa::_readArc(d, fsa::_entryArcPos(d)).target;
  if (!text || !*text) {
    _push(fsa::_firstArcPos(d, start));
    return _descendToWord();
  }
  const int length = static_cast<int>(std::strlen(text));
  if (length > fsa::kMaxWordLength) return false;
  std::uint32_t node = start;
  int n = 0;
  fsa::Arc a;
  for (int i = 0; i < length; ++i) {
    const auto c = static_cast<std::uint8_t>(text[i]);
    std::uint32_t pos = fsa::_firstArcPos(d, node);
    for (;;) {
      a = fsa::_readArc(d, pos);
      if (a.label == c) break;
      n += (a.final ? 1 : 0) + static_cast<int>(fsa::_wordsBelow(d, a));
      if (a.last) {
        _end();
        return false;
      }
      pos += a.size;
    }
    _push(pos);
    if (i + 1 < length) {
      if (!a.hasTarget) {
        _end();
        return false;
      }
      n += a.final ? 1 : 0;
      node = a.target;
    }
  }
  if (prefixMode) _bound = length;
  if (a.final) {
    _nextNumber = n + 1;
    _number = n;
    _depth = _stackSize;
    _word[_depth] = '\0';
    _descend = a.hasTarget;
    return true;
  }
  if (!prefixMode || !a.hasTarget) {
    _end();
    return false;
  }
  _nextNumber = n;
  _push(fsa::_firstArcPos(d, a.target));
  return _descendToWord();
}

bool fsaIterator::next() {
  if (_number < 0) return false;
  const dict_desc& d = *_desc;
  if (_descend) {
    const fsa::Arc a = fsa::_readArc(d, _stack[_stackSize - 1].arc);
    if (_stackSize >= fsa::kMaxWordLength) {
      _end();
      return false;
    }
    _push(fsa::_firstArcPos(d, a.target));
    return _descendToWord();
  }
  for (;;) {
    // The letters of the prefix stay as they are.
    if (_stackSize == 0 || _stackSize - 1 < _bound) {
      _end();
      return false;
    }
    const fsa::Arc a = fsa::_readArc(d, _stack[_stackSize - 1].arc);
    if (!a.last) {
      --_stackSize;
      _push(a.pos + a.size);
      break;
    }
    --_stackSize;
  }
  return _descendToWord();
}

}  // namespace DictLib
