// The rhyme dictionary fuzz target's seeds (and any input it once crashed on) through the
// full walk: files that break an open check are refused, files with damaged records open
// and their damaged blocks end early, and nothing crashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/RhymeDictWalk.h"
#include "platform/Encoding.h"

TEST(RhymeDictSeeds, EverySeedIsRefusedOrWalkedWhole) {
  std::filesystem::path dir = std::filesystem::path(LYRVANE_TESTDATA_DIR) / "rhymedict_seeds";
  std::vector<std::filesystem::path> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.is_regular_file()) seeds.push_back(entry.path());
  std::sort(seeds.begin(), seeds.end());
  ASSERT_GE(seeds.size(), 15u);
  std::uint32_t goodRecords = 0;
  for (const auto& seed : seeds) {
    std::string name = seed.filename().string();
    SCOPED_TRACE(name);
    fuzzwalk::RhymeWalkResult r = fuzzwalk::walkRhymeDict(Platform::utf8ToUtf16(seed.string()));
    if (name.rfind("bad_", 0) == 0) {
      EXPECT_FALSE(r.loaded);
    } else if (name.rfind("damaged_", 0) == 0) {
      EXPECT_TRUE(r.loaded);
      EXPECT_EQ(r.listed, -1);  // a block ends before its records are all read
    } else if (name == "good.dic") {
      EXPECT_TRUE(r.loaded);
      EXPECT_GT(r.listed, 0);
      EXPECT_GT(r.candidates, 0u);
      goodRecords = r.records;
    }
  }
  EXPECT_GT(goodRecords, 0u);
}
