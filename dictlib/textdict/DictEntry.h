// One entry of a text dictionary and the parser of its source text. A concrete dictionary
// derives its entry kind from DictEntry: `parse` reads the text into the key, the
// reference flag and the statistics record, and `create` makes a new parsed entry of the
// same kind. The dictionary keeps one such object as its parser and reuses it for every
// parse, so what a parse leaves in it is valid until the next one.
#pragma once

#include <cstdint>

#include "corelib/Array.h"
#include "corelib/FastObject.h"
#include "corelib/Language.h"
#include "corelib/StrEx.h"
#include "dictlib/textdict/Homonym.h"

namespace DictLib {

// What an entry adds to its dictionary's statistics.
struct EntryStatistics {
  std::uint16_t languages = 0;             // bit n: language n
  std::uint16_t translationLanguages = 0;  // bit n: language n
  std::uint64_t entryZones = 0;
  std::uint64_t topics = 0;
  std::uint16_t headwordStyles = 0;
  std::uint32_t partsOfSpeech = 0;
  std::uint64_t grammemes = 0;
};

class DictEntry : public virtual CoreLib::CFastObject {
 public:
  // The separator of the search key and the source text in a stored entry.
  static constexpr char kSeparator = '#';

  explicit DictEntry(CoreLib::Language language) : _language(language) {}
  ~DictEntry() override = default;

  // A new parsed entry of the same kind; null when the text does not parse.
  virtual CoreLib::CPtr<DictEntry> create(const char* text, CoreLib::Language language) const = 0;
  // The entry's further headwords; the base has none.
  virtual bool getHeadwords(CoreLib::Array<Homonym>& out) const;

  // Parses the text. An empty text, or one that does not parse, gives false and leaves
  // the entry empty; the same text again gives true without a second parse.
  bool setText(const char* text);
  // The search key of the headword, "#", the source text.
  CoreLib::StrEx toStoredText() const;
  bool isEmpty() const { return key.getText().isEmpty() || _text.isEmpty(); }
  // Key order, then the further headwords, then the texts; an empty entry on either side
  // is std::invalid_argument.
  int compare(const DictEntry& other) const;

  CoreLib::Language getLanguage() const { return _language; }
  const CoreLib::StrEx& getText() const { return _text; }
  bool isReference() const { return _isReference != 0; }
  const EntryStatistics& getStatistics() const { return _statistics; }

  Homonym key;

 protected:
  // Reads _text into key, _isReference and _statistics, which are reset before.
  virtual bool parse() = 0;

  CoreLib::Language _language;
  EntryStatistics _statistics;
  std::uint8_t _isReference = 0;
  CoreLib::StrEx _text;

 private:
  // Headword, homonym number, then stress marks.
  static int compareKeys(const Homonym& a, const Homonym& b);
};

}  // namespace DictLib
