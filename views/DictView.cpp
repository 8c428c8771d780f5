/*
 * The dictionary view: a word input over either a result list (search suggestions, history or
 * favourites) or an HTML card that shows query output, message cards and information pages. The
 * list controller `lists` holds which list is stored and whether the card covers it. The card
 * presenter, reached through CardSide, decides what the card shows. The history navigator decides
 * what Back and Esc do and keeps the card a list was opened over. A query runs through RunQuery,
 * which refuses rejected text, guards re-entry with `busy`, adds or touches history entries and
 * falls back to the search list when nothing came; links written by MakeLink are read back by
 * OnHyperlink.
 */
#include "views/DictView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QWheelEvent>
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "appdata/AppSettings.h"
#include "appdata/AppVersion.h"
#include "appdata/UserNotices.h"
#include "controls/ExceptionBoundary.h"
#include "controls/LegacyHtmlFilter.h"
#include "controls/SuperTooltip.h"
#include "controls/Toolbars.h"
#include "controls/WordListColumns.h"
#include "controls/WordText.h"
#include "corelib/ActiveHtml.h"
#include "corelib/BufFile.h"
#include "corelib/HtmlPage.h"
#include "corelib/HtmlText.h"
#include "corelib/Letters.h"
#include "corelib/ResourceString.h"
#include "corelib/Shell.h"
#include "corelib/TypedText.h"
#include "dictlib/dictionary/DictInfo.h"
#include "dictlib/dictionary/Phrase.h"
#include "dictlib/grammar/Form.h"
#include "dictlib/query/QueryHtmlOutput.h"
#include "dictlib/query/WordLink.h"
#include "platform/Encoding.h"
#include "platform/Heap.h"
#include "platform/StringTable.h"
#include "rhymelib/RhymeSettings.h"
#include "views/InfoPages.h"
#include "views/ViewImages.h"
#include "views/XmlDictCards.h"

using Word = CWordView::Word;
using CoreLib::StrEx;

namespace {

// The words of a copied text without the punctuation around them ("Сирени," from a line of
// verse): commas, quotes, brackets and dashes are no part of a query. Hyphens and stress
// marks inside a word stay; a word of punctuation alone goes.
QString withoutPunctuationAround(const QString& text) {
  // A character is a mark when Qt calls it punctuation or a symbol, except the apostrophe, which
  // stays at either end of a word; "«Сирени,»" becomes "Сирени".
  auto isMark = [](QChar c) { return (c.isPunct() || c.isSymbol()) && c != QLatin1Char('\''); };
  QStringList words;
  // Splitting is on spaces only; QueryClipboardText passes text already simplified, so tabs and
  // line breaks are single spaces by then.
  for (QString word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    while (!word.isEmpty() && isMark(word.front())) word.remove(0, 1);
    while (!word.isEmpty() && isMark(word.back())) word.chop(1);
    // A word made of marks alone, such as a dash, trims down to nothing and is dropped, so the
    // join leaves no double space where it stood.
    if (!word.isEmpty()) words << word;
  }
  return words.join(QLatin1Char(' '));
}

// The keywords of the links that open a page instead of querying a word.
constexpr const char* kDictAboutLink = "@dict_about";
constexpr const char* kAboutLink = "@about";
constexpr const char* kSettingsLink = "@settings";

// Background of the list in each list mode (0x00BBGGRR).
constexpr std::uint32_t kListColors[3] = {0xFFF5F5, 0xFAFFF4, 0xF4FAFF};

// The "no word" value for historyWord and lastQueryWord: no text and all three stress positions
// set to kNoStress, since sameWord compares all three.
Word emptyWord() {
  Word w;
  w.accent = w.accent2 = w.accent3 = CoreLib::kNoStress;
  return w;
}

// Text is compared as std::string, byte by byte in the words' encoding, then each of the three
// stress positions; a difference in stress alone makes the words different.
bool sameWord(const Word& a, const Word& b) {
  return std::string(a.c_str()) == b.c_str() && a.accent == b.accent && a.accent2 == b.accent2 &&
         a.accent3 == b.accent3;
}

// An id with no string in the table gives an empty QString rather than an error, so callers such
// as GetViewTitle get an empty title.
QString uiString(unsigned id) {
  const std::u16string* s = Platform::findString(id);
  return s ? QString::fromUtf16(s->data(), qsizetype(s->size())) : QString();
}

// "%XX" back to the byte; a "%" not followed by two hexadecimal digits stays as it is.
StrEx decodeLinkField(const StrEx& field) {
  // The value of one hexadecimal digit in either case; -1 for anything else, which leaves the "%"
  // undecoded.
  auto hex = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  // The result is built in a std::string and turned into a StrEx with an explicit length at the
  // end.
  std::string out;
  const char* p = field.c_str();
  const int n = field.length();
  for (int i = 0; i < n; ++i) {
    // An escape is decoded only when two hexadecimal digits follow and their value is not zero:
    // "%41" becomes "A", while "%00", "%zz" or a "%4" at the very end are copied unchanged, so
    // decoding never puts a NUL into the text.
    if (p[i] == '%' && i + 2 < n && hex(p[i + 1]) >= 0 && hex(p[i + 2]) >= 0 &&
        hex(p[i + 1]) * 16 + hex(p[i + 2]) != 0) {
      out += char(hex(p[i + 1]) * 16 + hex(p[i + 2]));
      // The two digits just consumed are skipped; the loop's own increment passes the "%".
      i += 2;
    } else {
      out += p[i];
    }
  }
  return StrEx(out.data(), int(out.size()));
}

// The fields of a link text, split at "#" and each decoded.
std::vector<StrEx> splitLink(const StrEx& text) {
  // Every "#" starts a new field, so fields[0] always exists, even for an empty text; "дом#3#1"
  // gives "дом", "3" and "1", and "a##b" gives three fields with an empty middle one.
  std::vector<StrEx> fields;
  const std::string rest(text.c_str());
  std::size_t start = 0;
  while (true) {
    // The text is searched raw, before any decoding, so an encoded "%23" cannot split a field.
    const std::size_t hash = rest.find('#', start);
    const std::string piece =
        rest.substr(start, hash == std::string::npos ? std::string::npos : hash - start);
    // Each piece is decoded only after it has been cut out, so a "#" that was written as "%23"
    // ends up as a character inside its field.
    fields.push_back(decodeLinkField(StrEx(piece.data(), int(piece.size()))));
    if (hash == std::string::npos) break;
    start = hash + 1;
  }
  return fields;
}

}  // namespace

// --- The card presenter's side ---

class CDictView::CardSide : public CardPresenter::Card, public CardPresenter::View {
 public:
  // One object serves the presenter as both the card (page content and form elements) and the view
  // (title, input word, navigation); it holds a reference to the view and is owned by it through a
  // unique_ptr.
  explicit CardSide(CDictView& view) : v(view) {}

  // The body is cleared before the new HTML is appended, so each call replaces the whole body.
  void ShowBody(const StrEx& html) override {
    v.card->ClearBody();
    v.card->AppendHtml(html);
  }
  void ShowPage(const StrEx& html) override { v.card->SetPageHtml(html); }
  void ShowResourcePage(unsigned id) override { v.card->LoadPageResource(id); }
  void SetCheckBox(const QString& id, bool checked) override { v.card->SetCheckBox(id, checked); }
  void EnableElement(const QString& id, bool enable) override { v.card->EnableElement(id, enable); }
  void SetSelectIndex(const QString& id, int index) override { v.card->SetSelectIndex(id, index); }
  int GetSelectIndex(const QString& id) const override { return v.card->GetSelectIndex(id); }
  // nullopt when the page has not reported the element among its form values, so the presenter can
  // tell an unchecked box from one whose state is not known.
  std::optional<bool> ReportedCheck(const QString& id) const override {
    const auto reported = v.card->FormValues().find(id);
    if (reported == v.card->FormValues().end()) return std::nullopt;
    return reported->checked;
  }

  void ChangeKind(CardKind kind) override { v.SetCardKind(kind); }
  StrEx MessageHtml(DictLib::MessageType type, const StrEx& header, const StrEx& help,
                    const StrEx& comment) override {
    return v.BuildMessageHtml(type, header, help, comment);
  }
  StrEx DescriptionHtml(const StrEx& text) override { return v.GetDictionaryInfoHtml(text); }
  void OpenDescription() override { v.ShowDictionaryAbout(StrEx()); }
  QString ViewTitle() override { return v.GetViewTitle(); }
  void SetTitle(const QString& title) override { v.GetToolBar()->SetTitle(title); }
  void SetInputWord(const Word& word) override { v.SetInputWord(word); }
  Word ShownWord() const override { return v.GetWordEdit()->GetWord(); }
  void FocusCard() override { v.FocusCard(); }
  void GoBack() override { v.NavigateBack(); }
  IViewHost& Host() override { return v.GetHost(); }

 private:
  CDictView& v;
};

