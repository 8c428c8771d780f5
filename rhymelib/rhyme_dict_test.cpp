// The rhyme dictionary file: a small dictionary built, written, opened and saved again;
// files that break an open check; lookups and iteration over its records.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "corelib/Alphabet.h"
#include "corelib/BufFile.h"
#include "corelib/HtmlPage.h"
#include "dictlib/container/OutZipFile.h"
#include "dictlib/grammar/Form.h"
#include "dictlib/meter/OperationMeterTesting.h"
#include "dictlib/results/ResultValueTypes.h"
#include "platform/Cp1251Literal.h"
#include "rhymelib/RhymeDict.h"
#include "rhymelib/RhymeDictBuilder.h"
#include "rhymelib/RhymeIterator.h"
#include "rhymelib/rhymetest_util.h"

using namespace CoreLib::literals;
using namespace RhymeLib;
using rhymetest::TempDir;

namespace {

// Builds a small rhyme dictionary from a fixed word list, writes it to a temporary file and checks
// everything read back from that file. The fixture's SetUp runs the builder and writes
// `rus_rhymes.dic` before every test, so each test starts from the same fresh file and most of
// them first reopen it through `open`. The tests then compare the header, prefixes and interval
// index with the builder's, walk records with `RhymeIterator` in rhyme and exact mode, and look up
// words, stresses and stress predictions. `writeVariant` writes deliberately broken files that the
// loader must refuse. The remaining tests cover statistics and text dumps with progress meters,
// and block reads from several threads and through the kept-block cache.
std::vector<rhymetest::Word> sampleWords() {
  // Each entry is a spelling, the zero-based index of its stressed letter and a class. "злая"
  // appears under two classes, and "берег" and "замок" each appear with two stresses. There are 21
  // entries, which matches the formCount of 21 checked after opening.
  return {
      {"кошка"_w, 1, 0},   {"окошка"_w, 2, 0}, {"морошка"_w, 3, 0}, {"мать"_w, 1, 0},
      {"кровать"_w, 4, 0}, {"сад"_w, 1, 0},    {"ряд"_w, 1, 0},     {"да"_w, 1, 9},
      {"вода"_w, 3, 0},    {"звезда"_w, 4, 0}, {"моё"_w, 2, 3},     {"стекло"_w, 4, 0},
      {"мая"_w, 1, 0},     {"злая"_w, 2, 2},   {"злая"_w, 2, 0},    {"яма"_w, 0, 0},
      {"берег"_w, 1, 0},   {"берег"_w, 3, 0},  {"кит"_w, 1, 0},     {"замок"_w, 1, 0},
      {"замок"_w, 3, 0},
  };
}

// Each test gets its own TempDir and builder, so files written by one test never reach another.
class RhymeDictFile : public ::testing::Test {
 protected:
  void SetUp() override {
    CoreLib::setLanguage(CoreLib::LangRussian);
    rhymetest::addWords(builder, sampleWords());
    ASSERT_TRUE(builder.build());
    path = dir.path16("rus_rhymes.dic");
    CoreLib::CPtr<RhymeDict> description(new RhymeDict);
    // The description object passed to `write` is never read afterwards; only the file at `path`
    // is reopened.
    ASSERT_TRUE(builder.write(path, *description));
  }

  // Each call makes a new RhymeDict and returns null when the load fails, so a test can assert on
  // the pointer alone.
  CoreLib::CPtr<RhymeDict> open(const std::u16string& file) {
    CoreLib::CPtr<RhymeDict> dict(new RhymeDict);
    if (!dict->loadFromFile(file)) return nullptr;
    return dict;
  }

  // Writes the built dictionary with a change to its header, index, prefixes or blocks.
  void writeVariant(const std::u16string& file,
                    const std::function<void(RhymeDict&, RhymeIntervals&, std::vector<std::string>&,
                                             std::vector<std::string>&)>& change) {
    CoreLib::CPtr<RhymeDict> dict(new RhymeDict);
    // RhymeDict is assigned through its RhymeHeader base, so every header field the builder
    // computed is copied in before a change can spoil one.
    static_cast<RhymeHeader&>(*dict) = builder.header();
    // The entry count is set and flagged valid because the open checks compare rhymeCount and
    // formCount against it.
    dict->setEntryCount(builder.wordCount());
    dict->setFlags(dict->getFlags() | DictLib::DictInfo::kEntryCountValid);
    // The index, prefixes and blocks are copied so that a change edits only this variant and
    // leaves the fixture's builder intact for later cases.
    RhymeIntervals intervals = builder.intervals();
    std::vector<std::string> prefixes = builder.prefixes();
    std::vector<std::string> blocks = builder.blocks();
    change(*dict, intervals, prefixes, blocks);
    DictLib::COutZipFile out;
    ASSERT_TRUE(out.open(file, dict->ContainerSignature()));
    // `writeBuilt` writes the parts exactly as given, so the file carries the broken values
    // instead of recomputing them.
    ASSERT_TRUE(dict->writeBuilt(out, intervals, prefixes, blocks));
    out.close();
  }

