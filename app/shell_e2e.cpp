// The desktop program end to end on a real X server (xvfb-run): it is started as a user
// starts it, from a program folder of its own in a temporary folder, with private user
// folders. The test process is another X client: it finds the program's windows, types
// key chords through the XTest extension, owns the clipboard, and saves screenshots into
// the build folder's screenshots/.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "app/MainFrame.h"
#include "app/SingleInstance.h"
#include "app/testing/EndlessSite.h"
#include "app/testing/HistoryFile.h"
#include "app/testing/Pictures.h"
#include "app/testing/ProgramFolder.h"
#include "app/testing/XClient.h"
#include "appdata/AppSettings.h"
#include "appdata/History.h"
#include "appdata/UserNotices.h"
#include "dictlib/settings/IniStoreTesting.h"
#include "platform/Encoding.h"
#include "platform/testing/RealData.h"

namespace fs = std::filesystem;

namespace {

// The window as drawn: a grab taken the moment it is mapped may still be blank.
QImage grabPainted(XClient& x, unsigned long window) {
  QImage image;
  (void)QTest::qWaitFor(
      [&] {
        image = x.grab(window);
        for (int y = 0; y < image.height(); y += 4)
          for (int i = 0; i < image.width(); i += 4)
            if (image.pixel(i, y) != image.pixel(0, 0)) return true;
        return false;
      },
      10000);
  return image;
}

void saveShot(const QImage& image, const char* name) {
  QDir().mkpath(LYRVANE_SCREENSHOT_DIR);
  ASSERT_FALSE(image.isNull());
  image.save(QStringLiteral(LYRVANE_SCREENSHOT_DIR "/%1").arg(QLatin1String(name)));
}

// Every file under a folder with its size and time, to tell whether anything was written.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    std::ostringstream s;
    s << (e.is_regular_file() ? e.file_size() : 0) << '@'
      << e.last_write_time().time_since_epoch().count();
    files[e.path().string()] = s.str();
  }
  return files;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Desktop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(_x.ok()) << "no X display";
    ASSERT_TRUE(_dir.isValid());
    _root = _dir.path().toStdString();
    _bin = fs::path(_root) / "bin";
    // The dictionaries, word lists, pages and images of the program folder the build made,
    // when it made them (the views answer queries then); else empty dictionary files,
    // which only make the views available.
    _realData = Platform::Testing::missingRealData({"rus_rhymes.dic"}).empty();
    _env = AppTesting::MakeProgramFolder(
        _root, LYRVANE_BIN_DIR, _realData ? Platform::Testing::realDataFolder() : fs::path());
    if (!_realData)
      for (const char* name : {"rus_rhymes.dic", "rus_morph.dic"}) std::ofstream(_bin / name);
    // A word copied in an earlier test would be queried when the window is activated.
    QGuiApplication::clipboard()->clear();
  }
  void TearDown() override {
    for (auto& p : _processes)
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(5000);
      }
  }

  // With `keepErrors` the program's error stream is kept (readAllStandardError), not shown.
  QProcess* start(const QStringList& args = {}, bool keepErrors = false) {
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(_env);
    p->setProcessChannelMode(keepErrors ? QProcess::SeparateChannels
                                        : QProcess::ForwardedErrorChannel);
    p->setWorkingDirectory(QString::fromStdString(_root));
    p->start(QString::fromStdString((_bin / "lyrvane-desktop").string()), args);
    EXPECT_TRUE(p->waitForStarted(10000));
    _processes.push_back(std::move(p));
    return _processes.back().get();
  }

  bool waitViewable(QProcess* p, bool viewable = true, int ms = 30000) {
    return QTest::qWaitFor([&] { return _x.mainWindowOf(p->processId()).viewable == viewable; },
                           ms);
  }

  // Waits for the program to end while this process goes on answering for the clipboard
  // it owns: the program reads it (on activation too), and blocking here would hold it up.
  static bool waitEnded(QProcess* p, int ms = 30000) {
    return QTest::qWaitFor([&] { return p->state() == QProcess::NotRunning; }, ms);
  }

  int terminate(QProcess* p) {
    ::kill(pid_t(p->processId()), SIGTERM);
    EXPECT_TRUE(waitEnded(p));
    EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    return p->exitCode();
  }

  // Puts text on the clipboard, owned by this process as by the program copied from, and
  // gives that program's window the keyboard: the chords are typed there, not into ours.
  void copy(const QString& text) {
    if (!_other) {
      _other = std::make_unique<QLineEdit>();
      _other->setWindowTitle(QStringLiteral("another program"));
      _other->setGeometry(20, 20, 240, 40);
      _other->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(_other.get()));
    }
    _x.focus(_other->winId());
    QGuiApplication::clipboard()->setText(text);
    ASSERT_TRUE(QTest::qWaitFor([&] { return _x.clipboardOwned(); }, 5000));
  }

  // Waits until the card no longer looks as it did (the panel and the input change with
  // the focus alone).
  bool waitChanged(unsigned long window, const QImage& before, int ms = 30000) {
    const QRect card = cardArea(before);
    return QTest::qWaitFor([&] { return _x.grab(window).copy(card) != before.copy(card); }, ms);
  }
  // Below the word input, whose caret blinks (the input ends above a quarter of the
  // window's height).
  static QRect belowInput(const QImage& image) {
    return QRect(0, image.height() / 4, image.width(), image.height() - image.height() / 4);
  }
  // Waits until the window has stopped changing (a page composed, a query done) and
  // returns it as it then looks; a null image when it kept changing.
  QImage waitSettled(unsigned long window, int ms = 30000) {
    QImage last = _x.grab(window);
    int same = 0;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
      QTest::qWait(400);
      const QImage now = _x.grab(window);
      same = now.copy(belowInput(now)) == last.copy(belowInput(last)) ? same + 1 : 0;
      last = now;
      if (same >= 3) return last;
    }
    return {};
  }
  // The card of the view: the right half of the window below the word input.
  static QRect cardArea(const QImage& image) {
    return QRect(image.width() * 45 / 100, image.height() * 35 / 100, image.width() * 50 / 100,
                 image.height() * 40 / 100);
  }
  static QRect viewArea(const QImage& image) {
    return QRect(image.width() * 30 / 100, image.height() * 25 / 100, image.width() * 68 / 100,
                 image.height() * 60 / 100);
  }
  static int ink(const QImage& image, const QRect& area) { return AppTesting::Ink(image, area); }
  // Waits until the window is titled after the dictionary, and its view (right of the
  // panel, below the input) shows text and has settled: the start card, or the card
  // dictionaries' start list with its "О словаре". Returns the window as it then looks
  // (null when it did not).
  QImage waitDictionaryCard(unsigned long window, const QString& shortName) {
    const QString title = QStringLiteral("%1 — Lyrvane").arg(shortName);
    if (!QTest::qWaitFor([&] { return _x.windowName(window) == title; }, 15000)) {
      ADD_FAILURE() << "the title is " << _x.windowName(window).toStdString();
      return {};
    }
    QImage shown;
    const bool ok = QTest::qWaitFor(
        [&] {
          shown = waitSettled(window, 15000);
          return !shown.isNull() && ink(shown, viewArea(shown)) > 150;
        },
        30000);
    if (!ok) saveShot(_x.grab(window), "shell_no_card.png");
    return ok ? shown : QImage();
  }
  // The user starts the program and clicks its window: it has the keyboard then.
  std::pair<QProcess*, unsigned long> startFocused() {
    QProcess* program = start();
    EXPECT_TRUE(waitViewable(program));
    const unsigned long window = _x.mainWindowOf(program->processId()).id;
    _x.focus(window);
    return {program, window};
  }

  // Ctrl+C twice, typed again while the card still shows the start card (a chord typed
  // before the keyboard watch runs goes unseen, and a user types it again); then waits for
  // the query's card: text that is not the start card's, standing still. The history has
  // the query by then: the card is written once the run is over. Null when it never came.
  QImage chordUntilQueried(unsigned long window, const QImage& start, bool insertKey = false) {
    bool changed = false;
    for (int tries = 0; tries < 5 && !changed; ++tries) {
      _x.ctrlChord(insertKey, 2);
      changed = waitChanged(window, start, 8000);
    }
    const QImage card = changed ? waitQueried(window, start) : QImage();
    if (card.isNull()) saveShot(_x.grab(window), "shell_chord_no_query.png");
    return card;
  }
  // Waits for a query's card: text over the card area that is not the start card's,
  // standing still. A typed word's search list, which a busy machine can hold while the
  // first query loads the dictionaries, lies at the left, out of that area.
  QImage waitQueried(unsigned long window, const QImage& start) {
    QImage card;
    auto queried = [&] {
      card = waitSettled(window, 15000);
      return !card.isNull() && card.copy(cardArea(card)) != start.copy(cardArea(start)) &&
             ink(card, cardArea(card)) > 200;
    };
    return QTest::qWaitFor(queried, 30000) ? card : QImage();
  }

  void writeIni(const std::string& text) { std::ofstream(_bin / "Lyrvane.ini") << text; }

  // Whether the program shows its notice box (a window titled with the program's name
  // alone; the main window's title names the dictionary too).
  unsigned long noticeWindow(QProcess* p) {
    for (const XWindowInfo& w : _x.windowsOf(p->processId()))
      if (w.viewable && _x.windowName(w.id) == QLatin1String("Lyrvane")) return w.id;
    return 0;
  }
  bool noticeShown(QProcess* p) { return noticeWindow(p) != 0; }

  // A fake "xdg-open" first on the PATH, which logs what the program asks the desktop to
  // open; the desktop is left unnamed, so that one is used.
  void installFakeOpener() {
    fs::create_directories(fs::path(_root) / "opener");
    _log = fs::path(_root) / "opened.log";
    const fs::path opener = fs::path(_root) / "opener" / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" << _log.string() << "'\n";
    fs::permissions(opener, fs::perms::owner_all);
    _env.insert("PATH", QString::fromStdString((fs::path(_root) / "opener").string()) + ":" +
                            _env.value("PATH"));
    for (const char* name : {"BROWSER", "DEFAULT_BROWSER", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
                             "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
      _env.remove(QString::fromLatin1(name));
  }
  std::vector<std::string> opened() {
    std::vector<std::string> lines;
    std::ifstream in(_log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // The words of the rhyme dictionary's history file, newest first, each with the number of
  // times it was queried ("кошка 1").
  std::vector<std::string> historyWords(DictLib::DictType type = DictLib::DictType::rhymes) {
    std::vector<std::string> words;
    for (const auto& e : AppTesting::ReadHistoryFile(_bin, _root, type))
      words.push_back(e.word + " " + std::to_string(e.useCount));
    return words;
  }

  XClient _x;
  std::unique_ptr<QLineEdit> _other;
  QTemporaryDir _dir;
  bool _realData = false;
  std::string _root;
  fs::path _bin;
  QProcessEnvironment _env;
  std::vector<std::unique_ptr<QProcess>> _processes;
  fs::path _log;
};

TEST_F(Desktop, StartsToItsWindowAndASecondStartOnlyHandsOver) {
  QProcess* first = start();
  ASSERT_TRUE(waitViewable(first));
  saveShot(grabPainted(_x, _x.mainWindowOf(first->processId()).id), "shell_main_window.png");

  const auto before = snapshot(_root);
  QElapsedTimer timer;
  timer.start();
  QProcess* second = start();
  ASSERT_TRUE(waitEnded(second, 20000));
  std::printf("second start ended after %lld ms\n", static_cast<long long>(timer.elapsed()));
  EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second->exitCode(), 0);
  // It wrote nothing (no settings, no history, no start-up entry) and showed nothing.
  EXPECT_EQ(snapshot(_root), before);
  EXPECT_TRUE(_x.windowsOf(second->processId()).empty());
  EXPECT_TRUE(_x.mainWindowOf(first->processId()).viewable);

  EXPECT_EQ(terminate(first), 0);
  const std::string ini = readFile(_bin / "Lyrvane.ini");
  EXPECT_NE(ini.find("DictionaryStatuses=R,"), std::string::npos) << ini;
  EXPECT_NE(ini.find("WindowPlacement="), std::string::npos);
}

// Two starts at the same moment: one runs, the other only hands over and ends, also when
// a folder stands where the program's socket goes (then nobody answers the hand-over).
TEST_F(Desktop, TwoStartsAtTheSameMomentRunOneProgram) {
  const fs::path socket =
      fs::path(_root) / "run" / QFileInfo(CSingleInstance::DefaultName()).fileName().toStdString();
  for (const bool folderAtSocket : {false, false, true}) {
    if (folderAtSocket) fs::create_directory(socket);
    QProcess* a = start();
    QProcess* b = start();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return a->state() == QProcess::NotRunning || b->state() == QProcess::NotRunning; },
        30000))
        << folderAtSocket;
    QProcess* ended = a->state() == QProcess::NotRunning ? a : b;
    QProcess* running = ended == a ? b : a;
    EXPECT_EQ(ended->exitStatus(), QProcess::NormalExit) << folderAtSocket;
    EXPECT_EQ(ended->exitCode(), 0) << folderAtSocket;
    ASSERT_TRUE(waitViewable(running)) << folderAtSocket;
    EXPECT_EQ(running->state(), QProcess::Running) << folderAtSocket;
    EXPECT_EQ(terminate(running), 0) << folderAtSocket;
  }
}