// The presenter takes references to cardSide, so cardSide has to be built before the presenter is.
CDictView::CDictView(DictLib::DictType type, IViewHost* viewHost, QWidget* parent,
                     ListMode startMode)
    : CWordView(type, viewHost, parent),
      lists(startMode),
      cardSide(std::make_unique<CardSide>(*this)),
      presenter(*cardSide, *cardSide) {
  // Both words start as the empty word, so the first sameWord comparisons and
  // TouchCurrentHistoryEntry see no text.
  historyWord = emptyWord();
  lastQueryWord = emptyWord();
  // The favourites are built over the view's history; the navigator then takes the history, the
  // filtered history and the favourites, so it comes after all three exist.
  favorites = CoreLib::CPtr<Favorites>(new Favorites(GetHistory()));
  navigator = std::make_unique<HistoryNavigator>(*GetHistory(), *GetFilteredHistory(), *favorites);
  card = new CHtmlWordListCtrl(this);
  card->setObjectName(QStringLiteral("2222"));
  // The program's style sheet, which the query output's own pages link too: the message
  // cards and the information pages are written with its classes. Its text goes into the
  // page's head rather than a link, so the page is drawn once with it, not drawn again when
  // a linked file arrives after the window has shown. Without the file the page keeps its
  // own styles.
  try {
    CoreLib::StrEx css;
    if (CoreLib::readTextFile(
            CoreLib::getModuleRelativePath(DictLib::QueryHtmlOutput::kStyleSheetFile), css) &&
        !css.isEmpty())
      card->AddStyleText(css);
  } catch (const std::exception&) {
  }
  // The card stays hidden here; UpdateListVisibility shows it only after CreateCard has run.
  card->hide();
  list = new CWordListCtrl(this);
  list->setObjectName(QStringLiteral("321"));
  list->SetColumns(CWordListColumns::DictionaryView());
  // A second edit placed over the word input and shown instead of it while history or favourites
  // are listed; its text filters that list and queries nothing.
  filterEdit = new CWordEdit(this);
  filterEdit->setObjectName(QStringLiteral("209"));
  filterEdit->hide();
  optionsBar = new CToolBarEx(this);
  optionsBar->setObjectName(QStringLiteral("optionsBar"));

  using namespace ExceptionBoundary;
  // Every handler runs inside the exception boundary, so an exception from a handler does not
  // leave the signal's sender.
  ConnectGuarded(filterEdit, &CWordEdit::wordChanged, this, [this] { OnInputTextChanged(); });
  ConnectGuarded(filterEdit, &CWordEdit::wordCommitted, this, [this] { RequestQuery(); });
  // The word input's commit carries an int the view does not use, so this one is connected by hand
  // and wrapped in ExceptionBoundary::Run.
  connect(GetWordInput(), &CWordComboBox::wordCommitted, this,
          [this](int) { ExceptionBoundary::Run([&] { RequestQuery(); }); });
  // Keys the edits pass on as keyForView go to HandleListKey: the arrows, Page, Home, End and
  // Delete work on the shown list while the focus stays in the input.
  ConnectGuarded(filterEdit, &CWordEdit::keyForView, this,
                 [this](int key, Qt::KeyboardModifiers mods) { ForwardKeyToList(key, mods); });
  ConnectGuarded(GetWordInput()->Edit(), &CWordEdit::keyForView, this,
                 [this](int key, Qt::KeyboardModifiers mods) { ForwardKeyToList(key, mods); });
  ConnectGuarded(card, &CHtmlWordListCtrl::linkActivated, this,
                 [this](const QString& link, const QString& entry) { OnHyperlink(link, entry); });
  ConnectGuarded(card, &CHtmlWordListCtrl::contextMenuRequested, this,
                 [this](const QRect& r, int row) { OnContextMenu(r, row); });
  ConnectGuarded(card, &CHtmlWordListCtrl::wordDoubleClicked, this,
                 [this](int) { QuerySelectedItem(); });
  ConnectGuarded(card, &CHtmlWordListCtrl::wordLinkClicked, this,
                 [this](int row, int flag) { OnWordClicked(row, flag); });
  // A click or a key in the page reaches the view as the page's report, after the event
  // loop's own update of the commands: a double click that picked a word would leave
  // Ctrl+R disabled until the next key.
  // A move or a wheel turn changes no command's state: the page reports them many times
  // a second.
  connect(card, &SimpleBrowser::documentEvent, this, [this](const HtmlEvent& e) {
    if (e.type != QLatin1String("mousemove") && e.type != QLatin1String("wheel"))
      GetRouter().UpdateAfterInput();
  });
  // Check boxes and buttons inside a page (the settings form, page buttons) are handled by the
  // presenter, not by the view.
  ConnectGuarded(
      card, &CHtmlWordListCtrl::checkboxClicked, this,
      [this](const QString& id, int checked) { presenter.ApplySettingsForm(id, checked); });
  ConnectGuarded(card, &CHtmlWordListCtrl::buttonClicked, this,
                 [this](const QString& id) { presenter.OnPageButton(id); });
  // The card and the list both report Delete, Space, double clicks, word clicks and context menus
  // to the same handlers, which then act on whichever of the two is shown.
  ConnectGuarded(card, &CHtmlWordListCtrl::deletePressed, this, [this] { DeleteSelectedItems(); });
  ConnectGuarded(card, &CHtmlWordListCtrl::spacePressed, this, [this] { ToggleSelectedResults(); });
  ConnectGuarded(list, &CWordListCtrl::contextMenuRequested, this,
                 [this](const QRect& r, int row) { OnContextMenu(r, row); });
  ConnectGuarded(list, &CWordListCtrl::wordDoubleClicked, this,
                 [this](int) { QuerySelectedItem(); });
  ConnectGuarded(list, &CWordListCtrl::wordLinkClicked, this,
                 [this](int row, int flag) { OnWordClicked(row, flag); });
  ConnectGuarded(list, &CWordListCtrl::deletePressed, this, [this] { DeleteSelectedItems(); });
  ConnectGuarded(list, &CWordListCtrl::spacePressed, this, [this] { ToggleSelectedResults(); });
  // A row that gets focus and selection becomes the current history entry; SetCurrentHistoryItem
  // does nothing unless the history list is shown.
  ConnectGuarded(list, &CWordListCtrl::focusedSelected, this,
                 [this](int) { SetCurrentHistoryItem(); });
  // The commands and their update handlers are registered once, before the event filters go in.
  SetupCommands();
  // The list's viewport and the card are watched for wheel events, so Ctrl with the wheel changes
  // the font size over either.
  list->viewport()->installEventFilter(this);
  card->installEventFilter(this);
}

CDictView::~CDictView() = default;

// --- The output controller ---

CoreLib::StrEx CDictView::MakeWordLink(const char* word, const char* text, int first, int second) {
  // A null word or one holding a comma is refused with std::invalid_argument before anything is
  // written.
  if (!word || std::strchr(word, ','))
    throw std::invalid_argument("CDictView::MakeWordLink: a word link holds no comma");
  // The word goes into the attribute with every character that could end it, break the
  // page or shift the fields written as "%XX"; OnHyperlink decodes it.
  return DictLib::makeWordLink(word, text, first, second);
}

// Writes `<a msg="...">text</a>`. The target takes one of three forms: a page keyword followed by
// "#" ("@dict_about#" or "@about#") keeps that prefix and encodes only the rest, so "@about#top"
// becomes "@about#" followed by the encoded "top"; a bare keyword, including "@settings", is kept
// as it is; anything else is encoded whole. A null target counts as empty.
CoreLib::StrEx CDictView::MakeLink(const char* target, const char* text) {
  StrEx t(target ? target : "");
  StrEx msg;
  // A page keyword keeps its "#" separator; the text after it (a dictionary's name, an
  // element id) and any other target are encoded as word links are.
  for (const char* keyword : {kDictAboutLink, kAboutLink}) {
    const std::string prefix = std::string(keyword) + "#";
    if (std::strncmp(t.c_str(), prefix.c_str(), prefix.size()) == 0) {
      msg = prefix.c_str();
      msg += DictLib::encodeLinkWord(t.c_str() + prefix.size());
      break;
    }
  }
  // No keyword prefix matched, so the target is either a bare keyword or an ordinary word.
  if (msg.isEmpty()) {
    if (std::strcmp(t.c_str(), kDictAboutLink) == 0 || std::strcmp(t.c_str(), kAboutLink) == 0 ||
        std::strcmp(t.c_str(), kSettingsLink) == 0)
      msg = t;
    else
      msg = DictLib::encodeLinkWord(t.c_str());
  }
  StrEx link("<a msg=\"");
  link += msg;
  link += "\">";
  // With a null or empty text only the opening tag is returned; no "</a>" is added.
  if (text && *text) {
    link += text;
    link += "</a>";
  }
  return link;
}

// The tooltip is posted rather than shown at once, and only while `busy` is set, that is while
// RunQuery is running a query.
void CDictView::OnBodyDone() {
  if (busy) ExceptionBoundary::PostGuarded(this, [this] { ShowMessageTooltip(); });
}

// --- Message card and tooltip ---

bool CDictView::ShowMessageCard(DictLib::MessageType type, const StrEx& header, const StrEx& help,
                                const StrEx& comment) {
  // The presenter writes the message card; the answer is always true.
  presenter.ShowMessage(type, header, help, comment);
  return true;
}

void CDictView::ShowMessageTooltip() {
  // TakeTooltip hands over the presenter's pending tooltip, if it has one; without one nothing is
  // shown.
  std::optional<SuperTooltipInfo> info = presenter.TakeTooltip();
  if (!info) return;
  info->toolWindow = this;
  const QRect input = GetWordInputRect();
  // The tooltip is anchored at a zero-size rectangle at the bottom-right corner of the word input,
  // in screen coordinates.
  info->rect = QRect(mapToGlobal(input.bottomRight()), QSize(0, 0));
  info->direction = 48;
  // The tooltip is remembered even when the host has no tooltip widget to show it in.
  lastTooltip = *info;
  CXSuperTooltip* tooltip = GetHost().GetSuperTooltip();
  if (!tooltip) return;
  // The view is repainted first, so it is drawn before the tooltip covers part of it.
  repaint();
  tooltip->ShowAt(*info);
}

