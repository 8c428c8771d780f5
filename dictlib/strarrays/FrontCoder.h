// Front coding of sorted string lists: a string that shares its start (and possibly its
// end) with the one before it is stored as counts of the shared characters and the
// characters in between.
//
// Stored form, with the threshold T (at least 2; every character of every string is at
// least T, so a byte below T is a count and 0 is never one):
//   count        one byte c when 2 <= c < T, else the byte 1 followed by c
//   coded string prefix count n, then optionally a suffix count s, then the middle, NUL:
//                the first n characters of the previous string P, the middle, the last
//                s characters of P
//   whole string its characters and the NUL (the first byte is at least T)
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace DictLib {

class FrontCoder {
 public:
  // T 0 turns coding off; `runLimit` 0 lets any number of strings in a row be coded.
  explicit FrontCoder(std::uint8_t threshold = 0, std::uint8_t minCount = 2,
                      std::int32_t runLimit = 100);

  // Forgets the previous string and the run (the counters stay).
  void reset();

  // Encodes `s` against the previous string into `out` (without the NUL). The length of
  // the common start is computed whether coding is on or not: block cuts read it.
  void encode(std::string_view s, std::string& out);
  // Decodes one stored string (without its NUL) into `out`; the empty string resets.
  // False when the result would exceed `maxLength` characters (0: no limit); the
  // previous string then stays as it was.
  bool decode(std::string_view stored, std::string& out, std::size_t maxLength = 0);

  int getCommonPrefixLength() const { return _commonPrefix; }
  const std::string& getPrevious() const { return _previous; }
  std::uint8_t getThreshold() const { return _threshold; }

  std::uint32_t getStringCount() const { return _strings; }
  std::uint64_t getBytesBefore() const { return _bytesBefore; }
  std::uint64_t getBytesAfter() const { return _bytesAfter; }
  std::int32_t getLongestRun() const { return _longestRun; }

 private:
  void appendCount(std::string& out, unsigned count) const;
  // Reads a count at `pos` when the byte there is below T; advances past it.
  bool readCount(std::string_view stored, std::size_t& pos, unsigned& count) const;

  std::uint8_t _threshold;
  std::uint8_t _minCount;
  std::int32_t _runLimit;
  std::string _previous;
  int _commonPrefix = 0;
  std::int32_t _run = 0;
  std::uint32_t _strings = 0;
  std::uint64_t _bytesBefore = 0;
  std::uint64_t _bytesAfter = 0;
  std::int32_t _longestRun = 0;
};

// The decoder of the block-packed string arrays: their stored strings never decode to
// more than 62 characters.
class FrontCodingDecoder {
 public:
  static constexpr std::size_t kMaxLength = 62;

  explicit FrontCodingDecoder(std::uint8_t threshold) : _coder(threshold, 2, 100) {}
  void reset() { _coder.reset(); }
  bool decode(std::string_view stored, std::string& out) {
    return _coder.decode(stored, out, kMaxLength);
  }

 private:
  FrontCoder _coder;
};

}  // namespace DictLib
