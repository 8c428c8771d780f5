// Opens a container with any signature and exercises every read path of the reader over
// it: the fuzz target runs this on each input, and the seed test on each seed. On a
// damaged file the reader may refuse or fail reads, but it must never crash, read out of
// bounds or hang.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "corelib/PrivateHeap.h"
#include "corelib/StrEx.h"
#include "dictlib/container/InpZipFile.h"
#include "dictlib/meter/OperationMeterTesting.h"

namespace fuzzwalk {

// What a walk saw, so the seed test can tell opened files from refused ones.
struct WalkResult {
  bool opened = false;
  int components = 0;
  std::uint64_t bytesRead = 0;
};

inline WalkResult walkContainer(std::u16string_view path, bool withMeter) {
  using DictLib::CInpZipFile;
  using DictLib::CZipFile;
  WalkResult result;
  DictLib::MeterTesting::SilentMeter meter(true), componentMeter(true);
  CInpZipFile r;
  if (!r.open(path, CInpZipFile::anySignature, 0, withMeter ? &meter : nullptr)) return result;
  result.opened = true;
  result.components = r.getComponentCount();
  (void)r.dumpText();

  std::uint8_t chunk[97];
  CoreLib::HeapBuffer buffer;
  for (int i = 0; i < r.getComponentCount(); ++i) {
    (void)r.getComponentSize(i);
    (void)r.getComponentZipSize(i);
    if (r.readComponent(i, buffer, &componentMeter)) result.bytesRead += buffer.size();
    // Typed reads and strings, block by block.
    if (r.selectComponent(i)) {
      do {
        CoreLib::StrEx s;
        std::uint64_t q;
        std::uint32_t d;
        std::uint16_t w;
        std::uint8_t b;
        DictLib::DictVersion v;
        while (r.readString(s)) result.bytesRead += s.length();
        (void)r.readInt64(q);
        (void)r.readInt32(d);
        (void)r.readInt16(w);
        (void)r.readByte(b);
        (void)r.readVersion(v);
      } while (r.nextBlock());
    }
    // Items of an odd size across block ends.
    if (r.selectComponent(i))
      while (r.readItems(CZipFile::ItemSpan(chunk, 97 / 3, 3))) result.bytesRead += 96;
    (void)r.getEndBlock();
    (void)r.getEndAddress();
  }
  // Raw block access, the component table included where it is allowed.
  int n = r.getBlockCount();
  for (int b = -1; b <= n; ++b) {
    if (r.readBlock(b, buffer)) result.bytesRead += buffer.size();
    if (b >= 0 && b < n) {
      std::uint32_t size = r.getBlock(b).size;
      CoreLib::HeapBuffer exact(CoreLib::PrivateHeap::processHeap(), size);
      (void)r.loadBlockTo(b, CZipFile::ItemSpan(exact.data(), size));
      (void)r.findBlock(r.getBlock(b).address, 0, n);
    }
    if (r.selectBlock(b)) {
      std::uint32_t d;
      while (r.readInt32(d)) result.bytesRead += 4;
    }
  }
  (void)r.findBlock(0xFFFFFFFF, 0, n);
  (void)r.dumpText();
  r.close();
  return result;
}

}  // namespace fuzzwalk
