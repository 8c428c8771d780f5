// The description of a rhyme dictionary ("rus_rhymes.dic", type 13): the dictionary
// base and the rhyme header (RhymeHeader), which is stored right after the description
// (or after the style sheet when the dictionary has one).
#pragma once

#include <cstdint>

#include "dictlib/dictionary/Dict.h"
#include "rhymelib/RhymeHeader.h"

namespace RhymeLib {

class RhymeDictInfo : public DictLib::DictEx, public RhymeHeader {
 public:
  RhymeDictInfo();

  // The base's description, then the header and its open checks.
  bool read(DictLib::CInpZipFile& reader) override;
  // The base's description (and style sheet), then the header.
  bool write(DictLib::COutZipFile& writer) override;
  // The base's, then the counts and the statistics of the header; the limits stay.
  void clearStatistics() override;
  bool exportText(CoreLib::COutBufFile& file) override;
  void appendStatisticsText(CoreLib::StrEx& text) override;
  void clearData() override;

  // The base's entry count: the words of the dictionary.
  std::uint32_t getWordCount() const { return _entryCount; }
};

}  // namespace RhymeLib
