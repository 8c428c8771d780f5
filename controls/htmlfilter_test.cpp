// The HTML text functions of the HTML view, without a browser: the old-browser filter,
// the browser version it reads, and cutting an element out of a text.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "controls/HtmlWordListCtrl.h"
#include "controls/LegacyHtmlFilter.h"
#include "platform/Registry.h"
#include "platform/TempDirTesting.h"

namespace {

// modern and wingdings3 are passed to the filter as they stand. changed is the return value the
// case expects.
struct FilterCase {
  const char* name;
  bool modern;
  bool wingdings3;
  const char* in;
  const char* out;
  bool changed;
};

// Rewrites happen only with modern false, except the arrow case, which depends only on wingdings3
// being false. In the entry case anchors are added to the text, yet the expected return is false.
const FilterCase kFilterCases[] = {
    {"old browser drops a thin space", false, true, "a&#8201;b", "ab", true},
    {"modern browser changes nothing", true, true, "a&#8201;b <ABBR title='x'>y</ABBR>",
     "a&#8201;b <ABBR title='x'>y</ABBR>", false},
    {"abbr becomes span", false, true, "<ABBR title='x'>y</ABBR>", "<SPAN title='x'>y</SPAN>",
     true},
    {"anchor id becomes msg with href", false, true, "<a id='w1'>x</a>",
     "<a href='#' msg='w1'>x</a>", true},
    {"angle brackets", false, true, "&#10216;x&#10217;", "&lt;x&gt;", true},
    {"lozenge in a span first", false, true, "<SPAN>&#9674;</SPAN>&#9674;",
     "<SPAN class=\"Wingdings\">&#178;</SPAN><SPAN class=\"Wingdings\">&#178;</SPAN>", true},
    // Anchors around bold words and headwords of entries do not count as a change.
    {"entry words wrapped", false, true,
     "<DIV class=\"Entry\"><B>w</B> <SPAN class=\"Headword\">h</SPAN></DIV>",
     "<DIV class=\"Entry\"><A href='#'><B>w</B></A> <A href='#'><SPAN "
     "class=\"Headword\">h</SPAN></A></DIV>",
     false},
    {"no entry, no anchors", false, true, "<B>w</B>", "<B>w</B>", false},
    {"missing font: arrows", true, false, "<TD><SPAN>`</SPAN></TD><TD><SPAN>a</SPAN></TD>",
     "<TD><SPAN>&#8678;</SPAN></TD><TD><SPAN>&#8680;</SPAN></TD>", true},
    {"empty text", false, false, "", "", false},
};

// The filter rewrites text in place and returns whether it counts the text as changed, which need
// not match whether the text differs.
TEST(LegacyHtmlFilter, Rewrites) {
  for (const FilterCase& c : kFilterCases) {
    CoreLib::StrEx text(c.in);
    EXPECT_EQ(FixHtmlForLegacyBrowser(text, c.modern, c.wingdings3), c.changed) << c.name;
    EXPECT_STREQ(text.c_str(), c.out) << c.name;
  }
}

// The settings store is moved to a fresh temporary file so the version values written below land
// only there. The old path is restored at the end.
TEST(LegacyHtmlFilter, BrowserVersionFromTheSettingsStore) {
  const std::string store = Platform::registryFile();
  Platform::Testing::TempDir dir("lyrvane_browser_version_");
  Platform::setRegistryFile(dir.path("Lyrvane.registry"));
  unsigned v[4] = {0, 0, 0, 0};
  EXPECT_FALSE(GetInternetExplorerVersion(v[0], v[1], v[2], v[3])) << "no value stored";
  // Read once per process, and no test stores an old browser: an unreadable version is a
  // modern browser's.
  EXPECT_TRUE(IsModernInternetExplorer());

  struct VersionCase {
    std::u16string text;
    bool read;
    std::array<unsigned, 4> parts;
  };
  // Missing parts read as 0: "6.0.2900" gives {6,0,2900,0} and "9" gives {9,0,0,0}. An empty text,
  // a word, or a 257-digit run is not read.
  const VersionCase cases[] = {
      {u"11.0.9600.19596", true, {11, 0, 9600, 19596}},
      {u"6.0.2900", true, {6, 0, 2900, 0}},
      {u"9", true, {9, 0, 0, 0}},
      {u"", false, {}},
      {u"version", false, {}},
      {std::u16string(257, u'7'), false, {}},
  };
  for (const VersionCase& c : cases) {
    ASSERT_TRUE(Platform::writeRegistryValue(Platform::RegistryRoot::localMachine,
                                             u"Software\\Microsoft\\Internet Explorer", u"Version",
                                             c.text));
    // Zeroed before each case, so an unread version must leave exactly {0,0,0,0}.
    v[0] = v[1] = v[2] = v[3] = 0;
    // A narrow copy used only for the failure message; every character in the cases is ASCII.
    const std::string text(c.text.begin(), c.text.end());
    EXPECT_EQ(GetInternetExplorerVersion(v[0], v[1], v[2], v[3]), c.read) << text;
    // An unreadable version leaves the numbers as they were.
    EXPECT_EQ((std::array<unsigned, 4>{v[0], v[1], v[2], v[3]}), c.parts) << text;
  }
  Platform::setRegistryFile(store);
}

struct ExtractCase {
  const char* name;
  const char* text;
  int from;
  const char* tag;
  int length;  // 0: nothing found
  int pos;     // the element's start after the call
  const char* content;
  const char* attributes;
};

// length spans the whole element, from its '<' to the closing tag's '>'. In "x<body>a</body>y"
// that is 6+1+7=14 at pos 1. A nested div ends at the first "</div>", which gives 17 and content
// "<div>a". Searching "<b>1</b><b>2</b>" from offset 1 finds the second element at 8.
const ExtractCase kExtractCases[] = {
    {"bare tag", "x<body>a</body>y", 0, "body", 14, 1, "a", ""},
    {"tag with attributes", "<body class='k'>a</body>", 0, "body", 24, 0, "a", "class='k'"},
    {"a '<' before the '>'", "<body class=<x>a</body>", 0, "body", 0, 0, "", ""},
    {"nested ends at the first closing tag", "<div><div>a</div>b</div>", 0, "div", 17, 0, "<div>a",
     ""},
    {"second of two from offset 1", "<b>1</b><b>2</b>", 1, "b", 8, 8, "2", ""},
    {"no closing tag", "<b>1", 0, "b", 0, -1, "", ""},
    {"case-sensitive", "<BODY>a</BODY>", 0, "body", 0, 0, "", ""},
};

TEST(ExtractHtmlElement, Table) {
  for (const ExtractCase& c : kExtractCases) {
    CoreLib::StrEx text(c.text), content, attributes;
    int pos = c.from;
    // With the last argument false, the text is left as it was.
    EXPECT_EQ(ExtractHtmlElementAt(text, pos, c.tag, content, attributes, false), c.length)
        << c.name;
    // pos is checked when an element is found, or when the case expects -1 for a missing closing
    // tag. Other misses leave pos unchecked.
    if (c.length > 0 || c.pos < 0) {
      EXPECT_EQ(pos, c.pos) << c.name;
    }
    if (c.length > 0) {
      EXPECT_STREQ(content.c_str(), c.content) << c.name;
      EXPECT_STREQ(attributes.c_str(), c.attributes) << c.name;
    }
  }
  CoreLib::StrEx text("a<p>b</p>c"), content, attributes;
  // With the last argument true, the element is cut out of the text: "a<p>b</p>c" becomes "ac". An
  // empty tag name finds nothing.
  EXPECT_TRUE(ExtractHtmlElement(text, "p", content, attributes, true));
  EXPECT_STREQ(text.c_str(), "ac");
  EXPECT_FALSE(ExtractHtmlElement(text, "", content, attributes, true));
}

}  // namespace
