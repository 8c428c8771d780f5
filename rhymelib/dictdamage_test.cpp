// Damaged copies of every dictionary kind: cut short, flipped in the header, the block
// table, the component table and inside blocks, and blocks changed before packing. Each
// copy fails loudly, naming its file, or answers exactly as the sound file does; none
// answers differently without a word.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "fuzz/DictDamageWalk.h"
#include "platform/TempDirTesting.h"

namespace {

using fuzzwalk::DamageOutcome;

const std::vector<fuzzwalk::DamageKind>& Kinds() {
  static const std::vector<fuzzwalk::DamageKind> kinds =
      fuzzwalk::damageKinds(std::string(LYRVANE_TESTDATA_DIR) + "/rhyme_words.tsv");
  return kinds;
}

class DamagedCopies : public ::testing::TestWithParam<int> {};

TEST_P(DamagedCopies, FailLoudlyNamingTheFileOrAnswerTheSame) {
  const fuzzwalk::DamageKind& kind = Kinds()[std::size_t(GetParam())];
  Platform::Testing::TempDir dir("lyrvane_damage_");
  const std::string sound = dir.path("sound.dic");
  ASSERT_TRUE(kind.write(dir.dir(), sound)) << kind.name;
  const fuzzwalk::Answers answers = kind.answers(sound);
  ASSERT_TRUE(answers.loaded) << answers.failure;
  ASSERT_FALSE(answers.damaged);
  ASSERT_FALSE(answers.text.empty());

  std::map<DamageOutcome, int> outcomes;
  const std::string damaged = dir.path("damaged.dic");
  const auto copies = fuzzwalk::damagedCopies(fuzzwalk::readBytes(sound));
  for (const fuzzwalk::DamagedCopy& copy : copies) {
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << copy.bytes;
    std::string detail;
    const DamageOutcome outcome = fuzzwalk::judgeCopy(kind, damaged, answers, &detail);
    ++outcomes[outcome];
    EXPECT_NE(outcome, DamageOutcome::changed) << kind.name << ": " << copy.what << "\n" << detail;
  }
  // The probe's figures: how the copies of this kind came out.
  std::printf("%s: %zu copies, %d refused, %d reported damage, %d answered the same\n", kind.name,
              copies.size(), outcomes[DamageOutcome::refused], outcomes[DamageOutcome::reported],
              outcomes[DamageOutcome::same]);
  EXPECT_GT(outcomes[DamageOutcome::refused] + outcomes[DamageOutcome::reported], 0);
}

// The damage fuzz targets' seeds over every kind, as the targets run them.
TEST_P(DamagedCopies, FuzzSeedsFailLoudlyOrAnswerTheSame) {
  const fuzzwalk::DamageKind& kind = Kinds()[std::size_t(GetParam())];
  Platform::Testing::TempDir dir("lyrvane_damage_seeds_");
  const std::string sound = dir.path("sound.dic");
  ASSERT_TRUE(kind.write(dir.dir(), sound));
  const fuzzwalk::Answers answers = kind.answers(sound);
  const std::string bytes = fuzzwalk::readBytes(sound);
  const std::string damaged = dir.path("damaged.dic");
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(LYRVANE_TESTDATA_DIR) / "dictdamage_seeds")) {
    const std::string seed = fuzzwalk::readBytes(entry.path().string());
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << fuzzwalk::applyDamage(
        bytes, reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size());
    std::string detail;
    EXPECT_NE(fuzzwalk::judgeCopy(kind, damaged, answers, &detail), DamageOutcome::changed)
        << kind.name << ": " << entry.path().filename() << "\n"
        << detail;
    ++seeds;
  }
  EXPECT_GE(seeds, 8);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, DamagedCopies, ::testing::Range(0, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(Kinds()[std::size_t(info.param)].name);
                         });

}  // namespace
