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

// The web engine cannot start its sandbox for the root user and would then show no page at
// all; for root our pages (the program's own cards; links leave for the desktop's browser)
// run without it.
void allowPagesForRoot() {
  if (geteuid() != 0) return;
  const char* given = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
  std::string flags = given ? given : "";
  if (flags.find("--no-sandbox") != std::string::npos) return;
  flags += flags.empty() ? "--no-sandbox" : " --no-sandbox";
  setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
  allowPagesForRoot();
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
