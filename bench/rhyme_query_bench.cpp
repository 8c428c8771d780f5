// The whole rhyme query over the real dictionaries, as the front end and the rhyme view
// run it: the parameters reset to their defaults, the query word checked and its stress
// settled, the card written, the rhymes searched, narrowed and listed. Each of 200 common
// words, typed without a stress, is queried five times; reported are the median, the
// 95th percentile and the worst time of one query (and the worst of the first, cold
// round), the time to open all dictionaries and the peak resident memory. The open time
// is reported twice: cold, the first open in this fresh process (what a user's first query
// waits for), and warm, the median of opens that follow it.
//
//   LYRVANE_DICT_DIR=build/bin build-bench/bench/rhyme_query_bench
//
// Without the variable the dictionaries are looked for in the program folder of the build
// the benchmark belongs to (../bin beside its own folder).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench/QueryTiming.h"
#include "corelib/Alphabet.h"
#include "dictlib/query/SilentOutputController.h"
#include "morphology/MorphDict.h"
#include "phonetics/PhoneticDict.h"
#include "rhymelib/RhymeHtmlOutput.h"
#include "rhymelib/RhymedWords.h"

namespace {

using LyrvaneBench::Clock;
using LyrvaneBench::dictionaryPath;
using LyrvaneBench::kWords;
using LyrvaneBench::milliseconds;

double peakResidentMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The first open of the process, whichever benchmark makes it; -1 before.
double coldOpenMs = -1;

struct Dictionaries {
  CoreLib::CPtr<RhymeLib::RhymeDict> rhymes{new RhymeLib::RhymeDict};
  CoreLib::CPtr<DictLib::MorphDict> morph{new DictLib::MorphDict};
  CoreLib::CPtr<PhoneticsLib::PhoneticDict> phonetic{new PhoneticsLib::PhoneticDict};
  bool loaded = false;
  double openMs = 0;

  void open() {
    const auto start = Clock::now();
    loaded = rhymes->loadFromFile(dictionaryPath(u"rus_rhymes.dic")) &&
             morph->loadFromFile(dictionaryPath(u"rus_morph.dic"));
    phonetic->loadFromFile(dictionaryPath(u"rus_phonetic.dic"));  // optional
    openMs = milliseconds(start, Clock::now());
    if (coldOpenMs < 0) coldOpenMs = openMs;
  }
};

void openDictionaries(benchmark::State& state) {
  CoreLib::setLanguage(CoreLib::LangRussian);
  const bool first = coldOpenMs < 0;
  std::vector<double> times;
  for (auto _ : state) {
    Dictionaries d;
    d.open();
    if (!d.loaded) {
      state.SkipWithError("no real dictionaries: set LYRVANE_DICT_DIR");
      return;
    }
    times.push_back(d.openMs);
  }
  // The cold open is not one of the warm ones.
  if (first) times.erase(times.begin());
  std::sort(times.begin(), times.end());
  state.counters["cold_ms"] = coldOpenMs;
  state.counters["warm_median_ms"] = times[times.size() / 2];
  state.counters["warm_worst_ms"] = times.back();
}
BENCHMARK(openDictionaries)->Iterations(6)->Unit(benchmark::kMillisecond);

void rhymeQuery(benchmark::State& state) {
  CoreLib::setLanguage(CoreLib::LangRussian);
  Dictionaries d;
  d.open();
  if (!d.loaded) {
    state.SkipWithError("no real dictionaries: set LYRVANE_DICT_DIR");
    return;
  }
  DictLib::SilentOutputController view(/*plainLinks=*/true);
  CoreLib::CPtr<RhymeLib::RhymedWords> list(new RhymeLib::RhymedWords);
  RhymeLib::RhymeHtmlOutput output;
  output.setController(&view);
  output.setRhymeDict(d.rhymes.get());
  output.setDictionaries(CoreLib::LangRussian, d.morph.get(), d.phonetic.get());
  output.setResultWords(list.get());

  std::int64_t rhymes = 0, failed = 0, empty = 0, queries = 0;
  LyrvaneBench::timeOutputQueries(state, output, DictLib::OutputMode::bodyChunks, [&] {
    ++queries;
    const DictLib::QueryStatus status = output.getStatus();
    if (status == DictLib::QueryStatus::success) rhymes += list->getCount();
    if (!DictLib::isQueryStatusOk(status)) ++failed;
    if (status == DictLib::QueryStatus::noResults) ++empty;
  });
  state.counters["open_ms"] = d.openMs;
  state.counters["cold_open_ms"] = coldOpenMs;
  state.counters["peak_rss_mb"] = peakResidentMb();
  state.counters["rhymes_per_query"] = double(rhymes) / double(queries);
  state.counters["records_per_query"] = double(list->recordsVisited()) / double(queries);
  state.counters["candidates_per_query"] = double(list->candidatesTried()) / double(queries);
  state.counters["failed_queries"] = double(failed);
  state.counters["empty_queries"] = double(empty);
}
// Every word five times.
BENCHMARK(rhymeQuery)->Iterations(5 * std::size(kWords))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
