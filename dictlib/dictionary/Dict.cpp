/*
 * Loads, builds, imports, saves and exports a dictionary on top of the description that DictInfo
 * reads and writes. Every load, build and import goes through runLoad, which resets the state,
 * runs a body lambda, and on a false result, a cancel or a file error ends the meter, keeps a
 * failure text and leaves the dictionary empty. A container load either reads everything and drops
 * the reader, or keeps the reader in _reader so that later blocks can be read from the open file.
 * Saving writes a container, then reopens it to take the component sizes and file details. Text
 * export writes to a temporary file that replaces the target only on success.
 */
#include "dictlib/dictionary/Dict.h"

#include <atomic>
#include <functional>
#include <stdexcept>

#include "corelib/BufFile.h"
#include "corelib/FileNameList.h"
#include "corelib/Path.h"
#include "dictlib/container/InpZipFile.h"
#include "dictlib/container/OutZipFile.h"
#include "dictlib/meter/OperationMeter.h"
#include "platform/Encoding.h"
#include "platform/File.h"

namespace DictLib {

namespace {

// Converts to CP1251, the 8-bit encoding used for the meter texts and failure messages built here.
std::string to8bit(std::u16string_view text) { return Platform::utf16ToCp1251(text); }

// The counter is static and atomic, so two dictionaries never get the same number. The
// pre-increment makes the first number 1, which differs from the 0 of a dictionary that was never
// loaded.
std::uint64_t newLoadGeneration() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

// The two paths are compared as CoreLib::Path objects, not as raw strings.
bool sameFile(std::u16string_view a, std::u16string_view b) {
  return CoreLib::Path(a).equals(CoreLib::Path(b));
}

}  // namespace

Dict::Dict(COperationMeter* meter)
    : _heap(std::make_unique<CoreLib::PrivateHeap>()), _meter(meter) {}

Dict::~Dict() = default;

COperationMeter* Dict::setMeter(COperationMeter* meter) {
  COperationMeter* previous = _meter;
  _meter = meter;
  return previous;
}

// The stop request is read before the meter is ended, and the result is returned as the cancel
// flag.
bool Dict::endFailedOperation() {
  const bool cancelled = _meter && _meter->isStopRequested();
  if (_meter) _meter->end();
  return cancelled;
}

// The description goes first, then the load state, the damage flag, the style sheet and the
// concrete dictionary's data through clearData.
void Dict::clear() {
  DictInfo::clear();
  _loadState = DictLoadNone;
  _damaged = false;
  _css.empty();
  clearData();
}

// Returns what the meter's end reports, or false when there is no meter.
bool Dict::closeFile() {
  _reader.reset();
  _loaded = false;
  return _meter ? _meter->end() : false;
}

// Damage is either flagged through markDamaged or reported by a block of the kept reader.
bool Dict::isDamaged() const { return _damaged || (_reader && _reader->hasDamagedBlock()); }

std::uint32_t Dict::getEntryCount() { return (_flags & kEntryCountValid) ? _entryCount : 0; }

// These base hooks answer "not supported" (false) or "nothing extra to do" (true); concrete
// dictionaries override them.
bool Dict::calculateStatistics() { return false; }

bool Dict::buildFromSources(std::u16string_view) { return false; }

bool Dict::importTextExtras(std::u16string_view) { return true; }

bool Dict::finishTextImport() { return true; }

bool Dict::writeTextHead(CoreLib::COutBufFile& file, std::u16string_view) {
  writeInfoHead(file);
  return true;
}

bool Dict::attachMorphDict() { return true; }

// Asks for the range (0, 20). Without a meter the answer is false.
bool Dict::startMeter(CInpZipFile&) { return _meter ? _meter->setRange(0, 20) : false; }

bool Dict::runLoad(DictLoadState state, std::u16string_view path,
                   const std::function<bool()>& body) {
  // The flags and the failure text are reset first, so that nothing from an earlier load is
  // reported for this one.
  _cancelled = false;
  _loaded = false;
  _loadFailure.empty();
  // A generation is taken at the start and again on success. A failed load therefore still changes
  // the number, and a successful one differs from any number seen while it ran.
  _loadGeneration = newLoadGeneration();
  // A container load clears everything, description included. The text and build loads keep the
  // description, which they fill from the text head, and drop only the statistics and the data.
  if (state == DictLoadContainer) {
    clear();
  } else {
    clearStatistics();
    clearData();
  }
  _loadState = state;
  try {
    // The body's result decides the outcome; the catch blocks below turn exceptions into a cancel
    // or a failure.
    if (body()) {
      _loadGeneration = newLoadGeneration();
      return true;
    }
    // A body that returned false while a stop was requested counts as a cancel, not as an error.
    _cancelled = _meter && _meter->isStopRequested();
  } catch (const COperationException&) {
    _cancelled = true;
  } catch (const Platform::FileError& e) {
    // A file error's text is kept only when the body had not already set a more exact reason.
    if (_loadFailure.isEmpty()) _loadFailure = fileFailure(path, e.what());
  }
  if (_meter) _meter->end();
  // A cancel leaves no failure text; any other failure always has one, the generic reason when
  // nothing was set.
  if (_cancelled)
    _loadFailure.empty();
  else if (_loadFailure.isEmpty())
    _loadFailure = fileFailure(path, "the data does not read");
  // The reader is dropped so that a failed lazy load does not keep its file open.
  _reader.reset();
  if (state == DictLoadContainer) {
    clear();
  } else {
    clearStatistics();
    clearData();
    // For a container load the clear() above already resets the load state; the other branch
    // resets it here.
    _loadState = DictLoadNone;
  }
  return false;
}

// For example, path "/d/x.dic" with reason "cannot open" gives "x.dic: cannot open". An empty file
// name gives the reason alone.
CoreLib::StrEx Dict::fileFailure(std::u16string_view path, const char* reason) {
  CoreLib::StrEx text(to8bit(CoreLib::Path(path).getFileName()).c_str());
  if (!text.isEmpty()) text += ": ";
  text += reason;
  return text;
}

bool Dict::loadFromFile(std::u16string_view path) {
  return runLoad(DictLoadContainer, path, [&] {
    if (path.empty()) {
      _loadFailure = "no file name";
      return false;
    }
    _reader = std::make_unique<CInpZipFile>();
    // The meter goes to the container's open only for a full load. A lazy load starts its meter
    // later, through startMeter.
    if (!_reader->open(path, ContainerSignature(), 0, _loadFully ? _meter : nullptr)) {
      _loadFailure = _reader->describeFailure();
      return false;
    }
    if (_loadFully && _meter)
      _meter->setTextFromAnsi(
          CoreLib::formatString("Loading Dictionary from file '%s'...", to8bit(path).c_str())
              .c_str());
    // The state is set before read, so that overridden read steps already see a container load.
    _loadState = DictLoadContainer;
    if (!read(*_reader)) {
      // A reader that refused without saying why is still placed: the component and the
      // byte it had reached.
      if (_reader->getFailure().isEmpty()) _reader->fail("the data does not read");
      _loadFailure = _reader->describeFailure();
      return false;
    }
    takeFileDetails(path, _reader->getLength());
    // A full load no longer needs the file. A lazy load keeps the reader for later block reads.
    if (_loadFully) _reader.reset();
    if (_meter) _meter->end();
    _loaded = true;
    return true;
  });
}

bool Dict::read(CInpZipFile& reader) {
  // Both the info and the data components must be present, otherwise the read fails before the
  // description is touched.
  if (!readComponentSizes(reader)) return false;
  // Only a lazy load with a kept reader starts the meter here; a full load's meter was already
  // driven by the container's open.
  if (_meter && !_loadFully && _reader) startMeter(reader);
  return DictInfo::read(reader) && readCss(reader);
}

bool Dict::readCss(CInpZipFile& reader) {
  const int component = reader.findComponent(DictComponentCss);
  // A missing style-sheet component is fine; a present one must read and hold text.
  if (component < 0) return true;
  if (!reader.selectComponent(component) || !reader.readString(_css)) return false;
  return !_css.isEmpty();
}

bool Dict::write(COutZipFile& writer) { return DictInfo::write(writer) && writeCss(writer); }

bool Dict::writeCss(COutZipFile& writer) {
  // getCss may read the sheet from the file beside the dictionary. The component is written only
  // when there is some text.
  const CoreLib::StrEx& css = getCss();
  if (css.isEmpty()) return true;
  if (!writer.beginComponent(DictComponentCss)) return false;
  writer.writeString(std::string_view(css.c_str(), static_cast<std::size_t>(css.length())));
  return true;
}

bool Dict::saveToFile(std::u16string_view path) {
  if (_type == DictType::all)
    throw std::invalid_argument("Dict::saveToFile: a dictionary of every type");
  _cancelled = false;
  if (path.empty() || getEntryCount() == 0) return false;
  // Writing over the file that a lazy read still uses is refused; a fully loaded dictionary just
  // drops its reader.
  if (_reader && sameFile(_reader->getFilePath(), path)) {
    // The lazily read file would change under the dictionary that still reads it.
    if (!isFullyLoaded()) return false;
    _reader.reset();
  }
  try {
    COutZipFile writer;
    if (!writer.open(path, ContainerSignature())) return false;
    if (_meter)
      _meter->setTextFromAnsi(
          CoreLib::formatString("Saving Dictionary to file '%s'...", to8bit(path).c_str()).c_str());
    // The path is set before write, so that getCss and getDescription inside it have a file to
    // look beside.
    if (_path.empty()) _path = writer.getTargetPath();
    if (!write(writer)) {
      _cancelled = endFailedOperation();
      return false;
    }
    writeDescriptionPage(path, false);
    writer.close();
    CInpZipFile check;
    // The written file is reopened to take its component sizes and real length. On success the
    // dictionary counts as loaded from it.
    if (check.open(path, ContainerSignature()) && readComponentSizes(check)) {
      takeFileDetails(path, check.getLength());
      _loadState = DictLoadContainer;
      if (_meter) _meter->end();
      return true;
    }
    return false;
  } catch (const COperationException&) {
    // An operation exception is always a cancel. A file error below counts as one only when a stop
    // was requested.
    endFailedOperation();
    _cancelled = true;
  } catch (const Platform::FileError&) {
    _cancelled = endFailedOperation();
  }
  return false;
}

bool Dict::saveAsText(std::u16string_view path) {
  if (_type == DictType::all)
    throw std::invalid_argument("Dict::saveAsText: a dictionary of every type");
  _cancelled = false;
  // The export goes to a temporary path next to the target; the target is replaced only after the
  // temporary file is complete and closed.
  const std::string target = CoreLib::toSystemPath(path);
  const std::string temporary = Platform::temporaryPathFor(target);
  CoreLib::COutBufFile file(0x4000);
  if (path.empty() || !file.open(Platform::utf8ToUtf16(temporary))) return false;
  try {
    if (_meter) _meter->showSavingPath(CoreLib::Path(path).getFileName());
    // Order: text head, description page, style-sheet file beside the target, then the entries
    // through exportText.
    writeTextHead(file, path);
    writeDescriptionPage(path, false);
    saveCssFile(path);
    if (exportText(file)) {
      file.close();
      Platform::replaceFile(temporary, target);
      return true;
    }
    // A false export with a stop request is a cancel.
    _cancelled = _meter && _meter->isStopRequested();
  } catch (const COperationException&) {
    _cancelled = true;
  } catch (const Platform::FileError&) {
  }
  // A failed export leaves the file it would have replaced as it was.
  file.abort();
  Platform::removeFile(temporary);
  return false;
}

bool Dict::saveCssFile(std::u16string_view path) {
  const CoreLib::StrEx& css = getCss();
  if (css.isEmpty()) return false;
  // The sheet goes to the target path with the extension "css". The result is false when there is
  // no sheet.
  return CoreLib::writeTextFile(CoreLib::Path::withExtension(path, u"css"), css);
}

bool Dict::build(std::u16string_view sourcePath) {
  // The meter stays running on success: the caller ends it with what follows the build.
  return runLoad(DictLoadBuilt, sourcePath, [&] {
    if (!buildFromSources(sourcePath)) return false;
    // The source path becomes the dictionary's path only after a successful build.
    _path = sourcePath;
    _loaded = true;
    return true;
  });
}

bool Dict::loadFromText(std::u16string_view path) {
  return runLoad(DictLoadText, path, [&] {
    if (path.empty()) {
      _loadFailure = "no file name";
      return false;
    }
    CoreLib::CInpBufFile file(0x4000);
    if (!file.open(path)) {
      const Platform::FileError* error = file.getOpenError();
      _loadFailure = fileFailure(path, error ? error->what() : "cannot open");
      return false;
    }
    const std::int64_t length = file.getFile().length();
    if (_meter) {
      _meter->showLoadingFile(CoreLib::Path(path).getFileName());
      _meter->setRange(static_cast<std::uint32_t>(length), 20);
    }
    // readInfoXml rewinds the file when there is no head, so importText then starts from the first
    // line. With a head, the meter moves past it.
    if (readInfoXml(file) && _meter)
      _meter->setPosition(static_cast<std::int32_t>(file.getFile().position()));
    // The hooks run in order: extras after the head, the entries, then the finishing step. The
    // first false stops the import.
    if (!importTextExtras(path) || !importText(file) || !finishTextImport()) {
      // The failure names the byte the file had reached when the import stopped, for example
      // "x.txt: the text does not read (near byte 4096)".
      _loadFailure =
          fileFailure(path, CoreLib::formatString("the text does not read (near byte %lld)",
                                                  static_cast<long long>(file.getFile().position()))
                                .c_str());
      return false;
    }
    // The text file's length becomes the recorded size, cast to 32 bits.
    takeFileDetails(path, static_cast<std::uint32_t>(length));
    _loaded = true;
    if (_meter) _meter->end();
    return true;
  });
}

bool Dict::loadFromTextFiles(std::u16string_view listPath) {
  // The meter stays running on success: the caller ends it with whatever follows the
  // import.
  return runLoad(DictLoadTextFiles, listPath, [&] {
    if (listPath.empty()) {
      _loadFailure = "no file name";
      return false;
    }
    CoreLib::FileNameList files(listPath);
    if (_meter) {
      _meter->setTextFromAnsi(
          CoreLib::formatString("Loading '%s'...", to8bit(listPath).c_str()).c_str());
      _meter->setRange(static_cast<std::uint32_t>(files.getTotalSize()), 20);
    }
    // Each listed file is opened and imported in turn. The first failure names that file and stops
    // the import.
    for (int i = 0; i < files.getSize(); ++i) {
      CoreLib::CInpBufFile file(0x4000);
      if (!file.open(files[i])) {
        const Platform::FileError* error = file.getOpenError();
        _loadFailure = fileFailure(files[i], error ? error->what() : "cannot open");
        return false;
      }
      if (_meter) _meter->showLoadingFile(CoreLib::Path(files[i]).getFileName());
      bool ok = true;
      // Only the first file carries the head. It sets the path (the list's), the time (the first
      // file's) and the size (the total of all files).
      if (i == 0) {
        _path = listPath;
        Platform::File first;
        _fileTime = first.open(CoreLib::toSystemPath(files[i]), Platform::File::modeRead)
                        ? std::max<std::int64_t>(first.modificationTime(), 0)
                        : 0;
        _fileSize = static_cast<std::uint32_t>(files.getTotalSize());
        if (readInfoXml(file) && _meter)
          _meter->setPosition(static_cast<std::int32_t>(file.getFile().position()));
        ok = importTextExtras(listPath);
      }
      if (!ok || !importText(file)) {
        _loadFailure = fileFailure(
            files[i], CoreLib::formatString("the text does not read (near byte %lld)",
                                            static_cast<long long>(file.getFile().position()))
                          .c_str());
        return false;
      }
      file.close();
    }
    // A false finishing step sets no reason, so runLoad reports the generic one.
    if (!finishTextImport()) return false;
    _loaded = true;
    return true;
  });
}

const CoreLib::StrEx& Dict::getCss() {
  // The sheet is read only once: after that, a non-empty _css is returned as it is. A file error
  // leaves the sheet empty.
  if (_css.isEmpty() && !_path.empty()) {
    try {
      CoreLib::readTextFile(getCssFilePath(), _css);
    } catch (const Platform::FileError&) {
      _css.empty();
    }
  }
  return _css;
}

std::u16string Dict::getCssFilePath() const { return CoreLib::Path::withExtension(_path, u"css"); }

CoreLib::StrEx Dict::getContainerText() {
  std::string text;
  // A kept reader is dumped directly. Otherwise a container load reopens its file for the dump,
  // and any other state gives empty text.
  if (_reader) {
    text = _reader->dumpText();
  } else if (_loadState == DictLoadContainer && !_path.empty()) {
    CInpZipFile reader;
    try {
      if (reader.open(_path, ContainerSignature())) text = reader.dumpText();
    } catch (const Platform::FileError&) {
    }
  }
  return CoreLib::StrEx(text.c_str(), static_cast<int>(text.size()));
}

CoreLib::StrEx Dict::getText() {
  CoreLib::StrEx text = getContainerText();
  // The container dump comes first, then the statistics that derived classes append.
  appendStatisticsText(text);
  return text;
}

DictEx::~DictEx() = default;

bool DictEx::setMorphDict(DictEx* morphDict) {
  // The attachment is changed only for a different dictionary whose language matches; null
  // detaches the current one. Any other call leaves it as it is.
  if (morphDict != _morphDict.get() && (!morphDict || morphDict->getLanguage() == getLanguage()))
    _morphDict = morphDict;
  return true;
}

}  // namespace DictLib
