// xmldict_build KIND SOURCE OUTPUT: compiles the XML source of a semantic dictionary
// (KIND: synonyms, epithets or explanatory) into its container through the dictionary's
// own text import; the stylesheet and the card styles are taken from SOURCE's ".xsl" and
// ".css" files beside it. Every stored entry must load as an XML document; an entry that
// does not, or a block the import refused (other than the closing lines), is listed and
// fails the build, so that no card of the dictionary fails later.
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "corelib/Alphabet.h"
#include "platform/Encoding.h"
#include "semantics/SemanticDicts.h"
#include "semantics/XmlDocument.h"

namespace {

CoreLib::CPtr<SemanticsLib::XmlDict> makeDict(const std::string& kind) {
  if (kind == "synonyms") return CoreLib::CPtr<SemanticsLib::XmlDict>(new SemanticsLib::SynonymDict);
  if (kind == "epithets") return CoreLib::CPtr<SemanticsLib::XmlDict>(new SemanticsLib::EpithetDict);
  if (kind == "explanatory")
    return CoreLib::CPtr<SemanticsLib::XmlDict>(new SemanticsLib::ExplanatoryDict);
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || !makeDict(argv[1])) {
    std::cerr << "usage: xmldict_build synonyms|epithets|explanatory SOURCE.xml OUTPUT.dic\n";
    return 2;
  }
  try {
    CoreLib::setLanguage(CoreLib::LangRussian);
    CoreLib::CPtr<SemanticsLib::XmlDict> dict = makeDict(argv[1]);
    if (!dict->loadFromText(Platform::utf8ToUtf16(argv[2]))) {
      std::cerr << "xmldict_build: no entries imported from " << argv[2] << "\n";
      return 1;
    }
    int bad = 0;
    if (dict->getTitle().isEmpty()) {
      std::cerr << "xmldict_build: the source has no XML head with a title\n";
      ++bad;
    }
    if (dict->getXslText().isEmpty()) {
      std::cerr << "xmldict_build: no stylesheet beside the source\n";
      ++bad;
    }
    const int count = static_cast<int>(dict->getEntryCount());
    for (int i = 0; i < count; ++i) {
      if (SemanticsLib::createXPathDocument(dict->getEntryXml(i))) continue;
      std::cerr << "xmldict_build: entry " << i << " is not well-formed XML: "
                << Platform::cp1251ToUtf8(dict->getEntryBody(i).c_str()) << "\n";
      ++bad;
    }
    // The closing "</Body>" and "</Dictionary>" are one block the import refuses.
    if (dict->getErrorCount() > 1) {
      std::cerr << "xmldict_build: " << dict->getErrorCount() - 1
                << " blocks of the source are no entries (no heading, an empty heading, a bad "
                   "\"hom\" or an unknown root)\n";
      ++bad;
    }
    if (bad > 0) return 1;
    if (!dict->saveToFile(Platform::utf8ToUtf16(argv[3]))) {
      std::cerr << "xmldict_build: cannot save " << argv[3] << "\n";
      return 1;
    }
    std::cout << "xmldict_build: " << count << " entries in " << argv[3] << "\n";
  } catch (const std::exception& e) {
    std::cerr << "xmldict_build: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
