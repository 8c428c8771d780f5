/*
 * Implements the rich tooltip window. Tools are registered either with AddTool (for toolbars,
 * whose buttons are hit-tested) or with PrepareTool (for widgets that get a stored record), and
 * the window's event filter turns their ToolTip events into ShowRecord calls. BuildHtml builds the
 * text from the header, body and footer, filling them from the string table when all are empty,
 * and records the colours, look and direction. ToRichText converts that dialect for the label and
 * Place positions the window. While it shows, an application-wide InputWatch hides it on the next
 * key, click or wheel, and the hide timer fades it out after kShowMs.
 */
#include "controls/SuperTooltip.h"

#include <QtGui/qguiapplication_platform.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QChildEvent>
#include <QCursor>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>
#include <functional>

#include "controls/CommandRouter.h"
#include "controls/ExceptionBoundary.h"
#include "controls/ImageList.h"
#include "controls/WordListColumns.h"

// A widget without the property, or a null widget, gives 0.
int ToolWindowId(const QWidget* w) { return w ? w->property("toolId").toInt() : 0; }

bool XCompositingRunning(void* display);  // KeyboardState.cpp

namespace {

// Each channel becomes two uppercase hex digits padded with '0'; channels 255, 0 and 16 give
// "#FF0010".
QString hexColor(COLORREF c) {
  return QString("#%1%2%3")
      .arg(RedOf(c), 2, 16, QChar('0'))
      .arg(GreenOf(c), 2, 16, QChar('0'))
      .arg(BlueOf(c), 2, 16, QChar('0'))
      .toUpper();
}

// A rule's colour: each channel scaled by 195/255, as the tooltip darkens its background.
QString ruleColor(COLORREF c) {
  // For example, a channel of 255 becomes 195, written C3.
  return hexColor(RGBValue(MulDiv(RedOf(c), 195, 255), MulDiv(GreenOf(c), 195, 255),
                           MulDiv(BlueOf(c), 195, 255)));
}

// Watches the whole program's input while a tooltip shows.
class InputWatch : public QObject {
 public:
  explicit InputWatch(std::function<void(QEvent*)> onEvent) : _onEvent(std::move(onEvent)) {}
  // Installed on qApp, this filter sees the listed events for every object in the program.
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::MouseMove:
        ExceptionBoundary::Run([&] { _onEvent(event); });
        break;
      default:
        break;
    }
    // Always returns false, so the input still reaches its target; the watch only observes it.
    return false;
  }

 private:
  std::function<void(QEvent*)> _onEvent;
};
// Whether the desktop composes its windows, so a transparent edge shows what lies below.
bool CompositingRunning() {
#if QT_CONFIG(xcb)
  // nativeInterface gives null when the application does not run on X11, and the result is then
  // false.
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 && XCompositingRunning(x11->display());
#else
  return false;
#endif
}

}  // namespace

CXSuperTooltip::CXSuperTooltip(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint), _label(new QLabel(this)) {
  // Showing the tooltip must not take focus from the window whose tool is hovered.
  setAttribute(Qt::WA_ShowWithoutActivating);
  _shadowed = CompositingRunning();
  setAttribute(Qt::WA_TranslucentBackground, _shadowed);
  // The mouse passes through, so the tooltip never takes hover or clicks from the widgets beneath
  // it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  _label->setTextFormat(Qt::RichText);
  _label->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 4, 6, 4);
  layout->addWidget(_label);
  _hideTimer.setSingleShot(true);
  connect(&_hideTimer, &QTimer::timeout, this, [this] { FadeOut(); });
  _fadeTimer.setInterval(80);
  connect(&_fadeTimer, &QTimer::timeout, this, [this] {
    // Each 80 ms tick lowers the opacity by 0.25: 1.0 goes to 0.75, 0.5 and 0.25, and the fourth
    // tick hides the window. Opacity is reset to 1.0 for the next show.
    const double opacity = windowOpacity() - 0.25;
    if (opacity > 0.01) {
      setWindowOpacity(opacity);
      return;
    }
    _fadeTimer.stop();
    hide();
    setWindowOpacity(1.0);
  });
  ApplyDefaultLook();
}

