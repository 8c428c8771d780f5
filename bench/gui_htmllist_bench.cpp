// The HTML word list rebuilding a list of 5,000 rhymes in groups and columns, timed from
// the call to the page's report that the new list is shown (the goal: median under
// 100 ms); complete_ms is the median time until the words off the screen, which follow,
// are all in the page. Run it under xvfb-run with QT_QPA_PLATFORM=xcb for a real window
// system; the offscreen platform is the default.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "controls/HtmlWordListCtrl.h"
#include "controls/testing/TestWordList.h"

namespace {

constexpr int kRhymes = 5000;

// Distinct rhymes of "-ошка" made of syllables from a number, with varied penalties.
CoreLib::CPtr<ControlsTesting::TestWordList> MakeList(int seed) {
  static const char* syllables[] = {"ба", "ве", "го", "ду", "жи", "зо", "ка", "ле",
                                    "мо", "ну", "па", "ре", "со", "ту", "фа", "хо"};
  std::vector<ControlsTesting::Word> words;
  words.reserve(kRhymes);
  for (int n = 0; n < kRhymes; ++n) {
    std::string w;
    int k = n + seed;
    do {
      w += syllables[k % 16];
      k /= 16;
    } while (k);
    w += "о'шка";
    words.push_back({w, n % 3 == 0 ? 2 : 0, n % 6, n % 9});
  }
  CoreLib::CPtr<ControlsTesting::TestWordList> list(new ControlsTesting::TestWordList(words));
  list->Sort(DictLib::WordField::badness);
  return list;
}

// Waits in a running event loop, as the program does: QTest::qWaitFor sleeps between its
// rounds of events, and every hop of the page's report through this thread would wait out
// that sleep.
bool WaitShown(SimpleBrowser& browser, int seq) {
  int shown = 0;
  QEventLoop loop;
  const QMetaObject::Connection c =
      QObject::connect(&browser, &SimpleBrowser::pageShown, &loop, [&](int n) {
        shown = n;
        if (n >= seq) loop.quit();
      });
  QTimer::singleShot(30000, &loop, &QEventLoop::quit);
  loop.exec();
  QObject::disconnect(c);
  return shown >= seq;
}

// Waits until the page has every word of the list, asking it every few milliseconds.
bool WaitComplete(SimpleBrowser& browser) {
  QEventLoop loop;
  bool done = false;
  std::function<void()> ask = [&] {
    browser.View()->page()->runJavaScript(QStringLiteral("L.pending | 0"), [&](const QVariant& v) {
      if (v.toInt() == 0) {
        done = true;
        loop.quit();
      } else {
        QTimer::singleShot(2, &loop, ask);
      }
    });
  };
  ask();
  QTimer::singleShot(30000, &loop, &QEventLoop::quit);
  loop.exec();
  return done;
}

void BM_HtmlListRebuild(benchmark::State& state) {
  CoreLib::CPtr<ControlsTesting::TestWordList> lists[] = {MakeList(0), MakeList(7)};
  CHtmlWordListCtrl ctrl;
  ctrl.resize(800, 600);
  ctrl.show();
  if (!QTest::qWaitFor([&] { return ctrl.IsPageReady(); }, 30000)) {
    state.SkipWithError("the page did not load");
    return;
  }
  ctrl.SetViewMode(state.range(0));
  std::vector<double> times, complete;
  int n = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    ctrl.SetWords(lists[n++ % 2].get(), true);
    const int seq = ctrl.RequestShownReport();
    ctrl.FlushScripts();
    if (!WaitShown(ctrl, seq)) {
      state.SkipWithError("the page did not report");
      return;
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    times.push_back(ms);
    state.SetIterationTime(ms / 1000);
    // The words off the screen follow while the page is idle; the next list waits for them.
    if (!WaitComplete(ctrl)) {
      state.SkipWithError("the page did not complete the list");
      return;
    }
    complete.push_back(double(t.nsecsElapsed()) / 1e6);
  }
  std::sort(times.begin(), times.end());
  state.counters["words"] = ctrl.WordElementCount();
  state.counters["median_ms"] = times[times.size() / 2];
  state.counters["p95_ms"] = times[times.size() * 95 / 100];
  std::sort(complete.begin(), complete.end());
  state.counters["complete_ms"] = complete[complete.size() / 2];
}
// 0: the words in a line; 1: in columns.
BENCHMARK(BM_HtmlListRebuild)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The engine's sandbox cannot run as root; a measurement run may turn it off.
  if (geteuid() == 0) setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --log-level=3", 0);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
