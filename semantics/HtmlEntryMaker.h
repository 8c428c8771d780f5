// The maker of an entry's card: loads the entry's document, adds the dictionary's
// description, resolves and expands its links, writes out the headword repetitions of
// its examples, drops what the detail level hides, marks the query word and transforms
// the document with the dictionary's stylesheet. Every XML dictionary owns one maker; its
// view sets the options before each card and reads back two outputs after it.
#pragma once

#include <cstdint>
#include <memory>

#include "corelib/Array.h"
#include "corelib/StrEx.h"
#include "dictlib/textdict/ComplexPhrase.h"
#include "dictlib/textdict/DictEntries.h"
#include "dictlib/dictionary/Phrase.h"
#include "semantics/XmlDocument.h"

namespace SemanticsLib {

class XmlDict;
class XmlEntryLinks;
class XsltStylesheet;

enum DetailLevel : std::uint8_t {
  DetailMinimal = 0,
  DetailBrief = 1,
  DetailNormal = 2,
  DetailFull = 3,
};

// The name the view shows for a level ("минимальная", "краткая", "обычная", "полная").
const char* detailLevelName(int level);

// Walks the elements selected by a path and finds those that hold the sought phrase:
// whole, or, with containment, as words inside their text.
class EntryTextMatcher {
 public:
  // Sense 0 searches the whole entry, N only the sense numbered N. Whether there is a
  // match.
  bool init(XmlDocument& document, int senseNumber, const char* path,
            const DictLib::Phrase& phrase, bool containment);
  bool next();
  // False when the whole node matches; else the character range in the node's text.
  bool getMatchRange(int& start, int& end) const;
  XmlNode getCurrent() const { return _current; }
  void setCurrent(XmlNode node) { _current = node; }
  // The text the range was found in and is to be cut in.
  const CoreLib::StrEx& getMatchText() const { return _matchText; }

 private:
  bool findFrom(std::size_t index);
  bool matches(XmlNode node);
  bool matchInText(XmlNode node, bool wholeWordOnly);

  XmlNodeList _candidates;
  std::size_t _index = 0;
  XmlNode _current = nullptr;
  DictLib::Phrase _phrase;
  int _senseNumber = 0;
  bool _containment = false;
  int _start = -1;
  int _end = -1;
  CoreLib::StrEx _matchText;
};

class HtmlEntryMaker {
 public:
  explicit HtmlEntryMaker(XmlDict* dictionary);
  virtual ~HtmlEntryMaker();
  HtmlEntryMaker(const HtmlEntryMaker&) = delete;
  HtmlEntryMaker& operator=(const HtmlEntryMaker&) = delete;

  // --- Options; each setter is true when the value changed.
  bool setDetailLevel(std::uint8_t level);
  bool setExpandLinks(bool on);
  bool setMarkQueryWord(bool on);
  bool setSenseNumber(int n);
  bool setFirstMatchOnly(bool on);
  bool setKeepHeading(bool on);
  bool setShowFrequencyLevels(bool on);
  bool setShownEntries(DictLib::DictEntries* entries);
  bool setQueryPhrase(const DictLib::Phrase& phrase);
  void setElementLists(const CoreLib::Array<CoreLib::StrEx>& lists);

  std::uint8_t getDetailLevel() const { return _detailLevel; }
  bool getExpandLinks() const { return _expandLinks; }
  bool getMarkQueryWord() const { return _markQueryWord; }
  int getSenseNumber() const { return _senseNumber; }
  bool getFirstMatchOnly() const { return _firstMatchOnly; }
  const DictLib::Phrase& getQueryPhrase() const { return _queryPhrase; }
  const CoreLib::StrEx& getMarkedElementPath() const { return _markedElementPath; }
  XmlDict* getDictionary() const { return _dictionary; }

  // --- Query-word marking.
  bool markMatches(XmlDocument& document, const DictLib::Phrase& phrase, int senseNumber,
                   const char* path, bool containment);
  bool markSense(XmlDocument& document, int senseNumber);
  virtual bool markQueryWord(XmlDocument& document, const DictLib::Phrase& phrase,
                             int senseNumber);

  // --- Headword repetitions in the examples.
  void expandHeadwordRepetitions(XmlDocument& document);
  bool collectHeadingForms(XmlNode heading, DictLib::TextList& forms);
  bool addWordForms(const CoreLib::StrEx& word, DictLib::TextList& forms);
  void markWordOccurrences(XmlDocument& document, XmlNode example, const DictLib::TextList& forms);

 protected:
  XmlDict* _dictionary;
  std::uint8_t _detailLevel = DetailFull;
  bool _expandLinks = true;
  bool _markQueryWord = false;
  DictLib::Phrase _queryPhrase;
  bool _firstMatchOnly = true;
  int _senseNumber = 0;
  bool _keepHeading = true;
  bool _showFrequencyLevels = false;
  CoreLib::Array<CoreLib::StrEx> _elementLists;
  CoreLib::StrEx _markedElementPath{"w"};
  std::uint8_t _detailUsage = 0;
  bool _linksFound = false;
  DictLib::DictEntries* _shownEntries = nullptr;
};

// The "r" elements of one example written out from the forms; true when one was.
bool expandAbbreviations(XmlNode example, const DictLib::TextList& forms,
                         const CoreLib::StrEx& baseWord);
// The first index at or after `start` where the sequence's words follow one another in
// the words, each equal ignoring case and, where both carry a stress, in stress; -1 when
// none.
int findWordSequence(const DictLib::Phrase::Words& words, const DictLib::Phrase::Words& sequence,
                     int start);

}  // namespace SemanticsLib