CXSuperTooltip::~CXSuperTooltip() {
  // The watcher is still installed on qApp, so it is removed here before the member that owns it
  // is destroyed.
  if (_inputWatch) qApp->removeEventFilter(_inputWatch.get());
}

void CXSuperTooltip::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  // Every hide, whether by input, timer or fade, stops the timer and detaches the application
  // filter. ShowRecord installs the filter again on the next show.
  _hideTimer.stop();
  if (_inputWatch) qApp->removeEventFilter(_inputWatch.get());
}

void CXSuperTooltip::OnInput(QEvent* event) {
  if (!isVisible()) return;
  if (event->type() == QEvent::MouseMove) {
    // Resting on the button it describes, the pointer may move a little.
    if (_anchor.isNull() || _anchor.contains(QCursor::pos())) return;
  }
  hide();
}

bool CXSuperTooltip::LoadAccelerators(const CCommandRouter& router) {
  _accelerators.clear();
  // Actions whose CommandOf is 0 or that have no shortcut are skipped. A later action with the
  // same id overwrites an earlier one, and the method returns true regardless.
  for (QAction* a : router.findChildren<QAction*>()) {
    const int id = router.CommandOf(a);
    if (id && !a->shortcut().isEmpty()) _accelerators[id] = a->shortcut();
  }
  return true;
}

void CXSuperTooltip::ApplyDefaultLook() {
  _plain = false;
  _kitWidth = 212;
  const int shadow = _shadowed ? kShadow : 0;
  // The shadow width is added on the right and bottom so the label's text does not run under the
  // shadow that paintEvent draws.
  layout()->setContentsMargins(6, 4, 6 + shadow, 4 + shadow);
  // These are the top, middle and bottom stops of the gradient in paintEvent.
  _colors[0] = 0xFFFFFF;
  _colors[1] = 0xF6F2F2;
  _colors[2] = 0xE0D4D4;
}

void CXSuperTooltip::SetShadowed(bool on) {
  _shadowed = on;
  setAttribute(Qt::WA_TranslucentBackground, on);
  // The plain look keeps its own margins; only the default look makes room for the shadow.
  if (!_plain) {
    const int shadow = _shadowed ? kShadow : 0;
    layout()->setContentsMargins(6, 4, 6 + shadow, 4 + shadow);
  }
}

void CXSuperTooltip::FadeOut() {
  _hideTimer.stop();
  // A hidden window, or a desktop with tooltip fading off, is hidden at once.
  if (isVisible() && QApplication::isEffectEnabled(Qt::UI_FadeTooltip))
    _fadeTimer.start();
  else
    hide();
}

void CXSuperTooltip::ApplyPlainLook() {
  _plain = true;
  layout()->setContentsMargins(4, 2, 4, 2);
  // All three stops are equal, so the gradient fills flat.
  _colors[0] = _colors[1] = _colors[2] = GetSysColor(COLOR_INFOBK);
}

void CXSuperTooltip::AddTool(QWidget* window, const SuperTooltipInfo& tool) {
  // Only the direction of the current info survives; everything else is copied from tool, even
  // when window is null.
  const int direction = info.direction;
  info = tool;
  info.direction = direction;
  if (!window) return;
  _tools.emplace_back(window);
  window->installEventFilter(this);
  // A toolbar's buttons get the tooltip events, not the bar.
  for (QWidget* child : window->findChildren<QWidget*>()) child->installEventFilter(this);
}

