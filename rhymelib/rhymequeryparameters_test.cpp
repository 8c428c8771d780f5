/*
 * Tests the rhyme query's parameters against the RhymeSettings singleton: loading defaults from
 * it, storing them back, the cache key built from the search fields, the text and HTML dumps,
 * equality, and exchange with a parameter store in each mode. The singleton is shared by every
 * test in the process, so the first test puts its defaults back before it ends.
 */
#include "rhymelib/RhymeQueryParameters.h"

#include <gtest/gtest.h>

#include "dictlib/query/ParameterStoreTesting.h"
#include "dictlib/settings/IniStoreTesting.h"
#include "rhymelib/RhymeSettings.h"

using namespace RhymeLib;
using CoreLib::StrEx;
using DictLib::ExchangeMode;
using DictLib::IniTesting::MapParameterStore;

namespace {

TEST(RhymeQueryParameters, DefaultsCacheKeyAndValidity) {
  RhymeQueryParameters p;
  EXPECT_FALSE(p.isValid());
  // The singleton's HTML flag is set to check that loadDefaults still leaves the parameters'
  // ResultsOutputAsHtml false.
  RhymeSettings::instance().ResultsOutputAsHtml = true;
  EXPECT_TRUE(p.loadDefaults());
  EXPECT_TRUE(p.isValid());
  EXPECT_FALSE(p.ResultsOutputAsHtml);
  EXPECT_EQ(p.getDictFileName(), u"rus_rhymes.dic");
  EXPECT_EQ(p.MaxRhymesCount, 5000);
  EXPECT_EQ(p.getCacheKeyNames(),
            StrEx("quality,POS,syllables,bVariants,frequencyType,showCognateWords"));
  // The values follow the names in order: "^" quality, "*" part of speech, "1;15" syllables, "-"
  // variants, "*" frequency type, "+" cognate words.
  EXPECT_EQ(p.getCacheKeyValues(), StrEx("^,*,1;15,-,*,+"));

  p.ResultsOutputAsHtml = true;
  p.MaxRhymesCount = 100;
  // storeDefaults writes the parameters back to the singleton, with MaxRhymesCount going into
  // RhymeMaxCount.
  p.storeDefaults();
  EXPECT_TRUE(RhymeSettings::instance().ResultsOutputAsHtml);
  EXPECT_EQ(RhymeSettings::instance().RhymeMaxCount, 100);
  // Restores the singleton so that later tests start from its defaults.
  RhymeSettings::instance().setDefaults();
}

TEST(RhymeQueryParameters, DumpsUseTheParameterNames) {
  RhymeQueryParameters p;
  p.loadDefaults();
  // The text dump is one name=value line per field, with ranges written as "lo;hi".
  EXPECT_EQ(p.toText(),
            StrEx("DictFileName=rus_rhymes.dic\nQuality=^\nBadness=0;3\nPartOfSpeech=*\n"
                  "Syllables=1;15\nFrequencyType=*\nVariantsSearch=-\nMaxRhymesCount=5000\n"
                  "RhymesRefining=+\nYoCorrection=+\nSorting=p\nAscendingOrder=+\n"
                  "CognateWordsShow=+\nInLineShow=+\nTranscriptionShow=-\nGramInfoShow=+\n"
                  "GramInfoTooltipShow=-\nResultsOutputAsHtml=-\nIsSearchCached=+\n"));
  StrEx html = p.toHtml();
  EXPECT_TRUE(
      html.startsWith("<div class='param'><span class='param_name'>DictFileName</span>"
                      "=<span class='param_value'>rus_rhymes.dic</span></div><div"));
  EXPECT_GE(html.find("<span class='param_name'>MaxRhymesCount</span>=<span "
                      "class='param_value'>5000</span></div>"),
            0);
}

// Every field takes part in equality except ColoringField; a change in sort direction, ascending
// order or a badness bound makes the two differ.
TEST(RhymeQueryParameters, EqualityIgnoresOnlyTheColouringField) {
  RhymeQueryParameters a;
  a.loadDefaults();
  RhymeQueryParameters b = a;
  EXPECT_EQ(a, b);
  b.ColoringField = DictLib::WordField::badness;
  EXPECT_EQ(a, b);
  b = a;
  b.Sorting.fromEnd = 1;
  EXPECT_NE(a, b);
  b = a;
  b.AscendingOrder = !a.AscendingOrder;
  EXPECT_NE(a, b);
  b = a;
  b.Badness.hi = 2;
  EXPECT_NE(a, b);
}

TEST(RhymeQueryParameters, ExchangeAllNineteenValues) {
  RhymeQueryParameters p;
  p.loadDefaults();
  RhymeQueryParameters before = p;
  MapParameterStore empty;
  // An empty store makes the read return false, yet each of the 19 names is asked for once and no
  // value changes.
  EXPECT_FALSE(p.exchange(&empty, ExchangeMode::readSecondary));
  EXPECT_EQ(empty.calls.size(), 19u);
  EXPECT_EQ(p, before);

  MapParameterStore store;
  EXPECT_TRUE(p.exchange(&store, ExchangeMode::writePrimary));
  EXPECT_EQ(store.primary.size(), 19u);
  EXPECT_EQ(store.primary["Quality"], "^");
  EXPECT_EQ(store.primary["Badness"], "0;3");
  EXPECT_EQ(store.primary.count("ColoringField"), 0u);

  store.primary["Quality"] = "rough";
  store.primary["PartOfSpeech"] = "adj.";
  store.primary["Badness"] = "2";
  store.primary["MaxRhymesCount"] = "12x";  // fails, keeps 5000
  // q never had loadDefaults, so the unreadable MaxRhymesCount is expected to stay at 0.
  RhymeQueryParameters q;
  EXPECT_TRUE(q.exchange(&store, ExchangeMode::readPrimary));
  EXPECT_EQ(q.Quality, PhoneticsLib::RhymeQualityLevel::rough);
  EXPECT_EQ(q.PartOfSpeech, DictLib::PartOfSpeechClass::adjective);
  // A single number "2" reads as the range 2..2.
  EXPECT_EQ(q.Badness, DictLib::ByteRange(2, 2));
  EXPECT_EQ(q.MaxRhymesCount, 0);
  EXPECT_EQ(q.Sorting, p.Sorting);
  // Mode 7 is no ExchangeMode and throws; a null store returns false instead.
  EXPECT_THROW(q.exchange(&store, 7), std::invalid_argument);
  EXPECT_FALSE(q.exchange(nullptr, ExchangeMode::readPrimary));
}

}  // namespace
