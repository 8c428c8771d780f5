/*
 * A small two-button up-down widget that drives a digits-only line edit. SetBuddy shrinks the edit
 * and lays the control over the freed strip at its right. Clicks and the Up/Down keys in the edit
 * all go through Step. Step lets deltaPos slots veto the change, then clamps the result and writes
 * it back through SetPos. When the edit's text parses as a number it is the position, so GetPos
 * reads the text before falling back to the stored value.
 */
#include "controls/SpinButtonCtrl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyleOption>

#include "controls/ExceptionBoundary.h"

CSpinButtonCtrl::CSpinButtonCtrl(QWidget* parent) : QWidget(parent) {
  // NoFocus keeps keyboard focus in the buddy while the arrows are clicked, so its Up/Down keys
  // keep reaching the event filter.
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::ArrowCursor);
}

void CSpinButtonCtrl::SetBuddy(QLineEdit* buddy) {
  // The old buddy is detached first, so it no longer forwards arrow keys and its destruction can
  // no longer clear the new pointer.
  if (_buddy) {
    _buddy->removeEventFilter(this);
    disconnect(_buddy, nullptr, this, nullptr);
  }
  _buddy = buddy;
  if (!buddy) return;
  connect(buddy, &QObject::destroyed, this, [this] { _buddy = nullptr; });
  buddy->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), buddy));
  buddy->installEventFilter(this);
  // Aligned right of the buddy, which gives up that much of its width.
  const QRect b = buddy->geometry();
  // Uses the control's own width if it has one, else 16, but never more than half the buddy. For
  // example, a 100-wide buddy and an unsized control give w = 16: the buddy keeps 84 pixels and
  // the control covers the last 16.
  const int w = std::min(width() > 0 ? width() : 16, b.width() / 2);
  buddy->setGeometry(b.x(), b.y(), b.width() - w, b.height());
  setGeometry(b.right() - w + 1, b.y(), w, b.height());
  buddy->setText(QString::number(_pos));
}

void CSpinButtonCtrl::SetRange(int lower, int upper) {
  _lower = lower;
  _upper = upper;
}

int CSpinButtonCtrl::GetPos() const {
  if (_buddy) {
    bool ok = false;
    // Empty text, which the validator allows, or digits too large for an int make ok false, and
    // the stored _pos is returned instead.
    const int n = _buddy->text().toInt(&ok);
    if (ok) return n;
  }
  return _pos;
}

void CSpinButtonCtrl::SetPos(int pos) {
  _pos = pos;
  if (_buddy) _buddy->setText(QString::number(pos));
}

bool CSpinButtonCtrl::Step(int delta) {
  const int pos = GetPos();
  bool refuse = false;
  // Emitted with the current, unclamped position; a slot that sets *refuse leaves everything
  // unchanged.
  emit deltaPos(pos, delta, &refuse);
  if (refuse) return false;
  // The bounds are sorted so a reversed range still clamps. For example, SetRange(10, 0), pos 10
  // and delta +1 give clamp(11, 0, 10) = 10.
  const int lo = std::min(_lower, _upper), hi = std::max(_lower, _upper);
  SetPos(std::clamp(pos + delta, lo, hi));
  return true;
}

QRect CSpinButtonCtrl::UpRect() const { return QRect(0, 0, width(), height() / 2); }

QRect CSpinButtonCtrl::DownRect() const {
  // The lower half takes the remainder so odd heights are fully covered: height 21 gives the up
  // half 10 rows and the down half 11.
  return QRect(0, height() / 2, width(), height() - height() / 2);
}

bool CSpinButtonCtrl::eventFilter(QObject* watched, QEvent* event) {
  if (_buddy && watched == static_cast<QObject*>(_buddy) && event->type() == QEvent::KeyPress &&
      isEnabled()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      ExceptionBoundary::Run([&] { Step(key == Qt::Key_Up ? 1 : -1); });
      // Returning true consumes the key, so the line edit does not also act on Up or Down.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void CSpinButtonCtrl::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // Any left press outside the upper half counts as the down button.
  _pressed = UpRect().contains(e->position().toPoint()) ? 1 : -1;
  update();
}

void CSpinButtonCtrl::mouseReleaseEvent(QMouseEvent* e) {
  // Cleared before the checks below, so the button repaints raised even when the release triggers
  // nothing.
  const int pressed = _pressed;
  _pressed = 0;
  update();
  if (e->button() != Qt::LeftButton || pressed == 0) return;
  const QRect r = pressed > 0 ? UpRect() : DownRect();
  // Steps only when the release lies in the half that was pressed; dragging off the button cancels
  // the step.
  if (r.contains(e->position().toPoint())) ExceptionBoundary::Run([&] { Step(pressed); });
}

void CSpinButtonCtrl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  for (int part : {1, -1}) {
    QStyleOptionButton button;
    button.initFrom(this);
    button.rect = part > 0 ? UpRect() : DownRect();
    // Only the half currently held down is drawn sunken.
    if (_pressed == part)
      button.state |= QStyle::State_Sunken;
    else
      button.state |= QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButtonBevel, &button, &p, this);
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = button.rect.adjusted(2, 1, -2, -1);
    style()->drawPrimitive(part > 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
                           &arrow, &p, this);
  }
}
