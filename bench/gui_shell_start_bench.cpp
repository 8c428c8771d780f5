// The desktop program from process start to its main window shown on the X display (run
// under xvfb-run), started from a program folder of its own with private user folders,
// as a user starts it. The resident memory (kB) is reported as counters: the program's
// when its window shows, its own three seconds later (the views' cards made), and then
// with the web engine's helper processes it started. A second benchmark times the start
// to the first card painted and then types twenty queries, reporting the proportional
// memory (PSS) of the whole process tree after the start and after the queries, and its
// private part, which other programs sharing the libraries do not lower.
//
// To compare two builds on a loaded machine, run them in turn, one start each:
//   LYRVANE_BENCH_STARTS=1 LYRVANE_BENCH_PROGRAM_DIR=<other build>/bin gui_shell_start_bench
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/testing/Pictures.h"
#include "app/testing/XClient.h"
#include "platform/TempDirTesting.h"

namespace fs = std::filesystem;

namespace {

long residentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

pid_t parentOf(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  std::getline(stat, text);
  // "pid (name) state ppid ...": the name may hold blanks, so read after its ")".
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  char state = 0;
  long parent = 0;
  std::istringstream rest(text.substr(close + 1));
  rest >> state >> parent;
  return pid_t(parent);
}

// The program and every process it started (the web engine's helpers).
long treeResidentKb(pid_t root) {
  long total = 0;
  for (const auto& e : fs::directory_iterator("/proc")) {
    const std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    pid_t pid = pid_t(std::atol(name.c_str()));
    for (pid_t p = pid; p > 1; p = parentOf(p))
      if (p == root) {
        total += residentKb(pid);
        break;
      }
  }
  return total;
}

// The program and every process it started, with each one's proportional share of the
// memory it uses (shared pages counted once over the processes that share them).
struct TreeMemory {
  long pssKb = 0;
  long privateKb = 0;  // the pages no other process shares: steadier than PSS on a busy machine
  int processes = 0;
};

TreeMemory treeMemory(pid_t root) {
  TreeMemory m;
  for (const auto& e : fs::directory_iterator("/proc")) {
    const std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = pid_t(std::atol(name.c_str()));
    for (pid_t p = pid; p > 1; p = parentOf(p))
      if (p == root) {
        std::ifstream rollup("/proc/" + name + "/smaps_rollup");
        std::string line;
        while (std::getline(rollup, line))
          if (line.rfind("Pss:", 0) == 0)
            m.pssKb += std::atol(line.c_str() + 4);
          else if (line.rfind("Private_Clean:", 0) == 0)
            m.privateKb += std::atol(line.c_str() + 14);
          else if (line.rfind("Private_Dirty:", 0) == 0)
            m.privateKb += std::atol(line.c_str() + 14);
        ++m.processes;
        break;
      }
  }
  return m;
}

// Each process's mappings (smaps) and command line, copied to `folder` to see where the
// memory lies.
void dumpSmaps(pid_t root, const fs::path& folder) {
  fs::create_directories(folder);
  for (const auto& e : fs::directory_iterator("/proc")) {
    const std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    for (pid_t p = pid_t(std::atol(name.c_str())); p > 1; p = parentOf(p))
      if (p == root) {
        std::error_code error;
        for (const char* file : {"smaps", "cmdline", "status"}) {
          std::ifstream in(e.path() / file, std::ios::binary);
          std::ofstream out(folder / (name + "." + file), std::ios::binary);
          out << in.rdbuf();
        }
        break;
      }
  }
}

// The card of the view: right of the filter panel, below the word input.
QRect cardArea(const QImage& image) {
  return QRect(image.width() * 45 / 100, image.height() * 35 / 100, image.width() * 50 / 100,
               image.height() * 40 / 100);
}

// A program folder under `root`: the program copied (it finds its files beside itself), the
// dictionaries, pages and word lists of this build linked, else those scripts/build.sh made,
// so every dictionary's view is made at the start; and a private runtime folder.
fs::path makeProgramFolder(const fs::path& root) {
  const fs::path bin = root / "bin";
  fs::create_directories(bin);
  // LYRVANE_BENCH_PROGRAM_DIR names another build's program to time instead (an older
  // one, run in turn with this one for a side-by-side comparison on a loaded machine).
  const char* other = std::getenv("LYRVANE_BENCH_PROGRAM_DIR");
  const fs::path from = other && *other ? fs::path(other) : fs::path(LYRVANE_BIN_DIR);
  for (const char* name : {"lyrvane-desktop", "LyrvaneHook.so"})
    fs::copy_file(from / name, bin / name);
  for (const char* folder : {LYRVANE_BIN_DIR, LYRVANE_RELEASE_BIN_DIR}) {
    if (!fs::is_directory(folder)) continue;
    for (const auto& e : fs::directory_iterator(folder)) {
      const std::string ext = e.path().extension().string();
      const fs::path link = bin / e.path().filename();
      if ((ext == ".dic" || ext == ".htm" || ext == ".css" || ext == ".png" || ext == ".txt") &&
          !fs::exists(link))
        fs::create_symlink(e.path(), link);
    }
  }
  fs::create_directories(root / "run");
  fs::permissions(root / "run", fs::perms::owner_all);
  return bin;
}

void BM_FirstCardAndTwentyQueries(benchmark::State& state) {
  XClient x;
  if (!x.ok()) {
    state.SkipWithError("no X display (run under xvfb-run)");
    return;
  }
  if (!fs::exists(fs::path(LYRVANE_RELEASE_BIN_DIR) / "rus_rhymes.dic")) {
    state.SkipWithError("the dictionaries were not built");
    return;
  }
  Platform::Testing::TempDir dir("lyrvane_memory_bench_");
  const fs::path bin = makeProgramFolder(dir.dir());
  const std::string program = (bin / "lyrvane-desktop").string();
  const std::string runtime = (dir.dir() / "run").string();
  const std::string config = (dir.dir() / "config").string();
  const char* const words[] = {"кошка", "время", "человек", "дорога", "жизнь", "рука",  "слово",
                               "место", "друг",  "сирень",  "ночь",   "город", "земля", "вода",
                               "отец",  "мечта", "весна",   "любовь", "окно",  "звезда"};
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
  };

