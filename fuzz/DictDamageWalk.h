// Damaged copies of a sound dictionary of each kind (grammatical, rhyme, synonyms,
// epithets, explanations), and what a copy answers. A copy is cut short, has a byte of its
// header, block table or stored blocks flipped, or has a block changed before it was packed
// (unpacked, a byte flipped, packed again, the tables made to fit). Whatever a copy is, it
// must either fail loudly (refused with a message naming its file, or reporting damage
// once read) or answer exactly as the sound file does. The dictionary kinds' test, the
// damage fuzz targets and their seed test share it.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "dictlib/grammar/DGramTab.h"
#include "fuzz/RhymeDictWalk.h"
#include "morphology/LemmaParadigm.h"
#include "morphology/MorphDict.h"
#include "morphology/MorphLemmaList.h"
#include "morphology/MorphSourceBuilder.h"
#include "platform/Encoding.h"
#include "rhymelib/RhymeDict.h"
#include "rhymelib/RhymeDictBuilder.h"
#include "rhymelib/RhymeIterator.h"
#include "semantics/SemanticDicts.h"

namespace fuzzwalk {

// --- The container's layout, read without the reader (a sound file only) ---

inline std::uint32_t get32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(s[at + std::size_t(k)]);
  return v;
}

inline void put32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) s[at + std::size_t(k)] = static_cast<char>((v >> (8 * k)) & 0xFF);
}

struct StoredBlock {
  std::uint32_t size = 0, zipSize = 0, offset = 0;
};

// The blocks of a sound container, the component table last; empty when the bytes are not
// one.
inline std::vector<StoredBlock> storedBlocks(const std::string& file) {
  std::vector<StoredBlock> blocks;
  if (file.size() < 24) return blocks;
  const std::uint32_t table = get32(file, 12);
  if (table + 4 > file.size()) return blocks;
  const std::uint32_t n = get32(file, table);
  if (std::uint64_t(table) + 4 + 8 * std::uint64_t(n) != file.size()) return blocks;
  // After earlier damage the tables may not hold: nothing is changed through them then.
  std::uint64_t offset = 20;
  for (std::uint32_t i = 0; i < n; ++i) {
    StoredBlock b;
    b.size = get32(file, table + 4 + 8 * i);
    b.zipSize = get32(file, table + 8 + 8 * i);
    b.offset = static_cast<std::uint32_t>(offset);
    offset += b.zipSize;
    if (b.zipSize == 0 || b.zipSize > b.size || b.size > (1u << 24) || offset > table) return {};
    blocks.push_back(b);
  }
  if (offset != table) return {};
  return blocks;
}

// The container with block `block`'s unpacked byte `at` (modulo its size) xor-ed with
// `mask` and the block packed again as a writer packs it: every check of the tables still
// holds. The bytes unchanged when the block does not unpack.
inline std::string repackBlock(const std::string& file, std::size_t block, std::uint32_t at,
                               std::uint8_t mask) {
  const std::vector<StoredBlock> blocks = storedBlocks(file);
  if (block >= blocks.size() || mask == 0) return file;
  const StoredBlock& b = blocks[block];
  std::string plain(b.size, '\0');
  if (b.zipSize < b.size) {
    uLongf produced = b.size;
    if (uncompress(reinterpret_cast<Bytef*>(plain.data()), &produced,
                   reinterpret_cast<const Bytef*>(file.data() + b.offset), b.zipSize) != Z_OK ||
        produced != b.size)
      return file;
  } else {
    plain.assign(file, b.offset, b.size);
  }
  if (plain.empty()) return file;
  plain[at % plain.size()] ^= static_cast<char>(mask);
  std::string packed(compressBound(uLong(plain.size())), '\0');
  uLongf produced = uLongf(packed.size());
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &produced,
                reinterpret_cast<const Bytef*>(plain.data()), uLong(plain.size()), 9) == Z_OK &&
      produced < plain.size())
    packed.resize(produced);
  else
    packed = plain;
  const std::uint32_t table = get32(file, 12);
  std::string out = file.substr(0, b.offset) + packed +
                    file.substr(b.offset + b.zipSize, table - b.offset - b.zipSize);
  const std::uint32_t newTable = static_cast<std::uint32_t>(out.size());
  out += file.substr(table);
  put32(out, newTable + 8 + 8 * block, static_cast<std::uint32_t>(packed.size()));
  put32(out, 4, static_cast<std::uint32_t>(out.size()));
  put32(out, 12, newTable);
  return out;
}

