/*
 * Holds the parameters of one rhyme query and moves them to and from the shared rhyme settings, a
 * parameter store and text or HTML. _visit names nineteen fields in one fixed order, and exchange,
 * toText and toHtml each pass it a visitor, so those three share its names and its order.
 * loadDefaults and storeDefaults copy the same fields to and from the settings singleton. The
 * cache key pairs a names list with a values list built in matching order.
 */
#include "rhymelib/RhymeQueryParameters.h"

#include "corelib/DelimitedList.h"
#include "rhymelib/RhymeSettings.h"

namespace RhymeLib {

// Adding a field here reaches exchange, toText and toHtml at once. ColoringField is not listed, so
// it is neither exchanged nor dumped.
template <typename Visitor>
void RhymeQueryParameters::_visit(Visitor&& v) {
  v("DictFileName", DictFileName);
  v("Quality", Quality);
  v("Badness", Badness);
  v("PartOfSpeech", PartOfSpeech);
  v("Syllables", Syllables);
  v("FrequencyType", FrequencyType);
  v("VariantsSearch", VariantsSearch);
  v("MaxRhymesCount", MaxRhymesCount);
  v("RhymesRefining", RhymesRefining);
  v("YoCorrection", YoCorrection);
  v("Sorting", Sorting);
  v("AscendingOrder", AscendingOrder);
  v("CognateWordsShow", CognateWordsShow);
  v("InLineShow", InLineShow);
  v("TranscriptionShow", TranscriptionShow);
  v("GramInfoShow", GramInfoShow);
  v("GramInfoTooltipShow", GramInfoTooltipShow);
  v("ResultsOutputAsHtml", ResultsOutputAsHtml);
  v("IsSearchCached", IsSearchCached);
}

// The name is matched literally against the visited names. Only these three parameters have a
// range check; any other name gives null.
const char* RhymeQueryParameters::outOfRange(std::string_view name) const {
  if (name == "Syllables") return syllablesOutOfRange(Syllables);
  if (name == "Badness") return badnessOutOfRange(Badness);
  if (name == "MaxRhymesCount") return maxCountOutOfRange(MaxRhymesCount);
  return nullptr;
}

bool RhymeQueryParameters::isValid() const {
  // The unknown and none enumerators act as bounds, so a value at or past either one is invalid.
  return FrequencyType.value < DictLib::FrequencyType::unknown &&
         Sorting.key.value < DictLib::WordField::none;
}

bool RhymeQueryParameters::loadDefaults() {
  const RhymeSettings& s = RhymeSettings::instance();
  DictFileName = s.DictFileName;
  Quality = s.Quality;
  Badness = s.Badness;
  PartOfSpeech = s.PartOfSpeech;
  Syllables = s.Syllables;
  FrequencyType = s.FrequencyType;
  VariantsSearch = s.VariantsSearch;
  // The settings call these two RhymeMaxCount and RhymeRefining.
  MaxRhymesCount = s.RhymeMaxCount;
  RhymesRefining = s.RhymeRefining;
  YoCorrection = s.YoCorrection;
  Sorting = s.Sorting;
  AscendingOrder = s.AscendingOrder;
  CognateWordsShow = s.CognateWordsShow;
  InLineShow = s.InLineShow;
  TranscriptionShow = s.TranscriptionShow;
  GramInfoShow = s.GramInfoShow;
  GramInfoTooltipShow = s.GramInfoTooltipShow;
  // This is forced off on load, although storeDefaults writes it back.
  ResultsOutputAsHtml = false;
  IsSearchCached = s.IsSearchCached;
  return true;
}

void RhymeQueryParameters::storeDefaults() const {
  RhymeSettings& s = RhymeSettings::instance();
  s.DictFileName = DictFileName;
  s.Quality = Quality;
  s.Badness = Badness;
  s.PartOfSpeech = PartOfSpeech;
  s.Syllables = Syllables;
  s.FrequencyType = FrequencyType;
  s.VariantsSearch = VariantsSearch;
  s.RhymeMaxCount = MaxRhymesCount;
  s.RhymeRefining = RhymesRefining;
  s.YoCorrection = YoCorrection;
  s.Sorting = Sorting;
  s.AscendingOrder = AscendingOrder;
  s.CognateWordsShow = CognateWordsShow;
  s.InLineShow = InLineShow;
  s.TranscriptionShow = TranscriptionShow;
  s.GramInfoShow = GramInfoShow;
  s.GramInfoTooltipShow = GramInfoTooltipShow;
  s.ResultsOutputAsHtml = ResultsOutputAsHtml;
  s.IsSearchCached = IsSearchCached;
}

bool RhymeQueryParameters::exchange(DictLib::IQueryParameterStore* store, std::uint8_t mode) {
  // The lambda hands each visitor to _visit, so the helper meets the fields in _visit's order.
  return exchangeFields([this](auto&& field) { _visit(field); }, store, mode);
}

CoreLib::StrEx RhymeQueryParameters::toText() const {
  // Inside a const method this calls the const _visit overload.
  return fieldsToText([this](auto&& field) { _visit(field); });
}

CoreLib::StrEx RhymeQueryParameters::toHtml() const {
  return fieldsToHtml([this](auto&& field) { _visit(field); });
}

CoreLib::StrEx RhymeQueryParameters::getCacheKeyNames() const {
  CoreLib::DelimitedList list(',');
  // Names and values are matched by position, so this list must keep the order of
  // getCacheKeyValues.
  for (const char* name :
       {"quality", "POS", "syllables", "bVariants", "frequencyType", "showCognateWords"})
    list.append(name);
  return list.getText();
}

CoreLib::StrEx RhymeQueryParameters::getCacheKeyValues() const {
  // Badness, MaxRhymesCount, Sorting and the display switches other than CognateWordsShow are
  // absent, so queries that differ only in them get the same key.
  CoreLib::DelimitedList list(',');
  list.append(DictLib::toString(Quality));
  list.append(DictLib::toString(PartOfSpeech));
  list.addValue(Syllables);
  list.appendBool(VariantsSearch);
  list.addValue(FrequencyType);
  list.appendBool(CognateWordsShow);
  return list.getText();
}

bool RhymeQueryParameters::operator==(const RhymeQueryParameters& o) const {
  // ColoringField is not compared.
  return DictFileName == o.DictFileName && Quality == o.Quality && Badness == o.Badness &&
         PartOfSpeech == o.PartOfSpeech && Syllables == o.Syllables &&
         FrequencyType == o.FrequencyType && VariantsSearch == o.VariantsSearch &&
         MaxRhymesCount == o.MaxRhymesCount && RhymesRefining == o.RhymesRefining &&
         YoCorrection == o.YoCorrection && Sorting == o.Sorting &&
         AscendingOrder == o.AscendingOrder && CognateWordsShow == o.CognateWordsShow &&
         InLineShow == o.InLineShow && TranscriptionShow == o.TranscriptionShow &&
         GramInfoShow == o.GramInfoShow && GramInfoTooltipShow == o.GramInfoTooltipShow &&
         ResultsOutputAsHtml == o.ResultsOutputAsHtml && IsSearchCached == o.IsSearchCached;
}

}  // namespace RhymeLib
