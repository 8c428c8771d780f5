// The common base of the semantic dictionaries (synonyms, epithets, explanations): a text
// dictionary whose entries are XML elements, each made into an HTML card on demand by the
// dictionary's entry maker through the XSL stylesheet that travels with the dictionary.
//
// XML source (Windows-1251, CR LF): the prologue line, a stylesheet line, "<Dictionary>",
// a DictDescription element, "<Body>", then the entries, each one element whose root is
// "Entry", "ReverseEntry", "LinkEntry" or "VariantEntry", separated by blank lines, and
// last "</Body>" and "</Dictionary>". The stylesheet and the card styles are read from the
// ".xsl" and ".css" files of the same name beside the source.
//
// Compiled container: component 1 the description, 100 the CSS text, 101 the XSL
// stylesheet (present when it was not empty), 2 the entries ("key#body", sorted by key).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "corelib/StrEx.h"
#include "dictlib/textdict/DictEntries.h"
#include "dictlib/textdict/TextDict.h"
#include "semantics/XmlDictEntry.h"

namespace SemanticsLib {

class HtmlEntryMaker;

class XmlDict : public DictLib::TextDict {
 public:
  static constexpr const char* kPrologue = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";
  static constexpr const char* kStylesheetLineStart = "<?xml-stylesheet type=\"text/xsl\" href=";

  explicit XmlDict(DictLib::COperationMeter* meter = nullptr);
  ~XmlDict() override;

  // The entries, then the closing lines.
  bool exportText(CoreLib::COutBufFile& file) override;
  // The head of an XML source; true when it gave a title. A source whose first three
  // lines are not the XML head is read for entries from its start.
  bool readInfoXml(CoreLib::CInpBufFile& file) override;
  bool writeInfoXml(CoreLib::COutBufFile& file) override;
  bool writeTextHead(CoreLib::COutBufFile& file, std::u16string_view targetPath) override;
  void clearData() override;
  // The CSS, then component 101 when present; false when it is present but empty.
  bool readCss(DictLib::CInpZipFile& reader) override;
  bool writeCss(DictLib::COutZipFile& writer) override;
  // The CSS file and the stylesheet as ".xsl" beside the output; false when either fails
  // or the stylesheet is empty.
  bool saveCssFile(std::u16string_view path) override;

  // Appends the entries of the key's headword (a key without homonym number takes every
  // homonym); with followRedirects a lone redirect entry is replaced by its target's
  // entries. True when the list grew.
  virtual bool collectEntries(DictLib::Homonym& key, DictLib::DictEntries::Entries& out,
                              bool followRedirects);
  // Whether cards of this dictionary can expand linked entries in place.
  virtual bool supportsLinkExpansion() const = 0;
  // The head of the XML source for a file to be written at `targetPath`, and the
  // description page beside it.
  virtual bool writeXmlHeader(CoreLib::COutBufFile& file, std::u16string_view targetPath);
  virtual bool writeXmlFooter(CoreLib::COutBufFile& file);

  HtmlEntryMaker& getEntryMaker() { return *_entryMaker; }
  // Takes the maker; the previous one is deleted.
  void setEntryMaker(std::unique_ptr<HtmlEntryMaker> maker);
  // The entry's document: the prologue line, "\n" and the entry's XML.
  CoreLib::StrEx getEntryXml(int index);
  std::u16string getXslPath() const;
  // The stylesheet; when empty, first read from the ".xsl" file beside the source.
  const CoreLib::StrEx& getXslText();
  void setXslText(const CoreLib::StrEx& text) { _xslText = text; }
  // When the entry at `index` is a redirect with one "hw" and nothing else and its
  // target exists: the key becomes the target's, the index the target's, true.
  bool followLinkEntry(DictLib::Homonym& key, int& index);

 private:
  bool collectEntries(DictLib::Homonym& key, DictLib::DictEntries::Entries& out,
                      bool followRedirects, std::vector<int>& visited);

  std::unique_ptr<HtmlEntryMaker> _entryMaker;
  CoreLib::StrEx _xslText;
};

// The same dictionaries as text dictionaries, for the entry search.
DictLib::DictEntries::Dictionaries makeTextDictArray(
    const CoreLib::Array<CoreLib::CPtr<XmlDict>>& dictionaries);

}  // namespace SemanticsLib