struct DamagedCopy {
  std::string what;
  std::string bytes;
};

// The families of a probe of damaged files, each a handful of copies: cut short at seven
// places; every header byte flipped; bytes of the block table flipped; a byte of each
// block's stored bytes flipped (the component table among them); each block changed
// before packing, at its start, middle and end.
inline std::vector<DamagedCopy> damagedCopies(const std::string& file) {
  std::vector<DamagedCopy> copies;
  const std::vector<StoredBlock> blocks = storedBlocks(file);
  for (int k = 1; k <= 7; ++k) {
    const std::size_t cut = file.size() * std::size_t(k) / 8;
    copies.push_back({"cut at " + std::to_string(cut), file.substr(0, cut)});
  }
  copies.push_back({"cut by one byte", file.substr(0, file.size() - 1)});
  for (std::size_t at = 0; at < 20 && at < file.size(); ++at) {
    std::string bytes = file;
    bytes[at] ^= static_cast<char>(at == 16 ? 0x01 : 0x10);
    copies.push_back({"header byte " + std::to_string(at) + " flipped", bytes});
  }
  const std::uint32_t table = file.size() >= 24 ? get32(file, 12) : 0;
  for (std::size_t at = table; at < file.size(); at += 3) {
    std::string bytes = file;
    bytes[at] ^= 0x04;
    copies.push_back({"block table byte " + std::to_string(at - table) + " flipped", bytes});
  }
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const StoredBlock& b = blocks[i];
    for (std::uint32_t at : {0u, b.zipSize / 2, b.zipSize - 1}) {
      std::string bytes = file;
      bytes[b.offset + at] ^= 0x20;
      copies.push_back(
          {"block " + std::to_string(i) + " stored byte " + std::to_string(at) + " flipped",
           bytes});
    }
    for (std::uint32_t at : {0u, b.size / 2, b.size - 1}) {
      std::string bytes = repackBlock(file, i, at, 0x01);
      if (bytes != file)
        copies.push_back(
            {"block " + std::to_string(i) + " byte " + std::to_string(at) + " changed and packed",
             bytes});
    }
  }
  return copies;
}

// A fuzz input as damage to a sound file: up to 3 changes of five bytes each (a file with
// checksums can be forged into one without, but not by so few). The first
// byte picks what (modulo 3), the next three a place P, the last a mask M (never 0):
//   0  the stored byte at P (modulo the length) xor M
//   1  block P (modulo the blocks) changed before packing at its byte P >> 8, xor M
//   2  the file cut at P (modulo the length)
inline std::string applyDamage(const std::string& sound, const std::uint8_t* data,
                               std::size_t size) {
  std::string bytes = sound;
  for (std::size_t i = 0; i + 5 <= size && i < 15 && !bytes.empty(); i += 5) {
    const std::uint32_t place = std::uint32_t(data[i + 1]) | std::uint32_t(data[i + 2]) << 8 |
                                std::uint32_t(data[i + 3]) << 16;
    const std::uint8_t mask = static_cast<std::uint8_t>(data[i + 4] | 1);
    switch (data[i] % 3) {
      case 0:
        bytes[place % bytes.size()] ^= static_cast<char>(mask);
        break;
      case 1: {
        const std::size_t blocks = storedBlocks(bytes).size();
        if (blocks > 0) bytes = repackBlock(bytes, place % blocks, place >> 8, mask);
        break;
      }
      default:
        bytes.resize(place % bytes.size());
        break;
    }
  }
  return bytes;
}

// --- The kinds ---

// What a dictionary file answers: `text` describes every answer a user can get from it, in
// order; `damaged` tells that reading it met damage it reported.
struct Answers {
  bool loaded = false;
  bool damaged = false;
  std::string failure;  // why the load failed
  std::string text;
};

struct DamageKind {
  const char* name;
  // Writes a small sound dictionary of the kind to `path`; false when it could not.
  std::function<bool(const std::filesystem::path& dir, const std::string& path)> write;
  std::function<Answers(const std::string& path)> answers;
};

