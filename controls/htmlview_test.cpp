// The HTML view's page layer on the real web engine (offscreen): bodies, style rules,
// form elements, alerts, window.external, link routing, card words, groups, keys, and a
// rebuild asked for during a rebuild.
#include <gtest/gtest.h>

#include <QAction>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <utility>
#include <vector>

#include "controls/HtmlWordListCtrl.h"
#include "controls/testing/HtmlTesting.h"
#include "controls/testing/TestWordList.h"
#include "corelib/ActiveHtml.h"
#include "fuzz/HtmlCleanWalk.h"
#include "platform/Encoding.h"

using namespace ControlsTesting;

namespace {

CoreLib::StrEx Cp(const char* utf8) { return CoreLib::StrEx(Platform::utf8ToCp1251(utf8).c_str()); }

std::vector<Word> Numbered(int n) {
  std::vector<Word> words;
  for (int i = 0; i < n; ++i) words.push_back({"сло'во" + std::string(size_t(i + 1), 'a')});
  return words;
}

struct Shown {
  ViewStandIn view;
  CHtmlWordListCtrl* ctrl;
  Shown() : ctrl(new CHtmlWordListCtrl(&view)) {
    view.layout()->addWidget(ctrl);
    view.show();
  }
};

}  // namespace

// Receives the URLs the desktop would open.
class UrlSink : public QObject {
  Q_OBJECT
 public:
  QStringList urls;
 public slots:
  void open(const QUrl& url) { urls << url.toString(QUrl::FullyEncoded); }
};

