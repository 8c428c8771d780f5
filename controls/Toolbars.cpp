/*
 * Implements a gradient toolbar and a variant that adds a second bar at its right end, a table of
 * menu images, and menu-item helpers. CTrueColorToolBar builds its buttons from command ids
 * through a CCommandRouter. It paints two gradient bands with optional border lines and draws a
 * bold caption between its buttons, shortened when space runs out. CToolBarEx lays a translucent
 * CTrueColorToolBar over its right end and reserves that width in CalcButtonsExtent, so the
 * caption avoids it. It repositions that bar on every resize, indent change or hidden button.
 * MenuCommandImages maps a fixed list of menu commands to positions in four image strips, with
 * fallbacks between them.
 */
#include "controls/Toolbars.h"

#include <QAction>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QToolButton>
#include <QToolTip>
#include <cmath>
#include <stdexcept>

#include "controls/CommandRouter.h"
#include "controls/ControlImages.h"
#include "controls/SuperTooltip.h"
#include "controls/WordListColumns.h"

namespace {

// Eight colours, indexed by the colour slots that paintEvent reads.
constexpr std::array<COLORREF, 8> kStandard = {RGBValue(250, 250, 250), RGBValue(230, 230, 230),
                                               RGBValue(230, 230, 230), RGBValue(210, 210, 210),
                                               RGBValue(0, 0, 0),       RGBValue(120, 120, 120),
                                               RGBValue(180, 180, 180), RGBValue(140, 140, 140)};
constexpr std::array<COLORREF, 8> kAlternate = {RGBValue(180, 191, 206), RGBValue(136, 155, 179),
                                                RGBValue(126, 148, 176), RGBValue(109, 131, 161),
                                                RGBValue(255, 255, 255), RGBValue(73, 81, 92),
                                                RGBValue(140, 140, 140), RGBValue(100, 100, 100)};

// A state's pixmap is added only when its list exists and holds image i; states left out are left
// to QIcon.
QIcon iconOf(int i, const CImageList* normal, const CImageList* hot, const CImageList* disabled) {
  QIcon icon;
  if (normal && i < normal->GetImageCount()) icon.addPixmap(normal->GetImage(i), QIcon::Normal);
  if (hot && i < hot->GetImageCount()) icon.addPixmap(hot->GetImage(i), QIcon::Active);
  if (disabled && i < disabled->GetImageCount())
    icon.addPixmap(disabled->GetImage(i), QIcon::Disabled);
  return icon;
}

}  // namespace

CTrueColorToolBar::CTrueColorToolBar(QWidget* parent) : QToolBar(parent) {
  setMovable(false);
  setFloatable(false);
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  ApplyColors();
  ApplyIndent();
}

void CTrueColorToolBar::ApplyColors() {
  // The whole palette is swapped and the bar repainted.
  _colors = _alternate ? kAlternate : kStandard;
  update();
}

bool CTrueColorToolBar::SetAlternateColors(bool on) {
  // Returns false when nothing changed, so CToolBarEx can skip passing the change on.
  if (on == _alternate) return false;
  _alternate = on;
  ApplyColors();
  return true;
}

bool CTrueColorToolBar::SetIndent(int indent) {
  if (indent == _indent) return false;
  _indent = indent;
  ApplyIndent();
  return true;
}

bool CTrueColorToolBar::SetBorderLines(bool top, bool bottom) {
  if (top == _topLine && bottom == _bottomLine) return false;
  _topLine = top;
  _bottomLine = bottom;
  ApplyIndent();
  update();
  return true;
}

void CTrueColorToolBar::ApplyIndent() {
  // The vertical margins are one less than the indent when it is over 1, plus a pixel for each
  // border line. For example, indent 3 with only a top line gives margins of 3 left, 3 top and 2
  // bottom.
  const int v = _indent > 1 ? _indent - 1 : _indent;
  setContentsMargins(_indent, v + (_topLine ? 1 : 0), 0, v + (_bottomLine ? 1 : 0));
}

CTrueColorToolBar::Extent CTrueColorToolBar::CalcButtonsExtent() const {
  int width = 0;
  // Measures to the right edge of the furthest visible button, relative to the indent. Indent 3
  // and a last button ending at x 150 give width 148 and a left extent of 151; the right extent is
  // 0 here.
  for (QAction* a : actions()) {
    if (!a->isVisible()) continue;
    if (QWidget* w = widgetForAction(a))
      width = std::max(width, w->geometry().right() + 1 - _indent);
  }
  return {_indent + width, 0};
}

int CTrueColorToolBar::GetBarHeight() const {
  // Icon height plus 7 plus the vertical margins: 16-pixel icons with margins 2 and 2 give 27.
  return iconSize().height() + 7 + contentsMargins().top() + contentsMargins().bottom();
}

