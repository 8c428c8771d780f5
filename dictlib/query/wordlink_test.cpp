/*
 * Tests the word-link round trip as a page would deliver it. `clickedMessage` pulls the `msg`
 * value out of a generated start tag and decodes HTML entities, and `parseWordLink` must give back
 * the exact word and numbers. Further tests cover the plain link formats, the refusal of messages
 * no link wrote, and the answers and records of `RecordingOutputController`.
 */
#include "dictlib/query/WordLink.h"

#include <gtest/gtest.h>

#include <string>

#include "corelib/HtmlText.h"
#include "dictlib/query/RecordingOutputController.h"
#include "platform/Cp1251Literal.h"

using namespace DictLib;
using CoreLib::StrEx;
using namespace CoreLib::literals;

namespace {

// What the HTML view hands to its view: the value of the link's "msg" attribute, read
// as a browser reads a double-quoted attribute (up to the next quote, references
// decoded). Null when the link is not one well-formed start tag.
std::string clickedMessage(const StrEx& link) {
  std::string html = link.c_str();
  const std::string start = "<a msg=\"";
  // "<broken>" is the sentinel for any link that is not one well-formed start tag.
  if (html.rfind(start, 0) != 0) return "<broken>";
  std::size_t end = html.find('"', start.size());
  // A ">" before the closing quote would end the tag inside the attribute.
  if (end == std::string::npos || html.find('>', start.size()) < end) return "<broken>";
  // The quote must be followed directly by ">", so the word cannot add attributes to the tag.
  if (html.compare(end, 2, "\">") != 0) return "<broken>";
  StrEx value(html.substr(start.size(), end - start.size()).c_str());
  // Entities are decoded as a browser would decode them before passing the value on.
  CoreLib::decodeHtmlEntities(value);
  return value.c_str();
}

}  // namespace

TEST(WordLink, PlainWordsKeepTheViewsFormat) {
  // An empty text leaves the tag open, and negative numbers are written with their sign.
  EXPECT_STREQ(makeWordLink("кот"_w, "", 2, -1).c_str(), "<a msg=\"кот#2#-1\">"_w);
  EXPECT_STREQ(makeWordLink("кот"_w, "<b>кот</b>"_w, 0, 5).c_str(),
               "<a msg=\"кот#0#5\"><b>кот</b></a>"_w);
  EXPECT_STREQ(makeLink("@dict_about#rus", "О словаре"_w).c_str(),
               "<a msg=\"@dict_about#rus\">О словаре</a>"_w);
  // A null text is treated like an empty one.
  EXPECT_STREQ(makeLink("@help", nullptr).c_str(), "<a msg=\"@help\">");
}

// Any word, whatever characters it holds, reaches the link's receiver intact and never
// breaks the attribute, the page or the message's fields.
TEST(WordLink, EveryWordSurvivesTheRoundTrip) {
  // The words cover every encoded character plus an already escaped-looking "%41", which must come
  // back as "%41" because "%" itself is encoded. They also include an empty word, a lone "#", and
  // a value that tries to close the attribute and open a new tag.
  const char* words[] = {"кот"_w,     "a\"b", "x#1#2",    "<script>",      "Том & Джерри"_w,
                         "50%",       "%41",  "о'хара"_w, "а,б"_w,         "@dict_about",
                         "tab\there", "",     "#",        "\"><img src=x>"};
  for (const char* w : words) {
    SCOPED_TRACE(w);
    StrEx link = makeWordLink(w, "text", 7, -3);
    std::string message = clickedMessage(link);
    ASSERT_NE(message, "<broken>") << link.c_str();
    std::string html = link.c_str();
    // The only "<" after the first one must be the one of "</a>", so the word put no markup into
    // the link.
    EXPECT_EQ(html.find('<', 1), html.find("</a>"));
    // The word starts as "unchanged", so getting back an empty word shows it was actually written.
    StrEx word("unchanged");
    int first = 0, second = 0;
    ASSERT_TRUE(parseWordLink(message.c_str(), word, first, second));
    EXPECT_STREQ(word.c_str(), w);
    EXPECT_EQ(first, 7);
    EXPECT_EQ(second, -3);
  }
}

TEST(WordLink, MessagesThatNoLinkWroteAreRefused) {
  const char* bad[] = {"",        "кот"_w,  "кот#1"_w, "кот#a#2"_w,       "кот#1#"_w,
                       "a#b#1#2", "%4#1#2", "%00#1#2", "x#99999999999#1", "a\"b#1#2"};
  for (const char* m : bad) {
    SCOPED_TRACE(m);
    StrEx word("keep");
    int first = 11, second = 12;
    EXPECT_FALSE(parseWordLink(m, word, first, second));
    EXPECT_STREQ(word.c_str(), "keep");
    EXPECT_EQ(first, 11);
    EXPECT_EQ(second, 12);
  }
  StrEx word;
  int first = 0, second = 0;
  // The shortest accepted message has an empty word and two numbers.
  EXPECT_TRUE(parseWordLink("#0#0", word, first, second));
  EXPECT_TRUE(word.isEmpty());
}

TEST(RecordingOutputController, AnswersAsAViewAndRecordsEveryCall) {
  RecordingOutputController view;
  IQueryOutputController& c = view;
  // With the default flags the view takes messages, refuses the query word, and posts
  // `kBodyDoneMessage` on `OnBodyDone`.
  EXPECT_TRUE(c.OnOutputBegin());
  c.OnHeaderDone();
  EXPECT_TRUE(c.OnHtmlChunk("<p>1</p>"));
  EXPECT_TRUE(c.OnHtmlChunk("<p>2</p>"));
  c.OnBodyDone();
  EXPECT_TRUE(c.ShowMessageCard(MessageType::warning, "w", "h", "c"));
  EXPECT_FALSE(c.ShowQueryWord(CoreLib::WordT<StrEx>("кот"_w)));
  c.OnFooterDone();
  // The link comes from the real encoder, so "#" in the word appears as "%23".
  EXPECT_STREQ(c.MakeWordLink("a#b", "", 1, 2).c_str(), "<a msg=\"a%23b#1#2\">");
  EXPECT_EQ(view.callSequence(),
            "OnOutputBegin,OnHeaderDone,OnHtmlChunk,OnHtmlChunk,OnBodyDone,ShowMessageCard,"
            "ShowQueryWord,OnFooterDone,MakeWordLink");
  EXPECT_STREQ(view.receivedHtml().c_str(), "<p>1</p><p>2</p>");
  ASSERT_EQ(view.messages().size(), 1u);
  EXPECT_EQ(view.messages()[0].type, MessageType::warning);
  EXPECT_STREQ(view.messages()[0].help.c_str(), "h");
  ASSERT_EQ(view.queryWords().size(), 1u);
  EXPECT_STREQ(view.queryWords()[0].c_str(), "кот"_w);
  ASSERT_EQ(view.postedMessages().size(), 1u);
  EXPECT_EQ(view.postedMessages()[0], 0x52Du);

  view.reset();
  // The flags are set after `reset`, which clears only the records; each flag reverses one of the
  // answers seen above.
  view.running = false;
  view.showsMessages = false;
  view.takesQueryWord = true;
  c.OnBodyDone();
  EXPECT_TRUE(view.postedMessages().empty());
  EXPECT_FALSE(c.ShowMessageCard(MessageType::error, "e", "", ""));
  EXPECT_TRUE(c.ShowQueryWord(CoreLib::WordT<StrEx>("кот"_w)));
}