TEST(HtmlView, PageLayerFormsAlertAndExternal) {
  Shown s;
  CHtmlWordListCtrl& c = *s.ctrl;
  ASSERT_TRUE(WaitForPage(c));

  // A whole page: the body element's class and content; a text without one shows whole.
  ASSERT_TRUE(
      c.SetPageHtml(Cp("<html><head></head><body class='settings'><p id='top'>Настройки</p>"
                       "<input type='checkbox' id='cb'><label for='cb'>метка</label>"
                       "<select id='sel'><option>a</option><option>b</option></select>"
                       "<input type='button' id='btn' value='Go'></body></html>")));
  EXPECT_EQ(Eval(c, "document.body.className").toString(), "settings");
  EXPECT_EQ(Eval(c, "document.getElementById('top').textContent").toString(),
            QString::fromUtf8("Настройки"));
  EXPECT_FALSE(c.IsPageEmpty());

  // Form elements report their values with the click.
  QSignalSpy checkbox(&c, &CHtmlWordListCtrl::checkboxClicked);
  QSignalSpy button(&c, &CHtmlWordListCtrl::buttonClicked);
  c.SetSelectIndex("sel", 1);
  QTest::mouseClick(Inner(c), Qt::LeftButton, {}, CenterOf(c, "document.getElementById('cb')"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return checkbox.count() == 1; }));
  EXPECT_EQ(checkbox[0][0].toString(), "cb");
  EXPECT_EQ(checkbox[0][1].toInt(), 1);
  EXPECT_EQ(c.GetSelectIndex("sel"), 1);
  QTest::mouseClick(Inner(c), Qt::LeftButton, {}, CenterOf(c, "document.getElementById('btn')"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return button.count() == 1; }));
  EXPECT_EQ(button[0][0].toString(), "btn");
  EXPECT_TRUE(c.SetCheckBox("cb", false));
  EXPECT_FALSE(c.SetCheckBox("sel", true));  // not a checkbox
  EXPECT_EQ(Eval(c, "document.getElementById('cb').checked").toBool(), false);
  EXPECT_TRUE(c.EnableElement("btn", false));
  EXPECT_EQ(Eval(c,
                 "document.getElementById('btn').disabled && "
                 "document.getElementById('btn').classList.contains('disabled')")
                .toBool(),
            true);

  // A choice in a select is reported when it is made, with the new index.
  Eval(c,
       "var s = document.getElementById('sel'); s.selectedIndex = 0;"
       "s.dispatchEvent(new Event('change', {bubbles: true})); 0");
  ASSERT_TRUE(QTest::qWaitFor([&] { return checkbox.count() == 2; }));
  EXPECT_EQ(checkbox[1][0].toString(), "sel");
  EXPECT_EQ(c.GetSelectIndex("sel"), 0);

  // A page just written takes its check boxes before it has reported its form.
  ASSERT_TRUE(c.SetPageHtml(Cp("<body><input type='checkbox' id='fresh'></body>")));
  EXPECT_TRUE(c.SetCheckBox("fresh", true));
  EXPECT_FALSE(c.SetCheckBox("nowhere", true));
  EXPECT_EQ(Eval(c, "document.getElementById('fresh').checked").toBool(), true);

  ASSERT_TRUE(c.SetPageHtml(Cp("<p>просто текст</p>")));
  EXPECT_EQ(Eval(c, "document.body.className").toString(), "");
  EXPECT_EQ(Eval(c, "document.body.innerHTML").toString(),
            QString::fromUtf8("<p>просто текст</p>"));

  // Style rules replace their own elements: many restylings leave the head as it was.
  const int head = Eval(c, "document.head.children.length").toInt();
  for (int i = 0; i < 30; ++i) {
    c.ApplyBodyStyle();
    c.ApplyFontRule();
  }
  EXPECT_EQ(Eval(c, "document.head.children.length").toInt(), head);
  const QString rules = Eval(c,
                             "Array.prototype.map.call(document.head.querySelectorAll("
                             "'style[data-rule]'), function(s){return s.textContent;}).join('|')")
                            .toString();
  EXPECT_EQ(rules.count('|'), 1) << rules.toStdString();
  EXPECT_TRUE(rules.contains("border-color") && rules.contains("font")) << rules.toStdString();

  // A stored list tints the page and marks the body.
  CoreLib::CPtr<TestWordList> stored(new TestWordList(KoshkaRhymes()));
  stored->stored = true;
  c.SetWords(stored.get(), true);
  EXPECT_EQ(c.PageBackground(), 0xDCF5FFu);  // red 255, green 245, blue 220 on white
  EXPECT_TRUE(Eval(c, "document.body.classList.contains('repository')").toBool());
  c.SetWords(nullptr, true);

  // window.external answers the one member and whatever begins as it does.
  EXPECT_EQ(Eval(c, "window.external.xxyyzz").toString(), "Wibble");
  EXPECT_EQ(Eval(c, "window.external.xxyq").toString(), "Wibble");
  EXPECT_EQ(Eval(c, "typeof window.external.other").toString(), "undefined");

  // A script's alert is an error box with the browser's caption.
  QString caption, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      caption = box->windowTitle();
      text = box->text();
      icon = box->icon();
      box->accept();
    }
  });
  poll.start(20);
  c.RunScript(QString::fromUtf8("alert('Нет связи')"));
  c.FlushScripts();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !caption.isEmpty(); }, 10000));
  EXPECT_EQ(caption, "Custom Browser");
  EXPECT_EQ(text, QString::fromUtf8("Нет связи"));
  EXPECT_EQ(icon, QMessageBox::Critical);
}

