// The grammatical dictionary: its members, the container, the text and data sources,
// the export and the statistics. The operations on forms are in MorphDictForms.cpp.
#include "morphology/MorphDict.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "corelib/BufFile.h"
#include "corelib/Path.h"
#include "dictlib/container/InpZipFile.h"
#include "dictlib/container/OutZipFile.h"
#include "dictlib/meter/OperationMeter.h"
#include "dictlib/results/ResultValueTypes.h"
#include "morphology/LemmaParadigm.h"
#include "morphology/MorphSearchIndex.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"
#include "platform/File.h"

using namespace CoreLib::literals;

namespace DictLib {

namespace {

// The flags _applySettings adds to _flags whenever the dictionary is cleared or built.
constexpr std::uint32_t kInfoFlags = 0x240;
// Block size for the three model arrays and for the frequency component when they are written.
constexpr std::uint32_t kModelBlockSize = 0xFFFF;
// A lookup unpacks the whole block of its lemma lines, and the phonetic exception check of
// a rhyme search looks up lemmas scattered over the alphabet: small blocks keep each of
// those lookups cheap at the cost of a slightly larger file.
constexpr std::uint32_t kStemBlockSize = 0x4000;

// Widens the suffix one byte per character, so only an ASCII suffix comes through intact. A base
// "dict" with "_bases.txt" gives "dict_bases.txt".
std::u16string withSuffix(std::u16string_view base, const char* suffix) {
  std::u16string path(base);
  for (const char* p = suffix; *p; ++p) path += static_cast<char16_t>(*p);
  return path;
}

// The path with an empty extension, which is the base that withSuffix extends with each source or
// companion file name.
std::u16string basePathOf(std::u16string_view path) {
  return CoreLib::Path::withExtension(path, u"");
}

// Gives 0 for a table without counters or for a column past the last, and otherwise the sum over
// all rows. read compares the frequency column's total with the entry count.
std::int64_t columnTotal(const DictStatTable& table, int column) {
  std::int64_t total = 0;
  if (!table.hasCounters() || column >= table.getColumnCount()) return 0;
  for (int row = 0; row < table.getRowCount(); ++row) total += table.getCounter(column, row);
  return total;
}

// Lines joined by CR LF, none after the last; an empty line or a line break inside one
// cannot be read back as the same list.
void writeLines(std::u16string_view path, const std::vector<std::string>& lines) {
  // A bad line throws before writeFileAtomically is reached, so no file is written for that list.
  // For the lines "a" and "b" the text is "a\r\nb".
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty() || lines[i].find_first_of("\r\n") != std::string::npos)
      throw std::invalid_argument("MorphDict::exportText: an empty string or a line break");
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  Platform::writeFileAtomically(Platform::utf16ToUtf8(path), text.data(), text.size());
}

// A number row whose header is HTML already, in the page's row form.
void writeHtmlNumberRow(CoreLib::HtmlPage& page, const char* htmlHeader, std::int32_t number) {
  // The row is first written with the header "-". The last "<th>-</th>" in the page then has its
  // "-", four characters in just past "<th>", replaced by the HTML as it stands. When the marker
  // is not found, the row keeps "-" as its header.
  page.writeNumberRow("-", number);
  CoreLib::StrEx& html = page.getHtml();
  const int at = html.reverseFind("<th>-</th>", -1);
  if (at < 0) return;
  html.erase(at + 4, 1);
  html.insert(at + 4, htmlHeader);
}

// Copies the items in order, one string each, for writeLines.
std::vector<std::string> linesOf(const StrArray& array) {
  std::vector<std::string> lines;
  for (int i = 0; i < array.getSize(); ++i) lines.emplace_back(array.itemAt(i));
  return lines;
}

}  // namespace

// The four string arrays and the ending cache allocate from the dictionary's heap, and clear at
// the end adds the fixed settings.
MorphDict::MorphDict(COperationMeter* meter)
    : DictEx(meter),
      _stems(getHeap()),
      _grammarModels(getHeap()),
      _flexionModels(getHeap()),
      _accentModels(getHeap()),
      _endingCache(getHeap()) {
  setType(DictType::morphologic);
  setTitle("Грамматический словарь"_w);
  // The composition table counts lemmas and forms by part of speech.
  GramCompositionTable& pos = getGramTable();
  // Row 0 counts lemmas and row 1 forms; read and calculateStatistics take the lemma and form
  // totals from these two rows.
  pos.setRowName(0, "Леммы"_w);
  pos.addRow("Формы"_w);
  _frequencyTable.setTitle("Частотность"_w);
  _frequencyTable.addColumn("Леммы"_w);
  _frequencyTable.setColumnName(-1, "Уровни"_w);
  // Nine rows, named "0" to "8", one for each frequency class counted in column 0.
  for (char row = '0'; row <= '8'; ++row) _frequencyTable.addRow(CoreLib::StrEx(row, 1));
  clear();
}

// Releasing the table here also clears the current table when it is this dictionary's.
MorphDict::~MorphDict() { _releaseGramTab(); }

void MorphDict::_releaseGramTab() {
  // The current table formats every form's grammar: it must not outlive its dictionary.
  if (_gramTab && DGramTab::current() == _gramTab.get()) DGramTab::setCurrent(nullptr);
  _gramTab.reset();
}

