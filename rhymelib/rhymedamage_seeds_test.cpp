// The damaged-dictionary fuzz seeds through the same search as the target: a flipped
// byte in a compressed rhyme block is reported as damage, and no change leaves the
// answers whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/RhymeDamageWalk.h"

TEST(RhymeDamageSeeds, DamageIsReportedNeverAnsweredAsFewerRhymes) {
  const std::filesystem::path data(LYRVANE_TESTDATA_DIR);
  fuzzwalk::RhymeDamage damage(
      (data / "rhyme_words.tsv").string(),
      (std::filesystem::temp_directory_path() / ("lyrvane_damage_" + std::to_string(getpid())))
          .string());
  ASSERT_TRUE(damage.ready());
  std::vector<std::filesystem::path> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(data / "rhymedamage_seeds"))
    seeds.push_back(entry.path());
  std::sort(seeds.begin(), seeds.end());
  ASSERT_GE(seeds.size(), 4u);
  for (const auto& seed : seeds) {
    SCOPED_TRACE(seed.filename().string());
    std::ifstream in(seed, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const auto outcome =
        damage.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    ASSERT_TRUE(outcome.loaded) << "the tables stay sound";
    // Every flip in a compressed block breaks its checksum: reported, never fewer words.
    EXPECT_EQ(outcome.damaged, outcome.flipped > 0);
    EXPECT_EQ(outcome.same, outcome.flipped == 0);
  }
}
