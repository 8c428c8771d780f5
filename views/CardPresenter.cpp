/*
 * Carries out the card presenter's decisions through its Card and View interfaces. A message
 * becomes the card's body, or, when the view keeps its card, it is stored and turned into tooltip
 * text later by TakeTooltip. The about page, the settings form and the dictionary's description
 * are drawn into the card and named in the word input, and the form's reports are written back
 * into the application and rhyme settings. Only StoreKind and ForgetKind change kind, so a Show
 * method reads kind after ChangeKind to learn what the view settled on. Static helpers build
 * message HTML, convert tooltip markup and compose a description card.
 */
#include "views/CardPresenter.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "appdata/AppSettings.h"
#include "appdata/AppVersion.h"
#include "controls/HtmlWordListCtrl.h"
#include "controls/LegacyHtmlFilter.h"
#include "controls/WordListColumns.h"
#include "corelib/ActiveHtml.h"
#include "corelib/HtmlPage.h"
#include "corelib/HtmlText.h"
#include "corelib/ResourceString.h"
#include "dictlib/dictionary/DictInfo.h"
#include "platform/Encoding.h"
#include "rhymelib/RhymeSettings.h"
#include "views/InfoPages.h"
#include "views/ViewCommands.h"
#include "views/ViewHost.h"

using CoreLib::StrEx;
using Word = CardPresenter::Word;

namespace {

// The pages' titles in the string table.
enum : unsigned {
  aboutTitle = 14,       // "О программе"
  dictionaryAbout = 15,  // "О словаре"
  // Only compared, in IsDescriptionShown: a page whose input shows this title also counts as the
  // description.
  dictionariesAbout = 16,
  settingsTitle = 18,
  helpTitle = 129,
};

// Always the Russian text, whatever the interface language, so the words pageWord sets and the
// ones IsDescriptionShown compares come from the same strings.
StrEx russianString(unsigned id) { return CoreLib::loadLangString(id, CoreLib::LangRussian); }

// A page's name as the word input shows it, its stress to be found from the letters.
Word pageWord(unsigned id) {
  Word word(russianString(id).c_str());
  // An empty title has no letters to stress, so it is marked stressless instead of left for the
  // input to work out.
  word.accent = word.isEmpty() ? CoreLib::kNoStress : CoreLib::kStressUndetermined;
  word.accent2 = word.accent3 = CoreLib::kNoStress;
  return word;
}

// All three stress slots are set to kNoStress explicitly, as pageWord does for an empty title.
Word emptyWord() {
  Word word;
  word.accent = word.accent2 = word.accent3 = CoreLib::kNoStress;
  return word;
}

}  // namespace

// --- The kind ---

bool CardPresenter::StoreKind(Kind newKind, bool cardShown) {
  // An unchanged kind returns false and leaves cardShownBeforeMessage alone.
  if (kind == newKind) return false;
  // Recorded only on the step from the dictionary card into a message or page. For dictionary →
  // error → aboutPage, the value stored at the error is kept through the page.
  if (!IsMessageKind(kind) && IsMessageKind(newKind)) cardShownBeforeMessage = cardShown;
  kind = newKind;
  return true;
}

// --- Messages ---

void CardPresenter::ShowMessage(DictLib::MessageType type, const StrEx& header, const StrEx& help,
                                const StrEx& comment) {
  // Types past the message kinds (e.g. count maps to Kind::dictionary) throw before anything is
  // stored. Help passes, since aboutPage shares its number.
  if (!IsMessageKind(KindOf(type)))
    throw std::invalid_argument("CardPresenter::ShowMessage: unknown message kind");
  // Stored before ChangeKind, so TakeTooltip has the texts if the view keeps its card.
  messageHeader = header;
  messageHelp = help;
  messageComment = comment;
  view.ChangeKind(KindOf(type));
  // kind now holds what the view passed back to StoreKind during ChangeKind. A non-message kind
  // means the card stays and the message waits as a tooltip.
  if (IsMessageKind(kind)) {
    card.ShowBody(view.MessageHtml(type, header, help, comment));
    view.FocusCard();
  } else {
    tooltipPending = true;
  }
}

// Empty parts are left out: header "A", no help and comment "C" give "<div class='msg'><div
// class='header'>A</div><div class='comment'>C</div></div>". The texts go in as they are, so they
// may carry markup of their own.
StrEx CardPresenter::MessageHtml(const StrEx& header, const StrEx& help, const StrEx& comment) {
  StrEx html("<div class='msg'>");
  auto block = [&](const char* cls, const StrEx& text) {
    if (text.isEmpty()) return;
    html += "<div class='";
    html += cls;
    html += "'>";
    html += text;
    html += "</div>";
  };
  block("header", header);
  block("help", help);
  block("comment", comment);
  html += "</div>";
  return html;
}

