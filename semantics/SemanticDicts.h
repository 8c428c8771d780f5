// The semantic dictionaries: synonyms, epithets (a word-pair dictionary of base and
// reverse entries) and explanations, each an XML dictionary with its type, its card
// maker and the four lists of elements that the detail levels 0, 1 and 2 drop.
#pragma once

#include <cstdint>

#include "semantics/XmlDict.h"

namespace SemanticsLib {

class SynonymDict : public XmlDict {
 public:
  explicit SynonymDict(DictLib::COperationMeter* meter = nullptr);
  bool supportsLinkExpansion() const override { return true; }
};

// A dictionary of base entries ("Entry") and reverse entries ("ReverseEntry").
class WordPairDict : public XmlDict {
 public:
  explicit WordPairDict(DictLib::COperationMeter* meter = nullptr);
  bool isWordPairDict() const override { return _wordPair != 0; }

 private:
  std::uint8_t _wordPair = 1;
};

class EpithetDict : public WordPairDict {
 public:
  explicit EpithetDict(DictLib::COperationMeter* meter = nullptr);
  bool supportsLinkExpansion() const override { return false; }
  // The rows name the reverse entries as such.
  void writeStatisticsXml(CoreLib::HtmlPage& page, bool showErrors) override;
};

class ExplanatoryDict : public XmlDict {
 public:
  explicit ExplanatoryDict(DictLib::COperationMeter* meter = nullptr);
  bool supportsLinkExpansion() const override { return true; }
};

}  // namespace SemanticsLib
