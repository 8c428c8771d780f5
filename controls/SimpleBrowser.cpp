/*
 * Hosts a web view that shows one shell page, and turns what the view and the page report into
 * virtual calls and notifications to the parent. Create builds the view, the page
 * (CCustomControlSite) and a web channel, publishes the bridge and the external object on that
 * channel, and loads the shell. Scripts queued by RunScript wait until the page calls the bridge's
 * ready, then run as one batch, in order. Page events arrive over the bridge as maps and are
 * parsed into HtmlEvent. Reported clicks are kept only shortly after real user input, and the
 * events are then dispatched by type. CIeWnd filters the view's inner widget: it records that
 * input and routes keys and extra mouse buttons to the host or its parent.
 */
#include "controls/SimpleBrowser.h"

#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineHistory>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "controls/ExceptionBoundary.h"
#include "controls/HtmlShellPage.h"
#include "controls/WordText.h"
#include "corelib/Alphabet.h"
#include "corelib/HtmlText.h"

namespace {

// Reads a rectangle sent as a list of four numbers in QRect order: x, y, width, height. A list of
// any other length gives a null QRect, so a missing wordRect or groupRect comes out empty. For
// example, [10, 20, 30, 8] gives a rectangle at (10,20) that is 30 wide and 8 high.
QRect rectOf(const QVariant& v) {
  const QVariantList l = v.toList();
  if (l.size() != 4) return {};
  return QRect(l[0].toInt(), l[1].toInt(), l[2].toInt(), l[3].toInt());
}

// A letter of the current alphabet or a Latin letter.
bool isTypingLetter(QChar ch) {
  // Latin letters pass without conversion. Any other character is converted to a code-page 1251
  // string and checked against the current alphabet. A result that is not exactly one byte, or is
  // '?', is refused, so '?' itself never counts as a typing letter.
  if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) return true;
  const std::string b = ToCp1251(QString(ch));
  return b.size() == 1 && b[0] != '?' && CoreLib::getCurrentAlphabet().isLetter(b[0]);
}

// Makes a fresh heap copy of the key event, because postEvent takes ownership of what it posts
// while the filtered event belongs to its sender. The repeat count is narrowed to ushort.
QKeyEvent* copyKey(const QKeyEvent* k) {
  return new QKeyEvent(k->type(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat(),
                       ushort(k->count()));
}

}  // namespace

// Absent keys take QVariant's defaults (empty string, 0, false). The exceptions are word and
// group, which stay -1 when missing, so index 0 still means a real element. The form, anchor and
// card parts are nested maps, and their presence alone sets inForm, inAnchor or hasCardWord.
HtmlEvent HtmlEvent::FromMap(const QVariantMap& m) {
  HtmlEvent e;
  e.type = m.value("type").toString();
  e.button = m.value("button").toInt();
  e.buttons = m.value("buttons").toInt();
  e.x = m.value("x").toInt();
  e.y = m.value("y").toInt();
  e.shift = m.value("shift").toBool();
  e.ctrl = m.value("ctrl").toBool();
  e.alt = m.value("alt").toBool();
  e.tag = m.value("tag").toString();
  e.word = m.contains("word") ? m.value("word").toInt() : -1;
  e.wordRect = rectOf(m.value("wordRect"));
  e.group = m.contains("group") ? m.value("group").toInt() : -1;
  e.groupRect = rectOf(m.value("groupRect"));
  if (m.contains("form")) {
    const QVariantMap f = m.value("form").toMap();
    e.inForm = true;
    e.formTag = f.value("tag").toString();
    e.formId = f.value("id").toString();
    e.formType = f.value("type").toString();
    e.formChecked = f.value("checked").toBool();
  }
  if (m.contains("anchor")) {
    const QVariantMap a = m.value("anchor").toMap();
    e.inAnchor = true;
    e.anchorId = a.value("id").toString();
    e.anchorMsg = a.value("msg").toString();
    e.anchorHref = a.value("href").toString();
    e.anchorText = a.value("text").toString();
    e.anchorEntry = a.value("entry").toString();
    e.anchorSeen = a.value("seen").toBool();
  }
  if (m.contains("card")) {
    const QVariantMap c = m.value("card").toMap();
    e.hasCardWord = true;
    e.cardWordHtml = c.value("html").toString();
    e.cardEntry = c.value("entry").toString();
  }
  e.cancelled = m.value("cancelled").toBool();
  // The forms list is kept raw here. OnPageEvent passes it to UpdateForms only when the map had a
  // forms key, so an event without one leaves the last known values in place.
  e.forms = m.value("forms").toList();
  return e;
}

