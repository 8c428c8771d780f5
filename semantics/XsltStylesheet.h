// A compiled XSL stylesheet over libxslt. A dictionary carries its own stylesheet, so a
// stylesheet may not read or write files, reach the network or create folders: each of
// these is refused at compile time (imports, includes) and while transforming
// (document(), xsl:document). XSLT 1.0 and XPath 1.0 only: no extension library is
// registered.
#pragma once

#include <memory>
#include <stdexcept>

#include "corelib/StrEx.h"
#include "semantics/XmlDocument.h"

struct _xsltStylesheet;

namespace SemanticsLib {

class XsltStylesheet {
 public:
  ~XsltStylesheet();
  XsltStylesheet(const XsltStylesheet&) = delete;
  XsltStylesheet& operator=(const XsltStylesheet&) = delete;

  // The stylesheet of a Windows-1251 (or self-declared) text; XmlDocumentError with the
  // library's message when it does not compile.
  static std::unique_ptr<XsltStylesheet> compile(const CoreLib::StrEx& text);
  // The output as Windows-1251 with a decimal reference for every character the code
  // page lacks; XmlDocumentError when the transform fails.
  CoreLib::StrEx transform(const XmlDocument& document) const;

 private:
  explicit XsltStylesheet(_xsltStylesheet* style) : _style(style) {}
  _xsltStylesheet* _style;
};

}  // namespace SemanticsLib