bool CTrueColorToolBar::SetTitle(const QString& title, const QString& shortTitle) {
  if (title == _title && shortTitle == _shortTitle) return false;
  _title = title;
  _shortTitle = shortTitle;
  update();
  return true;
}

QToolButton* CTrueColorToolBar::ButtonOf(int command) const {
  for (QAction* a : actions())
    if (a->data().toInt() == command) return qobject_cast<QToolButton*>(widgetForAction(a));
  return nullptr;
}

bool CTrueColorToolBar::LoadToolBar(const std::vector<int>& commands, CCommandRouter& router,
                                    std::shared_ptr<CImageList> normal,
                                    std::shared_ptr<CImageList> hot,
                                    std::shared_ptr<CImageList> disabled) {
  clear();
  if (normal) setIconSize(normal->GetImageSize());
  const CCommandTable* table = router.Table();
  int position = 0;
  for (int command : commands) {
    // A 0 adds a separator and does not advance the image position.
    if (command == 0) {
      addSeparator();
      continue;
    }
    QAction* a = router.AddCommand(command);
    a->setData(command);
    // Cleared so Qt's plain tooltip does not compete with the super tooltip.
    a->setToolTip(QString());  // the super tooltip speaks for it
    // The row names the command's image in the strip; a command of no table takes the
    // strip's images in the order of the buttons.
    const CommandRow* row = table ? table->Find(command) : nullptr;
    // For example, commands {10, 0, 11} with no table take images 0 and 1.
    const int image = row && row->image >= 0 ? row->image : position;
    if (normal) a->setIcon(iconOf(image, normal.get(), hot.get(), disabled.get()));
    addAction(a);
    if (QToolButton* b = ButtonOf(command)) b->setAutoRaise(true);
    ++position;
  }
  // True only when a normal strip was given; without one the buttons are still added, but without
  // icons.
  return normal != nullptr;
}

void CTrueColorToolBar::AddDropDownButton(int command, QMenu* menu, bool whole) {
  _dropDownStyle = true;
  // Registered even when no button exists yet for the command; the menu is set only on an existing
  // button. With whole, the entire button opens the menu; otherwise a separate arrow does.
  _dropDowns[command] = {command, menu, whole};
  if (QToolButton* b = ButtonOf(command)) {
    b->setMenu(menu);
    b->setPopupMode(whole ? QToolButton::InstantPopup : QToolButton::MenuButtonPopup);
  }
}

QRect CTrueColorToolBar::TitleRect(const QRect& bar, Qt::Alignment* align) const {
  const Extent e = CalcButtonsExtent();
  // No title, or no room between the two extents, gives an empty rectangle and no caption; align
  // is set only when a rectangle is returned.
  if (_title.isEmpty() || bar.width() <= e.left + e.right) return QRect();
  const int m = std::max(e.left, e.right);
  const int w = QFontMetrics(FontUtils::Instance().GetBoldCaptionFont()).horizontalAdvance(_title);
  // Centred between equal margins when it fits there. For example, bar 400, left 120 and right 40
  // give m = 120, so the title must be narrower than 160 to be centred within 120 to 280.
  if (w < bar.width() - 2 * m) {
    *align = Qt::AlignHCenter;
    return bar.adjusted(m, 0, -m, 0);
  }
  const QRect between = bar.adjusted(e.left, 0, -e.right, 0);
  *align = w < between.width() && e.left < e.right ? Qt::AlignRight : Qt::AlignLeft;
  return between;
}

QString CTrueColorToolBar::ShownTitle() const {
  Qt::Alignment align;
  const QRect title = TitleRect(rect(), &align);
  if (title.isEmpty()) return QString();
  const QFontMetrics metrics(FontUtils::Instance().GetBoldCaptionFont());
  const QString whole = metrics.elidedText(_title, Qt::ElideRight, title.width());
  // The full title is elided to fit; if that leaves it whole, or there is no short title, that
  // result is used, else the short title elided.
  if (whole == _title || _shortTitle.isEmpty()) return whole;
  return metrics.elidedText(_shortTitle, Qt::ElideRight, title.width());
}

int CTrueColorToolBar::TitleShortfall() const {
  if (_title.isEmpty()) return 0;
  const Extent e = CalcButtonsExtent();
  // The title's exact width, which its cut measures, rounded up.
  const int w = int(std::ceil(
      QFontMetricsF(FontUtils::Instance().GetBoldCaptionFont()).horizontalAdvance(_title)));
  // How many pixels the bar lacks to show the whole title with a 1-pixel gap. For example, left
  // 151, a title 80.3 wide rounded to 81, right 0 and width 200 give 33.
  return std::max(0, e.left + w + 1 + e.right - width());
}

