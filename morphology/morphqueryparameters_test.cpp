/*
 * Checks the query parameters of the word-form search: their state before and after the stored
 * defaults are loaded, the validity rule on the part-of-speech index, the cache key built from
 * them, their text, HTML and parameter-store exchange, and the grammatical filter derived from
 * part of speech and chosen lemma. Most tests start from loaded(), which copies a parameter set
 * after loadDefaults has run, so the values checked are those the settings singleton supplies. The
 * last test writes into that singleton through storeDefaults and resets it with setDefaults at its
 * end, so later tests again see the defaults.
 */
#include "morphology/MorphQueryParameters.h"

#include <gtest/gtest.h>

#include "dictlib/query/ParameterStoreTesting.h"
#include "dictlib/settings/IniStoreTesting.h"
#include "platform/Cp1251Literal.h"

using namespace DictLib;
using CoreLib::StrEx;
using namespace CoreLib::literals;
using IniTesting::MapParameterStore;

namespace {

// Returns a set filled from the stored defaults; EXPECT_TRUE records a failed load without
// stopping the test, so callers still get an object back.
MorphQueryParameters loaded() {
  MorphQueryParameters p;
  EXPECT_TRUE(p.loadDefaults());
  return p;
}

// A fresh object is invalid until defaults are loaded; after loading, index 24 passes and 25 fails
// against a count of 24, and a count of zero makes the set invalid again.
TEST(MorphQueryParameters, ConstructionDefaultsAndValidity) {
  MorphQueryParameters p;
  EXPECT_FALSE(p.isValid());
  EXPECT_EQ(p.PartOfSpeechCount, 24);
  EXPECT_EQ(p.PartOfSpeech, PartOfSpeechCategory::any);
  EXPECT_FALSE(p.hasLemma());
  p = loaded();
  EXPECT_EQ(p.MorphMode, MorphSearchMode::word);
  EXPECT_EQ(p.VariantMaxCount, 2000);
  EXPECT_EQ(p.Sorting, SortOrder(WordField::partOfSpeech, 0));
  p.PartOfSpeech = 25;
  EXPECT_FALSE(p.isValid());
  p.PartOfSpeech = 24;
  EXPECT_TRUE(p.isValid());
  p.PartOfSpeechCount = 0;
  EXPECT_FALSE(p.isValid());
}

TEST(MorphQueryParameters, CacheKey) {
  MorphQueryParameters p = loaded();
  EXPECT_EQ(
      p.getCacheKeyNames(),
      StrEx("mode,POS,syllables,freqType,bLemmas,bYoVariants,bTranscription,lemmaID,formIndex"));
  p.PartOfSpeech = 24;
  // Nine names are listed, but with no lemma chosen the last two values are left out of the key.
  EXPECT_EQ(p.getCacheKeyValues(), StrEx("w,*,1;15,*,-,+,+"));  // seven values: no lemma
  p.PartOfSpeech = 6;
  p.FormId = FormId(291, 5);
  // With part of speech 6 the second slot carries its code instead of *, and FormId(291, 5)
  // appends both numbers.
  EXPECT_EQ(p.getCacheKeyValues(), StrEx("w,"_w + StrEx("п"_w) + ",1;15,*,-,+,+,291,5"));
}

TEST(MorphQueryParameters, FormIdTextAndExchange) {
  MorphQueryParameters p = loaded();
  p.FormId = FormId(291, 5);
  StrEx text = p.toText();
  // FormId is written as one number with the second part scaled by 16777216 (2^24): FormId(291, 5)
  // gives 5 × 16777216 + 291 = 83886371.
  EXPECT_GE(
      text.find("\nFormId=" + CoreLib::toString(std::uint32_t(5u * 16777216u + 291u), 10) + "\n"),
      0);
  EXPECT_TRUE(text.startsWith("MorphMode=w\nPartOfSpeechCount=Pn\nPartOfSpeech=*\n"));

  MapParameterStore store;
  EXPECT_TRUE(p.exchange(&store, ExchangeMode::writeSecondary));
  // Writing in the secondary mode puts 14 entries into the store's secondary map, and reading them
  // into a fresh object reproduces the same FormId and text.
  EXPECT_EQ(store.secondary.size(), 14u);
  MorphQueryParameters q;
  EXPECT_TRUE(q.exchange(&store, ExchangeMode::readSecondary));
  EXPECT_EQ(q.FormId, FormId(291, 5));
  EXPECT_EQ(q.toText(), text);

  store.primary["MorphMode"] = "W";       // no such mode: kept
  store.primary["PartOfSpeech"] = "м"_w;  // the first row with that code
  store.primary["FormId"] = "-1";
  // Reading in the primary mode consults the primary map; the FormId of -1 is not taken, so the
  // value read earlier from the secondary map stays.
  EXPECT_TRUE(q.exchange(&store, ExchangeMode::readPrimary));
  EXPECT_EQ(q.MorphMode, MorphSearchMode::word);
  EXPECT_EQ(q.PartOfSpeech, 8);
  EXPECT_EQ(q.FormId, FormId(291, 5));

  // The HTML form wraps each name and value in spans of their own and starts with MorphMode, as
  // the text form does.
  StrEx html = p.toHtml();
  EXPECT_TRUE(
      html.startsWith("<div class='param'><span class='param_name'>MorphMode</span>=<span "
                      "class='param_value'>w</span></div><div"));
}

TEST(MorphQueryParameters, GramFilter) {
  MorphQueryParameters p = loaded();
  // A filter exists only for a specific part of speech with no chosen lemma; FormId(7, 1) switches
  // it off even though PartOfSpeech is still 6.
  EXPECT_TRUE(p.gramFilter().isNone());  // any part of speech
  p.PartOfSpeech = 6;
  EXPECT_EQ(p.gramFilter(), PartOfSpeechCategory(6).getGramInfo());
  p.FormId = FormId(7, 1);
  EXPECT_TRUE(p.gramFilter().isNone());  // a chosen lemma needs no filter

  DGramInfo verb = PartOfSpeechCategory(11).getGramInfo();
  // setGramFilter takes the part of speech from the grammatical info, clears the chosen lemma and
  // returns true; for the value already in force it returns false.
  EXPECT_TRUE(p.setGramFilter(verb));
  EXPECT_FALSE(p.hasLemma());
  EXPECT_EQ(p.PartOfSpeech, 11);
  EXPECT_EQ(p.gramFilter(), verb);
  EXPECT_FALSE(p.setGramFilter(verb));

  // storeDefaults copies the set into the settings singleton: the changed limit of 77 arrives
  // there while the minimum pattern length and file name keep their values; setDefaults undoes
  // this for later tests.
  MorphSettings& s = MorphSettings::instance();
  p.VariantMaxCount = 77;
  p.storeDefaults();
  EXPECT_EQ(s.MorphVariantMaxCount, 77);
  EXPECT_EQ(s.MorphMinPatternLength, 3);
  EXPECT_EQ(s.MorphDictFileName, u"rus_morph.dic");
  EXPECT_FALSE(loaded().hasLemma());
  s.setDefaults();
}

}  // namespace
