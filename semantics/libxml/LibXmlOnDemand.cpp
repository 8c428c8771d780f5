// libxml2 and libxslt, loaded when the first document or stylesheet needs them. A rhyme
// or word-form query never does: linked at start, the two libraries and the Unicode
// library under them cost every start of the command-line front end several
// milliseconds of loading and relocation.
//
// The functions the adapter calls are defined here under their own names and with the
// headers' own declarations (the compiler holds each definition to its declaration);
// each passes the call to the library's function, found once. libxslt brings libxml2
// in, so one handle finds them all.
#include <libxml/HTMLparser.h>
#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlmemory.h>
#include <libxml/xmlstring.h>
#include <libxml/xpath.h>
#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstddef>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/SharedLibrary.h"

namespace {

// Every function called through here, in the order of the table below.
#define LYRVANE_XML_FUNCTIONS(X)                                                                   \
  X(htmlEntityLookup)                                                                              \
  X(xmlDocDumpMemoryEnc)                                                                           \
  X(xmlDocGetRootElement) X(xmlFreeDoc) X(xmlFreeNode) X(xmlHasProp) X(xmlInitParser) X(xmlMemGet) \
      X(xmlMemSetup) X(xmlNewDocNode) X(xmlNewDocTextLen) X(xmlNodeGetContent)                     \
          X(xmlNodeSetContentLen) X(xmlReadMemory) X(xmlSetGenericErrorFunc) X(xmlSetProp)         \
              X(xmlSetStructuredErrorFunc) X(xmlStrcmp) X(xmlStrdup) X(xmlUnlinkNode)              \
                  X(xmlXPathEvalExpression) X(xmlXPathFreeContext) X(xmlXPathFreeObject)           \
                      X(xmlXPathNewContext) X(xsltApplyStylesheetUser) X(xsltFreeStylesheet)       \
                          X(xsltFreeTransformContext) X(xsltInit) X(xsltNewSecurityPrefs)          \
                              X(xsltNewTransformContext) X(xsltParseStylesheetDoc)                 \
                                  X(xsltSaveResultToString) X(xsltSecurityForbid)                  \
                                      X(xsltSetCtxtSecurityPrefs) X(xsltSetDefaultSecurityPrefs)   \
                                          X(xsltSetGenericErrorFunc) X(xsltSetLoaderFunc)          \
                                              X(xsltSetSecurityPrefs)

// The table of every function found in libxslt.so.1, filled once by library(); free doubles as the
// flag that the whole table was found.
struct Library {
// decltype of the address of the global declaration gives each pointer exactly the type the
// libraries' headers declare, so a call through it is checked as a direct call would be.
#define LYRVANE_XML_POINTER(name) decltype(&::name) name = nullptr;
  LYRVANE_XML_FUNCTIONS(LYRVANE_XML_POINTER)
#undef LYRVANE_XML_POINTER
  xmlFreeFunc* free = nullptr;
  // The reason the load failed, carried in the exception library() throws; each missing symbol
  // overwrites it, so when several are missing only the last one in the table's order is named.
  std::string error;
};

// Loads the libraries on the first call and returns the table, or throws std::runtime_error when
// the load failed; every wrapper below calls it on every call.
const Library& library() {
  // The table and its once-flag are function statics, so loading happens on first use rather than
  // at start, and call_once makes concurrent first callers wait for the one load.
  static Library lib;
  static std::once_flag loaded;
  std::call_once(loaded, [] {
    // One handle serves every lookup because libxslt brings libxml2 in; nothing here closes it, so
    // the found pointers stay valid for the life of the process.
    void* handle = Platform::openSharedLibrary("libxslt.so.1", lib.error);
    // On a failed open free stays null, which is what makes library() throw below.
    if (!handle) return;
    bool complete = true;
    // Takes the pointer by reference so one lambda serves fields of different types; the cast
    // turns the untyped symbol address into that field's own pointer type.
    auto find = [&](auto& pointer, const char* name) {
      pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(
          Platform::sharedLibrarySymbol(handle, name));
      // A missing symbol does not stop the search: the rest are still looked up, and completeness
      // is judged once at the end.
      if (!pointer) {
        complete = false;
        lib.error = std::string("libxslt.so.1 has no ") + name;
      }
    };
// Expands to one find call per entry of the list, with the stringized name as the symbol looked
// up.
#define LYRVANE_XML_FIND(name) find(lib.name, #name);
    LYRVANE_XML_FUNCTIONS(LYRVANE_XML_FIND)
#undef LYRVANE_XML_FIND
    find(lib.free, "xmlFree");
    // A partial load counts as a failure: free is the only field checked, so clearing it makes
    // every call throw even though other pointers were found. Example: with only xsltInit missing,
    // lib.free is still set by the last find and is cleared here.
    if (!complete) lib.free = nullptr;
  });
  // The once-flag is set even after a failed load, so the load is never retried: every later call
  // throws again with the same message.
  if (!lib.free) throw std::runtime_error("cannot load libxml2 and libxslt: " + lib.error);
  return lib;
}

// The function the program's xmlFree variable points at; null is skipped before library() is
// reached, so freeing null never loads the libraries or throws.
void freeOnDemand(void* memory) {
  // lib.free holds the address of libxml2's own xmlFree variable, not a function, so it is
  // dereferenced on each call and follows any deallocator xmlMemSetup installs in the loaded
  // library.
  if (memory) (*library().free)(memory);
}

}  // namespace

