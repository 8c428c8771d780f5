/*
 * GoogleTest cases for the four grammatical tables, the DGramInfo operations, the tables' text,
 * data and container files, and Form. The Russian grammeme and part-of-speech numbers are repeated
 * in local enums, and g builds masks from them. Some tests change process-wide state, the current
 * table and CoreLib's language, and set it back at their end so that later tests start from no
 * current table and Russian. File tests write into a temporary directory that TempDir provides.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "corelib/Alphabet.h"
#include "dictlib/container/InpZipFile.h"
#include "dictlib/container/OutZipFile.h"
#include "dictlib/grammar/DGramTab.h"
#include "dictlib/grammar/Form.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"
#include "platform/TempDirTesting.h"

using namespace CoreLib::literals;
using DictLib::DGramInfo;
using DictLib::DGramTab;
using DictLib::grammemeBit;

namespace {

// Russian grammeme bits and parts of speech used below.
enum : int {
  // Must equal the positions in kRusGrammemes, like rus::Grammeme.
  sg = 0,
  pl = 1,
  nom = 2,
  gen = 3,
  masc = 8,
  fem = 9,
  neut = 10,
  common = 11,
  first = 16,
  third = 18,
  anim = 20,
  inanim = 21,
  perf = 23,
  active = 27,
  indecl = 29
};
// Part-of-speech codes of the Russian table; 255 stands in the tests for an info without a part of
// speech.
enum : std::uint8_t { noun = 0, adj = 1, verb = 2, adverb = 8, participle = 18 };

// The OR of grammemeBit of each number; an empty list gives 0.
std::uint64_t g(std::initializer_list<int> list) {
  std::uint64_t mask = 0;
  for (int n : list) mask |= grammemeBit(n);
  return mask;
}

class TempDir : public Platform::Testing::TempDir {
 public:
  TempDir() : Platform::Testing::TempDir("lyrvane_gramtab_") {}
  // The narrow path serves the standard streams, the UTF-16 path the table's load and save
  // methods.
  std::string file(const char* name) const { return Platform::Testing::TempDir::path(name); }
  std::u16string path(const char* name) const { return path16(name); }
};

void writeBytes(const std::string& path, const std::string& bytes) {
  // Binary mode writes "\n" and "\r\n" exactly as given.
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

TEST(GramTab, TablesOfTheFourLanguages) {
  struct Case {
    int language, posCount, grammemeCount;
    // Asked with index 200, past every count.
    const char* lastPos;  // the name kept for any other index
    const char* firstGrammeme;
    bool longNames;
  } cases[] = {
      {0, 22, 56, "?"_w, "ед"_w, true},
      {1, 17, 34, "*", "sg", false},
      {2, 22, 57, "*"_w, "#", true},
      {3, 17, 59, "", "noa", false},
  };
  for (const Case& c : cases) {
    auto table = DGramTab::create(c.language);
    ASSERT_NE(table, nullptr) << c.language;
    EXPECT_EQ(table->language(), c.language);
    EXPECT_EQ(table->partOfSpeechCount(), c.posCount);
    EXPECT_EQ(table->grammemeCount(), c.grammemeCount);
    EXPECT_STREQ(table->getPartOfSpeechName(200).c_str(), c.lastPos);
    // Mask 1 is bit 0, the first grammeme of the table.
    EXPECT_STREQ(table->getGrammemesText(1).c_str(), c.firstGrammeme);
    EXPECT_EQ(table->hasLongNames(), c.longNames);
  }
  // Only languages 0 to 3 have tables.
  EXPECT_EQ(DGramTab::create(4), nullptr);
  EXPECT_EQ(DGramTab::create(8), nullptr);

  EXPECT_EQ(DGramTab::instance(0).language(), 0);
  EXPECT_EQ(DGramTab::instance(2).language(), 2);
  EXPECT_EQ(DGramTab::instance(3).language(), 3);
  EXPECT_EQ(DGramTab::instance(1).language(), 1);
  // instance falls back to the English table for an unknown language, and returns one shared
  // object per language.
  EXPECT_EQ(DGramTab::instance(5).language(), 1);
  EXPECT_EQ(&DGramTab::instance(0), &DGramTab::instance(0));

  const DGramTab& rus = DGramTab::instance(0);
  EXPECT_STREQ(rus.getPartOfSpeechName(21).c_str(), "ИНФ"_w);
  EXPECT_STREQ(rus.getPartOfSpeechLongName(8).c_str(), "НАРЕЧИЕ"_w);
  // Bit 55 is the last Russian grammeme.
  EXPECT_STREQ(rus.getGrammemesText(grammemeBit(55)).c_str(), "проф"_w);
  EXPECT_TRUE(rus.isVerbFamily(2) && rus.isVerbFamily(21) && !rus.isVerbFamily(1));
  EXPECT_TRUE(DGramTab::instance(2).isVerbFamily(3) && !DGramTab::instance(2).isVerbFamily(2));
  // English names stand in for the long ones it lacks.
  EXPECT_STREQ(DGramTab::instance(1).getPartOfSpeechLongName(11).c_str(), "ADVERB");
}

TEST(GramTab, FormatsInfos) {
  const DGramTab& rus = DGramTab::instance(0);
  struct Case {
    DGramInfo info;
    const char* text;
  } cases[] = {
      {{noun, g({pl, nom})}, "С им, мн"_w}, {{noun, 0}, "С"_w}, {{23, 0}, "?"_w},
      {{255, g({pl, nom})}, "им, мн"_w},    {{255, 0}, ""},     {{adj, g({54, 0})}, "П поэт, ед"_w},
  };
  // Grammemes are written from the highest bit down: "им" (2) before "мн" (1), "поэт" (54) before
  // "ед" (0). Part of speech 23 is past the 22 and shows the fallback "?"; 255 shows no part of
  // speech at all.
  for (const Case& c : cases) EXPECT_STREQ(rus.formatGramInfo(c.info).c_str(), c.text);

  DGramInfo info(noun, g({pl, nom}));
  EXPECT_STREQ(rus.gramInfoToText(info, ",").c_str(),
               "СУЩЕСТВИТЕЛЬНОЕ именительного падежа,множественного числа"_w);
  EXPECT_STREQ(rus.gramInfoToText(info, "; ").c_str(),
               "СУЩЕСТВИТЕЛЬНОЕ; именительного падежа; множественного числа"_w);
  EXPECT_STREQ(rus.gramInfoToText({verb, 0}, ", ").c_str(), "ГЛАГОЛ"_w);
  // The English table has no long names, so its short names appear, again from bit 1 down to bit
  // 0.
  EXPECT_STREQ(DGramTab::instance(1).gramInfoToText({0, 3}, ", ").c_str(), "NOUN, pl, sg");

  // All 56 grammemes do not fit into the fixed string: it is cut, never overrun.
  std::uint64_t all = (std::uint64_t{1} << 56) - 1;
  CoreLib::StrEx full = rus.getGrammemesText(all);
  ASSERT_GT(full.length(), 63);
  // formatGrammemes keeps the first 63 characters of the full grammeme text.
  EXPECT_EQ(std::string(rus.formatGrammemes(all).c_str()), std::string(full.c_str(), 63));
  EXPECT_STREQ(rus.formatGrammemes(grammemeBit(pl) | grammemeBit(nom)).c_str(), "им, мн"_w);
}

TEST(GramTab, ParsesStrictlyAndLeniently) {
  const DGramTab& rus = DGramTab::instance(0);
  struct Case {
    const char* text;
    bool strict;
    bool ok;
    DGramInfo expected;
  } cases[] = {
      {"С им, мн"_w, true, true, {noun, g({pl, nom})}},
      {"С им, мн"_w, false, true, {noun, g({pl, nom})}},
      {"им,мн"_w, false, true, {255, g({pl, nom})}},
      {"им,мн"_w, true, false, {}},
      {"С"_w, true, true, {noun, 0}},
      {"Г  пе ,  нс , 3л"_w, true, true, {verb, g({26, 24, third})}},
      {"ОТЧ ед,рд"_w, false, true, {255, g({sg, gen})}},  // unknown part of speech skipped
      {"ОТЧ ед,рд"_w, true, false, {}},
      {"С им,xx"_w, true, false, {}},
      {"С им,"_w, true, false, {}},
      {""_w, true, false, {}},
      {"мр-жр"_w, false, true, {255, g({common})}},
  };
  for (const Case& c : cases) {
    // Starting from (7, 7) shows that a failed parse resets the output to none.
    DGramInfo out(7, 7);
    EXPECT_EQ(rus.parseGramInfo(c.text, out, c.strict), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(out, c.expected) << c.text;
    } else {
      EXPECT_TRUE(out.isNone()) << c.text;
    }
  }
  // Every formatted info reads back.
  DGramInfo info(participle, g({active, pl, nom, perf}));
  DGramInfo back;
  // What formatGramInfo writes, strict parseGramInfo reads back unchanged.
  ASSERT_TRUE(rus.parseGramInfo(rus.formatGramInfo(info).c_str(), back, true));
  EXPECT_EQ(back, info);
}

TEST(GramInfo, CompareFilterAndCategories) {
  // Infos are ordered by part of speech first, then by grammemes, and the info without anything
  // comes first.
  DGramInfo none, noun1(noun, 1), noun2(noun, 2), adj0(adj, 0);
  EXPECT_LT(none.compare(noun1), 0);
  EXPECT_GT(noun1.compare(none), 0);
  EXPECT_LT(noun1.compare(noun2), 0);
  EXPECT_LT(noun2.compare(adj0), 0);
  EXPECT_EQ(noun2.compare(DGramInfo(noun, 2)), 0);
  // The top bit compares as unsigned, so 1 << 63 ranks above 1.
  EXPECT_LT(DGramInfo(noun, 1).compare(DGramInfo(noun, std::uint64_t{1} << 63)), 0);

  DGramInfo form(noun, g({pl, nom}));
  // A filter with 255 accepts any part of speech; every grammeme of the filter must be present,
  // except that an info with no grammemes passes any grammeme filter.
  EXPECT_TRUE(form.matchesFilter({255, g({pl})}));
  EXPECT_TRUE(form.matchesFilter({noun, g({pl, nom})}));
  EXPECT_FALSE(form.matchesFilter({adj, 0}));
  EXPECT_FALSE(form.matchesFilter({noun, g({sg})}));
  EXPECT_TRUE(DGramInfo(noun, 0).matchesFilter({255, g({sg})}));
  // Bit 64 is outside the mask and is never present.
  EXPECT_TRUE(form.hasGrammeme(pl) && !form.hasGrammeme(sg) && !form.hasGrammeme(64));

  std::uint64_t numbers = g({sg, pl});
  DGramInfo a(adj, g({sg, pl, nom}));
  // The category shrinks to what both share, {мн}, and grammemes of other categories stay.
  EXPECT_TRUE(a.intersectCategory(numbers, g({pl, gen})));
  EXPECT_EQ(a.grammemes, g({pl, nom}));
  EXPECT_FALSE(a.intersectCategory(numbers, g({gen})));  // the other lacks the category
  EXPECT_EQ(a.grammemes, g({pl, nom}));
  DGramInfo b(adj, g({nom}));
  // Nothing changes when the info itself has no grammeme of the category.
  EXPECT_FALSE(b.intersectCategory(numbers, g({pl})));
  EXPECT_EQ(b.grammemes, g({nom}));
}

TEST(GramTab, RussianNormalize) {
  const DGramTab& rus = DGramTab::instance(0);
  struct Case {
    DGramInfo in, out;
  } cases[] = {
      {{verb, g({active, sg})}, {verb, g({sg})}},
      {{participle, g({active, sg})}, {participle, g({active, sg})}},
      {{noun, g({anim, inanim, sg})}, {noun, g({sg})}},
      {{noun, g({common, masc, fem, sg})}, {noun, g({common, sg})}},
      {{noun, g({indecl, sg, nom, gen})}, {noun, g({indecl, sg})}},
      {{noun, g({indecl, sg, pl, nom, gen, masc})}, {noun, g({indecl, masc})}},
      {{adj, g({pl, masc, fem, neut, common, nom})}, {adj, g({pl, nom})}},
      {{17, g({pl, masc})}, {17, g({pl})}},
      {{noun, g({pl, masc})}, {noun, g({pl, masc})}},
  };
  for (const Case& c : cases) {
    DGramInfo info = c.in;
    EXPECT_TRUE(rus.normalize(info));
    EXPECT_EQ(info, c.out) << rus.formatGramInfo(c.in).c_str();
  }
  // The base rules of the other tables leave an info alone.
  DGramInfo info(0, g({0, 1}));
  EXPECT_TRUE(DGramTab::instance(1).normalize(info));
  EXPECT_EQ(info, DGramInfo(0, g({0, 1})));
}

TEST(GramTab, UkrainianNormalize) {
  const DGramTab& ukr = DGramTab::instance(2);
  // Ukrainian bits: 8 зв, 9 ед, 10 мн, 11 мр, 12 жр, 13 ср, 14 мр-жр, 31 дст, 33 неизм.
  struct Case {
    DGramInfo in, out;
  } cases[] = {
      {{4, g({31, 9})}, {4, g({9})}},
      {{5, g({31, 9})}, {5, g({31, 9})}},
      {{0, g({25, 26})}, {0, 0}},
      {{0, g({14, 11, 12})}, {0, g({14})}},
      {{0, g({33, 9, 10, 2, 8})}, {0, g({33})}},
      {{0, g({10, 11, 12, 13, 2})}, {0, g({10, 2})}},  // for every part of speech
  };
  for (const Case& c : cases) {
    DGramInfo info = c.in;
    EXPECT_TRUE(ukr.normalize(info));
    EXPECT_EQ(info, c.out) << ukr.formatGramInfo(c.in).c_str();
  }
}

TEST(GramTab, RussianAgreement) {
  const DGramTab& rus = DGramTab::instance(0);
  // An adjective does not agree with a noun: the parts of speech differ outside the verbs.
  DGramInfo a(noun, g({sg, nom}));
  EXPECT_FALSE(rus.agree(a, {adj, g({sg, nom})}));
  // A false agreement leaves the info as it was.
  EXPECT_EQ(a, DGramInfo(noun, g({sg, nom})));

  // A participle and a verb are both of the verb family.
  DGramInfo part(participle, g({sg, pl, nom, gen, masc, fem, first, third}));
  EXPECT_TRUE(rus.agree(part, {verb, g({pl, gen, third})}));
  // Number and case taken over, the genders dropped for the plural, persons dropped
  // for a part of speech other than the verb.
  EXPECT_EQ(part, DGramInfo(participle, g({pl, gen})));

  DGramInfo v(verb, g({sg, pl, first, third, anim, nom}));
  EXPECT_TRUE(rus.agree(v, {255, g({sg, third})}));
  // The verb takes ед and 3л, then loses animacy and the nominative.
  EXPECT_EQ(v, DGramInfo(verb, g({sg, third})));  // a verb loses animacy and cases

  DGramInfo nothing(noun, g({sg}));
  EXPECT_FALSE(rus.agree(nothing, {noun, g({nom})}));  // no shared category
  EXPECT_EQ(nothing, DGramInfo(noun, g({sg})));

  DGramInfo none;
  // An info without a part of speech throws before the other is looked at.
  EXPECT_THROW(rus.agree(none, {noun, 0}), std::invalid_argument);
  // The German table does not agree even an info with itself.
  EXPECT_FALSE(DGramTab::instance(3).agree(a, a));
}

TEST(GramTab, UkrainianAgreement) {
  const DGramTab& ukr = DGramTab::instance(2);
  // Ukrainian: 1 П, 4 Г, 5 ПРИЧ; bits 2 им, 3 рд, 9 ед, 10 мн, 11 мр, 21 1л, 23 3л, 25 од.
  DGramInfo adjective(1, g({9, 10, 2, 3, 11, 21}));
  EXPECT_TRUE(ukr.agree(adjective, {1, g({10, 3})}));
  EXPECT_EQ(adjective, DGramInfo(1, g({10, 3})));
  DGramInfo verbInfo(4, g({9, 11, 2, 25, 23}));
  EXPECT_TRUE(ukr.agree(verbInfo, {5, g({9, 23})}));
  EXPECT_EQ(verbInfo, DGramInfo(4, g({9, 23})));
  DGramInfo noun1(0, g({9}));
  EXPECT_FALSE(ukr.agree(noun1, {1, g({9})}));
}

TEST(GramTab, PluralGendersAndValidity) {
  auto rus = DGramTab::create(0);
  std::uint64_t genders = g({masc, fem, neut, common});
  // Codes 0 to 4: adjective, noun, participle, pronominal adjective (4) and ordinal (7).
  rus->setCodes({{adj, g({pl, nom})},
                 {noun, g({pl, nom})},
                 {participle, g({pl})},
                 {4, g({pl, gen})},
                 {7, g({sg})}});
  // Only the plural adjectival codes gain all four genders; the noun and the singular ordinal stay
  // as they are.
  EXPECT_TRUE(rus->addPluralGenders());
  EXPECT_EQ(rus->codes()[0].grammemes, g({pl, nom}) | genders);
  EXPECT_EQ(rus->codes()[1].grammemes, g({pl, nom}));
  EXPECT_EQ(rus->codes()[2].grammemes, g({pl}) | genders);
  EXPECT_EQ(rus->codes()[3].grammemes, g({pl, gen}) | genders);
  EXPECT_EQ(rus->codes()[4].grammemes, g({sg}));
  EXPECT_FALSE(rus->addPluralGenders());
  EXPECT_TRUE(rus->isValid());

  auto ukr = DGramTab::create(2);
  ukr->setCodes({{1, g({10})}, {0, g({10})}});
  EXPECT_TRUE(ukr->addPluralGenders());
  EXPECT_EQ(ukr->codes()[0].grammemes, g({10, 11, 12, 13}));
  EXPECT_EQ(ukr->codes()[1].grammemes, g({10}));

  DGramInfo out;
  // lookup takes an index into the code list; a missing index leaves the output none.
  EXPECT_TRUE(rus->lookup(4, out));
  EXPECT_EQ(out, DGramInfo(7, g({sg})));
  EXPECT_FALSE(rus->lookup(5, out));
  EXPECT_TRUE(out.isNone());
  EXPECT_FALSE(rus->lookup(-1, out));

  struct Case {
    std::vector<DGramInfo> codes;
    bool valid;
  } cases[] = {
      {{}, false},
      {{{noun, g({sg})}, {noun, g({sg})}}, false},
      {{{noun, g({sg})}, {22, g({sg})}}, false},
      {{{255, g({sg})}}, false},
      {{{noun, grammemeBit(56)}}, false},
      {{{noun, grammemeBit(55)}, {noun, 0}, {21, 0}}, true},
  };
  for (const Case& c : cases) {
    rus->setCodes(c.codes);
    EXPECT_EQ(rus->isValid(), c.valid) << c.codes.size();
  }
  auto eng = DGramTab::create(1);
  eng->setCodes({{0, grammemeBit(33)}});
  EXPECT_TRUE(eng->isValid());
  eng->setCodes({{0, grammemeBit(34)}});
  EXPECT_FALSE(eng->isValid());
}

TEST(GramTab, TextAndDataFiles) {
  TempDir dir;
  auto rus = DGramTab::create(0);
  std::string text =
      std::string("С им, мн"_w) + "\r\n" + "П ед"_w + "\r\n" + "П мн"_w + "\n" + "Г"_w + "\r\n";
  writeBytes(dir.file("codes.txt"), text);
  ASSERT_TRUE(rus->loadText(dir.path("codes.txt")));
  ASSERT_EQ(rus->codeCount(), 4);
  EXPECT_EQ(rus->codes()[0], DGramInfo(noun, g({pl, nom})));
  // Loading ends by giving the plural adjective its genders.
  EXPECT_EQ(rus->codes()[2], DGramInfo(adj, g({pl, masc, fem, neut, common})));
  EXPECT_EQ(rus->codes()[3], DGramInfo(verb, 0));
  EXPECT_TRUE(rus->isValid());

  ASSERT_TRUE(rus->saveText(dir.path("saved.txt")));
  std::ifstream in(dir.file("saved.txt"), std::ios::binary);
  std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // saveText writes "\r\n" between lines and nothing after the last one, and the added genders
  // come from the highest bit down.
  EXPECT_EQ(saved, std::string("С им, мн"_w) + "\r\n" + "П ед"_w + "\r\n" +
                       "П мр-жр, ср, жр, мр, мн"_w + "\r\n" + "Г"_w);
  auto again = DGramTab::create(0);
  ASSERT_TRUE(again->loadText(dir.path("saved.txt")));
  EXPECT_EQ(again->codes(), rus->codes());

  writeBytes(dir.file("bad.txt"), std::string("С им"_w) + "\r\n" + "им, мн"_w + "\r\n");
  // A line without a part of speech throws, and the code list is left empty.
  EXPECT_THROW(again->loadText(dir.path("bad.txt")), std::invalid_argument);
  EXPECT_EQ(again->codeCount(), 0);
  // A file that cannot be opened gives false without an exception.
  EXPECT_FALSE(again->loadText(dir.path("missing.txt")));

  // Two equal lines load but do not make a valid table.
  writeBytes(dir.file("twice.txt"), std::string("С ед"_w) + "\r\n" + "С ед"_w);
  ASSERT_TRUE(again->loadText(dir.path("twice.txt")));
  EXPECT_FALSE(again->isValid());

  // The data file: raw 16-byte records.
  std::string data(32, '\0');
  // Each 16-byte record holds the part of speech in byte 0 and the grammeme mask from byte 8, here
  // a low byte of 2, that is мн; byte 1 is not read, and the loaded reserved byte stays 0.
  data[0] = 1;
  data[1] = 9;  // a byte that is not interpreted
  data[8] = 2;  // мн
  data[16] = 0;
  data[24] = 1;  // ед
  writeBytes(dir.file("codes.bin"), data);
  ASSERT_TRUE(again->loadData(dir.path("codes.bin")));
  ASSERT_EQ(again->codeCount(), 2);
  // Loading the data file also adds the plural genders to the adjective.
  EXPECT_EQ(again->codes()[0], DGramInfo(adj, g({pl, masc, fem, neut, common})));
  EXPECT_EQ(again->codes()[0].reserved[0], 0);
  EXPECT_EQ(again->codes()[1], DGramInfo(noun, g({sg})));
  writeBytes(dir.file("short.bin"), data.substr(0, 31));
  // A length that is not a multiple of 16 gives false and an empty list.
  EXPECT_FALSE(again->loadData(dir.path("short.bin")));
  EXPECT_EQ(again->codeCount(), 0);
  // The code list as a container component.
  {
    DictLib::COutZipFile out;
    ASSERT_TRUE(out.open(dir.path("codes.dic"), DictLib::ContainerSignature(DictLib::DictType(3))));
    // The codes go into component 7; component 8 holds 5 bytes, and component 9 does not exist.
    ASSERT_TRUE(rus->writeCodes(out, 7));
    ASSERT_TRUE(out.beginComponent(8));
    out.write("12345", 5);
    out.endComponent();
    out.close();
  }
  DictLib::CInpZipFile container;
  ASSERT_TRUE(container.open(dir.path("codes.dic"), DictLib::CInpZipFile::anySignature));
  auto read = DGramTab::create(0);
  ASSERT_TRUE(read->readCodes(container, 7));
  EXPECT_EQ(read->codes(), rus->codes());
  EXPECT_FALSE(read->readCodes(container, 8));  // 5 bytes are no records
  EXPECT_EQ(read->codeCount(), 0);
  EXPECT_FALSE(read->readCodes(container, 9));
}

TEST(GramTab, CurrentTableTexts) {
  DGramTab::setCurrent(nullptr);
  DGramInfo info(participle, g({active, pl, nom, anim, inanim}));
  // Without a current table every grammar text is empty.
  EXPECT_STREQ(DictLib::wordGramText(info).c_str(), "");
  EXPECT_TRUE(DGramTab::setCurrent(&DGramTab::instance(0)));
  // setCurrent is true only when it changes the current table.
  EXPECT_FALSE(DGramTab::setCurrent(&DGramTab::instance(0)));
  // The text is normalised first: both animacy grammemes together drop out, and a participle keeps
  // "дст".
  EXPECT_STREQ(DictLib::wordGramText(info).c_str(), "ПРИЧ дст, им, мн"_w);
  // The joined form uses the long names with the given separator.
  EXPECT_STREQ(DictLib::wordGramTextJoined({noun, g({sg, anim})}, ", ").c_str(),
               "СУЩЕСТВИТЕЛЬНОЕ, одушевленное, единственного числа"_w);
  EXPECT_STREQ(DictLib::wordGramText({255, g({sg})}).c_str(), "");
  DGramTab::setCurrent(nullptr);
}

TEST(Form, ConstructionAndGrammar) {
  CoreLib::setLanguage(CoreLib::LangRussian);
  DictLib::Form empty;
  EXPECT_EQ(empty.length(), 0);
  EXPECT_EQ(empty.accent, CoreLib::kNoStress);
  EXPECT_EQ(empty.accent2, CoreLib::kNoStress);
  EXPECT_EQ(empty.accent3, CoreLib::kNoStress);
  EXPECT_TRUE(empty.gramInfo.isNone());

  CoreLib::WordT<CoreLib::StrEx> accented("ма'ма"_w, CoreLib::StressFromMarks);
  DictLib::Form form(accented);
  // The mark after the second letter is removed from the letters and gives accent 1.
  EXPECT_STREQ(form.c_str(), "мама"_w);
  EXPECT_EQ(form.accent, 1);
  EXPECT_TRUE(form.gramInfo.isNone());

  EXPECT_TRUE(form.setGramInfo({noun, g({sg, nom})}));
  EXPECT_FALSE(form.setGramInfo({noun, g({sg, nom})}));
  EXPECT_TRUE(form.hasAllGrammemes(g({sg, nom})) && !form.hasAllGrammemes(g({sg, pl})));
  EXPECT_TRUE(form.hasAnyGrammeme(g({sg, pl})) && !form.hasAnyGrammeme(g({pl})));

  DictLib::Form copy(form);
  EXPECT_EQ(copy.gramInfo, form.gramInfo);
  EXPECT_EQ(copy.accent, 1);

  // An info without part of speech or grammemes is not taken.
  DGramInfo odd;
  odd.reserved[0] = 5;
  // An info that is none, even with a nonzero reserved byte, is not copied, so the form's reserved
  // byte stays 0.
  DictLib::Form plain(form, odd);
  EXPECT_TRUE(plain.gramInfo.isNone());
  EXPECT_EQ(plain.gramInfo.reserved[0], 0);
  DictLib::Form kept(form, {255, g({pl})});
  EXPECT_EQ(kept.gramInfo, DGramInfo(255, g({pl})));

  DGramTab::setCurrent(&DGramTab::instance(0));
  EXPECT_STREQ(form.gramText().c_str(), "С им, ед"_w);
  // Grammemes alone are kept in the form but show no text, because the text needs a part of
  // speech.
  EXPECT_STREQ(DictLib::wordGramText(kept).c_str(), "");
  DGramTab::setCurrent(nullptr);
  EXPECT_STREQ(form.gramText().c_str(), "");
}

TEST(GramInfo, TextThroughTheCurrentLanguage) {
  CoreLib::setLanguage(CoreLib::LangRussian);
  DGramInfo info;
  // DGramInfo::parse uses the table of CoreLib's current language and parses leniently, so
  // grammemes alone give 255.
  EXPECT_TRUE(info.parse("мн,им"_w));  // not strict: grammemes alone
  EXPECT_EQ(info, DGramInfo(255, g({pl, nom})));
  EXPECT_TRUE(info.parse("С им, мн"_w));
  EXPECT_STREQ(info.toText().c_str(), "С им, мн"_w);
  // Under Russian the English names are unknown; after switching to English they parse and print
  // back.
  EXPECT_FALSE(info.parse("NOUN sg"));
  CoreLib::setLanguage(CoreLib::LangEnglish);
  EXPECT_TRUE(info.parse("NOUN sg"));
  EXPECT_STREQ(info.toText().c_str(), "NOUN sg");
  CoreLib::setLanguage(CoreLib::LangRussian);
}
