// The ini round-trip fuzz seeds through the same walk as the target: what is saved reads
// back the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/IniRoundTripWalk.h"
#include "platform/TempDirTesting.h"

TEST(IniSeeds, WhatIsSavedReadsBackTheSame) {
  Platform::Testing::TempDir tmp("lyrvane_iniseeds_");
  std::vector<std::filesystem::path> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(LYRVANE_TESTDATA_DIR) / "ini_seeds"))
    seeds.push_back(entry.path());
  std::sort(seeds.begin(), seeds.end());
  ASSERT_GE(seeds.size(), 5u);
  for (const auto& seed : seeds) {
    SCOPED_TRACE(seed.filename().string());
    std::ifstream in(seed, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const auto result = fuzzwalk::walkIniRoundTrip(
        tmp.dir().string(), reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    EXPECT_TRUE(result.same);
    EXPECT_GT(result.values, 0u);
  }
}
