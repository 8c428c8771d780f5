// The small readers' fuzz seeds (and every input the fuzz target once failed on) through
// the same walk as the target: valid seeds read whole, damaged ones are refused or read
// in part, and nothing crashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/DictReadersWalk.h"

TEST(DictReaderSeeds, EverySeedIsReadOrRefused) {
  std::filesystem::path dir = std::filesystem::path(LYRVANE_TESTDATA_DIR) / "dictreaders_seeds";
  std::vector<std::filesystem::path> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.is_regular_file()) seeds.push_back(entry.path());
  std::sort(seeds.begin(), seeds.end());
  ASSERT_GE(seeds.size(), 8u);
  std::map<std::string, fuzzwalk::DictReadersResult> read;
  for (const auto& seed : seeds) {
    SCOPED_TRACE(seed.filename().string());
    std::ifstream in(seed, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    read[seed.filename().string()] =
        fuzzwalk::walkDictReaders(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
  }
  const auto& components = read["container_components"];
  EXPECT_TRUE(components.opened);
  // 54 strings in each of the four arrays, the packed ones counted again unpacked (other
  // components may read as plain strings too).
  EXPECT_GE(components.strings, 54 * 6);
  EXPECT_EQ(components.words, 8 + 8 + 3 + 8);      // whole, reloaded, in part, reloaded
  EXPECT_GE(components.tables, 2);                 // any bytes may read as a table or a stamp
  EXPECT_EQ(read["container_textdict"].nodes, 1);  // its description
  EXPECT_EQ(read["textdict_small"].strings, 2 * 54);
  EXPECT_EQ(read["textdict_blocks"].strings, 2 * 54);
  EXPECT_EQ(read["xml_nested"].nodes, 1);
  EXPECT_GE(read["ini_sections"].nodes, 2);
  EXPECT_TRUE(read["texthead"].opened);
  EXPECT_EQ(read["timestamp"].tables, 1);
}
