/*
 * Sets up two HtmlEntryMaker variants by choosing where the query is marked and by overriding
 * single steps of card making. SynonymEntryMaker searches its headword paths and then the rows
 * "p|//c". Before the inherited detail-level pass drops labels, it copies the labels that change
 * meaning into new elements. levelDrops reads which elements a level drops from comma-separated
 * name lists indexed by level. ExplanatoryEntryMaker counts only headings outside sub-entries as
 * heading structure.
 */
#include "semantics/EntryMakers.h"

#include "platform/Cp1251Literal.h"
#include "semantics/XmlDocument.h"

using namespace CoreLib::literals;

namespace SemanticsLib {

namespace {

// Whether the level drops the element: its name is in the list of the level or of one
// above it.
bool levelDrops(const CoreLib::Array<CoreLib::StrEx>& lists, int level, const char* name) {
  const CoreLib::StrEx wanted(name);
  // Every list from index level to the last applies, so a name listed at index 1 is found at
  // levels 0 and 1 but not at level 2.
  for (int b = level; b < lists.getSize(); ++b) {
    const CoreLib::StrEx& list = lists[b];
    // The loop runs until start passes the length, so the item after the last comma is read too:
    // for "Labels,ls" the items end at 6 and at 9.
    for (int start = 0; start <= list.length();) {
      int end = list.find(',', start);
      if (end < 0) end = list.length();
      CoreLib::StrEx item = list.mid(start, end - start);
      item.collapseSpaces();
      if (item.compare(wanted) == 0) return true;
      start = end + 1;
    }
  }
  return false;
}

}  // namespace

SynonymEntryMaker::SynonymEntryMaker(XmlDict* dictionary) : HtmlEntryMaker(dictionary) {
  _markedElementPath = "w|//HeadingVariant|//hpm|//CloseHeadwords//hw";
  _firstMatchOnly = false;
}

bool SynonymEntryMaker::markQueryWord(XmlDocument& document, const DictLib::Phrase& phrase,
                                      int senseNumber) {
  bool marked = markMatches(document, phrase, senseNumber, _markedElementPath, true);
  // With _firstMatchOnly false, as the constructor sets it, the rows are always searched. The new
  // call stands left of ||, so it runs even when marked is already true.
  if (!marked || !_firstMatchOnly)
    marked = markMatches(document, phrase, senseNumber, "p|//c", true) || marked;
  return marked;
}

bool SynonymEntryMaker::applyDetailLevel(XmlDocument& document, bool keepHeading,
                                         bool dropLinkLists, bool focusOnSense, int senseNumber) {
  if (levelDrops(_elementLists, _detailLevel, "Labels")) {
    for (XmlNode label : selectNodes(document.node(), "//Sense/Labels/l | //Sense/Labels/ls")) {
      const CoreLib::StrEx text = nodeText(label, true);
      const XmlNode labels = parentNode(label);
      const XmlNode sense = parentNode(labels);
      // A plain synonym needs no word; an antonym block labels itself.
      if (text.isEmpty() || text.compare("синоним"_w) == 0) continue;
      if (text.compare("антоним"_w) == 0 && selectSingleNode(sense, "Antonyms") != nullptr)
        continue;
      setNodeText(insertElementBeforeChild(sense, "SenseLabel", labels), text.c_str());
    }
  }
  if (levelDrops(_elementLists, _detailLevel, "ls"))
    for (XmlNode label : selectNodes(document.node(), "//w/ls | //ant/ls")) {
      const CoreLib::StrEx text = nodeText(label, true);
      if (!text.isEmpty())
        setNodeText(insertElementBeforeChild(parentNode(label), "WordLabel", label), text.c_str());
    }
  // The base pass runs last, after the copies exist, so removing Labels and ls does not lose the
  // kept labels.
  return HtmlEntryMaker::applyDetailLevel(document, keepHeading, dropLinkLists, focusOnSense,
                                          senseNumber);
}

ExplanatoryEntryMaker::ExplanatoryEntryMaker(XmlDict* dictionary) : HtmlEntryMaker(dictionary) {
  _markedElementPath = "SubEntry//Heading|//CloseHeadwords//hw|//CloseHeadwords//CloseHeadword";
  _showFrequencyLevels = true;
}

bool ExplanatoryEntryMaker::hasHeadingStructure(XmlDocument& document) {
  return selectNodes(document.node(), "//Heading[not(ancestor::SubEntry)]").size() >= 2;
}

}  // namespace SemanticsLib
