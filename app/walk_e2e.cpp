// A new user's first sessions with the desktop program, walked end to end on a real X
// server (xvfb-run) over the real dictionaries: the program is started from a program
// folder of its own with private user folders, driven by keys and clicks as a user drives
// it, and every step is checked on what its window shows. Each step's picture goes into
// the build folder's screenshots/ as walk_NN_*.png.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/testing/HistoryFile.h"
#include "app/testing/Pictures.h"
#include "app/testing/ProgramFolder.h"
#include "app/testing/XClient.h"
#include "platform/testing/RealData.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The part of the window below the word input, whose caret blinks.
QRect belowInput(const QImage& image) { return QRect(0, 104, image.width(), image.height() - 104); }

using AppTesting::Ink;

// The pixels where two pictures of the same size differ, in a part of them.
int differing(const QImage& a, const QImage& b, const QRect& area) {
  if (a.size() != b.size()) return area.width() * area.height();
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) ++n;
  return n;
}

class Walk : public ::testing::Test {
 protected:
  // The window's place and size: the same in both sessions, so their pictures compare.
  static constexpr int kWidth = 1000, kHeight = 700;

  void SetUp() override {
    LYRVANE_SKIP_WITHOUT_REAL_DATA("rus_rhymes.dic", "rus_morph.dic", "rus_synonyms_all.dic",
                                   "rus_epithets_all.dic", "rus_BTS_explanatory.dic");
    const fs::path data = Platform::Testing::realDataFolder();
    ASSERT_TRUE(_x.ok()) << "no X display";
    ASSERT_TRUE(_dir.isValid());
    _root = _dir.path().toStdString();
    _bin = fs::path(_root) / "bin";
    _env = AppTesting::MakeProgramFolder(_root, LYRVANE_BIN_DIR, data);
    std::ofstream(_bin / "Lyrvane.ini") << "[View]\nWindowPlacement=0;1;0,0;0,0;40,30,"
                                        << 40 + kWidth << ',' << 30 + kHeight << "\n";
    // A word an earlier test of this program copied would be queried when the window is
    // activated, and the walk's first card would be that word's before it asks anything.
    QGuiApplication::clipboard()->clear();
  }
  void TearDown() override {
    if (_program && _program->state() != QProcess::NotRunning) {
      _program->kill();
      _program->waitForFinished(5000);
    }
  }