// HTML a dictionary brought, had it passed the cleaning of its cards: its handlers and
// scripts do not run, a click it reports over the channel by itself is not heard, and a
// click of the user's on a link still opens it.
TEST(HtmlView, APageRunsOnlyOurScriptAndActsOnlyOnTheUsersClicks) {
  Shown s;
  CHtmlWordListCtrl& c = *s.ctrl;
  ASSERT_TRUE(WaitForPage(c));
  UrlSink sink;
  QDesktopServices::setUrlHandler("http", &sink, "open");
  const QString forge = QStringLiteral(
      "new QWebChannel(qt.webChannelTransport, function (ch) { ch.objects.host.event("
      "{type: 'click', button: 1, anchor: {href: 'http://evil.example/forged'}}); });");

  // A whole document with a script in its body, as the page's writer takes it.
  c.Write(
      QStringLiteral("<html><head><script>window.hostile = 'head';</script></head>"
                     "<body><script>window.hostile = 'body';</script></body></html>"));
  ASSERT_TRUE(c.AppendHtml(Cp("<img id='bad' src='nowhere.png' onerror=\"window.hostile = "
                              "'onerror'; ") +
                           CoreLib::StrEx(forge.toUtf8().constData()) +
                           Cp("\"><svg onload=\"window.hostile = 'svg'\"></svg>"
                              "<a href='http://example.org/'>сайт</a>"
                              "<a href='javascript:window.hostile=1'>js</a>"
                              "<input type='checkbox' id='box'><label for='box'>метка</label>")));
  // The image's error has come (and gone unhandled) once the image counts as complete.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return Eval(c, "document.getElementById('bad').complete").toBool(); }));
  ASSERT_TRUE(WaitShown(c));
  EXPECT_EQ(Eval(c, "typeof window.hostile").toString().toStdString(), "undefined");

  // A click the page reports with nobody at the mouse, and one a script makes.
  c.RunScript(forge + QStringLiteral("document.querySelector('a[href^=http]').click();"));
  ASSERT_TRUE(WaitShown(c));
  ASSERT_TRUE(WaitShown(c));
  EXPECT_TRUE(sink.urls.isEmpty()) << sink.urls.join(' ').toStdString();

  // The user's own click opens the link; a script address does nothing.
  QTest::mouseClick(Inner(c), Qt::LeftButton, {},
                    CenterOf(c, "document.querySelector('a[href^=java]')"));
  QTest::mouseClick(Inner(c), Qt::LeftButton, {},
                    CenterOf(c, "document.querySelector('a[href^=http]')"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !sink.urls.isEmpty(); }));
  EXPECT_EQ(sink.urls.join(' ').toStdString(), "http://example.org/");
  // One press on a label clicks the label and its box: both are the user's.
  QSignalSpy box(&c, &CHtmlWordListCtrl::checkboxClicked);
  QTest::mouseClick(Inner(c), Qt::LeftButton, {}, CenterOf(c, "document.querySelector('label')"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return box.count() == 1; }));
  EXPECT_EQ(box[0][0].toString().toStdString(), "box");
  EXPECT_EQ(box[0][1].toInt(), 1);
  EXPECT_EQ(Eval(c, "typeof window.hostile").toString().toStdString(), "undefined");
  QDesktopServices::unsetUrlHandler("http");
}

