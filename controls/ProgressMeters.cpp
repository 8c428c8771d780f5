/*
 * Implements the progress displays and the event pump they share. CMeterImp divides the meter's
 * total and position by its step. A pump is one processEvents call of at most 20 ms under an
 * application-wide filter: the filter drops input outside the allowed widget and records close and
 * quit requests, and RunEnded replays them queued. CDisplayedMeter forwards its meter's callbacks
 * to a display: Start when the operation starts, then range, text and position updates, then End
 * or EndOnCancel. The dialog display creates its dialog in Start and destroys it in End, while the
 * bar display lays a clickable bar over the view.
 */
#include "controls/ProgressMeters.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <stdexcept>

#include "controls/DrawUtils.h"
#include "controls/ExceptionBoundary.h"
#include "controls/WordListColumns.h"

std::int64_t CMeterImp::ShownRange() const {
  // A step of 0 gives 0 instead of dividing by zero. For example, a total of 1000 with a step of
  // 10 shows a range of 100.
  if (!_meter || _meter->getStep() == 0) return 0;
  return std::int64_t(_meter->getTotal()) / std::int64_t(_meter->getStep());
}

std::int64_t CMeterImp::ShownPosition() const {
  // A negative position shows as 0.
  if (!_meter || _meter->getStep() == 0 || _meter->getPosition() < 0) return 0;
  return std::int64_t(_meter->getPosition()) / std::int64_t(_meter->getStep());
}

// ----------------------------------------------------------------------------- the pump

namespace {

bool inside(const QObject* o, const QWidget* allowed) {
  // With no allowed widget nothing counts as inside, so all filtered input is dropped.
  if (!allowed) return false;
  for (const QObject* p = o; p; p = p->parent())
    if (p == allowed) return true;
  return false;
}

class PumpFilter : public QObject {
 public:
  QPointer<QWidget> allowed;
  std::vector<QPointer<QWidget>> closes;
  bool quit = false;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
      case QEvent::Close: {
        auto* w = qobject_cast<QWidget*>(o);
        // Non-window widgets pass, and so do the allowed widget's own window and windows inside
        // it.
        if (!w || !w->isWindow() || inside(w, allowed) || (allowed && w == allowed->window()))
          return false;
        e->ignore();
        // A close is recorded only once per window. QPointer lets RunEnded skip windows deleted in
        // the meantime.
        if (std::find(closes.begin(), closes.end(), w) == closes.end()) closes.emplace_back(w);
        return true;
      }
      case QEvent::Quit:
        quit = true;
        return true;
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Esc, Return and Enter reach every target, so the dialog's reject and default button keep
        // working.
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) return false;
        return !inside(o, allowed);
      }
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::InputMethod:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::Drop:
        // Input to anything outside the allowed widget is dropped. Painting, timers and other
        // unlisted events fall through to the default case and pass.
        return !inside(o, allowed);
      default:
        return false;
    }
  }
};

PumpFilter& pumpFilter() {
  static PumpFilter* f = new PumpFilter;  // lives with the process, like the event loop
  return *f;
}
int pumpDepth = 0;

}  // namespace

bool CProgressPump::Pump(QWidget* allowed) {
  PumpFilter& f = pumpFilter();
  QPointer<QWidget> previous = f.allowed;
  // Nested pumps share one filter. It is installed only on the outermost entry and removed on its
  // exit, while the allowed widget is saved here and restored after each nested call.
  if (pumpDepth++ == 0) qApp->installEventFilter(&f);
  f.allowed = allowed;
  QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  f.allowed = previous;
  if (--pumpDepth == 0) qApp->removeEventFilter(&f);
  // The quit flag stays set until RunEnded, so every later pump in the run returns false too.
  return !f.quit;
}

void CProgressPump::RunEnded() {
  PumpFilter& f = pumpFilter();
  for (const QPointer<QWidget>& w : f.closes)
    if (w) QMetaObject::invokeMethod(w.data(), "close", Qt::QueuedConnection);
  f.closes.clear();
  if (f.quit) {
    // The flag is cleared before queuing the quit, so the next run starts clean.
    f.quit = false;
    QMetaObject::invokeMethod(qApp, "quit", Qt::QueuedConnection);
  }
}

bool CProgressPump::IsQuitDeferred() { return pumpFilter().quit; }
int CProgressPump::DeferredCloseCount() { return int(pumpFilter().closes.size()); }

// ----------------------------------------------------------------------------- the dialog