  // Returns the clausula of every record the iterator visits, in visiting order. `start` reports
  // whether there is a first record and `next` whether there is another.
  std::vector<std::string> walk(RhymeDict* dict, const char* text, int accent,
                                RhymeIterator::Mode mode) {
    RhymeWord word;
    word.assignWithStress(text, accent);
    std::vector<std::string> clausulas;
    RhymeIterator it;
    for (bool on = it.start(dict, word, mode); on; on = it.next())
      clausulas.push_back(it.current().clausula());
    return clausulas;
  }

  TempDir dir;
  std::u16string path;
  RhymeDictBuilder builder;
};

RhymeWord stressed(const char* text, int accent) {
  RhymeWord word;
  word.assignWithStress(text, accent);
  return word;
}

}  // namespace

// The builder's output and the loaded dictionary must agree on counts, statistics, prefixes and
// every index cell.
TEST_F(RhymeDictFile, OpensWithWhatTheBuilderWrote) {
  auto dict = open(path);
  ASSERT_TRUE(dict);
  EXPECT_TRUE(dict->isRhymeDataLoaded());
  EXPECT_FALSE(dict->isFullyLoaded());  // records are read later from the open file
  EXPECT_EQ(dict->rhymeCount, builder.header().rhymeCount);
  EXPECT_EQ(dict->getWordCount(), builder.wordCount());
  EXPECT_EQ(dict->maxRhymeSylls, builder.header().maxRhymeSylls);
  EXPECT_EQ(dict->formCount, 21u);
  EXPECT_FLOAT_EQ(dict->WordLength.mean, builder.header().WordLength.mean);
  EXPECT_EQ(dict->PrefixPerClausula.max, builder.header().PrefixPerClausula.max);
  ASSERT_EQ(dict->getPrefixCount(), static_cast<int>(builder.prefixes().size()));
  for (int i = 0; i < dict->getPrefixCount(); ++i)
    EXPECT_EQ(std::string(dict->getPrefix(i)), builder.prefixes()[std::size_t(i)]);
  // Only the ten vowel columns of each row are compared.
  for (int row = 0; row < dict->intervals().rows(); ++row)
    for (int v = 0; v < 10; ++v)
      EXPECT_EQ(dict->intervals().cell(row, v), builder.intervals().cell(row, v));
  // "окошка" is stored as the prefix "ок" plus the record "ошка", so "окош" is not a prefix and
  // "ок" is.
  EXPECT_EQ(dict->findPrefix("окош"_w, 4), -1);
  EXPECT_GE(dict->findPrefix("ок"_w, 2), 0);
  EXPECT_EQ(dict->getTitle(), CoreLib::StrEx("Словарь рифм"_w));
}

TEST_F(RhymeDictFile, RecordListRoundTripsAndRebuildsTheIndex) {
  auto dict = open(path);
  ASSERT_TRUE(dict);
  // `loadRhymeList` reads every record into memory; before it, only the header, prefixes and index
  // are loaded.
  ASSERT_TRUE(dict->loadRhymeList());
  auto& list = dict->rhymes();
  ASSERT_EQ(list.getSize(), static_cast<int>(builder.records().size()));
  for (int i = 0; i < list.getSize(); ++i) {
    const Rhyme& expected = builder.records()[std::size_t(i)];
    EXPECT_STREQ(list[i]->clausula(), expected.clausula());
    EXPECT_EQ(list[i]->classMask(), expected.classMask());
    ASSERT_EQ(list[i]->prefixes.getSize(), expected.prefixes.getSize());
    for (int k = 0; k < expected.prefixes.getSize(); ++k)
      EXPECT_EQ(list[i]->prefixes[k].value, expected.prefixes[k].value);
  }
  // The stored index is copied first because `rebuildIntervalIndex` overwrites `intervals()` from
  // the loaded records. Equal cells show that the written index agrees with the records.
  RhymeIntervals stored = dict->intervals();
  dict->rebuildIntervalIndex();
  for (int row = 0; row < stored.rows(); ++row)
    for (int v = 0; v < stored.vowels(); ++v)
      EXPECT_EQ(dict->intervals().cell(row, v), stored.cell(row, v)) << row << " " << v;
}

