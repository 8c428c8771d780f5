// The embedded browser host: a child window holding a web view that shows one shell page
// of ours (HtmlShellPage), changed only through ordered script calls. The view's
// navigation events become virtual operations that tell the parent by a signal; the
// document's events, reported by the page with all C++ needs to know of them, become
// virtual DOM handlers. The page has already cancelled an event's default action by the
// handlers' rules when a handler runs, so the handlers' answers only document the rule.
//
// The control site (CCustomControlSite: alerts, no context menu, window.external), and
// the watcher of the view's inner window (CIeWnd: keys and extra mouse buttons passed to
// the host or the view) live beside it.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QWebEnginePage>
#include <QWidget>
#include <cstdint>

class QWebEngineView;
class QWebChannel;
class SimpleBrowser;

// The browser events, as the notification codes the parent receives.
enum class SimpleBrowserNotify : int {
  beforeNavigate2 = 0,
  documentComplete = 1,
  downloadBegin = 2,
  progressChange = 3,
  downloadComplete = 4,
  navigateComplete2 = 5,
  statusTextChange = 6,
  titleChange = 7,
  commandStateChange = 8,
};

// The commands whose state a commandStateChange notification tells: whether the browser's
// own history can go forward or back.
enum class SimpleBrowserCommand : int { navigateForward = 1, navigateBack = 2 };

// One event of the document as the page saw it. Indexes are of the word elements (every
// "b" of the document) and group headers ("div" of class "group"), in document order;
// rectangles are in the view's client coordinates.
struct HtmlEvent {
  QString type;      // "click", "mousedown", ... as the DOM names them
  int button = 0;    // 1 left, 2 right, 4 middle; click and double click: the last press
  int buttons = 0;   // the buttons held (DOM bits: 1 left, 2 right, 4 middle)
  int x = 0, y = 0;  // client coordinates
  bool shift = false, ctrl = false, alt = false;
  QString tag;    // the source element's tag, lower case
  int word = -1;  // the word element at the point
  QRect wordRect;
  int group = -1;  // the group header at the point
  QRect groupRect;
  bool inForm = false;  // the source is, or lies in, an input, label or select
  QString formTag, formId, formType;
  bool formChecked = false;
  bool inAnchor = false;    // the nearest anchor at or above the source
  bool anchorSeen = false;  // a click fell on that anchor's visible text or picture
  QString anchorId, anchorMsg, anchorHref, anchorText, anchorEntry;
  bool hasCardWord = false;  // without a list: the bold word or headword clicked
  QString cardWordHtml, cardEntry;
  bool cancelled = false;  // the page cancelled the default action
  QVariantList forms;      // the form elements' values, with clicks and changes

  static HtmlEvent FromMap(const QVariantMap& m);
};

// The value of a form element as the page last reported it.
struct HtmlFormValue {
  QString tag, type, value;
  bool checked = false, disabled = false;
  int selectedIndex = -1;
};

// What the page calls over the channel.
class CBrowserBridge : public QObject {
  Q_OBJECT
 public:
  explicit CBrowserBridge(SimpleBrowser* owner);
  Q_INVOKABLE void ready();
  Q_INVOKABLE void event(const QVariantMap& m);
  Q_INVOKABLE void shown(int seq);

 private:
  SimpleBrowser* _owner;
};

// window.external of every page: one object for the process.
class CExternalObject : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString xxyyzz READ xxyyzz CONSTANT)
 public:
  static CExternalObject* Instance();
  QString xxyyzz() const { return QStringLiteral("Wibble"); }

 private:
  CExternalObject() = default;
};

// The page object: how the host answers the browser's questions.
class CCustomControlSite : public QWebEnginePage {
  Q_OBJECT
 public:
  explicit CCustomControlSite(SimpleBrowser* owner);
  static constexpr const char* kMessageCaption = "Custom Browser";

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  void javaScriptAlert(const QUrl& origin, const QString& msg) override;
  QWebEnginePage* createWindow(WebWindowType type) override;

 private:
  SimpleBrowser* _owner;
};

// Watches the view's inner widget (the one that takes the keys), so pages behave like a
// list inside a dictionary view: typing goes to the view, list keys to the host, and the
// application's shortcuts are never taken by the page.
class CIeWnd : public QObject {
  Q_OBJECT
 public:
  explicit CIeWnd(SimpleBrowser* owner);
  void Attach(QWidget* inner);
  QWidget* Inner() const { return _inner; }
  // Keys the page must never act on: F5, Ctrl+O, Ctrl+P, Ctrl+N, Backspace.
  static bool IsSwallowedKey(int key, Qt::KeyboardModifiers mods);
  // Keys that a page with form fields keeps, as any form does: Tab and Shift+Tab move
  // between the fields (elsewhere they switch dictionaries), Space ticks a box, and the
  // arrows and page keys change a list's choice or scroll the page.
  static bool IsFormKey(int key, Qt::KeyboardModifiers mods);
  // Space, the arrows up and down and the page keys: they scroll a word list, and a form
  // keeps them for its fields.
  static bool IsPageKey(int key);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool FilterKey(QObject* watched, QEvent* e);
  SimpleBrowser* _owner;
  QWidget* _inner = nullptr;
};

