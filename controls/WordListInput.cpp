// Keys, mouse and header of the list-view word list: typing passes to the word input,
// letters and digits jump to words, Alt+letters search a prefix, Enter toggles a group,
// Delete, Space, double and right clicks reach the owner, word links, hot tracking, the
// column menu and tooltips for cut-off cells.
#include <QtGui/qguiapplication_platform.h>

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>
#include <map>

#include "controls/WordListCtrl.h"
#include "controls/WordText.h"
#include "corelib/Alphabet.h"
#include "corelib/Letters.h"

using DictLib::WordField;

namespace NumberKeyMap {

// The digit of a digit key, typed plain or shifted on the US or the Russian layout; 255
// for any other character.
int GetDigit(char32_t c) {
  // The map is built once, on the first call. Digits are set with `[]` and shifted characters with
  // `emplace`, which never overwrites. A character on both layouts, such as ')', maps to the same
  // digit on each.
  static const std::map<char32_t, int> map = [] {
    std::map<char32_t, int> m;
    const char32_t us[10] = {U')', U'!', U'@', U'#', U'$', U'%', U'^', U'&', U'*', U'('};
    const char32_t ru[10] = {U')', U'!', U'"', U'\u2116', U';', U'%', U':', U'?', U'*', U'('};
    for (int d = 0; d < 10; ++d) {
      m[char32_t(U'0' + d)] = d;
      m.emplace(us[d], d);
      m.emplace(ru[d], d);
    }
    return m;
  }();
  auto it = map.find(c);
  // The 255 result is what `JumpToWord` reads as "not a digit" through its `digit > 9` test.
  return it == map.end() ? 255 : it->second;
}

}  // namespace NumberKeyMap

int ReadXkbCapsLock(void* display);  // KeyboardState.cpp

// Returns -1 for unknown when the build has no xcb or the application is not running on X11.
// `JumpToWord` then guesses Caps Lock from the letter's case.
int CWordListCtrl::ReadCapsLock() {
#if QT_CONFIG(xcb)
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? ReadXkbCapsLock(x11->display()) : -1;
#else
  return -1;
#endif
}

namespace {

// A letter of the current alphabet or a Latin letter.
bool isTypingLetter(QChar ch) {
  // A character outside ASCII letters counts only when it converts to a single CP1251 byte that is
  // not '?' and is a letter of the current alphabet.
  if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) return true;
  const std::string b = ToCp1251(QString(ch));
  return b.size() == 1 && b[0] != '?' && CoreLib::getCurrentAlphabet().isLetter(b[0]);
}

}  // namespace