TEST_F(RhymeDictFile, SavesAgainWithItsBlocksCopiedAndRefusesWithoutASource) {
  auto dict = open(path);
  ASSERT_TRUE(dict);
  std::u16string copy = dir.path16("copy.dic");
  // The saved copy takes its blocks from the open source file, and the copy must open and answer
  // lookups like the original.
  ASSERT_TRUE(dict->saveToFile(copy));
  auto again = open(copy);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->rhymeCount, dict->rhymeCount);
  EXPECT_EQ(again->getPrefixCount(), dict->getPrefixCount());
  // A return of 0 is the class the word was added under.
  EXPECT_EQ(again->findWord(stressed("окошка"_w, 2)), 0);

  // A dictionary that never loaded a file has no blocks to copy, so both writes fail. `abort` then
  // discards the half-written container.
  CoreLib::CPtr<RhymeDict> empty(new RhymeDict);
  DictLib::COutZipFile out;
  ASSERT_TRUE(out.open(dir.path16("none.dic"), empty->ContainerSignature()));
  EXPECT_FALSE(empty->write(out));
  EXPECT_FALSE(empty->copyRhymeBlocks(out));
  out.abort();
}

TEST_F(RhymeDictFile, FilesBreakingAnOpenCheckAreRefused) {
  using Change = std::function<void(RhymeDict&, RhymeIntervals&, std::vector<std::string>&,
                                    std::vector<std::string>&)>;
  struct Case {
    const char* what;
    Change change;
  } cases[] = {
      {"more rhymes than words",
       [](RhymeDict& d, auto&, auto&, auto&) { d.setEntryCount(d.rhymeCount - 1); }},
      {"maxRhymeSylls beyond the index's 7 rows",
       [](RhymeDict& d, auto&, auto&, auto&) { d.maxRhymeSylls = 8; }},
      {"maxRhymeSylls 0", [](RhymeDict& d, auto&, auto&, auto&) { d.maxRhymeSylls = 0; }},
      {"maxWordSylls below maxRhymeSylls",
       [](RhymeDict& d, auto&, auto&, auto&) { d.maxWordSylls = 1; }},
      {"maxWordLength below maxWordSylls",
       [](RhymeDict& d, auto&, auto&, auto&) { d.maxWordLength = 2; }},
      {"minPrefixCount 0", [](RhymeDict& d, auto&, auto&, auto&) { d.minPrefixCount = 0; }},
      {"bad lemmas not below lemmas",
       [](RhymeDict& d, auto&, auto&, auto&) { d.badLemmaCount = d.lemmaCount; }},
      {"empty paradigms above lemmas",
       [](RhymeDict& d, auto&, auto&, auto&) { d.emptyParaCount = d.lemmaCount + 1; }},
      {"fewer forms than words, excluded and bad ones",
       [](RhymeDict& d, auto&, auto&, auto&) { d.formCount = d.getWordCount() - 1; }},
      {"interval sizes beyond rhymeCount",
       [](RhymeDict&, RhymeIntervals& iv, auto&, auto&) {
         // The last cell of the last row is made larger than the total number of records.
         iv.setCell(iv.rows() - 1, 9, iv.rhymeCount() + 1);
       }},
      {"a decreasing cell, the total kept",
       [](RhymeDict&, RhymeIntervals& iv, auto&, auto&) {
         iv.setCell(0, 1, iv.rhymeCount());  // interval (1, а) claims everything ...
       }},
      {"a block missing",
       [](RhymeDict&, auto&, auto&, std::vector<std::string>& b) { b.pop_back(); }},
      {"a block too many",
       [](RhymeDict&, auto&, auto&, std::vector<std::string>& b) { b.push_back(b.back()); }},
      {"prefixes out of order",
       [](RhymeDict&, auto&, std::vector<std::string>& p, auto&) { std::swap(p[1], p[2]); }},
  };
  // Every case reuses `bad.dic`. A refused load must leave nothing behind: no rhyme data and no
  // prefixes.
  for (const Case& c : cases) {
    std::u16string file = dir.path16("bad.dic");
    writeVariant(file, c.change);
    CoreLib::CPtr<RhymeDict> dict(new RhymeDict);
    EXPECT_FALSE(dict->loadFromFile(file)) << c.what;
    EXPECT_FALSE(dict->isRhymeDataLoaded()) << c.what;
    EXPECT_EQ(dict->getPrefixCount(), 0) << c.what;
  }
  // The unchanged variant loads: the cases fail for their change alone.
  std::u16string file = dir.path16("good.dic");
  // A change that does nothing shows that `writeVariant` itself writes a loadable file.
  writeVariant(file, [](auto&, auto&, auto&, auto&) {});
  EXPECT_TRUE(open(file));
}