  TreeMemory started, queried;
  // LYRVANE_BENCH_SMAPS_DIR names a folder for every process's mappings after the start
  // and after the queries.
  const char* dump = std::getenv("LYRVANE_BENCH_SMAPS_DIR");
  double queryTotal = 0;
  std::vector<double> toCard;  // ms from Enter to the card changing, every query
  for (auto _ : state) {
    fs::remove(bin / "Lyrvane.ini");
    for (const auto& e : fs::directory_iterator(bin))
      if (e.path().filename().string().rfind("history_", 0) == 0) fs::remove(e.path());
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
      setenv("XDG_CONFIG_HOME", config.c_str(), 1);
      setenv("QT_QPA_PLATFORM", "xcb", 1);
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // The first card painted: text in the card's place of the window.
    unsigned long window = 0;
    QImage card;
    bool painted = false;
    while (!painted && seconds(start) < 30) {
      window = x.mainWindowOf(pid).id;
      if (window) {
        const QImage shot = x.grab(window);
        painted = !shot.isNull() && AppTesting::Ink(shot, cardArea(shot)) > 150;
        if (painted) card = shot;
      }
      if (!painted) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    state.SetIterationTime(seconds(start));
    if (!painted) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
      state.SkipWithError("no card was painted");
      break;
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    started = treeMemory(pid);
    if (dump) dumpSmaps(pid, fs::path(dump) / "started");

    // Twenty queries typed as a user types them, each waited for until its card stands.
    x.focus(window);
    const auto queries = Clock::now();
    // The window once it has stood still for a few looks (what was typed is drawn).
    auto settled = [&] {
      QImage last = x.grab(window);
      const auto from = Clock::now();
      for (int same = 0; same < 3 && seconds(from) < 5;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const QImage now = x.grab(window);
        same = now == last ? same + 1 : 0;
        last = now;
      }
      return last;
    };
    for (const char* word : words) {
      x.type(QString::fromUtf8(word));
      const QImage before = settled();
      x.key(XK_Return);
      QImage last = before;
      int same = 0;
      bool seen = false;
      const auto asked = Clock::now();
      while (seconds(asked) < 10) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const QImage now = x.grab(window);
        const bool changed = now.copy(cardArea(now)) != before.copy(cardArea(before));
        if (changed && !seen) {
          seen = true;
          toCard.push_back(seconds(asked) * 1000);
        }
        same = changed && now == last ? same + 1 : 0;
        last = now;
        if (same >= 3) break;
      }
    }
    queryTotal += seconds(queries);
    queried = treeMemory(pid);
    if (dump) dumpSmaps(pid, fs::path(dump) / "queried");
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  state.counters["pss_after_start_MiB"] = double(started.pssKb) / 1024;
  state.counters["pss_after_20_queries_MiB"] = double(queried.pssKb) / 1024;
  state.counters["private_after_20_queries_MiB"] = double(queried.privateKb) / 1024;
  state.counters["processes"] = queried.processes;
  state.counters["s_for_20_queries"] =
      benchmark::Counter(queryTotal, benchmark::Counter::kAvgIterations);
  if (!toCard.empty()) {
    std::sort(toCard.begin(), toCard.end());
    state.counters["enter_to_card_median_ms"] = toCard[toCard.size() / 2];
  }
}
// Five starts, or LYRVANE_BENCH_STARTS (one, to alternate two programs start by start).
int starts() {
  const char* n = std::getenv("LYRVANE_BENCH_STARTS");
  return n && std::atoi(n) > 0 ? std::atoi(n) : 5;
}

BENCHMARK(BM_FirstCardAndTwentyQueries)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(starts())
    ->ReportAggregatesOnly(false);

void BM_StartToMainWindow(benchmark::State& state) {
  XClient x;
  if (!x.ok()) {
    state.SkipWithError("no X display (run under xvfb-run)");
    return;
  }
  Platform::Testing::TempDir dir("lyrvane_start_bench_");
  const fs::path bin = makeProgramFolder(dir.dir());
  const std::string program = (bin / "lyrvane-desktop").string();
  const std::string runtime = (dir.dir() / "run").string();
  const std::string config = (dir.dir() / "config").string();

  long rss = 0, rssSettled = 0, rssTree = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
      setenv("XDG_CONFIG_HOME", config.c_str(), 1);
      setenv("QT_QPA_PLATFORM", "xcb", 1);
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    bool shown = false;
    while (!shown) {
      shown = x.mainWindowOf(pid).viewable;
      if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      if (std::chrono::steady_clock::now() - start > std::chrono::seconds(30)) break;
    }
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    rss = residentKb(pid);
    // The views make their cards (the web engine's processes) once the window shows.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    rssSettled = residentKb(pid);
    rssTree = treeResidentKb(pid);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!shown) {
      state.SkipWithError("the main window did not show");
      break;
    }
  }
  state.counters["rss_kB"] = double(rss);
  state.counters["rss_3s_kB"] = double(rssSettled);
  state.counters["rss_with_helpers_kB"] = double(rssTree);
}
BENCHMARK(BM_StartToMainWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15)
    ->Repetitions(3)
    ->ReportAggregatesOnly(false);

}  // namespace

BENCHMARK_MAIN();
