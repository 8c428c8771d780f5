// The list-view word list over 100,000 rows: opening it (list attached, window shown and
// painted) and scrolling it to the end a page a frame. Each frame is one scroll and one
// full repaint of the list; the frame times' maximum and 95th percentile are reported
// (the goal: every frame under 16 ms).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <algorithm>
#include <string>
#include <vector>

#include "controls/WordListCtrl.h"
#include "controls/testing/TestWordList.h"
#include "platform/Encoding.h"

namespace {

constexpr int kRows = 100000;

// Distinct words made of syllables from a number, with varied penalties and classes.
CoreLib::CPtr<ControlsTesting::TestWordList> MakeList() {
  static const char* syllables[] = {"ба", "ве", "го", "ду", "жи", "зо", "ка", "ле",
                                    "мо", "ну", "па", "ре", "со", "ту", "фа", "хо"};
  std::vector<ControlsTesting::Word> words;
  words.reserve(kRows);
  for (int n = 0; n < kRows; ++n) {
    std::string w;
    int k = n;
    do {
      w += syllables[k % 16];
      k /= 16;
    } while (k);
    w += "'шка";
    words.push_back({w, n % 3 == 0 ? 2 : 0, n % 8, n % 9});
  }
  CoreLib::CPtr<ControlsTesting::TestWordList> list(new ControlsTesting::TestWordList(words));
  list->Sort(DictLib::WordField::word, true);
  return list;
}

void BM_WordListOpen(benchmark::State& state) {
  auto list = MakeList();
  for (auto _ : state) {
    CWordListCtrl ctrl;
    ctrl.SetColumns(CWordListColumns::RhymeView());
    ctrl.resize(560, 640);
    ctrl.SetWords(list.get(), true);
    ctrl.show();
    ctrl.viewport()->repaint();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_WordListOpen)->Unit(benchmark::kMillisecond);

void BM_WordListScrollToEnd(benchmark::State& state) {
  auto list = MakeList();
  CWordListCtrl ctrl;
  ctrl.SetColumns(CWordListColumns::RhymeView());
  ctrl.resize(560, 640);
  ctrl.SetWords(list.get(), true);
  ctrl.SetGrouping(state.range(0) != 0);
  ctrl.show();
  ctrl.viewport()->repaint();
  std::vector<double> frames;
  for (auto _ : state) {
    QScrollBar* bar = ctrl.verticalScrollBar();
    bar->setValue(0);
    ctrl.viewport()->repaint();
    while (bar->value() < bar->maximum()) {
      QElapsedTimer t;
      t.start();
      bar->setValue(std::min(bar->maximum(), bar->value() + bar->pageStep()));
      ctrl.viewport()->repaint();
      frames.push_back(double(t.nsecsElapsed()) / 1e6);
    }
  }
  std::sort(frames.begin(), frames.end());
  state.counters["frames"] = double(frames.size());
  state.counters["frame_p50_ms"] = frames[frames.size() / 2];
  state.counters["frame_p95_ms"] = frames[frames.size() * 95 / 100];
  state.counters["frame_max_ms"] = frames.back();
}
BENCHMARK(BM_WordListScrollToEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
