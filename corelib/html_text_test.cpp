/*
 * Tests the HTML text helpers and the cleaner that removes active content. Helpers covered are tag
 * builders, class attributes and class lists, element search, entity decoding, wide text, URL
 * decoding, file URLs, resources, language strings, CSS, and the escaper's two modes. Each cleaner
 * case gives input, expected output and whether anything was removed. The last two tests pass a
 * file of hostile cases and the fuzz seeds to a separate walker, whose fault text must come back
 * empty.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "corelib/ActiveHtml.h"
#include "corelib/HtmlText.h"
#include "corelib/Shell.h"
#include "fuzz/HtmlCleanWalk.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib;
using namespace CoreLib::literals;

TEST(HtmlTextTest, TagsAndClassAttributes) {
  EXPECT_STREQ(htmlOpenTag("b"), "<b>");
  EXPECT_STREQ(htmlOpenTagStart("b"), "<b ");
  EXPECT_STREQ(htmlEmptyTag("br"), "<br/>");
  EXPECT_STREQ(htmlCloseTag("b"), "</b>");
  EXPECT_EQ(countHtmlTags("<b>x</b><b class='y'>z</b><b/><br><B>", "b"), 3);
  EXPECT_STREQ(htmlClassAttribute("a b"), " class='a b'");
  EXPECT_STREQ(htmlClassAttribute(""), "");

  // Only a whole attribute named class counts, so subclass= is skipped. Values may be
  // single-quoted, double-quoted or bare up to a blank. An unclosed quote, nothing after =, or an
  // empty value all count as not found and leave value empty.
  const struct {
    const char* tag;
    bool found;
    const char* value;
  } cases[] = {
      {"div id=a class='x y'", true, "x y"},
      {"div subclass=a class=b", true, "b"},
      {"div class='x", false, ""},
      {"class=\"q\" id=1", true, "q"},
      {"div class=plain id=2", true, "plain"},
      {"div class=", false, ""},
      {"div class=''", false, ""},
      {"div id=1", false, ""},
  };
  for (const auto& c : cases) {
    StrEx value;
    EXPECT_EQ(getHtmlClassAttribute(c.tag, value), c.found) << c.tag;
    EXPECT_STREQ(value, c.value) << c.tag;
  }

  StrEx classes;
  int end = 0;
  // The start index points at the '<'. end lands just past the '>': in "ab<div class='k'>c" the
  // '>' sits at 16, so end is 17. An unclosed tag gives false and end -1.
  EXPECT_TRUE(readTagClasses("ab<div class='k'>c", 2, classes, end));
  EXPECT_STREQ(classes, "k");
  EXPECT_EQ(end, 17);
  EXPECT_FALSE(readTagClasses("<div class='k'", 0, classes, end));
  EXPECT_EQ(end, -1);

  // One row needs no attribute, and zero rows are rejected.
  EXPECT_STREQ(rowspanAttribute(1), "");
  EXPECT_STREQ(rowspanAttribute(3), " rowspan=3");
  EXPECT_THROW(rowspanAttribute(0), std::invalid_argument);
  StrEx spaced("a b  c");
  // Every blank is replaced, and false means there was none.
  EXPECT_TRUE(spacesToNbsp(spaced));
  EXPECT_STREQ(spaced, "a&nbsp;b&nbsp;&nbsp;c");
  EXPECT_FALSE(spacesToNbsp(spaced));
}

TEST(HtmlTextTest, ClassLists) {
  StrEx list("a b");
  // Only classes not already present are added, compared without case, so "B" matches "b". Text of
  // blanks alone adds nothing, while into an empty list the text is copied as it is, runs of
  // blanks included.
  addHtmlClasses(list, "B c");
  EXPECT_STREQ(list, "a b c");
  addHtmlClasses(list, "  ");
  EXPECT_STREQ(list, "a b c");
  StrEx empty;
  addHtmlClasses(empty, "x  y");
  EXPECT_STREQ(empty, "x  y");

  // Every required class must be present as a whole name, in any case or order; no required
  // classes always holds.
  EXPECT_TRUE(hasHtmlClasses("wordlist inLine mark", "MARK wordlist"));
  EXPECT_FALSE(hasHtmlClasses("wordlist", "wordlist x"));
  EXPECT_FALSE(hasHtmlClasses("ab", "a b"));  // shorter than the required text
  EXPECT_TRUE(hasHtmlClasses("x", ""));

  StrEx remove("a  b c b");
  // Only the first match goes, together with the blanks around it, so "a  b c b" becomes "a c b".
  removeHtmlClasses(remove, "b");
  EXPECT_STREQ(remove, "a c b");
  removeHtmlClasses(remove, "");
  EXPECT_STREQ(remove, "a c b");

  const char* names[] = {"one", "Two", "three"};
  // Returns the index of the first name equal without case, or -1.
  EXPECT_EQ(findStringNoCase("TWO", names, 3), 1);
  EXPECT_EQ(findStringNoCase("four", names, 3), -1);
}

TEST(HtmlTextTest, FindsNestedElements) {
  StrEx text("<p>x</p><div class='x'><div>i</div>o</div><div class='y z'>q</div>");
  HtmlElement found;
  // The third argument is where the search starts. The match spans up to its own closing tag, past
  // the nested div, and reports the element's start and length and its content's start and length.
  ASSERT_TRUE(findHtmlElement(text, HtmlElement("div", "x", 0), found));
  EXPECT_EQ(found.start, 8);
  EXPECT_EQ(std::string(text.c_str() + found.contentStart, found.contentLength), "<div>i</div>o");
  EXPECT_EQ(std::string(text.c_str() + found.start, found.length),
            "<div class='x'><div>i</div>o</div>");
  EXPECT_STREQ(found.classes, "x");

  // Tag names match without case, and a class matches when it is one of the element's classes.
  ASSERT_TRUE(findHtmlElement(text, HtmlElement("DIV", "z", 0), found));
  EXPECT_EQ(std::string(text.c_str() + found.contentStart, found.contentLength), "q");
  EXPECT_FALSE(findHtmlElement(text, HtmlElement("div", "w", 0), found));

  // Starting at 9 skips the outer div at 8, so the inner one is found.
  ASSERT_TRUE(findHtmlElement(text, HtmlElement("div", "", 9), found));  // the inner div
  EXPECT_EQ(std::string(text.c_str() + found.start, found.length), "<div>i</div>");

  ASSERT_TRUE(findHtmlElement(text, HtmlElement("", "y", 0), found));  // any element
  EXPECT_STREQ(found.tag, "div");
  EXPECT_EQ(std::string(text.c_str() + found.contentStart, found.contentLength), "q");

  StrEx upper("<DIV Class='a'>t</Div>");
  EXPECT_TRUE(findHtmlElement(upper, HtmlElement("div", "", 0), found));
  // An element with no closing tag is not found.
  EXPECT_FALSE(findHtmlElement("<div>open", HtmlElement("div", "", 0), found));
}

TEST(HtmlTextTest, UnwrapsRemovesAndCuts) {
  StrEx a("a<b>c</b>d"), b("a<b>c</b>d");
  // Unwrapping keeps the content; removing drops it together with the tags.
  EXPECT_TRUE(unwrapHtmlElements(a, "b", ""));
  EXPECT_STREQ(a, "acd");
  EXPECT_TRUE(removeHtmlElements(b, "b", ""));
  EXPECT_STREQ(b, "ad");
  StrEx nested("x <i>1<i>2</i></i> <i>3</i> y");
  // Nested elements of the same tag go as one, and the blanks left behind collapse to one.
  EXPECT_TRUE(removeHtmlElements(nested, "i", ""));
  EXPECT_STREQ(nested, "x y");
  StrEx none("  a  b ");
  // Even with nothing removed, blanks are trimmed and collapsed, though the result is false.
  EXPECT_FALSE(removeHtmlElements(none, "i", ""));
  EXPECT_STREQ(none, "a b");

  StrEx text("x[a]y[b]");
  int pos = 2;
  // Searching from 2 finds the second pair, and pos becomes the index of its '[', 5.
  EXPECT_STREQ(extractBetween(text, pos, "[", "]", false, false), "b");
  EXPECT_EQ(pos, 5);
  pos = 0;
  // The fourth argument cuts the match from the text, and the fifth keeps the markers when
  // cutting, so "[]" stays. Without the fifth, "y[b]" goes whole.
  EXPECT_STREQ(extractBetween(text, pos, "[", "]", true, true), "a");
  EXPECT_EQ(pos, 2);
  EXPECT_STREQ(text, "x[]y[b]");
  pos = 0;
  EXPECT_STREQ(extractBetween(text, pos, "y", "]", true, false), "[b");
  EXPECT_STREQ(text, "x[]");
  EXPECT_STREQ(extractBetween(text, pos, "(", ")", true, false), "");
  // A missing marker gives an empty result and pos -1.
  EXPECT_EQ(pos, -1);
  // The smaller non-negative position wins, and -1 counts as absent.
  EXPECT_EQ(nearerPosition(-1, 4), 4);
  EXPECT_EQ(nearerPosition(3, 4), 3);
  EXPECT_EQ(nearerPosition(-1, -1), -1);
}

TEST(HtmlTextTest, DecodesEntities) {
  const struct {
    const char* in;
    const char* out;
    bool changed;
  } cases[] = {
      {"a&amp;b", "a&b", true},
      {"&lt;i&gt; &quot;q&quot;", "<i> \"q\"", true},
      {"a & b", "a & b", false},
      {"&nbsp;x", "&nbsp;x", false},
      {"&#1234;", "?", true},
      {"a&#8200;b&#x2008;c", "a b c", true},
      {"x&#x301;y&#769;", "x'y'", true},
      {"&#12", "&#12", false},
      {"plain", "plain", false},
  };
  for (const auto& c : cases) {
    StrEx s(c.in);
    EXPECT_EQ(decodeHtmlEntities(s), c.changed) << c.in;
    EXPECT_STREQ(s, c.out) << c.in;
  }
  StrEx sea("мо&#769;ре"_w);
  EXPECT_TRUE(decodeHtmlEntities(sea));
  EXPECT_STREQ(sea, "мо'ре"_w);

  StrEx out;
  EXPECT_TRUE(decodeNamedEntity("&gt;", out));
  // Decoded text is appended to out, and an unknown name is copied through unchanged.
  EXPECT_FALSE(decodeNamedEntity("&bogus;", out));
  EXPECT_STREQ(out, ">&bogus;");
}

TEST(HtmlTextTest, WideTextToHtml) {
  // The combining mark is written as a numeric reference. The other space stays a reference unless
  // the flag is true. A character outside the basic plane becomes one reference for the whole code
  // point.
  EXPECT_STREQ(wideToHtml(u"мо\u0301ре?", false), "мо&#769;ре?"_w);
  EXPECT_STREQ(wideToHtml(u"a\u2008b", false), "a&#8200;b");
  EXPECT_STREQ(wideToHtml(u"a\u2008b", true), "a b");
  EXPECT_STREQ(wideToHtml(u"\U0001F600", false), "&#128512;");
  // In plain text the combining mark becomes an apostrophe, a character with no single-byte form
  // becomes '?', and references are decoded.
  EXPECT_STREQ(wideToAnsiText(u"мо\u0301ре\u4E00\u2008&amp;"), "мо'ре? &"_w);
  std::u16string wide;
  EXPECT_EQ(assignBstr(StrEx("ёлка"_w), wide), u"ёлка");
  EXPECT_EQ(toBstr(StrEx()), u"");
}

TEST(HtmlTextTest, UrlDecodingTakesExactlyTwoHexDigits) {
  const std::pair<const char*, const char*> cases[] = {
      {"%41%4a%4A", "AJJ"}, {"%zz", "%zz"},   {"%4", "%4"},
      {"%+1x", "%+1x"},     {"% 1x", "% 1x"}, {"%0x1", "%0x1"},
      {"a%", "a%"},         {"%%41", "%A"},   {"%E5%F1", "\xE5\xF1"},
  };
  // "%%41" gives "%A": the first '%' fails, since '%' is no hex digit, and the scan resumes at the
  // next character. A sign, a blank or a 0x prefix also fails, and bytes above 0x7F come out as
  // raw bytes.
  for (auto [in, out] : cases) EXPECT_STREQ(urlDecode(in), out) << in;
}

TEST(HtmlTextTest, FileUrlsAndResources) {
  // Backslashes become slashes; blanks, '#' and non-ASCII letters become percent-encoded UTF-8
  // bytes. Relative and empty paths are resolved against the module directory.
  EXPECT_STREQ(pathToFileUrl(u"\\dir\\a.css"), "file:///dir/a.css");
  EXPECT_STREQ(pathToFileUrl(u"/my dir/ё#1.css"), "file:///my%20dir/%D1%91%231.css");
  std::u16string folder = getModuleDirectory();
  EXPECT_EQ(toBstr(pathToFileUrl(u"main.css")), u"file://" + folder + u"/main.css");
  EXPECT_EQ(toBstr(pathToFileUrl(u"")), u"file://" + folder + u"/");

  using namespace std::string_literals;
  // The encoding is judged from the bytes: byte-order marks, or zero bytes between ASCII
  // characters, choose UTF-16 or UTF-8; other text is read as single-byte. An unknown resource id
  // gives an empty string.
  EXPECT_EQ(decodeHtmlResource("\xFF\xFE<\0a\0"s), u"<a");
  EXPECT_EQ(decodeHtmlResource("<\0h\0T\0m\0L\0>\0"s), u"<hTmL>");
  EXPECT_EQ(decodeHtmlResource("\xEF\xBB\xBF\xD1\x91"s), u"ё");
  EXPECT_EQ(decodeHtmlResource("<html>\xB8</html>"s), u"<html>ё</html>");
  EXPECT_EQ(loadHtmlResource(999999), u"");
}

TEST(HtmlTextTest, LanguageStringsAndCss) {
  EXPECT_STREQ(loadLangString(135, LangRussian), "Software\\Lyrvane\\");
  EXPECT_EQ(loadLangString(65000, LangRussian).length(), 255);
  EXPECT_STREQ(loadLangString(65000, LangEnglish), "");  // the twin at 65001 is missing
  EXPECT_STREQ(loadLangString(65000, LangUkrainian), "");

  FontDescription font;
  font.height = -13;
  font.faceName = u"Times 'New'";
  font.weight = 700;
  font.italic = font.underline = font.strikeOut = true;
  // The negative height becomes its magnitude in px. Quotes in the face name are escaped with a
  // backslash, and underline and strike-out each get their own text-decoration.
  EXPECT_STREQ(fontToCss(font),
               "font-size:13px;font-family:'Times \\'New\\'';font-weight:700;"
               "font-style:italic;text-decoration:underline;text-decoration:line-through;");
  // The value's bytes are written in reverse order, so the low byte FF comes first.
  EXPECT_STREQ(colorToHtml(0x0800FF), "#ff0008");
}

// The one escaper of the engine, in its two modes: markup the caller means (character
// references pass) and literal text (a user's value: everything that could be markup).
TEST(HtmlTextTest, EscapesMarkupAndLiteralText) {
  struct Case {
    const char* text;
    const char* keepingReferences;
    const char* literal;
  };
  // With references kept, &nbsp;, numeric references and &lt; pass untouched and the single quote
  // is left alone. In literal mode every '&' is escaped and the single quote becomes &#39;.
  const Case cases[] = {
      {"a < b > c", "a &lt; b &gt; c", "a &lt; b &gt; c"},
      {"say \"hi\"", "say &quot;hi&quot;", "say &quot;hi&quot;"},
      {"it's", "it's", "it&#39;s"},
      {"R&D", "R&amp;D", "R&amp;D"},
      {"a&nbsp;b &#769; &#x301;", "a&nbsp;b &#769; &#x301;", "a&amp;nbsp;b &amp;#769; &amp;#x301;"},
      {"<script>x='&lt;'</script>", "&lt;script&gt;x='&lt;'&lt;/script&gt;",
       "&lt;script&gt;x=&#39;&amp;lt;&#39;&lt;/script&gt;"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(CoreLib::htmlEscape(c.text).c_str(), c.keepingReferences) << c.text;
    EXPECT_STREQ(CoreLib::htmlEscape(c.text, false).c_str(), c.literal) << c.text;
  }
  // A null pointer gives an empty string.
  EXPECT_STREQ(CoreLib::htmlEscape(nullptr).c_str(), "");
}

struct ActiveCase {
  const char* name;
  const char* in;
  const char* out;
  bool removes;  // something was taken out
};

// What a dictionary's stylesheet could write to run script or cover the page, in the
// spellings a browser still reads as such; and card HTML of ours, which keeps everything
// and is only written in the cleaner's one spelling.
const ActiveCase kActiveCases[] = {
    {"card html", "<div class='Entry' id='e1'><b>w</b> <a msg='x' href='#'>one</a></div>",
     "<div class=\"Entry\" id=\"e1\"><b>w</b> <a msg=\"x\" href=\"#\">one</a></div>", false},
    {"handler after a slash is a value", "<img src=x/onerror=alert(1)>",
     "<img src=\"x/onerror=alert(1)\">", false},
    {"error handler", "<img src=x onerror=\"alert(1)\">", "<img src=\"x\">", true},
    {"handler written in capitals, slash before it", "<IMG/ONERROR='a()' src='p.png'>",
     "<img src=\"p.png\">", true},
    {"'>' inside a quoted value", "<b title='a>b' onclick='x()'>w</b>", "<b title=\"a>b\">w</b>",
     true},
    {"quote inside a value", "<b title='say \"hi\"'>w</b>", "<b title=\"say &quot;hi&quot;\">w</b>",
     false},
    {"script element with content", "a<script>alert(1)</script>b", "ab", true},
    {"script closing tag in capitals", "a<SCRIPT type=x>1</SCRIPT >b", "ab", true},
    {"unclosed script drops the rest", "a<script>alert(1)", "a", true},
    {"escaped inner script", "<script><!--<script></script>x--></script>y", "y", true},
    {"svg goes whole", "<svg onload=f()><script>f()</script></svg>w", "w", true},
    {"frame with a document", "<iframe srcdoc='<script>f()</script>'></iframe>x", "x", true},
    {"refresh", "<meta http-equiv='refresh' content='0;url=http://x'>w", "w", true},
    {"script address", "<a href=' JaVaScRiPt:f()'>w</a>", "<a>w</a>", true},
    {"script address in references", "<a href='&#106;ava&#x09;script&colon;f()'>w</a>", "<a>w</a>",
     true},
    {"outside address stays", "<a href='https://example.org/?a=1&amp;b=2'>w</a>",
     "<a href=\"https://example.org/?a=1&amp;b=2\">w</a>", false},
    {"picture data stays", "<img src='data:image/png;base64,AA=='>",
     "<img src=\"data:image/png;base64,AA==\">", false},
    {"comments go", "a<!-- <b>x</b> -->b", "ab", true},
    {"comment closed at once", "<!--><img src=x onerror=f()>-->", "<img src=\"x\">-->", true},
    {"comment closed at once by '->'", "<!---><img onerror=f()>", "<img>", true},
    {"comment closed by '--!>'", "<!-- a --!><img onerror=f()>", "<img>", true},
    {"comment in a style sheet is text", "<style><!--</style><img src=x onerror=f()>-->",
     "<style></style><img src=\"x\">-->", true},
    {"comment in a title is text", "<title><!--</title><b onclick=f()>w</b>-->", "<b>w</b>-->",
     true},
    {"CDATA ends foreign content's text", "<svg><![CDATA[<!--]]><img src=x onerror=f()>-->",
     "<img src=\"x\">-->", true},
    {"a lone '<' is text", "a < b <3", "a &lt; b &lt;3", false},
    {"a '<' before a dropped element stays text", "<<script></script>img onerror=f()>",
     "&lt;img onerror=f()>", true},
    {"overlay style", "<a href='#' style='color:red; position:fixed; z-index:99999'>w</a>",
     "<a href=\"#\" style=\"color:red;\">w</a>", true},
    {"overlay in a style sheet", "<style>a{color:red;p\\6f sition:absolute}@import 'x';</style>",
     "<style>a{color:red;}</style>", true},
    {"a url that ends before its parenthesis does",
     "<style>a{b:url(a(b);position:fixed;)}</style>", "<style>a{b:url(a(b);)}</style>", true},
    {"rules outside any block", "<style>.x;position:fixed}}b{color:red}</style>",
     "<style>b{color:red}</style>", true},
    {"forms and frames lose their tags", "<form action=x><input value=1>w</form>", "w", true},
    {"a name only on an anchor", "<a name=n>w</a><img name=body src=p.png>",
     "<a name=\"n\">w</a><img src=\"p.png\">", true},
    {"text without tags", "a &amp; b", "a &amp; b", false},
};

TEST(ActiveHtml, RemovesScriptAndHandlers) {
  for (const ActiveCase& c : kActiveCases) {
    // Both the flag and the exact text are checked. Attributes come back double-quoted with inner
    // quotes as &quot;, and tags come back in lower case, so a card that loses nothing may still
    // be respelled while reporting false.
    StrEx text(c.in);
    EXPECT_EQ(removeActiveHtml(text), c.removes) << c.name;
    EXPECT_STREQ(text.c_str(), c.out) << c.name;
  }
}

// Every case of the hostile set, cleaned, holds no live markup by a scanner of its own,
// and cleans to itself.
TEST(ActiveHtml, HostileSetLeavesNothingLive) {
  const auto cases = fuzzwalk::readHtmlCases(LYRVANE_TESTDATA_DIR "/hostile_html.txt");
  // Requiring at least 30 cases keeps a file read as empty from passing.
  ASSERT_GE(cases.size(), 30u);
  for (const auto& [name, html] : cases) {
    const auto r =
        fuzzwalk::walkHtmlClean(reinterpret_cast<const std::uint8_t*>(html.data()), html.size());
    // The cleaned output is printed beside the fault.
    EXPECT_EQ(r.fault, "") << name << ": " << r.out;
  }
}

// The fuzz target's seeds, run through the same walk.
TEST(ActiveHtml, FuzzSeedsKeepThePromises) {
  std::vector<std::filesystem::path> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(LYRVANE_TESTDATA_DIR) / "htmlclean_seeds"))
    seeds.push_back(entry.path());
  // At least five seeds must be found, so an empty directory fails.
  ASSERT_GE(seeds.size(), 5u);
  for (const auto& seed : seeds) {
    std::ifstream in(seed, std::ios::binary);
    // Read in binary, so every byte reaches the walker as it is stored.
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const auto r =
        fuzzwalk::walkHtmlClean(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(r.fault, "") << seed.filename() << ": " << r.out;
  }
}
