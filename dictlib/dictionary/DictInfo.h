// The description every dictionary carries: its type, format and data versions, language
// and the languages of its entries, title and texts for the user, counters and five
// statistics tables. Stored as component 1 of the dictionary's container, written at the
// head of a dictionary's text form as a DICT_INFO element, shown as an HTML card and
// written beside a saved dictionary as a page named after it with "_desc.htm".
//
// Component 1, in order (integers little-endian, texts NUL-terminated Windows-1251):
//   format version (3 bytes), data version (3 bytes), a text of no fixed use, u32 flags,
//   u32 entry count, u32 error count, a further u32, a byte, the language byte, a u16,
//   u16 entry languages, u16 translation languages, u64 entry zones, u64 topics, u16
//   headword styles, u32 parts of speech, u64 grammemes, TITLE, SHORT_DESC, the comment
//   list ("@"-separated: COMMENT, four further texts, the base-entry count), DESC, HELP,
//   then the five statistics tables (all columns, only non-empty rows, no names).
// The type is not stored: it is the container's signature.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "corelib/Alphabet.h"
#include "corelib/FastObject.h"
#include "corelib/HtmlPage.h"
#include "corelib/Language.h"
#include "corelib/StrEx.h"
#include "dictlib/container/DictType.h"
#include "dictlib/container/DictVersion.h"
#include "dictlib/dictionary/DictStatTable.h"
#include "dictlib/dictionary/GramCompositionTable.h"

namespace CoreLib {
class CInpBufFile;
class COutBufFile;
}  // namespace CoreLib

namespace DictLib {

class CInpZipFile;
class COutZipFile;

// The component keys of a dictionary container.
enum DictComponent : std::uint16_t {
  DictComponentInfo = 1,
  DictComponentData = 2,
  DictComponentCss = 100,
  DictComponentXsl = 101,
};

class DictInfo : public virtual CoreLib::CFastObject {
 public:
  // Flag bit: the entry count is valid.
  static constexpr std::uint32_t kEntryCountValid = 0x200;
  static constexpr int kTableCount = 5;
  static constexpr int kFurtherTexts = 4;
  static constexpr int kMaxHeadLines = 1000;

  DictInfo();
  ~DictInfo() override = default;

  // The description card appended to the page.
  virtual void getInfoHtml(CoreLib::HtmlPage& page, bool details);
  // The statistics as text.
  virtual CoreLib::StrEx getText();
  // Clears, then reads the description of a container of the dictionary's type (any type
  // for "all"). Every failure, a file error among them, clears again and gives false.
  virtual bool readInfoFromFile(std::u16string_view path);
  // Component 1: false on an unknown type, a missing component or an unsupported format
  // version. Switches the current language to the dictionary's.
  virtual bool read(CInpZipFile& reader);
  // Component 1: false on type "all", an unsupported format version or a taken key.
  virtual bool write(COutZipFile& writer);
  // The sizes of components 1 and 2; false when either is missing.
  virtual bool readComponentSizes(CInpZipFile& reader);
  // Empties the texts and sets, takes the versions of the type and language 0 (which
  // becomes the current language) and clears the statistics. TITLE, SHORT_DESC, the type
  // and the text of no fixed use stay.
  virtual void clear();
  virtual void clearStatistics();
  virtual bool importText(CoreLib::CInpBufFile& file);
  virtual bool exportText(CoreLib::COutBufFile& file);
  // The DICT_INFO head of a text source. A source whose first line is no head is
  // rewound to its start; after a head the file stays positioned behind it.
  virtual bool readInfoXml(CoreLib::CInpBufFile& file);
  // The head as one line and an empty line, and the description page beside the file.
  virtual bool writeInfoXml(CoreLib::COutBufFile& file);
  virtual void writeStatisticsXml(CoreLib::HtmlPage& page, bool details);
  virtual void appendStatisticsText(CoreLib::StrEx& text);

  std::uint32_t ContainerSignature() const { return DictLib::ContainerSignature(_type); }
  // Parses a version starting from 1.00 beta; a result that differs from the data version
  // replaces it (true).
  bool setDataVersionFromText(const char* text);
  // DESC, read from the description page the first time it is asked for: the part inside
  // the page's help block, empty when the page has none.
  const CoreLib::StrEx& getDescription();
  // The dictionary path without its extension, followed by "_desc.htm".
  std::u16string getDescriptionPagePath() const;
  static std::u16string descriptionPagePath(std::u16string_view path);
  // Writes the description page for the dictionary file `path` beside it.
  bool writeDescriptionPage(std::u16string_view path, bool details);
  std::u16string getFileName() const;
  // "%d %b %Y" in the interface language.
  CoreLib::StrEx formatFileTime() const;