// A card that lays an empty link over the page, a link painted in no colour, and a block
// whose id and "msg" hold addresses: the user's clicks on them, on the covered page and on
// the empty space open nothing; only the click on a link's own visible text does. First the
// page alone (as if the cleaner let the card through whole), then the card as cleaned.
TEST(HtmlView, OnlyAClickOnALinksVisibleTextOpensItsAddress) {
  Shown s;
  CHtmlWordListCtrl& c = *s.ctrl;
  ASSERT_TRUE(WaitForPage(c));
  UrlSink sink;
  QDesktopServices::setUrlHandler("http", &sink, "open");
  QDesktopServices::setUrlHandler("https", &sink, "open");
  QSignalSpy links(&c, &CHtmlWordListCtrl::linkActivated);
  const CoreLib::StrEx card =
      Cp("<div class='Entry' id='e1'><p>Толкование <a href='https://example.org/ok' "
         "style='font-size:30px'>сайт</a></p>"
         "<a href='http://evil.example/ghost' style='color:transparent;font-size:30px'>"
         "невидимка</a>"
         "<a id='http://evil.example/id' msg='http://evil.example/msg' style='display:block;"
         "height:60px;background:#ffffdd'></a>"
         "<a href='http://evil.example/overlay' style='position:fixed; left:0; top:0; "
         "width:100%; height:100%; z-index:99999'></a></div>");
  auto click = [&](const QPoint& at) { QTest::mouseClick(Inner(c), Qt::LeftButton, {}, at); };
  // The centre of the link whose href or id begins so.
  auto pointOf = [&](const char* address) {
    const QVariantList r =
        Eval(c, QStringLiteral(
                    "(function(){var r=document.querySelector('a[href^=\"%1\"],a[id^=\"%1\"]')"
                    ".getBoundingClientRect();return [r.left+r.width/2,r.top+r.height/2];})()")
                    .arg(QLatin1String(address)))
            .toList();
    return r.size() == 2 ? QPoint(r[0].toInt(), r[1].toInt()) : QPoint();
  };

  // As written: the cover lies over everything, so every click lands on it.
  ASSERT_TRUE(c.SetPageHtml(card));
  ASSERT_TRUE(WaitShown(c));
  for (const char* link : {"https://example.org", "http://evil.example/ghost"})
    click(pointOf(link));
  click(QPoint(20, 400));
  // As cleaned: the cover is an empty link in its place, the rest as it was.
  CoreLib::StrEx cleaned = card;
  CoreLib::removeActiveHtml(cleaned);
  ASSERT_TRUE(c.SetPageHtml(cleaned));
  ASSERT_TRUE(WaitShown(c));
  EXPECT_EQ(
      Eval(c, "getComputedStyle(document.querySelector('a[href$=overlay]')).position").toString(),
      "static");
  click(pointOf("http://evil.example/ghost"));
  click(pointOf("http://evil.example/id"));
  click(QPoint(20, 400));
  click(pointOf("https://example.org"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !sink.urls.isEmpty(); }));
  ASSERT_TRUE(WaitShown(c));
  EXPECT_EQ(sink.urls.join(' ').toStdString(), "https://example.org/ok");
  EXPECT_EQ(links.count(), 0);
  QDesktopServices::unsetUrlHandler("http");
  QDesktopServices::unsetUrlHandler("https");
}

// The hostile set the cleaner is tested on, in the page: as written, the page's policy runs
// none of it and nothing replaces the page; as cleaned, the browser's own parse of it holds
// no element that runs, frames, sends or covers anything.
TEST(HtmlView, HostileSetRunsNothingWhetherCleanedOrNot) {
  Shown s;
  CHtmlWordListCtrl& c = *s.ctrl;
  ASSERT_TRUE(WaitForPage(c));
  const QString base = Eval(c, "document.baseURI").toString();
  const auto cases = fuzzwalk::readHtmlCases(LYRVANE_HOSTILE_HTML);
  ASSERT_GE(cases.size(), 30u);
  const QString live = QStringLiteral(
      "(function(){var out=[];var all=document.body.querySelectorAll('*');"
      "for(var i=0;i<all.length;++i){var e=all[i],t=e.tagName.toLowerCase();"
      "if(/^(script|iframe|frame|object|embed|meta|base|link|form|button|input|svg|math|"
      "textarea|portal)$/.test(t))out.push(t);"
      "for(var k=0;k<e.attributes.length;++k){var n=e.attributes[k].name;"
      "if(/^on|^srcdoc$|^formaction$|^action$/.test(n))out.push(t+'@'+n);}"
      "var p=getComputedStyle(e).position;if(p==='fixed'||p==='absolute')out.push(t+':'+p);}"
      "return out.join(' ');})()");
  for (const auto& [name, html] : cases) {
    for (const bool clean : {false, true}) {
      std::string text = Platform::utf8ToCp1251(html);
      if (clean) text = CoreLib::cleanHtml(text);
      c.ClearBody();
      ASSERT_TRUE(c.AppendHtml(CoreLib::StrEx(text.c_str())));
      ASSERT_TRUE(WaitShown(c)) << name;
      // A picture that fails has fired its error by the time it counts as complete.
      ASSERT_TRUE(QTest::qWaitFor([&] {
        return Eval(c,
                    "Array.prototype.every.call(document.images, function (i) "
                    "{ return i.complete; })")
            .toBool();
      })) << name;
      ASSERT_TRUE(WaitShown(c)) << name;
      EXPECT_EQ(Eval(c, "typeof window.hostile").toString().toStdString(), "undefined")
          << name << (clean ? " (cleaned)" : "");
      EXPECT_EQ(Eval(c, "typeof window.L").toString().toStdString(), "object") << name;
      EXPECT_EQ(Eval(c, "document.baseURI").toString(), base) << name;
      if (clean) {
        EXPECT_EQ(Eval(c, live).toString().toStdString(), "") << name;
      }
    }
  }
}

