// The class and its page layer; the word list and the routing of clicks are in
// HtmlWordList.cpp.
#include "controls/HtmlWordListCtrl.h"

#include <QDesktopServices>
#include <QFontInfo>
#include <QKeyEvent>
#include <QStyle>
#include <QUrl>
#include <QWebEngineView>
#include <QWheelEvent>
#include <stdexcept>

#include "controls/DrawUtils.h"
#include "controls/ExceptionBoundary.h"
#include "controls/LegacyHtmlFilter.h"
#include "controls/WordText.h"
#include "corelib/HtmlText.h"
#include "platform/Resources.h"

namespace {

// Converts narrow page text with FromCp1251; every HTML or CSS string sent to the page in this
// file passes through it first.
QString fromStr(const CoreLib::StrEx& s) { return FromCp1251(s); }

// Counts the opening tags of word elements: every "b" element of the text.
int countWordElements(const CoreLib::StrEx& html) {
  // Both spellings are added up. The running total is the document index base that AppendListHtml
  // hands to the page for each chunk's first word.
  return CoreLib::countHtmlTags(html, "b") + CoreLib::countHtmlTags(html, "B");
}

// Only the exact text `<div class='group'>` counts, so a group div with other attributes or double
// quotes is not seen. Each search resumes one character past the last match.
int countGroupElements(const CoreLib::StrEx& html) {
  int n = 0;
  for (int at = html.find("<div class='group'>"); at >= 0;
       at = html.find("<div class='group'>", at + 1))
    ++n;
  return n;
}

// The characters a reader sees: tags left out, an entity one character.
int htmlTextLength(const CoreLib::StrEx& html) {
  // For example, "a&amp;b<i>c</i>" gives 4: 'a', the '&' (its "amp;" skipped up to ';'), 'b', then
  // 'c'. Every tag, from '<' to '>', adds nothing.
  int n = 0;
  bool inTag = false, inEntity = false;
  for (const char* p = html.c_str(); *p; ++p) {
    const char c = *p;
    if (inTag) {
      inTag = c != '>';
    } else if (c == '<') {
      inTag = true;
    } else if (inEntity) {
      inEntity = c != ';';
    } else {
      inEntity = c == '&';
      ++n;
    }
  }
  return n;
}

}  // namespace

// Create() comes last, after the defaults, the page settings with the accent mode and the inline
// CSS, and the select-change connection are in place. InitDocument writes the shell page from
// those settings.
CHtmlWordListCtrl::CHtmlWordListCtrl(QWidget* parent)
    : SimpleBrowser(parent), _pageSettings(CoreLib::getDefaultHtmlPageSettings()) {
  groupingOn = true;
  accentMode = DictLib::AccentOutputMode::apostrophe;
  fontSize = 3;
  coloringType = DictLib::WordField::badness;
  effectiveColoringType = DictLib::WordField::badness;
  autoColoring = true;
  wordLinks = false;
  // The settings hold the page's number for the accent mode (0, 2 or 3, from PageAccentMode), not
  // the DictLib value.
  _pageSettings.accentMode = std::uint8_t(PageAccentMode());
  // The look of the lists: columns, groups, selection, focus and the hot word.
  const std::string css(Platform::embeddedResource("wordlist.css"));
  _pageSettings.addInlineCss(css.c_str());
  setFocusPolicy(Qt::StrongFocus);
  // A choice in a select is reported when it is made, with the form's new values, as a
  // click on it is.
  connect(this, &SimpleBrowser::documentEvent, this, [this](const HtmlEvent& e) {
    // A select's change is reported through the checkbox signal, with 0 as the checked value.
    if (e.type == QLatin1String("change") && e.formTag == QLatin1String("select"))
      emit checkboxClicked(e.formId, 0);
  });
  Create();
}

CHtmlWordListCtrl::~CHtmlWordListCtrl() = default;

// The mapping is: none gives 0; capital and color give 3; apostrophe and any other mode give 2.
int CHtmlWordListCtrl::PageAccentMode() const {
  // The page writes stress as an accent after the letter (2) or as an underlined letter
  // (3); a coloured stress is shown underlined, as a capital one is.
  switch (std::uint8_t(accentMode)) {
    case DictLib::AccentOutputMode::none:
      return 0;
    case DictLib::AccentOutputMode::capital:
    case DictLib::AccentOutputMode::color:
      return 3;
    default:
      return 2;
  }
}

void CHtmlWordListCtrl::OnBrowserCreated() {
  InitDocument();
  UpdatePolicy();
}

