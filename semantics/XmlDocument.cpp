#include "semantics/XmlDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xpath.h>

#include <cstring>
#include <string>

#include "corelib/Alphabet.h"
#include "corelib/HtmlText.h"
#include "platform/Encoding.h"
#include "semantics/EntryText.h"

namespace SemanticsLib {

namespace {

// libxml2 takes strings as xmlChar, an unsigned byte type; this only reinterprets the pointer.
const xmlChar* xc(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

// Both handlers discard the message; quietLibrary installs them.
void ignoreError(void*, const char*, ...) {}
void ignoreStructuredError(void*, xmlErrorPtr) {}

// The library reports its errors to stderr unless told otherwise, per thread.
void quietLibrary() {
  // The handlers are set per thread, so each thread runs this setup once; xmlInitParser comes
  // first.
  thread_local bool done = false;
  if (done) return;
  xmlInitParser();
  xmlSetGenericErrorFunc(nullptr, ignoreError);
  xmlSetStructuredErrorFunc(nullptr, ignoreStructuredError);
  done = true;
}

// Throws XmlDocumentError naming the caller when node is null and otherwise returns it, so callers
// can chain on it.
XmlNode need(XmlNode node, const char* what) {
  if (node == nullptr) throw XmlDocumentError(std::string(what) + ": a null node");
  return node;
}

// Null counts as blank; only space, tab, CR and LF count as white space.
bool isWhiteSpaceOnly(const xmlChar* s) {
  if (s == nullptr) return true;
  for (; *s; ++s)
    if (*s != ' ' && *s != '\t' && *s != '\r' && *s != '\n') return false;
  return true;
}

// Removes whitespace-only text and CDATA nodes through the whole subtree. The next sibling is read
// before a child is freed, because freeing the child makes its links unusable.
void dropBlankTextNodes(xmlNodePtr node) {
  for (xmlNodePtr child = node->children; child != nullptr;) {
    xmlNodePtr next = child->next;
    if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) &&
        isWhiteSpaceOnly(child->content)) {
      xmlUnlinkNode(child);
      xmlFreeNode(child);
    } else if (child->type == XML_ELEMENT_NODE) {
      dropBlankTextNodes(child);
    }
    child = next;
  }
}

// Any "<!DOCTYPE" anywhere in the text rejects it, even one inside content.
bool hasDocumentType(const char* text) { return std::strstr(text, "<!DOCTYPE") != nullptr; }

xmlNodePtr newText(xmlDocPtr doc, const char* text) {
  const std::string utf8 = toDocumentText(text);
  xmlNodePtr node = xmlNewDocTextLen(doc, xc(utf8.c_str()), static_cast<int>(utf8.size()));
  if (node == nullptr) throw std::bad_alloc();
  return node;
}

xmlNodePtr newElement(xmlDocPtr doc, const char* name) {
  xmlNodePtr node = xmlNewDocNode(doc, nullptr, xc(name), nullptr);
  if (node == nullptr) throw XmlDocumentError(std::string("cannot create element ") + name);
  return node;
}

// Raw linking: the library's own insertions merge a new text node into a text neighbour,
// which would change nodes that callers still hold.
xmlNodePtr linkBefore(xmlNodePtr reference, xmlNodePtr node) {
  // The reference must have a parent. node's old links are overwritten, not unlinked, so node must
  // arrive detached. The parent's last pointer needs no change, since node goes before an existing
  // child.
  node->parent = reference->parent;
  node->next = reference;
  node->prev = reference->prev;
  if (reference->prev != nullptr)
    reference->prev->next = node;
  else
    reference->parent->children = node;
  reference->prev = node;
  return node;
}

// Same rule as linkBefore, node must arrive detached; it becomes the parent's last child, and its
// first child too when the parent was empty.
xmlNodePtr linkLast(xmlNodePtr parent, xmlNodePtr node) {
  node->parent = parent;
  node->next = nullptr;
  node->prev = parent->last;
  if (parent->last != nullptr)
    parent->last->next = node;
  else
    parent->children = node;
  parent->last = node;
  return node;
}

// Only direct text and CDATA children count, plus the text inside "qw" children, followed
// recursively; other elements are skipped. Example: `a<qw>b</qw><i>c</i>` gives "ab".
void appendNodeText(xmlNodePtr node, std::string& out) {
  for (xmlNodePtr c = node->children; c != nullptr; c = c->next) {
    if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
      if (c->content) out += reinterpret_cast<const char*>(c->content);
    } else if (c->type == XML_ELEMENT_NODE && xmlStrcmp(c->name, xc("qw")) == 0) {
      appendNodeText(c, out);
    }
  }
}

}  // namespace