CProgressDlg::CProgressDlg(CProgressDlgMeterImp* owner, QWidget* parent, bool cancellable,
                           int delayMs)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      _owner(owner),
      _text(new QLabel(this)),
      _bar(new QProgressBar(this)),
      _cancel(new QPushButton(QString::fromUtf8("Отмена"), this)),
      _delay(delayMs),
      _cancellable(cancellable) {
  setObjectName("114");
  setModal(false);
  _text->setObjectName("287");
  _bar->setObjectName("246");
  _bar->setTextVisible(false);
  _bar->setFixedHeight(14);
  _cancel->setObjectName("2");
  // As the default button, Enter triggers Cancel.
  _cancel->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 6, 10, 8);
  layout->addWidget(_text);
  layout->addWidget(_bar);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(_cancel);
  buttons->addStretch();
  layout->addLayout(buttons);
  // Clicking Cancel goes through reject, which asks the meter to stop and does not close the
  // dialog.
  connect(_cancel, &QPushButton::clicked, this, [this] { reject(); });
  if (!cancellable) _cancel->hide();  // and the dialog ends below the bar
  setFixedWidth(200);
  adjustSize();
  // The dialog is centred on the parent's window.
  if (parent) move(parent->window()->geometry().center() - rect().center());
  _start.start();
}

void CProgressDlg::reject() {
  // The operation stops at its next step; the dialog goes when it has ended.
  if (_cancellable && _owner) _owner->Cancel();
}

void CProgressDlg::SetRange(std::int64_t range) {
  _range = range;
  // The range is clamped to int for QProgressBar. Restarting the timer delays showing from the
  // moment the range is set.
  _bar->setRange(0, int(std::min<std::int64_t>(range, INT_MAX)));
  _start.restart();
}

void CProgressDlg::SetMessage(const QString& text) {
  _text->setText(text);
  // The label is repainted at once because the operation keeps the event loop busy.
  _text->repaint();
}

void CProgressDlg::SetPos(std::int64_t p) {
  if (!_shown) {
    // With a delay of 200 and a range of 100, a call at 250 ms with position 30 shows the dialog,
    // while position 60 leaves it hidden. Until the dialog is shown, calls neither move the bar
    // nor pump.
    if (_start.elapsed() > _delay && p < _range * 50 / 100) {
      show();
      raise();
      repaint();
      _shown = true;
    }
    if (!_shown) return;
  }
  _bar->setValue(int(std::min<std::int64_t>(p, INT_MAX)));
  PumpMessages();
}

bool CProgressDlg::PumpMessages() { return CProgressPump::Pump(this); }

CProgressDlgMeterImp::CProgressDlgMeterImp(DictLib::COperationMeter* meter, QWidget* parent,
                                           bool cancellable)
    : CMeterImp(meter), _parent(parent), _cancellable(cancellable) {}

CProgressDlgMeterImp::~CProgressDlgMeterImp() = default;

bool CProgressDlgMeterImp::Start() {
  if (_dialog) throw std::invalid_argument("CProgressDlgMeterImp::Start: the dialog exists");
  // The dialog gets this object as its owner so that Cancel reaches the meter. `showDelay` is read
  // only here.
  _dialog = std::make_unique<CProgressDlg>(this, _parent, _cancellable, showDelay);
  UpdateCaption();
  UpdateText();
  // The range is set before the position, so SetPos compares the position against the right range.
  UpdateRange();
  UpdatePosition();
  return _dialog != nullptr;
}

bool CProgressDlgMeterImp::End() {
  if (_dialog) {
    _dialog->hide();
    // The dialog is destroyed first, then RunEnded releases the held-back closes and quit.
    _dialog.reset();
  }
  CProgressPump::RunEnded();
  return true;
}

bool CProgressDlgMeterImp::EndOnCancel() { return End(); }

bool CProgressDlgMeterImp::UpdateText() {
  if (!_dialog) return true;
  const std::u16string& t = _meter->getText();
  _dialog->SetMessage(QString::fromUtf16(t.data(), qsizetype(t.size())));
  _dialog->PumpMessages();
  return true;
}

bool CProgressDlgMeterImp::UpdateCaption() {
  if (!_dialog) return true;
  const std::u16string& t = _meter->getTitle();
  _dialog->setWindowTitle(QString::fromUtf16(t.data(), qsizetype(t.size())));
  return true;
}

bool CProgressDlgMeterImp::UpdateRange() {
  if (_dialog) _dialog->SetRange(ShownRange());
  return true;
}

bool CProgressDlgMeterImp::UpdatePosition() {
  if (!_dialog) return false;
  _dialog->SetPos(ShownPosition());
  // A deferred quit returns false, which CDisplayedMeter passes back to the meter from its
  // position callback.
  return _dialog != nullptr && !CProgressPump::IsQuitDeferred();
}

// ------------------------------------------------------------------------------ the bar

CTextProgressCtrl::CTextProgressCtrl(QWidget* parent) : QProgressBar(parent) {
  setTextVisible(true);
  setAlignment(Qt::AlignCenter);
  setCursor(Qt::PointingHandCursor);
}

void CTextProgressCtrl::mouseReleaseEvent(QMouseEvent* e) {
  QProgressBar::mouseReleaseEvent(e);
  // The click counts only when the button is released inside the bar.
  if (rect().contains(e->position().toPoint())) emit clicked();
}