// --- Channel objects ---

CBrowserBridge::CBrowserBridge(SimpleBrowser* owner) : QObject(owner), _owner(owner) {}

// Each call from the page reaches the host through ExceptionBoundary::Run, as every callback into
// SimpleBrowser in this file does.
void CBrowserBridge::ready() {
  ExceptionBoundary::Run([&] { _owner->OnPageReady(); });
}

void CBrowserBridge::event(const QVariantMap& m) {
  ExceptionBoundary::Run([&] { _owner->OnPageEvent(m); });
}

void CBrowserBridge::shown(int seq) {
  ExceptionBoundary::Run([&] { _owner->OnPageShown(seq); });
}

// Made on the first call; later calls return the same pointer.
CExternalObject* CExternalObject::Instance() {
  // Lives as long as the process: every page's channel publishes it.
  static CExternalObject* instance = new CExternalObject;
  return instance;
}

// --- Control site ---

CCustomControlSite::CCustomControlSite(SimpleBrowser* owner)
    : QWebEnginePage(owner), _owner(owner) {}

// The owner is asked first, and through it the parent's beforeNavigate2 notification, whose
// non-zero answer cancels; frame and headers are sent empty. For example, with the shell shown and
// _ready true, even a reload is refused. After Navigate, _inShell is false, and every request the
// parent doesn't cancel goes through.
bool CCustomControlSite::acceptNavigationRequest(const QUrl& url, NavigationType type,
                                                 bool isMainFrame) {
  // Inner frames navigate on their own, unseen by the parent.
  if (!isMainFrame) return true;
  bool cancel = false;
  ExceptionBoundary::Run([&] {
    cancel = _owner->OnBeforeNavigate2(url.toString(QUrl::FullyEncoded), QString(), QString());
  });
  if (cancel) return false;
  // A followed link would replace the shell page and lose the list; links are routed by
  // the page's click report instead. Once the shell is up nothing replaces it: a refresh
  // or a form a page brings would take the window to an address nobody chose.
  if (_owner->_inShell && (type == NavigationTypeLinkClicked || _owner->_ready)) return false;
  return true;
}

// A page's alert shows as a modal critical message box with the control's caption, parented to the
// host, and waits until Ok is pressed.
void CCustomControlSite::javaScriptAlert(const QUrl&, const QString& msg) {
  QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kMessageCaption), msg, QMessageBox::Ok,
                  _owner);
  box.exec();
}

// Returning null creates no new window, so a page's requests to open one come to nothing.
QWebEnginePage* CCustomControlSite::createWindow(WebWindowType) { return nullptr; }

// --- Inner window ---

CIeWnd::CIeWnd(SimpleBrowser* owner) : QObject(owner), _owner(owner) {}

// A null widget, or the one already watched, changes nothing. The old widget stops being filtered
// before the new one starts, so no widget is filtered twice. Create, the URL-change and
// load-finished handlers and OnPageReady call this again with whatever the view's focusProxy is at
// that moment.
void CIeWnd::Attach(QWidget* inner) {
  if (!inner || inner == _inner) return;
  if (_inner) _inner->removeEventFilter(this);
  _inner = inner;
  _inner->installEventFilter(this);
}

// Control is tested as one bit among any others, so Ctrl+Shift+P is swallowed as well.
bool CIeWnd::IsSwallowedKey(int key, Qt::KeyboardModifiers mods) {
  if (key == Qt::Key_F5 || key == Qt::Key_Backspace) return true;
  return (mods & Qt::ControlModifier) && (key == Qt::Key_O || key == Qt::Key_P || key == Qt::Key_N);
}

bool CIeWnd::IsFormKey(int key, Qt::KeyboardModifiers mods) {
  // Ctrl, Alt or Meta rules a key out, but Shift does not, which is how Shift+Tab (Backtab) and
  // Shift+Space stay form keys.
  if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  return key == Qt::Key_Tab || key == Qt::Key_Backtab || IsPageKey(key);
}

bool CIeWnd::IsPageKey(int key) {
  switch (key) {
    case Qt::Key_Space:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down:
      return true;
    default:
      return false;
  }
}

