#include "semantics/XsltStylesheet.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "corelib/HtmlText.h"
#include "platform/Encoding.h"

namespace SemanticsLib {

namespace {

// The library's last message on this thread, for the error a caller shows.
thread_local std::string lastMessage;

void keepMessage(void*, const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  std::string text(buffer);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  if (!text.empty()) lastMessage = text;
}

void keepStructured(void*, xmlErrorPtr error) {
  if (error != nullptr && error->message != nullptr) keepMessage(nullptr, "%s", error->message);
}

// Nothing is ever loaded from outside: not an imported stylesheet, not a document().
xmlDocPtr refuseLoading(const xmlChar* uri, xmlDictPtr, int, void*, xsltLoadType) {
  keepMessage(nullptr, "loading %s is not allowed", uri ? reinterpret_cast<const char*>(uri) : "");
  return nullptr;
}

xsltSecurityPrefsPtr forbiddingPrefs() {
  static xsltSecurityPrefsPtr prefs = [] {
    xsltSecurityPrefsPtr p = xsltNewSecurityPrefs();
    for (xsltSecurityOption option :
         {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
          XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
      xsltSetSecurityPrefs(p, option, xsltSecurityForbid);
    return p;
  }();
  return prefs;
}

void prepareLibrary() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    xsltInit();
    xsltSetLoaderFunc(refuseLoading);
    xsltSetDefaultSecurityPrefs(forbiddingPrefs());
  });
  thread_local bool quiet = false;
  if (!quiet) {
    xsltSetGenericErrorFunc(nullptr, keepMessage);
    xmlSetGenericErrorFunc(nullptr, keepMessage);
    xmlSetStructuredErrorFunc(nullptr, keepStructured);
    quiet = true;
  }
}

[[noreturn]] void fail(const char* what) {
  std::string message(what);
  if (!lastMessage.empty()) message += ": " + lastMessage;
  lastMessage.clear();
  throw XmlDocumentError(message);
}

}  // namespace

XsltStylesheet::~XsltStylesheet() { xsltFreeStylesheet(_style); }

std::unique_ptr<XsltStylesheet> XsltStylesheet::compile(const CoreLib::StrEx& text) {
  prepareLibrary();
  lastMessage.clear();
  if (text.isEmpty()) fail("the dictionary has no stylesheet");
  if (std::strstr(text.c_str(), "<!DOCTYPE") != nullptr)
    fail("a stylesheet may not declare a document type");
  // A stylesheet without an XML declaration is read as Windows-1251, as the dictionaries are.
  const bool declared = std::strncmp(text.c_str(), "<?xml", 5) == 0;
  xmlDocPtr doc =
      xmlReadMemory(text.c_str(), text.length(), nullptr, declared ? nullptr : "windows-1251",
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (doc == nullptr) fail("the stylesheet is not well-formed");
  if (doc->intSubset != nullptr) {
    xmlFreeDoc(doc);
    fail("a stylesheet may not declare a document type");
  }
  xsltStylesheetPtr style = xsltParseStylesheetDoc(doc);
  if (style == nullptr) {
    xmlFreeDoc(doc);
    fail("the stylesheet does not compile");
  }
  if (style->errors > 0) {
    xsltFreeStylesheet(style);
    fail("the stylesheet does not compile");
  }
  // The output is read back as UTF-8 whatever the stylesheet asks for.
  if (style->encoding != nullptr) xmlFree(const_cast<xmlChar*>(style->encoding));
  style->encoding = xmlStrdup(reinterpret_cast<const xmlChar*>("UTF-8"));
  return std::unique_ptr<XsltStylesheet>(new XsltStylesheet(style));
}

CoreLib::StrEx XsltStylesheet::transform(const XmlDocument& document) const {
  prepareLibrary();
  lastMessage.clear();
  xsltTransformContextPtr context = xsltNewTransformContext(_style, document.get());
  if (context == nullptr) fail("the transform cannot start");
  xsltSetCtxtSecurityPrefs(forbiddingPrefs(), context);
  xmlDocPtr result =
      xsltApplyStylesheetUser(_style, document.get(), nullptr, nullptr, nullptr, context);
  const bool failed = context->state != XSLT_STATE_OK;
  xsltFreeTransformContext(context);
  if (result == nullptr || failed) {
    xmlFreeDoc(result);
    fail("the transform failed");
  }
  xmlChar* bytes = nullptr;
  int size = 0;
  const int written = xsltSaveResultToString(&bytes, &size, result, _style);
  xmlFreeDoc(result);
  if (written < 0) {
    xmlFree(bytes);
    fail("the transform's output cannot be written");
  }
  const std::u16string wide = Platform::utf8ToUtf16(std::string_view(
      reinterpret_cast<const char*>(bytes ? bytes : reinterpret_cast<const xmlChar*>("")),
      static_cast<std::size_t>(size)));
  xmlFree(bytes);
  return CoreLib::wideToHtml(wide, false);
}

}  // namespace SemanticsLib
