/*
 * Tests the update check at three levels. UpdateRules parses the site's answer, builds the info
 * and page addresses, and reads HTTP answers within bounds whether fed whole or byte by byte. The
 * app settings compare versions, and CMainFrame and CUpdateCheck run real checks against a local
 * server. TestSite answers every request with one configurable body and status, or stays silent;
 * EndlessSite keeps one phase of an answer going. The fixture points the shared settings singleton
 * at the local site before each test and clears the address after it, so any test that changes the
 * settings has to put them back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <fstream>

#include "app/MainFrame.h"
#include "app/UpdateCheck.h"
#include "app/testing/EndlessSite.h"
#include "appdata/AppSettings.h"
#include "dictlib/settings/IniStoreTesting.h"

namespace {

TEST(UpdateRules, OnlyPlainAnswersAndAddressesOnTheUpdateSitePass) {
  struct Case {
    const char* body;
    bool ok;
  };
  // Only the bodies marked true parse. The version needs exactly four numeric parts, and a part of
  // 65536 or a letter is refused. The page must be relative, with no parent step, scheme, leading
  // slash or query. A control character refuses the whole answer, text after the first line is
  // ignored, and spaces around the fields are trimmed.
  const Case answers[] = {
      {"4.0.0.0|new/page-1.htm|Вышла новая версия\nignored", true},
      {"  4.0.0.0  |  |  ", true},
      {"4.0.0.0", true},
      {"", false},
      {"\n4.0.0.0", false},
      {"4.0", false},
      {"4.0.0.0.1", false},
      {"4.0.0.65536", false},
      {"4.0.0.x", false},
      {"4.0.0.0|../secret.htm", false},
      {"4.0.0.0|http://evil.example/", false},
      {"4.0.0.0|//evil.example/x", false},
      {"4.0.0.0|/etc/passwd", false},
      {"4.0.0.0|page.htm?x=1", false},
      {"4.0.0.0|javascript:alert(1)", false},
      {"4.0.0.0|p.htm|bell\a", false},
  };
  for (const Case& c : answers) {
    UpdateInfo info;
    EXPECT_EQ(UpdateRules::Parse(QByteArray(c.body), info), c.ok) << c.body;
  }
  UpdateInfo info;
  // A full answer splits at the bars into version, page and message, and the message keeps its
  // markup as given.
  ASSERT_TRUE(UpdateRules::Parse("4.1.2.3|a/b.htm|<b>Новое</b>", info));
  EXPECT_EQ(info.version, QStringLiteral("4.1.2.3"));
  EXPECT_EQ(info.page, QStringLiteral("a/b.htm"));
  EXPECT_EQ(info.message, QStringLiteral("<b>Новое</b>"));
  // One byte over kMaxBytes is refused whatever the content.
  EXPECT_FALSE(UpdateRules::Parse(QByteArray(UpdateRules::kMaxBytes + 1, '1'), info));

  struct Site {
    const char* site;
    const char* info;
  };
  const Site sites[] = {
      {"https://lyrvane.example", "https://lyrvane.example/lyrvane_info.txt"},
      {"https://lyrvane.example/updates/", "https://lyrvane.example/updates/lyrvane_info.txt"},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080/lyrvane_info.txt"},
      {"http://localhost", "http://localhost/lyrvane_info.txt"},
      {"http://[::1]:81/", "http://[::1]:81/lyrvane_info.txt"},
      // The loopback address in spellings a reader would not take for it.
      {"http://2130706433", ""},
      {"http://0x7f000001", ""},
      {"http://127.1", ""},
      {"http://[::ffff:127.0.0.1]", ""},
      {"http://127.0.0.1.evil.example", ""},
      {"http://localhost.evil.example", ""},
      {"", ""},
      {"http://lyrvane.example", ""},
      {"ftp://lyrvane.example", ""},
      {"file:///etc", ""},
      {"https://user:pw@lyrvane.example", ""},
      {"https://lyrvane.example/?q=1", ""},
  };
  for (const Site& s : sites)
    EXPECT_EQ(UpdateRules::InfoUrl(QString::fromUtf8(s.site)).toString(), QString::fromUtf8(s.info))
        << s.site;
  // An empty page falls back to history.htm on the site; a parent step gives an empty URL.
  EXPECT_EQ(UpdateRules::PageUrl("https://lyrvane.example", QString()).toString(),
            QStringLiteral("https://lyrvane.example/history.htm"));
  EXPECT_TRUE(UpdateRules::PageUrl("https://lyrvane.example", "../x").isEmpty());
}

TEST(UpdateRules, AnnouncedVersionsAreComparedNumberByNumber) {
  struct Case {
    const char* running;
    const char* announced;
    const char* shown;  // empty: not newer
  };
  const Case cases[] = {
      {"3.8.0.0", "3.7.5.0", ""},      {"3.8.0.0", "4.0.0.0", "4.0"},
      {"3.8.0.0", "3.8.1.0", "3.8.1"}, {"3.8.0.0", "3.8.0.0", ""},
      {"3.8.0.0", "3.10.0.0", "3.10"}, {"3.8.0.0", "3.8.0.1", "3.8.0.1"},
      {"3.8.0.0", "4.0", ""},          {"3.8.0.0", "", ""},
      {"3.8.0.0", "4.0.0.0.0", ""},    {"3.8", "4.0.0.0", ""},
  };
  LyrvaneAppSettings& s = GetAppSettings();
  // The singleton is shared with the other tests, so the stored version is kept and put back at
  // the end.
  const CoreLib::StrEx kept = s.LastAppVersion;
  for (const Case& c : cases) {
    s.LastAppVersion = c.announced;
    EXPECT_EQ(s.CompareAppVersionsWith(c.running), CoreLib::StrEx(c.shown))
        << c.running << " / " << c.announced;
  }
  s.LastAppVersion = kept;
}

// An update site on the loopback address that answers every request with one body.
class TestSite : public QTcpServer {
 public:
  QByteArray body;
  int status = 200;
  bool silent = false;
  // Counts every request whose head arrived, whether it was answered or not.
  int requests = 0;
  TestSite() {
    listen(QHostAddress::LocalHost);
    connect(this, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, s, [this, s] {
          // Reacts only to a read holding the end of the request head; any request body is
          // ignored.
          if (!s->readAll().contains("\r\n\r\n")) return;
          ++requests;
          // A silent site keeps the connection open without answering, so the client waits for its
          // own time-out.
          if (silent) return;
          // Content-Length and Connection: close let the client end the body at the stated length.
          // The reason phrase is a fixed letter.
          s->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: " +
                   QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
          s->disconnectFromHost();
        });
      }
    });
  }
  QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
};

class UpdateCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LyrvaneAppSettings& s = GetAppSettings();
    s.UpdateSiteURL = _site.url().toUtf8().constData();
    // Each test starts with no stored version and no last check date, so any stored value comes
    // from the check under test.
    s.LastAppVersion = "";
    s.AppUpdatePageURL = "history.htm";
    s.BalloonUpdateMessage = "";
    s.CheckUpdateLastDate = DictLib::TimeStamp();
    CMainFrame::Options options;
    // No file is found, and each URL the frame would open is recorded so the tests can count them.
    options.fileCheck = [](const CoreLib::StrEx&) { return false; };
    options.openUrl = [this](const QUrl& url) { _opened.push_back(url); };
    _frame = std::make_unique<CMainFrame>(options);
  }
  void TearDown() override { GetAppSettings().UpdateSiteURL = ""; }

  // Runs one user's check; true when the frame handled its answer.
  bool check(bool automatic) {
    // The spy is attached before the start. If the signal was already emitted inside
    // StartUpdateCheck, wait runs its full ten seconds and the count still reports it.
    QSignalSpy handled(_frame.get(), &CMainFrame::updateHandled);
    if (!_frame->StartUpdateCheck(automatic)) return false;
    return handled.wait(10000) || handled.count() > 0;
  }

  TestSite _site;
  std::vector<QUrl> _opened;
  std::unique_ptr<CMainFrame> _frame;
};

TEST_F(UpdateCheckTest, ANewerVersionIsAnnouncedAndItsPageOpenedOnTheUsersCommand) {
  // The message carries a script tag, and the second line should be dropped.
  _site.body = "99.0.0.0|news/v99.htm|<script>x</script> вышла\nsecond line";
  ASSERT_TRUE(check(false));
  LyrvaneAppSettings& s = GetAppSettings();
  EXPECT_TRUE(s.IsNewerAppVersionAvailable());
  EXPECT_EQ(s.CompareAppVersions(), CoreLib::StrEx("99.0"));
  EXPECT_TRUE(s.CheckUpdateLastDate.isPlausible());
  ASSERT_EQ(_opened.size(), 1u);
  // The page resolves against the site's address.
  EXPECT_EQ(_opened[0], QUrl(_site.url() + "/news/v99.htm"));
  // The message reaches the about page escaped.
  const QString news = _frame->UpdateNewsHtml();
  EXPECT_TRUE(news.contains(QStringLiteral("99.0")));
  EXPECT_FALSE(news.contains(QStringLiteral("<script>")));
  EXPECT_TRUE(news.contains(QStringLiteral("&lt;script&gt;")));

  // An automatic check announces without opening anything.
  _opened.clear();
  ASSERT_TRUE(check(true));
  EXPECT_TRUE(_opened.empty());
}

TEST_F(UpdateCheckTest, AMalformedOrHostileAnswerStoresAndOpensNothing) {
  // Each body is refused for its own reason: an absolute page address, a parent-step page, a
  // two-part version, markup, 5000 nines, and nothing at all. The check still ends handled, but it
  // stores no version and opens nothing.
  const QByteArray answers[] = {
      "99.0.0.0|https://evil.example/x.htm|",
      "99.0.0.0|../../etc/passwd",
      "99.0|x.htm",
      "<html>not found</html>",
      QByteArray(5000, '9'),
      "",
  };
  for (const QByteArray& body : answers) {
    _site.body = body;
    ASSERT_TRUE(check(false)) << body.left(40).constData();
    EXPECT_TRUE(_opened.empty()) << body.left(40).constData();
    EXPECT_TRUE(GetAppSettings().LastAppVersion.isEmpty()) << body.left(40).constData();
  }
  // An error page of the site counts as no answer.
  _site.body = "99.0.0.0|x.htm";
  // A 404 with an acceptable body opens nothing, yet the last check date is set, so the error page
  // counts as a check made.
  _site.status = 404;
  ASSERT_TRUE(check(false));
  EXPECT_TRUE(_opened.empty());
  EXPECT_TRUE(GetAppSettings().CheckUpdateLastDate.isPlausible());
}

TEST_F(UpdateCheckTest, NoSiteNoCheckAndNoTimer) {
  // With no site address neither a check nor a timer starts. Once the address is back the timer is
  // scheduled, and scheduling sends no request.
  GetAppSettings().UpdateSiteURL = "";
  EXPECT_FALSE(_frame->StartUpdateCheck(false));
  EXPECT_FALSE(_frame->ScheduleUpdateCheck());
  GetAppSettings().UpdateSiteURL = _site.url().toUtf8().constData();
  EXPECT_TRUE(_frame->ScheduleUpdateCheck());
  EXPECT_TRUE(_frame->IsUpdateTimerActive());
  EXPECT_EQ(_site.requests, 0);
}

TEST_F(UpdateCheckTest, EachCheckKeepsItsOwnState) {
  // The first answer takes its time; a second check meanwhile gets its own answer.
  CUpdateCheck check(_frame.get());
  std::vector<std::pair<bool, bool>> results;
  QObject::connect(&check, &CUpdateCheck::finished,
                   [&](bool automatic, bool ok, const UpdateInfo&, const QString&) {
                     results.push_back({automatic, ok});
                   });
  // The first request, automatic, gets no answer and stays running.
  _site.silent = true;
  ASSERT_TRUE(check.Start(_site.url(), true));
  ASSERT_TRUE(QTest::qWaitFor([&] { return _site.requests == 1; }, 10000));
  _site.silent = false;
  _site.body = "1.0.0.0";
  ASSERT_TRUE(check.Start(_site.url(), false));
  // The second request, made by the user, finishes first as (false, true), while the first is
  // still counted as running.
  ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == 1; }, 10000));
  EXPECT_EQ(results[0], std::make_pair(false, true));
  EXPECT_EQ(check.RunningCount(), 1);
  // The silent one ends by its time-out, reported as its own (automatic) failure.
  check.SetTimeout(50);
  _site.silent = true;
  // A third automatic request to the silent site starts after the shorter time-out is set; the
  // next result must be an automatic failure.
  ASSERT_TRUE(check.Start(_site.url(), true));
  ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == 2; }, 10000));
  EXPECT_EQ(results[1], std::make_pair(true, false));
}

// The answer's head and body as the reader takes them, in one piece or byte by byte: each
// phase is refused past its bound, and a whole answer ends where its length says.
TEST(UpdateRules, TheAnswerIsReadWithinTheBoundOfEachPhase) {
  using State = UpdateRules::AnswerReader::State;
  // One byte past the status-line bound; manyHeaders holds kMaxHeaders + 1 header lines.
  const QByteArray longLine(UpdateRules::kMaxStatusLine + 1, 'O');
  QByteArray manyHeaders;
  for (int i = 0; i <= UpdateRules::kMaxHeaders; ++i) manyHeaders += "X-A: 1\r\n";
  // Cases cover a Content-Length that ends the body early, bare LF line ends, a body with no
  // length that stays in the body state until the close, non-200 statuses done with an empty body,
  // each bound exceeded, a length too large to read, chunked coding, a close before the stated
  // length, a close inside the head, and a greeting that is not HTTP.
  const struct {
    QByteArray answer;
    bool closed;  // the site closes the connection after it
    State state;
    int status;
    const char* body_or_why;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\nContent-Length: 7\r\n\r\n1.0.0.0 and more", false, State::done, 200,
       "1.0.0.0"},
      {"HTTP/1.0 200 OK\nServer: x\n\n1.0.0.0", true, State::done, 200, "1.0.0.0"},
      {"HTTP/1.0 200 OK\r\n\r\n1.0.0.0", false, State::body, 200, "1.0.0.0"},
      {"HTTP/1.0 404 Not Found\r\n\r\n<html>", false, State::done, 404, ""},
      {"HTTP/1.0 301 Moved\r\nLocation: http://evil.example/\r\n\r\n", false, State::done, 301, ""},
      {"HTTP/1.0 200 " + longLine, false, State::failed, 0, "the status line is too long"},
      {"HTTP/1.0 200 OK\r\nX: " + QByteArray(UpdateRules::kMaxHeaderBytes, 'x'), false,
       State::failed, 200, "the headers are too long"},
      {"HTTP/1.0 200 OK\r\n" + manyHeaders, false, State::failed, 200,
       "the answer has too many headers"},
      {"HTTP/1.0 200 OK\r\nContent-Length: 4097\r\n\r\n", false, State::failed, 200,
       "the answer is too long"},
      {"HTTP/1.0 200 OK\r\n\r\n" + QByteArray(UpdateRules::kMaxBytes + 1, '9'), false,
       State::failed, 200, "the answer is too long"},
      {"HTTP/1.0 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n", false, State::failed, 200,
       "the answer's length does not read"},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\n", false, State::failed, 200,
       "the answer is coded"},
      {"HTTP/1.0 200 OK\r\nContent-Length: 9\r\n\r\n1.0", true, State::failed, 200,
       "the answer is cut short"},
      {"HTTP/1.0 200 OK\r\nServer", true, State::failed, 200, "the answer ends before its body"},
      {"SSH-2.0-OpenSSH\r\n", false, State::failed, 0, "the answer is not HTTP"},
      {"HTTP/1.0 200 OK\r\n\r\n1.0.0.0", true, State::done, 200, "1.0.0.0"},
  };
  for (const auto& c : cases) {
    for (const bool byteByByte : {false, true}) {
      UpdateRules::AnswerReader r;
      qint64 taken = 0;
      // Feeding stops once the reader wants nothing more, so a done or failed reader is never fed
      // again. taken records the bytes handed over.
      for (qint64 at = 0; at < c.answer.size() && r.Wanted() > 0;) {
        // A reader asks for no more than its phase can hold.
        const qint64 n = std::min<qint64>(byteByByte ? 1 : r.Wanted(), c.answer.size() - at);
        r.Feed(c.answer.constData() + at, n);
        at += n;
        taken = at;
      }
      // End marks the close: it completes a body with no length and fails one cut short.
      if (c.closed) r.End();
      const std::string what = c.answer.left(60).toStdString() + (byteByByte ? " (bytes)" : "");
      EXPECT_EQ(r.state(), c.state) << what;
      EXPECT_EQ(r.status(), c.status) << what;
      EXPECT_EQ(c.state == State::failed ? r.why().toStdString() : r.body().toStdString(),
                c.body_or_why)
          << what;
      // Whatever the answer, the bytes handed over stay within the three phase bounds plus three.
      EXPECT_LE(taken, UpdateRules::kMaxStatusLine + UpdateRules::kMaxHeaderBytes +
                           UpdateRules::kMaxBytes + 3)
          << what;
    }
  }
}

// The resident memory of this process in megabytes.
long residentMb() { return AppTesting::ResidentMb("self"); }

// A hostile site keeps one phase of its answer going without end: the check refuses it at
// that phase's bound (the drip at the check's time-out), closes its connection at once
// (the site sees it closed), and neither the bytes taken nor the memory grow.
TEST(UpdateCheck, AnEndlessPhaseOfTheAnswerEndsTheCheckAndItsConnection) {
  using Mode = AppTesting::EndlessSite::Mode;
  const struct {
    Mode mode;
    const char* name;
    const char* error;
  } cases[] = {
      {Mode::statusLine, "endless status line", "the status line is too long"},
      {Mode::headerLine, "endless header line", "the headers are too long"},
      {Mode::headers, "endless headers", "the answer has too many headers"},
      {Mode::body, "endless body", "the answer is too long"},
      {Mode::drip, "dripping body", "the site did not answer in time"},
  };
  for (const auto& c : cases) {
    AppTesting::EndlessSite site(c.mode);
    // A site that failed to listen would show port 0.
    ASSERT_FALSE(site.url().endsWith(QLatin1String(":0")));
    CUpdateCheck check(nullptr);
    // Only the drip should be ended by the clock, so it gets 500 ms; the other modes get 20 s so
    // that a bound, not the time-out, ends them.
    check.SetTimeout(c.mode == Mode::drip ? 500 : 20000);
    QString error;
    bool done = false;
    QObject::connect(&check, &CUpdateCheck::finished,
                     [&](bool, bool ok, const UpdateInfo&, const QString& why) {
                       EXPECT_FALSE(ok);
                       error = why;
                       done = true;
                     });
    // Resident memory is read before and after, to show the endless answer was not buffered.
    const long before = residentMb();
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(check.Start(site.url(), false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 15000)) << c.name;
    const qint64 endedMs = timer.elapsed();
    EXPECT_EQ(error, QString::fromLatin1(c.error)) << c.name;
    EXPECT_EQ(check.RunningCount(), 0);
    // The site sees its connection closed: nothing goes on reading.
    ASSERT_TRUE(QTest::qWaitFor([&] { return site.closed(); }, 10000)) << c.name;
    const qint64 closedMs = timer.elapsed();
    const long grown = residentMb() - before;
    // Printed for inspection only; the expectations below decide the test.
    std::printf(
        "%s: cut after %lld bytes read in %lld ms, closed at %lld ms, %llu bytes sent, "
        "%ld MB grown\n",
        c.name, static_cast<long long>(check.LastBytesRead()), static_cast<long long>(endedMs),
        static_cast<long long>(closedMs), static_cast<unsigned long long>(site.sent()), grown);
    // Nothing is taken past the phase's bound.
    EXPECT_LE(check.LastBytesRead(), UpdateRules::kMaxStatusLine + UpdateRules::kMaxHeaderBytes +
                                         UpdateRules::kMaxBytes + 3)
        << c.name;
    // Less than 8 MiB (8 << 20 bytes) sent shows the connection was closed early rather than
    // drained, and memory must grow by less than 16 MB.
    EXPECT_LT(site.sent(), 8u << 20) << c.name;
    EXPECT_LT(grown, 16) << c.name;
  }
}

}  // namespace
