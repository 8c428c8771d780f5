// Looking for a newer version: the update site's "lyrvane_info.txt" names on its first
// line the latest version, the page to open for it and a message ("4.0.0.0|new.htm|..."),
// separated by "|". Every check runs on the UI thread's event loop as an asynchronous
// request of its own, with a time-out; what comes back is small and strictly checked
// before anything of it is stored, shown or opened.
#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

struct UpdateInfo {
  QString version;  // four numbers
  QString page;     // a relative path on the update site; empty for the default page
  QString message;  // plain text, escaped wherever it is shown as HTML
};

namespace UpdateRules {
// The most the info file may hold; a longer answer is no answer.
constexpr qint64 kMaxBytes = 4096;
constexpr int kTimeoutMs = 20000;

// The update site as an address: https, or http on the loopback host written
// "127.0.0.1", "localhost" or "[::1]" (a local test site); nothing else. Empty when the setting is
// empty or not such an address.
QUrl SiteUrl(const QString& site);
// The info file's address on the site; empty when the site is not acceptable.
QUrl InfoUrl(const QString& site);
// Letters, digits, ".", "_", "-" and "/"; no "..", no "//", no leading "/" or scheme.
bool IsSafePage(const QString& page);
// The page's address on the site ("history.htm" for an empty page); empty when either
// is not acceptable.
QUrl PageUrl(const QString& site, const QString& page);
// Exactly four decimal numbers of at most 5 digits, each below 65536.
bool IsVersion(const QString& text);
// The first line of the answer, spaces collapsed, split at "|". False (and `why`) for an
// empty or malformed answer: then nothing of it may be used.
bool Parse(const QByteArray& body, UpdateInfo& info, QString* why = nullptr);
}  // namespace UpdateRules

class CUpdateCheck : public QObject {
  Q_OBJECT
 public:
  explicit CUpdateCheck(QObject* parent);

  // Starts one check of the site's info file; false when the site is not acceptable.
  // Checks already running go on and report on their own.
  bool Start(const QString& site, bool automatic);
  int RunningCount() const { return _running; }
  // The time a check may take (for checks started after the call).
  void SetTimeout(int ms) { _timeoutMs = ms; }

 signals:
  // One check ended: `ok` with a valid answer in `info`, else `error` tells why.
  void finished(bool automatic, bool ok, const UpdateInfo& info, const QString& error);

 private:
  QNetworkAccessManager* Manager();

  QPointer<QNetworkAccessManager> _manager;
  int _running = 0;
  int _timeoutMs = UpdateRules::kTimeoutMs;
};
