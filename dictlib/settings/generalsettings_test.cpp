/*
 * Tests the general settings. Two tests run their checks in a child process through
 * ChildStoreTest: the child checks the values getGeneralSettings loaded and exits, then the parent
 * compares the ini bytes written on that exit. The other tests check the text forms of
 * AccentOutputMode and the text and HTML dumps and load rules of a GeneralSettings object.
 */
#include "dictlib/settings/GeneralSettings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dictlib/settings/IniStoreTesting.h"
#include "platform/Cp1251Literal.h"

using namespace DictLib;
using CoreLib::StrEx;
using namespace CoreLib::literals;
namespace fs = std::filesystem;

namespace {

using IniTesting::ChildStoreTest;
using IniTesting::isChildRun;
using IniTesting::runTestInChild;

TEST_F(ChildStoreTest, WithoutIniFileExitWritesGeneralDefaults) {
  // The same body runs in both processes. The child part checks the settings and ends with
  // exitChild, and the parent then starts the child and inspects the file it left.
  if (isChildRun()) {
    GeneralSettings& g = getGeneralSettings();
    // Repeated calls return the same object.
    EXPECT_EQ(&g, &getGeneralSettings());
    EXPECT_EQ(g.DataDirectory, StrEx("..\\Data"));
    EXPECT_EQ(g.DefaultDictType, DictType::rhymes);
    EXPECT_EQ(g.AccentOutput, AccentOutputMode::color);
    exitChild();
  }
  ASSERT_EQ(runTestInChild(dir), 0);
  // With no file to start from, every key is written. Keys come out sorted by name, with CRLF line
  // ends and a blank line closing the section. This differs from the order toText uses below.
  EXPECT_EQ(iniBytes(),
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
            "\r\n");
}

TEST_F(ChildStoreTest, StoredValuesLoadAndUnreadableOnesGiveDefaults) {
  if (isChildRun()) {
    GeneralSettings& g = getGeneralSettings();
    EXPECT_EQ(g.DataDirectory, StrEx("/srv/data"));
    EXPECT_EQ(g.DefaultDictLanguage, CoreLib::LangEnglish);
    // The text "nonsense" names no type, so the default rhymes stays.
    EXPECT_EQ(g.DefaultDictType, DictType::rhymes);  // no such type
    EXPECT_EQ(g.AccentOutput, AccentOutputMode::capital);
    EXPECT_FALSE(g.HasGroupsInWordList);
    EXPECT_EQ(g.ColoringType, WordField::frequency);
    // Changing a setting in the child makes its key get written back on exit.
    g.UseTransliteration = true;
    exitChild();
  }
  // A comment line, a foreign section, spaces around "=" and unreadable values all check that
  // saving leaves existing lines as they are.
  writeIni(
      "; mine\r\n[Other]\r\nKeep = this\r\n[General]\r\nDataDirectory = /srv/data\r\n"
      "DefaultDictLanguage=english, or so\r\nDefaultDictType=nonsense\r\n"
      "AccentOutputMode=capital\r\nHasGroupsInWordList=off\r\nColoringType=f\r\n");
  ASSERT_EQ(runTestInChild(dir), 0);
  // The user's lines stay as written, the one they could not read too (its setting was
  // not changed); the changed setting and the missing ones are added to the section.
  EXPECT_EQ(iniBytes(),
            "; mine\r\n[Other]\r\nKeep = this\r\n[General]\r\nDataDirectory = /srv/data\r\n"
            "DefaultDictLanguage=english, or so\r\nDefaultDictType=nonsense\r\n"
            "AccentOutputMode=capital\r\nHasGroupsInWordList=off\r\nColoringType=f\r\n"
            "InterfaceLanguage=ru\r\n"
            "IsAutoColoring=+\r\n"
            "UseTransliteration=+\r\n");
}

// Parsing is case sensitive: "c" is color, "C" is capital, and "Capital" fails. Text after a comma
// is ignored, and runs of spaces are tolerated, as in "  in   color ".
TEST(AccentOutputModeText, ReadByAnyNameCaseSensitive) {
  struct Case {
    const char* text;
    // A mode of -1 marks a text that must fail. The value must then stay notSet, which is 4.
    int mode;  // -1: fails
  } cases[] = {
      {"color", 3},       {"цветом"_w, 3}, {"c", 3},
      {"c, and more", 3}, {"capital", 1},  {"З"_w, 1},
      {"Capital", -1},    {"C", 1},        {"by apostrophe", 2},
      {"'", 2},           {"-", 0},        {"нет"_w, 0},
      {"?", -1},          {"", -1},        {"  in   color ", 3},
  };
  for (const Case& c : cases) {
    AccentOutputMode mode = AccentOutputMode::notSet;
    EXPECT_EQ(fromString(c.text, mode), c.mode >= 0) << c.text;
    EXPECT_EQ(int(mode), c.mode >= 0 ? c.mode : 4) << c.text;
  }
  EXPECT_EQ(toString(AccentOutputMode(AccentOutputMode::apostrophe)), StrEx("'"));
  EXPECT_EQ(toString(AccentOutputMode(AccentOutputMode::notSet)), StrEx("?"));
}

TEST(GeneralSettingsObject, DumpsAndLoadRules) {
  GeneralSettings g;
  // save before any load throws, and so does a second load after the first.
  EXPECT_THROW(g.save(), std::invalid_argument);
  g.setDefaults();
  // toText uses LF line ends and a key order unlike the sorted order of the saved file.
  EXPECT_EQ(g.toText(),
            StrEx("[General]\nDataDirectory=..\\Data\nDefaultDictLanguage=ru\nDefaultDictType=R\n"
                  "InterfaceLanguage=ru\nUseTransliteration=-\nAccentOutputMode=c\n"
                  "HasGroupsInWordList=+\nColoringType=b\nIsAutoColoring=+\n\n"));
  StrEx html = g.toHtml();
  EXPECT_EQ(html.left(25), StrEx("<b>[General]</b><br>\nData"));
  EXPECT_EQ(html.right(12), StrEx("=+<br>\n<br>\n"));
  g.DataDirectory = "<i>&";
  // The HTML dump escapes <, > and & inside values.
  EXPECT_GE(g.toHtml().find("<br>\nDataDirectory=&lt;i&gt;&amp;<br>\n"), 0);
  g.load();
  EXPECT_THROW(g.load(), std::invalid_argument);
}

}  // namespace