// The bits are only ORed in and never cleared here, so repeating the call after a clear or a build
// changes nothing already set.
void MorphDict::_applySettings() {
  _flags |= kInfoFlags;
  _entryZones |= std::uint64_t{1} << 0 | std::uint64_t{1} << 3 | std::uint64_t{1} << 23;
  _topics |= std::uint64_t{1} << 11 | std::uint64_t{1} << 12;
}

void MorphDict::clear() {
  // The base clear runs first and the fixed settings come after it, so a cleared dictionary still
  // carries them.
  DictEx::clear();
  _applySettings();
}

void MorphDict::clearStatistics() {
  DictEx::clearStatistics();
  _wordFormCount = 0;
  _partialStressCount = _fullStressCount = _yoParadigmCount = 0;
  _frequencyTable.clearCounters();
}

// Each part that may be loaded later from the container is cleared under its own lock, together
// with its pending and damaged flags. A later lazy read then cannot refill it from the previous
// reader, and an old failure no longer reports the dictionary damaged.
void MorphDict::_clearParts() {
  _stems.clear();
  _endings.clear();
  {
    std::lock_guard<std::mutex> lock(_modelsLock);
    _grammarModels.clear();
    _flexionModels.clear();
    _accentModels.clear();
  }
  {
    std::lock_guard<std::mutex> lock(_lemmaNumbersLock);
    _lemmaNumbers.clear();
    _lemmaNumbersPending.store(false, std::memory_order_release);
    _lemmaNumbersDamaged = false;
  }
  {
    std::lock_guard<std::mutex> lock(_frequenciesLock);
    _frequencyWords.clear();
    _frequencyCount = 0;
    _frequenciesPending.store(false, std::memory_order_release);
    _frequenciesDamaged = false;
  }
  _imperfectiveVerbs.clear();
  _perfectiveVerbs.clear();
  {
    // The ending cache, its filled flag, the spelled endings, the search index and the count of
    // analyses made without the index are reset together under one lock.
    std::lock_guard<std::mutex> lock(_cacheLock);
    _endingCache.freeAll();
    _endingsCached.store(false, std::memory_order_release);
    _endingsSpelled.clear();
    _searchIndex.reset();
    _analysesWithoutIndex.store(0, std::memory_order_relaxed);
  }
  _reversedEndings.clear();
}

void MorphDict::clearData() {
  _clearParts();
  // With the data gone, the frequency and aspect-pair feature bits and the lemma-number flag are
  // dropped too, so they describe nothing that is no longer there.
  _entryZones &= ~(kFeatureFrequencies | kFeatureAspectPairs);
  _flags &= ~kFlagLemmaNumbers;
}

bool MorphDict::readComponentSizes(CInpZipFile& reader) {
  if (!DictEx::readComponentSizes(reader)) return false;
  // A container without the endings, any of the three model arrays or the grammatical codes is
  // refused before anything is read.
  for (std::uint16_t key : {kEndings, kFlexionModels, kGrammarModels, kAccentModels, kGramCodes})
    if (reader.findComponent(key) < 0) return false;
  return true;
}

// ---------------------------------------------------------------------------------------
// Container

bool MorphDict::isDamaged() const {
  // Each lazily read part is checked under its own lock. A frequency or lemma-number read that
  // failed after loading marks the dictionary damaged from then on.
  if (DictEx::isDamaged() || _stems.hasDamagedBlock()) return true;
  {
    std::lock_guard<std::mutex> lock(_modelsLock);
    for (const BlockwiseStrArray* models : {&_flexionModels, &_grammarModels, &_accentModels})
      if (models->hasDamagedBlock()) return true;
  }
  {
    std::lock_guard<std::mutex> lock(_frequenciesLock);
    if (_frequenciesDamaged) return true;
  }
  std::lock_guard<std::mutex> lock(_lemmaNumbersLock);
  return _lemmaNumbersDamaged;
}

