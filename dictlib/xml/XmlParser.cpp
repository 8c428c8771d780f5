/*
 * Turns XML text into a CXMLNode tree in one forward scan. parse finds each '<' and adds the text
 * before it as a text child of _current, unless that text is only tabs, CRs and LFs. It then skips
 * a comment or processing instruction, or hands over to parseStartTag or parseClosingTag. _current
 * is the innermost open element: a start tag that does not close itself makes its node current,
 * and a matching closing tag returns to the parent. Every move forward goes through moveTo, so
 * _line counts the line feeds that fail reports.
 */
#include "dictlib/xml/XmlParser.h"

#include <cstdio>
#include <cstring>

namespace DictLib {

namespace {

bool isWhitespace(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }
// A NUL ends a name too: names are compared and looked up as C strings.
bool endsName(char c) {
  return isWhitespace(c) || c == '>' || c == '/' || c == '<' || c == '=' || c == '\0';
}

CoreLib::StrEx lineMessage(int line, const char* message) {
  char text[160];
  std::snprintf(text, sizeof text, "Line %d: %s", line, message);
  return CoreLib::StrEx(text);
}

}  // namespace

CXMLParserException::CXMLParserException(const CoreLib::StrEx& message)
    : std::runtime_error(message.c_str()), _message(message) {}

CXMLParser::CXMLParser() : _pool(17) {}

CXMLParser::~CXMLParser() { delete _root; }

void CXMLParser::fail(const char* message) const {
  throw CXMLParserException(lineMessage(_line, message));
}

void CXMLParser::failMissing(char c) const {
  char message[32];
  std::snprintf(message, sizeof message, "Missing '%c'.", c);
  fail(message);
}

void CXMLParser::failMissing(const char* s) const {
  char message[32];
  std::snprintf(message, sizeof message, "Missing '%s'.", s);
  fail(message);
}

// The character at the position; the end of the text where more is needed is an error.
char CXMLParser::peek() const {
  if (_pos >= _text.length()) fail("Unexpected end of XML.");
  return _text[_pos];
}

// Moves forward, counting the line feeds passed over.
void CXMLParser::moveTo(int pos) {
  const char* p = _text.c_str();
  for (int i = _pos; i < pos; ++i)
    if (p[i] == '\n') ++_line;
  _pos = pos;
}

void CXMLParser::skipWhitespace() {
  int i = _pos;
  while (i < _text.length() && isWhitespace(_text[i])) ++i;
  moveTo(i);
  peek();
}

void CXMLParser::skipPast(const char* s) {
  const char* p = _text.c_str();
  const int n = _text.length();
  const int m = static_cast<int>(std::strlen(s));
  for (int i = _pos; i + m <= n; ++i)
    if (std::memcmp(p + i, s, m) == 0) {
      moveTo(i + m);
      return;
    }
  failMissing(s);
}

void CXMLParser::expect(char c) {
  if (_pos >= _text.length() || _text[_pos] != c) failMissing(c);
  moveTo(_pos + 1);
}

CoreLib::StrEx CXMLParser::readName() {
  skipWhitespace();
  int end = _pos;
  while (end < _text.length() && !endsName(_text[end])) ++end;
  if (end == _pos) fail("Empty identifier.");
  // A name that reaches the end of the text is an error even when it is not empty, because a tag
  // has to go on after it.
  if (end >= _text.length()) {
    moveTo(end);
    fail("Unexpected end of XML.");
  }
  CoreLib::StrEx name(_text.c_str() + _pos, end - _pos);
  moveTo(end);
  // Names repeat throughout a document: one shared buffer serves them all.
  CoreLib::StrEx shared;
  if (_pool.lookup(name, shared)) return shared;
  _pool.setAt(name, name);
  return name;
}

void CXMLParser::parseStartTag() {
  // The node joins the tree before its attributes are read, so after a later error it stays in the
  // partial tree.
  CXMLNode* node = _current->addChild(readName());
  skipWhitespace();
  char c = peek();
  if (c != '/' && c != '>') {
    for (;;) {
      CoreLib::StrEx name = readName();
      skipWhitespace();
      expect('=');
      skipWhitespace();
      char quote = peek();
      // An unquoted value, as in x=1, is reported as a missing single quote.
      if (quote != '"' && quote != '\'') failMissing('\'');
      moveTo(_pos + 1);
      const char* p = _text.c_str();
      // The value ends at the first matching quote, so it may hold '>' and the other kind of quote
      // but never its own.
      const void* close = std::memchr(p + _pos, quote, _text.length() - _pos);
      if (!close) failMissing(quote);
      int end = static_cast<int>(static_cast<const char*>(close) - p);
      node->setAttribute(name, CoreLib::StrEx(p + _pos, end - _pos));
      moveTo(end + 1);
      skipWhitespace();
      c = peek();
      if (c == '/' || c == '>') break;
    }
  }
  // A self-closing tag leaves _current as it was; otherwise the new node becomes current before
  // the '>' is checked.
  if (c == '/') {
    moveTo(_pos + 1);
    skipWhitespace();
  } else {
    _current = node;
  }
  expect('>');
}

void CXMLParser::parseClosingTag() {
  if (_current == _root) fail("Unexpected closing tag.");
  moveTo(_pos + 1);
  CoreLib::StrEx name = readName();
  // Names must match exactly, case included, unlike findChild's lookup: "<a></A>" fails.
  if (std::strcmp(name.c_str(), _current->getName().c_str()) != 0 ||
      name.length() != _current->getName().length())
    fail("Opening and closing tags names do not match.");
  skipWhitespace();
  expect('>');
  _current = _current->getParent();
}

void CXMLParser::parse(const CoreLib::StrEx& text) {
  delete _root;
  _root = nullptr;
  _root = new CXMLNode("XMLROOT");
  _text = text;
  _current = _root;
  _pos = 0;
  _line = 1;
  // Runs on normal return and on exception alike, setting line and position to -1 and the current
  // node to null; _root and any partial tree stay.
  struct Reset {
    CXMLParser& p;
    ~Reset() {
      p._line = -1;
      p._pos = -1;
      p._current = nullptr;
      p._text.empty();
    }
  } reset{*this};

  const char* p = _text.c_str();
  const int n = _text.length();
  while (_pos < n) {
    const void* lt = std::memchr(p + _pos, '<', n - _pos);
    int end = lt ? static_cast<int>(static_cast<const char*>(lt) - p) : n;
    bool content = false;
    // Only tabs, CRs and LFs can be ignored: a text holding a single space is kept as a text node.
    for (int i = _pos; i < end && !content; ++i)
      content = p[i] != '\t' && p[i] != '\r' && p[i] != '\n';
    if (content) _current->addChild(CXMLNode::textName, CoreLib::StrEx(p + _pos, end - _pos));
    moveTo(end);
    if (end == n) break;
    moveTo(end + 1);
    skipWhitespace();
    switch (_text[_pos]) {
      case '!':
        // Only comments are accepted after '!': "<!DOCTYPE html>" has no "--" and fails. A
        // comment's body is skipped up to the first "-->" after its opening dashes.
        skipPast("--");
        skipPast("-->");
        break;
      case '/':
        parseClosingTag();
        break;
      case '?':
        // A processing instruction ends at its first '>', quotes or not.
        skipPast(">");
        break;
      default:
        parseStartTag();
    }
  }
  // Elements still open at the end of the text, as in "<a>", are an error.
  if (_current != _root) fail("Unexpected end of XML.");
}

CXMLNode* CXMLParser::parseToRoot() {
  parse(CoreLib::StrEx());
  if (!_root) throw std::invalid_argument("CXMLParser::parseToRoot: no root");
  return _root;
}

CoreLib::StrEx CXMLParser::getRootText() const {
  if (!_root) throw std::invalid_argument("CXMLParser::getRootText: no root");
  CoreLib::StrEx text = _root->writeChildrenIndented();
  // The line ends that close the indented form are cut.
  trimLineEnds(text);
  return text;
}

bool stripXmlTags(CoreLib::StrEx& text) {
  CXMLParser parser;
  parser.parse(text);
  std::string plain;
  // Only the root's direct text children are kept, and text inside elements is dropped with them:
  // "one <b>two</b> three" gives "one  three".
  for (CXMLNode* child = parser.getRoot()->getFirstChild(); child; child = child->getNextSibling())
    if (child->isText()) {
      CoreLib::StrEx t = child->getText();
      plain.append(t.c_str(), static_cast<std::size_t>(t.length()));
    }
  if (static_cast<int>(plain.size()) == text.length() &&
      std::memcmp(plain.data(), text.c_str(), plain.size()) == 0)
    return false;
  text = CoreLib::StrEx(plain.c_str(), static_cast<int>(plain.size()));
  return true;
}

void trimLineEnds(CoreLib::StrEx& text) {
  int n = text.length();
  while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n')) --n;
  if (n < text.length()) text = CoreLib::StrEx(text.c_str(), n);
}

}  // namespace DictLib
