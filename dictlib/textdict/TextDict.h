// The dictionary whose data is a list of entries held as text. Each stored entry is one
// string: the search key of its headword, "#", and the entry's source text as it stood in
// the dictionary's text source. The format of the source text belongs to the entry parser
// of the concrete dictionary (a DictEntry). The entries are a string array in entry
// order, stored as component 2 of the dictionary's container.
//
// Text form: one entry per line, or, with the description flag kBlankLineEntries, entries
// of several lines separated by blank lines.
#pragma once

#include <cstdint>
#include <vector>

#include "corelib/FastObject.h"
#include "dictlib/dictionary/Dict.h"
#include "dictlib/strarrays/ZipStrArray.h"
#include "dictlib/textdict/DictEntry.h"
#include "dictlib/textdict/Homonym.h"

namespace DictLib {

class TextDict;

// The entries of a text dictionary, ordered by their keys and, among equal keys, by their
// parsed entries.
class EntryStrArray : public ZipStrArray {
 public:
  EntryStrArray(TextDict& owner, CoreLib::PrivateHeap& heap);

  // Two stored strings order by their keys (the text before the separator) in alphabet
  // order, each key taken with its separator: this is the order of the stored strings
  // themselves wherever the keys differ (a key that is the start of another sorts after
  // it when the other goes on with a blank), so the container's block prefixes lead every
  // lookup to the right block. Equal keys order by the parsed entries, equal when either
  // does not parse. A string without a separator (a prefix looked up) compares as it
  // stands, so it comes before every entry that starts with it.
  int compareEntries(const char* a, const char* b) const;

  int find(const char* key, int from, int to) override;
  int lowerBound(const char* key, int from, int to) override;
  // An array still attached to its container is std::invalid_argument.
  void sort() override;
  bool isSorted() override;

  char getSeparator() const { return _separator; }

 private:
  char _separator = DictEntry::kSeparator;
  TextDict& _owner;
};

class TextDict : public DictEx {
 public:
  // Description flag: the text form separates entries by blank lines.
  static constexpr std::uint32_t kBlankLineEntries = 0x40;
  // Block size of the stored entries.
  static constexpr std::uint32_t kEntryBlockSize = 131070;

  explicit TextDict(COperationMeter* meter = nullptr);
  ~TextDict() override;

  // Description and style sheet, then the entries; a dictionary loaded fully unpacks
  // every block at once.
  bool read(CInpZipFile& reader) override;
  bool isDamaged() const override;
  bool write(COutZipFile& writer) override;
  // Every entry of the source (blocks of lines with kBlankLineEntries, else lines) goes
  // to addEntry; a rejected entry is counted as an error and skipped. The last block is
  // kept when no blank line follows it. True when the dictionary then has entries.
  bool importText(CoreLib::CInpBufFile& file) override;
  bool exportText(CoreLib::COutBufFile& file) override;
  void writeStatisticsXml(CoreLib::HtmlPage& page, bool showErrors) override;
  COperationMeter* setMeter(COperationMeter* meter) override;
  std::uint32_t getEntryCount() override;
  // The headword of entry i; an entry that no longer parses is std::invalid_argument.
  Phrase getEntry(int index) override;
  bool calculateStatistics() override;
  void clearData() override;

  // The source text of stored entry i (after its first separator).
  virtual CoreLib::StrEx getEntryBody(int index);
  virtual bool isWordPairDict() const { return false; }
  // The index of the first entry whose parsed key equals the key; -1 when none.
  virtual int findEntry(const Homonym& key);
  // Every entry whose parsed key equals the key, in stored order: a key without stress
  // names each homograph ("молодец": мо́лодец and молоде́ц).
  std::vector<int> findEntries(const Homonym& key, bool firstOnly = false);

  // Parses the source text and stores the entry. Only a fully loaded dictionary takes
  // entries (std::invalid_argument otherwise).
  bool addEntry(const char* sourceText);

  // The parser is owned by the dictionary from now on.
  void setEntryParser(DictEntry* parser) { _entryParser = parser; }
  DictEntry* getEntryParser() const { return _entryParser.get(); }
  EntryStrArray& getEntries() { return _entries; }

 protected:
  // Adds an entry's statistics record with the weight to the description's tables and
  // union sets.
  void addStatistics(const EntryStatistics& statistics, std::int32_t weight);

 private:
  DictEntry& parser();

  EntryStrArray _entries;
  CoreLib::CPtr<DictEntry> _entryParser;
};

}  // namespace DictLib
