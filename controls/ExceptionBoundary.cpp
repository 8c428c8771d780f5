#include "controls/ExceptionBoundary.h"

#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <new>
#include <stdexcept>

#include "dictlib/meter/OperationMeter.h"
#include "dictlib/query/QueryHtmlOutput.h"
#include "platform/Encoding.h"

namespace ExceptionBoundary {
namespace {

Reporter& reporter() {
  static Reporter r;
  return r;
}

void defaultReport(DictLib::MessageType, const QString& text) {
  std::fprintf(stderr, "lyrvane: %s\n", text.toUtf8().constData());
  // Shown after the event that failed, so no modal loop runs inside its handler.
  if (!QApplication::instance() || QApplication::closingDown()) return;
  QTimer::singleShot(0, [text] {
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), text);
  });
}

}  // namespace

Reporter SetReporter(Reporter r) { return std::exchange(reporter(), std::move(r)); }

QString MessageText(const std::exception_ptr& error) {
  QString text;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    // A fault of the program is told in the user's words, as a failed query tells it.
    text = QString::fromStdString(Platform::cp1251ToUtf8(DictLib::userTextOfException(e).c_str()));
  } catch (...) {
    text = QString::fromStdString(Platform::cp1251ToUtf8(
        DictLib::userTextOfException(std::logic_error("an exception of no known type")).c_str()));
  }
  if (text.size() > 255) text.truncate(255);
  return text;
}

void ReportCurrent() noexcept {
  try {
    const std::exception_ptr error = std::current_exception();
    if (!error) return;
    try {
      std::rethrow_exception(error);
    } catch (const DictLib::COperationException&) {
      return;  // the user stopped the operation
    } catch (...) {
    }
    const QString text = MessageText(error);
    if (reporter())
      reporter()(DictLib::MessageType::criticalError, text);
    else
      defaultReport(DictLib::MessageType::criticalError, text);
  } catch (...) {
    // The reporter itself failed (no memory for the text, say); nothing more can be done.
  }
}

}  // namespace ExceptionBoundary

CGuardedApplication::CGuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool CGuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ExceptionBoundary::ReportCurrent();
    return true;  // the event counts as handled: its handler has ended
  }
}
