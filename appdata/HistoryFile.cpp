// The history file: a container of signature HistoryFileSignature whose components are
//   1  header: version (3 bytes), dictionary type, int32 maximum entries, int32 maximum
//      word length, byte word check, byte single words only, int32 entries N (> 0),
//      int32 stored lists L (0..N);
//   2  N entries, newest first by last use: word (NUL-terminated), stress byte, int32
//      form id, first and last use (int64 seconds, uint16 milliseconds each), int32 use
//      count, the result parameters' record, kind byte;
//   3  L int32: the entry that owns each stored list;
//   4 + 2k (and 5 + 2k)  the k-th stored list, as result lists store themselves.
// Integers are little-endian, text Windows-1251.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "appdata/History.h"
#include "appdata/UserNotices.h"
#include "corelib/Letters.h"
#include "dictlib/container/OutZipFile.h"
#include "platform/Encoding.h"
#include "platform/File.h"
#include "platform/Shell.h"

using CoreLib::CPtr;
using DictLib::CInpZipFile;
using DictLib::ResultWords;

namespace {

constexpr std::uint16_t kHeaderComponent = 1;
constexpr std::uint16_t kEntriesComponent = 2;
constexpr std::uint16_t kListIndexComponent = 3;
constexpr std::uint16_t kFirstListComponent = 4;
constexpr int kMaxListComponents = (0xFFFF - kFirstListComponent) / 2;

// The notices told in the window (string table).
constexpr unsigned kKeptAside = 1772;
constexpr unsigned kLeftAsItIs = 1774;
constexpr unsigned kNotSaved = 1776;

std::uint16_t listComponent(int k) { return std::uint16_t(kFirstListComponent + 2 * k); }

// Newer first: the seconds on all 64 bits, then the milliseconds.
bool isNewer(const DictLib::TimeStamp& a, const DictLib::TimeStamp& b) {
  if (a.getSeconds() != b.getSeconds()) return a.getSeconds() > b.getSeconds();
  return a.getMilliseconds() > b.getMilliseconds();
}

bool readInt32(CInpZipFile& file, std::int32_t& value) {
  std::uint32_t v = 0;
  if (!file.readItems(DictLib::CZipFile::ItemSpan(&v, 4))) return false;
  value = static_cast<std::int32_t>(v);
  return true;
}

bool readByte(CInpZipFile& file, std::uint8_t& value) {
  return file.readItems(DictLib::CZipFile::ItemSpan(&value, 1));
}

// A string never crosses a block: at a block's end it begins in the next one.
bool readWord(CInpZipFile& file, CoreLib::StrEx& text) {
  return file.readString(text) || (file.nextBlock() && file.readString(text));
}

}  // namespace

std::string History::GetDefaultFileName() const {
  const DictLib::NameForms& names = DictLib::getDictTypeNames(_dictType, CoreLib::LangEnglish);
  const char* name = DictLib::NameForms::has(names.fullName)       ? names.fullName
                     : DictLib::NameForms::has(names.abbreviation) ? names.abbreviation
                                                                   : names.getLetter();
  std::string folder = Platform::userFilesFolder(Platform::UserFiles::data);
  std::string file = "history_" + Platform::cp1251ToUtf8(name) + ".dat";
  return folder.empty() ? file : folder + "/" + file;
}

