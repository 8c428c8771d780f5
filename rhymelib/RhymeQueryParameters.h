// The parameters of one rhyme query: the dictionary file, the filters and limits of the
// search and the presentation switches of the result page. Filled from the rhyme
// settings, exchanged with the view's parameter store, dumped, and asked for the key
// under which a search result may be cached.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dictlib/query/QueryParameters.h"
#include "dictlib/results/ResultValueTypes.h"

namespace RhymeLib {

class RhymeQueryParameters : public DictLib::IQueryParameters {
 public:
  RhymeQueryParameters() = default;
  RhymeQueryParameters(const RhymeQueryParameters&) = default;
  RhymeQueryParameters& operator=(const RhymeQueryParameters&) = default;
  ~RhymeQueryParameters() = default;

  // A known frequency type and a sort key.
  bool isValid() const override;
  // Every value from the rhyme settings, but results as HTML off and the colouring
  // field left alone; true.
  bool loadDefaults() override;
  // Every value back into the rhyme settings.
  void storeDefaults() const override;
  // The nineteen named values in field order; true when any was exchanged.
  bool exchange(DictLib::IQueryParameterStore* store, std::uint8_t mode) override;
  CoreLib::StrEx toText() const override;
  CoreLib::StrEx toHtml() const override;
  // "quality,POS,syllables,bVariants,frequencyType,showCognateWords" and their values.
  CoreLib::StrEx getCacheKeyNames() const override;
  CoreLib::StrEx getCacheKeyValues() const override;

  std::u16string getDictFileName() const { return DictFileName; }
  // For a value outside what the search can use, the allowed values as text; null when
  // it fits (see RhymeSettings.h). Asked by the value's parameter name.
  const char* outOfRange(std::string_view name) const;

  // Every field but the colouring field.
  bool operator==(const RhymeQueryParameters& other) const;
  bool operator!=(const RhymeQueryParameters& other) const { return !(*this == other); }

  std::u16string DictFileName;
  PhoneticsLib::RhymeQualityLevel Quality{PhoneticsLib::RhymeQualityLevel::unknown};
  DictLib::ByteRange Badness{0, 0};
  DictLib::PartOfSpeechClass PartOfSpeech{DictLib::PartOfSpeechClass::any};
  DictLib::IntRange Syllables{0, 0};
  DictLib::FrequencyType FrequencyType{DictLib::FrequencyType::unknown};
  bool VariantsSearch = false;
  std::int32_t MaxRhymesCount = 0;
  bool RhymesRefining = false;
  bool YoCorrection = false;
  DictLib::SortOrder Sorting;
  bool AscendingOrder = false;
  bool CognateWordsShow = false;
  bool InLineShow = false;
  bool TranscriptionShow = false;
  bool GramInfoShow = false;
  bool GramInfoTooltipShow = false;
  bool ResultsOutputAsHtml = false;
  // Handed to the item writer of the result list; neither exchanged nor compared.
  DictLib::WordField ColoringField{DictLib::WordField::none};
  bool IsSearchCached = false;

 private:
  template <typename Visitor>
  void _visit(Visitor&& v);
  template <typename Visitor>
  void _visit(Visitor&& v) const {
    const_cast<RhymeQueryParameters*>(this)->_visit(std::forward<Visitor>(v));
  }
};

}  // namespace RhymeLib
