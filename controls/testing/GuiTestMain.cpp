// The main of the GUI test programs: GoogleTest over one QApplication. Controls are tested
// on the offscreen platform (no X server) unless the caller chose a platform (the
// end-to-end programs run under xvfb-run on xcb). The environment is made private to the
// test run here, never in the program a user runs.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "controls/ExceptionBoundary.h"

namespace {

bool listingOnly(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return true;
  return false;
}

}  // namespace

// lsan_qt.supp, compiled in (with its terminating zero).
extern const unsigned char kLsanQtSuppressions[];

// Read by the sanitizers, whatever the environment of the test run holds. The web engine's
// own code deletes some objects through a base of another size, and the libraries that
// lsan_qt.supp names (not built with the sanitizers) keep global state to the end of the
// process; none of it is ours.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
extern "C" const char* __lsan_default_suppressions() {
  return reinterpret_cast<const char*>(kLsanQtSuppressions);
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests (CTest's discovery at build time) needs no window system.
  if (listingOnly(argc, argv)) return RUN_ALL_TESTS();

  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The web engine shares its GL contexts with the application.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  setenv("QT_LOGGING_RULES", "qt.qpa.*=false;*.debug=false;qt.webenginecontext=false", 0);
  // A runtime folder of our own (mode 0700), so parallel test programs share no sockets.
  std::string runtime = (std::filesystem::temp_directory_path() / "lyrvane-gui-XXXXXX").string();
  const bool ownRuntime = mkdtemp(runtime.data()) != nullptr;
  if (ownRuntime) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  // The web engine's sandbox cannot run as root; tests only turn it off there.
  if (geteuid() == 0) setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --log-level=3", 0);

  int result;
  {
    CGuardedApplication app(argc, argv);
    QApplication::setApplicationName("lyrvane-tests");
    // An exception that reaches the boundary fails the running test, unless the test
    // installs a reporter of its own.
    ExceptionBoundary::SetReporter([](DictLib::MessageType, const QString& text) {
      ADD_FAILURE() << "exception reached the boundary: " << text.toStdString();
    });
    result = RUN_ALL_TESTS();
  }
  if (ownRuntime) {
    std::error_code ignored;
    std::filesystem::remove_all(runtime, ignored);
  }
  return result;
}