// ---- XmlDocument -------------------------------------------------------------------------

XmlDocument::XmlDocument(_xmlDoc* doc) : _doc(doc) { _doc->_private = this; }

XmlDocument::~XmlDocument() {
  // A retired node that went back into the tree belongs to the tree again.
  for (XmlNode node : _retired)
    if (node->parent == nullptr) xmlFreeNode(node);
  // The document is freed last, after the retired nodes outside the tree.
  xmlFreeDoc(_doc);
}

XmlNode XmlDocument::root() const { return xmlDocGetRootElement(_doc); }

// A set, so a node retired twice is still freed only once by the destructor.
void XmlDocument::retire(XmlNode node) { _retired.insert(node); }

// The tree is serialized as UTF-8 and turned back into entry text; a failed dump gives an empty
// text.
CoreLib::StrEx XmlDocument::toText() const {
  xmlChar* bytes = nullptr;
  int size = 0;
  xmlDocDumpMemoryEnc(_doc, &bytes, &size, "UTF-8");
  CoreLib::StrEx text = bytes ? fromDocumentText(bytes) : CoreLib::StrEx();
  xmlFree(bytes);
  return text;
}

// Works for nodes of a document made by createXPathDocument, whose XmlDocument stored itself in
// the tree's _private. A node of any other tree throws.
XmlDocument& documentOf(XmlNode node) {
  need(node, "documentOf");
  if (node->doc == nullptr || node->doc->_private == nullptr)
    throw XmlDocumentError("a node of no entry document");
  return *static_cast<XmlDocument*>(node->doc->_private);
}

// ---- Text across the edge -----------------------------------------------------------------

std::string toDocumentText(const char* text) {
  // Null becomes empty. Stress marks become carets before the code-page conversion, and nodeText
  // turns them back.
  CoreLib::StrEx s(text ? text : "");
  stressMarksToCarets(s);
  std::u16string wide = Platform::cp1251ToUtf16(std::string_view(s.c_str(), s.length()));
  // Characters the code page lacks travel as decimal or hexadecimal references.
  std::u16string out;
  out.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    // Numeric references become the characters themselves, so the tree holds them as plain text.
    // Example: "&#x263A;" gives U+263A; "&#128512;" is U+1F600 and becomes the surrogate pair D83D
    // DE00.
    if (wide[i] == u'&' && i + 2 < wide.size() && wide[i + 1] == u'#') {
      std::size_t j = i + 2;
      const bool hex = j < wide.size() && (wide[j] == u'x' || wide[j] == u'X');
      if (hex) ++j;
      char32_t value = 0;
      std::size_t digits = 0;
      // At most eight digits are read, so the value fits in char32_t.
      for (; j < wide.size() && digits < 8; ++j, ++digits) {
        const char16_t c = wide[j];
        int d = -1;
        if (c >= u'0' && c <= u'9') d = c - u'0';
        else if (hex && c >= u'a' && c <= u'f') d = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F') d = c - u'A' + 10;
        if (d < 0) break;
        value = value * (hex ? 16 : 10) + static_cast<char32_t>(d);
      }
      // These are the Char ranges of XML 1.0; a reference outside them, such as "&#0;" or
      // "&#xFFFE;", stays as literal text.
      const bool legal = value == 0x9 || value == 0xA || value == 0xD ||
                         (value >= 0x20 && value < 0xD800) ||
                         (value >= 0xE000 && value < 0xFFFE) ||
                         (value >= 0x10000 && value <= 0x10FFFF);
      // Without a digit, without a ';' right after the digits, or with an illegal value, the '&'
      // is copied as it is and the scan goes on with the next character.
      if (digits > 0 && j < wide.size() && wide[j] == u';' && legal) {
        if (value >= 0x10000) {
          out += static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10));
          out += static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF));
        } else {
          out += static_cast<char16_t>(value);
        }
        // i moves to the ';', which the loop's increment then passes.
        i = j;
        continue;
      }
    }
    // Control characters are not XML; they never reach a document.
    if (wide[i] < 0x20 && wide[i] != u'\t' && wide[i] != u'\n' && wide[i] != u'\r') continue;
    out += wide[i];
  }
  return Platform::utf16ToUtf8(out);
}

