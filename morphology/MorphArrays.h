// The optional arrays of the grammatical dictionary: the lemma of each dictionary entry
// (component 10, "_num.bin") and the aspect pairs of verbs (components 11 and 12,
// "_imp_verbs.bin" and "_prf_verbs.bin"). Both are small; they are read whole and
// checked, so a lookup never reads beyond what was stored.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace DictLib {

class CInpZipFile;
class COutZipFile;

// The whole file at `path`; false when it cannot be opened or read to its end, or is
// 2 GiB or larger.
bool readWholeFile(std::u16string_view path, std::vector<std::uint8_t>& bytes);

class LemmaNumberArray {
 public:
  void clear() { _items.clear(); }
  int getCount() const { return static_cast<int>(_items.size()); }
  bool isEmpty() const { return _items.empty(); }
  std::uint32_t at(int i) const { return _items[static_cast<std::size_t>(i)]; }
  void add(std::uint32_t value) { _items.push_back(value); }

  // The component as u32 items (its size a multiple of 4, not 0).
  bool read(CInpZipFile& file, std::uint16_t key);
  bool write(COutZipFile& file, std::uint16_t key) const;
  // Raw u32 items (size a multiple of 4, not 0).
  bool loadData(std::u16string_view path);
  // One unsigned decimal number a line; other lines are skipped.
  bool loadText(std::u16string_view path);

 private:
  std::vector<std::uint32_t> _items;
};

// One record: a verb's lemma id, the index of its partner's record in the other array,
// and two bytes carried as they are.
struct AspectRecord {
  std::uint32_t lemma = 0;
  std::uint16_t partner = 0;
  std::uint16_t carried = 0;
};

class AspectVerbArray {
 public:
  static constexpr std::uint32_t kBlockSize = 0x3FFF;

  void clear() {
    _records.clear();
    _keys.clear();
  }
  int getCount() const { return static_cast<int>(_records.size()); }
  const AspectRecord& at(int i) const { return _records[static_cast<std::size_t>(i)]; }
  const std::vector<std::uint32_t>& keys() const { return _keys; }

  // The component: a first block of u32 keys (the first lemma id of each following
  // block, not decreasing), then blocks of 8-byte records sorted by lemma id.
  bool read(CInpZipFile& file, std::uint16_t key);
  // Cuts the records into blocks of at most kBlockSize bytes, preferably where the lemma
  // id changes, and writes the keys first.
  bool write(COutZipFile& file, std::uint16_t key);
  // Raw 8-byte records sorted by lemma id (size a multiple of 8, not 0).
  bool loadData(std::u16string_view path);

 private:
  std::vector<AspectRecord> _records;
  std::vector<std::uint32_t> _keys;
};

}  // namespace DictLib
