/*
 * Finds a query phrase in an entry document and marks it. EntryTextMatcher::init selects candidate
 * nodes with an XPath over the whole document or under one numbered Sense, and findFrom tries them
 * in order. matches either takes a node whole or sets a character range inside one text node, and
 * next resumes after the last hit. HtmlEntryMaker::markMatches drives the matcher: a range is cut
 * out of its text node into a "sel" element, a whole element gets a "selected" attribute, and the
 * enclosing SubEntry, or else Sense, is flagged too. markQueryWord falls back to flagging the
 * sense when nothing matched.
 */
#include <string>

#include "corelib/Alphabet.h"
#include "semantics/EntryText.h"
#include "semantics/HtmlEntryMaker.h"

namespace SemanticsLib {

namespace {

// The end of the word that starts at `offset` in the phrase's text.
int wordEnd(const CoreLib::StrEx& text, int offset) {
  // Stops at the first separator: in "big house", offset 4 gives 9, the length.
  int e = offset;
  while (e < text.length() && !DictLib::Phrase::isSeparator(text[e])) ++e;
  return e;
}

bool hasAlternatives(XmlNode node) {
  // Only direct element children with these names count, not deeper descendants.
  if (!isElement(node)) return false;
  for (XmlNode c = firstChild(node); c != nullptr; c = nextSibling(c)) {
    if (!isElement(c)) continue;
    const CoreLib::StrEx name = nodeName(c);
    if (name == "v" || name == "wv" || name == "o" || name == "Variants" || name == "Optionals")
      return true;
  }
  return false;
}

}  // namespace

bool EntryTextMatcher::init(XmlDocument& document, int senseNumber, const char* path,
                            const DictLib::Phrase& phrase, bool containment) {
  _senseNumber = senseNumber;
  _phrase = phrase;
  _containment = containment;
  _current = nullptr;
  _start = _end = -1;
  // Sense number 0 searches the whole document; sense 2 with path "w" gives "//Sense[@n=2]//w".
  std::string xpath = senseNumber == 0
                          ? std::string("//")
                          : "//Sense[@n=" + std::to_string(senseNumber) + "]//";
  xpath += path;
  _candidates = selectNodes(document.node(), xpath.c_str());
  _index = 0;
  // The cursor is reset so a reused matcher starts over; the result says whether any candidate
  // matched.
  return findFrom(0);
}

bool EntryTextMatcher::next() {
  // Cleared first, so getCurrent is null once the candidates run out.
  _current = nullptr;
  return findFrom(_index);
}

bool EntryTextMatcher::getMatchRange(int& start, int& end) const {
  // Only matches inside a text node set a range. A node taken whole leaves -1, and the caller then
  // marks the element itself.
  if (_start < 0) return false;
  start = _start;
  end = _end;
  return true;
}

bool EntryTextMatcher::findFrom(std::size_t index) {
  for (std::size_t i = index; i < _candidates.size(); ++i) {
    if (matches(_candidates[i])) {
      // The cursor moves past the hit, so next continues with the following candidate.
      _index = i + 1;
      return true;
    }
  }
  _index = _candidates.size();
  _current = nullptr;
  _start = _end = -1;
  return false;
}

// A range inside the text node: the phrase as a whole word, or, for one word, as the
// accented word (stress-aware).
bool EntryTextMatcher::matchInText(XmlNode textNode, bool wholeWordOnly) {
  const CoreLib::StrEx text = cuttableNodeText(textNode);
  DictLib::Phrase tp;
  if (!tp.parseMarkedText(text)) return false;
  int offset = -1;
  // Several words, or a whole-word request, are sought in the plain text. A single word is sought
  // with its stress, so a differently stressed homograph is passed over.
  if (wholeWordOnly || _phrase.isNotSingleWord())
    offset = tp.findWholeWord(_phrase.getText());
  else
    offset = tp.findWordOffset(_phrase.toAccentedWord());
  if (offset < 0) return false;
  _current = textNode;
  _matchText = text;
  // The offsets found in mark-free text are mapped back so the range also covers the marks.
  // _matchText keeps the exact text those offsets refer to.
  _start = markedTextPosition(text, offset);
  _end = markedTextPosition(text, offset + _phrase.getText().length());
  return true;
}

bool EntryTextMatcher::matches(XmlNode node) {
  _start = _end = -1;
  _current = nullptr;
  const CoreLib::StrEx text = nodeText(node, true);
  DictLib::Phrase tp;
  const bool parsed = tp.parseMarkedText(text);
  const bool several = _phrase.isNotSingleWord();
  if (parsed) {
    const bool sameText = tp.getText().compare(_phrase.getText()) == 0;
    // Several words match on equal plain text. One word also needs equal stress, unless either
    // side carries no mark.
    if (several ? sameText
                : sameText && (tp.getMarkCount() == 0 || _phrase.getMarkCount() == 0 ||
                               tp.compare(_phrase) == 0)) {
      _current = node;
      return true;
    }
  }
  const int children = childNodeCount(node);
  // An element whose only child is its text is cut in that text, so that the element
  // keeps its name and attributes.
  XmlNode cutNode = node;
  if (isElement(node) && children == 1 && isTextNode(firstChild(node))) cutNode = firstChild(node);
  // Containment looks inside the text: several children are searched with whole-word matching, and
  // a lone text is searched stress-aware.
  if (_containment) {
    if (children >= 2) {
      // Depth first, in document order: the first text node with the phrase as a word.
      XmlNodeList stack;
      // Children are pushed last first, so popping them visits them in document order.
      for (XmlNode c = lastChild(node); c != nullptr; c = previousSibling(c)) stack.push_back(c);
      while (!stack.empty()) {
        XmlNode n = stack.back();
        stack.pop_back();
        if (isTextNode(n)) {
          if (matchInText(n, true)) return true;
        } else if (isElement(n)) {
          for (XmlNode c = lastChild(n); c != nullptr; c = previousSibling(c)) stack.push_back(c);
        }
      }
    } else if (isTextNode(cutNode) && matchInText(cutNode, false)) {
      return true;
    }
  }
  // Only an element that writes alternatives has any: a plain text was decided above, with
  // its stress, and the comparison of combinations would ignore the stress.
  if (hasAlternatives(node)) {
    const DictLib::ComplexPhrase alternatives = complexPhraseOfNode(node);
    if (_containment ? alternatives.containsPhrase(_phrase.getText())
                     : alternatives.containsText(_phrase.getText())) {
      _current = node;
      return true;
    }
  }
  // The last resort, for several words only, looks for the words in sequence. A lone text gets a
  // range; otherwise the element's text is searched and the element is taken whole.
  if (_containment && several && parsed) {
    if (isTextNode(cutNode)) {
      const CoreLib::StrEx cut = cuttableNodeText(cutNode);
      DictLib::Phrase cp;
      int first = -1, last = -1;
      if (cp.parseMarkedText(cut) && cp.findWordSequence(_phrase, true, first, last)) {
        _current = cutNode;
        _matchText = cut;
        _start = markedTextPosition(cut, first);
        // first and last are character offsets of the first and last words. For "a big house" and
        // the query "big house" they are 2 and 6, and wordEnd makes the end 11.
        _end = markedTextPosition(cut, wordEnd(cp.getText(), last));
        return true;
      }
    } else {
      int first = -1, last = -1;
      if (tp.findWordSequence(_phrase, true, first, last)) {
        _current = node;
        return true;
      }
    }
  }
  return false;
}

bool HtmlEntryMaker::markMatches(XmlDocument& document, const DictLib::Phrase& phrase,
                                 int senseNumber, const char* path, bool containment) {
  // An empty query or sense -1 marks nothing and searches nothing.
  if (phrase.getText().isEmpty() || senseNumber == -1) return false;
  bool marked = false;
  try {
    EntryTextMatcher matcher;
    bool found = matcher.init(document, senseNumber, path, phrase, containment);
    while (found) {
      XmlNode current = matcher.getCurrent();
      int start = 0, end = 0;
      if (matcher.getMatchRange(start, end) && isTextNode(current)) {
        // The text is cut at the positions found in this very text.
        const CoreLib::StrEx& text = matcher.getMatchText();
        // The text node is replaced by its prefix text, "sel" and its suffix text, each inserted
        // before it, and only then removed. An empty prefix or suffix is not inserted.
        if (start > 0) insertTextBefore(text.left(start), current);
        XmlNode sel = insertElementBefore(current, "sel");
        setNodeText(sel, text.mid(start, end - start));
        if (end < text.length()) insertTextBefore(text.mid(end), current);
        removeNode(current);
        current = sel;
        // The matcher is pointed at the new element, so it no longer holds the removed node.
        matcher.setCurrent(sel);
      } else if (isElement(current)) {
        setAttribute(current, "selected", "true");
      }
      // A SubEntry takes the flag before a Sense, so a match in a sense of a sub-entry flags the
      // sub-entry.
      XmlNode part = findAncestor(current, "SubEntry");
      if (part == nullptr) part = findAncestor(current, "Sense");
      if (part != nullptr) setAttribute(part, "selected", "true");
      marked = true;
      if (_firstMatchOnly) break;
      found = matcher.next();
    }
  } catch (const XmlDocumentError&) {
    // What was marked so far stays.
  }
  return marked;
}

bool HtmlEntryMaker::markSense(XmlDocument& document, int senseNumber) {
  if (senseNumber == -1) return false;
  try {
    XmlNode sense = selectSingleNode(
        document.node(), ("//Sense[@n=" + std::to_string(senseNumber) + "]").c_str());
    return sense != nullptr && setAttribute(sense, "selected", "true");
  } catch (const XmlDocumentError&) {
    return false;
  }
}

bool HtmlEntryMaker::markQueryWord(XmlDocument& document, const DictLib::Phrase& phrase,
                                   int senseNumber) {
  // Without containment, only equality of a node's whole text or of one of its alternatives
  // counts.
  const bool marked = markMatches(document, phrase, senseNumber, _markedElementPath, false);
  // The result of markSense is not returned, so the answer still says that no query word was
  // marked.
  if (!marked) markSense(document, senseNumber);
  return marked;
}

}  // namespace SemanticsLib
