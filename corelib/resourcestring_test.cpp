#include "corelib/ResourceString.h"

#include <gtest/gtest.h>

#include "corelib/HtmlText.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib;
using namespace CoreLib::literals;

TEST(ResourceString, LoadsTheEntryAsItStandsWithoutLanguageOffset) {
  EXPECT_STREQ(loadResourceString(1506).c_str(), "Рифмы"_w);
  EXPECT_STREQ(loadResourceString(1507).c_str(), "Rhymes");
  // loadLangString for English moves to the twin; the resource string never does.
  EXPECT_STREQ(loadLangString(1506, LangEnglish).c_str(), "Rhymes");
  EXPECT_TRUE(loadResourceString(64999).isEmpty());
}

TEST(ResourceString, KeepsAtMost256Characters) {
  EXPECT_EQ(loadResourceString(65000).length(), 255);
  // A 256-character entry, which the 255-byte string loader refuses, comes whole.
  EXPECT_EQ(loadResourceString(65002).length(), 256);
  StrEx cut = loadResourceString(65004);
  EXPECT_EQ(cut.length(), 256);
  EXPECT_EQ(cut[255], "ж"_w[0]);
}
