/*
 * A single-selection list widget that draws every row itself through a delegate calling DrawItem.
 * Its own Item vector (text, image, enabled flag, per-state colours) runs parallel to the widget's
 * rows. AddItem, DeleteItem and DeleteAllItems keep the two in the same order and count. Mouse
 * handling tracks a hot row and, with image buttons on, a hot image. A press on that image is held
 * until release and then reported as imageButtonClicked. Both that signal and hotRowChanged are
 * emitted through queued calls. An optional border is drawn in the frame outside the viewport,
 * inside the margins that SetBorderColor sets.
 */
#include "controls/ListCtrlEx.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyledItemDelegate>
#include <cmath>
#include <stdexcept>

#include "controls/ExceptionBoundary.h"

// Rows are drawn by the control itself.
class CListCtrlExDelegate : public QStyledItemDelegate {
 public:
  // The delegate is parented to the list, so Qt deletes it along with the list.
  explicit CListCtrlExDelegate(CListCtrlEx* list) : QStyledItemDelegate(list), _list(list) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    ExceptionBoundary::Run([&] { _list->DrawItem(*p, index.row(), option.rect); });
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // Only rows known to _items get the control's own height; other indexes keep Qt's hint.
    if (index.row() >= 0 && index.row() < _list->GetItemCount())
      s.setHeight(_list->GetItemHeight(index.row()));
    return s;
  }

 private:
  CListCtrlEx* _list;
};