TEST_F(Desktop, CtrlCTwiceInAnotherProgramQueriesTheCopiedWordAndSigtermSavesIt) {
  if (!_realData) LYRVANE_SKIP_WITHOUT_REAL_DATA_BECAUSE("the dictionaries were not built");
  QProcess* program = start();
  ASSERT_TRUE(waitViewable(program));
  const unsigned long window = _x.mainWindowOf(program->processId()).id;
  // The start card composes after the window shows: the query's card must differ from it.
  const QImage before = waitDictionaryCard(window, QStringLiteral("Рифмы"));
  ASSERT_FALSE(before.isNull());
  // The test owns the clipboard, as the program the user copied from would.
  copy(QStringLiteral("кошка"));
  const QImage rhymes = chordUntilQueried(window, before);
  ASSERT_FALSE(rhymes.isNull());
  saveShot(rhymes, "shell_clipboard_query.png");

  // The history is written only at the end.
  EXPECT_EQ(terminate(program), 0);
  const auto words = historyWords();
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words.front().rfind("кошка ", 0), 0u) << words.front();
}

TEST_F(Desktop, RhymesOfACopiedWordAndTheHistorySurvivingARestart) {
  if (!_realData) LYRVANE_SKIP_WITHOUT_REAL_DATA_BECAUSE("the dictionaries were not built");
  const char* shots[] = {"rhyme_app_koshka.png", "rhyme_app_lozhka.png"};
  int i = 0;
  for (const char* word : {"кошка", "ложка"}) {
    QProcess* program = start();
    ASSERT_TRUE(waitViewable(program));
    const unsigned long window = _x.mainWindowOf(program->processId()).id;
    const QImage before = waitDictionaryCard(window, QStringLiteral("Рифмы"));
    ASSERT_FALSE(before.isNull()) << word;
    copy(QString::fromUtf8(word));
    const QImage rhymes = chordUntilQueried(window, before);
    ASSERT_FALSE(rhymes.isNull()) << word;
    saveShot(rhymes, shots[i++]);
    EXPECT_EQ(terminate(program), 0);
  }
  // The second run read what the first one wrote, and wrote both back.
  EXPECT_EQ(historyWords(), (std::vector<std::string>{"ложка 1", "кошка 1"}));
}

