/*
 * Tests the per-language alphabets: their letter counts, order strings, stress marks and the class
 * bits of single-byte and UTF-16 characters. It also covers how choosing a language switches the
 * process-wide current alphabet, and the text helpers that read that current alphabet: ordering,
 * reverse ordering, transliteration, word checks, case changes and diacritic folding. Literals
 * with the _w suffix come from the platform's cp1251 literal header, so each Cyrillic test string
 * is a byte string in that code page. Tests on the OnAlphabet fixture start and end on Russian, so
 * a test that switches language cannot leave its alphabet to the next one.
 */
#include "corelib/Alphabet.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "corelib/Letters.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib;
using namespace CoreLib::literals;

namespace {

// Takes the first byte of a one-letter literal, so a single cp1251 letter can be compared with a
// char returned by the alphabet.
char ch(const char* cp1251) { return cp1251[0]; }

// Letter functions read the current alphabet: each test sets the one it needs.
class OnAlphabet : public ::testing::Test {
 protected:
  void use(Language language) { setCurrentAlphabet(language); }
  void SetUp() override { use(LangRussian); }
  // Restores Russian after each test, so a test that calls use() with another language leaves the
  // shared current alphabet as the next test expects.
  void TearDown() override { use(LangRussian); }
};

}  // namespace

// The order string holds both cases of every letter plus a few non-letters, so its length exceeds
// twice the letter count: Russian has 69 against 2 × 33 = 66.
TEST(Alphabet, DerivedCountsAndStrings) {
  struct Case {
    Language language;
    int orderLength, letters, vowels, consonants;
    unsigned languageId;
    char primary, secondary;
  } cases[] = {
      {LangRussian, 69, 33, 10, 23, 0x419, '\'', '`'},
      {LangUkrainian, 69, 33, 10, 23, 0x422, '^', '`'},
      {LangEnglish, 54, 26, 7, 19, 0x409, '\'', '`'},
  };
  for (const Case& c : cases) {
    const Alphabet& a = getAlphabet(c.language);
    SCOPED_TRACE(c.language);
    EXPECT_EQ(a.language(), c.language);
    EXPECT_EQ(a.letterOrderLength(), c.orderLength);
    EXPECT_EQ(a.letterOrder().length(), c.orderLength);
    EXPECT_EQ(a.lowerCount(), c.letters);
    EXPECT_EQ(a.upperCount(), c.letters);
    EXPECT_EQ(a.vowelCount(), c.vowels);
    EXPECT_EQ(a.consonantCount(), c.consonants);
    // The consonant string lists the lower-case forms and then the upper-case ones, hence twice
    // the count: 23 Russian consonants give 46 bytes.
    EXPECT_EQ(a.consonants().length(), 2 * c.consonants);
    EXPECT_EQ(a.languageId(), c.languageId);
    EXPECT_EQ(a.primaryStressMark(), c.primary);
    EXPECT_EQ(a.secondaryStressMark(), c.secondary);
    // The wide order has one UTF-16 unit for each byte of the narrow order, so both lengths match.
    EXPECT_EQ(a.wideLetterOrder().size(), std::size_t(c.orderLength));
  }
  const Alphabet& rus = getAlphabet(LangRussian);
  EXPECT_EQ(std::string(rus.letterOrder()).substr(0, 16), "АаБбВвГгДдЕеЁёЖж"_w);
  // Offset 64 is past the first 32 letter pairs, leaving the last pair and the three non-letters
  // that end the order.
  EXPECT_EQ(std::string(rus.letterOrder()).substr(64), "Яя-'-"_w);
  EXPECT_STREQ(rus.consonants(), "бвгджзйклмнпрстфхцчшщъьБВГДЖЗЙКЛМНПРСТФХЦЧШЩЪЬ"_w);
  // The Ukrainian plain letters are the Cyrillic і and І.
  EXPECT_STREQ(getAlphabet(LangUkrainian).plainLetters(), "\xB3\xB2");
  EXPECT_STREQ(getAlphabet(LangEnglish).consonants(), "bcdfghklmnpqrstvxwzBCDFGHKLMNPQRSTVXWZ");
}

