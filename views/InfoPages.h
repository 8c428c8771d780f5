// The information pages' templates (the about page, the settings form): loading them,
// filling their placeholders, and what the settings form's controls stand for.
#pragma once

#include "appdata/AppSettings.h"
#include "corelib/StrEx.h"

namespace InfoPages {

enum : unsigned {
  aboutPage = 1018,
  settingsPage = 1022,
  rhymeStartPage = 1023,
  rhymeMessage = 1024,
};

// The HTML resource as the card shows it: Windows-1251 with references for the rest,
// adapted for the browser. Empty when there is no such resource.
CoreLib::StrEx LoadPage(unsigned id);

// Replaces every `placeholder` in the page by the text, taken literally (HTML-escaped),
// so a word or a value from outside can never add markup. The count replaced.
int FillPlaceholder(CoreLib::StrEx& page, const char* placeholder, const char* text);

// The about page's version block: the version without its build number, the newest
// version known when it is newer, the update check offered when an update site is set and
// the last check lies 5 minutes or more back, else the running version marked current when
// it is the newest. `running` is the program's four-part version.
void FillAboutPage(CoreLib::StrEx& page, const LyrvaneAppSettings& settings,
                   const CoreLib::StrEx& running, bool hasUpdateSite);

// A check box of the settings form and the setting it shows. The pin check box is not
// among them: the main window keeps the window on top itself.
struct FormCheck {
  const char* id;
  bool LyrvaneAppSettings::*setting;
  bool hookSwitch;  // one of the key chords the hook library watches
};
extern const FormCheck kFormChecks[7];

}  // namespace InfoPages
