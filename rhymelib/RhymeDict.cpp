/*
 * Loads, caches, saves and reports on the rhyme dictionary held in a container file. read takes
 * the base header, then the interval index and the front-coded prefixes, and leaves the record
 * blocks in the open file. intervalRecords later inflates one interval's block on demand, parses
 * its record headers and keeps the result in _blocks; _blocksLock guards that cache and every read
 * through the single container reader. loadRhymeList instead decodes all blocks into the in-memory
 * list that exportText and rebuildIntervalIndex use. write copies the stored blocks from the open
 * file, so it needs a loaded dictionary whose file is still open, while writeBuilt takes blocks
 * that a builder encoded.
 */
#include "rhymelib/RhymeDict.h"

#include <algorithm>
#include <cstring>

#include "corelib/Alphabet.h"
#include "corelib/BufFile.h"
#include "corelib/Letters.h"
#include "dictlib/container/InpZipFile.h"
#include "dictlib/container/OutZipFile.h"
#include "dictlib/meter/MeterSteps.h"
#include "dictlib/meter/OperationMeter.h"
#include "dictlib/results/ResultValueTypes.h"
#include "platform/Cp1251Literal.h"
#include "rhymelib/RhymeRecords.h"

using namespace CoreLib::literals;

namespace RhymeLib {

RhymeDict::RhymeDict() {
  // Records are read from the file when a search needs them, so it stays open.
  setLoadFully(false);
  // The prefix list allocates from the dictionary's heap; clearData frees it and calls init again
  // so the list stays usable.
  _prefixes.init(getHeap());
}

RhymeDict::~RhymeDict() = default;

// Loading

bool RhymeDict::readComponentSizes(DictLib::CInpZipFile& reader) {
  if (!RhymeDictInfo::readComponentSizes(reader)) return false;
  // The base class reads its own sizes first. Both the prefix component and the record component
  // must exist, or the sizes are refused. Their indices are kept for copyRhymeBlocks and for tying
  // intervals to blocks.
  _prefixComponentIndex = reader.findComponent(prefixComponent);
  _rhymeComponentIndex = reader.findComponent(rhymeComponent);
  if (_prefixComponentIndex < 0 || _rhymeComponentIndex < 0) return false;
  _prefixZipSize = reader.getComponentZipSize(_prefixComponentIndex);
  _rhymeZipSize = reader.getComponentZipSize(_rhymeComponentIndex);
  return true;
}

bool RhymeDict::read(DictLib::CInpZipFile& reader) {
  // The loaded flag is dropped and the cached blocks are released before anything is read, so a
  // failed read never leaves blocks or a flag from the previous file. The flag is set again only
  // after both the index and the prefixes have been read.
  _rhymeLoaded = false;
  _dropBlocks();
  if (!RhymeDictInfo::read(reader)) return false;
  if (!_readIntervalIndex(reader)) return false;
  // Progress advances by the first component size, then by the second, and ends where startMeter
  // set the range: a start at 1000 with sizes 300 and 5000 moves to 1300, then to 6300.
  _advanceMeter(_meterStart + getComponentSize(0));
  if (!_readPrefixes(reader)) return false;
  _advanceMeter(_meterStart + getComponentSize(0) + getComponentSize(1));
  _rhymeLoaded = true;
  return true;
}

bool RhymeDict::_readIntervalIndex(DictLib::CInpZipFile& reader) {
  // The index has one column per vowel of the current alphabet, at most kMaxIntervalVowels, which
  // also bounds the fixed cell buffer below.
  int vowels = CoreLib::getCurrentAlphabet().vowelCount();
  if (vowels < 1 || vowels > kMaxIntervalVowels) return false;
  _intervals.reset(maxRhymeSylls, vowels);
  std::uint32_t cells[kMaxRhymeSyllables * kMaxIntervalVowels];
  std::uint32_t n = static_cast<std::uint32_t>(maxRhymeSylls * vowels);
  if (!reader.readItems(DictLib::CZipFile::ItemSpan(cells, n, 4))) return false;
  for (int row = 0; row < maxRhymeSylls; ++row)
    for (int v = 0; v < vowels; ++v) {
      // Each cell is built from its four bytes, lowest first, so the stored little-endian value
      // comes out the same whatever the host's byte order.
      const auto* b = reinterpret_cast<const std::uint8_t*>(&cells[row * vowels + v]);
      _intervals.setCell(row, v,
                         std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 |
                             std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24);
    }
  // The consistency check sees the record count from the header. assignBlocks then gets the record
  // component's first block and block count, and _intervals.block answers from these later.
  _intervals.setRhymeCount(rhymeCount);
  if (!_intervals.isConsistent()) return false;
  const auto& component = reader.getComponent(_rhymeComponentIndex);
  return _intervals.assignBlocks(component.startBlk, component.blkCount);
}

namespace {

// Prefixes are found by bisection: each must follow the one before it in the alphabet
// order. Neighbours share most of their letters, and the front coding tells how many of
// them at least: the comparison starts there.
bool prefixFollows(std::string_view a, std::string_view b, std::size_t same) {
  // Skips the letters the coding reports as shared, then any further equal ones: for "кот" and
  // "кошка" with same 1, the scan stops at index 2. When one string runs out there, the shorter
  // one comes first.
  const std::size_t la = a.size(), lb = b.size();
  while (same < la && same < lb && a[same] == b[same]) ++same;
  if (same == la || same == lb) return la < lb;  // one begins the other
  const CoreLib::Alphabet& alphabet = CoreLib::getCurrentAlphabet();
  int r = 0;
  // Two lower-case letters compare by their alphabet index. Otherwise, or when the indices are
  // equal, the rest of both strings goes to compareText.
  if (alphabet.isLower(a[same]) && alphabet.isLower(b[same]))
    r = alphabet.caseIndex(a[same]) - alphabet.caseIndex(b[same]);
  if (r == 0)
    r = CoreLib::compareText(a.data() + same, int(la - same), b.data() + same, int(lb - same));
  return r < 0;
}

}  // namespace

bool RhymeDict::_readPrefixes(DictLib::CInpZipFile& reader) {
  // readFrontCodedStrings gets prefixFollows as the order the decoded list must keep.
  if (!DictLib::readFrontCodedStrings(_prefixes, reader, prefixComponent, prefixFollows))
    return false;
  // A PrefixID holds a prefix index in 20 bits, so more than kMaxPrefixIndex + 1 prefixes could
  // not all be named; the list is freed and the read fails.
  if (std::uint32_t(_prefixes.getCount()) > kMaxPrefixIndex + 1) {
    _prefixes.freeAll();
    return false;
  }
  return true;
}

DictLib::CInpZipFile* RhymeDict::_input() {
  DictLib::CInpZipFile* reader = getReader();
  // A reader that exists but is closed counts as no file, and callers then refuse to read blocks
  // or to copy them.
  return reader && reader->isOpen() ? reader : nullptr;
}

std::uint32_t RhymeDict::intervalSize(int row, char vowel) const {
  // A letter with no vowel column gives a negative index and an empty interval.
  int v = vowelIndex(vowel, CoreLib::getCurrentAlphabet());
  return v < 0 ? 0 : _intervals.size(row, v);
}

bool RhymeDict::readIntervalBlock(int row, char vowel, CoreLib::HeapBuffer& buffer,
                                  std::uint32_t& size) {
  // The container reader has one reading position: every read through it holds the lock.
  std::lock_guard<std::mutex> lock(_blocksLock);
  return _readIntervalBlock(row, vowel, buffer, size);
}

bool RhymeDict::_readIntervalBlock(int row, char vowel, CoreLib::HeapBuffer& buffer,
                                   std::uint32_t& size) {
  // size is zeroed first so that a caller sees 0 on every failure path. Block number 0 marks an
  // interval that has no block.
  size = 0;
  int v = vowelIndex(vowel, CoreLib::getCurrentAlphabet());
  if (v < 0 || row < 0 || row >= _intervals.rows() || v >= _intervals.vowels()) return false;
  std::uint16_t block = _intervals.block(row, v);
  DictLib::CInpZipFile* reader = _input();
  if (block == 0 || !reader) return false;
  size = reader->readBlock(block, buffer);
  return size > 0;
}

std::shared_ptr<const RhymeDict::IntervalBlock> RhymeDict::intervalBlock(int row, char vowel) {
  auto records = intervalRecords(row, vowel);
  if (!records) return nullptr;
  // Aliasing constructor: the returned pointer shares ownership of the whole IntervalRecords but
  // points at its bytes, so the bytes stay alive as long as the caller holds the pointer.
  return std::shared_ptr<const IntervalBlock>(records, &records->bytes);
}

std::shared_ptr<const RhymeDict::IntervalRecords> RhymeDict::intervalRecords(int row, char vowel) {
  int v = vowelIndex(vowel, CoreLib::getCurrentAlphabet());
  if (v < 0 || row < 0 || row >= _intervals.rows() || v >= _intervals.vowels()) return nullptr;
  // The interval's slot in row-major order: with 10 vowel columns, row 2 and vowel 3 give slot 23.
  const std::size_t slot = std::size_t(row) * std::size_t(_intervals.vowels()) + std::size_t(v);
  std::lock_guard<std::mutex> lock(_blocksLock);
  // The cache grows to the full table on first use and under the lock, so concurrent searches
  // never index a shorter vector.
  if (_blocks.size() <= slot) _blocks.resize(std::size_t(_intervals.rows() * _intervals.vowels()));
  // A cached entry is returned as it is, since blocks never change while the dictionary is loaded.
  if (_blocks[slot]) return _blocks[slot];
  // The block is unpacked straight into the records' own bytes: a copy through a buffer
  // doubles the memory a first search touches.
  const std::uint16_t stored = _intervals.block(row, v);
  DictLib::CInpZipFile* input = _input();
  // Null results are not cached, so a later call tries the read again.
  if (stored == 0 || !input || stored >= input->getBlockCount() - 1) return nullptr;
  const std::uint32_t size = input->getBlock(stored).size;
  if (size == 0) return nullptr;
  auto block = std::make_shared<IntervalRecords>();
  block->bytes.resize(size);
  if (!input->loadBlockTo(stored, DictLib::CZipFile::ItemSpan(block->bytes.data(), size, 1)))
    return nullptr;
  // The index tells how many records to expect; a record takes at least six bytes.
  block->records.reserve(std::min<std::size_t>(_intervals.size(row, v), size / 6 + 1));
  RhymeBlockReader reader;
  reader.start(block->bytes.data(), size, static_cast<std::uint32_t>(getPrefixCount()));
  Rhyme rhyme;
  while (!reader.atEnd()) {
    // A header that fails to read stops the scan. The records before it stay usable, and the block
    // is still cached with damaged set, so the same bytes are not parsed again.
    if (!reader.readHeader(rhyme)) {
      block->damaged = true;
      break;
    }
    RecordHeader& header = block->records.emplace_back();
    // Copies the clausula with its terminating NUL.
    std::memcpy(header.clausula, rhyme.clausula(), std::size_t(rhyme.length()) + 1);
    header.length = static_cast<std::uint8_t>(rhyme.length());
    header.syllables = static_cast<std::uint8_t>(rhyme.syllables());
    header.classMask = rhyme.classMask();
    // Only the record's pending list is kept, and it is decoded when a walk asks for it.
    header.list = reader.pendingList();
  }
  // Stored even when damaged, so every later search sees the same records.
  _blocks[slot] = block;
  return block;
}

void RhymeDict::_dropBlocks() {
  // Clearing under the lock keeps a concurrent fill from storing into a vector that is being
  // emptied.
  std::lock_guard<std::mutex> lock(_blocksLock);
  _blocks.clear();
}

int RhymeDict::findPrefix(const char* text, int length) const {
  // Bisection relies on the stored prefixes being sorted in compareText order. A miss returns -1.
  int lo = 0, hi = _prefixes.getCount();
  while (lo < hi) {
    int mid = lo + (hi - lo) / 2;
    const char* p = _prefixes.itemAt(mid);
    int r = CoreLib::compareText(p, static_cast<int>(std::strlen(p)), text, length);
    if (r == 0) return mid;
    if (r < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return -1;
}

bool RhymeDict::loadRhymeList() {
  // The list is emptied first, so a false return can leave it holding only the records read before
  // the failure.
  _rhymes.removeAll();
  if (!_rhymeLoaded) return false;
  CoreLib::HeapBuffer buffer;
  RhymeBlockReader reader;
  for (int row = 0; row < _intervals.rows(); ++row)
    for (int v = 0; v < _intervals.vowels(); ++v) {
      // Intervals are visited in row and vowel order, which is the order of the stored blocks, and
      // each block must yield exactly as many records as the index lists for it.
      std::uint32_t n = _intervals.size(row, v);
      if (n == 0) continue;
      std::uint32_t size = 0;
      // Goes through the locking readIntervalBlock because the container reader is shared with
      // searches; the buffer is reused from block to block.
      if (!readIntervalBlock(row, CoreLib::getCurrentAlphabet().vowels()[v], buffer, size))
        return false;
      reader.start(buffer.data(), size, static_cast<std::uint32_t>(getPrefixCount()));
      for (std::uint32_t k = 0; k < n; ++k) {
        auto rhyme = std::make_unique<Rhyme>();
        if (!reader.read(*rhyme)) return false;
        // The record is released only after add, and the list holds it from then on.
        _rhymes.add(rhyme.release());
      }
    }
  return true;
}

// Saving

void RhymeDict::_writeIntervalIndex(DictLib::COutZipFile& writer) const {
  for (int row = 0; row < _intervals.rows(); ++row)
    for (int v = 0; v < _intervals.vowels(); ++v) writer.writeInt32(_intervals.cell(row, v));
}

bool RhymeDict::write(DictLib::COutZipFile& writer) {
  // The record blocks are copied from the open file, so a dictionary that is not loaded, or whose
  // file is closed, cannot be written.
  if (!_rhymeLoaded || !_input()) return false;
  if (!RhymeDictInfo::write(writer)) return false;
  _writeIntervalIndex(writer);
  if (!DictLib::writeFrontCodedStrings(_prefixes, writer, prefixComponent, prefixBlockSize))
    return false;
  return copyRhymeBlocks(writer);
}

bool RhymeDict::copyRhymeBlocks(DictLib::COutZipFile& writer) {
  DictLib::CInpZipFile* reader = _input();
  if (!reader || _rhymeComponentIndex < 0) return false;
  // The component is stored under the number rhymeComponent in the new file, and the copy reports
  // progress to the meter.
  return writer.copyComponentAt(_rhymeComponentIndex, *reader, rhymeComponent, getMeter());
}

bool RhymeDict::writeBuilt(DictLib::COutZipFile& writer, const RhymeIntervals& intervals,
                           const std::vector<std::string>& prefixes,
                           const std::vector<std::string>& blocks) {
  // The built index is adopted first, because _writeIntervalIndex writes the dictionary's own
  // copy.
  _intervals = intervals;
  if (!RhymeDictInfo::write(writer)) return false;
  _writeIntervalIndex(writer);
  DictLib::FrontCodedStrList list(getHeap());
  for (const std::string& p : prefixes) list.add(p);
  if (!DictLib::writeFrontCodedStrings(list, writer, prefixComponent, prefixBlockSize))
    return false;
  // The blocks go into the record component in the order given, each written from memory as one
  // item; that order must be the interval order the index describes.
  if (!writer.beginComponent(rhymeComponent)) return false;
  for (const std::string& block : blocks)
    writer.writeFromMemory(
        DictLib::CZipFile::ItemSpan(block.data(), static_cast<std::uint32_t>(block.size())), true);
  writer.endComponent();
  return true;
}

void RhymeDict::rebuildIntervalIndex() {
  // Records are taken by position from the in-memory list, so loadRhymeList or an edit must have
  // filled it; the row count stays maxRhymeSylls.
  _intervals.rebuild([this](int i) -> const Rhyme& { return *_rhymes[i]; }, _rhymes.getSize(),
                     maxRhymeSylls, CoreLib::getCurrentAlphabet());
}

// Clearing

void RhymeDict::clearStatistics() {
  RhymeDictInfo::clearStatistics();
  _intervals.reset(_intervals.rows(), _intervals.vowels());
  _prefixZipSize = 0;
  _rhymeZipSize = 0;
}

void RhymeDict::clearData() {
  _rhymes.removeAll();
  _prefixes.freeAll();
  _prefixes.init(getHeap());
  _intervals.clearBlocks();
  _dropBlocks();
  // With the component indices reset, copyRhymeBlocks refuses until readComponentSizes runs again.
  _prefixComponentIndex = -1;
  _rhymeComponentIndex = -1;
  _rhymeLoaded = false;
  RhymeDictInfo::clearData();
}

bool RhymeDict::startMeter(DictLib::CInpZipFile& reader) {
  DictLib::COperationMeter* meter = getMeter();
  // The range covers the first two components from the current position, matching the positions
  // that _advanceMeter sets during read.
  _meterStart = reader.getPosition();
  if (!meter || !meter->setRange(_meterStart + getComponentSize(0) + getComponentSize(1), 20))
    return false;
  return meter->setPosition(static_cast<std::int32_t>(_meterStart));
}

void RhymeDict::_advanceMeter(std::uint32_t position) {
  DictLib::COperationMeter* meter = getMeter();
  // Progress is set only while a meter is running, so read also works without one.
  if (meter && meter->isRunning()) meter->setPosition(static_cast<std::int32_t>(position));
}

// Texts

void RhymeDict::appendStatisticsText(CoreLib::StrEx& text) {
  RhymeDictInfo::appendStatisticsText(text);
  using CoreLib::formatString;
  CoreLib::StrEx rows;
  // The first number is the size of the in-memory list, which is 0 until loadRhymeList runs. Rows
  // of 50, 40 and 30 records add "=50+40+30".
  for (int row = 0; row < maxRhymeSylls && row < _intervals.rows(); ++row) {
    if (row > 0) rows += "+";
    rows += formatString("%u", _intervals.rowSize(row));
  }
  text += "\n";
  text += formatString("Rhymes: %d=%s;  Prefixes: %d;  \n", _rhymes.getSize(), rows.c_str(),
                       getPrefixCount());
  CoreLib::StrEx volume;
  DictLib::CInpZipFile* reader = _input();
  if (reader) {
    // With an open file, the compressed sizes of each row's blocks are summed and printed in KB
    // before "=" and the component's total; without a file only the total appears.
    for (int row = 0; row < _intervals.rows(); ++row) {
      std::uint64_t bytes = 0;
      for (int v = 0; v < _intervals.vowels(); ++v)
        if (std::uint16_t b = _intervals.block(row, v)) bytes += reader->getBlock(b).zipSize;
      if (row > 0) volume += "+";
      volume += formatString("%u", unsigned(bytes / 1024));
    }
    volume += "=";
  }
  volume += formatString("%u", _rhymeZipSize / 1024);
  text += formatString("Volume(Kb): rhymes: %s;  prefixes: %u;  \n", volume.c_str(),
                       _prefixZipSize / 1024);
  text += formatString("Lemmas: %u;  Bad lemmas: %u;  Empty Para: %u;  \n", lemmaCount,
                       badLemmaCount, emptyParaCount);
  text += formatString("Forms: %u;  Words: %u;  Bad words: %u;  Excluded words: %u;  \n", formCount,
                       getWordCount(), badWordCount, excludedWordCount);
}

void RhymeDict::writeStatisticsXml(CoreLib::HtmlPage& page, bool details) {
  using CoreLib::formatString;
  if (!details) {
    page.beginTable(nullptr, "dictInfo");
    page.writeNumberRow("Слова (леммы)"_w, static_cast<std::int32_t>(lemmaCount));
    page.writeNumberRow("Словоформы"_w, static_cast<std::int32_t>(formCount));
    page.writeNumberRow("Клаузулы"_w, static_cast<std::int32_t>(rhymeCount));
    page.endTable();
    return;
  }
  CoreLib::StrEx& html = page.getHtml();
  // Clausula syllables from the index: each row's records count with its syllables.
  RhymeStatistic sylls;
  for (int row = 0; row < _intervals.rows(); ++row) {
    std::uint32_t n = _intervals.rowSize(row);
    // Each record of row r counts once with r + 1 syllables: 30 records in row 1 add thirty 2s.
    for (std::uint32_t k = 0; k < n; ++k) sylls.add(static_cast<std::uint32_t>(row + 1));
  }
  page.beginTable("Ограничения и статистика"_w, "dictInfo");
  html += "<tr><th></th> <th></th> <th>"_w;
  html += "Мин.</th> <th>Макс.</th> <th>Среднее</th> </tr>\n"_w;
  // One statistics row: a bound such as "≤ 30", or a blank cell where no bound applies, then the
  // minimum, the maximum and the mean.
  auto row = [&](const char* name, const char* bound, int limit, int min, int max, float mean) {
    html += formatString("<tr><th>%s</th> ", name);
    if (bound)
      html += formatString("<td>%s%3d</td> ", bound, limit);
    else
      html += "<td>&nbsp;</td> ";
    html +=
        formatString("<td>%3d</td> <td>%3d</td> <td>%5.2f</td> </tr>\n", min, max, double(mean));
  };
  row("Букв в слове"_w, "&le;", maxWordLength, WordLength.min, WordLength.max, WordLength.mean);
  row("Слогов в слове"_w, "&le;", maxWordSylls, WordSyllables.min, WordSyllables.max,
      WordSyllables.mean);
  row("Слогов в клаузуле"_w, "&le;", maxRhymeSylls, sylls.min, sylls.max, sylls.mean);
  row("Слов для клаузулы"_w, "&ge;", minPrefixCount, PrefixPerClausula.min, PrefixPerClausula.max,
      PrefixPerClausula.mean);
  row("Встречаемость префикса"_w, nullptr, 0, ClausulaPerPrefix.min, ClausulaPerPrefix.max,
      ClausulaPerPrefix.mean);
  page.endTable();

  page.beginTable("Состав рифм"_w, "dictInfo");
  html += formatString(
      "<tr><th></th> <th rowspan='2'>%s</th> <th colspan='%d'>%s</th> "
      "<th rowspan='2'>%s</th> </tr>\n<tr><th></th> ",
      "Всего"_w, int(maxRhymeSylls), "Слоги"_w, "Объем<br>(Kb)"_w);
  for (int s = 1; s <= maxRhymeSylls; ++s) html += formatString("<th>%d</th> ", s);
  html += "</tr>\n";
  html += formatString("<tr><th>%s</th> <td>%u</td> ", "Клаузулы"_w, rhymeCount);
  for (int r = 0; r < maxRhymeSylls; ++r) {
    // Each row's share of all clausulas. Below 2% one decimal is kept, so 1.4% does not show as
    // 1%; above that only the integer part is shown.
    double share = rhymeCount ? 100.0 * _intervals.rowSize(r) / rhymeCount : 0.0;
    if (share < 2)
      html += formatString("<td>%3.1f%%</td> ", share);
    else
      html += formatString("<td>%3d%%</td> ", int(share));
  }
  html += formatString("<td>%u</td> </tr>\n", _rhymeZipSize / 1024);
  html += formatString("<tr><th>%s</th> <td>%d</td> <td colspan='%d'>-</td> <td>%u</td> </tr>\n",
                       "Префиксы"_w, getPrefixCount(), int(maxRhymeSylls), _prefixZipSize / 1024);
  page.endTable();
}

bool RhymeDict::exportText(CoreLib::COutBufFile& file) {
  if (!_rhymeLoaded) return false;
  using CoreLib::formatString;
  RhymeDictInfo::exportText(file);
  // The container's own dump comes before the tables when a file is open.
  if (DictLib::CInpZipFile* reader = _input()) file.writeText(reader->dumpText().c_str());
  const CoreLib::Alphabet& alphabet = CoreLib::getCurrentAlphabet();
  // Two passes over the index: the first prints each cell's record count, the second its block
  // number.
  for (int table = 0; table < 2; ++table) {
    file.writeText(table == 0 ? "Index intervals:\n" : "Block Indexes:\n");
    for (int row = 0; row < _intervals.rows(); ++row) {
      CoreLib::StrEx line = formatString("(%d): ", row + 1);
      for (int v = 0; v < _intervals.vowels(); ++v)
        line += formatString("[%c] %u, ", alphabet.vowels()[v],
                             table == 0 ? _intervals.cell(row, v) : _intervals.block(row, v));
      line += "\n";
      file.writeText(line.c_str());
    }
  }
  file.writeText(formatString("PrefixCount:      %d\n", getPrefixCount()).c_str());
  for (int i = 0; i < getPrefixCount(); ++i)
    file.writeText(formatString("%d: %s\n", i, getPrefix(i)).c_str());
  const int count = _rhymes.getSize();
  file.writeText(formatString("Size: %d\n", count).c_str());
  // The record section is the long part of the dump: it carries the progress.
  DictLib::MeterRun meter(getMeter());
  // The range is the record count, so each step moves by one record; with no records the meter
  // gets no range.
  if (getMeter() && count > 0) getMeter()->setRange(static_cast<std::uint32_t>(count), 20);
  const DictLib::NameTable& names = DictLib::PartOfSpeechClass::names();
  for (int i = 0; i < count; ++i) {
    const Rhyme& r = *_rhymes[i];
    CoreLib::StrEx classes;
    for (int c = 0; c < kPartOfSpeechClasses; ++c) {
      if (!(r.classMask() & (1u << c))) continue;
      CoreLib::StrEx name(names.row(c, CoreLib::LangNotSet).getAbbreviation());
      // A trailing dot is cut from each abbreviation before the abbreviations are joined with
      // commas.
      if (name.length() > 0 && name[name.length() - 1] == '.') name = name.left(name.length() - 1);
      if (classes.length() > 0) classes += ",";
      classes += name;
    }
    CoreLib::StrEx line =
        formatString("%d: -%s (%s) =%d:", i, r.clausula(), classes.c_str(), r.prefixes.getSize());
    // Each list entry prints its prefix and its class letter; an index beyond the prefix list
    // prints "?".
    for (const PrefixID& id : r.prefixes) {
      const DictLib::NameForms& row = names.row(id.partOfSpeech(), CoreLib::LangNotSet);
      line += formatString(" %s %s;",
                           id.prefixIndex() < std::uint32_t(getPrefixCount())
                               ? getPrefix(static_cast<int>(id.prefixIndex()))
                               : "?",
                           row.getLetter());
    }
    line += "\n";
    file.writeText(line.c_str());
    // A stopped meter ends the export with false and leaves the file partly written.
    if (!meter.step(i + 1)) return false;
  }
  return true;
}

}  // namespace RhymeLib