TEST(Alphabet, LetterClassesAndPartners) {
  const Alphabet& rus = getAlphabet(LangRussian);
  struct Case {
    char c;
    unsigned classes;
  } cases[] = {
      {ch("ё"_w), LetterLower | LetterVowel | LetterDiacritic | LetterAccented | LetterSoft},
      {ch("Ё"_w), LetterUpper | LetterVowel | LetterDiacritic | LetterAccented | LetterSoft},
      {ch("ж"_w), LetterLower | LetterConsonant},
      {ch("Щ"_w), LetterUpper | LetterConsonant | LetterSoft},
      {ch("ъ"_w), LetterLower | LetterConsonant},
      {'-', LetterHyphen | LetterSpecial},
      {'\'', LetterSpecial | LetterAccented},
      {'`', LetterAccented},
      {' ', LetterSpace},
      {'\t', LetterSpace},
      {'a', 0},
      {ch("«"_w), 0},
      {ch("\u00A0"_w), 0},
  };
  // Classes are read from the Russian alphabet object itself; Latin 'a' and the guillemet get no
  // class bits at all under it.
  for (const Case& c : cases) EXPECT_EQ(rus.classes(c.c), c.classes) << int(c.c);

  EXPECT_EQ(rus.toUpperChar(ch("ё"_w)), ch("Ё"_w));
  EXPECT_EQ(rus.toLowerChar(ch("Я"_w)), ch("я"_w));
  EXPECT_EQ(rus.toLowerChar('-'), '-');
  // The string is read two bytes at a time; each vowel must map to its partner and the partner
  // back, so the pairing is checked both ways.
  const char* pairs = "аяеэёоиыуюЯАЫИ"_w;
  for (int i = 0; pairs[i]; i += 2) {
    EXPECT_EQ(rus.pairedVowel(pairs[i]), pairs[i + 1]);
    EXPECT_EQ(rus.pairedVowel(pairs[i + 1]), pairs[i]);
  }
  // A consonant has no partner and yields NUL, while English maps 'o' to itself.
  EXPECT_EQ(rus.pairedVowel(ch("б"_w)), '\0');
  EXPECT_EQ(getAlphabet(LangEnglish).pairedVowel('o'), 'o');
  EXPECT_EQ(getAlphabet(LangEnglish).caseIndex('w'), 24);  // w after y
}

TEST(Alphabet, WideLookupClassesOnlyTheAlphabetsOwnCharacters) {
  const Alphabet& rus = getAlphabet(LangRussian);
  // No-break space, guillemets and the acute accent share slots with Cyrillic letters
  // in a naive table; nothing outside the alphabet may read as a letter.
  for (char16_t c : {u'\u00A0', u'\u00AB', u'\u00BB', u'\u00B4'})
    EXPECT_EQ(rus.wideEntry(c).classes, 0) << int(c);
  // Scans every UTF-16 code unit: only the block 0x0410..0x044F plus the two extra letters may
  // read as upper- or lower-case. ASSERT stops at the first mismatch, so a broken table does not
  // produce 65,536 failures.
  for (char32_t c = 0; c < 0x10000; ++c) {
    char16_t u = static_cast<char16_t>(c);
    bool cyrillic = (u >= 0x0410 && u <= 0x044F) || u == 0x0401 || u == 0x0451;
    bool letter = rus.wideEntry(u).classes & (LetterLower | LetterUpper);
    ASSERT_EQ(letter, cyrillic) << int(c);
  }
  // For each alphabet, each byte of the narrow order and the UTF-16 unit at the same index must
  // agree on class bits and case index.
  for (const Alphabet* a :
       {&rus, &getAlphabet(LangEnglish), &getAlphabet(LangUkrainian), &getDefaultAlphabet()}) {
    const std::string order(a->letterOrder());
    for (std::size_t i = 0; i < order.size(); ++i) {
      char16_t u = a->wideLetterOrder()[i];
      if (u == u'Ґ' || u == u'ґ') continue;  // beyond the Ukrainian table
      EXPECT_EQ(a->wideEntry(u).classes, a->classes(order[i])) << int(u);
      EXPECT_EQ(a->wideEntry(u).caseIndex, a->caseIndex(order[i])) << int(u);
    }
  }
  EXPECT_EQ(getAlphabet(LangEnglish).wideEntry(u'é').classes, 0);
}