TEST_F(RhymeDictFile, RhymeModeWalksTheIntervalThenThePairedVowels) {
  auto dict = open(path);
  ASSERT_TRUE(dict);
  std::vector<std::string> sad = {"да"_w, "ад"_w, "ать"_w, "яд"_w};
  // "сад" stressed on "а" visits the records of the а interval and then those of its pair я.
  EXPECT_EQ(walk(dict.get(), "сад"_w, 1, RhymeIterator::rhymeMode), sad);
  // An upper-case stressed letter walks its lower-case vowel's interval.
  EXPECT_EQ(walk(dict.get(), "САД"_w, 1, RhymeIterator::rhymeMode), sad);
  // From я: its own interval first, then а's.
  std::vector<std::string> ryad = {"яд"_w, "да"_w, "ад"_w, "ать"_w};
  EXPECT_EQ(walk(dict.get(), "ряд"_w, 1, RhymeIterator::rhymeMode), ryad);
  // ы has no records: the walk begins with и's.
  std::vector<std::string> kit = {"ит"_w};
  // "был" is stressed on "ы", which has no records, so only the records of "и" (from "кит") are
  // visited.
  EXPECT_EQ(walk(dict.get(), "был"_w, 1, RhymeIterator::rhymeMode), kit);
  // No stress, or more syllables than the dictionary holds: nothing.
  EXPECT_TRUE(walk(dict.get(), "сад"_w, -1, RhymeIterator::rhymeMode).empty());
  // "абабаба" stressed on its first letter has more syllables from the stress than the
  // dictionary's maxRhymeSylls, so no interval exists.
  EXPECT_TRUE(walk(dict.get(), "абабаба"_w, 0, RhymeIterator::rhymeMode).empty());
}

TEST_F(RhymeDictFile, ExactModeFindsTheWordsOwnRecordOnly) {
  auto dict = open(path);
  ASSERT_TRUE(dict);
  std::vector<std::string> own = {"ошка"_w};
  // Exact mode yields at most the one record whose clausula equals the word's. "блошки" has no
  // record of its own, so it yields nothing.
  EXPECT_EQ(walk(dict.get(), "блошка"_w, 2, RhymeIterator::exactMode), own);
  EXPECT_TRUE(walk(dict.get(), "блошки"_w, 2, RhymeIterator::exactMode).empty());
  std::vector<std::string> da = {"да"_w};
  // "беда" is stressed on its last letter and lands in the record "да".
  EXPECT_EQ(walk(dict.get(), "беда"_w, 3, RhymeIterator::exactMode), da);

  // A repeated start with the same word and mode does nothing.
  RhymeIterator it;
  RhymeWord word = stressed("кошка"_w, 1);
  EXPECT_TRUE(it.start(dict.get(), word, RhymeIterator::exactMode));
  // The second identical start returns false but keeps the position the first one reached.
  EXPECT_FALSE(it.start(dict.get(), word, RhymeIterator::exactMode));
  EXPECT_TRUE(it.isPositioned());
  // The three candidates are the prefixes "к", "мор" and "ок" of the record "ошка", in prefix
  // order. `makeWord(2)` joins "ок" with the clausula, so the accent equals the prefix length, 2.
  ASSERT_EQ(it.candidateCount(), 3);
  RhymeWord candidate;
  ASSERT_TRUE(it.makeWord(2, candidate));
  EXPECT_STREQ(candidate.c_str(), "окошка"_w);
  EXPECT_EQ(candidate.accent, 2);
  PrefixID id;
  // `getPrefix` also fills the PrefixID, which carries the candidate's part of speech.
  EXPECT_STREQ(it.getPrefix(0, &id), "к"_w);
  EXPECT_EQ(id.partOfSpeech(), 0);
}

// A candidate made into a form is written as the rhyme list writes it: a proper noun whose
// prefix is empty starts with a capital, a common noun of the same letters does not.
TEST(RhymeIteratorForms, AProperNounCandidateKeepsItsCapital) {
  CoreLib::setLanguage(CoreLib::LangRussian);
  TempDir dir;
  RhymeDictBuilder builder;
  rhymetest::addWords(builder, {{"ася"_w, 0, 1}, {"тася"_w, 1, 0}, {"кошка"_w, 1, 0}});
  ASSERT_TRUE(builder.build());
  CoreLib::CPtr<RhymeDict> description(new RhymeDict);
  ASSERT_TRUE(builder.write(dir.path16("rus_rhymes.dic"), *description));
  CoreLib::CPtr<RhymeDict> dict(new RhymeDict);
  ASSERT_TRUE(dict->loadFromFile(dir.path16("rus_rhymes.dic")));

  RhymeIterator it;
  // "вася" finds the record "ася", whose candidates are the name Ася with an empty prefix and the
  // common noun "тася".
  ASSERT_TRUE(it.start(dict.get(), stressed("вася"_w, 1), RhymeIterator::exactMode));
  std::set<std::string> forms;
  for (int i = 0; i < it.candidateCount(); ++i) {
    DictLib::Form form;
    ASSERT_TRUE(it.makeForm(i, form));
    forms.insert(form.c_str());
    // Ася is stressed on its first letter and "тася" on its second, so the accent moves with the
    // prefix length.
    EXPECT_EQ(form.accent, std::string(form.c_str()) == "Ася"_w ? 0 : 1);
  }
  EXPECT_EQ(forms, (std::set<std::string>{"Ася"_w, "тася"_w}));
}

