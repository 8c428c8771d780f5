// The links of an entry to other entries of its dictionary, collected from the entry's
// document by kind, resolved against the dictionary, marked when their target is missing
// and, for plain and phrase links, expanded below the card by the entry maker.
#pragma once

#include <cstdint>

#include "corelib/Array.h"
#include "corelib/FastObject.h"
#include "dictlib/textdict/Homonym.h"
#include "semantics/XmlDocument.h"

namespace SemanticsLib {

class XmlDict;

enum LinkKind : std::uint8_t {
  LinkPlain = 0,       // "Links", else "LinkSense", else in a "LinkEntry" "Link"
  LinkPhrase = 1,      // "PhraseLinks"
  LinkClose = 2,       // "CloseHeadwords"
  LinkEquivalent = 3,  // "Equivalents"
  LinkSelf = 4,        // sub-entry headings followed by "LinkSelf"
};

class XmlEntryLink : public virtual CoreLib::CFastObject {
 public:
  XmlNode node = nullptr;  // "hw", "hwv", "CloseHeadword", or a sub-entry's "Heading"
  std::int32_t target = -1;
  DictLib::Homonym key;
  LinkKind kind = LinkPlain;
  bool variant = false;  // the element is an "hwv"
};

class XmlEntryLinks {
 public:
  // The links of the kind, in document order. A close-headword or equivalent container in
  // an unnumbered sense among several is a fault of the dictionary: std::invalid_argument.
  int collect(XmlDocument& document, LinkKind kind);
  bool collectAndResolve(XmlDict& dictionary, XmlDocument& document, LinkKind kind);
  bool resolve(XmlDict& dictionary);
  // Gives every unresolved link's element the attribute missing="-1".
  bool markMissing();
  bool hasResolved() const;
  bool hasUnresolved() const;
  // Removes (from the list and the document) the links whose key equals one of the other
  // list's.
  bool removeDuplicatesOf(const XmlEntryLinks& other);
  // Removes the link's element, the containers left empty (or holding only "and") above
  // it, and the link.
  void removeLink(int index);
  // std::invalid_argument outside the list.
  void removeAt(int index, int count = 1);

  int getSize() const { return _links.getSize(); }
  XmlEntryLink& operator[](int i) const { return *_links[i]; }
  LinkKind getKind() const { return _kind; }

 private:
  CoreLib::Array<CoreLib::CPtr<XmlEntryLink>> _links;
  LinkKind _kind = LinkPlain;
};

}  // namespace SemanticsLib