// --- The frame's and view manager's side ---

CShellView::ListMode CDictView::GetListMode() const { return lists.GetShownMode(); }

void CDictView::ClipboardQuery(const QString& text, bool force) { QueryClipboardText(text, force); }

// --- Overrides of the word view ---

bool CDictView::QueryWord(const Word& word) {
  // The query is skipped only when the word did not change and a card is already shown; a new
  // word, or any word while a list is shown, is posted as a query.
  const bool changed = SetInputWord(word);
  if (!changed && lists.IsCardShown()) return false;
  PostQueryRequest(lists.QueryAddsToHistory());
  return true;
}

// The options bar takes its height off the bottom of the content area, but only while it is shown.
QRect CDictView::GetContentRect() const {
  QRect r = CWordView::GetContentRect();
  if (optionsBar && !optionsBar->isHidden()) r.setBottom(r.bottom() - optionsBar->height());
  return r;
}

void CDictView::UpdateToolBarState() {
  CWordView::UpdateToolBarState();
  // A narrow window names the dictionary by its short name rather than cut its title.
  const bool dictionaryTitle = lists.IsCardShown() && !IsInfoPageKind(GetCardKind());
  GetToolBar()->SetTitle(GetViewTitle(), dictionaryTitle
                                             ? GetHost().GetDictionaryShortTitle(GetDictType())
                                             : QString());
  UpdateFavouriteButtons();
  GetToolBar()->RecalcLayout();
}

// A dictionary card takes the word view's title; otherwise the title comes from a string id: 129
// on the about page, the settings string on the settings page, then the history, favourites or
// search list string by the stored list mode.
QString CDictView::GetViewTitle() {
  if (lists.IsCardShown() && !IsInfoPageKind(GetCardKind())) return CWordView::GetViewTitle();
  unsigned id = ViewCommand::searchList;
  if (lists.IsCardShown() && GetCardKind() == CardKind::aboutPage)
    id = 129;
  else if (lists.IsCardShown() && GetCardKind() == CardKind::settingsPage)
    id = ViewCommand::settings;
  else if (lists.GetStoredMode() == ListMode::history)
    id = ViewCommand::historyList;
  else if (lists.GetStoredMode() == ListMode::favorites)
    id = ViewCommand::favoritesList;
  const QString text = uiString(id);
  // A string with a line break gives its second line, and only the part before a tab is kept:
  // "Menu\nHistory\tCtrl+H" gives "History".
  QString title = text.contains('\n') ? text.section('\n', 1, 1) : text;
  return title.section('\t', 0, 0);
}

// The options bar is placed first, along the bottom across the whole width, so that GetContentRect
// can take its height off; the card and the list then share one rectangle and are moved only when
// it differs.
void CDictView::RecalcLayout() {
  if (optionsBar) {
    const int h = optionsBar->GetBarHeight();
    optionsBar->setGeometry(0, height() - h, width(), h);
  }
  CWordView::RecalcLayout();
  const QRect area = GetListRect();
  if (card && card->geometry() != area) card->setGeometry(area);
  if (list && list->geometry() != area) list->setGeometry(area);
  if (filterEdit) filterEdit->setGeometry(GetWordInputRect());
}

// The word input while the input searches (search list or card), the filter edit while history or
// favourites are listed.
QWidget* CDictView::GetInputWnd() const {
  return lists.InputSearches() ? static_cast<QWidget*>(GetWordInput()) : filterEdit;
}

CWordEdit* CDictView::GetWordEdit() const {
  return lists.InputSearches() ? GetWordInput()->Edit() : filterEdit;
}

namespace {

// The refusal text for a string; empty means the text is accepted. QString's UTF-16 data is passed
// as a char16_t view of the same length.
QString TypedTextRefusal(const QString& text) {
  const CoreLib::TypedTextCheck check = CoreLib::checkTypedText(std::u16string_view(
      reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())));
  return QString::fromStdString(CoreLib::typedTextRefusal(check));
}

}  // namespace

QString CDictView::InputRefusal() const { return TypedTextRefusal(GetWordInput()->Edit()->text()); }

// Checks the given text or, with null, the word input's text. On a refusal the search list is
// cleared and an error card shows the reason, and the answer is true; an accepted text changes
// nothing and gives false.
bool CDictView::RefuseInput(const QString* text) {
  const QString why = text ? TypedTextRefusal(*text) : InputRefusal();
  if (why.isEmpty()) return false;
  if (searchList) searchList->clear();
  // The card's text is the engine's code page: the refused character itself (which that
  // code page lacks) goes as a character reference, so the card names it as typed.
  QString html;
  // The reason is HTML-escaped first, then each code point the cp1251 conversion rejects becomes a
  // decimal character reference: "ā" (U+0101) becomes "&#257;".
  for (const uint c : why.toHtmlEscaped().toUcs4()) {
    const char32_t one = c;
    html += Platform::unicodeToCp1251(one) < 0 ? QStringLiteral("&#%1;").arg(c)
                                               : QString::fromUcs4(&one, 1);
  }
  ShowMessageCard(DictLib::MessageType::error, ToCp1251Text(html), StrEx(), StrEx());
  return true;
}

void CDictView::TellLoadFailure(const std::u16string& path) {
  // An empty path posts nothing.
  if (path.empty()) return;
  // The same words and key as the card views' failures: one notice per file.
  constexpr unsigned kNotReadNoOthers = 1770;
  // The notice is keyed by the file's path in UTF-8; its text is built by
  // XmlDictCards::FailureText in cp1251 and converted to UTF-8.
  UserNotices::Instance().Post(
      Platform::utf16ToUtf8(path),
      Platform::cp1251ToUtf8(XmlDictCards::FailureText({path, kNotReadNoOthers}).c_str()));
}

// The card kind goes back to the dictionary before anything else, so an information page stops
// being the kind as soon as the text changes.
void CDictView::OnInputTextChanged() {
  SetCardKind(CardKind::dictionary);
  // Text no query may take is told at once; nothing looks it up.
  if (RefuseInput()) return;
  // In the search modes the typed word is remembered, marked as typed and looked up in the search
  // list; in history or favourites the filter is applied and the list redrawn only when the filter
  // changed.
  if (lists.InputSearches()) {
    lastQueryWord = GetInputWord();
    lists.SetQueryTyped(true);
    ShowSearchList();
  } else if (lists.GetStoredMode() == ListMode::favorites) {
    if (FilterFavourites()) ShowFavouritesList();
  } else if (lists.GetStoredMode() == ListMode::history) {
    if (FilterHistory()) ShowHistoryList();
  }
}

// The Enter of the input: `inputIsListQuery` tells whether the input still holds the search list's
// query word, and the row is the list's focused row, or -1 when the card covers the list.
void CDictView::RequestQuery() {
  ResultListController::EnterContext c;
  c.from = ResultListController::EnterFrom::input;
  c.inputIsListQuery = searchList && sameWord(GetInputWord(), searchList->getQueryWord());
  c.row = lists.IsCardShown() ? -1 : list->GetFocusedIndex();
  // When the typed word, with no stress given, stands in two or more rows of the search list and
  // homographs are asked together, the row is dropped, so Enter asks for the typed word itself
  // rather than one of its rows.
  if (c.row >= 0 && c.inputIsListQuery && lists.IsListShown(ListMode::search) &&
      AsksTypedHomographsTogether() && TypedWordReadsSeveralRows())
    c.row = -1;
  DoEnter(lists.WhatEnterDoes(c));
}

// False at once when the typed word carries a stress; otherwise rows whose word text equals the
// typed text are counted, stopping at two. A list with "замок" twice gives true.
bool CDictView::TypedWordReadsSeveralRows() const {
  const Word typed = GetInputWord();
  if (typed.accent >= 0) return false;
  int rows = 0;
  for (int i = 0; i < list->GetCount() && rows < 2; ++i) {
    const CoreLib::CPtr<DictLib::IOutputWord> word = list->GetOutputWord(i);
    if (word && std::string(word->getWord().c_str()) == typed.c_str()) ++rows;
  }
  return rows >= 2;
}

// A row, when one is given, is tried first; a row that gives a result ends the step. Otherwise the
// controller's follow-up step runs.
bool CDictView::DoEnter(const ResultListController::EnterStep& step) {
  if (step.row >= 0 && QueryListItem(step.row)) return true;
  switch (step.then) {
    case ResultListController::EnterThen::nothing:
      // With nothing to follow, the step counts as handled when a row was given, even if its query
      // failed.
      return step.row >= 0;
    case ResultListController::EnterThen::query:
      PostQueryRequest(lists.QueryAddsToHistory());
      return true;
    case ResultListController::EnterThen::stopRun:
      cancel();
      return true;
    case ResultListController::EnterThen::focusInput:
      if (QWidget* input = GetInputWnd()) input->setFocus();
      return true;
  }
  // Reached only for a follow-up value the switch does not list.
  return false;
}

