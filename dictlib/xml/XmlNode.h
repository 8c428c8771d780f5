// The element tree of the system's small XML reader and writer. Texts are kept as
// they stand in the document (entities are not decoded), so a parsed tree writes back
// in its own form; the writer escapes only what would otherwise not read back.
#pragma once

#include <string>

#include "corelib/Array.h"
#include "corelib/StrEx.h"
#include "corelib/Tree.h"

namespace DictLib {

class CXMLNode : public CoreLib::CTree<CXMLNode, CXMLNode, CXMLNode> {
 public:
  struct CAttribute {
    CoreLib::StrEx name;
    CoreLib::StrEx value;
  };

  // The name of text nodes.
  static constexpr const char* textName = "@text";

  // An empty name raises std::invalid_argument.
  explicit CXMLNode(const CoreLib::StrEx& name);
  ~CXMLNode() override;

  // A new last child with that name and text.
  CXMLNode* addChild(const CoreLib::StrEx& name, const CoreLib::StrEx& text = CoreLib::StrEx());
  // The first child whose name equals `name` ignoring ASCII case; null when none.
  CXMLNode* findChild(const char* name) const;
  // The text of the child `name`, or, when that is empty, the text of the child's
  // first child if it has a text child. False when there is no such child.
  bool readChildText(const char* name, CoreLib::StrEx& out) const;

  CoreLib::StrEx getName() const { return _name; }
  CoreLib::StrEx getText() const { return _text; }
  void appendText(const CoreLib::StrEx& text) { _text += text; }

  int getAttributeCount() const { return _attributes.getSize(); }
  // Out of range raises std::invalid_argument.
  CoreLib::StrEx getAttributeName(int i) const;
  CoreLib::StrEx getAttributeValue(int i) const;
  // Index of the attribute, names compared ignoring ASCII case; -1 when absent.
  int findAttribute(const char* name) const;
  // Replaces the value of an existing attribute or appends a new one.
  void setAttribute(const CoreLib::StrEx& name, const CoreLib::StrEx& value);

  bool isText() const;
  bool hasTextChild() const;

  // Compact XML of the node.
  CoreLib::StrEx write() const;
  CoreLib::StrEx writeChildren() const;
  // One element a line, indented by tabs; an element with text children stays on one
  // line so that mixed content keeps its exact form.
  CoreLib::StrEx writeIndented(int depth) const;
  CoreLib::StrEx writeChildrenIndented() const;

 private:
  void writeTo(std::string& out) const;
  void writeIndentedTo(std::string& out, int depth) const;
  void writeStartTag(std::string& out) const;

  CoreLib::StrEx _name;
  CoreLib::StrEx _text;
  CoreLib::Array<CAttribute> _attributes;
};

}  // namespace DictLib