std::optional<SuperTooltipInfo> CardPresenter::TakeTooltip() {
  // One-shot: the flag is cleared here, so a second call returns nothing until ShowMessage sets it
  // again.
  if (!tooltipPending) return std::nullopt;
  tooltipPending = false;
  // The stored texts are cp1251. They pass through UTF-8 into UTF-16 so the markup conversion
  // works on wide characters.
  auto widen = [](const StrEx& text) {
    const std::string utf8 = Platform::cp1251ToUtf8({text.c_str(), std::size_t(text.length())});
    std::u16string wide = QString::fromStdString(utf8).toStdU16String();
    ConvertTooltipMarkup(wide);
    return QString::fromStdU16String(wide);
  };
  SuperTooltipInfo info;
  info.header = widen(messageHeader);
  StrEx body = messageHelp;
  body += " ";
  // The style rules colour the links, the accent class that ConvertTooltipMarkup produces and the
  // desc class. Only the body carries them.
  info.body = QStringLiteral(
                  "<style>a:link { color:#3232C8; text-decoration:none; }a:hover { "
                  "color:#3232C8; text-decoration:underline; }.accent { color:#D20000; }.desc "
                  "{ color:#008F00; font-style:italic; font-weight:normal; }</style>") +
              widen(body);
  info.footer = widen(messageComment);
  return info;
}

void CardPresenter::ConvertTooltipMarkup(std::u16string& text) {
  // The stress written as a character reference becomes the combining accent itself.
  const std::u16string ref = u"&#769;";
  // Each pass searches from the start again. The replacement is shorter than the reference, so the
  // loop ends once none is left.
  for (std::size_t p; (p = text.find(ref)) != std::u16string::npos;)
    text.replace(p, ref.size(), u"\u0301");
  // Underlined letters are the stress in the tooltip's style sheet.
  for (;;) {
    // Each pass turns one pair into a span, so "x<u>a</u>y" becomes "x<span
    // class=\"accent\">a</span>y". An opening tag with no closing tag after it ends the loop and
    // is left as it stands.
    const std::size_t open = text.find(u"<u>");
    if (open == std::u16string::npos) break;
    const std::size_t close = text.find(u"</u>", open + 3);
    if (close == std::u16string::npos) break;
    const std::u16string inner = text.substr(open + 3, close - open - 3);
    text.replace(open, close + 4 - open, u"<span class=\"accent\">" + inner + u"</span>");
  }
  // Abbreviations keep only their text.
  for (std::size_t from = 0;;) {
    // from marks where the search resumes. After a replacement it stays at open, because the kept
    // text starts there and may hold another abbreviation.
    std::size_t open = text.find(u"<abbr", from);
    if (open == std::u16string::npos) break;
    const std::size_t after = open + 5;
    std::size_t tagEnd;
    // A bare "<abbr>" tag.
    if (after < text.size() && text[after] == u'>') {
      tagEnd = after;
    } else if (after < text.size() && text[after] == u' ') {
      // A tag with attributes ends at the next '>'. A '<' before that point means the tag never
      // closes, and the conversion stops there.
      tagEnd = text.find(u'>', after);
      const std::size_t nextOpen = text.find(u'<', after);
      if (tagEnd == std::u16string::npos || (nextOpen != std::u16string::npos && nextOpen < tagEnd))
        break;
    } else {
      from = after;  // another element whose name starts the same way
      continue;
    }
    const std::size_t close = text.find(u"</abbr>", tagEnd + 1);
    if (close == std::u16string::npos) break;
    const std::u16string inner = text.substr(tagEnd + 1, close - tagEnd - 1);
    // "<abbr title='x'>y</abbr>" becomes just "y".
    text.replace(open, close + 7 - open, inner);
    from = open;
  }
}

// --- Pages ---

void CardPresenter::ShowAboutPage() {
  // The kind is asked for first, so the view has settled before the card is filled.
  view.ChangeKind(Kind::aboutPage);
  StrEx page = InfoPages::LoadPage(InfoPages::aboutPage);
  // The page is told whether an update site exists, as the settings form is below.
  InfoPages::FillAboutPage(page, GetAppSettings(), GetAppVersionString(),
                           view.Host().HasUpdateSite());
  // ShowPage takes a whole page with its head; the other pages go through ShowBody.
  card.ShowPage(page);
  view.SetTitle(UiString(helpTitle));
  view.SetInputWord(pageWord(aboutTitle));
  view.FocusCard();
}

