// The information pages' templates: loading them, filling the about page's version block,
// and the settings form's check boxes. The dictionary view shows them in its card.
#include "views/InfoPages.h"

#include "appdata/AppSettings.h"
#include "appdata/AppVersion.h"
#include "controls/LegacyHtmlFilter.h"
#include "corelib/HtmlText.h"

using CoreLib::StrEx;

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