// The window colour is read once, here. Mouse tracking is on for both the widget and its viewport,
// so moves arrive without a button held. Non-uniform sizes make Qt ask sizeHint per row.
CListCtrlEx::CListCtrlEx(QWidget* parent)
    : QListWidget(parent), _windowColor(GetSysColor(COLOR_WINDOW)) {
  setItemDelegate(new CListCtrlExDelegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  setUniformItemSizes(false);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void CListCtrlEx::checkIndex(int i) const {
  // Checks against _items, which stays the same length as the widget's rows.
  if (i < 0 || i >= GetItemCount())
    throw std::invalid_argument("CListCtrlEx: item index out of range");
}

const CListCtrlEx::Item& CListCtrlEx::GetItem(int i) const {
  checkIndex(i);
  return _items[size_t(i)];
}

int CListCtrlEx::AddItem(const Item& item) {
  _items.push_back(item);
  addItem(item.text);
  return GetItemCount() - 1;
}

void CListCtrlEx::DeleteItem(int i) {
  checkIndex(i);
  _items.erase(_items.begin() + i);
  // takeItem hands the row's ownership back, so it is deleted here to keep both sequences in step.
  delete takeItem(i);
}

void CListCtrlEx::DeleteAllItems() {
  clear();
  _items.clear();
  // Hot, hot-image and pressed indexes would be stale once the rows are gone, so all are reset to
  // -1.
  _hot = _hotImage = _pressedImage = -1;
  _hotByMouse = false;
}

// Prefers the current row when it is selected. Otherwise it returns the first selected row, or -1
// when none is.
int CListCtrlEx::GetSelectedIndex() const {
  const int focused = currentRow();
  if (focused >= 0 && IsSelected(focused)) return focused;
  for (int i = 0; i < count(); ++i)
    if (IsSelected(i)) return i;
  return -1;
}

bool CListCtrlEx::IsSelected(int i) const { return i >= 0 && i < count() && item(i)->isSelected(); }

bool CListCtrlEx::SetSelected(int i, bool on) {
  if (i < 0 || i >= count() || IsSelected(i) == on) return false;
  item(i)->setSelected(on);
  return true;
}

int CListCtrlEx::GetFocusedIndex() const { return currentRow(); }
bool CListCtrlEx::IsFocused(int i) const { return i >= 0 && currentRow() == i; }

bool CListCtrlEx::SetFocused(int i, bool on) {
  if (i < 0 || i >= count() || IsFocused(i) == on) return false;
  // NoUpdate moves the current row without touching the selection. Turning focus off clears the
  // current row entirely with an invalid index.
  selectionModel()->setCurrentIndex(on ? model()->index(i, 0) : QModelIndex(),
                                    QItemSelectionModel::NoUpdate);
  return true;
}

bool CListCtrlEx::SetSelectedAndFocused(int i, bool on) {
  // Returns true when either the selection or the focus changes. False means both already matched
  // on, or the index is out of range.
  if (i < 0 || i >= count() || (IsSelected(i) == on && IsFocused(i) == on)) return false;
  SetSelected(i, on);
  SetFocused(i, on);
  return true;
}

bool CListCtrlEx::EnableItem(int i, bool on) {
  // Unlike SetSelected, an index out of range throws here.
  checkIndex(i);
  if (_items[size_t(i)].enabled == on) return false;
  _items[size_t(i)].enabled = on;
  RepaintRow(i);
  return true;
}

bool CListCtrlEx::IsItemEnabled(int i) const { return GetItem(i).enabled; }
int CListCtrlEx::GetItemImage(int i) const { return GetItem(i).image; }

bool CListCtrlEx::SetPanelBackground(bool on) {
  if (on == _panelBackground) return false;
  _panelBackground = on;
  viewport()->repaint();
  return true;
}

bool CListCtrlEx::SetRoundCorners(bool on) {
  if ((_cornerRadius != 0) == on) return false;
  // The radius is 1 when on, so the row inset _cornerRadius / 2 + 4 stays 4 pixels in integer
  // division. The clip and border rounding use 2.
  _cornerRadius = on ? 1 : 0;
  viewport()->repaint();
  return true;
}

bool CListCtrlEx::SetBorderColor(std::int64_t color) {
  if (color == _borderColor) return false;
  _borderColor = color;
  // -1 means no border and no margins. Any other value insets the viewport by _borderWidth on all
  // four sides, leaving the frame for event() to paint.
  setViewportMargins(color == -1 ? 0 : _borderWidth, color == -1 ? 0 : _borderWidth,
                     color == -1 ? 0 : _borderWidth, color == -1 ? 0 : _borderWidth);
  update();
  return true;
}

bool CListCtrlEx::SetImagePosition(int position) {
  if (position == _imagePosition) return false;
  _imagePosition = position;
  // The repaint is skipped when there are no images to move.
  if (GetNormalList()) viewport()->update();
  return true;
}

bool CListCtrlEx::SetImageButtons(bool on) {
  if (on == _imageButtons) return false;
  _imageButtons = on;
  if (GetNormalList()) viewport()->update();
  return true;
}

int CListCtrlEx::GetItemHeight(int i) const {
  const QFontMetrics fm(font());
  // When the factor is 1 within 2^-52, a row is the font height plus 4. Otherwise (height +
  // leading) × factor, truncated, plus 4. Height 16, leading 1 and factor 1.5 give int(25.5) + 4 =
  // 29. The row index does not matter.
  if (std::fabs(rowHeightFactor - 1.0) < 0x1p-52) return fm.height() + 4;
  (void)i;
  return int((fm.height() + fm.leading()) * rowHeightFactor) + 4;
}

int CListCtrlEx::CalcContentHeight() const {
  int h = 0;
  for (int i = 0; i < GetItemCount(); ++i) h += GetItemHeight(i);
  // The border is counted twice, once at the top and once at the bottom.
  if (_borderColor != -1) h += 2 * _borderWidth;
  return h;
}

int CListCtrlEx::FitHeightToContent() {
  const int before = geometry().bottom();
  resize(width(), CalcContentHeight());
  viewport()->repaint();
  // Positive when the control grew, negative when it shrank.
  return geometry().bottom() - before;
}

COLORREF CListCtrlEx::GetItemBackground(int i) const {
  checkIndex(i);
  const bool selected = IsSelected(i);
  const bool hot = i == _hot && _hotByMouse && _items[size_t(i)].enabled;
  // The four colours are indexed by state: 0 normal, 1 hot, 2 selected, 3 selected and hot. Hot
  // counts only while it came from the mouse and the row is enabled.
  const COLORREF own = _items[size_t(i)].background[size_t(selected * 2 + hot)];
  if (own != kDefault) return own;
  if (!_panelBackground) return _windowColor;
  // The panel's gradient at the control's height on its screen, mixed with the window.
  const QWidget* parent = parentWidget();
  const int y = parent ? mapTo(parent, QPoint(0, height() / 2)).y() : height() / 2;
  const QScreen* s = screen();
  const int h = s ? s->availableGeometry().height() : 1024;
  // The blend fraction is the control's middle, in the parent's coordinates, over the screen's
  // available height (1024 without a screen). A middle at 512 on a 1024-pixel screen gives 0.5.
  const COLORREF panel = BlendColors(0xFDFCFB, 0xD3CFCC, double(y) / std::max(1, h));
  const COLORREF c = BlendColors(panel, GetSysColor(COLOR_WINDOW), 0.3);
  return selected ? ShiftColor(0xBFBBB8, c) : c;
}

COLORREF CListCtrlEx::GetItemTextColor(int i) const {
  checkIndex(i);
  const Item& item = _items[size_t(i)];
  // A disabled row always gets grey text, ignoring its own colours.
  if (!item.enabled) return GetSysColor(COLOR_GRAYTEXT);
  const bool selected = IsSelected(i);
  const COLORREF own = item.textColor[selected ? 1 : 0];
  if (own != kDefault) return own;
  return selected && !_panelBackground ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                       : GetSysColor(COLOR_WINDOWTEXT);
}

QRect CListCtrlEx::GetImageRect(int i) const {
  checkIndex(i);
  const QRect row = visualItemRect(item(i));
  // The row is inset on both sides by 4 plus half the corner radius. Position 3 moves the image 8
  // pixels right, and position 2 puts it against the right edge. It is centred vertically and
  // clipped to the inset row.
  const QRect n = row.adjusted(_cornerRadius / 2 + 4, 0, -(_cornerRadius / 2 + 4), 0);
  const QSize icon = GetIconSize();
  int x = n.left();
  if (_imagePosition == 3) x += 8;
  if (_imagePosition == 2) x = n.right() + 1 - icon.width();
  return QRect(x, n.top() + (n.height() - icon.height()) / 2, icon.width(), icon.height()) & n;
}

void CListCtrlEx::DrawItem(QPainter& p, int i, const QRect& r) {
  checkIndex(i);
  const Item& item = _items[size_t(i)];
  const bool selected = IsSelected(i);
  const bool hot = i == _hot && _hotByMouse && item.enabled;
  p.save();
  if (_cornerRadius) {
    QPainterPath clip;
    // The clip is the viewport's rounded outline, so only rows touching the viewport's corners are
    // rounded.
    clip.addRoundedRect(QRectF(viewport()->rect().adjusted(0, 0, 1, 1)), 2 * _cornerRadius,
                        2 * _cornerRadius);
    p.setClipPath(clip);
  }
  // A flat fill is used with the panel background or for a plain row. Otherwise a three-band
  // horizontal gradient is drawn, with one-pixel lines top and bottom, from a colour set chosen by
  // selected-and-hot, selected, or hot alone.
  if (_panelBackground || (!selected && !hot)) {
    p.fillRect(r, ToQColor(GetItemBackground(i)));
  } else {
    COLORREF edge, centre, line;
    if (selected && hot) {
      edge = 0xB9540F, centre = 0xEB9350, line = 0xA74C29;
    } else if (selected) {
      edge = 0xC35E15, centre = 0xF59D5A, line = 0xB15633;
    } else {
      edge = 0xE6DCDC, centre = 0xFAF0F0, line = 0xE6DCDC;
    }
    FillGradientH3(p, r.adjusted(0, 1, 0, -1), edge, centre, edge);
    FillGradientV(p, QRect(r.left(), r.top(), r.width(), 1), line, edge);
    FillGradientV(p, QRect(r.left(), r.bottom(), r.width(), 1), edge, line);
  }
  const QRect n = r.adjusted(_cornerRadius / 2 + 4, 0, -(_cornerRadius / 2 + 4), 0);
  const CImageList* normal = GetNormalList();
  int textLeft = n.left();
  // Text leaves room for the icon at position 0 always, and at position 1 only when the row has an
  // image. At positions 2 and 3 it starts at the inset left edge.
  if (normal && (_imagePosition == 0 || (_imagePosition == 1 && item.image >= 0)))
    textLeft += GetIconSize().width() + 8;
  p.setPen(ToQColor(GetItemTextColor(i)));
  p.setFont(font());
  p.drawText(QRect(textLeft, n.top(), n.right() - textLeft + 1, n.height()),
             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, item.text);
  if (normal && item.image >= 0) {
    QRect img = GetImageRect(i);
    // A right-aligned image that would start left of 8 pixels, in a narrow row, is not drawn.
    if (!(_imagePosition == 2 && img.left() < 8)) {
      const QPoint cursor = viewport()->mapFromGlobal(QCursor::pos());
      const bool inImage = img.contains(cursor);
      bool a = selected, b = hot;
      // With image buttons, b is true only while the pointer is over the image, which picks the
      // third list when set. Otherwise a, the row's hot state, picks the second list. A pressed
      // image is drawn one pixel down and right.
      if (_imageButtons) {
        a = inImage ? selected : hot;
        b = inImage;
      }
      if (_imageButtons && i == _pressedImage) img.translate(1, 1);
      if (const CImageList* list = GetImageList(a, b)) list->Draw(p, item.image, img.topLeft());
    }
  }
  p.restore();
}

void CListCtrlEx::paintEvent(QPaintEvent* e) { QListWidget::paintEvent(e); }

bool CListCtrlEx::event(QEvent* e) {
  // The base handler runs first, so the border is painted over whatever it drew, and only for
  // Paint events with a border set.
  const bool done = QListWidget::event(e);
  // paintEvent paints the viewport; the frame around it, where the border goes, gets its
  // paint events here.
  if (e->type() != QEvent::Paint || _borderColor == -1) return done;
  QPainter p(this);
  const QColor c = _borderColor == kDefault ? palette().color(QPalette::Shadow)
                                            : ToQColor(COLORREF(_borderColor));
  p.setPen(c);
  p.setBrush(Qt::NoBrush);
  if (_cornerRadius)
    p.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 2, 2);
  else
    for (int k = 0; k < _borderWidth; ++k) p.drawRect(rect().adjusted(k, k, -1 - k, -1 - k));
  return done;
}

void CListCtrlEx::RepaintRow(int i) {
  // -1 and other indexes outside the list are ignored, so callers pass stale hot indexes freely.
  if (i >= 0 && i < count()) viewport()->update(visualItemRect(item(i)));
}

int CListCtrlEx::RowAt(const QPoint& pos) const {
  const QModelIndex index = indexAt(pos);
  return index.isValid() ? index.row() : -1;
}

void CListCtrlEx::mouseMoveEvent(QMouseEvent* e) {
  QListWidget::mouseMoveEvent(e);
  ExceptionBoundary::Run([&] {
    const QPoint pos = e->position().toPoint();
    const int row = RowAt(pos);
    if (row != _hot) {
      _hotByMouse = true;
      // Queued, so slots run after this handler returns, once _hot already holds the new row.
      QMetaObject::invokeMethod(
          this, [this, row] { emit hotRowChanged(row); }, Qt::QueuedConnection);
      RepaintRow(_hot);
      RepaintRow(row);
      _hot = row;
    }
    int image = -1;
    // An image counts as hot only with image buttons on, on an enabled row that has an image, and
    // with the pointer inside its rectangle.
    if (_imageButtons && row >= 0 && _items[size_t(row)].image >= 0 &&
        _items[size_t(row)].enabled && GetImageRect(row).contains(pos))
      image = row;
    if (image != _hotImage) {
      RepaintRow(_hotImage);
      RepaintRow(image);
      _hotImage = image;
    }
    viewport()->setCursor(image >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
  });
}

void CListCtrlEx::mousePressEvent(QMouseEvent* e) {
  bool pass = false;
  ExceptionBoundary::Run([&] {
    const int row = RowAt(e->position().toPoint());
    // A press on the hot image records it and is kept from the base class, so the selection does
    // not move.
    if (_hotImage >= 0 && row == _hotImage) {
      _pressedImage = row;
      RepaintRow(row);
      return;
    }
    if (row < 0) return;  // below the rows
    // Presses below the rows, on disabled rows, or on the already selected row never reach the
    // base class, so they change neither selection nor focus.
    pass = _items[size_t(row)].enabled && row != GetSelectedIndex();
  });
  if (pass) QListWidget::mousePressEvent(e);
}

void CListCtrlEx::mouseReleaseEvent(QMouseEvent* e) {
  if (_pressedImage < 0) {
    QListWidget::mouseReleaseEvent(e);
    return;
  }
  // The click is reported for the row recorded at the press, wherever the pointer is released.
  const int row = _pressedImage;
  QMetaObject::invokeMethod(
      this, [this, row] { emit imageButtonClicked(row); }, Qt::QueuedConnection);
  _pressedImage = -1;
  RepaintRow(row);
}

void CListCtrlEx::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void CListCtrlEx::leaveEvent(QEvent* e) {
  QListWidget::leaveEvent(e);
  // With a hot row, its repaint also covers any hot image in it. Otherwise only the hot image row
  // is repainted.
  if (_hot >= 0) {
    RepaintRow(_hot);
    _hot = -1;
    _hotByMouse = false;
  } else {
    RepaintRow(_hotImage);
  }
  _hotImage = -1;
}

void CListCtrlEx::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QListWidget::currentChanged(current, previous);
  // After a keyboard or programmatic move, the hover highlight is off. mouseMoveEvent sets
  // _hotByMouse again only once the pointer reaches a different row.
  _hotByMouse = false;
}

void CListCtrlEx::keyPressEvent(QKeyEvent* e) {
  // Only the arrows move, and only over enabled rows; no other key does anything here.
  const int step = e->key() == Qt::Key_Up ? -1 : e->key() == Qt::Key_Down ? 1 : 0;
  const int from = GetSelectedIndex();
  if (step == 0 || from < 0) return;
  // Starts from the selected row and skips disabled rows. Nothing happens at either end, with no
  // wrap-around. For example, with row 2 selected and row 3 disabled, Down selects row 4.
  for (int i = from + step; i >= 0 && i < GetItemCount(); i += step) {
    if (!_items[size_t(i)].enabled) continue;
    SetSelected(from, false);
    SetSelected(i, true);
    SetFocused(i, true);
    return;
  }
}
