// The semantic dictionaries' fuzz target seeds (and every input it once failed on)
// through the same walk as the target: the small dictionary loads from its source and
// from its compiled form and walks every entry; damaged forms are refused or walked, and
// nothing crashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/XmlDictWalk.h"
#include "platform/Encoding.h"

TEST(XmlDictSeeds, EverySeedIsRefusedOrWalkedWhole) {
  std::filesystem::path dir = std::filesystem::path(LYRVANE_TESTDATA_DIR) / "xmldict_seeds";
  std::vector<std::filesystem::path> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.is_regular_file()) seeds.push_back(entry.path());
  std::sort(seeds.begin(), seeds.end());
  ASSERT_GE(seeds.size(), 4u);
  for (const auto& seed : seeds) {
    const std::string name = seed.filename().string();
    SCOPED_TRACE(name);
    std::ifstream in(seed, std::ios::binary);
    char head[5] = {};
    in.read(head, 5);
    const bool source =
        fuzzwalk::looksLikeSource(reinterpret_cast<const std::uint8_t*>(head), std::size_t(in.gcount()));
    const fuzzwalk::XmlDictWalkResult r =
        fuzzwalk::walkXmlDict(Platform::utf8ToUtf16(seed.string()), source);
    if (name == "small.xml") {
      // Nine entries, one of them not well-formed.
      EXPECT_TRUE(r.loaded);
      EXPECT_EQ(r.entries, 9);
      EXPECT_EQ(r.documents, 8);
      EXPECT_EQ(r.found, 9);
    } else if (name == "small.dic") {
      EXPECT_TRUE(r.loaded);
      EXPECT_EQ(r.entries, 8);
      EXPECT_EQ(r.documents, 8);
    } else if (name == "doctype.xml") {
      // Entries that declare a document type never load as documents.
      EXPECT_TRUE(r.loaded);
      EXPECT_EQ(r.documents, r.entries - 2);
    } else if (name == "truncated.dic" || name == "headonly.xml") {
      EXPECT_FALSE(r.loaded);
    }
  }
}
