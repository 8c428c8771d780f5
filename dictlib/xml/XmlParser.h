// The system's own small XML reader: no entity decoding, no character data sections,
// no namespaces, no document type. Texts and attribute values are taken unchanged.
#pragma once

#include <stdexcept>

#include "corelib/Map.h"
#include "corelib/StrEx.h"
#include "dictlib/xml/XmlNode.h"

namespace DictLib {

// A parse error; the message begins "Line %d: ".
class CXMLParserException : public std::runtime_error {
 public:
  explicit CXMLParserException(const CoreLib::StrEx& message);
  CoreLib::StrEx getMessage() const { return _message; }

 private:
  CoreLib::StrEx _message;
};

class CXMLParser {
 public:
  CXMLParser();
  ~CXMLParser();
  CXMLParser(const CXMLParser&) = delete;
  CXMLParser& operator=(const CXMLParser&) = delete;

  // Builds a new tree under a root named "XMLROOT" (the previous tree is deleted) or
  // raises CXMLParserException; a partial tree then stays until the next parse.
  void parse(const CoreLib::StrEx& text);
  // The root of an empty document, to build a document from scratch.
  CXMLNode* parseToRoot();
  // The root of the last parse; null before the first.
  CXMLNode* getRoot() const { return _root; }
  // The document's text: the root's children indented, without trailing line ends.
  // Without a root raises std::invalid_argument.
  CoreLib::StrEx getRootText() const;

 private:
  [[noreturn]] void fail(const char* message) const;
  [[noreturn]] void failMissing(char c) const;
  [[noreturn]] void failMissing(const char* s) const;
  char peek() const;
  void moveTo(int pos);
  void skipWhitespace();
  void skipPast(const char* s);
  void expect(char c);
  CoreLib::StrEx readName();
  void parseStartTag();
  void parseClosingTag();

  CXMLNode* _root = nullptr;
  CoreLib::Map<CoreLib::StrEx, CoreLib::StrEx> _pool;
  int _line = -1;
  int _pos = -1;
  CoreLib::StrEx _text;
  CXMLNode* _current = nullptr;
};

// Parses the text and keeps only the text outside elements; true when that changed it.
// Parse errors propagate.
bool stripXmlTags(CoreLib::StrEx& text);
// Removes CR and LF characters from the end.
void trimLineEnds(CoreLib::StrEx& text);

}  // namespace DictLib