void CHtmlWordListCtrl::UpdatePolicy() {
  // The page is told whether a word list is attached: true only while _words is set.
  RunScript(QStringLiteral("L.policy(true, %1)").arg(_words ? "true" : "false"));
}

// --- Page layer ---

bool CHtmlWordListCtrl::InitDocument() {
  // The shell page is written once per control; a later call returns false and changes nothing.
  if (!IsCreated() || _documentWritten) return false;
  ApplyBodyStyle();
  CoreLib::HtmlPage page(_pageSettings);
  page.beginDocument();
  page.endDocument();
  // The empty page is written first. Its font rule can only be set by script once the page exists.
  Write(fromStr(page.getHtml()));
  _documentWritten = true;
  _bodyHtml.empty();
  ApplyFontRule();
  return true;
}

// Returns false before the browser exists. Otherwise the page body gets the new class, and the
// word and group counts, the recorded classes and the hot word and group all start over.
bool CHtmlWordListCtrl::ResetBody(const CoreLib::StrEx& bodyClass) {
  if (!IsCreated()) return false;
  _bodyClass = bodyClass;
  RunScript("L.resetBody(" + JsString(fromStr(_bodyClass)) + ")");
  _bodyHtml.empty();
  _wordElementCount = 0;
  _groupElementCount = 0;
  _wordClasses.clear();
  _groupClasses.clear();
  _hotWord = _hotGroup = -1;
  _pageEmpty = true;
  return true;
}

// The page is sent the HTML first, then the C++ mirror (body text, word and group counts) is
// brought up to date. Word indexes therefore continue across appends. Empty HTML leaves _pageEmpty
// as it was.
bool CHtmlWordListCtrl::AppendHtml(const CoreLib::StrEx& html) {
  if (!IsCreated()) return false;
  RunScript("L.append(" + JsString(fromStr(html)) + ")");
  _bodyHtml += html;
  _wordElementCount += countWordElements(html);
  _groupElementCount += countGroupElements(html);
  if (!html.isEmpty()) _pageEmpty = false;
  return true;
}

bool CHtmlWordListCtrl::AppendListHtml(const CoreLib::StrEx& html,
                                       const std::vector<ListChunk>& chunks) {
  // With no chunks this is a plain append.
  if (chunks.empty()) return AppendHtml(html);
  if (!IsCreated()) return false;
  // The page is sent the HTML with its chunks empty, then each chunk with the document
  // index of its first word (the "b" elements before it), its word count and letters.
  QString skeleton;
  QStringList parts;
  parts.reserve(int(chunks.size()) * 4);
  int pos = 0;
  int index = _wordElementCount;
  for (const ListChunk& c : chunks) {
    // Chunks must be ascending and must not overlap or pass the end. A bad one throws before any
    // script runs or any count changes, so page and mirror stay as they were.
    if (c.begin < pos || c.end < c.begin || c.end > html.length())
      throw std::invalid_argument("AppendListHtml: chunks out of order");
    const CoreLib::StrEx before = html.mid(pos, c.begin - pos);
    const CoreLib::StrEx content = html.mid(c.begin, c.end - c.begin);
    skeleton += fromStr(before);
    // For example, with 5 words already on the page and one "b" element before a chunk of three,
    // the chunk is sent with index 6 and 3 words, and the next chunk's count starts at 9.
    index += countWordElements(before);
    const int words = countWordElements(content);
    parts << QString::number(index) << QString::number(words)
          << QString::number(htmlTextLength(content)) << JsString(fromStr(content));
    index += words;
    pos = c.end;
  }
  skeleton += fromStr(html.mid(pos, html.length() - pos));
  RunScript("L.list(" + JsString(skeleton) + ",[" + parts.join(',') + "])");
  _bodyHtml += html;
  // The words after the last chunk are added to the running index. The group count below is taken
  // over the whole HTML, chunks included.
  _wordElementCount = index + countWordElements(html.mid(pos, html.length() - pos));
  _groupElementCount += countGroupElements(html);
  _pageEmpty = false;
  return true;
}

// Empty HTML returns false without touching the page.
bool CHtmlWordListCtrl::SetPageHtml(const CoreLib::StrEx& html) {
  if (html.isEmpty()) return false;
  CoreLib::StrEx text = html;
  CoreLib::StrEx content, attributes;
  int pos = 0;
  CoreLib::StrEx cls;
  // If a body element is found, its class becomes the body class and only its content is appended.
  // Otherwise the whole text is appended under an empty class.
  if (ExtractHtmlElementAt(text, pos, "body", content, attributes, false) > 0) {
    CoreLib::getHtmlClassAttribute(attributes.c_str(), cls);
  } else {
    content = html;
  }
  if (!ResetBody(cls)) return false;
  return AppendHtml(content);
}

