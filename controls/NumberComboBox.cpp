/*
 * Shows a fixed list of items, each with a count, where only some items appear as rows of the
 * drop-down. `_texts` and `_counts` keep every item by its index. The Qt list holds only the shown
 * rows, each carrying its item index as user data. Changes to counts or to the hide-empty setting
 * mark the list stale, and RebuildList refills the rows while keeping the selected item.
 * Programmatic changes run under QSignalBlocker, so only `activated` (the user's own choice)
 * reaches `itemChosen`. A delegate paints each open row with its count, and keyboard and wheel
 * handling keep the closed combo from changing its selection.
 */
#include "controls/NumberComboBox.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <stdexcept>

#include "controls/DrawUtils.h"
#include "controls/ExceptionBoundary.h"

// Draws a row of the open list: the text, and the count right-aligned in small italics.
class CNumberComboDelegate : public QStyledItemDelegate {
 public:
  explicit CNumberComboDelegate(CNumberComboBox* combo)
      : QStyledItemDelegate(combo), _combo(combo) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    ExceptionBoundary::Run([&] {
      // The row's data is the item index, not the row number; the two differ as soon as an item is
      // hidden.
      const int item = index.data(Qt::UserRole).toInt();
      const bool selected = option.state & QStyle::State_Selected;
      const bool enabled = _combo->isEnabled();
      COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
      COLORREF text = GetSysColor(!enabled   ? COLOR_GRAYTEXT
                                  : selected ? COLOR_HIGHLIGHTTEXT
                                             : COLOR_WINDOWTEXT);
      COLORREF count = !enabled   ? text
                       : selected ? ShiftColor(GetSysColor(COLOR_HIGHLIGHTTEXT), 0xFFD2D2)
                                  : ShiftColor(GetSysColor(COLOR_WINDOWTEXT), 0xC80000);
      // The special item's row gets a shifted background in every state, so it stands apart from
      // the value rows.
      if (item == _combo->specialItem) back = ShiftColor(back, 0xF0FFFF);
      p->fillRect(option.rect, ToQColor(back));
      const QRect r = option.rect.adjusted(3, 0, -3, 0);
      p->setPen(ToQColor(text));
      p->setFont(_combo->font());
      p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                  index.data(Qt::DisplayRole).toString());
      // The range check comes first because CountText goes through GetCount, which throws on a bad
      // index. An empty result (for example a count of 0) draws no count at all.
      const QString c = item >= 0 && item < _combo->GetItemCount() ? _combo->CountText(item) : "";
      if (!c.isEmpty()) {
        p->setFont(FontUtils::Instance().GetDefaultFont(2, FontItalic));
        p->setPen(ToQColor(count));
        // The count is drawn in the same rectangle as the text, aligned right, so a long text and
        // its count share the row.
        p->drawText(r, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                    c);
      }
      if (option.state & QStyle::State_HasFocus) {
        p->setPen(QPen(ToQColor(text), 1, Qt::DotLine));
        // The rectangle is shrunk by one so its right and bottom edges stay inside the row.
        p->drawRect(option.rect.adjusted(0, 0, -1, -1));
      }
    });
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // Every row takes the combo's cached ItemHeight, whatever height the style proposes.
    s.setHeight(_combo->ItemHeight());
    return s;
  }

 private:
  CNumberComboBox* _combo;
};

CNumberComboBox::CNumberComboBox(QWidget* parent) : QComboBox(parent) {
  setItemDelegate(new CNumberComboDelegate(this));
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // `activated` comes only from the user, and every programmatic selection is also made with
  // signals blocked. The signal reports the item index held in the row data, not the row.
  connect(this, qOverload<int>(&QComboBox::activated), this, [this](int row) {
    if (row >= 0) emit itemChosen(itemData(row).toInt());
  });
}

void CNumberComboBox::checkIndex(int i) const {
  if (i < 0 || i >= GetItemCount())
    throw std::invalid_argument("CNumberComboBox: item index out of range");
}

