// The desktop program from process start to its main window shown on the X display (run
// under xvfb-run), started from a program folder of its own with private user folders,
// as a user starts it. The resident memory (kB) is reported as counters: the program's
// when its window shows, its own three seconds later (the views' cards made), and then
// with the web engine's helper processes it started.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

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

void BM_StartToMainWindow(benchmark::State& state) {
  XClient x;
  if (!x.ok()) {
    state.SkipWithError("no X display (run under xvfb-run)");
    return;
  }
  Platform::Testing::TempDir dir("lyrvane_start_bench_");
  const fs::path bin = dir.dir() / "bin";
  fs::create_directories(bin);
  for (const char* name : {"lyrvane-desktop", "LyrvaneHook.so"})
    fs::copy_file(fs::path(LYRVANE_BIN_DIR) / name, bin / name);
  // The dictionaries, pages and word lists of this build, else those scripts/build.sh made:
  // every dictionary's view is made at the start.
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
  fs::create_directories(dir.dir() / "run");
  fs::permissions(dir.dir() / "run", fs::perms::owner_all);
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
