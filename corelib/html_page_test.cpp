/*
 * Tests the HTML page builder and its settings: the stress mark in each accent mode, the exact
 * text of a small document, the head for older targets, linked or embedded style sheets, word
 * lists and spans, and the order in which open elements close. HtmlPage writes into one growing
 * text and keeps a stack of open elements, shown by getOpenElements as one letter per element.
 * Begin calls push onto the stack, end and close calls pop it, and most writers return false when
 * they wrote nothing. The page keeps its settings by reference, so changing them later changes
 * what it writes next.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "corelib/Alphabet.h"
#include "corelib/FixedStr.h"
#include "corelib/HtmlPage.h"
#include "corelib/Word.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"
#include "platform/TempDirTesting.h"

using namespace CoreLib;
using namespace CoreLib::literals;
namespace fs = std::filesystem;

namespace {

// The shape of a word with stress that the builder reads: letters and the stress byte.
struct Word {
  // Keeps the pointer it is given without copying, so the text must outlive the Word.
  Word(const char* text, int stress) : letters(text), accent(static_cast<std::int8_t>(stress)) {}
  const char* c_str() const { return letters; }
  int length() const { return static_cast<int>(std::strlen(letters)); }
  const char* letters;
  std::int8_t accent;
};

// Pages in these tests are written with Russian letter classes (ё bears its stress).
class HtmlPageTest : public ::testing::Test {
 protected:
  // The current alphabet is saved and put back so that the Russian one does not carry into other
  // tests.
  void SetUp() override {
    saved = getCurrentAlphabet().language();
    setCurrentAlphabet(LangRussian);
  }
  void TearDown() override { setCurrentAlphabet(saved); }
  Language saved = LangNotSet;
};

}  // namespace

TEST_F(HtmlPageTest, StressModes) {
  // Mode 0 leaves the word plain, mode 2 adds the combining mark after the stressed vowel, and
  // mode 3 underlines it. ё stays plain in mode 2, since it needs no mark. An index past the word
  // marks nothing, and the text is escaped in every mode.
  const struct {
    const char* word;
    int stress;
    int mode;
    const char* html;
  } cases[] = {
      {"мама"_w, 1, 0, "мама"_w},        {"мама"_w, 1, 2, "ма&#769;ма"_w},
      {"мама"_w, 1, 3, "м<u>а</u>ма"_w}, {"ёлка"_w, 0, 0, "ёлка"_w},
      {"ёлка"_w, 0, 2, "ёлка"_w},        {"ёлка"_w, 0, 3, "<u>ё</u>лка"_w},
      {"мама"_w, 254, 3, "мама"_w},      {"мама"_w, 255, 2, "мама"_w},
      {"мама"_w, 200, 2, "мама"_w},      {"a<b"_w, 0, 3, "<u>a</u>&lt;b"},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(formatStress(c.word, static_cast<int>(std::strlen(c.word)), c.stress, c.mode),
                 c.html)
        << c.mode;
  }
  // The overload for a word object takes its letters, length and stress. Index 3 is the last
  // letter, so the mark follows it.
  EXPECT_STREQ(formatStress(Word("мама"_w, 3), 2), "мама&#769;"_w);
  // Mode 1 is rejected.
  EXPECT_THROW(formatStress("a", 1, 0, 1), std::invalid_argument);

  // From mode 3 to mode 2, an underlined single letter, in either tag case, becomes that letter
  // plus the mark, underlines around ё are dropped, and an underline around two letters is left
  // alone. Back from mode 2 to mode 3, the marked letter is underlined again, and a mark with no
  // letter before it is dropped.
  StrEx html("м<U>а</u>ма <u>ё</u>лка <u>ab</u>"_w);
  EXPECT_TRUE(convertStressMarkup(html, 3, 2));
  EXPECT_STREQ(html, "ма&#769;ма ёлка <u>ab</u>"_w);
  EXPECT_TRUE(convertStressMarkup(html, 2, 3));
  EXPECT_STREQ(html, "м<u>а</u>ма ёлка <u>ab</u>"_w);
  StrEx lead("&#769;x");
  EXPECT_TRUE(convertStressMarkup(lead, 2, 3));
  EXPECT_STREQ(lead, "x");
  EXPECT_FALSE(convertStressMarkup(html, 2, 2));
  EXPECT_THROW(convertStressMarkup(html, 0, 2), std::invalid_argument);
  EXPECT_THROW(convertStressMarkup(html, 3, 0), std::invalid_argument);
}

TEST_F(HtmlPageTest, SmallPageExactly) {
  HtmlPageSettings settings(false);
  settings.fileUrls = false;
  settings.title = "Rhymes <&> \"x\"";
  settings.addInlineCss("b{color:red}");
  HtmlPage page(settings);
  ASSERT_TRUE(page.beginDocument());
  EXPECT_FALSE(page.beginDocument());  // an element is open: nothing written
  page.beginDiv("card");
  // The caption is escaped. writeNumberRow writes its header as given, so markup in it survives,
  // and groups digits with a narrow no-break space.
  page.beginTable("Counts & <totals>", "stats");
  EXPECT_TRUE(page.writeNumberRow("words", 1234567));
  EXPECT_TRUE(page.writeNumberRow("<i>small</i>", 999));  // a header of markup
  // The flag adds class 'mark' to both the row and its cell.
  EXPECT_TRUE(page.writeNumberRow("thousand", 1000, true));
  EXPECT_TRUE(page.writeNumberRow("big", 1234567890));
  // Unlike writeNumberRow, writeTableRow escapes its header. In the value it keeps the &nbsp;
  // reference but escapes the bare ampersand, and the first flag right-aligns the cell.
  EXPECT_TRUE(page.writeTableRow("<h>", "a&nbsp;b & c", true, false));
  EXPECT_FALSE(page.writeTableRow("", ""));
  EXPECT_FALSE(page.endDiv());  // not innermost: nothing
  // Closes table, div, body and html in turn, writing each end tag, and leaves nothing open, so
  // the next row is refused.
  page.closeAll();
  EXPECT_FALSE(page.writeTableRow("h", "outside"));
  EXPECT_STREQ(page.getHtml(),
               "<!DOCTYPE html>\n"
               "<html>\n<head>\n"
               "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\n"
               "<title>Rhymes &lt;&amp;&gt; &quot;x&quot;</title>\n"
               "<meta http-equiv=\"MSThemeCompatible\" content=\"Yes\">\n"
               "<style type=\"text/css\" media=\"all\">\nb{color:red}\n</style>\n"
               "</head>\n"
               "<body>\n"
               "<div class='card'>\n"
               "<table class='stats'>\n"
               "<caption>Counts &amp; &lt;totals&gt;</caption>\n"
               "<tr><th>words</th><td>1&#8239;234&#8239;567</td></tr>\n"
               "<tr><th><i>small</i></th><td>999</td></tr>\n"
               "<tr class='mark'><th>thousand</th><td class='mark'>1&#8239;000</td></tr>\n"
               "<tr><th>big</th><td>1234&#8239;567&#8239;890</td></tr>\n"
               "<tr><th>&lt;h&gt;</th><td align=right>a&nbsp;b &amp; c</td></tr>\n"
               "</table>\n"
               "</div>\n"
               "</body>\n</html>");
  EXPECT_EQ(page.getOpenElements(), "");
}

TEST_F(HtmlPageTest, HeadForOlderBrowsersAndHeaders) {
  HtmlPageSettings settings(true);
  settings.fileUrls = false;
  settings.charset = 1;
  settings.keywords = "a\"b";
  settings.script = "go();";
  // With charset 1 and target 8, the head starts with a Content-type line, then an XML declaration
  // naming utf-8 and the XHTML 1.1 doctype. Keywords are escaped, and the script sits just before
  // </head>.
  StrEx head = settings.writeHead(8);
  // rfind from position 0 can only match at the start, so this checks that the head begins with
  // the text.
  EXPECT_EQ(std::string(head.c_str())
                .rfind("Content-type: text/html\n\n"
                       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                       "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
                       "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n<html>\n",
                       0),
            0u);
  EXPECT_NE(std::strstr(head, "<meta name=keywords content=\"a&quot;b\">\n"), nullptr);
  EXPECT_NE(std::strstr(head, "<script type=\"text/javascript\">\ngo();\n</script>\n</head>\n"),
            nullptr);
  // 41 is the Content-type line with its blank line (25 characters) plus "<!DOCTYPE html>\n" (16),
  // so target 9 gets the plain doctype straight after the header.
  EXPECT_EQ(std::strncmp(settings.writeHead(9), "Content-type: text/html\n\n<!DOCTYPE html>\n", 41),
            0);

  HtmlPageSettings& defaults = getDefaultHtmlPageSettings();
  EXPECT_EQ(defaults.accentMode, 3);
  EXPECT_TRUE(defaults.inlineLists);
  EXPECT_TRUE(defaults.fileUrls);
  EXPECT_TRUE(defaults.header.isEmpty());
  // The defaults write file URLs, so the head carries a file base address.
  EXPECT_NE(std::strstr(defaults.writeHead(), "<base href=\"file://"), nullptr);
  EXPECT_GE(getBrowserMajorVersion(), 9);  // the WebKit view

  HtmlPageSettings copy;
  copy.accentMode = 0;
  // assign copies the script but leaves accentMode as it was.
  copy.assign(settings);
  EXPECT_EQ(copy.accentMode, 0);  // not carried over
  EXPECT_STREQ(copy.script, "go();");
}

TEST_F(HtmlPageTest, StyleSheetsLinkedOrEmbedded) {
  Platform::Testing::TempDir temp("lyrvane_css_");
  const fs::path& dir = temp.dir();
  std::ofstream(dir / "a b.css") << "p{}\r\ni{}";
  // Paths are passed as UTF-16 strings.
  std::u16string css = Platform::utf8ToUtf16((dir / "a b.css").string());
  std::u16string missing = Platform::utf8ToUtf16((dir / "none.css").string());

  HtmlPageSettings linked(false);
  // A linked sheet is written as a file URL with its blank as %20. A second add of the same path,
  // or an empty path, is refused.
  EXPECT_TRUE(linked.addStyleSheet(css));
  EXPECT_FALSE(linked.addStyleSheet(css));
  EXPECT_FALSE(linked.addStyleSheet(u""));
  EXPECT_TRUE(linked.addStyleSheet(missing));  // linked sheets need not exist
  EXPECT_STREQ(linked.writeStyleSheets(),
               ("<link href=\"file://" + (dir / "a%20b.css").string() +
                "\" rel=\"stylesheet\" type=\"text/css\">\n<link href=\"file://" +
                (dir / "none.css").string() + "\" rel=\"stylesheet\" type=\"text/css\">\n")
                   .c_str());

  // An embedded sheet must be readable, so the missing file is refused. The file's CRLF becomes
  // LF, and the inline CSS follows after a blank line in the same style element.
  HtmlPageSettings embedded(false);
  embedded.embedStyleSheets = true;
  EXPECT_TRUE(embedded.addStyleSheet(css));
  EXPECT_FALSE(embedded.addStyleSheet(missing));
  embedded.addInlineCss("u{}");
  EXPECT_STREQ(embedded.writeStyleSheets(),
               "<style type=\"text/css\" media=\"all\">\np{}\ni{}\n\nu{}\n</style>\n");
}

TEST_F(HtmlPageTest, WordListsAndSpans) {
  HtmlPageSettings settings;  // accent 3, inline lists
  settings.accentMode = 2;
  HtmlPage page(settings);
  // The list div's classes are wordlist, the given name, and inLine while lists are inline; inline
  // items are joined with ", ".
  page.beginList("rhymes");
  EXPECT_TRUE(page.addHeadword(Word("ёлка"_w, 0)));
  // writeListItem puts prefix and suffix in pref and suff spans, and turns the style bits into
  // caps and mark ahead of the given class. Stress 3 falls on the fourth letter of любимый.
  EXPECT_TRUE(page.writeListItem("не"_w, Word("любимый"_w, 3), "ся"_w,
                                 HtmlPage::styleCaps | HtmlPage::styleMark, "headword"));
  EXPECT_TRUE(page.addRefWord(Word("мама"_w, 1)));
  // styleUnderlineStress underlines the vowel even though the settings ask for mode 2.
  EXPECT_TRUE(page.writeListItem("", Word("мама"_w, 1), "", HtmlPage::styleUnderlineStress, ""));
  EXPECT_TRUE(page.addWordItem(Word("дом"_w, -1), "x"));  // no stress: mode 0
  // An empty word writes nothing.
  EXPECT_FALSE(page.addWordItem(Word("", -1), "x"));
  EXPECT_TRUE(page.endList());
  EXPECT_STREQ(page.getHtml(),
               "<div class='wordlist rhymes inLine'>\n"
               "<b class='headword'>ёлка</b>, "
               "<b class='caps mark headword'><span class='pref'>не</span>люби&#769;мый"
               "<span class='suff'>ся</span></b>, "
               "<b class='ref'>ма&#769;ма</b>, "
               "<b>м<u>а</u>ма</b>, "
               "<b class='x'>дом</b></div>\n"_w);

  page.clear();
  // With inline lists off, items follow one another with no separator, and the div has no inLine
  // class.
  settings.inlineLists = false;
  page.beginList("");
  page.addWordItem(Word("a", -1), "");
  page.addWordItem(Word("b", -1), "");
  page.endList();
  EXPECT_STREQ(page.getHtml(), "<div class='wordlist'>\n<b>a</b><b>b</b></div>\n");

  page.clear();
  settings.inlineLists = true;
  page.getHtml() += "x";
  // resumeList reopens a list over text written by hand, so the next item gets the separator as if
  // an item came before it.
  page.resumeList();
  page.addWordItem(Word("y", -1), "");
  EXPECT_STREQ(page.getHtml(), "x, <b>y</b>");
  EXPECT_EQ(page.getOpenElements(), "l");

  page.clear();
  EXPECT_FALSE(page.writeSpan("", "c"));
  // writeSpan escapes <, > and the quote but keeps the existing &amp; reference as it is, and an
  // empty text writes no span.
  EXPECT_TRUE(page.writeSpan("<script>&amp;\"", "c"));
  // With true the description is wrapped in parentheses.
  page.writeDescSpan("сущ.&nbsp;м"_w, true);
  page.writePropSpan("p");
  // The first text goes in a 'main' span, with the second after a blank. Without the flag there
  // are no parentheses, and with nothing to write and no flag, nothing is written.
  page.writeDescription("main <1>", "more & more", true);
  page.writeDescription("", "only", false);
  EXPECT_FALSE(page.writeDescription("", "", false));
  EXPECT_TRUE(page.writeDescription("", "", true));  // the parentheses alone, as a desc span
  page.writeLineBreaks(1);
  page.writeSpaces(2);
  EXPECT_STREQ(page.getHtml(),
               "<span class='c'>&lt;script&gt;&amp;&quot;</span>"
               "<span class='desc'>(сущ.&nbsp;м)</span>"
               "<span class='prop'>p</span>"
               "<span class='desc'>(<span class='main'>main &lt;1&gt;</span> more &amp; more)"
               "</span>"
               "<span class='desc'>only</span>"
               "<span class='desc'>()</span>"
               "<br><br>&ensp;&ensp;"_w);
}

TEST_F(HtmlPageTest, WordsWithStressAsItems) {
  HtmlPageSettings settings;
  HtmlPage page(settings);
  WordT<StrEx> word("ма'ма"_w, 250);     // the stress read from its mark
  WordT<StrT<31>> fixed("ёлка"_w, 254);  // ё bears the stress by itself
  // Stress 250 marks the word's stress with an apostrophe that is taken out of the text; 254 puts
  // it on ё or the sole vowel.
  ASSERT_EQ(word.accent, 1);
  ASSERT_EQ(fixed.accent, 0);
  // In the default mode 3, each stressed vowel is underlined.
  page.addHeadwordStr(word);
  page.addWordItem(fixed, "");
  page.addRefWord(WordT<StrT<31>>("дом"_w, 254));  // one vowel: stressed
  EXPECT_STREQ(
      page.getHtml(),
      "<b class='headword'>м<u>а</u>ма</b><b><u>ё</u>лка</b><b class='ref'>д<u>о</u>м</b>"_w);
  // The page holds these settings by reference, so the change applies from the next item on.
  settings.accentMode = 2;
  page.clear();
  page.addWordItemStr(word, "");
  EXPECT_STREQ(page.getHtml(), "<b>ма&#769;ма</b>"_w);
  // Mode 2 leaves ё plain, since it needs no mark.
  EXPECT_STREQ(formatStress(fixed, 2), "ёлка"_w);
}

TEST_F(HtmlPageTest, ClosingOrder) {
  HtmlPageSettings settings(false);
  settings.fileUrls = false;
  HtmlPage page(settings);
  page.beginDocument();
  page.beginDiv("");
  page.beginTable("", "");
  page.beginList("");
  // Empties the text written so far, so only the closing tags are checked.
  page.getHtml().empty();
  // Closes every element above the document, innermost first: the list's div, then the table, then
  // the outer div.
  page.closeToDocument();
  EXPECT_STREQ(page.getHtml(), "</div>\n</table>\n</div>\n");
  EXPECT_EQ(page.getOpenElements(), "d");
  EXPECT_TRUE(page.endDocument());
  EXPECT_FALSE(page.closeElement());

  HtmlPage copy;
  // copyFrom takes the other page's text and its settings reference.
  copy.copyFrom(page);
  EXPECT_EQ(&copy.getSettings(), &settings);
  EXPECT_STREQ(copy.getHtml(), page.getHtml());
}