void CXSuperTooltip::LoadTooltipText(SuperTooltipInfo& tool, const CCommandTable* table) const {
  if (tool.id == 0) return;
  const CommandRow* row = table ? table->Find(tool.id) : nullptr;
  // Lines are split as 0 fallback body, 1 header, 2 body and 3 footer. "Open\nOpen
  // file\tCtrl+O\nOpens a document" gives header "Open file\tCtrl+O", body "Opens a document" and
  // an empty footer. A one-line string "Open" gives only the body "Open".
  const QStringList parts = UiString(row ? row->text : unsigned(tool.id)).split('\n');
  auto part = [&](int i) { return i < parts.size() ? parts[i] : QString(); };
  tool.header = part(1);
  tool.body = part(2).isEmpty() ? part(0) : part(2);
  tool.footer = part(3);
  // A command of a table names the key its row gives it, whatever the string says.
  if (const QKeySequence key = row ? table->ShownKey(tool.id) : QKeySequence(); !key.isEmpty())
    tool.header = tool.header.section('\t', 0, 0) + '\t' + key.toString(QKeySequence::NativeText);
}

QString CXSuperTooltip::HeaderHtml(const SuperTooltipInfo& tool) const {
  const int tab = tool.header.indexOf('\t');
  const QString left = tab < 0 ? tool.header : tool.header.left(tab);
  QString right = tab < 0 ? QString() : tool.header.mid(tab + 1);
  // When the string names no key, the shortcut recorded by LoadAccelerators, SetAccelerator or
  // HitTestToolbar is used instead.
  if (right.isEmpty()) {
    auto it = _accelerators.find(tool.id);
    if (it != _accelerators.end()) right = it->second.toString(QKeySequence::NativeText);
  }
  const QString bold = "<b>" + left + "</b>";
  // Without a key the title stands bold on its own line; with one, a two-cell table puts the key
  // right-aligned on the same row.
  if (right.isEmpty()) return bold + "<br>";
  return "<table><tr><td>" + bold + "</td><td align=\"right\"><b>" + right +
         "</b></td></tr></table>";
}

QString CXSuperTooltip::BodyHtml(const SuperTooltipInfo& tool) const {
  const bool header = !tool.header.isEmpty();
  const bool bitmap = !tool.bitmap.isEmpty();
  QString body = tool.body;
  // A body with a closing tag after its first character is taken as ready markup. Only its
  // newlines and tabs are removed, and with a header and no picture it is indented as a whole.
  if (body.indexOf("</", 1) > 0) {
    if (header && !bitmap) body = "<indent>" + body + "</indent>";
    body.remove('\n');
    body.remove('\t');
    return body;
  }
  QStringList lines;
  const QStringList raw = body.split('\n');
  for (int i = 0; i < raw.size(); ++i) {
    const QString line = raw[i].trimmed();
    // Lines stay bare when there is no header, when there is a picture, or when the line is blank.
    // Otherwise the first line is bold under headerRule and the rest are indented. For example,
    // with a header, no picture and no rule, "A\nB" becomes
    // "<indent><br>A</indent>\r\n<indent><br>B</indent>".
    if (!header || bitmap || line.isEmpty())
      lines << line;
    else if (i == 0 && tool.headerRule)
      lines << "<b>" + line + "</b>";
    else
      lines << "<indent><br>" + line + "</indent>";
  }
  return lines.join("\r\n");
}

QString CXSuperTooltip::FooterHtml(const QString& footer) {
  QString out;
  // Pieces are split on '|'. A piece holding a tab becomes a row with bold left and right cells;
  // any other piece is copied as is. "F1\tHelp|more" gives one table followed by "more".
  for (const QString& piece : footer.split('|')) {
    const int tab = piece.indexOf('\t');
    if (tab < 0) {
      out += piece;
      continue;
    }
    out += "<table><tr><td><b>" + piece.left(tab) + "</b></td><td align=\"right\"><b>" +
           piece.mid(tab + 1) + "</b></td></tr></table>";
  }
  return out;
}

