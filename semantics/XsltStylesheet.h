// A compiled XSL stylesheet over libxslt. A dictionary carries its own stylesheet, so a
// stylesheet may not read or write files, reach the network or create folders: each of
// these is refused at compile time (imports, includes) and while transforming
// (document(), xsl:document). XSLT 1.0 and XPath 1.0 only: no extension library is
// registered. A dictionary's stylesheet is a program a third party wrote, so one card's
// transform is bounded: in template depth and variables, in steps, in time and in the
// memory it holds (its output and its variables); past a bound it stops with
// TransformBoundError.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>

#include "corelib/StrEx.h"
#include "semantics/XmlDocument.h"

struct _xsltStylesheet;

namespace SemanticsLib {

// A card's transform went past one of its bounds; the message names which.
class TransformBoundError : public XmlDocumentError {
 public:
  using XmlDocumentError::XmlDocumentError;
};

// The bounds of one card's transform, far above what a card of the shipped dictionaries
// takes.
struct TransformBounds {
  int templateDepth = 400;
  int templateVariables = 5000;
  unsigned long steps = 2000000;       // instructions and XPath operations
  std::size_t bytes = 64u << 20;       // held by the transform at once
  std::size_t outputBytes = 4u << 20;  // the card's text
  unsigned milliseconds = 2000;
};

class XsltStylesheet {
 public:
  ~XsltStylesheet();
  XsltStylesheet(const XsltStylesheet&) = delete;
  XsltStylesheet& operator=(const XsltStylesheet&) = delete;

  // The stylesheet of a Windows-1251 (or self-declared) text; XmlDocumentError with the
  // library's message when it does not compile.
  static std::unique_ptr<XsltStylesheet> compile(const CoreLib::StrEx& text);
  // The output as Windows-1251 with a decimal reference for every character the code
  // page lacks; XmlDocumentError when the transform fails, TransformBoundError when it
  // goes past a bound.
  CoreLib::StrEx transform(const XmlDocument& document) const;
  CoreLib::StrEx transform(const XmlDocument& document, const TransformBounds& bounds) const;

 private:
  explicit XsltStylesheet(_xsltStylesheet* style) : _style(style) {}
  _xsltStylesheet* _style;
};

}  // namespace SemanticsLib
