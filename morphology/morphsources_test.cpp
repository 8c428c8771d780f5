// The grammatical dictionary on sources and containers that are wrong: hand-written
// sources at the limits of the format, unsorted or damaged sources, containers with
// parts missing or bytes changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "corelib/Letters.h"
#include "dictlib/container/InpZipFile.h"
#include "dictlib/container/OutZipFile.h"
#include "dictlib/grammar/LemmaRecord.h"
#include "morphology/FsaBuilder.h"
#include "morphology/LemmaParadigm.h"
#include "morphology/MorphDict.h"
#include "morphology/MorphLemmaList.h"
#include "morphology/MorphSourceBuilder.h"
#include "morphology/morphtest_util.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;
using namespace DictLib;

namespace {

// Joins with CRLF between lines and none after the last, the inverse of readLines below.
std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
  return text;
}

// Writes the bytes as given and truncates any earlier file.
void writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Splits on CRLF; the text after the last separator, even if empty, is the final line.
std::vector<std::string> readLines(const std::string& path) {
  auto bytes = morphtest::readBytes(path);
  std::string s(bytes.begin(), bytes.end());
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = s.find("\r\n", start);
    lines.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return lines;
    start = end + 2;
  }
}

// The nine files of one source set. Text loading opens the set through an empty <base>.txt beside
// them, which copySources, the fixture and writeHandSources also write.
const char* kSuffixes[] = {"_bases.txt",   "_flexes.fsa",  "_flexes_rev.fsa",
                           "_flx_mdl.bin", "_grm_mdl.bin", "_acc_mdl.bin",
                           "_gramtab.bin", "_freq.bin",    "_num.bin"};

// Copies a set of sources to another base name.
void copySources(const morphtest::TempDir& dir, const std::string& from, const std::string& to) {
  // Overwriting lets a test copy onto a base name already used.
  for (const char* suffix : kSuffixes)
    std::filesystem::copy_file(dir.path(from + suffix), dir.path(to + suffix),
                               std::filesystem::copy_options::overwrite_existing);
  writeText(dir.path(to + ".txt"), "");
}

class MorphSources : public ::testing::Test {
 protected:
  // Builds the fixture as text sources t and data sources d, so tests can load either kind, or
  // copy and damage them.
  void SetUp() override {
    CoreLib::setCurrentAlphabet(CoreLib::LangRussian);
    std::ifstream in(std::string(LYRVANE_TESTDATA_DIR) + "/fixture_lemmas.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::vector<MorphSourceLemma> lemmas;
    std::string error;
    ASSERT_TRUE(parseMorphLemmaList(text, DGramTab::instance(0), lemmas, error)) << error;
    // Two builders take the same lemmas and write t and d separately; the addLemma results are not
    // checked here.
    MorphSourceBuilder text1, data;
    for (const auto& l : lemmas) {
      text1.addLemma(l);
      data.addLemma(l);
    }
    text1.writeText(dir.path16("t"));
    data.writeData(dir.path16("d"));
    writeText(dir.path("t.txt"), "");
  }

  // Writes "h" sources from lemma lines (sorted here) and models.
  void writeHandSources(std::vector<std::string> bases, const std::vector<std::string>& endings,
                        const std::vector<std::string>& flexion,
                        const std::vector<std::string>& grammar,
                        const std::vector<std::string>& accent,
                        const std::vector<std::string>& codes,
                        const std::vector<std::string>& frequencies) {
    // Loading accepts lemma lines only in the alphabet's strict order, so sorting here lets tests
    // list them freely.
    std::sort(bases.begin(), bases.end(), [](const std::string& a, const std::string& b) {
      return CoreLib::compareText(a.data(), int(a.size()), b.data(), int(b.size())) < 0;
    });
    writeText(dir.path("h_bases.txt"), joinLines(bases));
    const auto automaton = FsaBuilder::build(endings);
    morphtest::writeBytes(dir.path("h_flexes.fsa"), automaton);
    // The same automaton is written as both the forward and the reversed ending file.
    morphtest::writeBytes(dir.path("h_flexes_rev.fsa"), automaton);
    writeText(dir.path("h_flx_mdl.bin"), joinLines(flexion));
    writeText(dir.path("h_grm_mdl.bin"), joinLines(grammar));
    writeText(dir.path("h_acc_mdl.bin"), joinLines(accent));
    writeText(dir.path("h_gramtab.bin"), joinLines(codes));
    writeText(dir.path("h_freq.bin"), joinLines(frequencies));
    // Every entry line holds the lemma count n, so entry i names lemma n - n + i = i, its own
    // lemma.
    std::vector<std::string> numbers(bases.size(), std::to_string(bases.size()));
    writeText(dir.path("h_num.bin"), joinLines(numbers));
    writeText(dir.path("h.txt"), "");
  }

  morphtest::TempDir dir;
};

// Two-character model code in the form stored in lemma lines and model files.
std::string code(int n) { return encodeModelCode(n); }

}  // namespace