bool CIeWnd::eventFilter(QObject* watched, QEvent* e) {
  bool result = false;
  // If Run leaves result unset, it stays false and the event goes on to the inner widget.
  ExceptionBoundary::Run([&] { result = FilterKey(watched, e); });
  return result;
}

// The first switch only records user input and never consumes an event. Only button releases,
// double clicks and Space, Return or Enter presses count as input, and these are the presses that
// make the page report a click.
bool CIeWnd::FilterKey(QObject*, QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      _owner->NoteUserInput();
      break;
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(e)->key();
      if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)
        _owner->NoteUserInput();
      break;
    }
    default:
      break;
  }
  // ShortcutOverride comes before the key press. Accepting it makes the key a plain key press for
  // the widget, while ignoring it leaves it to the window's shortcuts. Returning true in both
  // cases keeps the page from seeing the override.
  switch (e->type()) {
    case QEvent::ShortcutOverride: {
      auto* k = static_cast<QKeyEvent*>(e);
      if (IsSwallowedKey(k->key(), k->modifiers())) {
        e->accept();  // no shortcut either: the key press that follows is dropped
        return true;
      }
      if (_owner->HasFormFields() && IsFormKey(k->key(), k->modifiers())) {
        e->accept();  // the page's, not the window's shortcut
        return true;
      }
      // Ctrl+Home and Ctrl+End are left out here, so they return false below and reach the page as
      // page keys.
      const bool ctrl = (k->modifiers() & Qt::ControlModifier) && k->key() != Qt::Key_Home &&
                        k->key() != Qt::Key_End;
      if (ctrl || (k->modifiers() & Qt::AltModifier)) {
        // The page would claim Ctrl+A, Ctrl+C and the like for itself; they are the
        // application's commands.
        e->ignore();
        return true;
      }
      return false;
    }
    case QEvent::KeyPress:
    // Presses and releases both take this path, so each forward below posts the press and the
    // release alike.
    case QEvent::KeyRelease: {
      auto* k = static_cast<QKeyEvent*>(e);
      if (IsSwallowedKey(k->key(), k->modifiers())) {
        // Backspace steps back in the view, never in the page's own history.
        if (k->key() == Qt::Key_Backspace && !(k->modifiers() & ~Qt::KeypadModifier))
          if (QWidget* view = _owner->parentWidget()) QCoreApplication::postEvent(view, copyKey(k));
        return true;
      }
      const int key = k->key();
      // With form fields shown, Tab, Space, the arrows and the page keys stay with the page before
      // the rules below can take them.
      if (_owner->HasFormFields() && IsFormKey(key, k->modifiers())) return false;
      // Any other Ctrl or Alt key is consumed here, so the page never acts on it.
      if (((k->modifiers() & Qt::ControlModifier) && key != Qt::Key_Home && key != Qt::Key_End) ||
          (k->modifiers() & Qt::AltModifier))
        return true;
      // Delete and the list keys are reposted to the host widget instead of going to the page.
      if (key == Qt::Key_Delete || IsPageKey(key)) {
        QCoreApplication::postEvent(_owner, copyKey(k));
        return true;
      }
      // Typed letters, Return and Enter go to the parent view rather than the page. Digits,
      // punctuation and keys with no text return false and reach the page.
      const QString text = k->text();
      const bool letter = text.size() == 1 && isTypingLetter(text[0]);
      if (!letter && key != Qt::Key_Return && key != Qt::Key_Enter) return false;
      if (QWidget* view = _owner->parentWidget()) QCoreApplication::postEvent(view, copyKey(k));
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* m = static_cast<QMouseEvent*>(e);
      // Only the extra mouse buttons are taken: they are reposted to the parent view at its own
      // coordinates, and every other button reaches the page.
      if (m->button() != Qt::XButton1 && m->button() != Qt::XButton2) return false;
      if (QWidget* view = _owner->parentWidget()) {
        const QPointF local = view->mapFromGlobal(m->globalPosition());
        QCoreApplication::postEvent(
            view, new QMouseEvent(m->type(), local, m->globalPosition(), m->button(), m->buttons(),
                                  m->modifiers()));
      }
      return true;
    }
    case QEvent::Leave:
      // The host is told of the leave, but the event is not consumed.
      _owner->OnInnerMouseLeave();
      return false;
    default:
      return false;
  }
}

// --- Host ---

SimpleBrowser::SimpleBrowser(QWidget* parent) : QWidget(parent) {}

