// The rhyme search takes shortcuts: a record's prefix list is read only when its clausula
// passes the quick test, and the phones of a candidate's pronounced ending are made and
// compared once for all the candidates that share it. Over the real dictionaries (the
// release program folder of scripts/run.sh, or LYRVANE_REAL_DICT_DIR) every common word
// of the benchmark must get exactly the rhymes of the search without them: the same
// words, stresses, classes, badness and order. Skipped where the dictionaries are not
// built; CI requires them (LYRVANE_REQUIRE_REAL_DATA=1).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/common_words.h"
#include "corelib/Alphabet.h"
#include "dictlib/query/SilentOutputController.h"
#include "morphology/MorphDict.h"
#include "phonetics/PhoneticDict.h"
#include "platform/Encoding.h"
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

TEST(RhymeSearchShortcuts, CommonWordsKeepTheirRhymes) {
  CoreLib::setLanguage(CoreLib::LangRussian);
  const char* given = std::getenv("LYRVANE_REAL_DICT_DIR");
  const fs::path folder = given ? fs::path(given) : fs::path(LYRVANE_RELEASE_BIN_DIR);
  for (const char* name : {"rus_rhymes.dic", "rus_morph.dic"}) {
    if (fs::exists(folder / name)) continue;
    if (std::getenv("LYRVANE_REQUIRE_REAL_DATA"))
      FAIL() << "no " << (folder / name) << " (scripts/run.sh builds it)";
    GTEST_SKIP() << "no " << (folder / name) << " built";
  }
  auto path = [&](const char* name) { return Platform::utf8ToUtf16((folder / name).string()); };
  CoreLib::CPtr<RhymeLib::RhymeDict> rhymes(new RhymeLib::RhymeDict);
  CoreLib::CPtr<DictLib::MorphDict> morph(new DictLib::MorphDict);
  CoreLib::CPtr<PhoneticsLib::PhoneticDict> phonetic(new PhoneticsLib::PhoneticDict);
  ASSERT_TRUE(rhymes->loadFromFile(path("rus_rhymes.dic")));
  ASSERT_TRUE(morph->loadFromFile(path("rus_morph.dic")));
  // The orthoepic exceptions change candidates' endings: the shortcuts must honour them.
  if (fs::exists(folder / "rus_phonetic.dic")) {
    ASSERT_TRUE(phonetic->loadFromFile(path("rus_phonetic.dic")));
  }

  Query fast(rhymes.get(), morph.get(), phonetic.get(), false);
  Query reference(rhymes.get(), morph.get(), phonetic.get(), true);
  int found = 0;
  for (const char* word : LyrvaneBench::kCommonWords) {
    const std::string expected = reference.rhymes(word);
    EXPECT_EQ(fast.rhymes(word), expected) << Platform::cp1251ToUtf8(word);
    found += expected.find('\n') + 1 < expected.size();
  }
  // Nearly every common word has rhymes: the comparison is not between empty lists.
  EXPECT_GT(found, 150);
}

}  // namespace
