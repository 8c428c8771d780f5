// A rhyme search over a damaged rhyme dictionary. A sound dictionary is built once from a
// word list; each input then flips bytes inside its compressed rhyme blocks (the tables
// stay sound, so the file still loads) and every interval is walked as the search walks
// it. Either the damage is reported (by the walks and by the dictionary) or the walks
// give exactly the words of the sound file: damage is never answered as fewer rhymes.
// The fuzz target and the seed test share it.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "dictlib/container/InpZipFile.h"
#include "fuzz/RhymeDictWalk.h"
#include "platform/Encoding.h"
#include "rhymelib/RhymeDict.h"
#include "rhymelib/RhymeDictBuilder.h"
#include "rhymelib/RhymeIterator.h"

namespace fuzzwalk {

class RhymeDamage {
 public:
  struct Outcome {
    bool loaded = false;
    bool damaged = false;  // the dictionary reported damage
    bool same = false;     // the walks gave the sound file's words
    int flipped = 0;       // bytes the input changed
  };

  // Builds the sound dictionary from a word list (per line: word, stressed vowel,
  // stressed letter, class, frequency; UTF-8) into files named after `base`.
  RhymeDamage(const std::string& wordListPath, const std::string& base)
      : _sound(base + "_sound.dic"), _damaged(base + "_damaged.dic") {
    CoreLib::setLanguage(CoreLib::LangRussian);
    if (!writeRhymes(wordListPath, _sound)) return;
    std::ifstream file(_sound, std::ios::binary);
    _bytes.assign(std::istreambuf_iterator<char>(file), {});
    DictLib::CInpZipFile reader;
    if (!reader.open(Platform::utf8ToUtf16(_sound), DictLib::CInpZipFile::anySignature)) return;
    const int c = reader.findComponent(RhymeLib::RhymeDict::rhymeComponent);
    if (c < 0) return;
    const auto& component = reader.getComponent(c);
    for (int b = 0; b < component.blkCount; ++b) {
      const auto& block = reader.getBlock(int(component.startBlk) + b);
      if (block.zipSize < block.size)
        for (std::uint32_t k = 0; k < block.zipSize; ++k) _packed.push_back(block.offset + k);
    }
    reader.close();
    bool loaded = false;
    _soundWords = walk(_sound, loaded, _soundDamaged);
    _ready = loaded && !_soundDamaged && !_packed.empty();
  }
  ~RhymeDamage() {
    std::remove(_sound.c_str());
    std::remove(_damaged.c_str());
  }

  // Whether the sound dictionary was built, loads, walks without damage and has
  // compressed rhyme blocks to damage.
  bool ready() const { return _ready; }

  // Four bytes per change: three pick a byte of the compressed rhyme blocks, the fourth
  // is what it is xor-ed with (never 0). At most 16 changes.
  Outcome run(const std::uint8_t* data, std::size_t size) {
    Outcome outcome;
    if (!_ready) return outcome;
    std::string bytes = _bytes;
    for (std::size_t i = 0; i + 4 <= size && i < 64; i += 4) {
      const std::uint32_t pick = std::uint32_t(data[i]) | std::uint32_t(data[i + 1]) << 8 |
                                 std::uint32_t(data[i + 2]) << 16;
      bytes[_packed[pick % _packed.size()]] ^= static_cast<char>(data[i + 3] | 1);
      ++outcome.flipped;
    }
    {
      std::ofstream out(_damaged, std::ios::binary | std::ios::trunc);
      out << bytes;
    }
    const std::vector<std::string> words = walk(_damaged, outcome.loaded, outcome.damaged);
    outcome.same = outcome.loaded && words == _soundWords;
    return outcome;
  }

 private:
  // Every interval in rhyme mode, as the search walks it: per interval the words of its
  // records' candidates, in order. `damaged`: the dictionary reports damage.
  static std::vector<std::string> walk(const std::string& path, bool& loaded, bool& damaged) {
    std::vector<std::string> words;
    CoreLib::CPtr<RhymeLib::RhymeDict> dict(new RhymeLib::RhymeDict);
    loaded = dict->loadFromFile(Platform::utf8ToUtf16(path));
    damaged = false;
    if (!loaded) return words;
    const int vowels = CoreLib::getCurrentAlphabet().vowelCount();
    for (int row = 0; row < dict->maxRhymeSylls; ++row)
      for (int v = 0; v < vowels; ++v) {
        const RhymeLib::RhymeWord word = rhymeProbeWord(row, v);
        RhymeLib::RhymeIterator it;
        std::string found;
        for (bool on = it.start(dict.get(), word, RhymeLib::RhymeIterator::rhymeMode); on;
             on = it.next())
          for (int i = 0; i < it.candidateCount(); ++i) {
            RhymeLib::RhymeWord candidate;
            if (it.makeWord(i, candidate)) (found += candidate.c_str()) += ' ';
          }
        // A walk that meets damage marks the dictionary, which the query output asks.
        if (it.isDamaged() && !dict->isDamaged()) std::abort();
        words.push_back(found);
      }
    damaged = dict->isDamaged();
    return words;
  }

  std::string _sound, _damaged;
  std::string _bytes;
  std::vector<std::uint32_t> _packed;
  std::vector<std::string> _soundWords;
  bool _soundDamaged = false;
  bool _ready = false;
};

}  // namespace fuzzwalk
