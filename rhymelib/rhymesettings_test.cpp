#include "rhymelib/RhymeSettings.h"

#include <gtest/gtest.h>

#include "dictlib/settings/GeneralSettings.h"
#include "dictlib/settings/IniStoreTesting.h"

using namespace RhymeLib;
using CoreLib::StrEx;
using DictLib::IniTesting::ChildStoreTest;
using DictLib::IniTesting::isChildRun;
using DictLib::IniTesting::runTestInChild;

namespace {

const char kGeneralDefaults[] =
    "[General]\r\n"
    "AccentOutputMode=c\r\n"
    "ColoringType=b\r\n"
    "DataDirectory=..\\Data\r\n"
    "DefaultDictLanguage=ru\r\n"
    "DefaultDictType=R\r\n"
    "HasGroupsInWordList=+\r\n"
    "InterfaceLanguage=ru\r\n"
    "IsAutoColoring=+\r\n"
    "UseTransliteration=-\r\n"
    "\r\n";

TEST_F(ChildStoreTest, WithoutIniFileExitWritesGeneralAndRhymeDefaults) {
  if (isChildRun()) {
    RhymeSettings& r = RhymeSettings::instance();
    DictLib::getGeneralSettings();
    EXPECT_EQ(&r, &RhymeSettings::instance());
    EXPECT_EQ(r.DictFileName, u"rus_rhymes.dic");
    EXPECT_EQ(r.Badness, DictLib::ByteRange(0, 3));
    EXPECT_EQ(r.Sorting, DictLib::SortOrder(DictLib::WordField::partOfSpeech, 0));
    exitChild();
  }
  ASSERT_EQ(runTestInChild(dir), 0);
  EXPECT_EQ(iniBytes(), std::string(kGeneralDefaults) +
                            "[Rhymes]\r\n"
                            "AreDoublePrefixesIncludedInCognateWords=-\r\n"
                            "AscendingOrder=+\r\n"
                            "Badness=0;3\r\n"
                            "CognateWordsShow=+\r\n"
                            "DictFileName=rus_rhymes.dic\r\n"
                            "FrequencyType=*\r\n"
                            "GramInfoShow=+\r\n"
                            "GramInfoTooltipShow=-\r\n"
                            "InLineShow=+\r\n"
                            "IsSearchCached=+\r\n"
                            "PartOfSpeech=*\r\n"
                            "Quality=^\r\n"
                            "ResultsOutputAsHtml=-\r\n"
                            "RhymeMaxCount=5000\r\n"
                            "RhymeRefining=+\r\n"
                            "Sorting=p\r\n"
                            "Syllables=1;15\r\n"
                            "TranscriptionShow=-\r\n"
                            "VariantsSearch=-\r\n"
                            "YoCorrection=+\r\n"
                            "\r\n");
}

TEST_F(ChildStoreTest, StoredRhymeValuesReadAndBadOnesGiveDefaults) {
  if (isChildRun()) {
    RhymeSettings& r = RhymeSettings::instance();
    EXPECT_EQ(r.Syllables, DictLib::IntRange(3, 3));
    EXPECT_EQ(r.Badness, DictLib::ByteRange(1, 2));
    EXPECT_EQ(r.RhymeMaxCount, 5000);
    EXPECT_EQ(r.Quality, PhoneticsLib::RhymeQualityLevel::rich);
    EXPECT_EQ(r.Sorting, DictLib::SortOrder(DictLib::WordField::word, 1));
    EXPECT_FALSE(r.CognateWordsShow);
    exitChild();
  }
  writeIni(
      "[Rhymes]\r\nSyllables = 3\r\nBadness=1;2\r\nRhymeMaxCount=many\r\nQuality=rich\r\n"
      "Sorting=w#\r\nCognateWordsShow=no\r\n");
  ASSERT_EQ(runTestInChild(dir), 0);
  std::string bytes = iniBytes();
  for (const char* line :
       {"\r\nSyllables=3\r\n", "\r\nBadness=1;2\r\n", "\r\nRhymeMaxCount=5000\r\n",
        "\r\nQuality=r\r\n", "\r\nSorting=w#\r\n", "\r\nCognateWordsShow=-\r\n"})
    EXPECT_NE(bytes.find(line), std::string::npos) << line;
  EXPECT_EQ(bytes.find("[General]"), std::string::npos);
}

TEST(RhymeSettingsObject, NotSetMarkersDefaultsAndDump) {
  RhymeSettings r;
  EXPECT_EQ(r.Quality, PhoneticsLib::RhymeQualityLevel::unknown);
  EXPECT_EQ(r.Sorting.key, DictLib::WordField::none);
  EXPECT_EQ(r.RhymeMaxCount, 0);
  r.setDefaults();
  EXPECT_EQ(r.toText(),
            StrEx("[Rhymes]\nDictFileName=rus_rhymes.dic\nQuality=^\nBadness=0;3\n"
                  "RhymeDefaultPartOfSpeech=*\nRhymeDefaultSyllables=1;15\nFrequencyType=*\n"
                  "VariantsSearch=-\nRhymeMaxCount=5000\nRhymeRefining=+\nYoCorrection=+\n"
                  "Sorting=p\nAscendingOrder=+\nCognateWordsShow=+\n"
                  "AreDoublePrefixesIncludedInCognateWords=-\nInLineShow=+\nTranscriptionShow=-\n"
                  "GramInfoShow=+\nGramInfoTooltipShow=-\nResultsOutputAsHtml=-\n"
                  "IsSearchCached=+\n"));
  EXPECT_EQ(r.toHtml().left(20), StrEx("<b>[Rhymes]</b><br>\n"));
}

}  // namespace
