/*
 * Recognises the XML entries of a semantic dictionary and derives their keys by scanning the raw
 * text instead of building a document. parse takes the kind from the root element's name and the
 * key from the first Heading, its text plus its "hom" attribute. When the very next tag is a
 * Paradigm, parse also takes the headword's grammatical attributes. getHeadwords gives the keys of
 * the later headings up to the first sub-entry. findHeading, attributeOf and headingKey are the
 * scanners both share, and kKindNames ties the EntryKind values to their root names.
 */
#include "semantics/XmlDictEntry.h"

#include <cstring>
#include <stdexcept>

#include "dictlib/xml/XmlParser.h"
#include "semantics/EntryText.h"
#include "semantics/GramLabels.h"

namespace SemanticsLib {

namespace {

// Indexed by EntryKind: position i is the root name of kind i, for both entryKindFromName and
// entryKindName.
constexpr const char* kKindNames[] = {"Entry", "ReverseEntry", "LinkEntry", "VariantEntry"};

// A "Heading" element found in the entry text: only that name, never "HeadingVariant".
struct HeadingSpan {
  int start = -1;         // "<" of the start tag
  int contentStart = -1;  // after the start tag's ">"
  int contentEnd = -1;    // "<" of the end tag
  int end = -1;           // after the end tag
  CoreLib::StrEx startTag;
};

// 8 is the length of "<Heading". The character after it must end the name, which rules out
// "<HeadingVariant".
bool findHeading(const CoreLib::StrEx& text, int from, HeadingSpan& out) {
  for (int p = text.find("<Heading", from); p >= 0; p = text.find("<Heading", p + 1)) {
    const char c = text[p + 8];
    if (c != '>' && c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '/') continue;
    const int close = text.find('>', p);
    if (close < 0) return false;
    out.start = p;
    out.startTag = text.mid(p, close + 1 - p);
    if (text[close - 1] == '/') {
      // An empty heading.
      out.contentStart = out.contentEnd = close + 1;
      out.end = close + 1;
      return true;
    }
    // The content runs to the first "</Heading>" after the start tag.
    const int endTag = text.find("</Heading>", close + 1);
    if (endTag < 0) return false;
    out.contentStart = close + 1;
    out.contentEnd = endTag;
    // 10 is the length of "</Heading>", so end points just past it and the next search can start
    // there.
    out.end = endTag + 10;
    return true;
  }
  return false;
}

// The value of an attribute in a start tag; false when the tag has none.
bool attributeOf(const CoreLib::StrEx& tag, const char* name, CoreLib::StrEx& value) {
  // The name must follow whitespace, so "hom" does not match inside "xhom". Blanks around '=' are
  // allowed and either quote works; example: `<Heading hom = '2'>` gives "2". An unterminated
  // quote ends the search with false.
  const int n = static_cast<int>(std::strlen(name));
  for (int p = tag.find(name); p >= 0; p = tag.find(name, p + 1)) {
    const char before = p > 0 ? tag[p - 1] : '<';
    if (before != ' ' && before != '\t' && before != '\n' && before != '\r') continue;
    int q = p + n;
    while (q < tag.length() && (tag[q] == ' ' || tag[q] == '\t')) ++q;
    if (q >= tag.length() || tag[q] != '=') continue;
    ++q;
    while (q < tag.length() && (tag[q] == ' ' || tag[q] == '\t')) ++q;
    if (q >= tag.length() || (tag[q] != '"' && tag[q] != '\'')) continue;
    const int close = tag.find(tag[q], q + 1);
    if (close < 0) return false;
    value = tag.mid(q + 1, close - q - 1);
    return true;
  }
  return false;
}

// The key of a heading: its text as the headword, "hom" as the homonym number (empty or
// missing: 0; otherwise a nonzero decimal integer).
bool headingKey(const CoreLib::StrEx& text, const HeadingSpan& span, DictLib::Homonym& key) {
  CoreLib::StrEx headword;
  try {
    // The content goes through normalizeEntryText; a parse error there rejects the heading.
    headword = normalizeEntryText(text.mid(span.contentStart, span.contentEnd - span.contentStart));
  } catch (const DictLib::CXMLParserException&) {
    return false;
  }
  if (headword.isEmpty()) return false;
  int hom = 0;
  CoreLib::StrEx value;
  // hom="" counts as no number, while hom="0" or a non-number makes the heading unusable. Example:
  // hom="3" gives homonym 3, and no hom gives 0.
  if (attributeOf(span.startTag, "hom", value) && !value.isEmpty()) {
    if (!value.toInt(hom) || hom == 0) return false;
  }
  key.clear();
  if (!key.parseKey(headword)) return false;
  // Sense and the other numbering parts are always 0 for a heading.
  key.numbering.set(hom, 0, 0, 0);
  return true;
}

}  // namespace

// A null name falls through to EntryNone.
EntryKind entryKindFromName(const char* name) {
  for (int i = 0; i < 4; ++i)
    if (name != nullptr && std::strcmp(name, kKindNames[i]) == 0) return static_cast<EntryKind>(i);
  return EntryNone;
}

const char* entryKindName(EntryKind kind) {
  if (kind >= EntryNone) throw std::invalid_argument("entryKindName: no entry kind");
  return kKindNames[kind];
}

CoreLib::CPtr<DictLib::DictEntry> XmlDictEntry::create(const char* text,
                                                       CoreLib::Language language) const {
  // Null or empty text makes no entry, and so does text that setText rejects.
  if (text == nullptr || *text == '\0') return nullptr;
  CoreLib::CPtr<XmlDictEntry> entry(new XmlDictEntry(language));
  if (!entry->setText(text)) return nullptr;
  return CoreLib::CPtr<DictLib::DictEntry>(entry);
}

bool XmlDictEntry::getHeadwords(CoreLib::Array<DictLib::Homonym>& out) const {
  out.removeAll();
  // The first occurrence of "SubEntry" anywhere in the text bounds the scan; without one the whole
  // text is scanned.
  const int subEntry = _text.find("SubEntry");
  const int limit = subEntry < 0 ? _text.length() : subEntry;
  HeadingSpan span;
  // The first heading is the entry's own key, read by parse, and is skipped. Example: headings A
  // and B, then "SubEntry", then C give only B.
  if (!findHeading(_text, 0, span)) return false;
  for (int from = span.end; findHeading(_text, from, span) && span.start < limit;
       from = span.end) {
    DictLib::Homonym key;
    // An unusable heading returns false at once, leaving out with the keys found before it.
    if (!headingKey(_text, span, key)) return false;
    out.add(key);
  }
  return !out.isEmpty();
}

bool XmlDictEntry::parse() {
  // kind is reset first, so any failed parse leaves EntryNone.
  kind = EntryNone;
  if (_text.isEmpty() || _text[0] != '<') return false;
  // The root name ends at the first blank, '/' or '>', or at the end of the text.
  int nameEnd = _text.findOneOf(" \t\r\n/>", 1);
  if (nameEnd < 0) nameEnd = _text.length();
  kind = entryKindFromName(_text.mid(1, nameEnd - 1));
  if (kind == EntryNone) return false;
  // Every entry that is not a main entry refers to others or stands for another form.
  _isReference = kind != EntryMain ? 1 : 0;
  key.clear();
  HeadingSpan span;
  if (!findHeading(_text, 0, span) || !headingKey(_text, span, key)) return false;
  // Only a Paradigm that is the very next tag after the heading counts, matched without regard to
  // case; 11 is the length of "</Paradigm>".
  const int next = _text.find('<', span.end);
  if (next >= 0 && startsWithNoCase(_text, next, "<Paradigm>")) {
    int close = _text.findNoCase("</Paradigm>", next);
    if (close >= 0) {
      std::uint32_t parts = 0;
      const DictLib::DGramInfo info =
          parseParadigmGram(_text.mid(next, close + 11 - next), &parts);
      // The key takes the grammatical attributes only when a part of speech was found. The
      // statistics OR in whatever parts and grammemes were seen, adding to their running totals.
      if (info.hasPartOfSpeech()) key.setAttributes(info);
      _statistics.partsOfSpeech |= parts;
      _statistics.grammemes |= info.grammemes;
    }
  }
  return true;
}

}  // namespace SemanticsLib
