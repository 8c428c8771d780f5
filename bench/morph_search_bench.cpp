// Form search and annotation over the grammatical dictionary, in words per second, for a
// word list taken from the dictionary's own paradigms (every lemma's forms, lemmas
// sampled evenly up to about 100,000 words). Consecutive words differ, so every call is
// a real search, never an answer kept from the call before.
//
//   LYRVANE_REAL_MORPH=build/bin/rus_morph.dic build-bench/bench/morph_search_bench
//
// Without the variable the dictionary is looked for in the program folder of the build
// (../bin beside the benchmark's folder); when there is none, the test fixture's lemmas
// are built into a temporary folder and measured instead (the report says which).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "corelib/Shell.h"
#include "morphology/LemmaParadigm.h"
#include "morphology/Lemmas.h"
#include "morphology/MorphDict.h"
#include "morphology/lemmatest_util.h"
#include "platform/Encoding.h"

namespace {

constexpr std::size_t kMaxWords = 100000;

struct Setup {
  CoreLib::CPtr<DictLib::MorphDict> dict;
  std::unique_ptr<morphtest::TempDir> fixtureDir;
  std::vector<DictLib::Form> words;
  std::string source;
};

std::string sourceRoot() {
  std::string file = __FILE__;
  return file.substr(0, file.find_last_of('/')) + "/..";
}

Setup& setup() {
  static Setup s = [] {
    Setup r;
    CoreLib::setCurrentAlphabet(CoreLib::LangRussian);
    const char* env = std::getenv("LYRVANE_REAL_MORPH");
    const std::u16string path =
        env ? Platform::utf8ToUtf16(env)
            : CoreLib::combinePath(CoreLib::getModuleDirectory(), u"../bin/rus_morph.dic");
    r.dict = new DictLib::MorphDict;
    if (r.dict->loadFromFile(path)) {
      r.source = Platform::utf16ToUtf8(path);
    } else {
      r.fixtureDir = std::make_unique<morphtest::TempDir>();
      r.dict = morphtest::buildSearchDictionary(
          *r.fixtureDir, morphtest::searchFixtureLists(sourceRoot() + "/morphology/testdata"));
      r.source = "the test fixture";
    }
    DictLib::MorphDict& dict = *r.dict;
    const std::size_t forms =
        dict.getWordFormCount() > 0 ? std::size_t(dict.getWordFormCount()) : 1;
    const int every = forms > kMaxWords ? int(forms / kMaxWords) + 1 : 1;
    for (DictLib::LemmaIterator it(dict); !it.atEnd(); it.next()) {
      if (it.index() % every != 0) continue;
      DictLib::LemmaParadigm paradigm(dict, it);
      for (int i = 0; i < paradigm.getSize(); ++i) {
        DictLib::Form w;
        w.assign(paradigm.form(i).c_str());
        if (w.length() < 30) r.words.push_back(w);
      }
    }
    return r;
  }();
  return s;
}

void report(benchmark::State& state, std::int64_t found) {
  Setup& s = setup();
  state.counters["words/s"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["found/word"] =
      double(found) / double(std::max<std::int64_t>(1, state.iterations()));
  state.SetLabel(s.source + ": " + std::to_string(s.dict->getStemCount()) + " lemmas, " +
                 std::to_string(s.dict->getWordFormCount()) + " forms; " +
                 std::to_string(s.words.size()) + " words");
}

void formSearch(benchmark::State& state) {
  Setup& s = setup();
  DictLib::Lemmas search(s.dict.get());
  std::size_t next = 0;
  std::int64_t found = 0;
  for (auto _ : state) {
    const DictLib::Form& w = s.words[next++ % s.words.size()];
    if (search.searchForm(w, 0)) found += search.count();
  }
  report(state, found);
}
BENCHMARK(formSearch);

void annotate(benchmark::State& state) {
  Setup& s = setup();
  std::size_t next = 0;
  std::int64_t found = 0;
  for (auto _ : state) {
    DictLib::Form w = s.words[next++ % s.words.size()];
    if (s.dict->annotate(w, 0x8400C)) ++found;
    benchmark::DoNotOptimize(w);
  }
  report(state, found);
}
BENCHMARK(annotate);

}  // namespace

BENCHMARK_MAIN();
