// The fuzz target's seed inputs (and the inputs it once crashed on) through the reader
// walk, as an ordinary test: every read path must survive each of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/ZipFileWalk.h"
#include "platform/Encoding.h"

TEST(ZipFileSeeds, EveryReadPathSurvivesEverySeed) {
  std::filesystem::path dir = std::filesystem::path(LYRVANE_TESTDATA_DIR) / "zipfile_seeds";
  std::vector<std::filesystem::path> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.is_regular_file()) seeds.push_back(entry.path());
  std::sort(seeds.begin(), seeds.end());
  ASSERT_GE(seeds.size(), 5u);
  for (const auto& seed : seeds) {
    SCOPED_TRACE(seed.filename().string());
    std::u16string path = Platform::utf8ToUtf16(seed.string());
    fuzzwalk::WalkResult plain = fuzzwalk::walkContainer(path, false);
    fuzzwalk::WalkResult metered = fuzzwalk::walkContainer(path, true);
    EXPECT_EQ(plain.opened, metered.opened);
    EXPECT_EQ(plain.bytesRead, metered.bytesRead) << "the meter changes no result";
    if (seed.filename() == "dictionary.dic") {
      EXPECT_TRUE(plain.opened);
      EXPECT_EQ(plain.components, 3);
      EXPECT_GT(plain.bytesRead, 1200u);
    }
  }
}
