// The whole grammatical card over the real dictionaries, as the front end and the
// grammatical view run it: the parameters reset to their defaults (transcriptions and
// grammar tooltips on), the query word checked, the lemma search run into the result
// list, and the full page written (headword line, aspect partners, the paradigm table
// with its transcriptions, or the table of found words). Each of 200 common words, typed
// without a stress, is queried five times; reported are the median, the 95th percentile
// and the worst time of one card, and the worst of the first, cold round.
//
//   LYRVANE_DICT_DIR=build/bin build-bench/bench/morph_card_bench
//
// Without the variable the dictionaries are looked for in the program folder of the build
// the benchmark belongs to (../bin beside its own folder).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/QueryTiming.h"
#include "corelib/Alphabet.h"
#include "dictlib/query/SilentOutputController.h"
#include "morphology/MorphDict.h"
#include "phonetics/PhoneticDict.h"
#include "wordforms/MorphHtmlOutput.h"
#include "wordforms/ResultForms.h"

namespace {

using LyrvaneBench::dictionaryPath;
using LyrvaneBench::kWords;

void morphCard(benchmark::State& state) {
  CoreLib::setLanguage(CoreLib::LangRussian);
  CoreLib::CPtr<DictLib::MorphDict> morph(new DictLib::MorphDict);
  CoreLib::CPtr<PhoneticsLib::PhoneticDict> phonetic(new PhoneticsLib::PhoneticDict);
  if (!morph->loadFromFile(dictionaryPath(u"rus_morph.dic"))) {
    state.SkipWithError("no real grammatical dictionary: set LYRVANE_DICT_DIR");
    return;
  }
  phonetic->loadFromFile(dictionaryPath(u"rus_phonetic.dic"));  // optional
  DictLib::SilentOutputController view;
  CoreLib::CPtr<DictLib::ResultForms> list(new DictLib::ResultForms);
  DictLib::MorphHtmlOutput output;
  output.setController(&view);
  output.setDictionaries(CoreLib::LangRussian, morph.get(), phonetic.get());
  output.setResultWords(list.get());

  std::int64_t paradigms = 0, failed = 0, queries = 0;
  LyrvaneBench::timeOutputQueries(state, output, DictLib::OutputMode::fullPageChunks, [&] {
    ++queries;
    if (!DictLib::isQueryStatusOk(output.getStatus())) ++failed;
    if (output.getParadigm()) ++paradigms;
  });
  state.counters["paradigm_cards"] = double(paradigms) / 5.0;
  state.counters["failed_queries"] = double(failed);
  state.counters["kb_per_card"] = double(view.bytes) / 1024.0 / double(queries);
}
// Every word five times.
BENCHMARK(morphCard)->Iterations(5 * std::size(kWords))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