bool History::Load(const std::string& requested) {
  if (_dictType.value >= DictLib::DictType::all)
    throw std::invalid_argument("History::Load: the dictionary type is not set");
  const std::string path = requested.empty() ? GetDefaultFileName() : requested;
  if (_file && _filePath == path && _loadState == LoadState::loaded) return true;
  _clear();
  _badFileName.clear();
  _formatVersion = HistoryFormatVersion;
  _filePath = path;
  _fileOnDisk = Platform::fileIdentity(path);
  // A save cut off by a kill or a full disk left its temporary beside the file.
  try {
    Platform::removeStaleTemporaries(Platform::resolveWriteTarget(path));
  } catch (const Platform::FileError&) {
    // A loop of links: the read below refuses the file.
  }
  if (!Platform::fileExists(path)) {
    // Nothing there yet (or a folder of that name, which is never touched).
    _loadState = LoadState::loaded;
    return false;
  }
  bool ok = false;
  try {
    ok = _readFile(path);
  } catch (const Platform::FileError&) {
    ok = false;
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (ok) {
    _loadTime = DictLib::TimeStamp::now();
    _loadState = LoadState::loaded;
    _stamp();
    return true;
  }
  const std::string filePath = _filePath;
  _clear();
  _filePath = filePath;
  _formatVersion = HistoryFormatVersion;
  _keepAside(path);
  _fileOnDisk = Platform::fileIdentity(path);
  return false;
}

void History::_keepAside(const std::string& path) {
  for (int n = 1; n <= 100; ++n) {
    std::string bad = path + ".bad";
    if (n > 1) bad += "." + std::to_string(n);
    if (Platform::renameNoReplace(path, bad)) {
      _badFileName = bad;
      _loadState = LoadState::loaded;
      std::fprintf(stderr, "The query history %s could not be read; it was kept as %s.\n",
                   path.c_str(), bad.c_str());
      UserNotices::Instance().Post("history-kept:" + bad,
                                   UserNotices::Format(kKeptAside, {path, bad}));
      return;
    }
    if (errno != EEXIST) break;
  }
  // It stays where it is, and nothing is ever saved over it.
  _loadState = LoadState::failed;
  std::fprintf(stderr,
               "The query history %s could not be read and stays as it is; the history of "
               "this session will not be saved.\n",
               path.c_str());
  UserNotices::Instance().Post("history-left:" + path, UserNotices::Format(kLeftAsItIs, {path}));
}

bool History::_readFile(const std::string& path) {
  _file = std::make_unique<CInpZipFile>();
  if (!_file->open(Platform::utf8ToUtf16(path), HistoryFileSignature)) return false;
  std::int32_t entries = 0, lists = 0;
  return _readHeader(*_file, entries, lists) && _readEntries(*_file, entries) &&
         _readListIndex(*_file, lists);
}

bool History::_readHeader(CInpZipFile& file, std::int32_t& entries, std::int32_t& lists) {
  const int component = file.findComponent(kHeaderComponent);
  if (component < 0 || !file.selectComponent(component)) return false;
  DictLib::DictVersion version;
  std::uint8_t type = 0, flag = 0;
  std::int32_t limit = 0;
  if (!file.readItems(DictLib::CZipFile::ItemSpan(&version.major, 1)) ||
      !readByte(file, version.minor) || !readByte(file, version.stage))
    return false;
  if (version.major == 0 || version.minor >= 100 || version.stage >= 5 ||
      HistoryFormatVersion.isLess(version))
    return false;
  if (!readByte(file, type) || type > 16 || type != _dictType.value) return false;
  // The stored limits and flags are the writer's; this history keeps its own.
  if (!readInt32(file, limit) || !readInt32(file, limit) || !readByte(file, flag) ||
      !readByte(file, flag))
    return false;
  if (!readInt32(file, entries) || !readInt32(file, lists)) return false;
  if (entries <= 0 || (_maxEntries > 0 && entries > _maxEntries)) return false;
  if (lists < 0 || lists > entries || lists > kMaxListComponents) return false;
  _formatVersion = version;
  return true;
}

bool History::_readEntries(CInpZipFile& file, std::int32_t count) {
  const int component = file.findComponent(kEntriesComponent);
  if (component < 0 || !file.selectComponent(component)) return false;
  CoreLib::StrEx text;
  for (std::int32_t n = 0; n < count; ++n) {
    CPtr<HistoryEntry> entry(new HistoryEntry());
    std::uint8_t stress = 0, kind = 0;
    if (!readWord(file, text) || text.isEmpty() || !readByte(file, stress) ||
        !readInt32(file, entry->formId) || !entry->firstUse.read(file) ||
        !entry->lastUse.read(file) || !readInt32(file, entry->useCount) ||
        !entry->params.read(file) || !readByte(file, kind))
      return false;
    if (!entry->firstUse.isPlausible() || !entry->lastUse.isPlausible() || entry->useCount < 1 ||
        entry->params.hasRangeOutOfBounds() || kind > std::uint8_t(HistoryEntryKind::Unknown))
      return false;
    entry->kind = static_cast<HistoryEntryKind>(kind);
    entry->word.assign(text.c_str());
    // Only a stress on a vowel of the word stands; else it is still to be determined.
    entry->word.accent =
        stress < 128 && stress < entry->word.length() && CoreLib::isVowel(text[stress])
            ? static_cast<std::int8_t>(stress)
            : static_cast<std::int8_t>(CoreLib::kStressUndetermined);
    entry->word.accent2 = entry->word.accent3 = CoreLib::kNoStress;
    if (_breaksOptions(entry->word)) return false;
    if (n > 0 && isNewer(entry->lastUse, _entries[n - 1]->lastUse)) return false;
    _entries.add(entry);
  }
  return true;
}

bool History::_readListIndex(CInpZipFile& file, std::int32_t lists) {
  if (lists == 0) return true;
  const int component = file.findComponent(kListIndexComponent);
  if (component < 0 || !file.selectComponent(component)) return false;
  for (std::int32_t k = 0; k < lists; ++k) {
    std::int32_t owner = -1;
    if (!readInt32(file, owner) || owner < 0 || owner >= GetCount()) return false;
    HistoryEntry& entry = *_entries[owner];
    if (!entry.list.isNull()) return false;
    const std::uint16_t key = listComponent(k);
    if (file.findComponent(key) < 0 || file.findComponent(std::uint16_t(key + 1)) < 0) return false;
    entry.list = new ResultWords(entry.word, entry.gramInfo, true);
    entry.listInFile = true;
    _lists.add(entry.list);
    _listComponents.add(key);
  }
  // Exactly L numbers: nothing may follow them.
  std::uint8_t more = 0;
  return !file.readItems(DictLib::CZipFile::ItemSpan(&more, 1));
}

void History::CloseFile() {
  for (int i = 0; i < GetCount(); ++i)
    if (_entries[i]->listInFile) ReadStoredList(i);
  if (_file) _file->abort();
  _file.reset();
}

bool History::Save(const std::string& requested) {
  _lastSaveError.clear();
  if (_loadState == LoadState::notLoaded) {
    _lastSaveError = "the history was never loaded";
    return false;
  }
  if (_loadState == LoadState::failed) {
    _lastSaveError = "the history file did not load and is kept as it is";
    return false;
  }
  // The file it was loaded from, which is the default one unless a caller chose another.
  const std::string path = !requested.empty()   ? requested
                           : !_filePath.empty() ? _filePath
                                                : GetDefaultFileName();
  const bool ownFile = path == _filePath;
  if (ownFile && Platform::fileIdentity(path) != _fileOnDisk) {
    _lastSaveError = "another running copy of the program saved this history meanwhile";
    std::fprintf(stderr, "The query history was not saved to %s: %s.\n", path.c_str(),
                 _lastSaveError.c_str());
    return false;
  }
  if (GetCount() == 0) {
    if (_file && _filePath == path) {
      _file->abort();
      _file.reset();
    }
    Platform::removeFile(path);
    if (ownFile) _fileOnDisk = Platform::fileIdentity(path);
    return false;
  }
  std::vector<std::uint16_t> newKeys(std::size_t(_lists.getCount()), 0);
  bool ok = false;
  std::string reason;
  try {
    ok = _write(path, newKeys);
  } catch (const std::invalid_argument&) {
    throw;
  } catch (const std::exception& e) {
    _lastSaveError = e.what();
    reason = UserNotices::WriteFailureReason(&e);
  }
  if (!ok) {
    if (_lastSaveError.empty()) _lastSaveError = "the history file could not be written";
    std::fprintf(stderr, "The query history was not saved to %s: %s\n", path.c_str(),
                 _lastSaveError.c_str());
    if (reason.empty()) reason = UserNotices::WriteFailureReason(nullptr);
    UserNotices::Instance().Post("history-save:" + path,
                                 UserNotices::Format(kNotSaved, {path, reason}));
    return false;
  }
  if (ownFile || _filePath.empty()) _fileOnDisk = Platform::fileIdentity(path);
  // The lists still to be read now lie in the new file, under new numbers. The old file
  // stays readable through the open reader until the new one opens.
  if (!_file || _filePath == path) {
    auto reopened = std::make_unique<CInpZipFile>();
    if (reopened->open(Platform::utf8ToUtf16(path), HistoryFileSignature)) {
      if (_file) _file->abort();
      _file = std::move(reopened);
      _filePath = path;
      for (int k = 0; k < _lists.getCount(); ++k)
        if (_listComponents[k] != 0) _listComponents[k] = newKeys[std::size_t(k)];
    }
  }
  return true;
}

bool History::_write(const std::string& path, std::vector<std::uint16_t>& newKeys) {
  const int n = GetCount();
  // Written newest first; the history itself keeps its order and current position.
  std::vector<int> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return isNewer(_entries[a]->lastUse, _entries[b]->lastUse);
  });
  // The stored lists in the order of the history's list array, with their owners.
  std::vector<std::pair<int, int>> owned;  // (list position, written entry index)
  for (int w = 0; w < n; ++w) {
    const HistoryEntry& entry = *_entries[order[std::size_t(w)]];
    if (!entry.HasStoredList()) continue;
    int position = -1;
    for (int k = 0; k < _lists.getCount(); ++k) {
      if (_lists[k].get() != entry.list.get()) continue;
      if (position >= 0) throw std::invalid_argument("History::Save: a list is stored twice");
      position = k;
    }
    if (position < 0) throw std::invalid_argument("History::Save: a list is not in the history");
    owned.emplace_back(position, w);
  }
  std::sort(owned.begin(), owned.end());
  for (std::size_t k = 1; k < owned.size(); ++k)
    if (owned[k].first == owned[k - 1].first)
      throw std::invalid_argument("History::Save: two entries share a list");
  if (owned.size() > std::size_t(kMaxListComponents)) return false;

  // A link to the history is written through: the link stays, its target gets the file.
  DictLib::COutZipFile out;
  if (!out.open(Platform::utf8ToUtf16(Platform::resolveWriteTarget(path)), HistoryFileSignature)) {
    _lastSaveError = std::string("cannot create the file: ") + std::strerror(errno);
    return false;
  }
  try {
    if (!_writeComponents(out, order, owned, newKeys)) {
      out.abort();
      return false;
    }
    out.close();
  } catch (...) {
    out.abort();  // the file on disk stays as it was
    throw;
  }
  return true;
}

