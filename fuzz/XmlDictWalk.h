// Opens a file as a semantic dictionary, as its XML source when it starts like one and as
// its compiled container otherwise, and, when it loads, uses every entry: its document
// (parsed, its headword repetitions written out and its headword marked), its further
// headings and the lookup of its headword with redirects followed. The fuzz target runs
// this on each input, the seed test on each seed; damaged data may be refused but must
// never crash, read out of bounds or hang.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>

#include "corelib/Alphabet.h"
#include "corelib/HtmlPage.h"
#include "semantics/HtmlEntryMaker.h"
#include "semantics/SemanticDicts.h"
#include "semantics/XmlDocument.h"

namespace fuzzwalk {

struct XmlDictWalkResult {
  bool loaded = false;
  int entries = 0;
  int documents = 0;  // entries whose document loads
  int found = 0;      // entries whose headword finds something
};

inline XmlDictWalkResult walkXmlDict(std::u16string_view path, bool source) {
  XmlDictWalkResult result;
  CoreLib::setLanguage(CoreLib::LangRussian);
  CoreLib::CPtr<SemanticsLib::SynonymDict> dict(new SemanticsLib::SynonymDict);
  if (!(source ? dict->loadFromText(path) : dict->loadFromFile(path))) return result;
  result.loaded = true;
  result.entries = static_cast<int>(dict->getEntryCount());
  SemanticsLib::HtmlEntryMaker& maker = dict->getEntryMaker();
  for (int i = 0; i < result.entries; ++i) {
    DictLib::DictEntry* parser = dict->getEntryParser();
    if (!parser->setText(dict->getEntryBody(i))) continue;
    DictLib::Homonym key = parser->key;
    CoreLib::Array<DictLib::Homonym> more;
    parser->getHeadwords(more);
    if (SemanticsLib::XmlDocumentPtr doc = SemanticsLib::createXPathDocument(dict->getEntryXml(i))) {
      ++result.documents;
      try {
        maker.expandHeadwordRepetitions(*doc);
        maker.markQueryWord(*doc, key.headword, 0);
      } catch (const SemanticsLib::XmlDocumentError&) {
      }
      (void)doc->toText();
    }
    DictLib::DictEntries::Entries found;
    if (dict->collectEntries(key, found, true)) ++result.found;
  }
  CoreLib::HtmlPage page;
  dict->writeStatisticsXml(page, true);
  return result;
}

// A source starts with the XML prologue.
inline bool looksLikeSource(const std::uint8_t* data, std::size_t size) {
  return size >= 5 && std::memcmp(data, "<?xml", 5) == 0;
}

}  // namespace fuzzwalk
