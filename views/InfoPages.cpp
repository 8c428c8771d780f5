// The information pages of a dictionary view: the about page with the keys table, the
// dictionary's description and the settings form, and the view's title.
#include "views/InfoPages.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "appdata/AppSettings.h"
#include "appdata/AppVersion.h"
#include "controls/LegacyHtmlFilter.h"
#include "controls/Toolbars.h"
#include "controls/WordListColumns.h"
#include "corelib/ActiveHtml.h"
#include "corelib/HtmlPage.h"
#include "corelib/HtmlText.h"
#include "dictlib/dictionary/DictInfo.h"
#include "platform/Encoding.h"
#include "rhymelib/RhymeSettings.h"
#include "views/DictView.h"

using CoreLib::StrEx;
using Word = CWordView::Word;

namespace InfoPages {

const FormCheck kFormChecks[7] = {
    {"IDC_STARTUP_CHECK", &LyrvaneAppSettings::IsStartup, false},
    {"IDC_CHECK_UPDATE_CHECK", &LyrvaneAppSettings::IsCheckUpdateEnabled, false},
    {"IDC_CLIPBOARD_CHECK", &LyrvaneAppSettings::IsClipboardEnabled, false},
    {"IDC_CTRL_INSERT_INSERT_CHECK", &LyrvaneAppSettings::IsCtrlInsertInsertEnabled, true},
    {"IDC_CTRL_C_C_CHECK", &LyrvaneAppSettings::IsCtrlCcEnabled, true},
    {"IDC_COPY_TO_CLIPBOARD_CHECK", &LyrvaneAppSettings::IsCopyToClipboardEnabled, false},
    {"IDC_AUTO_SET_DEFAULT_PARAMETERS_FOR_RHYMES",
     &LyrvaneAppSettings::AutoSetDefaultParametersForRhymes, false},
};

StrEx LoadPage(unsigned id) {
  StrEx text = CoreLib::wideToHtml(CoreLib::loadHtmlResource(id), false);
  FixHtmlForLegacyBrowser(text);
  return text;
}

int FillPlaceholder(StrEx& page, const char* placeholder, const char* text) {
  return page.replace(placeholder, CoreLib::htmlEscape(text, false).c_str());
}

void FillAboutPage(StrEx& page, const LyrvaneAppSettings& settings, const StrEx& running,
                   bool hasUpdateSite) {
  StrEx shortVersion = running;
  const int dot = shortVersion.reverseFind('.');
  if (dot >= 0) shortVersion = shortVersion.left(dot);
  FillPlaceholder(page, "%APP_VERSION%", shortVersion.c_str());

  const StrEx newer = settings.CompareAppVersionsWith(running);
  const char* lastClass = "hide";
  const char* checkClass = "hide";
  const char* currentClass = "hide";
  if (!newer.isEmpty()) {
    FillPlaceholder(page, "%LAST_APP_VERSION%", newer.c_str());
    lastClass = "show";
  } else if (settings.IsLastCheckOlderThan(DictLib::TimeSpan(0, 0, 5, 0))) {
    // Without an update site a check button would do nothing.
    if (hasUpdateSite) checkClass = "show";
  } else if (running == settings.LastAppVersion) {
    currentClass = "green";
  }
  FillPlaceholder(page, "%LAST_APP_VERSION_CLASS%", lastClass);
  FillPlaceholder(page, "%CHECK_APP_UPDATE_CLASS%", checkClass);
  FillPlaceholder(page, "%IS_APP_VERSION_CURRENT%", currentClass);
  // The program's site is the one its updates come from: with none set the row is hidden,
  // never filled with an address that leads nowhere.
  FillPlaceholder(page, "%APP_SITE_CLASS%", hasUpdateSite ? "show" : "hide");
  FillPlaceholder(page, "%APP_SITE_URL%", hasUpdateSite ? settings.UpdateSiteURL.c_str() : "");
}

}  // namespace InfoPages

