// lyrvane-desktop: the desktop program. The command-line front end `lyrvane` starts it
// when run without a subcommand, so a one-shot query never loads the windowing libraries.
#include <unistd.h>

#include <QApplication>
#include <QQuickWindow>
#include <QStringList>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/LyrvaneApp.h"
#include "controls/ExceptionBoundary.h"
#include "platform/Heap.h"

namespace {

// Adds a flag for the web engine unless its name was given already.
void addEngineFlag(const std::string& name, const std::string& flag) {
  const char* given = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
  std::string flags = given ? given : "";
  if (flags.find(name) != std::string::npos) return;
  flags += flags.empty() ? flag : " " + flag;
  setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
}

void setEngineFlags() {
  // The web engine cannot start its sandbox for the root user and would then show no page
  // at all; for root our pages (the program's own cards; links leave for the desktop's
  // browser) run without it.
  if (geteuid() == 0) addEngineFlag("--no-sandbox", "--no-sandbox");
  // Every view loads only our own pages, and one view shows at a time: they share one
  // page process instead of one each, which saves most of the memory those take.
  addEngineFlag("--renderer-process-limit", "--renderer-process-limit=1");
  // The engine keeps a second, unsandboxed template process ready for helper services
  // that run here inside the program: it only holds memory (about 8 MB). The pages'
  // sandboxed one stays.
  addEngineFlag("--no-unsandboxed-zygote", "--no-unsandboxed-zygote");
  // Our pages run a little script of ours on a few events: the script engine's
  // optimizing compiler and the type feedback it records for it only hold memory.
  addEngineFlag("--js-flags", "--js-flags=--lite-mode");
}

// The web engine's threads in the program allocate little and seldom at once: two heap
// pools serve them and ours. A limit the user set through the system allocator's own
// variables stands.
void limitHeapPools() {
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  if (std::getenv("MALLOC_ARENA_MAX") || (tunables && std::strstr(tunables, "arena_max"))) return;
  Platform::Heap::limitProcessArenas(2);
}

// A GPU the windowing system's OpenGL can use: a DRI render node, or NVIDIA's own driver.
bool hasGpu() {
  std::error_code error;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", error))
    if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
  return std::filesystem::exists("/dev/nvidiactl", error);
}

// Without a GPU, OpenGL is drawn by the CPU, and merely making the context the web engine
// shares loads a shader compiler of about 60 MB into the program. Our pages are text, which
// the engine's software compositor draws as fast: the program then makes no OpenGL context
// at all. Returns whether it set the X11 variable, which is cleared once the application is
// made, so programs started from ours (a browser for a link) get their OpenGL back.
bool drawWithoutOpenGl() {
  // A graphics choice the user made stands.
  const char* backend = std::getenv("QT_QUICK_BACKEND");
  if (hasGpu() || std::getenv("QT_XCB_GL_INTEGRATION") || std::getenv("QSG_RHI_BACKEND") ||
      (backend && std::string(backend) != "software"))
    return false;
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  setenv("QT_XCB_GL_INTEGRATION", "none", 1);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  limitHeapPools();
  setEngineFlags();
  const bool noOpenGl = drawWithoutOpenGl();
  CGuardedApplication application(argc, argv);
  if (noOpenGl) unsetenv("QT_XCB_GL_INTEGRATION");
  QApplication::setApplicationName(QStringLiteral("Lyrvane"));
  QApplication::setDesktopFileName(QStringLiteral("lyrvane"));
  int result = 0;
  {
    CLyrvaneApp app;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (app.InitInstance(arguments)) result = QApplication::exec();
    app.ExitInstance();
  }
  return result;
}
