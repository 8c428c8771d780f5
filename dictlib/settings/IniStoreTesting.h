// Test support for code that uses the process-wide ini store: the store of every test
// program that includes this header lies in a temporary folder, never beside the
// program; and a test can run its own body again in a fresh process, to see what the
// settings write at exit.
//
// Include from *_test.cpp files only.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "dictlib/settings/IniSettings.h"
#include "platform/Encoding.h"

namespace DictLib::IniTesting {

inline constexpr char kIniDirVariable[] = "LYRVANE_TEST_INI_DIR";
inline constexpr char kIniChildVariable[] = "LYRVANE_TEST_INI_CHILD";

// Made before main, so before any store: points the store at the folder named by the
// environment (a child run) or at a new temporary folder, removed after the store has
// written its file at exit.
class TempIniFolder {
 public:
  TempIniFolder() {
    if (const char* given = std::getenv(kIniDirVariable)) {
      _dir = given;
    } else {
      _dir =
          std::filesystem::temp_directory_path() / ("lyrvane_store_" + std::to_string(::getpid()));
      std::filesystem::create_directories(_dir);
      _owned = true;
    }
    setIniStoreDirectory(Platform::utf8ToUtf16(_dir.string()));
  }
  ~TempIniFolder() {
    std::error_code ignored;
    if (_owned) std::filesystem::remove_all(_dir, ignored);
  }
  const std::filesystem::path& path() const { return _dir; }

 private:
  std::filesystem::path _dir;
  bool _owned = false;
};

inline TempIniFolder tempIniFolder;

inline std::string readFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// True inside the process that runTestInChild started.
inline bool isChildRun() { return std::getenv(kIniChildVariable) != nullptr; }

// Runs the current test again in a new process of this program whose store lies in
// `dir`; the test's body sees isChildRun(). Returns the child's exit code, -1 when it
// did not exit normally.
inline int runTestInChild(const std::filesystem::path& dir) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string filter =
      std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv(kIniDirVariable, dir.c_str(), 1);
    ::setenv(kIniChildVariable, "1", 1);
    if (!std::freopen((dir / "child.log").c_str(), "w", stdout)) ::_exit(126);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, filter.data(), nullptr};
    ::execv(self, argv);
    ::_exit(127);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code != 0) std::printf("%s", readFileBytes(dir / "child.log").c_str());
  std::filesystem::remove(dir / "child.log");
  return code;
}

// A fixture whose tests run their bodies in a child (runTestInChild) over a fresh
// folder `dir`, made and removed by the parent.
class ChildStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("lyrvane_child_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    if (!isChildRun()) std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    if (!isChildRun()) std::filesystem::remove_all(dir);
  }
  std::string iniBytes() const { return readFileBytes(dir / "Lyrvane.ini"); }
  void writeIni(const std::string& bytes) const {
    std::ofstream(dir / "Lyrvane.ini", std::ios::binary) << bytes;
  }
  // In the child: ends it with the test's verdict, running the exit-time saves.
  [[noreturn]] static void exitChild() { std::exit(HasFailure() ? 1 : 0); }

  std::filesystem::path dir;
};

}  // namespace DictLib::IniTesting