bool MorphDict::read(CInpZipFile& reader) {
  if (!DictEx::read(reader)) return false;
  GramCompositionTable& pos = getGramTable();
  if (!pos.hasCounters()) return false;
  // Every entry is either a lemma counted in row 0 or an error: with 1000 entries and 2 errors,
  // row 0 must total 998.
  if (static_cast<std::int64_t>(_entryCount) !=
      static_cast<std::int64_t>(_errorCount) + pos.getRowTotal(0))
    return false;
  // The form count is taken from row 1 only when the table has that row.
  if (pos.getRowCount() > 1) _wordFormCount = static_cast<std::int32_t>(pos.getRowTotal(1));

  // The counters and the frequency table follow what the base read last.
  if (!reader.readInt32(_partialStressCount) || !reader.readInt32(_fullStressCount) ||
      !reader.readInt32(_yoParadigmCount) || !_frequencyTable.read(reader))
    return false;
  // The frequency column counts each lemma once, so its total must equal the entry count.
  if (_frequencyTable.hasCounters() && columnTotal(_frequencyTable, 0) != _entryCount) return false;

  // There must be one lemma line per entry.
  if (!_stems.read(reader, kStems) || static_cast<std::uint32_t>(_stems.getCount()) != _entryCount)
    return false;
  // A fully loaded dictionary unpacks every stem block now, with the meter showing progress, and
  // detaches the meter again afterwards.
  if (isFullyLoaded()) {
    _stems.setMeter(_meter);
    if (!_stems.unpackAll()) return false;
    _stems.setMeter(nullptr);
  }
  if (!_endings.loadComponent(reader, kEndings, &getHeap())) return false;
  for (auto [models, key] : {std::pair{&_flexionModels, kFlexionModels},
                             {&_grammarModels, kGrammarModels},
                             {&_accentModels, kAccentModels}}) {
    // When fully loaded, the models are read whole. Otherwise attach leaves them in the file, and
    // _modelsInMemory unpacks them before a write or an export.
    if (!(isFullyLoaded() ? models->read(reader, key) : models->attach(reader, key))) return false;
  }

  // The previous table is released first. The new table becomes current only after its codes have
  // been read and checked.
  _releaseGramTab();
  _gramTab = DGramTab::create(_language);
  if (!_gramTab || !_gramTab->readCodes(reader, kGramCodes) || !_gramTab->isValid()) return false;
  DGramTab::setCurrent(_gramTab.get());

  // The reversed endings are optional, but when present they must load.
  if (reader.findComponent(kReversedEndings) >= 0 &&
      !_reversedEndings.loadComponent(reader, kReversedEndings, &getHeap()))
    return false;
  const int frequencies = reader.findComponent(kFrequencies);
  if (frequencies >= 0) {
    // Stored frequencies are refused when the frequency table has no counters.
    if (!_frequencyTable.hasCounters()) return false;
    if (isFullyLoaded()) {
      if (!_readFrequencies(reader)) return false;
    } else {
      // Only a filter by frequency reads them: a one-shot query seldom has one.
      const std::uint32_t size = reader.getComponentSize(frequencies);
      // Only the size is checked now: at least the 4-byte count, in whole 4-byte words. The
      // content is read on first use by _frequenciesInMemory.
      if (size < 4 || size % 4 != 0) return false;
      _frequenciesPending.store(true, std::memory_order_release);
    }
    // The feature bit is set in both modes, so a lazy read that fails later shows up through
    // isDamaged.
    _entryZones |= kFeatureFrequencies;
  }
  const int numbers = reader.findComponent(kLemmaNumbers);
  if (numbers >= 0) {
    // Left in the file, they are still checked for what the table says of them.
    const std::uint32_t size = reader.getComponentSize(numbers);
    // An empty component is refused here, just as LemmaNumberArray::read would refuse it later.
    if (size == 0 || size % 4 != 0) return false;
    if (isFullyLoaded()) {
      if (!_lemmaNumbers.read(reader, kLemmaNumbers)) return false;
    } else {
      _lemmaNumbersPending.store(true, std::memory_order_release);
    }
    // The flag is set in both modes. write and exportText then treat empty numbers under this flag
    // as a failed lazy read.
    _flags |= kFlagLemmaNumbers;
  }
  if (reader.findComponent(kImperfectiveVerbs) >= 0) {
    // The perfective array is required whenever the imperfective one is present, and the counts
    // must match, since each record names its partner's index in the other array.
    if (!_imperfectiveVerbs.read(reader, kImperfectiveVerbs) ||
        !_perfectiveVerbs.read(reader, kPerfectiveVerbs) ||
        _imperfectiveVerbs.getCount() != _perfectiveVerbs.getCount())
      return false;
    _entryZones |= kFeatureAspectPairs;
  }
  // A fully loaded read ends with the meter at its total.
  if (_meter && isFullyLoaded()) _meter->setPosition(static_cast<std::int32_t>(_meter->getTotal()));
  return true;
}

// Declared const so that _frequenciesInMemory can call it on first use as well as read.
bool MorphDict::_readFrequencies(CInpZipFile& reader) const {
  CoreLib::HeapBuffer buffer(*_heap);
  const int index = reader.findComponent(kFrequencies);
  if (!reader.readComponent(index, buffer) || buffer.size() < 4 || buffer.size() % 4 != 0)
    return false;
  auto get32 = [&](std::uint32_t at) {
    const std::uint8_t* p = buffer.data() + at;
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
  };
  // The component starts with the count of values, followed by words of eight 4-bit values each,
  // the layout that _loadFrequencyText packs.
  const auto count = static_cast<std::int32_t>(get32(0));
  // Words are the 4-byte units after the count. For example, 20 bytes give 4 words, which hold at
  // most 32 values, so a larger count is refused, as is a count read as negative.
  const std::uint32_t words = buffer.size() / 4 - 1;
  // Every counted value must lie in the stored words.
  if (count < 0 || static_cast<std::uint64_t>(count) > std::uint64_t{words} * 8) return false;
  _frequencyWords.resize(words);
  for (std::uint32_t i = 0; i < words; ++i) _frequencyWords[i] = get32(4 + 4 * i);
  _frequencyCount = count;
  return true;
}

