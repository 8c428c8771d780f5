// The one place where exceptions stop on their way out of the event loop. No exception
// may leave a slot, an event handler or a queued call: Qt's event delivery is not
// exception-safe. The application's notify() and every queued call made through
// PostGuarded catch here and hand the error to the reporter, as the query run reports a
// failed run: a critical-error message with the exception's text for the user (at most
// 255 characters). A cancelled operation (DictLib::COperationException) is no error and is
// dropped silently.
#pragma once

#include <QApplication>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <utility>

#include "dictlib/query/QueryOutputController.h"

namespace ExceptionBoundary {

using Reporter = std::function<void(DictLib::MessageType type, const QString& text)>;

// The reporter replaces the default one (standard error and a message box shown after
// the event); an empty one restores the default. Returns the previous reporter.
Reporter SetReporter(Reporter reporter);

// Reports the exception that is being handled (call inside a catch block). Never throws.
void ReportCurrent() noexcept;

// The text a caught exception is reported with: a fault of the program and a lack of
// memory in the user's words, an outside failure with its own text.
QString MessageText(const std::exception_ptr& error);

// Runs fn; false when it threw (the exception is then reported).
template <typename F>
bool Run(F&& fn) noexcept {
  try {
    std::forward<F>(fn)();
    return true;
  } catch (...) {
    ReportCurrent();
    return false;
  }
}

// A queued call to fn in context's thread, after the events already waiting (posted
// calls keep their order); dropped when context goes first.
template <typename F>
void PostGuarded(QObject* context, F fn) {
  QMetaObject::invokeMethod(
      context, [f = std::move(fn)]() mutable { Run(f); }, Qt::QueuedConnection);
}

// connect() with the slot run inside the boundary. Prefer it to relying on notify():
// an exception stopped before it unwinds through Qt's own frames leaks nothing of theirs.
template <typename Sender, typename Signal, typename F>
QMetaObject::Connection ConnectGuarded(Sender* sender, Signal signal, QObject* context, F fn) {
  return QObject::connect(sender, signal, context, [f = std::move(fn)](auto&&... args) mutable {
    Run([&] { f(std::forward<decltype(args)>(args)...); });
  });
}

}  // namespace ExceptionBoundary

// The application object of the program and of the GUI tests: every event, and so every
// slot called from one, is delivered inside the boundary, the last line behind the
// guarded connections and calls above.
class CGuardedApplication : public QApplication {
  Q_OBJECT
 public:
  CGuardedApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};
