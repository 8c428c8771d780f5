// One entry of an XML dictionary: an XML element whose root names its kind, whose first
// "Heading" element gives the headword (with its homonym number in "hom") and whose
// "Paradigm" after the heading may give the headword's grammatical labels.
#pragma once

#include <cstdint>

#include "dictlib/textdict/DictEntry.h"

namespace SemanticsLib {

enum EntryKind : std::uint8_t {
  EntryMain = 0,     // "Entry"
  EntryReverse = 1,  // "ReverseEntry": a reverse entry of a word-pair dictionary
  EntryLink = 2,     // "LinkEntry": refers to other entries
  EntryVariant = 3,  // "VariantEntry": a variant form of a headword
  EntryNone = 4,
};

// Exact, case-sensitive; EntryNone for any other name.
EntryKind entryKindFromName(const char* name);
// The root name of kinds 0 to 3; std::invalid_argument for any other.
const char* entryKindName(EntryKind kind);

class XmlDictEntry : public DictLib::DictEntry {
 public:
  explicit XmlDictEntry(CoreLib::Language language) : DictEntry(language) {}

  CoreLib::CPtr<DictLib::DictEntry> create(const char* text,
                                           CoreLib::Language language) const override;
  // The keys of the second and later headings before the first sub-entry; false when one
  // of them is unusable (that ends the scan) or there is none.
  bool getHeadwords(CoreLib::Array<DictLib::Homonym>& out) const override;

  EntryKind kind = EntryNone;

 protected:
  bool parse() override;
};

}  // namespace SemanticsLib