TEST(HtmlView, LinksCardWordsAndGroups) {
  Shown s;
  CHtmlWordListCtrl& c = *s.ctrl;
  ASSERT_TRUE(WaitForPage(c));
  UrlSink sink;
  QDesktopServices::setUrlHandler("http", &sink, "open");

  ASSERT_TRUE(
      c.SetPageHtml(Cp("<div class='Entry' id='e1'><a id='a1' msg='@about#x'>о программе</a> "
                       "<a msg='@about#x'>о словаре</a> "
                       "<a href='http://example.org/a%20b?x=1'>сайт</a> <b>сло&#769;во</b> "
                       "<a href='file:///nowhere#'>пусто</a></div>"
                       "<p style='margin-top:2000px' id='far'>далеко</p>")));
  QSignalSpy links(&c, &CHtmlWordListCtrl::linkActivated);
  auto click = [&](const char* expr) {
    QTest::mouseClick(Inner(c), Qt::LeftButton, {}, CenterOf(c, expr));
  };
  // An anchor's id comes before its "msg"; the entry around it goes with the text.
  click("document.getElementById('a1')");
  click("document.querySelectorAll('a')[1]");
  ASSERT_TRUE(QTest::qWaitFor([&] { return links.count() == 2; }));
  EXPECT_EQ(links[0][0].toString(), "a1");
  EXPECT_EQ(links[1][0].toString(), "@about#x");
  EXPECT_EQ(links[1][1].toString(), "e1");

  // An http link goes to the desktop's handler as written, and the page stays.
  click("document.querySelectorAll('a')[2]");
  ASSERT_TRUE(QTest::qWaitFor([&] { return sink.urls.size() == 1; }));
  EXPECT_EQ(sink.urls[0], "http://example.org/a%20b?x=1");

  // A bold word of a card is followed as a phrase; a file link with nothing after "#"
  // does nothing.
  click("document.querySelector('b')");
  ASSERT_TRUE(QTest::qWaitFor([&] { return links.count() == 3; }));
  EXPECT_TRUE(links[2][0].toString().startsWith(QString::fromUtf8("сло")))
      << links[2][0].toString().toStdString();
  EXPECT_EQ(links[2][1].toString(), "e1");
  click("document.querySelectorAll('a')[3]");
  QTest::qWait(200);
  EXPECT_EQ(links.count(), 3);
  EXPECT_EQ(Eval(c, "document.getElementById('far') !== null").toBool(), true);
  EXPECT_EQ(sink.urls.size(), 1);
  QDesktopServices::unsetUrlHandler("http");

  // The group image collapses its group and the header shows it.
  CoreLib::CPtr<TestWordList> list(new TestWordList(KoshkaRhymes()));
  list->Sort(DictLib::WordField::badness);
  c.SetWords(list.get(), true);
  ASSERT_TRUE(WaitShown(c));
  ASSERT_GE(Eval(c, "L.groups.length").toInt(), 2);
  EXPECT_TRUE(c.IsGroupExpanded(0));
  click("L.groups[0].querySelector('img')");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !c.IsGroupExpanded(0); }));
  ASSERT_TRUE(WaitShown(c));
  EXPECT_EQ(Eval(c, "L.groups[0].nextElementSibling.style.display").toString(), "none");
  EXPECT_TRUE(
      Eval(c, "L.groups[0].querySelector('img').getAttribute('src')").toString().contains("plus"));
  EXPECT_TRUE(c.ExpandGroup(0, true));
  EXPECT_EQ(Eval(c, "L.groups[0].nextElementSibling.style.display").toString(), "block");
  // A click on the header's text selects the group's words.
  QTest::mouseClick(Inner(c), Qt::LeftButton, {}, CenterOf(c, "L.groups[1]"));
  ASSERT_TRUE(QTest::qWaitFor([&] {
    std::vector<int> sel;
    return c.GetSelection(sel);
  }));
  std::vector<int> sel;
  c.GetSelection(sel);
  const int first = Eval(c,
                         "Array.prototype.indexOf.call(L.words, "
                         "L.groups[1].nextElementSibling.querySelector('b'))")
                        .toInt();
  EXPECT_EQ(sel.front(), first);
}

