/*
 * Builds and writes an XML element tree. Each node has a name, its own text, attributes and
 * children; a node named textName is a text node, written as escaped text with no tags. Child and
 * attribute lookups match names ignoring ASCII case. writeTo gives compact markup and
 * writeIndentedTo gives one element per line, indented with tabs; both escape text and attribute
 * values but keep entity and character references as they are. The write wrappers collect the
 * output in a std::string and return it as a StrEx.
 */
#include "dictlib/xml/XmlNode.h"

#include <cstring>
#include <stdexcept>

namespace DictLib {

namespace {

// Folds only ASCII A to Z, so other bytes must match exactly. The mismatch test comes before the
// end test, so strings of different length differ at the shorter one's terminator.
bool equalsNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
    if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
    if (x != y) return false;
    if (!x) return true;
  }
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Whether text[i] == '&' begins an entity or character reference ("&amp;", "&#769;",
// "&#x301;"), which the parser keeps as it stands and the writer must not escape again.
bool startsReference(const char* text, int length, int i) {
  // For "&#x301;" the index passes "#", "x" and the digits "301" and then finds ";", so it is a
  // reference. "&#;" has no digits, and a reference cut off at the end of the text has no ";", so
  // both get escaped.
  int j = i + 1;
  if (j < length && text[j] == '#') {
    ++j;
    bool hex = j < length && (text[j] == 'x' || text[j] == 'X');
    if (hex) ++j;
    int start = j;
    while (j < length && (hex ? isHexDigit(text[j]) : isDigit(text[j]))) ++j;
    return j > start && j < length && text[j] == ';';
  }
  if (j >= length || !(isAsciiLetter(text[j]) || text[j] == '_' || text[j] == ':')) return false;
  while (j < length && (isAsciiLetter(text[j]) || isDigit(text[j]) || text[j] == '_' ||
                        text[j] == ':' || text[j] == '-' || text[j] == '.'))
    ++j;
  return j < length && text[j] == ';';
}

// A text as character data: "<" and a bare "&" would not read back, and in an
// attribute value (always written in double quotes) neither would a double quote.
void appendEscaped(std::string& out, const CoreLib::StrEx& text, bool attribute) {
  const char* p = text.c_str();
  const int n = text.length();
  for (int i = 0; i < n; ++i) {
    char c = p[i];
    if (c == '<')
      out += "&lt;";
    else if (c == '&' && !startsReference(p, n, i))
      out += "&amp;";
    else if (c == '"' && attribute)
      out += "&quot;";
    else
      out += c;
  }
}

void appendName(std::string& out, const CoreLib::StrEx& name) {
  out.append(name.c_str(), static_cast<std::size_t>(name.length()));
}

}  // namespace

CXMLNode::CXMLNode(const CoreLib::StrEx& name) : _name(name) {
  // Every node has a name, so no tag is ever written as a bare "<".
  if (name.isEmpty()) throw std::invalid_argument("CXMLNode: empty name");
}

CXMLNode::~CXMLNode() = default;

CXMLNode* CXMLNode::addChild(const CoreLib::StrEx& name, const CoreLib::StrEx& text) {
  CXMLNode* child = new CXMLNode(name);
  // Empty text adds nothing. The child is attached through appendChild, whose result is returned.
  if (!text.isEmpty()) child->_text += text;
  return appendChild(child);
}

// Returns the first child, in sibling order, whose name matches ignoring ASCII case.
CXMLNode* CXMLNode::findChild(const char* name) const {
  if (!name || !*name) throw std::invalid_argument("CXMLNode::findChild: empty name");
  for (CXMLNode* child = getFirstChild(); child; child = child->getNextSibling())
    if (equalsNoCase(child->_name.c_str(), name)) return child;
  return nullptr;
}

bool CXMLNode::readChildText(const char* name, CoreLib::StrEx& out) const {
  const CXMLNode* child = findChild(name);
  if (!child) return false;
  // An element whose own _text is empty but which has a text child yields the text of its first
  // child.
  if (child->_text.isEmpty() && child->hasTextChild())
    out = child->getFirstChild()->_text;
  else
    out = child->_text;
  return true;
}

CoreLib::StrEx CXMLNode::getAttributeName(int i) const {
  if (i < 0 || i >= _attributes.getSize())
    throw std::invalid_argument("CXMLNode::getAttributeName: index out of range");
  return _attributes[i].name;
}

CoreLib::StrEx CXMLNode::getAttributeValue(int i) const {
  if (i < 0 || i >= _attributes.getSize())
    throw std::invalid_argument("CXMLNode::getAttributeValue: index out of range");
  return _attributes[i].value;
}

int CXMLNode::findAttribute(const char* name) const {
  if (!name || !*name) throw std::invalid_argument("CXMLNode::findAttribute: empty name");
  for (int i = 0; i < _attributes.getSize(); ++i)
    if (equalsNoCase(_attributes[i].name.c_str(), name)) return i;
  return -1;
}

// An existing attribute, found ignoring case, gets the new value but keeps its name's spelling and
// its position; otherwise the attribute is appended.
void CXMLNode::setAttribute(const CoreLib::StrEx& name, const CoreLib::StrEx& value) {
  if (name.isEmpty()) throw std::invalid_argument("CXMLNode::setAttribute: empty name");
  int i = findAttribute(name.c_str());
  if (i >= 0)
    _attributes[i].value = value;
  else
    _attributes.add(CAttribute{name, value});
}

// Unlike the lookups, this comparison is case-sensitive.
bool CXMLNode::isText() const { return std::strcmp(_name.c_str(), textName) == 0; }

bool CXMLNode::hasTextChild() const {
  for (CXMLNode* child = getFirstChild(); child; child = child->getNextSibling())
    if (child->isText()) return true;
  return false;
}

void CXMLNode::writeStartTag(std::string& out) const {
  out += '<';
  appendName(out, _name);
  for (const CAttribute& a : _attributes) {
    out += ' ';
    appendName(out, a.name);
    out += "=\"";
    appendEscaped(out, a.value, true);
    out += '"';
  }
}

// The node's own text precedes every child. An element with neither text nor children is written
// as a self-closing tag.
void CXMLNode::writeTo(std::string& out) const {
  if (isText()) {
    appendEscaped(out, _text, false);
    return;
  }
  writeStartTag(out);
  if (!getFirstChild() && _text.isEmpty()) {
    out += "/>";
    return;
  }
  out += '>';
  appendEscaped(out, _text, false);
  for (CXMLNode* child = getFirstChild(); child; child = child->getNextSibling())
    child->writeTo(out);
  out += "</";
  appendName(out, _name);
  out += '>';
}

void CXMLNode::writeIndentedTo(std::string& out, int depth) const {
  // A text node among elements (possible only under the root) is written as it
  // stands, so no blanks or line ends are added to the text.
  if (isText()) {
    appendEscaped(out, _text, false);
    return;
  }
  // A negative depth indents as zero.
  out.append(static_cast<std::size_t>(depth > 0 ? depth : 0), '\t');
  // An element with any text child is written compactly on one line, so indentation never adds
  // blanks inside mixed content.
  if (hasTextChild()) {
    writeTo(out);
    out += '\n';
    return;
  }
  writeStartTag(out);
  if (getFirstChild()) {
    out += '>';
    appendEscaped(out, _text, false);
    // Each child then starts on its own line, indented one tab deeper, and the closing tag is
    // indented to this element's depth.
    out += '\n';
    for (CXMLNode* child = getFirstChild(); child; child = child->getNextSibling())
      child->writeIndentedTo(out, depth + 1);
    out.append(static_cast<std::size_t>(depth > 0 ? depth : 0), '\t');
  } else if (_text.isEmpty()) {
    out += "/>\n";
    return;
  } else {
    out += '>';
    appendEscaped(out, _text, false);
  }
  out += "</";
  appendName(out, _name);
  out += ">\n";
}

CoreLib::StrEx CXMLNode::write() const {
  std::string out;
  writeTo(out);
  return CoreLib::StrEx(out.c_str(), static_cast<int>(out.size()));
}

// Writes only the children, without this node's tag or text.
CoreLib::StrEx CXMLNode::writeChildren() const {
  std::string out;
  for (CXMLNode* child = getFirstChild(); child; child = child->getNextSibling())
    child->writeTo(out);
  return CoreLib::StrEx(out.c_str(), static_cast<int>(out.size()));
}

CoreLib::StrEx CXMLNode::writeIndented(int depth) const {
  std::string out;
  writeIndentedTo(out, depth);
  return CoreLib::StrEx(out.c_str(), static_cast<int>(out.size()));
}

// Children start at depth 0, so the top level is not indented.
CoreLib::StrEx CXMLNode::writeChildrenIndented() const {
  std::string out;
  for (CXMLNode* child = getFirstChild(); child; child = child->getNextSibling())
    child->writeIndentedTo(out, 0);
  return CoreLib::StrEx(out.c_str(), static_cast<int>(out.size()));
}

}  // namespace DictLib
