#include "controls/LinkRoute.h"

#include "controls/WordText.h"
#include "corelib/HtmlText.h"

namespace {

// The text with blanks and control characters cut off both ends and taken out of the
// middle where a browser's address parser drops them (tabs, line breaks).
QString plainAddress(const QString& text) {
  QString out;
  for (const QChar c : text)
    if (c != u'\t' && c != u'\n' && c != u'\r') out += c;
  int b = 0, e = int(out.size());
  while (b < e && out[b].unicode() <= u' ') ++b;
  while (e > b && out[e - 1].unicode() <= u' ') --e;
  return out.mid(b, e - b);
}

QString schemeOf(const QString& text) {
  const QString plain = plainAddress(text);
  int i = 0;
  if (plain.isEmpty() || !(plain[0].isLetter() && plain[0].unicode() < 0x80)) return {};
  while (i < plain.size() && plain[i].unicode() < 0x80 &&
         (plain[i].isLetterOrNumber() || plain[i] == u'+' || plain[i] == u'-' || plain[i] == u'.'))
    ++i;
  return i < plain.size() && plain[i] == u':' ? plain.left(i).toLower() : QString();
}

bool isOutsideScheme(const QString& scheme) {
  return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
         scheme == QLatin1String("mailto");
}

}  // namespace

bool LooksLikeAddress(const QString& text) {
  const QString scheme = schemeOf(text);
  // One letter before ':' is a drive or a label, not a scheme a browser would follow.
  return scheme.size() > 1;
}

LinkRoute RouteLink(const LinkFacts& link) {
  using Kind = LinkRoute::Kind;
  // The id and "msg" name words; one written as an address is not followed as either.
  for (const QString* word : {&link.id, &link.msg}) {
    if (word->isEmpty()) continue;
    if (LooksLikeAddress(*word)) return {};
    return {Kind::word, *word};
  }
  if (!link.href.isEmpty()) {
    const QString href = FromCp1251(CoreLib::urlDecode(ToCp1251(plainAddress(link.href)).c_str()));
    const QString scheme = schemeOf(href);
    if (scheme == QLatin1String("file")) {
      const int hash = int(href.indexOf(u'#'));
      if (hash >= 0 && hash + 1 < href.size()) return {Kind::scroll, href.mid(hash + 1)};
      return {};
    }
    if (isOutsideScheme(scheme)) {
      if (!link.seen) return {};
      return {Kind::outside, plainAddress(link.href)};
    }
    if (LooksLikeAddress(href)) return {};
    if (!href.isEmpty()) return {Kind::word, href};
  }
  if (link.text.isEmpty() || LooksLikeAddress(link.text)) return {};
  return {Kind::word, link.text};
}
