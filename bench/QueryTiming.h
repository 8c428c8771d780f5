// What the query benchmarks share: 200 common words as a user types them, the folder of
// the real dictionaries, and the timing of one query per iteration with the figures each
// of them reports.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "bench/common_words.h"
#include "corelib/Shell.h"
#include "dictlib/query/QueryHtmlOutput.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"

namespace LyrvaneBench {

using namespace CoreLib::literals;

inline const auto& kWords = kCommonWords;

using Clock = std::chrono::steady_clock;

inline double milliseconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// A dictionary of the folder LYRVANE_DICT_DIR names, or else of the program folder of the
// build the benchmark belongs to (../bin beside its own folder).
inline std::u16string dictionaryPath(const char16_t* name) {
  const char* dir = std::getenv("LYRVANE_DICT_DIR");
  const std::u16string folder =
      dir ? Platform::utf8ToUtf16(dir)
          : CoreLib::combinePath(CoreLib::getModuleDirectory(), u"../bin");
  return CoreLib::combinePath(folder, name);
}

// Runs `query` on one word per iteration, the words in turn, and reports the time of one
// query: its median, 95th percentile and worst, and the worst of the first round over the
// words, when nothing is cached yet. `tally` is called after each query, outside the
// time, to count what it gave. With LYRVANE_BENCH_SLOWEST=N in the environment, the N
// words of the highest median time are printed to the standard error, to find the tail.
template <typename Query, typename Tally>
void timeQueries(benchmark::State& state, Query&& query, Tally&& tally) {
  const std::size_t n = std::size(kWords);
  std::vector<double> times, firstRound;
  std::vector<std::vector<double>> byWord(n);
  std::size_t next = 0;
  for (auto _ : state) {
    const std::size_t k = next++ % n;
    const char* word = kWords[k];
    const auto start = Clock::now();
    query(word);
    const double ms = milliseconds(start, Clock::now());
    times.push_back(ms);
    byWord[k].push_back(ms);
    if (next <= n) firstRound.push_back(ms);
    tally();
  }
  if (times.empty()) return;
  if (const char* slowest = std::getenv("LYRVANE_BENCH_SLOWEST")) {
    std::vector<std::pair<double, std::size_t>> medians;
    for (std::size_t k = 0; k < n; ++k) {
      if (byWord[k].empty()) continue;
      std::sort(byWord[k].begin(), byWord[k].end());
      medians.emplace_back(byWord[k][byWord[k].size() / 2], k);
    }
    std::sort(medians.rbegin(), medians.rend());
    const std::size_t shown =
        std::min<std::size_t>(medians.size(), std::strtoul(slowest, nullptr, 10));
    for (std::size_t i = 0; i < shown; ++i)
      std::fprintf(stderr, "%8.3f ms  %s\n", medians[i].first,
                   Platform::cp1251ToUtf8(kWords[medians[i].second]).c_str());
  }
  std::sort(times.begin(), times.end());
  state.counters["median_ms"] = times[times.size() / 2];
  state.counters["p95_ms"] = times[times.size() * 95 / 100];
  state.counters["worst_ms"] = times.back();
  state.counters["cold_worst_ms"] = *std::max_element(firstRound.begin(), firstRound.end());
}

// The output's query of each word in turn as a view runs it, the parameters reset to their
// defaults first.
template <typename Tally>
void timeOutputQueries(benchmark::State& state, DictLib::QueryHtmlOutput& output,
                       DictLib::OutputMode mode, Tally&& tally) {
  timeQueries(
      state,
      [&](const char* word) {
        output.resetParameters();
        output.getParameters().QueryText = word;
        output.run(mode);
      },
      tally);
}

}  // namespace LyrvaneBench
