/*
 * Base grammatical table: it holds the name arrays passed in Names and a list of DGramInfo codes,
 * parses and formats infos, and loads or saves the list from a container component, a text file or
 * a raw data file. Each loader clears the list first, replaces it only after the whole input
 * reads, and then calls the virtual addPluralGenders hook. Static per-language name-only instances
 * and a process-wide current-table pointer serve the formatting functions at the end.
 */
#include "dictlib/grammar/DGramTab.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>

#include "corelib/Alphabet.h"
#include "corelib/BufFile.h"
#include "corelib/PrivateHeap.h"
#include "dictlib/container/InpZipFile.h"
#include "dictlib/container/OutZipFile.h"

namespace DictLib {

namespace {

// Not owned. It is set by setCurrent and read by current, wordGramText and wordGramTextJoined.
const DGramTab* gCurrentTable = nullptr;

// Only a space separates the part of speech from the grammeme list; the list parser also treats a
// tab as blank.
bool isBlank(char c) { return c == ' '; }

}  // namespace

DGramTab::DGramTab(const Names& names)
    : _language(names.language),
      _posCount(names.posCount),
      _grammemeCount(names.grammemeCount),
      _verbFamily(names.verbFamily),
      _posNames(names.posNames),
      _posLongNames(names.posLongNames),
      _grammemeNames(names.grammemeNames),
      _grammemeLongNames(names.grammemeLongNames) {}

// Base hooks: normalize leaves the info unchanged and reports true, agree never narrows, and
// addPluralGenders adds nothing.
bool DGramTab::normalize(DGramInfo&) const { return true; }

bool DGramTab::agree(DGramInfo&, const DGramInfo&) const { return false; }

bool DGramTab::addPluralGenders() { return false; }

// The caller owns the new table, unlike those from instance, which are function-local statics
// built on first use.
std::unique_ptr<DGramTab> DGramTab::create(int language) {
  switch (language) {
    case 0:
      return std::make_unique<RusGramTab>();
    case 1:
      return std::make_unique<EngGramTab>();
    case 2:
      return std::make_unique<UkrGramTab>();
    case 3:
      return std::make_unique<GerGramTab>();
    default:
      return nullptr;
  }
}

const DGramTab& DGramTab::instance(int language) {
  switch (language) {
    case 0: {
      static const RusGramTab rus;
      return rus;
    }
    case 2: {
      static const UkrGramTab ukr;
      return ukr;
    }
    case 3: {
      static const GerGramTab ger;
      return ger;
    }
    // Language 1 and every unknown language fall back to the English table.
    default: {
      static const EngGramTab eng;
      return eng;
    }
  }
}

bool DGramTab::setCurrent(const DGramTab* table) {
  // Setting the same pointer again reports false, so the caller can tell whether the current table
  // changed.
  if (gCurrentTable == table) return false;
  gCurrentTable = table;
  return true;
}

const DGramTab* DGramTab::current() { return gCurrentTable; }

const char* DGramTab::posName(int index) const {
  // Any index out of range, including kNoPartOfSpeech (255), maps to the extra entry at _posCount;
  // the name arrays hold posCount + 1 entries.
  if (index < 0 || index > _posCount) index = _posCount;
  return _posNames[index];
}

const char* DGramTab::posLongName(int index) const {
  if (!_posLongNames) return posName(index);
  if (index < 0 || index > _posCount) index = _posCount;
  return _posLongNames[index];
}

const char* DGramTab::grammemeLongName(int n) const {
  // n is not range-checked here; callers keep it below the grammeme count.
  return _grammemeLongNames ? _grammemeLongNames[n] : _grammemeNames[n];
}

int DGramTab::findPartOfSpeech(const char* name) const {
  // A linear search by exact strcmp; the first equal name wins.
  for (int i = 0; i < _posCount; ++i)
    if (std::strcmp(_posNames[i], name) == 0) return i;
  return -1;
}

int DGramTab::findGrammeme(const char* name) const {
  for (int i = 0; i < _grammemeCount; ++i)
    if (std::strcmp(_grammemeNames[i], name) == 0) return i;
  return -1;
}

bool DGramTab::lookup(int code, DGramInfo& out) const {
  // On failure `out` is cleared, so the caller never keeps a stale info.
  if (code < 0 || code >= codeCount()) {
    out.clear();
    return false;
  }
  out = _codes[static_cast<std::size_t>(code)];
  return true;
}

CoreLib::StrEx DGramTab::joinGrammemes(std::uint64_t mask, const char* separator,
                                       bool longNames) const {
  CoreLib::StrEx text;
  bool first = true;
  // Names go from the highest grammeme down, and only the first 64 are reachable: a mask with bits
  // 0 and 3 gives name 3, then name 0.
  for (int n = std::min(_grammemeCount, 64) - 1; n >= 0; --n) {
    if (!((mask >> n) & 1)) continue;
    if (!first) text += separator;
    text += longNames ? grammemeLongName(n) : grammemeName(n);
    first = false;
  }
  return text;
}

CoreLib::StrEx DGramTab::getGrammemesText(std::uint64_t mask) const {
  return joinGrammemes(mask, ", ", false);
}

CoreLib::StrT<64> DGramTab::formatGrammemes(std::uint64_t mask) const {
  CoreLib::StrEx text = getGrammemesText(mask);
  CoreLib::StrT<64> result;
  // Longer texts are cut at the fixed capacity, possibly inside a name.
  result.assign(text.c_str(), std::min(text.length(), CoreLib::StrT<64>::capacity()));
  return result;
}

CoreLib::StrEx DGramTab::grammemesToText(std::uint64_t mask, const char* separator) const {
  return joinGrammemes(mask, separator, true);
}

CoreLib::StrEx DGramTab::formatGramInfo(const DGramInfo& info) const {
  CoreLib::StrEx text;
  // An info with neither a part of speech nor grammemes gives an empty text.
  if (info.hasPartOfSpeech()) text = posName(info.partOfSpeech);
  if (info.grammemes != 0) {
    if (text.length() > 0) text += ' ';
    text += getGrammemesText(info.grammemes);
  }
  return text;
}

CoreLib::StrEx DGramTab::gramInfoToText(const DGramInfo& info, const char* separator) const {
  // The long part-of-speech name always comes first, even for no part of speech, which gives the
  // extra entry. A "," separator is replaced by a blank between that name and the list.
  CoreLib::StrEx text(posLongName(info.partOfSpeech));
  if (info.grammemes != 0) {
    text += std::strcmp(separator, ",") == 0 ? " " : separator;
    text += grammemesToText(info.grammemes, separator);
  }
  return text;
}

CoreLib::StrEx DGramTab::getPartOfSpeechName(int index) const {
  return CoreLib::StrEx(posName(index));
}

CoreLib::StrEx DGramTab::getPartOfSpeechLongName(int index) const {
  return CoreLib::StrEx(posLongName(index));
}

// Each item between commas, its blanks trimmed and inner runs collapsed, must be a short
// grammeme name. The next comma is looked for from one character after an item's start,
// so an item never starts empty at a leading comma.
bool DGramTab::parseGrammemeList(const char* text, int length, std::uint64_t& mask) const {
  int start = 0;
  for (;;) {
    int comma = -1;
    for (int i = start + 1; i < length; ++i) {
      if (text[i] == ',') {
        comma = i;
        break;
      }
    }
    int end = comma < 0 ? length : comma;
    std::string item;
    bool pendingBlank = false;
    for (int i = start; i < end; ++i) {
      // Blanks and tabs are held back and written as one blank only between characters, so leading
      // and trailing blanks vanish.
      if (isBlank(text[i]) || text[i] == '\t') {
        pendingBlank = true;
        continue;
      }
      if (pendingBlank && !item.empty()) item.push_back(' ');
      pendingBlank = false;
      item.push_back(text[i]);
    }
    int n = findGrammeme(item.c_str());
    // A grammeme at index 64 or above cannot be set in the 64-bit mask, so the whole parse fails.
    if (n < 0 || n >= 64) return false;
    mask |= grammemeBit(n);
    // Bits set so far stay in `mask` when a later item fails; parseGramInfo copies the mask out
    // only on success.
    if (comma < 0) return true;
    start = comma + 1;
  }
}

bool DGramTab::parseGramInfo(const char* text, DGramInfo& out, bool strict) const {
  // Cleared first, so every failing return leaves `out` as none.
  out.clear();
  if (!text) return false;
  const int length = static_cast<int>(std::strlen(text));
  int blank = -1;
  for (int i = 0; i < length; ++i) {
    if (isBlank(text[i])) {
      blank = i;
      break;
    }
  }
  DGramInfo info;
  // The first token runs up to the first blank, or over the whole text when there is none.
  std::string token(text, blank < 0 ? length : blank);
  int pos = findPartOfSpeech(token.c_str());
  int listStart;
  if (pos >= 0) {
    info.partOfSpeech = static_cast<std::uint8_t>(pos);
    // A known part of speech with no blank after it is a complete info without grammemes.
    if (blank < 0) {
      out = info;
      return true;
    }
    listStart = blank + 1;
  } else {
    if (strict) return false;
    // In lenient mode an unknown first token is skipped when a blank follows it ("xyz case" parses
    // "case"). Without a blank, the whole text is read as the grammeme list.
    listStart = blank < 0 ? 0 : blank + 1;
  }
  if (!parseGrammemeList(text + listStart, length - listStart, info.grammemes)) return false;
  out = info;
  return true;
}

namespace {

// Raw records into a code list; bytes 1 to 7 of each are not interpreted and kept 0.
bool codesFromRecords(const void* data, std::size_t size, std::vector<DGramInfo>& codes) {
  // Only whole records are accepted: 48 bytes give 3 codes, 40 bytes give false.
  if (size % sizeof(DGramInfo) != 0) return false;
  codes.resize(size / sizeof(DGramInfo));
  if (size != 0) std::memcpy(static_cast<void*>(codes.data()), data, size);
  // The uninterpreted bytes are zeroed, whatever the source held.
  for (DGramInfo& info : codes) std::fill(std::begin(info.reserved), std::end(info.reserved), 0);
  return true;
}

}  // namespace

bool DGramTab::readCodes(CInpZipFile& file, std::uint16_t key) {
  _codes.clear();
  int index = file.findComponent(key);
  // The size is checked before the component is read, so a badly sized component is never loaded.
  if (index < 0 || file.getComponentSize(index) % sizeof(DGramInfo) != 0) return false;
  CoreLib::HeapBuffer buffer;
  if (!file.readComponent(index, buffer)) return false;
  std::vector<DGramInfo> codes;
  if (!codesFromRecords(buffer.data(), buffer.size(), codes)) return false;
  // _codes is replaced only after the records convert; on any earlier return it stays empty from
  // the clear above.
  _codes = std::move(codes);
  addPluralGenders();
  return true;
}

bool DGramTab::writeCodes(COutZipFile& file, std::uint16_t key) const {
  // The records are written raw, each item 16 bytes, the form readCodes accepts.
  return file.writeArray(
      key, CZipFile::ItemSpan(_codes.data(), static_cast<std::uint32_t>(_codes.size()),
                              static_cast<std::uint8_t>(sizeof(DGramInfo))));
}

bool DGramTab::loadText(std::u16string_view path) {
  _codes.clear();
  CoreLib::CInpBufFile file;
  if (!file.open(path)) return false;
  std::vector<DGramInfo> codes;
  CoreLib::StrEx line;
  while (file.readLine(line)) {
    DGramInfo info;
    // The parse is strict, so a line whose first token is not a known part of speech throws. The
    // list stays empty because it was cleared first.
    if (!parseGramInfo(line.c_str(), info, true))
      throw std::invalid_argument("grammatical table: a line that is no grammatical info");
    codes.push_back(info);
  }
  _codes = std::move(codes);
  addPluralGenders();
  return true;
}

bool DGramTab::saveText(std::u16string_view path) const {
  CoreLib::StrEx text;
  for (std::size_t i = 0; i < _codes.size(); ++i) {
    // A newline goes between lines, with none after the last.
    if (i > 0) text += '\n';
    text += formatGramInfo(_codes[i]);
  }
  return CoreLib::writeTextFile(path, text.c_str());
}

bool DGramTab::loadData(std::u16string_view path) {
  _codes.clear();
  CoreLib::CInpBufFile file;
  if (!file.open(path)) return false;
  std::string bytes;
  char buffer[4096];
  while (std::uint32_t n = file.read(buffer, sizeof buffer)) bytes.append(buffer, n);
  std::vector<DGramInfo> codes;
  if (!codesFromRecords(bytes.data(), bytes.size(), codes)) return false;
  _codes = std::move(codes);
  addPluralGenders();
  return true;
}

bool DGramTab::isValid() const {
  // A table without names or codes is never valid.
  if (!_posNames || !_grammemeNames || _posCount == 0 || _grammemeCount == 0) return false;
  if (_codes.empty()) return false;
  for (const DGramInfo& info : _codes) {
    // This also rejects kNoPartOfSpeech, since 255 is at or above any count an 8-bit index can
    // reach.
    if (info.partOfSpeech >= _posCount) return false;
    // The check is skipped when the table has 64 grammemes, since shifting a 64-bit value by 64 is
    // undefined.
    if (_grammemeCount < 64 && (info.grammemes >> _grammemeCount) != 0) return false;
  }
  // Duplicates are found on a sorted copy: after sorting with compare, equal infos are adjacent
  // and adjacent_find uses operator==, which ignores the reserved bytes.
  std::vector<DGramInfo> sorted(_codes);
  std::sort(sorted.begin(), sorted.end(),
            [](const DGramInfo& a, const DGramInfo& b) { return a.compare(b) < 0; });
  return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}

CoreLib::StrEx wordGramText(const DGramInfo& info) {
  const DGramTab* table = DGramTab::current();
  if (!table || !info.hasPartOfSpeech()) return CoreLib::StrEx();
  // Normalising works on a copy, so the caller's info is left unchanged.
  DGramInfo copy(info);
  table->normalize(copy);
  return table->formatGramInfo(copy);
}

CoreLib::StrEx wordGramTextJoined(const DGramInfo& info, const char* separator) {
  const DGramTab* table = DGramTab::current();
  if (!table || !info.hasPartOfSpeech()) return CoreLib::StrEx();
  DGramInfo copy(info);
  table->normalize(copy);
  return table->gramInfoToText(copy, separator);
}

}  // namespace DictLib