QString CXSuperTooltip::BuildHtml(SuperTooltipInfo& tool, TooltipRecord& record) {
  // Each build starts from the default look, so a plain build done earlier does not carry over.
  ApplyDefaultLook();
  record.text.clear();
  // The string table is read only when all three texts are empty; an id of 0 is first replaced by
  // the tool window's toolId.
  if (tool.header.isEmpty() && tool.body.isEmpty() && tool.footer.isEmpty()) {
    if (tool.id == 0) tool.id = ToolWindowId(tool.toolWindow);
    LoadTooltipText(tool);
  }
  _kitWidth = tool.width ? tool.width : 212;
  // With no tool window the result and record.text stay empty, so nothing is shown.
  if (!tool.toolWindow) return QString();
  QString html;
  // Mode 1 shows the header alone in the flat look; ShowRecord escapes this text rather than
  // converting it.
  if (mode == 1) {
    if (tool.header.isEmpty()) return QString();
    html = tool.header;
    html.replace('\r', ' ');
    ApplyPlainLook();
    record.mask = 24;
    record.direction = 33;
    record.behaviour = 29;
    record.anchorToTool = tool.anchorToTool;
    record.anchored = false;
  } else {
    record.id = tool.id;
    record.mask = 30;
    record.direction = 0;
    record.effect = 9;
    record.behaviour = tool.behaviour;
    record.colors[0] = tool.color1;
    record.colors[1] = tool.color2;
    record.colors[2] = tool.color3;
    record.extra1 = tool.extra1;
    record.extra2 = tool.extra2;
    record.anchorToTool = tool.anchorToTool;
    record.anchored = true;
    // The record's fields are already set at this point, but its text stays empty.
    if (tool.body.isEmpty()) return QString();  // no placeholder: no tooltip
    // Lone carriage returns become spaces, so the only "\r\n" pairs left are the ones this builder
    // inserts, which ToRichText removes.
    tool.header.replace('\r', ' ');
    tool.body.replace('\r', ' ');
    tool.footer.replace('\r', ' ');
    const QString font = "<font color=" + hexColor(tool.textColor) + ">";
    html = font;
    if (!tool.header.isEmpty()) {
      html += HeaderHtml(tool);
      if (tool.headerRule) html += "<hr color=" + ruleColor(tool.color1) + ">";
    }
    const bool bitmap = !tool.bitmap.isEmpty();
    if (bitmap) {
      // The picture gets a 98-wide column, so the width grows by 100: 212 becomes 312.
      _kitWidth += 100;
      html += "<br><table><tr><td width=98><bmp src=\"" + tool.bitmap + "\"></td><td width=190>";
    }
    html += BodyHtml(tool);
    if (bitmap) html += "</td></tr></table>";
    if (!tool.footer.isEmpty()) {
      // With footerRule, the footer follows a break and a rule in color3 darkened; without it,
      // only a line break.
      html += tool.footerRule ? "<br><hr color=" + ruleColor(tool.color3) + ">" : QString("\r\n");
      // With an icon list, the footer sits in a second cell beside the strip's first image and in
      // the text colour. It is not passed through FooterHtml's '|' and tab handling.
      if (!tool.iconList.isEmpty()) {
        html += "\r\n<table>\r\n<tr>\r\n<td width=20><ilst src=\"" + tool.iconList +
                "\" mask cx=16 cy=16 width=100% height=100%></td><br>\r\n<td>" + font +
                tool.footer + "</td></font></tr></table>";
      } else {
        html += "\r\n" + FooterHtml(tool.footer);
      }
    } else if (bitmap) {
      html += "\r\n";
    }
    html += "</font>";
    // The window's gradient takes the record's colours, which come from the tool's color1 to
    // color3.
    for (int i = 0; i < 3; ++i) _colors[i] = record.colors[i];
  }
  // An explicit direction overrides the mode's default, adds mask bit 8 and makes the record
  // unanchored.
  if (tool.direction != -1) {
    record.mask |= 8;
    record.direction = tool.direction;
    record.anchored = false;
  }
  record.text = html;
  return html;
}

