// The queries of one dictionary view, newest first, with a current position for going
// back and forward and the stored lists of chosen words, kept between runs in the file
// "history_" + the dictionary type's name + ".dat" (HistoryFile.cpp). The history is a
// word list itself, so the list controls show it like any result list.
//
// Nothing of the user's is lost: a file that fails to load is moved aside as
// "<name>.bad" and never saved over; a history that was never loaded is never saved; a
// save replaces the file atomically, and the stored lists still in the old file are
// copied over and keep reading from the new one; a file that changed on disk since this
// history read or wrote it (another running copy saved it) is never saved over.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "appdata/HistoryEntry.h"
#include "corelib/Array.h"
#include "dictlib/container/DictType.h"
#include "dictlib/container/DictVersion.h"
#include "dictlib/container/InpZipFile.h"
#include "dictlib/container/OutZipFile.h"
#include "dictlib/dictionary/Dict.h"
#include "dictlib/grammar/Form.h"
#include "dictlib/results/ResultWordsInterfaces.h"
#include "platform/File.h"

inline constexpr std::uint32_t HistoryFileSignature = 0x02931AFE;
// The format written: 1.00 beta.
inline constexpr DictLib::DictVersion HistoryFormatVersion{1, 0, DictLib::DictVersion::beta};

// Decides whether a word whose stress is not known may enter a history.
class HistoryWordChecker {
 public:
  virtual ~HistoryWordChecker() = default;
  virtual bool IsAcceptableWord(const CoreLib::WordT<CoreLib::StrEx>& word) = 0;
};

class History : public DictLib::IResultWords {
 public:
  using Word = CoreLib::WordT<CoreLib::StrEx>;
  // Finds a form of the grammatical dictionary by lemma id and form index.
  using FormLookup = std::function<bool(std::uint32_t lemmaId, int formIndex, DictLib::Form&)>;
  static constexpr int kMaxFilteredCount = 1000;

  History();
  // Saves to the default file (when the history may be saved), closes it and releases
  // everything; never throws.
  ~History() override;

  // --- Configuration ---
  // Takes the dictionary type and query language from the dictionary; false when the
  // same object is given again.
  bool SetDictionary(DictLib::Dict* dict);
  DictLib::Dict* GetDictionary() const { return _dict.get(); }
  // Stores the options (detaching a dictionary of another type) and removes the entries
  // that break them; true when entries were removed. A limit of 0 or less is none.
  bool SetOptions(DictLib::DictType type, int maxEntries, int maxWordLength, bool wordCheck,
                  bool singleWordsOnly, HistoryWordChecker* checker);
  void SetFormLookup(FormLookup lookup) { _formLookup = std::move(lookup); }
  DictLib::DictType GetDictType() const { return _dictType; }

  // --- Entries and the current position ---
  int GetCount() const { return _entries.getCount(); }
  // std::invalid_argument outside 0..count-1.
  CoreLib::CPtr<HistoryEntry> GetEntry(int i) const;
  CoreLib::CPtr<HistoryEntry> GetCurrentEntry() const;
  int GetCurrentIndex() const { return _current; }
  // i, or -1 (and none current) outside the entries.
  int SetCurrent(int i);
  bool MoveNext();
  bool MovePrevious();
  Word GetCurrentWord() const;
  HistoryEntryKind GetCurrentKind() const;
  // std::invalid_argument when none is current; false when unchanged.
  bool SetCurrentKind(HistoryEntryKind kind);
  // One more use of the current entry: it goes first, still current.
  bool TouchCurrent();
  // The entries stand newest first by last use, as the file keeps them: an added query
  // goes first and becomes current (a word already there moves up); false when it was
  // first and current already.
  bool AddEntry(const CoreLib::CPtr<HistoryEntry>& entry);
  int FindWord(const Word& word) const;
  int FindCompletion(const Word& prefix) const;
  // The first row whose entry names the form; -1 when none.
  int FindFormId(std::int32_t formId) const;
  // Removes the listed entries, from the last listed to the first; true when the list
  // was not empty.
  bool RemoveEntries(const CoreLib::Array<int>& indices);
  bool MoveCurrentToFront();
  bool HasFavorites() const;
  bool HasStoredList(int i) const;
  bool CurrentHasList() const;
  // std::invalid_argument when the current entry has no list or it is still in the file.
  CoreLib::CPtr<DictLib::ResultWords> GetCurrentList() const;
  bool DropStoredList(int i);
  // The current entry's list, read from the file when still there, else made new.
  CoreLib::CPtr<DictLib::ResultWords> GetCurrentResultList();
  // Reads entry i's stored list from the file when it is still there; false when it
  // cannot be read (the entry then keeps an empty list).
  bool ReadStoredList(int i);
  // Newest first by last use; the current entry stays current.
  void SortByLastUse();
  bool CheckWord(const Word& word) const;
  // Every change takes a new stamp.
  std::int64_t GetChangeStamp() const { return _changeStamp; }
  // A new change stamp, for callers that change an entry in place.
  void MarkChanged() { _stamp(); }

