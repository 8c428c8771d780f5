/*
 * Turns each string into its stored form against the string before it, and back again, keeping
 * that previous string, the current run of coded strings and size counters in the object. encode
 * and decode must see the same strings in the same order from the same starting state, since a
 * coded string only makes sense against the exact string before it; a reader therefore resets or
 * starts from a whole string.
 */
#include "dictlib/strarrays/FrontCoder.h"

#include <algorithm>

namespace DictLib {

FrontCoder::FrontCoder(std::uint8_t threshold, std::uint8_t minCount, std::int32_t runLimit)
    : _threshold(threshold), _minCount(minCount), _runLimit(runLimit) {}

void FrontCoder::reset() {
  _previous.clear();
  _commonPrefix = 0;
  _run = 0;
}

// Counts of 0, 1, or T and above are escaped with the byte 1, because readCount takes a lone byte
// in 2..T-1 as the count itself; with T 97, a count of 5 is one byte and 200 is the byte 1
// followed by 200.
void FrontCoder::appendCount(std::string& out, unsigned count) const {
  if (count >= 2 && count < _threshold) {
    out += static_cast<char>(count);
  } else {
    out += '\1';
    out += static_cast<char>(count);
  }
}

bool FrontCoder::readCount(std::string_view stored, std::size_t& pos, unsigned& count) const {
  const auto b = static_cast<unsigned char>(stored[pos]);
  if (b != 1) {
    count = b;
    pos += 1;
    return true;
  }
  // An escape byte at the very end has no count byte after it.
  if (pos + 1 >= stored.size()) return false;
  count = static_cast<unsigned char>(stored[pos + 1]);
  pos += 2;
  return true;
}

void FrontCoder::encode(std::string_view s, std::string& out) {
  out.clear();
  const std::size_t m = std::min(_previous.size(), s.size());
  std::size_t common = 0;
  while (common < m && _previous[common] == s[common]) ++common;
  _commonPrefix = static_cast<int>(common);

  // Coding needs a previous string and a current one, a run under its limit, coding switched on,
  // and at least minCount shared characters; otherwise the string is stored whole and the run
  // ends.
  const bool coded =
      m > 0 && (_runLimit == 0 || _run < _runLimit) && _threshold != 0 && common >= _minCount;
  if (coded) {
    std::size_t suffix = 0;
    // The end is matched only over the m - common characters left after the shared start, so
    // prefix and suffix never overlap in either string; previous "abcdef" and s "abxyef" give
    // common 2 and suffix 2, so out is the bytes 2 and 2 followed by "xy".
    while (suffix < m - common &&
           _previous[_previous.size() - 1 - suffix] == s[s.size() - 1 - suffix])
      ++suffix;
    const std::size_t head = std::min<std::size_t>(common, 255);
    // A shared end shorter than minCount is not worth its count byte. Both counts are capped at
    // 255, and what lies beyond the cap goes into the middle.
    const std::size_t tail = suffix >= _minCount ? std::min<std::size_t>(suffix, 255) : 0;
    appendCount(out, static_cast<unsigned>(head));
    if (tail > 0) appendCount(out, static_cast<unsigned>(tail));
    out.append(s.substr(head, s.size() - head - tail));
    ++_run;
    _longestRun = std::max(_longestRun, _run);
  } else {
    out.assign(s);
    _run = 0;
  }
  _previous.assign(s);
  ++_strings;
  _bytesBefore += s.size() + 1;
  _bytesAfter += out.size() + 1;
}

bool FrontCoder::decode(std::string_view stored, std::string& out, std::size_t maxLength) {
  out.clear();
  if (stored.empty()) {
    reset();
    return true;
  }
  // A first byte of at least T can only start a whole string, because every character is at least
  // T; with T 0, every string is whole.
  if (static_cast<unsigned char>(stored[0]) >= _threshold) {
    if (maxLength != 0 && stored.size() > maxLength) return false;
    out.assign(stored);
    _run = 0;
  } else {
    std::size_t pos = 0;
    unsigned head = 0, tail = 0;
    if (!readCount(stored, pos, head)) return false;
    // A second byte below T is the suffix count, because the middle can only start with a
    // character, and every character is at least T.
    if (pos < stored.size() && static_cast<unsigned char>(stored[pos]) < _threshold &&
        !readCount(stored, pos, tail))
      return false;
    // Counts longer than the previous string are clamped to its length, so a damaged count cannot
    // read outside it.
    const std::size_t n = std::min<std::size_t>(head, _previous.size());
    const std::size_t s = std::min<std::size_t>(tail, _previous.size());
    const std::size_t length = n + (stored.size() - pos) + s;
    // The length is checked before _previous changes, so a refused string leaves the coder's state
    // as it was.
    if (maxLength != 0 && length > maxLength) return false;
    out.reserve(length);
    out.assign(_previous, 0, n);
    out.append(stored.substr(pos));
    out.append(_previous, _previous.size() - s, s);
    ++_run;
  }
  _previous = out;
  return true;
}

}  // namespace DictLib
