// The hook library of the build, loaded by its controller in this process, on a real X
// server: the test types the chords through the XTest extension, as another program's
// keyboard, and changes the keyboard's mapping the way other programs do.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>
#include <QTest>
#include <memory>

#include "app/HookDll.h"
#include "app/testing/XClient.h"
#include "appdata/AppSettings.h"

namespace {

class HookWatch : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(_x.ok()) << "no X display";
    GetAppSettings().IsCtrlCcEnabled = true;
    GetAppSettings().IsCtrlInsertInsertEnabled = true;
    _hook = std::make_unique<CHookDll>(LYRVANE_BIN_DIR "/LyrvaneHook.so", &_target,
                                       [this](const QString& n) { _received << n; });
    ASSERT_TRUE(_hook->Install());
    // A server too busy to start the recording within the install's wait starts it later:
    // the chord is typed until it is seen.
    bool running = false;
    for (int tries = 0; tries < 10 && !running; ++tries) running = chordSeen(false, 1500);
    ASSERT_TRUE(running) << "the watch never saw Ctrl+C twice";
  }

  // Types the chord once; whether its notification came, and nothing else.
  bool chordSeen(bool insertKey, int ms = 10000) {
    _received.clear();
    _x.ctrlChord(insertKey, 2);
    const QString expected =
        QString::fromLatin1(insertKey ? LYRVANE_HOOK_CTRL_INS_INS : LYRVANE_HOOK_CTRL_CC);
    return QTest::qWaitFor([&] { return !_received.isEmpty(); }, ms) &&
           _received == QStringList{expected};
  }

  XClient _x;
  QObject _target;
  QStringList _received;
  std::unique_ptr<CHookDll> _hook;
};

// The server tells every client of a change of the keyboard's mapping; the watch must go on
// reading the key presses after it, and find the keys of the chords anew.
TEST_F(HookWatch, ChordsAreSeenAfterTheKeyboardMappingChanges) {
  const struct {
    const char* change;
    void (*make)(XClient&);
  } changes[] = {
      // As a typing tool gives spare keys the letters it types.
      {"a spare key takes a letter", [](XClient& x) { x.type(QStringLiteral("ё")); }},
      // As another layout puts "c" on another key.
      {"c moves to another key", [](XClient& x) { x.moveKey(XK_c); }},
  };
  for (const auto& c : changes) {
    c.make(_x);
    EXPECT_TRUE(chordSeen(false)) << c.change << ": Ctrl+C twice";
    EXPECT_TRUE(chordSeen(true)) << c.change << ": Ctrl+Insert twice";
  }
}

}  // namespace