// Deleting _site here, inside this body, ends it before the base destructor deletes the remaining
// children such as the view. The channel, a child of the site, goes with it.
SimpleBrowser::~SimpleBrowser() {
  // The page goes before the view that shows it.
  if (_view) _view->setPage(nullptr);
  delete _site;
  _site = nullptr;
}

// Calling Create again once the view exists does nothing and returns true. The channel is set on
// the page before the shell loads. _inShell is set before setHtml, so acceptNavigationRequest lets
// the shell load while _ready is still false.
bool SimpleBrowser::Create() {
  if (_view) return true;
  _view = new QWebEngineView(this);
  _view->setContextMenuPolicy(Qt::NoContextMenu);
  _view->setAcceptDrops(false);
  _site = new CCustomControlSite(this);
  // Local file access lets the shell page, loaded with a file base URL, reach the program folder's
  // files. With focus on navigation off, a page load does not take keyboard focus.
  _site->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
  _site->settings()->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
  _channel = new QWebChannel(_site);
  _bridge = new CBrowserBridge(this);
  _channel->registerObject(QStringLiteral("host"), _bridge);
  _channel->registerObject(QStringLiteral("external"), CExternalObject::Instance());
  _site->setWebChannel(_channel);
  _view->setPage(_site);
  // The view fills the host, and resizeEvent keeps it that way.
  _view->setGeometry(rect());
  _ieWnd = new CIeWnd(this);
  setFocusProxy(_view);

  connect(_site, &QWebEnginePage::loadStarted, this,
          [this] { ExceptionBoundary::Run([&] { OnDownloadBegin(); }); });
  // The view reports progress as a percentage, hence the fixed maximum of 100.
  connect(_site, &QWebEnginePage::loadProgress, this,
          [this](int p) { ExceptionBoundary::Run([&] { OnProgressChange(p, 100); }); });
  connect(_site, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
    ExceptionBoundary::Run([&] {
      _ieWnd->Attach(_view->focusProxy());
      OnNavigateComplete2(url.toString());
    });
  });
  // The success flag is not used. The notifications go out in this order: download complete,
  // forward state, back state, document complete.
  connect(_site, &QWebEnginePage::loadFinished, this, [this](bool) {
    ExceptionBoundary::Run([&] {
      _ieWnd->Attach(_view->focusProxy());
      OnDownloadComplete();
      OnCommandStateChange(SimpleBrowserCommand::navigateForward, _site->history()->canGoForward());
      OnCommandStateChange(SimpleBrowserCommand::navigateBack, _site->history()->canGoBack());
      OnDocumentComplete(_site->url().toString());
    });
  });
  connect(_site, &QWebEnginePage::linkHovered, this,
          [this](const QString& url) { ExceptionBoundary::Run([&] { OnStatusTextChange(url); }); });
  connect(_site, &QWebEnginePage::titleChanged, this,
          [this](const QString& t) { ExceptionBoundary::Run([&] { OnTitleChange(t); }); });

  _inShell = true;
  // With a base URL the pages' relative style sheets and images are the program folder's.
  const CoreLib::StrEx base = CoreLib::pathToFileUrl(u"");
  _site->setHtml(HtmlShellPage(), QUrl(QString::fromUtf8(base.c_str())));
  _ieWnd->Attach(_view->focusProxy());
  OnBrowserCreated();
  return true;
}

// Leaving the shell clears _ready. OnPageReady returns early once _inShell is false, so scripts
// queued from now on are held in _scripts rather than run. Links are also no longer refused by
// acceptNavigationRequest.
void SimpleBrowser::Navigate(const QString& url) {
  if (!_view) return;
  _inShell = false;
  _ready = false;
  _site->load(QUrl(url));
}

// Write goes through the same queue as every script, so a Write made before the page is ready
// shows once it is.
void SimpleBrowser::Write(const QString& html) { RunScript("L.write(" + JsString(html) + ")"); }

// Calls pile up in _scripts, with at most one queued flush pending, so calls made within one pass
// of the event loop run as a single runJavaScript. Before the page is ready nothing is posted, and
// OnPageReady flushes the queue instead.
void SimpleBrowser::RunScript(const QString& js) {
  if (!_view) return;
  _scripts.append(js);
  if (!_ready || _flushPosted) return;
  _flushPosted = true;
  QMetaObject::invokeMethod(
      this, [this] { FlushScripts(); }, Qt::QueuedConnection);
}