bool CHtmlWordListCtrl::LoadPageResource(unsigned id) {
  // The resource goes through a fixed path: loaded as wide text, turned to HTML text, adjusted by
  // FixHtmlForLegacyBrowser, then set as the page.
  const std::u16string wide = CoreLib::loadHtmlResource(id);
  CoreLib::StrEx text = CoreLib::wideToHtml(wide, false);
  FixHtmlForLegacyBrowser(text);
  return SetPageHtml(text);
}

bool CHtmlWordListCtrl::AddStyleSheet(const std::u16string& file) {
  // The sheet is always recorded in the settings for a document written later. It is sent to the
  // live page only once the browser exists. If the settings refuse it, nothing is sent.
  if (!_pageSettings.addStyleSheet(file)) return false;
  if (IsCreated()) {
    const CoreLib::StrEx url = CoreLib::pathToFileUrl(file);
    RunScript("L.addSheet(" + JsString(fromStr(url)) + ")");
  }
  return true;
}

bool CHtmlWordListCtrl::AddStyleText(const CoreLib::StrEx& css) {
  if (!_pageSettings.addInlineCss(css.c_str())) return false;
  if (IsCreated()) RunScript("L.addStyle(" + JsString(fromStr(css)) + ")");
  return true;
}

bool CHtmlWordListCtrl::AddCssRule(const char* selector, const CoreLib::StrEx& style,
                                   int& ruleIndex) {
  if (!IsCreated()) return false;
  // A slot is taken only on first use and only once the browser exists. It is written back through
  // ruleIndex, so the caller's field (_fontRuleIndex, _borderRuleIndex) keeps replacing the same
  // rule.
  if (ruleIndex < 0) ruleIndex = _nextRuleIndex++;
  const QString css = QString::fromUtf8(selector) + '{' + fromStr(style) + '}';
  RunScript(QStringLiteral("L.setRule(%1, ").arg(ruleIndex) + JsString(css) + ")");
  return true;
}

bool CHtmlWordListCtrl::EnableElement(const QString& id, bool enable) {
  if (!IsCreated() || id.isEmpty()) return false;
  RunScript("L.enable(" + JsString(id) + (enable ? ", true)" : ", false)"));
  return true;
}

bool CHtmlWordListCtrl::SetSelectIndex(const QString& id, int index) {
  if (!IsCreated() || id.isEmpty()) return false;
  RunScript(QStringLiteral("L.selectIndex(%1, %2)").arg(JsString(id)).arg(index));
  return true;
}

int CHtmlWordListCtrl::GetSelectIndex(const QString& id) const {
  const auto it = FormValues().find(id);
  // Returns -1 both for an id the page has not reported and for an element that is not a select.
  return it == FormValues().end() || it->tag != QLatin1String("select") ? -1 : it->selectedIndex;
}

bool CHtmlWordListCtrl::SetCheckBox(const QString& id, bool check) {
  if (!IsCreated()) return false;
  // A page just written has not reported its form yet: then the body we wrote tells.
  const auto it = FormValues().find(id);
  // A reported element must be an input of type checkbox. An unreported id is accepted if the
  // written body carries it.
  if (it == FormValues().end()
          ? !BodyHasId(id)
          : it->tag != QLatin1String("input") || it->type != QLatin1String("checkbox"))
    return false;
  RunScript("L.check(" + JsString(id) + (check ? ", true)" : ", false)"));
  return true;
}

bool CHtmlWordListCtrl::BodyHasId(const QString& id) const {
  // The page is ours: the element exists when the body we wrote has that id.
  const std::string narrow = ToCp1251(id);
  // The id is looked for in the three ways an attribute can be written: single-quoted,
  // double-quoted and bare.
  return _bodyHtml.find(("id='" + narrow + "'").c_str()) >= 0 ||
         _bodyHtml.find(("id=\"" + narrow + "\"").c_str()) >= 0 ||
         _bodyHtml.find(("id=" + narrow).c_str()) >= 0;
}