// Our definitions stay within the program: a library that links libxml2 itself (the web
// engine of the desktop program does) keeps calling libxml2's own.
#define LYRVANE_LOCAL __attribute__((visibility("hidden")))

// libxml2's deallocator is a variable the callers call through.
LYRVANE_LOCAL xmlFreeFunc xmlFree = freeOnDemand;

// Each wrapper forwards its arguments unchanged and returns the library's result; the library()
// call first loads the libraries if needed and throws std::runtime_error if it cannot.
LYRVANE_LOCAL const htmlEntityDesc* htmlEntityLookup(const xmlChar* name) {
  return library().htmlEntityLookup(name);
}
LYRVANE_LOCAL void xmlDocDumpMemoryEnc(xmlDocPtr doc, xmlChar** text, int* length,
                                       const char* encoding) {
  library().xmlDocDumpMemoryEnc(doc, text, length, encoding);
}
LYRVANE_LOCAL xmlNodePtr xmlDocGetRootElement(const xmlDoc* doc) {
  return library().xmlDocGetRootElement(doc);
}
// Unlike xmlFree, a null document here still goes through library() and so loads the libraries.
LYRVANE_LOCAL void xmlFreeDoc(xmlDocPtr doc) { library().xmlFreeDoc(doc); }
LYRVANE_LOCAL void xmlFreeNode(xmlNodePtr node) { library().xmlFreeNode(node); }
LYRVANE_LOCAL xmlAttrPtr xmlHasProp(const xmlNode* node, const xmlChar* name) {
  return library().xmlHasProp(node, name);
}
LYRVANE_LOCAL void xmlInitParser() { library().xmlInitParser(); }
LYRVANE_LOCAL int xmlMemGet(xmlFreeFunc* freeFunc, xmlMallocFunc* mallocFunc,
                            xmlReallocFunc* reallocFunc, xmlStrdupFunc* strdupFunc) {
  return library().xmlMemGet(freeFunc, mallocFunc, reallocFunc, strdupFunc);
}
// Installs allocators in the loaded libxml2; freeOnDemand reads libxml2's deallocator variable on
// each call, so memory freed through xmlFree afterwards goes to the deallocator set here.
LYRVANE_LOCAL int xmlMemSetup(xmlFreeFunc freeFunc, xmlMallocFunc mallocFunc,
                              xmlReallocFunc reallocFunc, xmlStrdupFunc strdupFunc) {
  return library().xmlMemSetup(freeFunc, mallocFunc, reallocFunc, strdupFunc);
}
LYRVANE_LOCAL xmlNodePtr xmlNewDocNode(xmlDocPtr doc, xmlNsPtr ns, const xmlChar* name,
                                       const xmlChar* content) {
  return library().xmlNewDocNode(doc, ns, name, content);
}
LYRVANE_LOCAL xmlNodePtr xmlNewDocTextLen(xmlDocPtr doc, const xmlChar* content, int length) {
  return library().xmlNewDocTextLen(doc, content, length);
}
LYRVANE_LOCAL xmlChar* xmlNodeGetContent(const xmlNode* node) {
  return library().xmlNodeGetContent(node);
}
LYRVANE_LOCAL void xmlNodeSetContentLen(xmlNodePtr node, const xmlChar* content, int length) {
  library().xmlNodeSetContentLen(node, content, length);
}
// Like every wrapper, its first call can be the one that loads the libraries, so it can throw
// std::runtime_error before any parsing starts.
LYRVANE_LOCAL xmlDocPtr xmlReadMemory(const char* buffer, int size, const char* url,
                                      const char* encoding, int options) {
  return library().xmlReadMemory(buffer, size, url, encoding, options);
}
// Handler and context are stored in the loaded libxml2, so the handler is later called from
// library code rather than through this file.
LYRVANE_LOCAL void xmlSetGenericErrorFunc(void* context, xmlGenericErrorFunc handler) {
  library().xmlSetGenericErrorFunc(context, handler);
}
LYRVANE_LOCAL xmlAttrPtr xmlSetProp(xmlNodePtr node, const xmlChar* name, const xmlChar* value) {
  return library().xmlSetProp(node, name, value);
}
LYRVANE_LOCAL void xmlSetStructuredErrorFunc(void* context, xmlStructuredErrorFunc handler) {
  library().xmlSetStructuredErrorFunc(context, handler);
}
LYRVANE_LOCAL int xmlStrcmp(const xmlChar* a, const xmlChar* b) {
  return library().xmlStrcmp(a, b);
}
LYRVANE_LOCAL xmlChar* xmlStrdup(const xmlChar* text) { return library().xmlStrdup(text); }
LYRVANE_LOCAL void xmlUnlinkNode(xmlNodePtr node) { library().xmlUnlinkNode(node); }
LYRVANE_LOCAL xmlXPathObjectPtr xmlXPathEvalExpression(const xmlChar* expression,
                                                       xmlXPathContextPtr context) {
  return library().xmlXPathEvalExpression(expression, context);
}
LYRVANE_LOCAL void xmlXPathFreeContext(xmlXPathContextPtr context) {
  library().xmlXPathFreeContext(context);
}
LYRVANE_LOCAL void xmlXPathFreeObject(xmlXPathObjectPtr object) {
  library().xmlXPathFreeObject(object);
}
LYRVANE_LOCAL xmlXPathContextPtr xmlXPathNewContext(xmlDocPtr doc) {
  return library().xmlXPathNewContext(doc);
}
// An exception from library() leaves these wrappers although the headers declare them as C
// functions; it is thrown before the library function is entered, so no library state is left half
// changed by it.
LYRVANE_LOCAL xmlDocPtr xsltApplyStylesheetUser(xsltStylesheetPtr style, xmlDocPtr doc,
                                                const char** params, const char* output,
                                                FILE* profile, xsltTransformContextPtr context) {
  return library().xsltApplyStylesheetUser(style, doc, params, output, profile, context);
}
LYRVANE_LOCAL void xsltFreeStylesheet(xsltStylesheetPtr style) {
  library().xsltFreeStylesheet(style);
}
LYRVANE_LOCAL void xsltFreeTransformContext(xsltTransformContextPtr context) {
  library().xsltFreeTransformContext(context);
}
LYRVANE_LOCAL void xsltInit() { library().xsltInit(); }
LYRVANE_LOCAL xsltSecurityPrefsPtr xsltNewSecurityPrefs() {
  return library().xsltNewSecurityPrefs();
}
LYRVANE_LOCAL xsltTransformContextPtr xsltNewTransformContext(xsltStylesheetPtr style,
                                                              xmlDocPtr doc) {
  return library().xsltNewTransformContext(style, doc);
}
LYRVANE_LOCAL xsltStylesheetPtr xsltParseStylesheetDoc(xmlDocPtr doc) {
  return library().xsltParseStylesheetDoc(doc);
}
LYRVANE_LOCAL int xsltSaveResultToString(xmlChar** text, int* length, xmlDocPtr result,
                                         xsltStylesheetPtr style) {
  return library().xsltSaveResultToString(text, length, result, style);
}
// When this function's address is handed to xsltSetSecurityPrefs as a check, libxslt calls this
// hidden wrapper, which forwards to libxslt's own check that forbids the operation.
LYRVANE_LOCAL int xsltSecurityForbid(xsltSecurityPrefsPtr prefs, xsltTransformContextPtr context,
                                     const char* value) {
  return library().xsltSecurityForbid(prefs, context, value);
}
LYRVANE_LOCAL int xsltSetCtxtSecurityPrefs(xsltSecurityPrefsPtr prefs,
                                           xsltTransformContextPtr context) {
  return library().xsltSetCtxtSecurityPrefs(prefs, context);
}
LYRVANE_LOCAL void xsltSetDefaultSecurityPrefs(xsltSecurityPrefsPtr prefs) {
  library().xsltSetDefaultSecurityPrefs(prefs);
}
LYRVANE_LOCAL void xsltSetGenericErrorFunc(void* context, xmlGenericErrorFunc handler) {
  library().xsltSetGenericErrorFunc(context, handler);
}
// The loader set here is kept by the loaded libxslt and used for the documents it loads itself,
// such as imports, includes and document() calls.
LYRVANE_LOCAL void xsltSetLoaderFunc(xsltDocLoaderFunc loader) {
  library().xsltSetLoaderFunc(loader);
}
// Options and checks are recorded in the prefs object inside the loaded libxslt; a transform is
// governed by them only once they are applied through xsltSetCtxtSecurityPrefs or
// xsltSetDefaultSecurityPrefs.
LYRVANE_LOCAL int xsltSetSecurityPrefs(xsltSecurityPrefsPtr prefs, xsltSecurityOption option,
                                       xsltSecurityCheck check) {
  return library().xsltSetSecurityPrefs(prefs, option, check);
}