bool History::_writeComponents(DictLib::COutZipFile& out, const std::vector<int>& order,
                               const std::vector<std::pair<int, int>>& owned,
                               std::vector<std::uint16_t>& newKeys) {
  const int n = GetCount();
  if (!out.beginComponent(kHeaderComponent)) return false;
  out.writeVersion(_formatVersion);
  out.writeByte(_dictType.value);
  out.writeInt32(std::uint32_t(_maxEntries));
  out.writeInt32(std::uint32_t(_maxWordLength));
  out.writeByte(_wordCheck);
  out.writeByte(_singleWordsOnly);
  out.writeInt32(std::uint32_t(n));
  out.writeInt32(std::uint32_t(owned.size()));
  out.endComponent();

  if (!out.beginComponent(kEntriesComponent)) return false;
  for (int w = 0; w < n; ++w) {
    const HistoryEntry& e = *_entries[order[std::size_t(w)]];
    if (!out.writeStringWhole(e.word)) return false;
    out.writeByte(static_cast<std::uint8_t>(e.word.accent));
    out.writeInt32(std::uint32_t(e.formId));
    if (!e.firstUse.write(out) || !e.lastUse.write(out)) return false;
    out.writeInt32(std::uint32_t(e.useCount));
    if (!e.params.write(out)) return false;
    out.writeByte(static_cast<std::uint8_t>(e.kind));
  }
  out.endComponent();

  if (!owned.empty()) {
    out.setBlockSize(0xFFFF);
    if (!out.beginComponent(kListIndexComponent)) return false;
    for (const auto& item : owned) out.writeInt32(std::uint32_t(item.second));
    out.endComponent();
  }
  int k = 0;
  for (const auto& item : owned) {
    const int position = item.first;
    const std::uint16_t key = listComponent(k++);
    const std::uint16_t oldKey = _listComponents[position];
    if (oldKey != 0) {
      // Never read: its components travel whole from the open file.
      const int texts = _file ? _file->findComponent(oldKey) : -1;
      const int records = _file ? _file->findComponent(std::uint16_t(oldKey + 1)) : -1;
      if (texts < 0 || records < 0 || !out.copyComponentAt(texts, *_file, key) ||
          !out.copyComponentAt(records, *_file, std::uint16_t(key + 1)))
        return false;
    } else if (!_lists[position]->writeToContainer(out, key, _file.get())) {
      return false;
    }
    newKeys[std::size_t(position)] = key;
  }
  return true;
}