int CNumberComboBox::ItemHeight() const {
  // The height is computed once and cached in the mutable field. If the space's bounding box has
  // no height, the font height is used instead.
  if (_itemHeight < 1) _itemHeight = QFontMetrics(font()).boundingRect(" ").height();
  if (_itemHeight < 1) _itemHeight = QFontMetrics(font()).height();
  return _itemHeight;
}

void CNumberComboBox::changeEvent(QEvent* e) {
  // A font change clears the cache, so the next ItemHeight call measures the new font.
  if (e->type() == QEvent::FontChange) _itemHeight = 0;
  QComboBox::changeEvent(e);
}

int CNumberComboBox::AddItem(const QString& text, int count) {
  // The new item's index is the item count before appending. It is stored even when hidden, so
  // indexes stay dense and RebuildList can show the item later.
  const int item = GetItemCount();
  _texts.push_back(text);
  _counts.push_back(count);
  if (_hideEmpty && count <= 0 && item != specialItem) return -1;
  const QSignalBlocker quiet(this);
  const int selected = currentIndex();
  addItem(text, item);
  // On a combo with no current row, addItem would select the new row. Restoring the earlier index
  // (possibly -1) keeps the selection unchanged.
  setCurrentIndex(selected);  // adding selects nothing
  // Rows are appended in item order, so a shown new item is always the last row.
  return this->count() - 1;
}

QString CNumberComboBox::GetItemText(int i) const {
  checkIndex(i);
  return _texts[i];
}

int CNumberComboBox::GetCount(int i) const {
  checkIndex(i);
  return _counts[i];
}

bool CNumberComboBox::SetItemCount(int i, int count) {
  checkIndex(i);
  _counts[i] = count;
  // Only the stale mark is set here; the rows change only when RebuildList is called.
  _upToDate = false;
  return true;
}

bool CNumberComboBox::SetCounts(const std::vector<int>& counts, bool hideEmpty) {
  // A vector of a different size is refused and changes nothing.
  if (counts.size() != _counts.size()) return false;
  _counts = counts;
  _hideEmpty = hideEmpty;
  _upToDate = false;
  RebuildList();
  return true;
}

void CNumberComboBox::ResetCounts() {
  std::fill(_counts.begin(), _counts.end(), 0);
  _hideEmpty = false;
  _upToDate = false;
  RebuildList();
}

void CNumberComboBox::ShowEmptyItems(bool show) {
  if (_hideEmpty != !show) {
    _hideEmpty = !show;
    _upToDate = false;
  }
  // RebuildList returns at once when nothing was marked stale.
  RebuildList();
}

bool CNumberComboBox::SetCountsTruncated(bool truncated) {
  const bool changed = _truncated != truncated;
  _truncated = truncated;
  // The result is true when either flag changed or when the derived hide setting changed. The
  // derived setting overrides any value given earlier to SetCounts or ShowEmptyItems.
  return SyncHideEmpty() || changed;
}

bool CNumberComboBox::SetCountsUnknown(bool unknown) {
  const bool changed = _unknown != unknown;
  _unknown = unknown;
  return SyncHideEmpty() || changed;
}

// Counts that are only lower bounds or unknown hide nothing: an item shown as empty may
// have results.
bool CNumberComboBox::SyncHideEmpty() {
  // For example, truncated counts give hide = false, so every item is listed.
  const bool hide = !_truncated && !_unknown;
  if (_hideEmpty == hide) return false;
  _hideEmpty = hide;
  _upToDate = false;
  RebuildList();
  return true;
}

bool CNumberComboBox::IsSpecialRedundant() const {
  if (specialItem < 0 || specialItem >= GetItemCount()) return false;
  const int total = _counts[specialItem];
  bool redundant = true;
  for (int i = 0; i < GetItemCount(); ++i) {
    // Zero counts are skipped. If every other item has a zero count, the special item is
    // redundant.
    if (i == specialItem || _counts[i] == 0) continue;
    if (_counts[i] > total)
      throw std::invalid_argument("CNumberComboBox: a count exceeds the total");
    // For example, with a total of 10 the counts {10, 10, 0} give true and {4, 6} give false.
    if (_counts[i] < total) redundant = false;
  }
  return redundant;
}