  // Starts the program and gives its window the keyboard, as the user's click on it does.
  void Start() {
    if (!_clock.isValid()) _clock.start();
    _program = std::make_unique<QProcess>();
    _program->setProcessEnvironment(_env);
    _program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    _program->setWorkingDirectory(QString::fromStdString(_root));
    _program->start(QString::fromStdString((_bin / "lyrvane-desktop").string()), {});
    ASSERT_TRUE(_program->waitForStarted(10000));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return _x.mainWindowOf(_program->processId()).viewable; }, 30000));
    _window = _x.mainWindowOf(_program->processId()).id;
    _x.focus(_window);
  }

  // Ctrl+Q, and the program ends normally.
  void Quit() {
    _x.key(XK_q, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return _program->state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(_program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(_program->exitCode(), 0);
  }

  // Waits until the window has stopped changing below the input (a page composed, a query
  // done) and returns it as it then looks; a null image when it kept changing.
  QImage Settled(int ms = 30000) {
    QImage last = _x.grab(_window);
    int same = 0;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
      QTest::qWait(300);
      const QImage now = _x.grab(_window);
      same = differing(now, last, belowInput(now)) == 0 ? same + 1 : 0;
      last = now;
      if (same >= 3) return last;
    }
    return {};
  }

  // What proves that a step was taken, beyond the window having changed: a busy machine
  // can hold a picture on the way there (the typed word's search list while the first
  // query loads its dictionaries) still long enough to look settled.
  using Proof = std::function<bool(const QImage&)>;

  // Waits until the window below the input shows something else than `before` and then
  // settles there with text on it (and with what `proves` looks for); the picture, or a
  // null image.
  QImage Changed(const QImage& before, QRect area = {}, int ms = 30000, const Proof& proves = {}) {
    QImage shown;
    const bool ok = QTest::qWaitFor(
        [&] {
          shown = Settled(ms);
          return !shown.isNull() &&
                 differing(shown, before, area.isNull() ? belowInput(shown) : area) > 0 &&
                 Ink(shown, View(shown)) > 150 && (!proves || proves(shown));
        },
        ms);
    if (!ok) _x.grab(_window).save(QStringLiteral(LYRVANE_SCREENSHOT_DIR "/walk_failed.png"));
    return ok ? shown : QImage();
  }

  // A click or typing that a page just shown may lose while it readies its input: made
  // again (it changes nothing the first did not) until the window changes as `Changed`.
  // Only a window that has not changed at all is taken for a lost gesture: one on its way
  // to the proof is waited for, never given the gesture twice.
  template <class Gesture>
  QImage Repeated(Gesture gesture, const QImage& before, QRect area = {},
                  const Proof& proves = {}) {
    QImage shown;
    for (int tries = 0; tries < 3 && shown.isNull(); ++tries) {
      gesture();
      shown = Changed(before, area, tries < 2 ? 10000 : 30000);
    }
    if (!shown.isNull() && proves && !proves(shown)) shown = Changed(before, area, 60000, proves);
    return shown;
  }

  // Waits until the window is titled after the dictionary and its view has settled with
  // text on it.
  QImage Titled(const char* shortName) {
    const QString title = QStringLiteral("%1 — Lyrvane").arg(QString::fromUtf8(shortName));
    if (!QTest::qWaitFor([&] { return _x.windowName(_window) == title; }, 15000)) {
      ADD_FAILURE() << "the title is " << _x.windowName(_window).toStdString() << ", not "
                    << title.toStdString();
      return {};
    }
    QImage shown;
    const bool ok = QTest::qWaitFor(
        [&] {
          shown = Settled(15000);
          return !shown.isNull() && Ink(shown, View(shown)) > 150;
        },
        30000);
    if (!ok) _x.grab(_window).save(QStringLiteral(LYRVANE_SCREENSHOT_DIR "/walk_failed.png"));
    return ok ? shown : QImage();
  }

  // The view: right of the dictionaries and the filter panel, below the input, above the
  // bottom toolbar.
  static QRect View(const QImage& image) {
    return QRect(100, 104, image.width() - 110, image.height() - 104 - 40);
  }
  // The line under a card's first group header: a light rule across the view; 0 when none.
  static int GroupRule(const QImage& image) {
    const QRect view = View(image);
    for (int y = view.top(); y <= view.bottom(); ++y) {
      int light = 0;
      for (int x = view.left() + 10; x < view.right() - 10; ++x) {
        const int gray = qGray(image.pixel(x, y));
        if (gray > 170 && gray < 240) ++light;
      }
      if (light > (view.width() - 20) * 8 / 10) return y;
    }
    return 0;
  }

  // Whether the view shows the typed word's search list: its focused row, a band of the
  // list's light orange across the view.
  static bool SearchListShown(const QImage& image) {
    const QRect view = View(image);
    for (int y = view.top(); y <= view.bottom(); ++y) {
      int band = 0;
      for (int x = view.left() + 10; x < view.right() - 10; ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() > 235 && c.green() > 205 && c.green() < 235 && c.blue() > 150 && c.blue() < 190)
          ++band;
      }
      if (band > (view.width() - 20) * 8 / 10) return true;
    }
    return false;
  }

  // The middle of the first check box that is ticked (drawn in the engine's blue) at the
  // left of the view; a null point when there is none.
  static QPoint FirstCheckedBox(const QImage& image) {
    const QRect view = View(image);
    for (int y = view.top(); y <= view.bottom(); ++y)
      for (int x = view.left(); x < view.left() + 80; ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.blue() > 200 && c.red() < 60 && c.green() < 160) return QPoint(x + 6, y + 6);
      }
    return {};
  }

  // Types a word into the input (all of it replaced) and presses Enter.
  void Ask(const QString& word) {
    _x.key(XK_a, true);
    _x.type(word);
    _x.key(XK_Return);
  }

  // Saves the step's picture and says when it was reached, for a slow run to be read.
  void Shot(const QImage& image, const char* name) {
    std::printf("%s after %lld ms\n", name, static_cast<long long>(_clock.elapsed()));
    QDir().mkpath(LYRVANE_SCREENSHOT_DIR);
    ASSERT_FALSE(image.isNull()) << name;
    image.save(QStringLiteral(LYRVANE_SCREENSHOT_DIR "/%1").arg(QLatin1String(name)));
  }

  // The words of a dictionary's history file, newest first, each with its stress as it is
  // typed and "*" after a favourite.
  std::vector<std::string> HistoryWords(DictLib::DictType type) {
    std::vector<std::string> words;
    for (const auto& e : AppTesting::ReadHistoryFile(_bin, _root, type))
      words.push_back(e.stressed + (e.favourite ? "*" : ""));
    return words;
  }

  XClient _x;
  QTemporaryDir _dir;
  std::string _root;
  fs::path _bin;
  QProcessEnvironment _env;
  std::unique_ptr<QProcess> _program;
  unsigned long _window = 0;
  QElapsedTimer _clock;
};