void SimpleBrowser::FlushScripts() {
  // Clearing the flag first lets a script queued after this point post a new flush.
  _flushPosted = false;
  if (!_ready || _scripts.isEmpty()) return;
  // Joining with ';' and a newline keeps each call a separate statement: 'L.a()' and 'L.b()'
  // become 'L.a();' and 'L.b()' on two lines.
  const QString all = _scripts.join(QStringLiteral(";\n"));
  _scripts.clear();
  _site->runJavaScript(all);
}

int SimpleBrowser::RequestShownReport() {
  // The number is fixed before the script runs, so the caller can match it with the later
  // pageShown signal; numbering starts at 1.
  const int seq = ++_shownSeq;
  RunScript(QStringLiteral("L.shown(%1)").arg(seq));
  return seq;
}

// Wraps the text in double quotes and escapes what a literal can't hold raw: the quote, the
// backslash, line breaks including U+2028 and U+2029, and control characters. For example, a"b<c
// becomes "a\"b\x3cc". The reserve allows an extra eighth for escapes.
QString SimpleBrowser::JsString(const QString& text) {
  QString out;
  out.reserve(text.size() + text.size() / 8 + 2);
  out += '"';
  for (QChar c : text) {
    switch (c.unicode()) {
      case '"':
        out += QLatin1String("\\\"");
        break;
      case '\\':
        out += QLatin1String("\\\\");
        break;
      case '\n':
        out += QLatin1String("\\n");
        break;
      case '\r':
        out += QLatin1String("\\r");
        break;
      case 0x2028:
        out += QLatin1String("\\u2028");
        break;
      case 0x2029:
        out += QLatin1String("\\u2029");
        break;
      case '<':
        out += QLatin1String("\\x3c");
        break;  // never "</script>" in a literal
      default:
        if (c.unicode() < 0x20)
          out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar('0'));
        else
          out += c;
    }
  }
  out += '"';
  return out;
}

int SimpleBrowser::SendNotify(Notification& n) {
  // The result is reset first, so a notification no one answers reads 0, and with no parent the
  // signal is not emitted at all. n.result is read right after emit returns, so only a receiver
  // called during the emit can answer.
  n.result = 0;
  if (parentWidget()) emit notify(&n);
  return n.result;
}

bool SimpleBrowser::OnBeforeNavigate2(const QString& url, const QString& frame,
                                      const QString& headers) {
  Notification n;
  n.code = SimpleBrowserNotify::beforeNavigate2;
  n.url = url;
  n.frame = frame;
  n.headers = headers;
  return SendNotify(n) != 0;
}

void SimpleBrowser::OnDocumentComplete(const QString& url) {
  Notification n;
  n.code = SimpleBrowserNotify::documentComplete;
  n.url = url;
  SendNotify(n);
}

void SimpleBrowser::OnDownloadBegin() {
  Notification n;
  n.code = SimpleBrowserNotify::downloadBegin;
  SendNotify(n);
}

void SimpleBrowser::OnProgressChange(int progress, int progressMax) {
  Notification n;
  n.code = SimpleBrowserNotify::progressChange;
  n.progress = progress;
  n.progressMax = progressMax;
  SendNotify(n);
}

void SimpleBrowser::OnDownloadComplete() {
  Notification n;
  n.code = SimpleBrowserNotify::downloadComplete;
  SendNotify(n);
}

void SimpleBrowser::OnNavigateComplete2(const QString& url) {
  Notification n;
  n.code = SimpleBrowserNotify::navigateComplete2;
  n.url = url;
  SendNotify(n);
}

void SimpleBrowser::OnStatusTextChange(const QString& text) {
  Notification n;
  n.code = SimpleBrowserNotify::statusTextChange;
  n.text = text;
  SendNotify(n);
}

void SimpleBrowser::OnTitleChange(const QString& text) {
  Notification n;
  n.code = SimpleBrowserNotify::titleChange;
  n.text = text;
  SendNotify(n);
}

void SimpleBrowser::OnCommandStateChange(SimpleBrowserCommand command, bool enabled) {
  Notification n;
  n.code = SimpleBrowserNotify::commandStateChange;
  n.command = command;
  n.enabled = enabled;
  SendNotify(n);
}

// Once Navigate has left the shell this does nothing, so a page loaded by address never turns
// _ready on. Otherwise the inner widget is re-attached, the scripts queued during loading run, and
// then pageReady is emitted.
void SimpleBrowser::OnPageReady() {
  if (!_inShell) return;
  _ready = true;
  _ieWnd->Attach(_view->focusProxy());
  FlushScripts();
  emit pageReady();
}