namespace {

enum : unsigned {
  aboutTitle = 14,       // "О программе"
  dictionaryAbout = 15,  // "О словаре"
  dictionariesAbout = 16,
  settingsTitle = 18,
  helpTitle = 129,
};

StrEx russianString(unsigned id) { return CoreLib::loadLangString(id, CoreLib::LangRussian); }

// A page's name as the word input shows it, its stress to be found from the letters.
Word pageWord(unsigned id) {
  Word word(russianString(id).c_str());
  word.accent = word.isEmpty() ? CoreLib::kNoStress : CoreLib::kStressUndetermined;
  word.accent2 = word.accent3 = CoreLib::kNoStress;
  return word;
}

Word emptyWord() {
  Word word;
  word.accent = word.accent2 = word.accent3 = CoreLib::kNoStress;
  return word;
}

}  // namespace

void CDictView::BuildAboutPage() {
  SetCardKind(CardKind::aboutPage);
  StrEx page = InfoPages::LoadPage(InfoPages::aboutPage);
  InfoPages::FillAboutPage(page, GetAppSettings(), GetAppVersionString(),
                           GetHost().HasUpdateSite());
  card->SetPageHtml(page);
  GetToolBar()->SetTitle(UiString(helpTitle));
  SetInputWord(pageWord(aboutTitle));
  FocusCard();
}

void CDictView::BuildSettingsPage() {
  SetCardKind(CardKind::settingsPage);
  card->LoadPageResource(InfoPages::settingsPage);
  SetInputWord(emptyWord());
  GetToolBar()->SetTitle(UiString(settingsTitle).section('\n', 1, 1));
  FocusCard();

  const LyrvaneAppSettings& s = GetAppSettings();
  for (const InfoPages::FormCheck& check : InfoPages::kFormChecks)
    card->SetCheckBox(QString::fromLatin1(check.id), s.*check.setting);
  // With no update site there is nothing to check: the setting shows as unavailable.
  const QString updateCheck = QStringLiteral("IDC_CHECK_UPDATE_CHECK");
  const bool updates = GetHost().HasUpdateSite();
  if (!updates) card->SetCheckBox(updateCheck, false);
  card->EnableElement(updateCheck, updates);
  card->SetCheckBox(QStringLiteral("ID_PINNED"), s.IsPinnedWindow);
  card->EnableElement(QStringLiteral("IDC_COPY_FORMAT_COMBO"), s.IsCopyToClipboardEnabled);
  card->SetSelectIndex(QStringLiteral("IDC_COPY_FORMAT_COMBO"), s.WordListFormatForClipboard);
  card->SetSelectIndex(QStringLiteral("IDC_DEFAULT_QUALITY_COMBO"),
                       int(RhymeLib::RhymeSettings::instance().Quality.value));
}

void CDictView::RefreshAboutPage() {
  if (cardKind == CardKind::aboutPage) BuildAboutPage();
}

void CDictView::RefreshSettingsPage() {
  if (cardKind == CardKind::settingsPage) BuildSettingsPage();
}

bool CDictView::ShowDictionaryAbout(const StrEx& text) {
  SetCardKind(CardKind::aboutPage);
  GetToolBar()->SetTitle(GetViewTitle());
  card->ClearBody();
  StrEx html = GetDictionaryInfoHtml(text);
  // A description is the dictionary maker's HTML.
  CoreLib::removeActiveHtml(html);
  FixHtmlForLegacyBrowser(html);
  card->AppendHtml(html);
  SetInputWord(pageWord(dictionaryAbout));
  FocusCard();
  return true;
}

bool CDictView::IsDictionaryAboutShown() const {
  if (cardKind != CardKind::aboutPage) return false;
  const Word shown = GetWordEdit()->GetWord();
  return std::strcmp(shown.c_str(), russianString(dictionaryAbout).c_str()) == 0 ||
         std::strcmp(shown.c_str(), russianString(dictionariesAbout).c_str()) == 0;
}

bool CDictView::LeaveInfoPageImpl() {
  if (!IsInfoPageKind(cardKind)) return false;
  NavigateBack();
  tooltipPending = false;
  return true;
}