// Null gives an empty text. Otherwise the UTF-8 becomes UTF-16 and then entry text through
// CoreLib::wideToHtml.
CoreLib::StrEx fromDocumentText(const unsigned char* utf8) {
  if (utf8 == nullptr) return CoreLib::StrEx();
  const std::u16string wide = Platform::utf8ToUtf16(reinterpret_cast<const char*>(utf8));
  return CoreLib::wideToHtml(wide, false);
}

// ---- Documents and selection ----------------------------------------------------------------

XmlDocumentPtr createXPathDocument(const char* text) {
  // Null, empty or DOCTYPE-bearing text gives null, as does text libxml2 cannot parse. NONET keeps
  // the parser off the network, and NOCDATA merges CDATA into text nodes.
  if (text == nullptr || *text == '\0' || hasDocumentType(text)) return nullptr;
  quietLibrary();
  xmlDocPtr doc = xmlReadMemory(text, static_cast<int>(std::strlen(text)), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                                    XML_PARSE_NOCDATA);
  if (doc == nullptr) return nullptr;
  // A document with an internal or external subset, or without a root element, is freed here
  // because no XmlDocument owns it yet.
  if (doc->intSubset != nullptr || doc->extSubset != nullptr ||
      xmlDocGetRootElement(doc) == nullptr) {
    xmlFreeDoc(doc);
    return nullptr;
  }
  // Blank text nodes are dropped so that child counts, first and last children and siblings see
  // only meaningful nodes.
  dropBlankTextNodes(reinterpret_cast<xmlNodePtr>(doc));
  // The XmlDocument takes ownership of the tree and registers itself in _private.
  return std::make_unique<XmlDocument>(doc);
}

// The path is evaluated with node as its context, so relative paths start there. A malformed path
// throws XmlDocumentError, and a result that is not a node set, such as a number or a string,
// gives an empty list.
XmlNodeList selectNodes(XmlNode node, const char* path) {
  need(node, "selectNodes");
  quietLibrary();
  XmlNodeList result;
  xmlXPathContextPtr context = xmlXPathNewContext(node->doc);
  if (context == nullptr) throw std::bad_alloc();
  context->node = node;
  xmlXPathObjectPtr found = xmlXPathEvalExpression(xc(path), context);
  // The context is not needed after evaluation. The selected element and text nodes belong to the
  // tree, not to the result object freed below.
  xmlXPathFreeContext(context);
  if (found == nullptr) throw XmlDocumentError(std::string("bad path: ") + path);
  if (found->type == XPATH_NODESET && found->nodesetval != nullptr) {
    const xmlNodeSetPtr set = found->nodesetval;
    result.reserve(static_cast<std::size_t>(set->nodeNr));
    for (int i = 0; i < set->nodeNr; ++i)
      // Namespace nodes are copies that die with the result; they are never wanted here.
      if (set->nodeTab[i]->type != XML_NAMESPACE_DECL) result.push_back(set->nodeTab[i]);
  }
  xmlXPathFreeObject(found);
  return result;
}

// The "//" prefix searches node's whole document, wherever node sits in it.
XmlNodeList selectNodesAnywhere(XmlNode node, const char* name) {
  return selectNodes(node, (std::string("//") + name).c_str());
}

// The ".//" prefix keeps the search below node.
XmlNodeList selectDescendants(XmlNode node, const char* name) {
  return selectNodes(node, (std::string(".//") + name).c_str());
}

// The first node of the list, or null when nothing matches.
XmlNode selectSingleNode(XmlNode node, const char* path) {
  const XmlNodeList nodes = selectNodes(node, path);
  return nodes.empty() ? nullptr : nodes.front();
}

// Kinds are tried in enum order across the whole document, so an Entry wins over a LinkEntry even
// when the LinkEntry comes first.
XmlNode findEntryElement(XmlNode document) {
  for (int kind = EntryMain; kind < EntryNone; ++kind)
    if (XmlNode n = selectSingleNode(
            document, (std::string("//") + entryKindName(static_cast<EntryKind>(kind))).c_str()))
      return n;
  return nullptr;
}

// Uses the same order as findEntryElement, so it gives the kind of the element that function would
// return.
EntryKind entryKindOfDocument(XmlNode document) {
  for (int kind = EntryMain; kind < EntryNone; ++kind)
    if (selectSingleNode(
            document, (std::string("//") + entryKindName(static_cast<EntryKind>(kind))).c_str()))
      return static_cast<EntryKind>(kind);
  return EntryNone;
}