QString CXSuperTooltip::PrepareTool(SuperTooltipInfo& tool) {
  TooltipRecord record;
  const QString html = BuildHtml(tool, record);
  if (!html.isEmpty() && tool.toolWindow) {
    // Keyed by the widget's address; a later call for the same widget replaces its record, and its
    // ToolTip events then show that record.
    _prepared[tool.toolWindow.data()] = record;
    tool.toolWindow->installEventFilter(this);
  }
  return html;
}

void CXSuperTooltip::ShowAt(SuperTooltipInfo& tool) {
  TooltipRecord record;
  if (BuildHtml(tool, record).isEmpty()) {
    hide();
    return;
  }
  // Shown at a point, such a tooltip always hides after the delay.
  record.behaviour = (record.behaviour & ~0x10) | 0x0F;
  record.anchored = false;
  // The point is the window's origin when rect is null; otherwise it is rect's top-left taken in
  // the window's coordinates. Place then treats the 1 x 1 rectangle there as the tool.
  QPoint at = tool.rect.isNull() && tool.toolWindow ? tool.toolWindow->mapToGlobal(QPoint(0, 0))
                                                    : tool.rect.topLeft();
  if (!tool.rect.isNull() && tool.toolWindow)
    at = tool.toolWindow->mapToGlobal(tool.rect.topLeft());
  // The record is not anchored, so mouse moves never hide it; only keys, clicks, the wheel or the
  // timer do.
  ShowRecord(record, QRect(at, QSize(1, 1)));
}

QString CXSuperTooltip::ToRichText(const QString& html) {
  QString t = html;
  // The break is dropped because the div already starts a new line.
  t.replace("<indent><br>", "<indent>");
  t.replace("<indent>", "<div style=\"margin-left:10px\">");
  t.replace("</indent>", "</div>");
  // The rule's colour, and any break before it, are dropped; Qt draws a plain rule.
  t.replace(QRegularExpression("(<br>)?<hr color=#[0-9A-Fa-f]{6}>"), "<hr>");
  // Tables become full width with no spacing, so the right-aligned key cell reaches the edge.
  t.replace("<table>", "<table width=\"100%\" cellspacing=0 cellpadding=0>");
  t.replace(QRegularExpression("<bmp src=\"([^\"]*)\">"), "<img src=\"\\1\">");
  // The footer icon is the first image of its 16 x 16 strip; Qt's rich text shows one
  // picture per <img>, so it goes in as a PNG of its own. A strip that cannot be read
  // shows nothing.
  static const QRegularExpression iconList("<ilst src=\"([^\"]*)\"[^>]*>");
  // Each match is replaced by an img tag or by nothing, which no longer matches, so searching
  // again from the start ends once all are gone.
  for (QRegularExpressionMatch m = iconList.match(t); m.hasMatch(); m = iconList.match(t)) {
    QString icon;
    const std::shared_ptr<CImageList> strip = CImageList::LoadPng(m.captured(1), 16);
    if (strip && strip->GetImageCount() > 0) {
      QByteArray png;
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      strip->GetImage(0).save(&buffer, "PNG");
      icon = "<img src=\"data:image/png;base64," + QString::fromLatin1(png.toBase64()) +
             "\" width=16 height=16>";
    }
    // A strip that fails to load leaves icon empty, which removes the tag.
    t.replace(m.capturedStart(), m.capturedLength(), icon);
  }
  // Removes any ilst tags left over, such as ones without a src.
  t.replace(QRegularExpression("<ilst [^>]*>"), "");
  // The builder's line breaks are dropped; breaks in the output come only from <br> and block
  // tags.
  t.remove("\r\n");
  return t;
}