void CNumberComboBox::RebuildList() {
  if (_upToDate) return;
  // The selection is remembered by item index, because `clear()` discards the rows.
  const int remembered = GetSelectedData();
  // When empty items are hidden, the special item appears only if some item's count differs from
  // the total, so choosing it can show more.
  const bool special = _hideEmpty && !IsSpecialRedundant();
  const QSignalBlocker quiet(this);
  clear();
  for (int i = 0; i < GetItemCount(); ++i) {
    // The selected item always stays listed. For example, with hiding on and counts {special 5, 5,
    // 0} and item 2 selected, the special item is hidden and items 1 and 2 are shown.
    const bool shown = !_hideEmpty || (_counts[i] > 0 && i != specialItem) ||
                       (i == specialItem && special) || i == remembered;
    if (!shown) continue;
    addItem(_texts[i], i);
  }
  setCurrentIndex(remembered < 0 ? -1 : findData(remembered));
  update();
  _upToDate = true;
}

int CNumberComboBox::GetSelectedData() const {
  const int row = currentIndex();
  return row < 0 ? -1 : itemData(row).toInt();
}

bool CNumberComboBox::SelectByData(int i) {
  // Choosing the already selected item, or -1, returns false.
  if (i == GetSelectedData()) return false;
  const QSignalBlocker quiet(this);
  if (i == -1) {
    setCurrentIndex(-1);
    return false;
  }
  const int row = findData(i);
  // A hidden item has no row, so selecting it fails.
  if (row < 0) return false;
  setCurrentIndex(row);
  return true;
}

bool CNumberComboBox::SelectPrevItem() {
  const int row = currentIndex();
  // This moves by shown rows. With no selection (-1) or at the first row there is no move.
  if (row <= 0) return false;
  const QSignalBlocker quiet(this);
  setCurrentIndex(row - 1);
  return true;
}

bool CNumberComboBox::SelectNextItem() {
  const int row = currentIndex();
  // With no selection, this goes to row 0 when any row exists.
  if (row >= count() - 1) return false;
  const QSignalBlocker quiet(this);
  setCurrentIndex(row + 1);
  return true;
}

QString CNumberComboBox::CountText(int item) const {
  const int c = GetCount(item);
  // An unknown total shows " ?" even when its count is 0, so this check must come before the zero
  // test.
  if (item == specialItem && _unknown) return " ?";
  if (c <= 0) return QString();
  // For example, a truncated special count of 7 gives " >7". An ordinary item with known counts
  // gives " 7".
  if (_truncated && (item == specialItem || _unknown)) return QString(" >%1").arg(c);
  return QString(" %1").arg(c);
}

void CNumberComboBox::keyPressEvent(QKeyEvent* e) {
  // Closed, the list is only opened from the keyboard; nothing there selects an item.
  switch (e->key()) {
    case Qt::Key_Down:
    case Qt::Key_F4:
      // Down and F4 open the list instead of moving the selection.
      showPopup();
      e->accept();
      return;
    case Qt::Key_Up:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      // These keys are consumed here so the base class cannot change the current row.
      e->accept();
      return;
    default:
      if (!e->text().isEmpty() && e->text()[0].isPrint()) {
        // Ignored printable keys go to the parent instead of the base class's search by typed
        // text.
        e->ignore();  // no selection by typed letters either
        return;
      }
      // Other keys, such as Tab, keep the default handling.
      QComboBox::keyPressEvent(e);
  }
}

// Ignoring the wheel passes it to the parent instead of stepping through items.
void CNumberComboBox::wheelEvent(QWheelEvent* e) { e->ignore(); }

void CNumberComboBox::paintEvent(QPaintEvent*) {
  // The closed combo shows the selected text without its count.
  QStylePainter p(this);
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  p.drawComplexControl(QStyle::CC_ComboBox, opt);
  // The label is the current row's display text; the count exists only in the delegate's painting.
  p.drawControl(QStyle::CE_ComboBoxLabel, opt);
}
