#include "app/UpdateCheck.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>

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

}  // namespace UpdateRules

CUpdateCheck::CUpdateCheck(QObject* parent) : QObject(parent) {}

QNetworkAccessManager* CUpdateCheck::Manager() {
  if (!_manager) _manager = new QNetworkAccessManager(this);
  return _manager;
}

bool CUpdateCheck::Start(const QString& site, bool automatic) {
  const QUrl url = UpdateRules::InfoUrl(site);
  if (url.isEmpty()) return false;
  QNetworkRequest request(url);
  // No redirect is followed: the answer must come from the update site itself.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::ManualRedirectPolicy);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  request.setTransferTimeout(_timeoutMs);
  QNetworkReply* reply = Manager()->get(request);
  // The network thread reads no further ahead than the cap: an answer without end would
  // otherwise pile up in memory faster than it is read, the abort waiting behind it.
  reply->setReadBufferSize(UpdateRules::kMaxBytes + 1);
  ++_running;

  // The state of this one check lives with its reply.
  auto body = std::make_shared<QByteArray>();
  auto tooLong = std::make_shared<bool>(false);
  auto* timer = new QTimer(reply);
  timer->setSingleShot(true);
  connect(timer, &QTimer::timeout, reply, &QNetworkReply::abort);
  timer->start(_timeoutMs);
  connect(reply, &QNetworkReply::readyRead, this, [reply, body, tooLong] {
    const QByteArray chunk = reply->read(UpdateRules::kMaxBytes + 1 - body->size());
    body->append(chunk);
    if (body->size() > UpdateRules::kMaxBytes) {
      *tooLong = true;
      reply->abort();
    }
  });
  ExceptionBoundary::ConnectGuarded(
      reply, &QNetworkReply::finished, this, [this, reply, body, tooLong, automatic] {
        reply->deleteLater();
        --_running;
        UpdateInfo info;
        QString error;
        bool ok = false;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (*tooLong)
          error = QStringLiteral("the answer is too long");
        else if (reply->error() != QNetworkReply::NoError)
          error = reply->errorString();
        else if (status != 200)
          error = QStringLiteral("the site answered %1").arg(status);
        else {
          body->append(reply->read(UpdateRules::kMaxBytes + 1 - body->size()));
          ok = UpdateRules::Parse(*body, info, &error);
        }
        emit finished(automatic, ok, info, error);
      });
  return true;
}