TEST_F(MorphSources, FormLengthLimitsAndThePoRule) {
  // Endings "#" (0) and "ого" (1); codes 0 "П сравн", 1 "П мр, ед, рд".
  const std::string stem27 = "з"_w + std::string(26, "а"_w[0]);
  const std::string stem28 = stem27 + "а"_w;
  const std::string stem28b = stem27 + "б"_w;
  // Flexion model 0 gives two forms both ending in #, model 1 gives # and ого. Grammar model 0
  // makes both forms code 0 and model 1 both code 1. Among the frequency lines, 16 and x are not
  // classes.
  writeHandSources({stem27 + "+" + code(0) + code(0) + "-",  // accent model 1: the last vowel
                    stem28 + "+" + code(0) + code(0), stem28b + "+" + code(1) + code(1)},
                   {"#", "ого"_w}, {code(0) + code(0), code(0) + code(1)},
                   {code(0) + code(0), code(1) + code(1)}, {"0", "A"},
                   {"П сравн"_w, "П мр, ед, рд"_w}, {"1", "16", "x", "2", "3"});
  MorphDict dict;
  ASSERT_TRUE(dict.loadFromText(dir.path16("h.txt"))) << dict.getSourceError().c_str();
  ASSERT_EQ(dict.getStemCount(), 3);

  // 27 letters take "по" in front, the stress moving with its letter; 28 do not fit.
  LemmaParadigm fits(dict, dict.lemmaRecord(0));
  // The model's second form is the prefixed copy: it is built for the 27-letter stem but not for
  // the 28-letter one.
  ASSERT_EQ(fits.getSize(), 2);
  EXPECT_EQ(fits.form(0).accent, 26);
  EXPECT_EQ(std::string(fits.form(1).c_str()), "по"_w + stem27);
  EXPECT_EQ(fits.form(1).accent, 28);
  EXPECT_EQ(LemmaParadigm(dict, dict.lemmaRecord(1)).getSize(), 1);

  // 28 letters and "ого" make 31: that form cannot be built.
  const LemmaRecord& r = dict.lemmaRecord(2);
  // 28 letters plus ого is 31. buildForm fails on that form and leaves it empty, and the paradigm
  // drops it.
  EXPECT_EQ(dict.formCount(r), 2);
  Form form;
  EXPECT_TRUE(dict.buildForm(r, 0, form));
  EXPECT_FALSE(dict.buildForm(r, 1, form));
  EXPECT_TRUE(form.isEmpty());
  EXPECT_EQ(LemmaParadigm(dict, r).getSize(), 1);
  // 4 = 2 forms of lemma 0 + 1 of lemma 1 + 1 of lemma 2: only forms that can be built are
  // counted.
  EXPECT_EQ(dict.getWordFormCount(), 4);

  // Frequency lines that are no class 0..15 are skipped.
  EXPECT_EQ(dict.lemmaFrequency(0), 1);
  EXPECT_EQ(dict.lemmaFrequency(1), 2);
  EXPECT_EQ(dict.lemmaFrequency(2), 3);

  // Records that name models the dictionary lacks give no form.
  for (int field = 0; field < 3; ++field) {
    LemmaRecord bad = dict.lemmaRecord(0);
    (field == 0 ? bad.flexionModel : field == 1 ? bad.grammarModel : bad.accentModel) = 9999;
    EXPECT_EQ(dict.buildForm(bad, 0, form), field == 2);
    if (field == 2) {
      EXPECT_EQ(form.accent, CoreLib::kStressUndetermined);
    }
  }
}