TEST_F(RhymeDictFile, FindWordAndStressPositions) {
  auto dict = open(path);
  ASSERT_TRUE(dict);
  struct Case {
    const char* text;
    int accent;
    int cls;
  } cases[] = {
      {"кошка"_w, 1, 0},  {"да"_w, 1, 9},     {"моё"_w, 2, 3},    {"злая"_w, 2, 2},  // 0 and 2
      {"кошка"_w, 4, 11}, {"кошки"_w, 1, 11}, {"мошка"_w, 1, 11}, {"кошка"_w, -2, 11},
      {"Кошка"_w, 1, 11},
  };
  // A miss returns 11. This covers a wrong stress, an unknown form, an unknown word, an unknown
  // stress (-2) and an upper-case letter. For "злая", added under classes 0 and 2, the lookup
  // returns 2.
  for (const Case& c : cases)
    EXPECT_EQ(dict->findWord(stressed(c.text, c.accent)), c.cls) << c.accent;

  CoreLib::Array<int> positions;
  // With stress -2 the dictionary supplies every stress it knows for the spelling, in increasing
  // order: 1 and 3 for "замок".
  EXPECT_TRUE(dict->findStressPositions(stressed("замок"_w, -2), positions));
  ASSERT_EQ(positions.getSize(), 2);
  EXPECT_EQ(positions[0], 1);
  EXPECT_EQ(positions[1], 3);
  EXPECT_TRUE(dict->findStressPositions(stressed("сад"_w, -2), positions));  // one vowel
  EXPECT_EQ(positions.getSize(), 1);
  // An unknown word with no stress gives false. Once a stress is given, that one position is
  // returned even though the word is absent.
  EXPECT_FALSE(dict->findStressPositions(stressed("замки"_w, -2), positions));
  EXPECT_TRUE(dict->findStressPositions(stressed("замки"_w, 4), positions));  // given
  EXPECT_EQ(positions.getSize(), 1);
  // A word with no vowel succeeds with an empty list.
  EXPECT_TRUE(dict->findStressPositions(stressed("пфф"_w, -1), positions));  // no vowel
  EXPECT_EQ(positions.getSize(), 0);
}

TEST_F(RhymeDictFile, StatisticsTextHtmlAndDump) {
  auto dict = open(path);
  ASSERT_TRUE(dict);
  // The record list must be loaded first, or the "Rhymes:" line of the statistics would count
  // nothing.
  ASSERT_TRUE(dict->loadRhymeList());
  CoreLib::StrEx text;
  dict->appendStatisticsText(text);
  std::string s = text.c_str();
  EXPECT_NE(s.find(CoreLib::formatString("rhymeCount:       %u\n", dict->rhymeCount).c_str()),
            std::string::npos);
  EXPECT_NE(s.find("(Statistics)        Min    Max     Mean\n"), std::string::npos);
  EXPECT_NE(s.find(CoreLib::formatString("Rhymes: %d=", dict->rhymes().getSize()).c_str()),
            std::string::npos);
  EXPECT_NE(s.find("Volume(Kb): rhymes: "), std::string::npos);

  CoreLib::HtmlPage brief, full;
  dict->writeStatisticsXml(brief, false);
  dict->writeStatisticsXml(full, true);
  EXPECT_NE(std::string(brief.getHtml().c_str()).find("Клаузулы"_w), std::string::npos);
  EXPECT_NE(std::string(full.getHtml().c_str()).find("Состав рифм"_w), std::string::npos);

  std::u16string dumpPath = dir.path16("dump.txt");
  {
    CoreLib::COutBufFile out;
    ASSERT_TRUE(out.open(dumpPath));
    // The dump has the same text layout that the record-line counting later relies on: a "Size:"
    // line followed by the records.
    ASSERT_TRUE(dict->exportText(out));
    out.close();
  }
  std::string dump;
  {
    std::ifstream in(dir.path("dump.txt"), std::ios::binary);
    dump.assign(std::istreambuf_iterator<char>(in), {});
  }
  EXPECT_NE(dump.find("Index intervals:"), std::string::npos);
  EXPECT_NE(dump.find("Block Indexes:"), std::string::npos);
  EXPECT_NE(
      dump.find(CoreLib::formatString("PrefixCount:      %d", dict->getPrefixCount()).c_str()),
      std::string::npos);
  // The record of "ошка": three prefixes, all common nouns.
  EXPECT_NE(dump.find(" -ошка (сущ) =3: к с; мор с; ок с;"_w), std::string::npos) << dump;
}

