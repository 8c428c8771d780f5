// The rhyme search takes shortcuts: a record's prefix list is read only when its clausula
// passes the quick test, and the phones of a candidate's pronounced ending are made and
// compared once for all the candidates that share it. Over the real dictionaries (the
// release program folder of scripts/run.sh, or LYRVANE_REAL_DICT_DIR) every common word
// of the benchmark must get exactly the rhymes of the search without them: the same
// words, stresses, classes, badness and order. Skipped where the dictionaries are not
// built; CI requires them (LYRVANE_REQUIRE_REAL_DATA=1).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "bench/common_words.h"
#include "corelib/Alphabet.h"
#include "dictlib/query/SilentOutputController.h"
#include "morphology/MorphDict.h"
#include "phonetics/PhoneticDict.h"
#include "platform/Encoding.h"
#include "platform/testing/RealData.h"
#include "rhymelib/RhymeHtmlOutput.h"
#include "rhymelib/RhymedWords.h"

namespace fs = std::filesystem;

namespace {

// One query as the rhyme view runs it, the shown list written out line by line.
class Query {
 public:
  Query(RhymeLib::RhymeDict* rhymes, DictLib::MorphDict* morph,
        PhoneticsLib::PhoneticDict* phonetic, bool reference)
      : _list(new RhymeLib::RhymedWords) {
    _list->setReferenceSearch(reference);
    _output.setController(&_view);
    _output.setRhymeDict(rhymes);
    _output.setDictionaries(CoreLib::LangRussian, morph, phonetic);
    _output.setResultWords(_list.get());
  }

  std::string rhymes(const char* word) {
    _output.resetParameters();
    _output.getParameters().QueryText = word;
    _output.run(DictLib::OutputMode::bodyChunks);
    std::string text = "status " + std::to_string(int(_output.getStatus())) + "\n";
    for (int i = 0; i < _list->getCount(); ++i) {
      const DictLib::ResultWord& w = _list->getShownWord(i);
      text += Platform::cp1251ToUtf8(w.c_str()) + " " + std::to_string(w.accent) + " c" +
              std::to_string(int(w.partOfSpeech)) + " b" + std::to_string(w.getBadness()) + " f" +
              std::to_string(w.getFrequencyClass()) + "\n";
    }
    return text;
  }

