// The morphology fuzz target's seeds (and any input it once failed on) through its walk
// as an ordinary test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "fuzz/MorphWalk.h"
#include "morphology/morphtest_util.h"
#include "platform/Encoding.h"

TEST(MorphSeeds, EveryReaderSurvivesEverySeed) {
  CoreLib::setCurrentAlphabet(CoreLib::LangRussian);
  const std::filesystem::path dir = std::filesystem::path(LYRVANE_TESTDATA_DIR) / "morph_seeds";
  std::vector<std::filesystem::path> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.is_regular_file()) seeds.push_back(entry.path());
  std::sort(seeds.begin(), seeds.end());
  ASSERT_GE(seeds.size(), 3u);
  for (const auto& seed : seeds) {
    SCOPED_TRACE(seed.filename().string());
    const auto bytes = morphtest::readBytes(seed.string());
    const auto result =
        fuzzwalk::walkMorph(Platform::utf8ToUtf16(seed.string()), bytes.data(), bytes.size());
    // The fixture's dictionary and automata load whole.
    if (seed.filename() == "rus_morph.dic") {
      EXPECT_TRUE(result.loaded);
      EXPECT_EQ(result.words, 100);
    }
    if (seed.filename() == "flexes.fsa") {
      EXPECT_TRUE(result.loaded);
      EXPECT_GE(result.words, 62);
    }
  }
}