bool CDictView::FocusCard() {
  // False while a list is shown, and false while the card's window is hidden because its browser
  // has not been made yet.
  if (!lists.IsCardShown()) return false;
  // The HTML card stays hidden until its browser is made.
  IWordListCtrl* c = GetCardList();
  if (!c || !c->GetWnd()->isVisible()) return false;
  c->SetFocus();
  return true;
}

// `post` queues the query for later; otherwise it runs now, inside this call.
void CDictView::QueryCurrentWord(bool addToHistory, bool post) {
  if (post)
    PostQueryRequest(addToHistory);
  else
    RunQuery(addToHistory);
}

bool CDictView::RunQuery(bool addToHistory) {
  if (busy) {
    // The run in progress is asked to stop; this request waits for it, as the only one
    // (the latest wins), whether or not the meter took the request.
    cancel();
    pendingQuery = addToHistory;
    return false;
  }
  // The card kind returns to the dictionary before the check, so either the refusal's error card
  // or the query's output replaces whatever page was shown.
  SetCardKind(CardKind::dictionary);
  if (RefuseInput()) {
    UpdateToolBarState();
    return false;
  }
  // Whether a list was shown before this query; only a query that moves from a list to a card
  // makes the navigator remember the card entry.
  const bool wasList = !lists.IsCardShown();
  // A step back or forward shows an entry again without using it anew: the history's
  // order, which is the order of use, stays as the user walks it.
  const bool step = std::exchange(historyStep, false);
  bool result = false;
  const Word input = GetInputWord();
  // An empty input runs no query: the result stays false and the search-list branch below runs,
  // which then focuses the input.
  if (input.length() > 0) {
    OnBeforeQuery();
    // `busy` is checked again after OnBeforeQuery, and the query runs only when it is still clear.
    if (!busy) {
      busy = true;
      // A COperationException gives no result and nothing is reported; any other std::exception is
      // reported to the host. Neither is rethrown, so `busy` is cleared in every case.
      try {
        result = ExecuteQuery();
        RefreshResultList();
        UpdateFilterCounts();
      } catch (const DictLib::COperationException&) {
        result = false;
      } catch (const std::exception&) {
        result = false;
        GetHost().ReportError(ExceptionBoundary::MessageText(std::current_exception()));
      }
      busy = false;
      // A found result: a history query adds an entry and reloads the input's history list; a
      // plain requery moves its entry to the front, except for a Back or Forward step, which
      // leaves the order as it is.
      if (result) {
        // A query with a result shows its card.
        if (!lists.IsCardShown()) SetCardShown(true);
        if (addToHistory) {
          AddToHistory();
          if (wasList) navigator->RememberCardEntry();
          GetWordInput()->ReloadHistory();
        } else if (!step) {
          TouchCurrentHistoryEntry();
        }
      }
    }
  }
  OnQueryFinished(result);
  // No result: the search list shows the input. In the search mode the word is still recorded in
  // the history, but only when the search list does not show empty.
  if (!result) {
    lastQueryWord = input;
    ShowSearchList();
    if (GetListMode() == CShellView::ListMode::search) {
      historyWord = input;
      if (this->searchList && !this->searchList->isShownEmpty()) {
        if (addToHistory) {
          AddToHistory();
          GetWordInput()->ReloadHistory();
        } else if (!step) {
          TouchCurrentHistoryEntry();
        }
      }
    }
    // The focus goes to the card for a non-empty input (FocusCard does nothing while a list is
    // shown) and to the input for an empty one.
    if (input.length() > 0)
      FocusCard();
    else
      FocusInput();
  }
  UpdateToolBarState();
  // What the query built is freed by now; the freed pages go back once the card is out.
  if (!trimPosted) {
    trimPosted = true;
    ExceptionBoundary::PostGuarded(this, [this] {
      trimPosted = false;
      Platform::Heap::trimProcess();
    });
  }
  // A query that came in while this one was running is posted now; the optional is read and reset
  // first, so it runs once.
  if (pendingQuery) {
    const bool flag = *pendingQuery;
    pendingQuery.reset();
    PostQueryRequest(flag);
  }
  return result;
}

void CDictView::RefreshResultList() {
  // Only the dictionary kind is rebuilt; message cards and information pages are left as they are.
  // The rebuilt list is the card when it is shown.
  if (GetCardKind() == CardKind::dictionary)
    if (IWordListCtrl* c = GetCurrentList()) c->Rebuild();
}

void CDictView::ApplyFont() {
  // The list and the card share the list font level; the filter edit takes the edit font size like
  // the word input. The base class runs last.
  const std::uint8_t level = GetAppSettings().ListFontSize.value;
  list->SetFontSize(level);
  card->SetFontSize(level);
  filterEdit->SetFontSize(GetAppSettings().GetEditFontSize());
  CWordView::ApplyFont();
}

void CDictView::ApplyAccentMode() {
  CWordView::ApplyAccentMode();
  const DictLib::AccentOutputMode mode = GetAccentOutputMode();
  card->SetAccentMode(mode);
  list->SetAccentMode(mode);
  filterEdit->SetStressDisplayMode(mode);
}

// --- Lists ---

bool CDictView::SetListMode(ListMode asked) {
  // The controller plans the switch from the asked mode, whether a search list exists and what
  // kind of card is shown. With nothing changed and nothing to redraw, nothing happens.
  const ResultListController::Switch plan = lists.PlanSwitch(
      asked, !searchList.isNull(), IsMessageKind(GetCardKind()), IsInfoPageKind(GetCardKind()));
  const ListMode mode = plan.mode;
  const bool changed = plan.changed;
  if (!changed && !plan.redraw) return false;
  // The card a history or favourites list was opened over, for Esc to go back to.
  if (mode == ListMode::history || mode == ListMode::favorites) {
    navigator->OnListOpened(IsDictionaryCardShown());
  } else {
    navigator->ForgetCardBeforeList();
  }
  SetCardKind(CardKind::dictionary);
  // The history is sorted by last use only when the switch actually arrives at the history list.
  if (changed && lists.GetStoredMode() == ListMode::history) GetHistory()->SortByLastUse();
  list->ShowColumnImages(0, mode == ListMode::history);
  // TakeSwitch stores the planned mode and tells whether the card came forward; with no list (mode
  // none) that is all the switch does.
  const bool cardCame = lists.TakeSwitch(plan);
  if (mode == ListMode::none) {
    if (cardCame) {
      navigator->RememberCardEntry();
      UpdateListVisibility();
    }
    RefreshPanelDictionaryList();
    UpdateToolBarState();
    return cardCame;
  }
  DictLib::IResultWords* words = GetListWords();
  // The pending action runs before the list gets the words, so the list is built from current
  // contents.
  words->runPendingAction();
  list->SetWords(words, false);
  // The colour is indexed by the mode's value, so only the listed modes reach this line; mode none
  // has returned above.
  list->SetColor(kListColors[std::size_t(mode)]);
  list->SetSingleSelection(mode == ListMode::search);
  if (changed) {
    // A real change: the search list brings its last query word back into the input; history and
    // favourites lose any filter text and are filtered again, which needs a second pending action
    // run.
    if (mode == ListMode::search) {
      SetInputWord(lastQueryWord);
    } else {
      // A filter typed earlier is gone with its text.
      filterEdit->ClearWord();
      if (mode == ListMode::history)
        FilterHistory();
      else
        FilterFavourites();
      words->runPendingAction();
    }
  }
  UpdateListVisibility();
  RefreshPanelDictionaryList();
  list->ClearSelection();
  list->ForgetListStamp();
  list->Rebuild();
  // The first row is selected, or in the history the current entry, with 0 when FindCurrentEntry
  // finds none.
  int row = 0;
  if (mode == ListMode::history) row = std::max(0, GetFilteredHistory()->FindCurrentEntry());
  list->SetSelectedAndFocused(row, true);
  SetCurrentHistoryItem();
  // The search list is driven from the word input, the other lists from the filter edit, so the
  // focus goes to the one that is shown.
  if (mode == ListMode::search)
    FocusInput();
  else
    filterEdit->setFocus();
  return true;
}

bool CDictView::UpdateSearchList() {
  // A refused text is never searched for (its suggestions would cost more than its length).
  if (!searchList || !InputRefusal().isEmpty()) return false;
  const Word input = GetInputWord();
  bool changed = searchList->setQueryWord(input);
  // Option 1 is used for an empty input or a typed query, 0 for a word that came from a link, a
  // list or the clipboard. The setter is written before `|| changed`, so it always runs and its
  // change is never short-circuited away.
  changed = searchList->setSearchOption(input.length() == 0 ? 1 : (lists.IsQueryTyped() ? 1 : 0)) ||
            changed;
  return changed;
}

bool CDictView::ShowSearchList() {
  if (!searchList) return false;
  UpdateSearchList();
  // The list is rebuilt here only when the pending action did run and the search list is already
  // on screen; otherwise SetListMode below builds it.
  if (searchList->runPendingAction() && lists.IsListShown(ListMode::search)) {
    list->ForgetListStamp();
    list->Rebuild();
    if (!list->IsEmpty()) list->SetSelectedAndFocused(0, true);
  }
  SetListMode(ListMode::search);
  FocusInput();
  // The remembered query is read back from the search list, so it holds the word as the search
  // list took it.
  lastQueryWord = searchList->getQueryWord();
  return true;
}