QRect CXSuperTooltip::Place(const QRect& tool, const QSize& size, int direction,
                            const QRect& area) {
  // Bits 4 and 5 choose the side, and the low four bits the alignment along it: 1 ends at the
  // anchor, 2 centres on it, and anything else starts there. For example, direction 18 gives edge
  // 1 and pos 2. With a tool from (100,200) to (139,219) and an 80 x 30 tooltip, x = 101 - 40 = 61
  // and y = 200 - 30 = 170.
  const int edge = (direction / 16) & 3, pos = direction % 16;
  QPoint p = tool.bottomLeft() + QPoint(1, 1);
  int x = p.x(), y = p.y();
  auto along = [&](int start, int length) {
    return pos == 1 ? start - length : pos == 2 ? start - length / 2 : start;
  };
  switch (edge) {
    case 0:  // below the point
      x = along(p.x(), size.width());
      y = p.y();
      break;
    case 1:  // above it
      x = along(p.x(), size.width());
      y = tool.top() - size.height();
      break;
    case 2:  // to its right
      x = tool.right() + 1;
      y = along(tool.top(), size.height());
      break;
    default:  // to its left
      x = tool.left() - size.width();
      y = along(tool.top(), size.height());
      break;
  }
  QRect r(QPoint(x, y), size);
  if (!area.isEmpty()) {
    // Flipped above or to the left of the tool when it would leave the work area.
    if (r.bottom() > area.bottom()) r.moveBottom(tool.top() - 1);
    if (r.right() > area.right())
      r.moveRight(std::max(area.left() + size.width() - 1, tool.right()));
    if (r.right() > area.right()) r.moveRight(area.right());
    if (r.left() < area.left()) r.moveLeft(area.left());
    if (r.top() < area.top()) r.moveTop(area.top());
  }
  return r;
}