// Each damaged source makes loadFromText return false, leave the dictionary empty and explain
// itself in getSourceError.
TEST_F(MorphSources, DamagedModelsFailTheImport) {
  // A flexion model of odd length, and one that names an ending the automaton lacks.
  for (const std::string& model : {code(0) + ",", code(5)}) {
    writeHandSources({"дом+" + code(0) + code(0)}, {"#", "а"_w}, {model}, {code(0) + code(0)},
                     {"0"}, {"С мр, ед, им"_w}, {"1"});
    MorphDict dict;
    EXPECT_FALSE(dict.loadFromText(dir.path16("h.txt")));
    EXPECT_NE(std::string(dict.getSourceError().c_str()).find("without forms"), std::string::npos);
    EXPECT_EQ(dict.getStemCount(), 0);
  }
  // A code list line that is no grammatical info.
  writeHandSources({"дом+" + code(0) + code(0)}, {"#"}, {code(0)}, {code(0)}, {"0"},
                   {"С мр, нечто"_w}, {"1"});
  MorphDict dict;
  EXPECT_FALSE(dict.loadFromText(dir.path16("h.txt")));
  EXPECT_NE(std::string(dict.getSourceError().c_str()).find("_gramtab.bin"), std::string::npos);
  // A frequency class of 9 fails the statistics, and with them the import.
  writeHandSources({"дом+" + code(0) + code(0)}, {"#"}, {code(0)}, {code(0)}, {"0"},
                   {"С мр, ед, им"_w}, {"9"});
  // The same dictionary object is reused after a failed load.
  EXPECT_FALSE(dict.loadFromText(dir.path16("h.txt")));
  EXPECT_NE(std::string(dict.getSourceError().c_str()).find("above 8"), std::string::npos);
}

TEST_F(MorphSources, UnsortedLemmaLinesAreRefused) {
  // Each case runs once on text sources loaded through the .txt file and once on data sources
  // through build on the base name.
  for (const char* road : {"t", "d"}) {
    const std::string base = std::string("u") + road;
    copySources(dir, road, base);
    auto lines = readLines(dir.path(base + "_bases.txt"));
    std::swap(lines[3], lines[4]);
    writeText(dir.path(base + "_bases.txt"), joinLines(lines));
    MorphDict dict;
    const bool ok = std::string(road) == "t" ? dict.loadFromText(dir.path16(base + ".txt"))
                                             : dict.build(dir.path16(base));
    EXPECT_FALSE(ok) << road;
    EXPECT_NE(std::string(dict.getSourceError().c_str()).find("line 5 is not after line 4"),
              std::string::npos)
        << dict.getSourceError().c_str();
    EXPECT_EQ(dict.getStemCount(), 0);
    // A repeated line is refused the same way.
    lines = readLines(dir.path(base + "_bases.txt"));
    std::swap(lines[3], lines[4]);
    lines[4] = lines[3];
    writeText(dir.path(base + "_bases.txt"), joinLines(lines));
    EXPECT_FALSE(std::string(road) == "t" ? dict.loadFromText(dir.path16(base + ".txt"))
                                          : dict.build(dir.path16(base)));
  }
}

