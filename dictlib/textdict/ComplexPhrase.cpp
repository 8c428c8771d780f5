/*
 * Reads the bracket notation of a complex phrase into groups of alternative phrases, and turns the
 * groups back into text or into concrete phrases. _phrases holds every variant of every group in
 * order, and _groupStarts holds the index in _phrases where each group begins. A group therefore
 * runs from its start to the next group's start, or to the end of _phrases. parse walks the text
 * bracket by bracket, giving plain stretches to appendText and bracket contents to addVariants or
 * addOptionalAlternatives. The combination methods read the groups as the digits of a mixed-radix
 * number, and a group whose first variant is an empty phrase is optional.
 */
#include "dictlib/textdict/ComplexPhrase.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;

namespace DictLib {

namespace {

// Pairs by position: kClosing[i] closes kOpening[i], and parse uses the index found in kOpening to
// pick the closer.
const char kOpening[] = "([<{";
const char kClosing[] = ")]>}";

// Only space and tab count before an opening bracket, so a bracket after any other character is
// read as plain text.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// strspn skips empty runs between adjacent separators, so "a,,b" with "," gives two items. A null
// text or null set is read as empty, and an empty set makes the whole text one item.
bool splitAtChars(const char* text, TextList& out, const char* separators, bool trim) {
  out.removeAll();
  const char* t = text ? text : "";
  const char* set = separators ? separators : "";
  while (*t) {
    const std::size_t skip = std::strspn(t, set);
    t += skip;
    if (!*t) break;
    const std::size_t run = std::strcspn(t, set);
    CoreLib::StrEx item(t, static_cast<int>(run));
    if (trim) item.collapseSpaces();
    out.add(item);
    t += run;
  }
  return !out.isEmpty();
}

void ComplexPhrase::clear() {
  _groupStarts.removeAll();
  _phrases.removeAll();
}

int ComplexPhrase::groupEnd(int group) const {
  // For the last group the end is the size of _phrases. The group index is not checked here, so
  // callers check it first.
  return group + 1 < _groupStarts.getSize() ? _groupStarts[group + 1] : _phrases.getSize();
}

int ComplexPhrase::getGroupSize(int group) const {
  if (group < 0 || group >= _groupStarts.getSize())
    throw std::invalid_argument("ComplexPhrase::getGroupSize: no such group");
  const int size = groupEnd(group) - _groupStarts[group];
  // A size of zero is refused here, so getCombination never takes n % 0.
  if (size <= 0)
    throw std::invalid_argument("ComplexPhrase::getGroupSize: a group without variants");
  return size;
}

const Phrase& ComplexPhrase::getVariant(int group, int variant) const {
  if (variant < 0 || variant >= getGroupSize(group))
    throw std::invalid_argument("ComplexPhrase::getVariant: no such variant");
  return _phrases[_groupStarts[group] + variant];
}

int ComplexPhrase::getCombinationCount() const {
  if (_groupStarts.isEmpty()) return 0;
  // Stops as soon as the cap is passed, so the product never overflows.
  std::int64_t count = 1;
  // Example: group sizes 2, 3 and 50 give 2, then 6, then 300, which passes 256 and returns -1.
  for (int g = 0; g < _groupStarts.getSize(); ++g) {
    count *= getGroupSize(g);
    if (count > kMaxCombinations) return kTooManyCombinations;
  }
  return static_cast<int>(count);
}

Phrase ComplexPhrase::getCombination(int n) const {
  if (n < 0) throw std::invalid_argument("ComplexPhrase::getCombination: a negative number");
  Phrase phrase;
  for (int g = 0; g < _groupStarts.getSize(); ++g) {
    const int size = getGroupSize(g);
    // Group 0 is the lowest digit. With sizes 2 and 3, n = 5 picks variant 1 of group 0 (5 % 2)
    // and variant 2 of group 1 (2 % 3). An n at or above the count wraps around instead of
    // failing.
    const Phrase& variant = _phrases[_groupStarts[g] + n % size];
    n /= size;
    // An empty variant is the left-out choice of an optional group and adds nothing, not even a
    // space.
    if (!variant.getText().isEmpty()) phrase.appendPhrase(variant, ' ');
  }
  return phrase;
}

bool ComplexPhrase::listCombinations(PhraseList& out) const {
  out.removeAll();
  // Above the cap the count is -1, so the loop does not run and the list stays empty.
  const int count = getCombinationCount();
  for (int n = 0; n < count; ++n) out.add(getCombination(n));
  // Example: a single combination "red rose" also yields "rose red".
  if (withReversedPair && count == 1 && out[0].getWordCount() == 2) {
    Phrase::Words words;
    out[0].splitWords(words);
    Phrase reversed;
    for (int i = words.getSize() - 1; i >= 0; --i)
      reversed.appendWithSeparator(*words.getAt(i), ' ');
    out.add(reversed);
  }
  return !out.isEmpty();
}

bool ComplexPhrase::containsPhrase(const char* text) const {
  PhraseList combinations;
  listCombinations(combinations);
  // All combinations are built again on every call.
  for (const Phrase& p : combinations)
    if (p.findWholeWord(text, false) >= 0) return true;
  return false;
}

bool ComplexPhrase::containsText(const char* text) const {
  PhraseList combinations;
  listCombinations(combinations);
  for (const Phrase& p : combinations)
    if (p.getText().compareNoCase(text ? text : "") == 0) return true;
  return false;
}

CoreLib::StrEx ComplexPhrase::toText() const {
  CoreLib::StrEx text;
  for (int g = 0; g < _groupStarts.getSize(); ++g) {
    const int size = getGroupSize(g);
    const Phrase& first = _phrases[_groupStarts[g]];
    const bool optional = first.getText().isEmpty();
    // An optional group holding only its empty first variant writes nothing.
    if (size == 1 && optional) continue;
    if (!optional) {
      // No space is added before the first text or before a phrase that opens with its own
      // separator.
      if (!text.isEmpty() && !first.startsWithSeparator()) text += ' ';
      text += first.getMarkedText();
    }
    // Variants from index 1 on go in brackets, joined with ", ". Square brackets mark an optional
    // group, whose index 0 is the empty phrase; round brackets hold the alternatives to the first
    // variant already written.
    if (size > 1) {
      if (!text.isEmpty()) text += ' ';
      text += optional ? '[' : '(';
      for (int v = 1; v < size; ++v) {
        if (v > 1) text += ", ";
        text += _phrases[_groupStarts[g] + v].getMarkedText();
      }
      text += optional ? ']' : ')';
    }
  }
  return text;
}

void ComplexPhrase::startGroupWith(const Phrase& phrase) {
  // The group start is the index the new phrase is about to get, so it must be recorded before the
  // add.
  _groupStarts.add(_phrases.getSize());
  _phrases.add(phrase);
}

void ComplexPhrase::startGroupWithText(const char* text) {
  Phrase phrase;
  phrase.parseMarkedText(text);
  startGroupWith(phrase);
}

void ComplexPhrase::addVariant(const Phrase& phrase) {
  if (_groupStarts.isEmpty()) throw std::invalid_argument("ComplexPhrase::addVariant: no group");
  // Only a group's first variant may be empty, because an empty first variant is what marks an
  // optional group.
  if (phrase.getText().isEmpty())
    throw std::invalid_argument("ComplexPhrase::addVariant: an empty variant");
  _phrases.add(phrase);
}

void ComplexPhrase::addVariantText(const char* text) {
  Phrase phrase;
  phrase.parseMarkedText(text);
  addVariant(phrase);
}

bool ComplexPhrase::appendText(const char* text) {
  if (text == nullptr || *text == '\0') return false;
  const int groups = _groupStarts.getSize();
  // A last group with one variant is plain text, so the new text is glued onto it. Only its
  // trailing blanks are trimmed.
  if (groups > 0 && getGroupSize(groups - 1) == 1) {
    CoreLib::StrEx tail(text);
    tail.trimRight();
    _phrases[_phrases.getSize() - 1].appendMarkedText(tail);
    return true;
  }
  // A group of blanks alone would be a group with nothing in it.
  const CoreLib::StrEx collapsed = CoreLib::collapsedSpaces(text);
  if (collapsed.isEmpty()) return false;
  startGroupWithText(collapsed);
  return true;
}

bool ComplexPhrase::addOptional(const char* text) {
  if (text == nullptr || *text == '\0') return false;
  // The empty phrase marks the group optional. A text that reads as an empty phrase makes
  // addVariant throw.
  startGroupWith(Phrase());
  addVariantText(text);
  return true;
}

bool ComplexPhrase::addOptionalAlternatives(const TextList& texts) {
  if (texts.isEmpty()) return false;
  startGroupWith(Phrase());
  bool added = false;
  for (const CoreLib::StrEx& t : texts) {
    if (t.isEmpty()) continue;
    Phrase phrase;
    phrase.parseMarkedText(t);
    if (phrase.getText().isEmpty()) continue;
    addVariant(phrase);
    added = true;
  }
  // When no text gave a phrase, the empty starting phrase and its group start are taken back,
  // leaving the object as before.
  if (!added) {
    _phrases.removeAt(_phrases.getSize() - 1);
    _groupStarts.removeAt(_groupStarts.getSize() - 1);
  }
  return added;
}

bool ComplexPhrase::addWords(const char* text) {
  const int groups = _groupStarts.getSize();
  // The words are split off the end of a last group that must be plain text, meaning a group with
  // one variant.
  if (groups == 0 || getGroupSize(groups - 1) > 1 || text == nullptr || *text == '\0') return false;
  Phrase alternative;
  alternative.parseMarkedText(text);
  const int last = _phrases.getSize() - 1;
  const Phrase& p = _phrases[last];
  const int c = p.getWordCount();
  const int k = alternative.getWordCount();
  // Example: last variant "a very red rose" (c = 4) and alternative "white lily" (k = 2) give head
  // "a very" and the new group {"red rose", "white lily"}.
  if (c < k || k == 0) return false;

  Phrase::Words words;
  Phrase::Separators separators;
  p.splitWordsAndSeparators(words, separators);
  Phrase head;
  Phrase tail;
  head.setFromWordRange(words, separators, 0, c - k, false);
  tail.setFromWordRange(words, separators, c - k, k, false);
  // When the alternative covers every word, head is empty and the old group is dropped, so no
  // empty plain group is left behind.
  if (!head.getText().isEmpty()) {
    _phrases[last] = head;
  } else {
    _phrases.removeAt(last);
    _groupStarts.removeAt(groups - 1);
  }
  startGroupWith(tail);
  addVariant(alternative);
  return true;
}

bool ComplexPhrase::addVariants(const TextList& texts) {
  if (texts.isEmpty() || !addWords(texts[0])) return false;
  for (int i = 1; i < texts.getSize(); ++i)
    if (!texts[i].isEmpty()) addVariantText(texts[i]);
  return true;
}

bool ComplexPhrase::parse(const char* text) {
  clear();
  const CoreLib::StrEx source(text ? text : "");
  const int length = source.length();
  static const CoreLib::StrEx orWord("или "_w);
  // b is where the next search for an opening bracket starts, and d is the end of the text already
  // consumed.
  int b = 0;
  int d = 0;
  bool closed = true;
  for (;;) {
    const int open = source.findOneOf(kOpening, b);
    if (open < 0) break;
    b = open + 1;
    // A bracket glued to a non-blank character stays in the span from d and later reaches
    // appendText as plain text.
    if (open > 0 && !isBlank(source[open - 1])) continue;
    // The plain text before the bracket is flushed first, so the groups keep the order of the
    // text.
    if (open > d) appendText(source.mid(d, open - d));
    const int kind = static_cast<int>(std::strchr(kOpening, source[open]) - kOpening);
    int close = source.find(kClosing[kind], b);
    // An unclosed bracket runs to the end of the text. Its contents are still read, but parse then
    // returns false.
    if (close < 0) {
      closed = false;
      close = length;
    }
    // Braces hold a note, so nothing is added and d simply moves past it.
    if (kOpening[kind] != '{') {
      // An unclosed bracket (close == length) also passes this test. Otherwise the closer must end
      // the text or stand before a separator; if it does not, the whole stretch, brackets
      // included, is kept as plain text.
      if (close >= length - 1 || Phrase::isSeparator(source[close + 1])) {
        TextList items;
        if (splitAtChars(source.mid(b, close - b), items, ",;", true)) {
          if (kOpening[kind] == '(') {
            if (items[0].startsWith(orWord)) items[0] = items[0].mid(orWord.length());
            // Parentheses at the very start have no words before them to replace, so they become
            // optional alternatives. Example: "red rose (white lily)" leaves an empty head and
            // yields the single group {"red rose", "white lily"}.
            if (open == 0)
              addOptionalAlternatives(items);
            else
              addVariants(items);
          } else {
            addOptionalAlternatives(items);
          }
        }
      } else {
        appendText(source.mid(open, close + 1 - open));
      }
    }
    // Both the next search and the unread text begin after the closer.
    b = d = close + 1;
  }
  if (d < length) appendText(source.mid(d));
  // The result is also false when only notes or blanks were read.
  return closed && !_groupStarts.isEmpty();
}

}  // namespace DictLib
