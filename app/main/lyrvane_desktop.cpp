// lyrvane-desktop: the desktop program. The command-line front end `lyrvane` starts it
// when run without a subcommand, so a one-shot query never loads the windowing libraries.
#include <QApplication>
#include <QStringList>

#include "app/LyrvaneApp.h"
#include "controls/ExceptionBoundary.h"

int main(int argc, char** argv) {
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
