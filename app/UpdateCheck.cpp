#include "app/UpdateCheck.h"

#include <QRegularExpression>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <cstring>
#include <memory>

#include "controls/ExceptionBoundary.h"

namespace UpdateRules {

namespace {

// Plain http is for a test site on this machine, named as tests and people name it; the
// other spellings of the loopback address (127.1, 2130706433, 0x7f000001, a mapped IPv6
// address) are refused, so no setting passes as local by a spelling a reader would miss.
bool isPlainLoopback(const QString& site) {
  const QString text = site.toLower();
  for (const char* host : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
    const QLatin1String start(host);
    if (!text.startsWith(start)) continue;
    const QChar next = text.size() > start.size() ? text[start.size()] : QLatin1Char('/');
    if (next == QLatin1Char(':') || next == QLatin1Char('/')) return true;
  }
  return false;
}

}  // namespace

QUrl SiteUrl(const QString& site) {
  const QString text = site.trimmed();
  if (text.isEmpty()) return {};
  QUrl url(text, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() ||
      url.hasFragment())
    return {};
  const QString scheme = url.scheme().toLower();
  if (scheme != QLatin1String("https") &&
      !(scheme == QLatin1String("http") && isPlainLoopback(text)))
    return {};
  QString path = url.path();
  while (path.endsWith(QLatin1Char('/'))) path.chop(1);
  url.setPath(path);
  return url;
}

QUrl InfoUrl(const QString& site) {
  QUrl url = SiteUrl(site);
  if (url.isEmpty()) return {};
  url.setPath(url.path() + QStringLiteral("/lyrvane_info.txt"));
  return url;
}

bool IsSafePage(const QString& page) {
  static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9._/-]+$"));
  return allowed.match(page).hasMatch() && !page.contains(QLatin1String("..")) &&
         !page.contains(QLatin1String("//")) && !page.startsWith(QLatin1Char('/'));
}

QUrl PageUrl(const QString& site, const QString& page) {
  QUrl url = SiteUrl(site);
  const QString name = page.isEmpty() ? QStringLiteral("history.htm") : page;
  if (url.isEmpty() || !IsSafePage(name)) return {};
  url.setPath(url.path() + QLatin1Char('/') + name);
  // The page stays on the update site, whatever the path held.
  if (url.host() != SiteUrl(site).host()) return {};
  return url;
}

bool IsVersion(const QString& text) {
  static const QRegularExpression version(
      QStringLiteral("^(\\d{1,5})\\.(\\d{1,5})\\.(\\d{1,5})\\.(\\d{1,5})$"));
  const QRegularExpressionMatch m = version.match(text);
  if (!m.hasMatch()) return false;
  for (int i = 1; i <= 4; ++i)
    if (m.captured(i).toUInt() > 65535) return false;
  return true;
}

bool Parse(const QByteArray& body, UpdateInfo& info, QString* why) {
  auto fail = [why](const char* text) {
    if (why) *why = QString::fromLatin1(text);
    return false;
  };
  if (body.size() > kMaxBytes) return fail("the answer is too long");
  if (body.contains('\0')) return fail("the answer is not text");
  const int end = body.indexOf('\n');
  const QString line = QString::fromUtf8(end < 0 ? body : body.left(end)).simplified();
  if (line.isEmpty()) return fail("the answer is empty");
  const QStringList items = line.split(QLatin1Char('|'));
  UpdateInfo parsed;
  parsed.version = items.value(0).trimmed();
  parsed.page = items.value(1).trimmed();
  parsed.message = items.value(2).trimmed();
  if (!IsVersion(parsed.version)) return fail("the version is not four numbers");
  if (!parsed.page.isEmpty() && !IsSafePage(parsed.page))
    return fail("the page is not a plain path on the update site");
  for (const QChar c : parsed.message)
    if (c.category() == QChar::Other_Control) return fail("the message holds control characters");
  info = parsed;
  return true;
}

AnswerReader::State AnswerReader::Fail(const char* why) {
  _why = QString::fromLatin1(why);
  _line.clear();
  _body.clear();
  return _state = State::failed;
}