// Starts at the parent and stops at the first node that is not an element, the document node
// included. Names are compared after conversion to entry text.
XmlNode findAncestor(XmlNode node, const char* name) {
  need(node, "findAncestor");
  for (XmlNode p = node->parent; p != nullptr && p->type == XML_ELEMENT_NODE; p = p->parent)
    if (nodeName(p).compare(name) == 0) return p;
  return nullptr;
}

// ---- Structure ------------------------------------------------------------------------------

bool isElement(XmlNode node) { return node != nullptr && node->type == XML_ELEMENT_NODE; }
// CDATA counts as text.
bool isTextNode(XmlNode node) {
  return node != nullptr && (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE);
}
bool isAttribute(XmlNode node) { return node != nullptr && node->type == XML_ATTRIBUTE_NODE; }
// These return libxml2's raw links and throw only for a null argument; the result itself may be
// null.
XmlNode parentNode(XmlNode node) { return need(node, "parentNode")->parent; }
XmlNode firstChild(XmlNode node) { return need(node, "firstChild")->children; }
XmlNode lastChild(XmlNode node) { return need(node, "lastChild")->last; }
XmlNode nextSibling(XmlNode node) { return need(node, "nextSibling")->next; }
XmlNode previousSibling(XmlNode node) { return need(node, "previousSibling")->prev; }

// Counts children of every type, text and comments included.
int childNodeCount(XmlNode node) {
  int n = 0;
  for (XmlNode c = need(node, "childNodeCount")->children; c != nullptr; c = c->next) ++n;
  return n;
}

// ---- Reading --------------------------------------------------------------------------------

CoreLib::StrEx nodeName(XmlNode node) {
  // Text nodes report "#text"; all other nodes give their own name converted to entry text.
  need(node, "nodeName");
  if (node->type == XML_TEXT_NODE) return CoreLib::StrEx("#text");
  return fromDocumentText(node->name);
}

// xmlNodeGetContent gives all the descendant text of an element, unlike nodeText, which keeps only
// direct text and qw text.
CoreLib::StrEx nodeValueText(XmlNode node) {
  need(node, "nodeValueText");
  xmlChar* content = xmlNodeGetContent(node);
  CoreLib::StrEx text = fromDocumentText(content);
  xmlFree(content);
  return text;
}

CoreLib::StrEx nodeText(XmlNode node, bool collapse) {
  need(node, "nodeText");
  std::string utf8;
  if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE ||
      node->type == XML_ATTRIBUTE_NODE) {
    xmlChar* content = xmlNodeGetContent(node);
    if (content) utf8 = reinterpret_cast<const char*>(content);
    xmlFree(content);
  } else {
    appendNodeText(node, utf8);
  }
  CoreLib::StrEx text = fromDocumentText(xc(utf8.c_str()));
  if (collapse) {
    text.replace('\r', ' ');
    text.replace('\n', ' ');
    text.collapseSpaces();
  }
  caretsToStressMarks(text);
  return text;
}

// Each CR, LF or tab becomes one space and nothing is collapsed, unlike nodeText with collapse.
CoreLib::StrEx cuttableNodeText(XmlNode textNode) {
  CoreLib::StrEx text = nodeText(textNode, false);
  for (char c : {'\r', '\n', '\t'}) text.replace(c, ' ');
  return text;
}

// out is cleared first and each match's text is collapsed; returns the number of matches.
int childTexts(XmlNode node, const char* path, CoreLib::Array<CoreLib::StrEx>& out) {
  out.removeAll();
  for (XmlNode n : selectNodes(node, path)) out.add(nodeText(n, true));
  return out.getSize();
}

// False for a non-element or a missing attribute; otherwise the attribute's whole value as entry
// text.
bool getAttribute(XmlNode element, const char* name, CoreLib::StrEx& out) {
  need(element, "getAttribute");
  if (element->type != XML_ELEMENT_NODE) return false;
  xmlAttrPtr attribute = xmlHasProp(element, xc(name));
  if (attribute == nullptr) return false;
  out = nodeValueText(reinterpret_cast<XmlNode>(attribute));
  return true;
}

