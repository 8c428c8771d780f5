/*
 * Checks the three stages of the festvox conversion against worked inputs: reading the lexicon's
 * records, loading the safe list of "ё" words and restoring them, and turning entries into
 * stressed words with their counts. The reader and the list are each tested on their own; the
 * converter is then given a lexicon as a whole (the sample files, compared with an expected TSV)
 * or one entry at a time through add, and its result is read after finish. Words are written in
 * UTF-8 and converted, because the code under test compares Windows-1251 bytes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "databuild/FestvoxLexicon.h"
#include "databuild/FestvoxWords.h"
#include "databuild/YoDictionary.h"
#include "platform/Encoding.h"

using namespace DataTools;

namespace {

// The tools work in Windows-1251; tests write their words in UTF-8.
std::string cp(const char* utf8) { return Platform::utf8ToCp1251(utf8); }

// Opens the file in binary so that CR LF line ends reach the parser as they are. A missing file
// fails the test through EXPECT_TRUE but still returns an empty string, so the comparisons that
// follow fail as well.
std::string readTestFile(const char* name) {
  std::ifstream in(std::string(LYRVANE_TESTDATA_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// CR LF, comment and blank lines, spaces inside a record and an unknown flag are all accepted;
// only fix_yo sets fixYo. The two records sharing a line both get that line's number.
TEST(FestvoxLexicon, ReadsRecordsFlagsAndSeveralRecordsOnALine) {
  FestvoxLexicon lex = readFestvoxLexicon(
      "MNCL\r\n"
      "(\"абажур\" n (3))\r\n"
      "; comment\n"
      "\n"
      "(\"аксен\" surname (2) fix_yo)(\"без\" in (0))\n"
      "  ( \"лишь\"  aux ( 1 ) other_flag )");
  ASSERT_EQ(lex.entries.size(), 4u);
  EXPECT_EQ(lex.malformed, 0u);
  EXPECT_EQ(lex.entries[0].word, cp("абажур"));
  EXPECT_EQ(lex.entries[0].tag, "n");
  EXPECT_EQ(lex.entries[0].stressVowel, 3);
  EXPECT_EQ(lex.entries[0].line, 2);
  EXPECT_TRUE(lex.entries[1].fixYo);
  EXPECT_EQ(lex.entries[1].tag, "surname");
  EXPECT_EQ(lex.entries[2].word, cp("без"));
  EXPECT_EQ(lex.entries[2].stressVowel, 0);
  EXPECT_FALSE(lex.entries[2].fixYo);
  EXPECT_EQ(lex.entries[2].line, 5);
  EXPECT_EQ(lex.entries[3].word, cp("лишь"));
  EXPECT_FALSE(lex.entries[3].fixYo);
}

TEST(FestvoxLexicon, MalformedRecordsAreCountedAndSkipped) {
  const char* cases[] = {
      "(\"слово\" n ())",            // no stress
      "(\"слово\" n (1)",            // unclosed record
      "(\"слово\" n (1 2))",         // two stresses
      "(\"слово\" n (x))",           // not a number
      "(\"слово\" n (1234))",        // absurd number, never overflows
      "(\"\" n (1))",                // empty word
      "(\"слово\" (1))",             // no tag
      "(\"слово n (1))",             // unterminated quote
      "garbage",                     // stray text after the header
      "(\"слово\" n (1)) trailing",  // the first record is kept, the tail counted
  };
  for (const char* line : cases) {
    std::string text = std::string("MNCL\n") + line + "\n(\"да\" cc (1))\n";
    FestvoxLexicon lex = readFestvoxLexicon(text);
    EXPECT_EQ(lex.malformed, 1u) << line;
    ASSERT_FALSE(lex.entries.empty()) << line;
    EXPECT_EQ(lex.entries.back().word, cp("да")) << "the next line is still read: " << line;
    ASSERT_EQ(lex.malformedLines.size(), 1u);
    EXPECT_EQ(lex.malformedLines[0], 2) << line;
  }
}

// load returns the number of words it expanded: ёлк(а|и|) gives ёлка, ёлки and ёлк, Королёв(|а)
// gives two, and _киёв one, for 6 in all. The BOM, the comments and the blank line are skipped,
// not counted as bad.
TEST(YoDictionary, ExpandsEndingsAndKeepsEachKindOfEntryToItsWords) {
  YoDictionary yo;
  EXPECT_EQ(yo.load("\xEF\xBB\xBF# comment\n"
                    "ёлк(а|и|)  # trailing comment\r\n"
                    "Королёв(|а)\n"
                    "_киёв\n"
                    "\n"
                    "бер(ёз|ез)а\n"  // text after the endings
                    "слово\n"        // no "ё" to restore
                    "ёж ик\n"),      // not one word
            6u);
  EXPECT_EQ(yo.wordCount(), 6u);
  // The three bad lines are бер(ёз|ез)а, слово and "ёж ик".
  EXPECT_EQ(yo.badLines(), 3u);

  // In the cases, a lower-case entry restores for either value of proper, a capitalised entry only
  // for proper, and an underscored entry only for common words. An empty result means the word is
  // not restored, as with "елками", whose ending is not listed.
  struct Case {
    const char* word;
    bool proper;
    const char* expected;
  } cases[] = {
      {"елка", false, "ёлка"},        {"елка", true, "ёлка"},
      {"елк", false, "ёлк"},          {"ёлки", false, "ёлки"},
      {"елками", false, ""},          {"королев", true, "королёв"},
      {"королева", true, "королёва"}, {"королев", false, ""},
      {"киев", false, "киёв"},        {"киев", true, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(yo.restore(cp(c.word), c.proper), cp(c.expected)) << c.word << " " << c.proper;
}

// When a proper and a common entry share the spelling "темен", each kind of lookup takes its own
// entry. "ёе" and "её" disagree on the same spelling, so "ее" is not restored.
TEST(YoDictionary, SpecificEntriesWinAndDisagreementsGiveNothing) {
  YoDictionary yo;
  yo.load("тёмен\nТемён\nёе\nеё\n");
  EXPECT_EQ(yo.restore(cp("темен"), true), cp("темён"));
  EXPECT_EQ(yo.restore(cp("темен"), false), cp("тёмен"));
  EXPECT_EQ(yo.restore(cp("ее"), false), "");
}

// Tags are matched case-sensitively ("N" gives -1); a tag with no class, including the empty one,
// gives -1.
TEST(FestvoxWords, TagsMapToPartOfSpeechClasses) {
  struct Case {
    const char* tag;
    int partOfSpeech;
  } cases[] = {{"n", 0},   {"surname", 1}, {"sname", 1}, {"adj", 2},   {"pron-p", 3},
               {"pps", 3}, {"v", 4},       {"adv-j", 5}, {"adv-v", 6}, {"num-p", 7},
               {"adv", 8}, {"prp", 9},     {"cc", 9},    {"N", -1},    {"", -1}};
  for (const Case& c : cases) EXPECT_EQ(partOfSpeechClassOfTag(c.tag), c.partOfSpeech) << c.tag;
}

TEST(FestvoxWords, ConvertsTheSampleLexicon) {
  YoDictionary yo;
  yo.load(readTestFile("yo_safe_sample.txt"));
  FestvoxWords converter(&yo, 4);
  converter.add(readFestvoxLexicon(readTestFile("festvox_sample.scm")));
  std::vector<StressedWord> words = converter.finish();
  EXPECT_EQ(formatTsv(words), readTestFile("festvox_sample.expected.tsv"));

  const FestvoxCounts& c = converter.counts();
  // The reasons add up to the entries read: 16 kept + 1 + 1 + 1 + 2 duplicates = 21. The 3
  // malformed lines are outside that sum.
  EXPECT_EQ(c.read, 21u);
  EXPECT_EQ(c.malformed, 3u);
  EXPECT_EQ(c.kept, 16u);
  EXPECT_EQ(c.badLetters, 1u);
  EXPECT_EQ(c.unknownTag, 1u);
  EXPECT_EQ(c.stressOutside, 1u);
  EXPECT_EQ(c.duplicates, 2u);
  EXPECT_EQ(c.yoFromMark, 1u);
  EXPECT_EQ(c.yoFromList, 3u);
  EXPECT_EQ(c.yoConflicts, 1u);
  EXPECT_EQ(c.yoBeforeStress, 1u);
  EXPECT_EQ(c.yoMarkUnresolved, 1u);
  EXPECT_EQ(c.stressMovedToYo, 1u);
  // The per-class counts add up to the kept words: 8 + 3 + 1 + 1 + 1 + 2 = 16.
  std::array<std::size_t, 11> perClass{8, 3, 0, 0, 1, 1, 0, 1, 0, 2, 0};
  EXPECT_EQ(c.perClass, perClass);
}

// In the expected records, the second number fits the stressed vowel counted from 1 and the third
// fits that vowel's letter index counted from 0. For example, вахтёр has 2 and 4, and её, which is
// unstressed, has 0 and -1. Every record carries the class 8 given here.
TEST(FestvoxWords, StressAndYoAgree) {
  YoDictionary yo;
  yo.load("идёт\nвахтёр\nчетырёхсот\n");
  FestvoxWords converter(&yo, 8);
  // The lexicon stresses "идет" and "вахтер" before the "ё" the list restores: the stress
  // moves onto it, the same for a word the lexicon itself spells with "ё".
  converter.add(FestvoxEntry{cp("идет"), "v", 1, false, 1});
  converter.add(FestvoxEntry{cp("вахтер"), "n", 1, false, 2});
  converter.add(FestvoxEntry{cp("несёт"), "v", 1, false, 3});
  // An "ё" the list would add before the lexicon's stress is not taken; one the lexicon
  // spells itself there (the first part of a compound) keeps the lexicon's stress.
  converter.add(FestvoxEntry{cp("четырехсот"), "num", 4, false, 4});
  converter.add(FestvoxEntry{cp("трёхсот"), "num", 2, false, 5});
  converter.add(FestvoxEntry{cp("четырехсот"), "num", 4, true, 5});  // marked: taken
  converter.add(FestvoxEntry{cp("вдёль"), "adv", 1, false, 6});      // already on its "ё"
  converter.add(FestvoxEntry{cp("её"), "pps", 0, false, 7});         // a clitic stays unstressed
  std::vector<StressedWord> words = converter.finish();
  std::vector<StressedWord> expected{
      {cp("вахтёр"), 2, 4, 0, 8},     {cp("вдёль"), 1, 2, 8, 8},      {cp("её"), 0, -1, 3, 8},
      {cp("идёт"), 2, 2, 4, 8},       {cp("несёт"), 2, 3, 4, 8},      {cp("трёхсот"), 2, 5, 7, 8},
      {cp("четырёхсот"), 4, 8, 7, 8}, {cp("четырехсот"), 4, 8, 7, 8},
  };
  EXPECT_EQ(words, expected);
  // The three moves are идет, вахтер and несёт, each from vowel 1 to vowel 2.
  EXPECT_EQ(converter.counts().stressMovedToYo, 3u);
  EXPECT_EQ(converter.counts().yoFromList, 3u);
  EXPECT_EQ(converter.counts().yoBeforeStress, 1u);
}

// With no list, the fixYo mark alone restores "алёна"; the unmarked "елка" keeps "е".
TEST(FestvoxWords, WithoutASafeListOnlyTheLexiconMarkRestoresYo) {
  FestvoxWords converter(nullptr, 4);
  converter.add(FestvoxEntry{cp("алена"), "name", 2, true, 1});
  converter.add(FestvoxEntry{cp("елка"), "n", 1, false, 2});
  std::vector<StressedWord> words = converter.finish();
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0].text, cp("алёна"));
  EXPECT_EQ(words[1].text, cp("елка"));
}

// The constructor takes the same 0..8 range that the command line checks.
TEST(FestvoxWords, RefusesAFrequencyClassOutsideTheScale) {
  EXPECT_THROW(FestvoxWords(nullptr, 9), std::invalid_argument);
  EXPECT_THROW(FestvoxWords(nullptr, -1), std::invalid_argument);
}