// Only keys with no Ctrl, Shift or Alt are passed on: one letter, Backspace, or Enter while a word
// is focused. A copy is posted because the event queue takes ownership of it. The key counts as
// consumed even when there is no parent.
bool CWordListCtrl::ForwardKeyToParent(QKeyEvent* e) {
  if (e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) return false;
  const QString text = e->text();
  const bool letter = text.size() == 1 && isTypingLetter(text[0]);
  const bool enter =
      (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && GetFocusedIndex() >= 0;
  if (!letter && e->key() != Qt::Key_Backspace && !enter) return false;
  if (QWidget* parent = parentWidget())
    QCoreApplication::postEvent(parent, new QKeyEvent(e->type(), e->key(), e->modifiers(), text,
                                                      e->isAutoRepeat(), ushort(e->count())));
  return true;
}

// Accepting the override stops Alt+letter, Alt+Backspace and Alt+Minus from firing shortcuts, so
// they reach `keyPressEvent` and `AltSearch`.
bool CWordListCtrl::event(QEvent* e) {
  // Alt+letters are the list's prefix search while it has the focus, not menu mnemonics.
  if (e->type() == QEvent::ShortcutOverride) {
    auto* k = static_cast<QKeyEvent*>(e);
    if ((k->modifiers() & Qt::AltModifier) && !(k->modifiers() & Qt::ControlModifier) &&
        (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Minus ||
         (k->text().size() == 1 && isTypingLetter(k->text()[0])))) {
      e->accept();
      return true;
    }
  }
  return QTreeView::event(e);
}

// Keys are tried in this order: Alt without Ctrl goes to the prefix search, then forwarding to the
// parent, then Delete, Space and Enter, then printable characters as jumps. Anything left
// unhandled, such as arrow keys, goes to the base class.
void CWordListCtrl::keyPressEvent(QKeyEvent* e) {
  bool handled = false;
  ExceptionBoundary::Run([&] {
    if ((e->modifiers() & Qt::AltModifier) && !(e->modifiers() & Qt::ControlModifier)) {
      handled = AltSearch(e);
      return;
    }
    if (ForwardKeyToParent(e)) {
      handled = true;
      return;
    }
    switch (e->key()) {
      case Qt::Key_Delete:
        if (_notify) emit deletePressed();
        handled = true;
        return;
      case Qt::Key_Space:
        if (!(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
          if (_notify) emit spacePressed();
          handled = true;
          return;
        }
        break;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (groupingOn && _model->IsGrouped()) {
          const int g = _model->GroupOf(currentIndex());
          if (g >= 0) ExpandGroup(g, !IsGroupExpanded(g));
          handled = true;
          return;
        }
        break;
      default:
        break;
    }
    const QString text = e->text();
    // Printable characters are consumed even when the list is empty. A shifted space is consumed
    // but jumps nowhere.
    if (text.size() == 1 && text[0].isPrint() && !(e->modifiers() & Qt::ControlModifier)) {
      if (_model->ItemCount() > 0 && text[0] != ' ')
        JumpToWord(text, e->modifiers() & Qt::ShiftModifier);
      handled = true;
    }
  });
  if (!handled) QTreeView::keyPressEvent(e);
}

// The search goes backwards when exactly one of Shift and Caps Lock is on. If Caps Lock is
// unknown, it is guessed on when a letter's case disagrees with Shift; for example, Shift with a
// lowercase letter means Caps Lock on, so the search goes forward.
bool CWordListCtrl::JumpToWord(const QString& typed, bool shift) {
  const char32_t c = typed[0].unicode();
  int caps = ReadCapsLock();
  if (caps < 0) caps = typed[0].isLetter() && (shift ? typed[0].isLower() : typed[0].isUpper());
  const bool backwards = shift != (caps != 0);
  const int focused = GetFocusedIndex();
  // The search starts one past the focused word in the chosen direction. If nothing is found, a
  // second search from -1 covers the whole list as a wrap-around.
  const int start = backwards ? focused - 1 : focused + 1;
  const int digit = NumberKeyMap::GetDigit(c);
  int target;
  // Non-digits are searched as a lowercased one-letter CP1251 prefix, which must pass
  // `isValidWord`. Digit keys instead search by badness.
  if (digit > 9) {
    std::string letter = ToCp1251(typed.left(1));
    CoreLib::toLower(letter.data());
    if (!CoreLib::isValidWord(letter.c_str())) return false;
    target = _words->findByPrefix(letter.c_str(), start, backwards);
    if (target < 0) target = _words->findByPrefix(letter.c_str(), -1, backwards);
  } else {
    target = _words->findByBadness(start, digit, backwards);
    if (target < 0) target = _words->findByBadness(-1, digit, backwards);
  }
  if (target < 0) return false;
  // The target's group is expanded before focusing and scrolling, so the row is visible.
  // `RefreshHotItem` follows because the scroll can move a different row under the cursor.
  if (_model->IsGrouped()) setExpanded(_model->IndexOfItem(target).parent(), true);
  SetFocused(target, true);
  scrollTo(_model->IndexOfItem(target));
  RefreshHotItem();
  Repaint();
  return true;
}

// Alt alone and Alt with F-keys return false so the base class sees them. Every other key is
// consumed. A search that fails leaves `_altText` unchanged, so the failing character is dropped.
bool CWordListCtrl::AltSearch(QKeyEvent* e) {
  const int key = e->key();
  if (key == Qt::Key_Alt || (key >= Qt::Key_F1 && key <= Qt::Key_F24)) return false;
  if (!_words || _model->ItemCount() == 0) return true;
  QString text = _altText;
  if (key == Qt::Key_Backspace) {
    if (text.isEmpty()) return true;
    text.chop(1);
  } else {
    QString typed = e->text();
    // With Alt held, the key text can be empty, so the character is taken from the key code when
    // it is below 0x10000.
    if (typed.isEmpty() && key < 0x10000) typed = QChar(key);
    if (typed.isEmpty() || !typed[0].isPrint()) return true;
    if (text.size() >= 31) return true;  // the search holds 31 characters
    text += typed.left(1);
    text = text.toLower();
  }
  // The selection is cleared only at the start of a search. Releasing Alt reselects the focused
  // word.
  if (_altText.isEmpty()) ClearSelection();
  const std::string prefix = ToCp1251(text);
  if (!CoreLib::isValidWord(prefix.c_str())) return true;
  const int focused = GetFocusedIndex();
  // The search starts at the focused word itself, not one past it, so a longer prefix keeps the
  // current word while it still matches.
  int target = _words->findByPrefix(prefix.c_str(), focused < 0 ? 0 : focused, false);
  if (target < 0) target = _words->findByPrefix(prefix.c_str(), -1, false);
  if (target < 0) return true;
  _altText = text;
  const int previous = _altItem;
  _altItem = target;
  if (_model->IsGrouped()) setExpanded(_model->IndexOfItem(target).parent(), true);
  scrollTo(_model->IndexOfItem(target));
  SetFocused(target, true);
  // Both the old row and the new row are repainted, so the XOR mark moves between them.
  RepaintItem(previous);
  RepaintItem(target);
  return true;
}

void CWordListCtrl::keyReleaseEvent(QKeyEvent* e) {
  // Releasing Alt ends the search. The mark's row is repainted before `_altItem` is reset, and the
  // focused word becomes selected again.
  if (e->key() == Qt::Key_Alt && (!_altText.isEmpty() || _altItem >= 0)) {
    ExceptionBoundary::Run([&] {
      _altText.clear();
      RepaintItem(_altItem);
      _altItem = -1;
      const int focused = GetFocusedIndex();
      if (focused >= 0) SetSelected(focused, true);
    });
    return;
  }
  QTreeView::keyReleaseEvent(e);
}

// Repaints the full viewport width of the item's row. An item with no valid index, such as -1,
// does nothing.
void CWordListCtrl::RepaintItem(int item) {
  const QModelIndex index = _model->IndexOfItem(item);
  if (!index.isValid()) return;
  const QRect r = visualRect(index);
  viewport()->update(QRect(0, r.top(), viewport()->width(), r.height()));
}

void CWordListCtrl::SetHotItem(int item) {
  // Repeating the same shown item, or -1 again, changes nothing. Any real item marks the hot row
  // as shown.
  if (item == _hotItem && (_hotRowShown || item < 0)) return;
  const int old = _hotItem;
  _hotItem = item;
  _hotRowShown = item >= 0;
  RepaintItem(old);
  RepaintItem(item);
}

// Tracks the row under the cursor after content moves beneath it. It does nothing while the cursor
// is outside the viewport.
void CWordListCtrl::RefreshHotItem() {
  const QPoint pos = viewport()->mapFromGlobal(QCursor::pos());
  if (!viewport()->rect().contains(pos)) return;
  const int item = _model->ItemOf(indexAt(pos));
  if (item != _hotItem) {
    const int old = _hotItem;
    _hotItem = item;
    RepaintItem(old);
    RepaintItem(item);
  }
}

void CWordListCtrl::scrollContentsBy(int dx, int dy) {
  QTreeView::scrollContentsBy(dx, dy);
  RefreshHotItem();
}

int CWordListCtrl::GroupAt(const QPoint& pos) const { return _model->GroupOf(indexAt(pos)); }

// Mirrors the text placement used for link hit testing: 2 pixels of padding, elision to the padded
// width, left or right alignment by sort direction, and the font height centred in the cell.
QRect CWordListCtrl::GetWordTextRect(int item, int column, const QRect& cell) {
  const QString text = GetCellText(item, column);
  const CoreLib::CPtr<DictLib::IOutputWord> word = _words->createOutputWord(item);
  const QFontMetrics fm(CellFont(column, word ? word->getTextStyle() : 0, false));
  const QRect label = cell.adjusted(2, 0, -2, 0);
  const QString shown = fm.elidedText(text, Qt::ElideRight, label.width());
  const int w = fm.horizontalAdvance(shown);
  const bool right = _sortOrder.fromEnd;
  const int x = right ? label.right() + 1 - w : label.left();
  const int h = fm.height();
  return QRect(x, cell.top() + (cell.height() - h) / 2, w, h);
}

// Returns the item only when word links are on and the point lies inside the drawn text of a word
// or lemma column; otherwise returns -1. The column is written only when a pointer is given.
int CWordListCtrl::HitTestWordLink(const QPoint& pos, int* column) {
  if (!wordLinks || !_words) return -1;
  const QModelIndex index = indexAt(pos);
  const int item = _model->ItemOf(index);
  if (item < 0) return -1;
  const int c = columnAt(pos.x());
  if (c < 0 || c >= int(_columns.size())) return -1;
  const WordField f = _columns[size_t(c)].field;
  if (f != WordField::word && f != WordField::lemma) return -1;
  const QRect cell(columnViewportPosition(c), visualRect(index).top(), columnWidth(c),
                   visualRect(index).height());
  if (!GetWordTextRect(item, c, cell).contains(pos)) return -1;
  if (column) *column = c;
  return item;
}

void CWordListCtrl::mouseMoveEvent(QMouseEvent* e) {
  QTreeView::mouseMoveEvent(e);
  ExceptionBoundary::Run([&] {
    const QPoint pos = e->position().toPoint();
    const int item = _model->ItemOf(indexAt(pos));
    if (item != _hotItem || !_hotRowShown) SetHotItem(item);
    int column = -1;
    const int link = HitTestWordLink(pos, &column);
    const int hotColumn = link >= 0 ? column : -1;
    // The hot column is set only while the pointer is over a link. A change repaints the hot row
    // so that its underline and colour switch.
    if (hotColumn != _hotColumn) {
      _hotColumn = hotColumn;
      RepaintItem(_hotItem);
    }
    viewport()->setCursor(link >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    ShowCellTooltip(pos);
  });
}

void CWordListCtrl::leaveEvent(QEvent* e) {
  QTreeView::leaveEvent(e);
  const int old = _hotItem;
  _hotItem = -1;
  _hotColumn = -1;
  RepaintItem(old);
}

// A left click on a link selects only that word and skips the base class. A left click on a
// group's sign area, within 5 + 11 + 6 pixels of the left as laid out in `DrawGroupRow`, moves the
// current index without changing the selection and toggles the group.
void CWordListCtrl::mousePressEvent(QMouseEvent* e) {
  bool handled = false;
  ExceptionBoundary::Run([&] {
    const QPoint pos = e->position().toPoint();
    if (e->button() == Qt::LeftButton) {
      int column = -1;
      const int link = HitTestWordLink(pos, &column);
      if (link >= 0) {
        SelectOnly(link);
        if (_notify) emit wordLinkClicked(link, _columns[size_t(column)].field);
        handled = true;
        return;
      }
      const int g = GroupAt(pos);
      if (g >= 0 && pos.x() < 5 + 11 + 6) {
        selectionModel()->setCurrentIndex(_model->IndexOfGroup(g), QItemSelectionModel::NoUpdate);
        ExpandGroup(g, !IsGroupExpanded(g));
        handled = true;
      }
    }
  });
  if (handled) return;
  QTreeView::mousePressEvent(e);
  // The right-button request is sent after the base class has updated the selection. It carries
  // the row's global rect, or a zero-size rect at the point with item -1 when no word is hit.
  if (e->button() == Qt::RightButton) {
    ExceptionBoundary::Run([&] {
      const QPoint pos = e->position().toPoint();
      const QModelIndex index = indexAt(pos);
      const int item = _model->ItemOf(index);
      QRect r;
      if (item >= 0) {
        const QRect row = visualRect(index);
        r = QRect(viewport()->mapToGlobal(QPoint(0, row.top())),
                  QSize(viewport()->width(), row.height()));
      } else {
        r = QRect(viewport()->mapToGlobal(pos), QSize(0, 0));
      }
      if (_notify) emit contextMenuRequested(r, item);
    });
  }
}

void CWordListCtrl::mouseReleaseEvent(QMouseEvent* e) {
  QTreeView::mouseReleaseEvent(e);
  ExceptionBoundary::Run([&] { ShowCellTooltip(e->position().toPoint()); });
}

void CWordListCtrl::mouseDoubleClickEvent(QMouseEvent* e) {
  bool handled = false;
  ExceptionBoundary::Run([&] {
    const QPoint pos = e->position().toPoint();
    // A double click on a link is swallowed, because the first press has already acted on it.
    if (HitTestWordLink(pos) >= 0) {
      handled = true;
      return;
    }
    const QModelIndex index = indexAt(pos);
    const int g = _model->GroupOf(index);
    if (g >= 0) {
      ExpandGroup(g, !IsGroupExpanded(g));
      handled = true;
      return;
    }
    const int item = _model->ItemOf(index);
    if (item >= 0 && e->button() == Qt::LeftButton) {
      if (_notify) emit wordDoubleClicked(item);
      handled = true;
    }
  });
  if (!handled) QTreeView::mouseDoubleClickEvent(e);
}

// A tooltip appears only when the text does not fit. For example, a cell 80 pixels wide with text
// 78 pixels wide gives 80 < 82, so it shows. Passing the cell rect keeps the tooltip only while
// the pointer stays in that cell.
void CWordListCtrl::ShowCellTooltip(const QPoint& pos) {
  const QModelIndex index = indexAt(pos);
  const int item = _model->ItemOf(index);
  const int column = columnAt(pos.x());
  if (item < 0 || column < 0 || column >= int(_columns.size())) {
    QToolTip::hideText();
    return;
  }
  const QString text = GetCellText(item, column);
  const CoreLib::CPtr<DictLib::IOutputWord> word = _words->createOutputWord(item);
  const QFontMetrics fm(CellFont(column, word ? word->getTextStyle() : 0, false));
  const QRect row = visualRect(index);
  const QRect label(columnViewportPosition(column), row.top(), columnWidth(column), row.height());
  if (text.isEmpty() || label.width() >= fm.horizontalAdvance(text) + 4) {
    QToolTip::hideText();
    return;
  }
  QToolTip::showText(viewport()->mapToGlobal(label.topLeft() + QPoint(-1, -2)),
                     GetCellTooltipText(item, column), viewport(), label);
}

// Each checkable action carries its column index in its data. An empty menu is not shown, and the
// chosen action toggles its column.
void CWordListCtrl::ShowColumnMenu(const QPoint& globalPos) {
  QMenu menu(this);
  for (const ColumnMenuEntry& entry : ColumnMenuEntries()) {
    QAction* a = menu.addAction(entry.text);
    a->setData(entry.column);
    a->setCheckable(true);
    a->setChecked(entry.checked);
    a->setEnabled(entry.enabled);
  }
  if (menu.isEmpty()) return;
  if (QAction* chosen = menu.exec(globalPos)) ToggleColumn(chosen->data().toInt());
}
