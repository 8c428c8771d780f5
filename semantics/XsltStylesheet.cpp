#include "semantics/XsltStylesheet.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlmemory.h>
#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>
#include <malloc.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "corelib/HtmlText.h"
#include "platform/Encoding.h"

namespace SemanticsLib {

namespace {

// The library's last message on this thread, for the error a caller shows.
thread_local std::string lastMessage;
// Whether the library refused to go deeper (templates or variables) since the last reset.
thread_local bool recursionRefused = false;

void keepMessage(void*, const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  std::string text(buffer);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  if (!text.empty()) lastMessage = text;
  if (text.find("recursion") != std::string::npos) recursionRefused = true;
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

// What one card's transform has used, kept by the library's allocator on the transform's
// thread: bytes held are counted at every allocation and release, and the clock is read
// every few hundred allocations. Past a bound the engine is asked to stop; it stops at
// its next instruction. Allocations of other threads and outside a transform only move
// the count, which is read as a difference.
struct TransformWatch {
  xsltTransformContextPtr context = nullptr;
  std::int64_t startBytes = 0;
  std::int64_t maxBytes = 0;
  std::chrono::steady_clock::time_point deadline;
  unsigned calls = 0;
  const char* exceeded = nullptr;
};

thread_local std::int64_t heldBytes = 0;
thread_local TransformWatch* watch = nullptr;

void overBound(const char* what) {
  if (watch->exceeded == nullptr) watch->exceeded = what;
  watch->context->state = XSLT_STATE_STOPPED;
}

void checkWatch() {
  if (watch == nullptr || watch->context == nullptr) return;
  if (heldBytes - watch->startBytes > watch->maxBytes) overBound("memory");
  if (++watch->calls % 256 == 0 && std::chrono::steady_clock::now() > watch->deadline)
    overBound("time");
}

void* countedMalloc(std::size_t size) {
  void* p = std::malloc(size);
  if (p != nullptr) {
    heldBytes += std::int64_t(malloc_usable_size(p));
    checkWatch();
  }
  return p;
}

void countedFree(void* p) {
  if (p == nullptr) return;
  heldBytes -= std::int64_t(malloc_usable_size(p));
  std::free(p);
}

void* countedRealloc(void* p, std::size_t size) {
  const std::int64_t before = p != nullptr ? std::int64_t(malloc_usable_size(p)) : 0;
  void* q = std::realloc(p, size);
  if (q != nullptr) {
    heldBytes += std::int64_t(malloc_usable_size(q)) - before;
    checkWatch();
  }
  return q;
}

char* countedStrdup(const char* s) {
  const std::size_t size = std::strlen(s) + 1;
  char* p = static_cast<char*>(countedMalloc(size));
  if (p != nullptr) std::memcpy(p, s, size);
  return p;
}

void prepareLibrary() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    // Counted only over the C library's own allocator, which the counting calls in turn:
    // memory taken before is released the same way after. Where another user of the
    // library (the desktop's web engine shares it) set allocators of its own, they stay,
    // and the transform is bounded in steps, depth and time alone.
    xmlFreeFunc freeFunc = nullptr;
    xmlMallocFunc mallocFunc = nullptr;
    xmlReallocFunc reallocFunc = nullptr;
    xmlStrdupFunc strdupFunc = nullptr;
    if (xmlMemGet(&freeFunc, &mallocFunc, &reallocFunc, &strdupFunc) == 0 &&
        freeFunc == &std::free && mallocFunc == &std::malloc && reallocFunc == &std::realloc)
      xmlMemSetup(countedFree, countedMalloc, countedRealloc, countedStrdup);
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
  return transform(document, TransformBounds());
}

CoreLib::StrEx XsltStylesheet::transform(const XmlDocument& document,
                                         const TransformBounds& bounds) const {
  prepareLibrary();
  lastMessage.clear();
  xsltTransformContextPtr context = xsltNewTransformContext(_style, document.get());
  if (context == nullptr) fail("the transform cannot start");
  xsltSetCtxtSecurityPrefs(forbiddingPrefs(), context);
  context->maxTemplateDepth = bounds.templateDepth;
  context->maxTemplateVars = bounds.templateVariables;
  context->opLimit = bounds.steps;
  context->opCount = 0;
  recursionRefused = false;
  TransformWatch w;
  w.context = context;
  w.startBytes = heldBytes;
  w.maxBytes = std::int64_t(bounds.bytes);
  w.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(bounds.milliseconds);
  watch = &w;
  xmlDocPtr result =
      xsltApplyStylesheetUser(_style, document.get(), nullptr, nullptr, nullptr, context);
  w.context = nullptr;
  // The library says "Operation limit exceeded" or "infinite recursion" in its message;
  // a stop of ours leaves its own word.
  const bool failed = context->state != XSLT_STATE_OK;
  const bool steps = context->opLimit != 0 && context->opCount >= context->opLimit;
  const bool depth = recursionRefused;
  xsltFreeTransformContext(context);
  watch = nullptr;
  const char* bound = w.exceeded != nullptr ? w.exceeded
                      : steps               ? "steps"
                      : depth               ? "depth"
                                            : nullptr;
  if (bound != nullptr) {
    xmlFreeDoc(result);
    lastMessage.clear();
    throw TransformBoundError(std::string("the transform went past its bound of ") + bound);
  }
  if (result == nullptr || failed) {
    xmlFreeDoc(result);
    fail("the transform failed");
  }
  // The text the output makes is held too: the output's bound covers it.
  if (heldBytes - w.startBytes > w.maxBytes) {
    xmlFreeDoc(result);
    throw TransformBoundError("the transform went past its bound of memory");
  }
  xmlChar* bytes = nullptr;
  int size = 0;
  const int written = xsltSaveResultToString(&bytes, &size, result, _style);
  xmlFreeDoc(result);
  if (written < 0) {
    xmlFree(bytes);
    fail("the transform's output cannot be written");
  }
  if (std::size_t(size) > bounds.outputBytes) {
    xmlFree(bytes);
    throw TransformBoundError("the transform went past its bound of output");
  }
  const std::u16string wide = Platform::utf8ToUtf16(std::string_view(
      reinterpret_cast<const char*>(bytes ? bytes : reinterpret_cast<const xmlChar*>("")),
      static_cast<std::size_t>(size)));
  xmlFree(bytes);
  return CoreLib::wideToHtml(wide, false);
}

}  // namespace SemanticsLib
