// The orthoepic dictionary fuzz target's seeds (and every input it once failed on)
// through the same walk as the target: the built dictionaries load and decide their own
// words, and nothing crashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/PhoneticDictWalk.h"
#include "platform/Encoding.h"

TEST(PhoneticDictSeeds, EverySeedIsRefusedOrLookedUpWhole) {
  std::filesystem::path dir = std::filesystem::path(LYRVANE_TESTDATA_DIR) / "phoneticdict_seeds";
  std::vector<std::filesystem::path> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.is_regular_file()) seeds.push_back(entry.path());
  std::sort(seeds.begin(), seeds.end());
  ASSERT_GE(seeds.size(), 2u);
  for (const auto& seed : seeds) {
    const std::string name = seed.filename().string();
    SCOPED_TRACE(name);
    fuzzwalk::PhoneticWalkResult r =
        fuzzwalk::walkPhoneticDict(Platform::utf8ToUtf16(seed.string()));
    if (name == "small.dic" || name == "stems.dic") {
      EXPECT_TRUE(r.loaded);
      EXPECT_EQ(r.entries, name == "small.dic" ? 2 : 8);
      EXPECT_GE(r.found, r.entries);  // every entry decides its own word
    }
  }
}
