/*
 * Checks the settings of the word-form section: the defaults taken when the INI store has no
 * [Wordforms] section, their write-back when the process exits, the not-set markers of a freshly
 * constructed object with its rules on the order of load and save, and how stored names of search
 * modes and parts of speech map to values. The first test runs its check in a child process so the
 * exit-time save can be seen afterwards in the INI bytes.
 */
#include "morphology/MorphSettings.h"

#include <gtest/gtest.h>

#include "dictlib/settings/IniStoreTesting.h"
#include "platform/Cp1251Literal.h"

using namespace DictLib;
using CoreLib::StrEx;
using namespace CoreLib::literals;
using IniTesting::ChildStoreTest;
using IniTesting::isChildRun;
using IniTesting::runTestInChild;

namespace {

// The text form keeps this fixed key order, while the INI written at exit holds the same keys
// sorted by name, as the byte checks below show.
const char kDefaultsText[] =
    "[Wordforms]\n"
    "MorphDictFileName=rus_morph.dic\n"
    "PhoneticDictFileName=rus_phonetic.dic\n"
    "MorphDefaultMode=w\n"
    "MorphDefaultPartOfSpeechCount=Pn\n"
    "MorphDefaultPartOfSpeech=*\n"
    "MorphDefaultSyllables=1;15\n"
    "MorphDefaultFrequencyType=*\n"
    "MorphDefaultLemmasSearch=-\n"
    "MorphDefaultYoVariantsSearch=+\n"
    "MorphVariantMaxCount=2000\n"
    "MorphMinPatternLength=3\n"
    "MorphSorting=p\n"
    "MorphAscendingOrder=+\n"
    "MorphDefaultTranscriptionsShow=+\n"
    "MorphDefaultGrammarToolTipsShow=+\n"
    "MorphIsSearchCached=+\n";

TEST_F(ChildStoreTest, WithoutSectionWordformsTheDefaultsLoadAndAreWrittenAtExit) {
  // In the child, the singleton loads from an INI without [Wordforms] and must yield every
  // default; exitChild ends the child so that its exit-time save runs.
  if (isChildRun()) {
    MorphSettings& m = MorphSettings::instance();
    EXPECT_EQ(m.toText(), StrEx(kDefaultsText));
    EXPECT_EQ(m.MorphDefaultPartOfSpeechCount, 24);
    exitChild();
  }
  writeIni("[Other]\r\nk=v\r\n");
  ASSERT_EQ(runTestInChild(dir), 0);
  std::string bytes = iniBytes();
  // The existing section keeps its bytes and gains a blank line: 7 + 2 + 3 + 2 + 2 = 16 bytes. The
  // new section follows with keys in name order, ending with PhoneticDictFileName and a blank
  // line.
  EXPECT_EQ(bytes.substr(0, 16), "[Other]\r\nk=v\r\n\r\n");
  EXPECT_NE(bytes.find("[Wordforms]\r\nMorphAscendingOrder=+\r\nMorphDefaultFrequencyType=*\r\n"),
            std::string::npos);
  EXPECT_NE(bytes.find("\r\nPhoneticDictFileName=rus_phonetic.dic\r\n\r\n"), std::string::npos);
}

// A fresh object holds markers rather than defaults; save before any load throws, and a second
// load on the same object throws as well, so each object loads once.
TEST(MorphSettingsObject, ConstructionMarkersAndLoadRules) {
  MorphSettings m;
  EXPECT_EQ(m.MorphDefaultMode, MorphSearchMode::notSet);
  EXPECT_EQ(m.MorphDefaultPartOfSpeechCount, PartOfSpeechCategory::any);
  EXPECT_EQ(m.MorphDefaultFrequencyType, FrequencyType::unknown);
  EXPECT_EQ(m.MorphSorting.key, WordField::none);
  EXPECT_THROW(m.save(), std::invalid_argument);
  m.load();
  EXPECT_THROW(m.load(), std::invalid_argument);
}

// Each case writes one key into the shared INI store and loads a fresh object. Modes are read by
// Russian or English name or by letter, and an unmatched name falls back to 0. Parts of speech
// take a Cyrillic code, an abbreviation or a Latin code, and * maps to 27.
TEST(MorphSettingsObject, StoredModesAndCategoriesReadByName) {
  struct Case {
    const char* key;
    const char* text;
    int expected;
  } cases[] = {
      {"MorphDefaultMode", "слово"_w, 0},
      {"MorphDefaultMode", "w", 0},
      {"MorphDefaultMode", "word", 0},
      {"MorphDefaultMode", "окончание, etc"_w, 2},
      {"MorphDefaultMode", "reg_exp", 3},
      {"MorphDefaultMode", "W", 0},  // no such name: the default
      {"MorphDefaultMode", "?", 0},
      {"MorphDefaultPartOfSpeech", "м"_w, 8},
      {"MorphDefaultPartOfSpeech", "part.", 12},
      {"MorphDefaultPartOfSpeech", "ij", 21},
      {"MorphDefaultPartOfSpeech", "*", 27},
  };
  for (const Case& c : cases) {
    getIniStore().setValue("Wordforms", c.key, c.text);
    MorphSettings m;
    m.load();
    int got = StrEx(c.key) == "MorphDefaultMode" ? int(m.MorphDefaultMode)
                                                 : int(m.MorphDefaultPartOfSpeech);
    EXPECT_EQ(got, c.expected) << c.key << "=" << c.text;
  }
  // Writing back uses Latin codes: category 6 prints as a and the pattern mode as *.
  EXPECT_EQ(toString(PartOfSpeechCategory(6)), StrEx("a"));
  EXPECT_EQ(toString(MorphSearchMode(MorphSearchMode::pattern)), StrEx("*"));
}

}  // namespace