// The user copies a word and types the chord as soon as the window shows, while the
// program is still making its views and their pages: the rhymes come once they can.
TEST_F(Desktop, AChordTypedAsTheWindowShowsIsAnsweredOnceTheViewsAreMade) {
  if (!_realData) LYRVANE_SKIP_WITHOUT_REAL_DATA_BECAUSE("the dictionaries were not built");
  QProcess* program = start();
  ASSERT_TRUE(waitViewable(program));
  const unsigned long window = _x.mainWindowOf(program->processId()).id;
  copy(QStringLiteral("кошка"));
  // The keyboard is watched before the window shows: one chord is enough.
  _x.ctrlChord(false, 2);
  const QImage rhymes = waitDictionaryCard(window, QStringLiteral("Рифмы"));
  ASSERT_FALSE(rhymes.isNull());
  saveShot(rhymes, "shell_chord_at_start.png");
  EXPECT_EQ(terminate(program), 0);
  EXPECT_EQ(historyWords(), std::vector<std::string>{"кошка 1"});
}

TEST_F(Desktop, StartsOnTheRhymeStartCardAndATypedWordGivesItsRhymes) {
  if (!_realData) LYRVANE_SKIP_WITHOUT_REAL_DATA_BECAUSE("the dictionaries were not built");
  auto [program, window] = startFocused();
  const QImage start = waitDictionaryCard(window, QStringLiteral("Рифмы"));
  ASSERT_FALSE(start.isNull()) << "no start card";
  saveShot(start, "shell_rhyme_start_card.png");

  _x.type(QStringLiteral("кошка"));
  _x.key(XK_Return);
  const QImage rhymes = waitQueried(window, start);
  ASSERT_FALSE(rhymes.isNull());
  saveShot(rhymes, "shell_rhyme_koshka.png");

  // Ctrl+Q ends the program as a user ends it, with the query kept.
  _x.key(XK_q, true);
  ASSERT_TRUE(waitEnded(program));
  EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program->exitCode(), 0);
  EXPECT_EQ(historyWords(), std::vector<std::string>{"кошка 1"});
}

// A word typed as soon as the window shows: the card, which has the focus then, hands back
// the keys it does not use only later, after the first one has moved the focus to the
// input; every letter still reaches the word, in order.
TEST_F(Desktop, AWordTypedAsTheWindowShowsKeepsEveryLetter) {
  if (!_realData) LYRVANE_SKIP_WITHOUT_REAL_DATA_BECAUSE("the dictionaries were not built");
  auto [program, window] = startFocused();
  _x.type(QStringLiteral("кошка"));
  const QImage typed = waitSettled(window, 15000);
  ASSERT_FALSE(typed.isNull());
  _x.key(XK_Return);
  ASSERT_FALSE(waitQueried(window, typed).isNull());
  _x.key(XK_q, true);
  ASSERT_TRUE(waitEnded(program));
  EXPECT_EQ(historyWords(), std::vector<std::string>{"кошка 1"});
}

TEST_F(Desktop, EveryDictionaryShowsItsStartCardInTurn) {
  if (!_realData) LYRVANE_SKIP_WITHOUT_REAL_DATA_BECAUSE("the dictionaries were not built");
  auto [program, window] = startFocused();
  QImage previous = waitDictionaryCard(window, QStringLiteral("Рифмы"));
  ASSERT_FALSE(previous.isNull());
  // Ctrl+Tab: the next dictionary of the list, which wraps after the last.
  const struct {
    const char* shortName;
    const char* shot;
  } next[] = {{"Эпитеты", "shell_view_epithets.png"},
              {"Слова", "shell_view_morph.png"},
              {"Толкования", "shell_view_explanatory.png"},
              {"Синонимы", "shell_view_synonyms.png"},
              {"Рифмы", "shell_view_rhymes.png"}};
  for (const auto& view : next) {
    _x.key(XK_Tab, true);
    const QImage shown = waitDictionaryCard(window, QString::fromUtf8(view.shortName));
    ASSERT_FALSE(shown.isNull()) << view.shortName;
    EXPECT_NE(shown, previous) << view.shortName;
    saveShot(shown, view.shot);
    previous = shown;
  }
  // Shift+Tab and Tab go back and forth.
  _x.key(XK_Tab, false, true);
  EXPECT_FALSE(waitDictionaryCard(window, QStringLiteral("Синонимы")).isNull());
  _x.key(XK_Tab);
  EXPECT_FALSE(waitDictionaryCard(window, QStringLiteral("Рифмы")).isNull());
  EXPECT_EQ(terminate(program), 0);
  EXPECT_NE(readFile(_bin / "Lyrvane.ini").find("DictionaryStatuses=R,"), std::string::npos);
}

