// The history fuzz target's seeds (and any input it once failed on) through its walk:
// files the reader refuses are kept aside whole, files it loads are shown, filtered,
// saved and loaded back, and nothing crashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/HistoryWalk.h"
#include "platform/TempDirTesting.h"

TEST(HistorySeeds, EverySeedIsKeptAsideOrWalkedWhole) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(LYRVANE_TESTDATA_DIR) / "history_seeds";
  std::vector<fs::path> seeds;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file()) seeds.push_back(entry.path());
  std::sort(seeds.begin(), seeds.end());
  ASSERT_GE(seeds.size(), 10u);
  Platform::Testing::TempDir tmp("lyrvane_history_seeds_");
  int good = 0;
  for (const fs::path& seed : seeds) {
    const std::string name = seed.filename().string();
    SCOPED_TRACE(name);
    const std::string path = tmp.path("history_rhymes.dat");
    fs::copy_file(seed, path, fs::copy_options::overwrite_existing);
    const fuzzwalk::HistoryWalkResult r = fuzzwalk::walkHistory(path);
    if (name.rfind("good_", 0) == 0) {
      ++good;
      EXPECT_TRUE(r.loaded);
      EXPECT_TRUE(r.reloaded);
      EXPECT_GT(r.entries, 0);
      EXPECT_GT(r.filtered, 0);
    } else if (name.rfind("bad_", 0) == 0) {
      EXPECT_FALSE(r.loaded);
    }
    EXPECT_TRUE(r.loaded ? r.reloaded : r.keptAside);
  }
  EXPECT_GE(good, 3);
}
