// The rhyme view from a typed word to its rhyme card and list shown: the word is put into
// the input as typed, the query runs as Enter runs it, and the time ends when the card's
// page reports that it laid out what the run wrote (the goal: median under 150 ms, 95th
// percentile under 400 ms over 100 common words). The real dictionaries are read from
// LYRVANE_DICT_DIR, else from the build's program folder. Run it under xvfb-run with
// QT_QPA_PLATFORM=xcb for a real window system; the offscreen platform is the default.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <vector>

#include "bench/QueryTiming.h"
#include "controls/ExceptionBoundary.h"
#include "views/RhymeView.h"

namespace {

constexpr std::size_t kQueries = 100;

void BM_RhymeViewQuery(benchmark::State& state) {
  CRhymeView::Dictionaries d;
  d.rhymes = new RhymeLib::RhymeDict;
  d.morph = new DictLib::MorphDict;
  d.phonetic = new PhoneticsLib::PhoneticDict;
  if (!d.rhymes->loadFromFile(LyrvaneBench::dictionaryPath(u"rus_rhymes.dic")) ||
      !d.morph->loadFromFile(LyrvaneBench::dictionaryPath(u"rus_morph.dic"))) {
    state.SkipWithError("the real dictionaries are not there (LYRVANE_DICT_DIR)");
    return;
  }
  d.phonetic->loadFromFile(LyrvaneBench::dictionaryPath(u"rus_phonetic.dic"));
  CRhymeView view(d, nullptr);
  view.resize(900, 700);
  view.InitialUpdate();
  view.show();
  CHtmlWordListCtrl* card = view.GetCard();
  if (!QTest::qWaitFor([&] { return card->IsPageReady(); }, 30000)) {
    state.SkipWithError("the card's page did not load");
    return;
  }
  int shown = 0;
  QObject::connect(card, &SimpleBrowser::pageShown, [&](int seq) { shown = seq; });
  std::vector<double> times, firstRound, runs;
  std::size_t next = 0;
  int rhymes = 0;
  for (auto _ : state) {
    CoreLib::WordT<CoreLib::StrEx> word;
    word.setText(LyrvaneBench::kWords[next++ % kQueries], CoreLib::StressFromMarks);
    QElapsedTimer t;
    t.start();
    view.SetInputWord(word);
    view.RunQuery(true);
    runs.push_back(double(t.nsecsElapsed()) / 1e6);
    const int seq = card->RequestShownReport();
    card->FlushScripts();
    if (!QTest::qWaitFor([&] { return shown >= seq; }, 30000)) {
      state.SkipWithError("the card did not report");
      return;
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    times.push_back(ms);
    if (next <= kQueries) firstRound.push_back(ms);
    state.SetIterationTime(ms / 1000);
    rhymes += view.GetResultWords()->getCount();
  }
  std::sort(times.begin(), times.end());
  std::sort(runs.begin(), runs.end());
  // The part of it spent in the view's own run (query, list and counts), before the page
  // lays out what it was given.
  state.counters["run_median_ms"] = runs[runs.size() / 2];
  state.counters["median_ms"] = times[times.size() / 2];
  state.counters["p95_ms"] = times[times.size() * 95 / 100];
  state.counters["worst_ms"] = times.back();
  state.counters["cold_worst_ms"] = *std::max_element(firstRound.begin(), firstRound.end());
  state.counters["rhymes_per_query"] = double(rhymes) / double(times.size());
}
BENCHMARK(BM_RhymeViewQuery)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2 * kQueries);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The engine's sandbox cannot run as root; a measurement run may turn it off.
  if (geteuid() == 0) setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --log-level=3", 0);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  CGuardedApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