bool CTrueColorToolBar::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    // Over a cut title, the whole of it; the buttons have their own tooltips.
    auto* help = static_cast<QHelpEvent*>(e);
    Qt::Alignment align;
    // Only over the caption area, not over a button, and only when the drawn text differs from the
    // full title.
    if (!actionAt(help->pos()) && TitleRect(rect(), &align).contains(help->pos()) &&
        ShownTitle() != _title) {
      QToolTip::showText(help->globalPos(), _title, this);
      return true;
    }
  }
  return QToolBar::event(e);
}

void CTrueColorToolBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  // A translucent bar, such as the right-hand one, skips the gradient so its parent's shows
  // through.
  if (!testAttribute(Qt::WA_TranslucentBackground)) {
    // Height 27 (rows 0 to 26) gives mid 13: the upper band covers rows 0 to 12 and the lower band
    // rows 13 to 26.
    const int mid = (r.top() + r.bottom() + 1) / 2;
    FillGradientV(p, QRect(QPoint(r.left(), r.top()), QPoint(r.right(), mid - 1)),
                  _colors[UpperStart], _colors[UpperEnd]);
    FillGradientV(p, QRect(QPoint(r.left(), mid), r.bottomRight()), _colors[LowerStart],
                  _colors[LowerEnd]);
  }
  // The lines sit on the very top and bottom rows, which ApplyIndent keeps free through the
  // margins.
  if (_topLine) p.fillRect(QRect(r.left(), r.top(), r.width(), 1), ToQColor(_colors[TopLine]));
  if (_bottomLine)
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), ToQColor(_colors[BottomLine]));
  Qt::Alignment align;
  const QRect title = TitleRect(r, &align);
  if (title.isEmpty()) return;
  const QString shown = ShownTitle();
  p.setFont(FontUtils::Instance().GetBoldCaptionFont());
  p.setPen(ToQColor(_colors[TitleShadow]));
  // The caption is drawn twice: first in the shadow colour one pixel higher, then in the text
  // colour.
  p.drawText(title.translated(0, -1), int(align | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
  p.setPen(ToQColor(_colors[TitleText]));
  p.drawText(title, int(align | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
}

CToolBarEx::CToolBarEx(QWidget* parent) : CTrueColorToolBar(parent) {}

bool CToolBarEx::CreateRightToolBar(const std::vector<int>& commands, CCommandRouter& router,
                                    std::shared_ptr<CImageList> normal,
                                    std::shared_ptr<CImageList> hot,
                                    std::shared_ptr<CImageList> disabled) {
  if (!_right) {
    _right = new CTrueColorToolBar(this);
    // Created once, with this bar's colour scheme.
    _right->SetAlternateColors(IsAlternateColors());
    _right->setAttribute(Qt::WA_TranslucentBackground);  // the bar's gradient shows through
  }
  // On failure the bar stays created but is not laid out.
  if (!_right->LoadToolBar(commands, router, std::move(normal), std::move(hot),
                           std::move(disabled)))
    return false;
  // Indent 0 lets its buttons start at its left edge.
  _right->SetIndent(0);
  _right->show();
  RecalcLayout();
  return true;
}

bool CToolBarEx::SetAlternateColors(bool on) {
  const bool changed = CTrueColorToolBar::SetAlternateColors(on);
  if (changed && _right) _right->SetAlternateColors(on);
  return changed;
}

void CToolBarEx::ApplyIndent() {
  CTrueColorToolBar::ApplyIndent();
  // The indent changes both extents, so the right bar is placed again.
  RecalcLayout();
}

CTrueColorToolBar::Extent CToolBarEx::CalcButtonsExtent() const {
  Extent e = CTrueColorToolBar::CalcButtonsExtent();
  // The right extent is the indent plus the right bar's preferred width, or 0 without that bar.
  e.right = _right ? GetIndent() + _right->sizeHint().width() : 0;
  return e;
}

void CToolBarEx::RecalcLayout() {
  if (_right) {
    const Extent e = CalcButtonsExtent();
    const QRect c = rect();
    // The right bar is pinned to the right end. It is moved only when it would not start left of
    // this bar's own buttons, and otherwise keeps its last geometry. For example, width 400 and
    // right extent 60 give x 340.
    const int x = c.right() + 1 - e.right;
    if (x >= e.left) _right->setGeometry(x, c.top(), c.right() + 1 - x, c.height());
  }
  update();
}

void CToolBarEx::resizeEvent(QResizeEvent* e) {
  CTrueColorToolBar::resizeEvent(e);
  RecalcLayout();
}

QAction* CToolBarEx::FindAction(int command) const {
  // Searches this bar first, then the right one, and returns the first match.
  for (const QToolBar* bar :
       {static_cast<const QToolBar*>(this), static_cast<const QToolBar*>(_right)}) {
    if (!bar) continue;
    for (QAction* a : bar->actions())
      if (a->data().toInt() == command) return a;
  }
  return nullptr;
}

bool CToolBarEx::HideButton(int command, bool hide) {
  QAction* a = FindAction(command);
  if (!a) return false;
  a->setVisible(!hide);
  // Hiding a button changes the extents, so the right bar is placed again.
  RecalcLayout();
  return true;
}

bool CToolBarEx::EnableButton(int command, bool enable) {
  QAction* a = FindAction(command);
  if (!a) return false;
  a->setEnabled(enable);
  return true;
}

bool CToolBarEx::CheckButton(int command, bool check) {
  QAction* a = FindAction(command);
  if (!a) return false;
  // The action is made checkable on demand.
  a->setCheckable(true);
  a->setChecked(check);
  return true;
}

void CToolBarEx::AttachSuperTooltip(CXSuperTooltip& tooltip) {
  // Both bars are registered with empty info; their buttons are then found by HitTestToolbar.
  tooltip.AddTool(this, SuperTooltipInfo());
  if (_right) tooltip.AddTool(_right, SuperTooltipInfo());
}

MenuCommandImages::MenuCommandImages() {
  using namespace MenuImageCommand;
  // The order fixes the image: the command at position i uses image i of each strip.
  const int commands[] = {favoritesList,      addToSelected,  removeFromSelected,
                          sortAscending,      sortDescending, wordSortAscending,
                          wordSortDescending, arrowLeft,      arrowRight};
  for (int i = 0; i < int(std::size(commands)); ++i) _map[commands[i]] = i;
}

bool MenuCommandImages::LoadImageLists(const QImage& normal, const QImage& hot,
                                       const QImage& disabled, const QImage& fourth) {
  // All lists are reset first, so a failed normal strip leaves none; the other three may be null
  // and fall back below.
  for (auto& l : _lists) l.reset();
  _lists[0] = CImageList::FromStrip(normal, 16);
  if (!_lists[0]) return false;
  _lists[1] = CImageList::FromStrip(hot, 16);
  _lists[2] = CImageList::FromStrip(disabled, 16);
  _lists[3] = CImageList::FromStrip(fourth, 16);
  return true;
}

bool MenuCommandImages::LoadOwnImages() {
  using ControlImages::State;
  // The fourth list is built from the normal strip again.
  return LoadImageLists(
      ControlImages::MenuStrip(State::normal), ControlImages::MenuStrip(State::hot),
      ControlImages::MenuStrip(State::disabled), ControlImages::MenuStrip(State::normal));
}

std::shared_ptr<CImageList> MenuCommandImages::GetHotImages() const {
  // Fallbacks run from disabled to hot to normal.
  return _lists[1] ? _lists[1] : _lists[0];
}

std::shared_ptr<CImageList> MenuCommandImages::GetDisabledImages() const {
  return _lists[2] ? _lists[2] : GetHotImages();
}

int MenuCommandImages::GetImageIndex(int command) const {
  auto it = _map.find(command);
  // Gives -1 for an unknown command, a missing normal strip, or a strip too short for the index.
  if (it == _map.end() || !_lists[0] || it->second >= _lists[0]->GetImageCount()) return -1;
  return it->second;
}

QPixmap ImageToMenuBitmap(const CImageList* list, int index, std::int64_t background) {
  if (!list || index < 0 || index >= list->GetImageCount())
    throw std::invalid_argument("ImageToMenuBitmap: no such image");
  QPixmap pm(list->GetImageSize());
  // A negative background means the system window colour; any other value is used as a COLORREF,
  // such as the menu colour from SetItemImage.
  pm.fill(ToQColor(background < 0 ? GetSysColor(COLOR_WINDOW) : COLORREF(background)));
  QPainter p(&pm);
  // The image is drawn over the fill, so its transparent parts take the background.
  list->Draw(p, index, QPoint(0, 0));
  return pm;
}

QAction* CMenuEx::AppendItem(CCommandRouter& router, int command, unsigned stringId, bool enabled) {
  QAction* a = router.AddCommand(command);
  // Uses the string's first line, else the table's menu text when the table has the command;
  // otherwise the action's text is left as it was.
  if (stringId)
    a->setText(UiString(stringId).section('\n', 0, 0));
  else if (const CCommandTable* table = router.Table(); table && table->Has(command))
    a->setText(table->MenuText(command));
  a->setEnabled(enabled);
  addAction(a);
  return a;
}

bool CMenuEx::SetItemImage(QAction* item, const CImageList* list, int index) {
  if (!item) return false;
  // A null item gives false; a bad list or index throws from ImageToMenuBitmap.
  item->setIcon(QIcon(ImageToMenuBitmap(list, index, GetSysColor(COLOR_MENU))));
  return true;
}