void SimpleBrowser::OnPageShown(int seq) { emit pageShown(seq); }

// Returns true as soon as one element is anything other than an input of type button, submit,
// reset, hidden or image, so any select, textarea or text input counts. The type is compared in
// lower case, so Submit is still a button. An empty map gives false.
bool SimpleBrowser::HasFormFields() const {
  for (const HtmlFormValue& f : _forms) {
    const QString type = f.type.toLower();
    if (f.tag != QLatin1String("input") ||
        (type != QLatin1String("button") && type != QLatin1String("submit") &&
         type != QLatin1String("reset") && type != QLatin1String("hidden") &&
         type != QLatin1String("image")))
      return true;
  }
  return false;
}

// The whole map is replaced by the latest report. Elements without an id are left out, and of two
// with the same id the later one wins. selectedIndex reads 0, not -1, when the report lacks it.
void SimpleBrowser::UpdateForms(const QVariantList& forms) {
  _forms.clear();
  for (const QVariant& v : forms) {
    const QVariantMap m = v.toMap();
    const QString id = m.value("id").toString();
    if (id.isEmpty()) continue;
    HtmlFormValue f;
    f.tag = m.value("tag").toString();
    f.type = m.value("type").toString();
    f.value = m.value("value").toString();
    f.checked = m.value("checked").toBool();
    f.disabled = m.value("disabled").toBool();
    f.selectedIndex = m.value("selectedIndex").toInt();
    _forms.insert(id, f);
  }
}

void SimpleBrowser::NoteUserInput() { _userInput.start(); }

// Before any input the timer is invalid, so no click counts. For example, after a button release
// at t, a click reported at t+1500 ms is kept and one at t+2500 ms is dropped.
bool SimpleBrowser::IsUserClick() const {
  return _userInput.isValid() && !_userInput.hasExpired(kUserInputMs);
}

void SimpleBrowser::OnPageEvent(const QVariantMap& m) {
  const HtmlEvent e = HtmlEvent::FromMap(m);
  // Clicks act (a link opens, a word is looked up, a setting changes): one counts only
  // when the user's own button or key came before it, so a page that reports a click of
  // its own, with no one at the mouse, is not heard.
  if ((e.type == QLatin1String("click") || e.type == QLatin1String("dblclick")) && !IsUserClick())
    return;
  // A dropped click updates no form values and emits no signal. The handler runs before the
  // signal, so listeners see its effects.
  if (m.contains("forms")) UpdateForms(e.forms);
  OnDocumentEvent(e);
  emit documentEvent(e);
}

// Dispatches by DOM type name, and the handlers' answers are not used here. An unknown type
// reaches no handler, but OnPageEvent still emits documentEvent for it.
void SimpleBrowser::OnDocumentEvent(const HtmlEvent& e) {
  const QString& t = e.type;
  if (t == QLatin1String("click"))
    OnHtmlClick(e);
  else if (t == QLatin1String("dblclick"))
    OnHtmlDblClick(e);
  else if (t == QLatin1String("mousedown"))
    OnHtmlMouseDown(e);
  else if (t == QLatin1String("mouseup"))
    OnHtmlMouseUp(e);
  else if (t == QLatin1String("contextmenu"))
    OnHtmlContextMenu(e);
  else if (t == QLatin1String("mouseover"))
    OnHtmlMouseOver(e);
  else if (t == QLatin1String("mouseout"))
    OnHtmlMouseOut(e);
  else if (t == QLatin1String("selectstart"))
    OnHtmlSelectStart(e);
  else if (t == QLatin1String("mousemove"))
    OnHtmlMouseMove(e);
  else if (t == QLatin1String("wheel"))
    OnHtmlMouseWheel(e);
  else if (t == QLatin1String("focusin"))
    OnHtmlFocusIn();
  else if (t == QLatin1String("focusout"))
    OnHtmlFocusOut();
}

void SimpleBrowser::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (_view) _view->setGeometry(0, 0, e->size().width(), e->size().height());
}

void SimpleBrowser::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  // Focus given to the host passes straight to the watched inner widget, the one that takes keys,
  // when one is attached.
  if (_ieWnd && _ieWnd->Inner()) _ieWnd->Inner()->setFocus(Qt::OtherFocusReason);
}