TEST(Alphabet, ProcessWideAlphabetsAndLanguages) {
  // An unset language reads Russian, unsupported or out-of-range codes fall back to the default
  // alphabet, and Latin shares English. The default alphabet is a separate object that still
  // reports English.
  EXPECT_EQ(&getAlphabet(LangNotSet), &getAlphabet(LangRussian));
  EXPECT_EQ(&getAlphabet(LangFrench), &getDefaultAlphabet());
  EXPECT_EQ(&getAlphabet(static_cast<Language>(200)), &getDefaultAlphabet());
  EXPECT_EQ(&getAlphabet(LangLatin), &getAlphabet(LangEnglish));
  EXPECT_NE(&getAlphabet(LangEnglish), &getDefaultAlphabet());
  EXPECT_EQ(getDefaultAlphabet().language(), LangEnglish);

  // The first switches of a fresh process, in a child started for this test alone.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child reports only through its exit code, so every step is folded into ok and exit code 0
  // means all of them held.
  EXPECT_EXIT(
      {
        std::string locale = std::setlocale(LC_ALL, nullptr);
        bool ok = &getCurrentAlphabet() == &getDefaultAlphabet();
        ok = ok && !setLanguage(LangEnglish);  // the default alphabet already reads English
        ok = ok && setLanguage(LangGerman) && &getCurrentAlphabet() == &getDefaultAlphabet();
        ok = ok && !setLanguage(LangEnglish);
        ok = ok && setLanguage(LangRussian) && &getCurrentAlphabet() == &getAlphabet(LangRussian);
        ok = ok && !setLanguage(LangRussian);
        ok = ok && !setLanguage(static_cast<Language>(9)) && !setLanguage(LangNotSet);
        ok = ok && &getCurrentAlphabet() == &getAlphabet(LangRussian);
        ok = ok && setLanguage(LangLatin) && &getCurrentAlphabet() == &getAlphabet(LangEnglish);
        ok = ok && setLanguage(LangUkrainian) && getCurrentAlphabet().language() == LangUkrainian;
        // Letters follow the alphabet, never the process locale; numbers stay C.
        char number[16];
        std::snprintf(number, sizeof number, "%.1f", 1.5);
        ok = ok && locale == std::setlocale(LC_ALL, nullptr) && std::strcmp(number, "1.5") == 0;
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Each pair is ascending and is checked both ways and against itself. The cases put е before ё, a
// capital before its lower-case form, a prefix before its extension, a leading hyphen first, Latin
// before Cyrillic and the empty text first.
TEST_F(OnAlphabet, CompareTextFollowsTheLetterOrder) {
  struct Case {
    const char* a;
    const char* b;
  } ascending[] = {
      {"е"_w, "ё"_w},       {"ё"_w, "ж"_w},       {"Ёж"_w, "ёж"_w},    {"ёж"_w, "ёжик"_w},
      {"Ёлка"_w, "ёлка"_w}, {"елка"_w, "ёлка"_w}, {"ёлка"_w, "жук"_w}, {"Яма"_w, "ямка"_w},
      {"-то"_w, "то"_w},    {"abc", "абв"_w},     {"", "а"_w},
  };
  for (const Case& c : ascending) {
    int na = int(std::strlen(c.a)), nb = int(std::strlen(c.b));
    EXPECT_LT(compareText(c.a, na, c.b, nb), 0) << c.a << " " << c.b;
    EXPECT_GT(compareText(c.b, nb, c.a, na), 0);
    EXPECT_EQ(compareText(c.a, na, c.a, na), 0);
  }
  EXPECT_EQ(compareTextNoCase("ЁЛКА"_w, 4, "ёлка"_w, 4), 0);
  EXPECT_EQ(compareTextNoCase("Moscow", 6, "moscow", 6), 0);
  // Folding case still keeps е before ё, so this comparison is decided on the first letter.
  EXPECT_LT(compareTextNoCase("ЕЛЬ"_w, 3, "ёлка"_w, 4), 0);
  EXPECT_LT(StrEx("ёж"_w).compare("ёжик"_w), 0);
  EXPECT_EQ(StrEx("ЁЖ"_w).compareNoCase("ёж"_w), 0);

  // By endings: "кошка" and "мошка" differ only in the first letter; "ка" < "ша".
  EXPECT_LT(compareReverse("кошка"_w, "мошка"_w), 0);
  EXPECT_LT(compareReverse("рука"_w, "душа"_w), 0);
  // When one text is the ending of the other, the shorter one sorts first.
  EXPECT_LT(compareReverse("ка"_w, "рука"_w), 0);
  EXPECT_EQ(compareReverse("сок"_w, "сок"_w), 0);
}

TEST_F(OnAlphabet, Transliteration) {
  struct Case {
    const char* latin;
    const char* cyrillic;
  } cases[] = {
      {"shchuka", "шчука"_w},  {"shhuka", "щука"_w},    {"jja", "йа"_w},
      {"yolka", "ёлка"_w},     {"zhurnal", "журнал"_w}, {"s'ehkhom", "сьэхом"_w},
      {"ob\"ekt", "объект"_w}, {"Moskva", "Mосква"_w},  {"jula 7", "юла 7"_w},
  };
  const Alphabet& rus = getAlphabet(LangRussian);
  // Each Latin input must report a change and yield exactly the expected cp1251 text; a
  // multi-letter group such as shch and shh maps to different results.
  for (const Case& c : cases) {
    StrEx s(c.latin);
    EXPECT_TRUE(rus.transliterate(s));
    EXPECT_STREQ(s, c.cyrillic) << c.latin;
  }
  // Text with nothing to transliterate returns false. The English and Ukrainian alphabets
  // transliterate nothing and leave the text untouched.
  StrEx unchanged("ЁЖ 12"_w);
  EXPECT_FALSE(rus.transliterate(unchanged));
  StrEx english("shchuka");
  EXPECT_FALSE(getAlphabet(LangEnglish).transliterate(english));
  EXPECT_FALSE(getAlphabet(LangUkrainian).transliterate(english));
  EXPECT_STREQ(english, "shchuka");
}

TEST_F(OnAlphabet, WordChecks) {
  struct Case {
    const char* text;
    bool valid;
  } words[] = {
      {"кто-то"_w, true}, {"-то"_w, true},   {"", true},          {"кто--то"_w, false},
      {"кто-"_w, false},  {"кто1"_w, false}, {"кто то"_w, false}, {"Ёж"_w, true},
  };
  // A valid word is letters joined by single inner hyphens, and a leading hyphen is allowed.
  // Digits, spaces and a trailing or doubled hyphen fail it, and the empty text passes.
  for (const Case& c : words) EXPECT_EQ(isValidWord(c.text), c.valid) << c.text;
  EXPECT_FALSE(isValidWord(nullptr));

  EXPECT_TRUE(isAlphabetText("кто-то сказал"_w));
  EXPECT_TRUE(isAlphabetText(""));
  EXPECT_FALSE(isAlphabetText("кто, то"_w));

  // Positions are byte offsets: counting three bytes from offset 2 of the six-letter word covers
  // л, о, к, which gives one vowel.
  EXPECT_EQ(findFirstVowel("встреча"_w), 4);
  EXPECT_EQ(findFirstVowel("вств"_w), -1);
  EXPECT_EQ(countVowels("молоко"_w), 3);
  EXPECT_EQ(countVowels("молоко"_w, 2, 3), 1);
  EXPECT_EQ(countVowels(nullptr), 0);
  EXPECT_TRUE(isVowel(ch("ё"_w)));
  EXPECT_TRUE(isConsonant(ch("Ь"_w)));
  EXPECT_FALSE(isLetter('z'));
}

TEST_F(OnAlphabet, CaseChanges) {
  struct Case {
    const char* in;
    const char* out;
    bool changed;
  } names[] = {
      {"рио-де-жанейро"_w, "Рио-де-Жанейро"_w, true},
      {"анна-мария"_w, "Анна-Мария"_w, true},
      {"Анна"_w, "Анна"_w, false},
      {"ёж"_w, "Ёж"_w, true},
      {"a-b", "a-b", false},
  };
  for (const Case& c : names) {
    StrEx s(c.in);
    // capitalizeName reports whether anything changed. The expectations raise the first letter of
    // the hyphen parts but keep the inner "де" lower, and Latin text is left alone under the
    // Russian alphabet.
    EXPECT_EQ(capitalizeName(s), c.changed) << c.in;
    EXPECT_STREQ(s, c.out);
  }
  StrEx empty;
  EXPECT_FALSE(capitalizeName(empty));

  char text[] = "Ёлка и ЖУК, Moscow";
  std::strcpy(text, "Ёлка и ЖУК, Moscow"_w);
  // Latin letters have no class under the Russian alphabet, so "Moscow" keeps its case through
  // both calls, and a second toUpper reports no change.
  EXPECT_TRUE(toLower(text));
  EXPECT_STREQ(text, "ёлка и жук, Moscow"_w);
  EXPECT_TRUE(toUpper(text));
  EXPECT_STREQ(text, "ЁЛКА И ЖУК, Moscow"_w);
  EXPECT_FALSE(toUpper(text));

  StrEx word("ЁЖИК"_w);
  StrEx copy(word);
  // Changing a copy leaves the source string as it was.
  EXPECT_TRUE(copy.toLower());
  EXPECT_STREQ(copy, "ёжик"_w);
  EXPECT_STREQ(word, "ЁЖИК"_w);

  char c = ch("Ж"_w);
  // The single-letter helpers change the char through the pointer and return false when it already
  // has the requested case.
  EXPECT_TRUE(toLowerLetter(&c));
  EXPECT_EQ(c, ch("ж"_w));
  EXPECT_FALSE(toLowerLetter(&c));
  EXPECT_TRUE(toUpperLetter(&c));
}

TEST_F(OnAlphabet, FoldDiacritics) {
  StrEx s("Ёлка ёжик"_w);
  // Folding reports a change the first time, and a second pass finds nothing left to fold.
  EXPECT_TRUE(foldDiacritics(s));
  EXPECT_STREQ(s, "Елка ежик"_w);
  EXPECT_FALSE(foldDiacritics(s));

  // Under Ukrainian the same call folds that alphabet's own diacritic letters; TearDown restores
  // Russian afterwards.
  use(LangUkrainian);
  StrEx u("їжак Їжак"_w);
  EXPECT_TRUE(foldDiacritics(u));
  EXPECT_STREQ(u, "\u0456жак \u0406жак"_w);
}
