// Helpers for tests of the HTML view: wait for its page, read the page by a script, and
// find where a word element lies. Include from tests only.
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPixmap>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <utility>

#include "controls/HtmlWordListCtrl.h"

namespace ControlsTesting {

// The view a control lives in: it records the keys the page passes on.
class ViewStandIn : public QWidget {
 public:
  ViewStandIn() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    resize(640, 480);
  }
  QStringList keys;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    keys << (e->text().isEmpty() ? QKeySequence(e->key()).toString() : e->text());
  }
};

// How long an end-to-end step may take before it counts as not taken: generous, for a
// busy machine and the sanitized build, as a wait ends the moment its condition holds.
inline constexpr int kStepMs = 30000;

inline bool WaitForPage(SimpleBrowser& b) {
  return QTest::qWaitFor([&] { return b.IsPageReady(); }, kStepMs);
}

// Runs everything the control queued, then the script; its value (invalid on timeout).
inline QVariant Eval(SimpleBrowser& b, const QString& js) {
  b.FlushScripts();
  bool done = false;
  QVariant result;
  b.View()->page()->runJavaScript(js, [&](const QVariant& v) {
    result = v;
    done = true;
  });
  if (!QTest::qWaitFor([&] { return done; }, 10000)) return QVariant();
  return result;
}

// Waits until the page has laid out everything queued so far, and has every word of its
// lists (those off the screen follow the report).
inline bool WaitShown(SimpleBrowser& b) {
  int seen = -1;
  auto c = QObject::connect(&b, &SimpleBrowser::pageShown, [&](int s) { seen = s; });
  const int seq = b.RequestShownReport();
  b.FlushScripts();
  const bool ok = QTest::qWaitFor([&] { return seen >= seq; }, kStepMs);
  QObject::disconnect(c);
  return ok && QTest::qWaitFor([&] { return Eval(b, "L.pending").toInt() == 0; }, kStepMs);
}

// The centre of an element found by a selector expression, in the view's coordinates, once
// the layout has settled: the same point twice running, and the element is what lies under
// it. A rebuilt or restyled page can still move its words for a moment after it reported
// itself shown, and a click computed before that lands on a neighbour.
inline QPoint CenterOf(SimpleBrowser& b, const QString& elementExpr) {
  const QString js = "(function(){var e=" + elementExpr +
                     ";var r=e.getBoundingClientRect();var x=r.left+r.width/2,y=r.top+r.height/2;"
                     "var h=document.elementFromPoint(x,y);return [x,y,!!h&&e.contains(h)];})()";
  QPoint last(-1, -1);
  QPoint found(-1, -1);
  const bool settled = QTest::qWaitFor(
      [&] {
        const QVariantList r = Eval(b, js).toList();
        if (r.size() != 3) return false;
        const QPoint p(int(r[0].toDouble()), int(r[1].toDouble()));
        const bool still = r[2].toBool() && p == last;
        last = p;
        if (still) found = p;
        return still;
      },
      5000);
  return settled ? found : last;
}

inline QPoint WordCenter(SimpleBrowser& b, int i) {
  return CenterOf(b, QStringLiteral("L.words[%1]").arg(i));
}

// The widget of the view that takes the mouse and the keys.
inline QWidget* Inner(SimpleBrowser& b) { return b.View()->focusProxy(); }

// Waits until the page has drawn a frame of everything queued so far: two of its animation
// frames have passed. Only for a page on the screen (a hidden one draws none).
inline bool WaitFramed(SimpleBrowser& b) {
  Eval(b,
       "window.lyrvaneFramed=false;requestAnimationFrame(function(){"
       "requestAnimationFrame(function(){window.lyrvaneFramed=true})})");
  return QTest::qWaitFor([&] { return Eval(b, "window.lyrvaneFramed").toBool(); }, 10000);
}

// The picture `grab` takes once it has stood still for a moment: the window system puts a
// widget's frame (and the web engine its page's) on the screen some time after the widget
// has it, later the busier the machine. The last picture when it kept changing (a caret
// blinks, but not that fast).
template <class Grab>
QImage WhenStill(Grab grab, int ms = 15000) {
  constexpr int kStillMs = 200;
  QImage last = grab();
  QElapsedTimer still;
  still.start();
  (void)QTest::qWaitFor(
      [&] {
        QImage now = grab();
        if (now != last) {
          last = std::move(now);
          still.restart();
        }
        return still.elapsed() >= kStillMs;
      },
      ms);
  return last;
}

// Saves the window as the screen shows it, once that stands still, into the folder, for a
// person to look at; false when nothing could be grabbed or written.
inline bool SaveWindowShot(QWidget* window, const QString& folder, const char* name) {
  QDir().mkpath(folder);
  const QImage p =
      WhenStill([&] { return window->screen()->grabWindow(window->winId()).toImage(); });
  return !p.isNull() && p.save(folder + QLatin1Char('/') + QLatin1String(name));
}

}  // namespace ControlsTesting
