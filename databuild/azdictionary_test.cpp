/*
 * Exercises the dictionary readers on small files built in memory: the DAWG walk and its refusal
 * of damaged bytes, the JSON string-array parser, the grouping of keys into lexemes by paradigm,
 * and the mapping of tag strings onto the Russian grammatical table. The refusal cases also check
 * that a failed load leaves nothing behind. Files come from buildTestDawg and smallAzDictionary
 * and are altered byte by byte where a case needs damage.
 */
#include "databuild/AzDictionary.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "databuild/AzTagMap.h"
#include "databuild/AzTestFiles.h"
#include "dictlib/grammar/DGramTab.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;
using namespace DataTools;

namespace {

// Collects the keys in walk order, and fails the calling test when the walk reports damage.
std::vector<std::string> allKeys(const AzDawg& dawg) {
  std::vector<std::string> keys;
  EXPECT_TRUE(dawg.forEachKey([&](std::string_view k) { keys.emplace_back(k); }));
  return keys;
}

TEST(AzDawg, WalksEveryKeyInByteOrder) {
  // Prefix keys, shared beginnings and high bytes.
  std::vector<std::string> keys = {"a", "ab", "abc", "b", "z", "\xE0\xE1", "\xE0\xFF"};
  AzDawg dawg;
  ASSERT_TRUE(dawg.load(buildTestDawg(keys)));
  EXPECT_EQ(allKeys(dawg), keys);
}

TEST(AzDawg, RefusesDamagedFiles) {
  const std::string good = buildTestDawg({"ab", "ac", "b"});
  AzDawg dawg;
  // A file one byte short, one byte over, or empty is refused, and a refused load leaves no units.
  EXPECT_FALSE(dawg.load(good.substr(0, good.size() - 1)));
  EXPECT_FALSE(dawg.load(good + "x"));
  EXPECT_FALSE(dawg.load(""));
  EXPECT_EQ(dawg.unitCount(), 0u);

  ASSERT_TRUE(dawg.load(good));
  // The test indexes the file this way: unit u's label is at byte 4+4u, and the guide starts after
  // the units, two bytes per unit, first the label of its first child and then that of its next
  // sibling.
  const std::size_t guide = 8 + 4 * dawg.unitCount();
  // The root's first child names a label the units do not have.
  std::string badChild = good;
  badChild[guide] = 'q';
  // The load itself still passes; the damage only shows when the walk follows the guide.
  ASSERT_TRUE(dawg.load(badChild));
  EXPECT_FALSE(dawg.forEachKey([](std::string_view) {}));

  // A unit of "b" names "a" as its next sibling: a loop, refused instead of walked for
  // ever.
  std::string loop = good;
  for (std::size_t u = 0; u < dawg.unitCount(); ++u)
    if (good[4 + 4 * u] == 'b') loop[guide + 2 * u + 1] = 'a';
  ASSERT_TRUE(dawg.load(loop));
  int seen = 0;
  EXPECT_FALSE(dawg.forEachKey([&](std::string_view) { ++seen; }));
  // With only three keys, the walk must notice the repeated unit before it has reported more than
  // three.
  EXPECT_LE(seen, 3);
}

TEST(JsonStrings, ReadsEscapesAndRefusesOtherJson) {
  std::vector<std::string> out;
  ASSERT_TRUE(parseJsonStringArray(R"([ "", "a\"b", "\u0430\/", "\ud83d\ude00" ])", out));
  EXPECT_EQ(out, (std::vector<std::string>{"", "a\"b", "\xD0\xB0/", "\xF0\x9F\x98\x80"}));
  EXPECT_TRUE(parseJsonStringArray("[]", out));
  EXPECT_TRUE(out.empty());
  // Refused: nothing, an unclosed array, a trailing comma, a number, text after the array, an
  // object, a lone high surrogate, a raw newline in a string and an unknown escape; each leaves
  // out empty.
  for (const char* bad : {"", "[", "[\"a\",]", "[1]", "[\"a\"] x", "{}", "[\"\\ud83d\"]",
                          "[\"a\nb\"]", "[\"\\x\"]"}) {
    EXPECT_FALSE(parseJsonStringArray(bad, out)) << bad;
    EXPECT_TRUE(out.empty());
  }
}

TEST(AzDictionary, GroupsKeysIntoLexemesOfTheirParadigms) {
  AzTestFiles files = smallAzDictionary();
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(files.load(az, error)) << error;
  EXPECT_EQ(az.counts().badKeys, 0u);
  EXPECT_EQ(az.counts().missingForms, 0u);
  ASSERT_EQ(az.lexemes().size(), 3u);

  std::map<std::string, std::vector<std::string>> forms;
  // Forms are grouped by each lexeme's first form, so lexemes with the same first form share one
  // list, in lexeme order.
  for (const AzLexeme& l : az.lexemes())
    for (std::size_t f = 0; f < az.formCount(l); ++f)
      forms[az.formText(l, 0)].push_back(az.formText(l, f) + " " + az.formTag(l, f));
  EXPECT_EQ(forms["кот"_w],
            (std::vector<std::string>{"кот"_w + std::string(" NOUN,anim,masc sing,nomn"),
                                      "кота"_w + std::string(" NOUN,anim,masc sing,gent"),
                                      "коты"_w + std::string(" NOUN,anim,masc plur,nomn")}));
  // A stem shared by two paradigms makes two lexemes; "по" is a prefix of the form.
  EXPECT_EQ(forms["белый"_w].size(), 3u);
  EXPECT_EQ(forms["белый"_w][2], "побелее"_w + std::string(" COMP,Qual Cmp2"));
  EXPECT_EQ(forms["белый"_w][1], "белее"_w + std::string(" COMP,Qual"));
}

TEST(AzDictionary, RefusesFilesThatDoNotFit) {
  AzDictionary az;
  std::string error;
  struct Case {
    const char* name;
    void (*damage)(AzTestFiles&);
  } cases[] = {
      {"paradigm cut short", [](AzTestFiles& f) { f.paradigms.pop_back(); }},
      {"bytes after paradigms", [](AzTestFiles& f) { f.paradigms += "xx"; }},
      {"suffix out of range", [](AzTestFiles& f) { f.suffixes = "[\"\"]"; }},
      {"tags not JSON", [](AzTestFiles& f) { f.tags = "[NOUN]"; }},
      {"no prefixes", [](AzTestFiles& f) { f.meta = "[]"; }},
      {"dawg damaged", [](AzTestFiles& f) { f.dawg.resize(f.dawg.size() - 2); }},
  };
  // Each case damages a fresh copy of the files; the failed load must leave no lexemes and give a
  // reason.
  for (const Case& c : cases) {
    AzTestFiles files = smallAzDictionary();
    c.damage(files);
    EXPECT_FALSE(files.load(az, error)) << c.name;
    EXPECT_TRUE(az.lexemes().empty()) << c.name;
    EXPECT_FALSE(error.empty());
  }
  // Keys that name no paradigm, or whose word lacks the form's suffix, are counted.
  AzTestFiles files = smallAzDictionary();
  // Of these keys, the three of "кот" make the one lexeme, and "кош" and "пёс" are the two counted
  // as bad.
  files.dawg = buildTestDawg({azKey("кот"_w, 0, 0), azKey("кота"_w, 0, 1), azKey("коты"_w, 0, 2),
                              azKey("кош"_w, 0, 1), azKey("пёс"_w, 9, 0)});
  ASSERT_TRUE(files.load(az, error)) << error;
  EXPECT_EQ(az.lexemes().size(), 1u);
  EXPECT_EQ(az.counts().badKeys, 2u);
}

TEST(AzTagMap, MapsPartsOfSpeechAndGrammemesByMeaning) {
  // Table 0 holds the short names the expected values are written in; the constructor refuses the
  // table created with 1 below.
  auto table = DictLib::DGramTab::create(0);
  AzTagMap map(*table);
  struct Case {
    const char* tag;
    const char* expected;  // in the short names of the Russian table
    int rhymeClass;
  } cases[] = {
      {"NOUN,anim,masc sing,nomn", "С од, мр, ед, им"_w, 0},
      {"NOUN,anim,masc,Name sing,gen2", "С имя, од, мр, ед, рд"_w, 1},
      {"NOUN,inan,femn,Sgtm,Geox sing,loc2", "С лок, но, жр, ед, пр"_w, 1},
      {"NOUN,anim,GNdr,Ms-f,Pltm,Surn plur,nomn", "С фам, од, мр-жр, мн, им"_w, 1},
      {"NOUN,ANim,neut,Fixd,Abbr,Orgn sing,nomn", "С орг, аббр, неизм, но, од, ср, ед, им"_w, 1},
      {"ADJF,Qual masc,sing,nomn", "П кач, мр, ед, им"_w, 2},
      {"ADJF,Supr,Qual masc,sing,nomn", "П превосх, кач, мр, ед, им"_w, 2},
      {"ADJF,Apro,Subx,Anph masc,sing,nomn", "МС-П мр, ед, им"_w, 3},
      {"ADJF,Anum masc,sing,nomn", "ЧИСЛ-П мр, ед, им"_w, 7},
      {"ADJS,Qual femn,sing", "КР_П кач, жр, ед"_w, 2},
      {"COMP,Qual Cmp2,V-ej", "П кач, сравн"_w, 2},
      {"INFN,perf,tran", "ИНФ пе, св"_w, 4},
      {"VERB,impf,intr sing,1per,pres,indc", "Г нп, нс, 1л, нст, ед"_w, 4},
      {"VERB,perf,tran sing,impr,excl", "Г пе, св, пвл, ед"_w, 4},
      {"PRTF,impf,tran,pres,pssv inan,masc,sing,accs", "ПРИЧ стр, пе, нс, но, нст, мр, ед, вн"_w,
       5},
      {"PRTS,perf,past,pssv neut,sing", "КР_ПРИЧ стр, св, прш, ср, ед"_w, 5},
      {"GRND,impf,intr pres", "ДЕЕПР нп, нс, нст"_w, 6},
      {"NUMR,femn gent", "ЧИСЛ жр, рд"_w, 7},
      {"ADVB", "Н"_w, 8},
      {"NPRO,1per sing,nomn", "МС 1л, ед, им"_w, 3},
      {"PRED,pres", "ПРЕДК нст"_w, 9},
      {"PREP", "ПРЕДЛ"_w, 9},
      {"CONJ", "СОЮЗ"_w, 9},
      {"PRCL", "ЧАСТ"_w, 9},
      {"INTJ", "МЕЖД"_w, 9},
  };
  // Each tag is mapped and compared with its expected value, parsed by the same table, and then
  // the class of the result is checked; on a mismatch the message prints the mapped value in the
  // table's own notation.
  for (const Case& c : cases) {
    DictLib::DGramInfo info;
    ASSERT_TRUE(map.map(c.tag, info)) << c.tag;
    DictLib::DGramInfo expected;
    ASSERT_TRUE(table->parseGramInfo(c.expected, expected, true)) << c.tag;
    EXPECT_EQ(info, expected) << c.tag << ": " << table->formatGramInfo(info).c_str();
    EXPECT_EQ(AzTagMap::partOfSpeechClass(info), c.rhymeClass) << c.tag;
  }
  DictLib::DGramInfo info;
  // An unknown part of speech and an empty tag are both refused, and both leave info empty.
  EXPECT_FALSE(map.map("LATN", info));
  EXPECT_TRUE(info.isNone());
  EXPECT_FALSE(map.map("", info));
  auto english = DictLib::DGramTab::create(1);
  EXPECT_THROW(AzTagMap{*english}, std::invalid_argument);
}

}  // namespace