// False both when the attribute is missing and when its value is not an integer.
bool getIntAttribute(XmlNode element, const char* name, int& out) {
  CoreLib::StrEx text;
  if (!getAttribute(element, name, text)) return false;
  return text.toInt(out);
}

// The element's collapsed text is the headword. hom and sense default to 0 when missing or not
// integers.
DictLib::Homonym keyFromNode(XmlNode element) {
  DictLib::Homonym key;
  key.clear();
  key.parseKey(nodeText(element, true));
  int hom = 0;
  int sense = 0;
  if (!getIntAttribute(element, "hom", hom)) hom = 0;
  if (!getIntAttribute(element, "sense", sense)) sense = 0;
  key.numbering.set(hom, sense, 0, 0);
  return key;
}

// Walks the direct children in order. Text and qw add uncollapsed plain text, o adds an optional
// part, and v and wv add words. Variants passes the texts of its direct v children to addVariants,
// and Optionals passes those of its o children to addOptionalAlternatives. Any other node is
// ignored.
DictLib::ComplexPhrase complexPhraseOfNode(XmlNode element) {
  need(element, "complexPhraseOfNode");
  DictLib::ComplexPhrase phrase;
  auto textsOf = [](XmlNode parent, const char* name) {
    DictLib::TextList texts;
    for (XmlNode c = parent->children; c != nullptr; c = c->next)
      if (c->type == XML_ELEMENT_NODE && xmlStrcmp(c->name, xc(name)) == 0)
        texts.add(nodeText(c, true));
    return texts;
  };
  for (XmlNode c = element->children; c != nullptr; c = c->next) {
    if (isTextNode(c)) {
      phrase.appendText(nodeText(c, false));
      continue;
    }
    if (c->type != XML_ELEMENT_NODE) continue;
    const char* name = reinterpret_cast<const char*>(c->name);
    if (std::strcmp(name, "qw") == 0) {
      phrase.appendText(nodeText(c, false));
    } else if (std::strcmp(name, "o") == 0) {
      phrase.addOptional(nodeText(c, true));
    } else if (std::strcmp(name, "v") == 0 || std::strcmp(name, "wv") == 0) {
      phrase.addWords(nodeText(c, true));
    } else if (std::strcmp(name, "Variants") == 0) {
      phrase.addVariants(textsOf(c, "v"));
    } else if (std::strcmp(name, "Optionals") == 0) {
      phrase.addOptionalAlternatives(textsOf(c, "o"));
    }
  }
  return phrase;
}

// ---- Changing -------------------------------------------------------------------------------

XmlNode createElement(XmlDocument& document, const char* name) {
  // The new element is detached. Registering it lets the destructor free it if it is never linked,
  // and skip it once linked, since its parent is then set.
  xmlNodePtr node = newElement(document.get(), name);
  // Until it is put into the tree it is the document's to free.
  document.retire(node);
  return node;
}

// The element is linked at once, so it needs no registration.
XmlNode appendChildElement(XmlNode parent, const char* name) {
  need(parent, "appendChildElement");
  return linkLast(parent, newElement(parent->doc, name));
}

XmlNode appendElementWithText(XmlNode parent, const char* name, const char* text) {
  XmlNode node = appendChildElement(parent, name);
  setNodeText(node, text);
  return node;
}

// Null or empty text adds nothing and returns null.
XmlNode appendElementIfText(XmlNode parent, const char* name, const char* text) {
  if (text == nullptr || *text == '\0') return nullptr;
  return appendElementWithText(parent, name, text);
}

// Empty text makes no node. Any other text is added as a node of its own, never merged into a
// neighbouring text node.
XmlNode appendTextChild(XmlNode parent, const char* text) {
  need(parent, "appendTextChild");
  if (text == nullptr || *text == '\0') return nullptr;
  return linkLast(parent, newText(parent->doc, text));
}

// A reference without a parent cannot take a sibling and throws.
XmlNode insertElementBefore(XmlNode reference, const char* name) {
  need(reference, "insertElementBefore");
  if (reference->parent == nullptr) throw XmlDocumentError("insertElementBefore: no parent");
  return linkBefore(reference, newElement(reference->doc, name));
}

// reference must be a direct child of parent, else std::invalid_argument is thrown.
XmlNode insertElementBeforeChild(XmlNode parent, const char* name, XmlNode reference) {
  need(parent, "insertElementBeforeChild");
  need(reference, "insertElementBeforeChild");
  if (reference->parent != parent)
    throw std::invalid_argument("insertElementBeforeChild: the reference is no child of the parent");
  return insertElementBefore(reference, name);
}

