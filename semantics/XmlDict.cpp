/*
 * Reads and writes the XML source form of a semantic dictionary and looks entries up in its
 * compiled entry list. Reading checks the three-line head and parses the DictDescription element
 * up to "<Body>". It maps that element's eight values onto the title, short name, short
 * description, comment and four further texts, and writing produces the same head, so both sides
 * share the order of kDescriptionNames. The XSL stylesheet travels as an optional container
 * component beside the CSS; otherwise it is loaded on first use from the ".xsl" file beside the
 * source. collectEntries gathers the stored entries of a key and, through followLinkEntry,
 * replaces a lone plain redirect by its target's entries while stopping redirect loops.
 */
#include "semantics/XmlDict.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "corelib/BufFile.h"
#include "corelib/HtmlText.h"
#include "corelib/Path.h"
#include "dictlib/container/InpZipFile.h"
#include "dictlib/container/OutZipFile.h"
#include "dictlib/xml/XmlParser.h"
#include "platform/File.h"
#include "semantics/EntryText.h"
#include "semantics/HtmlEntryMaker.h"

namespace SemanticsLib {

namespace {

// The description values of the source head, in the order they are written.
enum DescriptionValue { Title, ShortName, Author, Description, Comment, Edition, Publishers, Date };
// Indexed by DescriptionValue, so the enum, this table, descriptionValue and setDescriptionValue
// must keep one order; readInfoXml and writeXmlHeader both walk all eight entries in it.
constexpr const char* kDescriptionNames[] = {"Title",   "ShortName", "Author",     "Description",
                                             "Comment", "Edition",   "Publishers", "Date"};

// Where each value lives in the description: the comment list carries the author,
// edition, publishers and date as its four further texts.
CoreLib::StrEx descriptionValue(const XmlDict& d, int i) {
  // Every index past Publishers, Date included, reads further text 3.
  switch (i) {
    case Title: return d.getTitle();
    case ShortName: return d.getShortName();
    case Author: return d.getFurtherText(0);
    case Description: return d.getShortDescription();
    case Comment: return d.getComment();
    case Edition: return d.getFurtherText(1);
    case Publishers: return d.getFurtherText(2);
    default: return d.getFurtherText(3);
  }
}

// Mirrors descriptionValue slot for slot, so a head that is read and then written again keeps each
// value in its place.
void setDescriptionValue(XmlDict& d, int i, const CoreLib::StrEx& v) {
  switch (i) {
    case Title: d.setTitle(v); break;
    case ShortName: d.setShortName(v); break;
    case Author: d.setFurtherText(0, v); break;
    case Description: d.setShortDescription(v); break;
    case Comment: d.setComment(v); break;
    case Edition: d.setFurtherText(1, v); break;
    case Publishers: d.setFurtherText(2, v); break;
    default: d.setFurtherText(3, v); break;
  }
}

// The start tag and text of the first element `name` of an entry text.
bool elementOf(const CoreLib::StrEx& text, const char* name, CoreLib::StrEx& startTag,
               CoreLib::StrEx& content) {
  // The character after the name must be '>' or a space, so a search for "hw" passes over "<hwv".
  // The content runs to the first "</hw>" after the start tag. Example: in `<LinkEntry><hw
  // hom="2">cat</hw></LinkEntry>` startTag is `<hw hom="2">` and content is "cat".
  const CoreLib::StrEx open = CoreLib::StrEx("<") + name;
  for (int p = text.find(open); p >= 0; p = text.find(open, p + 1)) {
    const char c = text[p + open.length()];
    if (c != '>' && c != ' ') continue;
    // A start tag with no closing '>' ends the search with false instead of trying later matches.
    const int close = text.find('>', p);
    if (close < 0) return false;
    startTag = text.mid(p, close + 1 - p);
    // A self-closing start tag such as `<hw/>` has no content.
    if (text[close - 1] == '/') {
      content.empty();
      return true;
    }
    const int end = text.find(CoreLib::StrEx("</") + name + ">", close + 1);
    if (end < 0) return false;
    content = text.mid(close + 1, end - close - 1);
    return true;
  }
  return false;
}

// Reads a quoted integer attribute and gives 0 when it is absent, unquoted, unterminated or not a
// number. The pattern needs a space before the name and '=' right after it, so `<hw hom="2">`
// gives 2 but `<hw hom = "2">` gives 0.
int intAttributeOf(const CoreLib::StrEx& tag, const char* name) {
  const CoreLib::StrEx pattern = CoreLib::StrEx(" ") + name + "=";
  const int p = tag.find(pattern);
  if (p < 0) return 0;
  const int q = p + pattern.length();
  if (q >= tag.length() || (tag[q] != '"' && tag[q] != '\'')) return 0;
  const int close = tag.find(tag[q], q + 1);
  if (close < 0) return 0;
  int value = 0;
  return tag.mid(q + 1, close - q - 1).toInt(value) ? value : 0;
}

}  // namespace

// Source entries are separated by blank lines, hence kBlankLineEntries. Each entry is parsed by an
// XmlDictEntry in the dictionary's language, and cards are made by an HtmlEntryMaker bound to this
// dictionary.
XmlDict::XmlDict(DictLib::COperationMeter* meter)
    : TextDict(meter), _entryMaker(std::make_unique<HtmlEntryMaker>(this)) {
  _flags |= kBlankLineEntries;
  setEntryParser(new XmlDictEntry(getLanguage()));
}

XmlDict::~XmlDict() = default;

// The previous maker is destroyed here, so a reference to it obtained through getEntryMaker must
// not outlive this call.
void XmlDict::setEntryMaker(std::unique_ptr<HtmlEntryMaker> maker) { _entryMaker = std::move(maker); }

void XmlDict::clearData() { TextDict::clearData(); }

// The base writes the entries; the footer then closes the Body and Dictionary elements opened by
// writeXmlHeader. A failed entry write skips the footer.
bool XmlDict::exportText(CoreLib::COutBufFile& file) {
  if (!TextDict::exportText(file)) return false;
  return writeXmlFooter(file);
}

bool XmlDict::readInfoXml(CoreLib::CInpBufFile& file) {
  CoreLib::StrEx line;
  const bool head = file.readLine(line) && line == kPrologue && file.readLine(line) &&
                    line.startsWith(kStylesheetLineStart) && file.readLine(line) &&
                    line == "<Dictionary>";
  // Reopening at the same path rewinds the file, so the entry reader starts at its first line;
  // false reports that no description was read.
  if (!head) {
    // No XML head: the whole source is entries.
    const std::u16string path = file.getFilePath();
    file.close();
    file.open(path);
    return false;
  }
  CoreLib::StrEx text;
  // Everything between "<Dictionary>" and "<Body>" is the description XML; a file without "<Body>"
  // contributes all its remaining lines.
  while (file.readLine(line) && line != "<Body>") {
    text += line;
    text += '\n';
  }
  try {
    DictLib::CXMLParser parser;
    parser.parse(text);
    const DictLib::CXMLNode* description =
        parser.getRoot() ? parser.getRoot()->findChild("DictDescription") : nullptr;
    if (description == nullptr) return false;
    // value starts empty on every pass, so each of the eight values is set even when its element
    // is missing, and a missing one clears what was there.
    for (int i = 0; i < 8; ++i) {
      CoreLib::StrEx value;
      description->readChildText(kDescriptionNames[i], value);
      setDescriptionValue(*this, i, value);
    }
    CoreLib::StrEx html;
    // The HTML description is optional and replaces the current one only when present.
    if (description->readChildText("HtmlDescription", html)) setDescription(html);
  } catch (const DictLib::CXMLParserException&) {
    return false;
  }
  // A head that parses but has no Title counts as not read.
  return !getTitle().isEmpty();
}

bool XmlDict::writeInfoXml(CoreLib::COutBufFile& file) {
  return writeXmlHeader(file, file.getFilePath());
}

// An export's text head is the same XML head, with the stylesheet reference named after the export
// target.
bool XmlDict::writeTextHead(CoreLib::COutBufFile& file, std::u16string_view targetPath) {
  return writeXmlHeader(file, targetPath);
}

bool XmlDict::writeXmlHeader(CoreLib::COutBufFile& file, std::u16string_view targetPath) {
  file.writeLine(kPrologue);
  // Only the file name is kept, so the href is relative to the written file's folder. Example: a
  // target "out/syn.xml" with the extension changed to "xsl" gives the href "syn.xsl".
  const std::u16string xslName =
      CoreLib::Path(CoreLib::Path::withExtension(targetPath, u"xsl")).getFileName();
  CoreLib::StrEx stylesheet(kStylesheetLineStart);
  stylesheet += "\"";
  stylesheet += CoreLib::StrEx(xslName);
  stylesheet += "\"?>";
  file.writeLine(stylesheet);
  file.writeLine("<Dictionary>");
  DictLib::CXMLParser parser;
  DictLib::CXMLNode* description = parser.parseToRoot()->addChild("DictDescription");
  for (int i = 0; i < 8; ++i) description->addChild(kDescriptionNames[i], descriptionValue(*this, i));
  const CoreLib::StrEx xml = description->writeIndented(0);
  // The indented description is split at '\n' and each piece goes through writeLine; trailing
  // blanks are trimmed and empty pieces dropped.
  for (int start = 0; start < xml.length();) {
    int end = xml.find('\n', start);
    if (end < 0) end = xml.length();
    CoreLib::StrEx piece = xml.mid(start, end - start);
    DictLib::trimLineEnds(piece);
    if (!piece.isEmpty()) file.writeLine(piece);
    start = end + 1;
  }
  file.writeLine("<Body>");
  // The blank line after "<Body>" separates the head from the first entry, as the blank-line entry
  // format needs.
  file.writeNewLine();
  // The header's result is that of writing the description page beside targetPath; the line writes
  // above do not affect it.
  return writeDescriptionPage(targetPath, false);
}

bool XmlDict::writeXmlFooter(CoreLib::COutBufFile& file) {
  file.writeLine("</Body>");
  file.writeLine("</Dictionary>");
  return true;
}

// A container without component 101 still reads. One whose component is present but unreadable or
// empty fails.
bool XmlDict::readCss(DictLib::CInpZipFile& reader) {
  if (!Dict::readCss(reader)) return false;
  const int component = reader.findComponent(DictLib::DictComponentXsl);
  if (component < 0) return true;
  if (!reader.selectComponent(component) || !reader.readString(_xslText)) return false;
  return !_xslText.isEmpty();
}

bool XmlDict::writeCss(DictLib::COutZipFile& writer) {
  if (!Dict::writeCss(writer)) return false;
  const CoreLib::StrEx& xsl = getXslText();
  // An empty stylesheet writes no component, which readCss then treats as absent.
  if (xsl.isEmpty()) return true;
  if (!writer.beginComponent(DictLib::DictComponentXsl)) return false;
  writer.writeString(xsl);
  return true;
}

bool XmlDict::saveCssFile(std::u16string_view path) {
  // The CSS is saved before the stylesheet is checked, so an empty stylesheet still leaves the CSS
  // file written but returns false.
  const bool css = Dict::saveCssFile(path);
  const CoreLib::StrEx& xsl = getXslText();
  if (xsl.isEmpty()) return false;
  const bool written = CoreLib::writeTextFile(CoreLib::Path::withExtension(path, u"xsl"), xsl);
  return css && written;
}

std::u16string XmlDict::getXslPath() const {
  // Empty when the dictionary has no path; otherwise the same path with the extension "xsl".
  return _path.empty() ? std::u16string() : CoreLib::Path::withExtension(_path, u"xsl");
}

const CoreLib::StrEx& XmlDict::getXslText() {
  // Loaded on first use. An empty result is not remembered, so a missing or empty file is tried
  // again on every call.
  if (_xslText.isEmpty() && !_path.empty()) {
    try {
      CoreLib::readTextFile(getXslPath(), _xslText);
    } catch (const Platform::FileError&) {
      _xslText.empty();
    }
  }
  return _xslText;
}

CoreLib::StrEx XmlDict::getEntryXml(int index) {
  CoreLib::StrEx xml(kPrologue);
  xml += "\n";
  xml += getEntryBody(index);
  return xml;
}

bool XmlDict::collectEntries(DictLib::Homonym& key, DictLib::DictEntries::Entries& out,
                             bool followRedirects) {
  // visited starts empty for each top-level lookup and collects the indices of the redirects
  // passed along this chain.
  std::vector<int> visited;
  return collectEntries(key, out, followRedirects, visited);
}

bool XmlDict::collectEntries(DictLib::Homonym& key, DictLib::DictEntries::Entries& out,
                             bool followRedirects, std::vector<int>& visited) {
  // before marks where this call's entries begin, so entries already in out are left alone and the
  // result counts only new ones.
  const int before = out.getSize();
  // Stored entries are key, separator, body, sorted by key, so the normalized headword followed by
  // the separator locates the entries of that headword.
  CoreLib::StrEx prefix = key.headword.getNormalizedText(getLanguage());
  prefix += getEntries().getSeparator();
  DictLib::ZipStrArrayIterator it(getEntries());
  DictLib::DictEntry* parser = getEntryParser();
  if (parser != nullptr && it.find(prefix, 1)) {
    // Multiword headwords are tagged as combinations, single words as exact matches.
    const int mode = key.headword.getWordCount() > 1 ? DictLib::DictEntries::KindCombination
                                                      : DictLib::DictEntries::KindExact;
    while (it.hasNext()) {
      const int index = it.nextIndex();
      const char* stored = it.next();
      const char* body = std::strchr(stored, getEntries().getSeparator());
      // Only the text after the first separator is parsed. Entries that fail to parse, or whose
      // parsed key does not compare equal to the search key, are skipped.
      if (body == nullptr || !parser->setText(body + 1)) continue;
      if (parser->key.compare(key) != 0) continue;
      CoreLib::CPtr<DictLib::DictEntries::Entry> entry(
          new DictLib::DictEntries::Entry(this, index, mode));
      entry->key = parser->key.headword;
      // The parser marks every entry whose root is not "Entry" as a reference.
      entry->isReference = parser->isReference() ? 1 : 0;
      out.add(entry);
    }
  }
  // A redirect is followed only when this call found exactly one entry; with several homonyms none
  // is followed.
  if (out.getSize() == before + 1 && followRedirects) {
    DictLib::Homonym target(key);
    int index = out[before]->index;
    // Example: A redirects to B and B back to A. A is recorded and B is collected recursively;
    // there B is recorded and A is found in visited, so B's own entry stays. The outer call then
    // returns true with key B.
    visited.push_back(index);
    // A chain of redirects that comes back to an entry it has passed ends with the entry
    // it has reached.
    if (followLinkEntry(target, index)) {
      if (std::find(visited.begin(), visited.end(), index) == visited.end()) {
        const CoreLib::CPtr<DictLib::DictEntries::Entry> redirect = out[before];
        // The redirect is taken out before the recursive call so that the target's entries take
        // its place. It is put back at the same position when the target yields nothing.
        out.removeAt(before);
        if (collectEntries(target, out, true, visited)) {
          key = target;
          return true;
        }
        out.insertAt(before, redirect);
      }
    }
  }
  return out.getSize() > before;
}

bool XmlDict::followLinkEntry(DictLib::Homonym& key, int& index) {
  // Only a LinkEntry whose body holds exactly one hw and no hwv, Definition or PhraseLinks counts
  // as a plain redirect; anything richer returns false.
  const CoreLib::StrEx body = getEntryBody(index);
  if (!body.startsWith("<LinkEntry>") && !body.startsWith("<LinkEntry ")) return false;
  if (CoreLib::countHtmlTags(body, "hw") != 1 || CoreLib::countHtmlTags(body, "hwv") != 0 ||
      CoreLib::countHtmlTags(body, "Definition") != 0 ||
      CoreLib::countHtmlTags(body, "PhraseLinks") != 0)
    return false;
  CoreLib::StrEx startTag, content;
  if (!elementOf(body, "hw", startTag, content)) return false;
  CoreLib::StrEx headword;
  try {
    // normalizeEntryText can throw on malformed markup, which counts as no redirect.
    headword = normalizeEntryText(content);
  } catch (const DictLib::CXMLParserException&) {
    return false;
  }
  if (headword.isEmpty()) return false;
  DictLib::Homonym target;
  if (!target.parseKey(headword)) return false;
  // A missing or unreadable hom or sense becomes 0.
  target.numbering.set(intAttributeOf(startTag, "hom"), intAttributeOf(startTag, "sense"), 0, 0);
  // The target must exist in this dictionary; key and index change only on success.
  const int found = findEntry(target);
  if (found < 0) return false;
  key = target;
  index = found;
  return true;
}

// Keeps the same objects in the same order, only viewed as TextDict.
DictLib::DictEntries::Dictionaries makeTextDictArray(
    const CoreLib::Array<CoreLib::CPtr<XmlDict>>& dictionaries) {
  DictLib::DictEntries::Dictionaries result;
  for (const CoreLib::CPtr<XmlDict>& d : dictionaries)
    result.add(CoreLib::CPtr<DictLib::TextDict>(d.get()));
  return result;
}

}  // namespace SemanticsLib
