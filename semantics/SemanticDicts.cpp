/*
 * Builds the semantic dictionaries by fixing each one's type, installing an entry maker where the
 * class has its own, and handing that maker its element lists. The lists helper packs four
 * comma-separated strings into one array. EpithetDict also writes its own statistics table,
 * splitting the entries into base and reverse ones.
 */
#include "semantics/SemanticDicts.h"

#include "corelib/HtmlPage.h"
#include "platform/Cp1251Literal.h"
#include "semantics/EntryMakers.h"

using namespace CoreLib::literals;

namespace SemanticsLib {

namespace {

CoreLib::Array<CoreLib::StrEx> lists(const char* a, const char* b, const char* c, const char* d) {
  CoreLib::Array<CoreLib::StrEx> l;
  // Each argument becomes one element even when it is empty, so the array always holds four lists;
  // every dictionary here passes an empty fourth.
  for (const char* s : {a, b, c, d}) l.add(CoreLib::StrEx(s));
  return l;
}

}  // namespace

SynonymDict::SynonymDict(DictLib::COperationMeter* meter) : XmlDict(meter) {
  setType(DictLib::DictType::synonyms);
  setEntryMaker(std::make_unique<SynonymEntryMaker>(this));
  getEntryMaker().setElementLists(lists(
      "CloseHeadwords,PhraseWordSets,Entry/LinkSense,HeadingVariant,Optionals,Variants,wv,hwv,v,"
      "o,SubPhrases,p",
      "Labels,ls,lt,Context,wGram,gov,g,Definition,Cite,Entry/Links", "Entry/PhraseLinks,Comment",
      ""));
}

// Sets neither a type nor a maker. EpithetDict sets its type, and it puts its element lists on the
// maker it already has, since it installs none.
WordPairDict::WordPairDict(DictLib::COperationMeter* meter) : XmlDict(meter) {}

EpithetDict::EpithetDict(DictLib::COperationMeter* meter) : WordPairDict(meter) {
  setType(DictLib::DictType::epithets);
  getEntryMaker().setElementLists(lists("PhraseWordSet,LogicalWordSet",
                                        "Definition,Context,Usage,l,lg,ls",
                                        "CiteWordSet,Cite,Authors,a,@count", ""));
}

void EpithetDict::writeStatisticsXml(CoreLib::HtmlPage& page, bool showErrors) {
  page.beginTable("", "dictInfo");
  page.writeNumberRow("Статьи"_w, static_cast<std::int32_t>(_entryCount));
  page.writeNumberRow("<i>базовые</i>"_w, static_cast<std::int32_t>(_baseEntryCount));
  // Reverse entries have no count of their own: they are the total less the base entries.
  page.writeNumberRow("<i>обратные</i>"_w,
                      static_cast<std::int32_t>(_entryCount - _baseEntryCount));
  // The errors row is written only when errors are asked for and at least one was counted.
  if (showErrors && _errorCount > 0)
    page.writeNumberRow("Ошибки"_w, static_cast<std::int32_t>(_errorCount), true);
  page.endTable();
}

ExplanatoryDict::ExplanatoryDict(DictLib::COperationMeter* meter) : XmlDict(meter) {
  setType(DictLib::DictType::explanatory);
  setEntryMaker(std::make_unique<ExplanatoryEntryMaker>(this));
  getEntryMaker().setElementLists(
      lists("Context,com,rem,Style,Subject,Phrases,Derivates",
            "e,Example,ExamWords,ExamGroups,Cite,ImperfectiveVerbs", "Etymology,EncyclInfo,Paradigm,g,Gov",
            ""));
}

}  // namespace SemanticsLib