bool CDictView::ShowHistoryList() {
  // Called only while the history is the stored list; anything else throws std::invalid_argument.
  if (lists.GetStoredMode() != ListMode::history)
    throw std::invalid_argument("CDictView::ShowHistoryList: the history is not listed");
  // Invalidating makes the pending action rebuild the filtered history even when the filter did
  // not change.
  GetFilteredHistory()->invalidate();
  GetFilteredHistory()->runPendingAction();
  list->ForgetListStamp();
  list->Rebuild();
  if (!list->IsEmpty())
    list->SetSelectedAndFocused(std::max(0, GetFilteredHistory()->FindCurrentEntry()), true);
  if (filterEdit->isVisible()) filterEdit->setFocus();
  return true;
}

bool CDictView::ShowFavouritesList() {
  // Called only while the favourites are the stored list; anything else throws
  // std::invalid_argument.
  if (lists.GetStoredMode() != ListMode::favorites)
    throw std::invalid_argument("CDictView::ShowFavouritesList: the favourites are not listed");
  favorites->invalidate();
  favorites->runPendingAction();
  list->ForgetListStamp();
  list->Rebuild();
  if (!list->IsEmpty()) list->SetSelectedAndFocused(0, true);
  if (filterEdit->isVisible()) filterEdit->setFocus();
  return true;
}

bool CDictView::FilterHistory() {
  // True when the filter edit's word changed the filter; callers redraw only then.
  return GetFilteredHistory()->setQueryWord(filterEdit->GetWord());
}

bool CDictView::FilterFavourites() { return favorites->setQueryWord(filterEdit->GetWord()); }

DictLib::IResultWords* CDictView::GetListWords() {
  // The words behind the stored list; with no list stored (mode none) it throws
  // std::invalid_argument.
  switch (lists.GetStoredMode()) {
    case ListMode::search:
      return searchList.get();
    case ListMode::history:
      return GetFilteredHistory();
    case ListMode::favorites:
      return favorites.get();
    default:
      throw std::invalid_argument("CDictView::GetListWords: no list is shown");
  }
}

bool CDictView::SetCurrentHistoryItem() {
  // Only while the history list itself is shown: the selected row becomes the current history
  // entry.
  if (lists.IsCardShown() || lists.GetStoredMode() != ListMode::history) return false;
  GetFilteredHistory()->SetCurrentEntry(list->GetSelectedIndex());
  return true;
}

void CDictView::OnWordClicked(int row, int flag) {
  IWordListCtrl* shown = GetCurrentList();
  // A row outside the shown list throws; only a click with flag 0 queries the row, any other flag
  // does nothing.
  if (!shown || row < 0 || row >= shown->GetCount())
    throw std::invalid_argument("CDictView: the clicked row is not in the list");
  if (flag == 0) QueryListItem(row);
}

bool CDictView::QueryListItem(int row) {
  // -1, no row, queries nothing.
  if (row == -1) return false;
  // Row 0 of a search list with an empty query opens the dictionary's description instead of a
  // query and gives false.
  if (lists.IsListShown(ListMode::search) && row == 0 && searchList &&
      searchList->hasEmptyQuery()) {
    ShowDictionaryAbout(StrEx());
    return false;
  }
  // A history row becomes the current entry before its query, and the navigator remembers the card
  // entry.
  if (lists.IsListShown(ListMode::history)) {
    GetFilteredHistory()->SetCurrentEntry(row);
    navigator->RememberCardEntry();
  }
  IWordListCtrl* shown = GetCurrentList();
  const CoreLib::CPtr<DictLib::IOutputWord> word = shown->GetOutputWord(row);
  if (!word) return false;
  const CoreLib::CPtr<CoreLib::CFastObject> lemma = word->getLemma();
  // A word whose lemma is a form with its lemma is asked as a phrase; any other word by its text.
  if (const auto* form = dynamic_cast<const DictLib::FormAndLemma*>(lemma.get()))
    return QueryPhrase(*form);
  return QueryWordFromLink(word->getWord());
}

bool CDictView::QuerySelectedItem() {
  if (lists.IsCardShown()) return false;
  return QueryListItem(list->GetSelectedIndex());
}

bool CDictView::QueryPhrase(const DictLib::FormAndLemma& form) {
  return QueryWordFromLink(Word(form));
}

bool CDictView::QueryWordFromLink(const Word& word) {
  // A word from a link, a list or a menu is not typed, so the search list uses option 0 for it
  // (UpdateSearchList).
  lists.SetQueryTyped(false);
  return QueryWord(Word(word));
}

// The numbers and the target of the link are not used in this view: the word is queried as any
// link word is.
bool CDictView::QueryLinkedWord(const Word& word, int, int, const StrEx&) {
  return QueryWordFromLink(word);
}

// --- Back and forward ---

bool CDictView::GoBack() {
  // On an information page Back goes through NavigateBack, which can return from the page;
  // otherwise the word view's history step.
  if (IsInfoPageShown()) return NavigateBack();
  return CWordView::GoBack();
}

bool CDictView::GoForward() {
  // Forward does nothing on an information page.
  if (IsInfoPageShown()) return false;
  return CWordView::GoForward();
}

bool CDictView::NavigateBack() {
  // The navigator decides from what is on screen: a dictionary card, a message card, whether a
  // card preceded the message, and whether a list stands behind the card.
  HistoryNavigator::Shown shown;
  shown.dictionaryCard = IsDictionaryCardShown();
  shown.message = lists.IsCardShown() && IsMessageKind(GetCardKind());
  shown.cardBeforeMessage = presenter.WasCardShownBeforeMessage();
  shown.listBehindCard = lists.GetStoredMode() != ListMode::none;
  switch (navigator->WhatBackDoes(shown)) {
    case HistoryNavigator::BackStep::leaveCard:
      LeaveCard();
      return true;
    case HistoryNavigator::BackStep::historyBack:
      return GoBack();
    case HistoryNavigator::BackStep::requery:
      // The history's current word is shown and queried at once, with no new history entry; with
      // no current entry the step falls through to clearing the input.
      if (ShowCurrentHistoryWord()) {
        QueryCurrentWord(false, false);
        return true;
      }
      [[fallthrough]];
    case HistoryNavigator::BackStep::clearInput:
      SetCardKind(CardKind::dictionary);
      CancelInput();
      return false;
    case HistoryNavigator::BackStep::none:
      break;
  }
  return false;
}

void CDictView::LeaveCard() {
  // In the search mode the last query word returns to the input before the card hides, so the list
  // and the input agree.
  if (lists.GetStoredMode() == ListMode::search) SetInputWord(lastQueryWord);
  SetCardShown(false);
  if (lists.GetStoredMode() == ListMode::search)
    FocusInput();
  else if (filterEdit->isVisible())
    filterEdit->setFocus();
}

void CDictView::ShowSearchListCommand() {
  // With a search list: already stored, the card is hidden over it; otherwise the switch is made.
  // With none, no list is shown and the input is cancelled.
  if (searchList) {
    SetInputWord(lastQueryWord);
    if (lists.GetStoredMode() == ListMode::search) {
      SetCardShown(false);
      FocusInput();
    } else {
      SetListMode(ListMode::search);
    }
  } else {
    SetListMode(ListMode::none);
    CancelInput();
  }
}

bool CDictView::ShowCurrentHistoryWord() {
  // False with no current history entry. historyWord is cleared, so TouchCurrentHistoryEntry does
  // nothing until a run sets it again.
  if (GetHistory()->GetCurrentIndex() < 0) return false;
  historyWord = emptyWord();
  SetInputWord(GetHistory()->GetCurrentWord());
  return true;
}

bool CDictView::CancelInput() {
  // Esc tries three things in order: back to the card a list was opened over (only with an empty
  // filter), the word view's own cancel, then from history or favourites to the search list.
  const bool listed =
      lists.IsListShown(ListMode::history) || lists.IsListShown(ListMode::favorites);
  // Esc in a list opened over a card, with no filter typed, closes the list back to that
  // card, whose entry stays where it is in the history.
  if (listed && navigator->HasCardBeforeList() && filterEdit->GetWord().isEmpty() &&
      ReturnToCardBeforeList())
    return true;
  if (CWordView::CancelInput()) return true;
  if (listed) {
    SetListMode(ListMode::search);
    return true;
  }
  return false;
}

bool CDictView::ReturnToCardBeforeList() {
  // Leaving the history list sorts it anew.
  if (!navigator->ReturnToCardBeforeList([this] { SetListMode(ListMode::search); })) return false;
  // Its query runs once more, as Back runs it, without a new history entry; posted, so
  // that a view which clears its results on Esc does so first.
  if (ShowCurrentHistoryWord()) QueryHistoryStep();
  return true;
}

void CDictView::QueryHistoryStep() {
  // The flag tells RunQuery this is a step, so the entry keeps its place in the history; the query
  // is posted rather than run now.
  historyStep = true;
  QueryCurrentWord(false, true);
}

// --- Card and list visibility ---

void CDictView::SetCardKind(CardKind kind) {
  // StoreKind answers whether anything is to be done; when it is not, the buttons and the card are
  // left alone.
  if (!presenter.StoreKind(kind, lists.IsCardShown())) return;
  optionsBar->CheckButton(ViewCommand::help, kind == CardKind::aboutPage);
  optionsBar->CheckButton(ViewCommand::settings, kind == CardKind::settingsPage);
  // The card is cleared on every kind change, and a message kind always brings the card forward.
  card->Clear();
  if (IsMessageKind(kind)) lists.SetCardShown(true);
  UpdateListVisibility();
}

