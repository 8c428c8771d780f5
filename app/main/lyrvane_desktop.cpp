// lyrvane-desktop: the desktop program. The command-line front end `lyrvane` starts it
// when run without a subcommand, so a one-shot query never loads the windowing libraries.
#include <unistd.h>

#include <QApplication>
#include <QStringList>
#include <cstdlib>
#include <string>

#include "app/LyrvaneApp.h"
#include "controls/ExceptionBoundary.h"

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
}

}  // namespace

int main(int argc, char** argv) {
  setEngineFlags();
  CGuardedApplication application(argc, argv);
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
