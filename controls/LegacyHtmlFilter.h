// Rewrites of card and page HTML for an old embedded browser (major version 6 and below)
// that cannot draw some characters, ignores ABBR and needs anchors with an href to
// react to clicks; and, on any browser, the two table arrows drawn from the font
// "Wingdings 3" when that font is missing. A current engine never needs the old-browser
// rewrites; they stay for pages that say they are shown by an old one.
#pragma once

#include "corelib/StrEx.h"

// The browser version of the settings store ("Software\Microsoft\Internet Explorer",
// value "Version", machine root) as four numbers; false when it cannot be read.
bool GetInternetExplorerVersion(unsigned& major, unsigned& minor, unsigned& build,
                                unsigned& revision);
// Whether the browser is above major version 6; true when the version cannot be read.
// Read once per process.
bool IsModernInternetExplorer();
// True when anything was replaced (the anchors wrapped around bold words and headwords
// of an old browser's cards do not count). An empty text gives false.
bool FixHtmlForLegacyBrowser(CoreLib::StrEx& text);
// The same with the browser's age and the font's presence given.
bool FixHtmlForLegacyBrowser(CoreLib::StrEx& text, bool modernBrowser, bool wingdings3Installed);
