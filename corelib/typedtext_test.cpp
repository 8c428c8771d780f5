#include "corelib/TypedText.h"

#include <gtest/gtest.h>

#include "corelib/Alphabet.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib;
using namespace CoreLib::literals;

class TypedTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _saved = getCurrentAlphabet().language();
    setLanguage(LangRussian);
  }
  void TearDown() override { setLanguage(_saved); }

 private:
  Language _saved = LangRussian;
};

// Typed and pasted text against what the engine reads: the combining accents become the
// stress marks where they stand (the engine itself then checks that they follow a vowel).
TEST_F(TypedTextTest, CombiningAccentsBecomeStressMarks) {
  const struct {
    const char* utf8;
    const char* expected;
  } cases[] = {
      {"любо\u0301вь", "любо'вь"_w},  // the program's own output, pasted back
      {"любо'вь", "любо'вь"_w},       // the apostrophe stays as typed
      {"любовь", "любовь"_w},         // no mark, no change
      {"ё\u0301лка", "ё'лка"_w},      // a mark after ё is left to the engine
      {"мо\u0301ре и\u0301 не\u0300бо", "мо'ре и' не`бо"_w},  // a phrase; U+0300 secondary
      {"\u0301кот", "'кот"_w},         // a mark before any letter stays a mark
      {"кот\u0301", "кот'"_w},         // after a consonant: the engine refuses it
      {"ко\u0301\u0301т", "ко''т"_w},  // two marks: the engine reports them
      {"МО\u0301РЕ", "МО'РЕ"_w},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(typedTextToAnsi(std::string_view(c.utf8)), c.expected) << c.utf8;
  }
}

TEST_F(TypedTextTest, ForeignCharactersBecomeOneQuestionMarkEach) {
  EXPECT_STREQ(typedTextToAnsi(std::string_view("ко\xF0\x9F\x98\x80шка")), "ко?шка"_w);
  EXPECT_STREQ(typedTextToAnsi(std::u16string_view(u"ко\U0001F600шка")), "ко?шка"_w);
  EXPECT_STREQ(typedTextToAnsi(std::u16string_view(u"ко\u4E00т\u0301")), "ко?т'"_w);
  EXPECT_STREQ(typedTextToAnsi(std::string_view("")), "");
}

// The marks follow the current alphabet: Ukrainian marks the primary stress with a caret.
TEST_F(TypedTextTest, MarksFollowTheCurrentAlphabet) {
  setLanguage(LangUkrainian);
  EXPECT_STREQ(typedTextToAnsi(std::string_view("ма\u0301ма")), "ма^ма"_w);
}