TEST_F(Walk, EveryDictionaryInTurnAndTheSessionFoundAgainAfterARestart) {
  Start();
  const QImage start = Titled("Рифмы");
  ASSERT_FALSE(start.isNull()) << "no start card";
  Shot(start, "walk_01_start.png");

  // The rhymes are there when their first group is: its header's rule across the view.
  const QImage rhymes = Repeated([&] { Ask(QStringLiteral("кошка")); }, start, {},
                                 [](const QImage& shown) { return GroupRule(shown) > 0; });
  ASSERT_FALSE(rhymes.isNull()) << "no rhymes";
  Shot(rhymes, "walk_02_rhymes.png");

  // A double click on the first rhyme moves it to the query's selected words, which makes
  // the query a favourite; Ctrl+R shows them.
  const int rule = GroupRule(rhymes);
  ASSERT_GT(rule, 0) << "no group of rhymes";
  const QImage picked =
      Repeated([&] { _x.click(_window, View(rhymes).left() + 26, rule + 14, 2); }, rhymes);
  ASSERT_FALSE(picked.isNull()) << "the double click did nothing";
  Shot(picked, "walk_03_picked.png");
  // Once: the picked word must have made the command available at once.
  _x.key(XK_r, true);
  const QImage favourite = Changed(picked);
  ASSERT_FALSE(favourite.isNull()) << "Ctrl+R did nothing";
  Shot(favourite, "walk_03_selected_rhyme.png");

  // Ctrl+Tab: the next dictionary, where a word is typed; Tab: the next one with the word.
  _x.key(XK_Tab, true);
  const QImage epithetsStart = Titled("Эпитеты");
  ASSERT_FALSE(epithetsStart.isNull());
  QImage previous = Repeated([&] { Ask(QStringLiteral("дом")); }, epithetsStart, {},
                             [](const QImage& shown) { return !SearchListShown(shown); });
  ASSERT_FALSE(previous.isNull()) << "no epithets";
  Shot(previous, "walk_04_epithets.png");
  const struct {
    const char* shortName;
    const char* shot;
  } carried[] = {{"Слова", "walk_05_forms.png"},
                 {"Толкования", "walk_06_explanatory.png"},
                 {"Синонимы", "walk_07_synonyms.png"}};
  for (const auto& view : carried) {
    _x.key(XK_Tab);
    const QImage shown = Titled(view.shortName);
    ASSERT_FALSE(shown.isNull()) << view.shortName;
    const QImage card = differing(shown, previous, belowInput(shown)) ? shown : Changed(previous);
    ASSERT_FALSE(card.isNull()) << view.shortName;
    Shot(card, view.shot);
    previous = card;
  }
  _x.key(XK_Tab, true);
  const QImage back = Titled("Рифмы");
  ASSERT_FALSE(back.isNull());
  Shot(back, "walk_08_rhymes_again.png");

  _x.key(XK_h, true);
  const QImage history = Changed(back);
  ASSERT_FALSE(history.isNull()) << "no history";
  Shot(history, "walk_09_history.png");
  _x.key(XK_j, true);
  const QImage favourites = Changed(history);
  ASSERT_FALSE(favourites.isNull()) << "no favourites";
  Shot(favourites, "walk_10_favourites.png");

  // The gear at the bottom opens the settings; a click on the first check box there
  // ("Запускать при входе в систему") turns it off.
  const QImage settings =
      Repeated([&] { _x.click(_window, kWidth - 57, kHeight - 19); }, favourites);
  ASSERT_FALSE(settings.isNull()) << "no settings page";
  Shot(settings, "walk_11_settings.png");
  const QPoint box = FirstCheckedBox(settings);
  ASSERT_FALSE(box.isNull()) << "no check box on the settings page";
  const QImage changed = Repeated([&] { _x.click(_window, box.x(), box.y()); }, settings,
                                  QRect(box - QPoint(10, 10), QSize(20, 20)));
  ASSERT_FALSE(changed.isNull()) << "the check box did not change";
  Shot(changed, "walk_12_setting_changed.png");
  EXPECT_NE(FirstCheckedBox(changed), box);

  Quit();
  ASSERT_FALSE(HasFatalFailure());
  // The query with its picked rhyme is kept as a favourite; the setting is written and
  // taken: with it off the program leaves no entry among the desktop's autostart ones.
  EXPECT_EQ(HistoryWords(DictLib::DictType::rhymes), std::vector<std::string>{"ко'шка*"});
  const std::string ini = readFile(_bin / "Lyrvane.ini");
  EXPECT_NE(ini.find("IsStartup=-"), std::string::npos) << ini;
  EXPECT_FALSE(fs::exists(fs::path(_root) / "config/autostart/Lyrvane 3.desktop"));

  // The next day: the history, the favourites and the setting are as they were left.
  Start();
  const QImage again = Titled("Рифмы");
  ASSERT_FALSE(again.isNull()) << "no start after the restart";
  Shot(again, "walk_13_restarted.png");
  const struct {
    unsigned long keysym;
    const QImage& before;
    const char* shot;
  } kept[] = {{XK_h, history, "walk_14_history_kept.png"},
              {XK_j, favourites, "walk_15_favourites_kept.png"}};
  QImage shown = again;
  for (const auto& list : kept) {
    _x.key(list.keysym, true);
    shown = Changed(shown);
    ASSERT_FALSE(shown.isNull()) << list.shot;
    Shot(shown, list.shot);
    // The lists as they were; the panel beside them shows the filters of the card they were
    // opened over (the selected words' own in the first session), which is not kept.
    EXPECT_EQ(differing(shown, list.before, View(shown)), 0) << list.shot;
  }
  const QImage settingsKept =
      Repeated([&] { _x.click(_window, kWidth - 57, kHeight - 19); }, shown);
  ASSERT_FALSE(settingsKept.isNull()) << "no settings page after the restart";
  Shot(settingsKept, "walk_16_setting_kept.png");
  EXPECT_EQ(FirstCheckedBox(settingsKept), FirstCheckedBox(changed));
  Quit();
}

}  // namespace