bool AnswerReader::TakeStatusLine(const QByteArray& line) {
  static const QRegularExpression status(QStringLiteral("^HTTP/1\\.[01] ([1-5][0-9][0-9])( .*)?$"));
  const QRegularExpressionMatch m = status.match(QString::fromLatin1(line));
  if (!m.hasMatch()) return false;
  _status = m.captured(1).toInt();
  return true;
}

bool AnswerReader::TakeHeader(const QByteArray& line) {
  if (++_headers > kMaxHeaders) {
    Fail("the answer has too many headers");
    return false;
  }
  const int colon = line.indexOf(':');
  if (colon <= 0) return true;  // a folded or odd line says nothing this reader needs
  const QByteArray name = line.left(colon).trimmed().toLower();
  const QByteArray value = line.mid(colon + 1).trimmed();
  if (name == "content-length") {
    bool ok = false;
    const qint64 length = value.size() <= 18 ? value.toLongLong(&ok) : -1;
    if (!ok || length < 0 || (_length >= 0 && _length != length)) {
      Fail("the answer's length does not read");
      return false;
    }
    if (length > kMaxBytes) {
      Fail("the answer is too long");
      return false;
    }
    _length = length;
  } else if ((name == "transfer-encoding" || name == "content-encoding") &&
             value.toLower() != "identity") {
    // Asked for as HTTP/1.0 with no encoding accepted: a coded answer is not this file.
    Fail("the answer is coded");
    return false;
  }
  return true;
}

AnswerReader::State AnswerReader::Feed(const char* data, qint64 size) {
  qint64 at = 0;
  while (at < size && (_state == State::statusLine || _state == State::headers)) {
    const char* newline =
        static_cast<const char*>(std::memchr(data + at, '\n', std::size_t(size - at)));
    const qint64 end = newline ? newline - data : size;
    _line.append(data + at, end - at);
    at = newline ? end + 1 : size;
    if (_state == State::statusLine ? _line.size() > kMaxStatusLine
                                    : _headBytes + _line.size() > kMaxHeaderBytes)
      return Fail(_state == State::statusLine ? "the status line is too long"
                                              : "the headers are too long");
    if (!newline) break;
    QByteArray line = std::move(_line);
    _line.clear();
    if (line.endsWith('\r')) line.chop(1);
    if (_state == State::statusLine) {
      if (!TakeStatusLine(line)) return Fail("the answer is not HTTP");
      _state = State::headers;
      continue;
    }
    _headBytes += line.size() + 1;
    if (!line.isEmpty()) {
      if (!TakeHeader(line)) return _state;
      continue;
    }
    // The head is read. Another status than 200 is the whole answer: its body is not read.
    if (_status != 200 || _length == 0) return _state = State::done;
    _state = State::body;
  }
  if (_state == State::body && at < size) {
    const qint64 limit = _length >= 0 ? _length : kMaxBytes + 1;
    _body.append(data + at, std::min(size - at, limit - _body.size()));
    if (_body.size() > kMaxBytes) return Fail("the answer is too long");
    if (_length >= 0 && _body.size() == _length) _state = State::done;
  }
  return _state;
}

AnswerReader::State AnswerReader::End() {
  if (_state == State::statusLine || _state == State::headers)
    return Fail("the answer ends before its body");
  if (_state == State::body) {
    if (_length >= 0 && _body.size() < _length) return Fail("the answer is cut short");
    _state = State::done;
  }
  return _state;
}

qint64 AnswerReader::Wanted() const {
  switch (_state) {
    case State::statusLine:
      return kMaxStatusLine + 1 - _line.size();
    case State::headers:
      return kMaxHeaderBytes + 1 - _headBytes - _line.size();
    case State::body:
      return (_length >= 0 ? _length : kMaxBytes + 1) - _body.size();
    default:
      return 0;
  }
}

}  // namespace UpdateRules

namespace {

// The bytes a connection reads ahead of the check: the socket takes no more from the
// system, and the site's sending stalls behind them.
constexpr qint64 kReadAhead = 4096;

// One check: its connection, its answer, its deadline.
struct Check {
  QTcpSocket* socket = nullptr;
  QTimer* timer = nullptr;
  UpdateRules::AnswerReader reader;
  qint64 bytesRead = 0;
  bool ended = false;
};

}  // namespace