namespace {

DictLib::Form unstressed(const char* text, DictLib::DGramInfo info = DictLib::DGramInfo()) {
  DictLib::Form form;
  // `StressDeduce` leaves the stress for `predictStress` to find.
  form.assignWithStress(text, CoreLib::StressDeduce);
  form.setGramInfo(info);
  return form;
}

DictLib::Form form(const char* text, int accent) {
  return DictLib::Form(stressed(text, accent), DictLib::DGramInfo());
}

// Copies the array into a vector so that EXPECT_EQ can compare and print it.
std::vector<int> positionsOf(const CoreLib::Array<int>& a) { return {a.begin(), a.end()}; }

}  // namespace

TEST_F(RhymeDictFile, PredictsStressFromTheLongestSharedEnding) {
  auto dict = open(path);
  ASSERT_TRUE(dict);
  CoreLib::Array<int> positions;
  CoreLib::Array<DictLib::Form> forms;

  // Unknown: the record of its own clausula gives a neighbour.
  ASSERT_TRUE(dict->predictStress(unstressed("мошка"_w), positions, forms, false));
  EXPECT_EQ(positionsOf(positions), std::vector<int>{1});
  EXPECT_STREQ(forms[0].c_str(), "кошка"_w);
  EXPECT_EQ(forms[0].accent, 1);
  // Unknown clausula: a known word of the same prefix sharing its clausula's start.
  ASSERT_TRUE(dict->predictStress(unstressed("кошку"_w), positions, forms, false));
  EXPECT_EQ(positionsOf(positions), std::vector<int>{1});
  EXPECT_STREQ(forms[0].c_str(), "кошка"_w);
  DictLib::Form match;
  // `matchEnding` returns a score, or -1 when nothing matches. The known word "окошка" below
  // scores 6, its letter count, and comes back with its class's canonical grammar info.
  EXPECT_EQ(dict->matchEnding(form("кошку"_w, 1), match, false), 3);
  // Known: the word itself, with the canonical information of its class.
  EXPECT_EQ(dict->matchEnding(form("окошка"_w, 2), match, false), 6);
  EXPECT_EQ(match.gramInfo, DictLib::PartOfSpeechCategory(0).getGramInfo());
  // Upper-case letters are lowered first.
  ASSERT_TRUE(dict->predictStress(unstressed("ОКОШКА"_w), positions, forms, false));
  EXPECT_EQ(positionsOf(positions), std::vector<int>{2});

  // With excludeSelf a word of fewer than six letters gets no prediction.
  EXPECT_FALSE(dict->predictStress(unstressed("мышка"_w), positions, forms, true));
  EXPECT_TRUE(positions.isEmpty());
  // A stress the word has is returned as it is, true only without excludeSelf.
  EXPECT_TRUE(dict->predictStress(form("мышка"_w, 1), positions, forms, false));
  EXPECT_EQ(positionsOf(positions), std::vector<int>{1});
  EXPECT_FALSE(dict->predictStress(form("мышка"_w, 1), positions, forms, true));

  // Names and patronymics are kept out; a verb does not take a noun's ending.
  EXPECT_EQ(dict->matchEnding(form("мошка"_w, 1), match, false), 4);
  // With the same spelling and stress, the score drops from 4 to -1 once the grammar info is
  // changed.
  DictLib::Form name(stressed("мошка"_w, 1), DictLib::DGramInfo(0, 1ull << 38));
  EXPECT_EQ(dict->matchEnding(name, match, false), -1);
  DictLib::Form verb(stressed("мошка"_w, 1), DictLib::PartOfSpeechCategory(11).getGramInfo());
  EXPECT_EQ(dict->matchEnding(verb, match, false), -1);
}