void CardPresenter::ShowSettingsPage() {
  view.ChangeKind(Kind::settingsPage);
  card.ShowResourcePage(InfoPages::settingsPage);
  view.SetInputWord(emptyWord());
  // Only the second line of the title string is shown: "A\nB" gives "B".
  view.SetTitle(UiString(settingsTitle).section('\n', 1, 1));
  view.FocusCard();

  const LyrvaneAppSettings& s = GetAppSettings();
  // The table pairs each check box id with a member of the settings, read through a member
  // pointer.
  for (const InfoPages::FormCheck& check : InfoPages::kFormChecks)
    card.SetCheckBox(QString::fromLatin1(check.id), s.*check.setting);
  // With no update site there is nothing to check: the setting shows as unavailable.
  const QString updateCheck = QStringLiteral("IDC_CHECK_UPDATE_CHECK");
  const bool updates = view.Host().HasUpdateSite();
  // With no update site the box shows unchecked and disabled, whatever the stored setting.
  if (!updates) card.SetCheckBox(updateCheck, false);
  card.EnableElement(updateCheck, updates);
  card.SetCheckBox(QStringLiteral("ID_PINNED"), s.IsPinnedWindow);
  // The format combo is usable only while copying is on; ApplySettingsForm keeps the two in step.
  card.EnableElement(QStringLiteral("IDC_COPY_FORMAT_COMBO"), s.IsCopyToClipboardEnabled);
  card.SetSelectIndex(QStringLiteral("IDC_COPY_FORMAT_COMBO"), s.WordListFormatForClipboard);
  card.SetSelectIndex(QStringLiteral("IDC_DEFAULT_QUALITY_COMBO"),
                      int(RhymeLib::RhymeSettings::instance().Quality.value));
}

void CardPresenter::ShowStartPage(unsigned resource, const StrEx& comment) {
  // startPage is the information kind, a message kind. No FocusCard follows, so the input keeps
  // its focus.
  view.ChangeKind(startPage);
  StrEx page = CoreLib::wideToHtml(CoreLib::loadHtmlResource(resource), false);
  StrEx body, attributes;
  // Only the body's content is kept when a body element is found; otherwise the whole resource is
  // used.
  if (ExtractHtmlElement(page, "body", body, attributes, false)) page = body;
  page.replace("$comment", comment.c_str());
  // Run after the substitution, so the comment's HTML is filtered too.
  FixHtmlForLegacyBrowser(page);
  card.ShowBody(page);
  card.EnableElement(QStringLiteral("CtrlCC"), GetAppSettings().IsCtrlCcEnabled);
  card.EnableElement(QStringLiteral("CtrlInsertInsert"),
                     GetAppSettings().IsCtrlInsertInsertEnabled);
}

void CardPresenter::ShowDescription(const StrEx& text) {
  // The description shares the about page's kind. IsDescriptionShown tells the two apart by the
  // input word set below.
  view.ChangeKind(Kind::aboutPage);
  view.SetTitle(view.ViewTitle());
  StrEx html = view.DescriptionHtml(text);
  // A description is the dictionary maker's HTML.
  CoreLib::removeActiveHtml(html);
  FixHtmlForLegacyBrowser(html);
  card.ShowBody(html);
  view.SetInputWord(pageWord(dictionaryAbout));
  view.FocusCard();
}

void CardPresenter::RefreshAboutPage() {
  // Redrawn only when that page is already shown, so a settings change never opens it.
  if (kind == Kind::aboutPage) ShowAboutPage();
}

void CardPresenter::RefreshSettingsPage() {
  if (kind == Kind::settingsPage) ShowSettingsPage();
}

bool CardPresenter::IsDescriptionShown() const {
  if (kind != Kind::aboutPage) return false;
  const Word shown = view.ShownWord();
  // Both pages have kind aboutPage. Only the input word separates the description from the about
  // page.
  return std::strcmp(shown.c_str(), russianString(dictionaryAbout).c_str()) == 0 ||
         std::strcmp(shown.c_str(), russianString(dictionariesAbout).c_str()) == 0;
}

bool CardPresenter::LeaveInfoPage() {
  // Only the about and settings kinds count. A start page, which has the information kind, returns
  // false.
  if (!IsInfoPageKind(kind)) return false;
  view.GoBack();
  // A message kept for the tooltip while the page was open is dropped with it.
  tooltipPending = false;
  return true;
}

void CardPresenter::ToggleHelp() {
  // The dictionary's description shares the page kind; "?" there opens the help.
  if (kind == Kind::aboutPage && !IsDescriptionShown())
    view.GoBack();
  else
    ShowAboutPage();
}

void CardPresenter::OpenAbout() {
  // Already open: nothing happens, not even bringing the window out of the tray.
  if (kind == Kind::aboutPage) return;
  view.Host().ShowFromTray();
  ShowAboutPage();
}