TEST_F(MorphSources, EntryNumbersOutsideTheLemmasGiveNoEntry) {
  copySources(dir, "t", "n");
  auto numbers = readLines(dir.path("n_num.bin"));
  ASSERT_EQ(numbers.size(), 12u);
  // Entry i names lemma value - 12 + i: 0 at entry 0 gives -12 and 1000 at entry 1 gives 989. Both
  // fall outside 0 to 11, so these entries map to -1 and have empty text, as index 12 past the
  // last entry does.
  numbers[0] = "0";     // lemma 0 - 12 + 0: before the first
  numbers[1] = "1000";  // far after the last
  writeText(dir.path("n_num.bin"), joinLines(numbers));
  MorphDict dict;
  ASSERT_TRUE(dict.loadFromText(dir.path16("n.txt")));
  // The second round repeats the checks on the dictionary reloaded from its own saved container.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(dict.entryToLemma(0), -1);
    EXPECT_EQ(dict.entryToLemma(1), -1);
    EXPECT_EQ(dict.entryToLemma(12), -1);
    EXPECT_TRUE(dict.getEntry(0).getText().isEmpty());
    EXPECT_TRUE(dict.getEntry(1).getText().isEmpty());
    EXPECT_GE(dict.entryToLemma(2), 0);
    EXPECT_FALSE(dict.getEntry(2).getText().isEmpty());
    // The same after a save and a load.
    ASSERT_TRUE(dict.saveToFile(dir.path16("n.dic")));
    ASSERT_TRUE(dict.loadFromFile(dir.path16("n.dic")));
  }
}

// Text sources go into a container and back to text; every source but the two automata must come
// out byte for byte.
TEST_F(MorphSources, ExportWritesTheSourcesBack) {
  MorphDict dict;
  ASSERT_TRUE(dict.loadFromText(dir.path16("t.txt")));
  ASSERT_TRUE(dict.saveToFile(dir.path16("t.dic")));
  MorphDict loaded;
  ASSERT_TRUE(loaded.loadFromFile(dir.path16("t.dic")));
  ASSERT_TRUE(loaded.saveAsText(dir.path16("e.txt")));
  for (const char* suffix : {"_bases.txt", "_flx_mdl.bin", "_grm_mdl.bin", "_acc_mdl.bin",
                             "_gramtab.bin", "_freq.bin", "_num.bin"})
    EXPECT_EQ(morphtest::readBytes(dir.path(std::string("e") + suffix)),
              morphtest::readBytes(dir.path(std::string("t") + suffix)))
        << suffix;
}

TEST_F(MorphSources, AspectPairsAndTheirComponents) {
  // Imperfective lemma 2 pairs with perfective lemma 5, and 7 with 9.
  auto records = [](std::initializer_list<std::uint32_t> values) {
    // Packs each value as four bytes, low byte first; each file gets two records of two 32-bit
    // values.
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t v : values)
      for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return bytes;
  };
  morphtest::writeBytes(dir.path("d_imp_verbs.bin"), records({2, 0, 7, 1}));
  morphtest::writeBytes(dir.path("d_prf_verbs.bin"), records({5, 0, 9, 1}));
  MorphDict dict;
  // build picks up the aspect files beside the d sources, and the pairs come back after a save and
  // load.
  ASSERT_TRUE(dict.build(dir.path16("d")));
  EXPECT_EQ(dict.getImperfectiveVerbs().getCount(), 2);
  ASSERT_TRUE(dict.saveToFile(dir.path16("a.dic")));
  MorphDict loaded;
  ASSERT_TRUE(loaded.loadFromFile(dir.path16("a.dic")));
  ASSERT_EQ(loaded.getPerfectiveVerbs().getCount(), 2);
  EXPECT_EQ(loaded.getPerfectiveVerbs().at(1).lemma, 9u);
  EXPECT_EQ(loaded.getImperfectiveVerbs().keys(), std::vector<std::uint32_t>{2});

  // The same container without component 12, and without components 8 to 12.
  auto copyWithout = [&](const std::string& target, std::uint16_t from, std::uint16_t to) {
    CInpZipFile in;
    ASSERT_TRUE(in.open(dir.path16("a.dic"), ContainerSignature(DictType::morphologic)));
    COutZipFile out;
    ASSERT_TRUE(out.open(dir.path16(target), ContainerSignature(DictType::morphologic)));
    for (int i = 0; i < in.getComponentCount(); ++i) {
      const std::uint16_t key = in.getComponent(i).key;
      if (key < from || key > to) {
        ASSERT_TRUE(out.copyComponentAt(i, in, key));
      }
    }
    out.close();
  };
  copyWithout("no12.dic", 12, 12);
  // Without component 12 the load fails and leaves the dictionary empty.
  EXPECT_FALSE(loaded.loadFromFile(dir.path16("no12.dic")));
  EXPECT_EQ(loaded.getStemCount(), 0);
  copyWithout("bare.dic", 8, 12);
  // Without components 8 to 12 the load succeeds with no reversed automaton, entry numbers or
  // frequencies; entries then map to lemmas one to one and frequencies read as 0.
  ASSERT_TRUE(loaded.loadFromFile(dir.path16("bare.dic")));
  EXPECT_FALSE(loaded.getReversedEndings().isLoaded());
  EXPECT_FALSE(loaded.hasLemmaNumbers());
  EXPECT_EQ(loaded.entryToLemma(3), 3);
  EXPECT_EQ(loaded.lemmaFrequency(3), 0);
  // Without a reversed automaton endings are stripped through the endings themselves.
  CoreLib::StrEx word("горами"_w);
  EXPECT_TRUE(loaded.stripKnownEnding(word));
  EXPECT_STREQ(word.c_str(), "гор"_w);
}