inline bool writeMorph(const std::filesystem::path& dir, const std::string& path) {
  std::vector<DictLib::MorphSourceLemma> lemmas;
  std::string error;
  const std::string list =
      "= 1\nко'шка\tС жр,ед,им,од\nко'шки\tС жр,ед,рд,од\nко'шке\tС жр,ед,дт,од\n"
      "ко'шку\tС жр,ед,вн,од\nко'шкой\tС жр,ед,тв,од\nко'шками\tС жр,мн,тв,од\n"
      "= 2\nдо'м\tС мр,ед,им,но\nдо'ма\tС мр,ед,рд,но\nдома'ми\tС мр,мн,тв,но\n"
      "= 3\nте'ст\tС мр,ед,им,но\nте'ста\tС мр,ед,рд,но\n";
  if (!DictLib::parseMorphLemmaList(list, DictLib::DGramTab::instance(0), lemmas, error))
    return false;
  DictLib::MorphSourceBuilder builder;
  for (const auto& lemma : lemmas) builder.addLemma(lemma);
  builder.writeText(Platform::utf8ToUtf16((dir / "morph").string()));
  std::ofstream(dir / "morph.txt").flush();
  CoreLib::CPtr<DictLib::MorphDict> dict(new DictLib::MorphDict);
  return dict->loadFromText(Platform::utf8ToUtf16((dir / "morph.txt").string())) &&
         dict->saveToFile(Platform::utf8ToUtf16(path));
}

inline Answers morphAnswers(const std::string& path) {
  Answers a;
  CoreLib::CPtr<DictLib::MorphDict> dict(new DictLib::MorphDict);
  a.loaded = dict->loadFromFile(Platform::utf8ToUtf16(path));
  if (!a.loaded) {
    a.failure = dict->getLoadFailure().c_str();
    return a;
  }
  std::string& t = a.text;
  try {
    for (int e = 0; e < static_cast<int>(dict->getEntryCount()); ++e)
      (t += dict->getEntry(e).getText().c_str()) += '\n';
    for (DictLib::LemmaIterator it(*dict); !it.atEnd(); it.next()) {
      DictLib::LemmaParadigm paradigm(*dict, it);
      for (int i = 0; i < paradigm.getSize(); ++i)
        (t += paradigm.form(i).toTextWithGram().c_str()) += ' ';
      (t += std::to_string(dict->lemmaFrequency(it.index()))) += '\n';
    }
  } catch (const std::invalid_argument&) {
    // An entry that no longer parses is reported where it is shown.
    a.damaged = true;
  }
  a.damaged = a.damaged || dict->isDamaged();
  return a;
}

inline Answers rhymeAnswers(const std::string& path) {
  Answers a;
  CoreLib::CPtr<RhymeLib::RhymeDict> dict(new RhymeLib::RhymeDict);
  a.loaded = dict->loadFromFile(Platform::utf8ToUtf16(path));
  if (!a.loaded) {
    a.failure = dict->getLoadFailure().c_str();
    return a;
  }
  const int vowels = CoreLib::getCurrentAlphabet().vowelCount();
  for (int row = 0; row < dict->maxRhymeSylls; ++row)
    for (int v = 0; v < vowels; ++v) {
      const RhymeLib::RhymeWord word = rhymeProbeWord(row, v);
      for (auto mode : {RhymeLib::RhymeIterator::rhymeMode, RhymeLib::RhymeIterator::exactMode}) {
        RhymeLib::RhymeIterator it;
        for (bool on = it.start(dict.get(), word, mode); on; on = it.next())
          for (int i = 0; i < it.candidateCount(); ++i) {
            RhymeLib::RhymeWord candidate;
            if (it.makeWord(i, candidate)) (a.text += candidate.c_str()) += ' ';
          }
        a.text += '\n';
      }
    }
  CoreLib::Array<int> positions;
  RhymeLib::RhymeWord word(Platform::utf8ToCp1251("окошко").c_str());
  if (dict->findStressPositions(word, positions))
    for (int i = 0; i < positions.getCount(); ++i) a.text += std::to_string(positions[i]) + ' ';
  a.damaged = dict->isDamaged();
  return a;
}

template <class D>
bool writeXmlDict(const std::filesystem::path& dir, const std::string& path,
                  const std::string& entries) {
  const std::string source =
      "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
      "<?xml-stylesheet type=\"text/xsl\" href=\"x.xsl\"?>\r\n<Dictionary>\r\n"
      "<DictDescription><Title>Словарь</Title><ShortName>damage</ShortName>"
      "</DictDescription>\r\n<Body>\r\n\r\n" +
      entries + "\r\n\r\n</Body>\r\n</Dictionary>\r\n";
  const std::filesystem::path xml = dir / "source.xml";
  std::ofstream(xml, std::ios::binary) << Platform::utf8ToCp1251(source);
  CoreLib::CPtr<D> dict(new D);
  return dict->loadFromText(Platform::utf8ToUtf16(xml.string())) &&
         dict->saveToFile(Platform::utf8ToUtf16(path));
}