bool CDictView::SetCardShown(bool show) {
  // Showing the card makes the navigator remember the card entry; hiding it makes the presenter
  // forget its kind and unchecks the help and settings buttons. The answer is whether the shown
  // state changed.
  const bool changed = lists.SetCardShown(show);
  if (show) {
    navigator->RememberCardEntry();
  } else {
    presenter.ForgetKind();
    optionsBar->CheckButton(ViewCommand::help, false);
    optionsBar->CheckButton(ViewCommand::settings, false);
  }
  UpdateListVisibility();
  return changed;
}

bool CDictView::ForgetListBehindCard() { return lists.ForgetListBehindCard(); }

void CDictView::UpdateListVisibility() {
  IWordListCtrl* cardList = GetCardList();
  if (lists.IsCardShown()) {
    // The card's window is shown only after CreateCard; before that the card area stays empty
    // while the list is hidden.
    if (cardCreated && cardList) cardList->GetWnd()->show();
    list->hide();
    GetWordInput()->show();
    filterEdit->hide();
  } else {
    list->show();
    if (cardList) cardList->GetWnd()->hide();
    card->hide();
    if (lists.GetStoredMode() == ListMode::search) {
      GetWordInput()->show();
      filterEdit->hide();
    } else {
      filterEdit->setGeometry(GetWordInputRect());
      filterEdit->show();
      GetWordInput()->hide();
    }
  }
  UpdateToolBarState();
}

IWordListCtrl* CDictView::GetCurrentList() {
  return lists.IsCardShown() ? GetCardList() : static_cast<IWordListCtrl*>(list);
}

IWordListCtrl* CDictView::GetCardList() { return card; }

DictLib::IResultWords* CDictView::GetShownWords() {
  // The words of the query output while the card is shown, else those of the stored list (which
  // throws when none is stored).
  return lists.IsCardShown() ? PeekResultWords() : GetListWords();
}

DictLib::IResultWords* CDictView::PeekResultWords() { return GetResultWords().get(); }

Word CDictView::GetInputWord() const { return GetWordInput()->Edit()->GetWord(); }

// --- History of the queries ---

HistoryEntryKind CDictView::GetHistoryEntryKind() { return lists.EntryKind(); }

void CDictView::AddToHistory() {
  // historyWord goes through a phrase and back before it is stored, and the entry's kind comes
  // from the list controller.
  DictLib::Phrase phrase;
  phrase.fromAccentedWord(historyWord);
  CoreLib::CPtr<HistoryEntry> entry(
      new HistoryEntry(phrase.toAccentedWord(), DictLib::DGramInfo(), GetHistoryEntryKind()));
  GetHistory()->AddEntry(entry);
}

void CDictView::TouchCurrentHistoryEntry() {
  // A use puts the entry first: the input's list follows.
  if (historyWord.length() > 0 && sameWord(historyWord, GetHistory()->GetCurrentWord()) &&
      GetHistory()->TouchCurrent())
    GetWordInput()->ReloadHistory();
}

// --- Favourites and deleting ---

void CDictView::UpdateFavouriteButtons() {
  // Both buttons hide unless a dictionary card is shown and favourites may be added; otherwise
  // exactly one shows, add or remove, by whether the current entry is a favourite.
  const bool show = CanAddQueryToFavourites() && IsDictionaryCardShown();
  const bool favourite = show && navigator->IsCurrentFavourite();
  GetToolBar()->HideButton(ViewCommand::addFavorite, !show || favourite);
  GetToolBar()->HideButton(ViewCommand::removeFavorite, !show || !favourite);
}

void CDictView::OnFavouriteCommand(bool add) {
  // The input's history list is reloaded only when the favourite state changed; a shown favourites
  // list is rebuilt afterwards.
  if (navigator->SetCurrentFavourite(add)) GetWordInput()->ReloadHistory();
  UpdateFavouriteButtons();
  GetToolBar()->RecalcLayout();
  if (lists.IsListShown(ListMode::favorites)) ShowFavouritesList();
}

bool CDictView::DeleteSelectedItems() {
  // Nothing is deleted while the input searches; only history or favourite rows are.
  if (lists.InputSearches()) return false;
  if (lists.GetStoredMode() == ListMode::history) return DeleteHistoryEntries();
  if (lists.GetStoredMode() == ListMode::favorites) return DeleteFavourites();
  return false;
}

bool CDictView::DeleteHistoryEntries() {
  std::vector<int> rows;
  list->GetSelection(rows);
  // The navigator asks through the callback when favourites are among the rows; the count replaces
  // "%d" in the question, and the callback answers the opposite of the yes/no answer.
  const HistoryNavigator::Deleted deleted =
      navigator->DeleteHistoryRows(rows, [this](int favourites) {
        const QString question =
            uiString(57840).replace(QStringLiteral("%d"), QString::number(favourites));
        return !GetHost().AskYesNo(question);
      });
  if (!deleted.any) return false;
  list->ClearSelection();
  list->ForgetListStamp();
  list->Rebuild();
  GetWordInput()->ReloadHistory();
  // An emptied history switches to the search list; otherwise the row where the first deleted one
  // stood is selected.
  if (GetHistory()->GetCount() == 0)
    SetListMode(ListMode::search);
  else
    SelectRowAfterDeleting(*std::min_element(rows.begin(), rows.end()));
  // When the shown entry was deleted and there is no search list, the card and the input are
  // cleared.
  if (deleted.currentDeleted && !searchList) {
    card->Clear();
    GetWordInput()->Edit()->ClearWord();
    FocusInput();
  }
  return true;
}

bool CDictView::DeleteFavourites() {
  std::vector<int> rows;
  list->GetSelection(rows);
  if (rows.empty()) return false;
  // Nothing is deleted unless the user confirms; the navigator chooses the question's string from
  // the rows and the list's size.
  if (!GetHost().AskOkCancel(uiString(navigator->FavouritesQuestion(rows, list->GetCount()))))
    return false;
  if (!navigator->DeleteFavouriteRows(rows)) return false;
  list->ClearSelection();
  list->ForgetListStamp();
  list->Rebuild();
  if (list->GetCount() == 0) {
    // An emptied list switches to the search list only when the favourites report no hidden words.
    if (!favorites->hasHiddenWords()) SetListMode(ListMode::search);
  } else {
    SelectRowAfterDeleting(*std::min_element(rows.begin(), rows.end()));
  }
  return true;
}

// The row where the first deleted one stood, or the last, selected and current.
void CDictView::SelectRowAfterDeleting(int row) {
  // The row is clamped to the last row: deleting rows 5 and 6 of 7 leaves 5 rows and selects row
  // 4. An emptied list gives -1 and nothing is selected.
  row = std::min(row, list->GetCount() - 1);
  if (row < 0) return;
  list->SetSelectedAndFocused(row, true);
  SetCurrentHistoryItem();
}

// --- Links, clipboard, context menu ---

bool CDictView::OnHyperlink(const QString& link, const QString& entryId) {
  // The link text is converted to cp1251 before any field is read.
  HideAppTooltip();
  const StrEx text(ToCp1251(link).c_str());
  // Fields are decoded one by one; the text after "@dict_about#" is one field even when a
  // page wrote its "#" raw.
  if (std::strncmp(text.c_str(), "@dict_about#", 12) == 0 ||
      std::strcmp(text.c_str(), kDictAboutLink) == 0) {
    // For the bare "@dict_about" (11 characters) the rest is empty; otherwise it starts after the
    // 12 characters of "@dict_about#".
    const char* rest = text.length() > 11 ? text.c_str() + 12 : "";
    return ShowDictionaryAbout(decodeLinkField(StrEx(rest)));
  }
  const std::vector<StrEx> fields = splitLink(text);
  // splitLink always gives at least one field, so fields[0] can be read without a check.
  if (fields[0] == StrEx(kAboutLink)) {
    presenter.ShowAboutPage();
    // An "@about" link with a second field scrolls the about page to the element of that id.
    if (fields.size() > 1) card->ScrollToElement(FromCp1251(fields[1]));
    return true;
  }
  if (fields[0] == StrEx(kSettingsLink)) {
    presenter.ShowSettingsPage();
    return true;
  }
  Word word;
  // A link word has undetermined stress until its stress marks are read from the text.
  word.accent = CoreLib::kStressUndetermined;
  word.accent2 = word.accent3 = CoreLib::kNoStress;
  word.setText(fields[0].c_str(), CoreLib::StressFromMarks);
  const StrEx first = fields.size() > 1 ? fields[1] : StrEx();
  const StrEx second = fields.size() > 2 ? fields[2] : StrEx();
  StrEx target = fields.size() > 3 ? fields[3] : StrEx();
  // A link with no target of its own takes the page entry's id, up to any "#" in it.
  if (target.isEmpty() && !entryId.isEmpty()) {
    const std::string id = ToCp1251(entryId);
    target = StrEx(id.substr(0, id.find('#')).c_str());
  }
  // With no numbers and no target the word is queried as a plain link word.
  if (first.isEmpty() && second.isEmpty() && target.isEmpty()) {
    QueryWordFromLink(word);
    return true;
  }
  // A field that is empty or not a decimal number becomes -1: "дом#3#1" gives 3 and 1, "дом##x"
  // gives -1 and -1.
  auto number = [](const StrEx& t) {
    bool ok = false;
    const int n = QString::fromLatin1(t.c_str()).toInt(&ok, 10);
    return ok ? n : -1;
  };
  if (!QueryLinkedWord(word, number(first), number(second), target)) QueryWordFromLink(word);
  return true;
}