// Moves over the page and wheel turns are reported with the word under the pointer.
TEST(HtmlView, MovesAndWheelTurnsAreReported) {
  Shown s;
  CHtmlWordListCtrl& c = *s.ctrl;
  ASSERT_TRUE(WaitForPage(c));
  ASSERT_TRUE(c.SetPageHtml(Cp("<p>текст</p><b>сло&#769;во</b>")));
  QList<HtmlEvent> events;
  QObject::connect(&c, &SimpleBrowser::documentEvent, &c,
                   [&](const HtmlEvent& e) { events.append(e); });
  const QPoint word = CenterOf(c, "document.querySelector('b')");
  QTest::mouseMove(Inner(c), word);
  ASSERT_TRUE(QTest::qWaitFor([&] {
    for (const HtmlEvent& e : events)
      if (e.type == QLatin1String("mousemove") && e.tag == QLatin1String("b")) return true;
    return false;
  }));
  QWheelEvent wheel(word, Inner(c)->mapToGlobal(word), {}, {0, -120}, Qt::NoButton, {},
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(Inner(c), &wheel);
  EXPECT_TRUE(QTest::qWaitFor([&] {
    for (const HtmlEvent& e : events)
      if (e.type == QLatin1String("wheel")) return true;
    return false;
  }));
}

TEST(HtmlView, KeysReachTheViewAndTheApplication) {
  Shown s;
  CHtmlWordListCtrl& c = *s.ctrl;
  ASSERT_TRUE(WaitForPage(c));
  CoreLib::CPtr<TestWordList> list(new TestWordList(KoshkaRhymes()));
  c.SetWords(list.get(), true);
  ASSERT_TRUE(WaitShown(c));
  int selectAll = 0;
  auto* action = new QAction(&s.view);
  action->setShortcut(QKeySequence::SelectAll);
  action->setShortcutContext(Qt::WindowShortcut);
  s.view.addAction(action);
  QObject::connect(action, &QAction::triggered, [&] { ++selectAll; });
  s.view.activateWindow();
  c.SetFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return c.HasFocus(); }));
  Eval(c, "window.mark = 7; history.pushState({}, '', '#one');");

  QWidget* inner = Inner(c);
  QTest::sendKeyEvent(QTest::Click, inner, Qt::Key(0x41A), QString::fromUtf8("к"), {});
  QTest::keyClick(inner, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(inner, Qt::Key_F5);
  QTest::keyClick(inner, Qt::Key_Backspace);
  QSignalSpy del(&c, &CHtmlWordListCtrl::deletePressed);
  QSignalSpy space(&c, &CHtmlWordListCtrl::spacePressed);
  QTest::keyClick(inner, Qt::Key_Delete);
  QTest::keyClick(inner, Qt::Key_Space);
  ASSERT_TRUE(QTest::qWaitFor([&] { return space.count() == 1; }));
  EXPECT_EQ(del.count(), 1);
  // Backspace is the view's (a step back through its cards), not the page's.
  EXPECT_EQ(s.view.keys, (QStringList{QString::fromUtf8("к"), QString(QChar(8))}));
  EXPECT_EQ(selectAll, 1);
  // Neither a reload nor a step back happened.
  QTest::qWait(300);
  EXPECT_EQ(Eval(c, "window.mark").toInt(), 7);
  EXPECT_EQ(Eval(c, "location.hash").toString(), "#one");
}