bool CHtmlWordListCtrl::ScrollToElement(const QString& id) {
  if (!IsCreated() || id.isEmpty()) return false;
  if (!BodyHasId(id)) return false;
  RunScript("L.scrollTo(" + JsString(id) + ")");
  return true;
}

bool CHtmlWordListCtrl::ScrollByKey(int key, bool ctrl) {
  const char* action = nullptr;
  // Keys without an action return false even before the browser exists, so callers can tell an
  // unhandled key.
  switch (key) {
    case Qt::Key_Home:
      action = "home";
      break;
    case Qt::Key_End:
      action = "end";
      break;
    case Qt::Key_PageUp:
      action = "pageUp";
      break;
    case Qt::Key_PageDown:
      action = "pageDown";
      break;
    case Qt::Key_Up:
      action = "up";
      break;
    case Qt::Key_Down:
      action = "down";
      break;
    default:
      return false;
  }
  if (!IsCreated()) return false;
  RunScript(QStringLiteral("L.scrollKey('%1', %2)").arg(action, ctrl ? "true" : "false"));
  return true;
}

void CHtmlWordListCtrl::ApplyBodyStyle() {
  COLORREF background = GetSysColor(COLOR_WINDOW);
  CoreLib::StrEx cls = _bodyClass;
  // A stored list gets the "repository" class and a background shifted from the window colour. Any
  // other page loses that class. The class script runs only when the class actually changes.
  if (_words && _words->isStoredList()) {
    CoreLib::addHtmlClasses(cls, "repository");
    background = ShiftColor(background, 0xDCF5FF);
  } else {
    CoreLib::removeHtmlClasses(cls, "repository");
  }
  if (cls != _bodyClass) {
    _bodyClass = cls;
    RunScript("L.bodyClass(" + JsString(fromStr(_bodyClass)) + ")");
  }
  // 0xFFFFFFFF is the "window colour" value of SetColor. After this, SetColor with that value is
  // skipped as unchanged.
  _color = 0xFFFFFFFF;
  const CoreLib::StrEx text = CoreLib::colorToHtml(background);
  RunScript("L.bg(" + JsString(fromStr(text)) + ")");
  _pageBackground = background;
  // The column borders of word elements are drawn in the background colour, so they take no
  // visible space.
  AddCssRule("div.wordlist.columns span.w, div.wordlist.columns b",
             CoreLib::formatString("border-color:%s", text.c_str()), _borderRuleIndex);
}

bool CHtmlWordListCtrl::SetColor(std::uint32_t color) {
  if (color == _color) return false;
  _color = color;
  // Returns false for the colour already set, without any script. 0xFFFFFFFF means the system
  // window colour.
  const COLORREF c = color == 0xFFFFFFFF ? GetSysColor(COLOR_WINDOW) : COLORREF(color);
  const CoreLib::StrEx text = CoreLib::colorToHtml(c);
  RunScript("L.bg(" + JsString(fromStr(text)) + ")");
  _pageBackground = c;
  AddCssRule("div.wordlist.columns span.w, div.wordlist.columns b",
             CoreLib::formatString("border-color:%s", text.c_str()), _borderRuleIndex);
  return true;
}

void CHtmlWordListCtrl::ApplyFontRule() {
  const QFont& font = FontUtils::Instance().GetCardFont(fontSize, 0);
  CoreLib::FontDescription d;
  // Uses the pixel size if one is set; otherwise points at 96 per inch, rounded. For example, 10
  // pt gives 13.83, stored as 13, and 12 pt gives 16.
  d.height = font.pixelSize() > 0 ? font.pixelSize() : int(font.pointSizeF() * 96 / 72 + 0.5);
  // The family the font resolved to: the desktop's default is often a name of the font
  // configuration ("Sans Serif") that the web engine does not know, and the whole card
  // would fall back to the engine's serif.
  d.faceName = QFontInfo(font).family().toStdU16String();
  // Any weight from Bold upward becomes 700; everything lighter becomes 400.
  d.weight = font.weight() >= QFont::Bold ? 700 : 400;
  d.italic = font.italic();
  d.underline = font.underline();
  d.strikeOut = font.strikeOut();
  AddCssRule("body", CoreLib::fontToCss(d), _fontRuleIndex);
}

bool CHtmlWordListCtrl::SetFontSize(std::uint8_t level) {
  // Returns false for the same level. A new level only replaces the body's font rule in its slot.
  if (level == fontSize) return false;
  fontSize = level;
  ApplyFontRule();
  return true;
}

