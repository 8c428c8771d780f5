// Why stored data was refused: the check that failed and where. Every reader of stored
// data still answers false on bad data; the first check that fails is recorded on the
// container it reads from, so the dictionary that failed to load can say which file is
// damaged, where, and how, instead of a bare "not loaded".
#pragma once

#include <cstdint>
#include <string>

#include "corelib/StrEx.h"

namespace DictLib {

struct ReadFailure {
  // A short English phrase naming the check ("block 7 does not unpack"); empty when
  // nothing failed.
  std::string check;
  // The component being read (its key), or -1 for the container's own structure.
  int component = -1;
  // Byte offset of the failure: within the component's data when one is read, else
  // within the file; -1 when not known (a file that does not open).
  std::int64_t offset = -1;

  bool isEmpty() const { return check.empty(); }
  // "component 3, byte 120: block prefixes out of order", "byte 20: ...", or the check
  // alone; Windows-1251 engine text (the phrase is ASCII).
  CoreLib::StrEx describe() const;
};

}  // namespace DictLib
