// Looking for a newer version: the update site's "lyrvane_info.txt" names on its first
// line the latest version, the page to open for it and a message ("4.0.0.0|new.htm|..."),
// separated by "|". Every check runs on the UI thread's event loop as an asynchronous
// request of its own, over a connection of its own that this object reads itself: every
// phase of the answer (status line, headers, body) is bounded in bytes, the whole check
// in time, and a check that ends for any reason closes its connection at once, so a
// hostile site cannot keep anything reading. What comes back is small and strictly
// checked before anything of it is stored, shown or opened.
#pragma once

#include <QByteArray>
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
// The status line and the header block: a real site's answer head is a few hundred bytes.
constexpr qint64 kMaxStatusLine = 256;
constexpr qint64 kMaxHeaderBytes = 8192;
constexpr int kMaxHeaders = 64;
constexpr int kTimeoutMs = 20000;

// The answer of an HTTP/1.0 GET as it arrives, bounded in every phase: the status line,
// the header lines, then the body up to its Content-Length or the connection's end. No
// phase keeps more than its bound; past it the answer is refused.
class AnswerReader {
 public:
  enum class State { statusLine, headers, body, done, failed };

  // Takes the next bytes; the state tells whether more are wanted.
  State Feed(const char* data, qint64 size);
  // The site closed the connection.
  State End();
  // How many bytes the reader takes at most in its present phase: what a read may ask for.
  qint64 Wanted() const;

  State state() const { return _state; }
  int status() const { return _status; }
  const QByteArray& body() const { return _body; }
  const QString& why() const { return _why; }

 private:
  State Fail(const char* why);
  bool TakeStatusLine(const QByteArray& line);
  bool TakeHeader(const QByteArray& line);

  State _state = State::statusLine;
  QByteArray _line;  // the head line being read
  qint64 _headBytes = 0;
  int _headers = 0;
  int _status = 0;
  qint64 _length = -1;  // Content-Length, -1 when not given
  QByteArray _body;
  QString _why;
};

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
  // The bytes the last check took from its connection (what a hostile site got in).
  qint64 LastBytesRead() const { return _lastBytesRead; }

 signals:
  // One check ended: `ok` with a valid answer in `info`, else `error` tells why.
  void finished(bool automatic, bool ok, const UpdateInfo& info, const QString& error);

 private:
  int _running = 0;
  qint64 _lastBytesRead = 0;
  int _timeoutMs = UpdateRules::kTimeoutMs;
};