TEST_F(RhymeDictFile, EqualBestScoresKeepEveryPositionInOrder) {
  // One spelling is added with two stresses, so both candidates score the same.
  RhymeDictBuilder twoStresses;
  rhymetest::addWords(twoStresses, {{"бара"_w, 1, 0}, {"бара"_w, 3, 0}});
  ASSERT_TRUE(twoStresses.build());
  std::u16string file = dir.path16("two.dic");
  CoreLib::CPtr<RhymeDict> description(new RhymeDict);
  ASSERT_TRUE(twoStresses.write(file, *description));
  auto dict = open(file);
  ASSERT_TRUE(dict);
  CoreLib::Array<int> positions;
  CoreLib::Array<DictLib::Form> forms;
  ASSERT_TRUE(dict->predictStress(unstressed("бара"_w), positions, forms, false));
  // Tied positions are all kept in increasing order, and each form is paired with its position.
  EXPECT_EQ(positionsOf(positions), (std::vector<int>{1, 3}));
  ASSERT_EQ(forms.getSize(), 2);
  EXPECT_EQ(forms[0].accent, 1);
  EXPECT_EQ(forms[1].accent, 3);
}

namespace {

// A progress display that keeps the positions it was shown.
class PositionMeter : public DictLib::MeterTesting::SilentMeter {
 public:
  PositionMeter() : SilentMeter(true) {}
  std::vector<std::int32_t> positions;

 protected:
  // Returning true here lets the work continue after each reported position.
  bool onPositionChanged() override {
    positions.push_back(getPosition());
    return true;
  }
};

}  // namespace

TEST_F(RhymeDictFile, LoadingReportsTheDescriptionAndThePrefixesRead) {
  PositionMeter meter;
  CoreLib::CPtr<RhymeDict> dict(new RhymeDict);
  dict->setMeter(&meter);
  ASSERT_TRUE(dict->loadFromFile(path));
  // From the reading position at the start, by component 1, then by component 2.
  ASSERT_GE(meter.positions.size(), 3u);
  // Only the last three positions are checked: the reading start, then after component 0 (the
  // description), then after component 1 (the prefixes). The total ends where the prefixes end.
  std::size_t n = meter.positions.size();
  std::int32_t start = meter.positions[n - 3];
  std::int32_t description = std::int32_t(dict->getComponentSize(0));
  std::int32_t prefixes = std::int32_t(dict->getComponentSize(1));
  EXPECT_GT(start, 0);
  EXPECT_EQ(meter.positions[n - 2], start + description);
  EXPECT_EQ(meter.positions[n - 1], start + description + prefixes);
  EXPECT_EQ(meter.getTotal(), std::uint32_t(start + description + prefixes));
}