bool CDictView::QueryClipboardWord(bool force) {
  return QueryClipboardText(GetHost().GetClipboardText(), force);
}

bool CDictView::QueryClipboardText(const QString& clipboard, bool force) {
  // The text last queried from the clipboard, for the whole run of the program.
  static StrEx kept;
  const QString copied = clipboard.simplified();
  const QString collapsed = withoutPunctuationAround(copied);
  // Text of punctuation alone queries nothing.
  if (collapsed.isEmpty()) return false;
  const StrEx text(ToCp1251(collapsed).c_str());
  DictLib::Phrase phrase(text.c_str());
  DictLib::Phrase::Words words;
  phrase.splitWords(words);
  bool valid = false;
  // The text is queried only when at least one of its words passes CoreLib::isValidWord.
  for (int i = 0; i < words.getCount() && !valid; ++i)
    valid = CoreLib::isValidWord(words[i]->c_str());
  if (!valid) return false;
  // The same text as the last clipboard query is skipped unless `force` is set.
  if (!force && text == kept) return false;
  const QString own = FromCp1251(GetSelectionText()).simplified();
  // Text equal to the view's own selection, before or after trimming punctuation, was copied from
  // this view and is not queried.
  if (!own.isEmpty() && (own == copied || own == collapsed)) return false;
  // The text is kept before the check, so a refused text is refused once and not again on the next
  // activation.
  kept = text;
  // Copied text the dictionaries cannot hold exactly is told, not answered in part.
  if (RefuseInput(&collapsed)) return true;
  lists.SetQueryTyped(false);
  Word word;
  word.assign(text.c_str());
  word.accent = CoreLib::kStressUndetermined;
  word.accent2 = word.accent3 = CoreLib::kNoStress;
  return QueryWord(word);
}

bool CDictView::AppendContextMenuItems(int row, QMenu* menu) {
  // No row, no items.
  if (row == -1) return false;
  menu->addSeparator();
  GetHost().AppendDictionaryMenuItems(menu);
  return true;
}

QAction* CDictView::TrackContextMenu(QMenu* menu, const QRect& exclude) {
  // The menu opens at the bottom-left corner of the excluded rectangle.
  return menu->exec(exclude.bottomLeft());
}

void CDictView::OnContextMenu(const QRect& screenRect, int row) {
  // Context menus are shown only over the card.
  if (!lists.IsCardShown()) return;
  CMenuEx menu(this);
  AppendContextMenuItems(row, &menu);
  if (menu.actions().isEmpty()) return;
  QAction* chosen = TrackContextMenu(&menu, screenRect);
  if (!chosen) return;
  // The command is the action's data when it holds one, else the router's command for the action;
  // 0 means no command.
  const int command =
      chosen->data().isValid() ? chosen->data().toInt() : GetRouter().CommandOf(chosen);
  if (command == 0) return;
  if (row >= 0) {
    // Read the word before the switch: the view may stop showing it.
    Word word;
    // The word is read only when the row lies within the shown words; otherwise an empty word is
    // queried.
    if (DictLib::IResultWords* shown = GetShownWords(); shown && row < shown->getCount())
      word = shown->createOutputWord(row)->getWord();
    // A command that activates another dictionary queries this word there, as an untyped query;
    // any other command goes to the frame.
    if (GetHost().ActivateDictionaryByCommand(command)) {
      lists.SetQueryTyped(false);
      GetHost().QueryInActiveView(WordToMarkedText(word));
      return;
    }
  }
  GetHost().ExecuteFrameCommand(command);
}

// --- Messages, activation, keys ---

void CDictView::OnCheckDictionary() {
  // Once the dictionary is available the check is not repeated.
  if (dictionaryAvailable) return;
  dictionaryAvailable = CheckDictionaryAvailable();
  // The panel's dictionary list is refreshed only when the host reports a change of availability.
  if (GetHost().SetViewAvailable(this, dictionaryAvailable)) RefreshPanelDictionaryList();
  // The history has just been read: its commands (history, favourites, back) and their keys
  // answer from the first key on, not only after some other input.
  UpdateToolBarState();
}

bool CDictView::CreateCard() {
  // Runs once; later calls give false.
  if (cardCreated) return false;
  cardCreated = true;
  card->setGeometry(GetListRect());
  // Told once the first page loaded is drawn, whatever it shows (the start page, a card).
  connect(card, &SimpleBrowser::pageReady, this, [this] {
    // The first page that becomes ready asks for one shown report, and the report's sequence
    // number is kept.
    if (!firstPageDrawn && firstPageReport < 0) firstPageReport = card->RequestShownReport();
  });
  connect(card, &SimpleBrowser::pageShown, this, [this](int seq) {
    // Only the report asked for above counts, so firstPageShown is emitted once, when that page is
    // drawn.
    if (firstPageDrawn || seq != firstPageReport) return;
    firstPageDrawn = true;
    emit firstPageShown();
  });
  card->Create();
  return true;
}

void CDictView::OnInitialUpdate() {
  CWordView::OnInitialUpdate();
  LoadToolBars();
  list->HideHeader(false);
  list->setGeometry(GetListRect());
  list->SetFontSize(GetAppSettings().ListFontSize.value);
  list->SetGrouping(false);
  list->SetColoringType(DictLib::WordField::none);
  list->SetWordLinks(true);
  list->SetColor(kListColors[std::size_t(ListMode::search)]);
  list->SetSingleSelection(true);
  if (MenuCommandImages* images = GetHost().GetMenuImages())
    list->SetImageLists(images->GetNormalImages(), images->GetHotImages(),
                        images->GetDisabledImages());
  filterEdit->setGeometry(GetWordInputRect());
  filterEdit->SetFontSize(GetAppSettings().GetEditFontSize());
  // The view was made listing nothing; it starts on its search list (or its card).
  lists.ForgetListBehindCard();
  SetListMode(ListMode::search);
  UpdateToolBarState();
}

void CDictView::OnActivateView(bool activate) {
  if (activate) {
    // Links in the application's tooltip go to this view's OnHyperlink while it is active.
    GetHost().SetTooltipLinkHandler([this](const QString& link) { OnHyperlink(link, QString()); });
    // The card's browser is made on the first activation, and visibility is updated so it can
    // show.
    if (CreateCard()) UpdateListVisibility();
  }
  CWordView::OnActivateView(activate);
}

void CDictView::OnActivateFrame(bool active) {
  // Only an active frame with this view visible checks the clipboard; the query is not forced, so
  // the text last queried is not asked again.
  if (!active || !isVisible()) return;
  if (GetAppSettings().IsClipboardEnabled && !GetHost().IsClipboardChordPending())
    QueryClipboardWord(false);
  FocusCard();
}

void CDictView::ForwardKeyToList(int key, Qt::KeyboardModifiers mods) {
  // The key is wrapped as a press event and handled as if it had come to the view.
  QKeyEvent press(QEvent::KeyPress, key, mods);
  HandleListKey(&press);
}

bool CDictView::HandleListKey(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down: {
      IWordListCtrl* shown = GetCurrentList();
      // `forwardingKey` stops recursion: a key that comes back here while one is being forwarded
      // is swallowed.
      if (!shown || forwardingKey) return true;
      forwardingKey = true;
      QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->text());
      QApplication::sendEvent(shown->GetWnd(), &copy);
      forwardingKey = false;
      // After Home or End only the focused row stays selected and becomes the current history
      // entry.
      if (e->type() == QEvent::KeyPress && (e->key() == Qt::Key_Home || e->key() == Qt::Key_End)) {
        shown->SelectOnly(shown->GetFocusedIndex());
        SetCurrentHistoryItem();
      }
      return true;
    }
    case Qt::Key_Delete:
      // Delete acts on the press only; the release is consumed.
      if (e->type() == QEvent::KeyPress) DeleteSelectedItems();
      return true;
    default:
      return false;
  }
}

void CDictView::keyPressEvent(QKeyEvent* e) {
  if (ExceptionBoundary::Run([&] {
        // Enter is only remembered on the press; OnListKeyUp acts on it at the release.
        enterDown = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (enterDown) return;
        if (!HandleListKey(e)) CWordView::keyPressEvent(e);
      }))
    return;
}

void CDictView::keyReleaseEvent(QKeyEvent* e) {
  ExceptionBoundary::Run([&] {
    if (!OnListKeyUp(e)) CShellView::keyReleaseEvent(e);
  });
}

bool CDictView::OnListKeyUp(QKeyEvent* e) {
  // The flag is taken and cleared on every release, and tells whether the Enter press came to this
  // view.
  const bool pressedHere = std::exchange(enterDown, false);
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    ResultListController::EnterContext c;
    c.from = ResultListController::EnterFrom::view;
    c.pressedHere = pressedHere;
    IWordListCtrl* shown = GetCurrentList();
    // A row is passed only when the shown list has word links; a run may be stopped only when it
    // is running and no stop has been asked yet.
    c.row = shown && shown->HasWordLinks() ? shown->GetSelectedIndex() : -1;
    c.stoppableRun = isRunning() && !isStopRequested();
    return DoEnter(lists.WhatEnterDoes(c));
  }
  if (HandleListKey(e)) return true;
  return CWordView::OnKeyUp(e);
}

void CDictView::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::BackButton)
    ExceptionBoundary::Run([&] { NavigateBack(); });
  else if (e->button() == Qt::ForwardButton)
    ExceptionBoundary::Run([&] { GoForward(); });
  else
    CWordView::mouseReleaseEvent(e);
}