bool MorphDict::_writeFrequencies(COutZipFile& writer) const {
  writer.setBlockSize(kModelBlockSize);
  if (!writer.beginComponent(kFrequencies)) return false;
  // The count comes first, then the packed words, in the order _readFrequencies reads them.
  writer.writeInt32(static_cast<std::uint32_t>(_frequencyCount));
  if (!_frequencyWords.empty() &&
      !writer.writeItems(CZipFile::ItemSpan(_frequencyWords.data(),
                                            static_cast<std::uint32_t>(_frequencyWords.size()), 4)))
    return false;
  writer.endComponent();
  return true;
}

bool MorphDict::write(COutZipFile& writer) {
  // Without the grammatical table or any lemma line there is nothing to save.
  if (!_gramTab || _stems.getCount() == 0) return false;
  if (!DictEx::write(writer)) return false;
  // The three counters and the frequency table follow the base fields in the order read expects
  // them.
  writer.writeInt32(_partialStressCount);
  writer.writeInt32(_fullStressCount);
  writer.writeInt32(_yoParadigmCount);
  if (!_frequencyTable.write(writer, DictStatTable::storeAllColumns | DictStatTable::storeAllRows))
    return false;
  writer.setBlockSize(0x8000);

  // Attached stems and models are unpacked first, because writing needs every line in memory.
  if (_stems.isAttached() && !_stems.unpackAll()) return false;
  if (!_modelsInMemory()) return false;
  if (!_stems.write(writer, kStems, kStemBlockSize, false)) return false;
  // The automata are copied from the files beside the dictionary.
  const std::u16string base =
      basePathOf(_path.empty() ? writer.getFilePath() : std::u16string_view(_path));
  if (!writer.writeFileAsComponent(kEndings, withSuffix(base, "_flexes.fsa"))) return false;
  if (!_flexionModels.write(writer, kFlexionModels, kModelBlockSize) ||
      !_grammarModels.write(writer, kGrammarModels, kModelBlockSize) ||
      !_accentModels.write(writer, kAccentModels, kModelBlockSize) ||
      !_gramTab->writeCodes(writer, kGramCodes))
    return false;
  if (!writer.writeFileAsComponent(kReversedEndings, withSuffix(base, "_flexes_rev.fsa")))
    return false;
  // Pending frequencies are read now. A failed read leaves no data, and the write fails rather
  // than dropping them.
  if (!_frequenciesInMemory()) return false;  // left in a damaged file
  // With zero values, no frequency component is written at all.
  if (_frequencyCount > 0 && !_writeFrequencies(writer)) return false;
  const LemmaNumberArray& numbers = _entryNumbers();
  // Under the flag, empty numbers mean the lazy read failed, and the write stops rather than
  // saving without them.
  if (hasLemmaNumbers() && numbers.isEmpty()) return false;  // left in a damaged file
  if (!numbers.isEmpty() && !numbers.write(writer, kLemmaNumbers)) return false;
  // The aspect arrays are written only as a pair of equal length, which is what read checks.
  if (_imperfectiveVerbs.getCount() != _perfectiveVerbs.getCount()) return false;
  if (_imperfectiveVerbs.getCount() > 0 && (!_imperfectiveVerbs.write(writer, kImperfectiveVerbs) ||
                                            !_perfectiveVerbs.write(writer, kPerfectiveVerbs)))
    return false;
  return true;
}

// ---------------------------------------------------------------------------------------
// Sources

bool MorphDict::_fail(const char* what, std::u16string_view path) {
  // Always returns false, so a source step can fail with return _fail(...). The path is appended
  // after ": " in CP1251.
  _sourceError = what;
  if (!path.empty()) {
    _sourceError += ": ";
    _sourceError += Platform::utf16ToCp1251(path).c_str();
  }
  return false;
}

bool MorphDict::_checkStemsSorted(std::u16string_view path) {
  // Lookups search the lines, and saving sorts them: lines out of order would move away
  // from their frequencies and entry numbers.
  for (int i = 1; i < _stems.getSize(); ++i) {
    const char* a = _stems.StrArray::itemAt(i - 1);
    const char* b = _stems.StrArray::itemAt(i);
    if (CoreLib::compareText(a, static_cast<int>(std::strlen(a)), b,
                             static_cast<int>(std::strlen(b))) >= 0) {
      _sourceError.format("lemma line %d is not after line %d in letter order", i + 1, i);
      _sourceError += ": ";
      _sourceError += Platform::utf16ToCp1251(path).c_str();
      return false;
    }
  }
  return true;
}

bool MorphDict::_loadAutomaton(dict_fsa& automaton, std::u16string_view path) {
  // The meter shows the file name before the automaton is loaded.
  if (_meter)
    _meter->setTextFromAnsi(
        CoreLib::formatString("Loading from text-file '%s'...",
                              Platform::utf16ToCp1251(CoreLib::Path(path).getFileName()).c_str())
            .c_str());
  return automaton.loadFile(path);
}

bool MorphDict::_loadGramTab(std::u16string_view path, bool text) {
  // The old table is released first, so no earlier table stays current. On any failure the new
  // table is never made current.
  _releaseGramTab();
  _gramTab = DGramTab::create(_language);
  if (!_gramTab) return _fail("no grammatical table for the dictionary's language", {});
  try {
    if (!(text ? _gramTab->loadText(path) : _gramTab->loadData(path)))
      return _fail("cannot read the grammatical codes", path);
  } catch (const std::invalid_argument&) {
    // A loader's std::invalid_argument becomes a source error instead of leaving the method.
    return _fail("a line that is no grammatical code", path);
  }
  if (!_gramTab->isValid()) return _fail("the grammatical codes are not valid", path);
  DGramTab::setCurrent(_gramTab.get());
  return true;
}