 private:
  DictLib::SilentOutputController _view;
  CoreLib::CPtr<RhymeLib::RhymedWords> _list;
  RhymeLib::RhymeHtmlOutput _output;
};

// The real dictionaries, opened once for the tests of this file; null where they are not
// built.
struct RealDictionaries {
  fs::path folder;
  CoreLib::CPtr<RhymeLib::RhymeDict> rhymes{new RhymeLib::RhymeDict};
  CoreLib::CPtr<DictLib::MorphDict> morph{new DictLib::MorphDict};
  CoreLib::CPtr<PhoneticsLib::PhoneticDict> phonetic{new PhoneticsLib::PhoneticDict};
  std::string missing;  // why they could not be opened
};

const RealDictionaries& realDictionaries() {
  static const RealDictionaries* dicts = [] {
    CoreLib::setLanguage(CoreLib::LangRussian);
    auto* d = new RealDictionaries;
    d->folder = Platform::Testing::realDataFolder();
    auto path = [&](const char* name) {
      return Platform::utf8ToUtf16((d->folder / name).string());
    };
    d->missing = Platform::Testing::missingRealData({"rus_rhymes.dic", "rus_morph.dic"});
    if (d->missing.empty() && (!d->rhymes->loadFromFile(path("rus_rhymes.dic")) ||
                               !d->morph->loadFromFile(path("rus_morph.dic"))))
      d->missing = "the dictionaries of " + d->folder.string() + " do not open";
    // The orthoepic exceptions change candidates' endings: the shortcuts must honour them.
    if (d->missing.empty() && fs::exists(d->folder / "rus_phonetic.dic") &&
        !d->phonetic->loadFromFile(path("rus_phonetic.dic")))
      d->missing = "rus_phonetic.dic does not open";
    return d;
  }();
  return *dicts;
}

#define REQUIRE_REAL_DICTIONARIES(d) \
  if (!(d).missing.empty()) LYRVANE_SKIP_WITHOUT_REAL_DATA_BECAUSE((d).missing)

TEST(RhymeSearchShortcuts, CommonWordsKeepTheirRhymes) {
  const RealDictionaries& d = realDictionaries();
  REQUIRE_REAL_DICTIONARIES(d);
  Query fast(d.rhymes.get(), d.morph.get(), d.phonetic.get(), false);
  Query reference(d.rhymes.get(), d.morph.get(), d.phonetic.get(), true);
  int found = 0;
  for (const char* word : LyrvaneBench::kCommonWords) {
    const std::string expected = reference.rhymes(word);
    EXPECT_EQ(fast.rhymes(word), expected) << Platform::cp1251ToUtf8(word);
    found += expected.find('\n') + 1 < expected.size();
  }
  // Nearly every common word has rhymes: the comparison is not between empty lists.
  EXPECT_GT(found, 150);
}

// 64-bit FNV-1a, to keep a whole list in one line of the recorded answers.
std::uint64_t fnv1a(const std::string& text, std::uint64_t h = 14695981039346656037ull) {
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

// What the recorded answers were made over: the three files' sizes and contents.
std::string dictionariesFingerprint(const fs::path& folder) {
  std::string print;
  for (const char* name : {"rus_rhymes.dic", "rus_morph.dic", "rus_phonetic.dic"}) {
    std::ifstream in(folder / name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    char line[96];
    std::snprintf(line, sizeof line, "%s %zu %016llx\n", name, bytes.size(),
                  static_cast<unsigned long long>(fnv1a(bytes)));
    print += line;
  }
  return print;
}

// The benchmark's answers, recorded in testdata/common_word_rhymes.txt: each common word's
// status, rhyme count and the hash of its whole shown list (words, stresses, classes,
// badness, frequency classes, order). A faster search must give exactly these, on its
// first query of a word and on a repeated one (which meets what the first one kept).
// LYRVANE_RECORD_RHYMES=FILE writes the answers of this build instead of comparing.
TEST(RhymeSearchShortcuts, CommonWordsGiveTheRecordedAnswers) {
  const RealDictionaries& d = realDictionaries();
  REQUIRE_REAL_DICTIONARIES(d);
  const std::string print = dictionariesFingerprint(d.folder);

  Query query(d.rhymes.get(), d.morph.get(), d.phonetic.get(), false);
  std::string answers;
  for (int round = 0; round < 2; ++round)
    for (const char* word : LyrvaneBench::kCommonWords) {
      const std::string list = query.rhymes(word);
      char entry[160];
      std::snprintf(entry, sizeof entry, "%s %zu %016llx\n", Platform::cp1251ToUtf8(word).c_str(),
                    static_cast<std::size_t>(std::count(list.begin(), list.end(), '\n')),
                    static_cast<unsigned long long>(fnv1a(list)));
      answers += entry;
    }

  if (const char* target = std::getenv("LYRVANE_RECORD_RHYMES")) {
    std::ofstream out(target);
    out << print << answers.substr(0, answers.size() / 2);
    ASSERT_TRUE(out.flush()) << target;
    GTEST_SKIP() << "answers written to " << target;
  }
  const fs::path recorded = fs::path(LYRVANE_TESTDATA_DIR) / "common_word_rhymes.txt";
  std::ifstream in(recorded);
  ASSERT_TRUE(in) << recorded;
  std::string header, line;
  for (int i = 0; i < 3 && std::getline(in, line); ++i) header += line + "\n";
  if (header != print)
    GTEST_SKIP() << "the answers were recorded over other dictionaries:\n"
                 << header << "these are\n"
                 << print;
  std::stringstream expected;
  expected << in.rdbuf();
  std::istringstream got(answers);
  for (int round = 0; round < 2; ++round) {
    std::istringstream want(expected.str());
    std::string a, b;
    for (std::size_t n = 0; n < std::size(LyrvaneBench::kCommonWords); ++n) {
      std::getline(got, a);
      std::getline(want, b);
      EXPECT_EQ(a, b) << (round ? "repeated query" : "first query");
    }
  }
}

}  // namespace