// Empty text inserts nothing and returns null. That check comes before the parent check, so a
// parentless reference with empty text does not throw.
XmlNode insertTextBefore(const char* text, XmlNode reference) {
  need(reference, "insertTextBefore");
  if (text == nullptr || *text == '\0') return nullptr;
  if (reference->parent == nullptr) throw XmlDocumentError("insertTextBefore: no parent");
  return linkBefore(reference, newText(reference->doc, text));
}

// Text and CDATA nodes get new content in place, so the node itself stays valid. An element moves
// all its children to the retired set and gets one new text child, none for empty text. documentOf
// throws for a node outside an XmlDocument.
void setNodeText(XmlNode node, const char* text) {
  need(node, "setNodeText");
  if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
    const std::string utf8 = toDocumentText(text);
    xmlNodeSetContentLen(node, xc(utf8.c_str()), static_cast<int>(utf8.size()));
    return;
  }
  // The old children may still be referred to: they go with the document.
  XmlDocument& document = documentOf(node);
  while (node->children != nullptr) {
    xmlNodePtr child = node->children;
    xmlUnlinkNode(child);
    document.retire(child);
  }
  if (text != nullptr && *text != '\0') linkLast(node, newText(node->doc, text));
}

// Replaces an existing attribute of that name or adds one; false for a non-element or when libxml2
// fails.
bool setAttribute(XmlNode element, const char* name, const char* text) {
  need(element, "setAttribute");
  if (element->type != XML_ELEMENT_NODE) return false;
  const std::string utf8 = toDocumentText(text);
  return xmlSetProp(element, xc(name), xc(utf8.c_str())) != nullptr;
}

bool setIntAttribute(XmlNode element, const char* name, int value) {
  return setAttribute(element, name, std::to_string(value).c_str());
}

// true is written as "-1", false as "0".
bool setBoolAttribute(XmlNode element, const char* name, bool value) {
  return setAttribute(element, name, value ? "-1" : "0");
}

// newNode first leaves any previous place, because linkBefore overwrites its links. It goes in
// before oldNode, which is then unlinked and retired, so pointers to oldNode stay valid.
void replaceNode(XmlNode oldNode, XmlNode newNode) {
  need(oldNode, "replaceNode");
  need(newNode, "replaceNode");
  if (oldNode->parent == nullptr) throw XmlDocumentError("replaceNode: no parent");
  XmlDocument& document = documentOf(oldNode);
  if (newNode->parent != nullptr) xmlUnlinkNode(newNode);
  linkBefore(oldNode, newNode);
  xmlUnlinkNode(oldNode);
  document.retire(oldNode);
}

// A parentless node is left alone and gives false. Attribute nodes are retired without touching
// text. Otherwise, when they are text, the parent's last child loses its trailing and its first
// child its leading white space.
bool removeNode(XmlNode node) {
  need(node, "removeNode");
  XmlNode parent = node->parent;
  if (parent == nullptr) return false;
  XmlDocument& document = documentOf(node);
  xmlUnlinkNode(node);
  document.retire(node);
  if (node->type == XML_ATTRIBUTE_NODE) return true;
  // Example: children " x", <i/>, "y " become "x" and "y" once <i/> is removed; text that is all
  // white space becomes empty.
  auto trim = [](XmlNode text, bool end) {
    if (!isTextNode(text) || text->content == nullptr) return;
    std::string s(reinterpret_cast<const char*>(text->content));
    if (end) {
      const std::size_t e = s.find_last_not_of(" \t\r\n");
      s.erase(e == std::string::npos ? 0 : e + 1);
    } else {
      s.erase(0, s.find_first_not_of(" \t\r\n") == std::string::npos
                     ? s.size()
                     : s.find_first_not_of(" \t\r\n"));
    }
    xmlNodeSetContentLen(text, xc(s.c_str()), static_cast<int>(s.size()));
  };
  trim(parent->last, true);
  trim(parent->children, false);
  return true;
}

// Searches the whole document. removeNode is called before the ||, so every match is removed, and
// the result is true when any removal succeeded.
bool removeAllAnywhere(XmlNode document, const char* name) {
  bool removed = false;
  for (XmlNode n : selectNodesAnywhere(document, name)) removed = removeNode(n) || removed;
  return removed;
}

}  // namespace SemanticsLib
