// The string's hot paths: copy and destruction touch only the pointer and the count;
// short strings come from the block pools, never the general heap.
#include <benchmark/benchmark.h>

#include "corelib/Alphabet.h"
#include "corelib/Letters.h"
#include "corelib/StrEx.h"

namespace {

void copyAndDestroy(benchmark::State& state) {
  CoreLib::StrEx s("рифма");
  for (auto _ : state) {
    CoreLib::StrEx copy(s);
    benchmark::DoNotOptimize(copy.c_str());
  }
}
BENCHMARK(copyAndDestroy);

void buildShortString(benchmark::State& state) {
  for (auto _ : state) {
    CoreLib::StrEx s("\xF0\xE8\xF4\xEC\xE0");
    benchmark::DoNotOptimize(s.c_str());
  }
}
BENCHMARK(buildShortString);

void appendWord(benchmark::State& state) {
  for (auto _ : state) {
    CoreLib::StrEx s;
    for (int i = 0; i < 20; ++i) s += "word ";
    benchmark::DoNotOptimize(s.c_str());
  }
}
BENCHMARK(appendWord);

void compareInLetterOrder(benchmark::State& state) {
  CoreLib::setLanguage(CoreLib::LangRussian);
  CoreLib::StrEx a("\xB8\xEB\xEA\xE0"), b("\xE5\xEB\xEA\xE0");
  for (auto _ : state) benchmark::DoNotOptimize(a.compare(b));
}
BENCHMARK(compareInLetterOrder);

}  // namespace

BENCHMARK_MAIN();