bool CDictView::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::Wheel) return CWordView::eventFilter(watched, e);
  auto* wheel = static_cast<QWheelEvent*>(e);
  HideAppTooltip();
  // While a widget holds the mouse grab the wheel is consumed and does nothing.
  if (QWidget::mouseGrabber()) return true;
  // Without Ctrl the wheel scrolls as usual.
  if (!(wheel->modifiers() & Qt::ControlModifier)) return false;
  // A turn toward the user makes the font larger.
  const int delta = wheel->angleDelta().y();
  if (delta != 0) ExceptionBoundary::Run([&] { ChangeFontSize(delta < 0); });
  return true;
}

// --- Commands ---

void CDictView::SendEditCommand(int command) {
  // Edit commands go to the edit that is shown, the word input or the filter edit; other commands
  // are ignored.
  CWordEdit* edit = GetWordEdit();
  switch (command) {
    case ViewCommand::copy:
      edit->copy();
      break;
    case ViewCommand::cut:
      edit->cut();
      break;
    case ViewCommand::paste:
      edit->paste();
      break;
    case ViewCommand::undo:
      edit->undo();
      break;
    default:
      break;
  }
}

void CDictView::OnResetFilters() {
  // The reset button stops being the panel's default button.
  if (auto* button = qobject_cast<QPushButton*>(GetPanelControl(ViewCommand::resetFilters)))
    button->setDefault(false);
  // Over a card the filters reset and the query is posted again, added to the history; in the
  // search list they reset and the list is rebuilt; in history or favourites only the filter text
  // is cleared and applied.
  if (lists.IsCardShown()) {
    ResetFilters();
    PostQueryRequest(true);
  } else if (lists.GetStoredMode() == ListMode::search) {
    ResetFilters();
    ShowSearchList();
  } else {
    filterEdit->ClearWord();
    OnInputTextChanged();
  }
}

void CDictView::SetupCommands() {
  AddViewCommand(
      ViewCommand::searchList, [this] { ShowSearchListCommand(); },
      [this](CCmdUI& ui) {
        ui.Enable(true);
        // The search-list button is also marked when no list is stored and a card is shown.
        ui.SetRadio(lists.GetStoredMode() == ListMode::search ||
                    (lists.GetStoredMode() == ListMode::none && lists.IsCardShown()));
      });
  AddViewCommand(
      ViewCommand::historyList, [this] { SetListMode(ListMode::history); },
      [this](CCmdUI& ui) {
        const bool on = lists.GetStoredMode() == ListMode::history;
        ui.SetRadio(on);
        // History and favourites are enabled when already shown or when there is something to
        // list.
        ui.Enable(on || GetHistory()->GetCount() > 0);
      });
  AddViewCommand(
      ViewCommand::favoritesList, [this] { SetListMode(ListMode::favorites); },
      [this](CCmdUI& ui) {
        const bool on = lists.GetStoredMode() == ListMode::favorites;
        ui.SetRadio(on);
        ui.Enable(on || GetHistory()->HasFavorites());
      });
  AddViewCommand(
      ViewCommand::selectAll,
      [this] {
        if (IWordListCtrl* shown = GetCurrentList()) shown->SelectAll();
      },
      [this](CCmdUI& ui) {
        IWordListCtrl* shown = GetCurrentList();
        // Select all is disabled in the search list, which allows one selected row, and on an
        // empty list.
        ui.Enable(!(lists.IsListShown(ListMode::search)) && shown && !shown->IsEmpty());
      });
  AddViewCommand(
      ViewCommand::addFavorite, [this] { OnFavouriteCommand(true); },
      [this](CCmdUI& ui) {
        ui.Enable(CanAddQueryToFavourites() &&
                  GetHistory()->GetCurrentKind() != HistoryEntryKind::Favorites);
      });
  AddViewCommand(
      ViewCommand::removeFavorite, [this] { OnFavouriteCommand(false); },
      [this](CCmdUI& ui) {
        ui.Enable(CanAddQueryToFavourites() &&
                  GetHistory()->GetCurrentKind() == HistoryEntryKind::Favorites);
      });
  AddViewCommand(
      ViewCommand::resetFilters, [this] { OnResetFilters(); },
      [this](CCmdUI& ui) {
        // Disabled on an information page; in the search modes enabled while a filter differs from
        // its default; elsewhere while the filter edit holds text.
        if (IsInfoPageShown())
          ui.Enable(false);
        else if (lists.InputSearches())
          ui.Enable(!AreFiltersAtDefaults());
        else
          ui.Enable(!filterEdit->text().isEmpty());
      });
  for (int command : {int(ViewCommand::copy), int(ViewCommand::cut), int(ViewCommand::paste),
                      int(ViewCommand::undo)})
    AddViewCommand(command, [this, command] { SendEditCommand(command); });
  // Back and forward also serve the information pages.
  // Before the first query (and after Esc) no entry of the history is shown: there is
  // nothing to go back from.
  GetRouter().SetUpdateHandler(ViewCommand::back, [this](CCmdUI& ui) {
    // Back needs an entry after the current position, or an information page to leave; forward
    // needs a position above 0 and no information page.
    const int position = GetWordInput()->GetHistoryPosition();
    ui.Enable((position >= 0 && position + 1 < GetWordInput()->GetHistoryCount()) ||
              IsInfoPageShown());
  });
  GetRouter().SetUpdateHandler(ViewCommand::forward, [this](CCmdUI& ui) {
    ui.Enable(GetWordInput()->GetHistoryPosition() > 0 && !IsInfoPageShown());
  });
  SetupInfoCommands();
}

void CDictView::LoadToolBars() {
  GetToolBar()->LoadToolBar(
      {ViewCommand::searchList, ViewCommand::historyList, ViewCommand::favoritesList}, GetRouter(),
      ViewImages::Strip(ViewImages::topBar, 0), ViewImages::Strip(ViewImages::topBar, 1),
      ViewImages::Strip(ViewImages::topBar, 2));
  GetToolBar()->CreateRightToolBar(
      {ViewCommand::showResults, ViewCommand::showSelected, ViewCommand::addFavorite,
       ViewCommand::removeFavorite, ViewCommand::back, ViewCommand::forward},
      GetRouter(), ViewImages::Strip(ViewImages::rightBar, 0),
      ViewImages::Strip(ViewImages::rightBar, 1), ViewImages::Strip(ViewImages::rightBar, 2));
  // The right-hand buttons start hidden and history, favourites, Back and Forward start disabled;
  // the update handlers set their states later.
  for (int command : {ViewCommand::showResults, ViewCommand::showSelected, ViewCommand::addFavorite,
                      ViewCommand::removeFavorite})
    GetToolBar()->HideButton(command, true);
  for (int command : {ViewCommand::historyList, ViewCommand::favoritesList, ViewCommand::back,
                      ViewCommand::forward})
    GetToolBar()->EnableButton(command, false);
  optionsBar->SetAlternateColors(true);
  optionsBar->SetIndent(3);
  optionsBar->SetBorderLines(true, false);
  optionsBar->LoadToolBar(
      {ViewCommand::sortMenu, ViewCommand::cycleLayout, ViewCommand::fontLarger,
       ViewCommand::fontSmaller, ViewCommand::accentMark, ViewCommand::accentColor},
      GetRouter(), ViewImages::Strip(ViewImages::optionsBar, 0),
      ViewImages::Strip(ViewImages::optionsBar, 1), ViewImages::Strip(ViewImages::optionsBar, 2));
  optionsBar->CreateRightToolBar({ViewCommand::settings, ViewCommand::help}, GetRouter(),
                                 ViewImages::Strip(ViewImages::pagesBar, 0),
                                 ViewImages::Strip(ViewImages::pagesBar, 1),
                                 ViewImages::Strip(ViewImages::pagesBar, 2));
  // The tooltip is attached only when the host has one.
  if (CXSuperTooltip* tooltip = GetHost().GetSuperTooltip()) {
    GetToolBar()->AttachSuperTooltip(*tooltip);
    optionsBar->AttachSuperTooltip(*tooltip);
  }
}

bool CDictView::ShowDictionaryAbout(const StrEx& text) {
  // The presenter shows the description; the answer is always true.
  presenter.ShowDescription(text);
  return true;
}

void CDictView::SetupInfoCommands() {
  // Each information page command toggles or opens its page through the presenter.
  AddViewCommand(ViewCommand::help, [this] { presenter.ToggleHelp(); });
  AddViewCommand(ViewCommand::about, [this] { presenter.OpenAbout(); });
  AddViewCommand(ViewCommand::settings, [this] { presenter.ToggleSettings(); });
  AddViewCommand(ViewCommand::dictionaryAbout, [this] { presenter.ToggleDescription(); });
  // The font size means nothing to the settings form, the stress display nothing to
  // either page.
  for (int command : {int(ViewCommand::fontLarger), int(ViewCommand::fontSmaller)})
    GetRouter().SetUpdateHandler(
        command, [this](CCmdUI& ui) { ui.Enable(GetCardKind() != CardKind::settingsPage); });
  for (int command : {int(ViewCommand::accentMark), int(ViewCommand::accentColor)})
    GetRouter().SetUpdateHandler(command,
                                 [this](CCmdUI& ui) { ui.Enable(!IsInfoPageKind(GetCardKind())); });
}