void CXSuperTooltip::ShowRecord(const TooltipRecord& record, const QRect& toolRect, bool anchored) {
  // The same tooltip asked for again where it stands (the pointer resting or moving a
  // little on its button) keeps its time: it goes when that is up.
  if (isVisible() && !_fadeTimer.isActive() && anchored && _anchor == toolRect &&
      _current.text == record.text)
    return;
  _current = record;
  _anchor = anchored ? toolRect : QRect();
  // The watcher is created once and installed again on each show, because hideEvent removes it.
  if (!_inputWatch) _inputWatch = std::make_unique<InputWatch>([this](QEvent* e) { OnInput(e); });
  qApp->installEventFilter(_inputWatch.get());
  // 12 pixels are taken for the 6 + 6 side margins: 212 gives a 200-wide label, and never less
  // than 40.
  _label->setFixedWidth(std::max(40, _kitWidth - 12));
  _label->setText(mode == 1 ? record.text.toHtmlEscaped() : ToRichText(record.text));
  adjustSize();
  // The screen under the tool's centre is used, then the primary screen; with no screen the area
  // is empty and Place does no clamping.
  QScreen* screen = QGuiApplication::screenAt(toolRect.center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect();
  setGeometry(Place(toolRect, size(), record.direction, area));
  // Stops any fade still running, so the new show does not fade out with it.
  _fadeTimer.stop();
  setWindowOpacity(1.0);
  show();
  raise();
  // Bit 0x10 keeps the tooltip up without a timer; otherwise FadeOut runs after kShowMs.
  if (record.behaviour & 0x10)
    _hideTimer.stop();
  else
    _hideTimer.start(kShowMs);
}

QWidget* CXSuperTooltip::HitTestToolbar(const QPoint& globalPos) {
  // Windows are tried in registration order; destroyed and hidden ones are skipped, and the first
  // bar with an action under the point answers.
  for (const QPointer<QWidget>& w : _tools) {
    if (!w || !w->isVisible()) continue;
    const QPoint local = w->mapFromGlobal(globalPos);
    if (!w->rect().contains(local)) continue;
    auto* bar = qobject_cast<QToolBar*>(w.data());
    if (!bar) continue;
    QAction* action = bar->actionAt(local);
    // A bar laid over another (the right-hand buttons of a bar) answers for its own
    // buttons: the bar below has none there.
    if (!action) continue;
    // Over a separator there is no tooltip, and eventFilter lets the event go on.
    if (action->isSeparator()) return nullptr;
    // Fills info for that button: its rectangle in bar coordinates, its command id and freshly
    // loaded texts.
    info.rect = bar->actionGeometry(action);
    info.anchorToTool = true;
    info.id = action->data().toInt();
    info.toolWindow = w;
    info.header.clear();
    info.body.clear();
    info.footer.clear();
    // The button's command names its key: from the table of the router it belongs to, or
    // for a router without one, from its action.
    const auto* router = qobject_cast<const CCommandRouter*>(action->parent());
    const CCommandTable* table = router ? router->Table() : nullptr;
    LoadTooltipText(info, table);
    // Only for a router without a table: the action's shortcut is recorded when none is known yet
    // for that id, and an existing entry is not replaced.
    if (!table && !action->shortcut().isEmpty() && !_accelerators.count(info.id))
      _accelerators[info.id] = action->shortcut();
    // The result goes into _current; an empty text there means this button has no tooltip.
    BuildHtml(info, _current);
    return w;
  }
  return nullptr;
}

bool CXSuperTooltip::eventFilter(QObject* watched, QEvent* event) {
  // New child widgets of any filtered widget get the filter too, covering buttons added after
  // AddTool; the event is not consumed.
  if (event->type() == QEvent::ChildAdded) {
    auto* child = static_cast<QChildEvent*>(event)->child();
    if (child->isWidgetType()) child->installEventFilter(this);
  }
  if (event->type() != QEvent::ToolTip) return QWidget::eventFilter(watched, event);
  bool handled = false;
  ExceptionBoundary::Run([&] {
    auto* help = static_cast<QHelpEvent*>(event);
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return;
    if (QWidget* bar = HitTestToolbar(help->globalPos())) {
      handled = true;
      // The event is still consumed, so Qt's own tooltip does not show in place of the missing
      // one.
      if (_current.text.isEmpty()) {
        hide();
        return;
      }
      // Anchored below the bar, at the button's left edge.
      ShowRecord(_current,
                 QRect(bar->mapToGlobal(QPoint(info.rect.left(), 0)),
                       QSize(info.rect.width(), bar->height())),
                 true);
      return;
    }
    auto it = _prepared.find(w);
    if (it != _prepared.end()) {
      handled = true;
      ShowRecord(it->second, QRect(w->mapToGlobal(QPoint(0, 0)), w->size()), true);
    }
  });
  // Only handled events are consumed; all others go on to default handling.
  return handled || QWidget::eventFilter(watched, event);
}

void CXSuperTooltip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int shadow = _shadowed && !_plain ? kShadow : 0;
  // The body is shrunk by the shadow on the right and bottom. The shadow is the same shape shifted
  // 5 pixels at alpha 51 (255 * 20 / 100).
  const QRect r = rect().adjusted(0, 0, -1 - shadow, -1 - shadow);
  if (shadow > 0) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 255 * 20 / 100));
    p.drawRoundedRect(QRectF(r.translated(shadow, shadow)).adjusted(0.5, 0.5, 0, 0), 2, 2);
  }
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, ToQColor(_colors[0]));
  g.setColorAt(0.5, ToQColor(_colors[1]));
  g.setColorAt(1, ToQColor(_colors[2]));
  p.setRenderHint(QPainter::Antialiasing, !_plain);
  // The plain look gets a square black frame. The default look gets a rounded grey one, offset
  // half a pixel for the antialiased line.
  p.setPen(_plain ? QColor(Qt::black) : ToQColor(0x767676));
  p.setBrush(g);
  if (_plain)
    p.drawRect(r);
  else
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, 0, 0), 2, 2);
}