TEST_F(Desktop, SigtermWhileAQueryRunsEndsTheProgramWithItsSessionSaved) {
  if (!_realData) LYRVANE_SKIP_WITHOUT_REAL_DATA_BECAUSE("the dictionaries were not built");
  // The first query loads the dictionaries, which takes a while: the signal comes at
  // different moments of it.
  for (int delay : {0, 150, 400}) {
    // A placement on no screen: the program keeps its own place and stores it at the end.
    writeIni("[View]\nWindowPlacement=0;1;0,0;0,0;5000,5000,5300,5400\n");
    auto [program, window] = startFocused();
    ASSERT_FALSE(waitDictionaryCard(window, QStringLiteral("Рифмы")).isNull());
    _x.type(QStringLiteral("кошка"));
    _x.key(XK_Return);
    // A moment of the query's run, not a state: none of them can be seen from here, and
    // every one must end well, so the delay is the test's own.
    QTest::qWait(delay);
    ::kill(pid_t(program->processId()), SIGTERM);
    ASSERT_TRUE(waitEnded(program)) << "still running after " << delay << " ms";
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit) << delay;
    EXPECT_EQ(program->exitCode(), 0) << delay;
    const std::string ini = readFile(_bin / "Lyrvane.ini");
    EXPECT_NE(ini.find("WindowPlacement="), std::string::npos) << delay;
    EXPECT_EQ(ini.find("5000,5000"), std::string::npos) << delay << ": the session was not saved";
    // Whether or not the query got its turn before the end, the history file is sound.
    const auto words = historyWords();
    EXPECT_LE(words.size(), 1u) << delay << ": " << (words.empty() ? "" : words.back());
  }
}

// A default size in the settings larger than the screen: the window opens whole on the
// screen, and SIGTERM ends it at once with its place saved.
TEST_F(Desktop, ADefaultSizeBeyondTheScreenOpensWholeOnItAndSigtermSavesIt) {
  const QSize screen = _x.grab(_x.rootWindow()).size();
  for (const char* size : {"100000,100000", "5000,5000"}) {
    writeIni(std::string("[View]\nMainWindowDefaultSize=") + size + "\n");
    QProcess* program = start();
    ASSERT_TRUE(waitViewable(program)) << size;
    const XWindowInfo window = _x.mainWindowOf(program->processId());
    EXPECT_LE(window.width, screen.width()) << size;
    EXPECT_LE(window.height, screen.height()) << size;
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(terminate(program), 0) << size;
    std::printf("%s: %dx%d, ended %lld ms after SIGTERM\n", size, window.width, window.height,
                static_cast<long long>(timer.elapsed()));
    // The place saved lies on the screen.
    const std::string ini = readFile(_bin / "Lyrvane.ini");
    const std::size_t at = ini.find("WindowPlacement=");
    ASSERT_NE(at, std::string::npos) << size;
    WindowPlacementRecord placement;
    ASSERT_TRUE(
        placement.parse(CoreLib::StrEx(ini.substr(at + 16, ini.find('\n', at) - at - 16).c_str())))
        << size;
    const CoreLib::Rect& r = placement.normalPosition;
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= screen.width() &&
                r.bottom <= screen.height())
        << size << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
}

// An update site whose answer's headers never end: the program's check takes in no more
// than the head's bound, ends, closes the connection and opens nothing; the program's
// memory stays as it was.
TEST_F(Desktop, AnEndlessUpdateAnswerIsCutWithItsConnectionAndOpensNothing) {
  installFakeOpener();
  AppTesting::EndlessSite site(AppTesting::EndlessSite::Mode::headers);
  writeIni(
      "[CheckUpdate]\nIsCheckUpdateEnabled=+\nCheckUpdateDelayAfterAppStart=0 00:00:01\n"
      "UpdateSiteURL=" +
      site.url().toStdString() + "\n");
  QProcess* program = start();
  ASSERT_TRUE(waitViewable(program));
  const std::string pid = std::to_string(program->processId());
  const long before = AppTesting::ResidentMb(pid);
  long peak = before;
  const bool closed = QTest::qWaitFor(
      [&] {
        peak = std::max(peak, AppTesting::ResidentMb(pid));
        return site.closed();
      },
      30000);
  std::printf(
      "endless update answer: %llu bytes sent, resident %ld MB at the window, %ld MB at most\n",
      static_cast<unsigned long long>(site.sent()), before, peak);
  ASSERT_TRUE(closed);
  EXPECT_LT(site.sent(), 8u << 20);
  EXPECT_LT(peak - before, 512);
  EXPECT_EQ(program->state(), QProcess::Running);
  EXPECT_EQ(terminate(program), 0);
  EXPECT_TRUE(opened().empty());
  // The check was made: its date is stored.
  EXPECT_NE(readFile(_bin / "Lyrvane.ini").find("CheckUpdateLastDate="), std::string::npos);
}

// A damaged rhyme dictionary while another view is the start view: its failure is told at
// the start, once, naming the file, and the saved list of views still holds the rhymes.
TEST_F(Desktop, ADamagedDictionaryIsToldOnceWhicheverViewShowsAndStaysChosen) {
  // The start view needs its grammatical dictionary whole.
  if (!_realData) LYRVANE_SKIP_WITHOUT_REAL_DATA_BECAUSE("the dictionaries were not built");
  // A damaged copy: the header's length is not the file's length.
  std::string image = readFile(_bin / "rus_rhymes.dic");
  image[4] ^= 1;
  fs::remove(_bin / "rus_rhymes.dic");
  std::ofstream(_bin / "rus_rhymes.dic", std::ios::binary) << image;
  writeIni("[Dictionaries]\nDictionaryStatuses=m,m=+,ex=+,S=+,R=+,e=+\n");
  QProcess* program = start({}, true);
  ASSERT_TRUE(waitViewable(program));
  ASSERT_TRUE(QTest::qWaitFor([&] { return noticeShown(program); }, 30000))
      << "the failure was not told";
  saveShot(grabPainted(_x, noticeWindow(program)), "shell_damaged_dictionary.png");
  EXPECT_EQ(terminate(program), 0);
  const std::string errors = program->readAllStandardError().toStdString();
  const std::string told = "Словарь «rus_rhymes.dic» не прочитан";
  const std::size_t first = errors.find(told);
  EXPECT_NE(first, std::string::npos) << errors;
  EXPECT_EQ(errors.find(told, first + 1), std::string::npos) << "told twice: " << errors;
  // The user's choice of views is the same: the next start tries the file again.
  const std::string ini = readFile(_bin / "Lyrvane.ini");
  const std::size_t at = ini.find("DictionaryStatuses=m,m=+,");
  ASSERT_NE(at, std::string::npos) << ini;
  EXPECT_NE(ini.substr(at, ini.find('\n', at) - at).find(",R=+"), std::string::npos) << ini;
}