  // The language set as text: abbreviations of the interface language without their
  // final point, joined by ","; and read back from codes, abbreviations (with or without
  // the point) or names.
  static CoreLib::StrEx formatLanguageSet(std::uint16_t set);
  static bool parseLanguageSet(const CoreLib::StrEx& text, std::uint16_t& set,
                               CoreLib::Language* first);

  DictType getType() const { return _type; }
  const DictVersion& getFormatVersion() const { return _formatVersion; }
  const DictVersion& getDataVersion() const { return _dataVersion; }
  CoreLib::Language getLanguage() const { return _language; }
  const CoreLib::Alphabet& getAlphabet() const { return *_alphabet; }
  std::uint32_t getFileSize() const { return _fileSize; }
  const std::u16string& getPath() const { return _path; }
  std::int64_t getFileTime() const { return _fileTime; }
  std::uint32_t getFlags() const { return _flags; }
  std::uint32_t getBaseEntryCount() const { return _baseEntryCount; }
  std::uint32_t getErrorCount() const { return _errorCount; }
  const CoreLib::StrEx& getTitle() const { return _title; }
  const CoreLib::StrEx& getShortDescription() const { return _shortDesc; }
  const CoreLib::StrEx& getComment() const { return _comment; }
  const CoreLib::StrEx& getHelp() const { return _help; }
  const CoreLib::StrEx& getFurtherText(int i) const { return _further[i]; }
  std::uint16_t getEntryLanguages() const { return _entryLanguages; }
  std::uint16_t getTranslationLanguages() const { return _translationLanguages; }
  std::uint32_t getComponentSize(int i) const { return _componentSizes[i]; }
  DictStatTable& getTable(int i) { return i < 4 ? _tables[i] : _gramTable; }
  GramCompositionTable& getGramTable() { return _gramTable; }

  // The stored name by which links and about pages name one dictionary of a view.
  const CoreLib::StrEx& getShortName() const { return _freeText; }
  void setShortName(const CoreLib::StrEx& text) { _freeText = text; }
  void setTitle(const CoreLib::StrEx& text) { _title = text; }
  void setShortDescription(const CoreLib::StrEx& text) { _shortDesc = text; }
  void setComment(const CoreLib::StrEx& text) { _comment = text; }
  void setHelp(const CoreLib::StrEx& text) { _help = text; }
  void setFurtherText(int i, const CoreLib::StrEx& text) { _further[i] = text; }
  void setDescription(const CoreLib::StrEx& text) { _desc = text; }
  void setEntryLanguages(std::uint16_t set) { _entryLanguages = set; }
  void setTranslationLanguages(std::uint16_t set) { _translationLanguages = set; }
  void setLanguage(CoreLib::Language language);
  void setFlags(std::uint32_t flags) { _flags = flags; }
  void setEntryCount(std::uint32_t count) { _entryCount = count; }
  void setBaseEntryCount(std::uint32_t count) { _baseEntryCount = count; }
  void setErrorCount(std::uint32_t count) { _errorCount = count; }

 protected:
  // The dictionary's own type, set by a concrete dictionary's constructor after the base
  // was cleared as a generic one: the versions follow the type, as a clear would set them.
  void setType(DictType type);
  // The current format version and the Russian data version registered for the type.
  void takeVersionsOfType();
  // The DICT_INFO head as one line, then an empty line.
  void writeInfoHead(CoreLib::COutBufFile& file);
  // Takes size, path and last-write time of a file the dictionary was read from.
  void takeFileDetails(std::u16string_view path, std::uint32_t size);

  std::uint32_t _fileSize = 0xFFFFFFFF;
  std::u16string _path;
  std::int64_t _fileTime = 0;
  DictType _type{DictType::all};
  DictVersion _formatVersion;
  DictVersion _dataVersion;
  CoreLib::StrEx _freeText;
  std::uint32_t _flags = 0;
  std::uint32_t _entryCount = 0;
  std::uint32_t _baseEntryCount = 0;
  std::uint32_t _errorCount = 0;
  std::uint32_t _further32 = 0;
  std::uint8_t _furtherByte = 5;
  std::uint16_t _further16 = 0;
  CoreLib::Language _language = CoreLib::LangRussian;
  std::uint16_t _entryLanguages = 0;
  std::uint16_t _translationLanguages = 0;
  std::uint64_t _entryZones = 0;
  std::uint64_t _topics = 0;
  std::uint16_t _headwordStyles = 0;
  std::uint32_t _partsOfSpeech = 0;
  std::uint64_t _grammemes = 0;
  CoreLib::StrEx _title;
  CoreLib::StrEx _shortDesc;
  CoreLib::StrEx _comment;
  CoreLib::StrEx _help;
  CoreLib::StrEx _further[kFurtherTexts];
  CoreLib::StrEx _desc;
  CoreLib::StrEx _css;
  DictStatTable _tables[4];
  GramCompositionTable _gramTable;
  const CoreLib::Alphabet* _alphabet;
  std::uint32_t _componentSizes[2] = {0, 0};
};

}  // namespace DictLib
