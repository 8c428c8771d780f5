// Entry documents: the small set of document operations through which the semantic
// dictionaries read, change and select in the XML of an entry, over libxml2.
//
// The rules every operation keeps:
// - A document is parsed with no network access, no DTD loading and no entity expansion;
//   a text with a document type declaration is refused, and so is one that is not
//   well-formed: createXPathDocument then gives null.
// - Text nodes that hold only white space are dropped right after parsing, so "no child
//   nodes left" means what it says. Nodes made later are kept as made, a single blank
//   among them.
// - Text leaves a document as Windows-1251, with a decimal character reference ("&#N;")
//   for every character the code page lacks and every "^" turned into the current
//   alphabet's stress mark; text enters as Windows-1251 with the stress marks turned back
//   into "^" and those references back into their characters.
// - A removed node is unlinked at once but freed only with its document, since a node
//   list or a link may still refer to it.
// - A failure of the library, an XPath expression it refuses and a null node where one
//   is needed raise XmlDocumentError.
#pragma once

#include <memory>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include "corelib/StrEx.h"
#include "dictlib/textdict/ComplexPhrase.h"
#include "dictlib/textdict/Homonym.h"
#include "semantics/XmlDictEntry.h"

struct _xmlNode;
struct _xmlDoc;

namespace SemanticsLib {

using XmlNode = _xmlNode*;
using XmlNodeList = std::vector<XmlNode>;

class XmlDocumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Owns a parsed document and every node taken out of it.
class XmlDocument {
 public:
  explicit XmlDocument(_xmlDoc* doc);
  ~XmlDocument();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  _xmlDoc* get() const { return _doc; }
  // The document as a node, the context of paths that start at the top.
  XmlNode node() const { return reinterpret_cast<XmlNode>(_doc); }
  XmlNode root() const;
  // The whole document as Windows-1251 XML text, for tests and diagnostics.
  CoreLib::StrEx toText() const;

  // Keeps an unlinked node until the document goes.
  void retire(XmlNode node);

 private:
  _xmlDoc* _doc;
  std::unordered_set<XmlNode> _retired;
};

using XmlDocumentPtr = std::unique_ptr<XmlDocument>;

// --- Documents and selection ---

// Null when the text is empty, not well-formed or carries a document type declaration.
XmlDocumentPtr createXPathDocument(const char* text);
XmlNodeList selectNodes(XmlNode node, const char* path);
XmlNodeList selectNodesAnywhere(XmlNode node, const char* name);
XmlNodeList selectDescendants(XmlNode node, const char* name);
// Null when nothing is selected.
XmlNode selectSingleNode(XmlNode node, const char* path);
XmlNode findEntryElement(XmlNode document);
EntryKind entryKindOfDocument(XmlNode document);
XmlNode findAncestor(XmlNode node, const char* name);

// --- Structure ---

bool isElement(XmlNode node);
bool isTextNode(XmlNode node);
bool isAttribute(XmlNode node);
XmlNode parentNode(XmlNode node);
XmlNode firstChild(XmlNode node);
XmlNode lastChild(XmlNode node);
XmlNode nextSibling(XmlNode node);
XmlNode previousSibling(XmlNode node);
int childNodeCount(XmlNode node);
XmlDocument& documentOf(XmlNode node);

// --- Reading ---

CoreLib::StrEx nodeName(XmlNode node);
// The value of a text or attribute node, the text content of an element.
CoreLib::StrEx nodeValueText(XmlNode node);
// A text node's value; an element's text children and, recursively, its "qw" children.
CoreLib::StrEx nodeText(XmlNode node, bool collapse);
// A text node's text as it is cut into pieces: line breaks and tabs read as blanks (one
// character each), so positions found in it are positions in the node.
CoreLib::StrEx cuttableNodeText(XmlNode textNode);
int childTexts(XmlNode node, const char* path, CoreLib::Array<CoreLib::StrEx>& out);
// False when the element has no such attribute.
bool getAttribute(XmlNode element, const char* name, CoreLib::StrEx& out);
bool getIntAttribute(XmlNode element, const char* name, int& out);
DictLib::Homonym keyFromNode(XmlNode element);
DictLib::ComplexPhrase complexPhraseOfNode(XmlNode element);

// --- Changing ---

XmlNode createElement(XmlDocument& document, const char* name);
XmlNode appendChildElement(XmlNode parent, const char* name);
XmlNode appendElementWithText(XmlNode parent, const char* name, const char* text);
XmlNode appendElementIfText(XmlNode parent, const char* name, const char* text);
XmlNode appendTextChild(XmlNode parent, const char* text);
XmlNode insertElementBefore(XmlNode reference, const char* name);
// std::invalid_argument when the reference is no child of the parent.
XmlNode insertElementBeforeChild(XmlNode parent, const char* name, XmlNode reference);
XmlNode insertTextBefore(const char* text, XmlNode reference);
void setNodeText(XmlNode node, const char* text);
bool setAttribute(XmlNode element, const char* name, const char* text);
bool setIntAttribute(XmlNode element, const char* name, int value);
// An Automation boolean in its text form: true is "-1", false "0".
bool setBoolAttribute(XmlNode element, const char* name, bool value);
void replaceNode(XmlNode oldNode, XmlNode newNode);
// False when the node has no parent.
bool removeNode(XmlNode node);
bool removeAllAnywhere(XmlNode document, const char* name);

// Text as the document takes it: stress marks to "^", character references decoded, in
// UTF-8.
std::string toDocumentText(const char* text);
// Text as the document gives it: Windows-1251 with references, "^" kept.
CoreLib::StrEx fromDocumentText(const unsigned char* utf8);

}  // namespace SemanticsLib
