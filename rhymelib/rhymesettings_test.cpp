/*
 * Tests RhymeSettings as a process-wide singleton backed by an ini file. The ChildStoreTest cases
 * run their body twice: in the child process (isChildRun) the settings are read and checked, and
 * the child ends with exitChild; in the parent the ini file is prepared, the child is run, and the
 * bytes the child left in the file are inspected. The last test uses a plain object that is bound
 * to no file.
 */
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

// The [General] section that the parent expects to find in the file: sorted keys, CRLF line ends,
// and a blank line at the end.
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

// With no ini file, the child checks that calling getGeneralSettings does not replace the rhyme
// singleton and that the rhyme defaults are in place.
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
  // runTestInChild returns the child's exit status, so 0 means every expectation in the child
  // held.
  ASSERT_EQ(runTestInChild(dir), 0);
  // Both sections are written with their keys in alphabetical order; the file uses the names
  // PartOfSpeech and Syllables, where toText uses other names.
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

// The child reads the written values: "Syllables = 3" with spaces gives 3..3, "w#" gives sorting
// by word with 1, and "no" gives false, while the refused RhymeMaxCount=-7 leaves the default of
// 5000.
TEST_F(ChildStoreTest, StoredRhymeValuesReadAndBadOnesGiveDefaults) {
  if (isChildRun()) {
    RhymeSettings& r = RhymeSettings::instance();
    EXPECT_EQ(r.Syllables, DictLib::IntRange(3, 3));
    EXPECT_EQ(r.Badness, DictLib::ByteRange(1, 2));
    EXPECT_EQ(r.RhymeMaxCount, 5000);
    EXPECT_EQ(r.Quality, PhoneticsLib::RhymeQualityLevel::rich);
    EXPECT_EQ(r.Sorting, DictLib::SortOrder(DictLib::WordField::word, 1));
    EXPECT_FALSE(r.CognateWordsShow);
    EXPECT_EQ(r.PartOfSpeech, DictLib::PartOfSpeechClass::any);  // "*" is the default
    // The values not used are kept by name: unreadable, or outside what the search uses.
    ASSERT_EQ(r.getRefused().size(), 2u);
    EXPECT_EQ(r.getRefused()[0].key + "=" + r.getRefused()[0].text, "FrequencyType=often");
    EXPECT_EQ(r.getRefused()[0].allowed, "");
    EXPECT_EQ(r.getRefused()[1].key + "=" + r.getRefused()[1].text, "RhymeMaxCount=-7");
    EXPECT_EQ(r.getRefused()[1].allowed, "0 (no limit) or more");
    exitChild();
  }
  // The parent writes only a [Rhymes] section, before the child runs.
  writeIni(
      "[Rhymes]\r\nSyllables = 3\r\nBadness=1;2\r\nRhymeMaxCount=-7\r\nQuality=rich\r\n"
      "Sorting=w#\r\nCognateWordsShow=no\r\nPartOfSpeech=*\r\nFrequencyType=often\r\n");
  ASSERT_EQ(runTestInChild(dir), 0);
  std::string bytes = iniBytes();
  // Unchanged settings keep the user's text, an unused one too; missing keys are added.
  EXPECT_EQ(bytes.rfind("[Rhymes]\r\nSyllables = 3\r\nBadness=1;2\r\nRhymeMaxCount=-7\r\n"
                        "Quality=rich\r\nSorting=w#\r\nCognateWordsShow=no\r\nPartOfSpeech=*\r\n"
                        "FrequencyType=often\r\n",
                        0),
            0u)
      << bytes;
  EXPECT_NE(bytes.find("\r\nYoCorrection=+\r\n"), std::string::npos) << bytes;
  // This child never calls getGeneralSettings, and the file it saves has no [General] section.
  EXPECT_EQ(bytes.find("[General]"), std::string::npos);
}

// A default-constructed object holds "not set" markers (unknown quality, no sort key, count 0)
// until setDefaults; toText lists the fields in their own order, not sorted, and names part of
// speech and syllables RhymeDefaultPartOfSpeech and RhymeDefaultSyllables.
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
  // The HTML dump opens with the section name in bold followed by a line break.
  EXPECT_EQ(r.toHtml().left(20), StrEx("<b>[Rhymes]</b><br>\n"));
}

}  // namespace
