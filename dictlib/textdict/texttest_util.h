// A small text dictionary for the tests of text dictionaries and of the entry search. An
// entry is "key; further key ... = text": keys in the entry-key notation (stress marks,
// " [attributes]", "^homonym sense"), a text beginning "см. " refers to another entry.
#pragma once

#include <string>
#include <vector>

#include "corelib/Array.h"
#include "corelib/BufFile.h"
#include "dictlib/textdict/ComplexPhrase.h"
#include "dictlib/textdict/DictEntries.h"
#include "dictlib/textdict/TextDict.h"
#include "platform/Cp1251Literal.h"

namespace texttest {

using namespace CoreLib::literals;

class FixtureEntry : public DictLib::DictEntry {
 public:
  using DictEntry::DictEntry;

  CoreLib::CPtr<DictLib::DictEntry> create(const char* text,
                                           CoreLib::Language language) const override {
    CoreLib::CPtr<DictLib::DictEntry> entry(new FixtureEntry(language));
    if (!entry->setText(text)) return nullptr;
    return entry;
  }
  bool getHeadwords(CoreLib::Array<DictLib::Homonym>& out) const override {
    out.removeAll();
    for (const DictLib::Homonym& h : _further) out.add(h);
    return !out.isEmpty();
  }

 protected:
  bool parse() override {
    _further.removeAll();
    const int eq = _text.find(" = ");
    if (eq <= 0) return false;
    DictLib::TextList keys;
    DictLib::splitAtChars(_text.left(eq), keys, ";", true);
    for (int i = 0; i < keys.getSize(); ++i) {
      DictLib::Homonym h;
      if (!h.parseKey(keys[i])) return false;
      if (i == 0)
        key = h;
      else
        _further.add(h);
    }
    if (keys.isEmpty()) return false;
    _isReference = _text.mid(eq + 3).startsWith("см. "_w) ? 1 : 0;
    _statistics.languages = 1;
    _statistics.headwordStyles = _isReference ? 2 : 1;
    return true;
  }

 private:
  CoreLib::Array<DictLib::Homonym> _further;
};

class FixtureDict : public DictLib::TextDict {
 public:
  explicit FixtureDict(DictLib::COperationMeter* meter = nullptr) : TextDict(meter) {
    setType(DictLib::DictType::synonyms);
    clear();
    setEntryParser(new FixtureEntry(CoreLib::LangRussian));
  }

  // Imports the entries given, one line each, and sorts them.
  bool importLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) addEntry(line.c_str());
    getEntries().sort();
    return getEntryCount() > 0;
  }
  std::vector<std::string> bodies() {
    std::vector<std::string> out;
    for (int i = 0; i < static_cast<int>(getEntryCount()); ++i)
      out.push_back(getEntryBody(i).c_str());
    return out;
  }
};

// "text:kind" of every entry found, "@2" after those that are not from `first`.
inline std::vector<std::string> foundEntries(const DictLib::DictEntries& entries,
                                             const DictLib::TextDict* first) {
  std::vector<std::string> out;
  for (int i = 0; i < entries.getCount(); ++i) {
    const DictLib::DictEntries::Entry& e = entries.getEntry(i);
    out.push_back(std::string(e.key.getText().c_str()) + ":" + std::to_string(e.kind) +
                  (e.dictionary.get() == first ? "" : "@2"));
  }
  return out;
}

}  // namespace texttest