bool CHtmlWordListCtrl::OpenExternalUrl(const QString& url) {
  // Handed to the desktop as the page wrote it: never through a command line.
  return QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
}

// --- Keys and wheel (from the inner window) ---

void CHtmlWordListCtrl::keyPressEvent(QKeyEvent* e) {
  // Exceptions from the handlers stop at the boundary. Delete and Space go to the owner as
  // signals. Any other key is tried as a scroll key, with Ctrl passed on.
  ExceptionBoundary::Run([&] {
    switch (e->key()) {
      case Qt::Key_Delete:
        emit deletePressed();
        break;
      case Qt::Key_Space:
        emit spacePressed();
        break;
      default:
        ScrollByKey(e->key(), e->modifiers() & Qt::ControlModifier);
        break;
    }
  });
}

void CHtmlWordListCtrl::keyReleaseEvent(QKeyEvent* e) {
  // Releasing any key without Shift held forgets the selection anchor.
  if (!(e->modifiers() & Qt::ShiftModifier)) _anchor = -1;
}

void CHtmlWordListCtrl::wheelEvent(QWheelEvent* e) {
  const int delta = e->angleDelta().y();
  // One step for each 120 units of the wheel's vertical angle: 240 gives two steps up and -120 one
  // step down. Less than 120 scrolls nothing, yet the event is still accepted and does not reach
  // the parent.
  const int n = (delta < 0 ? -delta : delta) / 120;
  for (int i = 0; i < n; ++i) ScrollByKey(delta <= 0 ? Qt::Key_Down : Qt::Key_Up, false);
  e->accept();
}

void CHtmlWordListCtrl::resizeEvent(QResizeEvent* e) {
  SimpleBrowser::resizeEvent(e);
  ExceptionBoundary::Run([&] {
    // A resize rebuilds only when the column count the new width gives differs from the one
    // written.
    if (_words && ComputeColumnCount() != _columnCount) {
      _shownStamp = 0;
      RebuildList();
    }
  });
}

void CHtmlWordListCtrl::showEvent(QShowEvent* e) {
  SimpleBrowser::showEvent(e);
  // A list given while the control was hidden is written when it shows.
  ExceptionBoundary::Run([&] {
    if (_words && !_built) RebuildList();
  });
}

// --- Cutting elements out of HTML text ---

int ExtractHtmlElementAt(CoreLib::StrEx& text, int& pos, const char* tag, CoreLib::StrEx& content,
                         CoreLib::StrEx& attributes, bool remove) {
  // A negative pos searches from the start. Whichever comes first, `<tag>` or `<tag ` with
  // attributes, is taken.
  if (!tag || !*tag || text.isEmpty()) return 0;
  const std::string bare = std::string("<") + tag + ">";
  const std::string withAttributes = std::string("<") + tag + " ";
  const int a = text.find(bare.c_str(), pos < 0 ? 0 : pos);
  const int b = text.find(withAttributes.c_str(), pos < 0 ? 0 : pos);
  int start, contentStart;
  CoreLib::StrEx attrs;
  if (a >= 0 && (b < 0 || a < b)) {
    start = a;
    contentStart = a + int(bare.size());
  } else if (b >= 0) {
    start = b;
    const int from = b + int(withAttributes.size());
    const int close = text.find('>', from);
    if (close < 0) return 0;
    const int lt = text.find('<', from);
    // An attribute part with no '>', or with a '<' before it, is not an element and returns 0 with
    // pos unchanged.
    if (lt >= 0 && lt < close) return 0;
    attrs = text.mid(from, close - from);
    contentStart = close + 1;
  } else {
    return 0;
  }
  const std::string closing = std::string("</") + tag + ">";
  const int end = text.find(closing.c_str(), contentStart);
  if (end < 0) {
    pos = -1;
    return 0;
  }
  content = text.mid(contentStart, end - contentStart);
  attributes = attrs;
  pos = start;
  // For example, in "x<p class='a'>hi</p>" the tag "p" gives content "hi", attributes "class='a'",
  // pos 1 and length 19. On any failure, content and attributes are left untouched.
  const int length = end + int(closing.size()) - start;
  if (remove) text.erase(start, length);
  return length;
}

bool ExtractHtmlElement(CoreLib::StrEx& text, const char* tag, CoreLib::StrEx& content,
                        CoreLib::StrEx& attributes, bool remove) {
  // Searches from the start of the text, and only tells whether an element was found.
  int pos = 0;
  return ExtractHtmlElementAt(text, pos, tag, content, attributes, remove) > 0;
}