void CardPresenter::ToggleSettings() {
  if (kind == Kind::settingsPage)
    view.GoBack();
  else
    ShowSettingsPage();
}

void CardPresenter::ToggleDescription() {
  // Either page of that kind is left. Otherwise the view opens the description in its own way.
  if (kind == Kind::aboutPage)
    view.GoBack();
  else
    view.OpenDescription();
}

// Each setting takes the state the page reports for its control, never a toggle of what
// the program believes, so a click the program missed or a page out of step cannot turn
// a setting the wrong way.
void CardPresenter::ApplySettingsForm(const QString& id, int checked) {
  LyrvaneAppSettings& s = GetAppSettings();
  // The checked argument is used only when the page has reported no state for this control.
  const bool on = card.ReportedCheck(id).value_or(checked != 0);
  for (const InfoPages::FormCheck& check : InfoPages::kFormChecks) {
    // The first table entry with this id handles it, and the method returns.
    if (id != QLatin1String(check.id)) continue;
    s.*check.setting = on;
    // Settings marked as hook switches are published to the host at once.
    if (check.hookSwitch) view.Host().PublishHookSwitches();
    if (check.setting == &LyrvaneAppSettings::IsCopyToClipboardEnabled)
      card.EnableElement(QStringLiteral("IDC_COPY_FORMAT_COMBO"), on);
    return;
  }
  // The setting is not written here. The pin command runs only when the page's state differs from
  // it, so a repeated report does not toggle the window twice.
  if (id == QLatin1String("ID_PINNED")) {
    // The main window pins itself; it is asked only when the page differs from it.
    if (s.IsPinnedWindow != on) view.Host().ExecuteFrameCommand(ViewCommand::pin);
  } else if (id == QLatin1String("IDC_COPY_FORMAT_COMBO")) {
    const int index = card.GetSelectIndex(id);
    // No selection (-1), or an index at or past the unknown enumerator, leaves the format
    // unchanged.
    if (index >= 0 && index < WordListClipboardFormat::unknown)
      s.WordListFormatForClipboard = WordListClipboardFormat(std::uint8_t(index));
  } else if (id == QLatin1String("IDC_DEFAULT_QUALITY_COMBO")) {
    const int index = card.GetSelectIndex(id);
    // Only the indices 0 and 1 are taken; any other index leaves the quality unchanged.
    if (index == 0 || index == 1)
      RhymeLib::RhymeSettings::instance().Quality =
          PhoneticsLib::RhymeQualityLevel(std::uint8_t(index));
  }
}

void CardPresenter::OnPageButton(const QString& id) {
  // Both buttons run the same update command; other ids are ignored.
  if (id == QLatin1String("IDC_APP_UPDATE") || id == QLatin1String("IDC_CHECK_APP_UPDATE"))
    view.Host().ExecuteFrameCommand(ViewCommand::update);
}

StrEx CardPresenter::DescriptionCard(DictLib::DictInfo& info) {
  CoreLib::HtmlPage page;
  info.getInfoHtml(page, false);
  StrEx html = page.getHtml();
  // Our dictionaries keep their sources and the sources' notices in the comment: without
  // a description of its own, a card shows that, a paragraph for each block of lines.
  const StrEx& comment = info.getComment();
  // The help block goes in before the last "</div>", inside the card's last block.
  const int end = html.reverseFind("</div>", -1);
  // The card is returned unchanged when the dictionary has a description of its own, has no
  // comment, or has no "</div>".
  if (!info.getDescription().isEmpty() || comment.isEmpty() || end < 0) return html;
  std::string text(comment.c_str(), std::size_t(comment.length()));
  // Carriage returns are dropped, so CRLF blank lines also split paragraphs at "\n\n".
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  StrEx help("<div class='help'>\n");
  for (std::size_t at = 0; at < text.size();) {
    std::size_t next = text.find("\n\n", at);
    if (next == std::string::npos) next = text.size();
    const std::string paragraph = text.substr(at, next - at);
    if (paragraph.find_first_not_of(" \n") != std::string::npos) {
      help += "<p>";
      help += CoreLib::htmlEscape(paragraph.c_str());
      help += "</p>\n";
    }
    // "A\n\n\n\nB" gives the paragraphs "A", "" and "B". The blank one is skipped, and at can pass
    // the end, which ends the loop.
    at = next + 2;
  }
  help += "</div>\n";
  html.insert(end, help.c_str());
  return html;
}

StrEx CardPresenter::MakeDictionaryTitle(const StrEx& title, const StrEx& comment) {
  // "T" with comment "c" gives "T, c"; an empty comment leaves the title alone.
  StrEx text(title);
  if (!comment.isEmpty()) {
    text += ", ";
    text += comment;
  }
  return text;
}
