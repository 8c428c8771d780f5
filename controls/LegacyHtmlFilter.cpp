/*
 * Rewrites page HTML in place for an old embedded browser and for a missing "Wingdings 3" font.
 * The rewrites are fixed find/replace pairs applied in table order, plus anchors wrapped around
 * matching elements. The browser's age comes from its version number in the settings store, read
 * once per process.
 */
#include "controls/LegacyHtmlFilter.h"

#include <cstdio>

#include "controls/DrawUtils.h"
#include "corelib/HtmlText.h"
#include "corelib/RegistryValue.h"

namespace {

struct Replacement {
  const char* find;
  const char* replace;
};

// Characters and elements an old browser cannot show, in the order they are replaced.
constexpr Replacement kLegacyReplacements[] = {
    {"warning_24.png", "warning_24_bkg.png"},
    {"&#8201;", ""},
    {"&#8239;", ""},
    {"&#8194;", " "},
    {"&#10216;", "&lt;"},
    {"&#10217;", "&gt;"},
    {"&#10066;", "<SPAN class=\"Wingdings\">r</SPAN>"},
    {"&#65309;", " = "},
    {"<SPAN>&#9674;</SPAN>", "<SPAN class=\"Wingdings\">&#178;</SPAN>"},
    {"&#9674;", "<SPAN class=\"Wingdings\">&#178;</SPAN>"},
    {"&#9998;", "<SPAN class=\"Wingdings\">2</SPAN>"},
    {"&lArr;", "<SPAN class=\"Wingdings\">&#239;</SPAN>"},
    {"&rArr;", "<SPAN class=\"Wingdings\">&#240;</SPAN>"},
    {"&uArr;", "<SPAN class=\"Wingdings\">&#241;</SPAN>"},
    {"&dArr;", "<SPAN class=\"Wingdings\">&#242;</SPAN>"},
    {"<ABBR ", "<SPAN "},
    {"</ABBR>", "</SPAN>"},
    {"<a msg=", "<a href='#' msg="},
    {"<a id=", "<a href='#' msg="},
    {"<A msg=", "<A href='#' msg="},
    {"<A id=", "<A href='#' msg="},
};

// The table arrows written with "Wingdings 3" letters, as the arrows themselves (white
// leftwards and rightwards arrows) when that font is missing.
constexpr Replacement kArrowReplacements[] = {
    {"<SPAN>`</SPAN></TD>", "<SPAN>&#8678;</SPAN></TD>"},
    {"<SPAN>a</SPAN></TD>", "<SPAN>&#8680;</SPAN></TD>"},
};

// True when the StrEx replace reports more than zero replacements.
bool replaceAll(CoreLib::StrEx& text, const Replacement& r) {
  return text.replace(r.find, r.replace) > 0;
}

// Wraps every matching element in "<A href='#'>" ... "</A>".
void wrapInAnchors(CoreLib::StrEx& text, const char* tag, const char* classes) {
  CoreLib::HtmlElement query(tag, classes, 0);
  CoreLib::HtmlElement found;
  while (CoreLib::findHtmlElement(text, query, found)) {
    static const char kOpen[] = "<A href='#'>";
    text.insert(found.start + found.length, "</A>");
    text.insert(found.start, kOpen);
    // The next search starts just past the inserted "</A>". For example, an element at 10 with
    // length 7 now spans 22..29 after the 12-character opening tag, its "</A>" ends at 33, and 10
    // + 7 + 12 + 4 = 33. Without this step the loop would find the same element again forever.
    query.start = found.start + found.length + int(sizeof(kOpen) - 1) + 4;
  }
}

}  // namespace

bool GetInternetExplorerVersion(unsigned& major, unsigned& minor, unsigned& build,
                                unsigned& revision) {
  CoreLib::RegistryValue value(u"Software\\Microsoft\\Internet Explorer\\Version", u"", true,
                               Platform::RegistryRoot::localMachine);
  const std::u16string text = value.get();
  // An empty value or one longer than 256 characters is treated as unreadable.
  if (text.empty() || text.size() > 256) return false;
  // Each UTF-16 unit is narrowed to a char by plain conversion, which is enough for a value
  // written in digits and dots.
  std::string narrow(text.begin(), text.end());
  unsigned parts[4] = {0, 0, 0, 0};
  // One number is enough. Missing parts keep 0, so "11.0" gives 11, 0, 0, 0.
  if (std::sscanf(narrow.c_str(), "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]) < 1)
    return false;
  major = parts[0];
  minor = parts[1];
  build = parts[2];
  revision = parts[3];
  return true;
}

bool IsModernInternetExplorer() {
  // The lambda runs once, on the first call. Later calls return the cached answer, even if the
  // stored version changes.
  static const bool modern = [] {
    unsigned major = 0, minor = 0, build = 0, revision = 0;
    if (!GetInternetExplorerVersion(major, minor, build, revision)) return true;
    return major > 6;
  }();
  return modern;
}

bool FixHtmlForLegacyBrowser(CoreLib::StrEx& text) {
  // Returning early on empty text avoids reading the version and asking about the font at all.
  if (text.isEmpty()) return false;
  return FixHtmlForLegacyBrowser(text, IsModernInternetExplorer(),
                                 FontUtils::Instance().IsFontInstalled("Wingdings 3"));
}

bool FixHtmlForLegacyBrowser(CoreLib::StrEx& text, bool modernBrowser, bool wingdings3Installed) {
  if (text.isEmpty()) return false;
  bool changed = false;
  if (!modernBrowser) {
    // The whole table runs in order. The entry with the SPAN-wrapped character comes before the
    // bare one, so the wrapped form is replaced as a unit first. Each entry sees the output of
    // those before it.
    for (const Replacement& r : kLegacyReplacements) changed |= replaceAll(text, r);
    // Anchors are added only to pages holding an entry DIV. Their insertion does not set changed.
    if (text.find("<DIV class=\"Entry") >= 0) {
      wrapInAnchors(text, "B", "");
      wrapInAnchors(text, "SPAN", "Headword");
    }
  }
  if (!wingdings3Installed)
    for (const Replacement& r : kArrowReplacements) changed |= replaceAll(text, r);
  return changed;
}
