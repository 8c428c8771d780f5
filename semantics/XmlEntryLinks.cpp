/*
 * Collects an entry's links to other entries from its document, looks them up in the dictionary
 * and edits the document around them. collect fills the list by kind. Each link holds its element,
 * a key read from it, and a target of -1 until resolve sets it from the dictionary's lookup.
 * markMissing, hasResolved and hasUnresolved read those targets, so they mean something only after
 * resolve. removeLink and removeDuplicatesOf change the list and the document together.
 */
#include "semantics/XmlEntryLinks.h"

#include <stdexcept>
#include <string>

#include "semantics/XmlDict.h"

namespace SemanticsLib {

namespace {

// Plain links fall back in order: "LinkSense" is tried only when no "Links" exists anywhere, and
// "Link" only after both fail in a document whose root is "LinkEntry". Each other kind has one
// container name; LinkSelf never arrives here because collect returns before calling this.
XmlNodeList containersOf(XmlDocument& document, LinkKind kind, bool linkEntry) {
  switch (kind) {
    case LinkPlain: {
      XmlNodeList found = selectNodesAnywhere(document.node(), "Links");
      if (found.empty()) found = selectNodesAnywhere(document.node(), "LinkSense");
      if (found.empty() && linkEntry) found = selectNodesAnywhere(document.node(), "Link");
      return found;
    }
    case LinkPhrase:
      return selectNodesAnywhere(document.node(), "PhraseLinks");
    case LinkClose:
      return selectNodesAnywhere(document.node(), "CloseHeadwords");
    default:
      return selectNodesAnywhere(document.node(), "Equivalents");
  }
}

// A container in a sense without a number is only clear when that sense is the only one
// of its part: the sub-entry around it, else the main entry.
void checkSense(XmlDocument& document, XmlNode container, bool linkEntry) {
  XmlNode sense = findAncestor(container, "Sense");
  if (sense == nullptr) return;
  int n = 0;
  // A numbered sense always passes.
  if (getIntAttribute(sense, "n", n)) return;
  int senses = 0;
  if (XmlNode subEntry = findAncestor(container, "SubEntry"))
    senses = static_cast<int>(selectNodes(subEntry, ".//Sense").size());
  else if (!linkEntry)
    senses = static_cast<int>(
        selectNodes(document.node(), "//Entry/Sense | //Entry/Senses/Sense").size());
  // A sub-entry counts every Sense below it, nested ones too. In a "LinkEntry" document outside a
  // sub-entry, senses stays 0, so the check throws.
  if (senses != 1)
    throw std::invalid_argument(
        "the entry has a link list in a sense without a number among several senses");
}

// Target and kind play no part; all four key parts must be equal.
bool sameKey(const DictLib::Homonym& a, const DictLib::Homonym& b) {
  return a.getText().compare(b.getText()) == 0 && a.headword.compare(b.headword) == 0 &&
         a.attributes == b.attributes && a.numbering.compare(b.numbering) == 0;
}

}  // namespace

int XmlEntryLinks::collect(XmlDocument& document, LinkKind kind) {
  _links.removeAll();
  _kind = kind;
  // Relative to the document node, this matches only a root element named "LinkEntry".
  const bool linkEntry = selectSingleNode(document.node(), "LinkEntry") != nullptr;
  if (kind == LinkSelf) {
    for (XmlNode heading :
         selectNodes(document.node(), "//SubEntry//Heading[following-sibling::LinkSelf]")) {
      CoreLib::CPtr<XmlEntryLink> link(new XmlEntryLink);
      link->node = heading;
      link->key = keyFromNode(heading);
      link->kind = kind;
      _links.add(link);
    }
    return _links.getSize();
  }
  // Paths select direct children of the container only.
  const char* elements = kind == LinkClose ? "hw|hwv|CloseHeadword" : "hw|hwv";
  for (XmlNode container : containersOf(document, kind, linkEntry)) {
    // Only close-headword and equivalent containers are checked.
    if (kind == LinkClose || kind == LinkEquivalent) checkSense(document, container, linkEntry);
    for (XmlNode element : selectNodes(container, elements)) {
      CoreLib::CPtr<XmlEntryLink> link(new XmlEntryLink);
      link->node = element;
      link->key = keyFromNode(element);
      if (XmlNode word = selectSingleNode(element, ".//w")) {
        DictLib::Homonym fromWord;
        // A "w" that parses replaces headword and attributes; the key's text and numbering stay as
        // read from the element.
        if (fromWord.parseKey(nodeText(word, true))) {
          link->key.headword = fromWord.headword;
          link->key.attributes = fromWord.attributes;
        }
      }
      link->kind = kind;
      link->variant = nodeName(element) == "hwv";
      _links.add(link);
    }
  }
  return _links.getSize();
}

bool XmlEntryLinks::collectAndResolve(XmlDict& dictionary, XmlDocument& document, LinkKind kind) {
  _links.removeAll();
  // False only when nothing was collected; it is true even when no link resolves.
  if (collect(document, kind) == 0) return false;
  resolve(dictionary);
  return true;
}

bool XmlEntryLinks::resolve(XmlDict& dictionary) {
  bool any = false;
  for (const CoreLib::CPtr<XmlEntryLink>& link : _links) {
    link->target = dictionary.findEntry(link->key);
    // Every link is looked up, even after one is found; any target from 0 up counts as found.
    any = any || link->target >= 0;
  }
  return any;
}

bool XmlEntryLinks::markMissing() {
  bool any = false;
  for (const CoreLib::CPtr<XmlEntryLink>& link : _links)
    if (link->target < 0) any = setBoolAttribute(link->node, "missing", true) || any;
  return any;
}

bool XmlEntryLinks::hasResolved() const {
  for (const CoreLib::CPtr<XmlEntryLink>& link : _links)
    if (link->target >= 0) return true;
  return false;
}

bool XmlEntryLinks::hasUnresolved() const {
  for (const CoreLib::CPtr<XmlEntryLink>& link : _links)
    if (link->target < 0) return true;
  return false;
}

bool XmlEntryLinks::removeDuplicatesOf(const XmlEntryLinks& other) {
  bool removed = false;
  // Going from the end means a removal never shifts an index still to be visited.
  for (int i = _links.getSize() - 1; i >= 0; --i) {
    for (int j = 0; j < other.getSize(); ++j) {
      if (sameKey(_links[i]->key, other[j].key)) {
        removeLink(i);
        removed = true;
        break;
      }
    }
  }
  return removed;
}

void XmlEntryLinks::removeLink(int index) {
  if (index < 0 || index >= _links.getSize())
    throw std::invalid_argument("XmlEntryLinks::removeLink: index out of range");
  XmlEntryLink& link = *_links[index];
  XmlNode node = link.node;
  if (link.kind == LinkSelf) {
    XmlNode next = nextSibling(node);
    if (next != nullptr && isElement(next) && nodeName(next) == "LinkSelf") removeNode(next);
  }
  // The parent is read before removal, while the node is still linked.
  XmlNode parent = parentNode(node);
  removeNode(node);
  removeAt(index);
  // Containers left with nothing (or only an "and") go too, up to the first with content.
  while (parent != nullptr && isElement(parent)) {
    XmlNode only = firstChild(parent);
    // For example, <Links><and/></Links> left after its last "hw" goes counts as empty and is
    // removed, and the loop then tests its parent.
    const bool empty = only == nullptr ||
                       (nextSibling(only) == nullptr && isElement(only) && nodeName(only) == "and");
    if (!empty) break;
    XmlNode up = parentNode(parent);
    // The climb stops at an element whose parent is the document, so the root is never removed.
    if (up == nullptr || !isElement(up)) break;  // the entry element itself stays
    removeNode(parent);
    parent = up;
  }
}

void XmlEntryLinks::removeAt(int index, int count) {
  // With 3 links, index 2 and count 2 give 4 > 3, which throws.
  if (index < 0 || count < 0 || index + count > _links.getSize())
    throw std::invalid_argument("XmlEntryLinks::removeAt: index or count out of range");
  _links.removeAt(index, count);
}

}  // namespace SemanticsLib