// Values above 15 and lines that are no decimal number are skipped, since each value is stored in
// four bits.
bool MorphDict::_loadFrequencyText(std::u16string_view path) {
  try {
    CoreLib::CInpBufFile file(0x4000);
    if (!file.open(path)) return false;
    CoreLib::StrEx line;
    std::vector<std::uint8_t> values;
    while (file.readLine(line)) {
      std::uint32_t value = 0;
      line.trimLeft();
      line.trimRight();
      if (line.toDWord(value, 10) && value <= 15)
        values.push_back(static_cast<std::uint8_t>(value));
    }
    // Eight values go into each 32-bit word, value i in bits 4*(i%8) of word i/8: the values 3 and
    // 5 give the word 0x53.
    _frequencyWords.assign((values.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < values.size(); ++i)
      _frequencyWords[i / 8] |= std::uint32_t{values[i]} << (4 * (i % 8));
    // The count is the number of values kept, not the number of lines read.
    _frequencyCount = static_cast<std::int32_t>(values.size());
    return true;
  } catch (const Platform::FileError&) {
    return false;
  }
}

// Needs the lemma lines loaded first, since the expected size follows their count.
bool MorphDict::_loadFrequencyData(std::u16string_view path) {
  std::vector<std::uint8_t> bytes;
  const std::size_t words = (static_cast<std::size_t>(_stems.getCount()) + 7) / 8;
  // One four-bit value per lemma line: 17 lines need 3 words, so at least 12 bytes. Any bytes past
  // them are ignored.
  if (!readWholeFile(path, bytes) || bytes.size() < words * 4) return false;
  _frequencyWords.resize(words);
  for (std::size_t i = 0; i < words; ++i) {
    const std::uint8_t* p = bytes.data() + 4 * i;
    _frequencyWords[i] = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                         std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
  }
  _frequencyCount = _stems.getCount();
  return true;
}

void MorphDict::_finishBuild() {
  // The entry count follows the lemma lines, and the fixed settings are applied again.
  _entryCount = static_cast<std::uint32_t>(_stems.getCount());
  _applySettings();
}

// Builds the dictionary from text sources named by the input file's base. Each step that fails
// gives a source error naming its file.
bool MorphDict::importText(CoreLib::CInpBufFile& file) {
  _sourceError.empty();
  const std::u16string base = basePathOf(file.getFilePath());
  // The meter is ended and then lent to the four string arrays, so their text loading reports
  // progress.
  if (_meter) _meter->end();
  for (StrArray* array :
       {static_cast<StrArray*>(&_stems), static_cast<StrArray*>(&_flexionModels),
        static_cast<StrArray*>(&_grammarModels), static_cast<StrArray*>(&_accentModels)})
    array->setMeter(_meter);
  // Detaches the meters on every way out of the method, failures and exceptions included, so no
  // array keeps the meter after the import.
  struct DetachMeters {
    MorphDict& d;
    ~DetachMeters() {
      for (StrArray* array :
           {static_cast<StrArray*>(&d._stems), static_cast<StrArray*>(&d._flexionModels),
            static_cast<StrArray*>(&d._grammarModels), static_cast<StrArray*>(&d._accentModels)})
        array->setMeter(nullptr);
    }
  } detach{*this};

  std::u16string path = withSuffix(base, "_bases.txt");
  if (!_stems.loadTextFile(path, -1, true)) return _fail("cannot read the lemma lines", path);
  // The order check runs before anything else is loaded.
  if (!_checkStemsSorted(path)) return false;
  path = withSuffix(base, "_flexes.fsa");
  if (!_loadAutomaton(_endings, path)) return _fail("cannot read the endings automaton", path);
  path = withSuffix(base, "_flx_mdl.bin");
  if (!_flexionModels.loadTextFile(path, -1, true))
    return _fail("cannot read the flexion models", path);
  path = withSuffix(base, "_grm_mdl.bin");
  if (!_grammarModels.loadTextFile(path, -1, true))
    return _fail("cannot read the grammar models", path);
  path = withSuffix(base, "_acc_mdl.bin");
  if (!_accentModels.loadTextFile(path, -1, true))
    return _fail("cannot read the accent models", path);
  if (!_loadGramTab(withSuffix(base, "_gramtab.bin"), true)) return false;
  // A missing or unreadable reversed-endings automaton is no error; the automaton is simply left
  // empty.
  if (!_loadAutomaton(_reversedEndings, withSuffix(base, "_flexes_rev.fsa")))
    _reversedEndings.clear();
  path = withSuffix(base, "_freq.bin");
  if (!_loadFrequencyText(path)) return _fail("cannot read the frequency classes", path);
  _entryZones |= kFeatureFrequencies;
  path = withSuffix(base, "_num.bin");
  if (!_lemmaNumbers.loadText(path)) return _fail("cannot read the entry numbers", path);
  _flags |= kFlagLemmaNumbers;
  // _finishBuild must come before the statistics, because their final check compares against the
  // entry count it sets.
  _finishBuild();
  try {
    if (!calculateStatistics())
      return _fail("lemmas without forms", withSuffix(base, "_bases.txt"));
  } catch (const std::invalid_argument&) {
    // calculateStatistics throws std::invalid_argument for a frequency class above 8, and that
    // becomes a source error on the frequency file.
    return _fail("a frequency class above 8", withSuffix(base, "_freq.bin"));
  }
  return true;
}

// Does the same build as importText, but from binary model and frequency files and without lending
// the meter.
bool MorphDict::buildFromSources(std::u16string_view base) {
  _sourceError.empty();
  std::u16string path = withSuffix(base, "_bases.txt");
  if (!_stems.loadTextFile(path, -1, true)) return _fail("cannot read the lemma lines", path);
  if (!_checkStemsSorted(path)) return false;
  path = withSuffix(base, "_flexes.fsa");
  if (!_endings.loadFile(path)) return _fail("cannot read the endings automaton", path);
  path = withSuffix(base, "_flx_mdl.bin");
  if (!_flexionModels.loadBinaryFile(path)) return _fail("cannot read the flexion models", path);
  path = withSuffix(base, "_grm_mdl.bin");
  if (!_grammarModels.loadBinaryFile(path)) return _fail("cannot read the grammar models", path);
  path = withSuffix(base, "_acc_mdl.bin");
  if (!_accentModels.loadBinaryFile(path)) return _fail("cannot read the accent models", path);
  if (!_loadGramTab(withSuffix(base, "_gramtab.bin"), false)) return false;
  if (!_reversedEndings.loadFile(withSuffix(base, "_flexes_rev.fsa"))) _reversedEndings.clear();
  path = withSuffix(base, "_freq.bin");
  // Frequencies are loaded after the lemma lines, whose count sets how many values are expected.
  if (!_loadFrequencyData(path)) return _fail("cannot read the frequency classes", path);
  _entryZones |= kFeatureFrequencies;
  path = withSuffix(base, "_num.bin");
  if (!_lemmaNumbers.loadData(path)) return _fail("cannot read the entry numbers", path);
  _flags |= kFlagLemmaNumbers;
  // The aspect pairs are optional. Both files must load with equal counts; otherwise both arrays
  // are emptied and the feature stays unset.
  if (_imperfectiveVerbs.loadData(withSuffix(base, "_imp_verbs.bin")) &&
      _perfectiveVerbs.loadData(withSuffix(base, "_prf_verbs.bin")) &&
      _imperfectiveVerbs.getCount() == _perfectiveVerbs.getCount()) {
    _entryZones |= kFeatureAspectPairs;
  } else {
    _imperfectiveVerbs.clear();
    _perfectiveVerbs.clear();
  }
  _finishBuild();
  try {
    if (!calculateStatistics())
      return _fail("lemmas without forms", withSuffix(base, "_bases.txt"));
  } catch (const std::invalid_argument&) {
    return _fail("a frequency class above 8", withSuffix(base, "_freq.bin"));
  }
  return true;
}

bool MorphDict::saveAsText(std::u16string_view path) {
  // _exportPath is set only for the base call, and exportText uses it in place of the output
  // file's own path.
  _exportPath = path;
  const bool ok = DictEx::saveAsText(path);
  _exportPath.clear();
  return ok;
}

bool MorphDict::exportText(CoreLib::COutBufFile& file) {
  // As in write, with no table or no lemma lines there is nothing to export.
  if (!_gramTab || _stems.getCount() == 0) return false;
  const std::u16string base = basePathOf(_exportPath.empty() ? file.getFilePath() : _exportPath);
  std::vector<std::string> stems;
  for (int i = 0; i < _stems.getCount(); ++i) stems.emplace_back(_stems.itemAt(i));
  // writeLines throws std::invalid_argument for an empty lemma line or one with a line break, and
  // that reaches the caller.
  writeLines(withSuffix(base, "_bases.txt"), stems);
  // Attached models are unpacked before their lines are taken.
  if (!_modelsInMemory()) return false;
  writeLines(withSuffix(base, "_flx_mdl.bin"), linesOf(_flexionModels));
  writeLines(withSuffix(base, "_grm_mdl.bin"), linesOf(_grammarModels));
  writeLines(withSuffix(base, "_acc_mdl.bin"), linesOf(_accentModels));
  if (!_gramTab->saveText(withSuffix(base, "_gramtab.bin"))) return false;
  std::vector<std::string> numbers;
  // One frequency class per lemma line, written in decimal.
  for (int i = 0; i < _stems.getCount(); ++i) numbers.push_back(std::to_string(lemmaFrequency(i)));
  writeLines(withSuffix(base, "_freq.bin"), numbers);
  // Without lemma numbers every entry names its own lemma.
  numbers.clear();
  const LemmaNumberArray& entries = _entryNumbers();
  if (hasLemmaNumbers() && entries.isEmpty()) return false;  // left in a damaged file
  // With no numbers, each of the count lines holds the count itself, which entryToLemma turns back
  // into the entry: with 100 lines, entry 7 gives 100 - 100 + 7 = 7.
  const int count = entries.isEmpty() ? _stems.getCount() : entries.getCount();
  for (int i = 0; i < count; ++i)
    numbers.push_back(std::to_string(entries.isEmpty() ? std::uint32_t(count) : entries.at(i)));
  writeLines(withSuffix(base, "_num.bin"), numbers);
  return true;
}

// ---------------------------------------------------------------------------------------
// Statistics and entries

bool MorphDict::calculateStatistics() {
  const CoreLib::Alphabet& abc = getAlphabet();
  GramCompositionTable& pos = getGramTable();
  // Every counter is reset first, so a repeated call counts each lemma once. The part-of-speech
  // and grammeme masks are only ORed into.
  pos.clearCounters();
  _frequencyTable.clearCounters();
  _partialStressCount = _fullStressCount = _yoParadigmCount = 0;
  _errorCount = 0;
  const int count = _stems.getCount();
  if (_meter) {
    _meter->setTextFromAnsi("Calculate dictionary statistics...");
    _meter->setRange(static_cast<std::uint32_t>(count), 20);
  }
  const bool frequencies = hasFrequencies();
  auto categoryOf = [](const DGramInfo& info) {
    PartOfSpeechCategory category;
    category.setFromGramInfo(info);
    return static_cast<int>(category.value);
  };
  // The iterator stops at the first line that does not parse. The lemmas after it go uncounted,
  // and the final check fails.
  for (LemmaIterator it(*this); !it.atEnd(); it.next()) {
    if (frequencies) {
      const int f = lemmaFrequency(it.index());
      // A class at or above kFrequencyClasses throws, and importText and buildFromSources report
      // it as a source error.
      if (f >= kFrequencyClasses)
        throw std::invalid_argument("MorphDict: a frequency class above 8");
      _frequencyTable.add(0, f, 1);
    }
    LemmaParadigm paradigm(*this, it.record());
    // A lemma without forms counts as an error and appears in no table row.
    if (paradigm.getSize() == 0) {
      ++_errorCount;
    } else {
      const Form& first = *paradigm[0];
      // The lemma is counted in row 0 under the category of its first form, and each form is
      // counted in row 1 under its own category.
      pos.DictStatTable::add(categoryOf(first.gramInfo), 0, 1);
      // The part of speech is folded into the 32-bit mask by its low five bits.
      _partsOfSpeech |= std::uint32_t{1} << (first.gramInfo.partOfSpeech & 31);
      _grammemes |= first.gramInfo.grammemes;
      int stressed = 0;
      bool yo = false;
      for (int i = 0; i < paradigm.getSize(); ++i) {
        const Form& form = *paradigm[i];
        pos.DictStatTable::add(categoryOf(form.gramInfo), 1, 1);
        if (form.accent >= 0) ++stressed;
        // The scan stops at the first letter the alphabet marks as a vowel that is both accented
        // and diacritic.
        for (int k = 0; k < form.length() && !yo; ++k)
          yo = abc.isVowel(form[k]) && abc.isAccented(form[k]) && abc.isDiacritic(form[k]);
      }
      // A paradigm counts as full when every form has a stress (accent at 0 or above), and as
      // partial when only some do; one with none counts in neither.
      if (stressed == paradigm.getSize())
        ++_fullStressCount;
      else if (stressed > 0)
        ++_partialStressCount;
      if (_language == CoreLib::LangRussian && yo) ++_yoParadigmCount;
    }
    if (_meter) _meter->setPosition(it.index() + 1);
  }
  if (_meter) _meter->end();
  _wordFormCount = static_cast<std::int32_t>(pos.getRowTotal(1));
  // True only with no errors and a lemma row total equal to the entry count, which also fails when
  // the iterator stopped early.
  return _errorCount == 0 && _errorCount + pos.getRowTotal(0) == _entryCount;
}

void MorphDict::writeStatisticsXml(CoreLib::HtmlPage& page, bool details) {
  page.beginTable(nullptr, "dictInfo");
  page.writeNumberRow("Статьи (леммы)"_w, static_cast<std::int32_t>(_entryCount));
  page.writeNumberRow("Словоформы"_w, _wordFormCount);
  if (details) {
    // The error row appears only when there are errors.
    if (_errorCount != 0)
      page.writeNumberRow("Ошибки"_w, static_cast<std::int32_t>(_errorCount), true);
    page.writeNumberRow("Флексии"_w, static_cast<std::int32_t>(_endings.headerNumber()));
  }
  // Paradigms with any stress are the partial ones plus the full ones.
  const std::uint32_t stressed = _partialStressCount + _fullStressCount;
  page.writeNumberRow("Парадигмы с ударениями"_w, static_cast<std::int32_t>(stressed));
  if (details) {
    // The fully stressed sub-row is shown only when some paradigm has stresses, and the Ё row only
    // for Russian.
    if (stressed > 0)
      writeHtmlNumberRow(page,
                         "<span style='font-size:90%;padding-left:2em;'>целиком заполнены</span>"_w,
                         static_cast<std::int32_t>(_fullStressCount));
    if (_language == CoreLib::LangRussian)
      writeHtmlNumberRow(page, "Парадигмы с буквой <i>Ё</i>"_w,
                         static_cast<std::int32_t>(_yoParadigmCount));
  }
  // The aspect-pair row is shown whenever pairs are loaded, with or without details.
  if (_imperfectiveVerbs.getCount() > 0)
    writeHtmlNumberRow(page, "Видовые глагольные пары <span class='abbr'>(нсв-св)</span>"_w,
                       _imperfectiveVerbs.getCount());
  if (details && !hasFrequencies()) page.writeTableRow("Частотный словарь"_w, "нет"_w);
  page.endTable();
  // The frequency table's rows follow the closed info table.
  if (details && hasFrequencies())
    page.getHtml() += _frequencyTable.getHtmlRows(
        DictStatTable::htmlColumnNames | DictStatTable::htmlRowNames, 0);
}

void MorphDict::appendStatisticsText(CoreLib::StrEx& text) { text += _stems.dump(); }

bool MorphDict::_modelsInMemory() const {
  // Attached models are unpacked under the models lock, so two callers never unpack them at once;
  // any failure returns false.
  std::lock_guard<std::mutex> lock(_modelsLock);
  for (BlockwiseStrArray* models : {&_flexionModels, &_grammarModels, &_accentModels})
    if (models->isAttached() && !models->unpackAll()) return false;
  return true;
}

bool MorphDict::_frequenciesInMemory() const {
  // The flag is checked once without the lock and again under it, so only the first caller reads
  // the component. Callers arriving meanwhile wait on the lock and then find the flag cleared.
  if (_frequenciesPending.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> lock(_frequenciesLock);
    if (_frequenciesPending.load(std::memory_order_relaxed)) {
      CInpZipFile* reader = getReader();
      // A missing or closed reader counts as a failed read: the values are dropped and the
      // dictionary is marked damaged.
      if (!reader || !reader->isOpen() || !_readFrequencies(*reader)) {
        _frequencyWords.clear();
        _frequencyCount = 0;
        _frequenciesDamaged = true;
      }
      // The flag is cleared with release ordering after the data and the damage flag are written,
      // so a caller that sees it cleared also sees them.
      _frequenciesPending.store(false, std::memory_order_release);
    }
  }
  // Written before the release above, never after while the dictionary stays loaded.
  return !_frequenciesDamaged;
}

// Does the same one-time read as _frequenciesInMemory. After a failure the array comes back empty,
// with the damage flag set.
const LemmaNumberArray& MorphDict::_entryNumbers() const {
  if (_lemmaNumbersPending.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> lock(_lemmaNumbersLock);
    if (_lemmaNumbersPending.load(std::memory_order_relaxed)) {
      CInpZipFile* reader = getReader();
      if (!reader || !reader->isOpen() || !_lemmaNumbers.read(*reader, kLemmaNumbers)) {
        _lemmaNumbers.clear();
        _lemmaNumbersDamaged = true;
      }
      _lemmaNumbersPending.store(false, std::memory_order_release);
    }
  }
  return _lemmaNumbers;
}

int MorphDict::entryToLemma(int entry) const {
  const int stems = _stems.getCount();
  const LemmaNumberArray& numbers = _entryNumbers();
  // Empty numbers mean either that there are none, in which case each entry is its own lemma, or
  // that the read failed, in which case no entry names a lemma.
  if (numbers.isEmpty()) {
    // Numbers that were there but did not unpack name no lemma.
    std::lock_guard<std::mutex> lock(_lemmaNumbersLock);
    if (_lemmaNumbersDamaged) return -1;
    return entry >= 0 && entry < stems ? entry : -1;
  }
  const int count = numbers.getCount();
  if (entry < 0 || entry >= count) return -1;
  // A damaged item may name a lemma before the first or after the last.
  const std::int64_t lemma = std::int64_t{numbers.at(entry)} - count + entry;
  return lemma >= 0 && lemma < stems ? static_cast<int>(lemma) : -1;
}

Phrase MorphDict::getEntry(int index) {
  Phrase phrase;
  const int lemma = entryToLemma(index);
  // An unloaded or empty dictionary, or an entry that names no lemma, gives an empty phrase;
  // otherwise the result is form 0 of the lemma as an accented word.
  if (!isLoaded() || getEntryCount() == 0 || lemma < 0) return phrase;
  Form form;
  if (buildForm(lemmaRecord(lemma), 0, form)) phrase.fromAccentedWord(Phrase::Word(form));
  return phrase;
}

// ---------------------------------------------------------------------------------------
// LemmaIterator

LemmaIterator::LemmaIterator(MorphDict& dict) : _dict(dict), _count(dict._stems.getCount()) {
  // The lemma count is fixed at construction, and the first line is parsed at once so that the
  // record is ready before the first next().
  _parse();
}

void LemmaIterator::_parse() {
  // A line that does not parse ends the iteration by moving the index to the count.
  if (_index < _count && !_record.parse(_dict._stems.itemAt(_index))) _index = _count;
}

// Returns whether a lemma is current after the step; at the end it does nothing and returns false.
bool LemmaIterator::next() {
  if (atEnd()) return false;
  ++_index;
  _parse();
  return !atEnd();
}

}  // namespace DictLib
