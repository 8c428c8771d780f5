// What every kind of dictionary shares through DictLib::Dict, tested once and run against
// each kind: a saved file loads back the same, a reload replaces what was loaded, and a
// damaged or missing file is refused with its reason, leaving the dictionary empty.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "dictlib/grammar/DGramTab.h"
#include "dictlib/textdict/texttest_util.h"
#include "morphology/MorphDict.h"
#include "morphology/MorphLemmaList.h"
#include "morphology/MorphSourceBuilder.h"
#include "phonetics/PhoneticDict.h"
#include "platform/Cp1251Literal.h"
#include "platform/TempDirTesting.h"
#include "rhymelib/RhymeDict.h"
#include "rhymelib/RhymeDictBuilder.h"
#include "rhymelib/rhymetest_util.h"

using namespace CoreLib::literals;

namespace {

using Temp = Platform::Testing::TempDir;

// Each kind writes a small dictionary of its own to a file, makes an empty object of its
// type, and describes a loaded one by what its data holds.
struct TextKind {
  // Each fresh() returns a new, empty dictionary held by CPtr; the tests load files into it.
  static CoreLib::CPtr<DictLib::Dict> fresh() { return new texttest::FixtureDict; }
  // Two entries are imported and saved; this kind does not need the temporary folder.
  static void write(const Temp&, const std::u16string& path) {
    texttest::FixtureDict dict;
    ASSERT_TRUE(dict.importLines({"кот = домашнее животное"_w, "дом = жилище"_w}));
    ASSERT_TRUE(dict.saveToFile(path));
  }
  // The entry count followed by the first entry's text. An empty dictionary gives "0 ", which the
  // round-trip test rejects.
  static std::string describe(DictLib::Dict& dict) {
    return std::to_string(dict.getEntryCount()) + " " +
           (dict.getEntryCount() ? dict.getEntry(0).getText().c_str() : "");
  }
};

struct GrammaticalKind {
  static CoreLib::CPtr<DictLib::Dict> fresh() { return new DictLib::MorphDict; }
  // The lemma list is parsed against the DGramTab grammar tables, and a parse failure prints its
  // error message.
  static void write(const Temp& dir, const std::u16string& path) {
    std::vector<DictLib::MorphSourceLemma> lemmas;
    std::string error;
    ASSERT_TRUE(DictLib::parseMorphLemmaList(
        "= 1\nте'ст\tС мр,ед,им,но\nте'ста\tС мр,ед,рд,но\nко'т\tС мр,ед,им,од\n",
        DictLib::DGramTab::instance(0), lemmas, error))
        << error;
    DictLib::MorphSourceBuilder builder;
    for (const auto& lemma : lemmas) builder.addLemma(lemma);
    // Its automata are copied into a saved file from the sources beside the dictionary.
    builder.writeText(dir.path16("kind"));
    // The temporary stream creates kind.txt empty and closes it at the end of the statement, so
    // the file exists before loadFromText opens it.
    std::ofstream(dir.path("kind.txt")).flush();
    CoreLib::CPtr<DictLib::MorphDict> dict(new DictLib::MorphDict);
    ASSERT_TRUE(dict->loadFromText(dir.path16("kind.txt")));
    ASSERT_TRUE(dict->saveToFile(path));
  }
  static std::string describe(DictLib::Dict& dict) {
    return std::to_string(dict.getEntryCount()) + " " +
           (dict.getEntryCount() ? dict.getEntry(0).getText().c_str() : "");
  }
};

struct OrthoepicKind {
  static CoreLib::CPtr<DictLib::Dict> fresh() { return new PhoneticsLib::PhoneticDict; }
  static void write(const Temp& dir, const std::u16string& path) {
    {
      // The inner scope closes the stream, so source.txt is complete on disk before loadFromText
      // reads it; each line ends in CRLF.
      std::ofstream out(dir.path("source.txt"), std::ios::binary);
      out << "те'ст [тэ]"_w
          << "\r\n"
          << "кафе' [фэ]"_w
          << "\r\n";
    }
    CoreLib::CPtr<PhoneticsLib::PhoneticDict> dict(new PhoneticsLib::PhoneticDict);
    ASSERT_TRUE(dict->loadFromText(dir.path16("source.txt")));
    ASSERT_TRUE(dict->saveToFile(path));
  }
  static std::string describe(DictLib::Dict& dict) {
    return std::to_string(dict.getEntryCount()) + " " +
           (dict.getEntryCount() ? dict.getEntry(0).getText().c_str() : "");
  }
};

struct RhymeKind {
  static CoreLib::CPtr<DictLib::Dict> fresh() { return new RhymeLib::RhymeDict; }
  static void write(const Temp&, const std::u16string& path) {
    RhymeLib::RhymeDictBuilder builder;
    // Three words are built into a rhyme dictionary and written to path; the RhymeDict handed to
    // write() is dropped afterwards.
    rhymetest::addWords(builder, {{"сад"_w, 1, 0}, {"парад"_w, 3, 0}, {"кошка"_w, 1, 0}});
    ASSERT_TRUE(builder.build());
    CoreLib::CPtr<RhymeLib::RhymeDict> description(new RhymeLib::RhymeDict);
    ASSERT_TRUE(builder.write(path, *description));
  }
  // Rhyme dictionaries are described by their word and prefix counts. With no words the text still
  // starts with "0 ", so the same emptiness check works.
  static std::string describe(DictLib::Dict& dict) {
    // The static_cast relies on describe() being called only with objects from RhymeKind::fresh().
    auto& rhymes = static_cast<RhymeLib::RhymeDict&>(dict);
    return std::to_string(rhymes.getWordCount()) + " words, " +
           std::to_string(rhymes.getPrefixCount()) + " prefixes";
  }
};

// Reads the whole file as raw bytes; a missing file gives an empty string.
std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

template <class Kind>
class DictionaryKinds : public ::testing::Test {
 protected:
  // The language is set before writing because the writers use Russian text. Each test then starts
  // from a sound kind.dic in its own temporary folder.
  void SetUp() override {
    CoreLib::setLanguage(CoreLib::LangRussian);
    Kind::write(dir, dir.path16("kind.dic"));
  }
  Temp dir{"lyrvane_kinds_"};
};

using Kinds = ::testing::Types<TextKind, GrammaticalKind, OrthoepicKind, RhymeKind>;
// Every test below runs once for each of the four kinds.
TYPED_TEST_SUITE(DictionaryKinds, Kinds);

TYPED_TEST(DictionaryKinds, SavedLoadsBackTheSameAndReloads) {
  auto dict = TypeParam::fresh();
  ASSERT_TRUE(dict->loadFromFile(this->dir.path16("kind.dic"))) << dict->getLoadFailure().c_str();
  EXPECT_TRUE(dict->isLoaded());
  const std::string loaded = TypeParam::describe(*dict);
  // rfind("0 ", 0) returns 0 only when the description starts with "0 ", so this asserts that
  // something was loaded.
  ASSERT_NE(loaded.rfind("0 ", 0), 0u) << "a dictionary with data: " << loaded;

  ASSERT_TRUE(dict->saveToFile(this->dir.path16("again.dic")));
  auto again = TypeParam::fresh();
  ASSERT_TRUE(again->loadFromFile(this->dir.path16("again.dic")));
  // A second save and load of the same data must describe the same contents.
  EXPECT_EQ(TypeParam::describe(*again), loaded);

  // A reload replaces what was loaded, with a new generation for results found before.
  const auto generation = dict->getLoadGeneration();
  ASSERT_TRUE(dict->loadFromFile(this->dir.path16("again.dic")));
  EXPECT_EQ(TypeParam::describe(*dict), loaded);
  EXPECT_NE(dict->getLoadGeneration(), generation);
}

TYPED_TEST(DictionaryKinds, DamagedOrMissingFilesAreRefusedWithTheirReason) {
  const std::string good = readBytes(this->dir.path("kind.dic"));
  ASSERT_GT(good.size(), 40u);
  std::string flipped = good;
  flipped[4] ^= 1;  // the header's file length
  // The first block's size in the block table, which the header's offset finds.
  std::string resized = good;
  // Bytes 12 to 15 hold the table offset, read little-endian. For example, bytes 40 00 00 00 give
  // table = 64, so byte 68 is flipped.
  std::size_t table = 0;
  for (int i = 0; i < 4; ++i)
    table |= std::size_t(static_cast<unsigned char>(good[12 + i])) << (8 * i);
  // Keeps the flipped byte inside the file.
  ASSERT_LT(table + 4, good.size());
  resized[table + 4] ^= 1;
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"cut in half", good.substr(0, good.size() / 2)},
      {"wrong length in the header", flipped},
      {"a block size that does not add up", resized},
      {"empty", ""},
  };
  // Each case first loads the sound file, so the failed load has to replace it. Afterwards nothing
  // stays loaded, no entries remain, and the failure text starts with "damaged.dic: " followed by
  // a reason.
  for (const auto& c : cases) {
    std::ofstream(this->dir.path("damaged.dic"), std::ios::binary | std::ios::trunc) << c.bytes;
    auto dict = TypeParam::fresh();
    ASSERT_TRUE(dict->loadFromFile(this->dir.path16("kind.dic")));
    EXPECT_FALSE(dict->loadFromFile(this->dir.path16("damaged.dic"))) << c.what;
    EXPECT_FALSE(dict->isLoaded()) << c.what;
    EXPECT_EQ(dict->getEntryCount(), 0u) << c.what;
    const std::string failure = dict->getLoadFailure().c_str();
    EXPECT_EQ(failure.rfind("damaged.dic: ", 0), 0u) << c.what << ": " << failure;
    EXPECT_GT(failure.size(), std::string("damaged.dic: ").size()) << c.what;
  }
  auto dict = TypeParam::fresh();
  // A file that does not exist fails with a reason that begins "none.dic: cannot open".
  EXPECT_FALSE(dict->loadFromFile(this->dir.path16("none.dic")));
  EXPECT_EQ(std::string(dict->getLoadFailure().c_str()).rfind("none.dic: cannot open", 0), 0u)
      << dict->getLoadFailure().c_str();
}

}  // namespace
