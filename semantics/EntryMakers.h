// The card makers of the synonym and the explanatory dictionaries.
#pragma once

#include "semantics/HtmlEntryMaker.h"

namespace SemanticsLib {

// Marks the query among the synonyms of a row, every occurrence, and never a sense.
class SynonymEntryMaker : public HtmlEntryMaker {
 public:
  explicit SynonymEntryMaker(XmlDict* dictionary);
  bool markQueryWord(XmlDocument& document, const DictLib::Phrase& phrase,
                     int senseNumber) override;
};

// Marks the query among the sub-entry headings and close headwords; shows frequency
// levels.
class ExplanatoryEntryMaker : public HtmlEntryMaker {
 public:
  explicit ExplanatoryEntryMaker(XmlDict* dictionary);
};

}  // namespace SemanticsLib
