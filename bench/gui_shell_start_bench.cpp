// The desktop program from process start to its main window shown on the X display (run
// under xvfb-run), started from a program folder of its own with private user folders,
// as a user starts it. The resident memory of the program once its window is shown is
// reported as a counter (kB).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
  // The dictionaries of this build, else those scripts/run.sh built.
  for (const char* name : {"rus_rhymes.dic", "rus_morph.dic", "rus_phonetic.dic"})
    for (const char* folder : {LYRVANE_BIN_DIR, LYRVANE_RELEASE_BIN_DIR})
      if (fs::exists(fs::path(folder) / name) && !fs::exists(bin / name))
        fs::create_symlink(fs::path(folder) / name, bin / name);
  fs::create_directories(dir.dir() / "run");
  fs::permissions(dir.dir() / "run", fs::perms::owner_all);
  const std::string program = (bin / "lyrvane-desktop").string();
  const std::string runtime = (dir.dir() / "run").string();
  const std::string config = (dir.dir() / "config").string();

  long rss = 0;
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
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!shown) {
      state.SkipWithError("the main window did not show");
      break;
    }
  }
  state.counters["rss_kB"] = double(rss);
}
BENCHMARK(BM_StartToMainWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15)
    ->Repetitions(3)
    ->ReportAggregatesOnly(false);

}  // namespace

BENCHMARK_MAIN();