// Each setting takes the state the page reports for its control, never a toggle of what
// the program believes, so a click the program missed or a page out of step cannot turn
// a setting the wrong way.
void CDictView::ApplySettingsForm(const QString& id, int checked) {
  LyrvaneAppSettings& s = GetAppSettings();
  const auto reported = card->FormValues().find(id);
  const bool on = reported != card->FormValues().end() ? reported->checked : checked != 0;
  for (const InfoPages::FormCheck& check : InfoPages::kFormChecks) {
    if (id != QLatin1String(check.id)) continue;
    s.*check.setting = on;
    if (check.hookSwitch) GetHost().PublishHookSwitches();
    if (check.setting == &LyrvaneAppSettings::IsCopyToClipboardEnabled)
      card->EnableElement(QStringLiteral("IDC_COPY_FORMAT_COMBO"), on);
    return;
  }
  if (id == QLatin1String("ID_PINNED")) {
    // The main window pins itself; it is asked only when the page differs from it.
    if (s.IsPinnedWindow != on) GetHost().ExecuteFrameCommand(ViewCommand::pin);
  } else if (id == QLatin1String("IDC_COPY_FORMAT_COMBO")) {
    const int index = card->GetSelectIndex(id);
    if (index >= 0 && index < WordListClipboardFormat::unknown)
      s.WordListFormatForClipboard = WordListClipboardFormat(std::uint8_t(index));
  } else if (id == QLatin1String("IDC_DEFAULT_QUALITY_COMBO")) {
    const int index = card->GetSelectIndex(id);
    if (index == 0 || index == 1)
      RhymeLib::RhymeSettings::instance().Quality =
          PhoneticsLib::RhymeQualityLevel(std::uint8_t(index));
  }
}

void CDictView::OnPageButton(const QString& id) {
  if (id == QLatin1String("IDC_APP_UPDATE") || id == QLatin1String("IDC_CHECK_APP_UPDATE"))
    GetHost().ExecuteFrameCommand(ViewCommand::update);
}

StrEx CDictView::DescriptionCard(DictLib::DictInfo& info) {
  CoreLib::HtmlPage page;
  info.getInfoHtml(page, false);
  StrEx card = page.getHtml();
  // Our dictionaries keep their sources and the sources' notices in the comment: without
  // a description of its own, a card shows that, a paragraph for each block of lines.
  const StrEx& comment = info.getComment();
  const int end = card.reverseFind("</div>", -1);
  if (!info.getDescription().isEmpty() || comment.isEmpty() || end < 0) return card;
  std::string text(comment.c_str(), std::size_t(comment.length()));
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
    at = next + 2;
  }
  help += "</div>\n";
  card.insert(end, help.c_str());
  return card;
}

StrEx CDictView::MakeDictionaryTitle(const StrEx& title, const StrEx& comment) {
  StrEx text(title);
  if (!comment.isEmpty()) {
    text += ", ";
    text += comment;
  }
  return text;
}

void CDictView::SetupInfoCommands() {
  AddViewCommand(ViewCommand::help, [this] {
    // The dictionary's description shares the page kind; "?" there opens the help.
    if (cardKind == CardKind::aboutPage && !IsDictionaryAboutShown())
      NavigateBack();
    else
      BuildAboutPage();
  });
  AddViewCommand(ViewCommand::about, [this] {
    if (cardKind == CardKind::aboutPage) return;
    GetHost().ShowFromTray();
    BuildAboutPage();
  });
  AddViewCommand(ViewCommand::settings, [this] {
    if (cardKind == CardKind::settingsPage)
      NavigateBack();
    else
      BuildSettingsPage();
  });
  AddViewCommand(ViewCommand::dictionaryAbout, [this] {
    if (cardKind == CardKind::aboutPage)
      NavigateBack();
    else
      ShowDictionaryAbout(StrEx());
  });
  // The font size means nothing to the settings form, the stress display nothing to
  // either page.
  for (int command : {int(ViewCommand::fontLarger), int(ViewCommand::fontSmaller)})
    GetRouter().SetUpdateHandler(
        command, [this](CCmdUI& ui) { ui.Enable(cardKind != CardKind::settingsPage); });
  for (int command : {int(ViewCommand::accentMark), int(ViewCommand::accentColor)})
    GetRouter().SetUpdateHandler(command,
                                 [this](CCmdUI& ui) { ui.Enable(!IsInfoPageKind(cardKind)); });
}
