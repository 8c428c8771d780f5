// The one page every browser host loads: an empty document with the script through which
// C++ changes it and hears of its events (HtmlShellPage.js). The page is loaded as a data
// address, which the engine keeps in every history entry, navigation and message of every
// browser: the script stays out of it, compiled into the program as a resource, so each
// of those copies is a few hundred bytes instead of tens of kilobytes.
#include "controls/HtmlShellPage.h"

QString HtmlShellPage() {
  // The page runs this script and the channel's, nothing else: no script a dictionary's
  // HTML brings, no inline handler, no address outside the program's folder.
  return QStringLiteral(
             "<!DOCTYPE html>\n<html><head><meta charset='utf-8'>"
             "<meta http-equiv='Content-Security-Policy' content=\"") +
         ShellContentPolicy() +
         QStringLiteral(
             "\">"
             "<script data-shell src='qrc:///qtwebchannel/qwebchannel.js'></script>"
             "<script data-shell src='qrc:///lyrvane/HtmlShellPage.js'></script>"
             "</head><body></body></html>");
}

QString ShellContentPolicy() {
  return QStringLiteral(
      "default-src 'none'; script-src qrc:; style-src 'unsafe-inline' file: qrc:; "
      "img-src file: data: qrc:; font-src file: data: qrc:; base-uri file:; "
      "form-action 'none'");
}
