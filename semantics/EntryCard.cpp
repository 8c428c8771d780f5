// The card of an entry: the document of the entry, its description, links, headword
// repetitions, detail level and query-word marking, then the stylesheet.
#include <stdexcept>
#include <string>

#include "corelib/HtmlText.h"
#include "dictlib/results/ResultValueTypes.h"
#include "morphology/Lemmas.h"
#include "morphology/MorphDict.h"
#include "semantics/HtmlEntryMaker.h"
#include "semantics/XmlDict.h"
#include "semantics/XmlEntryLinks.h"
#include "semantics/XsltStylesheet.h"

namespace SemanticsLib {

namespace {

// A document that fails to parse becomes an XmlDocumentError; expandLinks catches it, so a broken
// linked entry ends the expansion and keeps what was built so far.
XmlDocumentPtr loadEntry(const CoreLib::StrEx& entryXml) {
  XmlDocumentPtr document = createXPathDocument(entryXml);
  if (!document) throw XmlDocumentError("the entry is not well-formed XML");
  return document;
}

// Splits a comma list into names, collapsing spaces and dropping empty pieces. For example "A,B"
// of length 3 gives "A" (end 1) and then "B" (no comma, end 3), after which start is 4 and the
// loop stops; the condition start <= length lets a trailing piece after the last comma be looked
// at.
CoreLib::Array<CoreLib::StrEx> namesOf(const CoreLib::StrEx& list) {
  CoreLib::Array<CoreLib::StrEx> names;
  int start = 0;
  while (start <= list.length()) {
    int end = list.find(',', start);
    if (end < 0) end = list.length();
    CoreLib::StrEx name = list.mid(start, end - start);
    name.collapseSpaces();
    if (!name.isEmpty()) names.add(name);
    start = end + 1;
  }
  return names;
}

}  // namespace

// Resets the detail usage bits and the links-found flag, so that after the call they describe only
// this card.
CoreLib::StrEx HtmlEntryMaker::makeCard(int index) {
  _detailUsage = 0;
  _linksFound = false;
  return makeEntryHtml(_dictionary->getEntryXml(index));
}

// The description and frequency levels go into the document before the links are resolved.
// redirect starts true only for a link entry while expansion is on; it turns false if a link was
// dropped because it was already shown or a link stays unresolved.
CoreLib::StrEx HtmlEntryMaker::makeEntryHtml(const CoreLib::StrEx& entryXml) {
  XmlDocumentPtr document = loadEntry(entryXml);
  XmlDocument& doc = *document;
  const EntryKind kind = entryKindOfDocument(doc.node());
  addDictionaryDescription(doc);
  if (_showFrequencyLevels) addFrequencyLevels(doc);
  bool redirect = kind == EntryLink && _expandLinks;

  XmlEntryLinks close;
  // Close links are resolved first so that plain links can drop duplicates of them
  // (removeDuplicatesOf).
  if (close.collectAndResolve(*_dictionary, doc, LinkClose)) {
    close.markMissing();
    if (registerShownEntries(close) || close.hasUnresolved()) redirect = false;
  }
  XmlEntryLinks plain;
  if (plain.collectAndResolve(*_dictionary, doc, LinkPlain)) {
    plain.removeDuplicatesOf(close);
    plain.markMissing();
    if (registerShownEntries(plain) || plain.hasUnresolved()) redirect = false;
  }
  // The expanded close and plain entries are gathered here and appended after the card's own HTML
  // at the end.
  CoreLib::StrEx linked = expandLinks(doc, close);
  linked += expandLinks(doc, plain);

  bool dropHeading = redirect;
  XmlEntryLinks phrases;
  // A card with phrase links keeps its heading even when it redirects.
  if (phrases.collectAndResolve(*_dictionary, doc, LinkPhrase)) {
    phrases.markMissing();
    dropHeading = false;
  }
  XmlEntryLinks equivalents;
  if (equivalents.collectAndResolve(*_dictionary, doc, LinkEquivalent)) equivalents.markMissing();
  XmlEntryLinks self;
  if (self.collectAndResolve(*_dictionary, doc, LinkSelf)) {
    self.markMissing();
    registerShownEntries(self);
    linked += expandLinks(doc, self);
  }

  expandHeadwordRepetitions(doc);
  // Only a marked, non-link entry is focused, which also drops its link lists and narrows it to
  // _senseNumber.
  const bool focused = _markQueryWord && kind != EntryLink;
  applyDetailLevel(doc, _keepHeading && !dropHeading, focused, focused, _senseNumber);
  if (_markQueryWord) markQueryWord(doc, _queryPhrase, _senseNumber);
  CoreLib::StrEx html = transformEntry(doc);
  html += linked;
  return html;
}

// Builds a linked entry shown under a referring card: no dictionary description, only close and
// equivalent links marked, never expanded further, heading kept, link lists dropped, narrowed to
// the referring sense and marked with the referring heading.
CoreLib::StrEx HtmlEntryMaker::makeLinkedEntryHtml(const CoreLib::StrEx& entryXml,
                                                   const DictLib::Phrase& referringHeading,
                                                   int senseNumber) {
  XmlDocumentPtr document = loadEntry(entryXml);
  XmlDocument& doc = *document;
  if (_showFrequencyLevels) addFrequencyLevels(doc);
  for (LinkKind kind : {LinkClose, LinkEquivalent}) {
    XmlEntryLinks links;
    if (links.collectAndResolve(*_dictionary, doc, kind)) links.markMissing();
  }
  expandHeadwordRepetitions(doc);
  applyDetailLevel(doc, true, true, true, senseNumber);
  markQueryWord(doc, referringHeading, senseNumber);
  return transformEntry(doc);
}

CoreLib::StrEx HtmlEntryMaker::transformEntry(const XmlDocument& document) {
  // The stylesheet is compiled on first use and reused for every later card.
  if (!_stylesheet) _stylesheet = XsltStylesheet::compile(_dictionary->getXslText());
  CoreLib::StrEx html = _stylesheet->transform(document);
  // The card's element carries the dictionary's short name, by which the page routes
  // the links clicked in it.
  const int at = html.findNoCase("<DIV class=\"Entry\">");
  if (at >= 0) {
    CoreLib::StrEx id(" id=\"");
    id += CoreLib::htmlEscape(_dictionary->getShortName());
    id += "\"";
    // 18 is the length of `<DIV class="Entry"` without the ">", so the id goes just before it:
    // `<DIV class="Entry">` becomes `<DIV class="Entry" id="name">`.
    html.insert(at + 18, id);
  }
  return html;
}

void HtmlEntryMaker::addDictionaryDescription(XmlDocument& document) {
  XmlNode entry = findEntryElement(document.node());
  if (entry == nullptr) return;
  // The Dict element becomes the entry's first child, or its only child when the entry is empty.
  // The further texts 0 to 3 fill author, edition, publishers and date.
  XmlNode dict = firstChild(entry) != nullptr ? insertElementBefore(firstChild(entry), "Dict")
                                              : appendChildElement(entry, "Dict");
  const XmlDict& d = *_dictionary;
  appendElementIfText(dict, "DictTitle", d.getTitle());
  appendElementIfText(dict, "DictShortName", d.getShortName());
  appendElementIfText(dict, "DictAuthor", d.getFurtherText(0));
  appendElementIfText(dict, "DictDescription", d.getShortDescription());
  appendElementIfText(dict, "DictComment", d.getComment());
  appendElementIfText(dict, "Edition", d.getFurtherText(1));
  appendElementIfText(dict, "Publishers", d.getFurtherText(2));
  appendElementIfText(dict, "Date", d.getFurtherText(3));
}

void HtmlEntryMaker::addFrequencyLevels(XmlDocument& document) {
  // Levels are added only at full detail and only when the morphology dictionary has frequencies.
  if (_detailLevel < DetailFull) return;
  auto* morph = dynamic_cast<DictLib::MorphDict*>(_dictionary->getMorphDict());
  if (morph == nullptr || !morph->hasFrequencies()) return;
  if (selectSingleNode(document.node(), "//Entry") == nullptr) return;
  for (XmlNode heading : selectNodes(document.node(), "//Heading")) {
    const DictLib::Homonym key = keyFromNode(heading);
    // Headings of several words, empty headings and headings of 30 or more letters are skipped.
    if (key.headword.isNotSingleWord() || key.getText().isEmpty() || key.getText().length() >= 30)
      continue;
    DictLib::Lemmas search(*morph, DictLib::Lemmas::Borrowed{});
    if (!search.searchLemmaThenForm(key.toForm(), 0)) continue;
    if (!search.commonGramInfo().hasPartOfSpeech()) continue;
    const int frequencyClass = search.frequencyClassOf(0);
    const int type = DictLib::FrequencyType::fromFrequencyClass(frequencyClass);
    XmlNode parent = parentNode(heading);
    // A type below 1 adds nothing, and the FreqLevel (value, with max 6) is placed only under a
    // parent Headword element.
    if (type < 1 || parent == nullptr || !isElement(parent) || nodeName(parent) != "Headword")
      continue;
    XmlNode level = appendChildElement(parent, "FreqLevel");
    setIntAttribute(level, "value", type);
    setIntAttribute(level, "max", 6);
  }
}

// Counts as structured when there are two or more Heading elements, any Headword, or a single
// Heading with at least two child nodes.
bool HtmlEntryMaker::hasHeadingStructure(XmlDocument& document) {
  const XmlNodeList headings = selectNodes(document.node(), "//Heading");
  if (headings.size() >= 2) return true;
  if (selectSingleNode(document.node(), "//Headword") != nullptr) return true;
  return !headings.empty() && childNodeCount(headings.front()) >= 2;
}

bool HtmlEntryMaker::applyDetailLevel(XmlDocument& document, bool keepHeading, bool dropLinkLists,
                                      bool focusOnSense, int senseNumber) {
  // Needs a detail level below 4 and exactly four element lists, one for each level.
  if (_detailLevel >= 4 || _elementLists.getSize() != 4)
    throw std::invalid_argument("HtmlEntryMaker::applyDetailLevel: no such detail level");
  bool removed = false;
  CoreLib::Array<CoreLib::StrEx> removals;
  if (!keepHeading && !hasHeadingStructure(document)) {
    removals.add("Headwords");
    removals.add("Heading[not(ancestor::SubEntry)]");
  }
  // Senses without an n attribute number on from the one before: n=1, none, n=5, none gives 1, 2,
  // 5, 6. The other senses are removed only when the wanted number is among them; otherwise all
  // stay.
  if (focusOnSense && senseNumber > 0) {
    const XmlNodeList senses = selectNodes(document.node(), "//Entry/Sense | //Entry/Senses/Sense");
    std::vector<int> numbers;
    int previous = 0;
    bool present = false;
    for (XmlNode sense : senses) {
      int n = 0;
      if (!getIntAttribute(sense, "n", n)) n = previous + 1;
      numbers.push_back(n);
      previous = n;
      present = present || n == senseNumber;
    }
    if (present)
      for (std::size_t i = 0; i < senses.size(); ++i)
        if (numbers[i] != senseNumber) removed = removeNode(senses[i]) || removed;
  }
  if (dropLinkLists || focusOnSense) {
    removals.add("Links");
    removals.add("Link");
    removals.add(
        "LinkSense[not(child::Definition) and not(child::Links) and not(child::PhraseLinks)]");
  }
  if (dropLinkLists) {
    removals.add("PhraseLinks");
    removals.add("CloseHeadwords");
  }
  for (const CoreLib::StrEx& name : removals)
    removed = removeAllAnywhere(document.node(), name) || removed;
  // A list whose index is below the detail level is kept and only checked for presence; a list at
  // or above it is removed. Any used list sets bit b, and lists 0 to 2 also set bit 8. At level 2,
  // lists 0 and 1 stay while 2 and 3 go.
  for (int b = 3; b >= 0; --b) {
    bool used = false;
    for (const CoreLib::StrEx& name : namesOf(_elementLists[b])) {
      if (b < _detailLevel)
        used = used || !selectNodesAnywhere(document.node(), name).empty();
      else if (removeAllAnywhere(document.node(), name))
        used = removed = true;
    }
    if (used) {
      _detailUsage |= static_cast<std::uint8_t>(1u << b);
      if (b <= 2) _detailUsage |= 8;
    }
  }
  return removed;
}

// Merges each resolved plain or phrase target into the shown entries. When mergeEntry refuses it,
// the target is already shown, so the link is removed without advancing i, and the true result
// keeps the card's heading.
bool HtmlEntryMaker::registerShownEntries(XmlEntryLinks& links) {
  // Only links that this card expands are shown on the page: a link left as a link (the
  // close headwords, or any link while expansion is off) stays free to be expanded by a
  // later card.
  if (_shownEntries == nullptr || !_expandLinks) return false;
  bool removed = false;
  for (int i = 0; i < links.getSize();) {
    XmlEntryLink& link = links[i];
    if (link.target >= 0 && (link.kind == LinkPlain || link.kind == LinkPhrase)) {
      CoreLib::CPtr<DictLib::DictEntries::Entry> entry(new DictLib::DictEntries::Entry(
          _dictionary, link.target, DictLib::DictEntries::KindExact));
      entry->key = link.key.headword;
      if (!_shownEntries->mergeEntry(entry)) {
        links.removeAt(i);
        removed = true;
        continue;
      }
    }
    ++i;
  }
  return removed;
}

// Sets _linksFound for any resolved link even while expansion is off. The first Heading is handed
// to each linked entry for marking, and removeLink takes an expanded link out, so i stays on the
// next one.
CoreLib::StrEx HtmlEntryMaker::expandLinks(XmlDocument& document, XmlEntryLinks& links) {
  CoreLib::StrEx html;
  if (links.hasResolved()) _linksFound = true;
  if (!_expandLinks) return html;
  try {
    DictLib::Phrase heading;
    if (XmlNode h = selectSingleNode(document.node(), "//Heading"))
      heading.parseMarkedText(nodeText(h, true));
    for (int i = 0; i < links.getSize();) {
      XmlEntryLink& link = links[i];
      if (link.target < 0 || (link.kind != LinkPlain && link.kind != LinkPhrase)) {
        ++i;
        continue;
      }
      html += makeLinkedEntryHtml(_dictionary->getEntryXml(link.target), heading,
                                  link.key.numbering.sense);
      links.removeLink(i);
    }
  } catch (const XmlDocumentError&) {
    // What was expanded so far stays.
  } catch (const std::invalid_argument&) {
    // A linked entry with a fault of its own is left out; the card still shows.
  }
  return html;
}

}  // namespace SemanticsLib
