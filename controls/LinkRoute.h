// Where a click on a link of a page goes. A link names a word of a dictionary (its id,
// else its "msg", else its href, else its text), a place on the page ("file://...#name" in
// its href), or an outside address (http, https, mailto). An outside address is the
// href's alone, and it opens only when the user clicked the link's own text or picture as
// drawn: a card may carry an empty anchor stretched over the page, or an address in an
// attribute that was never meant as one, and neither opens anything.
#pragma once

#include <QString>

struct LinkFacts {
  QString id, msg, href, text;
  bool seen = false;  // the click fell on the link's visible text or picture
};

struct LinkRoute {
  enum class Kind { none, scroll, outside, word };
  Kind kind = Kind::none;
  QString target;  // the word, the element to scroll to, or the address
};

// Whether a text is written as an address with a scheme (letters, then ':') rather than
// as a word; blanks and control characters around it and the scheme's case do not count.
bool LooksLikeAddress(const QString& text);

LinkRoute RouteLink(const LinkFacts& link);
