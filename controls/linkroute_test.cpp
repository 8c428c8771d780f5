// The link router's rule: which attribute names a word, when an address opens, and that only
// a link's own href, clicked where the user sees it, is ever an outside address.
#include "controls/LinkRoute.h"

#include <gtest/gtest.h>

namespace {

using Kind = LinkRoute::Kind;

// One routing expectation: the case name printed on failure, the facts handed to RouteLink, and
// the kind and target it must return. Every case of kind none expects an empty target.
struct RouteCase {
  const char* name;
  // Going by the case names, the facts give the id, msg, href and shown text in that order, then
  // whether the user saw the link.
  LinkFacts link;
  Kind kind;
  const char* target;
};

// The literals are UTF-8, so Cyrillic words must pass through fromUtf8 before they can compare
// equal to the router's QStrings.
QString Q(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TEST(LinkRoute, OnlyASeenHrefOpensAnOutsideAddress) {
  // The cases trace the precedence. For a word, id comes before msg, msg before href, and href
  // before text. An address in the id, msg or text gives none, never a word. An href opens outside
  // only when seen. A file href scrolls to its fragment. Blanks and tabs are dropped before the
  // scheme is judged.
  const RouteCase cases[] = {
      {"a word in the id", {Q("кот"), Q("пёс"), Q("#"), Q("текст")}, Kind::word, "кот"},
      {"a word in msg", {{}, Q("@about#x"), Q("#"), Q("о словаре")}, Kind::word, "@about#x"},
      {"a word in the href, decoded from Windows-1251",
       {{}, {}, Q("%EA%EE%F2"), Q("x")},
       Kind::word,
       "кот"},
      {"the text when nothing else", {{}, {}, {}, Q("слово")}, Kind::word, "слово"},
      {"a seen http link",
       {{}, {}, Q("http://example.org/a%20b?x=1"), Q("сайт"), true},
       Kind::outside,
       "http://example.org/a%20b?x=1"},
      {"a seen mailto link",
       {{}, {}, Q(" MAILTO:a@b.example "), Q("почта"), true},
       Kind::outside,
       "MAILTO:a@b.example"},
      {"an http link not seen (an empty anchor over the page)",
       {{}, {}, Q("http://evil.example/"), {}, false},
       Kind::none,
       ""},
      {"an address in the id is no address and no word",
       {Q("http://evil.example/id"), {}, {}, {}, true},
       Kind::none,
       ""},
      {"an address in msg, even with a seen href beside it",
       {{}, Q("https://evil.example/msg"), Q("https://example.org/"), Q("x"), true},
       Kind::none,
       ""},
      {"an address in the id with blanks and capitals",
       {Q(" \tHtTp://evil.example/"), {}, {}, {}, true},
       Kind::none,
       ""},
      {"a file link scrolls to its element",
       {{}, {}, Q("file:///x#far"), Q("x"), true},
       Kind::scroll,
       "far"},
      {"a file link without a name does nothing",
       {{}, {}, Q("file:///nowhere#"), Q("x"), true},
       Kind::none,
       ""},
      {"a script address does nothing",
       {{}, {}, Q("javascript:alert(1)"), Q("x"), true},
       Kind::none,
       ""},
      {"an address broken by a tab is still one",
       {{}, {}, Q("java\tscript:x"), Q("x"), true},
       Kind::none,
       ""},
      {"a text written as an address is no word",
       {{}, {}, {}, Q("https://evil.example/")},
       Kind::none,
       ""},
  };
  for (const RouteCase& c : cases) {
    const LinkRoute r = RouteLink(c.link);
    // Kinds are compared as ints so that a mismatch prints as a number; the streamed name tells
    // which case failed.
    EXPECT_EQ(int(r.kind), int(c.kind)) << c.name;
    EXPECT_EQ(r.target.toStdString(), c.target) << c.name;
  }
}
