// A dictionary of one kind (LYRVANE_DAMAGE_KIND, an index of fuzzwalk::damageKinds) with
// damage made by each input (fuzzwalk::applyDamage): the copy must be refused naming its
// file, report damage, or answer exactly as the sound file does; anything else aborts.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/DictDamageWalk.h"

namespace {

struct Sound {
  Sound() {
    const std::vector<fuzzwalk::DamageKind> kinds = fuzzwalk::damageKinds(LYRVANE_RHYME_WORDS);
    kind = kinds[LYRVANE_DAMAGE_KIND];
    dir = std::filesystem::temp_directory_path() /
          ("lyrvane_dictdamage_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "sound.dic").string();
    if (!kind.write(dir, path)) std::abort();
    bytes = fuzzwalk::readBytes(path);
    answers = kind.answers(path);
    if (!answers.loaded || answers.damaged) std::abort();
  }
  ~Sound() { std::filesystem::remove_all(dir); }

  fuzzwalk::DamageKind kind;
  std::filesystem::path dir;
  std::string bytes;
  fuzzwalk::Answers answers;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Sound sound;
  const std::string path = (sound.dir / "damaged.dic").string();
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      << fuzzwalk::applyDamage(sound.bytes, data, size);
  if (fuzzwalk::judgeCopy(sound.kind, path, sound.answers) == fuzzwalk::DamageOutcome::changed)
    std::abort();
  return 0;
}
