/*
 * Checks `QueryParameters`: defaults and validity, the byte-exact text and HTML dumps, and the
 * parsing of `HelpMode` names. It also covers value exchange with a `MapParameterStore` in each
 * direction, and `storeDefaults` writing into the shared general settings and back.
 */
#include "dictlib/query/QueryParameters.h"

#include <gtest/gtest.h>

#include "dictlib/query/ParameterStoreTesting.h"
#include "dictlib/settings/IniStoreTesting.h"
#include "platform/Cp1251Literal.h"

using namespace DictLib;
using CoreLib::StrEx;
using namespace CoreLib::literals;
using IniTesting::MapParameterStore;

namespace {

// This is the set `loadDefaults` is expected to give; `ValidOnlyOnceLoaded` compares the two by
// text dump.
QueryParameters defaultSet() {
  QueryParameters p;
  p.QueryLang = CoreLib::LangRussian;
  p.DictType = DictType::rhymes;
  p.HelpMode = HelpMode::none;
  p.InterfaceLang = CoreLib::LangRussian;
  p.UseTransliteration = false;
  p.AccentOutput = AccentOutputMode::color;
  p.HasGroupsInWordList = true;
  return p;
}

TEST(QueryParameters, ValidOnlyOnceLoaded) {
  QueryParameters p;
  EXPECT_FALSE(p.isValid());
  EXPECT_EQ(p.QueryLang, CoreLib::LangNotSet);
  EXPECT_EQ(p.DictType, DictType::all);
  EXPECT_EQ(p.HelpMode, HelpMode::unknown);
  // A default-built set is invalid until `loadDefaults` fills it.
  ASSERT_TRUE(p.loadDefaults());
  EXPECT_EQ(p.HelpMode, HelpMode::none);
  EXPECT_EQ(p.toText(), defaultSet().toText());
  p.AccentOutput = AccentOutputMode::notSet;
  // `AccentOutput` may be `notSet` in a valid set, but `DictType` may not be `all`.
  EXPECT_TRUE(p.isValid());
  p.DictType = DictType::all;
  EXPECT_FALSE(p.isValid());
}

TEST(QueryParameters, DumpsByteForByte) {
  QueryParameters p = defaultSet();
  EXPECT_EQ(p.toText(),
            StrEx("QueryLang=ru\nDictType=R\nHelpMode=-\nInterfaceLang=ru\nUseTransliteration=-\n"
                  "AccentOutput=c\nHasGroupsInWordList=+\nQueryText=\n"));
  StrEx expected;
  for (const char* pair :
       {"QueryLang=ru", "DictType=R", "HelpMode=-", "InterfaceLang=ru", "UseTransliteration=-",
        "AccentOutput=c", "HasGroupsInWordList=+", "QueryText="}) {
    StrEx item = pair;
    // Splits at the first "=" so each pair gives its name and value spans.
    int eq = item.find('=');
    expected += "<div class='param'><span class='param_name'>" + item.left(eq) +
                "</span>=<span class='param_value'>" + item.mid(eq + 1) + "</span></div>";
  }
  EXPECT_EQ(p.toHtml(), expected);
  EXPECT_EQ(paramToHtml("DictType", DictType(DictType::rhymes)),
            StrEx("<div class='param'><span class='param_name'>DictType</span>=<span "
                  "class='param_value'>R</span></div>"));
}

TEST(QueryParameters, QueryTextIsEscapedInHtml) {
  QueryParameters p = defaultSet();
  p.QueryText = "<script>alert('x')</script>&amp;\"";
  StrEx html = p.toHtml();
  EXPECT_LT(html.find("<script"), 0);
  // A single quote becomes "&#39;", and the "&" of an existing entity is escaped again, so "&amp;"
  // reads back as text.
  EXPECT_GE(html.find("<span class='param_value'>&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"
                      "&amp;amp;&quot;</span>"),
            0);
  EXPECT_GE(p.toText().find("QueryText=<script>"), 0);  // the text dump stays plain
}

TEST(HelpModeText, ReadByExactName) {
  struct Case {
    const char* text;
    int mode;
  } cases[] = {{"i", 1},     {"information", 1}, {"info, whatever", 1},
               {"Info", -1}, {"?", -1},          {"unknown", -1},
               {"-", 0},     {"нет"_w, 0},       {"о"_w, 2},
               {"desc", 2},  {"", -1},           {" d ", 2}};
  for (const Case& c : cases) {
    HelpMode m = HelpMode::unknown;
    EXPECT_EQ(fromString(c.text, m), c.mode >= 0) << c.text;
    EXPECT_EQ(int(m), c.mode >= 0 ? c.mode : 3) << c.text;
  }
  EXPECT_EQ(toString(HelpMode(HelpMode::description)), StrEx("d"));
  EXPECT_EQ(toString(HelpMode(HelpMode::unknown)), StrEx("?"));
}

TEST(QueryParameters, ExchangeWithAStore) {
  QueryParameters p = defaultSet();
  // A null store fails at once.
  EXPECT_FALSE(p.exchange(nullptr, ExchangeMode::readPrimary));

  MapParameterStore store;
  store.primary["QueryText"] = "кот"_w;
  EXPECT_TRUE(p.exchange(&store, ExchangeMode::readPrimary));
  EXPECT_EQ(p.QueryText, StrEx("кот"_w));
  EXPECT_EQ(p.toText(), [] {
    QueryParameters q = defaultSet();
    q.QueryText = "кот"_w;
    return q.toText();
  }());
  EXPECT_EQ(store.calls.size(), 8u);  // every value is asked for
  // The secondary store is still empty here, and the read fails.
  EXPECT_FALSE(p.exchange(&store, ExchangeMode::readSecondary));

  store.secondary["UseTransliteration"] = " Yes ";
  store.secondary["HasGroupsInWordList"] = "y";
  store.secondary["DictType"] = "synonyms";
  // The read succeeds even though "y" cannot be parsed, so one bad value does not fail the whole
  // exchange.
  EXPECT_TRUE(p.exchange(&store, ExchangeMode::readSecondary));
  EXPECT_TRUE(p.UseTransliteration);
  EXPECT_TRUE(p.HasGroupsInWordList);  // "y" fails and leaves the flag
  EXPECT_EQ(p.DictType, DictType::synonyms);

  MapParameterStore out;
  EXPECT_TRUE(p.exchange(&out, ExchangeMode::writeSecondary));
  EXPECT_TRUE(out.primary.empty());
  // Writing to the secondary store fills it with all eight values and leaves the primary store
  // empty.
  EXPECT_EQ(out.secondary.size(), 8u);
  // `DictType` is written in its short form "S", not as the name that was read.
  EXPECT_EQ(out.secondary["DictType"], "S");
  EXPECT_EQ(out.secondary["HelpMode"], "-");
  // 4 is not a valid exchange mode and throws `std::invalid_argument`.
  EXPECT_THROW(p.exchange(&out, 4), std::invalid_argument);
}

TEST(QueryParameters, StoreDefaultsWritesSixValues) {
  GeneralSettings& g = getGeneralSettings();
  // Both settings are saved first so the test can check that `storeDefaults` leaves them alone.
  StrEx dataDirectory = g.DataDirectory;
  WordField coloring = g.ColoringType;
  QueryParameters p = defaultSet();
  p.HelpMode = HelpMode::description;
  p.QueryLang = CoreLib::LangEnglish;
  p.AccentOutput = AccentOutputMode::apostrophe;
  p.QueryText = "x";
  p.storeDefaults();
  EXPECT_EQ(g.DefaultDictLanguage, CoreLib::LangEnglish);
  EXPECT_EQ(g.AccentOutput, AccentOutputMode::apostrophe);
  EXPECT_EQ(g.DataDirectory, dataDirectory);
  EXPECT_EQ(g.ColoringType, coloring);
  QueryParameters q;
  q.loadDefaults();
  // The help mode and query text are not carried into the stored defaults: reloading gives `none`
  // and an empty text.
  EXPECT_EQ(q.HelpMode, HelpMode::none);
  EXPECT_TRUE(q.QueryText.isEmpty());
  // The general settings are shared, so they are reset for the tests that follow.
  g.setDefaults();
}

}  // namespace