  // --- The file ---
  // "history_" + the type's English name (else abbreviation, else code) + ".dat" in the
  // folder of the user's data (Platform::userFilesFolder).
  std::string GetDefaultFileName() const;
  // Empty path: the default file. True when entries were read. A missing file gives an
  // empty history that may be saved; a file that does not load is moved aside (see
  // GetBadFileName) and the history starts empty; when it cannot be moved, the history
  // is never saved.
  bool Load(const std::string& path = {});
  // Empty path: the file it was loaded from. False when nothing was written: the history was never
  // loaded, its file failed to load and stays, it has no entries (its file is then
  // removed), or the write failed (reported on the error stream and by
  // GetLastSaveError; the file on disk stays as it was). Callable at any moment; the
  // entries and the current position do not change.
  bool Save(const std::string& path = {});
  bool IsLoaded() const { return _loadState == LoadState::loaded; }
  bool HasLoadFailed() const { return _loadState == LoadState::failed; }
  // Where a file that failed to load was moved; empty when none was.
  const std::string& GetBadFileName() const { return _badFileName; }
  const std::string& GetLastSaveError() const { return _lastSaveError; }
  const std::string& GetFilePath() const { return _filePath; }
  const DictLib::TimeStamp& GetLoadTime() const { return _loadTime; }
  const DictLib::DictVersion& GetFormatVersion() const { return _formatVersion; }
  // Closes the history file, reading every stored list still in it first.
  void CloseFile();

  // --- As a word list ---
  int getCount() override { return GetCount(); }
  bool getCaption(CoreLib::HtmlPage&) override { return false; }
  bool writeItem(int, CoreLib::HtmlPage&, DictLib::WordField) override { return false; }
  CoreLib::StrEx getCategoryName(int, DictLib::WordField) override { return {}; }
  bool getCategories(DictLib::Categories&) override { return false; }
  bool isStoredList() const override { return false; }
  CoreLib::Language getLanguage() const override { return _language; }
  bool isEmpty() const override { return _entries.isEmpty(); }
  bool isShownEmpty() override { return _entries.isEmpty(); }
  CoreLib::CPtr<DictLib::IOutputWord> createOutputWord(int i) override;
  bool getShownStateFlag() const override { return false; }
  int countCategories(DictLib::WordField, CoreLib::Array<int>&) override { return 0; }
  bool isGroupingTrivial(DictLib::WordField) override { return false; }
  bool isShownFilterWithinSearch() const override { return false; }
  bool isShownFilterWithinSearchExtra() const override { return false; }
  bool runPendingAction() override { return false; }
  std::int64_t getChangeTime() const override { return _changeStamp; }
  bool setSortOrder(const DictLib::SortOrder&, bool, bool) override { return false; }
  bool isSorted() const override { return false; }
  DictLib::SortOrder getSortOrder() const override { return {}; }
  bool isAscending() const override { return false; }
  // By form id first when the word carries one, else by its text and stress.
  int findWordIndex(const DictLib::ResultWord& word) const override;
  int findInsertPosition(const DictLib::ResultWord&, int, int) const override { return -1; }
  // Text only, stress ignored: the current entry first when it is the start row.
  int findByPrefix(const char* text, int start, bool backwards) override;
  int findByBadness(int, int, bool) const override { return -1; }
  bool hasEmptyQuery() const override { return false; }
  CoreLib::StrEx getDescription() const override;
  CoreLib::StrEx getComment() const override;

 private:
  enum class LoadState : std::uint8_t { notLoaded, loaded, failed };

  void _stamp();
  void _clear();
  bool _isTooLong(const Word& word) const;
  bool _breaksOptions(const Word& word) const;
  bool _readFile(const std::string& path);
  bool _readHeader(DictLib::CInpZipFile& file, std::int32_t& entries, std::int32_t& lists);
  bool _readEntries(DictLib::CInpZipFile& file, std::int32_t count);
  bool _readListIndex(DictLib::CInpZipFile& file, std::int32_t lists);
  void _keepAside(const std::string& path);
  bool _write(const std::string& path, std::vector<std::uint16_t>& newKeys);
  bool _writeComponents(DictLib::COutZipFile& out, const std::vector<int>& order,
                        const std::vector<std::pair<int, int>>& owned,
                        std::vector<std::uint16_t>& newKeys);
  // Moves entry i to the top (the current position is the caller's to set).
  void _moveToFront(int i);
  void _removeListOf(HistoryEntry& entry);
  int _componentOf(const HistoryEntry& entry) const;

  DictLib::DictVersion _formatVersion = HistoryFormatVersion;
  DictLib::DictType _dictType{DictLib::DictType::all};
  CoreLib::Language _language = CoreLib::LangNotSet;
  std::int32_t _maxEntries = -1;
  std::int32_t _maxWordLength = 30;
  bool _wordCheck = true;
  bool _singleWordsOnly = false;
  CoreLib::CPtr<DictLib::Dict> _dict;
  HistoryWordChecker* _checker = nullptr;
  FormLookup _formLookup;
  CoreLib::Array<CoreLib::CPtr<HistoryEntry>> _entries;
  // The stored lists, in the order of the file's list components; beside each, its
  // first component in the open file, 0 once its words are in memory.
  CoreLib::Array<CoreLib::CPtr<DictLib::ResultWords>> _lists;
  CoreLib::Array<std::uint16_t> _listComponents;
  int _current = -1;
  std::unique_ptr<DictLib::CInpZipFile> _file;
  std::string _filePath;
  // The file as this history last read or wrote it: a file that is no longer so was written
  // by another running copy of the program, and is never saved over.
  Platform::FileIdentity _fileOnDisk;
  DictLib::TimeStamp _loadTime;
  std::int64_t _changeStamp = 0;
  LoadState _loadState = LoadState::notLoaded;
  std::string _badFileName;
  std::string _lastSaveError;
};