template <class D>
Answers xmlDictAnswers(const std::string& path) {
  Answers a;
  CoreLib::CPtr<D> dict(new D);
  a.loaded = dict->loadFromFile(Platform::utf8ToUtf16(path));
  if (!a.loaded) {
    a.failure = dict->getLoadFailure().c_str();
    return a;
  }
  std::string& t = a.text;
  try {
    for (int e = 0; e < static_cast<int>(dict->getEntryCount()); ++e)
      ((t += dict->getEntry(e).getText().c_str()) += '#') += dict->getEntryBody(e).c_str();
  } catch (const std::invalid_argument&) {
    // An entry that no longer parses is reported in its card's place.
    a.damaged = true;
  }
  ((t += '\n') += dict->getCss().c_str()) += '\n';
  (t += dict->getXslText().c_str()) += '\n';
  t += dict->getTitle().c_str();
  a.damaged = a.damaged || dict->isDamaged();
  return a;
}

// The kinds, with their fixtures; `wordList` is the rhyme fixture's word list.
inline std::vector<DamageKind> damageKinds(const std::string& wordList) {
  CoreLib::setLanguage(CoreLib::LangRussian);
  return {
      {"grammatical", writeMorph, morphAnswers},
      {"rhyme",
       [wordList](const std::filesystem::path&, const std::string& path) {
         return writeRhymes(wordList, path);
       },
       rhymeAnswers},
      {"synonyms",
       [](const std::filesystem::path& dir, const std::string& path) {
         return writeXmlDict<SemanticsLib::SynonymDict>(
             dir, path,
             "<Entry><Heading>ко^т</Heading><Sense><w>ко^шка</w><w>котя^ра</w></Sense>"
             "<Links><hw>пёс</hw></Links></Entry>\r\n\r\n"
             "<Entry><Heading>пёс</Heading><Sense><w>собака</w></Sense></Entry>\r\n\r\n"
             "<LinkEntry><Heading>котофей</Heading><Links><hw>кот</hw></Links></LinkEntry>");
       },
       xmlDictAnswers<SemanticsLib::SynonymDict>},
      {"epithets",
       [](const std::filesystem::path& dir, const std::string& path) {
         return writeXmlDict<SemanticsLib::EpithetDict>(
             dir, path,
             "<Entry><Heading>кот</Heading><WordSet><w count=\"3\">пушистый</w>"
             "<w>ленивый</w></WordSet></Entry>\r\n\r\n"
             "<ReverseEntry><Heading>пушистый</Heading><WordSet><w>кот</w></WordSet>"
             "</ReverseEntry>");
       },
       xmlDictAnswers<SemanticsLib::EpithetDict>},
      {"explanatory",
       [](const std::filesystem::path& dir, const std::string& path) {
         return writeXmlDict<SemanticsLib::ExplanatoryDict>(
             dir, path,
             "<Entry><Heading>кот</Heading><Sense n=\"1\"><Definition>домашнее животное"
             "</Definition></Sense></Entry>\r\n\r\n"
             "<Entry><Heading>дом</Heading><Sense n=\"1\"><Definition>жилое здание"
             "</Definition></Sense></Entry>");
       },
       xmlDictAnswers<SemanticsLib::ExplanatoryDict>},
  };
}

// How one damaged copy came out.
enum class DamageOutcome { refused, reported, same, changed };

// Loads the copy written at `path` and compares it with the sound file's answers. A refusal
// must name the file (the message starts "name: "), else it counts as changed.
inline DamageOutcome judgeCopy(const DamageKind& kind, const std::string& path,
                               const Answers& sound, std::string* detail = nullptr) {
  const Answers got = kind.answers(path);
  const std::string name = std::filesystem::path(path).filename().string() + ": ";
  if (!got.loaded) {
    if (detail) *detail = got.failure;
    return got.failure.rfind(name, 0) == 0 && got.failure.size() > name.size()
               ? DamageOutcome::refused
               : DamageOutcome::changed;
  }
  if (got.damaged) return DamageOutcome::reported;
  if (detail && got.text != sound.text) *detail = got.text;
  return got.text == sound.text ? DamageOutcome::same : DamageOutcome::changed;
}

}  // namespace fuzzwalk
