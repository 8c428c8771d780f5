// xmldict_build KIND SOURCE... OUTPUT: compiles the XML source of a semantic dictionary
// (KIND: synonyms, epithets or explanatory) into its container through the dictionary's
// own text import; the stylesheet and the card styles are taken from the first SOURCE's
// ".xsl" and ".css" files beside it. Every stored entry must load as an XML document; an
// entry that does not, or a block the import refused (other than the closing lines), is
// listed and fails the build, so that no card of the dictionary fails later.
//
// The source the import reads is Windows-1251 with CR LF line ends. A source may also be
// written in UTF-8 (its first line declaring encoding="utf-8") and split into several
// files joined in order: they are then converted into one Windows-1251 copy in a
// temporary folder first, and a character that Windows-1251 lacks fails the build.
#include <stdlib.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "databuild/ToolFiles.h"
#include "platform/Encoding.h"
#include "semantics/SemanticDicts.h"
#include "semantics/XmlDocument.h"

namespace {

CoreLib::CPtr<SemanticsLib::XmlDict> makeDict(const std::string& kind) {
  if (kind == "synonyms")
    return CoreLib::CPtr<SemanticsLib::XmlDict>(new SemanticsLib::SynonymDict);
  if (kind == "epithets")
    return CoreLib::CPtr<SemanticsLib::XmlDict>(new SemanticsLib::EpithetDict);
  if (kind == "explanatory")
    return CoreLib::CPtr<SemanticsLib::XmlDict>(new SemanticsLib::ExplanatoryDict);
  return nullptr;
}

constexpr char kUtf8Prologue[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
constexpr char kCp1251Prologue[] = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";

// A temporary folder removed with everything in it when the build ends.
struct TemporaryFolder {
  std::filesystem::path path;
  TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "xmldict_XXXXXX").string();
    if (::mkdtemp(pattern.data())) path = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

// Joins the UTF-8 sources into one Windows-1251 source with CR LF line ends, named as the
// first, with its ".xsl" and ".css" beside it; the path of the copy, or "" after a message.
std::string convertSources(const std::vector<std::string>& sources, const TemporaryFolder& folder) {
  namespace fs = std::filesystem;
  std::string utf8;
  for (const std::string& source : sources) {
    std::string text;
    if (!DataTools::readFile(source, text)) {
      std::cerr << "xmldict_build: cannot read " << source << "\n";
      return {};
    }
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    // Entries are blocks between blank lines: a part that ends right after its last
    // entry must not join it to the next part's first.
    if (!utf8.empty() && utf8.back() != '\n') utf8 += '\n';
    if (utf8.size() > 1 && utf8[utf8.size() - 2] != '\n') utf8 += '\n';
    utf8 += text;
  }
  if (utf8.rfind(kUtf8Prologue, 0) != 0) {
    std::cerr << "xmldict_build: a source of several files must be UTF-8, its first line "
              << kUtf8Prologue << "\n";
    return {};
  }
  utf8.replace(0, sizeof kUtf8Prologue - 1, kCp1251Prologue);
  std::string text = Platform::utf8ToCp1251(utf8, '\x01');
  std::string out;
  int line = 1;
  for (char c : text) {
    if (c == '\x01') {
      std::cerr << "xmldict_build: line " << line
                << " of the joined source holds a character that Windows-1251 lacks\n";
      return {};
    }
    if (c == '\r') continue;
    if (c == '\n') {
      out += '\r';
      ++line;
    }
    out += c;
  }
  if (folder.path.empty()) {
    std::cerr << "xmldict_build: cannot make a temporary folder\n";
    return {};
  }
  const fs::path first(sources.front());
  const fs::path copy = folder.path / first.filename();
  std::ofstream(copy, std::ios::binary) << out;
  for (const char* extension : {".xsl", ".css"}) {
    fs::path beside = first;
    beside.replace_extension(extension);
    std::error_code ignored;
    if (fs::exists(beside)) {
      fs::path target = copy;
      fs::copy_file(beside, target.replace_extension(extension), ignored);
    }
  }
  return copy.string();
}

bool isUtf8Source(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string first;
  std::getline(in, first);
  if (first.rfind("\xEF\xBB\xBF", 0) == 0) first.erase(0, 3);
  return first.rfind(kUtf8Prologue, 0) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || !makeDict(argv[1])) {
    std::cerr << "usage: xmldict_build synonyms|epithets|explanatory SOURCE.xml... OUTPUT.dic\n";
    return 2;
  }
  try {
    CoreLib::setLanguage(CoreLib::LangRussian);
    const std::vector<std::string> sources(argv + 2, argv + argc - 1);
    const std::string output = argv[argc - 1];
    TemporaryFolder folder;
    std::string source = sources.front();
    if (sources.size() > 1 || isUtf8Source(source)) {
      source = convertSources(sources, folder);
      if (source.empty()) return 1;
    }
    CoreLib::CPtr<SemanticsLib::XmlDict> dict = makeDict(argv[1]);
    if (!dict->loadFromText(Platform::utf8ToUtf16(source))) {
      std::cerr << "xmldict_build: no entries imported from " << sources.front() << "\n";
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
    if (!dict->saveToFile(Platform::utf8ToUtf16(output))) {
      std::cerr << "xmldict_build: cannot save " << output << "\n";
      return 1;
    }
    std::cout << "xmldict_build: " << count << " entries in " << output << "\n";
  } catch (const std::exception& e) {
    std::cerr << "xmldict_build: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
