/*
 * Checks one QueryParametersEx end to end: an empty start, loading defaults, rendering as text and
 * HTML, a read from a map-backed store, and writing the values back into the shared MorphSettings.
 * The last steps restore that global so later tests see its default again.
 */
#include "morphology/QueryParametersEx.h"

#include <gtest/gtest.h>

#include "dictlib/query/ParameterStoreTesting.h"
#include "dictlib/settings/IniStoreTesting.h"
#include "morphology/MorphSettings.h"

using namespace DictLib;
using CoreLib::StrEx;
using IniTesting::MapParameterStore;

namespace {

TEST(QueryParametersEx, NamesComeFromTheWordFormSettingsAndGoBack) {
  QueryParametersEx p;
  EXPECT_TRUE(p.isValid());
  EXPECT_TRUE(p.getMorphDictFileName().empty());
  // The rendered names and file names below come from the defaults loaded here.
  EXPECT_TRUE(p.loadDefaults());
  EXPECT_EQ(p.toText(),
            StrEx("MorphDictFileName=rus_morph.dic\nPhoneticDictFileName=rus_phonetic.dic\n"));
  EXPECT_EQ(p.toHtml(),
            StrEx("<div class='param'><span class='param_name'>MorphDictFileName</span>=<span "
                  "class='param_value'>rus_morph.dic</span></div><div class='param'><span "
                  "class='param_name'>PhoneticDictFileName</span>=<span "
                  "class='param_value'>rus_phonetic.dic</span></div>"));

  MapParameterStore store;
  store.primary["PhoneticDictFileName"] = "other.dic";
  EXPECT_TRUE(p.exchange(&store, ExchangeMode::readPrimary));
  // Two calls, one for each named parameter, although the map holds only one of them.
  EXPECT_EQ(store.calls.size(), 2u);
  EXPECT_EQ(p.getPhoneticDictFileName(), u"other.dic");
  // The name absent from the store keeps its loaded default.
  EXPECT_EQ(p.getMorphDictFileName(), u"rus_morph.dic");
  p.storeDefaults();
  EXPECT_EQ(MorphSettings::instance().PhoneticDictFileName, u"other.dic");
  // MorphSettings::instance() is process-wide, so the value written by storeDefaults is put back
  // here.
  MorphSettings::instance().PhoneticDictFileName = u"rus_phonetic.dic";
  // An exchange without a store fails.
  EXPECT_FALSE(p.exchange(nullptr, ExchangeMode::writePrimary));
  EXPECT_TRUE(p.getCacheKeyNames().isEmpty());
}

}  // namespace
