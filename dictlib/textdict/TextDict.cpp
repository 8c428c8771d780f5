/*
 * Keeps a text dictionary's entries as one string array of "key, separator, source text" strings,
 * ordered by key and then by parsed entry. importText feeds each line or blank-line block to
 * addEntry, which parses it with the entry parser, stores the parser's stored text and adds the
 * entry's statistics; the array is sorted once at the end. compareEntries orders and searches the
 * array, building fresh entries from the parser for equal keys. findEntries, getEntry and
 * calculateStatistics reparse stored bodies into the one parser object, so each call replaces the
 * entry it held.
 */
#include "dictlib/textdict/TextDict.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "corelib/Alphabet.h"
#include "corelib/BufFile.h"
#include "corelib/HtmlPage.h"
#include "corelib/Letters.h"
#include "corelib/Path.h"
#include "dictlib/container/OutZipFile.h"
#include "dictlib/meter/MeterSteps.h"
#include "dictlib/meter/OperationMeter.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"

using namespace CoreLib::literals;

namespace DictLib {

namespace {

// An empty line is blank too, and only spaces and tabs count as blank characters.
bool isBlankLine(const CoreLib::StrEx& line) {
  for (int i = 0; i < line.length(); ++i)
    if (line[i] != ' ' && line[i] != '\t') return false;
  return true;
}

// The text after the first separator, or the whole string.
CoreLib::StrEx bodyOf(const char* stored, char separator) {
  // With separator '#', "key#a#b" gives "a#b": only the first separator splits, so the source text
  // may itself hold the separator.
  const char* s = std::strchr(stored, separator);
  return CoreLib::StrEx(s ? s + 1 : stored);
}

}  // namespace

// ---- EntryStrArray ----------------------------------------------------------------------

EntryStrArray::EntryStrArray(TextDict& owner, CoreLib::PrivateHeap& heap)
    : ZipStrArray(heap), _owner(owner) {}

int EntryStrArray::compareEntries(const char* a, const char* b) const {
  const char* sa = std::strchr(a, _separator);
  const char* sb = std::strchr(b, _separator);
  if (!sa || !sb)
    return CoreLib::compareText(a, static_cast<int>(std::strlen(a)), b,
                                static_cast<int>(std::strlen(b)));
  if (int d =
          CoreLib::compareText(a, static_cast<int>(sa - a) + 1, b, static_cast<int>(sb - b) + 1))
    return d;
  // For equal keys with no parser, or when either body fails to parse or parses empty, the strings
  // count as equal, and their relative order is not decided here.
  const DictEntry* parser = _owner.getEntryParser();
  if (parser == nullptr) return 0;
  const CoreLib::Language language = CoreLib::getCurrentAlphabet().language();
  // Each comparison of equal keys parses both bodies in the current alphabet's language, so
  // ordering homonyms costs two parses per comparison.
  const CoreLib::CPtr<DictEntry> ea = parser->create(sa + 1, language);
  if (!ea || ea->isEmpty()) return 0;
  const CoreLib::CPtr<DictEntry> eb = parser->create(sb + 1, language);
  if (!eb || eb->isEmpty()) return 0;
  return ea->compare(*eb);
}

int EntryStrArray::lowerBound(const char* key, int from, int to) {
  while (from < to) {
    // The result is the first index in [from, to) whose item does not compare below the key, or to
    // when there is none; mid is taken as from plus half the distance rather than (from + to) / 2.
    const int mid = from + (to - from) / 2;
    if (compareEntries(StrArray::itemAt(mid), key) < 0)
      from = mid + 1;
    else
      to = mid;
  }
  return from;
}

int EntryStrArray::find(const char* key, int from, int to) {
  const int r = lowerBound(key, from, to);
  // An empty range (from == to) gives r == from, so neither check runs and the result is -1.
  if (r < to && compareEntries(StrArray::itemAt(r), key) == 0) return r;
  if (from < r && compareEntries(StrArray::itemAt(r - 1), key) == 0) return r - 1;
  return -1;
}

void EntryStrArray::sort() {
  if (isAttached())
    throw std::invalid_argument("EntryStrArray::sort: the array is attached to a container");
  CoreLib::FastArray<const char*>::sortRange(
      0, getSize(), [this](const char* a, const char* b) { return compareEntries(a, b); });
}

bool EntryStrArray::isSorted() {
  for (int i = 1, n = getSize(); i < n; ++i)
    if (compareEntries(StrArray::itemAt(i - 1), StrArray::itemAt(i)) > 0) return false;
  return true;
}

// ---- TextDict ---------------------------------------------------------------------------

TextDict::TextDict(COperationMeter* meter) : DictEx(meter), _entries(*this, getHeap()) {
  // The array reports block reading to the same meter as the dictionary, and setMeter keeps the
  // two in step.
  _entries.setMeter(meter);
}

TextDict::~TextDict() = default;

DictEntry& TextDict::parser() {
  if (!_entryParser) throw std::invalid_argument("TextDict: the dictionary has no entry parser");
  return *_entryParser;
}

COperationMeter* TextDict::setMeter(COperationMeter* meter) {
  _entries.setMeter(meter);
  return Dict::setMeter(meter);
}

std::uint32_t TextDict::getEntryCount() { return static_cast<std::uint32_t>(_entries.getCount()); }

void TextDict::clearData() {
  closeFile();
  _entries.clear();
}

bool TextDict::isDamaged() const { return Dict::isDamaged() || _entries.hasDamagedBlock(); }

bool TextDict::read(CInpZipFile& reader) {
  if (!Dict::read(reader)) return false;
  if (!_entries.read(reader, DictComponentData)) return false;
  // A dictionary not loaded fully keeps its blocks packed and succeeds here; a fully loaded one
  // fails when any block does not unpack.
  return !isFullyLoaded() || _entries.unpackAll();
}

bool TextDict::write(COutZipFile& writer) {
  if (_meter) {
    const std::string name =
        Platform::utf16ToCp1251(CoreLib::Path(writer.getTargetPath()).getFileName());
    _meter->setTextFromAnsi(
        CoreLib::formatString("Saving to zip-file '%s'...", name.c_str()).c_str());
  }
  // Every block is unpacked before anything is written, so a block that does not unpack fails the
  // save before the base data goes out.
  if (!_entries.unpackAll()) return false;
  if (!Dict::write(writer)) return false;
  return _entries.write(writer, DictComponentData, kEntryBlockSize, false);
}

bool TextDict::importText(CoreLib::CInpBufFile& file) {
  // Moves the meter to the file's current byte position and returns false once the meter asks to
  // stop; without a meter it always returns true.
  auto report = [&] {
    if (_meter) _meter->setPosition(static_cast<std::int32_t>(file.getFile().position()));
    return !(_meter && _meter->shouldStop());
  };
  CoreLib::StrEx line;
  if (_flags & kBlankLineEntries) {
    CoreLib::StrEx block;
    bool open = false;
    // addEntry's result is not checked here because a rejected entry is already counted in
    // _errorCount.
    auto flush = [&] {
      block.trimLineBreaks();
      block.collapseSpaces();
      addEntry(block);
      block.empty();
      open = false;
    };
    while (file.readLine(line)) {
      // A run of blank lines closes at most one block, because open is false after the first;
      // leading blank lines add nothing.
      if (isBlankLine(line)) {
        if (open) {
          if (!report()) return false;
          flush();
        }
        continue;
      }
      if (open) block += '\n';
      block += line;
      open = true;
    }
    // The last entry counts even when the source ends without a blank line after it.
    if (open) {
      if (!report()) return false;
      flush();
    }
  } else {
    while (file.readLine(line)) {
      if (!report()) return false;
      line.collapseSpaces();
      addEntry(line);
    }
  }
  if (!report()) return false;
  // addEntry appends, so the array is sorted once after the import; a stop request returns false
  // before the sort and leaves the added entries unsorted.
  _entries.sort();
  return _entries.getCount() > 0;
}

bool TextDict::addEntry(const char* sourceText) {
  if (!isFullyLoaded())
    throw std::invalid_argument("TextDict::addEntry: the dictionary is not loaded fully");
  DictEntry& entry = parser();
  if (!entry.setText(sourceText)) {
    ++_errorCount;
    return false;
  }
  const CoreLib::StrEx stored = entry.toStoredText();
  if (!_entries.add(std::string_view(stored.c_str(), static_cast<std::size_t>(stored.length()))))
    throw std::invalid_argument(
        "TextDict::addEntry: the entries are still read from the container");
  ++_entryCount;
  // Reference entries count only in _entryCount; writeStatisticsXml shows the difference as the
  // reference count.
  if (!entry.isReference()) ++_baseEntryCount;
  addStatistics(entry.getStatistics(), 1);
  return true;
}

void TextDict::addStatistics(const EntryStatistics& s, std::int32_t weight) {
  // Bit i of the set adds the weight to column i of the row, for the first min(columns, limit)
  // bits: a table of 5 columns with limit 8 takes bits 0-4.
  auto addBits = [&](DictStatTable& table, std::uint64_t set, int limit, int row) {
    const int n = std::min(table.getColumnCount(), limit);
    for (int i = 0; i < n; ++i)
      if ((set >> i) & 1) table.add(i, row, weight);
  };
  addBits(getTable(0), s.languages, 8, 0);
  addBits(getTable(0), s.translationLanguages, 8, 1);
  addBits(getTable(1), s.entryZones, 33, 0);
  addBits(getTable(2), s.topics, 62, 0);
  addBits(getTable(3), s.headwordStyles, 15, 0);
  getGramTable().add(s.partsOfSpeech, s.grammemes, 0, weight);
  // The union sets only gain bits, so a negative weight lowers the tables but leaves these sets as
  // they were.
  _entryLanguages |= s.languages;
  _translationLanguages |= s.translationLanguages;
  _entryZones |= s.entryZones;
  _topics |= s.topics;
  _headwordStyles |= s.headwordStyles;
  _partsOfSpeech |= s.partsOfSpeech;
  _grammemes |= s.grammemes;
}

bool TextDict::exportText(CoreLib::COutBufFile& file) {
  if (!_entries.unpackAll()) return false;
  _entries.sort();
  const int count = _entries.getCount();
  MeterRun meter(_meter);
  if (_meter) _meter->setRange(static_cast<std::uint32_t>(count), 20);
  const bool blankLines = (_flags & kBlankLineEntries) != 0;
  for (int i = 0; i < count; ++i) {
    if (!meter.step(i + 1)) return false;
    // Only the body is written, not the key, so importText rebuilds the key by parsing. With
    // kBlankLineEntries, a blank line follows each entry and becomes the separator importText
    // reads.
    file.writeLine(bodyOf(_entries.itemAt(i), _entries.getSeparator()));
    if (blankLines) file.writeNewLine();
  }
  return true;
}

CoreLib::StrEx TextDict::getEntryBody(int index) {
  return bodyOf(_entries.itemAt(index), _entries.getSeparator());
}

Phrase TextDict::getEntry(int index) {
  // Parsing into the shared parser replaces the entry it held, so the headword is copied out
  // before returning.
  if (!parser().setText(getEntryBody(index)))
    throw std::invalid_argument("TextDict::getEntry: a stored entry that does not parse");
  return parser().key.headword;
}

int TextDict::findEntry(const Homonym& key) {
  const std::vector<int> found = findEntries(key, true);
  return found.empty() ? -1 : found.front();
}

std::vector<int> TextDict::findEntries(const Homonym& key, bool firstOnly) {
  std::vector<int> found;
  // The prefix is the normalized headword plus the separator, e.g. "кот#" with '#'. Every homonym
  // stored under "кот" matches it, while "котик#..." does not.
  CoreLib::StrEx prefix = key.headword.getNormalizedText(getLanguage());
  prefix += _entries.getSeparator();
  ZipStrArrayIterator it(_entries);
  if (!it.find(prefix, 1)) return found;
  while (it.hasNext()) {
    const int index = it.nextIndex();
    const char* stored = it.next();
    // The stored items are sorted by their key: past the last one under the key's own
    // text, none can equal it, and the rest of the dictionary is not parsed.
    if (std::strncmp(stored, prefix.c_str(), std::size_t(prefix.length())) != 0) break;
    const CoreLib::StrEx body = bodyOf(stored, _entries.getSeparator());
    // Bodies that are empty or fail to parse are skipped; they do not end the scan.
    if (body.isEmpty() || !parser().setText(body)) continue;
    // The attributes take no part in Homonym::compare, so entries that differ only in attributes
    // all match the key.
    if (parser().key.compare(key) != 0) continue;
    found.push_back(index);
    if (firstOnly) break;
  }
  return found;
}

bool TextDict::calculateStatistics() {
  // Recounts only the entry and base-entry totals. The statistics tables and union sets are not
  // rebuilt, and a body that does not parse throws.
  const int count = _entries.getCount();
  std::uint32_t base = 0;
  for (int i = 0; i < count; ++i) {
    if (!parser().setText(getEntryBody(i)))
      throw std::invalid_argument("TextDict::calculateStatistics: an entry that does not parse");
    if (!parser().isReference()) ++base;
  }
  _entryCount = static_cast<std::uint32_t>(count);
  _baseEntryCount = base;
  return true;
}

void TextDict::writeStatisticsXml(CoreLib::HtmlPage& page, bool showErrors) {
  page.beginTable("", "dictInfo");
  page.writeNumberRow("Статьи"_w, static_cast<std::int32_t>(_entryCount));
  page.writeNumberRow("<i>базовые</i>"_w, static_cast<std::int32_t>(_baseEntryCount));
  // Example: 9 entries with 8 base entries show 1 reference entry.
  page.writeNumberRow("<i>ссылочные</i>"_w,
                      static_cast<std::int32_t>(_entryCount - _baseEntryCount));
  if (showErrors && _errorCount > 0)
    page.writeNumberRow("Ошибки"_w, static_cast<std::int32_t>(_errorCount), true);
  page.endTable();
}

}  // namespace DictLib
