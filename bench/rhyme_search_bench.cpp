// One rhyme search over the real rhyme dictionary (data/build.sh) for each of a fixed
// list of common words: the search walks the query's intervals, scores every candidate
// and sorts the rhymes by badness. Reports the median and the worst single search.
//
//   LYRVANE_REAL_RHYMES=build/bin/rus_rhymes.dic build-bench/bench/rhyme_search_bench
//
// Without the variable the dictionary is looked for in the program folder of the build
// the benchmark belongs to (../bin beside its own folder).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "corelib/Shell.h"
#include "phonetics/RusPhonetics.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"
#include "rhymelib/RhymedWords.h"

using namespace CoreLib::literals;

namespace {

// Common words, an apostrophe after the stressed vowel.
const char* const kWords[] = {
    "ко'шка"_w,     "любо'вь"_w,   "са'д"_w,     "доро'га"_w,  "луна'"_w,     "ма'ма"_w,
    "окно'"_w,      "вода'"_w,     "земля'"_w,   "не'бо"_w,    "со'лнце"_w,   "ве'тер"_w,
    "го'род"_w,     "вре'мя"_w,    "жи'знь"_w,   "рука'"_w,    "голова'"_w,   "дру'г"_w,
    "сло'во"_w,     "глаза'"_w,    "но'чь"_w,    "де'нь"_w,    "до'м"_w,      "све'т"_w,
    "ле'с"_w,       "река'"_w,     "мо'ре"_w,    "звезда'"_w,  "пе'сня"_w,    "се'рдце"_w,
    "душа'"_w,      "мечта'"_w,    "весна'"_w,   "зима'"_w,    "ого'нь"_w,    "сне'г"_w,
    "сто'л"_w,      "кни'га"_w,    "ра'дость"_w, "печа'ль"_w,  "тишина'"_w,   "доро'жка"_w,
    "краса'вица"_w, "ла'сточка"_w, "сча'стье"_w, "осе'нний"_w, "говори'ть"_w, "люби'ла"_w,
};

struct Setup {
  CoreLib::CPtr<RhymeLib::RhymeDict> dict;
  PhoneticsLib::RusPhonetics* phonetics = nullptr;
  PhoneticsLib::RhymeBadnessSettings settings;
  std::vector<CoreLib::WordT<CoreLib::StrEx>> queries;
  bool loaded = false;
};

Setup& setup() {
  static Setup s = [] {
    Setup r;
    CoreLib::setLanguage(CoreLib::LangRussian);
    r.phonetics = new PhoneticsLib::RusPhonetics;
    const char* env = std::getenv("LYRVANE_REAL_RHYMES");
    std::u16string path =
        env ? Platform::utf8ToUtf16(env)
            : CoreLib::combinePath(CoreLib::getModuleDirectory(), u"../bin/rus_rhymes.dic");
    r.dict = new RhymeLib::RhymeDict;
    r.loaded = r.dict->loadFromFile(path);
    for (const char* w : kWords) r.queries.emplace_back(w, CoreLib::StressFromMarks);
    return r;
  }();
  return s;
}

void rhymeSearch(benchmark::State& state) {
  Setup& s = setup();
  if (!s.loaded) {
    state.SkipWithError("no rhyme dictionary: set LYRVANE_REAL_RHYMES");
    return;
  }
  CoreLib::CPtr<RhymeLib::RhymedWords> list(new RhymeLib::RhymedWords);
  list->attach(s.dict.get(), s.phonetics, &s.settings);
  list->setImmediate(true);
  list->setSortOrder(DictLib::SortOrder(DictLib::WordField::badness, 0), true);
  std::vector<double> times;
  std::size_t next = 0;
  std::int64_t rhymes = 0;
  for (auto _ : state) {
    const auto& query = s.queries[next++ % s.queries.size()];
    auto start = std::chrono::steady_clock::now();
    list->setQueryWord(query);
    auto end = std::chrono::steady_clock::now();
    rhymes += list->getCount();
    times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::sort(times.begin(), times.end());
  state.counters["median_ms"] = times[times.size() / 2];
  state.counters["worst_ms"] = times.back();
  state.counters["rhymes_per_search"] = benchmark::Counter(double(rhymes) / double(times.size()));
}
// Every word searched ten times.
BENCHMARK(rhymeSearch)->Iterations(10 * std::size(kWords))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
