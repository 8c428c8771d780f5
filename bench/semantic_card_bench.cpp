// The card of a synonym entry at the normal detail level, as the synonym view makes it:
// the entries of the word collected (redirects followed), each made into its card with
// its links expanded, on a fresh page. Each of 200 common words is queried five times;
// reported are the median, the 95th percentile and the worst time of one word's cards,
// and the worst of the first, cold round.
//
//   LYRVANE_DICT_DIR=build/bin build-bench/bench/semantic_card_bench
//
// The real dictionary "rus_synonyms_all.dic" is used when the folder has it; otherwise a
// dictionary of the same 200 words (three senses of six synonyms each, a link and close
// headwords per entry) is compiled in a temporary folder, and the run says so.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/QueryTiming.h"
#include "corelib/Alphabet.h"
#include "morphology/MorphDict.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"
#include "semantics/HtmlEntryMaker.h"
#include "semantics/SemanticDicts.h"

namespace {

using namespace CoreLib::literals;
using LyrvaneBench::dictionaryPath;
using LyrvaneBench::kWords;

// A synonym dictionary of the 200 words, compiled in a temporary folder.
bool buildStandIn(SemanticsLib::SynonymDict& dict, const std::filesystem::path& dir) {
  const std::size_t n = std::size(kWords);
  std::string source =
      "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
      "<?xml-stylesheet type=\"text/xsl\" href=\"bench.xsl\"?>\r\n<Dictionary>\r\n"
      "<DictDescription><Title>Bench</Title><ShortName>Bench</ShortName></DictDescription>\r\n"
      "<Body>\r\n\r\n";
  for (std::size_t i = 0; i < n; ++i) {
    source += std::string("<Entry><Heading>") + kWords[i] + "</Heading>";
    for (int s = 1; s <= 3; ++s) {
      source += "<Sense n=\"" + std::to_string(s) + "\"><Labels><l>" + "разг."_w + "</l></Labels>";
      for (std::size_t k = 1; k <= 6; ++k)
        source += std::string("<w>") + kWords[(i + k * 7 + s) % n] + "</w>";
      source += std::string("<Comment>") + kWords[(i + s) % n] + "</Comment></Sense>";
    }
    source += std::string("<Links><hw>") + kWords[(i + 1) % n] + "</hw></Links>";
    source += std::string("<CloseHeadwords><hw>") + kWords[(i + 2) % n] + "</hw><hw>" +
              kWords[(i + 3) % n] + "</hw></CloseHeadwords></Entry>\r\n\r\n";
  }
  source += "</Body>\r\n</Dictionary>\r\n";
  std::ofstream(dir / "bench.xml", std::ios::binary) << source;
  SemanticsLib::SynonymDict built;
  return built.loadFromText(Platform::utf8ToUtf16((dir / "bench.xml").string())) &&
         built.saveToFile(Platform::utf8ToUtf16((dir / "bench.dic").string())) &&
         dict.loadFromFile(Platform::utf8ToUtf16((dir / "bench.dic").string()));
}

void synonymCard(benchmark::State& state) {
  CoreLib::setLanguage(CoreLib::LangRussian);
  CoreLib::CPtr<SemanticsLib::SynonymDict> dict(new SemanticsLib::SynonymDict);
  const std::filesystem::path temp =
      std::filesystem::temp_directory_path() / ("lyrvane_card_bench_" + std::to_string(getpid()));
  bool real = dict->loadFromFile(dictionaryPath(u"rus_synonyms_all.dic"));
  if (!real) {
    std::filesystem::create_directories(temp);
    if (!buildStandIn(*dict, temp)) {
      state.SkipWithError("the stand-in dictionary does not build");
      return;
    }
  }
  CoreLib::CPtr<DictLib::MorphDict> morph(new DictLib::MorphDict);
  if (morph->loadFromFile(dictionaryPath(u"rus_morph.dic"))) dict->setMorphDict(morph.get());
  SemanticsLib::HtmlEntryMaker& maker = dict->getEntryMaker();
  maker.setDetailLevel(SemanticsLib::DetailNormal);
  maker.setExpandLinks(true);
  std::size_t cards = 0, bytes = 0;
  LyrvaneBench::timeQueries(
      state,
      [&](const char* word) {
        DictLib::Homonym key;
        key.parseKey(word);
        DictLib::DictEntries::Entries entries;
        DictLib::DictEntries shown;
        maker.setShownEntries(&shown);
        if (dict->collectEntries(key, entries, true)) {
          for (const auto& e : entries) shown.mergeEntry(e);
          for (const auto& e : entries) {
            try {
              bytes += static_cast<std::size_t>(maker.makeCard(e->index).length());
              ++cards;
            } catch (const std::exception&) {
            }
          }
        }
        maker.setShownEntries(nullptr);
      },
      [] {});
  state.counters["cards"] = static_cast<double>(cards);
  state.counters["card_bytes"] = cards ? static_cast<double>(bytes) / cards : 0;
  state.counters["real_dictionary"] = real ? 1 : 0;
  std::error_code ignored;
  std::filesystem::remove_all(temp, ignored);
}
BENCHMARK(synonymCard)->Iterations(5 * std::size(kWords))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