CUpdateCheck::CUpdateCheck(QObject* parent) : QObject(parent) {}

bool CUpdateCheck::Start(const QString& site, bool automatic) {
  const QUrl url = UpdateRules::InfoUrl(site);
  if (url.isEmpty()) return false;
  const bool tls = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
  if (tls && !QSslSocket::supportsSsl()) return false;
  auto check = std::make_shared<Check>();
  // Plain sockets: no proxy, no cache and no redirect stands between the check and the
  // update site, and nothing reads on behind the check's back.
  check->socket = tls ? new QSslSocket(this) : new QTcpSocket(this);
  check->socket->setReadBufferSize(kReadAhead);
  check->timer = new QTimer(check->socket);
  check->timer->setSingleShot(true);
  ++_running;

  // Ends the check once: the connection is closed at once (unread bytes and all), and the
  // answer, if whole and well formed, is reported.
  auto end = [this, check, automatic](const QString& failure) {
    if (check->ended) return;
    check->ended = true;
    check->timer->stop();
    check->socket->abort();
    check->socket->deleteLater();
    --_running;
    _lastBytesRead = check->bytesRead;
    const UpdateRules::AnswerReader& r = check->reader;
    UpdateInfo info;
    QString error = failure;
    bool ok = false;
    if (!error.isEmpty()) {
      // The connection failed or the time ran out: that is the reason told.
    } else if (r.state() != UpdateRules::AnswerReader::State::done) {
      error = r.why();
    } else if (r.status() != 200) {
      error = QStringLiteral("the site answered %1").arg(r.status());
    } else {
      ok = UpdateRules::Parse(r.body(), info, &error);
    }
    ExceptionBoundary::Run([&] { emit finished(automatic, ok, info, error); });
  };
  // Takes what the connection holds, never more than the answer's present phase wants.
  auto read = [check]() {
    using State = UpdateRules::AnswerReader::State;
    char buffer[kReadAhead];
    while (check->socket->isOpen() && check->reader.state() != State::done &&
           check->reader.state() != State::failed) {
      const qint64 n = check->socket->read(
          buffer, std::min<qint64>(sizeof buffer, std::max<qint64>(1, check->reader.Wanted())));
      if (n <= 0) break;
      check->bytesRead += n;
      check->reader.Feed(buffer, n);
    }
    return check->reader.state() == State::done || check->reader.state() == State::failed;
  };

  const QByteArray request =
      "GET " + url.path(QUrl::FullyEncoded).toLatin1() +
      " HTTP/1.0\r\nHost: " + url.authority(QUrl::FullyEncoded).toLatin1() +
      "\r\nUser-Agent: Lyrvane\r\nAccept: text/plain\r\nConnection: close\r\n\r\n";
  auto send = [check, request] { check->socket->write(request); };
  if (tls)
    connect(static_cast<QSslSocket*>(check->socket), &QSslSocket::encrypted, this, send);
  else
    connect(check->socket, &QTcpSocket::connected, this, send);
  connect(check->socket, &QTcpSocket::readyRead, this, [read, end] {
    if (read()) end(QString());
  });
  // The site's end of the answer: what is still buffered is read, then the answer ends.
  auto closed = [check, read, end] {
    if (!read()) check->reader.End();
    end(QString());
  };
  connect(check->socket, &QTcpSocket::disconnected, this, closed);
  connect(check->socket, &QTcpSocket::errorOccurred, this,
          [check, closed, end](QAbstractSocket::SocketError error) {
            if (error == QAbstractSocket::RemoteHostClosedError)
              closed();
            else
              end(check->socket->errorString());
          });
  connect(check->timer, &QTimer::timeout, this,
          [end] { end(QStringLiteral("the site did not answer in time")); });
  check->timer->start(_timeoutMs);
  const quint16 port = quint16(url.port(tls ? 443 : 80));
  if (tls)
    static_cast<QSslSocket*>(check->socket)->connectToHostEncrypted(url.host(), port);
  else
    check->socket->connectToHost(url.host(), port);
  return true;
}
