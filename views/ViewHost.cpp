/*
 * Supplies the default behaviour of IViewHost that needs Qt widgets: showing a control bar and the
 * message boxes, all parented to GetMainWindow(), which is null in the base class.
 */
#include "views/ViewHost.h"

#include <QMessageBox>
#include <QWidget>

// A null bar is ignored.
void IViewHost::ShowControlBar(QWidget* bar, bool show) {
  if (bar) bar->setVisible(show);
}

// The default button is No, so Esc or Enter without a choice answers false.
bool IViewHost::AskYesNo(const QString& text) {
  return QMessageBox::warning(GetMainWindow(), QStringLiteral("Lyrvane"), text,
                              QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) == QMessageBox::Yes;
}

bool IViewHost::AskOkCancel(const QString& text) {
  return QMessageBox::warning(GetMainWindow(), QStringLiteral("Lyrvane"), text,
                              QMessageBox::Ok | QMessageBox::Cancel,
                              QMessageBox::Ok) == QMessageBox::Ok;
}

void IViewHost::ReportError(const QString& text) {
  QMessageBox::critical(GetMainWindow(), QStringLiteral("Lyrvane"), text);
}

// One function-local static, made on first use and shared by every view created without a host.
IViewHost& IViewHost::Default() {
  static IViewHost host;
  return host;
}
