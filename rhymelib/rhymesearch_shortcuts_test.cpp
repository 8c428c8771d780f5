// The rhyme search takes shortcuts: a record's prefix list is read only when its clausula
// passes the quick test, and the phones of a candidate's pronounced ending are made and
// compared once for all the candidates that share it. Over the real dictionaries (the
// release program folder of scripts/run.sh, or LYRVANE_REAL_DICT_DIR) every common word
// of the benchmark must get exactly the rhymes of the search without them: the same
// words, stresses, classes, badness and order. Skipped where the dictionaries are not
// built; CI requires them (LYRVANE_REQUIRE_REAL_DATA=1).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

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
        PhoneticsLib::PhoneticDict* phonetic, bool reference, std::size_t phoneMemory = 0)
      : _list(new RhymeLib::RhymedWords) {
    _list->setReferenceSearch(reference);
    if (phoneMemory) _list->limitPhoneMemory(phoneMemory);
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

// Kept phones are dropped, the oldest intervals first, when they pass their memory; an
// interval too large for it is never kept. Neither changes a rhyme, whether the search
// meets the interval again after it was dropped or keeps using it.
TEST(RhymeSearchShortcuts, PhonesDroppedForMemoryChangeNoRhyme) {
  const RealDictionaries& d = realDictionaries();
  REQUIRE_REAL_DICTIONARIES(d);
  Query kept(d.rhymes.get(), d.morph.get(), d.phonetic.get(), false);
  for (const std::size_t limit : {std::size_t(4) << 10, std::size_t(256) << 10}) {
    Query small(d.rhymes.get(), d.morph.get(), d.phonetic.get(), false, limit);
    for (int round = 0; round < 2; ++round)
      for (const char* word : LyrvaneBench::kCommonWords)
        EXPECT_EQ(small.rhymes(word), kept.rhymes(word))
            << Platform::cp1251ToUtf8(word) << ", limit " << limit << ", round " << round;
  }
}

// The recorded answers: for each word a line with the word and its search's status, then
// its shown list, a rhyme a line, indented. Comment lines start with "#".
constexpr char kRecordedHeader[] =
    "# The rhymes of the benchmark's common words as the rhyme view lists them, in order: each\n"
    "# word with its search's status, then each rhyme with its stress (the letter's index),\n"
    "# part of speech (c), badness (b) and frequency class (f).\n"
    "# Re-recorded from the dictionaries of a build by scripts/record-rhymes.sh.\n";

std::string answerBlock(const char* word, const std::string& list) {
  std::string block = Platform::cp1251ToUtf8(word);
  std::istringstream lines(list);
  std::string line;
  for (bool first = true; std::getline(lines, line); first = false)
    block += (first ? " " : "  ") + line + "\n";
  return block;
}

// The recorded blocks by their word.
std::map<std::string, std::string> readRecordedAnswers(const fs::path& file) {
  std::map<std::string, std::string> blocks;
  std::ifstream in(file);
  std::string line, word;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line[0] != ' ') word = line.substr(0, line.find(' '));
    blocks[word] += line + "\n";
  }
  return blocks;
}

// Where two answer blocks part: the first line that differs in each, and their lengths;
// empty when they are the same.
std::string firstDifference(const std::string& got, const std::string& recorded) {
  if (got == recorded) return {};
  std::istringstream a(got), b(recorded);
  std::string lineA, lineB;
  int line = 1;
  while (std::getline(a, lineA) && std::getline(b, lineB) && lineA == lineB) ++line;
  if (!a) lineA = "(nothing)";
  if (!b) lineB = "(nothing)";
  const auto count = [](const std::string& text) {
    return std::to_string(std::count(text.begin(), text.end(), '\n'));
  };
  return "line " + std::to_string(line) + " is now \"" + lineA + "\", recorded \"" + lineB +
         "\"; " + count(got) + " lines now, " + count(recorded) + " recorded";
}

// The benchmark's answers, recorded as text in testdata/common_word_rhymes.txt: each
// common word's shown list (words, stresses, classes, badness, frequency classes, order).
// A faster search must give exactly these, and a repeated query of a word (which meets
// what the first one kept) the same as its first. When the dictionaries change on
// purpose, scripts/record-rhymes.sh records this build's answers in the file
// (LYRVANE_RECORD_RHYMES=FILE writes them instead of comparing) for the diff to review.
TEST(RhymeSearchShortcuts, CommonWordsGiveTheRecordedAnswers) {
  const RealDictionaries& d = realDictionaries();
  REQUIRE_REAL_DICTIONARIES(d);

  Query query(d.rhymes.get(), d.morph.get(), d.phonetic.get(), false);
  std::vector<std::string> answers;
  for (const char* word : LyrvaneBench::kCommonWords)
    answers.push_back(answerBlock(word, query.rhymes(word)));
  for (std::size_t n = 0; n < answers.size(); ++n) {
    const char* word = LyrvaneBench::kCommonWords[n];
    EXPECT_EQ(answerBlock(word, query.rhymes(word)), answers[n]) << "repeated query";
  }

  if (const char* target = std::getenv("LYRVANE_RECORD_RHYMES")) {
    std::ofstream out(target);
    out << kRecordedHeader;
    for (const std::string& block : answers) out << block;
    ASSERT_TRUE(out.flush()) << target;
    GTEST_SKIP() << "answers written to " << target;
  }
  const fs::path recorded = fs::path(LYRVANE_TESTDATA_DIR) / "common_word_rhymes.txt";
  ASSERT_TRUE(fs::exists(recorded)) << recorded;
  const std::map<std::string, std::string> expected = readRecordedAnswers(recorded);
  EXPECT_EQ(expected.size(), answers.size()) << "words recorded";
  for (std::size_t n = 0; n < answers.size(); ++n) {
    const std::string word = Platform::cp1251ToUtf8(LyrvaneBench::kCommonWords[n]);
    const auto found = expected.find(word);
    EXPECT_EQ(firstDifference(answers[n], found == expected.end() ? "" : found->second), "")
        << word << ": the rhymes differ from the recorded ones; if the dictionaries changed on "
        << "purpose, scripts/record-rhymes.sh records the new ones";
  }
}

}  // namespace