namespace {

// A list that asks its control to rebuild while the control is writing it.
class ReenteringList : public TestWordList {
 public:
  using TestWordList::TestWordList;
  CHtmlWordListCtrl* ctrl = nullptr;
  int captions = 0;
  bool getCaption(CoreLib::HtmlPage& page) override {
    if (++captions == 1 && ctrl) {
      touch();
      ctrl->RebuildList();
    }
    return TestWordList::getCaption(page);
  }
  void touch() { setChangeTime(); }
};

}  // namespace

TEST(HtmlView, RebuildAskedForDuringARebuildRunsAfterIt) {
  Shown s;
  CHtmlWordListCtrl& c = *s.ctrl;
  CoreLib::CPtr<ReenteringList> list(new ReenteringList(KoshkaRhymes()));
  list->ctrl = &c;
  c.SetWords(list.get(), true);
  EXPECT_EQ(list->captions, 2);
  EXPECT_EQ(c.WordElementCount(), list->getCount());
  ASSERT_TRUE(WaitForPage(c));
  ASSERT_TRUE(WaitShown(c));
  EXPECT_EQ(Eval(c, "L.words.length").toInt(), list->getCount());

  // A list given while the control is hidden is written when it shows.
  c.hide();
  CoreLib::CPtr<TestWordList> later(new TestWordList(Numbered(3)));
  c.SetWords(later.get(), true);
  c.show();
  ASSERT_TRUE(WaitShown(c));
  EXPECT_EQ(Eval(c, "L.words.length").toInt(), 3);
}

TEST(HtmlView, TheParentIsToldOfTheBrowsersEvents) {
  QWidget parent;
  auto* browser = new SimpleBrowser(&parent);
  std::vector<SimpleBrowserNotify> codes;
  std::vector<std::pair<SimpleBrowserCommand, bool>> commands;
  QString navigated;
  QObject::connect(browser, &SimpleBrowser::notify, &parent, [&](SimpleBrowser::Notification* n) {
    codes.push_back(n->code);
    if (n->code == SimpleBrowserNotify::beforeNavigate2 && navigated.isEmpty()) navigated = n->url;
    if (n->code == SimpleBrowserNotify::commandStateChange)
      commands.emplace_back(n->command, n->enabled);
  });
  parent.show();
  ASSERT_TRUE(browser->Create());
  ASSERT_TRUE(QTest::qWaitFor([&] {
    return std::count(codes.begin(), codes.end(), SimpleBrowserNotify::documentComplete) > 0;
  }));
  // The shell page is asked for, loaded, and leaves nothing to go back or forward to.
  EXPECT_EQ(codes.front(), SimpleBrowserNotify::beforeNavigate2);
  EXPECT_FALSE(navigated.isEmpty());
  const auto finished =
      std::find(codes.begin(), codes.end(), SimpleBrowserNotify::downloadComplete);
  ASSERT_NE(finished, codes.end());
  EXPECT_EQ(std::vector<SimpleBrowserNotify>(finished, finished + 4),
            (std::vector<SimpleBrowserNotify>{
                SimpleBrowserNotify::downloadComplete, SimpleBrowserNotify::commandStateChange,
                SimpleBrowserNotify::commandStateChange, SimpleBrowserNotify::documentComplete}));
  EXPECT_EQ(commands, (std::vector<std::pair<SimpleBrowserCommand, bool>>{
                          {SimpleBrowserCommand::navigateForward, false},
                          {SimpleBrowserCommand::navigateBack, false}}));
}

#include "htmlview_test.moc"
