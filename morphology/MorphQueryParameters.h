// The per-query parameters of the grammatical page: search mode, part-of-speech filter,
// syllables, frequency, lemma and ё switches, result limit, the chosen lemma, sort
// order and presentation switches; exchanged with the view's filter panel, dumped, and
// turned into the key of the search cache. Beside them, unnamed, the grammatical
// filter that a link can set.
#pragma once

#include <cstdint>

#include "corelib/IniFile.h"
#include "dictlib/grammar/DGramInfo.h"
#include "dictlib/grammar/FormAndLemma.h"
#include "dictlib/query/QueryParameters.h"
#include "dictlib/results/ResultValueTypes.h"
#include "morphology/MorphSettings.h"

namespace DictLib {

class MorphQueryParameters : public IQueryParameters {
 public:
  MorphQueryParameters() = default;
  MorphQueryParameters(const MorphQueryParameters&) = default;
  MorphQueryParameters& operator=(const MorphQueryParameters&) = default;
  ~MorphQueryParameters() = default;

  // A set mode, a part-of-speech count, a part of speech within it (or any) and a sort
  // key.
  bool isValid() const override;
  // From the word-form settings; no lemma chosen.
  bool loadDefaults() override;
  // Back into the word-form settings (not the chosen lemma, the filter, the file names
  // or the minimum pattern length).
  void storeDefaults() const override;
  bool exchange(IQueryParameterStore* store, std::uint8_t mode) override;
  CoreLib::StrEx toText() const override;
  CoreLib::StrEx toHtml() const override;
  CoreLib::StrEx getCacheKeyNames() const override;
  // The chosen lemma's id and form index only when a lemma is chosen.
  CoreLib::StrEx getCacheKeyValues() const override;

  // The filter of the query: none while a lemma is chosen; else the explicit filter
  // when it names a part of speech, else the category's when it lies within the count.
  DGramInfo gramFilter() const;
  // Makes `filter` the explicit filter (dropping a chosen lemma) and its category the
  // part of speech; false when it already was the filter.
  bool setGramFilter(const DGramInfo& filter);
  bool hasLemma() const { return !FormId.isNone(); }

  MorphSearchMode MorphMode{MorphSearchMode::notSet};
  PartOfSpeechCategory PartOfSpeechCount{24};
  PartOfSpeechCategory PartOfSpeech{PartOfSpeechCategory::any};
  IntRange Syllables{0, 0};
  DictLib::FrequencyType FrequencyType{DictLib::FrequencyType::unknown};
  bool LemmasSearch = false;
  bool YoVariantsSearch = false;
  std::int32_t VariantMaxCount = 0;
  DictLib::FormId FormId;
  SortOrder Sorting;
  bool AscendingOrder = false;
  bool TranscriptionsShow = false;
  bool GrammarToolTipsShow = false;
  bool IsSearchCached = false;

 private:
  template <typename Visitor>
  void _visit(Visitor&& v);
  template <typename Visitor>
  void _visit(Visitor&& v) const {
    const_cast<MorphQueryParameters*>(this)->_visit(std::forward<Visitor>(v));
  }

  DGramInfo _gramFilter;
};

}  // namespace DictLib

namespace CoreLib {
// A chosen form as the decimal number (form index << 24) | lemma id.
template <>
struct IniValueText<DictLib::FormId> {
  static StrEx write(const DictLib::FormId& id) { return toString(id.pack(), 10); }
  static bool read(const StrEx& text, DictLib::FormId& id) {
    std::uint32_t packed = 0;
    if (!text.toULong(packed, 10)) return false;
    id = DictLib::FormId::unpack(packed);
    return true;
  }
};
}  // namespace CoreLib