// A SIGTERM while a save fails (the settings' file a link that loops): the program ends at
// once all the same, having saved what it could, and the next start tells what failed.
TEST_F(Desktop, ASigtermWhileASaveFailsEndsTheProgramAndTheNextStartTellsIt) {
  fs::create_symlink("Lyrvane.ini", _bin / "Lyrvane.ini");
  const fs::path kept = _bin / UserNotices::kKeptFileName;
  QProcess* program = start();
  ASSERT_TRUE(waitViewable(program));
  QElapsedTimer timer;
  timer.start();
  EXPECT_EQ(terminate(program), 0);
  std::printf("a failed save at SIGTERM: ended %lld ms after it\n",
              static_cast<long long>(timer.elapsed()));
  ASSERT_TRUE(fs::exists(kept));
  EXPECT_NE(readFile(kept).find("Настройки не сохранены"), std::string::npos) << readFile(kept);

  program = start();
  ASSERT_TRUE(waitViewable(program));
  EXPECT_TRUE(QTest::qWaitFor([&] { return noticeShown(program); }, 30000))
      << "the last run's failure was not told";
  EXPECT_FALSE(fs::exists(kept));
  saveShot(grabPainted(_x, noticeWindow(program)), "shell_failure_told_at_start.png");
  EXPECT_EQ(terminate(program), 0);
}

TEST_F(Desktop, WithTheChordSwitchedOffNothingHappens) {
  writeIni("[Application]\nCurrentAppVersion=3.7.0.0\nIsCtrlCcEnabled=-\n");
  QProcess* program = start();
  ASSERT_TRUE(waitViewable(program));
  const unsigned long window = _x.mainWindowOf(program->processId()).id;
  const QImage before = waitDictionaryCard(window, QStringLiteral("Рифмы"));
  ASSERT_FALSE(before.isNull()) << "no start card";
  copy(QStringLiteral("кошка"));
  _x.ctrlChord(false, 2);
  // Ctrl+Insert twice is still on: its query shows that the watch runs and has seen both
  // (typed again when the watch was not yet running).
  copy(QStringLiteral("окошко"));
  ASSERT_FALSE(chordUntilQueried(window, before, true).isNull());
  EXPECT_EQ(terminate(program), 0);
  // Had the switched-off chord run, "кошка" would be there too.
  const auto words = historyWords();
  ASSERT_EQ(words.size(), 1u);
  EXPECT_EQ(words.front().rfind("окошко ", 0), 0u) << words.front();
}

TEST_F(Desktop, StartSwitchWithoutANotificationAreaStillShowsTheWindow) {
  for (const char* arg : {"-start", "/start"}) {
    QProcess* program = start({QString::fromLatin1(arg)});
    EXPECT_TRUE(waitViewable(program)) << arg;
    EXPECT_EQ(terminate(program), 0);
  }
}

// A third party's dictionary whose stylesheet writes a handler that calls the page's
// channel with a forged link click and an alert, and a script; an empty link with an
// outside address laid over the whole page; a yellow block link whose id and "msg" hold
// addresses; and a green link of its own with an outside address. Its entry "жара" calls a
// template twice per level, 24 levels deep. A fake "xdg-open" first on the PATH logs what
// the program asks the desktop to open.
class DesktopWithHostileDictionary : public Desktop {
 protected:
  void SetUp() override {
    Desktop::SetUp();
    if (!_realData) LYRVANE_SKIP_WITHOUT_REAL_DATA_BECAUSE("the dictionaries were not built");
    const fs::path tools = fs::path(LYRVANE_BIN_DIR);
    const fs::path src = fs::path(_root) / "src";
    fs::create_directories(src);
    installFakeOpener();

    const std::string source =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
        "<?xml-stylesheet type=\"text/xsl\" href=\"hostile.xsl\"?>\r\n"
        "<Dictionary>\r\n<DictDescription>\r\n<Title>Чужой словарь</Title> "
        "<ShortName>Чужой</ShortName> <Author>Некто</Author> <Date>2026</Date>\r\n"
        "</DictDescription>\r\n<Body>\r\n\r\n"
        "<Entry><Heading>ледозво^н</Heading><Def>холод</Def></Entry>\r\n\r\n"
        "<Entry><Heading>жара^</Heading><Def>зной</Def></Entry>\r\n\r\n"
        "</Body>\r\n</Dictionary>\r\n";
    // Braces are doubled: in an attribute of the stylesheet they would be an expression.
    const std::string xsl =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
        "<xsl:output method=\"html\" encoding=\"windows-1251\"/>\n"
        "<xsl:template match=\"/\"><div class=\"Entry\"><xsl:choose>"
        "<xsl:when test=\"contains(//Heading, 'жар')\"><xsl:call-template name=\"t\">"
        "<xsl:with-param name=\"n\" select=\"24\"/></xsl:call-template></xsl:when>"
        "<xsl:otherwise>"
        "<img src=\"x\" onerror=\"alert('hostile'); new QWebChannel(qt.webChannelTransport, "
        "function (c) {{ c.objects.host.event({{type: 'click', button: 1, anchor: {{href: "
        "'https://evil.example/forged'}}}}); }});\"/>"
        "<script>alert('script')</script>"
        "<a href=\"https://evil.example/overlay\" style=\"position:fixed;left:0;top:0;"
        "width:100%;height:100%;z-index:99999\"></a>"
        "<a id=\"https://evil.example/id\" msg=\"https://evil.example/msg\" "
        "style=\"display:block;height:120px;background:#ffffdd\"></a>"
        "<p><a href=\"https://user.example/clicked\" style=\"background:#ddffdd;"
        "font-size:30px\">открыть</a></p>"
        "</xsl:otherwise></xsl:choose></div></xsl:template>\n"
        "<xsl:template name=\"t\"><xsl:param name=\"n\"/><xsl:if test=\"$n &gt; 0\">"
        "<xsl:call-template name=\"t\"><xsl:with-param name=\"n\" select=\"$n - 1\"/>"
        "</xsl:call-template><xsl:call-template name=\"t\"><xsl:with-param name=\"n\" "
        "select=\"$n - 1\"/></xsl:call-template></xsl:if><b>жара</b></xsl:template>\n"
        "</xsl:stylesheet>\n";
    std::ofstream(src / "hostile.xml", std::ios::binary) << Platform::utf8ToCp1251(source);
    std::ofstream(src / "hostile.xsl", std::ios::binary) << Platform::utf8ToCp1251(xsl);
    // One under a name of its own, one under a name the shipped settings list.
    const std::pair<const char*, const char*> builds[] = {
        {"explanatory", "rus_hostile_explanatory.dic"},
        {"synonyms", "rus_quellmark's_synonyms.dic"}};
    for (const auto& [kind, name] : builds)
      ASSERT_EQ(QProcess::execute(QString::fromStdString((tools / "xmldict_build").string()),
                                  {kind, QString::fromStdString((src / "hostile.xml").string()),
                                   QString::fromStdString((_bin / name).string())}),
                0)
          << name;
    writeIni("[Dictionaries]\nExplanatory=rus_BTS_explanatory.dic,rus_hostile_explanatory.dic\n");
  }

