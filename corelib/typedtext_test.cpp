#include "corelib/TypedText.h"

#include <gtest/gtest.h>

#include "corelib/Alphabet.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"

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

// The one check of typed text, over both encodings: each fault with where it stands and
// its words, and the length bounds at their edges.
TEST_F(TypedTextTest, TypedTextIsRefusedWholeWithItsReason) {
  auto letters = [](int n, const char* letter = "ы") {
    std::string text;
    for (int i = 0; i < n; ++i) text += letter;
    return text;
  };
  std::string phrase255;  // 64 words of three letters and blanks: 255 characters
  for (int i = 0; i < 64; ++i) phrase255 += i ? " кот" : "кот";
  ASSERT_EQ(Platform::utf8ToUtf16(phrase255).size(), 255u);
  const struct {
    std::string utf8;
    TypedTextFault fault;
    std::size_t at;  // UTF-8 byte
    const char* words;
  } cases[] = {
      {"кошка", TypedTextFault::none, 0, ""},
      {"любо\u0301вь не\u0300бо ё\u0301лка", TypedTextFault::none, 0, ""},
      {"кто-нибудь\tзачем «ой» – …", TypedTextFault::none, 0, ""},
      {letters(47), TypedTextFault::none, 0, ""},
      {phrase255, TypedTextFault::none, 0, ""},
      {letters(48), TypedTextFault::wordTooLong, 95, "Слово слишком длинное."},
      {"кот " + letters(100000), TypedTextFault::wordTooLong, 102, "Слово слишком длинное."},
      {phrase255 + " ", TypedTextFault::phraseTooLong, 0, "Фраза слишком длинная."},
      {"???кот??", TypedTextFault::none, 0, ""},  // question marks are text
      {"\u200F\u200Fкот", TypedTextFault::foreignCharacter, 1, "В тексте невидимый знак U+200F."},
      {"кош\xF0\x9F\x98\x80ка", TypedTextFault::foreignCharacter, 7,
       "Символа «\xF0\x9F\x98\x80» (U+1F600) нет в словарях."},
      {"ко\xD1", TypedTextFault::notUtf8, 5, "Текст не в кодировке UTF-8 (байт 5)."},
      {std::string("ко\0т", 5), TypedTextFault::control, 5, "В тексте управляющий символ U+0000."},
      {"ко\u0301\u0301шка", TypedTextFault::strayStressMark, 7,
       "Знак ударения должен стоять сразу после гласной."},
      {"кот\u0301", TypedTextFault::strayStressMark, 7,
       "Знак ударения должен стоять сразу после гласной."},
      {"\u0301кот", TypedTextFault::strayStressMark, 1,
       "Знак ударения должен стоять сразу после гласной."},
  };
  for (const auto& c : cases) {
    const std::string what = c.utf8.substr(0, 40);
    const TypedTextCheck check = checkTypedText(std::string_view(c.utf8));
    EXPECT_EQ(check.fault, c.fault) << what;
    if (c.fault != TypedTextFault::phraseTooLong && c.at) {
      EXPECT_EQ(check.at, c.at) << what;
    }
    EXPECT_EQ(typedTextRefusal(check), c.words) << what;
    // The window's UTF-16 text gets the same fault and words (invalid UTF-8 aside).
    if (c.fault != TypedTextFault::notUtf8) {
      const TypedTextCheck wide =
          checkTypedText(std::u16string_view(Platform::utf8ToUtf16(c.utf8)));
      EXPECT_EQ(wide.fault, c.fault) << what;
      EXPECT_EQ(typedTextRefusal(wide), c.words) << what;
    }
  }
  // A lone surrogate in the window's text is what invalid UTF-8 is on the command line.
  EXPECT_EQ(checkTypedText(std::u16string_view(u"ко\xD800т")).fault, TypedTextFault::notUtf8);
}