TEST_F(MorphSources, SavingNeedsTheAutomataBesideTheDictionary) {
  MorphDict dict;
  ASSERT_TRUE(dict.build(dir.path16("d")));
  std::filesystem::remove(dir.path("d_flexes_rev.fsa"));
  // With the reversed automaton removed from beside the sources, the save fails and writes no
  // container.
  EXPECT_FALSE(dict.saveToFile(dir.path16("d.dic")));
  EXPECT_FALSE(std::filesystem::exists(dir.path("d.dic")));
}

TEST_F(MorphSources, DamagedContainersAreRefusedOrReadSafely) {
  MorphDict dict;
  ASSERT_TRUE(dict.loadFromText(dir.path16("t.txt")));
  ASSERT_TRUE(dict.saveToFile(dir.path16("t.dic")));
  const auto good = morphtest::readBytes(dir.path("t.dic"));
  int loaded = 0;
  // Flips one bit in every third byte, the top bit at even positions and the low bit at odd ones.
  // Each copy may load or fail, but one that loads has every entry and every lemma form built from
  // the damaged data.
  for (std::size_t at = 0; at < good.size(); at += 3) {
    auto bytes = good;
    bytes[at] ^= static_cast<std::uint8_t>(at % 2 ? 0x01 : 0x80);
    morphtest::writeBytes(dir.path("x.dic"), bytes);
    MorphDict damaged;
    if (!damaged.loadFromFile(dir.path16("x.dic"))) continue;
    ++loaded;
    // Whatever loaded is walked through every entry and form.
    for (int e = 0; e <= int(damaged.getEntryCount()); ++e) damaged.getEntry(e);
    for (LemmaIterator it(damaged); !it.atEnd(); it.next()) {
      LemmaParadigm p(damaged, it);
      for (int i = 0; i < p.getSize(); ++i) p.form(i).toTextWithGram();
    }
  }
  // Every cut of the file fails.
  for (std::size_t n = 0; n < good.size(); n += 7) {
    morphtest::writeBytes(dir.path("x.dic"),
                          std::vector<std::uint8_t>(good.begin(), good.begin() + n));
    MorphDict cut;
    EXPECT_FALSE(cut.loadFromFile(dir.path16("x.dic"))) << n;
  }
  // The number of damaged copies that still loaded is recorded as a test property, not asserted.
  RecordProperty("loadedAfterDamage", loaded);
}
