/*
 * Checks the orthoepic edit rule on its own. Entries are parsed into a key word, a start and end
 * position and a replacement text, and written back unchanged. Parsed rules are then applied to
 * pronounced words. Rules are also derived from a headword and its source fragments, without any
 * dictionary. Each fixture sets Russian as the current language first.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "corelib/Alphabet.h"
#include "phonetics/PronunciationRule.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"

using namespace CoreLib::literals;
using PhoneticsLib::PronouncedWord;
using PhoneticsLib::PronunciationRule;

namespace {

class PronunciationRules : public ::testing::Test {
 protected:
  void SetUp() override { CoreLib::setLanguage(CoreLib::LangRussian); }
};

// Stress is set to 1 so that each edit test can check that applyTo leaves the stress where it was.
PronouncedWord pronounced(const char* text) {
  PronouncedWord w;
  w.assign(text, static_cast<int>(std::strlen(text)));
  w.stress = 1;
  return w;
}

// The literals are Windows-1251, so failure messages are converted to UTF-8 to stay readable.
std::string utf8(const char* text) { return Platform::cp1251ToUtf8(text); }

PronunciationRule derive(const char* headword, std::initializer_list<const char*> fragments) {
  CoreLib::WordT<CoreLib::StrEx> word(headword, -6);
  CoreLib::Array<CoreLib::StrEx> list;
  for (const char* f : fragments) list.add(CoreLib::StrEx(f));
  return PhoneticsLib::deriveRule(word, list);
}

}  // namespace

// The letters after the last "+" give the positions. As the cases show, A is 0, B is 1, D is 3 and
// E is 4, with a second letter giving the end. Each accepted entry must write back as exactly the
// same text.
TEST_F(PronunciationRules, EntriesParseAndWriteBack) {
  struct Case {
    const char* entry;
    bool ok;
    const char* word;
    int start, end;
    const char* text;
  } cases[] = {
      {"кафе+Dэ"_w, true, "кафе"_w, 3, 0, "э"_w},
      {"тенденция+Bэндэ"_w, true, "тенденция"_w, 1, 0, "эндэ"_w},
      {"слово+BDо:"_w, true, "слово"_w, 1, 3, "о:"_w},  // a second position letter
      {"много+"_w, true, "много"_w, 0, 0, ""},          // read as written
      {"много+D"_w, false, "много"_w, 0, 0, ""},        // one character after "+"
      {"много"_w, false, "", 0, 0, ""},
      {"а+б+Bв"_w, true, "а+б"_w, 1, 0, "в"_w},  // the last "+" separates
  };
  for (const auto& c : cases) {
    PronunciationRule rule;
    EXPECT_EQ(rule.parse(c.entry), c.ok) << utf8(c.entry);
    if (!c.ok) continue;
    EXPECT_STREQ(rule.key, c.word) << utf8(c.entry);
    EXPECT_EQ(rule.key.accent, -2) << "stress still to be determined";
    EXPECT_EQ(rule.start, c.start) << utf8(c.entry);
    EXPECT_EQ(rule.end, c.end) << utf8(c.entry);
    EXPECT_STREQ(rule.text, c.text) << utf8(c.entry);
    EXPECT_STREQ(rule.toText(), c.entry);
  }
}

// With end 0 the text overwrites as many letters as it has: "тенденция" at 1 takes "эндэ" and
// becomes "тэндэнция". With an end, letters start..end become the text: "слово" at 1..3 with "а"
// gives "сао". A nonzero n accepts only edits that lie within the first n letters.
TEST_F(PronunciationRules, EditsReplaceOverwriteOrRefuse) {
  struct Case {
    const char* entry;
    const char* word;
    int n;
    bool applied;
    const char* result;
  } cases[] = {
      {"кафе+Dэ"_w, "кафе"_w, 0, true, "кафэ"_w},                    // one letter replaced
      {"тенденция+Bэндэ"_w, "тенденция"_w, 0, true, "тэндэнция"_w},  // as many overwritten
      {"слово+BDа"_w, "слово"_w, 0, true, "сао"_w},                  // letters 1..3 become one
      {"слово+BDо:"_w, "слово"_w, 0, true, "со:о"_w},
      {"что+Aш"_w, "что"_w, 0, true, "што"_w},
      {"что+Aш"_w, "чтобы"_w, 2, true, "штобы"_w},            // within the first n
      {"кафе+Dэ"_w, "кафетерий"_w, 3, false, "кафетерий"_w},  // start at n
      {"слово+ADа"_w, "слово"_w, 3, false, "слово"_w},        // end at n
      {"много+"_w, "много"_w, 0, false, "много"_w},           // no text
  };
  for (const auto& c : cases) {
    PronunciationRule rule;
    ASSERT_TRUE(rule.parse(c.entry));
    PronouncedWord w = pronounced(c.word);
    EXPECT_EQ(rule.applyTo(w, c.n), c.applied) << utf8(c.entry) << " " << utf8(c.word);
    EXPECT_STREQ(w.text, c.result) << utf8(c.entry) << " " << utf8(c.word);
    EXPECT_EQ(w.length, std::strlen(c.result));
    EXPECT_EQ(w.stress, 1);
  }
}

// Start 1 and end 2 replace two letters with five, which would grow the word by three. The length
// stays 31 and the last letters drop off, as the expected text shows.
TEST_F(PronunciationRules, EditsStayWithinThePronouncedWord) {
  PronunciationRule rule;
  ASSERT_TRUE(rule.parse("абвгдеёжзийклмнопрстуфхцчшщъыьэ+BCяяяяя"_w));
  PronouncedWord w = pronounced("абвгдеёжзийклмнопрстуфхцчшщъыьэ"_w);
  ASSERT_EQ(w.length, 31);
  EXPECT_TRUE(rule.applyTo(w, 0));
  EXPECT_EQ(w.length, 31);
  EXPECT_STREQ(w.text, "аяяяяягдеёжзийклмнопрстуфхцчшщъ"_w);
}

// A fragment is located in the headword after normalizeVariant, and only the letters that differ
// become the edit. Several fragments make one span from the first to the last. A missing fragment,
// fragments out of order or an unchanged fragment give an empty key.
TEST_F(PronunciationRules, RulesFromTheSourceFragments) {
  struct Case {
    const char* headword;
    std::initializer_list<const char*> fragments;
    const char* entry;  // empty: no rule
  } cases[] = {
      {"кафе'"_w, {"фэ"_w}, "кафе+Dэ"_w},
      {"коне'чно"_w, {"шн"_w}, "конечно+Eш"_w},
      {"что'"_w, {"шт"_w}, "что+Aш"_w},
      {"тенде'нция"_w, {"тэ"_w, "дэ"_w}, "тенденция+Bэндэ"_w},
      {"пенсне'"_w, {"пэ"_w, "нэ"_w}, "пенсне+Bэнснэ"_w},
      {"мно'го"_w, {"!"}, "много+"_w},
      {"кафе'"_w, {"тэ"_w}, ""},          // a fragment not in the word
      {"кафе'"_w, {"фэ"_w, "ка"_w}, ""},  // fragments out of order
      {"кафе'"_w, {"фе"_w}, ""},          // nothing changes
  };
  for (const auto& c : cases) {
    PronunciationRule rule = derive(c.headword, c.fragments);
    if (*c.entry == 0) {
      EXPECT_TRUE(rule.key.isEmpty()) << utf8(c.headword);
    } else {
      EXPECT_STREQ(rule.toText(), c.entry) << utf8(c.headword);
    }
  }
  EXPECT_STREQ(PhoneticsLib::normalizeVariant("шн"_w), "чн"_w);
  EXPECT_STREQ(PhoneticsLib::normalizeVariant("шт"_w), "чт"_w);
  EXPECT_STREQ(PhoneticsLib::normalizeVariant("шэнэ"_w), "шене"_w);
}