CMenuBarMeterImp::CMenuBarMeterImp(DictLib::COperationMeter* meter, QWidget* view,
                                   std::function<QRect()> inputRect, unsigned idleTextId)
    : CMeterImp(meter), _view(view), _inputRect(std::move(inputRect)), _idleText(idleTextId) {}

CMenuBarMeterImp::~CMenuBarMeterImp() {
  // The destructor covers a run that never reached End. QPointer's data is null when the view
  // already deleted the bar.
  if (_waitCursor) QApplication::restoreOverrideCursor();
  delete _bar.data();
}

QRect CMenuBarMeterImp::BarRect(const QRect& input, const QSize& screen) {
  // For example, a 1920×1080 screen with a 600-wide input spanning 100..699 gives w 360 and h 300.
  // The left edge is 400, and after the inset the bar spans 402..697.
  const int w = std::min(screen.width(), screen.height()) / 3;
  const int h = input.width() / 2;
  QRect r = input;
  r.setLeft(input.right() + 1 - std::min(w, h));
  return r.adjusted(2, 2, -2, -2);
}

bool CMenuBarMeterImp::Start() {
  if (_bar) throw std::invalid_argument("CMenuBarMeterImp::Start: the bar exists");
  if (!_view) return false;
  // The bar is a hidden child of the view until the show rule in UpdatePosition passes.
  _bar = new CTextProgressCtrl(_view);
  _bar->hide();
  _bar->setFont(FontUtils::Instance().GetDefaultFont(2, 0));
  // Using the bar as context ends the connection when the bar is deleted.
  QObject::connect(_bar, &CTextProgressCtrl::clicked, _bar, [this] { Cancel(); });
  Reposition();
  _start.start();
  UpdateCaption();
  UpdateText();
  UpdateRange();
  UpdatePosition();
  return true;
}

bool CMenuBarMeterImp::Reposition() {
  if (!_bar || !_view) return false;
  QScreen* screen = _view->screen();
  // A fixed size stands in when the view has no screen.
  const QSize size = screen ? screen->size() : QSize(1280, 1024);
  _bar->setGeometry(BarRect(_inputRect ? _inputRect() : QRect(), size));
  return true;
}

bool CMenuBarMeterImp::End() {
  delete _bar.data();
  if (_waitCursor) {
    QApplication::restoreOverrideCursor();
    _waitCursor = false;
  }
  // The view is updated so the area the bar covered is repainted.
  if (_view) _view->update();
  CProgressPump::RunEnded();
  return true;
}

bool CMenuBarMeterImp::EndOnCancel() { return End(); }

bool CMenuBarMeterImp::UpdateText() {
  // Without `textFromMeter` the bar keeps its idle text.
  if (_bar && textFromMeter) {
    const std::u16string& t = _meter->getText();
    _bar->SetBarText(QString::fromUtf16(t.data(), qsizetype(t.size())));
  }
  return true;
}

bool CMenuBarMeterImp::UpdateRange() {
  if (_bar) _bar->setRange(0, int(std::min<std::int64_t>(ShownRange(), 0xFFFF)));
  return true;
}

bool CMenuBarMeterImp::PumpMessages() { return CProgressPump::Pump(_bar); }

bool CMenuBarMeterImp::UpdatePosition() {
  if (!_bar) return false;
  const bool visible = _bar->isVisible();
  const qint64 elapsed = _start.elapsed();
  if (!visible) {
    const std::int64_t raw = _meter->getPosition();
    const std::int64_t half = std::int64_t(_meter->getTotal()) * 50 / 100;
    // The show rule uses the raw meter values, not the step-divided ones. For example, with a
    // total of 1000, position 400 at 300 ms shows the bar, while position 600 keeps it hidden.
    if (elapsed <= showDelay || raw >= half) {
      // After 100 ms the wait cursor is set; End or the destructor restores it.
      if (elapsed > 100 && !_waitCursor) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        _waitCursor = true;
      }
      // Unlike the dialog, the bar pumps even while hidden. It can be deleted during the pump,
      // hence the QPointer check.
      const bool go = PumpMessages();
      return _bar && go;
    }
    if (textFromMeter)
      _bar->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    else if (!UiString(_idleText).isEmpty())
      _bar->SetBarText(UiString(_idleText));
    _bar->show();
    _bar->raise();
    if (_view) _view->update();
  }
  // Position and range are both clamped to 0xFFFF, so they stay comparable.
  _bar->setValue(int(std::min<std::int64_t>(ShownPosition(), 0xFFFF)));
  const bool go = PumpMessages();
  return _bar && go;
}

// ------------------------------------------------------------------------ the meter link

bool CDisplayedMeter::onStart() { return !_display || _display->Start(); }

void CDisplayedMeter::onEnd() {
  if (!_display) return;
  // A stop request leads to EndOnCancel; both displays route that to End.
  if (isStopRequested())
    _display->EndOnCancel();
  else
    _display->End();
}

// With no display, the operation always continues.
bool CDisplayedMeter::onPositionChanged() { return !_display || _display->UpdatePosition(); }
