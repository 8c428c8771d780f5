// The base of every dictionary: the description plus loading from a container file
// (fully, or lazily with the file kept open for later block reads), saving with the
// description page, import from one text source or a list of text files, export as text,
// the style sheet, a progress meter and a private heap that holds the dictionary's data
// and is destroyed whole with it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "corelib/PrivateHeap.h"
#include "dictlib/dictionary/DictInfo.h"
#include "dictlib/dictionary/Phrase.h"

namespace DictLib {

class COperationMeter;

enum DictLoadState : std::uint8_t {
  DictLoadNone = 0,
  DictLoadContainer = 1,
  DictLoadBuilt = 2,
  DictLoadText = 3,
  DictLoadTextFiles = 4,
};

class Dict : public DictInfo {
 public:
  explicit Dict(COperationMeter* meter = nullptr);
  ~Dict() override;

  // Returns the previous meter.
  virtual COperationMeter* setMeter(COperationMeter* meter);
  // Writes the description, the style sheet and the dictionary's data to a new file that
  // replaces the target only when complete, and the description page beside it. False
  // for an empty path, no entries, or a target that this dictionary still reads lazily;
  // type "all" is std::invalid_argument.
  virtual bool saveToFile(std::u16string_view path);
  // False, with the dictionary cleared, on any failure; a cancelled load too (see
  // isLoadCancelled). Every load (from the container, a text, a list of texts, or a
  // build) ends its meter on failure and keeps why it failed (getLoadFailure).
  virtual bool loadFromFile(std::u16string_view path);
  virtual bool build(std::u16string_view sourcePath);
  virtual bool saveAsText(std::u16string_view path);
  virtual bool loadFromText(std::u16string_view path);
  virtual bool loadFromTextFiles(std::u16string_view listPath);
  // The entry count when the description marks it valid, else 0.
  virtual std::uint32_t getEntryCount();
  virtual Phrase getEntry(int index) = 0;
  virtual bool calculateStatistics();
  // Drops all data of the concrete dictionary.
  virtual void clearData() = 0;
  virtual bool buildFromSources(std::u16string_view path);
  // Component 100 when present: its text must not be empty.
  virtual bool readCss(CInpZipFile& reader);
  virtual bool writeCss(COutZipFile& writer);
  // Called after the text head and before the entries.
  virtual bool importTextExtras(std::u16string_view path);
  virtual bool saveCssFile(std::u16string_view path);
  // Called after the last entry.
  virtual bool finishTextImport();
  // The head of the text form that saveAsText writes to the file (a temporary that
  // becomes the target path); the base writes the DICT_INFO head.
  virtual bool writeTextHead(CoreLib::COutBufFile& file, std::u16string_view targetPath);
  virtual bool attachMorphDict();
  // Starts the meter on what a lazy read will read; the base asks for an empty range,
  // which the meter refuses.
  virtual bool startMeter(CInpZipFile& reader);

  // Description, then the style sheet.
  bool read(CInpZipFile& reader) override;
  bool write(COutZipFile& writer) override;
  void clear() override;
  CoreLib::StrEx getText() override;

  // Deletes the kept reader (the file is closed) and ends the meter.
  bool closeFile();
  bool isFullyLoaded() const { return _loadFully || !_reader; }
  bool isLoaded() const { return _loaded; }
  // Whether the last load, build or import ended because the user cancelled it; a
  // cancelled operation is no error to report.
  bool isLoadCancelled() const { return _cancelled; }
  // Why the last load, build or import failed: the file's name, the check that failed
  // and where ("rus_rhymes.dic: component 3, byte 120: block prefixes out of order").
  // Empty after a success or a cancel.
  const CoreLib::StrEx& getLoadFailure() const { return _loadFailure; }
  // A number that changes whenever the dictionary's data is replaced (every load, build
  // or import, successful or not), unique across the process: results found earlier
  // compare it to tell a reloaded dictionary, whose memory may sit at the same address.
  std::uint64_t getLoadGeneration() const { return _loadGeneration; }
  void setLoadFully(bool fully) { _loadFully = fully; }
  DictLoadState getLoadState() const { return _loadState; }
  COperationMeter* getMeter() const { return _meter; }
  // The reader kept while the dictionary reads its file lazily, else null.
  CInpZipFile* getReader() const { return _reader.get(); }
  // Whether data that a lazy read met after the load proved damaged: a block that did
  // not unpack, or a record that broke the format. It stays so until the next load, and
  // a query over such a dictionary fails rather than answer without the lost data.
  virtual bool isDamaged() const;
  // Called by the dictionary's lazy readers when a record breaks the format.
  void markDamaged() { _damaged = true; }
  CoreLib::PrivateHeap& getHeap() { return *_heap; }

  // The style sheet; when empty, first read from the file beside the dictionary.
  const CoreLib::StrEx& getCss();
  void setCss(const CoreLib::StrEx& css) { _css = css; }
  std::u16string getCssFilePath() const;
  // The container dump of the kept reader, or of the file the dictionary was read from.
  CoreLib::StrEx getContainerText();

 protected:
  // Ends the meter of an operation that failed; whether the user had cancelled it.
  bool endFailedOperation();
  // The skeleton of every load: starts clean, runs the body, and on a failure (false, a
  // cancel, a file error) ends the meter, keeps why and leaves the dictionary empty.
  bool runLoad(DictLoadState state, std::u16string_view path, const std::function<bool()>& body);
  // "name.dic: reason", engine text.
  static CoreLib::StrEx fileFailure(std::u16string_view path, const char* reason);

  std::unique_ptr<CoreLib::PrivateHeap> _heap;
  COperationMeter* _meter = nullptr;
  std::unique_ptr<CInpZipFile> _reader;
  DictLoadState _loadState = DictLoadNone;
  bool _loadFully = true;
  bool _loaded = false;
  bool _cancelled = false;
  bool _damaged = false;
  CoreLib::StrEx _loadFailure;
  std::uint64_t _loadGeneration = 0;
};

// A dictionary with the morphological dictionary of its language attached.
class DictEx : public Dict {
 public:
  using Dict::Dict;
  ~DictEx() override;

  // Attaches a morphological dictionary (counted; the previous one released) of the same
  // language; one of another language is ignored. Always true.
  bool setMorphDict(DictEx* morphDict);
  DictEx* getMorphDict() const { return _morphDict.get(); }

 private:
  CoreLib::CPtr<DictEx> _morphDict;
};

}  // namespace DictLib
