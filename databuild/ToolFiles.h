// Whole input files for the data tools, which read their sources in one piece.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace DataTools {

// The bytes of the file as they stand; false when it cannot be opened or read.
inline bool readFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return !in.bad();
}

}  // namespace DataTools
