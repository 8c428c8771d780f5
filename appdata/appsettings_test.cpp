/*
 * Tests the settings object against the shared ini store: the defaults written from an empty
 * store, every key read and written back unchanged, how unreadable or out-of-range hand edits are
 * written, the edit font size steps, and the embedded version number. Each fixture test reloads
 * the store first, so it starts empty. writtenBack puts one text in the store, loads and saves a
 * fresh settings object, and reads back what the store then holds.
 */
#include "appdata/AppSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "appdata/AppVersion.h"
#include "dictlib/settings/IniStoreTesting.h"
#include "platform/Cp1251Literal.h"

namespace {

using namespace CoreLib::literals;
using CoreLib::StrEx;

CoreLib::CIniFile& store() { return DictLib::getIniStore(); }

std::string stored(const char* section, const char* key) {
  // The "<absent>" default makes a key that was never written fail the comparisons instead of
  // reading as empty text.
  return store().getValue(StrEx(section), StrEx(key), StrEx("<absent>")).c_str();
}

// A text put in the file by hand, read by the settings and written back: what the file holds.
std::string writtenBack(const char* section, const char* key, const char* text) {
  // Reloading empties the store first, so the store holds only the key set next and what save
  // writes.
  store().load();
  store().setValue(StrEx(section), StrEx(key), StrEx(text));
  LyrvaneAppSettings settings;
  settings.load();
  settings.save();
  return stored(section, key);
}

// Every key of the file: its default's text and another value's text, both canonical, so
// each reads and writes back as it stands.
struct KeyCase {
  const char* section;
  const char* key;
  const char* defaultText;
  const char* otherText;
};
// Each pair must be written exactly as given: the default text is what an empty store produces,
// and the other text is what saving produces after that text was loaded.
const KeyCase kKeys[] = {
    {"Application", "IsStartup", "+", "-"},
    {"Application", "IsClipboardEnabled", "+", "-"},
    {"Application", "IsCtrlInsertInsertEnabled", "+", "-"},
    {"Application", "IsCtrlCcEnabled", "+", "-"},
    {"Application", "IsCopyToClipboardEnabled", "+", "-"},
    {"Application", "WordListFormatForClipboard", "v", "c"},
    {"CheckUpdate", "IsCheckUpdateEnabled", "+", "-"},
    {"CheckUpdate", "CheckUpdateTimeSpan", "0 12:00:00", "2 03:04:05"},
    {"CheckUpdate", "CheckUpdateDelayAfterAppStart", "0 00:05:00", "0 00:00:30"},
    {"CheckUpdate", "CheckUpdateLastDate", "01/01/1970 00:00:00", "14/12/2026 13:05:09"},
    {"CheckUpdate", "LastAppVersion", "", "3.8.0.0"},
    {"CheckUpdate", "BalloonUpdateMessage", "", "New version"},
    {"CheckUpdate", "AppUpdatePageURL", "history.htm", "news.htm"},
    {"View", "MainWindowDefaultMargin", "-10,10", "5,-7"},
    {"View", "MainWindowDefaultSize", "360,440", "800,600"},
    {"View", "WindowPlacement", "0;0;0,0;0,0;0,0,0,0", "2;3;-1,-1;-8,-8;10,20,370,460"},
    {"View", "IsPinnedWindow", "-", "+"},
    {"View", "IsEditInTop", "+", "-"},
    {"View", "IsToolBarShown", "+", "-"},
    {"Fonts", "ListFontSize", "l", "m"},
    {"Fonts", "DifferenceBetweenEditAndListFontSize", "1", "-2"},
    {"Fonts", "FontFaceName", "PT Sans", "DejaVu Serif"},
    {"Fonts", "CardFontFaceName", "PT Sans", "DejaVu Sans"},
    {"Fonts", "UseExtraFonts", "+", "-"},
    {"Panel", "IsPanelSimple", "+", "-"},
    {"Panel", "SearchAfterChangingFilter", "+", "-"},
    {"Panel", "RhymeQualityMode", "+", "-"},
    {"Panel", "InitialBadnessRange", "0;1", "2;4"},
    {"Panel", "AutoSetDefaultParametersForRhymes", "+", "-"},
    {"ResultList", "ViewMode", "r", "d"},
    {"ResultList", "RhymesEnabledColumns", "", "w,b,f"},
    {"ResultList", "FormsEnabledColumns", "", "w,g,L"},
    {"ResultList", "HasColouredBackground", "-", "+"},
    {"ResultList", "HasColouredText", "+", "-"},
    {"Dictionaries", "DictionaryStatuses", "", "R+;m-"},
    {"Dictionaries", "Grammatical", "rus_morph.dic", "a.dic"},
    {"Dictionaries", "Explanatory", "rus_BTS_explanatory.dic", "b.dic,c.dic"},
    {"Dictionaries", "Synonyms", "rus_synonyms_all.dic,rus_quellmark's_synonyms.dic", "s.dic"},
    {"Dictionaries", "Rhymes", "rus_rhymes.dic", "r1.dic,r2.dic"},
    {"Dictionaries", "Epithets", "rus_epithets_all.dic", "e.dic"},
};

class AppSettingsTest : public ::testing::Test {
 protected:
  // Every test starts from the store's file, which the tests never write: an empty store.
  void SetUp() override { store().load(); }
};

TEST_F(AppSettingsTest, EmptyFileGivesDefaultsAndEverySettingIsWrittenInItsTextForm) {
  LyrvaneAppSettings settings;
  settings.load();
  settings.save();
  for (const KeyCase& k : kKeys) {
    SCOPED_TRACE(k.key);
    EXPECT_EQ(stored(k.section, k.key), k.defaultText);
  }
  // The running program's version, never the loaded text.
  EXPECT_EQ(stored("Application", "CurrentAppVersion"), "3.7.0.0");
  EXPECT_EQ(settings.CurrentAppVersion, "");
  // Synonyms default to two files, the comma-separated list in the table above.
  EXPECT_EQ(settings.GetDictionaryFiles(DictLib::DictType::synonyms).getSize(), 2);

  // The text form: seven sections in order, every key once.
  const std::string text = settings.toText().c_str();
  std::size_t last = 0;
  for (const char* section : {"[Application]\nCurrentAppVersion=\n", "[CheckUpdate]\n", "[View]\n",
                              "[Fonts]\n", "[Panel]\n", "[ResultList]\n", "[Dictionaries]\n"}) {
    std::size_t at = text.find(section);
    ASSERT_NE(at, std::string::npos) << section;
    // Sections must appear in the listed order; the "at + 1" lets the first section sit at offset
    // 0.
    EXPECT_GT(at + 1, last);
    last = at;
  }
  for (const KeyCase& k : kKeys)
    EXPECT_NE(text.find(std::string(k.key) + "=" + k.defaultText + "\n"), std::string::npos)
        << k.key;
}

TEST_F(AppSettingsTest, EverySettingRoundTripsThroughTheFile) {
  for (const KeyCase& k : kKeys)
    store().setValue(StrEx(k.section), StrEx(k.key), StrEx(k.otherText));
  LyrvaneAppSettings settings;
  settings.load();
  // Reloading drops the values set above, so every key compared below comes from save alone.
  store().load();  // empty again: what follows is what the object writes
  settings.save();
  for (const KeyCase& k : kKeys) {
    SCOPED_TRACE(k.key);
    EXPECT_EQ(stored(k.section, k.key), k.otherText);
  }
  // The other texts read as the values they stand for: m is medium, 2;4 is a badness range, the
  // placement's normal right edge is 370, and there are two rhyme files.
  EXPECT_EQ(settings.ListFontSize, FontSizeLevel::medium);
  EXPECT_EQ(settings.InitialBadnessRange, DictLib::ByteRange(2, 4));
  EXPECT_EQ(settings.WindowPlacement.normalPosition.right, 370);
  EXPECT_EQ(settings.GetDictionaryFiles(DictLib::DictType::rhymes).getSize(), 2);
}

TEST_F(AppSettingsTest, UnreadableValuesFallBackOrStayAsTheyWere) {
  struct Case {
    const char* key;
    const char* section;
    const char* text;
    const char* written;
  };
  // Traced: "no" and "yes" are written as "-" and "+", an hour of 24 falls back to 12 hours, "3
  // 4:5:6" is padded, the reversed "3;0" is swapped, and a lone "2" is kept as one number. An
  // unknown font size, view mode or size text gives the default, and an unknown column name is
  // dropped while the known ones stay.
  const Case cases[] = {
      {"IsStartup", "Application", "no", "-"},
      {"IsPinnedWindow", "View", "yes", "+"},
      {"CheckUpdateTimeSpan", "CheckUpdate", "0 24:00:00", "0 12:00:00"},
      {"CheckUpdateDelayAfterAppStart", "CheckUpdate", "3 4:5:6", "3 04:05:06"},
      {"InitialBadnessRange", "Panel", "2", "2"},
      {"InitialBadnessRange", "Panel", "3;0", "0;3"},
      {"InitialBadnessRange", "Panel", "x", "0;1"},
      {"ListFontSize", "Fonts", "огромный"_w, "h"},
      {"ListFontSize", "Fonts", "none", "l"},
      {"ViewMode", "ResultList", "unknown", "r"},
      {"RhymesEnabledColumns", "ResultList", "w,b,nonsense", "w,b"},
      {"MainWindowDefaultSize", "View", "12", "360,440"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(writtenBack(c.section, c.key, c.text), c.written) << c.key << "=" << c.text;

  // The update date, the placement, the column sets and the window list stay as they
  // were when their text does not read; a placement keeps the items read before a bad one.
  store().load();
  LyrvaneAppSettings settings;
  settings.CheckUpdateLastDate = DictLib::TimeStamp(1700000000, 0);
  settings.FormsEnabledColumns = 1;
  settings.DictionaryStatuses = "kept";
  store().setValue(StrEx("CheckUpdate"), StrEx("CheckUpdateLastDate"), StrEx("31/02"));
  store().setValue(StrEx("View"), StrEx("WindowPlacement"), StrEx("1;2;3,4;bad;0,0,9,9"));
  settings.load();
  EXPECT_EQ(settings.CheckUpdateLastDate, DictLib::TimeStamp(1700000000, 0));
  EXPECT_EQ(settings.FormsEnabledColumns, 1u);
  EXPECT_EQ(settings.DictionaryStatuses, "kept");
  // The placement is read item by item up to "bad": flags 1, showCmd 2 and the minimum position
  // 3,4 are taken, and the normal rectangle after it keeps 0.
  EXPECT_EQ(settings.WindowPlacement.flags, 1u);
  EXPECT_EQ(settings.WindowPlacement.showCmd, 2u);
  EXPECT_EQ(settings.WindowPlacement.minPosition.y, 4);
  EXPECT_EQ(settings.WindowPlacement.normalPosition.right, 0);
}

// A hand-edited file with numbers no screen or list can take: each is brought to the
// nearest it can be (the screens at hand narrow a window's size further).
TEST_F(AppSettingsTest, NumbersBeyondTheirRangesAreBroughtIntoThem) {
  // Traced: sizes are held to 0..16384, margins to -16384..16384, and placement coordinates to
  // -16384..32768. A font size difference of 2000000000 becomes 8, and each badness end is held to
  // 15, so 200;250 becomes 15;15 and is written as the single number 15.
  const struct {
    const char* key;
    const char* section;
    const char* text;
    const char* written;
  } cases[] = {
      {"MainWindowDefaultSize", "View", "100000,100000", "16384,16384"},
      {"MainWindowDefaultSize", "View", "-5,5000", "0,5000"},
      {"MainWindowDefaultMargin", "View", "-2147483648,99999", "-16384,16384"},
      {"WindowPlacement", "View", "0;3;-99999,0;0,0;-2147483648,0,2147483647,500",
       "0;3;-16384,0;0,0;-16384,0,32768,500"},
      {"DifferenceBetweenEditAndListFontSize", "Fonts", "2000000000", "8"},
      {"DifferenceBetweenEditAndListFontSize", "Fonts", "-3", "-3"},
      {"InitialBadnessRange", "Panel", "200;250", "15"},
      {"InitialBadnessRange", "Panel", "2;200", "2;15"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(writtenBack(c.section, c.key, c.text), c.written) << c.key << "=" << c.text;
}

TEST(AppSettingsValues, EditFontSizeStaysWithinTheSteps) {
  LyrvaneAppSettings settings;
  settings.setDefaults();
  // The defaults are list size l and a difference of 1, which give huge.
  EXPECT_EQ(settings.GetEditFontSize(), FontSizeLevel::huge);
  settings.ListFontSize = FontSizeLevel::maximal;
  // Past the top step the result stays at maximal and far below it stays at tiny, even for a
  // difference of INT32_MAX.
  EXPECT_EQ(settings.GetEditFontSize(), FontSizeLevel::maximal);
  settings.ListFontSize = FontSizeLevel::minimal;
  settings.DifferenceBetweenEditAndListFontSize = -5;
  EXPECT_EQ(settings.GetEditFontSize(), FontSizeLevel::tiny);
  settings.DifferenceBetweenEditAndListFontSize = INT32_MAX;
  EXPECT_EQ(settings.GetEditFontSize(), FontSizeLevel::maximal);
  // A type without files gets an empty list of its own.
  EXPECT_TRUE(settings.GetDictionaryFiles(DictLib::DictType::antonyms).isEmpty());
}

TEST(AppVersion, EmbeddedVersionIsTheProjectsInFourNumbers) {
  EXPECT_EQ(GetAppVersionString(), "3.7.0.0");
  AppVersionNumber v = GetAppVersion();
  EXPECT_EQ(v.major, 3);
  EXPECT_EQ(v.minor, 7);
  AppVersionNumber newer;
  ASSERT_TRUE(newer.parse("3.10.0.1"));
  // Parts compare as numbers, so 3.10 is newer than 3.7.
  EXPECT_LT(v.compare(newer), 0);
  EXPECT_EQ(newer.format(), "3.10.0.1");
  // Rejected: a major part of 0, three parts, an oversized part, a non-digit and an empty text.
  for (const char* bad : {"0.1.2.3", "3.7.0", "3.70000.0.0", "3.7.x.0", ""}) {
    AppVersionNumber n;
    EXPECT_FALSE(n.parse(bad)) << bad;
  }
}

}  // namespace
