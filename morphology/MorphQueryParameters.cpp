/*
 * Implements the grammatical page's query parameters. One field list drives their exchange with a
 * parameter store and their text and HTML dumps. Loading and storing defaults copy them field by
 * field from and to the word-form settings singleton. The cache key pairs a fixed list of names
 * with matching values. The grammatical filter set by a link is kept apart from the listed fields,
 * and changing it clears any chosen lemma.
 */
#include "morphology/MorphQueryParameters.h"

#include "corelib/DelimitedList.h"

namespace DictLib {

// The single list of names and fields that exchange, toText and toHtml walk. A field added here
// reaches all three, in this order.
template <typename Visitor>
void MorphQueryParameters::_visit(Visitor&& v) {
  v("MorphMode", MorphMode);
  v("PartOfSpeechCount", PartOfSpeechCount);
  v("PartOfSpeech", PartOfSpeech);
  v("Syllables", Syllables);
  v("FrequencyType", FrequencyType);
  v("LemmasSearch", LemmasSearch);
  v("YoVariantsSearch", YoVariantsSearch);
  v("VariantMaxCount", VariantMaxCount);
  v("FormId", FormId);
  v("Sorting", Sorting);
  v("AscendingOrder", AscendingOrder);
  v("TranscriptionsShow", TranscriptionsShow);
  v("GrammarToolTipsShow", GrammarToolTipsShow);
  v("IsSearchCached", IsSearchCached);
}

bool MorphQueryParameters::isValid() const {
  return MorphMode.value < MorphSearchMode::notSet && PartOfSpeechCount.value != 0 &&
         (PartOfSpeech.value <= PartOfSpeechCount.value ||
          PartOfSpeech.value == PartOfSpeechCategory::any) &&
         Sorting.key.value < WordField::none;
}

bool MorphQueryParameters::loadDefaults() {
  const MorphSettings& s = MorphSettings::instance();
  MorphMode = s.MorphDefaultMode;
  PartOfSpeechCount = s.MorphDefaultPartOfSpeechCount;
  PartOfSpeech = s.MorphDefaultPartOfSpeech;
  Syllables = s.MorphDefaultSyllables;
  FrequencyType = s.MorphDefaultFrequencyType;
  LemmasSearch = s.MorphDefaultLemmasSearch;
  YoVariantsSearch = s.MorphDefaultYoVariantsSearch;
  VariantMaxCount = s.MorphVariantMaxCount;
  Sorting = s.MorphSorting;
  AscendingOrder = s.MorphAscendingOrder;
  TranscriptionsShow = s.MorphDefaultTranscriptionsShow;
  GrammarToolTipsShow = s.MorphDefaultGrammarToolTipsShow;
  IsSearchCached = s.MorphIsSearchCached;
  // A chosen lemma is never a default, so it is cleared here, and storeDefaults never writes it.
  FormId = DictLib::FormId();
  return isValid();
}

void MorphQueryParameters::storeDefaults() const {
  MorphSettings& s = MorphSettings::instance();
  s.MorphDefaultMode = MorphMode;
  s.MorphDefaultPartOfSpeechCount = PartOfSpeechCount;
  s.MorphDefaultPartOfSpeech = PartOfSpeech;
  s.MorphDefaultSyllables = Syllables;
  s.MorphDefaultFrequencyType = FrequencyType;
  s.MorphDefaultLemmasSearch = LemmasSearch;
  s.MorphDefaultYoVariantsSearch = YoVariantsSearch;
  s.MorphVariantMaxCount = VariantMaxCount;
  s.MorphSorting = Sorting;
  s.MorphAscendingOrder = AscendingOrder;
  s.MorphDefaultTranscriptionsShow = TranscriptionsShow;
  s.MorphDefaultGrammarToolTipsShow = GrammarToolTipsShow;
  s.MorphIsSearchCached = IsSearchCached;
}

bool MorphQueryParameters::exchange(IQueryParameterStore* store, std::uint8_t mode) {
  return exchangeFields([this](auto&& field) { _visit(field); }, store, mode);
}

CoreLib::StrEx MorphQueryParameters::toText() const {
  return fieldsToText([this](auto&& field) { _visit(field); });
}

CoreLib::StrEx MorphQueryParameters::toHtml() const {
  return fieldsToHtml([this](auto&& field) { _visit(field); });
}

CoreLib::StrEx MorphQueryParameters::getCacheKeyNames() const {
  CoreLib::DelimitedList list(',');
  // The last two names match values that getCacheKeyValues adds only when a lemma is chosen.
  for (const char* name : {"mode", "POS", "syllables", "freqType", "bLemmas", "bYoVariants",
                           "bTranscription", "lemmaID", "formIndex"})
    list.append(name);
  return list.getText();
}

CoreLib::StrEx MorphQueryParameters::getCacheKeyValues() const {
  CoreLib::DelimitedList list(',');
  list.append(toString(MorphMode));
  // A part of speech equal to the count is keyed as "*"; any other value is keyed by the letter of
  // its Russian name.
  if (PartOfSpeech.value == PartOfSpeechCount.value)
    list.append("*");
  else
    list.append(PartOfSpeechCategory::names().row(PartOfSpeech, CoreLib::LangRussian).getLetter());
  list.addValue(Syllables);
  list.addValue(FrequencyType);
  list.appendBool(LemmasSearch);
  list.appendBool(YoVariantsSearch);
  list.appendBool(TranscriptionsShow);
  if (hasLemma()) {
    list.appendUInt(FormId.lemmaId);
    list.appendUInt(FormId.formIndex);
  }
  return list.getText();
}

DGramInfo MorphQueryParameters::gramFilter() const {
  if (hasLemma()) return DGramInfo();
  if (_gramFilter.hasPartOfSpeech()) return _gramFilter;
  if (PartOfSpeech.value < PartOfSpeechCount.value) return PartOfSpeech.getGramInfo();
  return DGramInfo();
}

bool MorphQueryParameters::setGramFilter(const DGramInfo& filter) {
  if (_gramFilter == filter) return false;
  // The chosen lemma is dropped because gramFilter ignores the filter while a lemma is chosen.
  FormId = DictLib::FormId();
  _gramFilter = filter;
  PartOfSpeech.setFromGramInfo(filter);
  return true;
}

}  // namespace DictLib