class SimpleBrowser : public QWidget {
  Q_OBJECT
 public:
  struct Notification {
    SimpleBrowserNotify code = SimpleBrowserNotify::beforeNavigate2;
    QString url, frame, headers, text;
    int progress = 0, progressMax = 0;
    SimpleBrowserCommand command{};
    bool enabled = false;
    int result = 0;  // the receiver's answer (non-zero cancels a navigation)
  };

  explicit SimpleBrowser(QWidget* parent = nullptr);
  ~SimpleBrowser() override;

  // Makes the web view and loads the shell page; OnBrowserCreated follows. False when the
  // view cannot be made.
  bool Create();
  bool IsCreated() const { return _view != nullptr; }
  // Whether the shell page has loaded and its channel is up (operations before that are
  // kept and run then, in order).
  bool IsPageReady() const { return _ready; }

  void Navigate(const QString& url);
  // Shows a whole document in the shell page.
  void Write(const QString& html);
  // Queues a script call; all calls run in the order made.
  void RunScript(const QString& js);
  // Runs the queued calls now (once the page is ready).
  void FlushScripts();
  // Asks the page to report when everything queued so far is laid out; the number of
  // that report (see signal pageShown).
  int RequestShownReport();

  QWebEngineView* View() const { return _view; }
  CIeWnd* InnerWnd() const { return _ieWnd; }
  const QMap<QString, HtmlFormValue>& FormValues() const { return _forms; }
  // The page shown has fields a person fills in (boxes, lists, text), as last reported;
  // buttons alone make no form.
  bool HasFormFields() const;

  // A script argument: the text as a JavaScript string literal.
  static QString JsString(const QString& text);

 signals:
  void notify(SimpleBrowser::Notification* n);
  void pageReady();
  void pageShown(int seq);
  // Every document event as reported, after its handler ran.
  void documentEvent(const HtmlEvent& e);

 protected:
  virtual void OnBrowserCreated() {}
  virtual bool OnBeforeNavigate2(const QString& url, const QString& frame, const QString& headers);
  virtual void OnDocumentComplete(const QString& url);
  virtual void OnDownloadBegin();
  virtual void OnProgressChange(int progress, int progressMax);
  virtual void OnDownloadComplete();
  virtual void OnNavigateComplete2(const QString& url);
  virtual void OnStatusTextChange(const QString& text);
  virtual void OnTitleChange(const QString& text);
  virtual void OnCommandStateChange(SimpleBrowserCommand command, bool enabled);
  virtual bool OnHtmlFocusIn() { return false; }
  virtual bool OnHtmlFocusOut() { return false; }
  virtual bool OnHtmlClick(const HtmlEvent&) { return false; }
  virtual bool OnHtmlDblClick(const HtmlEvent&) { return false; }
  virtual bool OnHtmlMouseOver(const HtmlEvent&) { return false; }
  virtual bool OnHtmlMouseOut(const HtmlEvent&) { return false; }
  virtual bool OnHtmlContextMenu(const HtmlEvent&) { return false; }
  virtual bool OnHtmlMouseMove(const HtmlEvent&) { return false; }
  virtual bool OnHtmlMouseWheel(const HtmlEvent&) { return false; }
  virtual bool OnHtmlMouseDown(const HtmlEvent&) { return false; }
  virtual bool OnHtmlMouseUp(const HtmlEvent&) { return false; }
  virtual bool OnHtmlSelectStart(const HtmlEvent&) { return false; }
  // The pointer left the inner window (the page's mouse-leave).
  virtual void OnInnerMouseLeave() {}
  virtual void OnDocumentEvent(const HtmlEvent& e);

  // Sends a notification to the parent; its answer.
  int SendNotify(Notification& n);
  void resizeEvent(QResizeEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;

 private:
  friend class CBrowserBridge;
  friend class CCustomControlSite;
  friend class CIeWnd;
  void OnPageReady();
  void OnPageEvent(const QVariantMap& m);
  void OnPageShown(int seq);
  void UpdateForms(const QVariantList& forms);
  // A press of the user's reached the view (a button let go, Space or Enter typed): the
  // clicks the page reports soon after it are the user's (a label's click and its box's
  // come of one press).
  void NoteUserInput();
  bool IsUserClick() const;
  // How long after the user's input its clicks are heard: a loaded machine can take a
  // while to report them.
  static constexpr qint64 kUserInputMs = 2000;

  QWebEngineView* _view = nullptr;
  CCustomControlSite* _site = nullptr;
  QWebChannel* _channel = nullptr;
  CBrowserBridge* _bridge = nullptr;
  CIeWnd* _ieWnd = nullptr;
  bool _ready = false;
  bool _flushPosted = false;
  bool _inShell = false;
  QStringList _scripts;
  int _shownSeq = 0;
  QMap<QString, HtmlFormValue> _forms;
  QElapsedTimer _userInput;
};