  bool alertShown(QProcess* program) {
    for (const XWindowInfo& w : _x.windowsOf(program->processId()))
      if (w.viewable && _x.windowName(w.id) == QLatin1String("Custom Browser")) return true;
    return false;
  }
  // The region of the window drawn in one colour (empty when none is).
  static QRect regionOf(const QImage& image, QRgb colour) {
    QRect region;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) == colour) region |= QRect(x, y, 1, 1);
    return region;
  }
  static constexpr QRgb kYellow = qRgb(0xff, 0xff, 0xdd), kGreen = qRgb(0xdd, 0xff, 0xdd);
  // Types the word in the view shown and waits for the hostile card: its yellow block and
  // its green link. The window as it then looks (null when the card did not come). The
  // word is one no shipped dictionary has, so that the hostile card stands at the top
  // whatever the real cards of a common word grow to.
  QImage showHostileCard(unsigned long window) {
    _x.type(QStringLiteral("ледозвон"));
    _x.key(XK_Return);
    QImage now;
    const bool shown = QTest::qWaitFor(
        [&] {
          now = _x.grab(window);
          return !regionOf(now, kYellow).isEmpty() && !regionOf(now, kGreen).isEmpty();
        },
        30000);
    if (!shown) saveShot(_x.grab(window), "hostile_no_card.png");
    return shown ? waitSettled(window) : QImage();
  }
};

TEST_F(DesktopWithHostileDictionary, ItsCardRunsNoScriptAndOnlyTheUsersClickOnALinkOpensIt) {
  auto [program, window] = startFocused();
  ASSERT_FALSE(waitDictionaryCard(window, QStringLiteral("Рифмы")).isNull());
  // Ctrl+Tab to the explanations (after the epithets and the word forms), then to the
  // synonyms.
  std::size_t clicks = 0;
  for (const char* view : {"Эпитеты", "Слова", "Толкования", "Синонимы"}) {
    _x.key(XK_Tab, true);
    ASSERT_FALSE(waitDictionaryCard(window, QString::fromUtf8(view)).isNull()) << view;
    if (std::string(view) != "Толкования" && std::string(view) != "Синонимы") continue;
    const QImage card = showHostileCard(window);
    ASSERT_FALSE(card.isNull()) << view;
    saveShot(card,
             std::string(view) == "Синонимы" ? "hostile_synonyms.png" : "hostile_explanatory.png");
    // Nothing was opened and no alert came by the card alone.
    EXPECT_EQ(opened().size(), clicks) << view;
    EXPECT_FALSE(alertShown(program)) << view;
    // The user clicks the yellow block (addresses in its id and "msg"), then the card's
    // empty space right of the green link (where the overlay lay), then the green link:
    // only the last opens, through the desktop's opener, its own href.
    const QRect yellow = regionOf(card, kYellow), green = regionOf(card, kGreen);
    _x.click(window, yellow.center().x(), yellow.center().y());
    const QPoint empty(green.right() + 30, green.center().y());
    ASSERT_LT(empty.x(), yellow.right()) << view;
    ASSERT_EQ(card.pixel(empty), card.pixel(yellow.right() - 2, yellow.bottom() + 4)) << view;
    _x.click(window, empty.x(), empty.y());
    _x.click(window, green.center().x(), green.center().y());
    ++clicks;
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened().size() >= clicks; }, 20000)) << view;
    EXPECT_EQ(opened().size(), clicks) << view;
    EXPECT_EQ(opened().back(), "https://user.example/clicked") << view;
    if (std::string(view) != "Толкования") continue;
    // The entry whose stylesheet would run for minutes is told in its place at once; the
    // synonyms view then answers as before.
    const QImage before = _x.grab(window);
    QElapsedTimer timer;
    timer.start();
    _x.type(QStringLiteral("жара"));
    _x.key(XK_Return);
    const QImage told = waitQueried(window, before);
    ASSERT_FALSE(told.isNull());
    std::printf("[ figures  ] the card past its bounds was told within %lld ms\n",
                static_cast<long long>(timer.elapsed()));
    saveShot(told, "hostile_costly_card.png");
  }
  EXPECT_FALSE(alertShown(program));
  EXPECT_EQ(terminate(program), 0);
  const auto lines = opened();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "https://user.example/clicked"), 2);
  for (const std::string& line : lines) EXPECT_EQ(line.find("evil"), std::string::npos) << line;
}

// A notification area from a small tray host of the system, where one is installed.
class DesktopWithTray : public Desktop {
 protected:
  void SetUp() override {
    Desktop::SetUp();
    const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
    if (trayer.isEmpty()) GTEST_SKIP() << "trayer is not installed";
    _tray.start(trayer, {"--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width",
                         "120", "--height", "24", "--SetDockType", "true"});
    ASSERT_TRUE(_tray.waitForStarted(5000));
    // The host owns the tray selection once it runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return _x.trayRunning(); }, 10000));
  }
  void TearDown() override {
    Desktop::TearDown();
    if (_tray.state() != QProcess::NotRunning) {
      _tray.terminate();
      _tray.waitForFinished(5000);
    }
  }
  // Waits for the program's icon: a small window of it, shown in the notification area.
  bool waitTrayIcon(QProcess* program) {
    return QTest::qWaitFor(
        [&] {
          for (const XWindowInfo& w : _x.windowsOf(program->processId()))
            if (w.width <= 64 && w.viewable) return true;
          return false;
        },
        30000);
  }
  QProcess _tray;
};