TEST_F(RhymeDictFile, DumpCarriesProgressOverTheRecordsAndStopsWhenAsked) {
  // A display whose user asks to stop once the position reaches `stopAt`.
  class StoppingMeter : public PositionMeter {
   public:
    explicit StoppingMeter(std::int32_t at) : stopAt(at) {}
    std::int32_t stopAt;

   protected:
    // Accepts the stop request that `cancel` raises.
    bool onCancelRequest() override { return true; }
    bool onPositionChanged() override {
      PositionMeter::onPositionChanged();
      // Asks to stop once the reported position reaches `stopAt`, after the position has been
      // recorded.
      if (getPosition() >= stopAt) cancel();
      return true;
    }
  };
  constexpr std::int32_t never = std::numeric_limits<std::int32_t>::max();
  // The first run never stops. The second stops at position 2, so it must write only two record
  // lines and return false.
  for (std::int32_t stopAt : {never, 2}) {
    StoppingMeter meter(stopAt);
    auto dict = open(path);
    ASSERT_TRUE(dict);
    ASSERT_TRUE(dict->loadRhymeList());
    const std::int32_t records = dict->rhymes().getSize();
    ASSERT_GT(records, 2);
    // The meter is attached only after `loadRhymeList`, so its positions come from the dump alone
    // and its total is the record count.
    dict->setMeter(&meter);
    CoreLib::COutBufFile out;
    ASSERT_TRUE(out.open(dir.path16("dump.txt")));
    const bool written = dict->exportText(out);
    out.close();
    dict->setMeter(nullptr);
    std::string dump;
    {
      std::ifstream in(dir.path("dump.txt"), std::ios::binary);
      dump.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::size_t size = dump.find("\nSize: ");
    ASSERT_NE(size, std::string::npos);
    // Counts the newlines after the "Size:" line and subtracts one for that line's own newline.
    // This assumes each record takes exactly one line.
    const auto recordLines =
        std::count(dump.begin() + std::ptrdiff_t(size) + 1, dump.end(), '\n') - 1;
    EXPECT_EQ(meter.getTotal(), std::uint32_t(records)) << stopAt;
    ASSERT_FALSE(meter.positions.empty()) << stopAt;
    // Both runs end with the position at the record count, the stopped run included.
    EXPECT_EQ(meter.positions.back(), records) << stopAt;  // a finished run shows its end
    EXPECT_EQ(written, stopAt == never);
    EXPECT_EQ(recordLines, std::min(stopAt, records)) << stopAt;
  }
}

// The container reader has one reading position; direct block reads and the kept-block
// cache take the same lock, so searches on several threads never read each other's
// half-loaded block.
TEST_F(RhymeDictFile, DirectAndKeptBlockReadsShareTheReaderSafely) {
  auto dict = open(path);
  ASSERT_TRUE(dict);
  // A null reader would mean the blocks were already held in memory, and the test would not reach
  // the file.
  ASSERT_NE(dict->getReader(), nullptr) << "read lazily: every block comes from the file";
  const std::string vowels = CoreLib::getCurrentAlphabet().vowels();
  std::map<std::pair<int, char>, std::vector<std::uint8_t>> expected;
  for (int row = 0; row < dict->intervals().rows(); ++row)
    for (char vowel : vowels) {
      CoreLib::HeapBuffer buffer;
      std::uint32_t size = 0;
      // The expected bytes are read one at a time before any thread starts. Intervals without a
      // block are simply absent from the map.
      if (dict->readIntervalBlock(row, vowel, buffer, size))
        expected[{row, vowel}].assign(buffer.data(), buffer.data() + size);
    }
  ASSERT_FALSE(expected.empty());
  std::atomic<int> wrong{0};
  // With `kept`, the lambda goes through the kept-block cache; otherwise it decompresses from the
  // file each time. Any missing or differing block is counted in `wrong`.
  auto reader = [&](bool kept) {
    for (int round = 0; round < 100; ++round)
      for (const auto& [at, bytes] : expected) {
        if (kept) {
          auto block = dict->intervalBlock(at.first, at.second);
          if (!block || *block != bytes) ++wrong;
          continue;
        }
        CoreLib::HeapBuffer buffer;
        std::uint32_t size = 0;
        if (!dict->readIntervalBlock(at.first, at.second, buffer, size) ||
            std::vector<std::uint8_t>(buffer.data(), buffer.data() + size) != bytes)
          ++wrong;
      }
  };
  std::vector<std::thread> threads;
  // Thread 0 uses the cache while three threads read directly, so both paths contend for the one
  // reader.
  for (int t = 0; t < 4; ++t) threads.emplace_back(reader, t == 0);
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

TEST_F(RhymeDictFile, KeptBlocksServeEverySearchUntilTheDictionaryIsReadAgain) {
  auto dict = open(path);
  ASSERT_TRUE(dict);
  // Each interval's kept block holds the bytes a fresh decompression gives, asked for
  // again and again in changing order.
  for (int round = 0; round < 3; ++round)
    for (int row = dict->intervals().rows() - 1; row >= 0; --row)
      for (char vowel : std::string(CoreLib::getCurrentAlphabet().vowels())) {
        CoreLib::HeapBuffer fresh;
        std::uint32_t size = 0;
        auto kept = dict->intervalBlock(row, vowel);
        // A kept block must exist exactly when a direct read succeeds, and it must hold the same
        // bytes. The rows run backwards and repeat, so cached and uncached requests mix.
        ASSERT_EQ(bool(kept), dict->readIntervalBlock(row, vowel, fresh, size));
        if (kept) {
          EXPECT_EQ(*kept, std::vector<std::uint8_t>(fresh.data(), fresh.data() + size));
        }
      }
  const std::vector<std::string> sad = {"да"_w, "ад"_w, "ать"_w, "яд"_w};
  const std::vector<std::string> koshka = {"ошка"_w};
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(walk(dict.get(), "сад"_w, 1, RhymeIterator::rhymeMode), sad);
    EXPECT_EQ(walk(dict.get(), "кошка"_w, 1, RhymeIterator::rhymeMode), koshka);
  }

  // The same object loads another dictionary: its searches see the new records only.
  RhymeDictBuilder other;
  rhymetest::addWords(other, {{"сад"_w, 1, 0}, {"парад"_w, 3, 0}, {"кошка"_w, 1, 0}});
  ASSERT_TRUE(other.build());
  std::u16string otherPath = dir.path16("other.dic");
  CoreLib::CPtr<RhymeDict> description(new RhymeDict);
  ASSERT_TRUE(other.write(otherPath, *description));
  // The same object is reloaded from another file whose records are "ад" (from "сад" and "парад")
  // and "ошка".
  ASSERT_TRUE(dict->loadFromFile(otherPath));
  const std::vector<std::string> ad = {"ад"_w};
  // Only "ад" is found, so no block kept from the first file survives the reload.
  EXPECT_EQ(walk(dict.get(), "сад"_w, 1, RhymeIterator::rhymeMode), ad);
  EXPECT_EQ(walk(dict.get(), "кошка"_w, 1, RhymeIterator::rhymeMode), koshka);
}
