/*
 * Gives the help mode its names and QueryParameters its field list and its round trip with the
 * general settings. One _visit lists all eight fields with their store names in a fixed order.
 * exchange, toText and toHtml each pass their visitor through it, so store calls, text lines and
 * HTML rows all follow that order. loadDefaults and storeDefaults copy values from and into the
 * general settings singleton.
 */
#include "dictlib/query/QueryParameters.h"

#include "platform/Cp1251Literal.h"

namespace DictLib {

using namespace CoreLib::literals;

namespace {

// Rows are indexed by HelpMode value as code, short name and long name; an empty short name marks
// a mode that has none.
const NameForms kHelpRu[HelpMode::count] = {
    {"-", "", "нет"_w},
    {"и"_w, "инфо"_w, "информация"_w},
    {"о"_w, "", "описание"_w},
    {"?", "неизв."_w, "неизвестный"_w},
};
const NameForms kHelpEn[HelpMode::count] = {
    {"-", "", "none"},
    {"i", "info", "information"},
    {"d", "desc", "description"},
    {"?", "unkn.", "unknown"},
};
const NameTable kHelpNames{kHelpRu, kHelpEn, HelpMode::count, HelpMode::unknown};

}  // namespace

const NameTable& HelpMode::names() { return kHelpNames; }

CoreLib::StrEx toString(HelpMode mode) { return kHelpNames.format(mode.value); }

bool fromString(const char* text, HelpMode& mode) { return kHelpNames.parseInto(text, mode); }

// A field added here joins the exchange, text and HTML output at once; the name string is the
// store key, so renaming it loses values already stored under the old name.
template <typename Visitor>
void QueryParameters::_visit(Visitor&& v) {
  v("QueryLang", QueryLang);
  v("DictType", DictType);
  v("HelpMode", HelpMode);
  v("InterfaceLang", InterfaceLang);
  v("UseTransliteration", UseTransliteration);
  v("AccentOutput", AccentOutput);
  v("HasGroupsInWordList", HasGroupsInWordList);
  v("QueryText", QueryText);
}

bool QueryParameters::isValid() const {
  // A default-constructed set fails here because its DictType is all and its HelpMode is unknown,
  // so it stays invalid until it is loaded or read.
  return QueryLang <= CoreLib::LangLatin && DictType.value < DictLib::DictType::all &&
         HelpMode.value < DictLib::HelpMode::unknown && InterfaceLang <= CoreLib::LangLatin;
}

bool QueryParameters::loadDefaults() {
  const GeneralSettings& g = getGeneralSettings();
  QueryLang = g.DefaultDictLanguage;
  DictType = g.DefaultDictType;
  // The help mode is not kept in the settings and starts at none on every load.
  HelpMode = DictLib::HelpMode::none;
  InterfaceLang = g.InterfaceLanguage;
  UseTransliteration = g.UseTransliteration;
  AccentOutput = g.AccentOutput;
  HasGroupsInWordList = g.HasGroupsInWordList;
  QueryText.empty();
  return isValid();
}

// The help mode and query text are not written back, so a later loadDefaults resets them anyway.
void QueryParameters::storeDefaults() const {
  GeneralSettings& g = getGeneralSettings();
  g.DefaultDictLanguage = QueryLang;
  g.DefaultDictType = DictType;
  g.InterfaceLanguage = InterfaceLang;
  g.UseTransliteration = UseTransliteration;
  g.AccentOutput = AccentOutput;
  g.HasGroupsInWordList = HasGroupsInWordList;
}

bool QueryParameters::exchange(IQueryParameterStore* store, std::uint8_t mode) {
  // The result is true when any one field was exchanged.
  return exchangeFields([this](auto&& field) { _visit(field); }, store, mode);
}

CoreLib::StrEx QueryParameters::toText() const {
  return fieldsToText([this](auto&& field) { _visit(field); });
}

CoreLib::StrEx QueryParameters::toHtml() const {
  return fieldsToHtml([this](auto&& field) { _visit(field); });
}

}  // namespace DictLib