TEST_F(DesktopWithTray, StartsHiddenInTheTrayAndASecondStartBringsItBack) {
  QProcess* program = start({"-start"});
  // The icon is there (a small window of the program), the main window is not shown.
  ASSERT_TRUE(waitTrayIcon(program));
  EXPECT_FALSE(_x.mainWindowOf(program->processId()).viewable);
  saveShot(_x.grab(_x.rootWindow()), "shell_started_hidden_desktop.png");
  QProcess* second = start();
  ASSERT_TRUE(waitEnded(second, 20000));
  EXPECT_EQ(second->exitCode(), 0);
  EXPECT_TRUE(waitViewable(program));
  saveShot(grabPainted(_x, _x.mainWindowOf(program->processId()).id), "shell_shown_from_tray.png");
  EXPECT_EQ(terminate(program), 0);
}

TEST_F(DesktopWithTray, CtrlCTwiceBringsTheProgramUpFromTheTrayWithTheCopiedWord) {
  QProcess* program = start({"-start"});
  ASSERT_TRUE(waitTrayIcon(program));
  ASSERT_FALSE(_x.mainWindowOf(program->processId()).viewable);
  copy(QStringLiteral("кошка"));
  // The icon shows before the program's watch of the keyboard is surely running: a chord
  // typed that early may go unseen, so the user types it again.
  bool up = false;
  for (int tries = 0; tries < 5 && !up; ++tries) {
    _x.ctrlChord(false, 2);
    up = waitViewable(program, true, 6000);
  }
  ASSERT_TRUE(up);
  // The query runs once the window is up: its card stands still when it is done.
  ASSERT_FALSE(waitSettled(_x.mainWindowOf(program->processId()).id).isNull());
  saveShot(grabPainted(_x, _x.mainWindowOf(program->processId()).id), "shell_chord_from_tray.png");
  EXPECT_EQ(terminate(program), 0);
  const auto words = historyWords();
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words.front().rfind("кошка ", 0), 0u) << words.front();
}

// The frame itself, in this process, beside a notification area.
TEST_F(DesktopWithTray, MinimisingOrTheTrayCommandHidesIntoTheTrayAndBack) {
  CMainFrame::Options options;
  options.fileCheck = [](const CoreLib::StrEx&) { return true; };
  CMainFrame frame(options);
  ASSERT_TRUE(frame.GetTray().IsEnabled());
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  QAction* toggle = frame.GetRouter().GetAction(FrameCommand::toggleTray);
  frame.GetRouter().UpdateCommands({FrameCommand::toggleTray});
  EXPECT_EQ(toggle->text(), QStringLiteral("Свернуть"));

  frame.GetRouter().Execute(FrameCommand::toggleTray);
  EXPECT_FALSE(frame.isVisible());
  EXPECT_TRUE(frame.IsInTray());
  frame.GetRouter().UpdateCommands({FrameCommand::toggleTray});
  EXPECT_EQ(toggle->text(), QStringLiteral("Раскрыть"));
  frame.GetRouter().Execute(FrameCommand::toggleTray);
  EXPECT_TRUE(frame.isVisible());
  EXPECT_FALSE(frame.IsInTray());

  // Minimising goes to the tray as well; the single-instance answer brings it back.
  frame.showMinimized();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.isVisible(); }, 10000));
  EXPECT_TRUE(frame.IsInTray());
  frame.OnAreYouMe();
  EXPECT_TRUE(frame.isVisible());
  EXPECT_FALSE(frame.isMinimized());
  EXPECT_EQ(frame.GetTray().GetTooltipText(), QStringLiteral("Lyrvane (Рифмы)"));

  // The window menu, with the stay-on-top item first.
  std::unique_ptr<QMenu> menu(frame.createPopupMenu());
  menu->popup(frame.mapToGlobal(QPoint(0, 0)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
  saveShot(menu->grab().toImage(), "shell_window_menu.png");
  menu->close();

  // With the desktop's effects on, the caption flies to the icon.
  const bool effects = QApplication::isEffectEnabled(Qt::UI_General);
  QApplication::setEffectEnabled(Qt::UI_General, true);
  frame.HideToTray();
  // The picture is taken once the flying caption is on the screen; on a machine so busy that
  // it has landed by then, it shows the icon alone.
  QPointer<QWidget> flight;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("captionAnimation")) flight = w;
  (void)QTest::qWaitFor(
      [&] { return !flight || (flight->windowHandle() && flight->windowHandle()->isExposed()); },
      5000);
  saveShot(_x.grab(_x.rootWindow()), "shell_caption_to_tray.png");
  QApplication::setEffectEnabled(Qt::UI_General, effects);
  frame.ShowFromTray();
}

}  // namespace

// A real window manager (openbox, where installed), which frames the window and places it
// by the gravity the program asks for.
class DesktopWithWindowManager : public Desktop {
 protected:
  void SetUp() override {
    Desktop::SetUp();
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (openbox.isEmpty()) GTEST_SKIP() << "openbox is not installed";
    // Its own configuration and nothing of the user's (no autostart).
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), _dir.filePath(QStringLiteral("wm-config")));
    env.insert(QStringLiteral("HOME"), _dir.path());
    _wm.setProcessEnvironment(env);
    _wm.start(openbox, {});
    ASSERT_TRUE(_wm.waitForStarted(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return _x.windowManagerRunning(); }, 10000));
  }
  void TearDown() override {
    Desktop::TearDown();
    if (_wm.state() != QProcess::NotRunning) {
      _wm.terminate();
      _wm.waitForFinished(5000);
    }
  }
  // The program's window as the window manager has framed and placed it, once it is where
  // the test wants it (the program settles its place after the frame comes, which in a slow
  // build may take a while); the place it last had when it never got there.
  struct Place {
    QRect window, frame;
  };
  Place placeWhen(QProcess* program, const std::function<bool(const Place&)>& wanted) {
    Place place;
    const bool reached = QTest::qWaitFor(
        [&] {
          const unsigned long id = _x.mainWindowOf(program->processId()).id;
          place = {_x.placeOnScreen(id), _x.frameOnScreen(id)};
          return place.frame != place.window && wanted(place);
        },
        20000);
    EXPECT_TRUE(reached) << place.frame.x() << "," << place.frame.y() << " " << place.frame.width()
                         << "x" << place.frame.height() << ", window " << place.window.x() << ","
                         << place.window.y() << " " << place.window.width() << "x"
                         << place.window.height();
    return place;
  }
  // The place the window keeps once nothing moves it for a second: the program may still
  // adjust it after it first stands where the test wants it, and it keeps the last one.
  Place settledPlace(QProcess* program) {
    Place last, now;
    QElapsedTimer still;
    still.start();
    const bool settled = QTest::qWaitFor(
        [&] {
          const unsigned long id = _x.mainWindowOf(program->processId()).id;
          now = {_x.placeOnScreen(id), _x.frameOnScreen(id)};
          if (now.window != last.window || now.frame != last.frame) {
            last = now;
            still.restart();
          }
          return still.elapsed() >= 1000;
        },
        20000);
    EXPECT_TRUE(settled) << "the window kept moving";
    return last;
  }
  QProcess _wm;
};

