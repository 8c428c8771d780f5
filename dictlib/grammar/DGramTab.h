// Grammatical code tables: the part-of-speech and grammeme names of one language, the
// list of grammatical infos that a dictionary's 16-bit grammatical codes index, the text
// forms of an info, and the language's rules for normalising an info for display and
// for agreement between two infos.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "corelib/FixedStr.h"
#include "corelib/StrEx.h"
#include "dictlib/grammar/DGramInfo.h"

namespace DictLib {

class CInpZipFile;
class COutZipFile;

class DGramTab {
 public:
  virtual ~DGramTab() = default;

  // Makes the info fit for display; the base table leaves it as it is.
  virtual bool normalize(DGramInfo& info) const;
  // Narrows `a` to what agrees with `b`; true when any category was taken over.
  virtual bool agree(DGramInfo& a, const DGramInfo& b) const;
  // Adds the genders to the plural codes of the adjective-like parts of speech.
  virtual bool addPluralGenders();

  // A new table for language 0 Russian, 1 English, 2 Ukrainian, 3 German; null otherwise.
  static std::unique_ptr<DGramTab> create(int language);
  // The name-only table of a language: 0 Russian, 2 Ukrainian, 3 German, else English.
  static const DGramTab& instance(int language);

  // The table that formats the grammar of forms handed out by the dictionary that
  // loaded last; true when it changed.
  static bool setCurrent(const DGramTab* table);
  static const DGramTab* current();

  int language() const { return _language; }
  int partOfSpeechCount() const { return _posCount; }
  int grammemeCount() const { return _grammemeCount; }
  bool hasLongNames() const { return _posLongNames != nullptr; }
  bool isVerbFamily(int partOfSpeech) const {
    return partOfSpeech >= 0 && partOfSpeech < 32 && (_verbFamily >> partOfSpeech) & 1;
  }
  // The index of a short part-of-speech or grammeme name; -1 when the table has none.
  int findPartOfSpeech(const char* name) const;
  int findGrammeme(const char* name) const;

  // The code list.
  int codeCount() const { return static_cast<int>(_codes.size()); }
  const std::vector<DGramInfo>& codes() const { return _codes; }
  void setCodes(std::vector<DGramInfo> codes) { _codes = std::move(codes); }
  // The info of a code below the code count; otherwise `out` is none and false.
  bool lookup(int code, DGramInfo& out) const;

  // Reads "name grammeme, grammeme, ..." (see the source for the rules); false, with
  // `out` none, when a name is unknown or, in strict mode, the part of speech is.
  bool parseGramInfo(const char* text, DGramInfo& out, bool strict) const;
  // Short names: the part of speech, a blank and the grammemes joined by ", ", highest
  // grammeme first; the line format of the code list's text.
  CoreLib::StrEx formatGramInfo(const DGramInfo& info) const;
  // The short grammeme names joined by ", ", cut to what the fixed string holds.
  CoreLib::StrT<64> formatGrammemes(std::uint64_t mask) const;
  CoreLib::StrEx getGrammemesText(std::uint64_t mask) const;
  // Long names (short ones where the table has none) joined by `separator`.
  CoreLib::StrEx grammemesToText(std::uint64_t mask, const char* separator) const;
  CoreLib::StrEx gramInfoToText(const DGramInfo& info, const char* separator) const;
  // An index at or above the count gives the name kept for any other part of speech.
  CoreLib::StrEx getPartOfSpeechName(int index) const;
  CoreLib::StrEx getPartOfSpeechLongName(int index) const;

  // The code list as container component `key`: raw 16-byte records. Reading fails on
  // a missing component or a size that is not a multiple of 16.
  bool readCodes(CInpZipFile& file, std::uint16_t key);
  bool writeCodes(COutZipFile& file, std::uint16_t key) const;
  // Code list files. The text has one formatGramInfo line per code; a line that does not
  // parse strictly throws std::invalid_argument. The data file holds the raw records; a
  // size that is not a multiple of 16 gives false. A failed load leaves the code list
  // empty; a successful one ends with addPluralGenders.
  bool loadText(std::u16string_view path);
  bool saveText(std::u16string_view path) const;
  bool loadData(std::u16string_view path);
  bool isValid() const;

 protected:
  struct Names {
    int language;
    int posCount;
    int grammemeCount;
    std::uint32_t verbFamily;
    const char* const* posNames;       // posCount + 1 entries
    const char* const* posLongNames;   // posCount + 1 entries, or null
    const char* const* grammemeNames;  // grammemeCount entries
    const char* const* grammemeLongNames;
  };
  explicit DGramTab(const Names& names);

  const char* posName(int index) const;
  const char* posLongName(int index) const;
  const char* grammemeName(int n) const { return _grammemeNames[n]; }
  const char* grammemeLongName(int n) const;
  std::vector<DGramInfo>& mutableCodes() { return _codes; }

 private:
  CoreLib::StrEx joinGrammemes(std::uint64_t mask, const char* separator, bool longNames) const;
  bool parseGrammemeList(const char* text, int length, std::uint64_t& mask) const;

  int _language;
  int _posCount;
  int _grammemeCount;
  std::uint32_t _verbFamily;
  const char* const* _posNames;
  const char* const* _posLongNames;
  const char* const* _grammemeNames;
  const char* const* _grammemeLongNames;
  std::vector<DGramInfo> _codes;
};

// Tables of the four languages. English and German keep the base rules.
class RusGramTab : public DGramTab {
 public:
  RusGramTab();
  bool normalize(DGramInfo& info) const override;
  bool agree(DGramInfo& a, const DGramInfo& b) const override;
  bool addPluralGenders() override;
};

class UkrGramTab : public DGramTab {
 public:
  UkrGramTab();
  bool normalize(DGramInfo& info) const override;
  bool agree(DGramInfo& a, const DGramInfo& b) const override;
  bool addPluralGenders() override;
};

class EngGramTab : public DGramTab {
 public:
  EngGramTab();
};

class GerGramTab : public DGramTab {
 public:
  GerGramTab();
};

// The grammar of a form as one text of the current table: empty when the info has no
// part of speech or no table is current. wordGramText and wordGramTextJoined normalise a
// copy of the info first; the joined form uses the long names and the separator.
CoreLib::StrEx wordGramText(const DGramInfo& info);
CoreLib::StrEx wordGramTextJoined(const DGramInfo& info, const char* separator);

}  // namespace DictLib
