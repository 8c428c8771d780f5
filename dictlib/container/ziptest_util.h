// Helpers of the container tests: a temporary folder and a container image built by hand,
// field by field, so the tests check the layout independently of the writer.
#pragma once

#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/TempDirTesting.h"

namespace ziptest {

class TempDir : public Platform::Testing::TempDir {
 public:
  // Gives the folder a fixed prefix, passed to the platform's test folder class.
  TempDir() : Platform::Testing::TempDir("lyrvane_zip_") {}
};

// Writes v little-endian, low byte first, over four bytes that already exist at at.
inline void put32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}
inline std::uint32_t get32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  // The cast to unsigned char matters: a byte 0xFF read as char -1 would otherwise set all the
  // high bits of v.
  for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(s[at + i])) << (8 * i);
  return v;
}
inline void append32(std::string& s, std::uint32_t v) {
  s.append(4, '\0');
  put32(s, s.size() - 4, v);
}
inline void append16(std::string& s, std::uint16_t v) {
  // Low byte first, matching put32.
  s += static_cast<char>(v);
  s += static_cast<char>(v >> 8);
}

inline std::string deflate(const std::string& data) {
  // compressBound is the worst-case output size. The string is then cut down to the n that
  // compress2 reports.
  uLongf n = compressBound(data.size());
  std::string out(n, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(data.data()),
            data.size(), 9);
  out.resize(n);
  return out;
}

// The content of a component table block.
inline std::string componentTable(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& c,
                                  std::uint32_t reserved = 0) {
  // Layout: count, reserved, then a 16-bit key and 16-bit block count per entry; four entries give
  // 8 + 16 = 24 bytes.
  std::string s;
  append32(s, static_cast<std::uint32_t>(c.size()));
  append32(s, reserved);
  for (auto [key, count] : c) {
    append16(s, key);
    append16(s, count);
  }
  return s;
}

// One block of an image: its plain bytes, and whether deflate stores them packed.
struct Block {
  std::string content;
  bool compress = false;
};

// A container image; the last block is the component table.
inline std::string buildImage(std::uint32_t signature, const std::vector<Block>& blocks,
                              std::uint32_t flags = 0) {
  // body collects the stored bytes. table is the block table: a count, then each block's plain
  // size and stored size.
  std::string body, table;
  std::uint32_t unzip = 0;
  append32(table, static_cast<std::uint32_t>(blocks.size()));
  for (const Block& b : blocks) {
    std::string stored = b.compress ? deflate(b.content) : b.content;
    body += stored;
    unzip += static_cast<std::uint32_t>(b.content.size());
    append32(table, static_cast<std::uint32_t>(b.content.size()));
    append32(table, static_cast<std::uint32_t>(stored.size()));
  }
  std::string s;
  // The 20-byte header holds the signature, the file length, the plain total (block contents plus
  // the block table), the offset of the block table, and the flags.
  append32(s, signature);
  append32(s, static_cast<std::uint32_t>(20 + body.size() + table.size()));
  append32(s, unzip + static_cast<std::uint32_t>(table.size()));
  append32(s, static_cast<std::uint32_t>(20 + body.size()));
  append32(s, flags);
  return s + body + table;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void writeFile(const std::string& path, const std::string& bytes) {
  // trunc makes the file hold exactly these bytes even when it already existed.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace ziptest