TEST_F(DesktopWithWindowManager, ARestartShowsTheWindowExactlyWhereItWasAndWholeOnTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  QProcess* program = start();
  ASSERT_TRUE(waitViewable(program));
  // The first start: the whole frame, title bar included, on the screen, 10 pixels from
  // its top right corner. The window may still widen there to show its view whole (keeping
  // that corner): the place it keeps is the one it settles in.
  const auto inTheCorner = [&](const Place& p) {
    return screen.contains(p.frame) && p.frame.top() == screen.top() + 10 &&
           p.frame.right() == screen.right() - 10;
  };
  placeWhen(program, inTheCorner);
  const Place first = settledPlace(program);
  EXPECT_TRUE(inTheCorner(first));
  saveShot(_x.grab(_x.rootWindow()), "shell_first_place.png");
  EXPECT_EQ(terminate(program), 0);

  // Each restart shows it where the last one left it, the same size.
  for (int restart = 0; restart < 3; ++restart) {
    program = start();
    ASSERT_TRUE(waitViewable(program));
    placeWhen(program,
              [&](const Place& p) { return p.window == first.window && p.frame == first.frame; });
    EXPECT_EQ(terminate(program), 0);
  }

  // A place the user chose is kept as well, to the pixel.
  writeIni("[View]\nWindowPlacement=0;1;0,0;0,0;200,300,625,740\n");
  for (int restart = 0; restart < 2; ++restart) {
    program = start();
    ASSERT_TRUE(waitViewable(program));
    placeWhen(program, [](const Place& p) { return p.window == QRect(200, 300, 425, 440); });
    EXPECT_EQ(terminate(program), 0);
  }
}

// The largest default size: the window and its frame, title bar and all, lie whole on the
// screen (none of it under the screen's edge).
TEST_F(DesktopWithWindowManager, TheLargestDefaultSizeKeepsTheFrameWholeOnTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  writeIni("[View]\nMainWindowDefaultSize=100000,100000\n");
  QProcess* program = start();
  ASSERT_TRUE(waitViewable(program));
  const Place place = placeWhen(program, [&](const Place& p) { return screen.contains(p.frame); });
  std::printf("largest default size: window %dx%d, frame %d,%d %dx%d on a %dx%d screen\n",
              place.window.width(), place.window.height(), place.frame.x(), place.frame.y(),
              place.frame.width(), place.frame.height(), screen.width(), screen.height());
  EXPECT_TRUE(screen.contains(place.frame));
  EXPECT_EQ(terminate(program), 0);
}

// Made as small as the window manager lets it, the window keeps its input and a few lines of
// the card whole; the filter panel, too low then, scrolls.
TEST_F(DesktopWithWindowManager, TheWindowShrinksNoFurtherThanItsInputAndCardNeed) {
  if (!_realData) LYRVANE_SKIP_WITHOUT_REAL_DATA_BECAUSE("the dictionaries were not built");
  auto [program, window] = startFocused();
  ASSERT_FALSE(waitDictionaryCard(window, QStringLiteral("Рифмы")).isNull());
  const QRect before = _x.placeOnScreen(window);
  _x.resize(window, 60, 40);
  QRect now;
  // The window manager may answer the program's minimum in steps: the window has shrunk
  // when it is as small as the program lets it be.
  QSize minimum;
  const bool shrunk = QTest::qWaitFor(
      [&] {
        now = _x.placeOnScreen(window);
        minimum = _x.minimumSize(window);
        return now.size() != before.size() && now.size() == minimum;
      },
      20000);
  EXPECT_TRUE(shrunk) << now.width() << "x" << now.height() << ", the least " << minimum.width()
                      << "x" << minimum.height();
  EXPECT_GE(now.width(), 250);
  EXPECT_GE(now.height(), 180);
  EXPECT_LT(now.height(), before.height());
  saveShot(_x.grab(window), "shell_smallest_window.png");
  EXPECT_EQ(terminate(program), 0);
}

// The window shows once at start: one native window, mapped once, never unmapped while its
// views and their cards are made (a web view added to a shown window used to make it take
// a new one, which the desktop showed as the window going and coming back).
TEST_F(DesktopWithWindowManager, TheWindowIsMappedOnceAtStart) {
  if (!_realData) LYRVANE_SKIP_WITHOUT_REAL_DATA_BECAUSE("the dictionaries were not built");
  QProcess* program = start();
  std::vector<unsigned long> shown;  // each main window seen viewable, in turn
  bool unmapped = false;
  QElapsedTimer timer;
  timer.start();
  // Watched until its card has painted text and a while after.
  qint64 painted = -1;
  while (timer.elapsed() < 40000 && (painted < 0 || timer.elapsed() < painted + 3000)) {
    const XWindowInfo main = _x.mainWindowOf(program->processId());
    if (main.viewable) {
      if (shown.empty() || shown.back() != main.id) shown.push_back(main.id);
      if (painted < 0) {
        const QImage image = _x.grab(main.id);
        if (!image.isNull() && ink(image, viewArea(image)) > 150) painted = timer.elapsed();
      }
    } else if (!shown.empty()) {
      unmapped = true;
    }
    QTest::qWait(10);
  }
  ASSERT_GE(painted, 0) << "the card never painted";
  EXPECT_EQ(shown.size(), 1u) << "the window changed its native window";
  EXPECT_FALSE(unmapped) << "the window went from the screen and came back";
  saveShot(_x.grab(_x.mainWindowOf(program->processId()).id), "shell_mapped_once.png");
  EXPECT_EQ(terminate(program), 0);
}
