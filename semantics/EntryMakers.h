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
  // The brief and minimal levels drop the labels, but a label that changes what the
  // words mean stays: a sense's relation other than a plain synonym ("сходный термин",
  // "связанный термин") or its register, and a word's register ("прост."). Without them a
  // similar term reads as a synonym. They are kept as "SenseLabel" and "WordLabel"
  // elements, which no detail level names.
  bool applyDetailLevel(XmlDocument& document, bool keepHeading, bool dropLinkLists,
                        bool focusOnSense, int senseNumber) override;
};

// Marks the query among the sub-entry headings and close headwords; shows frequency
// levels.
class ExplanatoryEntryMaker : public HtmlEntryMaker {
 public:
  explicit ExplanatoryEntryMaker(XmlDict* dictionary);
  // Only headings outside the sub-entries count.
  bool hasHeadingStructure(XmlDocument& document) override;
};

}  // namespace SemanticsLib
